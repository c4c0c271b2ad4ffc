// The condition dialog of the audit console ("单据审核－查询条件"): customer,
// department, staff member, currency, amount and date bounds, summary and
// audit state of the receivables bill condition it is handed.
#pragma once

#include "K8_Util_Receivables_AuditCtrls.h"
#include "K8_Util_Receivables_CondiRefs.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace receivables_client {

// The caller reads the result from the same object it handed in. The frame keeps a plain pointer
// and never deletes it, so the condition must outlive the dialog.
class TFrmAuditQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmAuditQryCnd, cls_FrmAuditQryCnd);
    TFrmAuditQryCnd();
    ~TFrmAuditQryCnd() override;

    void InitFrame() override;
    void FinalFrame() override;
    void Initialize(platform::TQELBase* object) override;
    // Needs InitFrame to have run, because the currency list and the bound reference edits it
    // fills are set up there.
    void Display() override;
    // Returns false after a hint about inverted dates or amounts, true once the condition is
    // written or when there is none.
    bool Finish() override;

    platform::TLabel lbKH{this, "lbKH", "客户(&K):"};
    platform::TButtonEdit beKH{this, "beKH"};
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
    platform::TLabel lbDateFrom{this, "lbDateFrom", "日期起(&J):"};
    platform::TDateEdit deDateFrom{this, "deDateFrom"};
    platform::TLabel lbDateTo{this, "lbDateTo", "至(&E):"};
    platform::TDateEdit deDateTo{this, "deDateTo"};
    platform::TLabel lbRemark{this, "lbRemark", "摘要:"};
    platform::TEdit edRemark{this, "edRemark"};
    // Must stay declared before the radio buttons: they take its address as their parent, and
    // members are initialised in declaration order.
    platform::TGroupBox gbState{this, "gbState"};
    // The order of the buttons is not the order of the codes: rbNotAll stands for State 1, rbAll
    // for 0 and rbBoth for 2.
    platform::TRadioButton rbNotAll{&gbState, "rbNotAll", "未完全审核"};
    platform::TRadioButton rbAll{&gbState, "rbAll", "已完全审核"};
    platform::TRadioButton rbBoth{&gbState, "rbBoth", "全部"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

    // Null until Initialize has received an object of the matching class.
    platform::receivables_jobs::TRcvBillQueryBillCondition* Condition() const { return condition_; }

private:
    platform::receivables_jobs::TRcvBillQueryBillCondition* condition_ = nullptr;
    // Slots follow the Bind call: 0 beKH, 1 beDept, 2 beMan.
    TRcvCondiRefs refs_;
};

}  // namespace receivables_client
