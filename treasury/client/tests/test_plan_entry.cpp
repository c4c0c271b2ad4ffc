// The spending-plan entry screens with a fake treasury service and the
// scripted user: opening, the action states, saving, unsaved changes,
// deleting and reporting up.
#include <gtest/gtest.h>

#include "K8_Frame_YKJHBJEdit.h"
#include "K8_Frame_YKJHEdit.h"
#include "plan_screen_fixture.h"
#include "platform/core/errors.h"

namespace test_plan_entry {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using plantest::PlanScreenFixture;
using plantest::PlanSetup;
using plantest::RowSetup;

namespace {

// Recomputes the action states before reading one, so each check sees the frame as it stands after
// the latest edit or selection. An unknown action name throws instead of returning false;
// otherwise a misspelt name would let an EXPECT_FALSE check pass.
bool Enabled(TQELClientBaseFrame& frame, const char* action) {
    frame.UpdateActions();
    TAction* a = frame.FindAction(action);
    if (!a) throw std::logic_error(std::string("no action ") + action);
    return a->Enabled();
}

TEST(PlanEntryOnBehalf, OpensOnTheFirstUnitAndShowsItsPlan) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    EXPECT_EQ(frame.Caption(), "用款计划代编");
    // The list request carries what the later steps depend on: IsDB true marks the on-behalf
    // screen, while the own-level tests below expect false. ListMode false asks for the page of
    // plans still being entered; the reported page sends true.
    const auto& list = f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH).Data;
    EXPECT_TRUE(list.IsDB);
    EXPECT_FALSE(list.ListMode);
    EXPECT_EQ(list.ZJXZ, "11");
    EXPECT_EQ(list.ND, 2026);
    EXPECT_EQ(list.OrgID, 1);
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_Load).Data.JHZYBH, "P1");
    EXPECT_EQ(frame.ShownPlan(), "P1");
    EXPECT_TRUE(frame.CheckYKJHSelected());
    EXPECT_TRUE(Enabled(frame, "导出"));
    EXPECT_TRUE(Enabled(frame, "打印"));
    EXPECT_EQ(frame.JEDWMC(), "元");
    EXPECT_EQ(frame.Decimals(), 2);
    f.session.User().Verify();
}

TEST(PlanEntryOnBehalf, ExportAndPrintStayOffWithoutAShownPlan) {
    PlanScreenFixture f;
    // The list has to be emptied before Open, because opening the frame requests it and shows the
    // plan found there.
    f.listed.clear();
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    EXPECT_EQ(frame.ShownPlan(), "");
    EXPECT_FALSE(Enabled(frame, "导出"));
    EXPECT_FALSE(Enabled(frame, "预览"));
    EXPECT_FALSE(Enabled(frame, "上报"));
    // Adding a plan needs no shown plan, so this action stays on while the ones that work on a
    // plan go off.
    EXPECT_TRUE(Enabled(frame, "新增"));
}

// Each screen accepts its own levels: the tests here open the on-behalf screen with level 2 and
// the own-level screen with -3. The first two cases swap these pairs and get a refusal naming the
// right kind of unit; level 5 gets the general refusal.
TEST(PlanScreens, AuthorityOfTheFundNatureIsChecked) {
    struct Case { int level; bool onBehalf; const char* refusal; };
    const Case cases[] = {
        {-3, true, "没有此资金性质的代编用款计划权限。代编由有下级单位的汇总单位为下级编制：请以汇总单位登录。"},
        {2, false, "没有此资金性质的编制用款计划权限。用款计划由基层单位（没有下级的明细单位）编制：请以基层单位登录。"},
        {5, true, "没有此资金性质的用款计划权限。"},
    };
    for (const auto& c : cases) {
        PlanScreenFixture f(c.level);
        // Both expectations are queued before ShowFrame, since the dialog and the refusal appear
        // while that call is still running. ShowFrame is called directly because a refused screen
        // comes back as a null pointer, which a reference from Open could not express.
        f.session.User().ExpectModalFrame(ZJXZCondiFrameID, [](TQELClientBaseFrame& d) { d.Execute("确定"); });
        f.session.User().ExpectMessage(c.refusal);
        const ClassID id = c.onBehalf ? TK8FrmYKJHEdit::K8ClassID : TK8FrmYKJHBJEdit::K8ClassID;
        EXPECT_EQ(GetFrameMgr().ShowFrame(nullptr, nullptr, id), nullptr) << c.refusal;
        f.session.User().Verify();
    }
}

