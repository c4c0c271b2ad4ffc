// The registered project-funds tables carry the columns the project queries
// read: the plan line's amount and new budget subject, the plan's
// adjustment flag, the project's budget subject, a code table's level and a
// payment's ticket number and type, the attribute code tables and a money
// source's level; the statements of the construction details and of the
// investment plans, and the leaf money sources of the plans by money
// source, run over the registered tables alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "K8_Util_QalysFilter_XMZJ_Fund.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJBillFixture.h"
#include "platform/core/datetime.h"

namespace test_XMZJQueryColumns {

using projfund_models::testkit::TXMZJBillFixture;

// Every master-data entry of the menu opens the list of a registered table:
// the thirty tables of "基础数据维护" by their identifiers, each with the
// code-table columns the list shows.
TEST(XMZJQueryColumns, EveryMasterDataEntryHasItsTable) {
    TXMZJBillFixture x;
    const std::pair<uint32_t, const char*> entries[] = {
        {70400, "建设单位"}, {70401, "项目性质"}, {70402, "计划类别"},   {70403, "隶属关系"},   {70404, "项目规模"},
        {70405, "项目类型"}, {70406, "项目用途"}, {70407, "重点标识"},   {70408, "跨区标识"},   {70431, "所属行业"},
        {70409, "建设状态"}, {70432, "批准单位"}, {70433, "建设地市"},   {70434, "乙方单位"},   {70410, "合同类型"},
        {70412, "资金来源"}, {70413, "收付款方式"}, {70450, "合同条款"}, {70451, "项目内容"},   {70462, "指标项目"},
        {70465, "付款期间"}, {70466, "票据类型"}, {70467, "招标类型"},   {70470, "预算科目"},   {70479, "新预算科目"},
        {70411, "基建支出"}, {70478, "计划批次"}, {70480, "功能科目"},   {70481, "经济科目"},   {70414, "基建项目"},
    };
    for (const auto& [id, caption] : entries) {
        const platform::TQELDBTableLabel* label = platform::TableLabelOfID(id);
        ASSERT_NE(label, nullptr) << caption << " " << id;
        EXPECT_NE(label->FindColumnLabelByName("StdCode"), nullptr) << caption;
        EXPECT_NE(label->FindColumnLabelByName("StdName"), nullptr) << caption;
        x.Sql(std::string("insert into ") + label->TableName() + " (RwID, StdCode, StdName) values (900, 'Z9', '新')");
    }
}

TEST(XMZJQueryColumns, RegisteredTablesCarryWhatTheQueriesRead) {
    TXMZJBillFixture x;
    x.Sql("insert into JC_ProjWay (RwID, StdCode, StdName, Level) values (1, 'W1', '交通', -1)");
    x.Sql("insert into JC_BudgetKM (RwID, StdCode, StdName, Level) values (7, 'K7', '基建支出', -1)");
    x.Sql("update JC_Project set ProjWayID = 1, KMID = 7 where RwID = 1");
    x.Sql("insert into JJ_TgtProjIvstPlan_H (RwID, Year, AdjustFlag) values (1, 2026, 1)");
    x.Sql("insert into JJ_TgtProjIvstPlan_I (RwID, MstrID, ProjID, Money, APRTMoney, NewBudKMID) values (1, 1, 1, 70, 20, 3)");
    x.Sql("insert into JJ_Pay_H (RwID, SGCode, BillTypeID) values (1, 'PJ-1', 2)");
    EXPECT_EQ(x.Value("select I.Money - I.APRTMoney + I.NewBudKMID + H.AdjustFlag from JJ_TgtProjIvstPlan_H H"
                      " inner join JJ_TgtProjIvstPlan_I I on H.RwID = I.MstrID"),
              54);
    EXPECT_EQ(x.Value("select W.Level + KM.Level from JC_Project P inner join JC_ProjWay W on P.ProjWayID = W.RwID"
                      " inner join JC_BudgetKM KM on P.KMID = KM.RwID where P.RwID = 1"),
              -2);
    EXPECT_EQ(x.Value("select BillTypeID from JJ_Pay_H where SGCode = 'PJ-1'"), 2);
    // A receipt carries its ticket number and type like a payment; a target
    // project its level in the tree; the bank roll is the product's table.
    x.Sql("insert into JJ_ProjRcv_H (RwID, SGCode, BillTypeID) values (1, 'SK-1', 3)");
    EXPECT_EQ(x.Value("select BillTypeID from JJ_ProjRcv_H where SGCode = 'SK-1'"), 3);
    x.Sql("insert into JC_TargetProj (RwID, StdCode, StdName, Level) values (1, 'T1', '指标一', -2)");
    EXPECT_EQ(x.Value("select abs(Level) from JC_TargetProj where StdCode = 'T1'"), 2);
    x.Sql("insert into JJ_BankRoll (RwID, ZtYear, ProjectID, XM_NCYE, XM_JF, XM_DF, XM_YE) values (1, 2026, 1, 5, 150, 50, 105)");
    EXPECT_EQ(x.Value("select XM_NCYE + XM_JF - XM_DF - XM_YE from JJ_BankRoll where ProjectID = 1"), 0);
}

TEST(XMZJQueryColumns, ProjectQueriesRunOverTheRegisteredTables) {
    TXMZJBillFixture x;
    x.Sql("insert into JC_ProjectType (RwID, StdCode, StdName, Level) values (2, 'L2', '新建', -1)");
    x.Sql("insert into JC_ProjWay (RwID, StdCode, StdName, Level) values (1, 'W1', '交通', -1)");
    x.Sql("update JC_Project set ProjTypeID = 2, ProjWayID = 1 where RwID = 1");
    x.Sql("insert into JJ_TgtProjIvstPlan_H (RwID, Year, OrgID, MoneySrcID) values (1, 2026, 1, 2)");
    x.Sql("insert into JJ_TgtProjIvstPlan_I (RwID, MstrID, ProjID, Money, APRTMoney, UnAPRTMoney) values (1, 1, 1, 70, 20, 50)");
    projfund_client::TQalysZJGCDetail details;
    details.SetUIContext(&x.Ctx());
    details.Data.XMLXCode = "L2";
    auto rs = x.Ctx().OpenRecordSet(details.BuildSQL());
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("ProjTypeName").AsString(), "新建");
    projfund_client::TQalysIvstPlan plans;
    plans.SetUIContext(&x.Ctx());
    plans.Data.StrYear = plans.Data.TilYear = 2026;
    rs = x.Ctx().OpenRecordSet(plans.BuildSQL());
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("ProjWayName").AsString(), "交通");
    EXPECT_EQ(rs->FieldByName("Money").AsFloat(), 70);
    // The plans by money source take the leaf money sources (a negative level).
    x.Sql("insert into JC_FinacSrc (RwID, StdCode, StdName, Level) values (21, '91', '上级', 1), (22, '9101', '中央', -2)");
    projfund_client::TQalysGXIvst bySource;
    bySource.SetUIContext(&x.Ctx());
    std::vector<std::string> leaves;
    for (int i = 0; i < bySource.SRCItemCount(); ++i) leaves.push_back(bySource.GetSRCItems(i).Data.StdCode);
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "9101"), leaves.end());
    EXPECT_EQ(std::find(leaves.begin(), leaves.end(), "91"), leaves.end());

    // The estimate and budget lines name their content, the budget head keeps
    // the year the budget queries group by, and an appropriation names its
    // plan document and project.
    x.Sql("insert into JJ_ProjPlan_H (RwID, ZTYear, OrgID, ProjectID, ConfirmFlag) values (1, 2026, 1, 1, 1)");
    x.Sql("insert into JJ_ProjPlan_I (RwID, MstrID, IProjectID, Money, PPModeCode, MoneySrcID) values (1, 1, 1, 900, 157, 1)");
    x.Sql("insert into JJ_ProjBudget_H (RwID, Year, ZTYear, OrgID, ProjectID, ConfirmFlag) values (1, 2026, 2026, 1, 1, 1)");
    x.Sql("insert into JJ_ProjBudget_I (RwID, MstrID, IProjectID, Money, BudgetMode, MoneySrcID) values (1, 1, 1, 300, 157, 2)");
    x.Sql("insert into JJ_ProjBudget_I_Src (RwID, MstrID, IProjectID, Money, BudgetMode, MoneySrcID) values (1, 1, 1, 300, 157, 22)");
    x.Sql("insert into JJ_ProjBdgtPay_H (RwID, ZTYear, OrgID, ProjectID, PlanFileCode, MoneySrcID, BillDate)"
          " values (1, 2026, 1, 1, '计2026-1', 22, '2026-03-02')");
    x.Sql("insert into JJ_ProjBdgtPay_I (RwID, MstrID, ProjID, Money, BuildState, BaseInfo) values (1, 1, 1, 120, '在建', '')");
    x.Sql("insert into JJ_ProjRcv_H (RwID, ZTYear, OrgID, ProjectID) values (1, 2026, 1, 1)");
    x.Sql("insert into JJ_ProjRcv_I (RwID, MstrID, IProjectID, Money) values (1, 1, 1, 200)");
    struct Case {
        std::unique_ptr<projfund_client::TQlysXMSFKBase> Query;
        const char* Field;
        std::string Expected;
    };
    auto budgets = std::make_unique<projfund_client::TQalysYS>();
    auto bySourceBudgets = std::make_unique<projfund_client::TQalysYS>();
    Case cases[] = {
        {std::make_unique<projfund_client::TQalysGS>(), "PTName", "土建"},
        {std::move(budgets), "PTName", "安装"},
        {std::move(bySourceBudgets), "PTName", "中央"},
        {std::make_unique<projfund_client::TQalysBudgtPay>(), "PlanFileCode", "计2026-1"},
        {std::make_unique<projfund_client::TQalysYSBFJD>(), "WBJE", "180"},
        {std::make_unique<projfund_client::TQalysYSZJSKJD>(), "WBJE", "100"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& q = *cases[i].Query;
        q.SetUIContext(&x.Ctx());
        q.Data.StrYear = q.Data.TilYear = 2026;
        if (i == 1) q.Data.BudgetBySrc = false;
        if (i == 2) q.Data.BudgetBySrc = true;
        rs = x.Ctx().OpenRecordSet(q.BuildSQL());
        ASSERT_FALSE(rs->Eof()) << i;
        EXPECT_EQ(rs->FieldByName(cases[i].Field).AsString(), cases[i].Expected) << i;
    }

    // The funds overview adds up the totals the projects keep.
    x.Sql("update JC_Project set TotalGS = 900, TotalBudget = 300, TotalPlan = 0, TotalCtrct = 0, TotalRcv = 200,"
          " TotalPay = 50 where RwID = 1");
    projfund_client::TQalysProjInfos overview;
    overview.SetUIContext(&x.Ctx());
    overview.Data.StrYear = 2026;
    overview.Data.StrMonth = 3;
    const std::string code = x.Ctx().OpenValue("select StdCode from JC_Project where RwID = 1").AsString();
    bool found = false;
    for (rs = x.Ctx().OpenRecordSet(overview.BuildSQL()); !rs->Eof(); rs->Next()) {
        if (rs->FieldByName("ProjCode").AsString() != code) continue;
        found = true;
        EXPECT_EQ(rs->FieldByName("TotalGS").AsFloat(), 900);
        EXPECT_EQ(rs->FieldByName("TotalYS").AsFloat(), 300);
    }
    EXPECT_TRUE(found);

    // The budget and investment completion add up the confirmed project
    // payments; a line whose type another line offsets is left out.
    x.Sql("insert into JJ_ProjPay_H (RwID, ZTYear, OrgID, ProjectID, ConfirmFlag) values (1, 2026, 1, 1, 1)");
    x.Sql("insert into JJ_ProjPay_I (RwID, MstrID, IProjectID, Money, OffsetMoney, PayTypeID, OffsetID)"
          " values (1, 1, 1, 100, 5, 1, 2), (2, 1, 1, 40, 0, 2, 0)");
    x.Sql("insert into JJ_ProjIvstPlan_H (RwID, Year, ZTYear, OrgID, ProjectID, ConfirmFlag, TNCTotalMoney)"
          " values (1, 2026, 2026, 1, 1, 1, 210)");
    projfund_client::TQalysYSFinished completion;
    completion.SetUIContext(&x.Ctx());
    completion.Data.StrYear = completion.Data.TilYear = 2026;
    found = false;
    for (rs = x.Ctx().OpenRecordSet(completion.BuildSQL()); !rs->Eof(); rs->Next()) {
        if (rs->FieldByName("ProjCode").AsString() != code) continue;
        found = true;
        EXPECT_EQ(rs->FieldByName("PayMoney").AsFloat(), 140);
        EXPECT_EQ(rs->FieldByName("BdgtYE").AsFloat(), 160);
    }
    EXPECT_TRUE(found);
    projfund_client::TQalysGXIvstFinished invested;
    invested.SetUIContext(&x.Ctx());
    invested.Data.StrYear = 2026;
    found = false;
    for (rs = x.Ctx().OpenRecordSet(invested.BuildSQL()); !rs->Eof(); rs->Next()) {
        if (rs->FieldByName("ProjCode").AsString() != code) continue;
        found = true;
        EXPECT_EQ(rs->FieldByName("PayMoney").AsFloat(), 105);
        EXPECT_EQ(rs->FieldByName("LJRatio").AsFloat(), 50);
    }
    EXPECT_TRUE(found);

    // A progress-payment approval keeps the amount accumulated before it and
    // the accumulated amount with it.
    x.Sql("insert into JJ_PayAudit_H (RwID, BillTag, BillCode, OrgID, ProjectID, PreLJMoney, CurMoney, LJMoney)"
          " values (1, 300, 'SP1', 1, 1, 30, 20, 50)");
    projfund_client::TQalysPayAudit audits;
    audits.SetUIContext(&x.Ctx());
    rs = x.Ctx().OpenRecordSet(audits.BuildSQL());
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("ProjCode").AsString(), code);
    EXPECT_EQ(rs->FieldByName("PreLJMoney").AsFloat(), 30);
    EXPECT_EQ(rs->FieldByName("LJMoney").AsFloat(), 50);

    // The payable funds count what was paid on another's behalf and what of
    // it is still unpaid.
    x.Sql("insert into JJ_RepPayRoll (RwID, ProjID, UnitID, OrgID, TotalMoney, PayMoney, UnPayMoney)"
          " values (1, 1, 0, 1, 80, 60, 20)");
    projfund_client::TQalysProjPlanFund payable;
    payable.SetUIContext(&x.Ctx());
    found = false;
    for (rs = x.Ctx().OpenRecordSet(payable.BuildSQL()); !rs->Eof(); rs->Next()) {
        if (rs->FieldByName("ProjCode").AsString() != code) continue;
        found = true;
        EXPECT_EQ(rs->FieldByName("RepPayMoney").AsFloat(), 60);
        EXPECT_EQ(rs->FieldByName("RepUnPayMoney").AsFloat(), 20);
    }
    EXPECT_TRUE(found);

    // The appropriation statistics take the appropriations of their years.
    x.Sql("update JJ_ProjBdgtPay_H set Year = 2026 where RwID = 1");
    projfund_client::TQalysBudgtPayStat appropriated;
    appropriated.SetUIContext(&x.Ctx());
    appropriated.Data.StrYear = appropriated.Data.TilYear = 2026;
    rs = x.Ctx().OpenRecordSet(appropriated.BuildSQL());
    ASSERT_FALSE(rs->Eof());
}

