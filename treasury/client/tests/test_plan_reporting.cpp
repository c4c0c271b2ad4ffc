// Approval reporting of summary plans and its report-failure choice dialog,
// with the fake treasury service and the scripted user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "K8_Frame_HDSBActOptions.h"
#include "K8_Frame_HZJHName.h"
#include "K8_Frame_YKJHEdit.h"
#include "K8_Frame_YKJHHDSB.h"
#include "K8_job_DataExport.h"
#include "K8_job_ZFXM.h"
#include "plan_screen_fixture.h"
#include "platform/core/errors.h"

namespace test_plan_reporting {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using plantest::PlanScreenFixture;
using plantest::PlanSetup;
namespace fs = std::filesystem;

namespace {

// Runs the reporting screen for summary plans, its failure dialog and the name dialog without a
// server or a person. ReportingFixture gives the fake service its answers and keeps plan states in
// a map, so a report or an undo can be read back there. Most tests open the frame, script the
// questions, dialogs and hints, start an action and then call Verify. Scripting must come before
// the action, because the dialogs are answered while it runs. The remaining checks count or
// inspect the jobs sent.
bool Enabled(TQELClientBaseFrame& frame, const char* action) {
    // Brings the enabled states up to date first; they would otherwise reflect the screen before
    // the last selection.
    frame.UpdateActions();
    TAction* a = frame.FindAction(action);
    // An unknown action name throws, so a misspelling cannot pass as a disabled action.
    if (!a) throw std::logic_error(std::string("no action ") + action);
    return a->Enabled();
}

// Summary plan S1 "HZ01 汇总一" with the units U1 (plan P1) and U2 (plan P2).
struct ReportingFixture : PlanScreenFixture {
    // The tax edition is switched on by one application setting; without it the settings stay
    // empty. Unit level 2 is the default, and one test passes 1 for the top unit.
    explicit ReportingFixture(bool taxEdition, int orgLevel = 2)
        : PlanScreenFixture(orgLevel, false,
                            taxEdition ? TAppSettings{{"AppVer_QVJZZF", "1"}} : TAppSettings{}) {
        plans["S1"] = PlanSetup{};
        plans["P2"] = PlanSetup{};
        // Answers the tree request with one summary plan, two units and two unit plans. The last
        // value of a row names the summary plan it belongs to and is empty for S1 itself. The unit
        // rows have no plan id, which the refusal test relies on when it selects 单位一.
        service.Answer<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH, [](TYKJHTreeJob& job) {
            job.Data.TreeText4 = "汇总计划";
            auto add = [&](std::string code, std::string name, std::string dwbh, std::string plan, std::string hz) {
                auto& it = job.Add<TYKJHTreeNodeItem>();
                it.Data = {std::move(code), std::move(name), std::move(dwbh), "", std::move(plan), std::move(hz)};
            };
            add("HZ01", "汇总一", "", "S1", "");
            add("001001", "单位一", "U1", "", "S1");
            add("001002", "单位二", "U2", "", "S1");
            add("", "计划P1", "U1", "P1", "S1");
            add("", "计划P2", "U2", "P2", "S1");
        });
        // The fake report sets the plan's state to 04, and the undo below sets it back to 01.
        // Tests can so tell a standing report from one taken back. The lambdas hold this, so the
        // fixture must not be moved or copied while the service may call them.
        service.Answer<TYKJHJob>(jm_YKJH_SB, [this](TYKJHJob& job) {
            plans[job.Data.JHZYBH].JHZT = "04";
            job.Data.IsSucceed = true;
        });
        service.Answer<TYKJHJob>(jm_YKJH_UnSB, [this](TYKJHJob& job) {
            plans[job.Data.JHZYBH].JHZT = "01";
            job.Data.IsSucceed = true;
        });
        // Accepts field updates without doing anything; tests look at the job that was sent.
        service.Answer<TYKJHUpdateJob>(jm_ykjh_Update, [](TYKJHUpdateJob&) {});
    }
    // Hides the base class template of the same name, hence the qualified call inside.
    TK8FrmYKJHHDSB& Open() { return PlanScreenFixture::Open<TK8FrmYKJHHDSB>(); }
};

// The tax edition's upload answers: error kinds and the user's choices.
TEST(PlanReporting, UploadAnswersAsATable) {
    // One reply of the upload job: success, error kind and the message text.
    struct Answer { bool ok; TExportErrType kind; const char* text; };
    struct Case {
        const char* name;
        std::vector<Answer> answers;  // one per upload, in order
        std::vector<const char*> choices;  // per choice dialog: "重试" or "取消"
        std::vector<const char*> hints;
        int undone;                   // report-status undos
        bool reloadedAfter;           // the tree reloaded at the end
    };
    // Three ways to end: success keeps the report, a plain refusal shows one hint and undoes it,
    // and connection, path or file errors open the choice dialog instead of a hint. Each failed
    // upload costs one undo, so retry then cancel gives 2. A cancel at the first dialog leaves the
    // tree as it is, but after a retry the tree is reloaded. The text "x" of the unknown error is
    // not what the user sees.
    const Case cases[] = {
        {"success", {{true, eetNoPlan, ""}}, {}, {"用款计划上报成功。"}, 0, true},
        {"no plan", {{false, eetNoPlan, ""}}, {}, {"没有符合上报条件的汇总计划。"}, 1, true},
        {"no columns", {{false, eetNoCol, ""}}, {}, {"没有需要导出的字段。"}, 1, true},
        {"condition not met", {{false, eetNotMatchSBCondi, "未到上报时间"}}, {}, {"未到上报时间"}, 1, true},
        {"other error", {{false, eetOtherErr, "x"}}, {}, {"发生未知错误，用款计划上报失败。"}, 1, true},
        {"no path, cancel", {{false, eetNoURLPath, "无法连接"}}, {"取消"}, {}, 1, false},
        {"network, retry then success",
         {{false, eetNetWorkConnectErr, "网络故障"}, {true, eetNoPlan, ""}},
         {"重试"},
         {"用款计划上报成功。"},
         0,  // the plan the retry reported stays reported
         true},
        {"server file error, retry then cancel",
         {{false, eetServerAnalyzeFileErr, "解析失败"}, {false, eetServerAnalyzeFileErr, "解析失败"}},
         {"重试", "取消"},
         {},
         2,
         true},
    };
    for (const auto& c : cases) {
        // A new fixture per row, so call counts and plan states do not carry over from the row
        // before.
        ReportingFixture f(true);
        size_t upload = 0;
        f.service.Answer<TDataExportJob>(jm_DataExport_Export, [&](TDataExportJob& job) {
            // Uploads beyond the list get the last answer again. Each case needs at least one
            // answer, as size() - 1 would wrap around on an empty list.
            const Answer& a = c.answers[std::min(upload++, c.answers.size() - 1)];
            job.Data.IsSucceed = a.ok;
            job.Data.ErrType = a.kind;
            job.Data.ErrMsg = a.text;
            job.Data.ExportData = "<plan/>";
        });
        auto& frame = f.Open();
        ASSERT_EQ(frame.ShownPlan(), "S1") << c.name;
        ASSERT_TRUE(Enabled(frame, "上报")) << c.name;
        // Taken after opening, which already loads the tree; only later loads count as a reload.
        const int lists = f.service.Calls<TYKJHTreeJob>();
        auto& user = f.session.User();
        user.ExpectAsk("确实要上报当前用款计划吗？", true);
        for (const char* choice : c.choices) {
            // The choice is captured by value because the lambda runs during Execute, after this
            // loop has ended.
            user.ExpectModalFrame(HDSBActOptionsFrameID, [choice](TQELClientBaseFrame& d) { d.Execute(choice); });
            // Retry starts the whole report again, including its question, so a second
            // confirmation has to be scripted. Cancel asks nothing more.
            if (std::string(choice) == "重试") user.ExpectAsk("确实要上报当前用款计划吗？", true);
        }
        for (const char* h : c.hints) user.ExpectHint(h);
        frame.Execute("上报");
        user.Verify();
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_UnSB), c.undone) << c.name;
        // Compares with the count taken after opening; the exact number of reloads is left open.
        EXPECT_EQ(f.service.Calls<TYKJHTreeJob>() > lists, c.reloadedAfter) << c.name;
        const auto& sent = f.service.LastSent<TDataExportJob>(jm_DataExport_Export).Data;
        // The export is limited to the shown summary plan, also on the last of several uploads.
        EXPECT_EQ(sent.Condition, "JHZYBH='S1'") << c.name;
        EXPECT_EQ(sent.HeadFields.size(), 29u);
        EXPECT_EQ(sent.LineFields.size(), 22u);
    }
}

