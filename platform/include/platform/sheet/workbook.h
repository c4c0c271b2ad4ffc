// Workbooks: grid export to Excel files and reading Excel files into cell
// tables.
//
// Writing always produces an Office Open XML workbook (.xlsx content, also
// when the file name ends in ".xls", as the export dialogs suggest): one
// worksheet per TSheetData, the captions (when the sheet has any) in bold
// as the first row, then the cells; texts are written as texts and numbers
// as numbers, both exactly (a number reads back as the same double), dates
// as numbers in a date format ("yyyy-mm-dd", with a time of day
// "yyyy-mm-dd hh:mm:ss"). Files
// are written to a temporary name beside the target and renamed into place,
// so a failed export leaves the old file as it was.
//
// Reading recognises the format by content, not by extension: .xlsx
// workbooks and the older binary .xls workbooks. A cell reads back as a text
// (shared, inline or formula-result strings; Booleans as "TRUE"/"FALSE";
// error values such as "#DIV/0!") or as a number (plain numbers, and dates
// and times as their serial day numbers, the same as TDateTime), or empty.
// A number is marked as a date (TSheetCell::Date) when the workbook says so:
// an .xlsx cell of type "d" or whose style's number format is a date or time
// format (a built-in one, or a format code with date or time letters), an
// .xls cell that freexl reads as a date, date-time or time.
// The sheet read is as large as its last non-empty row and column.
//
// Failures raise EQELException with a message for the user: a missing file,
// a file that is not a workbook, a corrupt workbook, a workbook that would
// unpack beyond the reading limits (a part's size, a sheet's cells, the
// shared-string table's entries, the texts read), a sheet that is not
// there, or an export the format cannot hold (over 1048576 rows or 16384
// columns, a text over 32767 characters, a number that is not finite, a text
// that is not valid UTF-8). Nothing half-read is returned and nothing
// half-written is left behind.
#pragma once

#include "platform/sheet/sheet.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// Excel's limits of a worksheet.
inline constexpr int kXlsMaxRows = 1048576;
inline constexpr int kXlsMaxCols = 16384;
inline constexpr int kXlsMaxTextLength = 32767;  // characters
inline constexpr int kXlsMaxSheetName = 31;      // characters

// Writes a new workbook holding these sheets in order, replacing the file.
// Sheet names come from TSheetData::Name, made valid for Excel (characters
// []:*?/\ become "_", at most 31 characters, never empty, unique ignoring
// case, see ValidSheetName). A list without sheets writes one empty sheet.
void WriteWorkbook(const std::string& file, const std::vector<TSheetData>& sheets);

// Grid export: writes one sheet named sheetName (when empty: sheet.Name,
// when that is empty too: "Sheet<n>"). When the file exists its sheets are
// read and the workbook is written again with this sheet added at the end,
// so repeated exports to one file collect their sheets; a name already in
// the workbook gets a suffix "(2)", "(3)", .... Cell values of the earlier
// sheets are kept exactly; their formatting (widths, fonts, merges) is not.
// An existing file that cannot be read as a workbook raises and stays as it
// was. Answers the name the sheet received.
std::string SaveToXls(const TSheetData& sheet, const std::string& file, const std::string& sheetName = "");

// A sheet as CSV text (RFC 4180): UTF-8 with a byte-order mark, the
// captions (when the sheet has them) as the first record, fields separated
// by commas and records by CR LF; a field holding a comma, a quote, a line
// break or leading or trailing blanks is quoted, its quotes doubled. Numbers
// are written plainly (no thousand separators), in the decimals of their
// column's format ("#,##0.00": two), dates as their short date text.
std::string SheetToCsv(const TSheetData& sheet);
// Writes SheetToCsv whole, replacing the file.
void WriteCsvFile(const TSheetData& sheet, const std::string& file);

// The name a sheet would receive among the names taken (compared ignoring
// ASCII case): forbidden characters replaced, cut to 31 characters, made
// unique with "(2)", "(3)", ...; an empty name becomes "Sheet<n>".
std::string ValidSheetName(const std::string& wanted, const std::vector<std::string>& taken);

// The names of the workbook's sheets, in order.
std::vector<std::string> WorkbookSheetNames(const std::string& file);

// One sheet by 0-based index, or by name (exact, else ignoring ASCII case).
// With captionRow the first row becomes the captions (texts as shown) and
// the cells start with the second row. The result's Name is the sheet name.
TSheetData ReadWorkbookSheet(const std::string& file, int index, bool captionRow = false);
TSheetData ReadWorkbookSheetByName(const std::string& file, const std::string& sheetName, bool captionRow = false);

// Every sheet, in order (no caption rows).
std::vector<TSheetData> ReadWorkbook(const std::string& file);

// The number formats of a sheet's cells (0-based index) other than General,
// by cell reference: {"B2": "#,##0.00"}. An .xls workbook answers none.
std::map<std::string, std::string> WorkbookNumberFormats(const std::string& file, int index);

}  // namespace platform
