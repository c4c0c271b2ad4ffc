// The base-data adjustment screen ("基础数据调整"): for each kind of census
// value (acquisition method, user, storage place) the business row it is to
// become, chosen from a drop-down per value.
#pragma once

#include <memory>

#include "exchange/K8_Util_ASSERT_ZCXDataTran.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"

namespace assets_client {

// Loads the mapping, lets the person adjust it in the adjustment screen and,
// when confirmed there, rewrites the unit's unconfirmed cards and shows
// "数据调整成功！"; answers whether it did.
bool AdjustCensusData(platform::TQELFilterParticipant* owner, platform::TK8UIContext& context,
                      TK8AssetDataTranToZCXProc& proc);

class TK8DataAdjustFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8DataAdjustFrame, 0x12630068);
    TK8DataAdjustFrame();
    ~TK8DataAdjustFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;

    // The list on show (nullptr before the mapping came).
    TZCXBaseDataList* Current() const { return current_; }
    // The grid's choices into the census items of the list on show.
    void WriteBack();
    // "确定(&O)": false when the person did not confirm.
    bool Confirm();

    platform::TPanel LeftPanel{this, "Panel_Left"};
    platform::TLabel ListLabel{&LeftPanel, "Label_List", "待调整数据列表："};
    platform::TTreeView ListTree{&LeftPanel, "TreeView_List"};
    platform::TMemo DescriptionMemo{&LeftPanel, "Memo_Description", ""};
    platform::TPanel RightPanel{this, "Panel_Right"};
    platform::TLabel GridLabel{&RightPanel, "Label_Grid", "基础数据对应列表"};
    platform::TK8GridView Grid{&RightPanel, "GridView"};
    platform::TButton ButtonNote{this, "Button_Note", "说明<<"};
    platform::TButton ButtonOK{this, "Button_OK", "确定(&O)"};
    platform::TButton ButtonCancel{this, "Button_Cancel", "取消(&C)"};

private:
    void FilterMaps(platform::TQELFilterEvent& e, TZCXBaseDataFilter& maps);
    void ShowList(TZCXBaseDataList* list);

    TZCXBaseDataFilter* maps_ = nullptr;
    TZCXBaseDataList* current_ = nullptr;
    std::unique_ptr<platform::TGridDropDownListbox> editor_;
};

}  // namespace assets_client
