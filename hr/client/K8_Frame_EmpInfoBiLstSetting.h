// The bill list settings ("设置"): the user chooses and orders the bills a
// bill list controller shows. The bills offered are those of the personnel
// service's bill models of the list's kind, in the order the service
// answers them; a stored bill the service no longer answers is dropped on OK.
#pragma once

#include <string>

#include "K8_Util_EmplInfoBillUICtrl.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

// "(" the numbers of the registered personnel bill models descending from
// the base class ")"; empty when there are none.
std::string HrBillModelNumbers(platform::ClassID baseModelClass);

class TEmpInfoBiLstSettingFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TEmpInfoBiLstSettingFrame, 0x12760019);
    TEmpInfoBiLstSettingFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    platform::TListView AvailList{this, "lvAvail"};
    platform::TListView SelectedList{this, "lvSelected"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction RightMoveAction{&Actions, "RightMoveAction", ">"};
    platform::TAction AllRightMoveAction{&Actions, "AllRightMoveAction", ">>"};
    platform::TAction LeftMoveAction{&Actions, "LeftMoveAction", "<"};
    platform::TAction AllLeftMoveAction{&Actions, "AllLeftMoveAction", "<<"};
    platform::TAction UpMoveAction{&Actions, "UpMoveAction", "∧"};
    platform::TAction DownMoveAction{&Actions, "DownMoveAction", "∨"};
    platform::TAction OkAction{&Actions, "OkAction", "确定(&O)"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消(&C)"};

private:
    void FilterBillList(platform::TQELFilterEvent& e, THrBillItemsBase& list);
    void Move(platform::TListView& from, platform::TListView& to, bool all);

    THrBillItemsBase* list_ = nullptr;
};

}  // namespace hr_client
