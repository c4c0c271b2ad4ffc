// The condition of the payment plan detail ("设置付款计划查询条件"): the
// supplier range chosen from the supplier table and the cut-off date (at
// most the last day of the current year), edited in the plan atom handed to
// the dialog.
#pragma once

#include "K8_Util_PayableFilterAtom.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace payables_client {

inline constexpr platform::ClassID cls_PaymentPlanFindCondFrame = 0x11c20011;

class TPaymentPlanFindCondFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TPaymentPlanFindCondFrame, cls_PaymentPlanFindCondFrame);
    TPaymentPlanFindCondFrame();

    // Keeps the plan atom it is handed (a detail atom too).
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void OkClick();

    platform::TLabel lbGys{this, "lbGys", "供 应 商"};
    platform::TButtonEdit GysEdit1{this, "GysEdit1"};
    platform::TButtonEdit GysEdit2{this, "GysEdit2"};
    platform::TLabel lbDate{this, "lbDate", "截止日期"};
    platform::TDateEdit BillDateDatePickEdit2{this, "BillDateDatePickEdit2"};
    platform::TLabel lbCredit{this, "lbCredit", "距离信用期日期"};
    platform::TRadioGroup ConRadioGroup{this, "ConRadioGroup"};
    platform::TSpinEdit ConCurrencyEdit{this, "ConCurrencyEdit"};
    platform::TCheckBox UseCreditCheckBox{this, "UseCreditCheckBox", "所有"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

    // The latest cut-off date (the last day of the current year).
    platform::TDateTime MaxDate = 0;

private:
    void ChooseSupplier(platform::TButtonEdit& edit, bool from);
    void EnableCredit();
    TPaymentPlanConFilterAtom* atom_ = nullptr;
};

}  // namespace payables_client
