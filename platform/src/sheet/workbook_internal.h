// Inside the workbook reader and writer: the two readers behind one
// interface and the messages they share (cell references: core/cellref.h,
// counted from kSheetOrigin).
#pragma once

#include "platform/core/cellref.h"
#include "platform/sheet/sheet.h"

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
};

std::unique_ptr<TWorkbookSource> OpenXlsx(const std::string& file);
std::unique_ptr<TWorkbookSource> OpenXls(const std::string& file);

// Writes the sheets under these names (valid and unique already) into a new
// workbook replacing file.
void WriteSheets(const std::string& file, const std::vector<const TSheetData*>& sheets,
                 const std::vector<std::string>& names);

[[noreturn]] void RaiseCorrupt(const std::string& file, const std::string& detail);
[[noreturn]] void RaiseNotWorkbook(const std::string& file);


// Reads a number as an Excel file writes it ("12", "-0.5", "1E+300");
// false when it is no finite number.
bool ParseXlsNumber(std::string_view text, double& value);

}  // namespace platform::workbook_detail
