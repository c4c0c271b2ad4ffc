/*
 * Runs a selection dialog over up to three lists, a head list and two that may depend on its
 * current row. The caller's request arrives through ObjFilter and must be there before
 * CustomizeFrame, which fetches the lists, fills the grids and attaches their events. Selecting a
 * head row refetches the lists linked to it. Ticks live in the grids until the dialog is accepted;
 * then the unticked rows are deleted from the caller's lists, and what remains is the answer.
 * Throughout, list row r is grid row FirstDataRow + r.
 */
#include "K8_Frame_Filter.h"

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

using projfund_jobs::TK8XMZJFilterItem;
using platform::TK8GridView;

K8_REGISTER_FRAMES(TFilterFrame);

namespace {

// Callers test the result for null, as the ID comes from the request.
const platform::TQELDBTableLabel* FilterLabelOf(const TK8XMZJFilterItem& list) {
    return platform::TableLabelOfID(uint32_t(list.Data.TableID));
}

}  // namespace

// ---- the utility

bool TK8FilterUtil::IsAmountColumn(const platform::TQELDBColumnLabel& c) {
    // These columns get two decimals in CellText and their own alignment in the grid.
    return c.DataType() == platform::dtFloat || c.DataType() == platform::dtCurrency;
}

std::string TK8FilterUtil::CellText(platform::TK8CacheItem& row, const platform::TQELDBColumnLabel& c) {
    platform::TQELPrmtrObjFld f = row.FindFieldByColumnID(c.ColumnID());
    // A missing field and a null value both show as an empty cell. So does a false boolean below.
    if (!f.Item() || f.IsNull()) return "";
    if (IsAmountColumn(c)) return platform::Format("%.2n", {f.AsFloat()});
    if (c.DataType() == platform::dtBoolean) return f.AsBoolean() ? "√" : "";
    return f.AsString();
}

bool TK8FilterUtil::IsTicked(const TK8GridView& grid, int row) {
    // The selection helper wants a grid it may change; the cast is only for that, as this method
    // just reads.
    platform::TGridViewSelect ticks(const_cast<TK8GridView&>(grid));
    return ticks.IsSelected(row);
}

void TK8FilterUtil::SetTicked(TK8GridView& grid, int row, bool ticked) {
    platform::TGridViewSelect ticks(grid);
    ticks.SetSelected(row, ticked);
}

// Loads a list from the server, restricted to the parent's current row if there is a parent. The
// condition joins the list's link column to the parent's key: a column PID and a key A01 give "
// and (PID='A01')". It stays empty if the parent has no current row, or if the column or key field
// is not found.
void TK8FilterUtil::FetchDatas(TK8XMZJFilterItem* parent, TK8XMZJFilterItem& list, platform::ClassID rowClass) {
    const platform::TQELDBTableLabel* label = FilterLabelOf(list);
    if (!label || rowClass == 0) return;
    std::string condition;
    if (parent && parent->ActiveIdx >= 0 && parent->ActiveIdx < parent->Count()) {
        const platform::TQELDBColumnLabel* link = label->FindColumnLabel(int16_t(list.Data.LinkColumnID));
        platform::TK8CacheItem& current = parent->GetDatas(parent->ActiveIdx);
        platform::TQELPrmtrObjFld key = current.FindFieldByColumnID(int16_t(parent->Data.KeyColumnID));
        if (link && key.Item())
            condition = fmt::format(" and ({}={})", link->Name(), platform::QuotedStr(key.AsString()));
    }
    // A repeated condition is not fetched again, as when another cell of the same head row is
    // selected. An empty condition always goes to the server.
    if (condition.empty() || !platform::SameText(condition, list.Data.LinkCondition)) {
        list.Data.LinkCondition = condition;
        try {
            // The copy carries the link condition to the server, so the condition must be stored
            // in the list before this line.
            projfund_jobs::TK8FilterItemData rec = list.Data;
            auto sets = platform::SimpleCall(rec, 0, projfund_jobs::XMZJServiceID, {}, projfund_jobs::XMZJCallFlags);
            if (!sets.empty() && sets.front()) FetchDataFromRS(*sets.front(), *label, list);
        } catch (const std::exception& e) {
            // The list keeps what it had; the person learns why nothing came.
            platform::K8MsgHint(fmt::format("[{}]数据读取失败：{}", list.Data.Caption, e.what()));
        }
    }
    // A linked list without a usable parent row ends up empty; whatever the unrestricted call
    // brought is dropped.
    if (parent && condition.empty()) list.Clear();
}

