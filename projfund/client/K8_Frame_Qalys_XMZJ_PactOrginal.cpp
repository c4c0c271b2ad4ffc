/*
 * Lists the signed contracts under their master contract and pairs that result screen with its own
 * condition screen. The filter object carries the user's choices from the condition screen to the
 * title hint. After each fill the hint is rebuilt from those choices, and printing later reuses
 * the label's text, so the label is the state that both steps share.
 */
#include "K8_Frame_Qalys_XMZJ_PactOrginal.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "platform/core/color.h"

namespace projfund_client {

// Both classes are registered here because the query frame refers to its condition screen by the
// class id 0x12590044 only, never by type.
K8_REGISTER_FRAMES(TK8_Frame_Qalys_PactOrginal, TK8_Frame_Condic_PactOrginal);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_PactOrginal::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPactOrginal>();
}

void TK8_Frame_Qalys_PactOrginal::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    query.SetSameTXTMerged(true);
    query.SetTRColor(platform::clSilver);
    query.SetSubTRColor(platform::clBtnFace);
    using platform::qctBoolean, platform::qctDateTime, platform::qctInteger, platform::qctQuantity, platform::qctString;
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctInteger, 0, false, false, false, false, nullptr, true},
        {"主合同", "MstrHT", qctString, 0, false, false, true},
        {"合同编号", "HTBH", qctString},
        {"合同名称", "HTMC", qctString},
        {"签订日期", "BillDate", qctDateTime, 0, false, true},
        {"合同类型", "HTLXMC", qctString},
        {"是否补充", "IsSupply", qctBoolean, 30},
        {"项目编码", "XMID", qctString, 0, true},
        {"项目名称", "XMMC", qctString},
        {"乙方单位编码", "SKDWID", qctString, 0, true},
        {"乙方单位", "SKDWName", qctString},
        {"合同总价", "TotalMoney", qctQuantity, 0, false, false, false, true},
        {"预付款", "PreMoney", qctQuantity, 0, false, false, false, true},
        {"备注", "Remark", qctString},
    };
    XMZJCreateColumns(query, columns);
}

void TK8_Frame_Qalys_PactOrginal::FillTitleBar() {
    std::string hint;
    // The pointer form of the cast gives null for a filter of another type; the hint then stays
    // empty and the caption set below clears any text of an earlier fill.
    if (const auto* b = dynamic_cast<const TQlysXMSFKBase*>(&GetFilter())) {
        const TCondicXMSFKZZ& d = b->Data;
        // The project and contractor parts name two result columns each, which the helper may hide
        // because the hint already shows their value. The contract type part names none, so HTLXMC
        // stays as it is.
        const TXMZJHintPart parts[] = {{"项目：%s %s  ", d.ProjCodes, d.ProjNames, "XMID", "XMMC"},
                                       {"乙方单位：%s %s  ", d.WLDWCode, d.WLDWName, "SKDWID", "SKDWName"},
                                       {"合同类型：%s %s  ", d.HTLXCode, d.HTLXName}};
        hint = XMZJHintHidingColumns(*this, parts);
    }
    K8LB_Hint.SetCaption(hint);
}

// The base finishes its own work before the hint is built, since building the hint can change the
// columns.
void TK8_Frame_Qalys_PactOrginal::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    FillTitleBar();
}

void TK8_Frame_Qalys_PactOrginal::PreparePrint(platform::TK8QAlysPrinter& printer) {
    TK8_Frame_Qalys_Member::PreparePrint(printer);
    // Takes the caption as AfterFill left it, so the print shows the conditions of the last fill.
    XMZJPrintHint(printer, K8LB_Hint.Caption());
}

// ---- the condition screen

std::vector<platform::TControl*> TK8_Frame_Condic_PactOrginal::Boxes() {
    return {&K8LBEXMID, &K8LBE_HTLX, &K8LE_PactMark, &K8LabeledButtonEdit_WLDW, &K8LCE_MoneyFrom, &K8LCE_MoneyTo,
            &K8DPEstrDate, &K8DPEtilDate};
}

void TK8_Frame_Condic_PactOrginal::Relabel() { K8DPEstrDate.SetCaption("合同日期"); }

}  // namespace projfund_client
