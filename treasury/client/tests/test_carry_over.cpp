// The carry-over panel: the buttons per sub-system and state, the grid's
// texts, rights, questions, jobs, log texts, the memo that stacks failures,
// the project rebuild after the budget-year carry-over and the fund-year
// carry through the reconciliation job.

#include <gtest/gtest.h>

#include "K8_Frame_OverCarrying.h"
#include "K8_job_JZZF.h"
#include "K8_job_OverCarrying.h"
#include "budget_screen_fixture.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_carry_over {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;

namespace {

// The defaults describe an open batch of budget year 2026 with no adjustment and an unconfirmed
// balance. Year and batch id stay 2026 and 3 whatever the name, so tests tell batches apart by
// name and flags. Arguments are positional: to confirm the balance, a call has to spell out all
// those before it, as in ("二下", true, 0, false, 2026, 2026, true).
TYSPCInfoData Batch(const char* name, bool confirmed, int tzCount = 0, bool tzConfirmed = false, int zjnd = 2026,
                    int jynd = 2026, bool jyConfirmed = false) {
    TYSPCInfoData b;
    b.YSND = 2026;
    b.YSPCID = 3;
    b.YSPCName = name;
    b.YSPCCode = "03";
    b.SBPCID = 3;
    b.PCQR = confirmed;
    b.ZJND = zjnd;
    b.JYND = jynd;
    b.JYQR = jyConfirmed;
    b.TZCount = tzCount;
    b.TZQR = tzConfirmed;
    return b;
}

// Members initialise in declaration order, and service is a reference obtained from session, so
// session has to stay declared before it.
struct CarryFixture {
    platform::testing::TTestSession session;
    budgettest::TBudgetEnvironment env;
    TFakeService& service;

    // The level goes into the row of unit 1, which lets a test log in below level one. Settings
    // are handed to the session at construction.
    explicit CarryFixture(int level = 1, TAppSettings settings = {})
        : session(std::move(settings)), service(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (1, '001', "
                   "'本单位', ?, '{00000000-0000-0000-0000-000000000001}')",
                   {level});
        // The levels 2 and 3 stored here as text come back as the numbers OrgLevel11 and
        // OrgLevel12 in the job sent by the batch confirmation.
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '2'), "
                   "(2, 'JJORGLEVEL', '基金预算', '3')");
        session.Login(EncodeDate(2026, 5, 10), 1);
        // Tests that need another batch replace this one before Open, or call RefreshInfo when the
        // panel is already up.
        env.Batch = Batch("一上", false);
    }
    // The destructor body runs before members are destroyed, so the panels close while the
    // session, environment and service still exist.
    ~CarryFixture() { GetFrameMgr().CloseAll(); }
    // The cast yields nullptr both when no frame was shown and when it is of another type. The
    // frame manager closes the panel in the destructor, so callers must not delete it.
    TK8FrmOverCarrying* Open() {
        return dynamic_cast<TK8FrmOverCarrying*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220067));
    }
    // Every carry-over method answers ok with msg.
    void AnswerAll(bool ok, const std::string& msg = "") {
        // Both values are captured by copy because the handler runs later, when the msg reference
        // may be gone.
        service.AnswerAll<TOverCarryingJob>([ok, msg](TOverCarryingJob& job) {
            job.Data.IsSucceed = ok;
            job.Data.ErrMsg = msg;
        });
    }
    // The highest rowid is the newest entry. The result is "Caption|LogText", and an empty log
    // table gives "", which is how a test shows that nothing was logged.
    std::string LastLog() {
        auto rs = session.Context().OpenRecordSet("select Caption, LogText from Sys_OperationLog order by rowid desc");
        if (rs->Eof()) return {};
        return rs->FieldByName("Caption").AsString() + "|" + rs->FieldByName("LogText").AsString();
    }
};

// One row of the button table. Despite its name, captions holds the Shape string and not button
// texts, and steps entries for hidden buttons are only filler.
struct ButtonCase {
    const char* what;
    TSubSysType type;
    TYSPCInfoData batch;
    int loginYear;
    const char* captions;  // "+" visible and enabled, "-" visible and disabled, "." hidden, per button
    TOverCarryStep steps[4];
};