void TK8FilterUtil::FetchDataFromRS(const platform::TQELRecordSet& rs, const platform::TQELDBTableLabel& label,
                                    TK8XMZJFilterItem& list) {
    // Rows of the previous fetch go first, so they do not mix with those of the new parent row.
    list.Clear();
    label.LoadCacheItems(rs, list);
}

void TK8FilterUtil::FillGridTitlesAndColProps(TK8GridView& grid, const platform::TQELDBTableLabel& label) {
    // Column i of the table label sits in grid column FirstDataCol + i; the columns before it hold
    // no table data.
    grid.SetColCount(FirstDataCol + label.ColumnCount());
    // The title row is one and a half times the normal height, 30 for a default of 20.
    grid.SetRowHeight(0, grid.DefaultRowHeight * 3 / 2);
    grid.SetCells(1, 0, "选择");
    grid.Columns(1).Width = 30;
    for (int i = 0; i < label.ColumnCount(); ++i) {
        const platform::TQELDBColumnLabel& c = label.Columns(i);
        grid.SetCells(FirstDataCol + i, 0, c.Caption());
        platform::TGridColumn& col = grid.Columns(FirstDataCol + i);
        col.ReadOnly = true;
        if (IsAmountColumn(c)) col.Alignment = platform::TAlignment(2);
    }
}

void TK8FilterUtil::ClearGridDatas(TK8GridView& grid) {
    // Titles and the columns before FirstDataCol keep their text.
    for (int r = FirstDataRow; r < grid.RowCount(); ++r)
        for (int c = FirstDataCol; c < grid.ColCount(); ++c) grid.SetCells(c, r, "");
}

void TK8FilterUtil::AddSumValue(int col, double value) {
    // Sums are kept as pairs of grid column and total; the first value for a column creates its
    // pair.
    for (auto& [c, sum] : sums_)
        if (c == col) {
            sum = platform::SumMoney({sum, value}).ToDouble();  // a column of amounts sums exactly
            return;
        }
    sums_.emplace_back(col, value);
}

// Appends the total row after the data. Its index lies beyond FirstDataRow + Count - 1, which is
// the bound the tick and selection code checks, so it is never taken for a list row.
void TK8FilterUtil::FillGridSumRow(TK8GridView& grid) {
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    grid.SetCells(0, row, "合计");
    for (const auto& [col, sum] : sums_) grid.SetCells(col, row, platform::Format("%.2n", {sum}));
    for (int c = 0; c < grid.ColCount(); ++c) {
        grid.Cell(c, row).ReadOnly = true;
        grid.Cell(c, row).Color = platform::TColor(0xC0C0C0);
    }
}

// Rebuilds the whole grid from the list: size, titles, ticks, texts and, where columns are summed,
// a total row.
void TK8FilterUtil::FillGrid(TK8GridView& grid, TK8XMZJFilterItem& list) {
    const platform::TQELDBTableLabel* label = FilterLabelOf(list);
    grid.BeginUpdate();
    grid.ClearCells();
    // The grid takes its final width before its rows, so that it grows once.
    if (label) grid.SetColCount(FirstDataCol + label->ColumnCount());
    // At least two rows, so that one is left under the fixed title row: an empty list gives 2,
    // five rows give 6.
    grid.SetRowCount(std::max(2, list.Count() + 1));
    grid.SetFixedRows(1);
    if (label) FillGridTitlesAndColProps(grid, *label);
    // One utility object serves all three grids, so totals of the grid filled before must not
    // carry over.
    sums_.clear();
    std::vector<std::pair<int, const platform::TQELDBColumnLabel*>> summed;
    if (label)
        for (int i = 0; i < label->ColumnCount(); ++i)
            if (list.CheckCanGathered(label->Columns(i))) summed.emplace_back(FirstDataCol + i, &label->Columns(i));
    for (int r = 0; r < list.Count(); ++r) {
        platform::TK8CacheItem& row = list.GetDatas(r);
        const int gridRow = FirstDataRow + r;
        // With PreChecked a multiple choice list starts fully ticked, a single choice list with
        // its first row alone. Setting false as well removes ticks left from an earlier filling.
        SetTicked(grid, gridRow, list.Data.PreChecked && !(list.Data.SingleSelect && r > 0));
        if (label)
            for (int i = 0; i < label->ColumnCount(); ++i)
                grid.SetCells(FirstDataCol + i, gridRow, CellText(row, label->Columns(i)));
        // A null counts as zero, so a summed column without values still gets a total of 0.00.
        for (const auto& [col, c] : summed) {
            platform::TQELPrmtrObjFld f = row.FindFieldByColumnID(c->ColumnID());
            AddSumValue(col, f.Item() && !f.IsNull() ? f.AsFloat() : 0.0);
        }
    }
    if (list.Count() > 0 && !summed.empty()) FillGridSumRow(grid);
    grid.EndUpdate();
}

