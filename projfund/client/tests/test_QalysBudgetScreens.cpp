// The estimate, budget, investment-plan, funds-overview, budget-progress,
// construction-details and payment-request screens, read from the filled
// grid: a table over the members of the columns shown (in grid order),
// the fixed columns and the levels of the rows (data -1, subtotal n, total
// 0), the edition variants, the condition screens' boxes, the funds
// overview's total over detail projects only and "无金额不显示".

#include <gtest/gtest.h>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_Condic_XMZJ_BudgtPay.h"
#include "K8_Frame_Condic_XMZJ_GXIvst.h"
#include "K8_Frame_Condic_XMZJ_YSBFJD.h"
#include "K8_Frame_Qalys_XMZJ_GXIvst.h"
#include "K8_Frame_Qalys_XMZJ_ProjInfos.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJScreenFill.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"

namespace test_QalysBudgetScreens {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

class QalysBudgetScreensTest : public xmzjquerytest::TScreenTest {
public:
    // The cases below take the builders' addresses through this class.
    using xmzjquerytest::TScreenTest::Given;

protected:
    explicit QalysBudgetScreensTest(platform::TAppSettings settings = {}) : TScreenTest(std::move(settings)) {}

    // The rows of a result screen filled from sql instead of its builder's
    // statement; each row as "level|" and the fields' cells joined by "|".
    std::vector<std::string> FillFrom(platform::ClassID screen, std::unique_ptr<platform::TAbsFixFilterBase> b,
                                      const std::string& sql, const std::vector<const char*>& fields) {
        std::vector<std::string> rows;
        f.session.User().ExpectModalFrame(screen, [&](TQELClientBaseFrame& base) {
            auto& q = dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base);
            q.SetDataSet(f.session.Context().OpenRecordSet(sql));
            q.RefreshGridDatas();
            auto& grid = q.GetGridView();
            for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
                if (!grid.RowVisible(r)) continue;
                std::string line = std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r));
                for (const char* field : fields) line += "|" + grid.Cells(q.ColByColumnName(field), r);
                rows.push_back(line);
            }
            base.SetModalResult(platform::mrCancel);
        });
        platform::ShowFixQueryFrame(nullptr, 4, screen, std::move(b));
        f.session.User().Verify();
        return rows;
    }
    // The shown boxes of a condition screen with a caption, top to bottom.
    std::string Boxes(platform::ClassID condition, std::unique_ptr<platform::TAbsFixFilterBase> b) {
        std::string boxes;
        f.session.User().ExpectModalFrame(condition, [&](TQELClientBaseFrame& base) {
            boxes = ShownBoxes(base);
            base.SetModalResult(platform::mrCancel);
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, condition, b.get());
        f.session.User().Verify();
        return boxes;
    }
};

