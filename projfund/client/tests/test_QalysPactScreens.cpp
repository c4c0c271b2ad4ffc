// The contract and payment-approval screens as a table over the members,
// read from the filled grid: the columns shown (in grid order), the levels
// of the rows (data -1, subtotal n, total 0) and the condition screens'
// boxes; the contract-details option box, the contract query's double
// click and the signed contracts' hint line.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_HTMX.h"
#include "K8_Frame_Qalys_XMZJ_PactOrginal.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJScreenFill.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"

namespace test_QalysPactScreens {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

class QalysPactScreensTest : public xmzjquerytest::TScreenTest {
public:
    // The cases below take the builders' addresses through this class.
    using xmzjquerytest::TScreenTest::Given;
};

TEST_F(QalysPactScreensTest, MembersAsFilled) {
    const struct {
        const char* Member;
        platform::ClassID Screen;
        std::unique_ptr<platform::TAbsFixFilterBase> (QalysPactScreensTest::*Builder)();
        const char* Shown;
        std::vector<int> Levels;
    } cases[] = {
        {"HTMX", 0x1259003e, &QalysPactScreensTest::Given<TQalysHTMX>,
         "合同方式|合同编号|合同名称|项目名称|乙方单位|合同总额|审计金额", {-1, -1, 0}},
        {"Pact", 0x12590038, &QalysPactScreensTest::Given<TQalysPact>,
         "合同编号|合同名称|合同类型|是否评审|付款项目|乙方单位|合同总价|已付金额|未付金额|总额|已付金额|未付金额", {-1, -1, 0}},
        {"PactOrginal", 0x12590045, &QalysPactScreensTest::Given<TQalysPactOrginal>,
         "主合同|合同编号|合同名称|签订日期|合同类型|是否补充|项目名称|乙方单位|合同总价|预付款|备注", {-1, -1, 1, 0}},
        {"PactAudit", 0x12590047, &QalysPactScreensTest::Given<TQalysPactAudit>,
         "合同编号|合同名称|项目编码|项目名称|乙方单位|提报值|审定值|审减值|审减比例(%)|备注", {0}},
        {"Offset", 0x12590043, &QalysPactScreensTest::Given<TQalysOffset>,
         "合同编号|合同名称|项目编码|项目名称|乙方单位|总额|已付金额|未付金额|已抵金额|未抵金额|已抵垫付款金额", {-1, -1, 0}},
        {"PactFinished", 0x12590058, &QalysPactScreensTest::Given<TQalysPactFinished>,
         "项目编码|项目名称|概算金额|合同总计|合同已付|合同余额", {-1, -1, -1, 0}},
        {"PayAudit", 0x12590054, &QalysPactScreensTest::Given<TQalysPayAudit>,
         "编    号|日    期|项目编码|项目名称|施工单位|上次累计工程进度款|本次申请工程进度款|累计预付工程进度款", {-1, 0}},
        {"ProjAudit", 0x12590040, &QalysPactScreensTest::Given<TQalysProjAudit>,
         "评审机构名称|评审负责人|从|到|项目编码|项目名称|资金来源|来源金额|评审类型|提报值|审定值|审减值|审减比例|批复情况|"
         "项目存在问题|问题处理建议",
         {0}},
        {"ProjPlanFund", 0x12590067, &QalysPactScreensTest::Given<TQalysProjPlanFund>,
         "项目名称|乙方单位|总工程进度款|支付工程进度款|累计支付工程进度款|支付|已抵扣|未抵扣|支付|已抵扣|未抵扣|累计支付金额|"
         "可支付金额",
         {-1, -1, 0}},
        // Grouped by contractor: a subtotal under each of the two.
        {"StockWLK", 0x12590033, &QalysPactScreensTest::Given<TQalysStockWLK>,
         "乙方单位|单据日期|合同编号|合同名称|物品名称|数量|单价|采购金额|已付金额|未付金额", {-1, 1, -1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Member);
        const TFill fill = Open(c.Screen, (this->*c.Builder)());
        EXPECT_EQ(fill.Shown, c.Shown);
        EXPECT_EQ(fill.Levels, c.Levels);
    }
}

// The edition variant shares its caption with the approvals above, and the
// grid format a person leaves is kept per caption: it is filled on a
// session of its own.
TEST_F(QalysPactScreensTest, ApprovalsOfTheEditionVariant) {
    const TFill fill = Open(0x1259005a, Given<TQalysPayAudit_YXR>());
    EXPECT_EQ(fill.Shown, "编    号|日    期|项目编码|项目名称|合同编号|合同名称|施工单位|供货内容|合同金额|本次请款|累计付款金额");
    EXPECT_EQ(fill.Levels, (std::vector<int>{-1, 0}));
}

// Each condition screen shows its own boxes, in screen order.
TEST_F(QalysPactScreensTest, ConditionScreensShowTheirBoxes) {
    const struct {
        const char* Member;
        platform::ClassID Result, Condition;
        const char* Boxes;
    } cases[] = {
        {"Pact", 0x12590038, 0x12590037, "基建项目|合同类型|合同编号|乙方单位|金额(从)|(到)"},
        {"PactOrginal", 0x12590045, 0x12590044, "基建项目|合同类型|合同编号|乙方单位|金额(从)|(到)|合同日期|到"},
        {"PactAudit", 0x12590047, 0x12590046, "基建项目|乙方单位|合同编号"},
        {"Offset", 0x12590043, 0x12590042, "基建项目|乙方单位|合同编号"},
        {"PactFinished", 0x12590058, 0x12590057, "基建项目"},
        {"PayAudit", 0x12590054, 0x12590053, "基建项目|施工单位"},
        {"PayAudit_YXR", 0x1259005a, 0x12590059, "基建项目|合同编号|施工单位"},
        {"ProjAudit", 0x12590040, 0x1259003f, "基建项目"},
        {"HTMX", 0x1259003e, 0x1259003d, "项    目|乙方单位|金额(从)|(到)|确认选项"},
        {"ProjPlanFund", 0x12590067, 0x12590066, "基建项目|乙方单位|付款日期|到"},
        {"StockWLK", 0x12590033, 0x12590032, "乙方单位|单据日期|到|金额(从)|(到)"},
        {"PactPreView", 0x1259003a, 0x12590039, "基建项目|包括已付清合同|乙方单位|合同类型|合同编号|条款横向展示"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Member);
        std::string boxes;
        f.session.User().ExpectModalFrame(c.Condition, [&](TQELClientBaseFrame& base) {
            boxes = ShownBoxes(base);
            base.SetModalResult(platform::mrCancel);
        });
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, c.Result);
        f.session.User().Verify();
        EXPECT_EQ(boxes, c.Boxes);
    }
}

// "确认选项": every button stores its value; a stored value no button has
// chooses none.
TEST_F(QalysPactScreensTest, ContractDetailsConfirmationOption) {
    f.session.User().ExpectModalFrame(0x1259003d, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_HTMX&>(base);
        auto& d = dynamic_cast<TQalysHTMX&>(*fr.GetFilter()).Data;
        EXPECT_TRUE(fr.K8RBALL.Checked());  // the condition's own -1
        for (int stored : {-1, 0, 1, 7}) {
            SCOPED_TRACE(stored);
            d.AuditState = stored;
            fr.FillCtlsValue();
            EXPECT_EQ(fr.K8RBALL.Checked(), stored == -1);
            EXPECT_EQ(fr.K8RBIsConfirm.Checked(), stored == 1);
            EXPECT_EQ(fr.K8RBNotConfirm.Checked(), stored == 0);
            EXPECT_EQ(d.AuditState, stored);
        }
        std::vector<int> seen;
        for (platform::TRadioButton* rb : {&fr.K8RBIsConfirm, &fr.K8RBNotConfirm, &fr.K8RBALL}) {
            rb->UserClick();
            seen.push_back(d.AuditState);
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 0, -1}));
        base.SetModalResult(platform::mrCancel);
    });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x1259003e);
    f.session.User().Verify();
}

