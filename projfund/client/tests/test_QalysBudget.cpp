// The budget query builders: the budget kind choosing the detail table,
// reductions (mode 159) counted negative, the edition's bill-level
// variants, year bounds, and the appropriation details' date range, code
// range and given-object rule; each text run on the embedded database.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "XMZJFixture.h"
#include "XMZJQueryTables.h"
#include "platform/data/xmzjctrlitem.h"

namespace test_QalysBudget {

using namespace projfund_client;
using projfund_jobs::testkit::TXMZJFixture;

// Taking over the base constructors lets a derived fixture hand its own settings to the session,
// as QalysBudgetEditionA does below.
class QalysBudgetTest : public xmzjquerytest::TQueryTest {
protected:
    using TQueryTest::TQueryTest;
};

TEST_F(QalysBudgetTest, BudgetExecutionByKind) {
    auto b = Builder<TQalysCYSXM>();
    EXPECT_EQ(b->BudgetYear, 2026);
    const std::string sql = b->BuildSQL();
    EXPECT_NE(sql.find("From JJ_ProjBudget_H H, JJ_ProjBudget_I I Where H.RwID=I.MstrID and H.ZtYear = 2026 "),
              std::string::npos);
    EXPECT_NE(sql.find("From JJ_BankRoll Where ZtYear=2026 Group By"), std::string::npos);
    // With organisation 0 the left half reads 0=0, which is true for every row, so nothing is
    // filtered. After SetOrgID(1) it reads 1=0, and only rows with OrgID 1 pass.
    EXPECT_TRUE(EndsWith(sql, "And JC_Project.RwID = XMYE.ProjectID  and (0=0 or JC_Project.OrgID=0)"));
    // Payments below the budget: the remainder unpaid, nothing over.
    const std::vector<const char*> cols{"XMID", "BNYSJE", "BNWBYSJE", "BNCYSJE", "CYSBL"};
    // The unpaid part is the budget less the payments: 250 - 100 = 150. The by-source run below
    // starts from 300 and leaves 200, so the same 100 is paid in both.
    EXPECT_EQ(Run(*b, cols, "XMID"), std::vector<std::string>{"01 250 150 0 0"});
    // The flag is changed on a builder that has already run, so BuildSQL must read it on each call
    // rather than keep an earlier text.
    b->Data.BudgetBySrc = true;
    b->SetOrgID(1);
    EXPECT_NE(b->BuildSQL().find(", JJ_ProjBudget_I_Src I Where"), std::string::npos);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "(1=0 or JC_Project.OrgID=1)"));
    EXPECT_EQ(Run(*b, cols, "XMID"), std::vector<std::string>{"01 300 200 0 0"});
    TQalysCYSXM copy;
    // The year is moved off 2026 before the copy, so the check cannot pass on the year a fresh
    // builder receives.
    b->BudgetYear = 2025;
    copy.Assign(*b);
    EXPECT_EQ(copy.BudgetYear, 2025);
}

// Reductions count negative; a parent shows its subtree; the code and the
// year range narrow the rows.
TEST_F(QalysBudgetTest, AppropriationAndReceiptProgress) {
    for (bool receipts : {false, true}) {
        std::unique_ptr<TQlysXMSFKBase> b;
        if (receipts) b = Builder<TQalysYSZJSKJD>();
        else b = Builder<TQalysYSBFJD>();
        SCOPED_TRACE(b->Caption());
        // The prefix join does the roll-up: a row coded 0101 matches both 0101 and its parent 01,
        // and the grouping then sums it under each of them.
        EXPECT_TRUE(EndsWith(b->BuildSQL(), " ) BFQK, JC_Project XM where BFQK.StdCode like XM.StdCode+'%' and (''='' "
                                            "or XM.StdCode like '%') and (BFQK.ZTYear >= 2026 and BFQK.ZTYear<=2026) "
                                            "and (XM.OrgID=0 or 0=0) group by XM.StdCode, XM.StdName, BFQK.ZTYear"));
        // The two statements differ here only in the space after the comma, so the texts must be
        // matched exactly.
        EXPECT_NE(b->BuildSQL().find(receipts ? "from JJ_ProjBudget_H H,JJ_ProjBudget_I I" : "from JJ_ProjBudget_H H, "
                                                                                              "JJ_ProjBudget_I I"),
                  std::string::npos);
        const std::vector<const char*> cols{"StdCode", "ZTYear", "YSJE", "SKJE", "WBJE"};
        // The open amount is 150 - 80 = 70. The 150 equals the two lines AnnualBudgetByKind lists,
        // 200 and a reduction of 50.
        EXPECT_EQ(Run(*b, cols, "StdCode"), std::vector<std::string>{"01 2026 150 80 70"});
        // A quoted list is taken apart: each code becomes its own prefix condition, joined by
        // "or". Project 02 adds no row, as the run with 02 alone shows, so one row remains.
        b->Data.ProjCodes = "'01','02'";
        EXPECT_NE(b->BuildSQL().find("('01,02'='' or (XM.StdCode like '01%' or XM.StdCode like '02%'))"),
                  std::string::npos);
        EXPECT_EQ(Run(*b, cols, "StdCode").size(), 1u);
        b->Data.ProjCodes = "02";
        EXPECT_TRUE(Run(*b, cols, "StdCode").empty());
        b->Data.ProjCodes.clear();
        // The codes are cleared first, so only the year bounds can empty the result.
        b->Data.StrYear = b->Data.TilYear = 2025;
        EXPECT_TRUE(Run(*b, cols, "StdCode").empty());
    }
}

