// The sector edition's total investment and investment plan: sources taken
// from the money-source roll, the requested total, the plan limits against
// the total investment and the refusals of taking a request or arrival back.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Share.h"
#include "K8_Util_XMZJModel_UVBills.h"
#include "XMZJBillFixture.h"
#include "platform/data/uicontext.h"

namespace test_XMZJInvestPlan {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

platform::TQELPrmtrObjFld& H(platform::TBizModel& m, const char* name) { return TXMZJBillFixture::Head(m, name); }

struct XMZJInvestPlanTest : ::testing::Test {
    XMZJInvestPlanTest() {
        x.Sql("insert into JC_FinacSrc (RwID, StdCode, StdName, SrcTypeID) values (1, '01', '财政拨款', 296),"
              " (2, '02', '专项资金', 296), (4, '04', '自筹资金', 297)");
    }
    TXMZJBillFixture x;
};

// The total investment takes the sources of the latest year and, within it, the highest batch.
TEST_F(XMZJInvestPlanTest, TotalInvestTakesTheLatestYearAndBatch) {
    auto m = x.Added<TK8XMZJTotalInvestModel>();
    H(*m, "ProjectID").SetAsInteger(1);
    ASSERT_TRUE(m->InsertItem(0, -1));
    H(*m, "TotalMoney").SetAsFloat(5);
    m->TotalInvestToDetail();  // no roll row: no detail rows
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
    EXPECT_EQ(H(*m, "TotalMoney").AsFloat(), 5);

    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney) values"
          " (1, 1, 1, 2008, 3, 900), (2, 1, 1, 2009, 1, 800), (3, 1, 1, 2009, 2, 100.00004), (4, 1, 4, 2009, 2, 50),"
          " (5, 2, 1, 2010, 1, 70)");
    m->TotalInvestToDetail();
    ASSERT_EQ(m->BillDataObj().DetailCount(), 2);
    auto& first = m->BillDataObj().DetailItem(0);
    EXPECT_EQ(first.FieldByName("SrcID").AsInteger(), 1);
    EXPECT_EQ(first.FieldByName("SrcCode").AsString(), "01");
    EXPECT_EQ(first.FieldByName("SrcName").AsString(), "财政拨款");
    EXPECT_DOUBLE_EQ(first.FieldByName("Money").AsFloat(), 100.00004);
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByName("SrcName").AsString(), "自筹资金");
    EXPECT_DOUBLE_EQ(H(*m, "TotalMoney").AsFloat(), 150.0);
}

