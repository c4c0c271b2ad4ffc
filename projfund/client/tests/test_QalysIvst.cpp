// The investment-plan ledger and the budget-target query and statistics:
// captions by grouping, the code range, document numbers matched
// literally, rows counted under every ancestor of a hierarchy down to the
// level asked for.

#include <gtest/gtest.h>

#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "XMZJQueryTables.h"

namespace test_QalysIvst {

using namespace projfund_client;
using QalysIvstTest = xmzjquerytest::TQueryTest;

// One builder goes through the whole test and keeps what was set on it, so later expectations rest
// on earlier lines. Before any condition is set, the where clause holds the year range alone, with
// 2026 at both ends.
TEST_F(QalysIvstTest, InvestmentPlanLedger) {
    auto b = Builder<TQalysIvstPlan>();
    EXPECT_EQ(b->Caption(), "投资预算台帐");
    EXPECT_TRUE(b->Base.Grouped);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "left outer join JC_NewBudgetKM NB on I.NewBudKMID = NB.RwID Where H.Year "
                                        ">=2026 and H.Year <= 2026"));
    EXPECT_NE(b->BuildSQL().find(" left outer join ( select JC_Project.*,\r\n"), std::string::npos);
    const std::vector<const char*> cols{"ProjectCode", "Money", "TgtCode", "MoneySrcCode"};
    // Run gives a row as its column values in the order of cols, joined by single blanks: project
    // 01, money 70, target T1, source 0101. An empty value leaves just its blank, so the runs of
    // blanks in later expectations are significant.
    EXPECT_EQ(Run(*b, cols, "ProjectCode"), (std::vector<std::string>{"01 70 T1 0101", "02 30 T1 0101"}));
    // In the ledger the project code is the lower end of a range (>= '02'), while the unit code is
    // a prefix (like 'J%').
    b->Data.ProjCodes = "02";
    b->Data.JSDWCode = "J";
    b->Data.MoneyFrom = 10;
    // In a LIKE pattern "[" opens a character class, so it is written as "[[]". Left as it is, [0]
    // would match the single character 0 and F-[0] would find F-0.
    b->FileCode = "F-[0]";
    b->SetOrgID(1);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "    Where H.Year >=2026 and H.Year <= 2026  and P.StdCode >= '02'  and "
                                        "P.BuildUnitCode like 'J%'  and I.Money >= 10.00  and H.FileCode like "
                                        "'%F-[[]0]%'  and H.OrgID = 1"));
    // Clearing the unit code drops its condition, while project from 02, money from 10 and
    // organisation 1 still apply. Project 02 with its 30 passes them all.
    b->Data.JSDWCode.clear();
    b->FileCode = "F-0";
    EXPECT_EQ(Run(*b, cols, "ProjectCode"), std::vector<std::string>{"02 30 T1 0101"});

    b->SetIvstPlanType(iptProjWay);
    EXPECT_EQ(b->Caption(), "投资预算统计分析（按行业）");
    EXPECT_TRUE(b->GivenObject());
    // The kind and the document number are set on the builder itself and not in Data, so the copy
    // is checked for both.
    TQalysIvstPlan copy;
    copy.Assign(*b);
    EXPECT_EQ(copy.IvstPlanType, iptProjWay);
    EXPECT_EQ(copy.FileCode, "F-0");
}

TEST_F(QalysIvstTest, TargetQuery) {
    auto b = Builder<TQalysProjTgt>();
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1 and H.Year >= 2026 and H.Year <= 2026 order by ProjCode,WayCode"));
    EXPECT_EQ(Run(*b, {"ProjCode", "WayCode", "Money"}, "ProjCode"),
              (std::vector<std::string>{"T1 H1 50", "T101 H1 100"}));
    // The number is stored with its brackets, as the statistics test reads it back. Both bounds on
    // money are inclusive, and 60 as the upper one keeps the 50 of T1 and drops the 100 of T101.
    b->Files.FileCode = "CZ[1]";
    b->Data.MoneyTo = 60;
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " and H.FileCode like '%CZ[[]1]%' and I.Money <= 60.00  order by "
                                        "ProjCode,WayCode"));
    EXPECT_EQ(Run(*b, {"ProjCode"}, "ProjCode"), std::vector<std::string>{"T1"});
    // CZ1 is no part of the stored CZ[1], so nothing is found. It is also what CZ[1] would have
    // searched for without the escaping.
    b->Files.FileCode = "CZ1";
    EXPECT_TRUE(Run(*b, {"ProjCode"}, "ProjCode").empty());
}