// Hidden wins over enabled, so a hidden button gives '.' whatever its Enabled flag says. The array
// reference makes the compiler insist on exactly four buttons.
std::string Shape(const TOverCarryButtonState (&b)[4]) {
    std::string s;
    for (const auto& x : b) s += !x.Visible ? '.' : x.Enabled ? '+' : '-';
    return s;
}

}  // namespace

TEST(CarryOverButtons, PerSubSystemAndState) {
    using S = TOverCarryStep;
    // The four characters stand for the build or balance button, the batch confirmation, the batch
    // carry and the year carry. For example, a confirmed 一下 gives ".-+.": confirming is greyed and
    // the batch carry opens. A confirmed 二下 gives ".--+", because only the year carry is left
    // after the last batch. In the rows for another year, the batch's fund year 2026 meets login
    // year 2027, or its balance year 2025 meets login year 2026, and the year carry is hidden.
    const ButtonCase cases[] = {
        {"一上 open", sstBMYS, Batch("一上", false), 2026, ".+-.", {S::BuildYE, S::PCQR, S::YSPCJZ, S::YSNDJZ}},
        {"一下 open", sstBMYS, Batch("一下", false), 2026, "++-.", {S::BuildYE, S::PCQR, S::YSPCJZ, S::YSNDJZ}},
        {"一下 confirmed", sstBMYS, Batch("一下", true), 2026, ".-+.", {S::BuildYE, S::PCQR, S::YSPCJZ, S::YSNDJZ}},
        {"二下 open", sstBMYS, Batch("二下", false), 2026, "++-.", {S::BuildYE, S::PCQR, S::YSPCJZ, S::YSNDJZ}},
        {"二下 confirmed", sstBMYS, Batch("二下", true), 2026, ".--+", {S::BuildYE, S::PCQR, S::YSPCJZ, S::YSNDJZ}},
        {"no adjustment", sstYSTZ, Batch("二下", true, 0), 2026, "---+",
         {S::ReBuildYE, S::TZQR, S::TZPCJZ, S::ZJNDJZ}},
        {"adjustment open", sstYSTZ, Batch("二下", true, 1), 2026, "++-+",
         {S::ReBuildYE, S::TZQR, S::TZPCJZ, S::ZJNDJZ}},
        {"adjustment confirmed, other year", sstYSTZ, Batch("二下", true, 2, true), 2027, "--+.",
         {S::ReBuildYE, S::TZQR, S::TZPCJZ, S::ZJNDJZ}},
        {"balance open", sstYSJY, Batch("二下", true), 2026, "+..+", {S::JYQR, S::PCQR, S::YSPCJZ, S::JYNDJZ}},
        {"balance confirmed", sstYSJY, Batch("二下", true, 0, false, 2026, 2026, true), 2026, "-..+",
         {S::JYQR, S::PCQR, S::YSPCJZ, S::JYNDJZ}},
        {"balance of another year", sstYSJY, Batch("二下", true, 0, false, 2026, 2025), 2026, "-...",
         {S::JYQR, S::PCQR, S::YSPCJZ, S::JYNDJZ}},
        {"no row", sstNone, Batch("二下", true), 2026, "....", {S::BuildYE, S::BuildYE, S::BuildYE, S::BuildYE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TOverCarryButtonState b[4];
        OverCarryButtons(c.type, c.batch, c.loginYear, b);
        EXPECT_EQ(Shape(b), c.captions);
        for (int i = 0; i < 4; ++i)
            if (b[i].Visible) {
                // The casts make a failure print step numbers, and the streamed index names the
                // button.
                EXPECT_EQ(int(b[i].Step), int(c.steps[i])) << i;
            }
    }
    // The table checks no texts, so the first button's caption is tested here for the two rows
    // where it changes its role.
    TOverCarryButtonState b[4];
    OverCarryButtons(sstYSTZ, Batch("二下", true, 1), 2026, b);
    EXPECT_EQ(b[0].Caption, "调整指标");
    OverCarryButtons(sstYSJY, Batch("二下", true), 2026, b);
    EXPECT_EQ(b[0].Caption, "批次确认");
}

// A hidden button gets -1 and takes neither width nor gap. The following positions add width and
// gap: 77 + 75 + 10 = 162, then 162 + 85 = 247.
TEST(CarryOverButtons, VisibleButtonsAreCentredTenPixelsApart) {
    int lefts[4];
    CentreButtons(400, {75, 75, 75, 75}, {false, true, true, true}, lefts);
    // 3 * 75 + 2 * 10 = 245; (400 - 245) / 2 = 77.
    EXPECT_EQ(lefts[0], -1);
    EXPECT_EQ(lefts[1], 77);
    EXPECT_EQ(lefts[2], 162);
    EXPECT_EQ(lefts[3], 247);
    // A single button has no gap: (101 - 60) / 2 = 20 in whole numbers. Counting gaps for the
    // three hidden ones would give (101 - 90) / 2 = 5.
    CentreButtons(101, {60, 0, 0, 0}, {true, false, false, false}, lefts);
    EXPECT_EQ(lefts[0], 20);
}

// The refusal comes while the panel opens, so the expected error is scripted before Open, and no
// frame may result.
TEST(CarryOverPanel, OnlyALevelOneUnitOpensIt) {
    CarryFixture f(2);
    f.session.User().ExpectError("只有一级单位才能进行批次结转!");
    EXPECT_EQ(f.Open(), nullptr);
    f.session.User().Verify();
}

TEST(CarryOverPanel, GridShowsTheBatchAdjustmentAndBalance) {
    CarryFixture f;
    f.env.Batch = Batch("二上", true, 0);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), "批次结转");
    // Cells takes the column first, then the row. Row 1 is the department budget, row 2 the
    // adjustment and row 3 the balance; columns 4, 5 and 6 hold the current stage, its state and
    // the next stage.
    auto& g = frame->GridView;
    EXPECT_EQ(g.Cells(2, 1), "部门预算");
    EXPECT_EQ(g.Cells(4, 1), "二上");
    EXPECT_EQ(g.Cells(5, 1), "已确认");
    EXPECT_EQ(g.Cells(6, 1), "二下");
    EXPECT_EQ(g.Cells(4, 2), "未开始调整");
    EXPECT_EQ(g.Cells(6, 2), "");
    EXPECT_EQ(g.Cells(5, 3), "未确认");
    // Row 1 is selected on opening, without a click.
    EXPECT_EQ(frame->GetCurrSubSysType(), sstBMYS);
    EXPECT_FALSE(frame->MemoMsgs.Visible());
    // Clicking a row ticks it alone.
    frame->GridViewCellClick(2);
    EXPECT_EQ(frame->GetCurrSubSysType(), sstYSTZ);
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_EQ(frame->BtnZB.Caption(), "调整指标");
    // With an adjustment count of 0 the button shows but stays disabled, as in the "no adjustment"
    // row of the button table.
    EXPECT_FALSE(frame->BtnZB.Enabled());
    // At the final batch nothing follows; adjustments are counted.
    f.env.Batch = Batch("二下", true, 2, true);
    // RefreshInfo brings the replaced batch into the open panel. The count of 2 names the current
    // adjustment, and the next one is count + 1 = 3.
    frame->RefreshInfo();
    EXPECT_EQ(g.Cells(6, 1), "");
    EXPECT_EQ(g.Cells(4, 2), "第2次调整");
    EXPECT_EQ(g.Cells(6, 2), "第3次调整");
}