// Unconfirming is refused once an investment plan of the project uses one of the bill's sources.
TEST_F(XMZJInvestPlanTest, TotalInvestUnconfirmRefusedWhilePlanned) {
    x.Sql("insert into JJ_ProjPlan_H (RwID, OrgID, ProjectID) values (5, 1, 1)");
    x.Sql("insert into JJ_ProjPlan_I (RwID, MstrID, SrcID, Money) values (6, 5, 1, 100)");
    auto m = x.Open<TK8XMZJTotalInvestModel>();
    ASSERT_TRUE(m->AddBill());
    H(*m, "RwID").SetAsInteger(5);
    H(*m, "OrgID").SetAsInteger(1);
    EXPECT_TRUE(m->CanUnVlidtd());
    x.Sql("insert into JJ_ProjIvstPlan_H (RwID, ProjectID) values (20, 1)");
    x.Sql("insert into JJ_ProjIvstPlan_I (RwID, MstrID, MoneySrcID, Money) values (21, 20, 1, 10)");
    x.f.session.User().ExpectHint("该总投资额已经做过投资计划，不允许反确认！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.f.session.User().Verify();
}

// After confirm the next project lookup reads the projects again.
TEST_F(XMZJInvestPlanTest, TotalInvestReloadsTheProjects) {
    auto m = x.Added<TK8XMZJTotalInvestModel>();
    platform::TBaseDataProvider& projects = x.Ctx().GetBaseDataProvider(projfund_jobs::tbl_JC_Project);
    const int64_t before = projects.DataVersion();
    m->ReLoadBaseData();
    EXPECT_GT(projects.DataVersion(), before);
}

// Sources of the year and batch with unplanned money, with the roll's planned and requested sums.
TEST_F(XMZJInvestPlanTest, PlanTakesSourcesWithUnplannedMoney) {
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney, PlanMoney, LJQKMoney, UnPlanMoney)"
          " values (1, 1, 1, 2026, 2, 1000, 300, 120, 700), (2, 1, 1, 2025, 1, 500, 200, 0, 300),"
          " (3, 1, 1, 2026, 1, 400, 100, 40, 300), (4, 1, 2, 2026, 2, 90, 90, 0, 0)");
    auto m = x.Added<TK8XMZJInvestPlanModel>();
    H(*m, "ProjectID").SetAsInteger(1);
    H(*m, "PlanNoID").SetAsInteger(2);
    H(*m, "Year").SetAsInteger(2026);
    ASSERT_TRUE(m->InsertItem(0, -1));
    m->FetchMoneySrcToDetail();
    ASSERT_EQ(m->BillDataObj().DetailCount(), 1);
    auto& row = m->BillDataObj().DetailItem(0);
    const std::pair<const char*, double> expected[] = {
        {"TotalMoney", 1000}, {"PlanMoney", 600},   {"LJPlanMoney", 300}, {"RestPlanMoney", 400},
        {"BPQKLJMoney", 120}, {"LJQKMoney", 40},    {"RestQKMoney", 180}, {"Money", 0}, {"BCQKMoney", 0}};
    for (const auto& [name, value] : expected) EXPECT_DOUBLE_EQ(row.FieldByName(name).AsFloat(), value) << name;
    EXPECT_EQ(row.FieldByName("MoneySrcCode").AsString(), "01");

    H(*m, "Year").SetAsInteger(2024);  // nothing in that year: the rows go
    m->FetchMoneySrcToDetail();
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
}

// Only the requested amounts of sources 01 to 03 make the requested total.
TEST_F(XMZJInvestPlanTest, RequestedTotalCountsSourcesOneToThree) {
    auto m = x.Added<TK8XMZJInvestPlanModel>();
    auto& d = m->GetDetailCtrlColumnSets();
    ASSERT_TRUE(m->InsertItem(0, -1));
    d.FieldByName("MoneySrcCode").SetAsString("02");
    ASSERT_TRUE(d.FindColumnSet(53)->SetValueText("30.5"));
    EXPECT_DOUBLE_EQ(H(*m, "QKTotalMoney").AsFloat(), 30.5);
    ASSERT_TRUE(m->InsertItem(0, -1));
    d.FieldByName("MoneySrcCode").SetAsString("04");
    ASSERT_TRUE(d.FindColumnSet(53)->SetValueText("100"));
    EXPECT_DOUBLE_EQ(H(*m, "QKTotalMoney").AsFloat(), 30.5);
}

// Plan amounts against the roll's total of the year and batch, with the other plans of the project.
TEST_F(XMZJInvestPlanTest, PlanWithinTheTotalInvestment) {
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney) values"
          " (1, 1, 1, 2026, 2, 100), (2, 1, 2, 2026, 2, 50)");
    x.Sql("insert into JJ_ProjIvstPlan_H (RwID, ProjectID, PlanNoID, Year) values (30, 1, 1, 2025)");
    x.Sql("insert into JJ_ProjIvstPlan_I (RwID, MstrID, MoneySrcID, Money) values (31, 30, 1, 60)");
    struct Case { double First, Second; const char* Message; };
    const Case cases[] = {
        {40, 50, nullptr},                                         // equality passes
        {40.01, 50, "[ 财政拨款 ]的计划金额合计超过总投资额，请确认！"},  // the smallest excess fails
        {40.01, 60, "[ 财政拨款 ]的计划金额合计超过总投资额，请确认！"},  // stops at the first source
        {40, 50.01, "[ 专项资金 ]的计划金额合计超过总投资额，请确认！"},
    };
    for (const Case& c : cases) {
        auto m = x.Added<TK8XMZJInvestPlanModel>();
        H(*m, "ProjectID").SetAsInteger(1);
        H(*m, "PlanNoID").SetAsInteger(2);
        H(*m, "Year").SetAsInteger(2026);
        for (auto [src, name, money] : {std::tuple{1, "财政拨款", c.First}, std::tuple{2, "专项资金", c.Second}}) {
            ASSERT_TRUE(m->InsertItem(0, -1));
            auto& d = m->GetDetailCtrlColumnSets();
            d.FieldByName("MoneySrcID").SetAsInteger(src);
            d.FieldByName("MoneySrcName").SetAsString(name);
            d.FieldByName("Money").SetAsFloat(money);
        }
        auto& user = x.f.session.User();
        if (c.Message) user.ExpectHint(c.Message);
        EXPECT_EQ(m->CanVlidtd(), c.Message == nullptr) << c.First << " " << c.Second;
        user.Verify();
        user.Reset();
    }
}

