// Pointer and keys on grids: hit testing, the grid's own mouse handling,
// capture, focus rectangles, and the person's clicks, drags and keys.
#include <algorithm>

#include "platform/core/errors.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/grideditors.h"
#include "screens/screens_internal.h"

namespace platform {

namespace {

// Orders two corners so that a drag up or left still gives Left <= Right and Top <= Bottom: (3,5)
// and (1,7) give columns 1 to 3, rows 5 to 7.
TGridRect Normalized(TGridCoord a, TGridCoord b) {
    return TGridRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

}  // namespace

// Walks the visible columns and rows, adding widths and heights until the point falls inside one.
// Rows from ScrollFirstRow() up to TopRow() take no height: with rows 20 high, ScrollFirstRow() 1
// and TopRow() 4, y = 25 is row 4. A point outside the cells gives {-1, -1}, not half a
// coordinate. CellRect must skip the same lines, or clicks made from its rectangles land
// elsewhere.
TGridCoord TK8GridView::MouseToCell(int x, int y) const {
    if (x < 0 || y < 0) return {-1, -1};
    int col = -1;
    for (int c = 0, left = 0; c < cols_; ++c) {
        if (!columns_[size_t(c)].Visible) continue;
        const int w = columns_[size_t(c)].Width;
        if (x >= left && x < left + w) {
            col = c;
            break;
        }
        left += w;
    }
    int row = -1;
    int top = 0;
    for (int r = 0; r < rows_ && row < 0; ++r) {
        if (r >= ScrollFirstRow() && r < TopRow()) continue;  // scrolled away
        if (!rowVisible_[size_t(r)]) continue;
        const int h = rowHeights_[size_t(r)];
        if (y >= top && y < top + h) row = r;
        top += h;
    }
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

// The right and bottom edges are inclusive, so a column 64 wide at the left edge spans 0 to 63. A
// hidden or scrolled-away cell gives a default rectangle, which CellMiddle reads as not shown.
TGridRect TK8GridView::CellRect(int col, int row) const {
    CheckCell(col, row);
    if (!columns_[size_t(col)].Visible || !rowVisible_[size_t(row)] || (row >= ScrollFirstRow() && row < TopRow()))
        return {};
    int left = 0;
    for (int c = 0; c < col; ++c)
        if (columns_[size_t(c)].Visible) left += columns_[size_t(c)].Width;
    int top = 0;
    for (int r = 0; r < row; ++r)
        if (rowVisible_[size_t(r)] && !(r >= ScrollFirstRow() && r < TopRow())) top += rowHeights_[size_t(r)];
    return {left, top, left + columns_[size_t(col)].Width - 1, top + rowHeights_[size_t(row)] - 1};
}

void TK8GridView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        const TGridCoord cell = MouseToCell(x, y);
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
            leftDown_ = true;
            anchor_ = cell;
            // FocusCell commits an editor running in another cell; a second click on a cell being
            // edited keeps its editor and typed text.
            if (FocusCell(cell.X, cell.Y))
                if (TGridInplaceEditor* editor = InplaceEditorAt(cell.X, cell.Y); editor && !editor->Editing())
                    editor->BeginEdit(cell.X, cell.Y);
        }
    }
    if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TK8GridView::MouseMove(TShiftState shift, int x, int y) {
    if (leftDown_ && (Options & goRangeSelect)) {
        const TGridCoord cell = MouseToCell(x, y);
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
            TGridRect range = Normalized(anchor_, cell);
            // Row selection widens the range to all columns but the fixed ones.
            if (Options & goRowSelect) {
                range.Left = fixedCols_;
                range.Right = cols_ - 1;
            }
            SetSelection(range);
        }
    }
    if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void TK8GridView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) leftDown_ = false;
    if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void TK8GridView::KeyDown(uint16_t& key, TShiftState shift) {
    // The handler sees the key first and may change it through the reference; a key set to 0
    // matches no case below and does nothing.
    if (OnKeyDown) OnKeyDown(*this, key, shift);
    int col = col_, row = row_;
    switch (key) {
        case VK_UP: row = std::max(fixedRows_, row_ - 1); break;
        case VK_DOWN: row = std::min(rows_ - 1, row_ + 1); break;
        case VK_LEFT: col = std::max(fixedCols_, col_ - 1); break;
        case VK_RIGHT: col = std::min(cols_ - 1, col_ + 1); break;
        case VK_RETURN:  // the running editor commits what it holds
        case VK_ESCAPE:  // ... or ends without writing
            if (TGridInplaceEditor* editor = ActiveEditor()) {
                if (key == VK_RETURN) editor->Commit();
                else editor->Cancel();
                // Zero tells UserKey the key is used up, so it raises no further key events and
                // moves no focus.
                key = 0;
            }
            return;
        default: return;
    }
    if (col != col_ || row != row_) FocusCell(col, row);
}

