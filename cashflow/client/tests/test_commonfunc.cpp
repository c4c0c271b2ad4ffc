// The shared helpers: number and date texts, the day iterator, the layout
// tables of the old and new statement, the filter tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonFunc.h"
#include "DateManager.h"
#include "K8_XJLLUI_Common.h"
#include "platform/screens/controls.h"

namespace test_commonfunc {

using namespace cashflow_client;
using platform::EncodeDate;

TEST(CommonFunc, NumberTexts) {
    struct Case { double Value; const char* Text; };
    // Two decimals and comma groups of three are expected: 1234567.891 loses its last digit, and
    // 0.004 rounds down to zero.
    const Case cases[] = {{0, "0.00"}, {-1234.5, "-1,234.50"}, {1234567.891, "1,234,567.89"}, {0.004, "0.00"}};
    for (const auto& c : cases) EXPECT_EQ(FloatToStrEx(c.Value), c.Text) << c.Value;

    struct Back { const char* Text; double Value; };
    // Blank, empty and non-numeric texts must all give 0 and not throw; the spaces around 12.5 are
    // ignored.
    const Back backs[] = {{"   ", 0}, {"", 0}, {"abc", 0}, {" 12.5 ", 12.5}, {"-3", -3}};
    for (const auto& b : backs) EXPECT_DOUBLE_EQ(StrToFloatEx(b.Text), b.Value) << b.Text;
}

TEST(CommonFunc, TextHelpers) {
    EXPECT_EQ(FillFixedLengthWithSpace("ab", 5), "ab   ");
    EXPECT_EQ(FillFixedLengthWithSpace("abcdef", 3), "abcdef");
    // The padding goes in front here, unlike in FillFixedLengthWithSpace. A text too long for the
    // room comes back whole, neither padded nor cut.
    EXPECT_EQ(SuffixStrFixedWidth("12", 3, 8), "   12");
    EXPECT_EQ(SuffixStrFixedWidth("123456", 3, 8), "123456");
    EXPECT_EQ(DeleteCharInData("O'Brien 100%"), "OBrien 100");
    std::vector<std::string> lines{"x"};
    // The pieces are appended after the "x" already there, and two separators in a row leave an
    // empty piece, so positions are kept.
    AddLineToStringList(lines, "a|b||c", "|");
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "a", "b", "", "c"}));
    double diff = 0;
    // The tolerance lies between 0.00005, which passes as equal, and 0.0002, which does not; the
    // difference comes back through the third argument.
    EXPECT_TRUE(CompareFloat(1.00005, 1, diff));
    EXPECT_FALSE(CompareFloat(1.0002, 1, diff));
    EXPECT_NEAR(diff, 0.0002, 1e-12);
}

TEST(CommonFunc, Dates) {
    EXPECT_EQ(GetDayCount(2024, 2), 29);
    // 2100 divides by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(GetDayCount(2100, 2), 28);
    EXPECT_EQ(GetDayCount(2026, 4), 30);
    EXPECT_EQ(GetDayCount(2026, 12), 31);
    const auto today = EncodeDate(2026, 3, 14);
    EXPECT_EQ(EncodeCurrentDate(2024, 2, today), EncodeDate(2024, 2, 29));  // a leap February, not this month
    // In today's own month the answer is today, the 14th, not the month's last day.
    EXPECT_EQ(EncodeCurrentDate(2026, 3, today), today);
    EXPECT_EQ(GetDefaultFromDate(2026, 5), EncodeDate(2026, 5, 1));
}

TEST(DateManager, CountsByStepsAndLeavesTheCurrentDate) {
    TDateManager one(EncodeDate(2026, 3, 5), EncodeDate(2026, 3, 5));
    // Both ends are counted, so a range from a day to itself holds one day, first and last at
    // once.
    EXPECT_EQ(one.GetCount(), 1);
    EXPECT_TRUE(one.GetIsFirst() && one.GetIsLast());

    TDateManager month(EncodeDate(2024, 2, 1), EncodeDate(2024, 3, 1));
    month.Next();
    month.Next();
    // 29 days of the leap February and 1 March make 30. The count is asked after two steps, and
    // the date must still stand on 3 February.
    EXPECT_EQ(month.GetCount(), 30);
    EXPECT_EQ(month.CurrDate, EncodeDate(2024, 2, 3));
    month.Last();
    EXPECT_TRUE(month.GetIsLast());
}

TEST(StatementLayout, OldAndNewLineTables) {
    // The layout getters follow this global flag when they are called, so it has to be set before
    // each group of checks.
    IsNewXJLLReport = false;
    EXPECT_EQ(GetMaxMainItemLineNo(), 56);
    EXPECT_EQ(GetLittleTotalLineNo()[0], "9");
    EXPECT_EQ(GetLineNo2MinorCash_QC()[1], "82");
    IsNewXJLLReport = true;
    EXPECT_EQ(GetMaxMainItemLineNo(), 140);
    EXPECT_EQ(std::vector<std::string_view>(GetLineNoMainMax().begin(), GetLineNoMainMax().end()),
              (std::vector<std::string_view>{"40", "80", "120", "130", "140"}));
    EXPECT_EQ(GetLineNo2MainTotal()[4], "131");
    EXPECT_EQ(GetLineNos2MainItemCalc()[14], "120");
    // The flag outlives the test, so it is put back to the old layout for the tests that run
    // after.
    IsNewXJLLReport = false;
}

TEST(StatementLayout, TitlesOfItemKinds) {
    std::string title = "x";
    ChineseTitleByXJXMKindID(4, title);
    // Kinds count from zero and titles from one: kind 4 gets the fifth numeral, and kind 1 below
    // gets 2.
    EXPECT_EQ(title, "五、");
    ChineseTitleByXJXMKindID(5, title);
    EXPECT_EQ(title, "五、");
    NumberTitleByXJXMKindID(1, title);
    EXPECT_EQ(title, "2．");
}

TEST(VoucherFilter, TabsFollowTheModuleAndTheFilter) {
    platform::TTabSet tabs;
    InitPZFilterTabCtrl(tabs, fmMulti);
    ASSERT_EQ(tabs.TabCount(), 3);
    EXPECT_EQ(tabs.Tabs(1).Caption, "已抵减");
    TPZFilterRec filter;
    InitXJLLPZFilterInfo(4, filter);
    EXPECT_EQ(filter.FromPeriod, 4);
    EXPECT_EQ(filter.ToPeriod, 4);
    UpdateFilterStatus(filter, tabs);
    EXPECT_EQ(tabs.TabIndex(), 0);
    filter.Criteria = {pfcStatus};
    filter.Status = false;
    UpdateFilterStatus(filter, tabs);
    // Status false selects the tab after 已抵减. Tabs are chosen by index, so this depends on the
    // order in which InitPZFilterTabCtrl adds them.
    EXPECT_EQ(tabs.TabIndex(), 2);
    filter.Criteria = {pfcSubject};
    UpdateFilterStatus(filter, tabs);
    EXPECT_EQ(tabs.TabIndex(), 2);  // unchanged
}

}  // namespace test_commonfunc
