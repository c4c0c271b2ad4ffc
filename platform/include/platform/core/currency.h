// Fixed-point money: a 64-bit count of ten-thousandths, as the run-time's
// Currency.
//
// + and - and * by an integer are exact. Every result that needs rounding
// (Currency * Currency, Currency / Currency, Currency * double, FromDouble,
// StrToCurr with more than four decimals) is rounded to four decimals half
// to even, as the run-time does: an exact result of 0.00025 becomes 0.0002,
// one of 0.00035 becomes 0.0004 (0.5 * 0.0005 == 0.0002, 0.5 * 0.0007 == 0.0004).
// * and / of two currencies are computed exactly before that one rounding.
// FromDouble takes the double as the decimal number it shows (15 significant
// digits, see format.h): FromDouble(0.00015) is the tie 0.00015 -> 0.0002
// although the double lies a hair below it. * double multiplies the exact
// count by the double's binary value in extended precision, as the run-time.
// A result outside the 64-bit range, a value that is not a number and a
// division by zero raise EQELException ("Currency overflow", "Floating point
// division by zero"); StrToCurr raises EConvertError.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

struct Currency {
    int64_t Value = 0;  // ten-thousandths (1.0 == 10000)

    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.Value = raw; return c; }
    static Currency FromDouble(double v);       // rounds to the nearest ten-thousandth
    static Currency FromDoubleOnDigits(double v);  // the same, worked on the digits every time
    static Currency FromInt(int64_t units);
    double ToDouble() const;
    std::string ToString() const;               // "12.5", "-0.0001", "3" (no trailing zeros)

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.Value <=> b.Value; }

    Currency operator-() const { return FromRaw(-Value); }
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, int64_t n);
    friend Currency operator*(Currency a, int n) { return a * static_cast<int64_t>(n); }  // c * 3 without ambiguity
    friend Currency operator*(Currency a, Currency b);    // rounded to 4 decimals
    friend Currency operator/(Currency a, Currency b);    // rounded to 4 decimals; raises on zero
    friend Currency operator*(Currency a, double f);      // rounded to 4 decimals
};

// Parses "12.34", "-5", "1,234.5" (thousand separators allowed); raises
// EConvertError on anything else.
Currency StrToCurr(const std::string& text);

}  // namespace platform
