// Monthly depreciation of asset cards: rounding, the five methods, the
// common steps around them, the guard, and the refusal of cards that cannot
// be depreciated.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "AssetsTestKit.h"
#include "K8_Util_ASSERT_DPRCT.h"

namespace assets_jobs::test_Depreciation {
namespace {

using testkit::NewCard;

// ---- RoundValue ------------------------------------------------------------------------------

struct RoundCase {
    // Decimals to keep. The table also asks for 0, which leaves whole numbers, and for 25, which
    // exceeds the digits the rule works with.
    int digits;
    double value;
    double expected;
};

// EXPECT_EQ compares doubles without a tolerance, so the result has to be the very double that the
// expected literal stands for, not merely one close to it.
TEST(RoundValue, RoundsTheEighteenDigitExpansionHalfAwayFromZero) {
    // The stored double decides, not the literal as typed: 2.675 lies just below the half and goes
    // down to 2.67, while 2.665 lies just above it and goes up to 2.67. The row 95.0 / 12000 is
    // 0.0079166..., the monthly rate that the straight line case further down expects as 0.0079.
    const RoundCase cases[] = {
        {2, 2.675, 2.67},      // 2.67499999999999982...
        {2, 2.665, 2.67},      // 2.66500000000000004...
        {2, 0.125, 0.13},      // exact half
        {4, 0.00125, 0.0013},  // 0.00125000000000000003...
        {2, -0.125, -0.13},    // away from zero
        {2, 1.005, 1.0},       // 1.00499999999999989...
        {2, 9.995, 9.99},      // 9.99499999999999922...
        {0, 2.5, 3},
        {0, -0.5, -1},
        {2, 0.004, 0},
        {2, 0.005, 0.01},      // the cut falls before the first significant digit
        {2, 999.9999, 1000},   // carry through every digit
        {2, 95.0, 95},
        {4, 95.0 / 12000, 0.0079},
        {2, 1e20, 1e20},       // more integer digits than the expansion holds
        {25, 0.1, 0.1},        // more than 18 decimals count as 18
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundValue(c.digits, c.value), c.expected) << c.value << " to " << c.digits;
}

// 0.125 is one eighth and therefore exact in binary, a true tie. It shows why "%.2f" cannot
// replace RoundValue: the two differ by a whole cent here.
TEST(RoundValue, DiffersFromPlainPrintfOnExactHalves) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 0.125);
    EXPECT_STREQ(text, "0.12");  // the C library rounds the exact half to even
    EXPECT_EQ(RoundValue(2, 0.125), 0.13);
}

