// The condition screens the voucher client hosts for the module: the
// voucher-generation condition ("凭证生成－查询条件"), the middle-voucher
// condition and the merge-rule screen ("合并规则", controls only).
#pragma once

#include "K8_Util_Receivables_CondiRefs.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace receivables_client {

// Each ID is handed to K8_CLASS in its screen below, so a caller that asks for a screen by number
// depends on these values staying put.
inline constexpr platform::ClassID cls_FrmRCVCreatePzQryCnd = 0x1182006a;
inline constexpr platform::ClassID cls_FrmMiddlePzQryCnd = 0x1182006b;
inline constexpr platform::ClassID cls_FrmRCVMergeMiddlePzCnd = 0x1182006c;

// Selects the bills for voucher generation. Picker IDs pass through refs_, while the amounts,
// dates and state are copied directly between the controls and the condition.
class TFrmRCVCreatePzQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmRCVCreatePzQryCnd, cls_FrmRCVCreatePzQryCnd);
    TFrmRCVCreatePzQryCnd();
    void InitFrame() override;
    void FinalFrame() override;
    void Initialize(platform::TQELBase* object) override;
    void Display() override;
    bool Finish() override;

    platform::TLabel lbKH{this, "lbKH", "客户(&K):"};
    // The condition holds a From and a To for customer, department and clerk, but each has one
    // picker here; Finish writes the chosen ID to both ends.
    platform::TButtonEdit beKH{this, "beKH"};
    platform::TLabel lbDept{this, "lbDept", "部门(&D):"};
    platform::TButtonEdit beDept{this, "beDept"};
    platform::TLabel lbMan{this, "lbMan", "业务员(&P):"};
    platform::TButtonEdit beMan{this, "beMan"};
    platform::TLabel lbCurrency{this, "lbCurrency", "币别(&U):"};
    platform::TComboBox cbCurrency{this, "cbCurrency"};
    platform::TLabel lbMoneyFrom{this, "lbMoneyFrom", "金额起(&J):"};
    platform::TAmountEdit edMoneyFrom{this, "edMoneyFrom"};
    platform::TLabel lbMoneyTo{this, "lbMoneyTo", "至(&Z):"};
    platform::TAmountEdit edMoneyTo{this, "edMoneyTo"};
    platform::TLabel lbDateFrom{this, "lbDateFrom", "日期起(&J):"};
    platform::TDateEdit deDateFrom{this, "deDateFrom"};
    platform::TLabel lbDateTo{this, "lbDateTo", "至(&E):"};
    platform::TDateEdit deDateTo{this, "deDateTo"};
    // The choice is stored as a number: 0 made, 1 not made, 2 all. The constructor starts on not
    // made.
    platform::TGroupBox gbState{this, "gbState"};
    platform::TRadioButton rbMade{&gbState, "rbMade", "已生成凭证"};
    platform::TRadioButton rbNotMade{&gbState, "rbNotMade", "未生成凭证"};
    platform::TRadioButton rbAll{&gbState, "rbAll", "全部"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

private:
    // Points into the caller's object and is never deleted here, so that object must outlive the
    // calls to Display and Finish.
    platform::receivables_jobs::TRcvBillQueryBillCondition* condition_ = nullptr;
    // Slots 0, 1 and 2 are beKH, beDept and beMan, in the order InitFrame binds them.
    TRcvCondiRefs refs_;
};

// Selects middle vouchers by creation mode, amount, date and whether they were sent. Unlike the
// voucher-generation screen it declares no buttons of its own and uses no reference pickers.
class TFrmMiddlePzQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmMiddlePzQryCnd, cls_FrmMiddlePzQryCnd);
    TFrmMiddlePzQryCnd();
    void InitFrame() override;
    void Initialize(platform::TQELBase* object) override;
    void Display() override;
    bool Finish() override;

    platform::TLabel lbMode{this, "lbMode", "生成方式(&S):"};
    // Filled in InitFrame from the list of mode descriptions; the number stored with an entry, not
    // its text, goes into the condition.
    platform::TComboBox cbMode{this, "cbMode"};
    platform::TLabel lbMoneyFrom{this, "lbMoneyFrom", "金额起(&J):"};
    platform::TAmountEdit edMoneyFrom{this, "edMoneyFrom"};
    platform::TLabel lbMoneyTo{this, "lbMoneyTo", "至(&Z):"};
    platform::TAmountEdit edMoneyTo{this, "edMoneyTo"};
    platform::TLabel lbDateFrom{this, "lbDateFrom", "日期起(&J):"};
    // Both date pickers are pulled back into the period on a change, after Display has loaded them
    // and before Finish reads them.
    platform::TDateEdit deDateFrom{this, "deDateFrom"};
    platform::TLabel lbDateTo{this, "lbDateTo", "至(&E):"};
    platform::TDateEdit deDateTo{this, "deDateTo"};
    platform::TGroupBox gbState{this, "gbState"};
    platform::TRadioButton rbSent{&gbState, "rbSent", "已传递"};
    platform::TRadioButton rbNotSent{&gbState, "rbNotSent", "未传递"};
    platform::TRadioButton rbAll{&gbState, "rbAll", "全部"};

    // The first and last day the date pickers allow (the current period).
    platform::TDateTime MinDate = 0, MaxDate = 0;

private:
    // Changes the picker it is given and leaves the limits alone, which is why it can be const.
    void KeepInPeriod(platform::TDateEdit& edit) const;
    // Not owned; null until Initialize receives a condition of this type.
    platform::receivables_jobs::TRcvMiddlePzQueryCondition* condition_ = nullptr;
};

// Derives from the plain client frame, not from TConditionFrame, so it takes no condition object.
// The ticked rules live only in the public check boxes, each naming something the vouchers to be
// merged have in common.
class TFrmRCVMergeMiddlePzCnd : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmRCVMergeMiddlePzCnd, cls_FrmRCVMergeMiddlePzCnd);
    TFrmRCVMergeMiddlePzCnd();
    void InitFrame() override;

    platform::TCheckBox cbPzWord{this, "cbPzWord", "凭证字相同"};
    platform::TCheckBox cbPeriod{this, "cbPeriod", "会计期相同"};
    platform::TCheckBox cbPzDate{this, "cbPzDate", "凭证日期相同"};
    platform::TCheckBox cbBillKind{this, "cbBillKind", "源单据类别相同"};
    platform::TCheckBox cbKm{this, "cbKm", "应收科目相同"};
    platform::TCheckBox cbKH{this, "cbKH", "客户相同"};
    platform::TCheckBox cbDept{this, "cbDept", "部门相同"};
    platform::TCheckBox cbMan{this, "cbMan", "职员相同"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};
};

}  // namespace receivables_client
