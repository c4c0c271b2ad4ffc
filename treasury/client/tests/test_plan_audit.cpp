// The audit and summary screen of unit plans with the fake treasury service
// and the scripted user: the condition lists, approve, reject with the
// position rule (and its undoing when the update fails), the summary with
// the run-time unit list, and the hand-over of a returned summary plan.
#include <gtest/gtest.h>

#include "K8_Frame_HZJHName.h"
#include "K8_Frame_YKJHEdit.h"
#include "K8_Frame_YKJHSHHZ.h"
#include "plan_screen_fixture.h"
#include "platform/core/errors.h"

namespace test_plan_audit {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using plantest::PlanScreenFixture;
using plantest::PlanSetup;

namespace {

// UpdateActions runs before the look-up because the enabled state is recomputed from the plan
// shown at that moment. An unknown caption throws, since otherwise a mistyped name could pass as a
// disabled action in the EXPECT_FALSE checks.
bool Enabled(TQELClientBaseFrame& frame, const char* action) {
    frame.UpdateActions();
    TAction* a = frame.FindAction(action);
    if (!a) throw std::logic_error(std::string("no action ") + action);
    return a->Enabled();
}

// The audit screen's service: one combination of conditions (plan type 101,
// and the returned view "_101" when returned is set), units U1 and U2 with
// plans P1 and P2, and in the returned view the summary plan S1 holding U1.
struct AuditFixture : PlanScreenFixture {
    // Read by the condition handler when a request arrives, not when the fixture is built, so a
    // test sets it after construction but before Open.
    bool returned = false;
    // Also read at request time. "01" is answered as 正计划 and any other value as 负计划, so the code
    // and its name cannot disagree.
    std::string nature = "01";
    explicit AuditFixture(int orgLevel = 2) : PlanScreenFixture(orgLevel) {
        auto& db = *session.Database();
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName("JZZF_XVYKJH")));
        // The name equals the one the tree handler below gives U2. The level column is quoted
        // because LEVEL is a keyword in Oracle SQL.
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (3, '001002', '单位二', -3)");
        plans["P2"] = PlanSetup{};
        // The handler captures this, so it sees the flags as they stand at the request. State "01"
        // is offered in every case; "03" is added on top for the returned view, which differs from
        // the ordinary one in its state alone.
        service.Answer<TYKJHFilterJob>(jm_YKJH_LoadFilterInfo, [this](TYKJHFilterJob& job) {
            auto add = [&](const char* state) {
                auto& it = job.Add<TYKJHFilterItem>();
                // Filled by position, so the order must follow the fields of the item's Data: each
                // code is followed by its name, and the state comes last.
                it.Data = {nature, nature == "01" ? "正计划" : "负计划", "01", "正式上报", "101", "月度计划", 0, state};
            };
            add("01");
            if (returned) add("03");
        });
        // Answers from the state in the request alone, which lets one handler serve both views and
        // lets a test switch views on an open screen.
        service.Answer<TYKJHTreeJob>(jm_YKJHTree_LoadSHHZYKJH, [](TYKJHTreeJob& job) {
            // The filled arguments decide the kind of node. A unit has a code and a DWBH but no
            // plan number, a plan has a plan number and an empty code, and a summary plan has a
            // code and a plan number but no DWBH.
            auto add = [&](std::string code, std::string name, std::string dwbh, std::string plan, std::string hz) {
                auto& it = job.Add<TYKJHTreeNodeItem>();
                it.Data.StdCode = std::move(code);
                it.Data.StdName = std::move(name);
                it.Data.DWBH = std::move(dwbh);
                it.Data.JHZYBH = std::move(plan);
                it.Data.HZJHBH = std::move(hz);
            };
            // In the returned view U1 and P1 carry S1 in HZJHBH, which ties them to the summary
            // plan. The early return keeps the ordinary list out of this answer.
            if (job.Data.JHZTs == "03") {
                add("001", "汇总计划一", "", "S1", "");
                add("001001", "单位一", "U1", "", "S1");
                add("", "计划P1", "U1", "P1", "S1");
                return;
            }
            // With HZJHBH empty, a plan is tied to its unit by DWBH: P1 to U1 and P2 to U2.
            add("001001", "单位一", "U1", "", "");
            add("001002", "单位二", "U2", "", "");
            add("", "计划P1", "U1", "P1", "");
            add("", "计划P2", "U2", "P2", "");
        });
        // The empty handler accepts the update and changes nothing. Whatever a test later finds
        // altered in the database was therefore written by the screen, not by the fake service.
        service.Answer<TYKJHUpdateJob>(jm_ykjh_Update, [](TYKJHUpdateJob&) {});
    }
    // The base class must be named here: this Open hides the base template of the same name, so an
    // unqualified call would not find it.
    TK8FrmYKJHSHHZ& Open() { return PlanScreenFixture::Open<TK8FrmYKJHSHHZ>(); }
    // The columns an update job set, as "name=value".
    std::vector<std::string> Updates() {
        // Looks at the last update job alone and keeps the order of its columns, so comparing the
        // result checks the set of columns, their values and their order.
        std::vector<std::string> out;
        for (const auto& u : service.LastSent<TYKJHUpdateJob>(jm_ykjh_Update).Data.Updates)
            out.push_back(u.FieldName + "=" + u.Value.AsString());
        return out;
    }
    // Queues the answer to the reason dialog, so it has to be called before the action that opens
    // it. Both arguments are captured by value because the script runs after this function has
    // returned.
    void AnswerReason(bool byControl, std::string reason) {
        session.User().ExpectModalFrame(HZJHBackFrameID, [byControl, reason](TQELClientBaseFrame& d) {
            d.Execute(byControl ? "K8RBkzs" : "K8RBwtj");
            d.SetValue("K8Memo1", reason);
            d.Execute("K8Button_Ok");
        });
    }
};