// Zero and negative zero compare equal, so EXPECT_EQ could not see a sign left on the result.
// Rounding -0.001 to two decimals is the case that could leave one, hence the signbit checks.
TEST(RoundValue, UnreadableTextGivesZeroAndZeroHasNoSign) {
    EXPECT_EQ(RoundValue(2, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundValue(2, std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(RoundValue(2, -std::numeric_limits<double>::infinity()), 0);
    EXPECT_FALSE(std::signbit(RoundValue(2, -0.001)));
    EXPECT_FALSE(std::signbit(RoundValue(2, -0.0)));
}

// The rule written plainly: the 18-digit text of printf, cut and rounded up
// by hand on the text, read back with strtod.
double ReferenceRound(int digits, double value) {
    // "%.17e" prints one digit, the point and 17 more, so 18 significant digits. The sign is taken
    // off first and put back at the end, which makes the rounding symmetric around zero.
    char text[64];
    std::snprintf(text, sizeof text, "%.17e", std::fabs(value));
    // Joins the leading digit with the 17 behind the point at text[1]. For 0.125 this gives 125
    // followed by fifteen zeros, with exponent -1.
    std::string mantissa = std::string(1, text[0]) + std::string(text + 2, 17);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // Place the decimal point: plain digits with enough zeros on both sides.
    std::string plain = std::string(64, '0') + mantissa + std::string(64, '0');
    // The padding puts the first digit at index 64, and the decimal point belongs exponent + 1
    // places further on. For 0.125 that is 64, directly before the 1. A negative sum such as -5
    // wraps as size_t, but adding it to 64 still gives 59.
    const size_t point = 64 + size_t(exponent + 1);
    std::string whole = plain.substr(0, point);
    std::string decimals = plain.substr(point, size_t(digits));
    // Only the first digit after the cut decides. With 0.125 and two digits, decimals is "12" and
    // the next digit is 5, so the number goes up to 0.13. Whatever follows that digit has no
    // influence.
    const bool up = plain[point + size_t(digits)] >= '5';
    std::string number = whole + decimals;
    // The carry turns trailing nines into zeros and raises the digit before them. 999.9999 to two
    // decimals is cut to ...099999, becomes ...100000 and reads 1000.00 once the point is in. The
    // padding zeros normally stop the carry; the insert serves a number made of nines alone.
    if (up) {
        size_t i = number.size();
        while (i > 0 && number[i - 1] == '9') number[--i] = '0';
        if (i == 0) number.insert(number.begin(), '1'); else ++number[i - 1];
    }
    // The point was left out so that the carry could run through one string of digits. It goes
    // back in counted from the end, because an inserted leading 1 would shift positions counted
    // from the front. With no decimals the text ends in the point, which strtod accepts.
    number.insert(number.size() - size_t(digits), ".");
    const double r = std::strtod(number.c_str(), nullptr);
    // A result of zero is returned without the sign of the value, as the signbit checks above
    // demand of RoundValue.
    return r == 0 ? 0 : (value < 0 ? -r : r);
}

// Compares RoundValue with the text version above on random values. The exponents stay far inside
// the 64 zeros of padding, which ReferenceRound needs to place its point and cut.
TEST(RoundValue, AgreesWithThePlainRuleOnManyValues) {
    // A fixed seed repeats the same sequence on every run, so a reported value can be reproduced.
    std::mt19937_64 random(20260313);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> scale(-6, 9);
    std::uniform_int_distribution<int> digits(0, 6);
    for (int n = 0; n < 200000; ++n) {
        const int d = digits(random);
        double v = mantissa(random) * std::pow(10.0, scale(random));
        // Every third value is moved next to a tie at three decimals: 1.2341 becomes 1.234 and
        // then 1.2345. Plain random values would hardly ever land there, and ties are where two
        // rounding rules differ.
        if (n % 3 == 0) v = std::round(v * 1000) / 1000 + 0.0005;  // near halves
        // ASSERT ends the test at the first difference instead of reporting up to 200000 of them.
        ASSERT_EQ(RoundValue(d, v), ReferenceRound(d, v)) << v << " to " << d;
    }
}

// The quick path must give the bits of the text rule on every value: values
// a few units of the last bit around decimal halves (where the quick path has
// to step aside), around whole decimals, at the edge of its range, and
// values of every magnitude and sign.
TEST(RoundValue, QuickPathGivesTheBitsOfTheTextRule) {
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> digits(0, 18);
    // Counted in steps to the neighbouring double. Zero is included, so the value nearest to the
    // half or whole decimal is tested itself as well.
    std::uniform_int_distribution<int> ulps(-4, 4);
    std::uniform_int_distribution<int64_t> units(0, 99999999);
    std::uniform_int_distribution<int> scale(-12, 17);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<uint64_t> bits;
    // Moves a value by up to four representable doubles up or down. The sign of n gives the
    // direction, and n counts back to zero from either side.
    auto nudge = [&](double v) {
        for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1)
            v = std::nextafter(v, n > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
        return v;
    };
    // Compares bytes because == would take 0.0 and -0.0 for equal and would call a NaN different
    // from itself.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int n = 0; n < 2000000; ++n) {
        const int d = digits(random);
        double v;
        // The five kinds of value take turns, 400000 of each.
        switch (n % 5) {
            // A whole number and a half, scaled down by the digits asked for: units 12 with d = 2
            // gives 12.5 / 100 = 0.125, a tie at the second decimal before the nudge.
            case 0: v = nudge((double(units(random)) + 0.5) / std::pow(10.0, d)); break;  // halves
            case 1: v = nudge(double(units(random)) / std::pow(10.0, d)); break;          // whole decimals
            // Scaled up by 10^d, these values lie around 2^52, from 0.997 to 1.001 times it. From
            // 2^52 on a double has no bits left for a fraction. The cap at 15 lets 16 to 18 digits
            // go well beyond that point.
            case 2: v = nudge(std::ldexp(1.0, 52) / std::pow(10.0, std::min(d, 15)) * (0.999 + unit(random) * 0.002)); break;
            case 3: v = unit(random) * std::pow(10.0, scale(random)); break;
            // Random bits taken as a double bring in what the other kinds do not make: infinities,
            // NaNs, subnormal numbers and very large exponents.
            default: {
                uint64_t b = bits(random);
                std::memcpy(&v, &b, sizeof v);
            }
        }
        // Five kinds and two signs have no common factor, so each kind meets both signs in turn.
        if (n % 2) v = -v;
        const double quick = RoundValue(d, v), exact = RoundValueExact(d, v);
        // The value is printed in hexadecimal floating point, which shows it exactly; a short
        // decimal text would hide the few last bits this test is about.
        ASSERT_TRUE(same(quick, exact)) << std::hexfloat << v << " to " << d << ": " << quick << " against " << exact;
    }
}

TEST(RoundValue, NegativeDigitsAreAnInvalidFormat) {
    EXPECT_THROW(RoundValue(-1, 1.5), platform::EConvertError);
}

// ---- the methods -------------------------------------------------------------------------------

struct CardInput {
    // The value of DPRCTWayID, from 195 to 199 for the five methods. Other numbers are used to
    // test an unknown method.
    int way;
    // rmValueRate is a fraction of the original value: 0.05 on 12000 gives the residual 600.
    // dprctTotal is what has been written off before this month.
    double qty, orgnValue, deValue, dprctTotal, rmValueRate;
    int exptMonth, usedMonth;
    // Chooses the prospective calculation, which starts anew from the remaining value and the
    // remaining months. The members from here on have defaults, so a table row may end early.
    bool isFuture = false;
    // Read by the workload method as its divisor: 50000 less 4 % over 70000 units gives the rate
    // 0.6857.
    double exptLoad = 0;
    double dprctValue = 0;  // the fixed method's monthly amount
};

// Fills only the input columns and DPRCTValue. A test that cares about the earlier content of the
// other result columns has to set them itself, as the guard test does. The caller owns the card.
std::unique_ptr<platform::TK8CacheItem> CardOf(const CardInput& in) {
    auto card = NewCard();
    card->FieldByName("DPRCTWayID").SetAsInteger(in.way);
    card->FieldByName("QTY").SetAsFloat(in.qty);
    card->FieldByName("OrgnValue").SetAsFloat(in.orgnValue);
    card->FieldByName("DeValue").SetAsFloat(in.deValue);
    card->FieldByName("DPRCTTotal").SetAsFloat(in.dprctTotal);
    card->FieldByName("RMValueRate").SetAsFloat(in.rmValueRate);
    card->FieldByName("ExptMonth").SetAsInteger(in.exptMonth);
    card->FieldByName("UsedMonth").SetAsInteger(in.usedMonth);
    card->FieldByName("IsFuture").SetAsBoolean(in.isFuture);
    card->FieldByName("ExptLoad").SetAsFloat(in.exptLoad);
    card->FieldByName("DPRCTValue").SetAsFloat(in.dprctValue);
    return card;
}

// Reads through AsFloat whatever the column's type, so the month columns can be compared with it
// too.
double F(platform::TK8CacheItem& card, const char* column) { return card.FieldByName(column).AsFloat(); }

struct MethodCase {
    const char* name;
    CardInput in;
    // The columns expected after the call, and last the returned amount. The return value is
    // listed separately because it need not equal a column: after a failure the call answers 0
    // while DPRCTValue may keep its old content.
    double price, rmValue, currValue, dprctValue, dprctRate, deNetValue, result;
};

// Runs each method on cards whose figures can be worked out by hand. Amounts are expected with two
// decimals and rates with four, the calculator's default digits.
TEST(DepreciationMethods, ComputeTheCardByTheirFormulas) {
    // Impairment lowers the base: (10000 - 100 - 400) / 60 = 158.33. Double-declining multiplies
    // by the rate already rounded: 2/60 becomes 0.0333 and 10000 gives 333, not 333.33. For the
    // sum of the years' digits, four years left of five are 4/15 a year and 0.0222 a month, so
    // 11400 gives 253.08. CurrValue takes off the accumulated depreciation, DeNetValue the
    // impairment: 8700 and 8500 for the fixed amount.
    const MethodCase cases[] = {
        {"straight line", {195, 1, 12000, 0, 0, 0.05, 120, 0}, 12000, 600, 12000, 95, 0.0079, 12000, 95},
        {"straight line, several units, impairment",
         {195, 4, 10000, 100, 0, 0.04, 60, 5}, 2500, 400, 10000, 158.33, 0.0158, 9900, 158.33},
        {"straight line, prospective on the reduced base",
         {195, 1, 12000, 0, 2000, 0, 120, 20, true}, 12000, 0, 10000, 100, 0.01, 10000, 100},
        {"workload", {196, 1, 50000, 0, 0, 0.04, 0, 0, false, 70000}, 50000, 2000, 50000, 0, 0.6857, 50000, 0},
        {"workload without expected load", {196, 1, 50000, 0, 0, 0.04, 0, 0}, 50000, 2000, 50000, 0, 0, 50000, 0},
        {"double-declining, 60 months left", {197, 1, 10000, 0, 0, 0.05, 60, 0}, 10000, 500, 10000, 333, 0.0333,
         10000, 333},
        {"double-declining, 25 months left", {197, 1, 10000, 0, 1000, 0.05, 60, 35}, 10000, 500, 9000, 720, 0.08,
         10000, 720},
        {"double-declining, 24 months left: straight line with residual",
         {197, 1, 10000, 0, 1000, 0.05, 60, 36}, 10000, 500, 9000, 354.17, 0.0354, 10000, 354.17},
        {"sum of the years' digits", {198, 1, 12000, 0, 0, 0.05, 60, 12}, 12000, 600, 12000, 253.08, 0.0222, 12000,
         253.08},
        {"fixed amount", {199, 1, 9000, 500, 300, 0, 0, 0, false, 0, 150}, 9000, 0, 8700, 150, 0.0167, 8500, 150},
    };
    TGDASSERTDPRCTor calculator;
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = CardOf(c.in);
        EXPECT_EQ(calculator.CaculateDPRCTValue(*card), c.result);
        EXPECT_EQ(F(*card, "Price"), c.price);
        EXPECT_EQ(F(*card, "RMValue"), c.rmValue);
        EXPECT_EQ(F(*card, "CurrValue"), c.currValue);
        EXPECT_EQ(F(*card, "DPRCTValue"), c.dprctValue);
        EXPECT_EQ(F(*card, "DPRCTRate"), c.dprctRate);
        EXPECT_EQ(F(*card, "DeNetValue"), c.deNetValue);
        EXPECT_EQ(F(*card, "DPRCTTotal"), c.in.dprctTotal);  // written only in the edition case
    }
}

// Walks one card across the switch. Up to 25 months left, the rate applies to the remaining 9000
// and the residual is ignored; from 24 on, the 8500 above the residual is spread evenly over the
// months left.
TEST(DepreciationMethods, DoubleDecliningSwitchesToStraightLineAt24MonthsLeft) {
    TGDASSERTDPRCTor calculator;
    const struct {
        int used;
        double rate, value;
    } cases[] = {
        {34, 0.0769, 692.1},   // 26 left: 2/26, no residual
        {35, 0.08, 720},       // 25 left: 2/25
        {36, 0.0354, 354.17},  // 24 left: (10000 - 500 - 1000) / 24
        {37, 0.037, 369.57},   // 23 left
        {59, 0.85, 8500},      // the last month takes the rest down to the residual
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        auto card = CardOf({197, 1, 10000, 0, 1000, 0.05, 60, c.used});
        EXPECT_EQ(calculator.CaculateDPRCTValue(*card), c.value);
        EXPECT_EQ(F(*card, "DPRCTRate"), c.rate);
    }
}

// The amount comes from a base of 12000 - 2000 over 120 - 20 months, yet the card must keep its
// own cost and months. If the reduced base reached the card, the next calculation would reduce it
// again.
TEST(DepreciationMethods, ProspectiveMethodWorksOnACopyAndKeepsTheCard) {
    TGDASSERTDPRCTor calculator;
    auto card = CardOf({195, 1, 12000, 0, 2000, 0, 120, 20, true});
    EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 100);
    EXPECT_EQ(F(*card, "OrgnValue"), 12000);
    EXPECT_EQ(card->FieldByName("ExptMonth").AsInteger(), 120);
    EXPECT_EQ(card->FieldByName("UsedMonth").AsInteger(), 20);
    EXPECT_EQ(F(*card, "DPRCTTotal"), 2000);
    EXPECT_EQ(F(*card, "CurrValue"), 10000);

    // The base change itself, on a row handed in.
    TGDDPRCTMethod_AVG avg;
    // Called directly, the base change does alter the row it is given: cost less accumulated
    // depreciation, life less used months, and used months back to 0. That is why the calculator
    // has to hand it a copy.
    avg.ChangeCardBaseDatas(*card);
    EXPECT_EQ(F(*card, "OrgnValue"), 10000);
    EXPECT_EQ(card->FieldByName("ExptMonth").AsInteger(), 100);
    EXPECT_EQ(card->FieldByName("UsedMonth").AsInteger(), 0);
}

