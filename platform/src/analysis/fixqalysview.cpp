// The result screen's view actions: filter, column choice, sort, grouping
// and graph, over the data set already fetched.
#include <algorithm>

#include "platform/analysis/fixqalys.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

// Gives only a provisional type. ChoosableColumns replaces it with the field's real type once the
// data set contains that field.
TQELDataType DataTypeOfColumnType(int columnType) {
    switch (columnType) {
        case qctBoolean: return dtBoolean;
        case qctInteger: return dtInteger;
        case qctDateTime: return dtDateTime;
        case qctQuantity: return dtFloat;
        case qctAmount: return dtCurrency;
        default: return dtString;
    }
}

// The graph window: a table of the series by category.
class TQalysGraphForm : public TForm {
public:
    explicit TQalysGraphForm(const TK8AbsFixQAlysBaseFrame::TQalysGraph& graph)
        : TForm(nullptr, "QalysGraph", "图表 - " + graph.Title) {
        close_.ModalResult = mrOk;
        const int points = int(graph.Categories.size()), series = int(graph.SeriesCaptions.size());
        // The fixed counts drop to 0 before resizing and return afterwards, so they don't exceed
        // the grid's size while it changes.
        Grid_Graph.SetFixedCols(0);
        Grid_Graph.SetFixedRows(0);
        // The extra column holds the categories and the extra row the series captions: 3 series
        // over 5 categories make a grid of 4 columns by 6 rows.
        Grid_Graph.SetColCount(series + 1);
        Grid_Graph.SetRowCount(points + 1);
        Grid_Graph.SetFixedRows(1);
        Grid_Graph.SetFixedCols(1);
        Grid_Graph.ReadOnly = true;
        Grid_Graph.SetCells(0, 0, graph.CategoryCaption);
        for (int s = 0; s < series; ++s) Grid_Graph.SetCells(s + 1, 0, graph.SeriesCaptions[size_t(s)]);
        // Values is indexed by series first, then by point. Each series needs a value for each
        // category, which BuildGraph ensures by filling them in step.
        for (int p = 0; p < points; ++p) {
            Grid_Graph.SetCells(0, p + 1, graph.Categories[size_t(p)]);
            for (int s = 0; s < series; ++s)
                Grid_Graph.SetCellValue(s + 1, p + 1, Variant(graph.Values[size_t(s)][size_t(p)]));
        }
    }
    TK8GridView Grid_Graph{this, "Grid_Graph"};

private:
    TButton close_{this, "Button_Close", "关闭"};
};

}  // namespace

std::vector<TQalysDlgColumn> TK8AbsFixQAlysBaseFrame::ChoosableColumns(bool grouping) const {
    std::vector<TQalysDlgColumn> list;
    const TQELQueryColumns& cols = query_.QueryColumns();
    for (int i = 0; i < cols.Count(); ++i) {
        const TQELQueryColumn& c = cols.Items(i);
        if (c.IsInner) continue;
        if (grouping && !c.Visibled) continue;
        TQalysDlgColumn d;
        // Index is the position in the query's columns, not in this list. Skipped columns make the
        // two differ, and the dialogs' results are written back through it.
        d.Index = i;
        d.Field = c.FieldName;
        d.Caption = c.Cptns.empty() ? c.Caption : c.Cptns.back();
        d.DataType = DataTypeOfColumnType(c.ColumnType);
        if (dataSet_)
            if (int f = dataSet_->FindField(c.FieldName); f >= 0) d.DataType = dataSet_->FieldType(f);
        const int gridCol = filler_.GridColOfColumn(i);
        // Before the first fill the grid may not have this column yet; width and visibility then
        // come from the definition.
        const bool inGrid = gridCol < K8GridView_Rsut.ColCount();
        // For grouping, On means grouped; otherwise it means shown. The grid takes precedence over
        // the definition there, because a loaded format may have changed what is visible.
        d.On = grouping ? c.Grouped : (inGrid ? K8GridView_Rsut.Columns(gridCol).Visible : c.Visibled);
        d.Width = inGrid ? K8GridView_Rsut.Columns(gridCol).Width : c.ColumnWidth;
        list.push_back(std::move(d));
    }
    return list;
}

void TK8AbsFixQAlysBaseFrame::SetRowFilter(std::vector<TQalysFilterLine> lines) {
    rowFilter_ = std::move(lines);
    // This goes through the guarded refresh, since callers may have no guard around them. DoFilter
    // fills directly because its action is already guarded.
    RefreshGridDatas();
}

void TK8AbsFixQAlysBaseFrame::DoFilter() {
    std::vector<TQalysDlgColumn> columns = ChoosableColumns(false);
    // The dialog edits a copy, so cancelling leaves the active filter as it was.
    std::vector<TQalysFilterLine> lines = rowFilter_;
    if (!QalysFilterDialog(this, columns, lines)) return;
    rowFilter_ = std::move(lines);
    FillGrid();
}

