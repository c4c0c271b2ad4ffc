// Grids and workbooks: a grid's cells as a cell table (sheet.h) and back,
// so a grid exports to a workbook and a workbook reads into a grid.
//
// Every cell of the grid travels, fixed rows and columns included, at its
// own position; a cell holding a numeric typed value travels as a number,
// every other non-empty cell as its text.
#pragma once

#include <string>

#include "platform/sheet/sheet.h"

namespace platform {

class TK8GridView;

// The grid's cells; hidden rows are left out when visibleOnly.
TSheetData GridToSheet(const TK8GridView& grid, bool visibleOnly = false);
// Sizes the grid to the sheet (its fixed rows and columns stay, within the
// new size) and fills every cell: numbers as typed values, texts as texts.
void SheetToGrid(const TSheetData& sheet, TK8GridView& grid);

// Exports the grid's visible rows as a sheet of the workbook file (added
// when the file exists); answers the sheet's name.
std::string SaveGridToXls(const TK8GridView& grid, const std::string& file, const std::string& sheetName = "");
// Reads sheet index of a workbook (.xlsx or .xls) into the grid.
void LoadGridFromWorkbook(TK8GridView& grid, const std::string& file, int index = 0);

// The grid's visible rows as a text file: one line a row ending CR LF, the
// cells separated by the separator, in GBK, written whole or not at all.
// Tabs and line breaks inside a cell become blanks so a row stays one line.
void SaveGridToText(const TK8GridView& grid, const std::string& file, char separator = '\t');
// The text-export guide: asks for the file ("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*")
// and writes it by SaveGridToText; answers whether a file was written.
bool TextExportGuide(const TK8GridView& grid);

}  // namespace platform