TEST(DepreciationMethods, InstitutionEditionWritesTheAccumulatedDepreciation) {
    // The setting holds while this session object lives, which is to the end of the test.
    platform::testing::TTestSession context({{"VerCfgIsXZSY", "1"}});
    TGDASSERTDPRCTor calculator;

    auto card = CardOf({195, 1, 12000, 0, 0, 0.05, 120, 20});
    EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 95);
    // Twenty used months at 95 each make 1900. The card came in with a total of 0, so the figure
    // is computed from the used months and not added to what was there.
    EXPECT_EQ(F(*card, "DPRCTTotal"), 1900);
    EXPECT_EQ(F(*card, "CurrValue"), 12000 - 1900);

    // Not with the prospective method, and no other method writes the total.
    auto future = CardOf({195, 1, 12000, 0, 2000, 0, 120, 20, true});
    calculator.CaculateDPRCTValue(*future);
    EXPECT_EQ(F(*future, "DPRCTTotal"), 2000);
    EXPECT_EQ(F(*future, "CurrValue"), 10000);
    auto declining = CardOf({197, 1, 10000, 0, 1000, 0.05, 60, 35});
    calculator.CaculateDPRCTValue(*declining);
    EXPECT_EQ(F(*declining, "DPRCTTotal"), 1000);
    EXPECT_EQ(F(*declining, "CurrValue"), 9000);
}

