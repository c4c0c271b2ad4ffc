// The organisation unit bill: the code checks, the save through the
// organisation-unit service with the account set kept in step, the delete
// refusals and the flow-change notice.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "K8_Util_ASSERTModel_OrgUnit.h"
#include "platform/data/orgchange.h"
#include "platform/local/orgunitservice.h"

namespace test_OrgUnitBill {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

// Counts the flow-change notices (mode 0).
struct TFlowSink : platform::TQELFilterParticipant {
    std::vector<int32_t> flows;
    TFlowSink() { RegisterObjFilter(); }
    ~TFlowSink() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TFlowSink::On); }
    void On(platform::TQELFilterEvent& e, TK8OrgNotifyFlowChangeFilter& msg) {
        if (e.Mode == 0) flows.push_back(msg.FlowID);
    }
};

class OrgUnitBillTest : public ::testing::Test {
protected:
    explicit OrgUnitBillTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        f.session.Local().Install<platform::TOrgUnitService>();
        f.session.Context().ExecuteSQL("insert into Sys_Accounts (RwID, StdCode, StdName, ZtOrgid) values (1, '01', '帐套', 1)");
        m = OpenModel<TASSERTBsnsModel_OrgUnit>();
    }
    platform::TK8CtrlColumnSets& Head() { return m->GetMasterCtrlColumnSets(); }

    assets_jobs::testkit::TAssetFixture f;
    std::unique_ptr<TASSERTBsnsModel_OrgUnit> m;
};

TEST_F(OrgUnitBillTest, CodeChecks) {
    f.session.Context().ExecuteSQL(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
        "(3, '002002', '他单位', 1, 'G3', 'G3', '|3|')");
    struct Case {
        const char* code;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {"", MsgOrgCodeEmpty},
        {"001 02", MsgOrgCodeSpace},
        {"0010", MsgOrgCodeFormat},
        {"001001", nullptr},
        {"002002", "预算单位层次代码002002已经存在!"},
    };
    ASSERT_TRUE(m->AddBill());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Head().FieldByName("StdCode").SetAsString(c.code);
        if (c.message) f.session.User().ExpectHint(c.message);
        EXPECT_EQ(m->BeforeSaveEx(), c.message == nullptr);
        f.session.User().Verify();
    }
    // A unit keeps its own code.
    ASSERT_TRUE(m->FindBill(3));
    EXPECT_TRUE(m->BeforeSaveEx());
}

// The first unit of an account set whose unit names none becomes the
// account set's unit; the login context takes it and the instance restarts.
TEST_F(OrgUnitBillTest, FirstUnitBecomesTheAccountSetsUnit) {
    f.session.Context().ExecuteSQL("update Sys_Accounts set ZtOrgid = 99");
    ASSERT_TRUE(m->AddBill());
    Head().FieldByName("StdCode").SetAsString("003");
    Head().FieldByName("StdName").SetAsString("新单位");
    const size_t restarts = platform::RestartedInstances().size();
    m->OnSaveActionExcute();
    const int32_t id = Head().FieldByName("RwID").AsInteger();
    ASSERT_GT(id, 2);
    EXPECT_EQ(f.Count("select ZtOrgid from Sys_Accounts"), id);
    EXPECT_EQ(f.session.Context().OpenValue("select ZtUnitName from Sys_Accounts").AsString(), "新单位");
    EXPECT_EQ(f.Count("select Orgid from Sys_OrgUnit where RwID = " + std::to_string(id)), id);
    EXPECT_EQ(f.Count("select LEVEL from Sys_OrgUnit where RwID = " + std::to_string(id)), -1);
    EXPECT_EQ(f.session.Context().GetOrgRwID(), id);
    EXPECT_EQ(platform::RestartedInstances().size(), restarts + 1);
    EXPECT_EQ(m->GetState(), platform::bmsBrowsing);
}

// A unit added beside the account set's own leaves the account set alone.
TEST_F(OrgUnitBillTest, OtherUnitLeavesTheAccountSet) {
    ASSERT_TRUE(m->AddBill());
    Head().FieldByName("StdCode").SetAsString("004");
    Head().FieldByName("StdName").SetAsString("另一单位");
    const size_t restarts = platform::RestartedInstances().size();
    m->OnSaveActionExcute();
    EXPECT_EQ(f.Count("select ZtOrgid from Sys_Accounts"), 1);
    EXPECT_EQ(f.session.Context().GetOrgRwID(), 1);
    EXPECT_EQ(platform::RestartedInstances().size(), restarts);
}

TEST_F(OrgUnitBillTest, DeleteRefusals) {
    ASSERT_TRUE(m->FindBill(1));
    f.session.User().ExpectHint(MsgCurrOrgNoDelete);
    EXPECT_FALSE(m->BeforeDelete());
    // Unit 2 has no cards; a card of its own makes it hold business data.
    ASSERT_TRUE(m->FindBill(2));
    EXPECT_TRUE(m->BeforeDelete());
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set OrgID = 2 where RwID = 3");
    f.session.User().ExpectHint(MsgOrgHasData);
    EXPECT_FALSE(m->BeforeDelete());
    f.session.User().Verify();
}

// In an ordinary account set the bill shows the account set's own unit (or
// a new one when it names none); add, delete and navigation are hidden and
// the save is the bill's own.
TEST_F(OrgUnitBillTest, ShowsTheAccountSetsUnit) {
    m->UpdateView(true);
    EXPECT_EQ(Head().FieldByName("RwID").AsInteger(), 1);
    EXPECT_EQ(m->LoadedFlow(), 0);
    for (int id : {int(platform::baAdd), int(platform::baDelete), int(platform::baFirst), int(platform::baLast),
                   int(aaConfirm), int(aaCard), int(platform::baDeleteRow)}) {
        SCOPED_TRACE(id);
        if (const platform::TActionCollectionItem* item = m->FindAction(id)) {
            EXPECT_FALSE(item->Visible);
        }
    }
    EXPECT_EQ(m->FindAction(platform::baSave), nullptr);
    ASSERT_NE(m->FindAction(aaOrgSave), nullptr);
    f.session.Context().ExecuteSQL("update Sys_Accounts set ZtOrgid = 0");
    m->UpdateView(true);
    EXPECT_EQ(m->GetBillState(), platform::bsNew);
}

class KvdOrgUnitBillTest : public OrgUnitBillTest {
protected:
    KvdOrgUnitBillTest() : OrgUnitBillTest({{"AppVer_ZCGL_KVD", "1"}}) {}
};

// A changed flow is reported exactly once; the card codes take the unit code.
TEST_F(KvdOrgUnitBillTest, FlowChangeReportedOnce) {
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set BillStdCode = '0000' || RwID");
    TFlowSink sink;
    ASSERT_TRUE(m->FindBill(1));
    ASSERT_TRUE(m->ModBill());
    Head().FieldByName("ZiCGLBFID").SetAsInteger(7);
    Head().FieldByName("NationalCode").SetAsString("U'1");
    m->OnSaveActionExcute();
    EXPECT_EQ(sink.flows, std::vector<int32_t>{7});
    EXPECT_EQ(f.session.Context().OpenValue("select BillCode from GD_AssetCard_H where RwID = 2").AsString(), "U'100002");
    EXPECT_EQ(f.Count("select RwVrsn from GD_AssetCard_H where RwID = 2"), 1);
    ASSERT_TRUE(m->ModBill());
    m->OnSaveActionExcute();
    EXPECT_EQ(sink.flows.size(), 1u);
}

}  // namespace

}  // namespace test_OrgUnitBill
