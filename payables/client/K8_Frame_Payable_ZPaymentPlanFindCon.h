// The condition of the payment plan by supplier ("付款计划－查询条件"): the
// cut-off date within the current period, the supplier range, the payables
// account (required) and the three options, edited in the plan atom handed
// to the dialog.
#pragma once

#include "K8_Util_PayableFilterAtom.h"
#include "K8_Util_Payable_CondiRefs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace payables_client {

inline constexpr platform::ClassID cls_PZPlFdCdiFrame = 0x11c20021;

class TPZPlFdCdiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TPZPlFdCdiFrame, cls_PZPlFdCdiFrame);
    TPZPlFdCdiFrame();
    int GetHelpContext() const { return 6020400; }

    // Keeps the plan atom it is handed and shows its condition.
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    // The account is required: without one the account edit gets the focus
    // and the dialog stays open.
    void OkClick();

    platform::TLabel lbTo{this, "lbTo", "截至日期:"};
    platform::TDateEdit ToK8DatePickEdit{this, "ToK8DatePickEdit"};
    platform::TLabel lbGysFrom{this, "lbGysFrom", "供应商:"};
    platform::TButtonEdit GysFromK8ButtonEdit{this, "GysFromK8ButtonEdit"};
    platform::TLabel lbGysTo{this, "lbGysTo", "到:"};
    platform::TButtonEdit GysToK8ButtonEdit{this, "GysToK8ButtonEdit"};
    platform::TLabel lbKm{this, "lbKm", "科目:"};
    platform::TButtonEdit bteKM{this, "bteKM"};
    platform::TCheckBox IsUsePromptK8CheckBox{this, "IsUsePromptK8CheckBox", "使用账期"};
    platform::TCheckBox IncludeGZK8CheckBox{this, "IncludeGZK8CheckBox", "包括挂账"};
    platform::TCheckBox cbYufk{this, "cbYufk", "只显示有预付账款的供应商"};
    platform::TButton OkK8Button{this, "OkK8Button", "确定(&O)"};
    platform::TButton CancelK8Button{this, "CancelK8Button", "取消(&C)"};

    // The first and last day the cut-off date may take (the current period).
    platform::TDateTime MinDate = 0, MaxDate = 0;

private:
    void Show();
    TPaymentPlanConFilterAtom* atom_ = nullptr;
    // 0 supplier from, 1 supplier to, 2 account.
    TPybCondiRefs refs_;
};

}  // namespace payables_client
