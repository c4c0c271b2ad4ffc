// The money-control check of the common project-funds bill model: the three
// kinds against the project's stored settings, the tolerance, a limit of 0,
// budgets of mode 159, the payment year and offsets, and the log entry.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel.h"
#include "K8_Util_XMZJ_UI.h"
#include "XMZJFixture.h"
#include "platform/billdesign/bizmodel.h"

namespace test_XMZJMoneyOver {

using namespace projfund_models;
using projfund_jobs::TMoneyCtrlType;
using projfund_jobs::testkit::TXMZJFixture;

// Adds nothing to the common model but an identity, so each check below runs the base class's own
// code.
class TMoneyModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TMoneyModel, 0x7E5A0401, 9401);
};

}  // namespace test_XMZJMoneyOver

// The fixture creates the model by its class ID, so the class has to be registered under that ID.
// This stands between two openings of the namespace because it is written at global scope.
K8_REGISTER_BILLMODELS(test_XMZJMoneyOver::TMoneyModel);

namespace test_XMZJMoneyOver {

class XMZJMoneyOverTest : public ::testing::Test {
protected:
    explicit XMZJMoneyOverTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        auto& ctx = f.session.Context();
        // The budget, contract and payment heads of the project.
        ctx.ExecuteSQL("insert into JJ_ProjPlan_H (RwID, ProjectID, TotalMoney) values (1, 1, 600), (2, 1, 400)");
        // Mode 159 is subtracted: all years give 700 + 300 - 100 = 900, the year 2010 alone 300 -
        // 100 = 200.
        ctx.ExecuteSQL("insert into JJ_ProjBudget_H (RwID, ProjectID, Year, BudgetMode, TotalMoney) values (1, 1, 2009, 157, 700), (2, 1, 2010, 157, 300),"
                       " (3, 1, 2010, 159, 100)");
        ctx.ExecuteSQL("insert into JJ_Contract_H (RwID, ProjID, TotalMoney) values (1, 1, 500)");
        // The first payment is unconfirmed and counts 650 - 50 = 600; the second is confirmed, and
        // its null offset counts as 0, leaving 900.
        ctx.ExecuteSQL("insert into JJ_Pay_H (RwID, ProjID, ZTYear, PayMoney, OffsetMoney, ConfirmFlag) values (1, 1, 2009, 650, 50, 0), (2, 1, 2010, 900, null, 1)");
        auto& format = f.PlanFormat(TMoneyModel::K8ClassID, TMoneyModel::K8ModelID);
        // The factory hands back a base pointer; release() passes the ownership on to model. The
        // static cast holds because the class ID asked for is TMoneyModel's own.
        model.reset(static_cast<TMoneyModel*>(
            platform::CreateBillModel(TMoneyModel::K8ClassID, nullptr, &format).release()));
    }
    // Stores the control of one kind for one project. The project ID must be set before loading,
    // and loading comes before the change so that the save starts from the project's stored
    // settings.
    void Control(int32_t project, TMoneyCtrlType kind, bool hintOnly, double ratio) {
        projfund_client::TK8MoneyCtrlUtil ctrl(nullptr, &f.session.Context());
        ctrl.Data.ProjectID = project;
        ctrl.LoadMoneyCtrlData();
        ctrl.Data.Ctrl(kind) = {true, hintOnly, ratio};
        ctrl.SaveMoneyCtrlData();
    }
    int64_t Logged(const std::string& text) {
        return f.session.Context()
            .OpenValue("select count(*) from Sys_OperationLog where Caption = '检查控制' and LogText = ?",
                       {platform::Variant(text)})
            .AsInteger();
    }
    // Declared before model and so destroyed after it: the session outlives the model that works
    // on it.
    TXMZJFixture f;
    std::unique_ptr<TMoneyModel> model;
};

TEST_F(XMZJMoneyOverTest, Sums) {
    EXPECT_EQ(model->GetProjPlanMoney(1), 1000);
    EXPECT_EQ(model->GetProjBudgtMoney(1, 0), 900);  // mode 159 counts negatively
    EXPECT_EQ(model->GetProjBudgtMoney(1, 2010), 200);
    EXPECT_EQ(model->GetProjPactMoney(1), 500);
    EXPECT_EQ(model->GetProjPayMoney(1, 2009, false), 600);  // offsets reduce
    // Year 0 means all years, and true counts confirmed payments only, so the 600 of 2009 drops
    // out.
    EXPECT_EQ(model->GetProjPayMoney(1, 0, true), 900);
    EXPECT_EQ(model->GetProjPlanMoney(3), 0);
}