// The contract query's double click opens the signed contracts of the
// row's contract; the signed contracts' hint names the chosen project and
// contract type and hides the project's columns.
TEST_F(QalysPactScreensTest, ContractsToSignedContracts) {
    Open(0x12590038, Given<TQalysPact>(), [&](platform::TK8AbsFixQAlysBaseFrame& q) {
        auto& grid = q.GetGridView();
        const int mark = q.ColByColumnName("HTBH");
        grid.FocusCell(mark, q.GetHeadRowCount());
        q.GridViewDblClick();  // a head row: nothing
        f.session.User().Verify();
        std::string hint, shown;
        f.session.User().ExpectModalFrame(0x12590045, [&](TQELClientBaseFrame& base) {
            auto& po = dynamic_cast<TK8_Frame_Qalys_PactOrginal&>(base);
            EXPECT_EQ(dynamic_cast<TQalysPactOrginal&>(po.GetFilter()).Data.MstrPactID, 1);
            base.SetModalResult(platform::mrCancel);
        });
        grid.FocusCell(mark, q.GetHeadRowCount() + 1);
        q.GridViewDblClick();
        f.session.User().Verify();
    });
    auto b = Builder<TQalysPactOrginal>();
    b->Data.ProjCodes = "01";
    b->Data.ProjNames = "主楼工程";
    b->Data.HTLXCode = "L1";
    b->Data.HTLXName = "施工";
    const TFill fill = Open(0x12590045, std::move(b), [](platform::TK8AbsFixQAlysBaseFrame& q) {
        EXPECT_EQ(dynamic_cast<TK8_Frame_Qalys_PactOrginal&>(q).K8LB_Hint.Caption(), "项目：01 主楼工程  合同类型：L1 施工  ");
    });
    EXPECT_EQ(fill.Shown, "主合同|合同编号|合同名称|签订日期|合同类型|是否补充|乙方单位|合同总价|预付款|备注");
}

}  // namespace test_QalysPactScreens
