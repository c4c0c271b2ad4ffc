// The new-plan dialog, the own-level review, the reason dialog, the progress
// check report and the printed plan.
#include <gtest/gtest.h>

#include "K8_Frame_YKJHBJFS.h"
#include "K8_Frame_YKJHEdit.h"
#include "K8_Frame_YKJHSHReport.h"
#include "plan_screen_fixture.h"
#include "platform/core/errors.h"

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using plantest::PlanScreenFixture;

namespace {

// Counts characters, not bytes. The limits in the tests below reckon two bytes for each Chinese
// character, so 25 make 50 bytes and 200 make 400, although the same character takes three bytes
// in UTF-8.
std::string Chinese(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "退";
    return s;
}

// The service accepts unit 2 and refuses unit 3. One refusal must not stop or undo the other
// unit's plan: both requests are sent, the hint names the refused unit alone, and the screen moves
// on to the plan that was made.
TEST(NewPlanDialog, CreatesPlansForTwoUnitsWhereOneFails) {
    PlanScreenFixture f;
    auto& db = *f.session.Database();
    for (const char* t : {"JC_JHXZ", "JC_JHLX", "JC_SBLX", "JZZF_ZFZBLJ", "JC_YSZB"})
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
    // The dialog's unit tree hangs together by GUIDs. This makes row 2 a child of the unit ending
    // in 1, and the next insert adds row 3 as its sibling.
    db.Execute("update Sys_OrgUnit set OrgParent = '{00000000-0000-0000-0000-000000000001}', "
               "OrgGuid = '{00000000-0000-0000-0000-000000000002}' where RwID = 2");
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgParent, OrgGuid) values (3, '001002', "
               "'单位二', -3, '{00000000-0000-0000-0000-000000000001}', '{00000000-0000-0000-0000-000000000003}')");
    db.Execute("insert into JC_JHXZ (RwID, StdCode, StdName) values (1, '01', '正计划'), (2, '02', '负计划')");
    // Three report types are stored but the dialog must offer two: 额度调拨 is left out, as the check
    // on reportTypes shows.
    db.Execute("insert into JC_SBLX (RwID, StdCode, StdName) values (1, '01', '正式上报'), (2, '02', '额度调拨'), "
               "(3, '03', '预上报')");
    db.Execute("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '125', '季度基本支出直接支付')");
    db.Execute("insert into JC_YSZB (SJWYBH, YSZBBH, ZCLX_DM) values ('S1', 'ZB1', '11')");
    // The GUID ends in the unit's RwID, so the row for 2 matches the OrgGuid set above for row 2.
    // Building it this way works for single digits only. Both rows point to ZB1, the budget line
    // inserted just before.
    for (int unit : {2, 3})
        db.Execute("insert into JZZF_ZFZBLJ (RwID, DWBH, ND, ZFFS_DM, YSZBBH, ZJXZID, ZFJE) values (?, ?, 2026, '10', "
                   "'ZB1', 7, 100)",
                   {unit, "{00000000-0000-0000-0000-00000000000" + std::to_string(unit) + "}"});
    // Turns on the one option FJHQYZT and answers every other key as off.
    f.service.AnswerCall<TK8JZZF_SysOpt>([](TK8JZZF_SysOpt& rec) { rec.Enabled = rec.OptKey == "FJHQYZT"; });
    f.service.Answer<TZFXMJob>(jm_ZFXM_Load, [](TZFXMJob& job) {
        auto& it = job.Add<TZFXMJobItem>();
        // One item carries both a subject and a project, so it appears as two nodes in the tree,
        // 2010101办公费 and XM01印刷, but stays one item when a plan is created. Its last two values
        // come back as Key1 and Key2.
        it.Data = {"办公费", "2010101", "", "", "印刷", "XM01", "K1", "K2"};
        auto& special = job.Add<TZFXMJobItem>();
        special.Data = {"工资", "2140301", "", "", "工资统发", "140001", "K3", "K4"};
    });
    // Decides by unit: 2 gets the plan number P9, any other gets a refusal with a reason.
    f.service.Answer<TZFXMJob>(jm_ZFXM_New, [](TZFXMJob& job) {
        if (job.DWID == 2) {
            job.IsSucceed = true;
            job.JHZYBH = "P9";
        } else {
            job.ErrMsg = "指标不足";
        }
    });
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // Opening the screen has already listed the plans, so the later check compares with this count
    // and not with zero.
    const int lists = f.service.Calls<TYKJHTreeJob>();
    std::vector<std::string> natures, reportTypes, projects;
    // The dialog stays open after OK and has to be closed with Cancel. The refusal is collected
    // into one text, with one line ending in \r\n for the failed unit.
    f.session.User()
        .ExpectModalFrame(YKJHEditSubFrameID,
                          [&](TQELClientBaseFrame& d) {
                              EXPECT_EQ(d.Caption(), "用款计划新增");
                              auto& cbJHXZ = dynamic_cast<TComboBox&>(*d.FindControl("cbJHXZ"));
                              // The choices are copied out while the dialog is open, since its
                              // controls can be reached only from inside this script; they are
                              // compared after it has closed.
                              for (const auto& i : cbJHXZ.ItemList()) natures.push_back(i.Text);
                              auto& cbSBLX = dynamic_cast<TComboBox&>(*d.FindControl("cbSBLX"));
                              for (const auto& i : cbSBLX.ItemList()) reportTypes.push_back(i.Text);
                              d.Select("K8TVOrg", "单位一");
                              d.Select("K8TVOrg", "单位二");
                              auto& xm = dynamic_cast<TTreeView&>(*d.FindControl("K8TVXM"));
                              for (auto* n : xm.AllNodes()) projects.push_back(n->Text);
                              // Selecting the root node ticks everything below it, which is the
                              // single subject and project pair loaded above.
                              d.Select("K8TVXM", "全部");
                              d.Execute("K8Button_Ok");
                              d.Execute("K8Button_Cancel");
                          })
        .ExpectHint("单位二新增失败，原因为指标不足\r\n");
    frame.Execute("新增");
    f.session.User().Verify();
    EXPECT_EQ(natures, (std::vector<std::string>{"正计划", "负计划"}));
    EXPECT_EQ(reportTypes, (std::vector<std::string>{"正式上报", "预上报"}));
    // The special subject's project is left out for direct payment.
    EXPECT_EQ(projects, (std::vector<std::string>{"全部", "2010101办公费", "XM01印刷"}));
    // The units are passed by RwID as a quoted list, and the projects are asked for both ticked
    // units together.
    EXPECT_EQ(f.service.LastSent<TZFXMJob>(jm_ZFXM_Load).DWBHList, "'2','3'");
    const auto created = f.service.Sent<TZFXMJob>(jm_ZFXM_New);
    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->DWID, 2);
    EXPECT_EQ(created[1]->DWID, 3);
    // A plan created from this dialog is marked IsDB, unlike rows added to a shown plan, where
    // AddRowsToTheShownPlan expects false.
    EXPECT_TRUE(created[0]->IsDB);
    EXPECT_EQ(created[0]->DBDW, 1);
    EXPECT_EQ(created[0]->JHLX, "125");
    EXPECT_EQ(created[0]->ZJXZ, "11");
    // Two ticked nodes, subject and project, stem from one loaded item, so one item is sent and
    // not two.
    ASSERT_EQ(created[0]->Count(), 1);
    EXPECT_EQ(created[0]->GetItem(0).Data.Key1, "K1");
    EXPECT_EQ(created[0]->GetItem(0).Data.Key2, "K2");
    // The dialog answered 1: the screen listed the plans again.
    EXPECT_GT(f.service.Calls<TYKJHTreeJob>(), lists);
    // The filter now names the new plan, so the list that was just loaded again can open on it.
    EXPECT_EQ(frame.PlanFilter().Data.JHZYBH, "P9");
}

