/*
 * Shows the rows of one table in a grid and hands back the identifiers of those the user ticks.
 * CreateNotify takes the filter that describes the choice and builds the grid from it:
 * BuildColumns makes the columns, then LoadRows reads the rows into rows_, to which the grid cells
 * keep plain pointers. Clicks go through DoSelectRow, which sets ticks and highlights, and
 * DoSubmit turns the ticks into the filter's SelectedRows. InitFrame must run before CreateNotify
 * because it creates rows_.
 */
#include "K8_Frame_SplitableBillView.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using platform::TGridRect;
using platform::TK8CacheItem;
using platform::TK8GridView;

namespace {
constexpr platform::TColor kCellFontColor = 0x008000;
constexpr const char* kTickText = "√";
constexpr int kDataRow = 1;  // the first data row
}  // namespace

// ---- shared helpers

std::string SelectRowCondition(treasury_jobs::TFilterType type, const std::vector<int32_t>& rwIDs,
                               const std::string& callbackCondition) {
    // Ids 3 and 7 give "RwID in (3,7)". An empty id list or a blank callback condition ends as " 1
    // = 0 ", which matches no row, so a missing condition does not offer the whole table.
    std::string condition;
    if (type == treasury_jobs::ftRwIDs) {
        if (!rwIDs.empty()) {
            condition = "RwID in (";
            for (size_t i = 0; i < rwIDs.size(); ++i) condition += (i ? "," : "") + std::to_string(rwIDs[i]);
            condition += ")";
        }
    } else {
        condition = callbackCondition;
    }
    return platform::Trim(condition).empty() ? std::string(" 1 = 0 ") : condition;
}

const platform::TQELDBColumnLabel* ColumnLabelByCaption(const platform::TQELDBTableLabel& label,
                                                        const std::string& caption) {
    for (const auto& column : label.GetColumns())
        if (platform::SameText(column.Caption(), caption)) return &column;
    return nullptr;
}

std::string RowFieldText(TK8CacheItem& row, const platform::TQELDBColumnLabel& column, bool booleanWords) {
    const int pos = row.IndexOfColumnID(column.ColumnID());
    if (pos < 0 || row.IsNull(pos)) return {};
    const platform::Variant value = row.GetValue(pos);
    if (booleanWords && column.DataType() == platform::dtBoolean) return value.AsBoolean() ? "是" : "否";
    return value.AsString();
}

void ApplyDialogCellStyle(TK8GridView& grid) {
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) {
            grid.Cell(c, r).FontColor = kCellFontColor;
            grid.Cell(c, r).Color = platform::clWhite;
        }
}

TK8CacheItem* RowItemOf(const TK8GridView& grid, int row) {
    if (row < 0 || row >= grid.RowCount() || grid.ColCount() < 1) return nullptr;
    const std::any& object = grid.Cell(0, row).Object;
    // A row without a loaded item, such as the blank data row of an empty result, has no item
    // pointer here; the pointer cast then gives nullptr.
    auto* item = std::any_cast<TK8CacheItem*>(&object);
    return item ? *item : nullptr;
}

void LayoutHintPanel(platform::TK8Panel& panel, platform::TLabel& caption, platform::TBevel& line1,
                     platform::TBevel& line2) {
    caption.Color = kCellFontColor;
    // With a panel 778 wide and a caption 120 wide, the caption starts at 329 and the lines at 319
    // with a width of 140, reaching 10 beyond it on both sides.
    caption.SetLeft((panel.Width() - caption.Width()) / 2);
    const int left = caption.Left() - 10, width = caption.Width() + 20;
    const int bottom = caption.Top() + caption.Height();
    line1.SetBounds(left, bottom + 1, width, 1);
    line2.SetBounds(left, bottom + 3, width, 1);
    line1.Color = line2.Color = caption.Color;
}

// ---- the dialog

TK8SelectRowBaseFrm::TK8SelectRowBaseFrm() {
    SetBounds(0, 0, 778, 493);
    TopPanel.SetAlign(platform::alTop);
    TopPanel.SetHeight(49);
    BottomPanel.SetAlign(platform::alBottom);
    BottomPanel.SetHeight(41);
    LblCaption.SetBounds(300, 14, 120, 19);
    BtnOK.SetBounds(300, 8, 75, 25);
    BtnCancel.SetBounds(400, 8, 75, 25);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    GridView.SetAlign(platform::alClient);
    GridView.ReadOnly = true;  // ticks are set by clicks, nothing is typed
    BtnOK.OnClick = [this](platform::TComponent&) { BtnOKClick(); };
    BtnCancel.OnClick = [this](platform::TComponent&) { BtnCancelClick(); };
    GridView.OnClick = [this](platform::TComponent&) { GridViewCellClick(GridView.Col(), GridView.Row()); };
    GridView.OnDblClick = [this](platform::TComponent&) { GridViewDblClick(); };
}

