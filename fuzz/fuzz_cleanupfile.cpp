// The clean-up result file reader: any bytes are split into sections and
// checked fields, or refused with a message; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "K8_Frame_YS_XMQLJGImppas.h"
#include "K8_Util_BMYSExchange.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> fields = {"ysnf", "xmdm", "km", "xmmc", "xmpx", "jys"};
    static const std::vector<std::string> numeric = {"ysnf", "xmpx", "jys"};
    try {
        const std::string text = platform::fromGbk(std::string(reinterpret_cast<const char*>(data), size));
        auto sections = treasury_client::SplitCleanupSections(text);
        for (const auto& line : sections[1]) {
            try {
                treasury_client::CheckNumericFields(fields, treasury_client::SplitFields(line), numeric, line);
            } catch (const platform::EQELException&) {
            }
        }
        if (!sections[3].empty() && treasury_client::SplitFields(sections[3].back()).size() != 6) __builtin_trap();
    } catch (const platform::EQELException&) {
    }
    return 0;
}
