/*
 * Checks how CalcBZQty splits a quantity into whole packs and a loose rest.
 */
#include <gtest/gtest.h>

#include "platform/jobs/trade_common_jobs.h"

namespace test_trade_common_jobs {

using platform::trade_common_jobs::CalcBZQty;

struct SplitCase {
    double qty;
    double rate;
    double packs;
    double loose;
};

// Packs round toward zero, so -25 by 12 gives -2 and -1; a rate of zero or less leaves everything
// loose.
TEST(CalcBZQty, SplitsIntoWholePacksAndTheLooseRest) {
    const SplitCase cases[] = {
        {25, 12, 2, 1},     {24, 12, 2, 0},   {5, 12, 0, 5},     {0, 12, 0, 0},
        {0.3, 0.1, 3, 0},   {-25, 12, -2, -1}, {7.5, 2.5, 3, 0}, {8, 2.5, 3, 0.5},
        {10, 0, 0, 10},     {10, -2, 0, 10},
    };
    for (const auto& c : cases) {
        const auto r = CalcBZQty(c.qty, c.rate);
        EXPECT_DOUBLE_EQ(r.BZQty, c.packs) << c.qty << " / " << c.rate;
        // Fractions such as 0.3 by 0.1 leave tiny binary remainders.
        EXPECT_NEAR(r.LSQty, c.loose, 1e-12) << c.qty << " / " << c.rate;
        if (c.rate > 0) {
            EXPECT_NEAR(r.BZQty * c.rate + r.LSQty, c.qty, 1e-9);
        }
    }
}

}  // namespace test_trade_common_jobs
