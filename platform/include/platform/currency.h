// Fixed-point money: a 64-bit count of ten-thousandths, exact under + and -,
// rounded half away from zero... see currency.cpp for the exact rules of * and /.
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
    friend Currency operator*(Currency a, Currency b);    // rounded to 4 decimals
    friend Currency operator/(Currency a, Currency b);    // rounded to 4 decimals; raises on zero
    friend Currency operator*(Currency a, double f);      // rounded to 4 decimals
};

// Parses "12.34", "-5", "1,234.5" (thousand separators allowed); raises
// EConvertError on anything else.
Currency StrToCurr(const std::string& text);

}  // namespace platform