// Plans with cents that together reach the total exactly are within it.
TEST_F(XMZJInvestPlanTest, PlanWithCentsReachingTheTotalPasses) {
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney) values (1, 1, 1, 2026, 2, 0.3)");
    x.Sql("insert into JJ_ProjIvstPlan_H (RwID, ProjectID, PlanNoID, Year) values (30, 1, 1, 2025)");
    x.Sql("insert into JJ_ProjIvstPlan_I (RwID, MstrID, MoneySrcID, Money) values (31, 30, 1, 0.1)");
    for (double money : {0.2, 0.21}) {
        auto m = x.Added<TK8XMZJInvestPlanModel>();
        H(*m, "ProjectID").SetAsInteger(1);
        H(*m, "PlanNoID").SetAsInteger(2);
        H(*m, "Year").SetAsInteger(2026);
        ASSERT_TRUE(m->InsertItem(0, -1));
        auto& d = m->GetDetailCtrlColumnSets();
        d.FieldByName("MoneySrcID").SetAsInteger(1);
        d.FieldByName("MoneySrcName").SetAsString("财政拨款");
        d.FieldByName("Money").SetAsFloat(money);
        auto& user = x.f.session.User();
        const bool over = money > 0.2;
        if (over) user.ExpectHint("[ 财政拨款 ]的计划金额合计超过总投资额，请确认！");
        EXPECT_EQ(m->CanVlidtd(), !over) << money;
        user.Verify();
        user.Reset();
    }
}

// A second plan of the project and batch asks first; no keeps it unsaved.
TEST_F(XMZJInvestPlanTest, SecondPlanOfTheBatchAsks) {
    x.Sql("insert into JJ_ProjIvstPlan_H (RwID, ProjectID, PlanNoID, Year) values (30, 1, 2, 2026)");
    auto m = x.Added<TK8XMZJInvestPlanModel>();
    H(*m, "ProjectID").SetAsInteger(1);
    H(*m, "PlanNoID").SetAsInteger(2);
    H(*m, "QKTotalMoney").SetAsFloat(12);
    auto& user = x.f.session.User();
    user.ExpectAsk("已经存在该项目该批次的投资计划，确定增加吗？", false);
    EXPECT_FALSE(m->SaveBill());
    EXPECT_EQ(x.Value("select count(*) from JJ_ProjIvstPlan_H"), 1);
    user.ExpectAsk("已经存在该项目该批次的投资计划，确定增加吗？", true);
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(x.Value("select count(*) from JJ_ProjIvstPlan_H"), 2);
    EXPECT_EQ(x.Value("select QKSavedMoney from JJ_ProjIvstPlan_H where RwID <> 30"), 12);
    user.Verify();
}

