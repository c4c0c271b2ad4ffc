/*
 * Lists contract payment terms and adjusts the grid as it is filled. DefineQuery sets the columns,
 * AfterAppendRow rewrites cells row by row, and AfterFill then builds the hint line and settles
 * which columns show. The later steps find columns by field name, so a name changed in the column
 * table must change in them too. The hint caption is also what gets printed.
 */
#include "K8_Frame_Qalys_XMZJ_DQHT.h"

#include "K8_Frame_XMZJ_QalysMember.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/color.h"
#include "platform/core/format.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_DQHT);

namespace {
constexpr platform::TColor clInfoText = int32_t(0xFF000017);
}

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_DQHT::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysDQHT>();
}

void TK8_Frame_Qalys_DQHT::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    query.SetTRColor(clInfoText);
    query.SetSubTRColor(platform::clSilver);
    query.SetCollapsed(true);
    using platform::qctAmount, platform::qctDateTime, platform::qctInteger, platform::qctString;
    const TXMZJColumn columns[] = {
        {"单据行ID", "RwID", qctString, 0, true},
        {"单据标志", "BillTag", qctString, 0, true},
        {"合同编号", "HTBH", qctString, 0, false, false, true},
        {"合同名称", "HTMC", qctString},
        {"付款项目编号", "XMID", qctString, 0, true},
        {"付款项目", "XMMC", qctString},
        {"乙方单位编号", "SKDWID", qctString, 0, true},
        {"乙方单位", "SKDWMC", qctString},
        {"合同总价", "SubMoney", qctAmount, 0, true},
        {"审定金额", "AuditMoney", qctAmount, 0, true},
        {"合同执行总价", "TotalMoney", qctAmount, 0, true},
        {"付款类型编号", "FKLXID", qctString, 0, true},
        {"付款类型", "FKLXMC", qctString},
        {"付款日期", "FKRQ", qctDateTime},
        {"合同条款金额", "JE", qctAmount, 0, false, false, false, true},
        {"已付金额", "YFJE", qctAmount, 0, false, false, false, true},
        {"未付金额", "WFJE", qctAmount, 0, false, false, false, true},
        {"被抵扣金额", "DKJE", qctAmount, 0, false, false, false, true},
        {"付款比例(%)", "Ratio", qctAmount},
        {"到期天数", "DQTS", qctInteger},
    };
    XMZJCreateColumns(query, columns);
    // The look-up result is used at once, so HTBH and XMMC must already have been created by the
    // table above.
    query.QueryColumns().ColumnByName("HTBH")->AddCptns({"合同编号", "合同编号"}, 1);
    query.QueryColumns().ColumnByName("XMMC")->AddCptns({"付款项目", "付款项目"}, 1);
}

void TK8_Frame_Qalys_DQHT::CustomizeFrame() {
    GetFilter().Base.Grouped = true;  // grid options on
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

// Positive counts are days left and the rest are days past, shown without the minus sign: 5 gives
// 差 5 天到期, -3 gives 过期 3 天 and 0 gives 过期 0 天.
std::string TK8_Frame_Qalys_DQHT::DueDaysText(int days) {
    return days > 0 ? platform::Format("差 %d 天到期", {days}) : platform::Format("过期 %d 天", {-days});
}

// Works on the row the base class has just handled. Level -1 gets its day count as text, levels
// from 1 up copy six cells from the row above, and level 0 stays as it is. The copy reads row - 1,
// hence the check for row > 0.
void TK8_Frame_Qalys_DQHT::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    if (row < 0 || row >= grid.RowCount()) return;
    if (level == -1) {
        const int days = ColByColumnName("DQTS");
        // The number in the cell is replaced by text, so this conversion must run only once for a
        // row.
        if (days >= 0) grid.SetCells(days, row, DueDaysText(int(CellDataAsFloat(grid.Cells(days, row)))));
    } else if (level >= 1 && row > 0) {
        // The contract's texts and totals stand on its subtotal row too.
        for (const char* field : {"HTMC", "XMMC", "SKDWMC", "TotalMoney", "SubMoney", "AuditMoney"})
            if (const int col = ColByColumnName(field); col >= 0) grid.SetCells(col, row, grid.Cells(col, row - 1));
    }
}

void TK8_Frame_Qalys_DQHT::ShowColumn(const char* field, bool shown) {
    if (const int col = ColByColumnName(field); col >= 0) GetGridView().Columns(col).Visible = shown;
}

// The filter's codes and names feed the hint, each paired with the two columns it concerns. With a
// filter of another type the cast gives null and the caption becomes empty.
void TK8_Frame_Qalys_DQHT::FillTitleBar() {
    std::string hint;
    if (const auto* b = dynamic_cast<const TQalysDQHT*>(&GetFilter())) {
        const TXMZJHintPart parts[] = {
            {"项目：%s %s  ", b->Data.ProjCode, b->Data.ProjName, "XMID", "XMMC"},
            {"乙方单位：%s %s  ", b->Data.UnitCode, b->Data.UnitName, "SKDWID", "SKDWMC"},
            {"付款类型：%s %s  ", b->Data.PayTypeCode, b->Data.PayTypeName, "FKLXID", "FKLXMC"}};
        hint = XMZJHintHidingColumns(*this, parts);
    }
    K8LB_Hint.SetCaption(hint);
}

void TK8_Frame_Qalys_DQHT::ShowFixCols() {
    for (const char* field : {"HTMC", "XMMC", "SKDWMC"}) ShowColumn(field, true);
}

// The order matters: building the hint can hide columns, and ShowFixCols comes last to bring the
// project and contractor names back. The payment type name is not in its list, so it stays hidden.
// DQTS shows only when the filter has DueOnly set.
void TK8_Frame_Qalys_DQHT::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    FillTitleBar();
    const auto* b = dynamic_cast<const TQalysDQHT*>(&GetFilter());
    ShowColumn("DQTS", b && b->Data.DueOnly);
    ShowFixCols();
}

void TK8_Frame_Qalys_DQHT::DoGridViewDblClick(bool& handled) {
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
    // Overrides whatever the base class stored in the flag.
    handled = false;
    XMZJOpenContractOfRow(*this, true);
    ShowFixCols();
}

void TK8_Frame_Qalys_DQHT::PreparePrint(platform::TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    XMZJPrintHint(printer, K8LB_Hint.Caption());
}

}  // namespace projfund_client
