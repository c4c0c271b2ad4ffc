// Budget fund disbursement: investment plans of the bill date's year
// fetched silently in edition C (rows made with their build units, blank
// rows dropped, a fetch without plans still emptying the rows), and the
// targets of directly managed target projects only.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Bills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJDisburse {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

constexpr auto H = &TXMZJBillFixture::Head;

std::vector<std::string> Rows(TXMZJBusinessModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.BillDataObj().DetailCount(); ++i) {
        auto& r = m.BillDataObj().DetailItem(i);
        out.push_back(fmt::format("{} {} {} {} {}", r.FieldByName("ProjCode").AsString() + r.FieldByName("ITgtProjCode").AsString(),
                                  r.FieldByName("Money3").AsFloat(), r.FieldByName("IvstPlanID").AsInteger(),
                                  r.FieldByName("UtilName").AsString(), r.FieldByName("FuncKMName").AsString()));
    }
    return out;
}

class XMZJDisburseTest : public ::testing::Test {
protected:
    explicit XMZJDisburseTest(platform::TAppSettings settings = platform::TAppSettings{{"AppVer_XMZJC", "1"}})
        : x(std::move(settings)) {
        x.Sql("update JC_Project set BuildUnitID = 5, BuildUnitCode = 'B5', BuildUnitName = '城建公司', FullName = "
              "'主楼工程一期' where RwID = 1");
        x.Sql("insert into JJ_TgtProjIvstPlan_H (RwID, Year, ConfirmFlag, FileCode, SupFileCode, MoneySrcID, MoneySrcCode,"
              " MoneySrcName) values (1, 2026, 1, '计2026-1', '上2026', 2, '01', '财政拨款'),"
              " (2, 2025, 1, '计2025-1', '', 2, '01', '财政拨款')");
        x.Sql("insert into JJ_TgtProjIvstPlan_I (RwID, MstrID, ProjID, ProjCode, ProjName, Money, APRTMoney, UnAPRTMoney)"
              " values (11, 1, 1, '01', '主楼工程', 100, 40, 60), (12, 1, 3, '02', '附属工程', 50, 50, 0)");
    }
    std::unique_ptr<TXMZJProjBdgtPayModel> New() {
        auto m = x.Open<TXMZJProjBdgtPayModel>();
        EXPECT_TRUE(m->AddBill());
        return m;
    }
    TXMZJBillFixture x;
};

TEST_F(XMZJDisburseTest, PlansOfTheYearFetchedSilently) {
    auto m = New();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m->InsertItem(0, -1));
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(platform::bcBillDate)->SetValueText("2026-05-01"));
    EXPECT_EQ(H(*m, "PlanFileCode").AsString(), "计2026-1");
    EXPECT_EQ(H(*m, "MoneySrcName").AsString(), "财政拨款");
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"01 60 11 城建公司 "}));  // the spent line is not offered
    // The criteria now on the bill narrow the next fetch; 2025 with this file code has no plan.
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(platform::bcBillDate)->SetValueText("2025-05-01"));
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
    EXPECT_NE(x.Fetches.back().find("H.Year=2025) and MoneySrcCode like '01%'  and FileCode like "
                                                  "'%计2026-1%'"),
              std::string::npos) << x.Fetches.back();
}

class XMZJDisburseNoEdition : public XMZJDisburseTest {
protected:
    XMZJDisburseNoEdition() : XMZJDisburseTest(platform::TAppSettings{}) {}
};

TEST_F(XMZJDisburseNoEdition, NoSilentFetchWithoutEditionC) {
    auto m = New();
    const int32_t year = H(*m, "ZTYear").AsInteger();  // the login year of a new bill
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(platform::bcBillDate)->SetValueText("2025-05-01"));
    EXPECT_TRUE(x.Fetches.empty());
    EXPECT_EQ(H(*m, "ZTYear").AsInteger(), year);
}