TEST(PlanAudit, OpensOnTheFirstUnitWithTheConditionsOfTheList) {
    AuditFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.Caption(), "计划审核汇总");
    const auto& list = f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadSHHZYKJH).Data;
    // TreeText1 takes the plan type, TreeText2 the nature and TreeText3 the report type. The last
    // two are both "01" here, so a swap would go unseen; MonthListOfNegativePlans tells them apart
    // with nature "02".
    EXPECT_EQ(list.TreeText1, "101");
    EXPECT_EQ(list.TreeText2, "01");
    EXPECT_EQ(list.TreeText3, "01");
    EXPECT_EQ(list.JHZTs, "01");
    EXPECT_EQ(list.ZJXZ, "11");
    EXPECT_EQ(frame.ShownPlan(), "P1");
    EXPECT_FALSE(frame.ReturnedView());
    // The code is what stands between the leading underscore and the bar. A text without either
    // gives an empty string and not the text itself, as the next check shows.
    EXPECT_EQ(TK8FrmYKJHSHHZ::GetBMFromStr("_101|月度计划"), "101");
    EXPECT_EQ(TK8FrmYKJHSHHZ::GetBMFromStr("101"), "");
    f.session.User().Verify();
}

// State "02" blocks both setting control amounts and a second approval, yet leaves the summary
// available, because summaries are built from approved plans.
TEST(PlanAudit, ApprovedPlanIsNotApprovedAgain) {
    AuditFixture f;
    f.plans["P1"].JHZT = "02";
    auto& frame = f.Open();
    EXPECT_FALSE(Enabled(frame, "置控制数"));
    EXPECT_FALSE(Enabled(frame, "审核通过"));
    EXPECT_TRUE(Enabled(frame, "汇总"));
    f.session.User().ExpectHint("用款计划已经审核通过。");
    // Called directly because the action is disabled. The method has to make its own check, give
    // the hint and send no update.
    frame.AuditOk();
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHUpdateJob>(), 0);
}