void TK8AbsFixQAlysBaseFrame::DoSelCol() {
    std::vector<TQalysDlgColumn> columns = ChoosableColumns(false);
    if (!QalysColumnDialog(this, columns)) return;
    for (const TQalysDlgColumn& d : columns) {
        TQELQueryColumn& c = query_.QueryColumns().Items(d.Index);
        // The choice goes into the definition, where later fills find it, and into the grid, where
        // it shows at once without a refill.
        c.Visibled = d.On;
        // A width of 0 or less means no choice was made, and the present width stays.
        if (d.Width > 0) c.ColumnWidth = d.Width;
        const int gridCol = filler_.GridColOfColumn(d.Index);
        if (gridCol >= K8GridView_Rsut.ColCount()) continue;
        K8GridView_Rsut.Columns(gridCol).Visible = d.On;
        if (d.Width > 0) K8GridView_Rsut.Columns(gridCol).Width = d.Width;
    }
    // The choice is the person's grid format from now on.
    if (TK8UIContext* ctx = FindCurrentUIContext(); ctx && ctx->IsLoggedIn() && runs_ > 0)
        GridInfoStorage(GridFormatKey(), ctx->GetAppOptInfoProvider()).SaveToStore(K8GridView_Rsut);
}

void TK8AbsFixQAlysBaseFrame::DoSort() {
    TQELQueryDefOrders& orders = query_.QueryOrders();
    // The screen's own order is kept once, before the first change. Taking it again later would
    // store the person's sort in its place.
    if (!screenOrdersKept_) {
        screenOrders_ = orders.Items();
        screenOrdersKept_ = true;
    }
    const std::vector<TQalysDlgColumn> columns = ChoosableColumns(false);
    std::vector<TQalysSortLine> lines;
    for (const TQELQueryDefOrder& o : orders.Items())
        if (int i = query_.QueryColumns().IndexOf(o.FieldName); i >= 0) lines.push_back({i, o.OrderType});
    if (!QalysSortDialog(this, columns, lines)) return;
    orders.Clear();
    // An empty choice brings back the screen's own order. If that was by A and the person sorted
    // by B, clearing the list sorts by A again.
    if (lines.empty())
        for (const TQELQueryDefOrder& o : screenOrders_) orders.AddOrderByColumn(o.FieldName, o.OrderType);
    for (const TQalysSortLine& l : lines)
        orders.AddOrderByColumn(query_.QueryColumns().Items(l.Index).FieldName, l.Direction);
    FillGrid();
}

void TK8AbsFixQAlysBaseFrame::DoGroup() {
    std::vector<TQalysDlgColumn> columns = ChoosableColumns(true);
    if (!QalysColumnDialog(this, columns)) return;
    // Only the columns offered are touched; inner and hidden ones keep their grouping flag.
    for (const TQalysDlgColumn& d : columns) query_.QueryColumns().Items(d.Index).Grouped = d.On;
    FillGrid();
}

// Reads the filled grid, not the data set, so the graph follows the row filter and the grouping on
// screen.
TK8AbsFixQAlysBaseFrame::TQalysGraph TK8AbsFixQAlysBaseFrame::BuildGraph() {
    TQalysGraph g;
    g.Title = GetFilter().Caption();
    const TQELQueryColumns& cols = query_.QueryColumns();
    int category = -1, firstText = -1;
    std::vector<int> series;
    for (int i = 0; i < cols.Count(); ++i) {
        const TQELQueryColumn& c = cols.Items(i);
        if (!c.Shown()) continue;
        if (c.Grouped && category < 0) category = i;
        if (firstText < 0 && (c.ColumnType == qctString || c.ColumnType == qctMemo)) firstText = i;
        if (c.ColumnType == qctAmount || c.ColumnType == qctQuantity) series.push_back(i);
    }
    const bool grouped = category >= 0;
    // Without a grouped column the first shown text column names the points, and if there is none
    // they are numbered 1, 2, 3.
    if (!grouped) category = firstText;
    auto captionOf = [&](int i) { return cols.Items(i).Cptns.empty() ? cols.Items(i).Caption : cols.Items(i).Cptns.back(); };
    if (category >= 0) g.CategoryCaption = captionOf(category);
    for (int s : series) g.SeriesCaptions.push_back(captionOf(s));
    g.Values.resize(series.size());
    const TK8GridView& grid = K8GridView_Rsut;
    for (int r = GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
        const int level = TQELQueryFiller::LevelOfRow(grid, r);
        // With grouping only level 1 rows become points, otherwise only detail rows, whose level
        // is -1. Rows of other levels are passed over.
        if (level != (grouped ? 1 : -1)) continue;
        g.Categories.push_back(category >= 0 ? grid.Cells(filler_.GridColOfColumn(category), r)
                                             : std::to_string(g.Categories.size() + 1));
        // Blank or non-numeric cells add 0 and aren't skipped, which keeps each series as long as
        // the category list.
        for (size_t k = 0; k < series.size(); ++k)
            g.Values[k].push_back(CellDataAsFloat(grid.Cells(filler_.GridColOfColumn(series[k]), r), 0));
    }
    return g;
}

void TK8AbsFixQAlysBaseFrame::DoGraph() {
    const TQalysGraph graph = BuildGraph();
    // Thrown before the window is built; the guard around the action shows it as a message.
    if (graph.SeriesCaptions.empty()) throw EQELException("查询结果没有可以作图的数值列。");
    TQalysGraphForm form(graph);
    form.ShowModal();
}

}  // namespace platform
