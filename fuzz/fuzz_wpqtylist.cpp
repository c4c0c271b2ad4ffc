// libFuzzer target for the reader of pasted goods quantity lists: any bytes
// are read without a fault; lines are numbered from 1 without gaps; a line
// read whole has a code of digits only and a finite quantity and amount not
// below 0; the text reported of a line is a piece of the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "K8_BillModel_JXC_KC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    int expected = 0;
    stock_client::ReadWPQtyList(text, [&](const stock_client::TK8JXCWPQtyLine& line) {
        if (line.Line != ++expected) std::abort();
        if (!line.Text.empty() && text.find(line.Text) == std::string_view::npos) std::abort();
        if (!line.Ok) {
            if (line.Reason.empty()) std::abort();
            return;
        }
        if (line.Code.empty()) std::abort();
        for (char c : line.Code)
            if (c < '0' || c > '9') std::abort();
        if (!std::isfinite(line.Qty) || !std::isfinite(line.Money) || line.Qty < 0 || line.Money < 0) std::abort();
    });
    return 0;
}