// Walks one plan through the whole path: approval refused while the amounts differ, control
// amounts set, amounts made equal, approval granted. The state is set before Open so that the
// first load already shows it.
TEST(PlanAudit, ApproveNeedsEqualAmountsAndSetsTheState) {
    AuditFixture f;
    f.plans["P1"].JHZT = "04";
    auto& frame = f.Open();
    ASSERT_TRUE(Enabled(frame, "审核通过"));
    // No question is queued before this hint: the amounts are compared before the user is asked to
    // confirm.
    f.session.User().ExpectHint("控制数与上报数不一致，不能审核通过。");
    frame.Execute("审核通过");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHUpdateJob>(), 0);
    f.session.User().ExpectHint("设置控制数成功。");
    frame.Execute("置控制数");
    // Setting control amounts goes through the ordinary plan save, and the modify type ymtKzs is
    // what marks it as such.
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_Save).Data.ModifyType, ymtKzs);
    // This changes the fake service's plan behind the screen's back. The screen still holds the
    // old figures until RefreshYKJH loads the plan again, and without that the approval would be
    // refused as before.
    f.plans["P1"].Rows[0].kz[0] = f.plans["P1"].Rows[0].kz[1] = f.plans["P1"].Rows[0].kz[2] = 100;
    frame.RefreshYKJH(false, true);
    f.session.User().ExpectAsk("确实要审核通过当前用款计划吗？", true).ExpectHint("用款计划审核通过。");
    frame.Execute("审核通过");
    f.session.User().Verify();
    // Approval writes the state column and nothing else; the exact comparison would also catch an
    // extra column.
    EXPECT_EQ(f.Updates(), (std::vector<std::string>{"JHZT_DM=02"}));
}

// Both refusals come after the reason dialog has been answered by control amounts, and before any
// confirming question. The first case has no ZKZS_BZ mark at all; the second has the mark but
// figures equal to the reported ones.
TEST(PlanAudit, RejectByControlAmountsIsRefusedWithoutThemOrWhenEqual) {
    struct Case { const char* name; std::string zkzs; double kz; const char* hint; };
    const Case cases[] = {
        {"no control amounts", "", 0, "计划未置控制数，不能驳回。"},
        {"equal amounts", "Y", 100, "控制数与上报数一致，不能驳回。"},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps the call count at zero from the start, so the check
        // on update jobs cannot be disturbed by the case before.
        AuditFixture f;
        f.plans["P1"].JHZT = "04";
        f.plans["P1"].ZKZS_BZ = c.zkzs;
        for (double& k : f.plans["P1"].Rows[0].kz) k = c.kz;
        auto& frame = f.Open();
        f.AnswerReason(true, "超出");
        f.session.User().ExpectHint(c.hint);
        frame.Execute("驳回");
        f.session.User().Verify();
        EXPECT_EQ(f.service.Calls<TYKJHUpdateJob>(), 0) << c.name;
    }
}