// The same card as in the edition test but without the setting: the total stays at 0, and
// CurrValue therefore stays at the full cost.
TEST(DepreciationMethods, WithoutTheEditionTheTotalStays) {
    TGDASSERTDPRCTor calculator;
    auto card = CardOf({195, 1, 12000, 0, 0, 0.05, 120, 20});
    calculator.CaculateDPRCTValue(*card);
    EXPECT_EQ(F(*card, "DPRCTTotal"), 0);
    EXPECT_EQ(F(*card, "CurrValue"), 12000);
}

// A method that fails answers 0; what it wrote before the failure reaches
// the card, the rest stays as it was.
TEST(DepreciationMethods, GuardAnswersZeroAndKeepsTheColumnsAsTheyStood) {
    // Each row breaks its formula at a certain point. With no cost, the straight line has already
    // written an amount of 0 / 10 = 0 when the rate fails, so DPRCTValue changes while the rate
    // keeps 0.5. With no life, nothing is written and 77 stays.
    const struct {
        const char* name;
        CardInput in;
        double dprctValue, dprctRate, deNetValue;  // after the call
    } cases[] = {
        {"straight line, no life", {195, 1, 12000, 0, 0, 0.05, 0, 0}, 77, 0.5, 1},
        {"straight line, no cost", {195, 1, 0, 0, 0, 0, 10, 0}, 0, 0.5, 1},
        {"double-declining, no month left", {197, 1, 10000, 0, 1000, 0.05, 24, 24}, 77, 0.5, 1},
        {"double-declining, no cost in the last months", {197, 1, 0, 0, 0, 0, 24, 12}, 0, 0.5, 1},
        {"sum of the years' digits, no life", {198, 1, 12000, 0, 0, 0.05, 0, 0}, 77, 0.5, 1},
        {"fixed amount, no cost", {199, 1, 0, 0, 0, 0, 0, 0}, 77, 0.5, 1},
    };
    TGDASSERTDPRCTor calculator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = CardOf(c.in);
        // Start values other than 0 tell a column that was written with zero from one that was
        // never reached.
        card->FieldByName("DPRCTValue").SetAsFloat(77);
        card->FieldByName("DPRCTRate").SetAsFloat(0.5);
        card->FieldByName("DeNetValue").SetAsFloat(1);
        EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 0);
        EXPECT_EQ(F(*card, "DPRCTValue"), c.dprctValue);
        EXPECT_EQ(F(*card, "DPRCTRate"), c.dprctRate);
        EXPECT_EQ(F(*card, "DeNetValue"), c.deNetValue);
        // Unlike a refused card, which stays as it was, a card whose formula fails has already
        // been through the common steps. Each quantity here is 1, so the price equals the cost.
        EXPECT_EQ(F(*card, "Price"), c.in.orgnValue);  // the common steps ran
    }
}

