/*
 * Treats a plan grid's cell texts as the store of its figures: amounts are written as formatted
 * text, read back through PlanCellValue, and summed or compared as Currency. Rows 0 and 1 are
 * taken as headers and the last row as totals, so data runs from row 2 to RowCount() - 2;
 * resizing, totalling and the space key all depend on that layout. Around this sit the reading of
 * the failing row from a service message, the storage of column widths, and printing and export,
 * which both go through GridToSheet.
 */
#include "K8_Util_Payable_PlanGrid.h"

#include <cstdlib>

#include "platform/core/money.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/core/format.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/sheet/workbook.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

namespace {
constexpr const char* kErrorRowMarker = "_ErrorRowCount_";
}

std::string PlanAmountText(double value) { return platform::FormatOperationStr(platform::FloatToStr(value), 2); }

bool PlanCellIsNumber(const platform::TK8GridView& grid, int col, int row) {
    return platform::IsValidNumberStr(grid.Cells(col, row));
}

double PlanCellValue(const platform::TK8GridView& grid, int col, int row) {
    const std::string text = grid.Cells(col, row);
    if (!platform::IsValidNumberStr(text)) return 0;
    // strtod stops at the first character it cannot read, so "1,234.50" passed directly would give
    // 1; FormatFloatStr has to bring the text into plain form first.
    return std::strtod(platform::FormatFloatStr(text).c_str(), nullptr);
}

bool PlanCellChecked(const platform::TK8GridView& grid, int col, int row) { return grid.Cells(col, row) == kPlanTick; }

void SetPlanCellChecked(platform::TK8GridView& grid, int col, int row, bool checked) {
    grid.SetCells(col, row, checked ? kPlanTick : "");
}

double SumPlanColumn(const platform::TK8GridView& grid, int col, int first, int last) {
    platform::Currency sum;
    // Adding as Currency keeps binary fractions from piling up over many rows. A range with first
    // above last adds nothing and gives 0.
    for (int row = first; row <= last; ++row) sum += platform::MoneyOf(PlanCellValue(grid, col, row));
    return sum.ToDouble();
}

bool PlanAmountsDiffer(double a, double b) {
    const platform::Currency gap = platform::MoneyOf(a) - platform::MoneyOf(b), cent = platform::StrToCurr("0.01");
    // Both signs are tested because the gap may go either way: 10.00 against 10.01 gives -0.01,
    // which only the second test catches.
    return gap >= cent || -gap >= cent;
}

double PlanRound2(double value) { return platform::RoundTo(value, -2); }

platform::TQELRecordSetField PlanAnswerField(const platform::IQELRecordSet& rs, const char* name, const char* list) {
    const int index = rs->FindField(name);
    if (index < 0) throw platform::EQELException(std::string(list) + "的查询结果缺少字段“" + name + "”。");
    return rs->Fields(index);
}

void ResizePlanGrid(platform::TK8GridView& grid, int rows) {
    // Must be read before SetRowCount, which moves the last row. Growing from 5 to 8 rows turns
    // old totals row 4 into a data row, since the new totals row is 7.
    const int oldTotals = grid.RowCount() - 1;
    grid.SetRowCount(rows);
    // Nothing to unlock when the old grid had no row below its headers, or when the old totals row
    // is still the last row or has been cut off.
    if (oldTotals < 2 || oldTotals >= rows - 1) return;
    for (int col = 0; col < grid.ColCount(); ++col)
        if (grid.CellProp(col, oldTotals).ReadOnly) grid.Cell(col, oldTotals).ReadOnly = false;
}

void WritePlanTotals(platform::TK8GridView& grid, int planCol, int balanceCol) {
    const int totals = grid.RowCount() - 1;
    // Two header rows and a totals row make 3, so 4 is the smallest count with a data row.
    if (grid.RowCount() < 4) return;
    // The sum ends at totals - 1, so a total written earlier is not added in again on the next
    // call.
    grid.SetCells(planCol, totals, PlanAmountText(SumPlanColumn(grid, planCol, 2, totals - 1)));
    grid.SetCells(balanceCol, totals, PlanAmountText(SumPlanColumn(grid, balanceCol, 2, totals - 1)));
}

void LoadPlanColumnWidths(platform::TK8GridView& grid, const std::string& key) {
    platform::GridInfoStorage(key, platform::CurrentUIContext().GetAppOptInfoProvider()).LoadFromStore(grid);
}

void StorePlanColumnWidths(const platform::TK8GridView& grid, const std::string& key) {
    platform::GridInfoStorage(key, platform::CurrentUIContext().GetAppOptInfoProvider()).SaveToStore(grid);
}

bool HasErrorRowMarker(const std::string& message) { return message.find(kErrorRowMarker) != std::string::npos; }

std::optional<int> ErrorRowOfMessage(const std::string& message) {
    const size_t marker = message.find(kErrorRowMarker);
    if (marker == std::string::npos) return std::nullopt;
    std::string kept = message.substr(marker + std::string(kErrorRowMarker).size());
    const size_t next = kept.find(kErrorRowMarker);
    if (next != std::string::npos) kept.erase(next);
    // Nine characters at most keep the number inside a 32-bit int, so atoi below cannot overflow.
    if (kept.empty() || kept.size() > 9) return std::nullopt;
    size_t i = (kept[0] == '-' || kept[0] == '+') ? 1 : 0;
    // A sign with no digit after it is not a number.
    if (i == kept.size()) return std::nullopt;
    for (; i < kept.size(); ++i)
        if (kept[i] < '0' || kept[i] > '9') return std::nullopt;
    return std::atoi(kept.c_str());
}

void PrintPlanGrid(const platform::TK8GridView& grid, const std::string& title, const std::string& unitName,
                   const std::string& user, bool print) {
    platform::TK8QAlysPrinter printer(platform::GridToSheet(grid));
    printer.SetFillNull(false);
    // The callback holds title, unitName and user by reference, so it may run only while this
    // function does. It has to be set before either print call below.
    printer.OnPreparePrint = [&](platform::TK8QAlysPrinter& p) {
        p.PageInfo.SetOrientation(platform::poLandscape);
        p.AddAppendString(title, 1, 18, true);
        p.AddAppendString("单位:" + unitName, 3);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
        p.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
        p.AddAppendString("制表人：" + user, 6);
    };
    if (print)
        printer.GridPrintNoSetUp();
    else
        printer.GridPrintView();
}

void ExportPlanGrid(const platform::TK8GridView& grid) {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    if (!dialog.Execute()) return;
    platform::SaveToXls(platform::GridToSheet(grid), dialog.FileName);
}

void StopPlanEditing(platform::TK8GridView& grid) {
    if (platform::TGridInplaceEditor* editor = grid.ActiveEditor(); editor && editor->Editing()) editor->Commit();
}

void TogglePlanCheckOnSpace(platform::TK8GridView& grid, int checkCol, uint16_t key) {
    const int row = grid.Row();
    if (key != ' ' || grid.Col() != checkCol || row < 2 || row > grid.RowCount() - 2) return;
    if (!grid.CanEdit(checkCol, row)) return;
    SetPlanCellChecked(grid, checkCol, row, !PlanCellChecked(grid, checkCol, row));
}

}  // namespace payables_client
