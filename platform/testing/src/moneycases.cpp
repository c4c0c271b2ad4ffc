/*
 * Holds tables of inputs and expected results for sums, splits, allocations, conversions and limit
 * comparisons of money. A function builds its table on the first call and then returns a reference
 * to that same vector. Expected amounts are decimal texts, which carry no binary rounding of their
 * own, while the limit table expects a plain yes or no. A null text stands for a result beyond the
 * range.
 */
#include "platform/testing/moneycases.h"

namespace platform::testing {

// Near 1e14 neighbouring doubles lie 1/64 apart, so a sum kept in a double cannot show the .01 of
// the large row.
const std::vector<TMoneySumCase>& MoneySumCases() {
    static const std::vector<TMoneySumCase> cases = {
        {"tenths", {0.1, 0.2}, "0.3"},
        {"ten dimes", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, "1"},
        {"thirds back", {33.33, 33.33, 33.34}, "100"},
        {"large with a cent", {1e14, 0.01}, "100000000000000.01"},
        {"beyond the range", {1e15, 0.01}, nullptr},
        {"negative", {-0.1, -0.2, 0.3}, "0"},
        {"negative cents", {-1234.56, -0.01, 1000}, "-234.57"},
        {"empty", {}, "0"},
    };
    return cases;
}

const std::vector<TMoneySplitCase>& MoneySplitCases() {
    static const std::vector<TMoneySplitCase> cases = {
        {"thirds", "100", 3, {"33.33", "33.33", "33.34"}},
        {"two thirds", "200", 3, {"66.67", "66.67", "66.66"}},
        {"negative thirds", "-100", 3, {"-33.33", "-33.33", "-33.34"}},
        {"cent in three", "0.01", 3, {"0", "0", "0.01"}},
        {"one part", "12.345", 1, {"12.345"}},
        {"sevenths", "1", 7, {"0.14", "0.14", "0.14", "0.14", "0.14", "0.14", "0.16"}},
        {"none", "100", 0, {}},
    };
    return cases;
}

// Parts follow the weights and still add up to the total: 0.05 halved is 0.025, rounded to 0.03,
// which leaves 0.02.
const std::vector<TMoneyAllocateCase>& MoneyAllocateCases() {
    static const std::vector<TMoneyAllocateCase> cases = {
        {"one to two", "10", {1, 2}, {"3.33", "6.67"}},
        {"equal thirds", "100", {1, 1, 1}, {"33.33", "33.33", "33.34"}},
        {"ratios", "1000", {0.3, 0.3, 0.4}, {"300", "300", "400"}},
        {"last weight zero", "100", {1, 1, 0}, {"50", "50", "0"}},
        {"negative total", "-100", {1, 2}, {"-33.33", "-66.67"}},
        {"half cents", "0.05", {1, 1}, {"0.03", "0.02"}},
    };
    return cases;
}

const std::vector<TMoneyConvertCase>& MoneyConvertCases() {
    using R = TMoneyRounding;
    using M = TRateMode;
    static const std::vector<TMoneyConvertCase> cases = {
        {"multiply", "100", 6.8, M::Multiply, 2, R::HalfAwayFromZero, "680"},
        {"divide", "100", 6.8, M::Divide, 2, R::HalfAwayFromZero, "14.71"},
        {"divide by thirds", "10", 3, M::Divide, 2, R::HalfAwayFromZero, "3.33"},
        {"tie away from zero", "0.125", 1, M::Multiply, 2, R::HalfAwayFromZero, "0.13"},
        {"tie to even", "0.125", 1, M::Multiply, 2, R::HalfToEven, "0.12"},
        {"rate as it shows", "1.15", 1.1, M::Multiply, 2, R::HalfAwayFromZero, "1.27"},  // 1.265 up, not the double's 1.26499
        {"negative tie", "-1.15", 1.1, M::Multiply, 2, R::HalfAwayFromZero, "-1.27"},
        {"negative rate", "100", -0.5, M::Divide, 2, R::HalfAwayFromZero, "-200"},
        {"long rate", "1000000", 6.123456789, M::Multiply, 4, R::HalfAwayFromZero, "6123456.789"},
        {"beyond the range", "900000000000000", 2, M::Multiply, 2, R::HalfAwayFromZero, nullptr},
    };
    return cases;
}

// In doubles 0.1 + 0.2 is slightly more than 0.3, so the first row fails under a plain comparison.
const std::vector<TMoneyLimitCase>& MoneyLimitCases() {
    static const std::vector<TMoneyLimitCase> cases = {
        {"tenths at the limit", {0.1, 0.2}, 0.3, true},
        {"a cent over", {0.1, 0.21}, 0.3, false},
        {"thirds at the whole", {33.33, 33.33, 33.34}, 100, true},
        {"negative within", {-0.1, -0.2}, -0.3, true},
        {"negative over", {-0.1, -0.19}, -0.3, false},
    };
    return cases;
}

}  // namespace platform::testing
