/*
 * Adds two tick boxes to the inherited contract conditions and carries them to and from a
 * TQalysPactPreView filter. IcldPaidOff lies in the filter itself, ItemHorz in its Data.
 */
#include "K8_Frame_Condic_XMZJ_PactPreView.h"

#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_PactPreView);

std::vector<platform::TControl*> TK8_Frame_Condic_PactPreView::Boxes() {
    return {&K8LBEXMID, &K8CB_IcldFinished, &K8LabeledButtonEdit_WLDW, &K8LBE_HTLX, &K8LE_PactMark, &K8CB_Item};
}

void TK8_Frame_Condic_PactPreView::FillCtlsValue() {
    TK8_Frame_Condic_Member::FillCtlsValue();
    auto* b = dynamic_cast<TQalysPactPreView*>(GetFilter());
    if (!b) return;
    // Both flags are read before either box is set, since SetChecked may raise a click that writes
    // to the filter.
    const bool paidOff = b->IcldPaidOff, horz = b->Data.ItemHorz;
    K8CB_IcldFinished.SetChecked(paidOff);
    K8CB_Item.SetChecked(horz);
}

void TK8_Frame_Condic_PactPreView::CtlsChangeValue(platform::TControl& c) {
    TK8_Frame_Condic_Member::CtlsChangeValue(c);
    auto* b = dynamic_cast<TQalysPactPreView*>(GetFilter());
    if (!b) return;
    if (&c == &K8CB_IcldFinished) b->IcldPaidOff = K8CB_IcldFinished.Checked();
    if (&c == &K8CB_Item) b->Data.ItemHorz = K8CB_Item.Checked();
}

void TK8_Frame_Condic_PactPreView::SetCtlsEvent(bool clear) {
    TK8_Frame_Condic_Member::SetCtlsEvent(clear);
    // The handler captures the box pointer by value, so each click still reports its own control
    // after the loop has ended.
    for (platform::TCheckBox* box : {&K8CB_IcldFinished, &K8CB_Item})
        box->OnClick = clear ? platform::TNotifyEvent{}
                             : platform::TNotifyEvent([this, box](platform::TComponent&) { CtlsChangeValue(*box); });
}

}  // namespace projfund_client