TEST(DepreciationMethods, ResultColumnsTheFormulaLeftNullStayNullOnTheCard) {
    // The fixed amount fails on a card without cost before it writes a
    // column: the card gets the copy's columns as they stood, nulls included.
    TGDASSERTDPRCTor calculator;
    auto card = CardOf({199, 1, 0, 0, 0, 0, 0, 0});
    // Null and 0 read the same through AsFloat, so the columns are cleared here and tested with
    // IsNull afterwards. Copying them back as plain numbers would turn the nulls into zeros.
    for (const char* column : {"DPRCTValue", "DPRCTRate", "DeNetValue"}) card->FieldByName(column).Clear();
    EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 0);
    // Without a message, a result of 0 could also come from a calculation that went through.
    EXPECT_FALSE(calculator.GetLastMessage().empty());
    for (const char* column : {"DPRCTValue", "DPRCTRate", "DeNetValue"})
        EXPECT_TRUE(card->FieldByName(column).IsNull()) << column;
}

TEST(DepreciationMethods, UnknownMethodLeavesTheCardUntouched) {
    TGDASSERTDPRCTor calculator;
    // 194 and 200 are the direct neighbours of the known range 195 to 199.
    for (int way : {0, 194, 200, -1}) {
        SCOPED_TRACE(way);
        auto card = CardOf({way, 0, 12000, 0, 0, 0.05, 120, 0});
        // A copy taken before the call, since the calculator writes into the card it is given.
        auto before = NewCard();
        before->Assign(*card);
        EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 0);
        EXPECT_TRUE(card->SameValues(*before));
    }
}

