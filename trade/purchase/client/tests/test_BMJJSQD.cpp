// Urgent requisitions: the save checks, the line states on new and stored
// bills, submitting and its lock, and the edit right guarding add, modify
// and delete.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_BM_JJSQD.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/urgent_tables.h"
#include "tradefixture.h"

namespace test_BMJJSQD {

using namespace platform;
using namespace platform::urgent_tables;
using namespace purchase_client;

// Keeps one stored bill format for the tests and builds filled but unsaved bills from it. The
// tests then drive the model and compare its memory with the database rows.
class JJSQDTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    JJSQDTest() {
        // Department 3 is the one NewBill writes into the head.
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '采购部', 1)");
        format.StdCode = "4103";
        format.BillName = "紧急申购单";
        format.ModelID = 0x1007;
        format.MasterTableID = tbl_JXC_JJSQDH;
        format.DetialTableID = tbl_JXC_JJSQDB;
        format.TableRelation = 1;
        // The format is stored before any bill is initialized with it; a later test uses its RwID
        // to attach a field rule to it.
        SaveBillFormat(format);
    }
    // Returns a bill in the adding state, not yet saved. The defaults pass the head checks, so a
    // test passes an applicant of 0 or a blank code just to provoke a refusal.
    std::unique_ptr<TK8JXCBM_JJSQD> NewBill(std::vector<std::pair<int, double>> lines, int applicant = 1,
                                            std::string code = "JJ1") {
        auto m = std::make_unique<TK8JXCBM_JJSQD>();
        m->Initialize(nullptr, &format);
        EXPECT_TRUE(m->AddBill());
        auto& head = *m->GetMasterCacheItem();
        head.FieldByColumnID(6).SetAsString(code);
        head.FieldByColumnID(15).SetAsFloat(EncodeDate(2026, 12, 15));
        head.FieldByColumnID(jjhDept).SetAsInteger(3);
        head.FieldByColumnID(jjhStore).SetAsInteger(5);
        head.FieldByColumnID(jjhApplicant).SetAsInteger(applicant);
        head.FieldByColumnID(jjhRef).SetAsInteger(9);
        for (auto [goods, qty] : lines) {
            m->InsertItem(0, -1);
            // The row just inserted is fetched as the last one, which keeps the bill's lines in
            // the order of the list.
            auto& line = m->BillDataObj().DetailItem(m->GetBillDetailCount() - 1);
            line.FieldByColumnID(jjbWP).SetAsInteger(goods);
            line.FieldByColumnID(jjbQty).SetAsFloat(qty);
        }
        return m;
    }
    // Reads from the database, so a test sees what was stored and not what the model holds in
    // memory.
    int Value(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }

    TBillFormat format;
};

// Runs a table of bills through SaveBill, then checks on the accepted ones that the head's values
// have reached the lines.
TEST_F(JJSQDTest, SaveChecksInTheirOrderAndLinesTakeTheHead) {
    struct Case {
        const char* name;
        int applicant;
        std::string code;
        std::vector<std::pair<int, double>> lines;
        const char* message;  // "" saves
    };
    // The first case breaks three rules and must report the applicant; the second breaks two and
    // must report the number. Together they fix the order applicant, number, quantity. A number of
    // two spaces counts as blank, and a quantity of -1 passes because the check refuses zero.
    const Case cases[] = {
        {"no applicant and no number", 0, "", {{10, 0}}, "申请人不能为空。"},
        {"blank number", 1, "  ", {{10, 0}}, "申购单号不能为空。"},
        {"zero quantity at the second line", 1, "JJ1", {{10, 2}, {11, 0}}, "采购数量不能等于零！"},
        {"a negative quantity is no zero", 1, "JJ1", {{10, -1}}, ""},
        {"an all-zero line is skipped", 1, "JJ1", {{10, 2}, {0, 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = NewBill(c.lines, c.applicant, c.code);
        if (*c.message) user.ExpectWarning(c.message);
        // An empty message marks a case that saves: its first character is the terminating zero,
        // so the expected result is true.
        EXPECT_EQ(m->SaveBill(), !*c.message);
        user.Verify();
        // A refused bill has no saved state to look at, so the checks below are for accepted
        // cases.
        if (*c.message) continue;
        EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(jjhSubmitted).AsInteger(), 0);
        for (int i = 0; i < m->GetBillDetailCount(); ++i) {
            auto& line = m->BillDataObj().DetailItem(i);
            if (line.FieldByColumnID(jjbWP).AsInteger() == 0) {
                // The blank line keeps its fields.
                EXPECT_EQ(line.FieldByColumnID(jjbDept).AsInteger(), 0);
                EXPECT_EQ(line.FieldByColumnID(jjbSQCode).AsString(), "");
                continue;
            }
            EXPECT_EQ(line.FieldByColumnID(jjbPipeState).AsInteger(), 0);
            // NewBill leaves these line fields unset, so the values 3, 5, 1, 9, "JJ1" and the date
            // can only come from the head during the save.
            EXPECT_EQ(line.FieldByColumnID(jjbDept).AsInteger(), 3);
            EXPECT_EQ(line.FieldByColumnID(jjbStore).AsInteger(), 5);
            EXPECT_EQ(line.FieldByColumnID(jjbApplicant).AsInteger(), 1);
            EXPECT_EQ(line.FieldByColumnID(jjbRef).AsInteger(), 9);
            EXPECT_EQ(line.FieldByColumnID(jjbSQCode).AsString(), "JJ1");
            EXPECT_EQ(line.FieldByColumnID(jjbSQDate).AsFloat(), EncodeDate(2026, 12, 15));
        }
    }
}

// The line state depends on whether the bill was already stored: the first save leaves 0, and
// saving again after a change puts 1, while the head stays unsubmitted.
TEST_F(JJSQDTest, NewBillLinesAreStateZeroAndAStoredBillPutsThemInStateOne) {
    auto m = NewBill({{10, 2}, {11, 3}});
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(jjhState).AsInteger(), 0);
    ASSERT_TRUE(m->SaveBill());
    const std::string id = std::to_string(m->LoadedRowID());
    EXPECT_EQ(Value("select count(*) from jxc_jjsqdb where PipeState = 0 and MstrID = " + id), 2);
    ASSERT_TRUE(m->ModBill());
    // One of the two lines is changed, yet both are expected in state 1 afterwards, so the state
    // follows the bill and not the edited line.
    m->BillDataObj().DetailItem(0).FieldByColumnID(jjbQty).SetAsFloat(4);
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(Value("select count(*) from jxc_jjsqdb where PipeState = 1 and MstrID = " + id), 2);
    EXPECT_EQ(Value("select IsSubmit from jxc_jjsqdh where RwID = " + id), 0);
}

TEST_F(JJSQDTest, SubmitIsForSavedOpenBillsAndLocksThem) {
    auto m = NewBill({{10, 2}, {11, 3}});
    // The Enabled flags are read after UpdateActions, which is therefore repeated after each step
    // that changes the bill's state.
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(cgaConfirm)->Enabled);  // never saved
    ASSERT_TRUE(m->SaveBill());
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(cgaConfirm)->Enabled);
    EXPECT_TRUE(m->FindAction(cgaBudget)->Enabled);  // the head has a department
    // Answering no must leave the bill open, which CheckIsAudit shows by still returning false;
    // the same action is then run again with yes.
    user.ExpectAsk("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。", false);
    m->ExecuteAction(cgaConfirm);
    EXPECT_FALSE(m->CheckIsAudit(true));
    user.ExpectAsk("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。", true);
    m->ExecuteAction(cgaConfirm);
    user.Verify();
    const std::string id = std::to_string(m->LoadedRowID());
    EXPECT_EQ(Value("select IsSubmit from jxc_jjsqdh where RwID = " + id), 1);
    // Submitting marks the stored lines as well as the head: both lines must carry state 1 and the
    // submitted flag.
    EXPECT_EQ(Value("select count(*) from jxc_jjsqdb where PipeState = 1 and IsSubmit = 1 and MstrID = " + id), 2);
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(cgaConfirm)->Enabled);
    EXPECT_TRUE(m->CheckIsAudit(true));
    // A submitted bill refuses changes with a hint and a false result. The count at the end shows
    // that the refused deletion left the head row in place.
    user.ExpectHint("申购单已经提交，不能再进行修改操作。");
    EXPECT_FALSE(m->ModBill());
    user.ExpectHint("申购单已经提交，不能再进行删除操作。");
    EXPECT_FALSE(m->DelBill());
    user.Verify();
    EXPECT_EQ(Value("select count(*) from jxc_jjsqdh where RwID = " + id), 1);
}

