// The sector edition's seven bills: identities, registration, the captions
// and actions of each member, the organisation levels of the four state
// checks, and the projects offered in the head's project lookup.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Share.h"
#include "K8_Util_XMZJModel_UVBills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJEdition {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

struct TMember {
    const char* Class;
    uint32_t ClassID;
    int32_t Model;
    int64_t Confirm, Audit;
    uint32_t Master, Detail;
    const char* Description;
};
const TMember kMembers[] = {
    {"TK8XMZJTotalInvestModel", 0x1260002D, 8000, 0x7202, 0x7200, 70415, 70416, "鸿川项目资金管理－项目总投资单据模型"},
    {"TK8XMZJInvestPlanModel", 0x1260002E, 8001, 0x7204, 0x7205, 70429, 70430, "鸿川项目资金管理－项目投资计划单据模型"},
    {"TK8XMZJMoneyApplyModel", 0x1260002F, 8002, 0x7207, 0x7208, 70471, 70472, "鸿川项目资金管理－用款申请单据模型"},
    {"TK8XMZJSelfMoneyModel", 0x12600030, 8003, 0x7210, 0x7211, 70471, 70472, "鸿川项目资金管理－用款自筹单据模型"},
    {"TK8XMZJMoneyUseModel", 0x12600031, 8004, 0x7213, 0x7214, 70473, 70474, "鸿川项目资金管理－资金使用单据模型"},
    {"TK8XMZJProjScheduleModel", 0x12600032, 8005, 0x7216, 0x7217, 70475, 70476, "鸿川项目资金管理－工程进度单据模型"},
    {"TK8XMZJAuditProjectModel", 0x12600033, 8006, 0x7219, 0x7200, 70444, 70468, "鸿川项目资金管理－项目评审单据模型"},
};

TEST(XMZJEdition, MembersFoundByNumber) {
    projfund_jobs::testkit::TXMZJFixture f;
    for (const TMember& row : kMembers) {
        SCOPED_TRACE(row.Class);
        bool found = false;
        for (const auto& info : platform::BillModelRegistry().FindAll(uint32_t(row.Model)))
            found = found || info.ID == row.ClassID;
        EXPECT_TRUE(found);
        auto m = platform::CreateBillModel(row.ClassID);
        auto* model = dynamic_cast<TK8XMZJUVBaseModel*>(m.get());
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->ClassName(), row.Class);
        EXPECT_EQ(model->ModelId(), row.Model);
        EXPECT_EQ(model->DefineConfirmResID(), row.Confirm);
        EXPECT_EQ(model->DefineAuditResID(), row.Audit);
        EXPECT_EQ(model->ModelDescription(), row.Description);
        EXPECT_EQ(model->GetDefaultSvcID(), 0x12580010u);
        uint32_t master = 0, detail = 0, assist = 0;
        ASSERT_TRUE(model->DefDefTable(master, detail, assist));
        EXPECT_EQ(master, row.Master);
        EXPECT_EQ(detail, row.Detail);
        int relation = 0;
        EXPECT_TRUE(model->DefDefTableRelation(relation));
        EXPECT_EQ(relation, 1);
    }
    // Unloading takes the seven numbers away; the base was never registered.
    TXMZJModelUnit& unit = XMZJUVBillsUnit();
    unit.Finalize();
    for (const TMember& row : kMembers) EXPECT_FALSE(platform::ModelRegistry().Contains(row.ClassID)) << row.Class;
    EXPECT_FALSE(platform::BillModelRegistry().Find(8002).has_value());
    unit.Initialize();
    EXPECT_EQ(platform::ResolveBillModelClass(8002, 0, 0), 0x1260002Fu);
}

