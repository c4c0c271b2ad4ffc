// What the two payment plan screens share about their grids: amounts shown
// as amount texts and read back (a text that is no number reads as 0), the
// "付清" check cells, column sums, the service's failing-row marker, and
// the grid's print, preview and export.
//
//     grid.SetCells(14, 2, PlanAmountText(1234.5));   // "1,234.50"
//     PlanCellValue(grid, 14, 2);                     // 1234.5
//     ErrorRowOfMessage("x_ErrorRowCount_3_ErrorRowCount_y");  // 3
#pragma once

#include <optional>
#include <string>

#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8QAlysPrinter;
}

namespace payables_client {

// The text of a checked check cell ("" unchecked).
inline constexpr const char* kPlanTick = "√";
// Background of the editable plan cells.
inline constexpr platform::TColor kPlanCellColor = 0xC0DCC0;

// The value as the amount text of a cell (two decimals).
std::string PlanAmountText(double value);
// Whether the cell holds a valid number.
bool PlanCellIsNumber(const platform::TK8GridView& grid, int col, int row);
// The cell's number; 0 when it holds no valid number.
double PlanCellValue(const platform::TK8GridView& grid, int col, int row);
bool PlanCellChecked(const platform::TK8GridView& grid, int col, int row);
// Writes the check through the grid's change callbacks.
void SetPlanCellChecked(platform::TK8GridView& grid, int col, int row, bool checked);
// The sum of the valid numbers of the column over rows first..last.
double SumPlanColumn(const platform::TK8GridView& grid, int col, int first, int last);
// Whether two amounts differ by a cent or more, as money.
bool PlanAmountsDiffer(double a, double b);

// The value rounded to two decimals (half to even, as the run time rounds).
double PlanRound2(double value);
// The field of a plan answer, or a clear error naming the list and the field.
platform::TQELRecordSetField PlanAnswerField(const platform::IQELRecordSet& rs, const char* name, const char* list);

// Resizes a plan grid to rows (the header rows, the data rows and the
// totals row): the old totals row, when it becomes a data row, is no
// longer read-only.
void ResizePlanGrid(platform::TK8GridView& grid, int rows);

// Writes the totals row's plan and balance cells: the sums of the data
// rows (2 .. row count - 2); nothing on a grid without data rows.
void WritePlanTotals(platform::TK8GridView& grid, int planCol, int balanceCol);

// The column widths of a plan grid kept per user under the key.
void LoadPlanColumnWidths(platform::TK8GridView& grid, const std::string& key);
void StorePlanColumnWidths(const platform::TK8GridView& grid, const std::string& key);

// Sets a screen's flag for its life and puts the old value back, also when
// an exception passes (the screen's own grid writes, deferred totals).
class TPlanFlagScope {
public:
    explicit TPlanFlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~TPlanFlagScope() { flag_ = old_; }
    TPlanFlagScope(const TPlanFlagScope&) = delete;
    TPlanFlagScope& operator=(const TPlanFlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// The plan row the payables service names in a failed save's message: the
// text behind the first "_ErrorRowCount_" up to the next one, when it is
// a whole number; nothing otherwise.
std::optional<int> ErrorRowOfMessage(const std::string& message);
// Whether the message carries the marker at all.
bool HasErrorRowMarker(const std::string& message);

// Prints (print) or previews the grid with the plan screens' page: the
// title, the unit line, page number, date and the current user.
void PrintPlanGrid(const platform::TK8GridView& grid, const std::string& title, const std::string& unitName,
                   const std::string& user, bool print);
// Asks for a workbook file and saves the grid into it.
void ExportPlanGrid(const platform::TK8GridView& grid);

// Commits a cell edit in progress (an in-place editor's text goes into the cell).
void StopPlanEditing(platform::TK8GridView& grid);

// The space key on a check cell of a data row toggles it.
void TogglePlanCheckOnSpace(platform::TK8GridView& grid, int checkCol, uint16_t key);

}  // namespace payables_client
