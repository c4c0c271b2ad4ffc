// The summary audit and summary reject screens with the fake treasury
// service and the scripted user.
#include <gtest/gtest.h>

#include "K8_Frame_YKJHEdit.h"
#include "K8_Frame_YKJHHZSH.h"
#include "K8_job_ZFXM.h"
#include "plan_screen_fixture.h"
#include "platform/core/errors.h"

namespace test_plan_summary {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using plantest::PlanScreenFixture;
using plantest::PlanSetup;

namespace {

// UpdateActions runs first because an action's enabled state is refreshed there, so the answer
// reflects the node selected just now. A misspelt or removed action throws instead of reading as
// disabled; otherwise an EXPECT_FALSE on it would pass without testing anything.
bool Enabled(TQELClientBaseFrame& frame, const char* action) {
    frame.UpdateActions();
    TAction* a = frame.FindAction(action);
    if (!a) throw std::logic_error(std::string("no action ") + action);
    return a->Enabled();
}

// Summary plan S1 "汇总一" holding unit U1 with plan P1.
struct SummaryFixture : PlanScreenFixture {
    // The three tree rows are tied together by HZJHBH: the summary row leaves it empty and carries
    // its own number in JHZYBH, while the unit row and the plan row both name S1 there. The unit
    // row has no plan number, yet selecting it shows P1, which appears in the third row alone.
    SummaryFixture() {
        // S1 starts with default plan values. Tests change plans["S1"] before they open a frame,
        // because the frame shows S1 as soon as it is open.
        plans["S1"] = PlanSetup{};
        service.Answer<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH, [](TYKJHTreeJob& job) {
            job.Data.TreeText4 = "汇总计划";
            auto add = [&](std::string code, std::string name, std::string dwbh, std::string plan, std::string hz) {
                auto& it = job.Add<TYKJHTreeNodeItem>();
                it.Data.StdCode = std::move(code);
                it.Data.StdName = std::move(name);
                it.Data.DWBH = std::move(dwbh);
                it.Data.JHZYBH = std::move(plan);
                it.Data.HZJHBH = std::move(hz);
            };
            add("HZ01", "汇总一", "", "S1", "");
            add("001001", "单位一", "U1", "", "S1");
            add("", "计划P1", "U1", "P1", "S1");
        });
        service.Answer<TYKJHUpdateJob>(jm_ykjh_Update, [](TYKJHUpdateJob&) {});
    }
};

// Opens the audit screen, tries to pass the plan of a single unit, then returns the summary itself
// and looks at what reached the service.
TEST(SummaryAudit, OnlyASummaryPlanIsPassedOrReturned) {
    SummaryFixture f;
    f.service.AnswerCall<TK8HZSH_SHZT>([](TK8HZSH_SHZT&) {});
    auto& frame = f.Open<TK8FrmYKJHHZSH>();
    EXPECT_EQ(frame.Caption(), "汇总计划审核");
    // The list job was sent while the frame opened, so its filter shows how the audit screen sets
    // itself apart from the reject screen: IsSH is set here, IsBH there.
    const auto& list = f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH).Data;
    EXPECT_TRUE(list.IsSH);
    EXPECT_FALSE(list.IsBH);
    EXPECT_EQ(list.JHZTs, "01");
    EXPECT_EQ(frame.ShownPlan(), "S1");
    ASSERT_TRUE(Enabled(frame, "审核通过"));
    frame.Select("tv1", "单位一");
    EXPECT_EQ(frame.ShownPlan(), "P1");
    EXPECT_FALSE(frame.GridLogic().KzsCanEdit);
    EXPECT_FALSE(Enabled(frame, "审核通过"));
    EXPECT_FALSE(Enabled(frame, "退回"));
    // AuditBill is called directly because the action is disabled at this point. That reaches the
    // handler's own check of the selected plan, which must hold without the help of the button
    // state.
    f.session.User().ExpectHint("请选择汇总用款计划");
    frame.AuditBill();
    f.session.User().Verify();
    frame.Select("tv1", "汇总一");
    // The expectations are queued in the order the screen meets them: the question, the dialog
    // that takes the reason, then the closing hint. They must be set before Execute, which runs
    // through all of them before it returns.
    f.session.User()
        .ExpectAsk("确实要退回当前用款计划吗？", true)
        .ExpectModalFrame(HZJHBackFrameID,
                          [](TQELClientBaseFrame& d) {
                              d.SetValue("K8Memo1", "金额有误");
                              d.Execute("K8Button_Ok");
                          })
        .ExpectHint("计划已退回。");
    frame.Execute("退回");
    f.session.User().Verify();
    // A count of one also proves that the earlier AuditBill on the unit's plan sent no call.
    const auto sent = f.service.SentCalls<TK8HZSH_SHZT>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].JHZYBH, "S1");
    EXPECT_EQ(sent[0].FSZT, "04");
    EXPECT_EQ(sent[0].Reason, "金额有误");
}

