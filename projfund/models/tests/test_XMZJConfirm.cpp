// Confirm, unconfirm, audit and unaudit of the common project-funds bill
// model: the enabling table, the call records as sent, the head written only
// on an empty Message, the right and the question; the organisation-level
// rule as one table.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_Job_XMZJBill.h"
#include "K8_Util_XMZJModel.h"
#include "XMZJFixture.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"

namespace test_XMZJConfirm {

using namespace projfund_models;
using projfund_jobs::TK8XMZJAuditSPCData;
using projfund_jobs::TK8XMZJConfirmSPCData;
using projfund_jobs::testkit::TXMZJFixture;

// A bill showing the four actions.
class TConfirmModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TConfirmModel, 0x7E5A0201, 9201);
    // The answer that all four "can" hooks return; setting it to false stops an action at its
    // hook, before the user is asked.
    bool Allow = true;
    // Hook calls in the order they ran, so a test can tell how far an action got: a refused
    // confirm leaves only "can confirm".
    std::vector<std::string> Hooks;
    void AfterDefineAction(platform::TActionCollectionItem& item) override {
        if (item.ActionID == xaAudit || item.ActionID == xaUnAudit) item.Visible = true;
    }
    // The base actions go in first, then unconfirm is added. Enabled() dereferences FindAction for
    // all four ids, so each of them must exist here.
    void DefineActionData(platform::TActionItemDefiner& definer) override {
        TXMZJBusinessModel::DefineActionData(definer);
        definer.AddItem(xaUnVlidtd, "反确认", 44, "Ctrl+U");
    }
    // Makes confirm insist on detail rows; the last step of StopsBeforeSending depends on it.
    bool MustCheckDtl() const override { return true; }
    bool CanVlidtd() override { Hooks.push_back("can confirm"); return Allow; }
    void AfterVlidtd() override { Hooks.push_back("after confirm"); }
    bool CanUnVlidtd() override { Hooks.push_back("can unconfirm"); return Allow; }
    void AfterUnVlidtd() override { Hooks.push_back("after unconfirm"); }
    bool CanAudit() override { Hooks.push_back("can audit"); return Allow; }
    bool CanUnAudit() override { Hooks.push_back("can unaudit"); return Allow; }
};
// The investment plan (8001): the rule reads the project by ProjectCode.
class TLevelModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TLevelModel, 0x7E5A0202, 8001);
};

}  // namespace test_XMZJConfirm

// The fixtures build their models from a class id alone, so both types must be registered before
// CreateBillModel can make them.
K8_REGISTER_BILLMODELS(test_XMZJConfirm::TConfirmModel, test_XMZJConfirm::TLevelModel);

