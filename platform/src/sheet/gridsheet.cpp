/*
 * Moves data between a grid and a sheet, a workbook file or a text file. Workbook saving and
 * loading both go through TSheetData, while the text export reads the grid's displayed text
 * directly. Both exports to file leave out hidden rows.
 */
#include "platform/sheet/gridsheet.h"

#include <algorithm>

#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/workbook.h"

namespace platform {

TSheetData GridToSheet(const TK8GridView& grid, bool visibleOnly) {
    TSheetData sheet;
    int outRow = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (visibleOnly && !grid.RowVisible(row)) continue;
        for (int col = 0; col < grid.ColCount(); ++col) {
            const Variant value = grid.CellValue(col, row);
            // Numbers keep their value; everything else is stored as the text the grid shows.
            if (value.IsNumeric())
                sheet.SetNumber(col, outRow, value.AsDouble());
            else
                sheet.SetText(col, outRow, grid.Cells(col, row));
        }
        // Advances for copied rows alone, so hidden rows leave no gap: visible rows 0 and 2 become
        // 0 and 1.
        ++outRow;
    }
    return sheet;
}

void SheetToGrid(const TSheetData& sheet, TK8GridView& grid) {
    // Needed because empty sheet cells are not written below and would otherwise keep old content.
    grid.ClearCells();
    // A small sheet must not shrink the grid below its fixed columns and rows.
    grid.SetColCount(std::max(sheet.ColCount(), grid.FixedCols()));
    grid.SetRowCount(std::max(sheet.RowCount(), grid.FixedRows()));
    for (int row = 0; row < sheet.RowCount(); ++row)
        for (int col = 0; col < sheet.ColCount(); ++col) {
            const TSheetCell& cell = sheet.Cell(col, row);
            if (cell.IsNumber())
                grid.SetCellValue(col, row, Variant(cell.Number));
            else if (cell.IsText())
                grid.SetCells(col, row, cell.Text);
        }
}

std::string SaveGridToXls(const TK8GridView& grid, const std::string& file, const std::string& sheetName) {
    return SaveToXls(GridToSheet(grid, true), file, sheetName);
}

void LoadGridFromWorkbook(TK8GridView& grid, const std::string& file, int index) {
    SheetToGrid(ReadWorkbookSheet(file, index), grid);
}

}  // namespace platform

namespace platform {

void SaveGridToText(const TK8GridView& grid, const std::string& file, char separator) {
    std::string out;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!grid.RowVisible(row)) continue;
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (col > 0) out += separator;
            std::string cell = grid.Cells(col, row);
            // There is no quoting, so tabs, line ends and the separator inside a cell become
            // blanks to keep rows and columns aligned.
            for (char& c : cell)
                if (c == '\t' || c == '\r' || c == '\n' || c == separator) c = ' ';
            out += cell;
        }
        out += "\r\n";
    }
    WriteFileReplacing(file, toGbk(out));
}

bool TextExportGuide(const TK8GridView& grid) {
    TSaveDialog dialog;
    dialog.Filter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";
    dialog.DefaultExt = "txt";
    dialog.Options = ofOverwritePrompt | ofPathMustExist;
    if (!dialog.Execute()) return false;
    SaveGridToText(grid, dialog.FileName);
    return true;
}

}  // namespace platform
