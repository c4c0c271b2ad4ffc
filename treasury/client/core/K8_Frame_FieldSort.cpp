/*
 * Shows the rows of one table in a grid, lets the user reorder them and writes the resulting row
 * ids back into the caller's filter. InitFrame creates the grid and the row collection;
 * CreateNotify then takes the filter and loads both through InitGridView. Moving changes only the
 * grid, where each row carries its cache item, and DoSubmit reads the items back from top to
 * bottom. The filter belongs to the caller and must outlive the dialog's use of it.
 */
#include "K8_Frame_FieldSort.h"

#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using platform::TK8CacheItem;

TK8FieldSortBaseFrm::TK8FieldSortBaseFrm() {
    SetBounds(0, 0, 800, 484);
    SetAlign(platform::alClient);
    TopPanel.SetAlign(platform::alTop);
    TopPanel.SetHeight(49);
    BottomPanel.SetAlign(platform::alBottom);
    BottomPanel.SetHeight(80);
    LblCaption.SetBounds(300, 14, 120, 19);
    Label1.Color = Label2.Color = 0x008000;
    Label1.SetBounds(8, 6, 70, 14);
    Label2.SetBounds(8, 24, 360, 28);
    BtnUp.SetBounds(50, 48, 90, 25);
    BtnDown.SetBounds(145, 48, 90, 25);
    BtnTop.SetBounds(240, 48, 75, 25);
    BtnBottom.SetBounds(320, 48, 75, 25);
    BtnOK.SetBounds(595, 48, 75, 25);
    BtnCancel.SetBounds(675, 48, 75, 25);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnUp.OnClick = [this](platform::TComponent&) { BtnUpClick(); };
    BtnDown.OnClick = [this](platform::TComponent&) { BtnDownClick(); };
    BtnTop.OnClick = [this](platform::TComponent&) { BtnTopClick(); };
    BtnBottom.OnClick = [this](platform::TComponent&) { BtnBottomClick(); };
    BtnOK.OnClick = [this](platform::TComponent&) { BtnOKClick(); };
    BtnCancel.OnClick = [this](platform::TComponent&) { BtnCancelClick(); };
}

void TK8FieldSortBaseFrm::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    rows_ = std::make_unique<platform::TQELCollection>();
    grid_ = &Create<TDragGridView>("GridView");
    grid_->SetAlign(platform::alClient);
    grid_->ReadOnly = true;
    SetHeight(500);
    SetWidth(800);
}

void TK8FieldSortBaseFrm::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* filter = dynamic_cast<TFieldSortBaseFilter*>(object);
    // Notices with a null object or one of another type end here, after the base class has seen
    // them.
    if (!filter) return;
    filter_ = filter;
    SetHint(filter->Hint);
    SetCaption(filter->Caption);
    // Starts from an empty answer, so ids left from an earlier use of the filter can't pass for a
    // new order.
    filter->ClearSelectedRows();
    InitGridView();
}

void TK8FieldSortBaseFrm::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (Parent()) Color = Parent()->Color;
    SetWidth(600);
    SetHeight(500);
    TopPanelResize();
    BottomPanelResize();
}

void TK8FieldSortBaseFrm::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    if (grid_) {
        // The grid goes before rows_, because its cells point at the cache items held there.
        FreeComponent(*grid_);
        grid_ = nullptr;
    }
    rows_.reset();
}

void TK8FieldSortBaseFrm::BottomPanelResize() {
    // OK and Cancel together, Cancel ending 50 pixels before the right edge.
    const int shift = BottomPanel.Width() - 50 - (BtnCancel.Left() + BtnCancel.Width());
    // Both buttons move by the same amount, which keeps their gap. With a panel 600 wide and
    // Cancel ending at 750, the shift is 600 - 50 - 750 = -200, so OK moves from 595 to 395 and
    // Cancel from 675 to 475.
    BtnOK.SetLeft(BtnOK.Left() + shift);
    BtnCancel.SetLeft(BtnCancel.Left() + shift);
    // The four move buttons together, BtnUp starting at 50.
    const int moveShift = 50 - BtnUp.Left();
    for (platform::TK8Button* b : {&BtnUp, &BtnDown, &BtnTop, &BtnBottom}) b->SetLeft(b->Left() + moveShift);
}