namespace test_XMZJConfirm {

class XMZJConfirmTest : public ::testing::Test {
protected:
    XMZJConfirmTest() {
        auto& format = f.PlanFormat(TConfirmModel::K8ClassID, TConfirmModel::K8ModelID);
        auto m = platform::CreateBillModel(TConfirmModel::K8ClassID, nullptr, &format);
        // Ownership moves from the returned base pointer to the typed one. The cast is unchecked
        // and holds only because the id passed above is TConfirmModel's own.
        model.reset(static_cast<TConfirmModel*>(m.release()));
        // Plays the service. The record is copied before it is overwritten, so confirms holds what
        // the model sent and not the answer. refusal is read at call time, so a test may set it
        // after construction.
        f.service.AnswerCall<TK8XMZJConfirmSPCData>([this](TK8XMZJConfirmSPCData& rec) {
            confirms.push_back(rec);
            rec.Message = refusal;
            rec.UserName = rec.Undo ? "" : "服务确认人";
            // Differs from the login date 2026-03-31 and from the audit answer below, so a date in
            // the head shows where it came from. User and date are filled in on a refusal too,
            // which leaves Message as the only sign of it.
            rec.OpDate = platform::EncodeDate(2026, 4, 2);
        });
        f.service.AnswerCall<TK8XMZJAuditSPCData>([this](TK8XMZJAuditSPCData& rec) {
            audits.push_back(rec);
            rec.Message = refusal;
            rec.UserName = rec.Undo ? "" : "服务审批人";
            rec.OpDate = platform::EncodeDate(2026, 4, 3);
        });
    }
    // A stored bill of unit org with one detail row, shown again (browse).
    void StoredBill(int org = 1) {
        // A failed ASSERT returns from this helper only; the calling test carries on with a
        // half-built bill.
        ASSERT_TRUE(model->AddBill());
        auto& h = model->GetMasterCtrlColumnSets();
        h.FieldByName("OrgID").SetAsInteger(org);
        h.FieldByName("MstrID").SetAsInteger(77);
        h.FieldByName("ProjectID").SetAsInteger(1);
        h.FieldByName("ProjectCode").SetAsString("01");
        // Half a day is added to give the bill date a time of day: unconfirm sends it along,
        // unaudit drops it.
        h.FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 3, 15) + 0.5);
        ASSERT_TRUE(model->InsertItem(0, -1));
        model->GetDetailCtrlColumnSets().FieldByName("Money").SetAsFloat(5);
        ASSERT_TRUE(model->SaveBill());
        ASSERT_TRUE(model->FindBill(h.FieldByName("RwID").AsInteger()));
    }
    // Both flag groups as one text: flag, user, date, with "-" for a null date. An empty user
    // leaves two spaces, so an untouched bill reads "0  - | 0  -".
    std::string Head() {
        auto& h = model->GetMasterCtrlColumnSets();
        auto date = [&](const char* n) {
            return h.FieldByName(n).IsNull() ? std::string("-") : platform::DateToStr(h.FieldByName(n).AsDateTime());
        };
        return fmt::format("{} {} {} | {} {} {}", int(h.FieldByName("ConfirmFlag").AsBoolean()),
                           h.FieldByName("Confirmer").AsString(), date("ConfirmDate"),
                           int(h.FieldByName("AuditFlag").AsBoolean()), h.FieldByName("Auditor").AsString(),
                           date("AuditDate"));
    }
    // One character per action in the order confirm, unconfirm, audit, unaudit. The states are
    // refreshed first, because the tests change flags directly in the head. A confirmed, unaudited
    // bill gives ".EE.".
    std::string Enabled() {
        model->UpdateActions();
        std::string out;
        for (int id : {xaVlidtd, xaUnVlidtd, xaAudit, xaUnAudit}) out += model->FindAction(id)->Enabled ? 'E' : '.';
        return out;
    }

    // Declared before model, so it is built first and destroyed last; the model is created from a
    // format that belongs to it.
    TXMZJFixture f;
    std::unique_ptr<TConfirmModel> model;
    std::vector<TK8XMZJConfirmSPCData> confirms;
    std::vector<TK8XMZJAuditSPCData> audits;
    // Empty means the service accepts; any other text is returned as its Message.
    std::string refusal;
};

// Enabled: browse state, a stored bill, and the flags.
TEST_F(XMZJConfirmTest, EnablingTable) {
    ASSERT_TRUE(model->AddBill());
    EXPECT_EQ(Enabled(), "....");  // a new bill
    // The first model is still adding its bill, so StoredBill starts on a fresh one.
    model.reset();
    auto& format = f.plan;
    model.reset(static_cast<TConfirmModel*>(
        platform::CreateBillModel(TConfirmModel::K8ClassID, nullptr, &format).release()));
    StoredBill();
    struct Case { bool confirmed, audited; const char* enabled; };
    // Unconfirm stays enabled on an audited bill. The last case shows that the audit flag counts
    // only together with the confirm flag: without it the bill is treated as unconfirmed.
    const Case cases[] = {{false, false, "E..."}, {true, false, ".EE."}, {true, true, ".E.E"}, {false, true, "E..."}};
    auto& h = model->GetMasterCtrlColumnSets();
    for (const Case& c : cases) {
        h.FieldByName("ConfirmFlag").SetAsBoolean(c.confirmed);
        h.FieldByName("AuditFlag").SetAsBoolean(c.audited);
        EXPECT_EQ(Enabled(), c.enabled) << c.confirmed << c.audited;
    }
    // The flags left by the last case gave "E..." while browsing, so the change to "...." comes
    // from the edit state alone.
    ASSERT_TRUE(model->ModBill());
    EXPECT_EQ(Enabled(), "....");  // being modified
}

