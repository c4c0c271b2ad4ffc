// The bill-list settings: which bill formats the departmental-budget
// screens offer in their bill list, and in which order. Opened modally by
// the bill hosts with their bill-list collection; OK rewrites the
// collection (the host then stores it), cancel leaves it.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/frames.h"

namespace treasury_client {

// The list a unit gets before anyone chose one: every format of the bill
// models of the treasury service derived from modelClass, as the settings
// offer them, appended to list.
void FillDefaultBillList(platform::TK8UIContext& context, TYSLRBillInfoItems& list, const std::type_info& modelClass);

class TYSLRBillLstSettingFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TYSLRBillLstSettingFrame, 0x13220042);
    TYSLRBillLstSettingFrame();

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void LoadSelBillList();
    // Adds a format to "可选项" unless the collection holds it.
    void DoAddBill(const platform::TBillFormatInfo& format);
    // The detail table of a jc_billformat row; "" when it has none.
    std::string GetBillDetailTableName(int32_t formatRwID);
    void K8Button4Click();
    // The collection the dialog edits (nullptr when it was given none).
    TYSLRBillInfoItems* BillInfos() const { return list_; }

    platform::TPanel plLeft{this, "plLeft", "可选项"};
    platform::TListView AllListView{&plLeft, "AllListView"};
    platform::TPanel plMiddle{this, "plMiddle"};
    platform::TPanel plRight{this, "plRight", "已选项"};
    platform::TListView SelectedListView{&plRight, "SelectedListView"};
    platform::TPanel plBottom{this, "plBottom"};
    platform::TButton K8Button4{&plBottom, "K8Button4", "确定(&O)"};
    platform::TButton K8Button5{&plBottom, "K8Button5", "取消(&C)"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction RightMoveAction{&ActionList1, "RightMoveAction", ">"};
    platform::TAction AllRightMoveAction{&ActionList1, "AllRightMoveAction", ">>"};
    platform::TAction LeftMovetAction{&ActionList1, "LeftMovetAction", "<"};
    platform::TAction AllLeftMoveAction{&ActionList1, "AllLeftMoveAction", "<<"};
    platform::TAction UpMoveAction{&ActionList1, "UpMoveAction", "∧"};
    platform::TAction DownMoveAction{&ActionList1, "DownMoveAction", "∨"};

private:
    void MoveSelected(platform::TListView& source, platform::TListView& target);
    void MoveAll(platform::TListView& source, platform::TListView& target);
    void Exchange(int by);
    void UpdateAction(platform::TAction& action);
    TYSLRBillInfoItems* list_ = nullptr;
    std::vector<int32_t> models_;   // bill-model numbers wanted
    std::vector<int32_t> billIDs_;  // bill type IDs found
};

}  // namespace treasury_client