// Reject moves the plan and the plans summarized into it one position back.
TEST(PlanAudit, RejectWritesThePositionRule) {
    // One position is used for the plan and for its summarized plan C1; now is what both must hold
    // after the reject.
    struct Case { const char* old; const char* now; bool byControl; };
    // The step back is one: "03" becomes "02" and "01" becomes "00". Positions are two-digit
    // texts, so the leading zero has to survive the subtraction.
    const Case cases[] = {{"03", "02", false}, {"01", "00", true}};
    for (const auto& c : cases) {
        AuditFixture f;
        f.plans["P1"].JHZT = "04";
        f.plans["P1"].JHWZ = c.old;
        f.plans["P1"].ZKZS_BZ = "Y";
        // A figure of 50 keeps the plan out of the equal-amounts case, which is refused when every
        // entry is 100.
        f.plans["P1"].Rows[0].kz[0] = 50;
        // C1 is summarized into P1 and must move with it. C2 belongs to another plan, X, and is
        // there to show that the change does not spread beyond P1.
        f.session.Database()->Execute(
            "insert into JZZF_YKJHZY (RwID, JHZYBH, HZJHBH, JHWZ_DM) values (1, 'C1', 'P1', ?), (2, 'C2', 'X', '05')",
            {std::string(c.old)});
        auto& frame = f.Open();
        f.AnswerReason(c.byControl, "请调整");
        // The order is reason dialog, confirming question, success hint. Nothing may be written
        // before the question is answered with yes.
        f.session.User().ExpectAsk("确实要驳回当前用款计划吗？", true).ExpectHint("用款计划驳回成功。");
        frame.Execute("驳回");
        f.session.User().Verify();
        // ZT1 records the kind of reject, "01" by control amounts and "02" unconditional. The
        // plan's own position travels in this job together with the state and the reason.
        EXPECT_EQ(f.Updates(), (std::vector<std::string>{"JHZT_DM=03", "BHYY=请调整",
                                                         std::string("ZT1=") + (c.byControl ? "01" : "02"),
                                                         "FSZT_DM=01", std::string("JHWZ_DM=") + c.now}));
        // The fake update does nothing, so the new position of C1 can only come from the screen
        // writing to the database itself.
        EXPECT_EQ(f.session.Database()->QueryValue("select JHWZ_DM from JZZF_YKJHZY where JHZYBH = 'C1'").AsString(),
                  c.now);
        EXPECT_EQ(f.session.Database()->QueryValue("select JHWZ_DM from JZZF_YKJHZY where JHZYBH = 'C2'").AsString(),
                  "05");
        if (!c.byControl) {
            // Unconditional: every control amount was cleared and saved first.
            const auto& saved = f.service.LastSent<TYKJHJob>(jm_YKJH_Save).Data;
            EXPECT_EQ(saved.ModifyType, ymtKzs);
            // Without this check the loop below would pass on an empty list and prove nothing.
            ASSERT_FALSE(saved.ModifiedMxs.empty());
            for (const auto& m : saved.ModifiedMxs) EXPECT_EQ(m.KZS, 0) << m.MXBH;
        } else {
            // A reject by control amounts keeps them, since they are the ground for the reject, so
            // no plan save is sent.
            EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Save), 0);
        }
    }
}

// The positions of the summarized plans are written apart from the update job, so a failed job
// must be followed by putting them back. Each row needs its own old value: C1 had "03" and C2 had
// none.
TEST(PlanAudit, FailingRejectUpdateRestoresThePositions) {
    AuditFixture f;
    f.plans["P1"].JHZT = "04";
    f.session.Database()->Execute(
        "insert into JZZF_YKJHZY (RwID, JHZYBH, HZJHBH, JHWZ_DM) values (1, 'C1', 'P1', '03'), (2, 'C2', 'P1', null)");
    // Registered after the fixture's empty answer for the same method, so this failure has to
    // replace it.
    f.service.Fail<TYKJHUpdateJob>(jm_ykjh_Update, "数据库忙");
    auto& frame = f.Open();
    f.AnswerReason(false, "请调整");
    f.session.User().ExpectAsk("确实要驳回当前用款计划吗？", true).ExpectMessage("用款计划驳回失败：数据库忙");
    frame.Execute("驳回");
    f.session.User().Verify();
    EXPECT_EQ(f.session.Database()->QueryValue("select JHWZ_DM from JZZF_YKJHZY where JHZYBH = 'C1'").AsString(), "03");
    // Null must come back as null; an empty text or a computed position would not be the old
    // state.
    EXPECT_TRUE(f.session.Database()->QueryValue("select JHWZ_DM from JZZF_YKJHZY where JHZYBH = 'C2'").IsNull());
}

