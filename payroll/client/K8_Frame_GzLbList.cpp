/*
 * Shows the wage categories in two windows: a list for adding, changing and deleting them, and a
 * selector that sets the current one. Both draw from the collection GetGzLbList returns and keep a
 * plain pointer to each item in column 0 of its grid row, which is how a selected row leads back
 * to its category. Those pointers are borrowed, so the list has to be redrawn whenever the
 * collection is renewed or loses an item. Editing happens in the modal category editor on a
 * separate row, and deletion goes through the payroll service.
 */
#include "K8_Frame_GzLbList.h"

#include <any>

#include "K8_Frame_GzLbEdit.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// Gives 0 for a null row, so callers can compare identifiers without testing first. The const_cast
// is there for FieldByColumnID, called here just to read.
int32_t GzLbRowID(const platform::TK8CacheItem* row) {
    return row ? const_cast<platform::TK8CacheItem*>(row)->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0;
}

// Null for a row outside the grid and for one whose column 0 holds no item, such as a heading or
// the blank row of an empty list. any_cast matches the exact type, so the cells must be filled
// with a TK8CacheItem*.
platform::TK8CacheItem* GzLbOfRow(const platform::TK8GridView& grid, int row) {
    if (row < 0 || row >= grid.RowCount()) return nullptr;
    const auto* item = std::any_cast<platform::TK8CacheItem*>(&grid.Cell(0, row).Object);
    return item ? *item : nullptr;
}

}  // namespace

// ---- the list

TK8FrmGzlbList::TK8FrmGzlbList() {
    SetCaption("工资类别");
    Act_Add.SetShortCut("Ctrl+N");
    Act_Modify.SetShortCut("Ctrl+E");
    Act_Delete.SetShortCut("Ctrl+D");
    Act_Exit.SetShortCut("Ctrl+X");
    Act_Add.OnExecute = [this](TComponent&) { AddGzLb(); };
    Act_Modify.OnExecute = [this](TComponent&) { ModifyGzLb(); };
    Act_Delete.OnExecute = [this](TComponent&) { DeleteGzLb(); };
    Act_Exit.OnExecute = [this](TComponent&) { EndWith(platform::mrCancel); };
    Act_Modify.OnUpdate = [this](TComponent&) { Act_Modify.SetEnabled(CurrentRow() != nullptr); };
    Act_Delete.OnUpdate = [this](TComponent&) { Act_Delete.SetEnabled(CurrentRow() != nullptr); };
    GvGzLb.OnDblClick = [this](TComponent&) { ModifyGzLb(); };
    GvGzLb.OnSelectCell = [this](platform::TK8GridView& grid, int, int row, bool&) {
        // Rows without a category leave the caption as it is.
        if (platform::TK8CacheItem* item = GzLbOfRow(grid, row))
            LblPosition.SetCaption("当前位置:" + item->FieldByColumnID(pj::gzlbStdName).AsString());
    };
}

void TK8FrmGzlbList::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    list_ = GetGzLbList();
    DrawGrid();
}

void TK8FrmGzlbList::DrawGrid() {
    static constexpr const char* kHeads[] = {"类别代码", "类别名称", "抵扣费用", "当前年", "当前期", "发放期数"};
    const int count = list_ ? list_->Count() : 0;
    GvGzLb.ClearCells();
    GvGzLb.SetColCount(7);
    // At least one row remains under the heading: no categories give 2 rows, five give 6.
    GvGzLb.SetRowCount(std::max(2, count + 1));
    GvGzLb.SetFixedRows(1);
    GvGzLb.SetFixedCols(1);
    for (int c = 0; c < 6; ++c) GvGzLb.SetCells(c + 1, 0, kHeads[c]);
    for (int i = 0; i < count; ++i) {
        auto& row = list_->ItemAs<platform::TK8CacheItem>(i);
        // CurrentRow depends on this pointer; the texts in the other columns are for display.
        GvGzLb.CellObject(0, i + 1) = &row;
        GvGzLb.SetCells(1, i + 1, row.FieldByColumnID(pj::gzlbStdCode).AsString());
        GvGzLb.SetCells(2, i + 1, row.FieldByColumnID(pj::gzlbStdName).AsString());
        GvGzLb.SetCells(3, i + 1, platform::FormatFloat("0.00", row.FieldByColumnID(pj::gzlbDkMoney).AsFloat()));
        GvGzLb.SetCells(4, i + 1, std::to_string(row.FieldByColumnID(pj::gzlbGzYear).AsInteger()));
        GvGzLb.SetCells(5, i + 1, std::to_string(row.FieldByColumnID(pj::gzlbGzPeriod).AsInteger()));
        GvGzLb.SetCells(6, i + 1, std::to_string(row.FieldByColumnID(pj::gzlbPeriodCount).AsInteger()));
    }
}