// Limits for the months left, life minus used months. 60 minus the lowest integer is 2147483708,
// above the highest 32-bit value 2147483647; in int the subtraction would be undefined behaviour.
constexpr int kMinMonth = std::numeric_limits<int32_t>::min();
constexpr int kMaxMonth = std::numeric_limits<int32_t>::max();

// A refused card answers 0 with a message and keeps all its values, so the checks have to come
// before the first write. Only used months above the life are refused: a card with 24 of 24 months
// used gets past this check and fails inside the formula, as the guard test shows.
TEST(DepreciationMethods, CardsThatCannotBeDepreciatedAreRefusedInsideTheGuard) {
    const struct {
        const char* name;
        CardInput in;
        const char* message;
    } cases[] = {
        {"no quantity", {195, 0, 12000, 0, 0, 0.05, 120, 0}, "由于资产数量小于1"},
        {"part of a unit", {199, 0.5, 12000, 0, 0, 0, 0, 0, false, 0, 100}, "由于资产数量小于1"},
        {"double-declining beyond its life", {197, 1, 10000, 0, 9000, 0.05, 60, 61}, "由于资产已使用月数大于使用寿命"},
        {"sum of the years' digits beyond its life", {198, 1, 10000, 0, 9000, 0.05, 60, 70}, "由于资产已使用月数大于使用寿命"},
        {"prospective straight line beyond its life", {195, 1, 10000, 0, 9000, 0, 60, 61, true}, "由于资产已使用月数大于使用寿命"},
        // Month counts whose difference leaves the 32-bit range.
        {"double-declining, used months at the lowest integer", {197, 1, 10000, 0, 0, 0.05, 60, kMinMonth},
         "超出月数范围"},
        {"sum of the years' digits, life at the highest integer", {198, 1, 10000, 0, 0, 0.05, kMaxMonth, -1},
         "超出月数范围"},
        {"prospective straight line, used months at the lowest integer",
         {195, 1, 10000, 0, 0, 0, 60, kMinMonth, true}, "超出月数范围"},
        {"prospective workload, life at the lowest integer", {196, 1, 10000, 0, 0, 0, kMinMonth, 1, true, 100},
         "超出月数范围"},
        {"prospective fixed amount, life at the highest integer",
         {199, 1, 10000, 0, 0, 0, kMaxMonth, -2, true, 0, 100}, "超出月数范围"},
    };
    TGDASSERTDPRCTor calculator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = CardOf(c.in);
        auto before = NewCard();
        before->Assign(*card);
        // Starts at a value no refusal gives, so the comparison with 0 proves that the call
        // returned.
        double result = -1;
        EXPECT_NO_THROW(result = calculator.CaculateDPRCTValue(*card));
        EXPECT_EQ(result, 0);
        EXPECT_NE(calculator.GetLastMessage().find(c.message), std::string::npos) << calculator.GetLastMessage();
        EXPECT_TRUE(card->SameValues(*before));
    }
}

