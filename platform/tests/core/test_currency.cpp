/*
 * Tests a money type that keeps an amount as a 64-bit count of ten-thousandths, so 12.5 is stored
 * as 125000. Texts, products, quotients and doubles are brought to that unit by rounding half to
 * even, and results outside the range raise instead of wrapping. Most tests compare with exact raw
 * values or with amounts read by StrToCurr, so the text tests support the arithmetic ones. A long
 * randomized test compares the quick double conversion and roundings with the slower ones that
 * work on decimal digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace test_currency {

using namespace platform;

namespace {

Currency raw(std::int64_t v) { return Currency::FromRaw(v); }
Currency cur(const char* text) { return StrToCurr(text); }

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

TEST(CurrencyText, ToStringDropsTrailingZeros) {
    EXPECT_EQ(raw(125000).ToString(), "12.5");
    EXPECT_EQ(raw(-1).ToString(), "-0.0001");
    EXPECT_EQ(raw(30000).ToString(), "3");
    EXPECT_EQ(raw(0).ToString(), "0");
    EXPECT_EQ(raw(-123456789).ToString(), "-12345.6789");
    EXPECT_EQ(raw(kMax).ToString(), "922337203685477.5807");
    // The lowest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(raw(kMin).ToString(), "-922337203685477.5808");
}

TEST(CurrencyText, StrToCurrReadsExactlyAndRoundsHalfToEven) {
    struct Case {
        const char* text;
        std::int64_t raw;
    };
    // Rounding is decided on the whole text. In units of 0.0001, 0.00015 is 1.5 and goes to the
    // even 2, while 0.000149999 is 1.49999 and goes to 1, although it would be a tie if first cut
    // to five decimals.
    const Case cases[] = {
        {"12.34", 123400},
        {"-5", -50000},
        {" +5 ", 50000},
        {"1,234.5", 12345000},
        {"1,234,567", 12345670000},
        {".5", 5000},
        {"5.", 50000},
        {"0.00005", 0},            // tie, 0 is even
        {"0.00015", 2},            // tie, 1 is odd: up
        {"0.000151", 2},
        {"0.000149999", 1},
        {"-0.00015", -2},
        {"922337203685477.5807", kMax},
        {"-922337203685477.5808", kMin},
        {"0.1", 1000},             // exact: no binary detour
    };
    for (const auto& c : cases) EXPECT_EQ(cur(c.text).Value, c.raw) << c.text;

    // Commas are accepted only as thousands separators: one to three digits first, then groups of
    // exactly three. That rules out 1,23 as well as 1234,567.
    const char* bad[] = {"", "-", ".", "abc", "1.2.3", "1e3", "12a", "1,23", "1234,567", ",123", "1,,234",
                         "1,234,"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            StrToCurr(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' 不是有效的浮点数值");
        }
    }
    // Well-formed amounts beyond the range say that they are too large.
    const char* tooLarge[] = {"922337203685477.5808", "-922337203685477.5809", "99999999999999999",
                              "99999999999999999999999", "1,000,000,000,000,000"};
    // The first two lie one unit past either end of the range. The longer ones would not even fit
    // 64 bits as plain digits, yet must be reported as too large and not as malformed.
    for (const char* text : tooLarge) {
        SCOPED_TRACE(text);
        try {
            StrToCurr(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + text + "' 超出金额的范围：金额的绝对值最大为 922337203685477.5807");
        }
    }
}

TEST(CurrencyArithmetic, AdditionAndIntegerProductsAreExact) {
    // 0.1 added ten times is exactly 1, unlike doubles
    Currency sum;
    for (int i = 0; i < 10; ++i) sum += cur("0.1");
    EXPECT_EQ(sum, Currency::FromInt(1));
    EXPECT_EQ(cur("10.05") - cur("0.06"), cur("9.99"));
    // Times an integer the raw value is just multiplied, 10001 * 3 = 30003, so nothing is rounded.
    EXPECT_EQ(cur("1.0001") * 3, cur("3.0003"));
    EXPECT_EQ(-cur("2.5"), cur("-2.5"));
    EXPECT_LT(cur("-0.0001"), Currency{});
}

TEST(CurrencyArithmetic, ProductsAndQuotientsRoundHalfToEvenAtFourDecimals) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // A product of raw values carries the factor 10000 twice and is divided by it once: 0.5 *
    // 0.0005 is 5000 * 5 / 10000 = 2.5, rounded to 2. A quotient is scaled up first: 1 / 3 is
    // 10000 * 10000 / 30000 = 3333.3, rounded to 3333. For 900000000000000 * 1 the intermediate
    // product is 9e22, which needs more than 64 bits.
    const Case cases[] = {
        {"1234.5", '*', "0.5", "617.25"},
        {"0.5", '*', "0.0005", "0.0002"},    // 0.00025: tie to even
        {"0.5", '*', "0.0007", "0.0004"},    // 0.00035: tie to even
        {"0.5", '*', "0.0003", "0.0002"},    // 0.00015
        {"-0.5", '*', "0.0005", "-0.0002"},
        {"0.3333", '*', "3", "0.9999"},
        {"1.2345", '*', "1.2345", "1.524"},  // 1.52399025
        {"1", '/', "3", "0.3333"},
        {"2", '/', "3", "0.6667"},
        {"-2", '/', "3", "-0.6667"},
        {"0.0001", '/', "2", "0"},           // 0.00005: tie to even
        {"0.0003", '/', "2", "0.0002"},      // 0.00015
        {"100", '/', "-8", "-12.5"},
        {"900000000000000", '*', "1", "900000000000000"},  // the product is exact beyond 64 bits
        {"900000000000000", '/', "900000000000000", "1"},
    };
    for (const auto& c : cases) {
        const Currency r = c.op == '*' ? cur(c.a) * cur(c.b) : cur(c.a) / cur(c.b);
        EXPECT_EQ(r, cur(c.expected)) << c.a << c.op << c.b << " = " << r.ToString();
    }
}

TEST(CurrencyArithmetic, DoubleFactorsAndConversions) {
    EXPECT_EQ(Currency::FromDouble(0.1).Value, 1000);
    EXPECT_EQ(Currency::FromDouble(1.15).Value, 11500);    // the double is 1.1499999999999999
    // the tie the double shows decides, not the hair it lies off it
    EXPECT_EQ(Currency::FromDouble(0.00015).Value, 2);       // 0.000149999999...: a tie, to even
    EXPECT_EQ(Currency::FromDouble(1.00005).Value, 10000);   // 1.0000500000000001: a tie, to even
    // -10001.5 units is a tie between -10001 and -10002; the even one wins, whatever the sign.
    EXPECT_EQ(Currency::FromDouble(-1.00015).Value, -10002);
    EXPECT_EQ(Currency::FromDouble(0.00005).Value, 0);
    EXPECT_EQ(Currency::FromDouble(123456789.12345678).Value, 1234567891235);
    // Close to the lower end of the range: the raw value still fits 64 bits, so it must not be
    // taken for an overflow.
    EXPECT_EQ(Currency::FromDouble(-922337203685477.0).Value, -9223372036854770000);
    EXPECT_EQ(cur("100") * 0.175, cur("17.5"));
    EXPECT_EQ(cur("0.0001") * 0.5, cur("0"));            // exact tie: to even
    EXPECT_EQ(cur("12.5").ToDouble(), 12.5);
    EXPECT_EQ(cur("0.1").ToDouble(), 0.1);
    EXPECT_EQ(Currency::FromInt(-7), cur("-7"));
}

// The conversion and the double roundings take the digits only near a half;
// everywhere they must give what the digits give: values a few units of the
// last bit around decimal halves and whole decimals of every place, values of
// every magnitude and sign, the edge of the quick range, and any bits at all.
TEST(CurrencyArithmetic, QuickConversionGivesWhatTheDigitsGive) {
    // The fixed seed makes every run try the same values, so a failure can be repeated.
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<int> places(0, 8);
    std::uniform_int_distribution<int> ulps(-4, 4);
    std::uniform_int_distribution<int64_t> units(0, 999999999999);
    std::uniform_int_distribution<int> scale(-12, 16);
    std::uniform_int_distribution<int> decimalsOf(-3, 18);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<uint64_t> bits;
    // Moves v by up to four representable doubles up or down, so that values fall on, just under
    // and just over the point where rounding changes.
    auto nudge = [&](double v) {
        for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1)
            v = std::nextafter(v, n > 0 ? HUGE_VAL : -HUGE_VAL);
        return v;
    };
    // Compares bits, because == would treat 0.0 and -0.0 as equal and a NaN as different from
    // itself.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Turns an error into its message, so both conversions must agree on failures too, such as for
    // 1e20 or NaN.
    auto converted = [](Currency (*convert)(double), double v) -> std::string {
        try {
            return std::to_string(convert(v).Value);
        } catch (const EQELException& e) {
            return e.what();
        }
    };
    // each value with the decimals its double roundings are tried at: the
    // place of its half or whole decimal where it was made at one
    std::vector<std::pair<double, int>> values;
    for (const double v : {0.1, 1.15, 0.00015, 1.00005, -1.00015, 0.00005, 123456789.12345678, -922337203685477.0,
                           1e20, 0.0, -0.0, 2.675, 0.125, 99999999999.99995})
        values.emplace_back(v, 4);
    for (int n = 0; n < 1000000; ++n) {
        int d = places(random);
        const double p = std::pow(10.0, d);
        double v;
        switch (n % 5) {
            // An odd half step at the place d: 12 with d = 2 gives 12.5 / 100 = 0.125, a tie when
            // rounded to two decimals.
            case 0: v = nudge((double(units(random) % 100000000) + 0.5) / p); break;  // halves
            case 1: v = nudge(double(units(random)) / p); break;                      // whole decimals
            // Spreads values up to 1e7 to either side of 1e11, so both sides of the edge are met.
            case 2: v = nudge(1e11 * (1 + unit(random) * 1e-4)), d = 4; break;       // edge of the quick range
            // Negative places round to the left of the point: -3 means whole thousands.
            case 3: v = unit(random) * std::pow(10.0, scale(random)), d = decimalsOf(random); break;
            default: {
                // Arbitrary bits also produce infinities, NaNs and denormal numbers.
                const uint64_t b = bits(random);
                std::memcpy(&v, &b, sizeof v);
                d = decimalsOf(random);
            }
        }
        // Odd n turns the sign. As 5 and 2 have no common factor, each of the five kinds occurs
        // with both signs; every seventh value is tried at four decimals, the place Currency uses.
        values.emplace_back(n % 2 ? -v : v, n % 7 == 0 ? 4 : d);
    }
    for (const auto& [v, d] : values) {
        // Asserts instead of expecting, so the first mismatch ends the loop over a million values.
        // It is printed in hexadecimal, which shows the double exactly.
        ASSERT_EQ(converted(Currency::FromDouble, v), converted(Currency::FromDoubleOnDigits, v)) << std::hexfloat << v;
        ASSERT_TRUE(same(BankersRound(v, d), RoundOnDigits(v, d, true))) << std::hexfloat << v << " to " << d;
        // SimpleRoundTo takes the power of ten, hence -d: two decimals are -2. The last argument
        // of RoundOnDigits chooses the tie rule, true for half to even as in BankersRound.
        ASSERT_TRUE(same(SimpleRoundTo(v, -d), RoundOnDigits(v, d, false))) << std::hexfloat << v << " to " << d;
    }
}

TEST(CurrencyArithmetic, OverflowAndDivisionByZeroRaise) {
    // Returns the message of the error raised, or a text that no expectation matches when the
    // operation went through.
    auto message = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const EQELException& e) {
            return e.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(message([] { raw(kMax) + raw(1); }), "Currency overflow");
    EXPECT_EQ(message([] { raw(kMin) - raw(1); }), "Currency overflow");
    EXPECT_EQ(message([] { raw(kMax) * 2; }), "Currency overflow");
    // Both operands are in range, but 1.8e15 exceeds the maximum of about 9.22e14; the check must
    // be on the result.
    EXPECT_EQ(message([] { cur("900000000000000") * cur("2"); }), "Currency overflow");
    EXPECT_EQ(message([] { cur("900000000000000") / cur("0.1"); }), "Currency overflow");
    // kMax / 1000 fits 64 bits as an integer, but counting it in ten-thousandths makes it about
    // ten times too large.
    EXPECT_EQ(message([] { Currency::FromInt(kMax / 1000); }), "Currency overflow");
    EXPECT_EQ(message([] { Currency::FromDouble(1e20); }), "Currency overflow");
    EXPECT_EQ(message([] { Currency::FromDouble(std::nan("")); }), "Currency overflow");
    EXPECT_EQ(message([] { cur("1") * std::numeric_limits<double>::infinity(); }), "Currency overflow");
    EXPECT_EQ(message([] { cur("1") / Currency{}; }), "Floating point division by zero");
}

}  // namespace test_currency
