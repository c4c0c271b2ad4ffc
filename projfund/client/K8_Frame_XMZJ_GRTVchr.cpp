/*
 * Shows bills in a grid where the user ticks them and generates or cancels their vouchers. list_
 * holds the bills, their selection and the current kind, state and dates, while disp_ carries out
 * the voucher work on it. The list reports its data through OnVisit to VisitBillData, which draws
 * the head for a negative index and one grid row for any other. Kind, state and date controls
 * write into list_, and the buttons follow its state. Both helpers exist only between InitFrame
 * and FinalFrame.
 */
#include "K8_Frame_XMZJ_GRTVchr.h"

#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8XMZJGenerateVchr);

namespace {

constexpr int kTickCol = 1;
constexpr platform::TColor kDataColor = 0xFFFFFF;
constexpr int kStateGroupWidth = 200;
constexpr int kColumnWidth = 100;
constexpr char kTicked[] = "√";

// The head columns a voucher list shows: the code, the bill date, and the
// flagged columns of length 8.
bool ShownColumn(const platform::TQELDBColumnLabel& c) {
    return c.ColumnID() == 6 || c.ColumnID() == 15 || ((c.Flags() & 0x20) != 0 && c.Length() == 8);
}

}  // namespace

TK8XMZJGenerateVchr::TK8XMZJGenerateVchr() {
    GenerateAction.SetHint("生成凭证");
    CancelAction.SetHint("取消生成凭证");
    StateGroup.SetCaption("单据状态");
    StateGroup.Columns = 2;
    GenerateAction.OnExecute = [this](platform::TComponent&) {
        platform::TUpdateScope<platform::TK8GridView> update(Grid);
        disp_->GenerateVchr(true);
    };
    CancelAction.OnExecute = [this](platform::TComponent&) {
        platform::TUpdateScope<platform::TK8GridView> update(Grid);
        disp_->GenerateVchr(false);
    };
    BillAction.OnExecute = [this](platform::TComponent&) {
        // The title row and a blank row have no bill behind them, so a double-click there does
        // nothing.
        if (platform::TK8CacheItem* row = RowAt(Grid.Row())) list_->ShowBill(this, *row);
    };
    SelAllAction.OnExecute = [this](platform::TComponent&) { SetAllSelected(true); };
    UnSelAllAction.OnExecute = [this](platform::TComponent&) { SetAllSelected(false); };
    ExitAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Grid.OnDblClick = [this](platform::TComponent&) { BillAction.Execute(); };
    Grid.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool&) {
        if (col == kTickCol) ToggleRow(row);
    };
    QueryButton.OnClick = [this](platform::TComponent&) {
        platform::TUpdateScope<platform::TK8GridView> update(Grid);
        list_->ReGetDatas();
    };
}

TK8XMZJGenerateVchr::~TK8XMZJGenerateVchr() = default;

void TK8XMZJGenerateVchr::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("凭证生成");
    list_ = std::make_unique<TK8XMZJGRTVchrUtil>(nullptr, &GetK8Context());
    // disp_ receives a plain pointer to list_, so the list is created first and FinalFrame frees
    // the two in reverse order.
    disp_ = std::make_unique<TK8GRTVChrDispUtil>(this, list_.get());
    list_->OnVisit = [this](platform::TK8CacheItem* row, int index) { VisitBillData(row, index); };
    platform::TUpdateScope<platform::TK8GridView> update(Grid);
    KindCombo.Clear();
    // The item index is cast straight to the voucher type in KindChanged, so the entries must keep
    // the order of GRTVchrKinds.
    for (int k = 0; k < 4; ++k) KindCombo.AddItem(GRTVchrKinds[k].Caption, k);
    KindCombo.SetItemIndex(0);
    StateGroup.SetWidth(kStateGroupWidth);
    StateGroup.SetAlign(platform::alRight);
    StateGroup.Items.assign(GRTVchrBillStates, GRTVchrBillStates + 3);
    StateGroup.SetItemIndex(list_->GetBillState());
    if (StateGroup.ItemIndex() < 0) StateGroup.SetItemIndex(0);
    DateFrom.SetDate(list_->StartDate);
    DateTo.SetDate(list_->EndDate);
    // Handlers are connected only after the controls have their starting values, so filling the
    // controls can't run KindChanged or StateChanged.
    KindCombo.OnChange = [this](platform::TComponent&) { KindChanged(); };
    StateGroup.OnClick = [this](platform::TComponent&) { StateChanged(); };
    // A new date is only stored; it takes effect at the next fetch, through the query button or a
    // change of kind.
    DateFrom.OnChange = [this](platform::TComponent&) { list_->StartDate = DateFrom.Date(); };
    DateTo.OnChange = [this](platform::TComponent&) { list_->EndDate = DateTo.Date(); };
    // Draws the head alone, so the grid has its titles before any bills are fetched.
    VisitBillData(nullptr, -1);
    EnableActions();
}

