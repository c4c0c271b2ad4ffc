// Estimates, annual budgets, receipts and investment plans: the new bill's
// defaults, the detail mode default, the head total with reducing rows
// negative, the budget check against the estimate, and the detail rule of
// edition A.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Bills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJBudget {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

constexpr auto H = &TXMZJBillFixture::Head;

// Rows of (amount, mode); mode -1 leaves the row's mode as the model sets it.
template <class T>
std::unique_ptr<T> NewBill(TXMZJBillFixture& x, const std::vector<std::pair<double, int>>& rows, const char* mode) {
    auto m = x.Open<T>();
    EXPECT_TRUE(m->AddBill());
    H(*m, "ProjectID").SetAsInteger(1);
    H(*m, "ProjectCode").SetAsString("01");
    auto& d = m->GetDetailCtrlColumnSets();
    for (const auto& [money, modeValue] : rows) {
        EXPECT_TRUE(m->InsertItem(0, -1));
        d.SetIndexSilently(d.RowCount() - 1);
        d.FieldByName("Money").SetAsFloat(money);
        if (modeValue >= 0) d.FieldByName(mode).SetAsInteger(modeValue);
    }
    return m;
}

TEST(XMZJBudget, NewBillDefaults) {
    TXMZJBillFixture x;
    auto plan = x.Open<TXMZJProjPlanModel>();
    ASSERT_TRUE(plan->AddBill());
    EXPECT_EQ(H(*plan, "PPModeCode").AsInteger(), 157);
    std::vector<std::unique_ptr<TXMZJBusinessModel>> budgets;
    budgets.push_back(x.Open<TXMZJProjBudgetModel>());
    budgets.push_back(x.Open<TXMZJProjBudgetSRCModel>());
    for (auto& budget : budgets) {
        ASSERT_TRUE(budget->AddBill());
        EXPECT_EQ(H(*budget, "BudgetMode").AsInteger(), 157);
        EXPECT_EQ(H(*budget, "BudgetModeName").AsString(), "正常");
        H(*budget, "BillDate").SetAsDateTime(platform::EncodeDate(2025, 6, 30));
        budget->AfterAdd();  // as the designer's defaults leave the bill date
        EXPECT_EQ(H(*budget, "Year").AsInteger(), 2025);
    }
}

// Rows 100 (157), 30 (159) and 20 (0) total 90; a bill without rows keeps its total.
TEST(XMZJBudget, HeadTotalCountsReducingRowsNegative) {
    TXMZJBillFixture x;
    auto plan = NewBill<TXMZJProjPlanModel>(x, {{100, 157}, {30, 159}, {20, 0}}, "PPModeCode");
    ASSERT_TRUE(plan->SaveBill());
    EXPECT_EQ(H(*plan, "TotalMoney").AsFloat(), 90);
    auto budget = NewBill<TXMZJProjBudgetSRCModel>(x, {{100, 157}, {30, 159}, {20, 0}}, "BudgetMode");
    budget->CountTotalMoney();
    EXPECT_EQ(H(*budget, "TotalMoney").AsFloat(), 90);
    auto empty = NewBill<TXMZJProjBudgetModel>(x, {}, "BudgetMode");
    H(*empty, "TotalMoney").SetAsFloat(12);
    empty->CountTotalMoney();
    EXPECT_EQ(H(*empty, "TotalMoney").AsFloat(), 12);
}

// Typing an amount into a new row gives it the normal mode; a set mode stays.
TEST(XMZJBudget, DetailModeDefault) {
    TXMZJBillFixture x;
    auto budget = NewBill<TXMZJProjBudgetModel>(x, {}, "BudgetMode");
    ASSERT_TRUE(budget->InsertItem(0, -1));
    auto& d = budget->GetDetailCtrlColumnSets();
    ASSERT_TRUE(d.FindColumnSet(35)->SetValueText("50"));
    EXPECT_EQ(d.FieldByName("BudgetMode").AsInteger(), 157);
    EXPECT_EQ(d.FieldByName("BudgetModeName").AsString(), "正常");
    d.FieldByName("BudgetMode").SetAsInteger(159);
    ASSERT_TRUE(d.FindColumnSet(35)->SetValueText("60"));
    EXPECT_EQ(d.FieldByName("BudgetMode").AsInteger(), 159);

    auto plan = NewBill<TXMZJProjPlanModel>(x, {}, "PPModeCode");
    ASSERT_TRUE(plan->InsertItem(0, -1));
    auto& p = plan->GetDetailCtrlColumnSets();
    ASSERT_TRUE(p.FindColumnSet(projfund_jobs::bi_Money)->SetValueText("5"));
    EXPECT_EQ(p.FieldByName("PPModeCode").AsInteger(), 157);
    EXPECT_EQ(p.FindColumnSet(int16_t(40)), p.FindColumnSet("PPModeCode"));  // the estimate's detail mode column
}

