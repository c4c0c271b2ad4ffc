// The voucher-generation condition of the payables module ("凭证生成－查询条件"),
// hosted by the voucher client for the payables bill condition: supplier
// range, department, salesperson, settlement mode, currency, bill dates and
// voucher state.
#pragma once

#include "K8_Util_Payable_CondiRefs.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace payables_client {

// Passed to K8_CLASS below as the identity of the dialog. It has to differ from the IDs of the
// other frames, such as 0x11c20104 of the middle-voucher condition.
inline constexpr platform::ClassID cls_FrmPybCreatePzQryCnd = 0x11c20103;

// InitFrame binds refs_ to the edits, so it has to come before Display and Finish, which address
// the edits by slot number. FinalFrame frees refs_ before the base class finishes the frame.
class TFrmPybCreatePzQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmPybCreatePzQryCnd, cls_FrmPybCreatePzQryCnd);
    TFrmPybCreatePzQryCnd();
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
    platform::TLabel lbJsfs{this, "lbJsfs", "结算方式(&J):"};
    platform::TButtonEdit beJsfs{this, "beJsfs"};
    platform::TLabel lbCurrency{this, "lbCurrency", "币别(&U):"};
    platform::TComboBox cbCurrency{this, "cbCurrency"};
    platform::TLabel lbDateFrom{this, "lbDateFrom", "单据日期(&J):"};
    platform::TDateEdit deDateFrom{this, "deDateFrom"};
    platform::TLabel lbDateTo{this, "lbDateTo", "至(&E):"};
    platform::TDateEdit deDateTo{this, "deDateTo"};
    // Declared before its radio buttons, which take its address when they are constructed. The
    // checked button maps to the State of the condition: 0 for rbMade, 1 for rbNotMade, 2 for
    // rbAll.
    platform::TGroupBox gbState{this, "gbState"};
    platform::TRadioButton rbMade{&gbState, "rbMade", "已生成凭证"};
    platform::TRadioButton rbNotMade{&gbState, "rbNotMade", "未生成凭证"};
    platform::TRadioButton rbAll{&gbState, "rbAll", "全部"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

private:
    // 0 supplier from, 1 supplier to, 2 department, 3 salesperson, 4 settlement mode.
    TPybCondiRefs refs_;
    // Borrowed from the caller of Initialize and not deleted here. It is null until then, and also
    // when the object handed over has another type.
    payables_jobs::TPybBillQueryCondition* condition_ = nullptr;
};

}  // namespace payables_client
