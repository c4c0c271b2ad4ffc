/*
 * Handles codes whose levels have fixed widths: writes a provider's widths as text such as
 * "2|2|3", finds a code's parent from such text, and tests for letters and digits.
 */
#include "platform/data/codelevels.h"

#include <cctype>
#include <vector>

#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace platform {

std::string CodeStructureText(const TBaseDataProvider& provider) {
    std::string text;
    for (int width : provider.CodeStructure()) text += (text.empty() ? "" : "|") + std::to_string(width);
    return text;
}

// With levels "2|2|3", code "0102" matches at total length 4 and yields "01". A first-level code,
// a length that ends no level and malformed level text give an empty result alike.
std::string GetPrntStdCodeByCurCode(std::string_view code, std::string_view levels) {
    std::vector<size_t> widths;
    for (const std::string& part : SplitString(Trim(levels), '|')) {
        int n = 0;
        if (!TryStrToInt(Trim(part), n) || n < 1) return {};
        widths.push_back(size_t(n));
    }
    size_t length = 0, parent = 0;
    for (size_t width : widths) {
        parent = length;
        length += width;
        if (code.size() == length) return std::string(code.substr(0, parent));
    }
    return {};
}

// Empty text passes.
bool IsLettersAndDigits(std::string_view text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace platform
