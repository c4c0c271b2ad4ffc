// libFuzzer target for the text formats read from outside: number pictures
// (FormatFloat, FormatCurr), format strings (Format), and texts read as
// numbers, amounts, dates and GUIDs. Any input must either give a text or
// raise the platform's conversion error; nothing may read past its input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platcore.h"

namespace {

double ValueOf(std::string_view& data) {
    double v = 0;
    if (data.size() >= sizeof v) {
        std::memcpy(&v, data.data(), sizeof v);
        data.remove_prefix(sizeof v);
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = bytes[0];
    std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    try {
        switch (mode % 4) {
            case 0: {
                const double value = ValueOf(data);
                platform::FormatFloat(data, value);
                platform::FormatFloat(data, std::trunc(value));  // the whole-number path, any magnitude
                break;
            }
            case 1: {
                double raw = ValueOf(data);
                const int64_t cents = raw == raw && raw < 9e18 && raw > -9e18 ? static_cast<int64_t>(raw) : 0;
                platform::FormatCurr(data, platform::Currency::FromRaw(cents));
                break;
            }
            case 2: {
                const double value = ValueOf(data);
                platform::Format(data, {value, 42, "文本", platform::Currency::FromRaw(12345), -7LL, 3u});
                break;
            }
            case 3: {
                const std::string text(data);
                double d = 0;
                int i = 0;
                int64_t l = 0;
                platform::TDateTime dt = 0;
                platform::TGUID g;
                platform::TryStrToFloat(text, d);
                platform::TryStrToInt(text, i);
                platform::TryStrToInt64(text, l);
                platform::TryStrToDate(text, dt);
                platform::TryStrToDateTime(text, dt);
                platform::TryStringToGUID(text, g);
                try {
                    platform::StrToCurr(text);
                } catch (const platform::EConvertError&) {
                }
                break;
            }
        }
    } catch (const platform::EConvertError&) {
        // refused with a clear error: fine
    }
    return 0;
}
