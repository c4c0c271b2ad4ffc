// A grid whose selected block of whole rows moves by mouse drag or by keys
// (up and down arrows), used by the sort dialog. Row 0 is the grid's heading
// row; rows 1 .. RowCount() - 1 are the rows that move.
//
// Dragging: a left press inside a selection of more than one cell starts a
// drag (the mouse is captured, the drag cursor shown); while the mouse moves
// a drop mark (a 4-pixel exclusive-or focus rectangle on the upper edge of
// the row the block would land before) follows it, shown only where a drop
// would change something; the release moves the block there. A press outside
// the selection selects as the grid does; its release selects whole rows.
#pragma once

#include <cstdint>

#include "platform/screens/gridview.h"

namespace treasury_client {

enum TMoveType : uint8_t { mtUp = 0, mtDown = 1, mtTop = 2, mtBottom = 3 };

class TDragGridView : public platform::TK8GridView {
public:
    explicit TDragGridView(platform::TComponent* owner = nullptr, std::string name = {});

    int DropRow = -1;        // row before which the dragged block would land; -1 none
    bool Dragging = false;
    bool RowsMoved = false;  // some move happened since creation (never cleared)

    // Pixels from the top of the rows shown (the grid's top row) down to the
    // lower edge of row; 0 when row lies above the top row.
    int GetRowHeight(int row) const;
    // The drop mark at the upper edge of row (drawn again it disappears).
    void DrawDragFocusRect(int row);
    // Selects rows first .. last as whole rows.
    void SelectSource(int firstRow, int lastRow);
    // Moves count rows from first so that they stand before destination
    // (destination = RowCount() moves them to the end); nothing when
    // destination is 0 or less or beyond RowCount(), or the block is not
    // inside the rows. The moved block is selected and RowsMoved set.
    void DoMoveRow(int first, int destination, int count);
    // The selected block one step (or to the top / bottom); only with
    // exactly one selection range.
    void MoveRows(TMoveType type, int step);

    void MouseDown(TMouseButton button, platform::TShiftState shift, int x, int y) override;
    void MouseMove(platform::TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, platform::TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, platform::TShiftState shift) override;

private:
    // The row the block would land before for the mouse at y.
    int DropRowAt(int x, int y) const;
    // The upper edge of row in pixels from the grid's top.
    int RowTop(int row) const;
    int GridWidth() const;
};

}  // namespace treasury_client