// A unit the service refuses without a reason is still told that it failed
// and why it cannot know more.
TEST(NewPlanDialog, RefusalWithoutAReasonSaysSo) {
    PlanScreenFixture f;
    auto& db = *f.session.Database();
    for (const char* t : {"JC_JHXZ", "JC_JHLX", "JC_SBLX", "JZZF_ZFZBLJ", "JC_YSZB"})
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
    db.Execute("update Sys_OrgUnit set OrgParent = '{00000000-0000-0000-0000-000000000001}', "
               "OrgGuid = '{00000000-0000-0000-0000-000000000002}' where RwID = 2");
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgParent, OrgGuid) values (3, '001002', "
               "'单位二', -3, '{00000000-0000-0000-0000-000000000001}', '{00000000-0000-0000-0000-000000000003}')");
    db.Execute("insert into JC_JHXZ (RwID, StdCode, StdName) values (1, '01', '正计划'), (2, '02', '负计划')");
    db.Execute("insert into JC_SBLX (RwID, StdCode, StdName) values (1, '01', '正式上报'), (2, '02', '额度调拨'), "
               "(3, '03', '预上报')");
    db.Execute("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '125', '季度基本支出直接支付')");
    db.Execute("insert into JC_YSZB (SJWYBH, YSZBBH, ZCLX_DM) values ('S1', 'ZB1', '11')");
    // Both units get an amount so that both appear in the tree, though only 单位二 is ticked below.
    for (int unit : {2, 3})
        db.Execute("insert into JZZF_ZFZBLJ (RwID, DWBH, ND, ZFFS_DM, YSZBBH, ZJXZID, ZFJE) values (?, ?, 2026, '10', "
                   "'ZB1', 7, 100)",
                   {unit, "{00000000-0000-0000-0000-00000000000" + std::to_string(unit) + "}"});
    f.service.AnswerCall<TK8JZZF_SysOpt>([](TK8JZZF_SysOpt& rec) { rec.Enabled = rec.OptKey == "FJHQYZT"; });
    f.service.Answer<TZFXMJob>(jm_ZFXM_Load, [](TZFXMJob& job) {
        auto& it = job.Add<TZFXMJobItem>();
        it.Data = {"办公费", "2010101", "", "", "印刷", "XM01", "K1", "K2"};
    });
    // Refuses without touching ErrMsg, which leaves the dialog with no reason to pass on.
    f.service.Answer<TZFXMJob>(jm_ZFXM_New, [](TZFXMJob& job) { job.IsSucceed = false; });
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // With a reason from the service the text arrives as a hint; without one it is a warning, and
    // a fixed sentence fills the place of the reason.
    f.session.User()
        .ExpectModalFrame(YKJHEditSubFrameID,
                          [&](TQELClientBaseFrame& d) {
                              d.Select("K8TVOrg", "单位二");
                              d.Select("K8TVXM", "全部");
                              d.Execute("K8Button_Ok");
                              d.Execute("K8Button_Cancel");
                          })
        .ExpectWarning("单位二新增失败，原因为服务没有给出原因。\r\n");
    frame.Execute("新增");
    f.session.User().Verify();
}

// OK without a ticked unit gives a hint and keeps the dialog open, so Cancel can still be pressed.
// No plan is requested, and because nothing was made the screen does not list its plans again.
TEST(NewPlanDialog, NoUnitTickedIsRefusedAndClosingAnswersCancel) {
    PlanScreenFixture f;
    auto& db = *f.session.Database();
    for (const char* t : {"JC_JHXZ", "JC_JHLX", "JC_SBLX", "JZZF_ZFZBLJ", "JC_YSZB"})
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
    // Only the plan types get a row; the other tables are created but stay empty, so the dialog
    // must also open without their data.
    db.Execute("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '125', '季度基本支出直接支付')");
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    const int lists = f.service.Calls<TYKJHTreeJob>();
    f.session.User()
        .ExpectModalFrame(YKJHEditSubFrameID,
                          [&](TQELClientBaseFrame& d) {
                              d.Execute("K8Button_Ok");
                              d.Execute("K8Button_Cancel");
                          })
        .ExpectHint("请选择单位。");
    frame.Execute("新增");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TZFXMJob>(jm_ZFXM_New), 0);
    EXPECT_EQ(f.service.Calls<TYKJHTreeJob>(), lists);
}