void TK8SelectRowBaseFrm::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    rows_ = std::make_unique<platform::TQELCollection>();
}

void TK8SelectRowBaseFrm::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* filter = dynamic_cast<treasury_jobs::TSelectRowBaseFilter*>(object);
    if (!filter) return;
    filter_ = filter;
    SetHint(filter->Hint);
    SetCaption(filter->Caption);
    filter->ClearSelectedRows();
    InitGridView();
}

void TK8SelectRowBaseFrm::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (Parent()) Color = Parent()->Color;
    TopPanelResize();
    BottomPanelResize();
}

void TK8SelectRowBaseFrm::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    rows_.reset();
}

void TK8SelectRowBaseFrm::BottomPanelResize() {
    // The distance between the buttons is kept and the pair is centred: 400 - 300 = 100 plus a
    // width of 75 makes 175, so a panel 778 wide puts OK at 301 and Cancel at 401.
    const int gap = BtnCancel.Left() - BtnOK.Left();
    const int pair = gap + BtnCancel.Width();
    BtnOK.SetLeft((BottomPanel.Width() - pair) / 2);
    BtnCancel.SetLeft(BtnOK.Left() + gap);
    BtnOK.SetTop((BottomPanel.Height() - BtnOK.Height()) / 2);
    BtnCancel.SetTop((BottomPanel.Height() - BtnCancel.Height()) / 2);
}

void TK8SelectRowBaseFrm::InitGridView() {
    if (!filter_) return;
    const platform::TQELDBTableLabel* label = GetK8Context().TableLabelOfID(uint32_t(filter_->TableID));
    if (!label) return;
    if (filter_->SelectType == treasury_jobs::stMulti)
        GridView.Options |= platform::goMultiRange;
    else
        GridView.Options &= ~platform::goMultiRange;
    GridView.BeginUpdate();
    try {
        BuildColumns(*label);
        LoadRows(*label);
        ApplyDialogCellStyle(GridView);
        EnableAll();
    } catch (...) {
        // BeginUpdate needs its EndUpdate also when the query or a conversion fails; the error
        // then goes on to the caller.
        GridView.EndUpdate();
        throw;
    }
    GridView.EndUpdate();
}

// Column 0 is hidden and carries the row items, column 1 shows the tick, and the chosen columns
// start at 2. Row 0 is hidden too and carries headings and column labels. The row count starts at
// 2, so one blank data row remains when nothing is loaded.
void TK8SelectRowBaseFrm::BuildColumns(const platform::TQELDBTableLabel& label) {
    GridView.ClearCells();
    GridView.SetRowCount(2);
    GridView.SetColCount(2);
    GridView.SetFixedRows(1);
    GridView.SetFixedCols(1);
    GridView.SetRowVisible(0, false);
    GridView.Columns(0).Visible = false;
    GridView.Columns(1).Caption = "选择";
    GridView.SetCells(1, 0, "选择");
    // The filter's own headings count only when there is one per column; with another number the
    // label's captions are used throughout.
    const bool ownCaptions = filter_->ColumnCaptions.size() == filter_->Columns.size();
    for (size_t i = 0; i < filter_->Columns.size(); ++i) {
        const platform::TQELDBColumnLabel* column = ColumnLabelByCaption(label, filter_->Columns[i]);
        // Unknown captions are left out without a gap, so i and the grid column can drift apart:
        // if the second of three is unknown, the third lands in column 3, not 4.
        if (!column) continue;
        const int c = GridView.ColCount();
        GridView.SetColCount(c + 1);
        const std::string heading = ownCaptions ? filter_->ColumnCaptions[i] : column->Caption();
        GridView.Columns(c).Caption = heading;
        GridView.SetCells(c, 0, heading);
        // LoadRows finds the column of a cell through this pointer, so the label must outlive the
        // grid's use of it.
        GridView.CellObject(c, 0) = column;
        if (filter_->ColumnOption) GridView.Columns(c).ReadOnly = true;
    }
}

void TK8SelectRowBaseFrm::LoadRows(const platform::TQELDBTableLabel& label) {
    const std::string condition =
        SelectRowCondition(filter_->FilterType, filter_->RwIDs, filter_->GetFilterSQL("A"));
    platform::IQELRecordSet rs = GetK8Context().OpenRecordSet(platform::BuildSelectAllSql(label, "A", condition));
    rows_->Clear();
    const platform::TQELFieldsInfoCache fields = label.BuildFieldsInfoCache(*rs);
    int row = kDataRow;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        TK8CacheItem& item = label.CreateEmptyCacheItem(*rows_);
        fields.LoadCacheItem(*rs, item);
        if (row >= GridView.RowCount()) GridView.SetRowCount(row + 1);
        GridView.CellObject(0, row) = &item;
        for (int c = 2; c < GridView.ColCount(); ++c) {
            // The cast needs the exact stored type, a pointer to a const label; with another type
            // the cells would show "0".
            auto* const* column = std::any_cast<const platform::TQELDBColumnLabel*>(&GridView.CellObject(c, 0));
            GridView.SetCells(c, row, column ? RowFieldText(item, **column, false) : "0");
        }
        SetTick(row, false);
    }
}

