/*
 * Shows contracts with their paid and unpaid amounts, either with three extra columns per payment
 * type or with the terms laid out as rows. The filter's ItemHorz flag picks the layout, and
 * DefineQuery, AfterAppendRow and AfterFill must all follow it. In the column layout, selecting a
 * row decides which payment types are visible. The selection handler is therefore detached while
 * the query is defined and attached again once the grid is filled.
 */
#include "K8_Frame_Qalys_XMZJ_PactPreView.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/format.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_PactPreView);

namespace {
// The field names of a payment type's three columns.
std::string TypeField(int32_t type, const char* what) { return platform::Format("FKLX%d%s", {type, what}); }
}  // namespace

TK8_Frame_Qalys_PactPreView::TK8_Frame_Qalys_PactPreView() {
    Act_PayDtl.SetImageIndex(23);
    // The handler captures this; the action is a member of the same frame, so the two belong
    // together.
    Act_PayDtl.OnExecute = [this](platform::TComponent&) { Act_PayDtlExecute(); };
}

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_PactPreView::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPactPreView>();
}

bool TK8_Frame_Qalys_PactPreView::ItemHorz() {
    const auto* b = dynamic_cast<const TQalysPactPreView*>(&GetFilter());
    // A filter of another type counts as the column layout, but DefineQuery and
    // DOGridAfterSelectCell check the filter again and then do nothing for payment types.
    return b && b->Data.ItemHorz;
}

void TK8_Frame_Qalys_PactPreView::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // Drops the handler of an earlier fill, so a selection made while columns and rows are being
    // rebuilt can't run it. AfterFill sets it again for the column layout only; without this line
    // a switch to the row layout would keep the old handler.
    GetGridView().OnSelectCell = nullptr;
    using platform::qctAmount, platform::qctInteger, platform::qctString;
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctInteger, 0, false, false, false, false, nullptr, true},
        {"合同编号", "PactMark", qctString},
        {"合同名称", "PactName", qctString},
        {"合同类型", "PactType", qctString},
        {"项目编码", "ProjCode", qctString, 0, true},
        {"项目名称", "ProjName", qctString},
        {"乙方单位编码", "DWCode", qctString, 0, true},
        {"乙方单位", "DWName", qctString},
        {"合同金额", "TotalMoney", qctAmount},
        {"已付金额", "PayMoney", qctAmount},
        {"未付金额", "UnPayMoney", qctAmount},
        {"总额", "PreMoney", qctAmount, 0, true, false, false, false, "预付款"},
        {"已付金额", "PrePayMoney", qctAmount, 0, true, false, false, false, "预付款"},
        {"未付金额", "PreUnPayMoney", qctAmount, 0, true, false, false, false, "预付款"},
        {"已抵金额", "OffsetMoney", qctAmount, 0, true, false, false, false, "预付款"},
        {"未抵金额", "UnOffsetMoney", qctAmount, 0, true, false, false, false, "预付款"},
        {"垫付款已抵金额", "OffRepMoney", qctAmount, 0, true},
        {"附件", "Acsris", qctString, 25},
    };
    XMZJCreateColumns(query, columns);
    const auto* b = dynamic_cast<const TQalysPactPreView*>(&GetFilter());
    // In the row layout the terms come as rows, so no columns per type are created.
    if (!b || b->Data.ItemHorz) return;
    // The field names hold the type's RwID: type 3 gives FKLX3Money, FKLX3PayMoney and
    // FKLX3UnPayMoney. DOGridAfterSelectCell builds the same names to find the columns again, so
    // both places must use TypeField with the same three endings.
    for (int i = 0; i < b->PTItemCount(); ++i) {
        const TQalysPTData& t = b->GetPTItems(i).Data;
        for (auto [what, line] : {std::pair{"Money", "合同条款金额"}, {"PayMoney", "已付金额"}, {"UnPayMoney", "未付金额"}})
            query.CreateColumn(t.StdName, TypeField(t.RwID, what), qctAmount)
                .AddCptns({t.StdName, line}, 1)
                .SetGathered(true);
    }
}

