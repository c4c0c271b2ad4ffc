/*
 * Holds a result screen of amounts per project and contractor together with its condition screen.
 * The condition screen keeps no copy of the choices: it reads and writes the Data of the filter,
 * provided that filter is a TQlysXMSFKBase. FieldsOf maps a box to its code and name there, and
 * filling, picking and typing all go through it. A further pick box therefore needs a branch in
 * FieldsOf and a place in the loops of FillCtlsValue and SetCtlsEvent.
 */
#include "K8_Frame_Qalys_XMZJ_JJWLK.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"

namespace projfund_client {

// Both screens are registered here; the class id of the second has to stay equal to the one that
// DefineCondiFrameClassID answers in the first.
K8_REGISTER_FRAMES(TK8_Frame_Qalys_JJWLK, TK8_Frame_Condic_JJWLK);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_JJWLK::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysJJWLK>();
}

void TK8_Frame_Qalys_JJWLK::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Base::DefineQuery(query);
    query.CreateColumn("项目编码", "ProjCode", platform::qctString).SetVisibled(false);
    // The order uses the project code, so that column is created although it is not visible.
    query.QueryOrders().AddOrderByColumn("ProjCode", 0);
    query.CreateColumn("项    目", "ProjName", platform::qctString);
    query.CreateColumn("乙方单位编码", "UnitCode", platform::qctString).SetVisibled(false);
    query.CreateColumn("乙方单位", "UnitName", platform::qctString);
    query.CreateColumn("应付款", "TotalMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("已付金额", "PayMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("未付金额", "UnPayMoney", platform::qctAmount).SetGathered(true);
    // 已付金额 and 未付金额 are also captions of plain columns above; the 预付款 heading sets these apart.
    const struct {
        const char *Caption, *Field;
        bool Hidden;
    } prepaid[] = {{"总额", "PreMoney", false},
                   {"已付金额", "PrePayMoney", false},
                   {"未付金额", "PreUnPayMoney", false},
                   {"已抵金额", "OffsetMoney", true},
                   {"未抵金额", "UnOffsetMoney", true}};
    for (const auto& p : prepaid)
        query.CreateColumn(p.Caption, p.Field, platform::qctAmount)
            .AddCptns({"预付款", p.Caption}, 1)
            .SetVisibled(!p.Hidden)
            .SetGathered(true);
}

void TK8_Frame_Qalys_JJWLK::CustomizeFrame() {
    TK8_Frame_Qalys_Base::CustomizeFrame();
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

void TK8_Frame_Qalys_JJWLK::DoGridViewDblClick(bool& handled) {
    TK8_Frame_Qalys_Base::DoGridViewDblClick(handled);
    handled = false;  // no bill behind a row: the contracts instead
    XMZJOpenPactOfRow(*this);
}

// ---- the condition screen

TK8_Frame_Condic_JJWLK::TK8_Frame_Condic_JJWLK() {
    // The dates are hidden and disabled but still filled by FillCtlsValue, and no handler in this
    // class writes them back to the filter.
    for (platform::TDateEdit* d : {&K8DPEstrDate, &K8DPEtilDate}) {
        d->SetVisible(false);
        d->SetEnabled(false);
    }
}

// Compares addresses, so a control is known by identity and not by its name. The pointers lead
// into the filter and hold only as long as it lives. They are either both set or both null, which
// is why callers may test the code and then write through the name.
std::pair<std::string*, std::string*> TK8_Frame_Condic_JJWLK::FieldsOf(const platform::TControl& c) const {
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    if (!q) return {nullptr, nullptr};
    if (&c == &K8LBEXMID) return {&q->Data.ProjCodes, &q->Data.ProjNames};
    if (&c == &K8LabeledButtonEdit_WLDW) return {&q->Data.WLDWCode, &q->Data.WLDWName};
    return {nullptr, nullptr};
}

void TK8_Frame_Condic_JJWLK::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    for (TK8XMZJButtonEdit* b : {&K8LBEXMID, &K8LabeledButtonEdit_WLDW})
        if (auto [code, name] = FieldsOf(*b); code) b->SetText(FmtCodeName(*code, *name));
    if (auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter())) {
        K8DPEstrDate.SetDate(q->Data.StrDate);
        K8DPEtilDate.SetDate(q->Data.TilDate);
    }
}

void TK8_Frame_Condic_JJWLK::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    auto* box = dynamic_cast<TK8XMZJButtonEdit*>(&c);
    auto [code, name] = FieldsOf(c);
    // Controls that FieldsOf does not know get the base handling and nothing more.
    if (box && code) XMZJPickOne(*box, box->Text(), *code, *name);
}

void TK8_Frame_Condic_JJWLK::EditChangeValue(platform::TControl& c, uint16_t, platform::TShiftState) {
    auto [code, name] = FieldsOf(c);
    auto* box = dynamic_cast<platform::TEdit*>(&c);
    if (!code || !box) return;
    *code = box->Text();
    // A name from an earlier pick would no longer belong to the typed code, so it is emptied.
    name->clear();
}

void TK8_Frame_Condic_JJWLK::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    for (TK8XMZJButtonEdit* b : {&K8LBEXMID, &K8LabeledButtonEdit_WLDW}) {
        // The pointer b is captured by value, so each handler keeps its own box after the loop
        // moves on. Passing clear as true replaces both handlers with empty ones.
        b->OnButtonClick = clear ? platform::TNotifyEvent{} : [this, b](platform::TComponent&) { CtlsChangeValue(*b); };
        b->OnKeyUp = clear ? decltype(b->OnKeyUp){}
                           : [this, b](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
                                 EditChangeValue(*b, key, shift);
                             };
    }
}

}  // namespace projfund_client
