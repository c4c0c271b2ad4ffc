#include "platform/core/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a number: every text and every rounding of this unit
// works on them, so doubles and currencies share one set of rules.
// ---------------------------------------------------------------------------

enum class Tie { AwayFromZero, ToEven };

constexpr int kNoLimit = INT_MAX / 4;
constexpr int kDoublePrecision = 18;  // significant digits a double is shown with at most
constexpr int kExactPrecision = 40;   // currencies and integers: all their digits

struct Decimal {
    bool negative = false;
    std::string digits;   // significant digits without leading or trailing zeros; empty for zero
    int exponent = 0;     // value = 0.digits x 10^exponent
    bool binary = false;  // the expansion of a double: rounding starts from the digits it shows

    bool zero() const { return digits.empty(); }
    int precisionCap() const { return binary ? kDoublePrecision : kExactPrecision; }
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d = Decimal{};
}

// The decimal expansion of a finite double, to 40 significant digits (far
// beyond the 17 that tell doubles apart, so ties are seen as what they are).
Decimal exactDecimal(double v) {
    Decimal d;
    if (v == 0) return d;
    d.negative = v < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 39);
    const char* p = buf;
    d.digits.push_back(*p++);
    ++p;  // the point
    while (p < res.ptr && *p != 'e') d.digits.push_back(*p++);
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, e);
    d.exponent = e + 1;
    d.binary = true;
    stripTrailingZeros(d);
    return d;
}

Decimal unsignedDecimal(std::uint64_t magnitude, bool negative, int decimals) {
    Decimal d;
    if (magnitude == 0) return d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.exponent = static_cast<int>(d.digits.size()) - decimals;
    stripTrailingZeros(d);
    return d;
}

Decimal integerDecimal(std::int64_t v, int decimals = 0) {
    const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return unsignedDecimal(mag, v < 0, decimals);
}

Decimal currencyDecimal(Currency c) { return integerDecimal(c.Value, 4); }

