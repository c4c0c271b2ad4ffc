// The count information dialog "盘盈盘亏情况": the assets a count found in
// excess and those it found missing, with book and counted quantities.
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace assets_client {

class TK8_Frame_CheckInfo : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_CheckInfo, 0x12630051);
    TK8_Frame_CheckInfo();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TPageControl Pages{this, "PageControl1"};
    platform::TTabSheet TabIn{&Pages, "TabIn", "盘盈资产"};
    platform::TTabSheet TabOut{&Pages, "TabOut", "盘亏资产"};
    platform::TK8GridView GridIn{&TabIn, "GridIn"};
    platform::TK8GridView GridOut{&TabOut, "GridOut"};
    platform::TButton ExitButton{this, "ExitButton", "退出(&Q)"};

private:
    void FilterCheck(platform::TQELFilterEvent& e, platform::TK8CacheItem& head);
    void FillGridTitles(platform::TK8GridView& grid, bool surplus);
    void FillCheckAssets(platform::TK8GridView& grid, bool surplus);

    platform::TK8CacheItem* head_ = nullptr;
};

}  // namespace assets_client