// The second fixture argument switches review on. The test drives the length check from both sides
// of its limit and then follows the accepted reason to the service.
TEST(OwnLevelReview, ReturnWithTooLongAReasonIsRefused) {
    PlanScreenFixture f(-3, true);
    // "02" marks a plan as waiting for review. In any other state the screen would answer that
    // there is nothing to review.
    f.plans["P1"].FSZT = "02";
    auto& treasury = f.service;
    treasury.AnswerCall<TK8HZSH_SHZT>([](TK8HZSH_SHZT&) {});
    auto& frame = f.Open<TK8FrmYKJHBJFS>();
    EXPECT_EQ(frame.Caption(), "用款计划审核");
    // IsSH tells the service that the list is wanted for the review screen.
    EXPECT_TRUE(f.service.LastSent<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH).Data.IsSH);
    // Here the question comes before the reason dialog, the reverse of a reject on the audit
    // screen.
    f.session.User()
        .ExpectAsk("确实要退回当前用款计划吗？", true)
        .ExpectModalFrame(HZJHBackFrameID,
                          [](TQELClientBaseFrame& d) {
                              EXPECT_EQ(d.Caption(), "计划退回原因");
                              d.SetValue("K8Memo1", Chinese(26));  // 52 bytes
                              d.Execute("K8Button_Ok");
                              // The single "a" adds one byte, which tests 51, the first length
                              // over the limit. 52 bytes are refused before it and exactly 50 are
                              // taken after it, so two hints are expected.
                              d.SetValue("K8Memo1", Chinese(25) + "a");  // 51 bytes
                              d.Execute("K8Button_Ok");
                              d.SetValue("K8Memo1", Chinese(25));  // 50 bytes
                              d.Execute("K8Button_Ok");
                          })
        .ExpectHint("原因过长，应重新输入。")
        .ExpectHint("原因过长，应重新输入。")
        .ExpectHint("用款计划已退回。");
    frame.Execute("退回");
    f.session.User().Verify();
    // The two refused attempts stay inside the dialog; the service sees one call, with the
    // accepted reason.
    const auto sent = treasury.SentCalls<TK8HZSH_SHZT>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].JHZYBH, "P1");
    // A return sends "04", while a pass sends "03", as the next test checks.
    EXPECT_EQ(sent[0].FSZT, "04");
    EXPECT_EQ(sent[0].Reason, Chinese(25));
}

// The plan is first shown in the fixture's default state, where pressing 审核通过 gives a hint and
// asks nothing. Then the same screen gets a plan that waits for review.
TEST(OwnLevelReview, PassAndNothingToReview) {
    PlanScreenFixture f(-3, true);
    auto& treasury = f.service;
    treasury.AnswerCall<TK8HZSH_SHZT>([](TK8HZSH_SHZT&) {});
    auto& frame = f.Open<TK8FrmYKJHBJFS>();
    f.session.User().ExpectHint("没有用款计划可审核。");
    frame.Execute("审核通过");
    f.session.User().Verify();
    f.plans["P1"].FSZT = "02";
    // The state was changed in the fake service, so the screen must load the plan again before it
    // can see it.
    frame.RefreshYKJH(false, false);
    f.session.User().ExpectAsk("确实要审核通过当前用款计划吗？", true).ExpectHint("用款计划已审核通过。");
    frame.Execute("审核通过");
    f.session.User().Verify();
    // One call in all: the first press, with nothing to review, must not have reached the service.
    ASSERT_EQ(treasury.CallCount<TK8HZSH_SHZT>(), 1);
    EXPECT_EQ(treasury.SentCalls<TK8HZSH_SHZT>()[0].FSZT, "03");
}

// With review switched off no plan is ever sent for review: pressing
// 审核通过 or 退回 says so, the road without review and where the switch is.
TEST(OwnLevelReview, ReviewOffSaysWhereTheSwitchIs) {
    PlanScreenFixture f(-3, false);
    auto& frame = f.Open<TK8FrmYKJHBJFS>();
    // The hint uses the short word 审核, but the action is called 审核通过; 退回 is the same in both
    // places.
    for (const char* step : {"审核", "退回"}) {
        f.session.User().ExpectHint(std::string("没有用款计划可") + step +
                                    "。复审职能没有启用：用款计划不送审，在“用款计划编辑”中审核后直接上报；"
                                    "要先送审、再在这里审核通过，请在“系统功能/系统配置”中勾选“复审职能启用状态”。");
        // Wrapped in std::string because comparing two const char pointers would compare addresses
        // and not the text.
        frame.Execute(std::string(step) == "审核" ? "审核通过" : "退回");
        f.session.User().Verify();
    }
    EXPECT_EQ(f.service.CallCount<TK8HZSH_SHZT>(), 0);
}