TEST(PlanAudit, SummaryAsksAgainWhileNoUnitIsTicked) {
    AuditFixture f;
    f.plans["P1"].JHZT = "02";
    // Both rows match the conditions the list was opened with and differ in the state: P1 is "02",
    // P2 is "01". That difference alone decides which unit is offered.
    f.session.Database()->Execute(
        "insert into JZZF_YKJHZY (RwID, JHZYBH, DWBH, ND, JHXZ_DM, JHLX_DM, SBLX_DM, ZJXZ_DM, JHZT_DM) values "
        "(1, 'P1', 'U1', '2026', '01', '101', '01', '11', '02'), (2, 'P2', 'U2', '2026', '01', '101', '01', '11', '01')");
    // The service proposes a name, but the user types another one below, and the typed name is the
    // one that must be sent.
    f.service.Answer<TYKJHJob>(jm_YKJH_GetYKJHName, [](TYKJHJob& job) { job.Data.JHMC = "2026年1月汇总"; });
    f.service.Answer<TYKJHJob>(jm_YKJH_HZ, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
    auto& frame = f.Open();
    std::vector<std::string> offered;
    int shown = 0;
    // Captures by reference, which works because the form is shown while this test function is
    // still running. The offered list is cleared first so that a repeated showing would not add
    // the same units twice.
    auto tickNothing = [&](TForm& form) {
        ++shown;
        auto& list = dynamic_cast<TListBox&>(*form.FindControl("clbUnits"));
        offered.clear();
        for (const auto& i : list.Items) offered.push_back(i.Text);
        form.Execute("确定");
    };
    // The script runs in this order: no unit ticked, hint, the same form again with one unit
    // ticked, then the name dialog. The hint about the empty name is raised while that dialog is
    // open, yet it is queued after it, because the dialog's own opening comes first.
    f.session.User()
        .ExpectModalForm("请选择需要进行汇总的单位", tickNothing)
        .ExpectHint("请选择需要进行汇总的单位")
        .ExpectModalForm("请选择需要进行汇总的单位",
                         [&](TForm& form) {
                             ++shown;
                             auto& list = dynamic_cast<TListBox&>(*form.FindControl("clbUnits"));
                             list.UserCheck("单位一");
                             form.Execute("确定");
                         })
        .ExpectModalFrame(HZJHNameFrameID,
                          [](TQELClientBaseFrame& d) {
                              EXPECT_EQ(d.Caption(), "请输入汇总计划名称");
                              d.SetValue("lbeHZJHName", "");
                              d.Execute("K8Button_Ok");
                              d.SetValue("lbeHZJHName", "一月汇总");
                              d.Execute("K8Button_Ok");
                          })
        .ExpectHint("请输入计划名称")
        .ExpectHint("计划已成功汇总！");
    frame.Execute("汇总");
    f.session.User().Verify();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(offered, (std::vector<std::string>{"单位一"}));  // unit two has no approved plan
    const auto& sent = f.service.LastSent<TYKJHJob>(jm_YKJH_HZ).Data;
    // The unit numbers are sent as a quoted list, ready for an SQL condition; one ticked unit
    // gives 'U1' with its quotes.
    EXPECT_EQ(sent.DWBHs, "'U1'");
    EXPECT_EQ(sent.JHMC, "一月汇总");
    EXPECT_EQ(sent.JHLXName, "月度计划");
    EXPECT_EQ(sent.ND, 2026);
}

// Asking the service for a name is the first step after the unit form, so a count of zero there
// shows that cancelling stops the whole summary.
TEST(PlanAudit, SummaryCancelledSendsNothing) {
    AuditFixture f;
    f.plans["P1"].JHZT = "02";
    f.session.Database()->Execute(
        "insert into JZZF_YKJHZY (RwID, JHZYBH, DWBH, ND, JHXZ_DM, JHLX_DM, SBLX_DM, ZJXZ_DM, JHZT_DM) values "
        "(1, 'P1', 'U1', '2026', '01', '101', '01', '11', '02')");
    auto& frame = f.Open();
    f.session.User().ExpectModalForm("请选择需要进行汇总的单位", [](TForm& form) { form.Execute("取消"); });
    frame.Execute("汇总");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_GetYKJHName), 0);
}

