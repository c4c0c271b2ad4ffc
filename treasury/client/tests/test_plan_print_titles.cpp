// The titles of a printed plan.
#include <gtest/gtest.h>

#include "K8_Util_YKJHPrintTitles.h"

namespace test_plan_print_titles {

using namespace treasury_client;

namespace {

// Checks the texts printed above a plan, which are derived from words inside the plan type's name.
// Info fills one print record with fixed unit data and the given type name; the tests pass it to
// the title builders for unapproved and approved plans and compare title, subtitle and lines.
TYKJHPrintInfo Info(std::string jhlx) {
    TYKJHPrintInfo i;
    i.JHLXName = std::move(jhlx);
    i.JHDH = "JH2026001";
    i.JEDWName = "元";
    i.Year = "2026";
    i.UnitCode = "001001";
    i.UnitName = "教育局";
    i.UnitOrgCode = "12345678-9";
    i.LoginUnitName = "财政局";
    return i;
}

TEST(YKJHPrintTitles, PeriodTexts) {
    // The half years split after May: 1-5 and 6-12. A quarter keeps its own words, and a name
    // without a period gives an empty text.
    EXPECT_EQ(YKJHPrintPeriod("上半年基本支出直接支付"), "1-5月");
    EXPECT_EQ(YKJHPrintPeriod("下半年项目支出"), "6-12月");
    EXPECT_EQ(YKJHPrintPeriod("第三季度基本支出授权支付"), "第三季度");
    EXPECT_EQ(YKJHPrintPeriod("其他"), "");
}

TEST(YKJHPrintTitles, ThirdQuarterPlanNotApproved) {
    auto t = YKJHPrintTitlesNotPF(Info("第三季度基本支出授权支付"));
    EXPECT_EQ(t.Title, "预算单位基本支出分月用款计划表");
    EXPECT_EQ(t.SubTitle, "（第三季度授权支付）");
    ASSERT_EQ(t.Lines.size(), 4u);
    EXPECT_EQ(t.Lines[0], "预算单位组织机构代码：12345678-9\r\n预算单位名称（公章）：教育局");
    EXPECT_EQ(t.Lines[1], "上报计划编号：JH2026001");
}

TEST(YKJHPrintTitles, HalfYearSummaryAndApproved) {
    auto i = Info("上半年项目支出直接支付");
    i.Summary = true;
    auto t = YKJHPrintTitlesNotPF(i);
    EXPECT_EQ(t.Title, "预算单位1-5月项目支出分月用款计划汇总表");
    EXPECT_EQ(t.SubTitle, "（财政直接支付）");
    // Summary changes the first line from the organisation code to the budget code 001001.
    EXPECT_EQ(t.Lines[0], "预算单位预算编码：001001\r\n预算单位名称（公章）：教育局");
    auto pf = YKJHPrintTitlesPF(Info("下半年基本支出授权支付"));
    EXPECT_EQ(pf.Title, "预算单位2026年6-12月基本支出分月用款计划批复表");
    EXPECT_EQ(pf.SubTitle, "（授权支付）");
    // Nothing follows the label of the approved number.
    EXPECT_EQ(pf.Lines[1], "上报计划编号：JH2026001       批复计划编号：");
    EXPECT_EQ(pf.Lines[3], "用款计划批复部门：财政局");
}

}  // namespace

}  // namespace test_plan_print_titles