// Against an estimate of 1000 with 1000 budgeted: a reducing budget of 100
// enters as -100 and passes, a normal one is refused; re-saving a stored
// budget unchanged counts 0.
TEST(XMZJBudget, BudgetsWithinTheEstimate) {
    TXMZJBillFixture x;
    x.Control(1, projfund_jobs::mtYSLGS, false);
    x.Sql("insert into JJ_ProjPlan_H (RwID, ProjectID, TotalMoney) values (1, 1, 1000)");
    x.Sql("insert into JJ_ProjBudget_H (RwID, ProjectID, Year, BudgetMode, TotalMoney) values (1, 1, 2026, 157, 900)");
    auto stored = NewBill<TXMZJProjBudgetModel>(x, {{100, 157}}, "BudgetMode");
    H(*stored, "Year").SetAsInteger(2026);
    ASSERT_TRUE(stored->SaveBill());  // 900 + 100: the estimate exactly
    // The saved budget keeps its year where the budget queries group by it.
    EXPECT_EQ(x.Value(fmt::format("select ZTYear from JJ_ProjBudget_H where RwID = {}", H(*stored, "RwID").AsInteger())),
              2026);
    ASSERT_TRUE(stored->ModBill());
    ASSERT_TRUE(stored->SaveBill());  // unchanged: 0 more

    auto reducing = NewBill<TXMZJProjBudgetModel>(x, {{100, 157}}, "BudgetMode");
    H(*reducing, "BudgetMode").SetAsInteger(159);
    EXPECT_TRUE(reducing->SaveBill());
    EXPECT_EQ(H(*reducing, "TotalMoney").AsFloat(), 100);

    auto over = NewBill<TXMZJProjBudgetSRCModel>(x, {{100.01, 157}}, "BudgetMode");
    x.f.session.User().ExpectHint("预算总和已经超出了概算金额，请确认");
    EXPECT_FALSE(over->SaveBill());
    H(*over, "TotalMoney").SetAsFloat(0);
    x.f.session.User().Verify();
}

// Edition A: estimates and budgets without rows are saved; receipts and investment plans never.
TEST(XMZJBudget, DetailRuleOfEditionA) {
    for (bool editionA : {false, true}) {
        platform::TAppSettings settings;
        if (editionA) settings.Set("AppVer_XMZJA", "1");
        TXMZJBillFixture x(settings);
        auto plan = NewBill<TXMZJProjPlanModel>(x, {}, "PPModeCode");
        auto budget = NewBill<TXMZJProjBudgetModel>(x, {}, "BudgetMode");
        auto receipt = NewBill<TXMZJProjRcvModel>(x, {}, "PPModeCode");
        auto invest = NewBill<TXMZJProjIvstPlanModel>(x, {}, "PPModeCode");
        if (!editionA) {
            x.f.session.User().ExpectHint(MsgEmptyDetail);
            x.f.session.User().ExpectHint(MsgEmptyDetail);
        }
        EXPECT_EQ(plan->SaveBill(), editionA);
        EXPECT_EQ(budget->SaveBill(), editionA);
        x.f.session.User().ExpectHint(MsgEmptyDetail);
        x.f.session.User().ExpectHint(MsgEmptyDetail);
        EXPECT_FALSE(receipt->SaveBill());
        EXPECT_FALSE(invest->SaveBill());
        x.f.session.User().Verify();
    }
}

}  // namespace test_XMZJBudget