TEST(PlanEntryOnBehalf, FundNatureCancelledLeavesTheScreenEmpty) {
    PlanScreenFixture f;
    f.session.User().ExpectModalFrame(ZJXZCondiFrameID, [](TQELClientBaseFrame& d) { d.Execute("取消"); });
    GetFrameMgr().ShowFrame(nullptr, nullptr, TK8FrmYKJHEdit::K8ClassID);
    // Counting tree jobs of all kinds shows that cancelling ends the opening before a plan list is
    // requested.
    EXPECT_EQ(f.service.Calls<TYKJHTreeJob>(), 0);
    f.session.User().Verify();
}

// The action states over plan states, review states and the edition flag.
TEST(PlanEntryOnBehalf, ActionStates) {
    struct Case {
        const char* name;
        PlanSetup plan;
        bool needFs;
        bool edition;
        // Expected states in the order 删表, 添行, 删行, 置上报数, 上报.
        bool delBill, addRow, delRow, zsbs, sb;
    };
    PlanSetup entry;
    PlanSetup approved;
    approved.JHZT = "02";
    PlanSetup locked;
    // The same plan is used twice. With the review step on, FSZT 02 switches off the four entry
    // actions but leaves report-up on; with the step off, it has no effect on them.
    locked.FSZT = "02";
    PlanSetup summaryRejected;
    summaryRejected.JHZT = "03";
    summaryRejected.HZBHZT = "03";
    summaryRejected.ZT1 = "02";
    PlanSetup controlRejected;
    controlRejected.JHZT = "03";
    controlRejected.ZT1 = "01";
    controlRejected.Rows[0].kz[0] = 50;
    // Differs from controlRejected only in the first control amount, 0 instead of 50. That alone
    // turns deleting the plan and deleting a row back on, while adding a row stays off.
    PlanSetup controlRejectedZero = controlRejected;
    controlRejectedZero.Rows[0].kz[0] = 0;
    const Case cases[] = {
        {"entry", entry, false, false, true, true, true, true, true},
        {"approved", approved, false, false, true, true, true, true, true},
        {"sent for review", locked, true, false, false, false, false, false, true},
        {"sent, no review step", locked, false, false, true, true, true, true, true},
        {"summary rejected", summaryRejected, false, false, false, false, false, true, true},
        {"control rejected", controlRejected, false, false, false, false, false, true, true},
        {"control rejected, totals 0", controlRejectedZero, false, false, true, false, true, true, true},
        {"control rejected, edition", controlRejected, false, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        // The edition flag reaches the screen as an application setting, so it has to be given
        // when the fixture is built. With it, a control-rejected plan keeps all the entry actions.
        PlanScreenFixture f(2, c.needFs, c.edition ? TAppSettings{{"AppVer_QVJZZF", "1"}} : TAppSettings{});
        f.plans["P1"] = c.plan;
        auto& frame = f.Open<TK8FrmYKJHEdit>();
        // Row actions are judged with a data row focused. The cast to a reference throws if the
        // control is not the expected grid, so a wrong control cannot go unnoticed.
        dynamic_cast<TK8GridView&>(*frame.FindControl("GvMain")).FocusCell(2, frame.GridLogic().FirstDataRow());
        EXPECT_TRUE(Enabled(frame, "新增")) << c.name;
        EXPECT_EQ(Enabled(frame, "删表"), c.delBill) << c.name;
        EXPECT_EQ(Enabled(frame, "添行"), c.addRow) << c.name;
        EXPECT_EQ(Enabled(frame, "删行"), c.delRow) << c.name;
        EXPECT_EQ(Enabled(frame, "置上报数"), c.zsbs) << c.name;
        EXPECT_EQ(Enabled(frame, "上报"), c.sb) << c.name;
        // Save stays off in all cases, whatever the plan state, because nothing has been edited
        // yet.
        EXPECT_FALSE(Enabled(frame, "保存")) << c.name;
    }
}

TEST(PlanEntryOnBehalf, ReportedPageDisablesEntry) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // Changing the page makes the frame request the list again, this time with ListMode true, and
    // all seven entry actions go off.
    frame.Select("PageControlLeft", "已上报");
    EXPECT_TRUE(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH).Data.ListMode);
    for (const char* a : {"新增", "删表", "添行", "删行", "置上报数", "保存", "上报"}) EXPECT_FALSE(Enabled(frame, a)) << a;
}