TEST_F(XMZJConfirmTest, ConfirmSendsTheRecordAndWritesTheAnswer) {
    StoredBill();
    f.session.User().ExpectAsk(MsgVerifyAsk, true);
    ASSERT_TRUE(model->ExecuteAction(xaVlidtd));
    ASSERT_EQ(confirms.size(), 1u);
    const TK8XMZJConfirmSPCData& r = confirms[0];
    const int32_t id = model->GetMasterCtrlColumnSets().FieldByName("RwID").AsInteger();
    EXPECT_EQ(r.BillType, 9201);
    EXPECT_EQ(r.BillIDs, std::vector<int32_t>{id});
    EXPECT_EQ(r.OrgIDs, std::vector<int32_t>{1});
    EXPECT_EQ(r.MstrIDs, std::vector<int32_t>{77});
    EXPECT_EQ(r.LoginOrgID, 1);
    EXPECT_EQ(r.UserName, "admin");
    EXPECT_EQ(r.OpDate, platform::EncodeDate(2026, 3, 31));  // the login's date, not the machine's
    EXPECT_FALSE(r.Undo);
    EXPECT_TRUE(r.PayApplyOption);
    EXPECT_EQ(r.ProjectID, 0);
    // Name and date are the service's, not the "admin" and 2026-03-31 that were sent.
    EXPECT_EQ(Head(), "1 服务确认人 2026-04-02 | 0  -");
    EXPECT_EQ(model->Hooks, (std::vector<std::string>{"can confirm", "after confirm"}));
    // Writing the answer into the head must not leave the bill marked as having unsaved changes.
    EXPECT_FALSE(model->DataIsChanged());
    f.session.User().Verify();

    // Unconfirm: no question, an empty user and the bill date.
    ASSERT_TRUE(model->ExecuteAction(xaUnVlidtd));
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_TRUE(confirms[1].Undo);
    EXPECT_EQ(confirms[1].UserName, "");
    EXPECT_EQ(confirms[1].OpDate, platform::EncodeDate(2026, 3, 15) + 0.5);
    // Flag and user are cleared, but the date is again the one the service answered, not the bill
    // date sent.
    EXPECT_EQ(Head(), "0  2026-04-02 | 0  -");
}

TEST_F(XMZJConfirmTest, RefusalLeavesTheHeadAsItWas) {
    StoredBill();
    refusal = "该单据已被引用，不能确认！";
    f.session.User().ExpectAsk(MsgVerifyAsk, true).ExpectHint(refusal);
    model->ExecuteAction(xaVlidtd);
    // The record did go out; the refusal came back in Message, after the question and before
    // "after confirm" could run.
    EXPECT_EQ(confirms.size(), 1u);
    EXPECT_EQ(Head(), "0  - | 0  -");
    EXPECT_EQ(model->Hooks, std::vector<std::string>{"can confirm"});
    f.session.User().Verify();
}

// What stops confirm before anything is sent: no right, a refusing hook,
// the answer no, a bill without its rows.
TEST_F(XMZJConfirmTest, StopsBeforeSending) {
    StoredBill();
    f.session.Context().GetAthrztnProvider().Deny(0x7000);
    f.session.User().ExpectHint(MsgNoRight);
    model->ExecuteAction(xaVlidtd);
    f.session.Context().GetAthrztnProvider().Allow(0x7000);
    // Neither a hint nor a question is expected here: a refusing hook stops confirm silently and
    // runs ahead of the question.
    model->Allow = false;
    model->ExecuteAction(xaVlidtd);
    model->Allow = true;
    f.session.User().ExpectAsk(MsgVerifyAsk, false);
    model->ExecuteAction(xaVlidtd);
    // Empties only the rows held in the model. No question is expected, so the row check also
    // comes before it.
    model->BillDataObj().GetDetailCacheItems()->Clear();
    f.session.User().ExpectHint(MsgConfirmEmptyDetail);
    model->ExecuteAction(xaVlidtd);
    EXPECT_TRUE(confirms.empty());
    EXPECT_EQ(Head(), "0  - | 0  -");
    f.session.User().Verify();
}

