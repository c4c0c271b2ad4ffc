/*
 * Rounds, splits, allocates and converts money held as whole ten-thousandths in 64 bits. Most
 * results are set up as a 128-bit fraction and pass through moneyQuotient, which rounds once to
 * the wanted decimals and checks the range on the way back. Splitting and allocating round every
 * share but one and give that one the rest, so that the parts add up to the total. Allocation by
 * floating-point weights works in long double and rounds through RoundMoney instead.
 */
#include "platform/core/money.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace platform {

namespace {

using MoneyWide = __int128;

[[noreturn]] void moneyOverflow() { throw EQELException("Currency overflow"); }

// 10^n, or nothing when it leaves the 128-bit range.
std::optional<MoneyWide> moneyPow10(int n) {
    if (n < 0 || n > 37) return std::nullopt;
    MoneyWide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Ten-thousandths in one unit of the last kept decimal (0..4 decimals).
int64_t moneyQuantum(int decimals) {
    // The quantum is 10000 for 0 decimals, 100 for 2 and 1 for 4.
    if (decimals < 0 || decimals > 4)
        throw EConvertError(fmt::format("{} decimals are out of the currency's range", decimals));
    int64_t q = 1;
    for (int i = decimals; i < 4; ++i) q *= 10;
    return q;
}

// num / den rounded to a whole number as asked; den != 0.
MoneyWide moneyDivide(MoneyWide num, MoneyWide den, TMoneyRounding rounding) {
    // Rounds the magnitudes and puts the sign back last, so that -x rounds to the negative of x.
    // On a tie, 5 / 2 gives 3 with HalfAwayFromZero and otherwise 2, the even neighbour; 7 / 2
    // gives 4 either way.
    const bool negative = (num < 0) != (den < 0);
    const MoneyWide n = num < 0 ? -num : num;
    const MoneyWide d = den < 0 ? -den : den;
    MoneyWide q = n / d;
    const MoneyWide r = n % d;
    const MoneyWide twice = 2 * r;
    if (twice > d || (twice == d && (rounding == TMoneyRounding::HalfAwayFromZero || (q & 1) != 0))) ++q;
    return negative ? -q : q;
}

Currency moneyFromWide(MoneyWide raw) {
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) moneyOverflow();
    return Currency::FromRaw(static_cast<int64_t>(raw));
}

// num / den rounded to the quantum, as money.
Currency moneyQuotient(MoneyWide num, MoneyWide den, int64_t quantum, TMoneyRounding rounding) {
    MoneyWide scaledDen = 0;
    if (__builtin_mul_overflow(den, static_cast<MoneyWide>(quantum), &scaledDen)) return Currency();  // far below a unit
    MoneyWide units = moneyDivide(num, scaledDen, rounding), raw = 0;
    if (__builtin_mul_overflow(units, static_cast<MoneyWide>(quantum), &raw)) moneyOverflow();
    return moneyFromWide(raw);
}

// A double as the decimal it shows: mantissa x 10^power, 15 significant
// digits, trailing zeros dropped.
struct TMoneyDecimal {
    int64_t Mantissa = 0;
    int Power = 0;
};

// Makes a rate the decimal a user would read, not its binary neighbour: 0.1 prints as
// 1.00000000000000e-01, giving mantissa 10^14 and power -15, then 1 and -1 once the zeros are
// dropped. Zero returns early, as the loop that drops zeros would not end on it.
TMoneyDecimal moneyDecimalOf(double v) {
    if (!std::isfinite(v)) moneyOverflow();
    if (v == 0) return {};
    const std::string text = fmt::format("{:.14e}", v);  // -d.ddddddddddddddde+XX
    const std::size_t e = text.find('e');
    int64_t mantissa = 0;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') mantissa = mantissa * 10 + (text[i] - '0');
    int power = std::atoi(text.c_str() + e + 1) - 14;
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++power;
    }
    return {text[0] == '-' ? -mantissa : mantissa, power};
}

Currency lastTakesRest(Currency total, std::vector<Currency>& parts, std::size_t last) {
    Currency rest = total;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (i != last) rest -= parts[i];
    return rest;
}

[[noreturn]] void nothingToAllocateBy() { throw EQELException("分配比例之和为零，无法分配金额。"); }

}  // namespace

Currency RoundMoney(Currency amount, int decimals, TMoneyRounding rounding) {
    const int64_t q = moneyQuantum(decimals);
    if (rounding == TMoneyRounding::HalfAwayFromZero) return RoundCurr(amount, decimals);
    return moneyQuotient(amount.Value, 1, q, rounding);
}

