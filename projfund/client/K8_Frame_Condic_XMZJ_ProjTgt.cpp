/*
 * Serves two kinds of filter, TQalysProjTgt and TQalysProjTgtStat, with one screen. Files finds
 * the document numbers in whichever is attached, and Documents pairs them with their edit boxes,
 * so that loading, storing and wiring walk the same table. The target project goes its own way,
 * through K8LBE_TgtProj to the ProjCodes and ProjNames of the general condition.
 */
#include "K8_Frame_Condic_XMZJ_ProjTgt.h"

#include "K8_Const_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_ProjTgt);

TK8_Frame_Condic_ProjTgt::TK8_Frame_Condic_ProjTgt() {
    K8LE_ZIRCode.SetCaption("岚衡署文号");
    K8LE_FGWCode.SetCaption("发改委文号");
    K8LE_FileCode.SetCaption("财政厅文号");
    K8LE_CZJCode.SetCaption("财政局文号");
}

bool TK8_Frame_Condic_ProjTgt::Finance() { return GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM); }

// Tries both filter types in turn and gives null for any other. The result points into the filter
// and is valid only as long as that filter.
TQalysTgtFiles* TK8_Frame_Condic_ProjTgt::Files() const {
    if (auto* b = dynamic_cast<TQalysProjTgt*>(GetFilter())) return &b->Files;
    if (auto* b = dynamic_cast<TQalysProjTgtStat*>(GetFilter())) return &b->Files;
    return nullptr;
}

// Built on each call, because the string pointers belong to the current filter; empty when Files
// finds none. A further document needs a row here and its box in Boxes.
std::vector<std::pair<platform::TEdit*, std::string*>> TK8_Frame_Condic_ProjTgt::Documents() {
    TQalysTgtFiles* f = Files();
    if (!f) return {};
    return {{&K8LE_ZIRCode, &f->DNVFileCode},
            {&K8LE_FGWCode, &f->FGWFileCode},
            {&K8LE_FileCode, &f->FileCode},
            {&K8LE_CZJCode, &f->CZJFileCode}};
}

std::vector<platform::TControl*> TK8_Frame_Condic_ProjTgt::Boxes() {
    std::vector<platform::TControl*> boxes{&K8LBE_TgtProj, &K8LBE_ProjWay, &K8LBE_BuildArea, &K8LBE_MoneySrc,
                                           &K8LBE_BudgetKM, &K8LE_ZIRCode, &K8LE_FGWCode,    &K8LE_FileCode,
                                           &K8LE_CZJCode,   &K8SEstrYear,  &K8SEtilYear,     &K8LCE_MoneyFrom,
                                           &K8LCE_MoneyTo};
    if (Finance()) boxes.insert(boxes.end(), {&K8Label_UnitFrom, &K8Label_UnitTo});
    return boxes;
}

void TK8_Frame_Condic_ProjTgt::Relabel() {
    K8LBE_BuildArea.SetCaption("所属地区");
    K8LBE_MoneySrc.SetCaption("资金性质");
    K8SEstrYear.SetCaption("年    度");
}

void TK8_Frame_Condic_ProjTgt::InitFrame() { TK8_Frame_Condic_Member::InitFrame(); }

void TK8_Frame_Condic_ProjTgt::FillCtlsValue() {
    TK8_Frame_Condic_Member::FillCtlsValue();
    for (auto [box, field] : Documents()) box->SetText(*field);
    if (TQlysXMSFKBase* c = Condition()) K8LBE_TgtProj.SetText(FmtCodeName(c->Data.ProjCodes, c->Data.ProjNames));
}

void TK8_Frame_Condic_ProjTgt::CtlsChangeValue(platform::TControl& c) {
    TK8_Frame_Condic_Member::CtlsChangeValue(c);
    for (auto [box, field] : Documents())
        if (&c == box) *field = box->Text();
    // The target project is not in the Documents table, since it is picked as a code with a name
    // and not stored as plain text.
    if (TQlysXMSFKBase* q = Condition(); q && &c == &K8LBE_TgtProj)
        XMZJPickOne(K8LBE_TgtProj, K8LBE_TgtProj.Text(), q->Data.ProjCodes, q->Data.ProjNames);
}

// Typing in the target project is handled here and not passed to the member frame; other controls
// go there unchanged.
void TK8_Frame_Condic_ProjTgt::EditChangeValue(platform::TControl& c, uint16_t key, platform::TShiftState shift) {
    if (&c != &K8LBE_TgtProj) return TK8_Frame_Condic_Member::EditChangeValue(c, key, shift);
    TQlysXMSFKBase* q = Condition();
    if (!q || key == 13) return;  // Enter is no typing
    XMZJTypedCode(c, {&q->Data.ProjCodes, &q->Data.ProjNames});
}

void TK8_Frame_Condic_ProjTgt::SetCtlsEvent(bool clear) {
    TK8_Frame_Condic_Member::SetCtlsEvent(clear);
    std::vector<platform::TControl*> documents;
    // The table is empty without a matching filter, and then only K8LBE_TgtProj is wired. The
    // filter must therefore be attached before the events are set.
    for (auto [box, field] : Documents()) documents.push_back(box);
    const std::vector<TK8XMZJButtonEdit*> buttons{&K8LBE_TgtProj};
    XMZJAttachBoxes(
        clear, buttons, documents, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [this](platform::TControl& c, uint16_t key, platform::TShiftState shift) { EditChangeValue(c, key, shift); });
}

}  // namespace projfund_client
