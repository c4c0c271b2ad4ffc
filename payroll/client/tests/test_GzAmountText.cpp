// Amount texts of the pay-off grid: the quick readers and writers answer
// what the platform's general functions answer, value for value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "K8_Util_GzAmountText.h"
#include "K8_Util_QuickEvaluate.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/core/text.h"

namespace test_GzAmountText {

using namespace payroll_client;
using platform::Currency;

namespace {

// The same double, bit for bit (so -0 and 0 differ).
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every quick answer for the text against the general one.
void ExpectAsTheGeneralReaders(const std::string& text) {
    // Expects a text of the plain shape; for others the first assertion fails. A failed ASSERT
    // leaves this function only, so the caller goes on to its next text.
    TGzPlainDecimal d;
    ASSERT_TRUE(GzReadPlainDecimal(text, d)) << text;
    double general = 0;
    ASSERT_TRUE(platform::TryStrToFloat(text, general)) << text;
    EXPECT_TRUE(SameDouble(GzDecimalValue(d), general)) << text;
    for (int decimals = 0; decimals <= 4; ++decimals) {
        // SimpleRoundTo takes the power of ten to round to, so two decimals are passed as -2.
        const double rounded = platform::SimpleRoundTo(general, -decimals);
        EXPECT_TRUE(SameDouble(GzDecimalRounded(d, decimals), rounded)) << text << " to " << decimals;
        double read = 0;
        ASSERT_TRUE(GzReadRounded(text, decimals, read)) << text;
        EXPECT_TRUE(SameDouble(read, rounded)) << text << " to " << decimals;
        // The units the rounded value counts (cents for the save).
        EXPECT_EQ(GzDecimalUnits(d, decimals), std::llround(rounded * std::pow(10.0, decimals))) << text;
    }
    // Money counts ten-thousandths, so cents are multiplied by 100: 12.00 is 1200 cents and 120000
    // raw.
    EXPECT_EQ(GzDecimalUnits(d, 2) * 100, platform::MoneyOf(platform::SimpleRoundTo(general, -2)).Value) << text;
}

}  // namespace

TEST(GzAmountText, PlainDecimalsAreReadAsTheGeneralReadersReadThem) {
    // Chosen for signed zeros, leading and trailing zeros, ties such as 0.125 that rounding must
    // settle, and the largest whole part accepted, ten digits.
    const char* texts[] = {"0",        "-0",          "0.00",         "-0.000",       "12",
                           "3100.555", "-3100.555",   "2.675",        "-2.675",       "1.005",
                           "1.00495",  "0.125",       "-0.005",       "0.0050",       "2999.995",
                           "100000",   "007.50",      "9999999999.99", "9999999999.99999", "1234567890.12345",
                           "0.30000000000000", "0.00000000000001", "-1234.5678"};
    for (const char* text : texts) ExpectAsTheGeneralReaders(text);

    // Random decimals of up to fifteen digits below 10^10, halves among them.
    std::mt19937_64 random(20260331);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 7);
        const int whole = 1 + int(random() % 10);
        std::string text = random() % 3 == 0 ? "-" : "";
        for (int k = 0; k < whole && int(text.size()) < 15; ++k) text += char('0' + random() % 10);
        if (decimals > 0) {
            text += '.';
            // Caps the text at fifteen digits: with ten whole digits at most five decimals follow,
            // even when six were drawn.
            const int count = std::min(decimals, 15 - whole);
            if (count <= 0) text += '5';
            // About half of the texts have their last digit forced to 5, so that rounding to one
            // decimal fewer often meets a tie, where two ways of rounding are most likely to
            // differ.
            for (int k = 0; k < count; ++k) text += char(k == count - 1 && random() % 2 ? '5' : '0' + random() % 10);
        }
        TGzPlainDecimal d;
        if (!GzReadPlainDecimal(text, d)) continue;  // more than fifteen digits
        ExpectAsTheGeneralReaders(text);
    }
}

// Texts of other shapes are left to the general readers, which still
// answer them through GzReadRounded.
TEST(GzAmountText, OtherTextsAreLeftToTheGeneralReaders) {
    // Some fail by shape (a plus sign, blanks, a bare point, an exponent, full-width digits),
    // others by size: 10000000000 has eleven whole digits, 1234567890123456 has sixteen digits in
    // all.
    const char* others[] = {"",        "-",     "+1",    " 1",     "1 ",         "1.",  ".5",
                            "1e3",     "1,000", "0x10",  "1.2.3",  "10000000000", "-12345678901.5",
                            "1234567890123456", "0.0000000000000001", "１２"};
    for (const char* text : others) {
        TGzPlainDecimal d;
        EXPECT_FALSE(GzReadPlainDecimal(text, d)) << text;
        double general = 0, read = 0;
        const bool number = platform::TryStrToFloat(text, general);
        // Whether the text is a number at all is asked of the general reader, not written down
        // here. The value is compared just when there is one.
        EXPECT_EQ(GzReadRounded(text, 2, read), number) << text;
        if (number) {
            EXPECT_TRUE(SameDouble(read, platform::SimpleRoundTo(general, -2))) << text;
        }
    }
}