TEST(PlanEntryOnBehalf, TypedAmountsAreSavedAsChangedLines) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    const int row = frame.GridLogic().FirstDataRow();
    auto& grid = dynamic_cast<TK8GridView&>(*frame.FindControl("GvMain"));
    // Column 2 is the second month, so on the first data row the edit belongs to detail line
    // MX1_2: row number first, then month. The two untouched months must not appear in the saved
    // lines.
    grid.UserEditCell(PlanScreenFixture::Col(frame, 2), row, "250.5");
    EXPECT_TRUE(Enabled(frame, "保存"));
    f.session.User().ExpectHint("用款计划保存成功。");
    frame.Execute("保存");
    f.session.User().Verify();
    const auto& sent = f.service.LastSent<TYKJHJob>(jm_YKJH_Save).Data;
    ASSERT_EQ(sent.ModifiedMxs.size(), 1u);
    EXPECT_EQ(sent.ModifiedMxs[0].MXBH, "MX1_2");
    EXPECT_DOUBLE_EQ(sent.ModifiedMxs[0].SBS, 250.5);
    EXPECT_EQ(sent.ModifyType, ymtSbs);
    // A successful save also empties the frame's own list of changed lines, so the same edit is no
    // longer pending.
    EXPECT_TRUE(frame.GridLogic().ModifiedYKJHMxArry().empty());
}

TEST(PlanEntryOnBehalf, NegativePlanWithTwoNegativeMonthsIsNotSaved) {
    PlanScreenFixture f;
    PlanSetup negative;
    // JHXZ 02 makes this a negative plan, which is what brings the one-month rule into play. The
    // row starts as -10, 0, 0.
    negative.JHXZ = "02";
    negative.Rows[0].sb[0] = -10;
    negative.Rows[0].sb[1] = 0;
    negative.Rows[0].sb[2] = 0;
    f.plans["P1"] = negative;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    const int row = frame.GridLogic().FirstDataRow();
    auto& grid = dynamic_cast<TK8GridView&>(*frame.FindControl("GvMain"));
    // One negative month passes the check.
    grid.UserEditCell(PlanScreenFixture::Col(frame, 1), row, "-20");
    f.session.User().ExpectHint("用款计划保存成功。");
    frame.Execute("保存");
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Save), 1);
    // A second negative month in the same row refuses the save.
    grid.UserEditCell(PlanScreenFixture::Col(frame, 3), row, "-5");
    // The row now holds -20, 0, -5, so two months are negative. The refusal comes before a request
    // is sent, which is why the save count below stays at 1 from the first save.
    f.session.User().ExpectMessage("负计划只能填报一个月，保存失败！");
    frame.Execute("保存");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Save), 1);
}

