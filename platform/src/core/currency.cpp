#include "platform/core/currency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace platform {

namespace {

using Wide = __int128;

[[noreturn]] void overflow() { throw EQELException("Currency overflow"); }

int64_t checked(Wide v) {
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) overflow();
    return static_cast<int64_t>(v);
}

// num / den rounded half to even; den != 0.
Wide divideHalfEven(Wide num, Wide den) {
    const bool negative = (num < 0) != (den < 0);
    const Wide n = num < 0 ? -num : num;
    const Wide d = den < 0 ? -den : den;
    Wide q = n / d;
    const Wide r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
    return negative ? -q : q;
}

// A long double of ten-thousandths rounded half to even (the default
// rounding mode) into the raw value.
int64_t rawFrom(long double scaled) {
    if (!std::isfinite(scaled)) overflow();
    const long double r = std::nearbyint(scaled);
    if (r >= 9223372036854775808.0L || r < -9223372036854775808.0L) overflow();
    return static_cast<int64_t>(r);
}

[[noreturn]] void invalidCurrency(const std::string& text) {
    throw EConvertError(fmt::format("'{}' 不是有效的浮点数值", text));
}

[[noreturn]] void currencyTooLarge(const std::string& text) {
    throw EConvertError(
        fmt::format("'{}' 超出金额的范围：金额的绝对值最大为 922337203685477.5807", text));
}

}  // namespace

// The double counts as the decimal it shows (as everywhere in the platform),
// rounded half to even to four decimals. Clear of a half the count of
// ten-thousandths is the whole number nearest v x 10^4 (below 10^15, so the
// double read back from its digits and scaled again gives that count), and
// the digits are spelt out only near a half or for very large values.
Currency Currency::FromDouble(double v) {
    int64_t units = 0;
    if (RoundedUnitsQuick(v, 4, units)) return FromRaw(units);
    return FromDoubleOnDigits(v);
}

Currency Currency::FromDoubleOnDigits(double v) {
    return FromRaw(rawFrom(static_cast<long double>(RoundOnDigits(v, 4, true)) * Scale));
}

Currency Currency::FromInt(int64_t units) { return FromRaw(checked(static_cast<Wide>(units) * Scale)); }

double Currency::ToDouble() const { return static_cast<double>(Value) / Scale; }

std::string Currency::ToString() const {
    const uint64_t mag = Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    std::string s = fmt::format("{}{}", Value < 0 ? "-" : "", mag / Scale);
    uint64_t frac = mag % Scale;
    if (frac != 0) {
        std::string f = fmt::format("{:04}", frac);
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

Currency& Currency::operator+=(Currency o) {
    if (__builtin_add_overflow(Value, o.Value, &Value)) overflow();
    return *this;
}

Currency& Currency::operator-=(Currency o) {
    if (__builtin_sub_overflow(Value, o.Value, &Value)) overflow();
    return *this;
}

Currency operator*(Currency a, int64_t n) { return Currency::FromRaw(checked(static_cast<Wide>(a.Value) * n)); }

Currency operator*(Currency a, Currency b) {
    return Currency::FromRaw(checked(divideHalfEven(static_cast<Wide>(a.Value) * b.Value, Currency::Scale)));
}

Currency operator/(Currency a, Currency b) {
    if (b.Value == 0) throw EQELException("Floating point division by zero");
    return Currency::FromRaw(checked(divideHalfEven(static_cast<Wide>(a.Value) * Currency::Scale, b.Value)));
}

Currency operator*(Currency a, double f) {
    return Currency::FromRaw(rawFrom(static_cast<long double>(a.Value) * f));
}

Currency StrToCurr(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    Wide units = 0;
    int digits = 0;
    int groupDigits = -1;  // digits since the last thousand separator; -1 before the first
    const Wide tooBig = Wide(1) << 80;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (units < tooBig) units = units * 10 + (c - '0');
            ++digits;
            if (groupDigits >= 0) ++groupDigits;
        } else if (c == ',') {
            // a separator stands between digits and closes a group of three
            if (groupDigits < 0 ? (digits == 0 || digits > 3) : groupDigits != 3) invalidCurrency(text);
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (groupDigits >= 0 && groupDigits != 3) invalidCurrency(text);
    Wide raw = units * Currency::Scale;
    int decimals = 0;
    if (i < n && text[i] == '.') {
        ++i;
        Wide frac = 0;     // first four decimals
        int rest = -1;     // the fifth decimal, -1 when absent
        bool restNonZero = false;  // anything non-zero after the fifth
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
            const int d = text[i] - '0';
            if (decimals < 4) frac = frac * 10 + d;
            else if (decimals == 4) rest = d;
            else if (d != 0) restNonZero = true;
        }
        for (int k = std::min(decimals, 4); k < 4; ++k) frac *= 10;
        raw += frac;
        if (rest > 5 || (rest == 5 && (restNonZero || (raw & 1) != 0))) ++raw;  // half to even
    }
    if (i != n || digits + decimals == 0) invalidCurrency(text);
    if (units >= tooBig) currencyTooLarge(text);
    if (negative) raw = -raw;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        currencyTooLarge(text);
    return Currency::FromRaw(static_cast<int64_t>(raw));
}

}  // namespace platform
