/*
 * Copies the contract conditions between the boxes and the TCondicDQHT held in the current filter.
 * FillCtlsValue goes from filter to boxes, and CtlsChangeValue goes back, one control at a time.
 * FieldsOf ties each button box to its code and name strings, so that loading, picking and typing
 * share one mapping.
 */
#include "K8_Frame_Condic_XMZJ_DQHT.h"

#include "K8_Frame_XMZJ_QalysMember.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_DQHT);

TK8_Frame_Condic_DQHT::TK8_Frame_Condic_DQHT() {
    K8LE_PactCode.SetCaption("合同编号");
    K8LabeledCurrencyEdit_MoneyFrom.SetCaption("金额(从)");
    K8LabeledCurrencyEdit_MoneyTo.SetCaption("(到)");
    K8SEDays.SetCaption("预警天数");
}

// Null when there is no filter or it is of another type, so callers must test it. The pointer
// reaches into the filter's own Data: writes take effect there at once, and it must not be kept
// longer than the filter.
TCondicDQHT* TK8_Frame_Condic_DQHT::Condition() const {
    auto* b = dynamic_cast<TQalysDQHT*>(GetFilter());
    return b ? &b->Data : nullptr;
}

// Both pointers are set or both are null, which is why callers test only code. Null means no
// condition, or a control that is not one of the three button boxes.
std::pair<std::string*, std::string*> TK8_Frame_Condic_DQHT::FieldsOf(const platform::TControl& c) const {
    TCondicDQHT* d = Condition();
    if (!d) return {nullptr, nullptr};
    if (&c == &K8LBEFKXM) return {&d->ProjCode, &d->ProjName};
    if (&c == &K8LBESKDW) return {&d->UnitCode, &d->UnitName};
    if (&c == &K8LBE_MoneyUse) return {&d->PayTypeCode, &d->PayTypeName};
    return {nullptr, nullptr};
}

void TK8_Frame_Condic_DQHT::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    TCondicDQHT* d = Condition();
    if (!d) return;
    for (TK8XMZJButtonEdit* b : ButtonEdits())
        if (auto [code, name] = FieldsOf(*b); code) b->SetText(FmtCodeName(*code, *name));
    K8SEDays.SetValue(d->DueDays);
    K8CheckBox_IsDQSrch.SetChecked(d->DueOnly);
    // Loading has to repeat what a click on the tick box does; otherwise a stored DueOnly of false
    // would leave the days box open for editing.
    K8SEDays.SetEnabled(d->DueOnly);
    K8LabeledCurrencyEdit_MoneyFrom.SetValue(d->MoneyFrom);
    K8LabeledCurrencyEdit_MoneyTo.SetValue(d->MoneyTo);
    K8LE_PactCode.SetText(d->PactMark);
}

void TK8_Frame_Condic_DQHT::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    TCondicDQHT* d = Condition();
    if (!d) return;
    if (&c == &K8SEDays) {
        d->DueDays = K8SEDays.Value();
    } else if (&c == &K8CheckBox_IsDQSrch) {
        d->DueOnly = K8CheckBox_IsDQSrch.Checked();
        K8SEDays.SetEnabled(d->DueOnly);
    } else if (&c == &K8LabeledCurrencyEdit_MoneyFrom) {
        d->MoneyFrom = K8LabeledCurrencyEdit_MoneyFrom.Value();
    } else if (&c == &K8LabeledCurrencyEdit_MoneyTo) {
        d->MoneyTo = K8LabeledCurrencyEdit_MoneyTo.Value();
    } else if (&c == &K8LE_PactCode) {
        d->PactMark = K8LE_PactCode.Text();
    } else if (auto* box = dynamic_cast<TK8XMZJButtonEdit*>(&c)) {
        // The button boxes are recognised by type and share this branch, since FieldsOf knows
        // which strings belong to which box.
        if (auto [code, name] = FieldsOf(c); code) XMZJPickOne(*box, box->Text(), *code, *name);
    }
}

void TK8_Frame_Condic_DQHT::EditChangeValue(platform::TControl& c, uint16_t, platform::TShiftState) {
    XMZJTypedCode(c, FieldsOf(c));
}

void TK8_Frame_Condic_DQHT::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    const std::vector<TK8XMZJButtonEdit*> buttons = ButtonEdits();
    const std::vector<platform::TControl*> others{&K8SEDays, &K8CheckBox_IsDQSrch, &K8LabeledCurrencyEdit_MoneyFrom, &K8LabeledCurrencyEdit_MoneyTo, &K8LE_PactCode};
    XMZJAttachBoxes(
        clear, buttons, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [this](platform::TControl& c, uint16_t key, platform::TShiftState shift) { EditChangeValue(c, key, shift); });
}

}  // namespace projfund_client
