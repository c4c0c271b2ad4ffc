// The workbook reader the import screens use: a workbook opened, its sheets
// listed, one sheet read and its cells addressed as the screens count them,
// (column, row) from (1, 1), as the texts a spreadsheet shows.
//
//     TXlsGrid xls;
//     xls.Open(file);               // .xlsx or .xls, by content
//     xls.OpenSheet(1);             // or by name
//     for (int r = 1; r <= xls.RowCount(); ++r) Use(xls.Cells(1, r));
//     xls.Close();
//
// A cell's text: the text, a number in its shortest exact form, a date cell
// as the short date text ("2024-01-31"), "" for an empty cell or one outside
// the sheet. It reads through the workbook layer (sheet/workbook.h), whose
// errors it raises as they are: a missing file, a file that is no workbook,
// a damaged one, one beyond the reading limits, a sheet that is not there.
#pragma once

#include <string>
#include <vector>

#include "platform/sheet/sheet.h"

namespace platform {

class TXlsGrid {
public:
    // Opens the workbook (its sheet names are read; no sheet yet), closing
    // the one open before.
    void Open(const std::string& file);
    void Close();
    bool Active() const { return !file_.empty(); }
    const std::string& FileName() const { return file_; }

    int SheetCount() const { return int(names_.size()); }
    const std::vector<std::string>& SheetNames() const { return names_; }

    // Reads a sheet: by index counted from 1, or by name (exact, else
    // ignoring ASCII case). Raises without an open workbook.
    void OpenSheet(int index);
    void OpenSheet(const std::string& name);
    const std::string& SheetName() const { return sheet_.Name; }

    // Of the open sheet (0 without one): up to its last non-empty row and column.
    int RowCount() const { return sheet_.RowCount(); }
    int ColCount() const { return sheet_.ColCount(); }
    std::string Cells(int col, int row) const;
    const TSheetCell& Cell(int col, int row) const;  // the value, from (1, 1)

private:
    void requireOpen() const;
    std::string file_;
    std::vector<std::string> names_;
    TSheetData sheet_;
};

}  // namespace platform
