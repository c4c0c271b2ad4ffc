// The bill model family: every member's identity against the member table,
// the two units' registration (once per load, undone in order), and the
// action changes of the members.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Bills.h"
#include "K8_Util_XMZJModel_NewBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "XMZJBillFixture.h"

namespace test_XMZJBillFamily {

using namespace projfund_models;

// One expected row of the member table, compared field by field with a freshly created model. A
// Detail of 0 stands for a bill without a detail table, and HasDetail must then answer false.
// Class and Base are registered class names; Base is the direct parent, so a derived bill such as
// TXMZJPayAuditYXRModel names TXMZJPayAuditModel there.
struct TMemberRow {
    const char* Class;
    const char* Base;
    uint32_t ClassID;
    int32_t Model;
    int64_t Confirm;
    uint32_t Master, Detail;
    int Relation;    // -1: the format's
    bool Details;    // a detail row is required (without edition A)
    const char* Description;
};

// The first twelve rows belong to the unit XMZJBillsUnit returns, the other nine to the one from
// XMZJNewBillsUnit; a row added here also changes the 21 in the registration test below. Class
// identifiers are unique, but bill numbers and confirm resources are not: two rows share 153, and
// 0x7164 serves both 287 and 236.
const TMemberRow kMembers[] = {
    {"TXMZJProjPlanModel", "TXMZJBusinessModel", 0x12600011, 152, 0x7152, 70415, 70416, -1, true, "项目资金管理－项目概算业务模型"},
    {"TXMZJProjBudgetModel", "TXMZJBusinessModel", 0x12600012, 153, 0x7154, 70417, 70418, -1, true, "项目资金管理－年度预算业务模型(按占用)"},
    {"TXMZJProjBudgetSRCModel", "TXMZJBusinessModel", 0x1260001A, 153, 0x7154, 70417, 70437, -1, true, "项目资金管理－年度预算业务模型(按来源)"},
    {"TXMZJProjRcvModel", "TXMZJBusinessModel", 0x12600014, 155, 0x7158, 70421, 70422, -1, true, "项目资金管理－上级拨款业务模型"},
    {"TXMZJProjBdgtPayModel", "TXMZJBusinessModel", 0x12600016, 237, 0x7162, 70426, 70427, -1, false, "项目资金管理－预算资金拨付单据模型"},
    {"TXMZJProjIvstPlanModel", "TXMZJBusinessModel", 0x12600017, 287, 0x7164, 70429, 70430, -1, true, "项目资金管理－项目投资计划单据模型"},
    {"TXMZJProjAuditModel", "TXMZJBusinessModel", 0x1260001F, 238, 0x7172, 70444, 70468, 1, false, "项目资金管理－项目评审单据模型"},
    {"TXMZJPactAuditModel", "TXMZJBusinessModel", 0x12600020, 241, 0x7174, 70445, 70446, -1, false, "项目资金管理－合同评审业务模型"},
    {"TXMZJPayAuditModel", "TXMZJBusinessModel", 0x12600021, 242, 0x7176, 70447, 0, 0, false, "项目资金管理－工程进度款审批单据模型"},
    {"TXMZJPayAuditYXRModel", "TXMZJPayAuditModel", 0x12600022, 243, 0x7176, 70447, 0, 0, false, "项目资金管理－工程进度款审批单据模型(澜屿)"},
    {"TXMZJProjTgtModel", "TXMZJBusinessModel", 0x12600023, 244, 0x7178, 70448, 70449, -1, true, "项目资金管理－指标录入单据模型"},
    {"TXMZJProjTgtDownModel", "TXMZJProjTgtModel", 0x12600034, 247, 0x7188, 70448, 70449, -1, true, "项目资金管理－指标下发单据模型"},
    {"TK8XMZJPayContractModel", "TXMZJBusinessModel", 0x12600024, 230, 0x7156, 70452, 70453, 1, true, "项目资金管理－付款合同扩展单据模型"},
    {"TK8XMZJINCContractModel", "TK8XMZJPayContractModel", 0x12600027, 231, 0x7166, 70452, 70453, 1, true, "项目资金管理－补充合同扩展单据模型"},
    {"TK8XMZJPayApplyModel", "TXMZJBusinessModel", 0x12600025, 232, 0x7168, 70454, 70455, -1, false, "项目资金管理－付款申请单据模型"},
    {"TK8XMZJPrePayApplyModel", "TK8XMZJPayApplyModel", 0x12600028, 233, 0x7180, 70454, 0, 0, false, "项目资金管理－预付款申请单据模型"},
    {"TK8XMZJProjPayModel", "TXMZJBusinessModel", 0x12600026, 234, 0x7160, 70456, 70457, -1, false, "项目资金管理－项目付款扩展单据模型"},
    {"TK8XMZJPreProjPayModel", "TK8XMZJProjPayModel", 0x12600029, 235, 0x7182, 70456, 0, 0, false, "项目资金管理－项目预付款单据模型"},
    {"TK8XMZJTgtProjIvstPlanModel", "TXMZJBusinessModel", 0x1260002A, 236, 0x7164, 70463, 70464, -1, false, "项目资金管理－项目投资计划(财政)单据模型"},
    {"TK8XMZJNoPactProjPayModel", "TXMZJBusinessModel", 0x1260002B, 245, 0x7184, 70456, 70457, 1, false, "项目资金管理－无合同项目付款单据模型"},
    {"TK8XMZJProjRepPayModel", "TXMZJBusinessModel", 0x1260002C, 246, 0x7186, 70456, 70457, 1, false, "项目资金管理－垫付款单据模型"},
};

TEST(XMZJBillFamily, EveryMemberAnswersItsRow) {
    // Held by pointer so that it can be destroyed before the second fixture, with other settings,
    // is built further down.
    auto f = std::make_unique<projfund_jobs::testkit::TXMZJFixture>();
    for (const TMemberRow& row : kMembers) {
        SCOPED_TRACE(row.Class);
        auto m = platform::CreateBillModel(row.ClassID);
        auto* model = dynamic_cast<TXMZJBusinessModel*>(m.get());
        // Stops the whole test here, since the checks below dereference the model.
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->ClassName(), row.Class);
        EXPECT_TRUE(platform::ModelRegistry().InheritsFrom(row.ClassID, *platform::ModelRegistry().FindByName(row.Base)->Type));
        EXPECT_EQ(model->DefineClassID(), row.ClassID);
        EXPECT_EQ(model->ModelId(), row.Model);
        EXPECT_EQ(model->GetDefaultSvcID(), 0x12580010u);
        EXPECT_EQ(model->DefineConfirmResID(), row.Confirm);
        EXPECT_EQ(model->ModelDescription(), row.Description);
        EXPECT_EQ(model->MustCheckDtl(), row.Details);
        // Detail and assist start at 1, so a bill without a detail table has to write the 0
        // itself: for 242 an untouched value would stay 1 and fail against the row's 0. Assist is
        // passed only because the call needs it and is not compared.
        uint32_t master = 0, detail = 1, assist = 1;
        ASSERT_TRUE(model->DefDefTable(master, detail, assist));
        EXPECT_EQ(master, row.Master);
        EXPECT_EQ(detail, row.Detail);
        // -2 occurs in no row, so a model that answers true without setting the relation fails the
        // comparison below. With -1 in the row the model must answer false, leaving the choice to
        // the format.
        int relation = -2;
        EXPECT_EQ(model->DefDefTableRelation(relation), row.Relation >= 0);
        if (row.Relation >= 0) {
            EXPECT_EQ(relation, row.Relation);
        }
        EXPECT_EQ(model->HasDetail(), row.Detail != 0);
        // 153 is left out because two classes share it, and a bare number can resolve to only one
        // of them.
        if (row.Model != 153) {
            EXPECT_EQ(platform::ResolveBillModelClass(row.Model, 0, 0), row.ClassID);
        }
    }
    f.reset();
    // With edition A estimates and budgets need no detail row; the others still do.
    projfund_jobs::testkit::TXMZJFixture a(platform::TAppSettings{{"AppVer_XMZJA", "1"}});
    // The edition is read from the settings of the fixture now alive, so the same three classes
    // that needed a detail row in the loop above now answer false.
    for (uint32_t id : {0x12600011u, 0x12600012u, 0x1260001Au})
        EXPECT_FALSE(platform::CreateBillModel(id)->MustCheckDtl()) << std::hex << id;
    // The derived bills 0x12600034 and 0x12600027 also need a detail row, but only their parents
    // are checked under this edition.
    for (uint32_t id : {0x12600014u, 0x12600017u, 0x12600023u, 0x12600024u})
        EXPECT_TRUE(platform::CreateBillModel(id)->MustCheckDtl()) << std::hex << id;
}