// Keeps `keep` significant digits of the digits as they are.
Decimal cut(Decimal d, int keep, Tie tie) {
    d.binary = false;
    if (d.zero() || keep >= static_cast<int>(d.digits.size())) return d;
    if (keep < 0) return Decimal{};
    const auto k = static_cast<std::size_t>(keep);
    const char first = d.digits[k];
    bool up;
    if (tie == Tie::AwayFromZero) {
        up = first >= '5';
    } else {
        const bool beyondHalf = d.digits.size() > k + 1;  // trailing zeros are stripped: any further digit is not 0
        const bool odd = k > 0 && (d.digits[k - 1] - '0') % 2 == 1;
        up = first > '5' || (first == '5' && (beyondHalf || odd));
    }
    d.digits.resize(k);
    if (up) {
        std::size_t i = k;
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` significant digits. A double counts as the decimal number it
// shows: its expansion is first cut to 15 significant digits (to as many as
// asked, up to 17, when more are asked), so 2.675, stored as 2.67499999...,
// rounds as the tie it was typed as.
Decimal roundToDigits(const Decimal& d, int keep, Tie tie) {
    if (d.binary) return cut(cut(d, std::clamp(keep, 15, 17), Tie::AwayFromZero), keep, tie);
    return cut(d, keep, tie);
}

// At most `precision` significant digits and at most `decimals` decimals
// (a negative count rounds to tens, hundreds, ...).
Decimal roundAt(const Decimal& d, int precision, int decimals, Tie tie) {
    return roundToDigits(d, std::min(precision, d.exponent + decimals), tie);
}

double toDouble(const Decimal& d) {
    if (d.zero()) return 0.0;
    const std::string s = fmt::format("{}0.{}e{}", d.negative ? "-" : "", d.digits, d.exponent);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// ---------------------------------------------------------------------------
// Texts of decimals
// ---------------------------------------------------------------------------

std::string signOf(const Decimal& d) { return d.negative && !d.zero() ? "-" : ""; }

std::string integerDigits(const Decimal& d) {
    if (d.exponent <= 0) return {};
    const auto e = static_cast<std::size_t>(d.exponent);
    std::string s = d.digits.substr(0, e);
    s.append(e - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d) {
    if (d.exponent >= static_cast<int>(d.digits.size())) return {};
    if (d.exponent >= 0) return d.digits.substr(static_cast<std::size_t>(d.exponent));
    return std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
}

void insertThousands(std::string& digits) {
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), 1, ',');
}

std::string exponentText(int e, int minDigits, bool plusSign) {
    std::string s = std::to_string(std::abs(e));
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<std::size_t>(minDigits) - s.size(), '0');
    return (e < 0 ? "-" : (plusSign ? "+" : "")) + s;
}

std::string formatGeneral(const Decimal& d, int precision, int expDigits) {
    if (d.zero()) return "0";
    std::string out = signOf(d);
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        return out + "E" + exponentText(d.exponent - 1, expDigits, false);
    }
    const std::string i = integerDigits(d), f = fractionDigits(d);
    out += i.empty() ? "0" : i;
    if (!f.empty()) out += "." + f;
    return out;
}

std::string formatExponent(const Decimal& d, int precision, int expDigits) {
    std::string digits = d.digits;
    digits.resize(static_cast<std::size_t>(precision), '0');
    std::string out = signOf(d) + digits.substr(0, 1);
    if (precision > 1) out += "." + digits.substr(1);
    return out + "E" + exponentText(d.zero() ? 0 : d.exponent - 1, expDigits, true);
}

std::string formatFixed(const Decimal& d, int decimals, bool thousands) {
    std::string i = integerDigits(d);
    if (i.empty()) i = "0";
    if (thousands) insertThousands(i);
    std::string f = fractionDigits(d);
    f.resize(static_cast<std::size_t>(decimals), '0');
    return signOf(d) + i + (decimals > 0 ? "." + f : "");
}

std::string formatDecimal(const Decimal& exact, TFloatFormat format, int precision, int digits) {
    precision = std::clamp(precision, 1, exact.precisionCap());
    switch (format) {
    case ffGeneral:
        return formatGeneral(roundAt(exact, precision, kNoLimit, Tie::AwayFromZero), precision,
                             std::clamp(digits, 0, 4));
    case ffExponent:
        return formatExponent(roundToDigits(exact, precision, Tie::AwayFromZero), precision,
                              std::clamp(digits, 0, 4));
    case ffFixed:
    case ffNumber: {
        digits = std::clamp(digits, 0, 18);
        const Decimal d = roundAt(exact, precision, digits, Tie::AwayFromZero);
        if (d.exponent > precision)  // more integer digits than the value can show
            return formatGeneral(roundAt(exact, precision, kNoLimit, Tie::AwayFromZero), precision, 0);
        return formatFixed(d, digits, format == ffNumber);
    }
    }
    return {};
}

const char* specialValue(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    return nullptr;
}

// ---------------------------------------------------------------------------
// Widths of texts, as columns of the Chinese code page
// ---------------------------------------------------------------------------

bool isLeadByte(unsigned char c) { return (c & 0xC0) != 0x80; }

std::size_t textWidth(std::string_view s) {
    std::size_t w = 0;
    for (unsigned char c : s)
        if (isLeadByte(c)) w += c < 0x80 ? 1 : 2;
    return w;
}

std::string cutToWidth(std::string_view s, std::size_t maxWidth) {
    std::size_t w = 0, i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t cw = c < 0x80 ? 1 : 2;
        if (w + cw > maxWidth) break;
        w += cw;
        ++i;
        while (i < s.size() && !isLeadByte(static_cast<unsigned char>(s[i]))) ++i;
    }
    return std::string(s.substr(0, i));
}

// ---------------------------------------------------------------------------
// Pictures (FormatFloat)
// ---------------------------------------------------------------------------

std::vector<std::string_view> pictureSections(std::string_view picture) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
            if (sections.size() == 2) break;  // the third section runs to the end
        }
    }
    sections.push_back(picture.substr(start));
    return sections;
}

bool isExponentAt(std::string_view s, std::size_t i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

struct Picture {
    int intPlaceholders = 0;  // digit placeholders before the decimal point
    int minInt = 0;           // those from the first '0' on: always shown
    int fracPlaceholders = 0;
    int minFrac = 0;          // up to the last '0' after the point
    bool thousands = false;
    bool scientific = false;
};

Picture scanPicture(std::string_view sec) {
    Picture p;
    bool afterPoint = false;
    int firstZero = -1;
    for (std::size_t i = 0; i < sec.size(); ++i) {
        const char c = sec[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = sec.find(c, i + 1);
            i = end == std::string_view::npos ? sec.size() : end;
        } else if (isExponentAt(sec, i)) {
            p.scientific = true;
            break;  // digits after the exponent mark belong to the exponent
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            p.thousands = true;
        } else if (c == '0' || c == '#') {
            if (!afterPoint) {
                if (c == '0' && firstZero < 0) firstZero = p.intPlaceholders;
                ++p.intPlaceholders;
            } else {
                ++p.fracPlaceholders;
                if (c == '0') p.minFrac = p.fracPlaceholders;
            }
        }
    }
    if (firstZero >= 0) p.minInt = p.intPlaceholders - firstZero;
    return p;
}

struct PictureDigits {
    std::string intDigits, fracDigits;
    int exponent = 0;
    bool zero = true;
};

PictureDigits pictureDigits(const Picture& p, const Decimal& exact) {
    const int precisionCap = exact.precisionCap();
    PictureDigits out;
    if (!p.scientific) {
        const Decimal d = roundAt(exact, precisionCap, p.fracPlaceholders, Tie::AwayFromZero);
        out.zero = d.zero();
        out.intDigits = integerDigits(d);
        out.fracDigits = fractionDigits(d);
    } else {
        const int intCount = std::max(p.intPlaceholders, 1);
        const Decimal d = roundToDigits(exact, std::min(precisionCap, intCount + p.fracPlaceholders),
                                        Tie::AwayFromZero);
        out.zero = d.zero();
        std::string all = d.digits;
        if (all.size() < static_cast<std::size_t>(intCount)) all.resize(static_cast<std::size_t>(intCount), '0');
        out.intDigits = all.substr(0, static_cast<std::size_t>(intCount));
        out.fracDigits = all.substr(static_cast<std::size_t>(intCount));
        while (!out.fracDigits.empty() && out.fracDigits.back() == '0') out.fracDigits.pop_back();
        out.exponent = d.zero() ? 0 : d.exponent - intCount;
        if (d.zero()) out.intDigits.clear();
    }
    if (out.intDigits.size() < static_cast<std::size_t>(p.minInt))
        out.intDigits.insert(0, static_cast<std::size_t>(p.minInt) - out.intDigits.size(), '0');
    if (out.fracDigits.size() < static_cast<std::size_t>(p.minFrac))
        out.fracDigits.resize(static_cast<std::size_t>(p.minFrac), '0');
    return out;
}

std::string renderPicture(std::string_view sec, const Picture& p, const PictureDigits& v, bool minus) {
    std::string out = minus ? "-" : "";
    const int len = static_cast<int>(v.intDigits.size());
    auto emitInt = [&](int pos) {
        out += v.intDigits[static_cast<std::size_t>(pos)];
        const int below = len - 1 - pos;
        if (p.thousands && below > 0 && below % 3 == 0) out += ',';
    };
    int intPos = 0;
    std::size_t fracPos = 0;
    bool afterPoint = false;
    bool afterExponent = false;
    for (std::size_t i = 0; i < sec.size(); ++i) {
        const char c = sec[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = sec.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? sec.size() : end;
            out.append(sec.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (p.scientific && isExponentAt(sec, i)) {
            // The exponent's own placeholders: each 0 is a digit always shown,
            // a # one shown when significant.
            int expDigits = 0;
            std::size_t k = i + 2;
            for (; k < sec.size() && (sec[k] == '0' || sec[k] == '#'); ++k)
                if (sec[k] == '0') ++expDigits;
            afterExponent = true;
            out += c;
            if (v.exponent < 0) out += '-';
            else if (sec[i + 1] == '+') out += '+';
            out += exponentText(std::abs(v.exponent), expDigits, false);
            i = k - 1;
        } else if ((c == '0' || c == '#') && afterExponent) {
            // placeholders after the exponent have no digits left to show
        } else if ((c == '0' || c == '#') && !afterPoint) {
            const int k = intPos++;
            if (k == 0)
                for (int pos = 0; pos < len - p.intPlaceholders; ++pos) emitInt(pos);  // digits beyond the placeholders
            const int pos = len - p.intPlaceholders + k;
            if (pos >= 0 && pos < len) emitInt(pos);
        } else if (c == '0' || c == '#') {
            if (fracPos < v.fracDigits.size()) out += v.fracDigits[fracPos];
            ++fracPos;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            if (intPos == 0)  // no integer placeholder: the integer digits go before the point
                for (int pos = 0; pos < len; ++pos) emitInt(pos);
            if (!v.fracDigits.empty()) out += '.';
        } else if (c != ',') {
            out += c;
        }
    }
    return out;
}

std::string formatPicture(std::string_view picture, const Decimal& exact) {
    const auto sections = pictureSections(picture);
    auto has = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
    std::size_t sec = 0;
    if (exact.zero()) sec = has(2) ? 2 : 0;
    else if (exact.negative && has(1)) sec = 1;
    Picture p = scanPicture(sections[sec]);
    PictureDigits v = pictureDigits(p, exact);
    bool minus = exact.negative && sec == 0;
    if (v.zero && !exact.zero()) {  // rounds to zero: the zero section, no sign
        minus = false;
        const std::size_t zeroSec = has(2) ? 2 : 0;
        if (zeroSec != sec) {
            sec = zeroSec;
            p = scanPicture(sections[sec]);
            v = pictureDigits(p, Decimal{});
        }
    }
    return renderPicture(sections[sec], p, v, minus);
}

// ---------------------------------------------------------------------------
// Rounding of doubles
// ---------------------------------------------------------------------------

double roundDoubleOnDigits(double value, int decimals, Tie tie) {
    if (!std::isfinite(value) || value == 0) return value;
    return toDouble(roundAt(exactDecimal(value), kNoLimit, decimals, tie));
}

constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double roundDouble(double value, int decimals, Tie tie) {
    std::int64_t units = 0;
    if (value == 0) return value;  // keeps the sign of a zero
    if (!RoundedUnitsQuick(value, decimals, units)) return roundDoubleOnDigits(value, decimals, tie);
    if (units == 0) return 0.0;
    const double k = static_cast<double>(units < 0 ? -units : units);
    // k and the power of ten are exact, so one division or product gives the
    // double nearest k x 10^-decimals, as reading its digits back does.
    const double magnitude = decimals >= 0 ? k / kExactPow10[decimals] : k * kExactPow10[-decimals];
    return units < 0 ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

std::string padded(std::string text, int width, bool left) {
    const std::size_t w = textWidth(text);
    if (width > 0 && w < static_cast<std::size_t>(width)) {
        const std::size_t n = static_cast<std::size_t>(width) - w;
        if (left) text.append(n, ' ');
        else text.insert(0, n, ' ');
    }
    return text;
}

std::string withMinDigits(std::string digits, int minDigits) {
    if (minDigits > 0 && digits.size() < static_cast<std::size_t>(minDigits))
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}

// A negative integer shown unsigned: its 32-bit twin when it fits 32 bits.
std::uint64_t unsignedTwin(std::int64_t v) {
    if (v < 0 && v >= INT32_MIN) return static_cast<std::uint32_t>(v);
    return static_cast<std::uint64_t>(v);
}

}  // namespace

std::string Format(std::string_view format, std::span<const FormatArg> args) {
    auto invalid = [&] {
        return EConvertError(fmt::format("Format '{}' invalid or incompatible with argument", format));
    };
    std::size_t argIndex = 0;
    auto nextArg = [&]() -> const FormatArg& {
        if (argIndex >= args.size()) throw EConvertError(fmt::format("No argument for format '{}'", format));
        return args[argIndex++];
    };
    const std::size_t n = format.size();
    // Digits or "*" (the next argument, an integer); false when neither is there.
    auto readNumber = [&](std::size_t& i, int& value) {
        if (i < n && format[i] == '*') {
            const FormatArg& a = nextArg();
            if (a.kind() != FormatArg::Kind::Int) throw invalid();
            value = static_cast<int>(std::clamp<std::int64_t>(a.asInt(), -100000, 100000));
            ++i;
            return true;
        }
        if (i >= n || format[i] < '0' || format[i] > '9') return false;
        value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            value = std::min(value * 10 + (format[i] - '0'), 100000);
            ++i;
        }
        return true;
    };

    std::string out;
    out.reserve(n + 16 * args.size());
    std::size_t i = 0;
    while (i < n) {
        if (format[i] != '%') {
            // The text up to the next conversion at once.
            const std::size_t next = std::min(format.find('%', i), n);
            out.append(format.substr(i, next - i));
            i = next;
            continue;
        }
        ++i;
        if (i >= n) throw invalid();
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        int number = 0;
        bool haveNumber = readNumber(i, number);
        if (haveNumber && i < n && format[i] == ':') {
            if (number < 0) throw invalid();
            argIndex = static_cast<std::size_t>(number);
            ++i;
            haveNumber = false;
        }
        bool left = false;
        int width = -1, precision = -1;
        if (!haveNumber) {
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            haveNumber = readNumber(i, number);
        }
        if (haveNumber) width = number;
        if (haveNumber && width < 0) {  // a negative width from "*" justifies left
            left = true;
            width = -width;
        }
        if (i < n && format[i] == '.') {
            ++i;
            precision = 0;
            readNumber(i, precision);
        }
        if (i >= n) throw invalid();
        const char type = static_cast<char>(format[i] | 0x20);
        ++i;
        if (!(type == 'd' || type == 'u' || type == 'x' || type == 'e' || type == 'f' || type == 'g' ||
              type == 'n' || type == 's'))
            throw invalid();
        const FormatArg& a = nextArg();
        using Kind = FormatArg::Kind;
        std::string text;
        switch (type) {
        case 'd':
            if (a.kind() == Kind::Int) {
                const std::int64_t v = a.asInt();
                const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
                text = (v < 0 ? "-" : "") + withMinDigits(std::to_string(mag), precision);
            } else if (a.kind() == Kind::UInt) {
                text = withMinDigits(std::to_string(a.asUInt()), precision);
            } else {
                throw invalid();
            }
            break;
        case 'u':
        case 'x': {
            std::uint64_t v;
            if (a.kind() == Kind::Int) v = unsignedTwin(a.asInt());
            else if (a.kind() == Kind::UInt) v = a.asUInt();
            else throw invalid();
            text = withMinDigits(type == 'u' ? std::to_string(v) : fmt::format("{:X}", v), precision);
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n': {
            Decimal exact;
            switch (a.kind()) {
            case Kind::Float:
                if (const char* special = specialValue(a.asFloat())) {
                    text = special;
                    break;
                }
                exact = exactDecimal(a.asFloat());
                break;
            case Kind::Curr: exact = integerDecimal(a.asInt(), 4); break;
            case Kind::Int: exact = integerDecimal(a.asInt()); break;
            case Kind::UInt: exact = unsignedDecimal(a.asUInt(), false, 0); break;
            case Kind::Text: throw invalid();
            }
            if (!text.empty()) break;
            if (type == 'f' || type == 'n')
                text = formatDecimal(exact, type == 'f' ? ffFixed : ffNumber, exact.precisionCap(),
                                     precision < 0 ? 2 : precision);
            else if (type == 'e')
                text = formatDecimal(exact, ffExponent, precision < 0 ? 15 : std::min(precision, 18), 3);
            else
                text = formatDecimal(exact, ffGeneral, precision < 0 ? 15 : std::min(precision, 18), 0);
            break;
        }
        case 's':
            if (a.kind() != Kind::Text) throw invalid();
            text = precision >= 0 ? cutToWidth(a.asText(), static_cast<std::size_t>(precision)) : a.asText();
            break;
        }
        out += padded(std::move(text), width, left);
    }
    return out;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (const char* special = specialValue(value)) return special;
    return formatDecimal(exactDecimal(value), format, precision, digits);
}

std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

std::string FormatFloat(std::string_view picture, double value) {
    if (picture.empty() || !std::isfinite(value) || std::fabs(value) >= 1e18) return FloatToStr(value);
    return formatPicture(picture, exactDecimal(value));
}

std::string CurrToStr(Currency value) { return value.ToString(); }

std::string FormatCurr(std::string_view picture, Currency value) {
    if (picture.empty()) return CurrToStr(value);
    return formatPicture(picture, currencyDecimal(value));
}

double RoundTo(double value, int digit) { return roundDouble(value, -digit, Tie::ToEven); }

double SimpleRoundTo(double value, int digit) { return roundDouble(value, -digit, Tie::AwayFromZero); }

double BankersRound(double value, int decimals) { return roundDouble(value, decimals, Tie::ToEven); }

double RoundOnDigits(double value, int decimals, bool halfToEven) {
    return roundDoubleOnDigits(value, decimals, halfToEven ? Tie::ToEven : Tie::AwayFromZero);
}

// Every rounding of a double above works on the digits the double shows: its
// expansion is cut to 15 significant digits half away from zero, then to the
// decimals asked with the tie rule, and the result is read back. For
// s = |value| x 10^decimals below 10^15 (so that at most 15 digits are kept)
// the first cut moves the value by at most 5e-15 x s, and s itself carries
// one rounding (2^-53 relative); so when the fraction of s lies further than
// s x 2^-46 from a half, neither cut can reach the half and both end on the
// whole number nearest s, whatever the tie rule. Only values that close to a
// half (the decimal halves a person typed among them) need the digits.
bool RoundedUnitsQuick(double value, int decimals, std::int64_t& units) {
    if (decimals < -22 || decimals > 22) return false;
    const double magnitude = value < 0 ? -value : value;
    const double s = decimals >= 0 ? magnitude * kExactPow10[decimals] : magnitude / kExactPow10[-decimals];
    if (!(s < 1e15)) return false;  // also NaN and infinities
    const double whole = static_cast<double>(static_cast<std::int64_t>(s));  // floor: s is not negative
    const double part = s - whole;                                            // exact
    const double off = part - 0.5;
    if ((off < 0 ? -off : off) <= s * 0x1p-46) return false;
    const auto k = static_cast<std::int64_t>(part > 0.5 ? whole + 1 : whole);
    units = value < 0 ? -k : k;
    return true;
}

std::int64_t Round(double value) {
    const double r = roundDouble(value, 0, Tie::ToEven);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw EConvertError(fmt::format("{} is out of the integer range", FloatToStr(value)));
    return static_cast<std::int64_t>(r);
}

Currency RoundCurr(Currency value, int decimals) {
    if (decimals < 0 || decimals > 4) throw EConvertError(fmt::format("{} decimals are out of the currency's range", decimals));
    int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const int64_t rest = value.Value % unit;  // same sign as the value
    int64_t raw = value.Value - rest;
    const int64_t step = rest * 2 >= unit ? unit : rest * 2 <= -unit ? -unit : 0;
    if (__builtin_add_overflow(raw, step, &raw))
        throw EConvertError(fmt::format("{} is out of the currency range", CurrToStr(value)));
    return Currency::FromRaw(raw);
}

// ---------------------------------------------------------------------------
// Amount texts
// ---------------------------------------------------------------------------

namespace {

// Reads an amount text: thousand groups checked and removed, then the
// strict float reading. False when it is no finite number.
bool readAmountText(std::string_view text, double& value) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    std::string plain;
    plain.reserve(trimmed.size());
    const std::size_t intEnd = std::min(trimmed.find_first_of(".eE"), trimmed.size());
    int digitsSinceComma = -1;  // -1: no separator seen yet
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c == ',') {
            // a separator sits inside the whole part, after a digit, before three digits
            if (i >= intEnd || i == 0 || !std::isdigit(static_cast<unsigned char>(trimmed[i - 1])) ||
                digitsSinceComma == 0 || (digitsSinceComma > 0 && digitsSinceComma != 3))
                return false;
            digitsSinceComma = 0;
            continue;
        }
        if (i < intEnd && digitsSinceComma >= 0) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            ++digitsSinceComma;
        }
        plain += c;
    }
    if (digitsSinceComma >= 0 && digitsSinceComma != 3) return false;
    return TryStrToFloat(plain, value) && std::isfinite(value);
}

}  // namespace

bool IsValidNumberStr(std::string_view text) {
    double value = 0;
    return readAmountText(text, value);
}

std::string FormatOperationStr(std::string_view text, int decimals) {
    double value = 0;
    if (!readAmountText(text, value)) return Trim(text);
    return FloatToStrF(SimpleRoundTo(value, -decimals), ffNumber, 15, decimals);
}

std::string FormatNumStrValue(std::string_view text, int decimals) {
    double value = 0;
    if (!readAmountText(text, value)) return Trim(text);
    return FloatToStrF(SimpleRoundTo(value, -decimals), ffFixed, 15, decimals);
}

std::string FormatFloatStr(std::string_view text) {
    std::string out = Trim(text);
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
}

}  // namespace platform
