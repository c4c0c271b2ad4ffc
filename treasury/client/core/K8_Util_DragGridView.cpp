/*
 * Moves a selected block of rows by mouse or arrow keys. A press inside the block starts the drag,
 * mouse moves keep DropRow and the drawn mark in step, and the release turns the pointer position
 * into a destination. Both mouse and keys end in DoMoveRow, which checks the range, moves the rows
 * and selects them again. A destination names the row to land before, counted before the move.
 */
#include "K8_Util_DragGridView.h"

#include <algorithm>

namespace treasury_client {

using platform::TGridRect;

TDragGridView::TDragGridView(platform::TComponent* owner, std::string name)
    : TK8GridView(owner, std::move(name)) {
    // Whole rows are selected, one range at a time.
    Options |= platform::goRowSelect | platform::goRangeSelect;
    Options &= ~platform::goMultiRange;
}

int TDragGridView::RowTop(int row) const {
    int top = 0;
    // Rows scrolled out between the heading rows and TopRow() take no space. With 20-pixel rows,
    // one fixed row and top row 5, row 6 starts at 40: row 0 plus row 5.
    for (int r = 0; r < row && r < RowCount(); ++r)
        if (RowVisible(r) && !(r >= FixedRows() && r < TopRow())) top += RowHeight(r);
    return top;
}

int TDragGridView::GetRowHeight(int row) const {
    // Unlike RowTop, this leaves out the fixed rows above the top row and includes the given row
    // itself.
    if (row < TopRow()) return 0;
    int height = 0;
    for (int r = TopRow(); r <= row && r < RowCount(); ++r)
        if (RowVisible(r)) height += RowHeight(r);
    return height;
}

int TDragGridView::GridWidth() const {
    int width = 0;
    for (int c = 0; c < ColCount(); ++c)
        if (Columns(c).Visible) width += Columns(c).Width;
    return width;
}

void TDragGridView::DrawDragFocusRect(int row) {
    const int edge = RowTop(row);  // the lower edge of row - 1
    DrawFocusRect(TGridRect{0, edge - 2, GridWidth(), edge + 2});
}

void TDragGridView::SelectSource(int firstRow, int lastRow) {
    SetSelection(TGridRect{FixedCols(), firstRow, ColCount() - 1, lastRow});
}

int TDragGridView::DropRowAt(int x, int y) const {
    int row = MouseToCell(std::max(0, x), std::max(0, y)).Y;
    if (row < 0) row = y < 0 ? 1 : RowCount() - 1;  // above or below every row
    row = std::clamp(row, 1, std::max(1, RowCount() - 1));
    // Past the middle of a row the block lands after it. With 20-pixel rows from the top, y = 65
    // gives row 3 and y = 75 gives row 4. Below the last row this yields RowCount(), the end.
    if (y - RowTop(row) > RowHeight(row) / 2) ++row;
    return row;
}

void TDragGridView::DoMoveRow(int first, int destination, int count) {
    if (destination <= 0 || destination > RowCount()) return;
    const int last = first + count - 1;
    if (count <= 0 || first < 1 || last >= RowCount()) return;
    int newFirst;
    if (last < destination) {  // down
        newFirst = destination - count;
        // Moves whichever part is shorter; the resulting order is the same. For rows 2 to 4,
        // destination 8 moves rows 5 to 7 up to 2, while destination 9 has four rows between and
        // moves the block itself to 6.
        if (destination - last - 1 <= count)
            TK8GridView::MoveRows(last + 1, destination - last - 1, first);  // the rows between go up
        else
            TK8GridView::MoveRows(first, count, destination - count);
    } else {  // up
        newFirst = destination;
        TK8GridView::MoveRows(first, count, destination);
    }
    SelectSource(newFirst, newFirst + count - 1);
    if (newFirst < TopRow()) SetTopRow(newFirst);
    RowsMoved = true;
}

void TDragGridView::MoveRows(TMoveType type, int step) {
    if (Selection().size() != 1) return;
    const int first = Selection().front().Top, last = Selection().front().Bottom;
    int destination = 0;
    switch (type) {
        case mtUp: destination = first - step; break;
        // The extra 1 steps past the block itself: rows 2 to 3 with step 1 get destination 5 and
        // end at 3 to 4. Steps beyond either end give a destination that DoMoveRow rejects.
        case mtDown: destination = last + 1 + step; break;
        case mtTop: destination = 1; break;
        case mtBottom: destination = RowCount(); break;
    }
    DoMoveRow(first, destination, last - first + 1);
}

void TDragGridView::MouseDown(TMouseButton button, platform::TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        Dragging = false;
        if (Selection().size() == 1) {
            const TGridRect& sel = Selection().front();
            const platform::TGridCoord cell = MouseToCell(x, y);
            const bool moreThanOneCell = sel.Right > sel.Left || sel.Bottom > sel.Top;
            if (moreThanOneCell && cell.Y >= sel.Top && cell.Y <= sel.Bottom && cell.X >= sel.Left &&
                cell.X <= sel.Right) {
                Dragging = true;
                DropRow = -1;
                SetCapture();
                Cursor = crDrag;
                return;  // the grid's own handling is skipped
            }
        }
    }
    TK8GridView::MouseDown(button, shift, x, y);
}

void TDragGridView::MouseMove(platform::TShiftState shift, int x, int y) {
    TK8GridView::MouseMove(shift, x, y);
    if (!Dragging || Selection().empty()) return;
    const TGridRect sel = Selection().front();
    const int drop = DropRowAt(x, y);
    // The mark is drawn by exclusive-or, so drawing it again for an unchanged row would erase it.
    if (drop == DropRow) return;
    if (DropRow >= 0) DrawDragFocusRect(DropRow);
    if (drop < sel.Top || drop > sel.Bottom + 1) {
        DropRow = drop;
        DrawDragFocusRect(DropRow);
    } else {
        DropRow = -1;  // no mark where a drop changes nothing
    }
}

void TDragGridView::MouseUp(TMouseButton button, platform::TShiftState shift, int x, int y) {
    if (button == mbRight) {
        SetSelection(TGridRect{Col(), Row(), Col(), Row()});
        return;
    }
    if (button != mbLeft || Selection().empty()) return;
    const TGridRect sel = Selection().front();
    if (!Dragging) {
        SelectSource(sel.Top, sel.Bottom);
        TK8GridView::MouseUp(button, shift, x, y);
        return;
    }
    // Erases the mark before the rows move, while the pixels under it are still those it was drawn
    // on.
    if (DropRow >= 0) DrawDragFocusRect(DropRow);
    DropRow = -1;
    const int drop = DropRowAt(x, y);
    if (drop < sel.Top || drop > sel.Bottom) DoMoveRow(sel.Top, drop, sel.Bottom - sel.Top + 1);
    Dragging = false;
    Cursor = crDefault;
    ReleaseCapture();
}

void TDragGridView::KeyDown(uint16_t& key, platform::TShiftState shift) {
    if (key == platform::VK_UP) {
        MoveRows(mtUp, 1);
        // A zeroed key counts as handled; the base class never sees the arrow, so it moves the
        // block and not the cursor.
        key = 0;
    } else if (key == platform::VK_DOWN) {
        MoveRows(mtDown, 1);
        key = 0;
    } else {
        TK8GridView::KeyDown(key, shift);
    }
}

}  // namespace treasury_client