TEST_F(QalysBudgetTest, EstimateLines) {
    auto b = Builder<TQalysGS>();
    EXPECT_EQ(b->Caption(), "概算查询");
    b->Data.ProjCodes = "01";
    b->SetOrgID(1);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "on I.PPModeCode = E.EnumID where 1=1  and P.StdCode like '01%' and H.OrgID = 1"));
    // Rows are ordered by Money, so the reduction comes first. The second line has no mode name,
    // hence the trailing blank. Together they give 300, the PlanMoney of project 01 in
    // BudgetCompletion.
    EXPECT_EQ(Run(*b, {"ProjCode", "PTCode", "Money", "ModeName"}, "Money"),
              (std::vector<std::string>{"01 01 -100 调减", "01 02 400 "}));
}

TEST_F(QalysBudgetTest, AnnualBudgetByKind) {
    auto b = Builder<TQalysYS>();
    EXPECT_FALSE(b->Data.BudgetBySrc);
    EXPECT_NE(b->BuildSQL().find("inner join JJ_ProjBudget_I I on H.RwID=I.MstrID"), std::string::npos);
    EXPECT_NE(b->BuildSQL().find("left outer join JC_PayContent  PT on I.MoneySrcID=PT.RwID"), std::string::npos);
    EXPECT_EQ(Run(*b, {"ProjCode", "PTCode", "Money"}, "Money"),
              (std::vector<std::string>{"01 01 -50", "01 02 200"}));
    // The kind is read again whatever the context.
    platform::TXmZjCtrlItem options(f.session.Context());
    options.Data.BudgetKind = 0;
    options.Save();
    // Setting the context makes the builder take the kind from the saved options, so the save has
    // to come before this call. BudgetKind 0 turns BudgetBySrc on, even though the context is the
    // same one.
    b->SetUIContext(&f.session.Context());
    EXPECT_TRUE(b->Data.BudgetBySrc);
    EXPECT_NE(b->BuildSQL().find("inner join JJ_ProjBudget_I_Src I on"), std::string::npos);
    EXPECT_NE(b->BuildSQL().find("left outer join JC_FinacSrc  PT on"), std::string::npos);
    // PTCode now comes from JC_FinacSrc instead of JC_PayContent, so 0101 is a money source code
    // here.
    EXPECT_EQ(Run(*b, {"ProjCode", "PTCode", "Money"}, "Money"), std::vector<std::string>{"01 0101 300"});
}

class QalysBudgetEditionA : public QalysBudgetTest {
protected:
    // Static because it is called for the base constructor's argument, before the fixture itself
    // exists.
    static platform::TAppSettings Settings() {
        platform::TAppSettings s;
        s.Set(projfund_jobs::AppVer_XMZJA, "1");
        return s;
    }
    QalysBudgetEditionA() : QalysBudgetTest(Settings()) {}
};

