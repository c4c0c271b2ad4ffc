/*
 * Carries one number, the budget year, between the spin box and the BudgetYear of a TQalysCYSXM
 * filter. InitFrame starts the box at the current year, FillCtlsValue replaces that with the
 * filter's year, and an edit returns through the OnChange handler that SetCtlsEvent installs.
 */
#include "K8_Frame_Condic_XMZJ_CYSXM.h"

#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "platform/core/datetime.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_CYSXM);

TK8_Frame_Condic_CYSXM::TK8_Frame_Condic_CYSXM() { K8SEYear.SetCaption("年    度"); }

void TK8_Frame_Condic_CYSXM::InitFrame() {
    TK8AbsFixQAlysCondiBaseFrame::InitFrame();
    // With no TQalysCYSXM filter attached, FillCtlsValue changes nothing and this year stays in
    // the box.
    K8SEYear.SetValue(platform::DecodeDate(platform::Date()).Year);
}

void TK8_Frame_Condic_CYSXM::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    if (auto* b = dynamic_cast<TQalysCYSXM*>(GetFilter())) K8SEYear.SetValue(b->BudgetYear);
}

void TK8_Frame_Condic_CYSXM::CtlsChangeValue(platform::TControl& control) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(control);
    if (&control != &K8SEYear) return;
    if (auto* b = dynamic_cast<TQalysCYSXM*>(GetFilter())) b->BudgetYear = K8SEYear.Value();
}

void TK8_Frame_Condic_CYSXM::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    K8SEYear.OnChange = clear ? platform::TNotifyEvent{}
                              : platform::TNotifyEvent([this](platform::TComponent&) { CtlsChangeValue(K8SEYear); });
}

}  // namespace projfund_client
