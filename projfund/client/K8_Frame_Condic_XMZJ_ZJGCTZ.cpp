/*
 * Binds the ledger conditions to a TQalysZJGCTZ filter: FillCtlsValue loads the boxes, and the
 * handlers attached by SetCtlsEvent write each change back. The ledger kind travels as a TSFKType
 * value stored with the combo items, so the items' order does not matter. That kind also decides
 * whether the prepayment box can be used, which is why both filling and changing set its enabled
 * state. FieldsOf maps the button boxes to their code and name strings.
 */
#include "K8_Frame_Condic_XMZJ_ZJGCTZ.h"

#include "K8_Frame_XMZJ_QalysMember.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_ZJGCTZ);

TK8_Frame_Condic_ZJGCTZ::TK8_Frame_Condic_ZJGCTZ() {
    K8LabeledComboBox_SFKType.SetCaption("类    型");
    K8LabeledComboBox_SFKType.Style = platform::csDropDownList;
    K8DPEstrDate.SetCaption("单据日期");
    K8DPEtilDate.SetCaption("到");
    K8LE_Code.SetCaption("票 据 号");
    // The hidden box stays in ButtonEdits, so it is still filled and wired like the others.
    K8LBE_PayPeriod.SetVisible(false);
    K8LBE_PayPeriod.SetEnabled(false);
}

// Null when the screen's filter is of another class; the methods that use it test for that.
TQalysZJGCTZ* TK8_Frame_Condic_ZJGCTZ::Ledger() const { return dynamic_cast<TQalysZJGCTZ*>(GetFilter()); }

// Returns pointers into the filter's record, code first and name second, so the callers can write
// through them. Other controls give a null pair.
std::pair<std::string*, std::string*> TK8_Frame_Condic_ZJGCTZ::FieldsOf(const platform::TControl& c) const {
    TQalysZJGCTZ* q = Ledger();
    if (!q) return {nullptr, nullptr};
    if (&c == &K8LBEXMID) return {&q->Data.ProjCodes, &q->Data.ProjNames};
    if (&c == &K8LBE_BillType) return {&q->Data.BillTypeCode, &q->Data.BillTypeName};
    if (&c == &K8LBE_PayPeriod) return {&q->Data.PayPeriodCode, &q->Data.PayPeriodName};
    return {nullptr, nullptr};
}

TSFKType TK8_Frame_Condic_ZJGCTZ::GetSFKType() const {
    const std::any& kind = K8LabeledComboBox_SFKType.SelectedObject();
    // any_cast throws on a value of another type, so items must be added with a TSFKType, as
    // FillCtlsValue does.
    return kind.has_value() ? std::any_cast<TSFKType>(kind) : sfktAll;
}

void TK8_Frame_Condic_ZJGCTZ::SetSFKType(TSFKType kind) {
    // Dropping the old choice first means that a kind missing from the list does not leave the
    // previous one showing.
    K8LabeledComboBox_SFKType.SetItemIndex(-1);
    for (int i = 0; i < K8LabeledComboBox_SFKType.Count(); ++i) {
        const std::any& item = K8LabeledComboBox_SFKType.Items(i).Object;
        if (item.has_value() && std::any_cast<TSFKType>(item) == kind) {
            K8LabeledComboBox_SFKType.SetItemIndex(i);
            return;
        }
    }
}

void TK8_Frame_Condic_ZJGCTZ::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    TQalysZJGCTZ* q = Ledger();
    if (!q) return;
    // The list is rebuilt on each filling, so repeated filling adds no duplicates. It must be
    // complete before SetSFKType searches it: a stored sfktFK then selects index 2.
    K8LabeledComboBox_SFKType.Clear();
    K8LabeledComboBox_SFKType.AddItem("收付款台帐", sfktAll);
    K8LabeledComboBox_SFKType.AddItem("收款台帐", sfktSK);
    K8LabeledComboBox_SFKType.AddItem("付款台帐", sfktFK);
    SetSFKType(q->Data.SFKType);
    for (TK8XMZJButtonEdit* b : ButtonEdits())
        if (auto [code, name] = FieldsOf(*b); code) b->SetText(FmtCodeName(*code, *name));
    K8DPEstrDate.SetDate(q->Data.StrDate);
    K8DPEtilDate.SetDate(q->Data.TilDate);
    K8CB_IcldPrePay.SetChecked(q->IcldPrePay);
    // Receipts alone only disable the box; its tick and the filter's IcldPrePay keep their values.
    K8CB_IcldPrePay.SetEnabled(q->Data.SFKType != sfktSK);
    K8LE_Code.SetText(q->Data.TicketNo);
}

void TK8_Frame_Condic_ZJGCTZ::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    TQalysZJGCTZ* q = Ledger();
    if (!q) return;
    if (&c == &K8LabeledComboBox_SFKType) {
        // Read from the item's stored value, so GetSFKType gives sfktAll if nothing is chosen.
        q->Data.SFKType = GetSFKType();
        // Follows the kind at once, and must come after the new kind is stored.
        K8CB_IcldPrePay.SetEnabled(q->Data.SFKType != sfktSK);
    } else if (&c == &K8CB_IcldPrePay) {
        q->IcldPrePay = K8CB_IcldPrePay.Checked();
    } else if (&c == &K8LE_Code) {
        q->Data.TicketNo = K8LE_Code.Text();
    } else if (&c == &K8DPEstrDate) {
        q->Data.StrDate = K8DPEstrDate.Date();
    } else if (&c == &K8DPEtilDate) {
        q->Data.TilDate = K8DPEtilDate.Date();
    } else if (auto* box = dynamic_cast<TK8XMZJButtonEdit*>(&c)) {
        // Reached for button boxes alone; those without fields in FieldsOf are passed over.
        if (auto [code, name] = FieldsOf(c); code) XMZJPickOne(*box, box->Text(), *code, *name);
    }
}

void TK8_Frame_Condic_ZJGCTZ::EditChangeValue(platform::TControl& c, uint16_t, platform::TShiftState) {
    // Hands on a null pair for a control that FieldsOf does not know.
    XMZJTypedCode(c, FieldsOf(c));
}

void TK8_Frame_Condic_ZJGCTZ::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    const std::vector<TK8XMZJButtonEdit*> buttons = ButtonEdits();
    const std::vector<platform::TControl*> others{&K8LabeledComboBox_SFKType, &K8CB_IcldPrePay, &K8LE_Code, &K8DPEstrDate, &K8DPEtilDate};
    // The same lists serve attaching and clearing. A new control must be added to one of them, or
    // its changes never reach CtlsChangeValue.
    XMZJAttachBoxes(
        clear, buttons, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [this](platform::TControl& c, uint16_t key, platform::TShiftState shift) { EditChangeValue(c, key, shift); });
}

}  // namespace projfund_client
