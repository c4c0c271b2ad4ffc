// Amounts in Chinese capital money words.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/moneywords.h"

namespace test_moneywords {

using platform::FloatToChineseMoneyStr;

TEST(ChineseMoneyWords, SaysAmountsAsOnAReceipt) {
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0, "零元整"},
        {0.05, "伍分"},
        {0.5, "伍角整"},
        {10.10, "壹拾元壹角整"},
        {100.05, "壹佰元零伍分"},
        {15.13, "壹拾伍元壹角叁分"},
        {1005, "壹仟零伍元整"},
        {1000001.01, "壹佰万零壹元零壹分"},
        {10000, "壹万元整"},
        {100010000, "壹亿零壹万元整"},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {-25.5, "负贰拾伍元伍角整"},
        {-0.001, "零元整"},    // rounds to no cent: no sign
        {2.005, "贰元零壹分"},  // rounded to the cent
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToChineseMoneyStr(c.amount), c.words) << c.amount;
}

}  // namespace test_moneywords