void TK8GridView::UserKey(uint16_t key, TShiftState shift) {
    CheckUsable();
    uint16_t k = key;
    KeyDown(k, shift);
    if (k == 0) return;
    if (OnKeyPress && ((k >= 32 && k < 127) || k == VK_RETURN)) {
        char ch = char(k);
        OnKeyPress(*this, ch);
        if (ch == 0) return;
    }
    if (OnKeyUp) OnKeyUp(*this, k, shift);
    // Tab moves among the cells where the grid takes it, else leaves the grid.
    if (k == VK_TAB && (Options & goTabs)) {
        const bool back = shift & ssShift;
        // Example with five columns, one of them fixed: Tab from column 4 of row 2 goes to column
        // 1 of row 3, and Shift+Tab goes back. Past the last row or before the first unfixed one
        // nothing moves.
        int col = col_ + (back ? -1 : 1), row = row_;
        if (col >= cols_) col = fixedCols_, ++row;
        if (col < fixedCols_) col = cols_ - 1, --row;
        if (row >= fixedRows_ && row < rows_) FocusCell(col, row);
        return;
    }
    screens::MoveFocusByKey(*this, k, shift);
}

// Drawing the same rectangle a second time takes it away, so callers erase by repeating the call.
void TK8GridView::DrawFocusRect(const TGridRect& rect) {
    auto it = std::find(focusRects_.begin(), focusRects_.end(), rect);
    if (it != focusRects_.end()) focusRects_.erase(it);
    else focusRects_.push_back(rect);
}

namespace {

// The middle of a cell shown on the grid; raises when it is not shown.
std::pair<int, int> CellMiddle(const TK8GridView& grid, const std::string& ref) {
    const TGridCoord c = TK8GridView::ParseCellRef(ref);
    if (c.X < 0 || c.X >= grid.ColCount() || c.Y < 0 || c.Y >= grid.RowCount())
        throw EQELException("表格“" + grid.Name + "”没有单元格 " + ref + "。");
    const TGridRect r = grid.CellRect(c.X, c.Y);
    if (r.Right <= r.Left) throw EQELException("表格“" + grid.Name + "”的单元格 " + ref + " 没有显示。");
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace

void TK8GridView::UserMouseClick(const std::string& cell, TMouseButton button) {
    CheckUsable();
    const auto [x, y] = CellMiddle(*this, cell);
    MouseDown(button, 0, x, y);
    MouseUp(button, 0, x, y);
    if (button == mbLeft) Click();
}

void TK8GridView::UserDrag(const std::string& from, const std::string& to) {
    CheckUsable();
    // Both ends are worked out before the button goes down, so a bad cell name raises without
    // leaving a drag half done.
    const auto [x0, y0] = CellMiddle(*this, from);
    const auto [x1, y1] = CellMiddle(*this, to);
    MouseDown(mbLeft, 0, x0, y0);
    // Through every row on the way, as a hand would.
    const int steps = std::max(1, std::abs(y1 - y0) / std::max(1, DefaultRowHeight));
    // From y 10 to 110 with a DefaultRowHeight of 20 this makes five moves, to 30, 50, 70, 90 and
    // 110; the last step lands exactly on the target. A sideways drag still makes one.
    for (int i = 1; i <= steps; ++i) MouseMove(0, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    MouseUp(mbLeft, 0, x1, y1);
}

}  // namespace platform