TEST(CarryOverPanel, ConfirmingTheBatchAsksSendsLogsAndReloads) {
    CarryFixture f;
    f.AnswerAll(true);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // The scripted boxes are expected in this order: the question first, the success hint only
    // after the service has answered.
    f.session.User()
        .ExpectAsk("预算批次确认后，当前预算批次的相关数据将无法修改?\r\n是否继续?", true)
        .ExpectHint("预算批次确认成功!");
    f.env.Batch = Batch("一上", false);
    frame->BtnPCQR.UserClick();
    f.session.User().Verify();
    auto sent = f.service.Sent<TOverCarryingJob>(jm_OverCarrying_PCQR);
    // ASSERT and not EXPECT, because the lines below index sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Data.OrgID, 1);
    EXPECT_EQ(sent[0]->Data.PCMC, "一上");
    EXPECT_EQ(sent[0]->Data.OrgLevel11, 2);
    EXPECT_EQ(sent[0]->Data.OrgLevel12, 3);
    // The log text begins with the name of the confirmed batch, followed by the unit name in
    // brackets.
    EXPECT_EQ(f.LastLog(), "预算批次确认|一上【本单位】预算批次确认成功。");
    // Saying no sends nothing.
    f.session.User().ExpectAsk("预算批次确认后，当前预算批次的相关数据将无法修改?\r\n是否继续?", false);
    frame->BtnPCQR.UserClick();
    f.session.User().Verify();
    // Called without a method id, Calls counts every carry-over method. The total of 1 therefore
    // also shows that the reload after the first confirmation sent no such job.
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(), 1);
}