TEST(SummaryAudit, FailedPassIsAWarningAndReloads) {
    SummaryFixture f;
    f.service.FailCall<TK8HZSH_SHZT>("计划已被修改");
    auto& frame = f.Open<TK8FrmYKJHHZSH>();
    // Opening has already loaded the list, so the count is taken here and compared as a difference
    // after the failed call.
    const int lists = f.service.Calls<TYKJHTreeJob>();
    f.session.User().ExpectAsk("确实要审核通过当前用款计划吗？", true).ExpectWarning("计划已被修改");
    frame.Execute("审核通过");
    f.session.User().Verify();
    // One more list job than before means the tree was loaded again after the warning, so the user
    // sees the plan as the service now has it.
    EXPECT_EQ(f.service.Calls<TYKJHTreeJob>(), lists + 1);
}

// Which control amounts the summary reject lets the user type.
TEST(SummaryReject, EditabilityOfControlAmounts) {
    // A null lsbhzt stands for no JZZF_YKJHZY row at all, which differs from a row holding some
    // other value. The last two cases show that a unit's amounts are locked both by the value 03
    // and by the missing row.
    struct Case { const char* name; const char* node; std::string state; const char* lsbhzt; bool editable; };
    const Case cases[] = {
        {"summary reported", "汇总一", "04", "01", true},
        {"summary approved", "汇总一", "02", "01", false},
        {"unit, summary open", "单位一", "04", "01", true},
        {"unit, summary temporarily rejected", "单位一", "04", "03", false},
        {"unit, summary row missing", "单位一", "04", nullptr, false},
    };
    for (const auto& c : cases) {
        // A new fixture per case gives an empty table, so the row with RwID 1 can be inserted
        // again and no state carries over.
        SummaryFixture f;
        f.plans["S1"].JHZT = c.state;
        if (c.lsbhzt)
            f.session.Database()->Execute("insert into JZZF_YKJHZY (RwID, JHZYBH, LSBHZT_DM) values (1, 'S1', ?)",
                                          {std::string(c.lsbhzt)});
        auto& frame = f.Open<TK8FrmYKJHHZBH>();
        // The summary is already shown after opening, so the unit cases alone need a selection.
        // For a unit, S1 must still be the plan whose state and LSBHZT_DM decide, since P1 gets no
        // setup here.
        if (std::string(c.node) == "单位一") frame.Select("tv1", c.node);
        EXPECT_EQ(frame.GridLogic().KzsCanEdit, c.editable) << c.name;
        EXPECT_FALSE(frame.GridLogic().SbsCanEdit) << c.name;
    }
}

// The same two actions are checked twice, first with HZBHZT at 03 and then with it cleared, while
// the other plan values stay at their defaults.
TEST(SummaryReject, ListAndActionStates) {
    SummaryFixture f;
    f.plans["S1"].HZBHZT = "03";
    auto& frame = f.Open<TK8FrmYKJHHZBH>();
    EXPECT_EQ(frame.Caption(), "计划汇总驳回");
    const auto& list = f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH).Data;
    EXPECT_FALSE(list.IsSH);
    EXPECT_TRUE(list.IsBH);
    // The value carries the inner quotes but not the outer pair, so it fits between two quotes of
    // a list condition: '02','03'. The audit screen's single 01 fits the same place.
    EXPECT_EQ(list.JHZTs, "02','03");
    EXPECT_FALSE(Enabled(frame, "驳回"));
    EXPECT_FALSE(Enabled(frame, "转核定上报"));
    f.plans["S1"].HZBHZT = "";
    // Changing the fixture's plan does not by itself reach the open frame. Moving to the unit and
    // back makes the frame take up S1 again with the cleared HZBHZT.
    frame.Select("tv1", "单位一");
    frame.Select("tv1", "汇总一");
    EXPECT_TRUE(Enabled(frame, "驳回"));
    EXPECT_TRUE(Enabled(frame, "转核定上报"));
}