// Both annual budgets are found under 153, in the order of registration.
TEST(XMZJBillFamily, BothBudgetsUnderOneNumber) {
    auto all = platform::BillModelRegistry().FindAll(153);
    // Must hold before the two elements are indexed.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].ID, 0x12600012u);
    EXPECT_EQ(all[1].ID, 0x1260001Au);
    // The class identifier in the second argument picks among the classes of one number, here the
    // one registered second.
    EXPECT_EQ(platform::ResolveBillModelClass(153, 0x1260001A, 0), 0x1260001Au);
}

// A unit registers once however often it initialises, and its last
// finalization unregisters every class; the next load registers again.
TEST(XMZJBillFamily, UnitsRegisterOnceAndUnregisterAll) {
    TXMZJModelUnit& bills = XMZJBillsUnit();
    TXMZJModelUnit& newBills = XMZJNewBillsUnit();
    // The names come in order of registration, which differs from the member table in the second
    // unit. In both units a parent precedes the classes derived from it, as TK8XMZJPayApplyModel
    // does TK8XMZJPrePayApplyModel.
    EXPECT_EQ(bills.ClassNames(),
              (std::vector<std::string>{"TXMZJProjPlanModel", "TXMZJProjBudgetModel", "TXMZJProjBudgetSRCModel",
                                        "TXMZJProjRcvModel", "TXMZJProjBdgtPayModel", "TXMZJProjIvstPlanModel",
                                        "TXMZJProjAuditModel", "TXMZJPactAuditModel", "TXMZJPayAuditModel",
                                        "TXMZJPayAuditYXRModel", "TXMZJProjTgtModel", "TXMZJProjTgtDownModel"}));
    EXPECT_EQ(newBills.ClassNames(),
              (std::vector<std::string>{"TK8XMZJPayContractModel", "TK8XMZJPayApplyModel", "TK8XMZJProjPayModel",
                                        "TK8XMZJINCContractModel", "TK8XMZJPrePayApplyModel", "TK8XMZJPreProjPayModel",
                                        "TK8XMZJTgtProjIvstPlanModel", "TK8XMZJNoPactProjPayModel",
                                        "TK8XMZJProjRepPayModel"}));
    // The steps below count on one open initialisation: the counter goes 1, 2, 1, 0, and only the
    // last step may unregister.
    ASSERT_EQ(bills.Counter(), 1);
    const size_t models = platform::BillModelRegistry().Count();
    bills.Initialize();
    newBills.Initialize();
    EXPECT_EQ(platform::BillModelRegistry().Count(), models);
    EXPECT_EQ(platform::BillModelRegistry().FindAll(153).size(), 2u);
    bills.Finalize();
    newBills.Finalize();
    EXPECT_EQ(platform::BillModelRegistry().Count(), models);

    bills.Finalize();
    newBills.Finalize();
    // Twelve and nine classes go. The registry counts classes, not numbers: the 21 rows carry only
    // 20 different numbers.
    EXPECT_EQ(platform::BillModelRegistry().Count(), models - 21);
    for (const TMemberRow& row : kMembers) {
        EXPECT_FALSE(platform::ModelRegistry().Contains(row.ClassID)) << row.Class;
        // For 153 this holds only once both budget classes are gone.
        EXPECT_FALSE(platform::BillModelRegistry().Find(row.Model).has_value()) << row.Class;
    }
    // Must leave the counter at zero. If it fell to -1, the next Initialize would only bring it
    // back to 0, register nothing, and the count below would fail.
    bills.Finalize();  // nothing more to undo
    // Besides checking the second load, this restores the registrations that other tests in the
    // same process need to create their models.
    bills.Initialize();
    newBills.Initialize();
    EXPECT_EQ(platform::BillModelRegistry().Count(), models);
    EXPECT_EQ(platform::ResolveBillModelClass(232, 0, 0), 0x12600025u);
}