// Captions and visibility of the state actions and the further actions per member.
TEST(XMZJEdition, ActionsPerMember) {
    projfund_jobs::testkit::TXMZJFixture f;
    struct Case { uint32_t ClassID; const char* Table; };
    // confirm caption; audit ("-" hidden); 驳回; 投资计划, 用款申请, 用款资料查询, 金额批复 (1 shown)
    const Case cases[] = {
        {0x1260002D, "确认 - . 0000"}, {0x1260002E, "请款 到账 驳回(Ctrl+U) 0000"},
        {0x1260002F, "上报 拨款 驳回(Ctrl+U) 1011"},
        {0x12600030, "上报 审批 . 0100"}, {0x12600031, "上报 审批 . 0100"}, {0x12600032, "上报 审批 . 0100"},
        {0x12600033, "确认 - . 0000"},
    };
    for (const Case& c : cases) {
        auto m = platform::CreateBillModel(c.ClassID);
        auto* audit = m->FindAction(xaAudit);
        auto* reject = m->FindAction(xaUnVlidtd);
        std::string table = m->FindAction(xaVlidtd)->Caption + " " + (audit->Visible ? audit->Caption : "-") + " ";
        table += reject && reject->Visible ? reject->Caption + "(" + reject->ShortCut + ")" : std::string(".");
        table += " ";
        for (int id : {xaProjInvestPlanSelect, xaMoneyApplySelect, xaMoneyState, xaMoneyReply})
            table += m->FindAction(id)->Visible ? '1' : '0';
        EXPECT_EQ(table, c.Table) << std::hex << c.ClassID;
        EXPECT_FALSE(m->FindAction(xaUnAudit)->Visible);
    }
}

// The levels of the four checks per member: own unit (1) and its direct subordinate (2).
TEST(XMZJEdition, OrganisationLevelsOfTheStateChecks) {
    TXMZJBillFixture x;
    struct Case { uint32_t ClassID; const char* Own; const char* Sub; };  // Vlidtd UnVlidtd Audit UnAudit: 1 true
    const Case cases[] = {
        {0x1260002D, "1111", "1111"}, {0x1260002E, "1100", "1111"}, {0x1260002F, "1100", "0011"},
        {0x12600030, "1100", "0011"}, {0x12600031, "1100", "0011"}, {0x12600032, "1100", "0011"},
        {0x12600033, "1111", "1111"},
    };
    for (const Case& c : cases) {
        for (int org : {1, 2}) {
            auto base = platform::CreateBillModel(c.ClassID);
            auto& m = dynamic_cast<TK8XMZJUVBaseModel&>(*base);
            ASSERT_TRUE(m.AddBill());
            m.GetMasterCtrlColumnSets().FieldByName("OrgID").SetAsInteger(org);
            const std::string expected = org == 1 ? c.Own : c.Sub;
            std::string answers;
            auto& user = x.f.session.User();
            const char* refusal = org == 1 ? MsgNotDirectSub : MsgNotOwnLevel;
            for (char e : expected)
                if (e == '0') user.ExpectHint(refusal);
            answers += m.CanVlidtd() ? '1' : '0';
            answers += m.CanUnVlidtd() ? '1' : '0';
            answers += m.CanAudit() ? '1' : '0';
            answers += m.CanUnAudit() ? '1' : '0';
            EXPECT_EQ(answers, expected) << std::hex << c.ClassID << " org " << org;
            user.Verify();
        }
    }
}

// The login unit 001 is offered its own projects and those below it; the
// review bill any unit's project that takes part in reviews.
TEST(XMZJEdition, ProjectsOffered) {
    TXMZJBillFixture x;
    auto plan = platform::CreateBillModel(0x1260002E);
    auto review = platform::CreateBillModel(0x12600033);
    const auto& label = platform::TableLabelByID(projfund_jobs::tbl_JC_Project);
    struct Case { const char* UnitCode; bool Stop, Review; bool Plan, Audit; };
    const Case cases[] = {
        {"001", false, false, true, false}, {"00101", false, true, true, true}, {"001A7", false, false, true, false},
        {"1", false, true, false, true},     {"002", false, false, false, false}, {"00101", true, true, false, false},
        {"", false, true, false, true},
    };
    for (const Case& c : cases) {
        auto row = label.CreateEmptyCacheItem();
        row->FieldByName("UnitCode").SetAsString(c.UnitCode);
        row->FieldByName("IsStop").SetAsBoolean(c.Stop);
        row->FieldByName("IsAudit").SetAsBoolean(c.Review);
        EXPECT_EQ(dynamic_cast<TK8XMZJUVBaseModel&>(*plan).BaseDataProjectDynamicFilter(*row, 0), c.Plan) << c.UnitCode;
        EXPECT_EQ(dynamic_cast<TK8XMZJUVBaseModel&>(*review).BaseDataProjectDynamicFilter(*row, 0), c.Audit)
            << c.UnitCode;
    }
}

}  // namespace test_XMZJEdition