TEST(GzAmountText, MoneyTextsAreWrittenAsCurrToStrWritesThem) {
    // Raw values count ten-thousandths: 1 is 0.0001 and 5000 is 0.5. The smallest int64_t is
    // included because it has no positive counterpart, so a writer cannot simply negate it.
    const int64_t raws[] = {0,         1,          -1,         5000,       -5000,      10000,
                            -10000,    123456789,  -123456789, 10001,      99990000,   1000000000000000000,
                            std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    for (int64_t raw : raws) {
        EXPECT_EQ(GzMoneyText(Currency::FromRaw(raw)), platform::CurrToStr(Currency::FromRaw(raw))) << raw;
        // Text already in the string must survive the append.
        std::string out = "x=";
        GzAppendMoneyText(out, Currency::FromRaw(raw));
        EXPECT_EQ(out, "x=" + platform::CurrToStr(Currency::FromRaw(raw))) << raw;
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Dividing by 1 to 1000 spreads the amounts over many lengths and endings; odd rounds are
        // negative.
        const int64_t raw = int64_t(random() % 2000000000000) * (i % 2 ? -1 : 1) / int64_t(1 + random() % 1000);
        EXPECT_EQ(GzMoneyText(Currency::FromRaw(raw)), platform::CurrToStr(Currency::FromRaw(raw))) << raw;
    }
}

// Cents with two decimals, as FormatCurr("0.00", ...) writes the amount.
TEST(GzAmountText, CentsAreWrittenWithTwoDecimalsAsTheAmountShows) {
    // Halves go away from zero: 50 raw is 0.0050 and shows 0.01. -49 rounds to zero and loses its
    // minus sign, and 99999950, which is 9999.9950, carries into a fifth whole digit.
    const struct {
        int64_t raw;
        const char* text;
    } cases[] = {{0, "0.00"},           {50, "0.01"},           {-50, "-0.01"},   {-49, "0.00"},
                 {123450, "12.35"},     {-123450, "-12.35"},    {5000, "0.50"},   {120000, "12.00"},
                 {99999950, "10000.00"}, {-9999, "-1.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GzCentsText(Currency::FromRaw(c.raw)), c.text) << c.raw;
        EXPECT_EQ(GzCentsText(Currency::FromRaw(c.raw)), platform::FormatCurr("0.00", Currency::FromRaw(c.raw)))
            << c.raw;
    }
    std::mt19937_64 random(11);
    for (int i = 0; i < 5000; ++i) {
        const int64_t raw = int64_t(random() % 100000000000) * (i % 2 ? -1 : 1);
        EXPECT_EQ(GzCentsText(Currency::FromRaw(raw)), platform::FormatCurr("0.00", Currency::FromRaw(raw))) << raw;
    }
}

// The value of a formula becomes money of four decimals as rounding the
// double on its decimals and taking its money gives it.
TEST(GzAmountText, FormulaValuesBecomeTheMoneyOfTheirRoundedDecimals) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 50000; ++i) {
        // The exponent runs from -3 to 11, so values reach from below a thousandth up to 10^11.
        const double magnitude = std::pow(10.0, double(random() % 15) - 3);
        double value = unit(random) * magnitude * (i % 2 ? -1 : 1);
        if (i % 3 == 0) value = std::round(value * 10000) / 10000 * 1.1 + 0.00005;  // near a half
        // Cuts the value to three decimals and adds half of the fourth: 1.234 becomes 1.23405,
        // which lies between 1.2340 and 1.2341.
        if (i % 5 == 0) value = double(int64_t(value * 1000)) / 1000 + 0.00005;
        EXPECT_EQ(GzFourDecimals(value).Value, platform::MoneyOf(platform::SimpleRoundTo(value, -4)).Value) << value;
    }
    // The large values test halves where doubles are spaced more coarsely; 9.1e14 is close to the
    // largest amount, about 9.22e14.
    for (double value : {0.0, -0.0, 0.00005, -0.00005, 0.00015, 1.00005, 2e9 + 0.00005, 3.5e9 + 0.00005, 9.1e14})
        EXPECT_EQ(GzFourDecimals(value).Value, platform::MoneyOf(platform::SimpleRoundTo(value, -4)).Value) << value;
}

}  // namespace test_GzAmountText
