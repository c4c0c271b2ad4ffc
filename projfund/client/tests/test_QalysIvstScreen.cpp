// The investment-plan screen: the grouping kind groups and alone shows its
// attribute column (collapsed), the ledger shows the money source ungrouped;
// the disbursement ratio of every row from its own money.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_IvstPlan.h"
#include "K8_Frame_Qalys_XMZJ_IvstPlan.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Const_XMZJ.h"
#include "XMZJFixture.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/screens/framemgr.h"

namespace test_QalysIvstScreen {

using namespace projfund_client;

TEST(QalysIvstScreen, RatioText) {
    const struct {
        double planned, paid;
        const char* text;
    } cases[] = {{200, 50, "25.00"}, {0, 50, ""}, {3, 1, "33.33"}, {-200, 50, "-25.00"}, {1000, 12345, "1,234.50"}};
    for (const auto& c : cases) EXPECT_EQ(TK8_Frame_Qalys_IvstPlan::RatioText(c.planned, c.paid), c.text) << c.text;
}

class QalysIvstScreenTest : public xmzjquerytest::TQueryTest {
protected:
    ~QalysIvstScreenTest() override { platform::GetFrameMgr().CloseAll(); }
    // Opens the screen over a builder of the kind; act reads it.
    void Show(TIvstPlayType kind, const std::function<void(TK8_Frame_Qalys_IvstPlan&)>& act) {
        auto b = Builder<TQalysIvstPlan>();
        b->SetIvstPlanType(kind);
        f.session.User().ExpectModalFrame(0x1259002f, [&](platform::TQELClientBaseFrame& base) {
            act(dynamic_cast<TK8_Frame_Qalys_IvstPlan&>(base));
            base.SetModalResult(platform::mrCancel);
        });
        platform::ShowFixQueryFrame(nullptr, 4, 0x1259002f, std::move(b));
        f.session.User().Verify();
    }
    static bool Shown(TK8_Frame_Qalys_IvstPlan& q, const char* field) {
        const int c = q.ColByColumnName(field);
        return c >= 0 && q.GetGridView().Columns(c).Visible;
    }
    platform::TQELSqlQueryService sqlService;
};

// Per kind from the fill: which attribute columns show, collapsed or not,
// the levels of the rows; every row's ratio from its own money.
TEST_F(QalysIvstScreenTest, GroupingByKind) {
    const char* attrs[] = {"MoneySrcName", "ProjWayName", "BuildAreaName", "ProjTypeName", "BuildUnitName", "CfmUnitName"};
    struct Case {
        TIvstPlayType kind;
        std::vector<std::string> shown;
        bool collapsed;
        std::vector<int> levels;
    } cases[] = {
        {iptNone, {"MoneySrcName", "BuildUnitName", "CfmUnitName"}, false, {-1, -1, 0}},
        // Project 01 has an industry, 02 none: two groups.
        {iptProjWay, {"ProjWayName", "BuildUnitName", "CfmUnitName"}, true, {-1, 1, -1, 1, 0}},
        {iptMoneySrc, {"MoneySrcName", "BuildUnitName", "CfmUnitName"}, true, {-1, -1, 1, 0}},
        {iptProjType, {"ProjTypeName", "BuildUnitName", "CfmUnitName"}, true, {-1, -1, 1, 0}},
        {iptBudgetKM, {"BuildUnitName", "CfmUnitName"}, true, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Show(c.kind, [&](TK8_Frame_Qalys_IvstPlan& q) {
            std::vector<std::string> shown;
            for (const char* a : attrs)
                if (Shown(q, a)) shown.push_back(a);
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(q.Query().Collapsed, c.collapsed);
            EXPECT_FALSE(Shown(q, "ProjWayCode"));
            auto& grid = q.GetGridView();
            const int money = q.ColByColumnName("Money"), paid = q.ColByColumnName("APRTMoney"),
                      ratio = q.ColByColumnName("APRTRatio");
            const int year = q.ColByColumnName("Year");
            ASSERT_GE(year, 0);
            EXPECT_EQ(grid.Columns(year).Caption, "计划年度");
            std::vector<int> levels;
            for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
                levels.push_back(platform::TQELQueryFiller::LevelOfRow(grid, r));
                // Every plan line shows its plan's year.
                if (levels.back() < 0) {
                    EXPECT_NE(grid.Cells(year, r), "");
                }
                EXPECT_EQ(grid.Cells(ratio, r),
                          TK8_Frame_Qalys_IvstPlan::RatioText(q.CellDataAsFloat(grid.Cells(money, r)),
                                                              q.CellDataAsFloat(grid.Cells(paid, r))));
            }
            EXPECT_EQ(levels, c.levels);
        });
    }
}

// The condition screen: the boxes it shows; in the finance edition the
// budget subject where the construction city was, without plan category,
// city and approving unit; the document number typed reaches the builder.
TEST(QalysIvstScreen, ConditionScreenByEdition) {
    for (bool finance : {false, true}) {
        SCOPED_TRACE(finance);
        platform::TAppSettings settings;
        if (finance) settings.Set(projfund_jobs::AppVer_CZJJXM, "1");
        projfund_jobs::testkit::TXMZJFixture f(settings);
        auto b = std::make_unique<TQalysIvstPlan>();
        b->SetUIContext(&f.session.Context());
        f.session.User().ExpectModalFrame(0x1259002e, [&](platform::TQELClientBaseFrame& base) {
            auto& fr = dynamic_cast<TK8_Frame_Condic_IvstPlan&>(base);
            EXPECT_EQ(fr.K8LBE_MoneySrc.Caption(), finance ? "资金性质" : "资金来源");
            EXPECT_EQ(fr.K8LBEJHLB.Visible(), !finance);
            EXPECT_EQ(fr.K8LBE_BuildArea.Visible(), !finance);
            EXPECT_EQ(fr.K8LBE_CfmUnit.Visible(), !finance);
            EXPECT_EQ(fr.K8LBE_BudgetKM.Visible(), finance);
            EXPECT_EQ(fr.K8Label_UnitFrom.Visible(), finance);
            EXPECT_FALSE(fr.K8LBE_NewBudgetKM.Visible());
            EXPECT_FALSE(fr.K8LBE_Org.Visible());
            EXPECT_TRUE(fr.K8LE_FileCode.Visible());
            EXPECT_TRUE(fr.K8LBE_ProjWay.Visible());
            EXPECT_EQ(fr.K8SEtilYear.MaxValue, 3000);
            fr.K8LE_FileCode.SetText("计[2026]1号");
            fr.K8Button_OkClick();
        });
        EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1259002e, b.get()), platform::mrOk);
        f.session.User().Verify();
        EXPECT_EQ(b->FileCode, "计[2026]1号");
    }
}

}  // namespace test_QalysIvstScreen
