// Inside the workbook reader and writer: the two readers behind one
// interface and the messages they share (cell references: core/cellref.h,
// counted from kSheetOrigin).
#pragma once

#include "platform/core/cellref.h"
#include "platform/sheet/sheet.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::workbook_detail {

// An open workbook being read. Readers raise EQELException (through
// RaiseCorrupt) on anything they cannot read.
class TWorkbookSource {
public:
    virtual ~TWorkbookSource() = default;
    virtual const std::vector<std::string>& SheetNames() const = 0;
    // The sheet at index (checked by the caller), its Name filled in.
    virtual TSheetData ReadSheet(int index) = 0;
    // The number formats of the sheet's cells that have one other than
    // General, by cell reference ("B2"); none for a reader that cannot tell.
    virtual std::map<std::string, std::string> NumberFormats(int) { return {}; }
};

std::unique_ptr<TWorkbookSource> OpenXlsx(const std::string& file);
std::unique_ptr<TWorkbookSource> OpenXls(const std::string& file);

// Writes the sheets under these names (valid and unique already) into a new
// workbook replacing file.
void WriteSheets(const std::string& file, const std::vector<const TSheetData*>& sheets,
                 const std::vector<std::string>& names);

// What one workbook may hold when read: a part's size once unpacked, the
// cells of a sheet, the entries of the shared-string table (its XML at most
// four elements an entry on average, counted before it is parsed), and the
// bytes of text the shared strings hold and a sheet's cells hold (a cell
// using a shared string holds a copy). A file beyond any is refused, so a
// small file cannot unpack into gigabytes. Tests lower them.
struct TReadLimits {
    std::size_t PartBytes = std::size_t(256) << 20;
    std::size_t SheetCells = 4000000;
    std::size_t SharedStrings = 1000000;
    std::size_t TextBytes = std::size_t(128) << 20;
};
// "4096 字节", "256 MB": a limit in bytes as the messages give it.
std::string ByteSizeText(std::size_t bytes);
TReadLimits& ReadLimits();
[[noreturn]] void RaiseTooLarge(const std::string& file, const std::string& detail);

[[noreturn]] void RaiseCorrupt(const std::string& file, const std::string& detail);
[[noreturn]] void RaiseNotWorkbook(const std::string& file);


// Reads a number as an Excel file writes it ("12", "-0.5", "1E+300");
// false when it is no finite number.
bool ParseXlsNumber(std::string_view text, double& value);

}  // namespace platform::workbook_detail
