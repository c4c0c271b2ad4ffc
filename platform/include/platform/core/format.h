// Number formatting and rounding with the run-time's rules.
//
// Format("...", {args}) reads the run-time's format strings:
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with index, width and precision given as digits or "*" (taken from the
// next argument, which must be an integer). Types (either case):
//   d  decimal integer; precision = minimum digits ("%.3d" of 7 -> "007")
//   u  unsigned decimal (a negative 32-bit value shows as its unsigned twin)
//   x  upper-case hexadecimal; precision = minimum digits
//   f  fixed, precision = decimals (default 2)
//   n  as f with thousand separators ("%.2n" of 1234.5 -> "1,234.50")
//   e  scientific, precision = significant digits (default 15): "1.2345E+003"
//   g  general, precision = significant digits (default 15), as FloatToStr
//   s  text; precision = maximum width
//   %% a per-cent sign
// An indexed argument moves the reading on: "%1:s %s" reads arguments 1, 2.
// Width pads with blanks on the left ("-": on the right). Widths of texts
// count like the Chinese code page: one column per ASCII character, two per
// other character, so columns line up as they did in the GBK files.
// Integers are accepted for e/f/g/n (converted); a float or text for d/u/x,
// a number for s, a missing argument, or an unknown type raise EConvertError
// "Format '<format>' invalid or incompatible with argument" (or "No argument
// for format '<format>'"). The types m and p are not supported.
//
// Rounding. A double counts as the decimal number it shows: 15 significant
// digits (as many as asked, up to 17, when a text asks for more). So 2.675,
// stored as 2.67499999999999982..., is the tie it was typed as, in texts and
// in RoundTo alike. Texts round half away from zero and never show a
// negative zero:
//   Format("%.2f", {2.675}) == "2.68", FormatFloat("0.00", 1.005) == "1.01",
//   Format("%.2f", {-0.001}) == "0.00".
// RoundTo rounds half to even, SimpleRoundTo half away from zero:
//   RoundTo(2.675, -2) == 2.68, RoundTo(2.665, -2) == 2.66,
//   SimpleRoundTo(2.665, -2) == 2.67.
// Currencies and integers are exact and rounded on their own digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/currency.h"

namespace platform {

// One argument of Format. Built implicitly from integers, floats, texts and
// Currency; Booleans are refused at compile time (the run-time refuses them).
class FormatArg {
public:
    enum class Kind : unsigned char { Int, UInt, Float, Curr, Text };

    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(unsigned long long v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(double v) : kind_(Kind::Float), f_(v) {}
    FormatArg(Currency v) : kind_(Kind::Curr), i_(v.Value) {}
    FormatArg(char c) : kind_(Kind::Text), s_(1, c) {}
    FormatArg(const char* s) : kind_(Kind::Text), s_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {}
    FormatArg(bool) = delete;
    FormatArg(std::nullptr_t) = delete;

    Kind kind() const { return kind_; }
    std::int64_t asInt() const { return i_; }         // Int; Curr: ten-thousandths
    std::uint64_t asUInt() const { return u_; }       // UInt
    double asFloat() const { return f_; }             // Float
    const std::string& asText() const { return s_; }  // Text

private:
    Kind kind_;
    std::int64_t i_ = 0;
    std::uint64_t u_ = 0;
    double f_ = 0;
    std::string s_;
};

std::string Format(std::string_view format, std::span<const FormatArg> args);
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

// The run-time's float-to-text forms.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };
// precision: significant digits; digits: decimals (ffFixed, ffNumber) or the
// minimum exponent digits (ffGeneral, ffExponent).
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// 15 significant digits, trailing zeros dropped; scientific ("1E20",
// "1.5E-7") when the value needs more than 15 integer digits or is below
// 0.0001. "NAN", "INF", "-INF" for the special values.
std::string FloatToStr(double value);

// Picture formatting, the run-time's FormatFloat:
//   0  digit, always shown     #  digit, shown when significant
//   .  decimal point (the first one)
//   ,  anywhere in a section: thousand separators ("0,.00", "#,##0.00" and
//      "0.,00" all give "1,234.50")
//   E+ E- e+ e-  scientific, followed by 0s for the exponent digits
//   'x' "x"  literal texts; any other character stands for itself
// Up to three sections "positive;negative;zero"; a negative value without
// its section gets a leading "-"; a value that rounds to zero uses the zero
// section (or the first one, unsigned). An empty picture gives FloatToStr.
std::string FormatFloat(std::string_view picture, double value);

std::string CurrToStr(Currency value);                             // "12.5", "-0.0001", "3"
std::string FormatCurr(std::string_view picture, Currency value);  // FormatFloat on the exact value

// Rounding helpers. A digit is a power of ten (-2 keeps two decimals, 0
// gives a whole number, 2 hundreds); decimals count places after the point.
// RoundTo: a double to the digit, half to even (the run-time's RoundTo).
double RoundTo(double value, int digit);
// SimpleRoundTo: a double to the digit, half away from zero.
double SimpleRoundTo(double value, int digit = -2);
// BankersRound: a double to decimals, half to even (RoundTo(value, -decimals)).
double BankersRound(double value, int decimals = 0);
// The same roundings worked on the value's digits every time (halfToEven:
// BankersRound's tie, else SimpleRoundTo's); the helpers above give the same
// bits and take the digits only near a half.
double RoundOnDigits(double value, int decimals, bool halfToEven);
// |value| x 10^decimals rounded to the nearest whole number, with the value's
// sign, where every rounding rule above agrees on it without the digits:
// false (units untouched) where the value lies within a hair of a half, is
// 10^15 units or more, or is not a number.
bool RoundedUnitsQuick(double value, int decimals, std::int64_t& units);
// Round: a double to a whole number, half to even (Round(2.5) == 2); raises EConvertError outside 64 bits.
std::int64_t Round(double value);
// RoundCurr: a currency to decimals (0..4) on its exact digits, half away from zero, as amounts show.
Currency RoundCurr(Currency value, int decimals = 2);

// Amount texts of the bill designer's grids: a text the person typed or a
// cell shows, read as a number and written again. A number text has blanks
// around it at most, an optional sign, digits with an optional decimal part
// and exponent, and may group its whole part by thousands ("1,234.5"; the
// groups must be whole: "12,34" is no number). Values are rounded half away
// from zero (SimpleRoundTo). A blank text stays "" and a text that is no
// number comes back as it was typed (trimmed), for the caller to refuse.
//   FormatOperationStr("1234.5")     == "1,234.50"   shown in a cell
//   FormatNumStrValue("1,234.567", 2) == "1234.57"   kept and edited
//   FormatFloatStr("1,234.50")        == "1234.50"   read back
bool IsValidNumberStr(std::string_view text);
std::string FormatOperationStr(std::string_view text, int decimals = 2);
std::string FormatNumStrValue(std::string_view text, int decimals = 2);
// The text with its thousand separators and surrounding blanks removed.
std::string FormatFloatStr(std::string_view text);

}  // namespace platform