TEST(PlanReporting, RetryKeepsTheReportOfTheNestedRun) {
    ReportingFixture f(true);
    int upload = 0;
    f.service.Answer<TDataExportJob>(jm_DataExport_Export, [&](TDataExportJob& job) {
        // The first upload fails and the second succeeds. The error kind stays set on both, so
        // success has to be judged by IsSucceed alone.
        job.Data.IsSucceed = ++upload > 1;
        job.Data.ErrType = eetNoURLPath;
    });
    auto& frame = f.Open();
    f.session.User()
        .ExpectAsk("确实要上报当前用款计划吗？", true)
        .ExpectModalFrame(HDSBActOptionsFrameID, [](TQELClientBaseFrame& d) { d.Execute("重试"); })
        .ExpectAsk("确实要上报当前用款计划吗？", true)
        .ExpectHint("用款计划上报成功。");
    frame.Execute("上报");
    f.session.User().Verify();
    EXPECT_EQ(f.plans["S1"].JHZT, "04");  // reported by the retry, not undone afterwards
}

TEST(PlanReporting, UploadExceptionUndoesTheReportAndShowsTheMessage) {
    ReportingFixture f(true);
    // The job itself fails here instead of answering with an error kind. The message is shown as
    // it is, without the choice dialog, and the report already made is undone once.
    f.service.Fail<TDataExportJob>(jm_DataExport_Export, "服务器无响应");
    auto& frame = f.Open();
    f.session.User().ExpectAsk("确实要上报当前用款计划吗？", true).ExpectMessage("服务器无响应");
    frame.Execute("上报");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_UnSB), 1);
    EXPECT_EQ(f.plans["S1"].JHZT, "01");
}

