// A1 cell references ("B3", "AB12"): column letters, then a row number
// from 1. The origin says which column and row number "A1" stands for in
// the caller's counting: workbook cells count both from 0 (A1 is (0, 0)), a
// grid from 1 (A1 is (1, 1); its column 0 and row 0 are the fixed ones).
//
//     CellRef(27, 11, kSheetOrigin) == "AB12"
//     ParseCellRef("B3", kGridOrigin, col, row)   // col 2, row 3
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct TCellOrigin {
    int Col;
    int Row;
};
inline constexpr TCellOrigin kSheetOrigin{0, 0};
inline constexpr TCellOrigin kGridOrigin{1, 1};

// "AB12" for the cell; col and row at least the origin's.
std::string CellRef(int col, int row, TCellOrigin origin);
// Parses letters (either case) then a row from 1; false on other text or
// beyond maxCols columns / maxRows rows (counted from A and 1).
bool ParseCellRef(std::string_view ref, TCellOrigin origin, int& col, int& row, long maxCols = 16384,
                  long maxRows = 1048576);

}  // namespace platform
