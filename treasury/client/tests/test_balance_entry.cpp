// Balance entry on the departmental-budget base frame: its own tree and
// year, bill creation on first opening, enabling by state, reporting that
// may go on after a failed audit, the unit nature and the balance
// bill-list settings.
#include <gtest/gtest.h>

#include "K8_Frame_YS_JYLR.h"
#include "budget_screen_fixture.h"

namespace test_balance_entry {

using namespace budgettest;

namespace {

// Joins the test framework's base with the budget fixture, so each TEST_F gets its own database,
// models and scripted user.
class BalanceEntryTest : public ::testing::Test, public BudgetScreenFixture {
protected:
    TK8FrmJYLR& OpenEntry() { return Open<TK8FrmJYLR>(0x13220076); }
    // Follows the user's path. The unit comes first, so that the row chosen and double-clicked
    // belongs to that unit.
    void OpenBillOf(TK8FrmJYLR& f, const char* unit, const char* row) {
        f.Select("K8TVOrg", unit);
        f.Select("K8LVRpt", row);
        f.DoubleClick("K8LVRpt");
    }
};

// Unit 001003 starts without a bill, so the double click has to create one before it can open it.
TEST_F(BalanceEntryTest, UsesTheBalanceYearTreeAndCreatesABillOnFirstOpening) {
    auto& f = OpenEntry();
    EXPECT_EQ(f.Caption(), "结余录入");
    EXPECT_EQ(f.Lrlx, sJylr);
    EXPECT_EQ(f.Year, 2025);
    // The unit tree must be asked for with the balance year and the entry flag, which is checked
    // on the job the service last received.
    const auto& sent = treasury.LastSent<ZFXM::TOrgQueryJob>(ZFXM::jm_JYOrgQuery_Load);
    EXPECT_EQ(sent.YSYear, 2025);
    EXPECT_TRUE(sent.IsLR);
    OpenBillOf(f, "(001003) 三中", "02");
    // Comparing the whole list shows that unit 4 got its bill and that no other unit got one.
    EXPECT_EQ(models.Created, std::vector<int32_t>{4});
    EXPECT_EQ(models.Count("open 4 12 1 0"), 1);
    EXPECT_EQ(f.CurZTCode, "01");
    EXPECT_EQ(f.PageControlMain.ActivePage()->Caption(), "基本支出");  // the bill's name
}

// One combination of bill state and row permission, followed by the expected enabling of the
// report, save, add-row and reason actions.
struct BalanceEnablingCase {
    const char* State;
    bool CanOptRow;
    bool Report, Save, Rows, Reason;
};
// State 04 is the one that offers the reason. Taking away the row permission there disables adding
// rows but not saving or reporting. States 02 and 06 disable everything although the rows are
// permitted.
const BalanceEnablingCase kBalanceEnabling[] = {
    {"01", true, true, true, true, false},  {"04", true, true, true, true, true},
    {"04", false, true, true, false, true}, {"02", true, false, false, false, false},
    {"06", true, false, false, false, false},
};

// A plain TEST with its own fixture inside the loop, because each case needs a fresh screen and
// its model set up before that screen opens.
TEST(BalanceEntryEnabling, FollowsTheBalanceState) {
    for (const auto& c : kBalanceEnabling) {
        SCOPED_TRACE(c.State);
        BudgetScreenFixture fx;
        fx.models.CanOptRow = c.CanOptRow;
        // Gives unit 2, which is 001001 in the tree, an existing bill in the state under test.
        fx.models.Bills[2] = {600, c.State};
        auto& f = fx.Open<TK8FrmJYLR>(0x13220076);
        f.Select("K8TVOrg", "(001001) 一中");
        f.Select("K8LVRpt", "01");
        f.DoubleClick("K8LVRpt");
        EXPECT_EQ(f.ActSB.Enabled(), c.Report);
        EXPECT_EQ(f.ActSave.Enabled(), c.Save);
        EXPECT_EQ(f.ActAddItem.Enabled(), c.Rows);
        EXPECT_EQ(f.ActBHYY.Enabled(), c.Reason);
        // After the last tab closes nothing can be saved or reported.
        f.Execute("关闭所有页签");
        EXPECT_FALSE(f.ActSave.Enabled());
        EXPECT_FALSE(f.ActSB.Enabled());
    }
}

// A failed audit is a warning here: after a second yes the bill is reported all the same.
TEST_F(BalanceEntryTest, AFailedAuditAsksAndReportsOnYes) {
    formulas->Fail("结余平衡", "结余应平衡", 5, 6, {"2", "31"});
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    // The script is kept in this order: the question about reporting, the question after the
    // failed audit, then the success hint. The audit therefore runs only after the user has agreed
    // to report.
    session.User()
        .ExpectAsk("是否上报单位(001001) 一中的结余？", true)
        .ExpectAsk("审核不通过，是否继续？", true)
        .ExpectHint("结余已上报。");
    f.Execute("上报");
    session.User().Verify();
    EXPECT_EQ(formulas->LastCategory, 14);
    EXPECT_EQ(treasury.LastSent<TJYSHTJJob>(jm_JYSH_GetJYLRSHTJ).Data.ND, 2025);
    // The update must name unit 2 and the balance year and carry the new state 02. The screen
    // takes over the same state, checked below without reopening the bill.
    const auto& job = treasury.LastSent<TJYLRJob>(jm_JYLR_Update);
    EXPECT_EQ(job.Data.JYZT, "02");
    EXPECT_EQ(job.Data.JYND, 2025);
    EXPECT_EQ(job.Data.OrgID, 2);
    EXPECT_EQ(f.CurZTCode, "02");
    EXPECT_EQ(session.Context().OpenValue("select LogText from Sys_OperationLog where Caption = '上报结余'").AsString(),
              "上报结余【(001001) 一中】成功。");
}

// Here the second question is answered with no. The report stops, and the audit result stays
// visible so the user can see what failed.
TEST_F(BalanceEntryTest, AFailedAuditAnsweredNoLeavesTheBillInEditingWithTheResultShown) {
    formulas->Fail("结余平衡", "结余应平衡", 5, 6, {"2", "31"});
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    session.User().ExpectAsk("是否上报单位(001001) 一中的结余？", true).ExpectAsk("审核不通过，是否继续？", false);
    f.Execute("上报");
    session.User().Verify();
    EXPECT_TRUE(f.PnlSHJG.Visible());
    EXPECT_EQ(models.Count("op 0 11"), 1);
    // No update job at all was sent, so the service still holds the bill in its old state.
    EXPECT_EQ(treasury.Calls<TJYLRJob>(jm_JYLR_Update), 0);
}

// Unit 3 has a bill in state 03 and is refused with a hint; unit 2 may change its nature after a
// question.
TEST_F(BalanceEntryTest, UnitNatureFollowsTheBalanceState) {
    models.Bills[3] = {601, "03"};
    auto& f = OpenEntry();
    OpenBillOf(f, "(001002) 二中", "01");
    session.User().ExpectHint("结余已上报，不可修改。");
    PopupItem(f.PageControlMain, "事业单位");
    // Opens a second bill, and the menu item chosen next has to act on this one instead of the
    // refused one.
    OpenBillOf(f, "(001001) 一中", "01");
    session.User().ExpectAsk("是否确定将单位性质改为:其他单位", true);
    PopupItem(f.PageControlMain, "其他单位");
    session.User().Verify();
    // The menu was used twice but the model was called once, so the refused change never got that
    // far.
    EXPECT_EQ(models.Count("op 11 11"), 1);
    EXPECT_EQ(f.Host().GetOpFilter().DWXZID, 3);
}

// The settings dialog must work on the balance list and store its choice separately for the
// current user.
TEST_F(BalanceEntryTest, BillListSettingsAreTheBalanceOnes) {
    auto& f = OpenEntry();
    // The script runs inside the modal dialog: it takes row 01 out of the selected list and
    // confirms. It has to be registered before the shortcut opens the dialog.
    session.User().ExpectModalFrame(0x13220042, [](TQELClientBaseFrame& d) {
        d.Select("SelectedListView", "01");
        d.Execute("LeftMovetAction");
        d.Execute("确定(&O)");
    });
    f.Execute("Ctrl+Alt+B");
    session.User().Verify();
    // With 01 taken out only 02 is left, and the open screen shows this at once. The assertion
    // guards the index access below it.
    ASSERT_EQ(f.K8LVRpt.Items.size(), 1u);
    EXPECT_EQ(f.K8LVRpt.Items[0].Caption, "02");
    // Looks the setting up by the current user's GUID, which shows that it was stored and not just
    // applied to the screen.
    auto stored = session.Context().GetAppOptInfoProvider().FindItem(311, "1907", session.Context().GetCurrUserGUID());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Description, "结余录入单据列表信息");
}

}  // namespace

}  // namespace test_balance_entry