TEST(PlanAudit, ReturnedViewHandsTheSummaryOver) {
    AuditFixture f;
    f.returned = true;
    // The constructor adds P2 only, so the summary plan named by the returned tree has to be added
    // before it can be shown.
    f.plans["S1"] = PlanSetup{};
    f.service.AnswerCall<TK8HZBH_JHZT>([](TK8HZBH_JHZT& r) { r.HasUnaudited = false; });
    f.service.Answer<TYKJHJob>(jm_YKJH_CXHZ, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
    auto& frame = f.Open();
    // The leading underscore in the entry is what switches the screen to the returned view and
    // makes it ask for state "03".
    frame.Select("lcbJHLX", "_101|月度计划");
    EXPECT_TRUE(frame.ReturnedView());
    EXPECT_EQ(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadSHHZYKJH).Data.JHZTs, "03");
    EXPECT_EQ(frame.ShownPlan(), "P1");  // the first unit of the summary plan
    // Hand-over belongs to the summary plan. While a unit's plan such as P1 is shown the action
    // stays disabled, and selecting S1 enables it.
    EXPECT_FALSE(Enabled(frame, "转核定上报"));
    frame.Select("tv1", "汇总计划一");
    EXPECT_EQ(frame.ShownPlan(), "S1");
    ASSERT_TRUE(Enabled(frame, "转核定上报"));
    EXPECT_FALSE(Enabled(frame, "汇总"));
    f.session.User().ExpectAsk("确实要将当前用款计划转核定上报吗？", true).ExpectHint("请进入核定上报功能查看计划。");
    frame.Execute("转核定上报");
    f.session.User().Verify();
    // The hand-over takes two requests: the service's own job for S1, then an update that sets
    // LSBHZT_DM alone.
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_CXHZ).Data.JHZYBH, "S1");
    EXPECT_EQ(f.Updates(), (std::vector<std::string>{"LSBHZT_DM=01"}));
}

// Set up like the hand-over test above, with the unaudited answer turned round. The action can
// still be pressed; the refusal comes after the service is asked and before the confirming
// question.
TEST(PlanAudit, HandOverRefusedWhileDetailPlansAreUnaudited) {
    AuditFixture f;
    f.returned = true;
    f.plans["S1"] = PlanSetup{};
    f.service.AnswerCall<TK8HZBH_JHZT>([](TK8HZBH_JHZT& r) { r.HasUnaudited = true; });
    auto& frame = f.Open();
    frame.Select("lcbJHLX", "_101|月度计划");
    frame.Select("tv1", "汇总计划一");
    f.session.User().ExpectHint("还有未审核通过的明细计划，不能转核定上报");
    frame.Execute("转核定上报");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_CXHZ), 0);
}

// Negative plans: the month list holds the months with a negative reported
// amount of plans in state 02 or 04; the list is asked for the first month.
TEST(PlanAudit, MonthListOfNegativePlans) {
    AuditFixture f;
    // Must be set before Open, since the conditions are requested while the screen opens.
    f.nature = "02";
    auto& db = *f.session.Database();
    // N1 and N3 are in the accepted states "04" and "02". N2 is in "01", so its negative amount
    // must not bring a month into the list.
    db.Execute("insert into JZZF_YKJHZY (RwID, JHZYBH, JHXZ_DM, SBLX_DM, JHLX_DM, ZJXZ_DM, JHZT_DM) values "
               "(1, 'N1', '02', '01', '101', '11', '04'), (2, 'N2', '02', '01', '101', '11', '01'), "
               "(3, 'N3', '02', '01', '101', '11', '02')");
    // Month 3 comes from N1 with -10 and month 7 from N3 with -1. Month 4 falls out because its
    // amount is positive, and month 5 because of the state of N2. That leaves 3 and 7.
    db.Execute("insert into JZZF_XVYKJH (RwID, JHZYBH, YF, SBJE) values (1, 'N1', 3, -10), (2, 'N1', 4, 10), "
               "(3, 'N2', 5, -10), (4, 'N3', 7, -1)");
    auto& frame = f.Open();
    auto& months = dynamic_cast<TComboBox&>(*frame.FindControl("lcbYF"));
    EXPECT_TRUE(months.Enabled());
    std::vector<std::string> texts;
    for (const auto& i : months.ItemList()) texts.push_back(i.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadSHHZYKJH).Data.TreeInt1, 3);
    EXPECT_EQ(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadSHHZYKJH).Data.TreeText2, "02");
}

TEST(PlanAudit, NotReportedQueryOnlyForPositivePlans) {
    AuditFixture f;
    auto& frame = f.Open();
    // The nature stays "01", a positive plan. The script closes the dialog at once, so what is
    // tested is that the action opens it.
    f.session.User().ExpectModalFrame(0x13220013, [](TQELClientBaseFrame& d) { d.CloseParentForm(true); });
    frame.Execute("未上报查询");
    f.session.User().Verify();
}

}  // namespace

}  // namespace test_plan_audit