void TK8_Frame_Qalys_PactPreView::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8_Frame_Qalys_Member::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    // The row is tested after the base call because it is passed by reference and the base may
    // change it.
    if (!ItemHorz() || row < 0 || row >= grid.RowCount()) return;
    // The row is hidden, not removed, so row indexes stay valid. The level isn't looked at: a row
    // of any level with a total of 0 is hidden.
    if (const int total = ColByColumnName("TotalMoney"); total >= 0 && CellDataAsFloat(grid.Cells(total, row)) == 0)
        grid.SetRowVisible(row, false);
}

void TK8_Frame_Qalys_PactPreView::FillTitleBar() {
    std::string hint;
    if (const auto* b = dynamic_cast<const TQlysXMSFKBase*>(&GetFilter())) {
        const TCondicXMSFKZZ& d = b->Data;
        const TXMZJHintPart parts[] = {{"项目：%s %s  ", d.ProjCodes, d.ProjNames, "ProjCode", "ProjName"},
                                       {"乙方单位：%s %s  ", d.WLDWCode, d.WLDWName, "DWCode", "DWName"},
                                       {"合同类型：%s %s  ", d.HTLXCode, d.HTLXName}};
        hint = XMZJHintHidingColumns(*this, parts);
    }
    K8LB_Hint.SetCaption(hint);
}

void TK8_Frame_Qalys_PactPreView::DOGridAfterSelectCell(int row) {
    const auto* b = dynamic_cast<const TQalysPactPreView*>(&GetFilter());
    if (!b) return;
    platform::TK8GridView& grid = GetGridView();
    // Changing many columns is bracketed as one grid update. The catch below ends the update
    // before passing the error on, so each BeginUpdate has its EndUpdate on both ways out.
    grid.BeginUpdate();
    try {
        for (int i = 0; i < b->PTItemCount(); ++i) {
            const int32_t type = b->GetPTItems(i).Data.RwID;
            const int money = ColByColumnName(TypeField(type, "Money"));
            // Without the term's amount column there is nothing to decide by, so the type's other
            // two columns are left alone too.
            if (money < 0) continue;
            // A row outside the grid, as with an empty result, gives an empty text and so hides
            // the type's columns.
            const std::string text = row >= 0 && row < grid.RowCount() ? grid.Cells(money, row) : std::string();
            // The term's amount alone decides for all three columns: 1200 shows them, while a
            // blank cell or 0 hides them, whatever the paid column holds.
            const bool shown = !platform::Trim(text).empty() && CellDataAsFloat(text, 0) != 0;
            grid.Columns(money).Visible = shown;
            for (const char* what : {"PayMoney", "UnPayMoney"})
                if (const int col = ColByColumnName(TypeField(type, what)); col >= 0) grid.Columns(col).Visible = shown;
        }
    } catch (...) {
        grid.EndUpdate();
        throw;
    }
    grid.EndUpdate();
}

void TK8_Frame_Qalys_PactPreView::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    FillTitleBar();
    // The handler reacts to later selections only, so the current row is handled once by hand. The
    // clicked column is ignored because visibility depends on the row.
    if (!ItemHorz()) {
        GetGridView().OnSelectCell = [this](platform::TK8GridView&, int, int row, bool&) { DOGridAfterSelectCell(row); };
        DOGridAfterSelectCell(GetGridView().Row());
    }
    if (const int name = ColByColumnName("DWName"); name >= 0) FixGridCol(name);
}

void TK8_Frame_Qalys_PactPreView::DoGridViewDblClick(bool& handled) {
    TK8_Frame_Qalys_Member::DoGridViewDblClick(handled);
    // Overwrites whatever the base has set, so the caller gets the click back as not handled even
    // though the contracts are opened below.
    handled = false;
    XMZJOpenSignedContractsOfRow(*this, true);
}

void TK8_Frame_Qalys_PactPreView::Act_PayDtlExecute() { XMZJOpenPaymentsOfRow(*this); }

void TK8_Frame_Qalys_PactPreView::PreparePrint(platform::TK8QAlysPrinter& printer) {
    TK8_Frame_Qalys_Member::PreparePrint(printer);
    XMZJPrintHint(printer, K8LB_Hint.Caption());
}

}  // namespace projfund_client