TEST_F(QalysIvstTest, TargetStatistics) {
    auto b = Builder<TQalysProjTgtStat>();
    EXPECT_EQ(b->StatType, stProjWay);
    b->Data.CodeLevel = 2;
    // The join pairs a line with every way whose code is a prefix of its own, which is how one
    // amount reaches all its ancestors. Here both target lines lie under H1: 50 + 100 = 150.
    EXPECT_NE(b->BuildSQL().find("inner join JC_ProjWay tpStat on W.StdCode like tpStat.StdCode + '%'"),
              std::string::npos);
    EXPECT_EQ(Run(*b, {"Code", "SumMoney"}, "Code"), std::vector<std::string>{"H1 150"});
    b->StatType = stProject;
    // T1 counts its own 50 and the 100 of T101, so rows of different levels must not be added up.
    // The name of T101 comes with two leading blanks as indentation, after the blank that
    // separates the columns.
    EXPECT_EQ(Run(*b, {"Code", "Name", "SumMoney", "FileCode", "SrcCode"}, "Code"),
              (std::vector<std::string>{"T1 目标一 150 CZ[1] 0101", "T101   目标子 100 CZ[1] 0101"}));
    // The level limits which ancestors get a row, not which lines are counted: T101 disappears,
    // but its 100 stays in the 150 of T1.
    b->Data.CodeLevel = 1;
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where abs(PrntLvl) <= 1\r\n and PrntCode like '%'\r\n group by PrntCode, "
                                        "PrntName, PrntLvl, FileCode, SrcCode, SrcName\r\n order by PrntCode"));
    EXPECT_EQ(Run(*b, {"Code", "SumMoney"}, "Code"), std::vector<std::string>{"T1 150"});
    b->StatType = stMoneySrc;
    b->Data.MoneySrcCodes = "01";
    // Back to two levels, as the limit of 1 set above would leave 01 alone. Both lines have source
    // 0101, so parent and child show the same 150.
    b->Data.CodeLevel = 2;
    EXPECT_EQ(Run(*b, {"Code", "SumMoney"}, "Code"), (std::vector<std::string>{"01 150", "0101 150"}));
}

// Investment lines under every ancestor; appropriation lines count with the
// amounts of the plan line they refer to.
TEST_F(QalysIvstTest, InvestmentAndAppropriationStatistics) {
    auto ivst = Builder<TQalysIvstPlanStat>();
    EXPECT_EQ(ivst->Caption(), "投资统计");
    ivst->StatType = stProject;
    ivst->Data.CodeLevel = 2;
    EXPECT_NE(ivst->BuildSQL().find("inner join JC_Project tpStat on P.StdCode like tpStat.StdCode + '%'"),
              std::string::npos);
    const std::vector<const char*> cols{"Code", "SumMoney", "YBMoney", "WBMoney"};
    // The two partial amounts make up the sum: 20 + 50 = 70 for project 01 and 0 + 30 = 30 for
    // project 02.
    EXPECT_EQ(Run(*ivst, cols, "Code"), (std::vector<std::string>{"01 70 20 50", "02 30 0 30"}));
    ivst->StatType = stMoneySrc;
    // Grouped by source, both lines fall under 0101 and its parent 01, so the columns add up
    // across projects: 70 + 30 = 100, 20 + 0 = 20, 50 + 30 = 80.
    EXPECT_EQ(Run(*ivst, cols, "Code"), (std::vector<std::string>{"01 100 20 80", "0101 100 20 80"}));

    auto pay = Builder<TQalysBudgtPayStat>();
    EXPECT_EQ(pay->Caption(), "拨付统计");
    pay->StatType = stProject;
    pay->Data.CodeLevel = 2;
    // Appropriation 1 of project 01 refers to plan line 1, appropriation 2
    // of project 0105 to plan line 2: each under its project's ancestors.
    EXPECT_EQ(Run(*pay, cols, "Code"), (std::vector<std::string>{"01 100 20 80", "0105 30 0 30"}));
    pay->Files.FileCode = "A[1]";
    EXPECT_NE(pay->BuildSQL().find(" and H.PlanFileCode like '%A[[]1]%'"), std::string::npos);
    EXPECT_EQ(Run(*pay, cols, "Code"), std::vector<std::string>{"01 70 20 50"});
}