// Estimate 1000, budgets 900, amount 200: 10 % over.
TEST_F(XMZJMoneyOverTest, ToleranceOfTheBudgetControl) {
    struct Case { double ratio; double amount; bool hintOnly; bool exceeded; };
    // The ratio is a percentage on top of the estimate of 1000. 900 + 200 = 1100 exceeds 1000 and
    // 1050 but not 1100, since reaching the limit is still within it; 900 + 100.01 exceeds 1000 by
    // a cent.
    const Case cases[] = {
        {0, 200, false, true}, {5, 200, false, true}, {10, 200, true, false}, {0, 100, false, false},
        {0, 100.01, true, true},
    };
    for (const Case& c : cases) {
        Control(1, projfund_jobs::mtYSLGS, c.hintOnly, c.ratio);
        // Starts as the opposite of the expected answer, so the check after the call proves that
        // allow was written, also where nothing is exceeded.
        bool allow = !c.hintOnly;
        EXPECT_EQ(model->CheckMoneyOver(1, c.amount, projfund_jobs::mtYSLGS, allow, 0), c.exceeded)
            << c.ratio << " " << c.amount;
        EXPECT_EQ(allow, c.hintOnly);
    }
    // Three of the five cases exceed the limit. The last of them is hint-only and is logged all
    // the same.
    EXPECT_EQ(Logged("预算总和超出了概算，请确认"), 3);
}

// Amounts with cents that reach the limit exactly are within it, with or without a tolerance.
TEST_F(XMZJMoneyOverTest, CentsThatReachTheLimitAreWithinIt) {
    auto& ctx = f.session.Context();
    ctx.ExecuteSQL("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                   "(4, '03', '03', '门卫室', 1, 1), (5, '04', '04', '围墙', 1, 1)");
    ctx.ExecuteSQL("insert into JJ_ProjPlan_H (RwID, ProjectID, TotalMoney) values (11, 4, 0.3), (12, 5, 3)");
    ctx.ExecuteSQL("insert into JJ_ProjBudget_H (RwID, ProjectID, Year, BudgetMode, TotalMoney) values"
                   " (11, 4, 2010, 157, 0.1), (12, 5, 2010, 157, 1.1)");
    struct Case { int32_t project; double ratio; double amount; bool exceeded; };
    // As doubles 0.1 + 0.2 comes out slightly above 0.3, so a bare comparison would refuse the
    // first case. Rounding to whole cents would not do either: 0.3001 would become 0.30 and the
    // second case would pass.
    const Case cases[] = {
        {4, 0, 0.2, false},    // 0.1 + 0.2 of 0.3
        {4, 0, 0.2001, true},
        {5, 10, 2.2, false},   // 1.1 + 2.2 of 3: the 10 % allowed
        {5, 10, 2.21, true},
    };
    for (const Case& c : cases) {
        Control(c.project, projfund_jobs::mtYSLGS, true, c.ratio);
        bool allow = false;
        EXPECT_EQ(model->CheckMoneyOver(c.project, c.amount, projfund_jobs::mtYSLGS, allow, 0), c.exceeded)
            << c.project << " " << c.amount;
    }
}

TEST_F(XMZJMoneyOverTest, ControlOffAndLimitZero) {
    bool allow = false;
    EXPECT_FALSE(model->CheckMoneyOver(1, 1e9, projfund_jobs::mtHTLGS, allow, 0));  // nothing stored: off
    EXPECT_TRUE(allow);
    Control(3, projfund_jobs::mtHTLGS, false, 50);  // project 02 has no estimate
    // A limit of 0 is the exception to the rule that equality passes: even an amount of 0 exceeds
    // it, and 50 % of nothing adds no room.
    EXPECT_TRUE(model->CheckMoneyOver(3, 0, projfund_jobs::mtHTLGS, allow, 0));
    EXPECT_FALSE(allow);
    EXPECT_EQ(Logged("合同总和超出了概算，请确认"), 1);
}

// Payments of the year against the budgets of that year.
TEST_F(XMZJMoneyOverTest, PaymentControlByYear) {
    Control(1, projfund_jobs::mtFKLYS, false, 0);
    bool allow = true;
    // The 600 already paid in 2009 is unconfirmed and still counts: 600 + 100 just reaches the
    // budget of 700.
    EXPECT_FALSE(model->CheckMoneyOver(1, 100, projfund_jobs::mtFKLYS, allow, 2009));  // 700 of 700
    EXPECT_TRUE(model->CheckMoneyOver(1, 101, projfund_jobs::mtFKLYS, allow, 2009));
    EXPECT_TRUE(model->CheckMoneyOver(1, 0, projfund_jobs::mtFKLYS, allow, 2010));  // 900 of 200
    EXPECT_TRUE(model->CheckMoneyOver(1, 0, projfund_jobs::mtFKLYS, allow, 2011));  // no budget that year
    EXPECT_EQ(Logged("付款总和超出了预算金额，请确认"), 3);
}

class XMZJMoneyOverEditionA : public XMZJMoneyOverTest {
protected:
    // The setting goes in through the constructor because the session is built from it before the
    // model exists.
    XMZJMoneyOverEditionA() : XMZJMoneyOverTest({{projfund_jobs::AppVer_XMZJA, "1"}}) {}
};

TEST_F(XMZJMoneyOverEditionA, LogWording) {
    Control(1, projfund_jobs::mtHTLGS, false, 0);
    bool allow = true;
    // 500 + 501 = 1001 against the estimate of 1000. The sum is checked as before; only the log
    // text names the limit differently.
    EXPECT_TRUE(model->CheckMoneyOver(1, 501, projfund_jobs::mtHTLGS, allow, 0));
    EXPECT_EQ(Logged("合同总和超出了总投资额，请确认"), 1);
}

}  // namespace test_XMZJMoneyOver