TEST(CarryOverPanel, AMissingRightSendsNothing) {
    CarryFixture f(1, TAppSettings({{"Rights.Deny", "20483, 20485"}}));
    f.AnswerAll(true);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Only the hint is scripted, not the question, so the right has to be checked before the user
    // is asked.
    f.session.User().ExpectHint("没有当前操作的权限。");
    frame->BtnPCQR.UserClick();
    // The hidden revoke asks the balance right too.
    frame->GridViewCellClick(3);
    f.session.User().ExpectHint("没有当前操作的权限。");
    frame->Execute("Ctrl+Alt+R");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(), 0);
}

TEST(CarryOverPanel, RevokingTheBalanceConfirmationAsksFirst) {
    CarryFixture f;
    f.AnswerAll(true);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Off the balance row the action does nothing.
    const int before = f.service.Calls<TOverCarryingJob>();
    // No question is scripted here, so the action has to return before asking as long as row 1 is
    // selected.
    frame->ActCXJZExecute();
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(), before);
    frame->GridViewCellClick(3);
    f.session.User().ExpectAsk("撤消结余确认后，当前年度结余数据将可以修改?\r\n是否继续?", false);
    frame->ActCXJZExecute();
    f.session.User().Verify();
    // Declining must stop before the request. The count is limited to the revoke method, so other
    // carry-over calls would not disturb it.
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(jm_OverCarrying_CXJZ), 0);
    f.session.User()
        .ExpectAsk("撤消结余确认后，当前年度结余数据将可以修改?\r\n是否继续?", true)
        .ExpectHint("撤消结余确认完成!");
    frame->ActCXJZExecute();
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(jm_OverCarrying_CXJZ), 1);
    // Unlike the text of the batch confirmation, this one has no batch name in front of the unit.
    EXPECT_EQ(f.LastLog(), "撤消结余确认|【本单位】撤消结余确认成功。");
}

TEST(CarryOverPanel, TwoFailingStepsStackInTheMemo) {
    CarryFixture f;
    f.env.Batch = Batch("一下", false);
    // Each method gets its own message so that the memo shows which step failed and in which
    // order. The service does answer here; the failure is carried in IsSucceed.
    f.service.Answer<TOverCarryingJob>(jm_OverCarrying_BuildYE, [](TOverCarryingJob& job) {
        job.Data.IsSucceed = false;
        job.Data.ErrMsg = "指标生成失败";
    });
    f.service.Answer<TOverCarryingJob>(jm_OverCarrying_PCQR, [](TOverCarryingJob& job) {
        job.Data.IsSucceed = false;
        job.Data.ErrMsg = "还有单位未上报";
    });
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Taken before the first failure, since the panel grows when the memo appears.
    const int closedHeight = frame->Height();
    // Building the figures asks no question, so nothing is scripted for this click.
    frame->BtnZB.UserClick();
    EXPECT_TRUE(frame->MemoMsgs.Visible());
    EXPECT_EQ(frame->Height(), closedHeight + 120);
    f.session.User().ExpectAsk("预算批次确认后，当前预算批次的相关数据将无法修改?\r\n是否继续?", true);
    frame->BtnPCQR.UserClick();
    f.session.User().Verify();
    // The second message is added below a blank line and a rule, so the first stays readable.
    EXPECT_EQ(frame->MemoMsgs.Lines(),
              (std::vector<std::string>{"指标生成失败", "", "------------------------", "还有单位未上报"}));
    EXPECT_EQ(frame->Height(), closedHeight + 120);  // grown once
    // Failed steps leave no entry in the operation log.
    EXPECT_EQ(f.LastLog(), "");
}