TEST(SummaryReject, RejectAsksTheServiceOnlyWhenTheCheckApplies) {
    // The two flags span three paths: no check and one reject, a failed check and no reject, a
    // passed check and one reject. With state 04 it is HZBHZT 03 that brings the check in; with
    // state 03 it is ZT1 01.
    struct Case { const char* name; std::string state, zt1, hzbhzt; bool checks; bool checkPasses; };
    const Case cases[] = {
        {"plain reported summary", "04", "", "", false, false},
        {"rejected by control amounts, check fails", "03", "01", "", true, false},
        {"sent back by a summary reject, check passes", "04", "", "03", true, true},
    };
    for (const auto& c : cases) {
        SummaryFixture f;
        f.plans["S1"].JHZT = c.state;
        f.plans["S1"].ZT1 = c.zt1;
        f.plans["S1"].HZBHZT = c.hzbhzt;
        // The handler holds c by reference, which works because the service belongs to f and f
        // ends before the loop moves to the next case.
        f.service.Answer<TYKJHJob>(jm_YKJH_CheckCanHZBH, [&c](TYKJHJob& job) {
            job.Data.IsSucceed = c.checkPasses;
            job.Data.ErrMsg = "下级计划已修改";
        });
        f.service.Answer<TYKJHJob>(jm_YKJH_YKJHHZBH, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
        auto& frame = f.Open<TK8FrmYKJHHZBH>();
        if (c.checks && !c.checkPasses)
            f.session.User().ExpectWarning("下级计划已修改");
        else
            f.session.User().ExpectAsk("确实要驳回当前用款计划吗？", true).ExpectHint("用款计划驳回成功。");
        frame.AuditReject();
        f.session.User().Verify();
        // Both requests are TYKJHJob, so they are counted by method number. For the failing case
        // this gives 1 check and 0 rejects; for the plain case 0 and 1.
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_CheckCanHZBH), c.checks ? 1 : 0) << c.name;
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_YKJHHZBH), c.checks && !c.checkPasses ? 0 : 1) << c.name;
    }
}

TEST(SummaryReject, HandOverRefusedForASummaryRejectedAbove) {
    SummaryFixture f;
    f.plans["S1"].SJBH_BZ = "Y";
    // HasUnaudited is answered with false so that unaudited plans cannot be the ground for
    // refusal, which leaves SJBH_BZ to produce the hint.
    f.service.AnswerCall<TK8HZBH_JHZT>([](TK8HZBH_JHZT& r) { r.HasUnaudited = false; });
    auto& frame = f.Open<TK8FrmYKJHHZBH>();
    f.session.User().ExpectHint("上级汇总驳回的用款计划，不能转核定上报。");
    frame.Execute("转核定上报");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_CXHZ), 0);
}

TEST(SummaryReject, UndoSummaryRules) {
    // A null hint marks the case where the undo goes through. The first case is stopped by JHZT 04
    // although FSZT is 01, the second by FSZT 03 although JHZT is 01, so each value refuses on its
    // own.
    struct Case { std::string state, fszt; const char* hint; };
    const Case cases[] = {{"04", "01", "您的用款计划已经上报,不能撤消汇总！"},
                          {"01", "03", "您的用款计划已经审核通过,不能撤消汇总！"},
                          {"01", "01", nullptr}};
    for (const auto& c : cases) {
        SummaryFixture f;
        f.plans["S1"].JHZT = c.state;
        f.plans["S1"].FSZT = c.fszt;
        f.service.AnswerCall<TK8HDSB_CXHZ>([](TK8HDSB_CXHZ&) {});
        auto& frame = f.Open<TK8FrmYKJHHZBH>();
        if (c.hint)
            f.session.User().ExpectHint(c.hint);
        else
            f.session.User().ExpectAsk("确实要撤消汇总当前用款计划吗？", true);
        // CXHZ is called as a method, so the rules tested are those inside it and not the enabled
        // state of an action.
        frame.CXHZ();
        f.session.User().Verify();
        // A refused undo must end before the service call; the allowed one sends exactly one after
        // the question is confirmed.
        EXPECT_EQ(f.service.SentCalls<TK8HDSB_CXHZ>().size(), c.hint ? 0u : 1u);
    }
}

TEST(SummaryReject, PassingProgressCheckSendsTheAudit) {
    SummaryFixture f;
    f.service.Answer<TYKJHJob>(jm_YKJH_Audit, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
    auto& frame = f.Open<TK8FrmYKJHHZBH>();
    // The plan keeps to the progress: the report says so and answers OK.
    f.session.User().ExpectHint("用款计划符合上报进度！");
    // No question is expected here: once the progress hint is answered, the audit job goes out
    // directly, and its plan number is checked below.
    frame.AuditBill();
    f.session.User().Verify();
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_Audit).Data.JHZYBH, "S1");
}

}  // namespace

}  // namespace test_plan_summary