TEST(PlanEntryOnBehalf, UnsavedChangesOnTreeChange) {
    struct Case { int answer; bool moves; int saves; };
    // Cancel keeps P1 on screen with the edit unsaved, No moves to P2 without saving, and Yes
    // saves once and then moves.
    for (const Case c : {Case{mrCancel, false, 0}, Case{mrNo, true, 0}, Case{mrYes, true, 1}}) {
        PlanScreenFixture f;
        // A second unit with its own plan gives the tree somewhere to move to. Both the list entry
        // and the plan P2 must exist before Open.
        f.listed.push_back({"U2", "单位二", "P2"});
        f.plans["P2"] = PlanSetup{};
        auto& frame = f.Open<TK8FrmYKJHEdit>();
        auto& grid = dynamic_cast<TK8GridView&>(*frame.FindControl("GvMain"));
        grid.UserEditCell(PlanScreenFixture::Col(frame, 1), frame.GridLogic().FirstDataRow(), "5");
        // The question is raised inside Select, so its answer must be queued first.
        f.session.User().ExpectQuery("当前用款计划未保存，是否需要保存？", c.answer);
        frame.Select("tv1", "单位二");
        f.session.User().Verify();
        EXPECT_EQ(frame.ShownPlan(), c.moves ? "P2" : "P1") << c.answer;
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Save), c.saves) << c.answer;
    }
}

// No confirmation question is queued in these cases: the checks must stop the report before the
// user is asked, and no report job may be sent.
TEST(PlanEntryOnBehalf, ReportUpChecksInOrder) {
    struct Case { const char* name; PlanSetup plan; const char* refusal; };
    PlanSetup zeroRow;
    // The default plan already has one row, so the appended all-zero row is the second one, and
    // the refusal names row 2.
    zeroRow.Rows.push_back(RowSetup{1200, 0, {0, 0, 0}, {0, 0, 0}});
    PlanSetup overBudget;
    overBudget.Rows[0].ljsb = 1000;
    PlanSetup controlDiffers;
    controlDiffers.JHZT = "03";
    controlDiffers.ZT1 = "01";
    controlDiffers.Rows[0].kz[0] = 90;
    controlDiffers.Rows[0].kz[1] = 100;
    controlDiffers.Rows[0].kz[2] = 100;
    const Case cases[] = {
        {"zero row", zeroRow, "第2行合计数为0,不能上报或送审。"},
        {"over budget", overBudget, "[科目1] 已超全年预算。"},
        {"control differs", controlDiffers, "上报数与控制数不一致，不能上报。"},
    };
    for (const auto& c : cases) {
        PlanScreenFixture f;
        f.plans["P1"] = c.plan;
        auto& frame = f.Open<TK8FrmYKJHEdit>();
        f.session.User().ExpectHint(c.refusal);
        frame.Execute("上报");
        f.session.User().Verify();
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_SB), 0) << c.name;
    }
}

TEST(PlanEntryOnBehalf, ReportUpAfterTheQuestion) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    f.session.User().ExpectAsk("确实要上报当前用款计划吗？", false);
    frame.Execute("上报");
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_SB), 0);
    f.session.User().ExpectAsk("确实要上报当前用款计划吗？", true).ExpectHint("用款计划上报成功。");
    // The plan leaves the list before the confirmed report, so the reload afterwards finds nothing
    // and the screen ends up without a shown plan.
    f.listed.clear();
    frame.Execute("上报");
    f.session.User().Verify();
    const auto& sent = f.service.LastSent<TYKJHJob>(jm_YKJH_SB).Data;
    EXPECT_EQ(sent.JHZYBH, "P1");
    EXPECT_EQ(sent.IsDB, 1);
    EXPECT_EQ(sent.DWID, 1);
    EXPECT_EQ(frame.ShownPlan(), "");
    auto log = f.session.Context().OpenRecordSet("select Caption, LogText from Sys_OperationLog");
    // One log row after two attempts proves that the declined one was not logged.
    ASSERT_EQ(log->RecordCount(), 1);
    EXPECT_EQ(log->FieldByName("Caption").AsString(), "代编上报用款计划");
    EXPECT_EQ(log->FieldByName("LogText").AsString(), "【本单位】代编上报用款计划【计划P1】成功。");
}