TEST(PlanReporting, ReportRefusals) {
    {
        ReportingFixture f(false);
        // A plan in state 04 counts as reported, so the hint comes without a question first.
        f.plans["S1"].JHZT = "04";
        auto& frame = f.Open();
        f.session.User().ExpectHint("计划已经上报，不能重复上报！");
        // Called directly rather than through the action, so the refusal tested is the method's
        // own.
        frame.SB();
        f.session.User().Verify();
    }
    {
        ReportingFixture f(false);
        f.plans["S1"].JHZT = "03";
        f.plans["S1"].ZT1 = "01";
        // Gives the first row a control amount of 10 that differs from its reported amount. The
        // check must stop before any report job is sent, as the count of 0 below shows.
        f.plans["S1"].Rows[0].kz[0] = 10;
        auto& frame = f.Open();
        f.session.User().ExpectHint("上报数与控制数不一致，不能上报。");
        frame.SB();
        f.session.User().Verify();
        EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_SB), 0);
    }
    {
        ReportingFixture f(false);
        auto& frame = f.Open();
        // A unit row is selected, not the summary plan, so there is nothing to report.
        frame.Select("tv1", "单位一");
        f.session.User().ExpectHint("请确认用款计划存在，并选择汇总用款计划。");
        frame.SB();
        f.session.User().Verify();
    }
}

TEST(PlanReporting, OtherEditionReportsWithoutUpload) {
    ReportingFixture f(false);
    auto& frame = f.Open();
    f.session.User().ExpectAsk("确实要上报当前用款计划吗？", true).ExpectHint("用款计划上报成功。");
    frame.Execute("上报");
    f.session.User().Verify();
    // Outside the tax edition the report alone is enough: no export job is sent, and the state
    // stays at 04.
    EXPECT_EQ(f.service.Calls<TDataExportJob>(), 0);
    EXPECT_EQ(f.plans["S1"].JHZT, "04");
}