// Checks the ticks against the list's rules. Two ticks fail a SingleSelect list, and none fails a
// MustSelect list; a single choice list that is not MustSelect passes with none. Lists that are
// not selectable pass at once.
bool TK8FilterUtil::CheckCanReturn(TK8GridView& grid, TK8XMZJFilterItem& list, bool showMessages) {
    if (!list.Data.Selectable) return true;
    int ticked = 0;
    for (int r = 0; r < list.Count(); ++r)
        if (IsTicked(grid, FirstDataRow + r)) ++ticked;
    std::string message;
    if (list.Data.SingleSelect && ticked > 1) message = fmt::format("不能选择多条[{}],请确认", list.Data.Caption);
    else if (list.Data.MustSelect && ticked == 0) message = fmt::format("[{}]没有做选择,请确认", list.Data.Caption);
    if (message.empty()) return true;
    if (showMessages) platform::K8MsgHint(message);
    return false;
}

void TK8FilterUtil::ReturnSelectedDatas(TK8GridView& grid, TK8XMZJFilterItem& list) {
    // Runs from the last row up, because Delete moves later rows forward while the ticks stay at
    // their grid rows. Going down, after deleting row 1 the old row 2 would be judged by the wrong
    // tick.
    for (int r = list.Count() - 1; r >= 0; --r)
        if (!IsTicked(grid, FirstDataRow + r)) list.Delete(r);
}

// Does not enforce SingleSelect itself; PageChanged shows the three buttons for multiple choice
// lists alone.
void TK8FilterUtil::SelectGridRows(TK8GridView& grid, TK8XMZJFilterItem& list, TK8SelectType kind) {
    if (!list.Data.Selectable) return;
    for (int r = 0; r < list.Count(); ++r) {
        const int row = FirstDataRow + r;
        SetTicked(grid, row, kind == stSelAll ? true : kind == stClearAll ? false : !IsTicked(grid, row));
    }
}

void TK8FilterUtil::SingleSelected(TK8GridView& grid, TK8XMZJFilterItem& list, int row, int col) {
    if (!list.Data.Selectable || !list.Data.SingleSelect) return;
    if (row < FirstDataRow || row >= FirstDataRow + list.Count()) return;
    // Column 1 is left to the grid's OnClick handler, which toggles the tick. Ticking it here too
    // would make that click remove it again.
    if (col != 1) SetTicked(grid, row, true);
    for (int r = 0; r < list.Count(); ++r)
        if (FirstDataRow + r != row) SetTicked(grid, FirstDataRow + r, false);
}

// Collects the matching rows of one column from top to bottom and returns the first, or -1. The
// search is case sensitive, and an empty text matches each row. The hits stay behind for the find
// next button.
int TK8FilterUtil::LocateGridRow(TK8GridView& grid, TK8XMZJFilterItem& list, const std::string& text, int page,
                                 int col) {
    hits_.clear();
    for (int r = 0; r < list.Count(); ++r)
        if (col < grid.ColCount() && grid.Cells(col, FirstDataRow + r).find(text) != std::string::npos)
            hits_.push_back({col, FirstDataRow + r, page});
    return hits_.empty() ? -1 : hits_.front().Row;
}

