/*
 * Binds the payment request conditions to the Data record of a TQlysXMSFKBase filter.
 * FillCtlsValue loads the boxes from the record, and the handlers attached by SetCtlsEvent write
 * each change straight back. FieldsOf maps a button box to its code and name strings, so filling,
 * picking and typing share one mapping. With a filter of another class, nothing is read or written
 * here.
 */
#include "K8_Frame_Condic_XMZJ_XMQK.h"

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_XMZJ_XMQK);

TK8_Frame_Condic_XMZJ_XMQK::TK8_Frame_Condic_XMZJ_XMQK() {
    K8DPEstrDate.SetCaption("单据日期");
    K8DPEtilDate.SetCaption("到");
    K8LE_PactMark.SetCaption("合同编号");
    // Top to bottom in the screen's order, the two dates on one line.
    int top = 8;
    // Rows are 28 apart from 8 on: the project sits at 8, the start date at 120 and the contract
    // number at 148.
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&K8LBEXMID, &K8LBESKDW, &K8LBEDept, &K8LBEZY,
                                                                            &K8DPEstrDate, &K8LE_PactMark}) {
        c->SetTop(top);
        top += 28;
    }
    // Must follow the loop, which gives the start date its final position.
    K8DPEtilDate.SetTop(K8DPEstrDate.Top());
}

// The pointers lead into the filter's own record, so writing through them changes the filter, and
// they last no longer than it does. Both are null for a control without a code and name.
std::pair<std::string*, std::string*> TK8_Frame_Condic_XMZJ_XMQK::FieldsOf(const platform::TControl& c) const {
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    if (!q) return {nullptr, nullptr};
    TCondicXMSFKZZ& d = q->Data;
    if (&c == &K8LBEXMID) return {&d.ProjCodes, &d.ProjNames};
    if (&c == &K8LBESKDW) return {&d.WLDWCode, &d.WLDWName};
    if (&c == &K8LBEDept) return {&d.DeptCode, &d.DeptName};
    if (&c == &K8LBEZY) return {&d.EmpCode, &d.EmpName};
    return {nullptr, nullptr};
}

void TK8_Frame_Condic_XMZJ_XMQK::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    if (!q) return;
    for (TK8XMZJButtonEdit* b : ButtonEdits())
        if (auto [code, name] = FieldsOf(*b); code) b->SetText(FmtCodeName(*code, *name));
    K8DPEstrDate.SetDate(q->Data.StrDate);
    K8DPEtilDate.SetDate(q->Data.TilDate);
    K8LE_PactMark.SetText(q->Data.PactMark);
}

// Dates and contract number are copied as they stand. A button box instead hands its text and both
// target strings to the pick helper.
void TK8_Frame_Condic_XMZJ_XMQK::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    if (!q) return;
    if (&c == &K8DPEstrDate) q->Data.StrDate = K8DPEstrDate.Date();
    else if (&c == &K8DPEtilDate) q->Data.TilDate = K8DPEtilDate.Date();
    else if (&c == &K8LE_PactMark) q->Data.PactMark = K8LE_PactMark.Text();
    else if (auto* box = dynamic_cast<TK8XMZJButtonEdit*>(&c))
        if (auto [code, name] = FieldsOf(c); code) XMZJPickOne(*box, box->Text(), *code, *name);
}

void TK8_Frame_Condic_XMZJ_XMQK::EditChangeValue(platform::TControl& c, uint16_t, platform::TShiftState) {
    // The pair may be null here, when the filter or the control has no matching fields.
    XMZJTypedCode(c, FieldsOf(c));
}

void TK8_Frame_Condic_XMZJ_XMQK::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    const std::vector<TK8XMZJButtonEdit*> buttons = ButtonEdits();
    const std::vector<platform::TControl*> others{&K8DPEstrDate, &K8DPEtilDate, &K8LE_PactMark};
    // Attaching and clearing go through the same call with the same lists, so what was attached is
    // also what gets cleared. The lambdas call virtual methods and so reach overrides in derived
    // screens.
    XMZJAttachBoxes(
        clear, buttons, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [this](platform::TControl& c, uint16_t key, platform::TShiftState shift) { EditChangeValue(c, key, shift); });
}

}  // namespace projfund_client