TEST(PlanEntryOnBehalf, ReportUpRefusedByTheServiceShowsItsMessage) {
    PlanScreenFixture f;
    // The fake service answers the job but fills ErrMsg. The screen must pass that text on
    // unchanged as a message and keep P1 shown, with no success hint.
    f.service.Answer<TYKJHJob>(jm_YKJH_SB, [](TYKJHJob& job) { job.Data.ErrMsg = "上级单位已锁定计划。"; });
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    f.session.User().ExpectAsk("确实要上报当前用款计划吗？", true).ExpectMessage("上级单位已锁定计划。");
    frame.Execute("上报");
    f.session.User().Verify();
    EXPECT_EQ(frame.ShownPlan(), "P1");
}

TEST(PlanEntryOnBehalf, DeletePlanReportsTheServiceRefusal) {
    PlanScreenFixture f;
    f.service.Answer<TYKJHJob>(jm_YKJH_DeleteBill, [](TYKJHJob& job) { job.Data.ErrMsg = "计划已被上级汇总。"; });
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // The count is taken after opening, so the later comparison shows that a refused deletion does
    // not reload the plan list.
    const int lists = f.service.Calls<TYKJHTreeJob>();
    f.session.User().ExpectAsk("确实要删除当前用款计划吗？", true).ExpectMessage("计划已被上级汇总。");
    frame.Execute("删表");
    f.session.User().Verify();
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_DeleteBill).Data.JHZYBH, "P1");
    EXPECT_EQ(f.service.Calls<TYKJHTreeJob>(), lists);
    EXPECT_EQ(frame.ShownPlan(), "P1");
}

TEST(PlanEntryOnBehalf, DeletePlan) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // Emptied after Open, so P1 is shown first and is gone when the list is read again after the
    // deletion.
    f.listed.clear();
    f.session.User().ExpectAsk("确实要删除当前用款计划吗？", true).ExpectHint("用款计划删除成功。");
    frame.Execute("删表");
    f.session.User().Verify();
    EXPECT_EQ(frame.ShownPlan(), "");
}

TEST(PlanEntryOnBehalf, DeletePlanRefusals) {
    struct Case { PlanSetup plan; const char* refusal; };
    PlanSetup summarized;
    summarized.SJBH_BZ = "Y";
    PlanSetup approvedReview;
    approvedReview.FSZT = "03";
    const Case cases[] = {{summarized, "计划已汇总，不能删除！"}, {approvedReview, "计划已送审或审核通过,不能删除"}};
    for (const auto& c : cases) {
        PlanScreenFixture f;
        f.plans["P1"] = c.plan;
        auto& frame = f.Open<TK8FrmYKJHEdit>();
        f.session.User().ExpectHint(c.refusal);
        // DeleteBill is called directly rather than through the action, so its own checks are
        // tested whatever state the action is in.
        frame.DeleteBill();
        f.session.User().Verify();
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_DeleteBill), 0);
    }
}

TEST(PlanEntryOnBehalf, DeleteRow) {
    PlanScreenFixture f;
    f.plans["P1"].Rows.push_back(RowSetup{});
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    auto& grid = dynamic_cast<TK8GridView&>(*frame.FindControl("GvMain"));
    grid.FocusCell(2, frame.GridLogic().FirstDataRow() + 1);
    // The fake service does not remove the row itself. Dropping it here, after the screen has
    // loaded both rows, makes a load after the deletion return the plan without it.
    f.plans["P1"].Rows.pop_back();
    f.session.User().ExpectAsk("确定要删除当前选择行吗？", true).ExpectHint("用款计划删行成功。");
    frame.Execute("删行");
    f.session.User().Verify();
    const auto& ids = f.service.LastSent<TYKJHJob>(jm_YKJH_DeleteRow).Data.DelMxBHs;
    // Deleting one grid row sends the detail lines of its three months, here those of row 2.
    EXPECT_EQ(ids, (std::vector<std::string>{"MX2_1", "MX2_2", "MX2_3"}));
}