// ---- the dialog

TFilterFrame::TFilterFrame() {
    SetCaption("数据选择");
    // Hidden until PageChanged finds a page whose list allows several ticks.
    SelAllButton.SetVisible(false);
    ClearAllButton.SetVisible(false);
    InverseButton.SetVisible(false);
    SelAllButton.OnClick = [this](platform::TComponent&) {
        if (auto [g, l] = ActiveList(); g) util_->SelectGridRows(*g, *l, stSelAll);
    };
    ClearAllButton.OnClick = [this](platform::TComponent&) {
        if (auto [g, l] = ActiveList(); g) util_->SelectGridRows(*g, *l, stClearAll);
    };
    InverseButton.OnClick = [this](platform::TComponent&) {
        if (auto [g, l] = ActiveList(); g) util_->SelectGridRows(*g, *l, stInverse);
    };
    // A failed check shows its message and leaves the dialog open.
    OKButton.OnClick = [this](platform::TComponent&) {
        if (ChecksPass(true)) AcceptSelection();
    };
    CancelButton.OnClick = [this](platform::TComponent&) {
        if (request_) {
            // Cancelling empties the caller's lists, so no fetched rows can be mistaken for a
            // selection.
            for (TK8XMZJFilterItem* l : {request_->HeaderList(), request_->ItemList(), request_->ExtraList()})
                if (l) l->Clear();
            request_->Data.Cancelled = true;
        }
        SetModalResult(2);
    };
    FindText.OnKeyPress = [this](platform::TComponent&, char& key) {
        if (key != 13) return;
        // Zeroing the key marks Enter as handled.
        key = 0;
        Search();
    };
    FindNextButton.OnClick = [this](platform::TComponent&) {
        auto [grid, list] = ActiveList();
        if (!grid) return;
        // Hits are in ascending row order, so the first one below the current row is the next.
        // After the last hit nothing happens; the search does not wrap round.
        for (const TK8FilterUtil::THit& hit : util_->Hits())
            if (hit.Page == Pages.ActivePageIndex() && hit.Row > grid->Row()) {
                grid->FocusCell(hit.Col, hit.Row);
                return;
            }
    };
}

// The registered callback points at this object, so it has to go before the object does.
TFilterFrame::~TFilterFrame() { UnregisterObjFilter(); }

void TFilterFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TFilterFrame::ObjFilter, 1);
}

void TFilterFrame::ObjFilter(platform::TQELFilterEvent& e, projfund_jobs::TK8XMZJFilter& filter) {
    // Keeps a pointer to the caller's filter without owning it, so the filter must outlive the
    // dialog's use of it. Other modes are ignored.
    if (e.Mode == 6) request_ = &filter;
}

void TFilterFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // The button handlers use this object, so it must exist before the person can reach them.
    util_ = std::make_unique<TK8FilterUtil>(&GetK8Context());
}