// The actions each member shows or hides, by member and edition.
TEST(XMZJBillFamily, ActionChangesPerMember) {
    // One model under one edition flag and one payment application option. Shown pairs an action's
    // identifier with its expected visibility; actions not listed are not checked.
    struct Case {
        uint32_t ClassID;
        const char* Flags;  // edition flag set, or ""
        bool PayApply;
        std::vector<std::pair<int, bool>> Shown;
    };
    const int delRow = platform::baDeleteRow;
    // Some classes appear twice to show what switches them: the edition flag swaps the plan and
    // target selections of 0x12600016, and PayApply swaps the application and contract selections
    // of 0x12600026.
    const Case cases[] = {
        {0x12600016, "", true, {{xaIvstPlanSelect, true}, {xaProjTgtSelect, false}, {xaProjInfos, false}}},
        {0x12600016, "AppVer_XMZJB", true, {{xaIvstPlanSelect, false}, {xaProjTgtSelect, true}}},
        {0x12600020, "", true, {{xaContractSelect, true}, {xaProjInfos, false}, {delRow, false}}},
        {0x12600022, "", true, {{xaPactSelect, true}, {delRow, true}}},
        {0x12600021, "", true, {{xaContractSelect, false}}},
        {0x12600023, "", true, {{xaProjInfos, false}}},
        {0x12600034, "", true, {{xaProjInfos, false}}},
        {0x1260002A, "", true, {{xaProjInfos, false}}},
        {0x12600027, "", true, {{xaContractSelect, true}}},
        {0x12600024, "", true, {{xaContractSelect, false}}},
        {0x12600025, "", true, {{xaContractSelect, true}, {xaPayApplySelect, false}}},
        {0x12600028, "", true, {{xaContractSelect, true}}},
        {0x12600026, "", true, {{xaPayApplySelect, true}, {xaContractSelect, false}}},
        {0x12600026, "", false, {{xaPayApplySelect, false}, {xaContractSelect, true}}},
        {0x12600029, "", false, {{xaPayApplySelect, false}, {xaContractSelect, true}}},
        {0x1260002B, "", true, {{xaPayApplySelect, false}, {xaContractSelect, false}, {xaProjInfos, false}}},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps the flag and stored option of one case out of the next.
        // The flag is set before the fixture takes the settings, and the option is saved before
        // the model is created.
        platform::TAppSettings settings;
        if (*c.Flags) settings.Set(c.Flags, "1");
        projfund_jobs::testkit::TXMZJFixture f(settings);
        platform::TXmZjCtrlItem options(f.session.Context());
        options.Data.PayApply = c.PayApply;
        options.Save();
        auto m = platform::CreateBillModel(c.ClassID);
        for (const auto& [id, shown] : c.Shown) {
            auto* action = m->FindAction(id);
            // A hidden action must still exist with Visible false; a missing one ends the test. In
            // the messages the action identifier prints in hex too, as std::hex stays in force.
            ASSERT_NE(action, nullptr) << std::hex << c.ClassID << " " << id;
            EXPECT_EQ(action->Visible, shown) << std::hex << c.ClassID << " " << id << " " << c.Flags;
        }
    }
}

}  // namespace test_XMZJBillFamily
