// The condition dialog of the payables audit console ("单据审核－查询条件"):
// supplier range, department, staff member, currency, bill dates and audit
// state of the payables bill condition it is handed.
#pragma once

#include <memory>

#include "K8_Util_Payable_AuditCtrls.h"
#include "K8_Util_Payable_CondiRefs.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace payables_client {

// What the user enters exists only in the controls until Finish succeeds; closing the dialog
// without it leaves the condition unchanged.
class TFrmPybAuditQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmPybAuditQryCnd, cls_FrmPybAuditQryCnd);
    TFrmPybAuditQryCnd();
    int GetHelpContext() const { return 6030100; }

    void InitFrame() override;
    void FinalFrame() override;
    // The object stays the caller's and must remain alive for as long as Display or Finish may be
    // called.
    void Initialize(platform::TQELBase* object) override;
    // Overwrites the controls from the condition, so entries not yet stored by Finish are lost if
    // it is called again.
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
    // This field and its partner edMoneyTo are made invisible by the constructor.
    platform::TAmountEdit edMoneyFrom{this, "edMoneyFrom", 0};
    platform::TLabel lbMoneyTo{this, "lbMoneyTo", "至(&Z):"};
    platform::TAmountEdit edMoneyTo{this, "edMoneyTo", 0};
    platform::TLabel lbDateFrom{this, "lbDateFrom", "日期起(&J):"};
    platform::TDateEdit deDateFrom{this, "deDateFrom"};
    platform::TLabel lbDateTo{this, "lbDateTo", "至(&E):"};
    platform::TDateEdit deDateTo{this, "deDateTo"};
    platform::TGroupBox gbState{this, "gbState"};
    // The radio buttons take gbState as parent, so it must stay declared above them: members are
    // constructed in declaration order.
    platform::TRadioButton rbAll{&gbState, "rbAll", "已完全审核"};
    platform::TRadioButton rbNotAll{&gbState, "rbNotAll", "未完全审核"};
    platform::TRadioButton rbBoth{&gbState, "rbBoth", "全部"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

private:
    // 0 supplier from, 1 supplier to, 2 department, 3 staff.
    TPybCondiRefs refs_;
    // Not owned, and null until Initialize receives an object of the matching type, so each use
    // needs a null test first.
    payables_jobs::TPybBillQueryCondition* condition_ = nullptr;
};

}  // namespace payables_client