// Edition A lists the bills themselves (and names the estimate total investment).
TEST_F(QalysBudgetEditionA, BillsInsteadOfLines) {
    auto gs = Builder<TQalysGS>();
    EXPECT_EQ(gs->Caption(), "总投资查询");
    // The double blank is an empty PTCode: a bill row carries no line content.
    EXPECT_EQ(Run(*gs, {"ProjCode", "PTCode", "Money"}, "Money"), std::vector<std::string>{"01  500"});
    auto ys = Builder<TQalysYS>();
    EXPECT_EQ(Run(*ys, {"ProjCode", "JZFlag", "Money"}, "Money"), std::vector<std::string>{"01 0 200"});
}

// Only confirmed estimates and budgets count; without a first year there is no lower bound.
TEST_F(QalysBudgetTest, BudgetCompletion) {
    auto b = Builder<TQalysYSFinished>();
    // Both bounds test the payment side. A project without payments has a null year there and
    // fails the comparison, so only 02 is left.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "PBdgt.ZTYear=PPay.ZTYear where 1=1  and PPay.ZTYear >= 2026  and "
                                        "PPay.ZTYear <= 2026 "));
    const std::vector<const char*> cols{"ProjCode", "ZTYear", "PlanMoney", "PayMoney", "BdgtYE"};
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"02 2026  25 -25"});
    b->Data.StrYear = 0;
    b->Data.TilYear = 0;
    b->SetOrgID(1);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "PBdgt.ZTYear=PPay.ZTYear where 1=1  and P.OrgID = 1"));
    // Without bounds, projects with no payments return with a blank year. Project 01 has a plan of
    // 300 but a balance of 0, so the plan does not enter the balance; 02 stands at -25 for its 25
    // paid.
    EXPECT_EQ(Run(*b, cols, "ProjCode"), (std::vector<std::string>{"01  300  0", "0105    0", "02 2026  25 -25"}));
}

TEST_F(QalysBudgetTest, AppropriationDetails) {
    auto b = Builder<TQalysBudgtPay>();
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "I.NewBudKMID = NB.RwID where H.BillDate>='2026-01-01' and H.BillDate <= "
                                        "'2026-01-31'"));
    const std::vector<const char*> cols{"ProjectCode", "Money"};
    EXPECT_EQ(Run(*b, cols, "ProjectCode"), (std::vector<std::string>{"01 80", "0105 20"}));
    // A code range.
    b->Data.ProjCodes = "01";
    // The range compares codes as text: "0105" sorts after "01", so an end code of 01 leaves that
    // child out, where a prefix condition would take it in.
    b->Data.EndProjCode = "01";
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "  where H.BillDate>='2026-01-01' and H.BillDate <= '2026-01-31' and "
                                        "P.StdCode >= '01' and P.StdCode <= '01'"));
    EXPECT_EQ(Run(*b, cols, "ProjectCode"), std::vector<std::string>{"01 80"});
    // A plan number with a bracket matches only itself.
    b->Data.EndProjCode.clear();
    // In a LIKE pattern "[" opens a character set, so an unescaped A[1] would match "A1". Writing
    // it as "[[]" makes it a literal bracket.
    b->PlanFileCode = "A[1]";
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " and H.PlanFileCode like '%A[[]1]%'"));
    EXPECT_EQ(Run(*b, cols, "ProjectCode"), std::vector<std::string>{"01 80"});
    // A given project: its confirmed bills of the year range, still inside the dates.
    b->PlanFileCode.clear();
    b->SetGivenObject(true);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "   where H.BillDate>='2026-01-01' and H.BillDate <= '2026-01-31' and "
                                        "H.Year >= 2026 and H.Year <= 2026 and P.StdCode like '01%' and "
                                        "H.ConfirmFlag = 1"));
    // 0105 also fits the prefix '01%', so it is the year or the confirmation condition that drops
    // it.
    EXPECT_EQ(Run(*b, cols, "ProjectCode"), std::vector<std::string>{"01 80"});
    // The bill dates stay in January 2026, so the empty result comes from the H.Year bounds alone.
    b->Data.StrYear = b->Data.TilYear = 2025;
    EXPECT_TRUE(Run(*b, cols, "ProjectCode").empty());
    TQalysBudgtPay copy;
    // TgtFileCode is a member of the builder itself, outside Data, so Assign has to carry it
    // separately.
    b->TgtFileCode = "T-9";
    copy.Assign(*b);
    EXPECT_EQ(copy.TgtFileCode, "T-9");
}

}  // namespace test_QalysBudget