void TFilterFrame::FinalFrame() {
    util_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Pairs the active page's grid with its list. Both are null if there is no request or the page has
// no list, so callers need to test just the grid.
std::pair<TK8GridView*, TK8XMZJFilterItem*> TFilterFrame::ActiveList() {
    if (!request_) return {nullptr, nullptr};
    const int page = Pages.ActivePageIndex();
    TK8XMZJFilterItem* list = page == 0 ? request_->HeaderList() : page == 1 ? request_->ItemList() : request_->ExtraList();
    TK8GridView* grid = page == 0 ? &HeadGrid : page == 1 ? &ItemGrid : &ExtraGrid;
    return list ? std::make_pair(grid, list) : std::make_pair<TK8GridView*, TK8XMZJFilterItem*>(nullptr, nullptr);
}

// Fetches one list and shows it, then applies the list's own rules for visible and fixed columns.
// It ends by setting ActiveIdx, which linked lists depend on.
void TFilterFrame::FetchAndFill(TK8GridView& grid, TK8XMZJFilterItem& list, TK8XMZJFilterItem* parent) {
    const platform::TQELDBTableLabel* label = FilterLabelOf(list);
    if (!label) return;
    grid.BeginUpdate();
    util_->FetchDatas(parent, list, list.DefineCacheItemClass());
    util_->FillGrid(grid, list);
    int fixed = 0;
    for (int i = 0; i < label->ColumnCount(); ++i) {
        const platform::TQELDBColumnLabel& c = label->Columns(i);
        grid.Columns(TK8FilterUtil::FirstDataCol + i).Visible = list.CheckCanVisibled(c);
        // The last fixed column decides. If label columns 0 and 2 are fixed, FrozenCol becomes
        // FirstDataCol + 3, and column 1 is frozen with them.
        if (list.CheckCanFixed(c)) fixed = TK8FilterUtil::FirstDataCol + i + 1;
    }
    grid.FrozenCol = fixed;
    grid.Columns(1).Visible = list.Data.Selectable;
    grid.EndUpdate();
    if (list.Count() == 0) {
        // -1 tells FetchDatas that there is no parent row, which empties the linked lists.
        list.SetActiveIdx(-1);
    } else {
        grid.FocusCell(TK8FilterUtil::FirstDataCol, TK8FilterUtil::FirstDataRow);
        list.SetActiveIdx(0);
    }
}

void TFilterFrame::FillLinkedGrids() {
    TK8XMZJFilterItem* head = request_->HeaderList();
    // A list without a link column gets no parent and so is fetched unrestricted. Each call
    // refills both grids and sets their ticks anew.
    if (TK8XMZJFilterItem* item = request_->ItemList())
        FetchAndFill(ItemGrid, *item, item->Data.LinkColumnID ? head : nullptr);
    if (TK8XMZJFilterItem* extra = request_->ExtraList())
        FetchAndFill(ExtraGrid, *extra, extra->Data.LinkColumnID ? head : nullptr);
}

void TFilterFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!request_) return;
    SetCaption(request_->Data.Title);
    HeadPage.TabVisible = request_->HeaderList() != nullptr;
    ItemPage.TabVisible = request_->ItemList() != nullptr;
    ExtraPage.TabVisible = request_->ExtraList() != nullptr;
    Pages.SetActivePage(&HeadPage);
    if (TK8XMZJFilterItem* head = request_->HeaderList()) {
        HeadPage.SetCaption(head->Data.Caption);
        // The head list comes first, since the linked grids are fetched by the ActiveIdx set here.
        FetchAndFill(HeadGrid, *head, nullptr);
        // Called directly because OnChange is attached only at the end; it needs the titles the
        // filling has just set.
        PageChanged();
    }
    if (request_->ItemList()) ItemPage.SetCaption(request_->ItemList()->Data.Caption);
    if (request_->ExtraList()) ExtraPage.SetCaption(request_->ExtraList()->Data.Caption);
    FillLinkedGrids();
    for (TK8GridView* grid : {&HeadGrid, &ItemGrid, &ExtraGrid}) {
        // Attached after the first filling, so that focusing cells there does not run
        // CellSelected.
        grid->OnSelectCell = [this](TK8GridView& g, int col, int row, bool&) { CellSelected(g, col, row); };
        // A click on a row's 选择 cell ticks or unticks it (a single choice
        // drops the other ticks as it is selected).
        grid->OnClick = [this, grid](platform::TComponent&) {
            TK8XMZJFilterItem* list = grid == &HeadGrid ? request_->HeaderList()
                                      : grid == &ItemGrid ? request_->ItemList()
                                                          : request_->ExtraList();
            const int row = grid->Row();
            if (!list || !list->Data.Selectable || grid->Col() != 1 || row < TK8FilterUtil::FirstDataRow ||
                row >= TK8FilterUtil::FirstDataRow + list->Count())
                return;
            TK8FilterUtil::SetTicked(*grid, row, !TK8FilterUtil::IsTicked(*grid, row));
        };
        grid->OnDblClick = [this, grid](platform::TComponent&) {
            // A double-click accepts silently if the ticks already satisfy all lists. Otherwise,
            // on the head grid, it leads on to the item page.
            if (ChecksPass(false)) {
                AcceptSelection();
            } else if (grid == &HeadGrid && ItemPage.TabVisible && request_->HeaderList()->ActiveIdx >= 0) {
                Pages.SetActivePage(&ItemPage);
            }
        };
    }
    Pages.OnChange = [this](platform::TComponent&) { PageChanged(); };
}