TEST(CarryOverPanel, TheYearCarryNeedsTheFinalBatchAndRebuildsTheProjectsWhateverTheAnswer) {
    CarryFixture f;
    auto& db = *f.session.Database();
    // The rebuild is set up for 2027, the year after the batch's 2026; the jc_hzmc row below
    // supplies the name that the rebuilt project is expected to carry.
    db.Execute("insert into jc_dqyspc (RwID, YSND, YSPCID) values (1, 2027, 1)");
    db.Execute("insert into jc_hzmc (RwID, StdCode, StdName) values (5, '01', '信息化建设')");
    f.AnswerAll(false, "还有单位未确认");
    f.env.Batch = Batch("二上", true);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectHint("预算年度的结转必须在预算批次为二下时!");
    // The step is run directly because the year button is not offered before the final batch. The
    // step therefore has to check the batch itself.
    frame->RunStep(TOverCarryStep::YSNDJZ);
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(), 0);
    // A refusal on the client side happens before both the request and the rebuild, so no project
    // row may exist yet.
    EXPECT_EQ(db.QueryValue("select count(*) from jc_ysxm").AsInt64(), 0);

    f.env.Batch = Batch("二下", true);
    frame->RefreshInfo();
    f.session.User().ExpectAsk("确定要将预算年度，结转为2027年吗?", true);
    frame->BtnNDJZ.UserClick();
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TOverCarryingJob>(jm_OverCarrying_SetNextYSND), 1);
    EXPECT_EQ(frame->MemoMsgs.Text(), "还有单位未确认");
    // The service answered with a failure, yet the project for 2027 is there: the rebuild does not
    // depend on the answer. The row belongs to no unit, hence the test for a null or zero orgid.
    EXPECT_EQ(db.QueryValue("select stdname from jc_ysxm where (orgid is null or orgid = 0) and nd = 2027").AsString(),
              "信息化建设");
}

TEST(CarryOverPanel, TheFundYearGoesThroughTheReconciliationJob) {
    CarryFixture f;
    // An open first adjustment with fund year 2026, equal to the login year, keeps the year carry
    // enabled, as in "adjustment open" of the button table.
    f.env.Batch = Batch("二下", true, 1, false, 2026);
    f.service.Answer<TCZDZJYJob>(jm_Nzjy_JZXN, [](TCZDZJYJob& job) { job.Data.IsSucceed = true; });
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // The year button follows the selected row, so row 2 must be picked first or the click would
    // carry the budget year.
    frame->GridViewCellClick(2);
    f.session.User().ExpectAsk("确定要将资金年度，结转为2027年吗?", true).ExpectHint("年度结转成功!");
    frame->BtnNDJZ.UserClick();
    f.session.User().Verify();
    auto sent = f.service.Sent<TCZDZJYJob>(jm_Nzjy_JZXN);
    ASSERT_EQ(sent.size(), 1u);
    // The job receives the year being closed, as text, while the question names the following
    // year, 2027.
    EXPECT_EQ(sent[0]->Data.ND, "2026");
    EXPECT_EQ(sent[0]->Data.DWGuid, f.session.Context().ChangeGuidToStr(f.session.Context().GetOrgGUID()));
    EXPECT_EQ(f.LastLog(), "资金年度结转|【本单位】资金年度结转成功。");
    // The adjustment carry names the next adjustment.
    f.env.Batch = Batch("二下", true, 1, true, 2026);
    frame->RefreshInfo();
    // The batch carry goes through TOverCarryingJob again, so the answer set for the
    // reconciliation job does not cover it.
    f.AnswerAll(true);
    f.session.User().ExpectAsk("确定要将调整批次，结转为[第2次调整]吗?", true).ExpectHint("批次结转成功!");
    frame->BtnPCJZ.UserClick();
    f.session.User().Verify();
    // The question names the target, 1 + 1 = 2, but the log names the adjustment that was closed,
    // the first.
    EXPECT_EQ(f.LastLog(), "调整批次结转|第1次调整【本单位】调整批次结转成功。");
}

}  // namespace test_carry_over
