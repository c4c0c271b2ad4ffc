/*
 * Keeps one loaded sheet of a workbook and serves it by one-based sheet, column and row numbers,
 * shifted to the zero-based ones the reader uses. Open fetches the sheet names; OpenSheet must
 * follow it before Cell finds any data.
 */
#include "platform/sheet/xlsgrid.h"

#include "platform/core/errors.h"
#include "platform/sheet/workbook.h"

namespace platform {

void TXlsGrid::Open(const std::string& file) {
    Close();
    names_ = WorkbookSheetNames(file);
    file_ = file;
}

void TXlsGrid::Close() {
    file_.clear();
    names_.clear();
    sheet_ = TSheetData();
}

void TXlsGrid::requireOpen() const {
    if (!Active()) throw EQELException("没有打开的Excel工作簿。");
}

void TXlsGrid::OpenSheet(int index) {
    requireOpen();
    sheet_ = ReadWorkbookSheet(file_, index - 1);
}

void TXlsGrid::OpenSheet(const std::string& name) {
    requireOpen();
    sheet_ = ReadWorkbookSheetByName(file_, name);
}

const TSheetCell& TXlsGrid::Cell(int col, int row) const {
    // Static because the method returns a reference, so the empty cell for positions below 1 must
    // outlive the call.
    static const TSheetCell kNone{};
    if (col < 1 || row < 1) return kNone;
    return sheet_.Cell(col - 1, row - 1);
}

std::string TXlsGrid::Cells(int col, int row) const { return Cell(col, row).DisplayText(); }

}  // namespace platform
