#include "platform/core/moneywords.h"

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr const char* kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr const char* kPlaces[] = {"", "拾", "佰", "仟"};
constexpr const char* kSections[] = {"", "万", "亿", "万亿"};

// A section of four digits (1..9999) in words; a zero between digits is
// said once, leading and trailing zeros are not said.
std::string SectionWords(int section) {
    std::string out;
    bool zero = false;
    for (int place = 3; place >= 0; --place) {
        int divisor = 1;
        for (int i = 0; i < place; ++i) divisor *= 10;
        const int digit = section / divisor % 10;
        if (digit == 0) {
            zero = !out.empty();
            continue;
        }
        if (zero) out += kDigits[0];
        zero = false;
        out += kDigits[digit];
        out += kPlaces[place];
    }
    return out;
}

std::string YuanWords(uint64_t yuan) {
    if (yuan == 0) return "";
    int sections[4] = {};
    int count = 0;
    for (uint64_t v = yuan; v > 0 && count < 4; v /= 10000) sections[count++] = int(v % 10000);
    std::string out;
    bool pendingZero = false;
    for (int s = count - 1; s >= 0; --s) {
        if (sections[s] == 0) {
            pendingZero = !out.empty();
            continue;
        }
        // A gap of zeros before this section (a whole empty section, or a
        // section below a thousand after a higher one) is said as one 零.
        if (!out.empty() && (pendingZero || sections[s] < 1000)) out += kDigits[0];
        pendingZero = false;
        out += SectionWords(sections[s]);
        out += kSections[s];
    }
    return out;
}

}  // namespace

std::string FloatToChineseMoneyStr(double amount) {
    if (!std::isfinite(amount)) return "";
    const bool negative = amount < 0;
    const double cents = std::floor(std::fabs(amount) * 100 + 0.5);
    if (cents >= 1e18) return "";
    const auto total = uint64_t(cents);
    const uint64_t yuan = total / 100;
    const int jiao = int(total / 10 % 10), fen = int(total % 10);
    std::string out = negative && total > 0 ? "负" : "";
    if (total == 0) return "零元整";
    const std::string words = YuanWords(yuan);
    if (!words.empty()) out += words + "元";
    if (jiao == 0 && fen == 0) return out + "整";
    if (jiao != 0) {
        out += kDigits[jiao];
        out += "角";
    } else if (!words.empty()) {
        out += kDigits[0];
    }
    if (fen == 0) return out + "整";
    out += kDigits[fen];
    out += "分";
    return out;
}

}  // namespace platform