// Two plans with one title: each tab says its plan number, so a person can
// pick either; a title of its own stays as it is.
TEST(PlanTabs, PlansOfOneTitleAreToldApartByTheirNumbers) {
    PlanScreenFixture f(-3, true);
    auto& frame = f.Open<TK8FrmYKJHBJFS>();
    auto& tabs = dynamic_cast<TTabSet&>(*frame.FindControl("tsYKJH"));
    // Removes the tab that opening the screen made, so the captions below come from the four added
    // plans alone.
    tabs.ClearTabs();
    // At this moment the title is still the only one of its kind. It must get its number later,
    // when 2026-3 brings the same title, so adding a tab may also change the caption of an earlier
    // one.
    frame.AddPlanTab("基层单位2026年季度基本支出直接支付", "2026-1");
    frame.AddPlanTab("其他计划", "2026-2");
    frame.AddPlanTab("基层单位2026年季度基本支出直接支付", "2026-3");
    frame.AddPlanTab("基层单位2026年季度基本支出直接支付", "2026-4");
    std::vector<std::string> captions, numbers;
    for (int i = 0; i < tabs.TabCount(); ++i) {
        captions.push_back(tabs.Tabs(i).Caption);
        // The tab's object holds the plan number as a std::string, apart from the caption. It
        // stays the plain number whether or not the caption shows it; any other type would make
        // any_cast throw.
        numbers.push_back(std::any_cast<std::string>(tabs.Tabs(i).Object));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"基层单位2026年季度基本支出直接支付（2026-1）", "其他计划",
                                                  "基层单位2026年季度基本支出直接支付（2026-3）",
                                                  "基层单位2026年季度基本支出直接支付（2026-4）"}));
    EXPECT_EQ(numbers, (std::vector<std::string>{"2026-1", "2026-2", "2026-3", "2026-4"}));
}

TEST(OwnLevelReview, FailedCallIsAWarningAndThePlanIsShownAgain) {
    PlanScreenFixture f(-3, true);
    f.plans["P1"].FSZT = "02";
    // The text of the failed call must reach the user unchanged, as a warning and not as a hint.
    f.service.FailCall<TK8HZSH_SHZT>("计划已被修改。");
    auto& frame = f.Open<TK8FrmYKJHBJFS>();
    const int loads = f.service.Calls<TYKJHJob>(jm_YKJH_Load);
    f.session.User().ExpectAsk("确实要审核通过当前用款计划吗？", true).ExpectWarning("计划已被修改。");
    frame.Execute("审核通过");
    f.session.User().Verify();
    // After a failure the plan may have been changed elsewhere, so exactly one more load is
    // expected to bring the screen up to date.
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Load), loads + 1);
}

TEST(ReasonDialog, RejectReasonLimitIs400Bytes) {
    PlanScreenFixture f;
    // Takes the two lengths on either side of the limit: 200 characters are 400 bytes and pass,
    // 201 are 402 and are refused.
    for (const auto& [chars, accepted] : {std::pair{200, true}, std::pair{201, false}}) {
        // The dialog reads its kind from this filter and writes the reason and the reject type
        // back into it, so it has to outlive the modal call.
        THZJHBackFilter filter;
        filter.BackType = TYKJHBackType::yetBH;
        auto& user = f.session.User();
        // The values are copied by init captures because C++17 does not allow a structured binding
        // to be captured by its own name.
        user.ExpectModalFrame(HZJHBackFrameID, [&, n = chars, ok = accepted](TQELClientBaseFrame& d) {
            EXPECT_TRUE(d.FindControl("K8Panel1")->Visible());
            d.SetValue("K8Memo1", Chinese(n));
            d.Execute("按控制数驳回");
            d.Execute("K8Button_Ok");
            // A refused reason leaves the dialog open. Without this Cancel it would not end, and
            // the result below would not be mrCancel.
            if (!ok) d.Execute("K8Button_Cancel");
        });
        if (!accepted) user.ExpectHint("原因过长，应重新输入。");
        const int result = GetFrameMgr().ShowModalFrame(nullptr, HZJHBackFrameID, &filter);
        user.Verify();
        EXPECT_EQ(result, accepted ? mrOk : mrCancel) << chars;
        // After a refusal the filter's contents are not checked, because the caller has mrCancel
        // to go by.
        if (accepted) {
            EXPECT_EQ(filter.BHYY, Chinese(200));
            EXPECT_EQ(filter.BHType, TYKJHBHType::yetKZSBH);
        }
    }
}

TEST(ReasonDialog, BrowseShowsRejectThenReturnReason) {
    PlanScreenFixture f;
    // BHYY holds the reason of the reject and ZT2 that of the return; both stand in the row of the
    // plan itself.
    f.session.Database()->Execute(
        "insert into JZZF_YKJHZY (RwID, JHZYBH, BHYY, ZT2) values (1, 'P1', '超进度', '金额偏大')");
    THZJHBackFilter filter;
    filter.BackType = TYKJHBackType::yetBH;
    // In browse mode the dialog fetches the reasons by the plan number and does not ask for one,
    // so the caller has to fill JHZYBH.
    filter.IsBrowse = true;
    filter.JHZYBH = "P1";
    filter.BHType = TYKJHBHType::yetWTJBH;
    f.session.User().ExpectModalFrame(HZJHBackFrameID, [](TQELClientBaseFrame& d) {
        // The reject comes first, then an empty line, then the return, each under its own label
        // and each ending in \r\n.
        EXPECT_EQ(d.FindControl("K8Memo1")->ValueText(), "驳回原因: 超进度\r\n\r\n退回原因: 金额偏大\r\n");
        // With nothing to confirm, OK is hidden and the remaining button is captioned as a plain
        // close.
        EXPECT_FALSE(d.FindControl("K8Button_Ok")->Visible());
        EXPECT_EQ(d.FindControl("K8Button_Cancel")->Caption(), "关闭");
        d.Execute("K8Button_Cancel");
    });
    GetFrameMgr().ShowModalFrame(nullptr, HZJHBackFrameID, &filter);
    f.session.User().Verify();
}

// ---- progress check

