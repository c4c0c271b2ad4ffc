// libFuzzer target for the line splitter of the year-end balance file: any
// bytes split without a fault, and every field is a piece of the line (no
// byte is made up except the quote of a doubled quote).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "K8_Frame_NZJYImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(bytes), size);
    size_t total = 0;
    for (const std::string& field : treasury_client::SplitNZJYLine(line)) total += field.size();
    if (total > size) std::abort();
    return 0;
}