platform::TK8CacheItem* TK8FrmGzlbList::CurrentRow() const { return GzLbOfRow(GvGzLb, GvGzLb.Row()); }

// The new row belongs to this method and lives until the modal editor has closed. On cancel it is
// dropped and the list stays unchanged.
void TK8FrmGzlbList::AddGzLb() {
    auto row = platform::TableLabelByID(pj::tbl_Gz_GzLB).CreateEmptyCacheItem();
    // A new category starts in the login's year and period.
    const platform::TDateTime today = GetK8Context().GetCurrLoginDate();
    const int year = platform::YearOf(today), month = platform::MonthOf(today);
    // Worked out from the categories in list_, so the code is as current as that list.
    row->FieldByColumnID(pj::gzlbStdCode).SetAsString(NewGzLbCode(*list_));
    row->FieldByColumnID(pj::gzlbStartYear).SetAsInteger(year);
    row->FieldByColumnID(pj::gzlbStartPeriod).SetAsInteger(month);
    row->FieldByColumnID(pj::gzlbGzYear).SetAsInteger(year);
    row->FieldByColumnID(pj::gzlbGzPeriod).SetAsInteger(month);
    row->FieldByColumnID(pj::gzlbGzSerialNo).SetAsInteger(0);
    row->FieldByColumnID(pj::gzlbDkMoney).SetAsFloat(800);
    row->FieldByColumnID(pj::gzlbPeriodCount).SetAsInteger(12);
    row->FieldByColumnID(pj::gzlbIsMultiPay).SetAsBoolean(false);
    TGzLbEditAtom atom;
    atom.GzLbRow = row.get();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmGzLbEdit::K8ClassID, &atom) != platform::mrOk)
        return;
    // After a save the list is fetched again instead of adding the local row. The refresh comes
    // first, then list_ and the grid are renewed together, since both refer to the earlier
    // collection.
    RefreshGzLbInfo();
    list_ = GetGzLbList();
    DrawGrid();
}

void TK8FrmGzlbList::ModifyGzLb() {
    platform::TK8CacheItem* current = CurrentRow();
    if (!current) return;
    // The editor writes into the row it is given, so it gets a clone; a cancelled or failed save
    // leaves the listed category alone.
    auto copy = current->Clone();
    TGzLbEditAtom atom;
    atom.GzLbRow = dynamic_cast<platform::TK8CacheItem*>(copy.get());
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmGzLbEdit::K8ClassID, &atom) != platform::mrOk)
        return;
    // Copies the saved values into the existing item, so pointers to it remain valid and a redraw
    // is enough.
    current->Assign(*copy);
    DrawGrid();
}

void TK8FrmGzlbList::DeleteGzLb() {
    platform::TK8CacheItem* current = CurrentRow();
    if (!current) return;
    if (!platform::K8MsgAsk("您确认要删除吗？", false)) return;
    // Compares row identifiers and not pointers, so the current category is recognised even
    // through another item object. Without a current category the right side is 0.
    if (GzLbRowID(current) == GzLbRowID(GetCurrGzLb())) {
        platform::K8MsgHint("不能删除当前工资类别!");
        return;
    }
    try {
        platform::IQELRequest request(pj::GzServiceID);
        request.Add<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Delete).Data.GzLbID = GzLbRowID(current);
        request.Execute();
        // Follows Execute, so an exception from the service leaves the list complete. The grid
        // still points to the removed item until DrawGrid has run, so nothing may use the
        // selection in between.
        const_cast<platform::TQELCollection*>(list_)->Remove(current);
        DrawGrid();
    } catch (const std::exception& e) {
        platform::K8MsgHint(platform::Format("删除失败,详细信息:[%s]", {e.what()}));
    }
}

