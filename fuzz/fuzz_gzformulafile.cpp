// libFuzzer target for the payroll formula file: any text splits into lines
// and fields without a fault, and any five texts written as an item line
// read back unchanged from a file of several lines (the formulas may hold
// separators, quotes and line breaks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "K8_Frame_GzXmList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace payroll_client;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    // The text as a file.
    size_t total = 0;
    for (const std::string& line : GzSplitFormulaText(text)) {
        total += line.size();
        GzSplitFormulaLine(line);
    }
    if (total > size) std::abort();
    // The text as five fields (split at NUL bytes), written between two plain lines.
    TGzFormulaFields fields;
    size_t at = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t end = i + 1 < fields.size() ? text.find('\0', at) : std::string::npos;
        fields[i] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    const TGzFormulaFields plain = {"基本工资", "[基本工资]", "P.F1", "", ""};
    const std::string file = "在职人员;2026-03-31\r\n" + GzFormulaLine(fields) + "\r\n" + GzFormulaLine(plain) + "\r\n";
    const auto lines = GzSplitFormulaText(file);
    if (lines.size() != 3) std::abort();
    if (GzSplitFormulaLine(lines[1]) != fields) std::abort();
    if (GzSplitFormulaLine(lines[2]) != plain) std::abort();
    return 0;
}