TEST(PlanReporting, TopUnitOfTheFinanceEditionExportsInsteadOfReporting) {
    // Level 1 without the tax setting. The toolbar then swaps the report button for the export one
    // and offers the import of approvals.
    ReportingFixture f(false, 1);
    auto& frame = f.Open();
    EXPECT_FALSE(dynamic_cast<TToolButton&>(*frame.FindControl("tbActSB")).Visible());
    EXPECT_TRUE(dynamic_cast<TToolButton&>(*frame.FindControl("tbActSBCZ")).Visible());
    EXPECT_TRUE(frame.FindAction("批复导入")->Visible());
    EXPECT_TRUE(Enabled(frame, "上报财政"));
    EXPECT_FALSE(Enabled(frame, "批复导入"));  // page 0
    // Changing the page reloads the list with other conditions, so the request sent last shows
    // which page is active. Import is enabled on this second page, and export is disabled on the
    // third.
    frame.Select("PageControlLeft", "已上报");
    EXPECT_TRUE(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH).Data.ListMode);
    EXPECT_TRUE(Enabled(frame, "批复导入"));
    frame.Select("PageControlLeft", "已批复");
    EXPECT_EQ(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH).Data.JHZT, "05");
    EXPECT_FALSE(Enabled(frame, "上报财政"));
}

TEST(PlanReporting, AuthorityBelowSummaryCannotOpen) {
    // Uses the base fixture with level -3, since no tree or report answers are needed when the
    // frame refuses to open.
    PlanScreenFixture f(-3);
    // The fund kind is asked for first, and the authority check follows its confirmation.
    // ShowFrame then returns null, which callers have to handle.
    f.session.User().ExpectModalFrame(ZJXZCondiFrameID, [](TQELClientBaseFrame& d) { d.Execute("确定"); });
    f.session.User().ExpectMessage("没有此资金性质的核定上报用款计划权限。");
    EXPECT_EQ(GetFrameMgr().ShowFrame(nullptr, nullptr, TK8FrmYKJHHDSB::K8ClassID), nullptr);
    f.session.User().Verify();
}

TEST(PlanReporting, TurnIntoSummaryRejectionCopiesControlAmountsInTheTaxEdition) {
    ReportingFixture f(true);
    // The control amounts are changed in the database itself, so this test needs the real table
    // besides the fake service.
    f.session.Database()->ExecScript(CreateTableSql(*FindTreasuryTableByName("JZZF_XVYKJH")));
    // Row 1 belongs to S1 and must get its 70 as control amount. Row 2 belongs to another plan and
    // shows that the update stays within S1.
    f.session.Database()->Execute(
        "insert into JZZF_XVYKJH (RwID, JHZYBH, SBJE, KZJE) values (1, 'S1', 70, 0), (2, 'S9', 5, 0)");
    auto& frame = f.Open();
    f.session.User().ExpectAsk("确实要将当前计划转汇总驳回吗？", true).ExpectHint("请进入汇总驳回功能查看计划。");
    frame.Execute("转汇总驳回");
    f.session.User().Verify();
    const auto& u = f.service.LastSent<TYKJHUpdateJob>(jm_ykjh_Update).Data.Updates;
    // One field update is sent, setting LSBHZT_DM to 02. The fake service ignores it, so the
    // amounts checked below were not changed by its answer.
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].FieldName, "LSBHZT_DM");
    EXPECT_EQ(u[0].Value.AsString(), "02");
    EXPECT_EQ(f.session.Database()->QueryValue("select KZJE from JZZF_XVYKJH where RwID = 1").AsDouble(), 70);
    EXPECT_EQ(f.session.Database()->QueryValue("select KZJE from JZZF_XVYKJH where RwID = 2").AsDouble(), 0);
}

TEST(PlanReporting, HiddenSummaryDeleteAsksOkCancel) {
    ReportingFixture f(false);
    f.service.Answer<TYKJHJob>(jm_YKJH_HZSC, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
    auto& frame = f.Open();
    // Anything but OK must leave the plans alone: after Cancel no delete job is sent. The second
    // round answers OK and expects the job for S1.
    f.session.User().ExpectMessage("汇总计划删除将删除汇总计划及对应明细计划，是否确认？", mrCancel);
    frame.HZSC();
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_HZSC), 0);
    f.session.User().ExpectMessage("汇总计划删除将删除汇总计划及对应明细计划，是否确认？", mrOk);
    frame.HZSC();
    f.session.User().Verify();
    EXPECT_EQ(f.service.LastSent<TYKJHJob>(jm_YKJH_HZSC).Data.JHZYBH, "S1");
}

