/*
 * Fills a grid with a grouped query, labels its summary rows, lets the user fold it down to them
 * and prepares it for print. Each step rests on the row level that TQELQueryFiller gives: -1 for a
 * plain row, 0 for the grand total, higher numbers for subtotals. The subtotal rows noted in
 * breaks_ during a fill become page breaks in PreparePrint, so a print reflects the last fill.
 */
#include "platform/analysis/collectqalys.h"

#include <algorithm>
#include <cctype>

#include "platform/analysis/printinfo.h"
#include "platform/data/uicontext.h"

namespace platform {

TK8CollectQAlysBaseFrame::TK8CollectQAlysBaseFrame() {
    Action_Collapase.OnExecute = [this](TComponent&) { CollapseGrid(true); };
    Action_Expand.OnExecute = [this](TComponent&) {
        // CollapseGrid hides columns as well as rows, so the columns have to be brought back
        // before the rows are expanded.
        ShowQueryColumns();
        TQELQueryFiller::ExpandRows(GetGridView(), GetHeadRowCount() + 1);
    };
}

std::unique_ptr<TK8QAlysPrinter> TK8CollectQAlysBaseFrame::DefinePrinterClass() {
    return std::make_unique<TPayableCollectPrinter>(*this);
}

void TK8CollectQAlysBaseFrame::DefineCollectQuery(TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    // Set after the base definition, so the flag holds whatever the base put there.
    query.NotModifyBills = true;
}

void TK8CollectQAlysBaseFrame::BeforeFill() {
    TK8AbsFixQAlysBaseFrame::BeforeFill();
    // Row numbers of the previous fill mean nothing in the new one and would break pages at wrong
    // rows.
    breaks_.clear();
}

void TK8CollectQAlysBaseFrame::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    // The base gets row by reference and runs first, so the label and the noted break use the
    // number it leaves behind.
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    const int col = ColByColumnName(TotalLabelField());
    if (level == 0) {
        if (col >= 0) GetGridView().SetCells(col, row, "合 计");
    } else if (level != -1) {
        if (col >= 0) GetGridView().SetCells(col, row, "小 计");
        // Noted even when the label column is absent from the grid; the grand total starts no
        // break of its own.
        breaks_.push_back(row);
    }
}

void TK8CollectQAlysBaseFrame::ShowQueryColumns() {
    TK8GridView& g = GetGridView();
    TUpdateScope<TK8GridView> update(g);
    const TQELQueryColumns& cols = Query().QueryColumns();
    for (int i = 0; i < cols.Count(); ++i) {
        const int c = ColByColumnName(cols.Items(i).FieldName);
        if (c >= 0) g.Columns(c).Visible = cols.Items(i).Shown();
    }
}

void TK8CollectQAlysBaseFrame::CollapseGrid(bool collapse) {
    const TQELQueryColumns& cols = Query().QueryColumns();
    bool grouped = false;
    for (int i = 0; i < cols.Count(); ++i) grouped = grouped || cols.Items(i).Grouped;
    // Without a grouped column there are no groups to fold, so the grid is left as it is.
    if (!grouped) return;
    TK8GridView& g = GetGridView();
    TUpdateScope<TK8GridView> update(g);
    const std::vector<std::string> kept = CollapseFields();
    for (int i = 0; i < cols.Count(); ++i) {
        const std::string& field = cols.Items(i).FieldName;
        const int c = ColByColumnName(field);
        if (c < 0) continue;
        // The sizes are compared first because std::equal takes its length from k alone and would
        // run past a shorter field name.
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
            return k.size() == field.size() &&
                   std::equal(k.begin(), k.end(), field.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        });
        g.Columns(c).Visible = keep && collapse;
    }
    // Hides the plain rows, which leaves the total and subtotal rows standing.
    for (int r = GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        if (TQELQueryFiller::LevelOfRow(g, r) == -1) g.SetRowVisible(r, false);
}

// Toggles the rows between the clicked subtotal and the previous one of the same level. With first
// = 2 and levels -1, -1, 1, -1, 1 in rows 2 to 6, a double click on row 6 flips row 5 and stops at
// row 4. Only subtotals of the deepest level react.
void TK8CollectQAlysBaseFrame::DblClickCollapse(TK8GridView& grid) {
    const int row = grid.Row();
    const int first = GetHeadRowCount() + 1;
    if (row < first || row >= grid.RowCount()) return;
    int deepest = 0;
    for (int r = first; r < grid.RowCount(); ++r) deepest = std::max(deepest, TQELQueryFiller::LevelOfRow(grid, r));
    const int level = TQELQueryFiller::LevelOfRow(grid, row);
    if (deepest <= 0 || level != deepest) return;
    TUpdateScope<TK8GridView> update(grid);
    for (int r = row - 1; r >= first && TQELQueryFiller::LevelOfRow(grid, r) != level; --r)
        grid.SetRowVisible(r, !grid.RowVisible(r));
}

void TK8CollectQAlysBaseFrame::DoGridViewDblClick(bool& handled) {
    DblClickCollapse(GetGridView());
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
}

void TK8CollectQAlysBaseFrame::PreparePrint(TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    TK8GridView& g = GetGridView();
    // The printed sheet holds the shown columns, grid column c at the
    // number of shown columns before it, and grid row r at r - 1.
    for (const std::string& field : UnprintedFields()) {
        const int col = ColByColumnName(field);
        if (col < 0 || !g.Columns(col).Visible) continue;
        // Counting starts at grid column 1. With columns 1 to 4 and column 2 hidden, a field in
        // column 4 has columns 1 and 3 before it and gets index 2.
        int index = 0;
        for (int c = 1; c < col; ++c)
            if (g.Columns(c).Visible) ++index;
        printer.RemovePrintCol(index);
    }
    printer.PageBreaks.clear();
    // A subtotal in grid row 9 gives the break 8.
    for (int r : breaks_) printer.PageBreaks.push_back(r - 1);
    TK8UIContext& ctx = GetFilter().UIContext();
    TPrintTextLine& title = printer.AddAppendString(GetFilter().Caption(), 1, g.Font.Size);
    title.FontName = g.Font.Name;
    for (const std::string& line : PageHeaderLines()) printer.AddAppendString(line, 3);
    printer.AddAppendString(std::to_string(ctx.GetCurrYear()) + " 年" + std::to_string(ctx.GetCurrPeriod()) + " 月", 4);
    printer.AddAppendString("单位: 元", 5);
    printer.AddAppendString("打印人:" + ctx.GetCurrUser(), 6);
}

}  // namespace platform
