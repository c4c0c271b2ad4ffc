/*
 * Two dialogs edit column settings held in a util object: one the sort orders, the other which
 * columns show and in what sequence. CreateNotify picks the util out of the objects passed to it,
 * and CustomizeFrame then copies its collection into the frame. Buttons change only that copy and
 * redraw the grid from it. OK writes the copy back to the util, so Cancel leaves the util as it
 * was. Grid row 0 is the header, so item i stands in row i + 1.
 */
#include "platform/screens/basedatasort.h"

#include <algorithm>
#include <any>

#include "platform/core/errors.h"
#include "platform/screens/msgbox.h"

namespace platform {

TBaseDataSortFrame::TBaseDataSortFrame() {
    SetCaption("排序");
    cbDirection.AddItem("升序");
    cbDirection.AddItem("降序");
    cbDirection.SetItemIndex(0);
    btnAdd.OnClick = [this](TComponent&) {
        if (!util_ || cbField.ItemIndex() < 0) {
            K8MsgHint("请选择排序的列。");
            return;
        }
        // any_cast needs the exact type, so the ID stored with each item in CustomizeFrame has to
        // be an int16_t; another integer type would throw std::bad_any_cast.
        const int16_t column = std::any_cast<int16_t>(cbField.Items(cbField.ItemIndex()).Object);
        const int32_t direction = cbDirection.ItemIndex() == 1 ? qodDescending : qodAscending;
        // A column sorts once: choosing it again changes its direction.
        for (int i = 0; i < orders_.Count(); ++i)
            if (orders_[i].Data.ColumnID == column) {
                orders_[i].Data.Direction = direction;
                ShowOrders();
                return;
            }
        orders_.Add().Data = {column, direction};
        ShowOrders();
    };
    btnDelete.OnClick = [this](TComponent&) {
        // The header row gives -1. The blank line shown when there are no orders gives 0, which is
        // not below a count of 0, so both are ignored.
        const int line = gvOrders.Row() - 1;
        if (line < 0 || line >= orders_.Count()) return;
        orders_.Remove(&orders_[line]);
        ShowOrders();
    };
    btnOk.OnClick = [this](TComponent&) {
        if (util_) util_->Orders.AssignSelfAndSub(orders_);
        SetModalResult(1);
    };
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
}

void TBaseDataSortFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* util = dynamic_cast<TBaseDataSortUtil*>(object)) util_ = util;
}

void TBaseDataSortFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The code below dereferences util_, so this call must not return.
    if (!util_) RaiseMsgToUI("排序对话框缺少列的信息。");
    orders_.AssignSelfAndSub(util_->Orders);
    cbField.Clear();
    for (int i = 0; i < util_->Fields.Count(); ++i) {
        const auto& f = util_->Fields[i].Data;
        // Hidden columns cannot be picked here, but an order already set on one stays in orders_
        // and is still listed, because CaptionOf looks through all the fields.
        if (f.Visible) cbField.AddItem(f.Caption, f.ColumnID);
    }
    ShowOrders();
}

std::string TBaseDataSortFrame::CaptionOf(int16_t columnID) const {
    const TBaseDataGUIField* f = util_ ? util_->Fields.FindByColumnID(columnID) : nullptr;
    // An order whose column is not among the fields shows its number instead, so column 12 appears
    // as "12".
    return f ? f->Data.Caption : std::to_string(columnID);
}

void TBaseDataSortFrame::ShowOrders() {
    gvOrders.SetColCount(3);
    // Keeps one line under the header even with no orders: 0 orders give 2 rows, 3 orders give 4.
    gvOrders.SetRowCount(std::max(2, orders_.Count() + 1));
    gvOrders.SetCells(0, 0, "序号");
    gvOrders.SetCells(1, 0, "列");
    gvOrders.SetCells(2, 0, "方向");
    // Blanking comes first because the loop below writes nothing when the last order is deleted,
    // and its text would stay in row 1.
    for (int r = 1; r < gvOrders.RowCount(); ++r)
        for (int c = 0; c < 3; ++c) gvOrders.SetCells(c, r, "");
    for (int i = 0; i < orders_.Count(); ++i) {
        gvOrders.SetCells(0, i + 1, std::to_string(i + 1));
        gvOrders.SetCells(1, i + 1, CaptionOf(orders_[i].Data.ColumnID));
        gvOrders.SetCells(2, i + 1, orders_[i].Data.Direction == qodDescending ? "降序" : "升序");
    }
}

// ---------------------------------------------------------------- columns

TBaseDataSelColFrame::TBaseDataSelColFrame() {
    SetCaption("选择列");
    btnToggle.OnClick = [this](TComponent&) {
        const int line = gvColumns.Row() - 1;
        if (line < 0 || line >= fields_.Count()) return;
        auto& f = fields_[line].Data;
        // Only hiding is refused: a key column that is currently hidden can still be switched on.
        if (f.IsKey && f.Visible) {
            K8MsgHint("列“" + f.Caption + "”必须显示。");
            return;
        }
        f.Visible = !f.Visible;
        ShowFields();
    };
    btnUp.OnClick = [this](TComponent&) { Move(-1); };
    btnDown.OnClick = [this](TComponent&) { Move(1); };
    btnOk.OnClick = [this](TComponent&) {
        if (util_) util_->Fields.AssignSelfAndSub(fields_);
        SetModalResult(1);
    };
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
}

void TBaseDataSelColFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* util = dynamic_cast<TBaseDataSelColUtil*>(object)) util_ = util;
}

void TBaseDataSelColFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!util_) RaiseMsgToUI("选择列对话框缺少列的信息。");
    fields_.AssignSelfAndSub(util_->Fields);
    ShowFields();
}

void TBaseDataSelColFrame::Move(int by) {
    const int line = gvColumns.Row() - 1;
    const int to = line + by;
    if (line < 0 || line >= fields_.Count() || to < 0 || to >= fields_.Count()) return;
    // The line is taken out before it is put back, so the target index counts in the shortened
    // list. Of three fields, moving index 0 down gives to = 1: two remain, and the field lands
    // between them, then grid row 2 gets the focus.
    fields_.Insert(to, fields_.Extract(line));
    ShowFields();
    gvColumns.FocusCell(gvColumns.Col(), to + 1);  // the moved line stays current
}

void TBaseDataSelColFrame::ShowFields() {
    gvColumns.SetColCount(4);
    // Toggling and moving keep the number of fields, so each redraw overwrites the same lines and
    // needs no blanking.
    gvColumns.SetRowCount(std::max(2, fields_.Count() + 1));
    gvColumns.SetCells(1, 0, "列");
    gvColumns.SetCells(2, 0, "显示");
    gvColumns.SetCells(3, 0, "宽度");
    for (int i = 0; i < fields_.Count(); ++i) {
        const auto& f = fields_[i].Data;
        gvColumns.SetCells(0, i + 1, std::to_string(i + 1));
        gvColumns.SetCells(1, i + 1, f.Caption);
        gvColumns.SetCells(2, i + 1, f.Visible ? "√" : "");
        gvColumns.SetCells(3, i + 1, std::to_string(f.Width));
    }
}

K8_REGISTER_CLASSES(TBaseDataSortUtil, TBaseDataSelColUtil);
K8_REGISTER_FRAMES(TBaseDataSortFrame, TBaseDataSelColFrame);

}  // namespace platform
