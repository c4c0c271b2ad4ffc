/*
 * Moves the contract conditions between the controls and the TCondicHTMX in the filter.
 * FillCtlsValue loads them, CtlsChangeValue stores the one control that changed, and FieldsOf
 * pairs the two button boxes with their code and name strings. The three radio buttons stand for
 * one number, AuditState: -1 for all, 1 for audited, 0 for not audited.
 */
#include "K8_Frame_Condic_XMZJ_HTMX.h"

#include "K8_Frame_XMZJ_QalysMember.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_HTMX);

TK8_Frame_Condic_HTMX::TK8_Frame_Condic_HTMX() {
    K8LabeledCurrencyEdit_MoneyFrom.SetCaption("金额(从)");
    K8LabeledCurrencyEdit_MoneyTo.SetCaption("(到)");
    K8GB_Confirm.SetCaption("确认选项");
}

// Looked up anew on each call, so a filter that has been exchanged is picked up. Null for a filter
// of another type.
TCondicHTMX* TK8_Frame_Condic_HTMX::Condition() const {
    auto* b = dynamic_cast<TQalysHTMX*>(GetFilter());
    return b ? &b->Data : nullptr;
}

std::pair<std::string*, std::string*> TK8_Frame_Condic_HTMX::FieldsOf(const platform::TControl& c) const {
    TCondicHTMX* d = Condition();
    if (!d) return {nullptr, nullptr};
    if (&c == &K8LBEFKXM) return {&d->ProjCode, &d->ProjName};
    if (&c == &K8LBEYFDW) return {&d->UnitCode, &d->UnitName};
    return {nullptr, nullptr};
}

void TK8_Frame_Condic_HTMX::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    TCondicHTMX* d = Condition();
    if (!d) return;
    const int32_t state = d->AuditState;  // the clicks below store as they go
    for (TK8XMZJButtonEdit* b : {&K8LBEFKXM, &K8LBEYFDW})
        if (auto [code, name] = FieldsOf(*b); code) b->SetText(FmtCodeName(*code, *name));
    K8LabeledCurrencyEdit_MoneyFrom.SetValue(d->MoneyFrom);
    K8LabeledCurrencyEdit_MoneyTo.SetValue(d->MoneyTo);
    // Any other value chooses no button.
    for (platform::TRadioButton* rb : {&K8RBALL, &K8RBIsConfirm, &K8RBNotConfirm}) rb->SetChecked(false);
    // The tests use the saved copy, because a click raised while the buttons are reset may already
    // have changed d->AuditState. If 0 was loaded and a click stored -1, testing the field would
    // tick K8RBALL instead of K8RBNotConfirm.
    if (state == -1) K8RBALL.SetChecked(true);
    if (state == 1) K8RBIsConfirm.SetChecked(true);
    if (state == 0) K8RBNotConfirm.SetChecked(true);
    // Undoes whatever the clicks stored. A state of 2, for example, ticks no button but must still
    // be 2 after the screen has been filled.
    d->AuditState = state;
}

void TK8_Frame_Condic_HTMX::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    TCondicHTMX* d = Condition();
    if (!d) return;
    if (&c == &K8RBALL) {
        // Which button reported is enough; its Checked state is not read. That is why
        // FillCtlsValue has to put the number back after touching the buttons.
        d->AuditState = -1;
    } else if (&c == &K8RBIsConfirm) {
        d->AuditState = 1;
    } else if (&c == &K8RBNotConfirm) {
        d->AuditState = 0;
    } else if (&c == &K8LabeledCurrencyEdit_MoneyFrom) {
        d->MoneyFrom = K8LabeledCurrencyEdit_MoneyFrom.Value();
    } else if (&c == &K8LabeledCurrencyEdit_MoneyTo) {
        d->MoneyTo = K8LabeledCurrencyEdit_MoneyTo.Value();
    } else if (auto* box = dynamic_cast<TK8XMZJButtonEdit*>(&c)) {
        if (auto [code, name] = FieldsOf(c); code) XMZJPickOne(*box, box->Text(), *code, *name);
    }
}

void TK8_Frame_Condic_HTMX::EditChangeValue(platform::TControl& c, uint16_t, platform::TShiftState) {
    XMZJTypedCode(c, FieldsOf(c));
}

void TK8_Frame_Condic_HTMX::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    const std::vector<TK8XMZJButtonEdit*> buttons = std::vector<TK8XMZJButtonEdit*>{&K8LBEFKXM, &K8LBEYFDW};
    const std::vector<platform::TControl*> others{&K8RBALL, &K8RBIsConfirm, &K8RBNotConfirm, &K8LabeledCurrencyEdit_MoneyFrom, &K8LabeledCurrencyEdit_MoneyTo};
    XMZJAttachBoxes(
        clear, buttons, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [this](platform::TControl& c, uint16_t key, platform::TShiftState shift) { EditChangeValue(c, key, shift); });
}

}  // namespace projfund_client