// Taking the request back: refused once arrived (before the applications are counted) or once applied for;
// taking the arrival back: refused once an application of the plan is approved.
TEST_F(XMZJInvestPlanTest, TakingRequestAndArrivalBack) {
    auto m = x.Added<TK8XMZJInvestPlanModel>();
    H(*m, "RwID").SetAsInteger(40);
    H(*m, "OrgID").SetAsInteger(2);  // a subordinate of the login unit
    auto& user = x.f.session.User();
    EXPECT_TRUE(m->CanUnVlidtd());
    EXPECT_TRUE(m->CanUnAudit());
    x.Sql("insert into JJ_MoneyApply_H (RwID, IvstPlanID, AuditFlag) values (41, 40, 0)");
    user.ExpectHint("该投资计划已经被用款申请单据引用，不能撤消请款！");
    EXPECT_FALSE(m->CanUnVlidtd());
    EXPECT_TRUE(m->CanUnAudit());
    H(*m, "AuditFlag").SetAsBoolean(true);
    user.ExpectHint("该投资计划已经到账，不能撤消请款！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.Sql("update JJ_MoneyApply_H set AuditFlag = 1");
    user.ExpectHint("该投资计划的用款申请已经审批，不能到账反确认！");
    EXPECT_FALSE(m->CanUnAudit());
    user.Verify();
}

// Picking the project copies its attributes and refetches; picking the batch only refetches.
TEST_F(XMZJInvestPlanTest, PickingProjectOrBatch) {
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney, UnPlanMoney) values"
          " (1, 1, 1, 2026, 2, 1000, 700), (2, 1, 2, 2026, 3, 90, 90)");
    auto project = platform::TableLabelByID(projfund_jobs::tbl_JC_Project).CreateEmptyCacheItem();
    project->FieldByName("RwID").SetAsInteger(1);
    project->FieldByName("OrgID").SetAsInteger(2);
    project->FieldByName("BuildUnitID").SetAsInteger(9);
    project->FieldByName("BuildUnitCode").SetAsString("B9");
    project->FieldByName("BuildUnitName").SetAsString("建设处");
    project->FieldByName("FullName").SetAsString("主楼工程全称");
    platform::TBaseDataVisualAtom picked(projfund_jobs::tbl_JC_Project);
    picked.AddRow(*project);

    auto m = x.Added<TK8XMZJInvestPlanModel>();
    auto& h = m->GetMasterCtrlColumnSets();
    H(*m, "ProjectID").SetAsInteger(1);
    H(*m, "PlanNoID").SetAsInteger(2);
    H(*m, "Year").SetAsInteger(2026);
    m->CCSAfterQueryRefData(h.TableID(), *h.FindColumnSet(int16_t(34)), picked);
    EXPECT_EQ(H(*m, "BuildUnitID").AsInteger(), 9);
    EXPECT_EQ(H(*m, "BuildUnitCode").AsString(), "B9");
    EXPECT_EQ(H(*m, "BuildUnitName").AsString(), "建设处");
    EXPECT_EQ(H(*m, "ProjOrgID").AsInteger(), 2);
    EXPECT_EQ(H(*m, "ProjFullName").AsString(), "主楼工程全称");
    ASSERT_EQ(m->BillDataObj().DetailCount(), 1);
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("MoneySrcID").AsInteger(), 1);

    H(*m, "BuildUnitID").SetAsInteger(0);
    H(*m, "PlanNoID").SetAsInteger(3);
    m->CCSAfterQueryRefData(h.TableID(), *h.FindColumnSet(int16_t(56)), picked);
    EXPECT_EQ(H(*m, "BuildUnitID").AsInteger(), 0);
    ASSERT_EQ(m->BillDataObj().DetailCount(), 1);
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("MoneySrcID").AsInteger(), 2);

    auto total = x.Added<TK8XMZJTotalInvestModel>();
    auto& th = total->GetMasterCtrlColumnSets();
    H(*total, "ProjectID").SetAsInteger(1);
    total->CCSAfterQueryRefData(th.TableID(), *th.FindColumnSet(int16_t(34)), picked);
    EXPECT_EQ(H(*total, "OrgID").AsInteger(), 2);
    // Column 41 shows the project's full name; the audit flag keeps its own column.
    EXPECT_EQ(th.FindColumnSet(int16_t(41))->Field().AsString(), "主楼工程全称");
    EXPECT_EQ(H(*total, "ProjFullName").AsString(), "主楼工程全称");
    EXPECT_FALSE(H(*total, "AuditFlag").AsBoolean());
    EXPECT_NE(th.FindColumnSet(int16_t(41)), th.FindColumnSet("AuditFlag"));
    EXPECT_EQ(total->BillDataObj().DetailCount(), 1);  // the latest batch of 2026 is 3
    EXPECT_DOUBLE_EQ(H(*total, "TotalMoney").AsFloat(), 90);
}

}  // namespace test_XMZJInvestPlan