TEST(PlanReporting, BatchPrintAsksAgainUntilALeafIsTicked) {
    ReportingFixture f(false);
    auto& frame = f.Open();
    int shown = 0;
    // The first round confirms with nothing ticked, which gives a hint and the same form again.
    // The counter proves that the form came twice.
    f.session.User()
        .ExpectModalForm("请选择需要批量打印的明细单位",
                         [&](TForm& form) {
                             ++shown;
                             form.Execute("确定");
                         })
        .ExpectHint("请选择需要批量打印的明细单位。")
        .ExpectModalForm("请选择需要批量打印的明细单位", [&](TForm& form) {
            ++shown;
            // Ticking the summary plan ticks both units below it.
            form.Select("tvBatch", "汇总计划/HZ01 汇总一");
            form.Execute("确定");
        });
    frame.Execute("批量打印");
    f.session.User().Verify();
    EXPECT_EQ(shown, 2);
    // One print job for each of the two ticked units.
    EXPECT_EQ(f.session.Printed().Jobs().size(), 2u);
    EXPECT_EQ(frame.ShownPlan(), "S1");  // the screen keeps its plan
}

TEST(PlanReporting, RejectionReasonShowsTheStoredReasonAndKind) {
    ReportingFixture f(false);
    f.plans["S1"].JHZT = "03";
    // State 03 with ZT1 01 is a rejected plan, for which the action must be enabled.
    f.plans["S1"].ZT1 = "01";
    // The reason is read from the stored plan row, so it has to be inserted here; the plan map
    // does not supply it.
    f.session.Database()->Execute("insert into JZZF_YKJHZY (RwID, JHZYBH, BHYY) values (1, 'S1', '超出年度预算')");
    auto& frame = f.Open();
    ASSERT_TRUE(Enabled(frame, "驳回原因"));
    f.session.User().ExpectModalFrame(HZJHBackFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.Caption(), "计划驳回原因");
        // The memo text ends with two line breaks after the reason, and the comparison includes
        // them.
        EXPECT_EQ(d.FindControl("K8Memo1")->ValueText(), "驳回原因: 超出年度预算\r\n\r\n");
        EXPECT_EQ(d.FindControl("K8RBkzs")->ValueText(), "1");
        d.Execute("关闭");
    });
    frame.Execute("驳回原因");
    f.session.User().Verify();
}

TEST(PlanReporting, SendForReviewReloadsThePlanOnly) {
    ReportingFixture f(false);
    f.service.AnswerCall<TK8HZSH_SHZT>([](TK8HZSH_SHZT&) {});
    auto& frame = f.Open();
    // Both counts are taken after opening, so the checks below measure the review alone: the tree
    // count must not change, and the plan is loaded exactly once more.
    const int lists = f.service.Calls<TYKJHTreeJob>();
    const int loads = f.service.Calls<TYKJHJob>(jm_YKJH_Load);
    f.session.User().ExpectAsk("确实要送审当前用款计划吗？", true).ExpectHint("计划送审成功。");
    frame.SS();
    f.session.User().Verify();
    const auto sent = f.service.SentCalls<TK8HZSH_SHZT>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].FSZT, "02");
    EXPECT_EQ(f.service.Calls<TYKJHTreeJob>(), lists);
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Load), loads + 1);
    EXPECT_EQ(frame.ShownPlan(), "S1");
}

// ---- the choice dialog

