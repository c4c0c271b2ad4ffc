// The condition dialog of the payables matching console ("付款核销－查询条件"):
// supplier range, department, salesperson, currency, date limit and verify
// state of the matching condition it is handed.
#pragma once

#include "K8_Util_Payable_CAVCtrls.h"
#include "K8_Util_Payable_CondiRefs.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace payables_client {

// The controls are plain data members, built in declaration order before the constructor body
// runs, so the body can already set their properties. The implicit destructor releases them in
// reverse order, which makes the order of the declarations below part of the design.
class TFrmPybCAVQueryCondition : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmPybCAVQueryCondition, cls_FrmPybCAVQueryCondition);
    TFrmPybCAVQueryCondition();
    // The help context of the dialog's main panel.
    int GetHelpContext() const { return 6030300; }

    void InitFrame() override;
    void FinalFrame() override;
    void Initialize(platform::TQELBase* object) override;
    void Display() override;
    bool Finish() override;

    platform::TLabel lbGysFrom{this, "lbGysFrom", "供应商(&K):"};
    platform::TButtonEdit beGysFrom{this, "beGysFrom"};
    platform::TLabel lbGysTo{this, "lbGysTo", "至(&T):"};
    platform::TButtonEdit beGysTo{this, "beGysTo"};
    platform::TLabel lbDept{this, "lbDept", "部门(&D):"};
    platform::TButtonEdit beDept{this, "beDept"};
    platform::TLabel lbMan{this, "lbMan", "业务员(&P):"};
    platform::TButtonEdit beMan{this, "beMan"};
    platform::TLabel lbCurrency{this, "lbCurrency", "币别(&U):"};
    platform::TComboBox cbCurrency{this, "cbCurrency"};
    platform::TLabel lbMoneyFrom{this, "lbMoneyFrom", "金额起(&J):"};
    platform::TAmountEdit edMoneyFrom{this, "edMoneyFrom", 0};
    platform::TLabel lbMoneyTo{this, "lbMoneyTo", "至(&Z):"};
    platform::TAmountEdit edMoneyTo{this, "edMoneyTo", 0};
    platform::TLabel lbDate{this, "lbDate", "截至日期(&J):"};
    platform::TDateEdit deDate{this, "deDate"};
    platform::TLabel lbState{this, "lbState", "状态(&S):"};
    // Must stay declared ahead of the three radio buttons: they take its address as their first
    // argument, and members are constructed in declaration order.
    platform::TGroupBox gbState{this, "gbState"};
    platform::TRadioButton rbNotAll{&gbState, "rbNotAll", "未完全核销"};
    platform::TRadioButton rbAll{&gbState, "rbAll", "已完全核销"};
    platform::TRadioButton rbBoth{&gbState, "rbBoth", "全部单据"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

private:
    // Starts null. A plain pointer gives the dialog no ownership: the implicit destructor leaves
    // the condition alone, so that object has to outlive its use here.
    payables_jobs::TPybBillQueryForCAVCondition* condition_ = nullptr;
    // Declared after the button edits, so it is destroyed before them.
    TPybCondiRefs refs_;
};

}  // namespace payables_client
