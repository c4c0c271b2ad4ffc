// libFuzzer target for the reader of personnel data packages (SQLite or Jet
// files): any file is either opened or refused with EQELException; an opened
// package lists its tables and columns and reads every row, never holding a
// value above the value limit nor, in all, more than the package limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "platform/core/errors.h"
#include "platform/sql/packagefile.h"

namespace {

std::string Bracketed(const std::string& name) {
    std::string out = "[";
    for (char c : name) {
        if (c == ']') out += ']';
        out += c;
    }
    return out + "]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& file = k8fuzz::ScratchFile("package");
    if (!k8fuzz::WriteScratch(file, bytes, size)) return 0;
    try {
        auto package = platform::TPackageFile::Open(file);
        int64_t total = 0;
        for (const std::string& table : package->TableNames()) {
            const auto columns = package->ColumnNames(table);
            if (columns.empty()) continue;
            auto rs = package->Query("select * from " + Bracketed(table));
            for (int row = 0; row < rs->RecordCount(); ++row)
                for (int col = 0; col < rs->FieldCount(); ++col) {
                    const auto cell = rs->Cell(row, col);
                    if (int64_t(cell.Bytes.size()) > platform::TPackageFile::ValueLimit) std::abort();
                    total += int64_t(cell.Bytes.size());
                }
        }
        if (total > platform::TPackageFile::DataLimit) std::abort();
    } catch (const platform::EQELException&) {
        // refused with a clear error: fine
    }
    return 0;
}
