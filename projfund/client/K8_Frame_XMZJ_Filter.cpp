/*
 * Runs a modal dialog in which rows of one table are fetched, grouped, ticked and handed to the
 * caller's request. FilterXMZJ stores the request, CustomizeFrame starts FillFrameDatas, and that
 * builds titles, data rows and sum rows in a single pass over the sorted records. The grid is also
 * the dialog's state: column 0 holds the pointer to the fetched row, column 1 the tick, and title
 * cells their column labels. The row objects belong to rows_ until Accept moves the ticked ones
 * into the request, so cells must be emptied before rows_ is.
 */
#include "K8_Frame_XMZJ_Filter.h"

#include <algorithm>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_Filter.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/queryfilter.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/request.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TXMZJFilterFrame);

namespace {

constexpr platform::TColor kDataRowColor = platform::TColor(0xFFFFFF);
constexpr platform::TColor kSumRowColor = platform::TColor(0xC0C0C0);
constexpr char kSumText[] = "合计";
constexpr platform::ClassID kQueryFilterDialogID = 0x1132002e;

// A missing field and a null both give an empty text, so AppendSumRow treats null and empty
// grouping values as the same group.
std::string FieldText(TK8CacheItem& row, int16_t columnID) {
    platform::TQELPrmtrObjFld f = row.FindFieldByColumnID(columnID);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

bool IsNumberColumn(const platform::TQELDBColumnLabel& c) {
    switch (c.DataType()) {
    case platform::dtInteger:
    case platform::dtFloat:
    case platform::dtCurrency: return true;
    default: return false;
    }
}

// A tick cell's text read as an integer (0 when it is no number).
int TickValue(const std::string& text) {
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        // The whole text must be a number: "1x" parses as 1 but uses one of two characters, so it
        // counts as 0. Empty or too large input throws and ends up as 0 as well.
        return used == text.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

TXMZJFilterFrame::TXMZJFilterFrame() {
    OKButton.OnClick = [this](platform::TComponent&) { Accept(); };
    CancelButton.OnClick = [this](platform::TComponent&) {
        // After a refused OK the request still holds rows; they are taken back first, so a
        // cancelled dialog leaves it without them.
        if (request_) TakeBackRows();
        SetModalResult(2);
    };
    SelAllButton.OnClick = [this](platform::TComponent&) { SelectAll(true); };
    ClearAllButton.OnClick = [this](platform::TComponent&) { SelectAll(false); };
    FilterButton.OnClick = [this](platform::TComponent&) { FilterDatas(); };
    FoldAllButton.OnClick = [this](platform::TComponent&) { CollaspeAll(true); };
    UnfoldAllButton.OnClick = [this](platform::TComponent&) { CollaspeAll(false); };
    Grid.OnDblClick = [this](platform::TComponent&) {
        // Column 1 is left out because clicks there are for ticking. Without gather columns there
        // are no sum rows, so there would be no group borders to fold by.
        if (!request_ || !request_->Data.Foldable || Grid.Col() == 1 || gathers_.empty()) return;
        CollaspeRow(Grid.Row());
    };
    Grid.OnSetEditText = [this](platform::TK8GridView&, int col, int row, const std::string& text) {
        // Only an edit on a sum row spreads to other rows; a data row's tick stays its own and is
        // read from the cell in Accept.
        if (col == 1 && IsSumRow(row)) SelectRows(row, TickValue(text) != 0);
    };
}

TXMZJFilterFrame::~TXMZJFilterFrame() {
    UnregisterObjFilter();
    // The grid's row objects point into the collection: empty the grid first.
    Grid.ClearCells();
}

void TXMZJFilterFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TXMZJFilterFrame::FilterXMZJ, 1);
}

void TXMZJFilterFrame::FilterXMZJ(platform::TQELFilterEvent& e, projfund_jobs::TXMZJFilter& filter) {
    // The request is borrowed, not owned, and has to live as long as the dialog uses it. Until
    // such an event arrives request_ is null, which is why the handlers test it.
    if (e.Mode == 6) request_ = &filter;
}

void TXMZJFilterFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("数据选择");
    rows_ = std::make_unique<platform::TQELCollection>();
}

void TXMZJFilterFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (request_) FillFrameDatas();
}