struct ProgressCase {
    const char* name;
    // State of the plan. It decides whether the amount already reported includes this plan: it
    // does not in "01", and it does in "04".
    std::string jhzt;
    // Control amount for the year and amount reported so far. The monthly limit is a twelfth of
    // the first, so 1200 gives 100 for each month.
    double kzzb, ljsb;
    // What the plan reports for months 1 to 3, in that order.
    double sb[3];
    int listed;            // rows listed
    const char* lastRow[7]; // month, L, C, R, D, S, percentage of the last row
};

// A month is listed when the running total passes the running limit. For the first case the limits
// are 100, 200 and 300 and the totals 100, 200 and 350, so month 3 alone is listed, 50 over. Its
// percentage is that excess against the month's own 100, hence 50.00%.
TEST(ProgressCheck, ListsTheMonthsOverTheLimit) {
    // The tolerance is one cent, inclusive. A total of 300.01 against 300 passes, while 300.011 is
    // listed although it prints as 300.01. In the third case the first month's extra cent is
    // carried through all three totals and never grows past the tolerance.
    const ProgressCase cases[] = {
        {"example", "01", 1200, 0, {100, 100, 150}, 1,
         {"3", "300.00", "350.00", "-50.00", "100.00", "150.00", "       50.00%"}},
        {"within tolerance", "01", 1200, 0, {100, 100, 100.01}, 0, {}},
        {"a cent over in the first month", "01", 1200, 0, {100.01, 100, 100}, 0, {}},
        {"just over tolerance", "01", 1200, 0, {100, 100, 100.011}, 1,
         {"3", "300.00", "300.01", "-0.01", "100.00", "100.01", "        0.01%"}},
        {"reported plan counted once", "04", 1200, 350, {100, 100, 150}, 1,
         {"3", "300.00", "350.00", "-50.00", "100.00", "150.00", "       50.00%"}},
        {"no default control amount", "01", 0, 0, {100, 0, 0}, 3,
         {"3", "0.00", "100.00", "-100.00", "0.00", "0.00", "--"}},
    };
    for (const auto& c : cases) {
        platform::testing::TTestSession session;
        TYKJHJob job;
        // In the "04" case 350 is already reported and the plan itself adds up to 350. The total
        // must stay at 350; adding both would give 700.
        job.Data.JHZT = c.jhzt;
        auto& row = job.Add<TYKJHJobItem>();
        row.Data.Kmmc = "办公费";
        // With 0 here the limit is 0 in all three months, so the 100 of the first month keeps the
        // total over it and all three are listed. The percentage prints as "--" because there is
        // no monthly amount to divide by.
        row.Data.kzzb = c.kzzb;
        row.Data.ljsb = c.ljsb;
        // Months count from 1 and the array from 0, hence the shift.
        for (int m = 1; m <= 3; ++m) row.Setsb(m, c.sb[m - 1]);
        TYKJHAuditFilter filter;
        filter.JEDWMC = "元";
        filter.YFList = {1, 2, 3};
        // The filter keeps a pointer, so the job must live until the modal call has returned.
        filter.YKJHJob = &job;
        std::vector<std::vector<std::string>> rows;
        // With nothing over the limit the dialog does not appear: the user gets a hint and the
        // caller gets mrOk.
        if (c.listed == 0) {
            session.User().ExpectHint("用款计划符合上报进度！");
        } else {
            session.User().ExpectModalFrame(YKJHSHReportFrameID, [&](TQELClientBaseFrame& d) {
                const auto& grid = dynamic_cast<TK8YKJHSHReport&>(d).Report();
                // Row 0 is the heading, so the rows listed start at 1.
                for (int r = 1; r < grid.RowCount(); ++r) {
                    rows.emplace_back();
                    // Columns 4 to 10 are the seven texts that lastRow describes; the columns
                    // before them are not compared.
                    for (int col = 4; col <= 10; ++col) rows.back().push_back(grid.Cells(col, r));
                }
                // OK is hidden when months are listed, which leaves Cancel as the way out and
                // mrCancel as the result.
                EXPECT_FALSE(d.FindControl("BtnOk")->Visible());
                d.Execute("BtnCancel");
            });
        }
        const int result = GetFrameMgr().ShowModalFrame(nullptr, YKJHSHReportFrameID, &filter);
        session.User().Verify();
        EXPECT_EQ(result, c.listed == 0 ? mrOk : mrCancel) << c.name;
        // Must hold before rows.back() is read below, since back on an empty vector is undefined.
        ASSERT_EQ(int(rows.size()), c.listed) << c.name;
        if (c.listed) {
            // The pointer pair copies all seven texts into a vector, so a difference shows up with
            // both rows printed.
            EXPECT_EQ(rows.back(), std::vector<std::string>(c.lastRow, c.lastRow + 7)) << c.name;
        }
    }
}

// The filter's plan pointer is left unset. The dialog reports this with a message and the call
// returns 0, which callers can tell from both mrOk and mrCancel.
TEST(ProgressCheck, WithoutAPlanTheDialogDoesNotOpen) {
    platform::testing::TTestSession session;
    TYKJHAuditFilter filter;
    session.User().ExpectMessage("审核检查时传入的AuditFilter.YKJHItemClt为空");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, YKJHSHReportFrameID, &filter), 0);
    session.User().Verify();
}

// ---- printing