void TK8XMZJGenerateVchr::FinalFrame() {
    disp_.reset();
    list_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8XMZJGenerateVchr::KindChanged() {
    platform::TUpdateScope<platform::TK8GridView> update(Grid);
    // No selection gives -1, which is raised to 0 and so means the first kind. An unchanged kind
    // returns below without another fetch.
    const auto kind = TGRTVchrType(std::max(0, KindCombo.ItemIndex()));
    if (kind == list_->GetGRTVchrType()) return;
    list_->SetGRTVchrType(kind);
    list_->ReGetDatas();
}

void TK8XMZJGenerateVchr::StateChanged() {
    platform::TUpdateScope<platform::TK8GridView> update(Grid);
    const auto state = TGRTVchrBillState(std::max(0, StateGroup.ItemIndex()));
    if (state != list_->GetBillState()) {
        list_->SetBillState(state);
        // A change of state only visits the list's bills again, while a change of kind calls
        // ReGetDatas.
        list_->VisitBillDatas();
    }
    EnableActions();
}

void TK8XMZJGenerateVchr::EnableActions() {
    // Generating is possible only in the gbsConfirm state and cancelling only in gbsGRTVchr; in
    // any other state both are disabled.
    const auto state = list_->GetBillState();
    GenerateAction.SetEnabled(state == gbsConfirm);
    CancelAction.SetEnabled(state == gbsGRTVchr);
}

void TK8XMZJGenerateVchr::VisitBillData(platform::TK8CacheItem* row, int index) {
    // For a negative index row may be null and isn't touched. The grid shrinks back to its head,
    // so rows of a longer earlier list disappear.
    if (index < 0) {
        columns_.clear();
        Grid.ClearCells();
        Grid.SetColCount(2);
        // Row 1 has to exist here, because the title height below is taken from it.
        Grid.SetRowCount(2);
        Grid.SetFixedRows(1);
        Grid.SetCells(kTickCol, 0, "选择");
        Grid.Columns(kTickCol).Width = platform::TGridColumn{}.Width / 2;
        Grid.SetRowHeight(0, Grid.RowHeight(1) * 2);
        if (const platform::TQELDBTableLabel* label = list_->Label())
            for (const platform::TQELDBColumnLabel& c : label->GetColumns()) {
                if (!ShownColumn(c)) continue;
                columns_.push_back(&c);
                // The first label column lands in grid column 2, the next in 3, and so on; the row
                // filling below relies on this offset of 2 from columns_.
                const int col = Grid.ColCount();
                Grid.SetColCount(col + 1);
                Grid.SetCells(col, 0, c.Caption());
                Grid.Columns(col).Width = kColumnWidth;
            }
        return;
    }
    const int gridRow = index + 1;
    if (gridRow >= Grid.RowCount()) Grid.SetRowCount(gridRow + 1);
    // The cell only borrows the bill. RowAt reads the pointer back, so it must stay valid until
    // the grid is cleared or drawn again.
    Grid.Cell(0, gridRow).Object = row;
    Grid.SetCells(kTickCol, gridRow, TK8XMZJGRTVchrUtil::IsSelected(*row) ? kTicked : "");
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int col = int(i) + 2;
        Grid.SetCells(col, gridRow, row->FieldByColumnID(columns_[i]->ColumnID()).AsString());
    }
    for (int col = 1; col < Grid.ColCount(); ++col) {
        Grid.Cell(col, gridRow).ReadOnly = true;
        Grid.Cell(col, gridRow).Color = kDataColor;
    }
}

platform::TK8CacheItem* TK8XMZJGenerateVchr::RowAt(int gridRow) const {
    if (gridRow < 1 || gridRow >= Grid.RowCount()) return nullptr;
    // The pointer form of any_cast gives null for an empty cell or another type instead of
    // throwing.
    const auto* row = std::any_cast<platform::TK8CacheItem*>(&Grid.Cell(0, gridRow).Object);
    return row ? *row : nullptr;
}

void TK8XMZJGenerateVchr::ToggleRow(int gridRow) {
    platform::TK8CacheItem* row = RowAt(gridRow);
    if (!row) return;
    // The new tick comes from the bill's own selection and not from the cell text; list and cell
    // are then set together so that they agree.
    const bool tick = !TK8XMZJGRTVchrUtil::IsSelected(*row);
    list_->SelectedItem(*row, tick);
    Grid.SetCells(kTickCol, gridRow, tick ? kTicked : "");
}

void TK8XMZJGenerateVchr::SetAllSelected(bool tick) {
    for (int r = 1; r < Grid.RowCount(); ++r)
        if (platform::TK8CacheItem* row = RowAt(r)) {
            list_->SelectedItem(*row, tick);
            Grid.SetCells(kTickCol, r, tick ? kTicked : "");
        }
}

}  // namespace projfund_client
