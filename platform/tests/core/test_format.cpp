/*
 * Pins the texts and the rounding of the number formatting functions, from Format with its
 * specifiers over the float and currency pictures to the amounts shown in bill grids. The tests
 * are tables that run one call per row and compare the exact text or value. Doubles are judged by
 * the decimal digits they show, up to fifteen, while Currency is judged by its exact four
 * decimals. The rule for ties differs by function: the formatters, SimpleRoundTo and RoundCurr go
 * away from zero; RoundTo, BankersRound and Round go to the even digit.
 */
#include "test_util.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace test_format {

using namespace platform;
using platform::testing::ErrorOf;


// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

struct FormatCase {
    const char* format;
    // The C++ type of each literal decides which specifiers accept it: 3 passes for %d and %f, 2.0
    // for %f but not for %d.
    std::vector<FormatArg> args;
    // Not read in the rows that must throw.
    const char* expected;
};

TEST(FormatString, FormatsTheRunTimesSpecifiers) {
    // An int keeps its 32 bits, so -1 gives eight F digits and 4294967295. For %e and %g the
    // precision counts significant digits, not decimals: %.3e shows 1.23. In "%1:s %s %0:s %s" the
    // reading goes b, then c at index 2, then a, then b at index 1. An index before a star sets
    // where the list is read from: "%3:*.*f" takes the width 8 at index 3, the precision 3 at
    // index 4 and the value at index 5.
    const FormatCase cases[] = {
        {"%s", {"abc"}, "abc"},
        {"%S", {"abc"}, "abc"},
        {"%d", {42}, "42"},
        {"%d", {-42LL}, "-42"},
        {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%d", {18446744073709551615ULL}, "18446744073709551615"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.3d", {7}, "007"},
        {"%.3d", {-5}, "-005"},
        {"%05d", {42}, "   42"},  // no zero flag: "05" is a width
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"JXCBP_0x%x", {0x12AB}, "JXCBP_0x12AB"},
        {"%u", {-1}, "4294967295"},
        {"%f", {2.0}, "2.00"},
        {"%.2f", {3.14159}, "3.14"},
        {"%.0f", {2.5}, "3"},
        {"%.2f", {0.125}, "0.13"},    // half away from zero, not the C library's half to even
        {"%.2f", {2.675}, "2.68"},    // the double is 2.67499999...: the digits it shows decide
        {"%.2f", {-2.675}, "-2.68"},
        {"%.2f", {-0.001}, "0.00"},   // no negative zero
        {"%.2f", {1e20}, "1E20"},     // more integer digits than a double shows
        {"%f", {3}, "3.00"},          // integers are taken for floats
        {"%.2f", {Currency::FromRaw(12355)}, "1.24"},
        {"%.4f", {Currency::FromRaw(-1)}, "-0.0001"},
        {"%12.2f%%", {37.5}, "       37.50%"},
        {"%12.2f%%", {-1234.567}, "    -1234.57%"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.2n", {-1234.5}, "-1,234.50"},
        {"%.0n", {999.5}, "1,000"},
        {"%.2n", {0.5}, "0.50"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%g", {1e20}, "1E20"},
        {"%g", {0.1}, "0.1"},
        {"%.3g", {1234.5}, "1.23E3"},
        {"100%%", {}, "100%"},
        {"%0:s-%1:s-%0:s", {"a", "b"}, "a-b-a"},
        {"%1:s %s %0:s %s", {"a", "b", "c"}, "b c a b"},  // an index moves the reading on
        {"%*d|", {5, 42}, "   42|"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%*d|", {-4, 7}, "7   |"},  // a negative width from the list justifies left
        {"%.*f", {1, 2.25}, "2.3"},
        {"%3:*.*f|", {"", "", "", 8, 3, 3.14159}, "   3.142|"},
        {"%5s|", {"中"}, "   中|"},       // a Chinese character takes two columns
        {"%-6s|", {"中文"}, "中文  |"},
        {"%2s|", {"中文"}, "中文|"},       // never cut by a width
        {"%.3s", {"abcdef"}, "abc"},
        {"%.3s", {"中文"}, "中"},          // never cut inside a character
        {"%s", {'x'}, "x"},
        {"%s", {std::string("")}, ""},
        {"单位[OrgID = %d]不存在！", {12}, "单位[OrgID = 12]不存在！"},
        {" ND='%0:s' and YF=%1:s and DWBH in (Select Orgguid from Sys_OrgUnit Where OrgParent='%2:s' or Orgguid='%2:s')",
         {"2026", "3", "G1"},
         " ND='2026' and YF=3 and DWBH in (Select Orgguid from Sys_OrgUnit Where OrgParent='G1' or Orgguid='G1')"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(FormatString, TakesABracedListOfMixedArguments) {
    const std::string name = "名称";
    EXPECT_EQ(Format("%s=%d (%.1f)", {name, 3, 2.5}), "名称=3 (2.5)");
    EXPECT_EQ(Format("%s", {std::string_view("view")}), "view");
}

TEST(FormatString, RejectsBadFormatsAndArgumentsWithTheRunTimeMessage) {
    EXPECT_EQ(ErrorOf([] { Format("%d", {1.5}); }), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(ErrorOf([] { Format("a %s b %d", {"x"}); }), "No argument for format 'a %s b %d'");
    // Nothing is converted on the way in: %s refuses an integer, %f refuses a number given as
    // text, and %d refuses a Currency even when it is whole. A width read from the list has to be
    // an integer too.
    const FormatCase bad[] = {
        {"%d", {"x"}, ""},  {"%x", {2.0}, ""},  {"%s", {1}, ""},    {"%f", {"1.5"}, ""},
        {"%d", {Currency::FromInt(1)}, ""},     {"%", {1}, ""},     {"%k", {1}, ""},
        {"%m", {1.0}, ""},  {"%p", {1}, ""},    {"%5", {1}, ""},    {"%*d", {"x", 1}, ""},
        {"%2:s", {"a"}, ""}, {"%s %s", {"a"}, ""},
    };
    for (const auto& c : bad) EXPECT_THROW(Format(c.format, c.args), EConvertError) << c.format;
}

// ---------------------------------------------------------------------------
// FloatToStr
// ---------------------------------------------------------------------------

TEST(FormatFloatToStr, ShowsFifteenSignificantDigitsShortest) {
    struct Case {
        double value;
        const char* expected;
    };
    // Fifteen digits are taken and the zeros at the end dropped: 0.1 + 0.2 is 0.30000000000000004
    // as a double and comes out as 0.3. The exponent form starts at 1E15, the first value with
    // sixteen integer digits, and below 0.0001.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-12.5, "-12.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-3.99, "-3.99"},
        {1234.5678, "1234.5678"},
        {123456789012345.0, "123456789012345"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {0.000123, "0.000123"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.expected) << c.expected;
}

TEST(FormatFloatToStrF, FormsAndPrecision) {
    EXPECT_EQ(FloatToStrF(1234.567, ffFixed, 15, 2), "1234.57");
    EXPECT_EQ(FloatToStrF(1234.567, ffNumber, 15, 1), "1,234.6");
    EXPECT_EQ(FloatToStrF(-1234567.0, ffNumber, 15, 0), "-1,234,567");
    // In this form the last number is the count of exponent digits, not of decimals, and the
    // precision 4 covers the whole mantissa.
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1.235E+03");
    EXPECT_EQ(FloatToStrF(0.5, ffGeneral, 15, 0), "0.5");
    EXPECT_EQ(FloatToStrF(123456.0, ffGeneral, 4, 0), "1.235E5");
    EXPECT_EQ(FloatToStrF(123456789.0, ffFixed, 5, 2), "1.2346E8");  // more digits than the precision
}

// ---------------------------------------------------------------------------
// FormatFloat and FormatCurr
// ---------------------------------------------------------------------------

TEST(FormatFloatPicture, FormatsWithTheRunTimesPictures) {
    struct Case {
        const char* picture;
        double value;
        const char* expected;
    };
    // The section is chosen after rounding, which is why 0.4 shows 零. A negative section of its
    // own replaces the sign, while the first section puts the minus before any leading text, as in
    // -¥1,234.50元. With an exponent, the placeholders before the point set how many integer digits
    // the mantissa gets: two of them turn 1.5 into 15E-1, sixteen into 1500000000000000E-15.
    const Case cases[] = {
        {"0.00", 1234.5, "1234.50"},
        {"0.00", -1234.5, "-1234.50"},
        {"0.00", 0, "0.00"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 1.005, "1.01"},   // the double is 1.00499999...
        {"0.00", -0.001, "0.00"},  // rounds to zero: no sign
        {"#,##0.00", 1234567.125, "1,234,567.13"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0.00", -999.999, "-1,000.00"},
        {"0,.00", 1234.5, "1,234.50"},  // the comma anywhere asks for thousand separators
        {"0.,00", 1234.5, "1,234.50"},
        {"0,.00", 123456789.0 / 10000, "12,345.68"},
        {"0,.00", 12.0, "12.00"},
        {"0.####", 3, "3"},  // no decimals left: no point
        {"0.####", 1234.5, "1234.5"},
        {"0.####", 0.00005, "0.0001"},
        {"0.####", 0.00004, "0"},
        {"#.##", 0.5, ".5"},
        {"#.##", 0, ""},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"00000", 42, "00042"},
        {"00000", 1234567, "1234567"},
        {"#,##0;(#,##0);零", 1234.5, "1,235"},
        {"#,##0;(#,##0);零", -1234.5, "(1,235)"},
        {"#,##0;(#,##0);零", 0, "零"},
        {"#,##0;(#,##0);零", 0.4, "零"},   // rounds to zero: the zero section
        {"#,##0;;零", -5, "-5"},           // an empty negative section: the first one, signed
        {"0.00;-0.00;", 0, "0.00"},        // an empty zero section: the first one
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.001, "1.00E-03"},
        {"0.0E-0", 1234.5, "1.2E3"},
        {"0.00E+00", 0, "0.00E+00"},
        {"##E+##", 1.5, "15E-1"},           // # after the exponent mark: exponent digits when significant
        {"0.0E+#0", 1234.5, "1.2E+3"},
        {"0E+0 00", 5, "5E+0 "},            // placeholders after the exponent show nothing
        {"################E+################", 1.5, "1500000000000000E-15"},
        {"0E+0.00", 25, "3E+1"},
        {"¥#,##0.00元", -1234.5, "-¥1,234.50元"},
        {"'#'0\"%\"", 7, "#7%"},            // quoted texts are literal
        {"0.00 \"元\"", 2, "2.00 元"},
        {"", 0.1 + 0.2, "0.3"},              // no picture: FloatToStr
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.picture, c.value), c.expected) << c.picture << " " << c.value;
}

TEST(FormatFloatPicture, CurrencyIsFormattedFromItsExactDigits) {
    EXPECT_EQ(FormatCurr("##E+##", Currency::FromRaw(15000)), "15E-1");
    // Nineteen digits, more than a double can hold, so a detour through double would change the
    // last ones. The raw value counts ten-thousandths.
    const Currency big = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(FormatCurr("#,##0.0000", big), "922,337,203,685,477.5807");
    EXPECT_EQ(FormatCurr("#,##0.00", -big), "-922,337,203,685,477.58");
    EXPECT_EQ(FormatCurr("0.00", Currency::FromRaw(1250)), "0.13");
    EXPECT_EQ(FormatCurr("0.00", Currency::FromRaw(-50)), "-0.01");
    EXPECT_EQ(FormatCurr("", Currency::FromRaw(125000)), "12.5");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), "-0.0001");
}

// ---------------------------------------------------------------------------
// Rounding
// ---------------------------------------------------------------------------

TEST(FormatRounding, RoundToIsHalfToEvenOnTheDigitsTheValueShows) {
    struct Case {
        double value;
        int digit;
        double expected;
    };
    // The digit is a power of ten: -2 rounds to hundredths, 2 to hundreds. 2.675 and 2.665 are
    // both ties as shown and go to the even digits 8 and 6, whatever the doubles hold beyond that.
    // 123456789012345.67 comes back unchanged, since its fifteen digits end before the point.
    const Case cases[] = {
        {1.125, -2, 1.12},  {1.135, -2, 1.14},  {2.675, -2, 2.68}, {2.665, -2, 2.66},
        {-2.665, -2, -2.66}, {1.126, -2, 1.13}, {0.125, -2, 0.12}, {2.5, 0, 2},
        {3.5, 0, 4},        {-0.5, 0, 0},       {1234.5, 2, 1200}, {1250, 2, 1200},
        {1350, 2, 1400},    {0.0000001, -2, 0}, {0, -2, 0},        {123456789012345.67, -2, 123456789012345.67},
        {0.1 + 0.2, -2, 0.3},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTo(c.value, c.digit), c.expected) << c.value << " " << c.digit;
    EXPECT_TRUE(std::isnan(RoundTo(std::nan(""), -2)));
}

TEST(FormatRounding, SimpleRoundToIsHalfAwayFromZero) {
    // The digit defaults to -2. RoundTo gives 2.66 for the same value, so the two can't be
    // exchanged.
    EXPECT_EQ(SimpleRoundTo(2.665), 2.67);
    EXPECT_EQ(SimpleRoundTo(-2.665), -2.67);  // symmetric around zero
    EXPECT_EQ(SimpleRoundTo(1.005), 1.01);
    EXPECT_EQ(SimpleRoundTo(2.5, 0), 3);
    EXPECT_EQ(SimpleRoundTo(1234.5, 1), 1230);
}

TEST(FormatRounding, BankersRoundAndRound) {
    // Takes a count of decimals, so hundredths are 2 here and not -2 as for RoundTo. 0.125 and
    // 0.375 are exact in binary and therefore true ties.
    EXPECT_EQ(BankersRound(0.125, 2), 0.12);
    EXPECT_EQ(BankersRound(0.375, 2), 0.38);
    EXPECT_EQ(BankersRound(2.5), 2);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(-2.6), -3);
    // This is 2^52 + 1 with sixteen digits, one more than the formatters show, so Round can't work
    // from the fifteen-digit text.
    EXPECT_EQ(Round(4503599627370497.0), 4503599627370497LL);  // large whole numbers stay exact
    // The result is a 64-bit integer, which ends near 9.22e18.
    EXPECT_THROW(Round(1e19), EConvertError);
    EXPECT_THROW(Round(std::nan("")), EConvertError);
}

TEST(FormatRounding, RoundCurrIsHalfAwayFromZeroOnTheExactDigits) {
    struct Case {
        const char* value;
        int decimals;
        const char* rounded;
    };
    // The values start as text because StrToCurr keeps them exact. 12.3449 guards against rounding
    // in two steps: 12.345 first and then 12.35 would be wrong.
    const Case cases[] = {
        {"12.345", 2, "12.35"},  {"12.3449", 2, "12.34"}, {"-12.345", 2, "-12.35"}, {"-12.3449", 2, "-12.34"},
        {"2.5", 0, "3"},         {"-2.5", 0, "-3"},       {"0.0049", 2, "0"},       {"1.2346", 4, "1.2346"},
        {"7.0001", 3, "7"},      {"0.05", 1, "0.1"},      {"-0.0001", 3, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrToStr(RoundCurr(StrToCurr(c.value), c.decimals)), c.rounded) << c.value << " to " << c.decimals;
    EXPECT_EQ(RoundCurr(StrToCurr("9.999")), StrToCurr("10"));
    // A Currency has four decimals, so the count may run from 0 to 4.
    EXPECT_THROW(RoundCurr(StrToCurr("1"), 5), EConvertError);
    EXPECT_THROW(RoundCurr(StrToCurr("1"), -1), EConvertError);
    // The largest value is 922337203685477.5807. Rounded up it would be 922337203685478, which no
    // longer fits, and that must throw instead of wrapping round.
    EXPECT_THROW(RoundCurr(Currency::FromRaw(INT64_MAX), 0), EConvertError);
}

// ---------------------------------------------------------------------------
// Amount texts of the bill grids
// ---------------------------------------------------------------------------

TEST(AmountTexts, ShownKeptAndReadBackForms) {
    struct Case {
        const char* text;
        bool valid;
        const char* shown;  // FormatOperationStr
        const char* kept;   // FormatNumStrValue, two decimals
        const char* read;   // FormatFloatStr
    };
    // The two formatting functions return an invalid text as it stands, so the user's typing is
    // not lost. FormatFloatStr only takes out commas and outer blanks and checks nothing: the
    // broken group 12,34 still becomes 1234. 1e999 has the form of a number but is beyond the
    // range of a double.
    const Case cases[] = {
        {"1234.5", true, "1,234.50", "1234.50", "1234.5"},
        {"1,234.5", true, "1,234.50", "1234.50", "1234.5"},
        {" -1234567.891 ", true, "-1,234,567.89", "-1234567.89", "-1234567.891"},
        {"2.675", true, "2.68", "2.68", "2.675"},        // the tie as typed, away from zero
        {"-2.665", true, "-2.67", "-2.67", "-2.665"},
        {"-0.001", true, "0.00", "0.00", "-0.001"},      // no negative zero
        {"0", true, "0.00", "0.00", "0"},
        {"1e3", true, "1,000.00", "1000.00", "1e3"},
        {"", false, "", "", ""},
        {"   ", false, "", "", ""},
        {"abc", false, "abc", "abc", "abc"},
        {"12,34", false, "12,34", "12,34", "1234"},      // a broken thousand group
        {",123", false, ",123", ",123", "123"},
        {"1.234,5", false, "1.234,5", "1.234,5", "1.2345"},
        {"1e999", false, "1e999", "1e999", "1e999"},
    };
    for (const auto& c : cases) {
        // The quotes make blanks visible, so the rows with an empty text and with spaces can be
        // told apart.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(IsValidNumberStr(c.text), c.valid);
        EXPECT_EQ(FormatOperationStr(c.text), c.shown);
        EXPECT_EQ(FormatNumStrValue(c.text, 2), c.kept);
        EXPECT_EQ(FormatFloatStr(c.text), c.read);
    }
    EXPECT_EQ(FormatNumStrValue("1,234.5", 0), "1235");
    // Two decimals are the default; with three, 1234.5678 goes up to 1,234.568.
    EXPECT_EQ(FormatOperationStr("1234.5678", 3), "1,234.568");
}

}  // namespace test_format