TEST(PlanPrint, PrintCopyHeadAndQuarterSubtitle) {
    // Uses the preview, whose print job holds the same kind of cells and lines a test can read
    // back, and compares the copy row by row: three heading rows, one data row, then the total.
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    frame.Execute("预览");
    ASSERT_EQ(f.session.Printed().Jobs().size(), 1u);
    const TPrintJob& job = f.session.Printed().Jobs().back();
    EXPECT_EQ(job.Mode, TPrintMode::Preview);
    EXPECT_EQ(job.Orientation, poLandscape);
    const auto& cells = job.Cells;
    // The blank entries are checked too: cells to the right of a wide heading must hold no text of
    // their own.
    const std::vector<std::string> head0 = {"预算科目(功能分类)", "", "", "", "项目编码", "项目名称", "合计", "1月", "2月", "3月"};
    const std::vector<std::string> head1 = {"科目编码", "", "", "科目名称"};
    const std::vector<std::string> head2 = {"类", "款", "项"};
    // CellText takes the column first and the row second.
    for (size_t c = 0; c < head0.size(); ++c) EXPECT_EQ(cells.CellText(int(c), 0), head0[c]) << c;
    for (size_t c = 0; c < head1.size(); ++c) EXPECT_EQ(cells.CellText(int(c), 1), head1[c]) << c;
    for (size_t c = 0; c < head2.size(); ++c) EXPECT_EQ(cells.CellText(int(c), 2), head2[c]) << c;
    // Subject 2010101 split into 类/款/项, then the row's reported amounts.
    const std::vector<std::string> data = {"201", "01", "01", "科目1", "XM1", "项目1", "300.00", "100.00", "100.00", "100.00"};
    for (size_t c = 0; c < data.size(); ++c) EXPECT_EQ(cells.CellText(int(c), 3), data[c]) << c;
    // With one data row in row 3, the total row follows directly in row 4.
    EXPECT_EQ(cells.CellText(0, 4), "合计");
    ASSERT_GE(job.Lines.size(), 2u);
    EXPECT_EQ(job.Lines[0].Text, "预算单位基本支出分月用款计划表");
    EXPECT_EQ(job.Lines[1].Text, "（第三季度直接支付）");
    EXPECT_EQ(job.Lines[2].Text, "预算单位组织机构代码：ORG002\r\n预算单位名称（公章）：单位一");
}

TEST(PlanPrint, UnknownUnitIsNotPrinted) {
    PlanScreenFixture f;
    // The unit is looked up by its name, so renaming the row is enough to make it unknown.
    // Printing must then stop with a message before any print job is made.
    f.session.Database()->Execute("update Sys_OrgUnit set StdName = '别的单位' where RwID = 2");
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    f.session.User().ExpectMessage("未知组织机构，无法打印。");
    frame.Execute("打印");
    f.session.User().Verify();
    EXPECT_TRUE(f.session.Printed().Jobs().empty());
}

}  // namespace

#include "platform/local/fixtureservice.h"

namespace {

// The payment-project job's fields travel in a hand-written order; a JSON
// fixture still answers them by name and the request log lists them.
TEST(PaymentProjectJob, FixtureAnswersItsFieldsByName) {
    platform::testing::TTestSession session;
    // The class name and method number in the text have to match the job that is added below, or
    // the answer would not reach it.
    auto fixture = TFixtureService::FromText(
        R"({"service": "0x13210001", "jobs": [{"class": "TZFXMJob", "method": 1,
            "fields": {"IsSucceed": true, "JHZYBH": "P7", "ErrMsg": ""}}]})",
        "plan.json");
    // Has to come before Execute, because the request is answered by whichever service is
    // installed at that time.
    fixture->Install();
    IQELRequest request(JZZFServiceID);
    // The reference stays usable after Execute: the answer is written into this same job object.
    auto& job = request.Add<TZFXMJob>(jm_ZFXM_New);
    job.SetDWID(5);
    job.DWBHList = "'5'";
    request.Execute();
    EXPECT_TRUE(job.IsSucceed);
    EXPECT_EQ(job.JHZYBH, "P7");
    // The answer does not name DWID, so the value that was sent must still be there.
    EXPECT_EQ(job.DWID, 5);
    // The log writes each field as name=value; the whole text is printed when a field is not
    // found.
    const std::string log = fixture->LastRequestText();
    EXPECT_NE(log.find("DWID=5"), std::string::npos) << log;
    EXPECT_NE(log.find("DWBHList='5'"), std::string::npos) << log;
}

}  // namespace

#include <filesystem>

#include "K8_Frame_YKJHWSBQuery.h"
#include "platform/core/guid.h"
#include "platform/sheet/workbook.h"