void TFilterFrame::CellSelected(TK8GridView& grid, int col, int row) {
    TK8XMZJFilterItem* list = &grid == &HeadGrid ? request_->HeaderList()
                              : &grid == &ItemGrid ? request_->ItemList()
                                                   : request_->ExtraList();
    if (!list) return;
    // Must be set before the linked grids are filled, as they read it. The first data row gives 0;
    // the total row gives Count, which FetchDatas rejects, so the linked lists become empty.
    list->SetActiveIdx(list->Count() == 0 ? -1 : row - TK8FilterUtil::FirstDataRow);
    if (&grid == &HeadGrid) FillLinkedGrids();
    util_->SingleSelected(grid, *list, row, col);
}

void TFilterFrame::PageChanged() {
    auto [grid, list] = ActiveList();
    // The bulk tick buttons are never offered on the head page, nor for single choice lists.
    const bool many = Pages.ActivePage() != &HeadPage && list && list->Data.Selectable && !list->Data.SingleSelect;
    SelAllButton.SetVisible(many);
    ClearAllButton.SetVisible(many);
    InverseButton.SetVisible(many);
    FindColumn.Clear();
    if (!grid) return;
    // Each entry stores its grid column, since hidden columns are left out: if label column 1 is
    // hidden, the second entry stands for FirstDataCol + 2.
    for (int c = TK8FilterUtil::FirstDataCol; c < grid->ColCount(); ++c)
        if (grid->Columns(c).Visible) FindColumn.AddItem(grid->Cells(c, 0), c);
    if (FindColumn.Count() > 0) FindColumn.SetItemIndex(0);
}

void TFilterFrame::Search() {
    auto [grid, list] = ActiveList();
    if (!grid || FindColumn.ItemIndex() < 0) return;
    // The stored grid column, not the entry's position in the combo.
    const int col = std::any_cast<int>(FindColumn.Items(FindColumn.ItemIndex()).Object);
    const int row = util_->LocateGridRow(*grid, *list, FindText.Text(), Pages.ActivePageIndex(), col);
    if (row >= 0) grid->FocusCell(col, row);
}

// Not a pure test: it may tick the current row of a single choice list, even with showMessages
// false. All such ticks are set before the first list is checked, so the checks already see them.
bool TFilterFrame::ChecksPass(bool showMessages) {
    if (!request_) return true;
    const std::pair<TK8GridView*, TK8XMZJFilterItem*> lists[] = {
        {&HeadGrid, request_->HeaderList()}, {&ItemGrid, request_->ItemList()}, {&ExtraGrid, request_->ExtraList()}};
    // A list of one choice with nothing ticked takes the row the person is
    // on: 确定 or a double-click there means that row.
    for (const auto& [grid, list] : lists) {
        if (!list || !list->Data.Selectable || !list->Data.SingleSelect) continue;
        bool ticked = false;
        for (int r = 0; r < list->Count() && !ticked; ++r)
            ticked = TK8FilterUtil::IsTicked(*grid, TK8FilterUtil::FirstDataRow + r);
        // The range test keeps the title row, the total row and the blank row of an empty list
        // from being ticked.
        const int row = grid->Row();
        if (!ticked && row >= TK8FilterUtil::FirstDataRow && row < TK8FilterUtil::FirstDataRow + list->Count())
            TK8FilterUtil::SetTicked(*grid, row, true);
    }
    for (const auto& [grid, list] : lists)
        if (list && !util_->CheckCanReturn(*grid, *list, showMessages)) return false;
    return true;
}

void TFilterFrame::AcceptSelection() {
    if (request_) {
        const std::pair<TK8GridView*, TK8XMZJFilterItem*> lists[] = {
            {&HeadGrid, request_->HeaderList()}, {&ItemGrid, request_->ItemList()}, {&ExtraGrid, request_->ExtraList()}};
        // Lists left null by the request are skipped; in the others the ticked rows remain.
        for (const auto& [grid, list] : lists)
            if (list) util_->ReturnSelectedDatas(*grid, *list);
        // Reset explicitly, so an earlier cancelled use of the same request does not show through.
        request_->Data.Cancelled = false;
    }
    SetModalResult(1);
}

}  // namespace projfund_client