// ---- the selector

TK8FrmGzLbSelect::TK8FrmGzLbSelect() {
    SetCaption("设置当前工资类别");
    BtnOK.Default = true;
    BtnClose.Cancel = true;
    BtnOK.OnClick = [this](TComponent&) { Choose(); };
    GvGzLb.OnDblClick = [this](TComponent&) { Choose(); };
    BtnClose.OnClick = [this](TComponent&) { EndWith(platform::mrCancel); };
}

// Calls the base class first so that its filters are defined as well.
void TK8FrmGzLbSelect::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8GzBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8FrmGzLbSelect::FilterSetCurrGzLbOwn);
}

void TK8FrmGzLbSelect::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    const platform::TQELCollection* list = GetGzLbList();
    platform::TK8CacheItem* current = GetCurrGzLb();
    if (current) LblCurrent.SetCaption("当前工资类别：" + current->FieldByColumnID(pj::gzlbStdName).AsString());
    const int count = list ? list->Count() : 0;
    GvGzLb.SetColCount(4);
    // Two heading rows come before the data, with at least one row below them: an empty list gives
    // 3 rows, four categories give 6. Row 0 and column 0 are hidden, and column 0 carries the item
    // pointers.
    GvGzLb.SetRowCount(std::max(3, count + 2));
    GvGzLb.SetFixedRows(2);
    GvGzLb.SetFixedCols(2);
    GvGzLb.SetRowVisible(0, false);
    GvGzLb.Columns(0).Visible = false;
    GvGzLb.SetRowHeight(1, 25);
    GvGzLb.Columns(1).Width = 30;
    GvGzLb.Columns(2).Width = 60;
    GvGzLb.Columns(3).Width = 120;
    GvGzLb.SetCells(1, 1, "行号");
    GvGzLb.SetCells(2, 1, "类别代码");
    GvGzLb.SetCells(3, 1, "类别名称");
    // Falls back to the first data row when the current category is not found. The match below is
    // by address, so it needs GetCurrGzLb to return an item of this same list.
    int currentRow = 2;
    for (int i = 0; i < count; ++i) {
        auto& row = list->ItemAs<platform::TK8CacheItem>(i);
        // Item i goes to row i + 2 and is numbered i + 1: the third category has i = 2, row 4 and
        // number 3.
        GvGzLb.CellObject(0, i + 2) = &row;
        GvGzLb.SetCells(1, i + 2, std::to_string(i + 1));
        GvGzLb.SetCells(2, i + 2, row.FieldByColumnID(pj::gzlbStdCode).AsString());
        GvGzLb.SetCells(3, i + 2, row.FieldByColumnID(pj::gzlbStdName).AsString());
        if (&row == current) currentRow = i + 2;
    }
    GvGzLb.FocusCell(2, currentRow);
}

void TK8FrmGzLbSelect::Choose() {
    // Serves both OK and a double click. The heading rows 0 and 1 and a blank row give null, and
    // the window then stays open.
    platform::TK8CacheItem* row = GvGzLb.Row() >= 2 ? GzLbOfRow(GvGzLb, GvGzLb.Row()) : nullptr;
    if (!row) return;
    TGzSetCurrGzLbAtom atom;
    atom.Data.GzLbID = GzLbRowID(row);
    // The choice is announced before the window ends with mrOk, so the opener gets control back
    // after the filters have seen it.
    DoFilterObject(atom, 0);
    EndWith(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8FrmGzlbList, TK8FrmGzLbSelect);

}  // namespace payroll_client