namespace test_plan_dialogs {

namespace {

// Units under the login unit: 单位一 has a plan in entry, 单位二 only an
// approved-by-finance plan, 单位三 an audited plan not yet summarised.
TEST(NotReportedQuery, ListsTheUnitsByPlanState) {
    PlanScreenFixture f;
    auto& db = *f.session.Database();
    // GUID columns hold the 32 hexadecimal digits of the connection's SQL type (Oracle).
    const auto hex = [](int n) {
        // Only the last digit changes, so n must be a single digit. The tests give the unit with
        // RwID n the GUID of the same n, which makes the links easy to follow.
        return GUIDToHex32(StringToGUID("{00000000-0000-0000-0000-00000000000" + std::to_string(n) + "}"));
    };
    db.Execute("update Sys_OrgUnit set OrgGuid = ? where RwID = 1", {hex(1)});
    // This unit alone gets a QinglanCode, so the second column reads Q1 for it and stays empty for
    // the others.
    db.Execute("update Sys_OrgUnit set OrgParent = ?, OrgGuid = ?, QinglanCode = 'Q1' where RwID = 2", {hex(1), hex(2)});
    // Row 3 becomes code 001002 and row 4 code 001003, both under unit 1 like row 2.
    for (int u : {3, 4})
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgParent, OrgGuid) values (?, ?, ?, -3, ?, ?)",
                   {u, "00100" + std::to_string(u - 1), std::string(u == 3 ? "单位二" : "单位三"), hex(1), hex(u)});
    // All three plans share year, nature, type and fund code and match the filter below, so the
    // state alone separates their units.
    const char* plan = "insert into JZZF_YKJHZY (RwID, JHZYBH, ND, JHXZ_DM, JHLX_DM, ZJXZ_DM, DWBH, JHZT_DM, YHZ_BZ) "
                       "values (?, ?, 2026, '01', '125', '11', ?, ?, 'N')";
    db.Execute(plan, {1, std::string("A"), hex(2), std::string("01")});
    // Finance approval, state "05", does not count as a plan in hand here: 单位二 is expected as 未上报.
    db.Execute(plan, {2, std::string("B"), hex(3), std::string("05")});
    db.Execute(plan, {3, std::string("C"), hex(4), std::string("02")});
    TYKJHWSBFilter filter;
    filter.ND = 2026;
    filter.JHXZDM = "01";
    filter.JHLXDM = "125";
    filter.ZJXZDM = "11";
    struct Case { const char* state; std::vector<std::string> rows; };
    // Each row reads code, QinglanCode, unit and state. When no unit fits, as for 驳回, the grid
    // keeps one empty row under the heading, which comes out as three bars.
    const Case cases[] = {
        {"全部未上报", {"001001|Q1|单位一|编辑", "001002||单位二|未上报"}},
        {"未上报", {"001001|Q1|单位一|编辑", "001002||单位二|未上报"}},
        {"审核通过", {"001003||单位三|审核通过"}},
        {"驳回", {"|||"}},
    };
    // All states are queried in one opening of the dialog, so each query also has to clear away
    // the rows of the one before.
    f.session.User().ExpectModalFrame(0x13220013, [&](TQELClientBaseFrame& d) {
        auto& frame = dynamic_cast<TK8YKJHWSBFrame&>(d);
        for (const auto& c : cases) {
            d.Select("cbYKJHZT", c.state);
            d.Execute("查询");
            std::vector<std::string> rows;
            for (int r = 1; r < frame.Grid().RowCount(); ++r)
                rows.push_back(frame.Grid().Cells(1, r) + "|" + frame.Grid().Cells(2, r) + "|" + frame.Grid().Cells(3, r) +
                               "|" + frame.Grid().Cells(4, r));
            EXPECT_EQ(rows, c.rows) << c.state;
        }
        EXPECT_EQ(frame.Grid().Cells(0, 0), "序号");
        EXPECT_EQ(frame.Grid().Cells(11, 0), "备注");
        d.Execute("关闭");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220013, &filter), mrOk);
    f.session.User().Verify();
    // Opened from the menu no screen hands a filter: the login year's plans
    // of every kind are listed, as the first choice shows at once.
    db.Execute("update JZZF_YKJHZY set JHLX_DM = '121', ZJXZ_DM = '12' where RwID = 1");
    // Plan A now has another type and fund code and must still count as 编辑, which shows that no
    // kind is filtered. No query is pressed, so the rows come from opening the dialog.
    f.session.User().ExpectModalFrame(0x13220013, [&](TQELClientBaseFrame& d) {
        auto& frame = dynamic_cast<TK8YKJHWSBFrame&>(d);
        std::vector<std::string> rows;
        for (int r = 1; r < frame.Grid().RowCount(); ++r)
            rows.push_back(frame.Grid().Cells(1, r) + "|" + frame.Grid().Cells(3, r) + "|" + frame.Grid().Cells(4, r));
        EXPECT_EQ(rows, (std::vector<std::string>{"001001|单位一|编辑", "001002|单位二|未上报"}));
        d.Execute("关闭");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220013, nullptr), mrOk);
    f.session.User().Verify();
}

TEST(PlanExport, WritesTheShownPlanToAWorkbook) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // The process number keeps test runs at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("plan_export_" + std::to_string(::getpid()) + ".xls");
    // A file left by an earlier run would let the check below pass without any export.
    std::filesystem::remove(file);
    // Stands in for the save dialog and supplies the path, so it must be queued before the action
    // runs.
    f.session.User().ExpectSaveFile(file.string());
    frame.Execute("导出");
    f.session.User().Verify();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

TEST(PlanEntryOnBehalf, ClosingAsksAboutUnsavedRows) {
    PlanScreenFixture f;
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    // Taken with the screen open; closing it must lower this number by one.
    const size_t windows = GetFrameMgr().FrameWindows().size();
    auto& grid = dynamic_cast<TK8GridView&>(*frame.FindControl("GvMain"));
    // Editing a cell as the user does is what marks the plan as unsaved. Changing the data behind
    // the grid would not test that.
    grid.UserEditCell(PlanScreenFixture::Col(frame, 1), frame.GridLogic().FirstDataRow(), "5");
    // Cancel means staying: the window count must not change and the edit must still be unsaved,
    // so that the next attempt asks again.
    f.session.User().ExpectQuery("当前用款计划未保存，是否需要保存？", mrCancel);
    frame.Execute("退出");
    f.session.User().Verify();
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), windows);
    f.session.User().ExpectQuery("当前用款计划未保存，是否需要保存？", mrYes);
    frame.Execute("退出");
    f.session.User().Verify();
    // One save in all, which shows that the cancelled attempt saved nothing and that yes saved
    // before the window closed.
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Save), 1);
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), windows - 1);
}

}  // namespace