TEST_F(XMZJConfirmTest, AuditAndUnaudit) {
    StoredBill();
    auto& h = model->GetMasterCtrlColumnSets();
    // Audit needs a confirmed bill. The flag is set by hand, which is why Confirmer and
    // ConfirmDate stay empty in the texts below.
    h.FieldByName("ConfirmFlag").SetAsBoolean(true);
    f.session.User().ExpectAsk(MsgVerifyAsk, true);
    ASSERT_TRUE(model->ExecuteAction(xaAudit));
    ASSERT_EQ(audits.size(), 1u);
    EXPECT_EQ(audits[0].UserName, "admin");
    EXPECT_EQ(audits[0].OpDate, platform::EncodeDate(2026, 3, 31));
    EXPECT_EQ(audits[0].PlanBatchID, 0);
    EXPECT_FALSE(audits[0].Undo);
    EXPECT_EQ(Head(), "1  - | 1 服务审批人 2026-04-03");
    ASSERT_TRUE(model->ExecuteAction(xaUnAudit));
    ASSERT_EQ(audits.size(), 2u);
    EXPECT_TRUE(audits[1].Undo);
    EXPECT_EQ(audits[1].OpDate, platform::EncodeDate(2026, 3, 15));  // the bill date as a whole day
    EXPECT_EQ(Head(), "1  - | 0  2026-04-03");
    // The bill is unaudited again at this point, so only the missing right can stop the audit, and
    // the count of sent records stays at 2.
    f.session.Context().GetAthrztnProvider().Deny(0x7200);
    f.session.User().ExpectHint(MsgNoRight);
    model->ExecuteAction(xaAudit);
    EXPECT_EQ(audits.size(), 2u);
    f.session.User().Verify();
}

// The organisation-level rule. Units: 1 (login, level 1), 2 directly
// below, 3 two levels down, 4 not below; the project's DaoZhangFlag.
TEST(XMZJOrgLevel, Matrix) {
    TXMZJFixture f;
    auto& format = f.PlanFormat(TLevelModel::K8ClassID, TLevelModel::K8ModelID);
    auto m = platform::CreateBillModel(TLevelModel::K8ClassID, nullptr, &format);
    auto& model = static_cast<TLevelModel&>(*m);
    ASSERT_TRUE(model.AddBill());
    auto& h = model.GetMasterCtrlColumnSets();
    // Must match the StdCode updated in the loop, since the rule finds the project through this
    // code.
    h.FieldByName("ProjectCode").SetAsString("01");
    struct Case { int level; int org; bool flag; const char* answer; };
    // Level 0 accepts the login's own unit and refuses the others. At level 1 the flag decides:
    // off, unit 2 passes and unit 1 is refused; on, unit 1 passes and unit 2 gets
    // MsgOrgNoConfirmRight. Units 3 and 4 are refused either way.
    const Case cases[] = {
        {0, 1, false, "yes"},           {0, 2, false, MsgNotOwnLevel}, {0, 4, false, MsgNotOwnLevel},
        {0, 1, true, "yes"},            {1, 2, false, "yes"},           {1, 2, true, MsgOrgNoConfirmRight},
        {1, 1, false, MsgNotDirectSub}, {1, 1, true, "yes"},            {1, 3, false, MsgNotDirectSub},
        {1, 3, true, MsgNotDirectSub},  {1, 4, false, MsgNotDirectSub}, {1, 4, true, MsgNotDirectSub},
    };
    for (const Case& c : cases) {
        // One model judges every case, so the rule has to see the flag's current value on each
        // call and not one kept from an earlier case.
        f.session.Context().ExecuteSQL("update JC_Project set DaoZhangFlag = ? where StdCode = '01'",
                                       {platform::Variant(c.flag ? 1 : 0)});
        h.FieldByName("OrgID").SetAsInteger(c.org);
        // Compared as a string because answer is a char pointer, where == would compare addresses.
        const bool expectYes = std::string(c.answer) == "yes";
        if (!expectYes) f.session.User().ExpectHint(c.answer);
        EXPECT_EQ(model.JudgeOrgLevel(c.level), expectYes) << c.level << " " << c.org << " " << c.flag;
        // Checked inside the loop so that a hint that fails to appear is tied to its own case.
        f.session.User().Verify();
    }
}

}  // namespace test_XMZJConfirm