TEST(PlanEntryOnBehalf, ControlRejectedPlanTakesTheControlAmounts) {
    PlanScreenFixture f;
    PlanSetup rejected;
    rejected.JHZT = "03";
    rejected.ZT1 = "01";
    // The control amounts are 80, 100 and 100. Months two and three already report 100, so only
    // MX1_1 changes and a single line is saved. A rejected plan of this kind asks a question
    // instead of opening the precision dialog.
    rejected.Rows[0].kz[0] = 80;
    rejected.Rows[0].kz[1] = 100;
    rejected.Rows[0].kz[2] = 100;
    f.plans["P1"] = rejected;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    f.session.User().ExpectAsk("确定要按控制数置上报数吗？", true).ExpectHint("置上报数成功。");
    frame.Execute("置上报数");
    f.session.User().Verify();
    const auto& sent = f.service.LastSent<TYKJHJob>(jm_YKJH_Save).Data;
    ASSERT_EQ(sent.ModifiedMxs.size(), 1u);
    EXPECT_EQ(sent.ModifiedMxs[0].MXBH, "MX1_1");
    EXPECT_DOUBLE_EQ(sent.ModifiedMxs[0].SBS, 80);
}

TEST(PlanEntryOnBehalf, SetReportedAmountsByProgressWithThePrecisionDialog) {
    PlanScreenFixture f;
    PlanSetup plan;
    // All months start at 0, so each one changes and three lines are sent.
    plan.Rows[0] = RowSetup{1200, 0, {0, 0, 0}, {0, 0, 0}};
    f.plans["P1"] = plan;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    f.session.User()
        .ExpectModalFrame(SetSBSJDFrameID, [](TQELClientBaseFrame& d) {
            d.Select("cbJEJD", "百位");
            d.Execute("确定");
        })
        .ExpectHint("置上报数成功。");
    frame.Execute("置上报数");
    f.session.User().Verify();
    // Period budget 1200 * 3 / 12 = 300, cut to hundreds a month.
    const auto& sent = f.service.LastSent<TYKJHJob>(jm_YKJH_Save).Data.ModifiedMxs;
    ASSERT_EQ(sent.size(), 3u);
    // 300 over three months is 100 each, which cutting to hundreds leaves intact. The sum guards
    // against an amount lost in the cutting.
    EXPECT_DOUBLE_EQ(sent[0].SBS + sent[1].SBS + sent[2].SBS, 300);
    EXPECT_DOUBLE_EQ(sent[0].SBS, 100);
}

// ---- own level

TEST(PlanEntryOwnLevel, SubmitForReview) {
    PlanScreenFixture f(-3, true);
    // An empty handler lets the review call succeed without changing it.
    f.service.AnswerCall<TK8HZSH_SHZT>([](TK8HZSH_SHZT&) {});
    auto& frame = f.Open<TK8FrmYKJHBJEdit>();
    EXPECT_EQ(frame.Caption(), "用款计划编辑");
    EXPECT_FALSE(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH).Data.IsDB);
    EXPECT_TRUE(frame.FindAction("送审")->Visible());
    EXPECT_TRUE(Enabled(frame, "送审"));
    EXPECT_FALSE(Enabled(frame, "撤消送审"));
    // On this screen report-up stays off while the review step is required and the plan has not
    // been through it; without that step it is available at once.
    EXPECT_FALSE(Enabled(frame, "上报"));
    f.session.User().ExpectAsk("确实要送审当前用款计划吗？", true).ExpectHint("计划送审成功。");
    // The handler above does not touch the plan, so the new state is set here by hand. It must be
    // in place before the action runs, because the states checked at the end come from the
    // reloaded plan.
    f.plans["P1"].FSZT = "02";
    frame.Execute("送审");
    f.session.User().Verify();
    const auto sent = f.service.SentCalls<TK8HZSH_SHZT>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].JHZYBH, "P1");
    EXPECT_EQ(sent[0].FSZT, "02");
    // Sent for review: read-only, not deletable, the submission can be undone.
    EXPECT_FALSE(Enabled(frame, "删表"));
    EXPECT_FALSE(Enabled(frame, "置上报数"));
    EXPECT_TRUE(Enabled(frame, "撤消送审"));
}

