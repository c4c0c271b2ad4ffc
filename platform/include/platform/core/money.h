// Amounts as money: sums, splits and allocations, conversions by a rate and
// limits, worked on Currency's exact ten-thousandths, so that 0.1 + 0.2 is
// 0.3, the parts of a split add up to the whole, and an amount is within a
// limit exactly when its digits say so.
//
//   SumMoney(std::vector<double>{0.1, 0.2}) == StrToCurr("0.3")
//   SplitMoney(StrToCurr("100"), 3)              -> 33.33, 33.33, 33.34
//   AllocateMoney(StrToCurr("10"), {1.0, 2.0})   -> 3.33, 6.67
//   ConvertMoney(StrToCurr("100"), 6.8, TRateMode::Divide) == StrToCurr("14.71")
//   WithinLimit(0.1 + 0.2, 0.3) == true
//
// Amounts kept as doubles count as the decimal they show, rounded to four
// decimals (Currency::FromDouble); rates, ratios and weights stay doubles.
// Results round to `decimals` places (0..4), half away from zero as amounts
// show (RoundCurr), or half to even (the run-time's RoundTo) where asked.
// Split and allocation round every part but the last, which takes what is
// left, so the parts always sum back to the total.
// A result outside Currency's range (an amount of 1e15 or more) raises
// EQELException("Currency overflow") instead of losing its cents; a zero
// rate to divide by raises EQELException("Floating point division by zero").
#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/currency.h"

namespace platform {

enum class TMoneyRounding { HalfAwayFromZero, HalfToEven };
enum class TRateMode { Multiply, Divide };  // amount x rate, or amount / rate

// The amount rounded to decimals (0..4).
Currency RoundMoney(Currency amount, int decimals = 2, TMoneyRounding rounding = TMoneyRounding::HalfAwayFromZero);

// An amount kept as a double, as money (the decimal it shows, four decimals).
inline Currency MoneyOf(double amount) { return Currency::FromDouble(amount); }
inline Currency MoneyOf(Currency amount) { return amount; }

// The exact sum of amounts (Currency or doubles taken as money), optionally
// of what proj answers for each element.
template <class Range>
Currency SumMoney(const Range& amounts) {
    Currency sum;
    for (const auto& a : amounts) sum += MoneyOf(a);
    return sum;
}
template <class Range, class Proj>
Currency SumMoney(const Range& items, Proj proj) {
    Currency sum;
    for (const auto& item : items) sum += MoneyOf(proj(item));
    return sum;
}
inline Currency SumMoney(std::initializer_list<Currency> amounts) {
    Currency sum;
    for (Currency a : amounts) sum += a;
    return sum;
}
inline Currency SumMoney(std::initializer_list<double> amounts) {
    Currency sum;
    for (double a : amounts) sum += MoneyOf(a);
    return sum;
}

// The total in `parts` equal parts rounded to decimals, the last taking the
// rest; no parts for parts <= 0.
std::vector<Currency> SplitMoney(Currency total, int parts, int decimals = 2,
                                 TMoneyRounding rounding = TMoneyRounding::HalfAwayFromZero);

// The total shared in proportion to the weights (amounts or ratios, of any
// sign), every part rounded to decimals but the last with a non-zero
// weight, which takes the rest; zero weights get zero. Raises
// EQELException when no weight is non-zero or the weights sum to zero
// while the total is not zero.
std::vector<Currency> AllocateMoney(Currency total, const std::vector<Currency>& weights, int decimals = 2,
                                    TMoneyRounding rounding = TMoneyRounding::HalfAwayFromZero);
std::vector<Currency> AllocateMoney(Currency total, const std::vector<double>& weights, int decimals = 2,
                                    TMoneyRounding rounding = TMoneyRounding::HalfAwayFromZero);

// The amount multiplied or divided by the rate (the decimal it shows),
// computed exactly and rounded once to decimals.
Currency ConvertMoney(Currency amount, double rate, TRateMode mode, int decimals = 2,
                      TMoneyRounding rounding = TMoneyRounding::HalfAwayFromZero);

// Whether the amount stays within the limit (amount <= limit), as money.
inline bool WithinLimit(Currency amount, Currency limit) { return amount <= limit; }
inline bool WithinLimit(double amount, double limit) { return MoneyOf(amount) <= MoneyOf(limit); }
// Whether two amounts are the same money (equal to four decimals).
inline bool SameMoney(double a, double b) { return MoneyOf(a) == MoneyOf(b); }

}  // namespace platform
