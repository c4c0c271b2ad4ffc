// libFuzzer target for the workbook readers (.xlsx and .xls): any file is
// either read or refused with EQELException; what is read stays within the
// read limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/sheet/workbook.h"

namespace {

const std::string& ScratchFile() {
    static const std::string file = [] {
        char name[] = "/tmp/k8fuzz-workbook-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& file = ScratchFile();
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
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