// The message belongs to the last call only: it is set for the refused card and empty again after
// the next good one. A caller has to read it before the next card, as this loop does.
TEST(DepreciationCalculator, ABatchCarriesOnPastARefusedCard) {
    TGDASSERTDPRCTor calculator;
    auto good1 = CardOf({195, 1, 12000, 0, 0, 0.05, 120, 0});
    auto refused = CardOf({195, 0, 12000, 0, 0, 0.05, 120, 0});
    auto good2 = CardOf({195, 1, 12000, 0, 0, 0.05, 120, 0});
    double total = 0;
    std::vector<std::string> messages;
    for (auto* card : {good1.get(), refused.get(), good2.get()}) {
        total += calculator.CaculateDPRCTValue(*card);
        messages.push_back(calculator.GetLastMessage());
    }
    // 95 + 0 + 95: the refused card adds nothing to the total.
    EXPECT_EQ(total, 190);
    EXPECT_EQ(messages[0], "");
    EXPECT_NE(messages[1].find("由于资产数量小于1"), std::string::npos);
    EXPECT_EQ(messages[2], "");
}

// The caller sees 0 for this card, so the reason is only found in the message, here that the
// expected life in months is 0.
TEST(DepreciationCalculator, AFailureInsideTheFormulaKeepsItsMessage) {
    TGDASSERTDPRCTor calculator;
    auto card = CardOf({195, 1, 12000, 0, 0, 0.05, 0, 0});  // no expected life
    EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 0);
    EXPECT_NE(calculator.GetLastMessage().find("使用寿命（月）数值为0"), std::string::npos);
}

TEST(DepreciationMethods, StraightLineBeyondItsLifeStillComputes) {
    // The straight line spreads over the whole life; used months do not enter.
    TGDASSERTDPRCTor calculator;
    // 11400 / 120 = 95 with 130 months used, the same as for a new card. The prospective variant
    // refuses such a card because it divides by the months left.
    auto card = CardOf({195, 1, 12000, 0, 0, 0.05, 120, 130});
    EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 95);
}

// ---- the calculator ------------------------------------------------------------------------------

TEST(DepreciationCalculator, HoldsTheFiveMethodsInOrder) {
    TGDASSERTDPRCTor calculator;
    // An ASSERT, because the loop below reads the items by index.
    ASSERT_EQ(calculator.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(calculator.GetItems(i).DefineDPRCTMethod(), 195 + i);
    // The base class answers 0, an id none of the five methods has.
    EXPECT_EQ(TGDDPRCTMethodBase().DefineDPRCTMethod(), 0);
}

TEST(DepreciationCalculator, MethodsRoundWithTheCalculatorsDigits) {
    TGDASSERTDPRCTor calculator;
    EXPECT_EQ(calculator.GetItems(0).GetValueDigts(), 2);
    EXPECT_EQ(calculator.GetItems(0).GetRateDigts(), 4);
    // Set after the methods exist and still followed by them, so they ask the calculator for its
    // digits at the time of the calculation.
    calculator.Digits = {0, 2};
    auto card = CardOf({195, 1, 10000, 0, 0, 0, 60, 0});
    EXPECT_EQ(calculator.CaculateDPRCTValue(*card), 167);  // 166.67 to whole numbers
    // 10000 over 60 months is a rate of 0.01667, which two digits turn into 0.02.
    EXPECT_EQ(F(*card, "DPRCTRate"), 0.02);

    // A method used without a calculator falls back on digits of its own, 2 and 4.
    TGDDPRCTMethod_AVG alone;
    EXPECT_EQ(alone.GetValueDigts(), 2);
    EXPECT_EQ(alone.GetRateDigts(), 4);
    auto other = CardOf({195, 1, 10000, 0, 0, 0, 60, 0});
    EXPECT_EQ(alone.CaculateDPRCTValue(*other), 166.67);
}

TEST(DepreciationCalculator, PersistsAndCopiesOnlyItsDigits) {
    TGDASSERTDPRCTor calculator;
    // Both values differ from the defaults 2 and 4, so a load that did nothing would be noticed.
    calculator.Digits = {3, 6};
    const platform::TQELBlob blob = platform::SaveObjectToBlob(calculator);

    TGDASSERTDPRCTor loaded;
    platform::LoadObjectFromBlob(blob, loaded);
    EXPECT_EQ(loaded.Digits.ValueDigts, 3);
    EXPECT_EQ(loaded.Digits.RateDigts, 6);
    // Five and not ten or none: a calculator creates its methods itself, and loading neither adds
    // to them nor removes them.
    EXPECT_EQ(loaded.Count(), 5);

    TGDASSERTDPRCTor copy;
    copy.Assign(calculator);
    EXPECT_EQ(copy.Digits.ValueDigts, 3);
    EXPECT_EQ(copy.Count(), 5);
    // Clearing resets the digits to their defaults but keeps the methods, so the object can go on
    // calculating.
    copy.ClearData();
    EXPECT_EQ(copy.Digits.ValueDigts, 2);
    EXPECT_EQ(copy.Digits.RateDigts, 4);
    EXPECT_EQ(copy.Count(), 5);
}

TEST(DepreciationCalculator, ARowWithoutTheColumnsIsNamed) {
    TGDASSERTDPRCTor calculator;
    auto row = platform::TableLabelByID(tbl_GD_AssetDec_H).CreateEmptyCacheItem();
    // A row of the wrong table is a mistake of the caller and not of the card, so the exception
    // gets out instead of becoming a 0 with a message.
    EXPECT_THROW(calculator.CaculateDPRCTValue(*row), platform::EQELException);
}

}  // namespace
}  // namespace assets_jobs