// The payment requests name their contract, department and employee; the
// edition's approvals and contract details read its supply contracts; the
// contracts overview names the contract's type; the budget execution reads
// the bank roll the project-funds service keeps (a stand-in here, as in the
// shell's fixture).
TEST(XMZJQueryColumns, ContractAndExecutionQueriesRunOverTheRegisteredTables) {
    TXMZJBillFixture x;
    const std::string code = x.Ctx().OpenValue("select StdCode from JC_Project where RwID = 1").AsString();
    x.Sql("insert into JC_PactType (RwID, StdCode, StdName, Level) values (3, 'T1', '施工', -1)");
    x.Sql("insert into JJ_Contract_H (RwID, StdCode, StdName, ProjID, UnitID, OrgID, PactTypeID, BillTag)"
          " values (5, 'HT-5', '主楼施工', 1, 0, 1, 3, 1)");
    x.Sql("insert into JJ_ContractRoll_H (RwID, MstrID, OrgID, TotalMoney, PayMoney, UnPayMoney)"
          " values (3, 5, 1, 100, 40, 60)");
    x.Sql("insert into JJ_PayApply_H (RwID, BillTag, BillCode, BillDate, ProjID, MstrID, BMID, RYID, OrgID, ApplyMoney)"
          " values (1, 1, 'QK1', '2026-03-05', 1, 5, 0, 0, 1, 30)");
    x.Sql("insert into JJ_PayPact_H (RwID, BillTag, PactMark, PactName, ProjectID, RcvUnitID, PactTypeID, OrgID, TotalMoney)"
          " values (7, 1, 'GH-7', '钢材', 1, 0, 3, 1, 500)");
    x.Sql("insert into JJ_PayAudit_H (RwID, BillTag, BillCode, OrgID, ProjectID, PactID, PactMoney, CurMoney, LJMoney)"
          " values (1, 300, 'SP1', 1, 1, 7, 500, 20, 50)");
    x.Sql("insert into JJ_ProjBudget_H (RwID, Year, ZTYear, OrgID, ProjectID, ConfirmFlag) values (1, 2026, 2026, 1, 1, 1)");
    x.Sql("insert into JJ_ProjBudget_I (RwID, MstrID, IProjectID, Money) values (1, 1, 1, 200)");
    x.Sql("insert into JJ_BankRoll (RwID, ZtYear, ProjectID, XM_JF, XM_DF) values (1, 2026, 1, 150, 250)");

    projfund_client::TQalysXMQK requests;
    projfund_client::TQalysPayAudit_YXR approvals;
    projfund_client::TQalysPactPreView contracts;
    projfund_client::TQalysCYSXM execution;
    struct Case {
        projfund_client::TQlysXMSFKBase* Query;
        const char* Field;
        std::string Expected;
    } cases[] = {
        {&requests, "HTCode", "HT-5"},  {&requests, "HTMC", "主楼施工"},    {&approvals, "PactCode", "GH-7"},
        {&contracts, "PactType", "施工"}, {&contracts, "PactName", "主楼施工"}, {&execution, "XMID", code},
        {&execution, "CYSBL", "25"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& q = *cases[i].Query;
        q.SetUIContext(&x.Ctx());
        q.Data.StrYear = q.Data.TilYear = 2026;
        q.Data.StrDate = platform::EncodeDate(2026, 3, 1);
        q.Data.TilDate = platform::EncodeDate(2026, 3, 31);
        auto rs = x.Ctx().OpenRecordSet(q.BuildSQL());
        ASSERT_FALSE(rs->Eof()) << i;
        EXPECT_EQ(rs->FieldByName(cases[i].Field).AsString(), cases[i].Expected) << i;
    }
}

TEST(XMZJQueryColumns, EditionBudgetsShowTheCarriedOverFlag) {
    TXMZJBillFixture x(platform::TAppSettings{{"AppVer_XMZJA", "1"}});
    x.Sql("insert into JJ_ProjBudget_H (RwID, Year, ZTYear, OrgID, ProjectID, TotalMoney, BudgetMode, JZFlag)"
          " values (1, 2026, 2026, 1, 1, 300, 157, 1)");
    projfund_client::TQalysYS budgets;
    budgets.SetUIContext(&x.Ctx());
    auto rs = x.Ctx().OpenRecordSet(budgets.BuildSQL());
    ASSERT_FALSE(rs->Eof());
    EXPECT_TRUE(rs->FieldByName("JZFlag").AsBoolean());
    EXPECT_EQ(rs->FieldByName("Money").AsFloat(), 300);
}

}  // namespace test_XMZJQueryColumns
namespace test_XMZJQueryColumns {

// Runs a query's statement for 2026 (March for the date ranges); the text of
// its failure, empty when it ran.
template <class T>
std::string RunQuery(TXMZJBillFixture& x) {
    T q;
    q.SetUIContext(&x.Ctx());
    q.Data.StrYear = q.Data.TilYear = 2026;
    q.Data.StrDate = platform::EncodeDate(2026, 3, 1);
    q.Data.TilDate = platform::EncodeDate(2026, 3, 31);
    try {
        x.Ctx().OpenRecordSet(q.BuildSQL());
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Every project query's statement runs on the registered tables; the three fund-status reports are T-SQL
// scripts, which the embedded database refuses with its own message.
TEST(XMZJQueryColumns, EveryQueryRunsOnTheRegisteredTables) {
    TXMZJBillFixture x;
    using namespace projfund_client;
    const std::pair<const char*, std::string> runs[] = {
#define K8_QUERY_RUN(T) {#T, RunQuery<T>(x)}
        K8_QUERY_RUN(TQualysXMSFKZZ),     K8_QUERY_RUN(TQalysCYSXM),          K8_QUERY_RUN(TQalysYSBFJD),
        K8_QUERY_RUN(TQalysYSZJSKJD),     K8_QUERY_RUN(TQalysGS),             K8_QUERY_RUN(TQalysYS),
        K8_QUERY_RUN(TQalysYSFinished),   K8_QUERY_RUN(TQalysBudgtPay),       K8_QUERY_RUN(TQalysUVMoneyUse),
        K8_QUERY_RUN(TQalysIvstPlan),     K8_QUERY_RUN(TQalysProjTgt),        K8_QUERY_RUN(TQalysProjTgtStat),
        K8_QUERY_RUN(TQalysIvstPlanStat), K8_QUERY_RUN(TQalysBudgtPayStat),   K8_QUERY_RUN(TQalysGXIvst),
        K8_QUERY_RUN(TQalysGXIvstFinished), K8_QUERY_RUN(TQalysProjInfos),    K8_QUERY_RUN(TQalysPact),
        K8_QUERY_RUN(TQalysPactPreView),  K8_QUERY_RUN(TQalysProjAudit),      K8_QUERY_RUN(TQalysPactOrginal),
        K8_QUERY_RUN(TQalysPactAudit),    K8_QUERY_RUN(TQalysPactFinished),   K8_QUERY_RUN(TQalysPayAudit),
        K8_QUERY_RUN(TQalysPayAudit_YXR), K8_QUERY_RUN(TQalysProjPlanFund),   K8_QUERY_RUN(TQalysXMSFKMCZ),
        K8_QUERY_RUN(TQalysZJGCTZ),       K8_QUERY_RUN(TQalysZJGCDetail),     K8_QUERY_RUN(TQalysJJWLK),
        K8_QUERY_RUN(TQalysXMQK),         K8_QUERY_RUN(TQalysStockWLK),       K8_QUERY_RUN(TQalysMoneySrc),
        K8_QUERY_RUN(TQalysOffset),
    };
    for (const auto& [name, failure] : runs) EXPECT_EQ(failure, "") << name;
    for (const std::string& failure : {RunQuery<TQalysUVZJFundStatus>(x), RunQuery<TQalysUVGLJFundStatus>(x),
                                       RunQuery<TQalysTZJHSB>(x)})
        EXPECT_EQ(failure.rfind("嵌入式数据库不能执行T-SQL 语句", 0), 0u) << failure;
#undef K8_QUERY_RUN
}

}  // namespace test_XMZJQueryColumns