void TXMZJFilterFrame::FinalFrame() {
    // The cells point at items of rows_, so they are emptied before the collection is freed.
    Grid.ClearCells();
    rows_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// ---- filling

std::vector<const platform::TQELDBColumnLabel*> TXMZJFilterFrame::ShownColumns(
    const platform::TQELDBTableLabel& label) const {
    // The pointers lead into the label's own columns and are stored in the title cells later, so
    // the label must outlive their use there.
    std::vector<const platform::TQELDBColumnLabel*> shown;
    for (int i = 0; i < label.ColumnCount(); ++i)
        if (request_->CheckColumnVisibled(label.Columns(i))) shown.push_back(&label.Columns(i));
    return shown;
}

const platform::TQELDBColumnLabel* TXMZJFilterFrame::ColumnLabelOf(int gridCol) const {
    if (gridCol < FirstDataCol || gridCol >= Grid.ColCount() || Grid.RowCount() == 0) return nullptr;
    const std::any& o = Grid.Cell(gridCol, 0).Object;
    // The cast throws unless the cell holds exactly this const pointer type, which is what
    // FillGridTitle stores. Columns without a label, such as the tick column, give null.
    return o.has_value() ? std::any_cast<const platform::TQELDBColumnLabel*>(o) : nullptr;
}

void TXMZJFilterFrame::FillGridTitle(const platform::TQELDBTableLabel& label) {
    const auto shown = ShownColumns(label);
    Grid.ClearCells();
    Grid.SetColCount(FirstDataCol + int(shown.size()));
    Grid.SetRowCount(FirstDataRow + 1);
    Grid.SetFixedRows(FirstDataRow);
    Grid.Options |= platform::goEditing;
    Grid.SetRowHeight(0, Grid.DefaultRowHeight * 3 / 2);
    Grid.SetCells(1, 0, "选择");
    Grid.Columns(1).Width = 30;
    Grid.Columns(1).ReadOnly = false;
    int frozen = 0;
    const int16_t fixed = request_->DefineFixCol();
    for (size_t i = 0; i < shown.size(); ++i) {
        const int col = FirstDataCol + int(i);
        Grid.SetCells(col, 0, shown[i]->Caption());
        // FillGridRow and AppendSumRow find the column of a cell through this object and
        // dereference it unchecked, so every data column must get one before rows are filled.
        Grid.Cell(col, 0).Object = shown[i];
        platform::TGridColumn& gc = Grid.Columns(col);
        gc.ReadOnly = true;
        gc.Alignment = platform::TAlignment(TK8FilterUtil::IsAmountColumn(*shown[i]) ? 2 : 0);
        // Freezing needs a fixed column that is shown and isn't the first data column. If it is
        // the third one shown, i is 2 and the frozen column is 4; otherwise frozen stays 0.
        if (fixed != 0 && shown[i]->ColumnID() == fixed && i > 0) frozen = col;
    }
    Grid.FrozenCol = frozen;
}

// The order text is what keeps a group together: AppendSumRow compares only neighbouring records,
// so a group whose records arrived apart would get several sum rows. Grouping columns the table
// lacks are left out.
std::string TXMZJFilterFrame::BuildOrderSQL(const platform::TQELDBTableLabel& label) const {
    projfund_jobs::TXMZJColumnIDs ids;
    request_->DefineGroupedCol(ids);
    std::string order;
    for (int16_t id : ids)
        if (const platform::TQELDBColumnLabel* c = label.FindColumnLabel(id)) {
            if (!order.empty()) order += ",";
            order += c->Name();
        }
    return order;
}

void TXMZJFilterFrame::BuildGatherDefines(const platform::TQELDBTableLabel& label) {
    gathers_.clear();
    // All columns of the table are asked, not just the shown ones; a gather column that isn't
    // shown is still tracked but has no cell in the sum row.
    for (int i = 0; i < label.ColumnCount(); ++i) {
        const platform::TQELDBColumnLabel& c = label.Columns(i);
        bool addUp = false;
        if (request_->CheckColumnGathered(c, addUp)) gathers_.push_back({c.ColumnID(), c.Name(), uint8_t(addUp)});
    }
}

void TXMZJFilterFrame::FillGridRow(const platform::TQELDBTableLabel& label, TK8CacheItem& row, int gridRow) {
    (void)label;
    // This pointer marks the grid row as data. RowObject, IsSumRow and Accept all depend on it,
    // and it stays valid only while the item exists.
    Grid.Cell(0, gridRow).Object = &row;
    Grid.SetCells(1, gridRow, "0");
    for (int col = FirstDataCol; col < Grid.ColCount(); ++col) {
        Grid.SetCells(col, gridRow, TK8FilterUtil::CellText(row, *ColumnLabelOf(col)));
        Grid.Cell(col, gridRow).Color = kDataRowColor;
    }
    Grid.Cell(0, gridRow).Color = kDataRowColor;
    Grid.Cell(1, gridRow).Color = kDataRowColor;
}

int TXMZJFilterFrame::AppendSumRow(const platform::TQELDBTableLabel& label, const platform::TQELRecordSet& rs,
                                   const platform::TQELFieldsInfoCache& cache, int gridRow, TK8CacheItem& row,
                                   TK8CacheItem& next) {
    if (gathers_.empty()) return gridRow;
    // Values are taken in before the group end is tested, so the last row of a group is part of
    // its own sum. For 100 and 50.5 an adding column reaches 150.5, while any other gather column
    // keeps the last value, 50.5. A null or missing value adds 0.
    for (TXMZJGatherDefine& g : gathers_) {
        const int at = row.IndexOfColumnID(g.ColumnID);
        const platform::Variant v = at < 0 ? platform::Variant() : row.GetValue(at);
        const platform::TQELDBColumnLabel* c = label.FindColumnLabel(g.ColumnID);
        if (g.AddUp && c && IsNumberColumn(*c))
            g.Value = platform::Variant((g.Value.IsNull() ? 0.0 : g.Value.AsDouble()) + (v.IsNull() ? 0.0 : v.AsDouble()));
        else
            g.Value = v;
    }
    // The caller has already stepped to the next record, so the end of the set also ends the last
    // group.
    bool ends = rs.Eof();
    if (!ends) {
        // The next record is loaded only to compare it; the main loop loads it again into an item
        // of its own.
        cache.LoadCacheItem(rs, next);
        // With no grouping columns this loop never ends a group, and a single sum row appears
        // after the last record.
        for (int16_t id : groupCols_)
            if (FieldText(row, id) != FieldText(next, id)) {
                ends = true;
                break;
            }
    }
    if (!ends) return gridRow;
    if (Grid.RowCount() <= gridRow) Grid.SetRowCount(gridRow + 1);
    // The text in column 0 together with the absent row object is how IsSumRow recognises this
    // row, so no object may be stored here.
    Grid.SetCells(0, gridRow, kSumText);
    Grid.SetCells(1, gridRow, "0");
    for (int col = FirstDataCol; col < Grid.ColCount(); ++col) {
        const platform::TQELDBColumnLabel* c = ColumnLabelOf(col);
        auto g = std::find_if(gathers_.begin(), gathers_.end(),
                              [&](const TXMZJGatherDefine& d) { return d.ColumnID == c->ColumnID(); });
        if (g == gathers_.end()) continue;
        if (TK8FilterUtil::IsAmountColumn(*c)) {
            Grid.SetCells(col, gridRow, platform::Format("%.2n", {g->Value.IsNull() ? 0.0 : g->Value.AsDouble()}));
            Grid.Cell(col, gridRow).Alignment = 2;
        } else {
            Grid.SetCells(col, gridRow, g->Value.IsNull() ? std::string() : g->Value.AsString());
            Grid.Cell(col, gridRow).Alignment = 0;
        }
    }
    for (int col = 0; col < Grid.ColCount(); ++col) Grid.Cell(col, gridRow).Color = kSumRowColor;
    // Without this reset the next group would start from the sum of the one just closed.
    for (TXMZJGatherDefine& g : gathers_) g.Value = platform::Variant(int32_t(0));
    return gridRow + 1;
}

void TXMZJFilterFrame::FillFrameDatas() {
    FoldAllButton.SetVisible(request_->Data.Foldable);
    UnfoldAllButton.SetVisible(request_->Data.Foldable);
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(uint32_t(request_->Data.TableID));
    if (!label) return;
    // The order text must be set before Data is copied for the call, or the fetch would go out
    // with the old one.
    request_->Data.OrderText = BuildOrderSQL(*label);
    // Fetched before anything is cleared: a failure leaves the grid as it was.
    projfund_jobs::TXMZJFilterData rec = request_->Data;
    auto sets = platform::SimpleCall(rec, 0, projfund_jobs::XMZJServiceID, {}, projfund_jobs::XMZJCallFlags);

    FillGridTitle(*label);
    // FillGridTitle has emptied the cells by now, so none of them still points at the items
    // dropped here.
    rows_->Clear();
    BuildGatherDefines(*label);
    groupCols_.clear();
    request_->DefineGroupedCol(groupCols_);
    // Leaves the same columns that BuildOrderSQL sorts by, so groups are compared and sorted on
    // one set.
    std::erase_if(groupCols_, [&](int16_t id) { return !label->FindColumnLabel(id); });

    Grid.BeginUpdate();
    int gridRow = FirstDataRow;
    if (!sets.empty() && sets.front()) {
        const platform::TQELRecordSet& rs = *sets.front();
        // Room for every record and a sum row after each; trimmed below.
        Grid.SetRowCount(FirstDataRow + 2 * std::max(1, rs.RecordCount()));
        const platform::TQELFieldsInfoCache cache = label->BuildFieldsInfoCache(rs);
        std::unique_ptr<TK8CacheItem> next = label->CreateEmptyCacheItem();
        for (sets.front()->First(); !rs.Eof();) {
            TK8CacheItem& row = label->CreateEmptyCacheItem(*rows_);
            cache.LoadCacheItem(rs, row);
            FillGridRow(*label, row, gridRow++);
            // The step comes between filling the row and AppendSumRow, which expects the set to
            // stand on the following record.
            sets.front()->Next();
            gridRow = AppendSumRow(*label, rs, cache, gridRow, row, *next);
        }
    }
    // Three records in two groups reserve 1 + 6 = 7 rows and use 1 + 3 + 2 = 6, so one is cut off.
    // With no records one blank row stays below the title; it has no row object and can't be
    // accepted.
    Grid.SetRowCount(std::max(gridRow, FirstDataRow + 1));
    for (int r = FirstDataRow; r < Grid.RowCount(); ++r) Grid.SetRowVisible(r, true);
    Grid.EndUpdate();
    CollaspeAll(request_->Data.StartFolded);
    AfterFillGridDatas();
}

void TXMZJFilterFrame::AfterFillGridDatas() {
    Grid.Columns(1).ReadOnly = false;
    for (int col = FirstDataCol; col < Grid.ColCount(); ++col) Grid.Columns(col).ReadOnly = true;
    // With no shown columns the grid has just two, and the minimum moves the focus to column 1
    // instead of a column that doesn't exist.
    if (Grid.RowCount() > FirstDataRow) Grid.FocusCell(std::min(FirstDataCol, Grid.ColCount() - 1), FirstDataRow);
}

// ---- rows

bool TXMZJFilterFrame::IsSumRow(int gridRow) const {
    // Both tests are needed: the blank row of an empty result has no object either, but lacks the
    // sum text.
    return gridRow >= FirstDataRow && gridRow < Grid.RowCount() && !RowObject(gridRow) &&
           Grid.Cells(0, gridRow) == kSumText;
}

TK8CacheItem* TXMZJFilterFrame::RowObject(int gridRow) const {
    if (gridRow < FirstDataRow || gridRow >= Grid.RowCount()) return nullptr;
    const std::any& o = Grid.Cell(0, gridRow).Object;
    return o.has_value() ? std::any_cast<TK8CacheItem*>(o) : nullptr;
}

bool TXMZJFilterFrame::IsTicked(int gridRow) const { return TickValue(Grid.Cells(1, gridRow)) != 0; }

// ---- folding

void TXMZJFilterFrame::CollaspeCols(bool fold) {
    for (int col = 0; col < Grid.ColCount(); ++col) {
        const platform::TQELDBColumnLabel* c = ColumnLabelOf(col);
        bool visible = true;
        // Columns 0 and 1 have no label and so stay visible; when folded, only gather columns
        // remain beside them, since sum rows fill no others.
        if (fold && c)
            visible = std::any_of(gathers_.begin(), gathers_.end(),
                                  [&](const TXMZJGatherDefine& g) { return g.ColumnID == c->ColumnID(); });
        Grid.Columns(col).Visible = visible;
    }
}

void TXMZJFilterFrame::CollaspeAll(bool fold) {
    CollaspeCols(fold);
    for (int r = FirstDataRow; r < Grid.RowCount(); ++r) Grid.SetRowVisible(r, !fold || IsSumRow(r));
}

// Flips the data rows of one group and leaves its sum row alone. With data in rows 1 to 3 and the
// sum in row 4, a call for row 4 flips 3, 2 and 1; a call for row 2 flips 1, then 3, then 2
// itself.
void TXMZJFilterFrame::CollaspeRow(int gridRow) {
    if (gridRow < FirstDataRow || gridRow >= Grid.RowCount()) return;
    auto toggle = [this](int r) { Grid.SetRowVisible(r, !Grid.RowVisible(r)); };
    for (int r = gridRow - 1; r >= FirstDataRow && !IsSumRow(r); --r) toggle(r);
    if (!IsSumRow(gridRow)) {
        for (int r = gridRow + 1; r < Grid.RowCount() && !IsSumRow(r); ++r) toggle(r);
        toggle(gridRow);
    }
    // Columns are folded only when no data row in the whole grid is visible; one open group needs
    // them all.
    bool anyData = false;
    for (int r = FirstDataRow; r < Grid.RowCount() && !anyData; ++r) anyData = RowObject(r) && Grid.RowVisible(r);
    CollaspeCols(!anyData);
}

// ---- ticks

void TXMZJFilterFrame::SelectAll(bool tick) {
    Grid.BeginUpdate();
    // Sum rows are ticked too, which does no harm because Accept skips rows without a row object.
    for (int r = FirstDataRow; r < Grid.RowCount(); ++r) Grid.SetCells(1, r, tick ? "1" : "0");
    Grid.EndUpdate();
}

void TXMZJFilterFrame::SelectRows(int gridRow, bool tick) {
    // Walks up to the previous sum row or the title. With sums in rows 4 and 7, a tick on 7
    // reaches rows 6 and 5 only.
    for (int r = gridRow - 1; r >= FirstDataRow && !IsSumRow(r); --r) Grid.SetCells(1, r, tick ? "1" : "0");
}

// ---- narrowing

void TXMZJFilterFrame::FilterDatas() {
    if (!request_) return;
    platform::TQELQueryUtil query("");
    for (int col = FirstDataCol; col < Grid.ColCount(); ++col)
        if (const platform::TQELDBColumnLabel* c = ColumnLabelOf(col)) query.AddColumn(c->Name(), c->Caption(), c->DataType());
    platform::TBaseDataFilterUtil util;
    util.QueryUtil = &query;
    if (platform::GetFrameMgr().ShowModalFrame(this, kQueryFilterDialogID, &util) != 1) return;
    const std::string text = util.GetFilterText();
    if (text.empty()) return;
    const std::string before = request_->Data.Condition;
    // The brackets keep an "or" inside the chosen text from widening the original condition.
    request_->Data.Condition = before + " and (" + text + ")";
    try {
        FillFrameDatas();
    } catch (const std::exception& e) {
        request_->Data.Condition = before;
        platform::ShowException(e);
        return;
    }
    // The old condition is put back after success as well as after failure, so a second narrowing
    // starts from the caller's condition and not from the previous result.
    request_->Data.Condition = before;
}

// ---- OK

void TXMZJFilterFrame::TakeBackRows() {
    // Rows an earlier OK moved into the request are still shown in the grid:
    // the dialog keeps them until it is freed.
    for (std::unique_ptr<platform::TQELBase>& row : request_->ReleaseAll()) rows_->Add(std::move(row));
}

void TXMZJFilterFrame::Accept() {
    if (!request_) {
        SetModalResult(1);
        return;
    }
    // Rows accepted by an earlier, refused OK return to rows_ first, so those unticked since then
    // stay out and IndexOf can find the others again.
    TakeBackRows();
    for (int r = FirstDataRow; r < Grid.RowCount(); ++r) {
        TK8CacheItem* row = RowObject(r);
        if (!row || !IsTicked(r)) continue;
        // The position is looked up for each row, since every Extract shifts the items behind it.
        // Extract passes ownership to the request while the grid cell keeps its pointer.
        const int at = rows_->IndexOf(row);
        if (at >= 0) request_->Add(rows_->Extract(at));
    }
    std::string message;
    // A refusal keeps the dialog open with the ticked rows still in the request; the next OK or
    // Cancel takes them back.
    if (request_->SelectDataIsOK(message)) {
        SetModalResult(1);
        return;
    }
    platform::K8MsgHint(message);
}

}  // namespace projfund_client