namespace {

TEST(NewPlanDialog, AddRowsToTheShownPlan) {
    PlanScreenFixture f;
    // The service describes the plan that is shown, and the dialog takes nature, report type, plan
    // type and unit from it without letting the user choose.
    f.service.Answer<TZFXMJob>(jm_ZFXM_THLoad, [](TZFXMJob& job) {
        job.JHXZ = "01";
        job.JHXZName = "正计划";
        job.SBLX = "01";
        job.SBLXName = "正式上报";
        job.JHLX = "125";
        job.JHLXName = "季度基本支出直接支付";
        job.DWBH = "U1";
        auto& it = job.Add<TZFXMJobItem>();
        // The project fields are empty, so this item gives a subject node without a project node.
        it.Data = {"办公费", "2010101", "", "", "", "", "K1", "K2"};
    });
    f.service.Answer<TZFXMJob>(jm_ZFXM_Insert, [](TZFXMJob& job) { job.IsSucceed = true; });
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    const int loads = f.service.Calls<TYKJHJob>(jm_YKJH_Load);
    f.session.User()
        .ExpectModalFrame(YKJHEditSubFrameID,
                          [&](TQELClientBaseFrame& d) {
                              EXPECT_EQ(d.Caption(), "用款计划添行");
                              // The unit follows from the shown plan, so there is nothing to pick
                              // and the unit box is hidden.
                              EXPECT_FALSE(d.FindControl("K8GBOrg")->Visible());
                              auto& cb = dynamic_cast<TComboBox&>(*d.FindControl("cbJHLX"));
                              // The list holds the plan's own type alone and is locked, because
                              // added rows must keep the type of the plan they join.
                              EXPECT_EQ(cb.Count(), 1);
                              EXPECT_EQ(cb.Text(), "季度基本支出直接支付");
                              EXPECT_FALSE(cb.Enabled());
                              d.Select("K8TVXM", "2010101办公费");
                              d.Execute("K8Button_Ok");
                              // As with a new plan, the dialog stays open after OK, and it is
                              // Cancel that ends it.
                              d.Execute("K8Button_Cancel");
                          })
        .ExpectHint("添行成功。");
    frame.Execute("添行");
    f.session.User().Verify();
    // The screen passes on the number of the plan it shows, and the same number goes out again
    // with the new rows.
    EXPECT_EQ(f.service.LastSent<TZFXMJob>(jm_ZFXM_THLoad).JHZYBH, "P1");
    const auto& sent = f.service.LastSent<TZFXMJob>(jm_ZFXM_Insert);
    EXPECT_EQ(sent.JHZYBH, "P1");
    EXPECT_EQ(sent.DWBH, "U1");
    // No new plan was made on this screen: the filter's first edit type (own level) goes with it.
    EXPECT_FALSE(sent.IsDB);
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_EQ(sent.GetItem(0).Data.Key1, "K1");
    // The plan is loaded once more so that the added rows appear.
    EXPECT_EQ(f.service.Calls<TYKJHJob>(jm_YKJH_Load), loads + 1);
}

}  // namespace

namespace {

// A new plan type loads the unit list anew, and every unit that was listed under the old type
// comes back ticked, even one the user had not ticked.
TEST(NewPlanDialog, ChangingPlanTypeTicksEveryUnitListedBefore) {
    PlanScreenFixture f;
    auto& db = *f.session.Database();
    for (const char* t : {"JC_JHXZ", "JC_JHLX", "JC_SBLX", "JZZF_ZFZBLJ", "JC_YSZB"})
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
    db.Execute("update Sys_OrgUnit set OrgParent = '{00000000-0000-0000-0000-000000000001}', "
               "OrgGuid = '{00000000-0000-0000-0000-000000000002}' where RwID = 2");
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgParent, OrgGuid) values (3, '001002', "
               "'单位二', -3, '{00000000-0000-0000-0000-000000000001}', '{00000000-0000-0000-0000-000000000003}')");
    db.Execute("insert into JC_JHXZ (RwID, StdCode, StdName) values (1, '01', '正计划')");
    db.Execute("insert into JC_SBLX (RwID, StdCode, StdName) values (1, '01', '正式上报')");
    db.Execute("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '125', '直接支付'), (2, '135', '授权支付')");
    db.Execute("insert into JC_YSZB (SJWYBH, YSZBBH, ZCLX_DM) values ('S1', 'ZB1', '11')");
    // Direct payment ("10") for both units, authorised payment ("20") for both as well.
    int id = 0;
    // Ties to the two plan types above: "10" serves 125 and "20" serves 135. Both units have both,
    // so a change of type does not remove a unit from the list.
    for (const char* zffs : {"10", "20"})
        for (int unit : {2, 3})
            db.Execute("insert into JZZF_ZFZBLJ (RwID, DWBH, ND, ZFFS_DM, YSZBBH, ZJXZID, ZFJE) values (?, ?, 2026, ?, "
                       "'ZB1', 7, 100)",
                       {++id, "{00000000-0000-0000-0000-00000000000" + std::to_string(unit) + "}", std::string(zffs)});
    auto& frame = f.Open<TK8FrmYKJHEdit>();
    std::vector<int> before, after;
    f.session.User().ExpectModalFrame(YKJHEditSubFrameID, [&](TQELClientBaseFrame& d) {
        auto& org = dynamic_cast<TTreeView&>(*d.FindControl("K8TVOrg"));
        d.Select("K8TVOrg", "单位一");
        // Level 0 is the root; the units stand one level below it.
        for (auto* n : org.AllNodes())
            if (n->Level() == 1) before.push_back(n->ImageIndex);
        d.Select("cbJHLX", "授权支付");
        for (auto* n : org.AllNodes())
            if (n->Level() == 1) after.push_back(n->ImageIndex);
        d.Execute("K8Button_Cancel");
    });
    frame.Execute("新增");
    f.session.User().Verify();
    // Image 2 is a ticked unit and 1 an unticked one. Only 单位一 was selected, hence 2 and 1 before
    // the change and 2 and 2 after it.
    EXPECT_EQ(before, (std::vector<int>{2, 1}));
    EXPECT_EQ(after, (std::vector<int>{2, 2}));
    EXPECT_EQ(f.service.LastSent<TZFXMJob>(jm_ZFXM_Load).JHLX, "135");
    // The projects were asked for again with the new type and for both units, so the ticks are not
    // merely drawn but also used.
    EXPECT_EQ(f.service.LastSent<TZFXMJob>(jm_ZFXM_Load).DWBHList, "'2','3'");
}

}  // namespace

}  // namespace test_plan_dialogs
