// libFuzzer target for the workbook readers (.xlsx and .xls): any file is
// either read or refused with EQELException; what is read stays within the
// read limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzScratch.h"
#include "platform/core/errors.h"
#include "platform/sheet/workbook.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& file = k8fuzz::ScratchFile("input");
    if (!k8fuzz::WriteScratch(file, bytes, size)) return 0;
    try {
        for (const auto& sheet : platform::ReadWorkbook(file)) {
            for (int r = 0; r < sheet.RowCount() && r < 64; ++r)
                for (int c = 0; c < sheet.ColCount() && c < 64; ++c) sheet.CellText(c, r);
        }
        platform::ReadWorkbookSheet(file, 0, true);
    } catch (const platform::EQELException&) {
        // refused with a clear error: fine
    }
    return 0;
}