namespace assets_jobs::test_Depreciation {
namespace {

// A calculator kept for a run fills its one temporary copy again for every
// card: nothing of one card may reach the next. Each card of a run of mixed
// cards, with a failing card between them, gives what a new calculator gives
// it alone.
TEST(DepreciationRun, AKeptCalculatorGivesEveryCardWhatANewOneGives) {
    // The order matters. The prospective card comes first because it changes cost and months in
    // the copy, to 10000, 100 and 0, and the failing card follows so that the copy is also left
    // behind by a broken formula.
    const CardInput cards[] = {
        {195, 1, 12000, 0, 2000, 0, 120, 20, true},
        {197, 1, 10000, 0, 1000, 0.05, 60, 60},  // no months left: the guard
        {196, 1, 50000, 0, 0, 0.04, 0, 0, false, 70000},
        {199, 1, 9000, 500, 300, 0, 0, 0, false, 0, 150},
        {198, 1, 12000, 0, 0, 0.05, 60, 12},
        {195, 4, 10000, 100, 0, 0.04, 60, 5},
    };
    const char* columns[] = {"Price", "RMValue", "CurrValue", "DPRCTValue", "DPRCTRate", "DeNetValue", "DPRCTTotal",
                             "OrgnValue", "ExptMonth", "UsedMonth"};
    TGDASSERTDPRCTor kept;
    // In the second round, the first card also meets a copy that the last card has used.
    for (int round = 0; round < 2; ++round) {
        for (const CardInput& in : cards) {
            SCOPED_TRACE(in.way);
            auto a = CardOf(in);
            auto b = CardOf(in);
            // A new calculator for each card cannot carry anything over and so serves as the
            // reference.
            TGDASSERTDPRCTor fresh;
            const double x = kept.CaculateDPRCTValue(*a);
            const double y = fresh.CaculateDPRCTValue(*b);
            EXPECT_EQ(x, y);
            // The columns are compared one by one for a readable message; SameValues then covers
            // the rest of the row.
            for (const char* column : columns) EXPECT_EQ(F(*a, column), F(*b, column)) << column;
            EXPECT_TRUE(a->SameValues(*b));
        }
    }
}

}  // namespace
}  // namespace assets_jobs

#include "AssetFixture.h"
#include "platform/sql/sqlcompat.h"

namespace {

// The stored cards of the shared asset fixture, read from the database and
// computed: the server's card 2 (60000 over 96 months at 4 %) gives 600 a month.
TEST(DepreciationOfStoredCards, FixtureCardsAsReadFromTheDatabase) {
    assets_jobs::testkit::TAssetFixture f;
    // Gives every stored card a quantity of 1, as cards below 1 would be refused. The prices then
    // equal the costs.
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set QTY = 1");
    const auto& label = platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H);
    platform::TQELCollection cards;
    // The expected amounts are matched by position, so the rows need a fixed order.
    label.LoadCacheItems(*f.session.Context().OpenRecordSet("select * from GD_AssetCard_H order by RwID"), cards);
    ASSERT_EQ(cards.Count(), 3);
    assets_jobs::TGDASSERTDPRCTor calculator;
    // For the second card, 60000 less 4 % is 57600, and over 96 months that makes 600.
    const double expected[] = {1583.33, 600, 1583.33};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(calculator.CaculateDPRCTValue(cards.ItemAs<platform::TK8CacheItem>(i)), expected[i]) << i;
}

}  // namespace
