// The acceptance receipt's rounding and total, in figures and in words.
#include <gtest/gtest.h>

#include "K8JXC_Frame_CheckPrint.h"
#include "platform/core/format.h"
#include "platform/core/moneywords.h"

namespace test_CheckPrint {

using namespace purchase_client;

TEST(CheckPrint, RealRoundHalfUpTruncatingTowardZero) {
    const struct {
        int n;
        double x, expected;
    } cases[] = {
        {2, 10.126, 10.13}, {2, 5.004, 5.0}, {2, 0.125, 0.13}, {3, 2.0625, 2.063},
        {0, 2.26, 2.3},  // below 1: one decimal
        {2, -1.234, -1.22},  // x·F + 0.5 = -122.9 cut toward zero
        {2, -1.236, -1.23},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RealRound(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST(CheckPrint, TheTotalAddsTheRoundedAmounts) {
    const double total = CheckPrintTotal({10.126, 5.004});
    EXPECT_DOUBLE_EQ(total, 15.13);
    EXPECT_EQ(platform::FormatFloat("0.00", total), "15.13");
    EXPECT_EQ(platform::FloatToChineseMoneyStr(total), "壹拾伍元壹角叁分");
    EXPECT_DOUBLE_EQ(CheckPrintTotal({}), 0);
    // Three halves of a cent each round up before they are added.
    EXPECT_DOUBLE_EQ(CheckPrintTotal({0.005, 0.005, 0.005}), 0.03);
}

}  // namespace test_CheckPrint