TEST(ReportFailureDialog, ChoicesAndTheExplanation) {
    struct Case { const char* button; THDSBActType type; int result; };
    // Both buttons close the dialog with mrOk, so the caller has to read ActType to tell retry
    // from cancel. Closing the window gives 0 and hatNone.
    const Case cases[] = {{"重试", THDSBActType::hatReDo, mrOk}, {"取消", THDSBActType::hatCancel, mrOk},
                          {nullptr, THDSBActType::hatNone, 0}};
    for (const auto& c : cases) {
        platform::testing::TTestSession session;
        THDSBActOptionsFilter filter;
        filter.ErrMsg = "网络不通";
        std::string text;
        session.User().ExpectModalFrame(HDSBActOptionsFrameID, [&](TQELClientBaseFrame& d) {
            EXPECT_EQ(d.Caption(), "用款计划上报");
            // The label is copied while the dialog is open, for the checks that follow after it
            // has closed.
            text = d.FindControl("lbOptions")->Caption();
            // With just an error message in the filter, saving the upload is not offered.
            EXPECT_FALSE(d.FindControl("btnSaveAs")->Enabled());
            if (c.button)
                d.Execute(c.button);
            else
                d.CloseParentForm(true);
        });
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, HDSBActOptionsFrameID, &filter), c.result);
        EXPECT_EQ(filter.ActType, c.type);
        EXPECT_EQ(text.substr(0, 4), "    ");
        // The breaks are \n\r in this order; changing them to \r\n in the dialog would fail here.
        EXPECT_NE(text.find("代报。\n\r\n\r[另存为]"), std::string::npos);
        // The error message must end the text. The length is computed from the string because
        // size() counts bytes, not Chinese characters.
        EXPECT_EQ(text.substr(text.size() - std::string("错误提示：网络不通").size()), "错误提示：网络不通");
    }
}

TEST(ReportFailureDialog, SavingTheUploadText) {
    TPrivateWorkFolder folder;
    struct Case { const char* chosen; bool scrambled; const char* made; const char* absent; };
    // The flag decides the extension, whatever the user typed: scrambled text goes to .cps and
    // plain text to .xml. The second and third cases ask for the opposite extension, and no file
    // may appear under that name.
    const Case cases[] = {
        {"plan.cps", true, "plan.cps", "plan.xml"},
        {"plan2.xml", true, "plan2.cps", "plan2.xml"},
        {"plan3.cps", false, "plan3.xml", "plan3.cps"},
    };
    for (const auto& c : cases) {
        const std::string chosen = (folder.Path() / c.chosen).string();
        EXPECT_EQ(SaveUploadText("<上报/>", chosen, c.scrambled), TUploadSaveResult::Saved) << c.chosen;
        EXPECT_TRUE(fs::exists(folder.Path() / c.made)) << c.chosen;
        EXPECT_FALSE(fs::exists(folder.Path() / c.absent)) << c.chosen;
    }
    // The scrambled file holds the text scrambled.
    std::ifstream in(folder.Path() / "plan.cps", std::ios::binary);
    // Reads the file as raw bytes, since scrambled content need not be valid text, and unscrambles
    // it in place for the comparison.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    UnscrambleBytes(bytes);
    EXPECT_EQ(bytes, "<上报/>");
    // A place that cannot be written to: the scrambling fails, nothing is left.
    EXPECT_EQ(SaveUploadText("x", (folder.Path() / "missing" / "p.cps").string(), true),
              TUploadSaveResult::ScrambleFailed);
}

TEST(SummaryNameDialog, EmptyNameIsRefusedAndCancelAnswersTwo) {
    platform::testing::TTestSession session;
    THZJHNameFilter filter;
    filter.JHMC = "建议名称";
    filter.Title = "请输入汇总计划名称";
    filter.Prompt = "汇总计划名称";
    session.User()
        .ExpectModalFrame(HZJHNameFrameID,
                          [](TQELClientBaseFrame& d) {
                              EXPECT_EQ(d.FindControl("lbeHZJHName")->ValueText(), "建议名称");
                              // An empty name brings the hint and keeps the dialog open, so Cancel
                              // can still be pressed in the same run.
                              d.SetValue("lbeHZJHName", "");
                              d.Execute("确定");
                              d.Execute("取消");
                          })
        .ExpectHint("请输入计划名称");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, HZJHNameFrameID, &filter), mrCancel);
    session.User().Verify();
    // The suggested name survives in the filter, although the field was emptied before cancelling.
    EXPECT_EQ(filter.JHMC, "建议名称");
}

}  // namespace

}  // namespace test_plan_reporting