std::vector<Currency> SplitMoney(Currency total, int parts, int decimals, TMoneyRounding rounding) {
    const int64_t q = moneyQuantum(decimals);
    std::vector<Currency> result;
    if (parts <= 0) return result;
    // 10.00 in 3 parts at 2 decimals gives 3.33, 3.33 and 3.34. The last part is not rounded, so
    // it also carries any finer decimals of the total.
    const Currency share = moneyQuotient(total.Value, parts, q, rounding);
    result.assign(static_cast<std::size_t>(parts), share);
    result.back() = total - share * static_cast<int64_t>(parts - 1);
    return result;
}

std::vector<Currency> AllocateMoney(Currency total, const std::vector<Currency>& weights, int decimals,
                                    TMoneyRounding rounding) {
    const int64_t q = moneyQuantum(decimals);
    std::vector<Currency> parts(weights.size());
    MoneyWide sum = 0;
    std::size_t last = weights.size();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i].Value;
        // The rest goes to the last weight that is not zero, so that a zero weight gets nothing:
        // 1.00 by weights 1, 2, 0 gives 0.33, 0.67 and 0.
        if (weights[i].Value != 0) last = i;
    }
    // Also reached with no weights, or with weights that cancel out. Past this point some weight
    // is not zero, so last is a valid index.
    if (sum == 0) {
        if (total.Value == 0) return parts;
        nothingToAllocateBy();
    }
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (i != last && weights[i].Value != 0)
            parts[i] = moneyQuotient(static_cast<MoneyWide>(total.Value) * weights[i].Value, sum, q, rounding);
    parts[last] = lastTakesRest(total, parts, last);
    return parts;
}

std::vector<Currency> AllocateMoney(Currency total, const std::vector<double>& weights, int decimals,
                                    TMoneyRounding rounding) {
    // Called for its range check alone, so that bad decimals throw even when there is nothing to
    // allocate.
    moneyQuantum(decimals);
    std::vector<Currency> parts(weights.size());
    long double sum = 0;
    std::size_t last = weights.size();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!std::isfinite(weights[i])) moneyOverflow();
        sum += weights[i];
        if (weights[i] != 0) last = i;
    }
    if (sum == 0) {
        if (total.Value == 0) return parts;
        nothingToAllocateBy();
    }
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (i == last || weights[i] == 0) continue;
        // the share in ten-thousandths, taken as the decimal it shows, then rounded to the quantum
        const long double raw = static_cast<long double>(total.Value) * (weights[i] / sum);
        // The limit lies just under the 64-bit maximum of about 9.22e18, so the share still fits
        // as ten-thousandths.
        if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18L) moneyOverflow();
        const Currency exact = Currency::FromDouble(static_cast<double>(raw / Currency::Scale));
        parts[i] = RoundMoney(exact, decimals, rounding);
    }
    parts[last] = lastTakesRest(total, parts, last);
    return parts;
}

Currency ConvertMoney(Currency amount, double rate, TRateMode mode, int decimals, TMoneyRounding rounding) {
    const int64_t q = moneyQuantum(decimals);
    const TMoneyDecimal r = moneyDecimalOf(rate);
    if (r.Mantissa == 0) {
        if (mode == TRateMode::Divide) throw EQELException("Floating point division by zero");
        return Currency();
    }
    // Comes after the zero-rate test, so that 0 divided by 0 still throws, and before the scaling,
    // so that an extreme rate cannot overflow on a zero amount.
    if (amount.Value == 0) return Currency();
    // the exact result in ten-thousandths is num / den
    MoneyWide num = amount.Value, den = 1;
    if (mode == TRateMode::Multiply) {
        // Cannot overflow: 63 bits times a mantissa below 10^15 stays under 2^113. For 10.00 at
        // 6.5, num is 100000 * 65 and den 10, which gives 65.00.
        num *= r.Mantissa;
        if (r.Power >= 0) {
            const auto p = moneyPow10(r.Power);
            if (!p || __builtin_mul_overflow(num, *p, &num)) moneyOverflow();
        } else {
            const auto p = moneyPow10(-r.Power);
            // With so small a rate the result is far below half a quantum, so zero is the rounded
            // answer.
            if (!p) return Currency();
            den = *p;
        }
    } else {
        den = r.Mantissa;
        if (r.Power >= 0) {
            const auto p = moneyPow10(r.Power);
            if (!p || __builtin_mul_overflow(den, *p, &den)) return Currency();
        } else {
            const auto p = moneyPow10(-r.Power);
            // The mantissa in den is below 10^15, so a numerator too large for 128 bits means a
            // result too large for money as well.
            if (!p || __builtin_mul_overflow(num, *p, &num)) moneyOverflow();
        }
    }
    return moneyQuotient(num, den, q, rounding);
}

}  // namespace platform
