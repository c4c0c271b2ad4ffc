// Amount texts of the pay-off grid read and written without the general
// number readers: the cells of a pay-off hold plain decimals ("3100.5",
// "-12.3456"), read on every row by the calculation and again by the save.
// Each helper answers exactly what the platform's general functions answer
// for the same text or value; a text of any other shape (blanks, a plus
// sign, an exponent, more than 15 digits, 10^10 and more) is left to them.
//
//     TGzPlainDecimal d;
//     if (GzReadPlainDecimal("2.675", d)) {
//         GzDecimalValue(d);          // 2.675, as TryStrToFloat reads it
//         GzDecimalUnits(d, 2);       // 268: hundredths, half away from zero on the digits
//     }
//     GzMoneyText(platform::Currency::FromRaw(-5000));   // "-0.5", as CurrToStr writes it
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/currency.h"

namespace payroll_client {

// A decimal text's digits as one whole number and the count of them after
// the point: "-12.50" is 1250, 2 decimals, negative.
struct TGzPlainDecimal {
    int64_t Digits = 0;
    int Decimals = 0;
    bool Negative = false;
};

// Reads "[-]digits[.digits]" of 15 digits at most whose value is below
// 10^10; false for any other text (read those with TryStrToFloat).
bool GzReadPlainDecimal(std::string_view text, TGzPlainDecimal& out);
// The double the text reads as (the nearest to the decimal; -0 for "-0").
double GzDecimalValue(const TGzPlainDecimal& d);
// The value in units of 10^-decimals (0..4), half away from zero on the
// digits: what SimpleRoundTo(value, -decimals) keeps.
int64_t GzDecimalUnits(const TGzPlainDecimal& d, int decimals);
// SimpleRoundTo(GzDecimalValue(d), -decimals), worked out on the digits.
double GzDecimalRounded(const TGzPlainDecimal& d, int decimals);

// A cell's text as a number rounded to `decimals` (0..4) as the pay-off's
// formulas read it: TryStrToFloat, then SimpleRoundTo. False when the text
// is no number.
bool GzReadRounded(const std::string& text, int decimals, double& value);

// The amount rounded to cents, half away from zero (RoundCurr), with two
// decimals: "12.50", "-0.05", "0.00" (no sign when it rounds to zero).
std::string GzCentsText(platform::Currency value);

// CurrToStr(value): no trailing zeros, no point for a whole amount.
std::string GzMoneyText(platform::Currency value);
// The same appended to out.
void GzAppendMoneyText(std::string& out, platform::Currency value);

}  // namespace payroll_client