void TK8FieldSortBaseFrm::InitGridView() {
    if (!filter_ || !grid_) return;
    const platform::TQELDBTableLabel* label = GetK8Context().TableLabelOfID(uint32_t(filter_->TableID));
    if (!label) return;
    TDragGridView& g = *grid_;
    g.BeginUpdate();
    try {
        g.ClearCells();
        // The smallest layout is one fixed and one movable row and column. The loops below fill
        // row 1 and column 1 first and enlarge the grid only after that.
        g.SetRowCount(2);
        g.SetColCount(2);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetRowVisible(0, false);
        g.Columns(0).Visible = false;
        bool first = true;
        for (const std::string& caption : filter_->Columns) {
            const platform::TQELDBColumnLabel* column = ColumnLabelByCaption(*label, caption);
            // A caption unknown to the table is skipped without leaving a gap: with three captions
            // of which the second is unknown, the others land in columns 1 and 2.
            if (!column) continue;
            int c = 1;
            if (!first) {
                c = g.ColCount();
                g.SetColCount(c + 1);
            }
            first = false;
            g.Columns(c).Caption = column->Caption();
            g.SetCells(c, 0, column->Caption());
            // The label is stored as a pointer to const, and the any_cast in the row loop must
            // name exactly this type to get it back.
            g.CellObject(c, 0) = column;
            if (filter_->ColumnOption) g.Columns(c).ReadOnly = true;
        }
        // The alias "A" has to be the same in the filter's condition and in the select built
        // below.
        const std::string condition =
            SelectRowCondition(filter_->FilterType, filter_->RwIDs, filter_->GetFilterSQL("A"));
        platform::IQELRecordSet rs = GetK8Context().OpenRecordSet(platform::BuildSelectAllSql(*label, "A", condition));
        rows_->Clear();
        const platform::TQELFieldsInfoCache fields = label->BuildFieldsInfoCache(*rs);
        int row = 1;
        for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
            TK8CacheItem& item = label->CreateEmptyCacheItem(*rows_);
            fields.LoadCacheItem(*rs, item);
            // Row 1 exists already, so growth starts with the second record. An empty result
            // leaves row 1 without an item, and DoSubmit passes over such rows.
            if (row >= g.RowCount()) g.SetRowCount(row + 1);
            g.CellObject(0, row) = &item;
            for (int c = 1; c < g.ColCount(); ++c) {
                auto* const* column = std::any_cast<const platform::TQELDBColumnLabel*>(&g.CellObject(c, 0));
                // The label is missing only where no caption matched and column 1 stayed
                // unassigned; its cells then show "0".
                g.SetCells(c, row, column ? RowFieldText(item, **column, true) : "0");
            }
        }
        ApplyDialogCellStyle(g);
    } catch (...) {
        // Each BeginUpdate needs its EndUpdate, so it is also called here before the error goes on
        // to the caller.
        g.EndUpdate();
        throw;
    }
    g.EndUpdate();
}

void TK8FieldSortBaseFrm::MoveRows(TMoveType type) {
    if (grid_) grid_->MoveRows(type, 1);
}

void TK8FieldSortBaseFrm::DoSubmit() {
    if (!filter_ || !grid_) return;
    // Clearing first keeps a second submit from appending to the first. The ids follow the grid
    // from top to bottom: rows 7, 3, 9 with 9 moved to the top answer 9, 7, 3.
    filter_->ClearSelectedRows();
    for (int r = 1; r < grid_->RowCount(); ++r)
        if (TK8CacheItem* item = RowItemOf(*grid_, r)) filter_->AddSelectedRows(item->FieldByColumnID(1).AsInteger());
    SetModalResult(1);
}

void TK8FieldSortBaseFrm::BtnCancelClick() {
    // Saying yes turns Cancel into a full submit with modal result 1. Otherwise the answer is
    // emptied and the result is 2.
    if (grid_ && grid_->RowsMoved && platform::K8MsgAsk("是否保存？", false)) {
        DoSubmit();
        return;
    }
    if (filter_) filter_->ClearSelectedRows();
    SetModalResult(2);
}

K8_REGISTER_FRAMES(TK8FieldSortBaseFrm);

}  // namespace treasury_client