// A submission whose save is refused (here the format makes an empty head
// field required) leaves the bill open: neither the head nor the lines
// show it submitted, and it can be submitted again.
TEST_F(JJSQDTest, ARefusedSubmitLeavesTheBillOpen) {
    auto m = NewBill({{10, 2}, {11, 3}});
    ASSERT_TRUE(m->SaveBill());
    const std::string id = std::to_string(m->LoadedRowID());
    // The rule is added after the first save, so that save goes through and the one made by the
    // submission is the one refused.
    db->Execute("insert into jc_billformatfield (FormatID, FieldName) values (" + std::to_string(format.RwID) +
                ", 'KindName')");
    user.ExpectAsk("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。", true)
        .ExpectWarning("“申购类别”不能为空。");
    m->ExecuteAction(cgaConfirm);
    user.Verify();
    auto& data = m->BillDataObj();
    // Memory and database are both checked: the flags in the loaded bill must read 0 again, not
    // just the stored row, for the bill to count as open.
    EXPECT_EQ(data.GetMasterCacheItem()->FieldByColumnID(jjhSubmitted).AsInteger(), 0);
    for (int i = 0; i < data.DetailCount(); ++i)
        EXPECT_EQ(data.DetailItem(i).FieldByColumnID(jjbSubmitted).AsInteger(), 0) << i;
    EXPECT_FALSE(m->CheckIsAudit(true));
    EXPECT_EQ(Value("select IsSubmit from jxc_jjsqdh where RwID = " + id), 0);
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(cgaConfirm)->Enabled);
}

// The right is denied once a bill exists, so there is something to modify and delete. Fresh models
// are used for the refused operations.
TEST_F(JJSQDTest, TheEditRightGuardsAddModifyAndDelete) {
    auto m = NewBill({{10, 2}});
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = m->LoadedRowID();
    session.Context().GetAthrztnProvider().Deny(0x6061);
    auto other = std::make_unique<TK8JXCBM_JJSQD>();
    other->Initialize(nullptr, &format);
    // Finding the bill still works without the edit right; what is refused is changing it.
    ASSERT_TRUE(other->FindBill(id));
    user.ExpectHint("对不起，您没有编辑该类单据的权限");
    EXPECT_FALSE(other->ModBill());
    user.ExpectHint("对不起，您没有编辑该类单据的权限");
    EXPECT_FALSE(other->DelBill());
    auto third = std::make_unique<TK8JXCBM_JJSQD>();
    third->Initialize(nullptr, &format);
    user.ExpectHint("对不起，您没有编辑该类单据的权限");
    EXPECT_FALSE(third->AddBill());
    user.Verify();
    // One head row shows that the refused deletion removed nothing and the refused adding stored
    // nothing.
    EXPECT_EQ(Value("select count(*) from jxc_jjsqdh"), 1);
}

}  // namespace test_BMJJSQD
