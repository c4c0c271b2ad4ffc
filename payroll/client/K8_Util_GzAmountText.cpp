/*
 * Turns amount texts into numbers and back using whole-number arithmetic. A plain decimal is first
 * split into its digits, the count of decimals and a sign; rounding then works on those integers,
 * and a double is formed by one final division. Texts the plain reader refuses go through the
 * platform's functions in GzReadRounded. The writers start from the scaled integer inside
 * Currency, so no floating-point step is involved there.
 */
#include "K8_Util_GzAmountText.h"

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace payroll_client {

namespace {

// The index is the exponent; 10^18 is the last power of ten that fits int64_t.
constexpr int64_t kGzPow10[] = {1,
                                10,
                                100,
                                1000,
                                10000,
                                100000,
                                1000000,
                                10000000,
                                100000000,
                                1000000000,
                                10000000000,
                                100000000000,
                                1000000000000,
                                10000000000000,
                                100000000000000,
                                1000000000000000,
                                10000000000000000,
                                100000000000000000,
                                1000000000000000000};
constexpr double kGzDoublePow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kGzMaxDigits = 15;
constexpr int kGzMaxWholeDigits = 10;  // the value below 10^10

}  // namespace

// Writes to out on success alone, so after false the caller's value is unchanged.
bool GzReadPlainDecimal(std::string_view text, TGzPlainDecimal& out) {
    size_t i = 0;
    const size_t n = text.size();
    const bool negative = i < n && text[i] == '-';
    if (negative) ++i;
    int64_t digits = 0;
    int count = 0;
    const size_t wholeStart = i;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Leading zeros count as well: a one written with fifteen zeros before it is refused.
        if (++count > kGzMaxDigits) return false;
        digits = digits * 10 + (text[i] - '0');
    }
    // At least one digit must stand before the point, so "", "-" and ".5" end here.
    if (i == wholeStart) return false;
    int decimals = 0;
    if (i < n && text[i] == '.') {
        const size_t fractionStart = ++i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (++count > kGzMaxDigits) return false;
            digits = digits * 10 + (text[i] - '0');
        }
        // The count also sets the size limit below: with 2 decimals the digits must stay under
        // 10^12. From 5 decimals on, fifteen digits leave at most ten before the point, so no test
        // is needed.
        decimals = int(i - fractionStart);
        if (decimals == 0) return false;
    }
    if (i != n) return false;
    // Fifteen digits hold the decimal exactly in a double's 53 bits; its
    // value stays below 10^10, where every rounding of the platform is
    // worked out on the whole number nearest to the scaled value.
    if (decimals + kGzMaxWholeDigits < kGzMaxDigits && digits >= kGzPow10[decimals + kGzMaxWholeDigits]) return false;
    out.Digits = digits;
    out.Decimals = decimals;
    out.Negative = negative;
    return true;
}

double GzDecimalValue(const TGzPlainDecimal& d) {
    // Both the digits and the power of ten are exact doubles: one division
    // gives the double nearest the decimal, as reading its text does.
    const double magnitude = double(d.Digits) / kGzDoublePow10[d.Decimals];
    return d.Negative ? -magnitude : magnitude;
}

// For -12.3456 at 2 decimals the unit is 100: 123456 gives 1234, the remainder 56 doubled reaches
// 100, and the result is -1235. For 3100.5 the digits 31005 are multiplied by 10 instead. The
// product cannot overflow within 0 to 4 decimals, as values below 10^10 stay under 10^14.
int64_t GzDecimalUnits(const TGzPlainDecimal& d, int decimals) {
    int64_t units;
    if (d.Decimals <= decimals) {
        units = d.Digits * kGzPow10[decimals - d.Decimals];
    } else {
        const int64_t unit = kGzPow10[d.Decimals - decimals];
        units = d.Digits / unit;
        if ((d.Digits % unit) * 2 >= unit) ++units;  // half away from zero
    }
    return d.Negative ? -units : units;
}

double GzDecimalRounded(const TGzPlainDecimal& d, int decimals) {
    if (d.Digits == 0) return GzDecimalValue(d);  // a zero keeps its sign
    const int64_t units = GzDecimalUnits(d, decimals);
    // A value that rounds away loses its sign: "-0.004" at 2 decimals gives 0.0, whereas "-0" was
    // answered above as -0.0.
    if (units == 0) return 0.0;
    const double magnitude = double(units < 0 ? -units : units) / kGzDoublePow10[decimals];
    return units < 0 ? -magnitude : magnitude;
}

// On false, value is left as it was.
bool GzReadRounded(const std::string& text, int decimals, double& value) {
    TGzPlainDecimal d;
    if (GzReadPlainDecimal(text, d)) {
        value = GzDecimalRounded(d, decimals);
        return true;
    }
    double read = 0;
    if (!platform::TryStrToFloat(text, read)) return false;
    value = platform::SimpleRoundTo(read, -decimals);
    return true;
}

void GzAppendMoneyText(std::string& out, platform::Currency value) {
    // Subtracting in unsigned arithmetic also handles the smallest int64_t, whose negation would
    // overflow as a signed number.
    const uint64_t magnitude = value.Value < 0 ? 0 - uint64_t(value.Value) : uint64_t(value.Value);
    char text[32];
    char* end = text + sizeof text;
    // The text is built backwards from the end of the buffer: decimals, point, whole part, sign.
    char* p = end;
    uint64_t fraction = magnitude % uint64_t(platform::Currency::Scale);
    if (fraction != 0) {
        int places = 4;
        while (fraction % 10 == 0) fraction /= 10, --places;
        // The places left after trimming keep the inner zeros: raw 500 becomes fraction 5 with 2
        // places and is written as ".05".
        for (int k = 0; k < places; ++k, fraction /= 10) *--p = char('0' + fraction % 10);
        *--p = '.';
    }
    uint64_t whole = magnitude / uint64_t(platform::Currency::Scale);
    // Runs at least once, so an amount below one still gets its "0".
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (value.Value < 0) *--p = '-';
    out.append(p, size_t(end - p));
}

std::string GzCentsText(platform::Currency value) {
    const platform::Currency amount = platform::RoundCurr(value, 2);
    const uint64_t magnitude = amount.Value < 0 ? 0 - uint64_t(amount.Value) : uint64_t(amount.Value);
    const uint64_t cents = magnitude / 100;  // exact: rounded to cents
    // The sign is decided after rounding. Raw -12345 rounds to -12300, which is 123 cents and
    // gives "-1.23".
    std::string text = amount.Value < 0 && cents != 0 ? "-" : "";
    text += std::to_string(cents / 100);
    text += '.';
    text += char('0' + cents % 100 / 10);
    text += char('0' + cents % 10);
    return text;
}

std::string GzMoneyText(platform::Currency value) {
    std::string text;
    GzAppendMoneyText(text, value);
    return text;
}

}  // namespace payroll_client
