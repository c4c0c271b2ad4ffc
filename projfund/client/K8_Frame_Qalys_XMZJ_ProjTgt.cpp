/*
 * Lists project budget targets with industry, region, document numbers, fund nature and budget
 * subject. Once the grid is filled, the chosen conditions are written into a label and the last
 * row is marked as the total. Printing takes its hint from that label, so it depends on the fill
 * having run before.
 */
#include "K8_Frame_Qalys_XMZJ_ProjTgt.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_ProjTgt);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_ProjTgt::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysProjTgt>();
}

void TK8_Frame_Qalys_ProjTgt::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    using platform::qctAmount, platform::qctInteger, platform::qctString;
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctInteger, 0, false, false, false, false, nullptr, true},
        {"项目编码", "ProjCode", qctString, 0, false, true},
        {"项目名称", "ProjName", qctString},
        {"所属行业编码", "WayCode", qctString, 0, true},
        {"所属行业", "WayName", qctString},
        {"所属地区编码", "AreaCode", qctString, 0, true},
        {"所属地区", "AreaName", qctString},
        {"年    度", "Year", qctInteger},
        {"岚衡署文号", "ZIRFileCode", qctString},
        {"发改委文号", "FGWFileCode", qctString},
        {"财政厅文号", "FileCode", qctString},
        {"财政局文号", "CZJFileCode", qctString},
        {"资金性质编码", "SrcCode", qctString, 0, true},
        {"资金性质", "SrcName", qctString},
        {"预算科目编码", "KMCode", qctString, 0, true},
        {"预算科目", "KMName", qctString},
        {"金    额", "Money", qctAmount, 0, false, false, false, true},
    };
    XMZJCreateColumns(query, columns);
}

void TK8_Frame_Qalys_ProjTgt::FillHeads() {
    // Starts empty, so a filter of another type clears the label instead of leaving the old
    // conditions there.
    std::string heads;
    if (const auto* b = dynamic_cast<const TQlysXMSFKBase*>(&GetFilter())) {
        const TCondicXMSFKZZ& d = b->Data;
        // The four calls extend the same string, so their order is the order in the label. The
        // first three formats end in blanks to separate them from what follows; the last needs
        // none.
        XMZJAppendHint(heads, "项目：%s-%s    ", d.ProjCodes, d.ProjNames);
        XMZJAppendHint(heads, "所属行业：%s-%s    ", d.ProjWayCode, d.ProjWayName);
        XMZJAppendHint(heads, "所属地区：%s-%s    ", d.BuildAreaCode, d.BuildAreaName);
        XMZJAppendHint(heads, "资金性质：%s-%s", d.MoneySrcCodes, d.MoneySrcNames);
    }
    K8L_Condic.SetCaption(heads);
}

void TK8_Frame_Qalys_ProjTgt::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    FillHeads();
    platform::TK8GridView& grid = GetGridView();
    // The total is taken to be the last row: with 5 rows, row 4 gets the text in its project code
    // cell. A grid of one row or none is left alone, so a single row is never relabelled as a
    // total.
    if (const int code = ColByColumnName("ProjCode"); code >= 0 && grid.RowCount() > 1)
        grid.SetCells(code, grid.RowCount() - 1, "合    计");
}

void TK8_Frame_Qalys_ProjTgt::PreparePrint(platform::TK8QAlysPrinter& printer) {
    TK8_Frame_Qalys_Member::PreparePrint(printer);
    // Prints the label's text as it stands, not a fresh reading of the filter.
    XMZJPrintHint(printer, K8L_Condic.Caption());
}

}  // namespace projfund_client
