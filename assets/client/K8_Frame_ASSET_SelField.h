// The column choice dialog (列选) and the bill-date condition dialog of the
// card screens, and the test of which columns a user is offered.
#pragma once

#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TQELDBColumnLabel;
class TQELTableLabel;
}  // namespace platform

namespace assets_client {

// Whether a column is offered to users (edition part and caption part).
bool CheckColumnVisibled(const platform::TQELDBColumnLabel& column);
// The offered columns of a table, in table order.
std::vector<const platform::TQELDBColumnLabel*> VisibleColumns(const platform::TQELTableLabel& label);

class TK8_Frame_AssetSelField : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetSelField, 0x12630046);
    TK8_Frame_AssetSelField();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    platform::TListView AvailList{this, "lvAvail"};
    platform::TListView SelectedList{this, "lvSelected"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction RightMoveAction{&Actions, "RightMoveAction", ">"};
    platform::TAction AllRightMoveAction{&Actions, "AllRightMoveAction", ">>"};
    platform::TAction LeftMoveAction{&Actions, "LeftMovetAction", "<"};
    platform::TAction AllLeftMoveAction{&Actions, "AllLeftMoveAction", "<<"};
    platform::TAction UpMoveAction{&Actions, "UpMoveAction", "∧"};
    platform::TAction DownMoveAction{&Actions, "DownMoveAction", "∨"};
    platform::TAction OkAction{&Actions, "OkAction", "确定(&O)"};
    platform::TButton CancelButton{this, "btCancel", "取消(&C)"};

    // The names of the selected columns, in list order.
    std::vector<std::string> SelectedNames() const;

private:
    void DoDealFilter(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    void DoDealUserMsgFilter(platform::TQELFilterEvent& e, assets_jobs::TK8AssetUserMsgFilter& msg);
    void FillAvailable();
    void Move(platform::TListView& from, platform::TListView& to);

    const platform::TQELTableLabel* label_ = nullptr;
    assets_jobs::TK8AssetTabsShowTypeFileter* showMsg_ = nullptr;
    assets_jobs::TK8UserMsgItem* item_ = nullptr;
};

class TK8_Frame_AssetTabCondi : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetTabCondi, 0x12630047);
    TK8_Frame_AssetTabCondi();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;

    platform::TGroupBox DateGroup{this, "gbDate"};
    platform::TDateEdit DateFrom{&DateGroup, "dtFrom"};
    platform::TDateEdit DateTo{&DateGroup, "dtTo"};
    platform::TButton OkButton{this, "OkK8Button", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelK8Button", "取消(&C)"};
};

}  // namespace assets_client