TEST(PlanEntryOwnLevel, SubmitWithAZeroRowIsRefused) {
    PlanScreenFixture f(-3, true);
    f.plans["P1"].Rows[0] = RowSetup{1200, 0, {0, 0, 0}, {0, 0, 0}};
    auto& frame = f.Open<TK8FrmYKJHBJEdit>();
    // Two hints follow in this order: the row check names the offending row, then the submission
    // reports that nothing is left to submit. No question is asked and no review call goes out.
    f.session.User().ExpectHint("第1行合计数为0,不能上报或送审。").ExpectHint("没有用款计划可送审。");
    frame.Execute("送审");
    f.session.User().Verify();
    EXPECT_EQ(f.service.CallCount<TK8HZSH_SHZT>(), 0);
}

TEST(PlanEntryOwnLevel, WithoutReviewStepReportUpNeedsNoReview) {
    PlanScreenFixture f(-3, false);
    auto& frame = f.Open<TK8FrmYKJHBJEdit>();
    // Without a review step both review actions are hidden, not merely disabled.
    EXPECT_FALSE(frame.FindAction("送审")->Visible());
    EXPECT_FALSE(frame.FindAction("撤消送审")->Visible());
    f.session.User().ExpectAsk("确实要上报当前用款计划吗？", true).ExpectHint("用款计划上报成功。");
    frame.Execute("上报");
    f.session.User().Verify();
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_SB).Data.IsDB, 0);
}

TEST(PlanEntryOwnLevel, ReturnedPlanIsEditableAndShowsItsReason) {
    PlanScreenFixture f(-3, true);
    f.plans["P1"].FSZT = "04";
    // The reason shown comes from this database row, found by plan number. BHYY is empty and adds
    // no line to the dialog; ZT2 supplies the text after the 退回原因 label, ended by a line break.
    f.session.Database()->Execute(
        "insert into JZZF_YKJHZY (RwID, JHZYBH, BHYY, ZT2) values (1, 'P1', '', '金额偏大')");
    auto& frame = f.Open<TK8FrmYKJHBJEdit>();
    EXPECT_TRUE(Enabled(frame, "删表"));
    EXPECT_TRUE(Enabled(frame, "驳回原因"));
    std::string shown;
    // The callback runs while the dialog is open, so the memo text is copied out for the check
    // after the dialog has closed.
    f.session.User().ExpectModalFrame(HZJHBackFrameID, [&](TQELClientBaseFrame& d) {
        shown = d.FindControl("K8Memo1")->ValueText();
        EXPECT_EQ(d.Caption(), "计划退回原因");
        d.Execute("关闭");
    });
    frame.Execute("驳回原因");
    f.session.User().Verify();
    EXPECT_EQ(shown, "退回原因: 金额偏大\r\n");
}

TEST(PlanEntryOwnLevel, UndoSubmissionFailureIsAWarning) {
    PlanScreenFixture f(-3, true);
    f.plans["P1"].FSZT = "02";
    f.service.FailCall<TK8HZSH_SHZT>("审核人已开始审核。");
    auto& frame = f.Open<TK8FrmYKJHBJEdit>();
    EXPECT_TRUE(Enabled(frame, "撤消送审"));
    // Taken after opening, so the load done by Open is not counted. The failed undo must still
    // load the plan once more, to show its current state.
    const int loads = f.service.Calls<TYKJHJob>(jm_YKJH_Load);
    f.session.User().ExpectAsk("确实要撤消送审当前用款计划吗？", true).ExpectWarning("审核人已开始审核。");
    frame.Execute("撤消送审");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Load), loads + 1);
    auto log = f.session.Context().OpenRecordSet("select count(*) as n from Sys_OperationLog");
    // A failed undo leaves no entry in the operation log.
    EXPECT_EQ(log->FieldByName("n").AsInteger(), 0);
}

}  // namespace

}  // namespace test_plan_entry