// Targets of directly managed target projects only; the rows carry the target's subjects.
TEST_F(XMZJDisburseTest, TargetsOfDirectProjects) {
    x.Sql("insert into JC_TargetProj (RwID, StdCode, StdName, IsDirect) values (2, '0101', '道路', 1), (3, '0102', '桥梁', 0)");
    x.Sql("insert into JJ_ProjTgt_H (RwID, ConfirmFlag, TgtProjID, TgtProjCode, TgtProjName, FileCode, CZJFileCode)"
          " values (1, 1, 1, '01', '城建', '财建1号', '财1')");
    x.Sql("insert into JJ_ProjTgt_I (RwID, MstrID, ITgtProjID, ITgtProjCode, ITgtProjName, FuncKMName, Money, PayMoney,"
          " UnPayMoney, IsDirect) values (21, 1, 2, '0101', '道路', '一般公共服务', 80, 30, 50, 1),"
          " (22, 1, 3, '0102', '桥梁', '', 40, 0, 40, 0)");
    auto m = New();
    H(*m, "TgtFileCode").SetAsString("财建[1]");
    m->XMZJSelectProjTgt(false, "");
    EXPECT_NE(x.Fetches[0].find(" and FileCode like '%财建[[]1]%' "), std::string::npos) << x.Fetches[0];
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
    H(*m, "TgtFileCode").SetAsString("");
    m->XMZJSelectProjTgt(false, "");
    EXPECT_EQ(H(*m, "TgtProjName").AsString(), "城建");
    EXPECT_EQ(H(*m, "CZJFileCode").AsString(), "财1");
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"0101 50 21  一般公共服务"}));
}

// Picks in a row: the project (edition C, after the current row moved) brings its build unit once;
// the target project brings its functional and economic subjects only.
TEST_F(XMZJDisburseTest, PicksInADetailRow) {
    auto m = New();
    ASSERT_TRUE(m->InsertItem(0, -1));
    auto& d = m->GetDetailCtrlColumnSets();
    d.FieldByName("ProjID").SetAsInteger(1);
    platform::TBaseDataVisualAtom project(projfund_jobs::tbl_JC_Project);
    m->CCSAfterQueryRefData(d.TableID(), *d.FindColumnSet(int16_t(33)), project);  // no current row stored yet
    EXPECT_EQ(d.FieldByName("UtilName").AsString(), "");
    m->CCSDataIndexChangeEvent(d.TableID(), d, 0);
    m->CCSAfterQueryRefData(d.TableID(), *d.FindColumnSet(int16_t(33)), project);
    EXPECT_EQ(d.FieldByName("UtilID").AsInteger(), 5);
    EXPECT_EQ(d.FieldByName("UtilCode").AsString(), "B5");
    EXPECT_EQ(d.FieldByName("UtilName").AsString(), "城建公司");
    EXPECT_EQ(d.FieldByName("UtilText").AsString(), "主楼工程一期");
    d.FieldByName("UtilName").SetAsString("");
    m->CCSAfterQueryRefData(d.TableID(), *d.FindColumnSet(int16_t(33)), project);  // the index went back to -1
    EXPECT_EQ(d.FieldByName("UtilName").AsString(), "");

    auto target = platform::TableLabelByID(tbl_JC_TargetProj).CreateEmptyCacheItem();
    for (const char* name : {"FuncKMID", "EconomicKMID", "WayID"}) target->FieldByName(name).SetAsInteger(7);
    target->FieldByName("FuncKMName").SetAsString("一般公共服务");
    target->FieldByName("EconomicKMName").SetAsString("基本建设支出");
    target->FieldByName("WayName").SetAsString("交通");
    platform::TBaseDataVisualAtom picked(tbl_JC_TargetProj);
    picked.AddRow(*target);
    m->CCSAfterQueryRefData(d.TableID(), *d.FindColumnSet(int16_t(62)), picked);
    EXPECT_EQ(d.FieldByName("FuncKMID").AsInteger(), 7);
    EXPECT_EQ(d.FieldByName("FuncKMName").AsString(), "一般公共服务");
    EXPECT_EQ(d.FieldByName("EconomicKMName").AsString(), "基本建设支出");
    EXPECT_EQ(d.FieldByName("WayID").AsInteger(), 0);
    EXPECT_EQ(d.FieldByName("WayName").AsString(), "");
}

}  // namespace test_XMZJDisburse
