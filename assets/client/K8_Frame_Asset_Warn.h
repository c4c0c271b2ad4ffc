// The over-standard assets after login (资产使用超标信息提示): the rows the
// warning procedure returned, shown as they come.
#pragma once

#include "K8_Util_ASSERT_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_client {

class TK8_Frame_AssetWarn : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetWarn, 0x1263005f);
    TK8_Frame_AssetWarn();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TLabel WarnLabel{this, "lbWarn"};
    platform::TK8GridView Grid{this, "sgWarn"};
    platform::TButton SureK8Button{this, "SureK8Button", "确 定"};

private:
    void DoDealFilter(platform::TQELFilterEvent& e, assets_jobs::TAssetSuperScaleWarn& msg);
    void FillGridView();
    platform::IQELRecordSet rows_;
};

}  // namespace assets_client