// Two leaf money sources (2 and 3) give four columns NC2, TZ2, NC3, TZ3; the
// kind chooses this year's or the total amounts.
TEST_F(QalysIvstTest, InvestmentPlanBySource) {
    auto b = Builder<TQalysGXIvst>();
    EXPECT_EQ(b->Caption(), " 投资计划查询 ");
    ASSERT_EQ(b->SRCItemCount(), 2);
    EXPECT_TRUE(b->ShowSrcItems);
    EXPECT_NE(b->BuildSQL().find("  , sum(I.Money) TotalNC, sum(I.CHGMoney) TotalTZ  ,sum(case when I.MoneySrcID=2 "
                                 "then I.Money else 0 end) NC2 ,sum(case when I.MoneySrcID=2 then I.CHGMoney else 0 "
                                 "end) TZ2\r\n"),
              std::string::npos);
    const std::vector<const char*> cols{"ProjCode", "TotalNC", "TotalTZ", "NC2", "TZ2", "NC3", "TZ3"};
    // The totals equal the sums over the sources: 60 + 40 = 100 for the NC columns and 65 + 40 =
    // 105 for the TZ columns.
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"01 100 105 60 65 40 40"});
    // The column names stay the same for both kinds and just the amounts behind them change, so
    // cols serves again: 600 + 400 = 1000 and 650 + 400 = 1050.
    b->IvstType = itTotalIvst;
    b->Data.ProjCodes = "01";
    b->SetOrgID(1);
    // Here the project code is a prefix, unlike the range of the ledger. Grouping by H.RwID keeps
    // the plans apart, so a project in two plans would give two rows.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1  and P.StdCode Like '01%' and H.OrgID = 1 group by H.RwID, "
                                        "H.BillTag, H.ZTYear, P.StdCode, P.StdName"));
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"01 1000 1050 600 650 400 400"});
}

// Confirmed plans against confirmed payments (money plus offsets) per year.
TEST_F(QalysIvstTest, InvestmentCompletion) {
    auto b = Builder<TQalysGXIvstFinished>();
    EXPECT_EQ(b->Caption(), "  投资完成情况  ");
    // The year is tested on both sides because a plan without payments has no payment year, and
    // payments without a plan have no plan year.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "     or (not Ivst.ZTYear is null and Pay.ZTYear is null)\r\n   ) and "
                                        "(ivst.ZTYear=2026 or Pay.ZTYear=2026)"));
    const std::vector<const char*> cols{"ProjCode", "ZTYear", "TNCIvstMoney", "PayMoney", "LJPayMoney"};
    // Project 01 has a plan and no payments, project 02 payments and no plan. The side without
    // data stays blank and does not become 0.
    EXPECT_EQ(Run(*b, cols, "ProjCode"), (std::vector<std::string>{"01 2026 1000  ", "02 2026  30 30"}));
    b->Data.StrYear = 2025;
    EXPECT_TRUE(Run(*b, cols, "ProjCode").empty());
}

// Every project with its subtree: receipts and payments of the month, of
// the year up to the month and up to the month's end.
TEST_F(QalysIvstTest, ProjectFundsOverview) {
    auto b = Builder<TQalysProjInfos>();
    EXPECT_EQ(b->Caption(), " 项目资金概况 ");
    // The month starts as January, so the amounts up to the month's end are cut off at 2026-01-31.
    EXPECT_NE(b->BuildSQL().find("where Year(BillDate)=2026 and Month(BillDate)=1\r\n"), std::string::npos);
    EXPECT_NE(b->BuildSQL().find("where BillDate<='2026-01-31'\r\n"), std::string::npos);
    const std::vector<const char*> cols{"ProjCode", "TotalGS", "RcvMonth", "TotalRcv", "PayMonth", "TotalPay", "TotalYE"};
    // Receipts less payments give the balance: 80 - 50 = 30. Without any movement the receipts and
    // payments are blank, but the balance is still 0.
    EXPECT_EQ(Run(*b, cols, "ProjCode"),
              (std::vector<std::string>{"01 600 80 80 50 50 30", "0105 100     0", "02 0     0"}));
    // The payment of 70 for project 02 falls in March. The January run left it out, even from the
    // totals, because of the cut-off date.
    b->Data.StrMonth = 3;
    b->Data.ProjCodes = "02";
    b->SetOrgID(1);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1  and ProjBase.StdCode like '02%' and ProjBase.OrgID = 1"));
    // Payments without receipts: the balance is what was paid, below zero.
    EXPECT_EQ(Run(*b, {"ProjCode", "PayMonth", "PayYear", "TotalPay", "TotalYE"}, "ProjCode"),
              std::vector<std::string>{"02 70 70 70 -70"});
}

}  // namespace test_QalysIvst
