/*
 * Runs the money functions over shared tables of named cases, plus a few edge cases written out
 * here. Expected amounts are given as decimal text and parsed with StrToCurr, so they never pass
 * through a double. In the sum and conversion tables a null expected value means that the call
 * must throw. Splits and allocations are checked twice, part by part and by adding the parts up
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/testing/moneycases.h"

namespace test_money {

using namespace platform;
using namespace platform::testing;

namespace {

std::vector<std::string> texts(const std::vector<Currency>& amounts) {
    std::vector<std::string> out;
    for (Currency a : amounts) out.push_back(a.ToString());
    return out;
}

// Parses and prints the expected amounts the way the results are printed, so the spelling of a
// number in a case table does not affect the comparison.
std::vector<std::string> texts(const std::vector<const char*>& amounts) {
    std::vector<std::string> out;
    for (const char* a : amounts) out.push_back(StrToCurr(a).ToString());
    return out;
}

}  // namespace

TEST(Money, SumsAreExactAndRefuseWhatLeavesTheRange) {
    for (const TMoneySumCase& c : MoneySumCases()) {
        SCOPED_TRACE(c.Name);
        // A case that expects a refusal ends here, before its null Sum could be parsed.
        if (!c.Sum) {
            EXPECT_THROW(SumMoney(c.Amounts), EQELException);
            continue;
        }
        EXPECT_EQ(SumMoney(c.Amounts), StrToCurr(c.Sum));
        // The same amounts converted to Currency one by one must give the same total as the
        // doubles did.
        std::vector<Currency> exact;
        for (double a : c.Amounts) exact.push_back(MoneyOf(a));
        EXPECT_EQ(SumMoney(exact), StrToCurr(c.Sum));
    }
}

TEST(Money, SplitsSumBackToTheTotal) {
    for (const TMoneySplitCase& c : MoneySplitCases()) {
        SCOPED_TRACE(c.Name);
        const std::vector<Currency> parts = SplitMoney(StrToCurr(c.Total), c.Parts);
        EXPECT_EQ(texts(parts), texts(c.Expected));
        // With no parts there is nothing to add up to the total, so only the list itself is
        // compared.
        if (c.Parts > 0) {
            EXPECT_EQ(SumMoney(parts), StrToCurr(c.Total));
        }
    }
}

TEST(Money, AllocationsFollowTheWeightsAndSumBack) {
    for (const TMoneyAllocateCase& c : MoneyAllocateCases()) {
        SCOPED_TRACE(c.Name);
        const std::vector<Currency> parts = AllocateMoney(StrToCurr(c.Total), c.Weights);
        EXPECT_EQ(texts(parts), texts(c.Expected));
        EXPECT_EQ(SumMoney(parts), StrToCurr(c.Total));
        std::vector<Currency> amounts;  // the same weights given as amounts share alike
        for (double w : c.Weights) amounts.push_back(MoneyOf(w));
        EXPECT_EQ(texts(AllocateMoney(StrToCurr(c.Total), amounts)), texts(c.Expected));
    }
}

TEST(Money, AllocationWithoutWeightsIsRefusedUnlessNothingIsShared) {
    EXPECT_THROW(AllocateMoney(StrToCurr("10"), std::vector<double>{0, 0}), EQELException);
    // Neither weight is zero here, but 1 and -1 add up to zero, which leaves nothing to divide by.
    EXPECT_THROW(AllocateMoney(StrToCurr("10"), std::vector<Currency>{StrToCurr("1"), StrToCurr("-1")}),
                 EQELException);
    // A total of zero can be shared even without weights: each weight still gets its part, of
    // zero.
    EXPECT_EQ(texts(AllocateMoney(Currency(), std::vector<double>{0, 0})), (std::vector<std::string>{"0", "0"}));
}

TEST(Money, ConversionsByARateRoundOnceOnTheExactResult) {
    for (const TMoneyConvertCase& c : MoneyConvertCases()) {
        SCOPED_TRACE(c.Name);
        if (!c.Expected) {
            EXPECT_THROW(ConvertMoney(StrToCurr(c.Amount), c.Rate, c.Mode, c.Decimals, c.Rounding), EQELException);
            continue;
        }
        EXPECT_EQ(ConvertMoney(StrToCurr(c.Amount), c.Rate, c.Mode, c.Decimals, c.Rounding), StrToCurr(c.Expected));
    }
    // A rate of zero is refused only where it would be the divisor; multiplying by it gives plain
    // zero.
    EXPECT_THROW(ConvertMoney(StrToCurr("1"), 0.0, TRateMode::Divide), EQELException);
    EXPECT_EQ(ConvertMoney(StrToCurr("1"), 0.0, TRateMode::Multiply), Currency());
}

TEST(Money, LimitsHoldWhatTheDigitsSay) {
    for (const TMoneyLimitCase& c : MoneyLimitCases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithinLimit(SumMoney(c.Amounts), MoneyOf(c.Limit)), c.Within);
        // Adding doubles can overshoot: 0.1 + 0.2 gives slightly more than 0.3, and a plain
        // comparison would call a limit of 0.3 exceeded. The double overload must still answer as
        // the exact sum does.
        double drifted = 0;  // the same sum kept as a double, as older code did
        for (double a : c.Amounts) drifted += a;
        EXPECT_EQ(WithinLimit(drifted, c.Limit), c.Within);
    }
}

TEST(Money, RoundingToDecimals) {
    struct Case {
        const char* amount;
        int decimals;
        TMoneyRounding rounding;
        const char* expected;
    };
    // Ties show the difference between the modes: to even, 2.665 goes down to 2.66 but -2.675 goes
    // to -2.68, as 8 is the even digit. Away from zero, the sign does not matter. The amounts are
    // text because the double nearest to 2.675 lies just below it and would no longer be a tie.
    const Case cases[] = {
        {"2.675", 2, TMoneyRounding::HalfAwayFromZero, "2.68"},
        {"2.665", 2, TMoneyRounding::HalfToEven, "2.66"},
        {"-2.665", 2, TMoneyRounding::HalfAwayFromZero, "-2.67"},
        {"-2.675", 2, TMoneyRounding::HalfToEven, "-2.68"},
        {"12.5", 0, TMoneyRounding::HalfToEven, "12"},
        {"1.23456", 4, TMoneyRounding::HalfAwayFromZero, "1.2346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(RoundMoney(StrToCurr(c.amount), c.decimals, c.rounding), StrToCurr(c.expected));
    }
}

}  // namespace test_money