TEST_F(QalysBudgetScreensTest, MembersAsFilled) {
    const struct {
        const char* Member;
        platform::ClassID Screen;
        std::unique_ptr<platform::TAbsFixFilterBase> (QalysBudgetScreensTest::*Builder)();
        const char* Shown;
        const char* Fixed;
        std::vector<int> Levels;
    } cases[] = {
        // Two estimate lines of project 01 under its subtotal.
        {"GS", 0x12590050, &QalysBudgetScreensTest::Given<TQalysGS>, "项目编码|项目名称|项目内容|金额|备    注", "",
         {-1, -1, 1, 0}},
        {"YS", 0x12590052, &QalysBudgetScreensTest::Given<TQalysYS>, "项目编码|项目名称|项目内容|编制方式|金额|备    注", "",
         {-1, -1, 1, 0}},
        {"YSFinished", 0x12590056, &QalysBudgetScreensTest::Given<TQalysYSFinished>,
         "项目编码|项目名称|年度|概算金额|本年预算|本年已付|余额", "", {-1, 0}},
        {"ProjInfos", 0x12590049, &QalysBudgetScreensTest::Given<TQalysProjInfos>,
         "项目编码|项目名称|项目总概算|项目总预算|实收拨款额|实收拨款额|实收拨款额|实际支付累计额|实际支付累计额|"
         "实际支付累计额|累计余额",
         "项目名称", {-1, -1, -1, 0}},
        {"BudgtPay", 0x12590031, &QalysBudgetScreensTest::Given<TQalysBudgtPay>,
         "拨付日期|指标文号|项目编码|项目名称|用款单位|资金来源|拨付金额|项目建设情况|基本资料", "", {-1, 0}},
        // One pair per leaf money source (0101 and 02), then the totals.
        {"GXIvst", 0x1259004b, &QalysBudgetScreensTest::Given<TQalysGXIvst>,
         "项目编码|项目名称|年初计划|调整计划|年初计划|调整计划|年初计划合计|调整计划合计", "项目名称", {-1, 0}},
        {"GXIvstFinished", 0x1259004d, &QalysBudgetScreensTest::Given<TQalysGXIvstFinished>,
         "项目编码|项目名称|年度|投资计划|投资计划|投资计划|投资计划|投资计划|投资计划|投资计划|投资计划", "项目名称",
         {-1, -1, 0}},
        // Nothing summed: no total row.
        {"ZJGCDetail", 0x12590015, &QalysBudgetScreensTest::Given<TQalysZJGCDetail>,
         "项目编号|项目名称|开工日期|竣工日期|建设单位|项目类型|项目性质|计划类别|项目规模|项目用途|重点项目标志|"
         "跨区项目标志|主要建设内容|隶属关系|立项概算批复文号|建设状态|所属行业|概算总额|预算总额|投资计划总额|合同总额|"
         "收款总额|付款总额",
         "", {-1, -1, -1}},
        {"YSBFJD", 0x12590023, &QalysBudgetScreensTest::Given<TQalysYSBFJD>,
         "项目代码|项目名称|年度|预算金额|拨款金额|未拨金额", "", {-1}},
        {"YSZCSKJD", 0x1259002a, &QalysBudgetScreensTest::Given<TQalysYSZJSKJD>,
         "项目代码|项目名称|年度|预算金额|预算收款金额|预算未收金额", "", {-1, 1, 0}},
        {"XMQK", 0x1259003c, &QalysBudgetScreensTest::Given<TQalysXMQK>,
         "请款日期|项    目|乙方单位|合同编号|合同名称|合同条款|业务部门|业务人员|预付申请|请款金额|应扣金额|应扣款已扣|"
         "应扣款未扣|应扣金额|应扣款已扣|应扣款未扣|应付款",
         "", {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Member);
        const TFill fill = Open(c.Screen, (this->*c.Builder)());
        EXPECT_EQ(fill.Shown, c.Shown);
        EXPECT_EQ(fill.Fixed, c.Fixed);
        EXPECT_EQ(fill.Levels, c.Levels);
    }
}

// Each condition screen shows its own boxes, in screen order.
TEST_F(QalysBudgetScreensTest, ConditionScreensShowTheirBoxes) {
    const struct {
        const char* Member;
        platform::ClassID Condition;
        std::unique_ptr<platform::TAbsFixFilterBase> (QalysBudgetScreensTest::*Builder)();
        const char* Boxes;
    } cases[] = {
        {"GS", 0x1259004f, &QalysBudgetScreensTest::Given<TQalysGS>, "基建项目"},
        {"YS", 0x12590051, &QalysBudgetScreensTest::Given<TQalysYS>, "基建项目"},
        {"YSFinished", 0x12590055, &QalysBudgetScreensTest::Given<TQalysYSFinished>, "基建项目|年    度|到"},
        {"ProjInfos", 0x12590048, &QalysBudgetScreensTest::Given<TQalysProjInfos>, "基建项目|期    间|年|月"},
        {"BudgtPay", 0x12590030, &QalysBudgetScreensTest::Given<TQalysBudgtPay>,
         "基建项目|到|用款单位|资金来源|指标文号|拨付日期|到"},
        {"GXIvst", 0x1259004a, &QalysBudgetScreensTest::Given<TQalysGXIvst>, "基建项目|年    度|无金额不显示|计划类别"},
        {"GXIvstFinished", 0x1259004c, &QalysBudgetScreensTest::Given<TQalysGXIvstFinished>, "基建项目|年    度"},
        {"YSBFJD", 0x12590022, &QalysBudgetScreensTest::Given<TQalysYSBFJD>, "基建项目|年度|到"},
        {"YSZCSKJD", 0x12590029, &QalysBudgetScreensTest::Given<TQalysYSZJSKJD>, "基建项目|年度|到"},
        {"XMQK", 0x1259003b, &QalysBudgetScreensTest::Given<TQalysXMQK>,
         "基建项目|乙方单位|业务部门|业务人员|单据日期|到|合同编号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Member);
        EXPECT_EQ(Boxes(c.Condition, (this->*c.Builder)()), c.Boxes);
    }
}

// The total row of the funds overview adds the detail projects (level
// below 0) only: a parent's row already holds its children's amounts.
TEST_F(QalysBudgetScreensTest, FundsOverviewTotalsDetailProjectsOnly) {
    const std::string sql =
        "select '01' ProjCode, '主楼' ProjName, '1' Level, 300 TotalGS, 30 TotalYS, 3 RcvMonth, 3 RcvYear, 3 TotalRcv,"
        " 3 PayMonth, 3 PayYear, 3 TotalPay, 0 TotalYE union all"
        " select '0101', '一层', '-2', 100, 10, 1, 1, 1, 1, 1, 1, 0 union all"
        " select '0102', '二层', '-2', 200.5, 20, 2, 2, 2, 2, 2, 2, 0";
    EXPECT_EQ(FillFrom(0x12590049, Given<TQalysProjInfos>(), sql, {"ProjCode", "TotalGS", "TotalYS", "TotalRcv"}),
              (std::vector<std::string>{"-1|01|300.00|30.00|3.00", "-1|0101|100.00|10.00|1.00",
                                        "-1|0102|200.50|20.00|2.00", "0|合计|300.50|30.00|3.00"}));
    // No detail project: every total 0.00.
    EXPECT_EQ(FillFrom(0x12590049, Given<TQalysProjInfos>(),
                       "select '01' ProjCode, '主楼' ProjName, '1' Level, 300 TotalGS, 30 TotalYS, 3 RcvMonth,"
                       " 3 RcvYear, 3 TotalRcv, 3 PayMonth, 3 PayYear, 3 TotalPay, 0 TotalYE",
                       {"ProjCode", "TotalGS", "TotalYE"}),
              (std::vector<std::string>{"-1|01|300.00|0.00", "0|合计|0.00|0.00"}));
}

// "无金额不显示" hides the projects whose plan totals are both 0 and keeps
// the total row; unticked every project shows.
TEST_F(QalysBudgetScreensTest, PlansByMoneySourceWithoutAmountsHidden) {
    const std::string sql =
        "select '01' ProjCode, '主楼' ProjName, 60 TotalNC, 65 TotalTZ union all"
        " select '02', '附属', 0, 0 union all select '03', '车库', 0, 5";
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        auto b = Builder<TQalysGXIvst>();
        b->ShowSrcItems = hide;
        std::vector<std::string> expected{"-1|01", "-1|02", "-1|03", "0|合计"};
        if (hide) expected.erase(expected.begin() + 1);
        EXPECT_EQ(FillFrom(0x1259004b, std::move(b), sql, {"ProjCode"}), expected);
    }
    // The caption follows the kind.
    auto total = Builder<TQalysGXIvst>();
    total->IvstType = itTotalIvst;
    EXPECT_EQ(Open(0x1259004b, std::move(total)).Caption, "基建项目计划总投资");
}

// The condition screen of the plans by money source: kind and flag shown
// from the builder and stored back from the boxes.
TEST_F(QalysBudgetScreensTest, PlansByMoneySourceCondition) {
    auto b = Builder<TQalysGXIvst>();
    b->IvstType = itTotalIvst;
    b->ShowSrcItems = false;
    f.session.User().ExpectModalFrame(0x1259004a, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_GXIvst&>(base);
        EXPECT_EQ(fr.K8LCB_IvstType.Count(), 2);
        EXPECT_EQ(fr.K8LCB_IvstType.Text(), "基建项目计划总投资");
        EXPECT_FALSE(fr.K8CB_DisNoMoney.Checked());
        fr.K8LCB_IvstType.UserSelect("基建项目本年计划投资");
        fr.K8CB_DisNoMoney.UserClick();
        base.SetModalResult(platform::mrCancel);
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1259004a, b.get());
    f.session.User().Verify();
    EXPECT_EQ(b->IvstType, itBNIvst);
    EXPECT_TRUE(b->ShowSrcItems);
}

// The disbursement condition shows and stores both document numbers.
TEST_F(QalysBudgetScreensTest, DisbursementDocumentNumbers) {
    auto b = Builder<TQalysBudgtPay>();
    b->PlanFileCode = "A1号";
    b->TgtFileCode = "T-9";
    f.session.User().ExpectModalFrame(0x12590030, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_BudgtPay&>(base);
        EXPECT_EQ(fr.K8LE_PlanFileCode.Text(), "A1号");
        EXPECT_EQ(fr.K8LE_TgtFileCode.Text(), "T-9");
        EXPECT_FALSE(fr.K8LE_TgtFileCode.Visible());
        EXPECT_FALSE(fr.K8LBE_BudgetKM.Visible());
        fr.K8LE_PlanFileCode.UserSetValue("B2号");
        base.SetModalResult(platform::mrCancel);
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12590030, b.get());
    f.session.User().Verify();
    EXPECT_EQ(b->PlanFileCode, "B2号");
    EXPECT_EQ(b->TgtFileCode, "T-9");
}

// Edition A: the compilation mode instead of the project content, the
// carry-over flag, "总投资额" and no plan total in the construction details.
class QalysBudgetScreensEditionA : public QalysBudgetScreensTest {
protected:
    QalysBudgetScreensEditionA() : QalysBudgetScreensTest({{projfund_jobs::AppVer_XMZJA, "1"}}) {}
};

TEST_F(QalysBudgetScreensEditionA, ColumnsOfTheEdition) {
    EXPECT_EQ(Open(0x12590050, Given<TQalysGS>()).Shown, "项目编码|项目名称|编制方式|金额|备    注");
    EXPECT_EQ(Open(0x12590052, Given<TQalysYS>()).Shown, "项目编码|项目名称|是否上年结转|编制方式|金额|备    注");
    const std::string details = Open(0x12590015, Given<TQalysZJGCDetail>()).Shown;
    EXPECT_NE(details.find("|总投资额|预算总额|合同总额|"), std::string::npos) << details;
}

// The finance edition: money sources are "资金性质", the budget subject is
// shown, and what the edition does not keep is hidden.
class QalysBudgetScreensFinance : public QalysBudgetScreensTest {
protected:
    QalysBudgetScreensFinance() : QalysBudgetScreensTest({{projfund_jobs::AppVer_CZJJXM, "1"}}) {}
};

TEST_F(QalysBudgetScreensFinance, ColumnsAndBoxesOfTheEdition) {
    EXPECT_EQ(Open(0x12590031, Given<TQalysBudgtPay>()).Shown,
              "拨付日期|指标文号|项目编码|项目名称|用款单位|资金性质|预算科目|拨付金额|项目建设情况");
    EXPECT_EQ(Open(0x12590015, Given<TQalysZJGCDetail>()).Shown,
              "项目编号|项目名称|开工日期|竣工日期|建设单位|项目类型|项目性质|项目规模|项目用途|重点项目标志|"
              "主要建设内容|立项概算批复文号|建设状态|所属行业|投资预算总额");
    EXPECT_EQ(Boxes(0x12590030, Given<TQalysBudgtPay>()), "项    目|到|用款单位|资金性质|指标文号|拨付日期|到|预算科目");
    EXPECT_EQ(Boxes(0x12590022, Given<TQalysYSBFJD>()), "项    目|年度|到");
    EXPECT_EQ(Boxes(0x12590029, Given<TQalysYSZJSKJD>()), "基建项目|年度|到");
}

}  // namespace test_QalysBudgetScreens