bool TK8SelectRowBaseFrm::IsTicked(int row) const {
    if (row < kDataRow || row >= GridView.RowCount() || GridView.ColCount() < 2) return false;
    // The Boolean value is the tick; the sign in Text is only for display. A cell without a
    // Boolean counts as not ticked.
    const platform::Variant& value = GridView.Cell(1, row).Value;
    return value.Type() == platform::VarType::Boolean && value.AsBoolean();
}

void TK8SelectRowBaseFrm::SetTick(int row, bool ticked) {
    platform::TGridCell& cell = GridView.Cell(1, row);
    cell.Value = platform::Variant(ticked);
    cell.Text = ticked ? kTickText : "";
}

// Takes the ticks off the data rows. Highlights stay, which is why DoSelectRow also calls
// ClearHighlights.
void TK8SelectRowBaseFrm::EnableAll() {
    for (int r = kDataRow; r < GridView.RowCount(); ++r) SetTick(r, false);
}

std::string TK8SelectRowBaseFrm::HighlightName(int row) { return "选中" + std::to_string(row); }

void TK8SelectRowBaseFrm::ClearHighlights() {
    // A copy, since RemoveRangeMark changes the marks being walked.
    const auto marks = GridView.RangeMarks();
    for (const auto& mark : marks) GridView.RemoveRangeMark(mark.Name);
}

void TK8SelectRowBaseFrm::DoSelectRow(int row, bool toggle) {
    if (!filter_ || row < kDataRow || row >= GridView.RowCount()) return;
    const TGridRect range{2, row, GridView.ColCount() - 1, row};
    // Single choice starts afresh at each click, so a second click on the ticked row leaves it
    // ticked.
    if (filter_->SelectType == treasury_jobs::stSingle) {
        EnableAll();
        ClearHighlights();
        GridView.SetRangeMark(HighlightName(row), range, filter_->SelectColor);
        if (toggle) SetTick(row, true);
        return;
    }
    // The highlight follows the tick as it was before this click, so the tick is flipped
    // afterwards: an unticked row first gets its mark, then its tick.
    if (IsTicked(row))
        GridView.RemoveRangeMark(HighlightName(row));
    else
        GridView.SetRangeMark(HighlightName(row), range, filter_->SelectColor);
    if (toggle) SetTick(row, !IsTicked(row));
}

void TK8SelectRowBaseFrm::GridViewCellClick(int col, int row) {
    (void)col;
    if (row > 0) DoSelectRow(row, true);
}

void TK8SelectRowBaseFrm::GridViewDblClick() {
    if (!filter_ || !filter_->DblClickSelect || filter_->SelectType != treasury_jobs::stSingle) return;
    const int row = GridView.Row();  // the row under the mouse
    // DoSubmit reads ticks and not the current row, so a click must have ticked the row before
    // this runs.
    if (row >= kDataRow && RowItemOf(GridView, row)) DoSubmit();
}

void TK8SelectRowBaseFrm::DoSubmit() {
    if (!filter_) return;
    filter_->ClearSelectedRows();
    // Rows without an item are skipped; the field with column id 1 is the identifier the caller
    // gets.
    for (int r = kDataRow; r < GridView.RowCount(); ++r)
        if (TK8CacheItem* item = RowItemOf(GridView, r); item && IsTicked(r))
            filter_->AddSelectedRows(item->FieldByColumnID(1).AsInteger());
    const size_t n = filter_->SelectedRows.size();
    // Single choice needs exactly one pick, multiple choice at least one. The list is cleared
    // before the raise so that the caller does not find refused picks in it.
    if ((filter_->SelectType == treasury_jobs::stSingle && n != 1) ||
        (filter_->SelectType == treasury_jobs::stMulti && n == 0)) {
        filter_->ClearSelectedRows();
        platform::RaiseMsgToUI(filter_->SelectErrorMsg());
    }
    SetModalResult(1);
}

void TK8SelectRowBaseFrm::BtnCancelClick() {
    if (filter_) filter_->ClearSelectedRows();
    SetModalResult(2);
}

K8_REGISTER_FRAMES(TK8SelectRowBaseFrm);

}  // namespace treasury_client
