// The scope-division screen: who may open it and in which view, the
// enabling rules over the root's and the subordinates' states, every
// workflow step (question, job, log entry, hint, mirrored state), the
// reason dialog on reject, and the bill panel following the tree.

#include <gtest/gtest.h>

#include "scope_division_fixture.h"

#include "K8_Util_FWHFBillUICtrl.h"

namespace test_scope_division_screen {

using namespace fwhftest;

namespace {

// The view follows from the login unit's level against the initiating level 3; a minus sign marks
// a detail unit and does not change the comparison. Level 3 gets the save action for its own bill,
// levels 1 and 2 get the tree and the summary action, and revoking a report is left to level 1.
TEST(ScopeDivisionScreen, RoleDecidesTheViewOrRefusesTheOpening) {
    struct Case {
        int level;
        const char* caption;  // nullptr: refused
        bool tree;
        const char* sb;
    };
    const Case cases[] = {
        {3, "范围划分编制", false, "上报"},   // at the initiating level: entry unit
        {-3, "范围划分编制", false, "上报"},  // a detail unit
        {2, "范围划分汇总", true, "上报"},    // between: summary unit
        {1, "范围划分汇总", true, "确认"},    // the top unit confirms
        {4, nullptr, false, ""},             // deeper than the initiating level
        {-4, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        ScopeDivisionFixture f(c.level);
        if (!c.caption) f.session.User().ExpectError("没有范围划分权限。");
        auto* frame = f.Open();
        f.session.User().Verify();
        if (!c.caption) {
            EXPECT_EQ(frame, nullptr) << c.level;
            continue;
        }
        ASSERT_NE(frame, nullptr) << c.level;
        EXPECT_EQ(frame->Caption(), c.caption) << c.level;
        EXPECT_EQ(frame->plLeft.Visible(), c.tree) << c.level;
        EXPECT_EQ(frame->actSB.Caption(), c.sb) << c.level;
        EXPECT_EQ(frame->actHZ.Visible(), c.tree) << c.level;
        EXPECT_EQ(frame->actSave.Visible(), !c.tree) << c.level;
        EXPECT_EQ(frame->actCXSB.Visible(), c.level == 1) << c.level;
    }
}

// In the entry view the login unit's own bill is opened together with the screen, without a
// selection in the tree. Summary is false here, unlike for a subordinate's bill in the tree view,
// and 31 is the format that TGetFWHFBillInfo finds.
TEST(ScopeDivisionScreen, EntryViewShowsTheOwnBillInTheEntryFormat) {
    ScopeDivisionFixture f(3);
    f.units = {{1, "001", "本单位", "02", "数字有误"}};
    f.model.CanModify = true;
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(f.model.Opens.empty());
    EXPECT_EQ(f.model.Opens.back().OrgID, 1);
    EXPECT_EQ(f.model.Opens.back().Format, 31);
    EXPECT_FALSE(f.model.Opens.back().Summary);
    EXPECT_EQ(f.model.Opens.back().Level, 3);
    EXPECT_EQ(frame->ShownFormat(), 31);
    // A rejected entry unit sees its own reason and may report again.
    EXPECT_TRUE(frame->actBHYY.Enabled());
    EXPECT_TRUE(frame->actSB.Enabled());
    // This is the dialog that takes the reason on reject. Here it shows the stored reason behind a
    // prefix and hides the OK button, so the text can be read but not confirmed anew.
    f.session.User().ExpectModalFrame(0x13220036, [](TQELClientBaseFrame& dlg) {
        EXPECT_EQ(dlg.FindControl("K8Memo1")->ValueText(), "驳回原因：数字有误");
        EXPECT_FALSE(dlg.FindControl("K8Button_Ok")->Visible());
        dlg.Execute("关闭");
    });
    frame->Execute("actBHYY");
    f.session.User().Verify();
}

// Three conditions stop the opening, each with its own message and a null frame: no usable bill
// format (second fixture argument false), no scope-division data for the unit, and a failed
// request for the subordinates' states.
TEST(ScopeDivisionScreen, NoFormatOrNoDataRefusesTheOpening) {
    {
        ScopeDivisionFixture f(2, false);
        f.session.User().ExpectError("未查找到可使用的单据！");
        EXPECT_EQ(f.Open(), nullptr);
        f.session.User().Verify();
    }
    {
        ScopeDivisionFixture f(2);
        f.units.clear();
        f.session.User().ExpectError("本单位不存在[2008年第2次范围划分调整][一般预算]的范围划分数据,无法划分范围!");
        EXPECT_EQ(f.Open(), nullptr);
        f.session.User().Verify();
    }
    {
        ScopeDivisionFixture f(2);
        // A filled ErrMsg is how the service reports failure. The answer is replaced before Open
        // because the states are requested while the frame opens.
        f.service.Answer<TFWHFJob>(jm_FWHF_SXOrgZT, [](TFWHFJob& job) { job.Data.ErrMsg = "服务忙"; });
        f.session.User().ExpectError("获取下级单位范围划分上报状态时出现错误,错误原因：\r\n服务忙");
        EXPECT_EQ(f.Open(), nullptr);
        f.session.User().Verify();
    }
}

// The codes, as the workflow tests set them: 01 not summarised, 02 rejected, 03 summarised, 11
// reported, 12 read. Summarising needs the root selected and in 01 with both subordinates in 11 or
// 12; one in 01 or 02 blocks it. Reporting and revoking the summary work from 03 and from 02.
// Reject needs a selected subordinate in 11 or 12, read one in 11, and both need the root still in
// 01.
TEST(ScopeDivisionScreen, EnablingFollowsRootAndSubordinateStates) {
    struct Case {
        const char* root;
        const char* child1;
        const char* child2;
        const char* select;  // node to select; "" keeps the root
        bool sb, hz, cxhz, wsb, bh, yy, bhyy;
    };
    const Case cases[] = {
        {"01", "11", "12", "", false, true, false, true, false, false, false},
        {"01", "11", "01", "", false, false, false, true, false, false, false},
        {"01", "11", "02", "", false, false, false, true, false, false, false},
        {"03", "11", "12", "", true, false, true, false, false, false, false},
        // Until a node is chosen the reject, read and reason actions stay off.
        {"02", "11", "12", "", true, false, true, false, false, false, false},
        {"11", "11", "12", "", false, false, false, false, false, false, false},
        {"12", "12", "12", "", false, false, false, false, false, false, false},
        {"01", "11", "12", "(001001) 单位一", false, false, false, true, true, true, false},
        {"01", "11", "12", "(001002) 单位二", false, false, false, true, true, false, false},
        {"03", "11", "12", "(001001) 单位一", false, false, false, false, false, false, false},
        {"01", "11", "02", "(001002) 单位二", false, false, false, true, false, false, true},
        {"01", "11", "01", "(001002) 单位二", false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        ScopeDivisionFixture f(2);
        // The states are set before Open, since the frame reads them while opening. units[0] is
        // the root, units[1] and units[2] are 001001 and 001002.
        f.units[0].State = c.root;
        f.units[1].State = c.child1;
        f.units[2].State = c.child2;
        auto* frame = f.Open();
        ASSERT_NE(frame, nullptr);
        if (*c.select) frame->Select("tvOrg", c.select);
        const std::string at = std::string(c.root) + "/" + c.child1 + "/" + c.child2 + " " + c.select;
        EXPECT_EQ(frame->actSB.Enabled(), c.sb) << at;
        EXPECT_EQ(frame->actHZ.Enabled(), c.hz) << at;
        EXPECT_EQ(frame->actCXHZ.Enabled(), c.cxhz) << at;
        EXPECT_EQ(frame->actWSBQry.Enabled(), c.wsb) << at;
        EXPECT_EQ(frame->actBH.Enabled(), c.bh) << at;
        EXPECT_EQ(frame->actYY.Enabled(), c.yy) << at;
        EXPECT_EQ(frame->actBHYY.Enabled(), c.bhyy) << at;
    }
}

// The actions take their state from the bill model: saving is allowed, CanModify was not set, and
// a frozen bill changes the caption of the lock action to 取消, as the same action then releases the
// lock.
TEST(ScopeDivisionScreen, SaveModifyAndLockFollowTheBillFlags) {
    ScopeDivisionFixture f(3);
    f.model.CanSave = true;
    f.model.Frozen = true;
    f.model.Results[fbotSave] = true;
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->UpdateActions();
    EXPECT_TRUE(frame->actSave.Enabled());
    EXPECT_FALSE(frame->actModify.Enabled());
    EXPECT_TRUE(frame->actLock.Enabled());
    EXPECT_EQ(frame->actLock.Caption(), "取消");
    f.session.User().ExpectHint("保存成功！");
    frame->Execute("actSave");
    f.session.User().Verify();
    EXPECT_EQ(f.model.Ops.back(), fbotSave);
    // The test clears the flag itself before running the action, so that the refresh after
    // fbotLock finds the bill unfrozen and the caption returns to 固定.
    f.model.Frozen = false;
    frame->Execute("actLock");
    EXPECT_EQ(f.model.Ops.back(), fbotLock);
    EXPECT_EQ(frame->actLock.Caption(), "固定");
}

// One row per workflow step: the node it acts on, what the user is asked and told, and what must
// reach the service, the log and the tree.
struct StepCase {
    const char* action;
    const char* root;
    const char* select;  // "" for the root
    const char* question;
    const char* log;     // "" for none
    const char* hint;
    TJobMethodFWHF method;
    int32_t target;
    const char* newState;  // of the root, or of the selected subordinate
};

// A successful step leaves traces that must agree: one job, a log entry (none for actYY), a hint
// and the new state in the tree. The states form a chain: 01 is summarised to 03 and reported to
// 11, revoking the summary leads back to 01, and a rejected 02 can be reported without a new
// summary.
TEST(ScopeDivisionScreen, EachStepAsksSendsLogsHintsAndMirrorsTheState) {
    const StepCase cases[] = {
        {"actHZ", "01", "", "是否汇总单位本单位的范围划分数据？",
         "汇总范围划分|2008年第2次范围划分调整汇总范围划分【本单位】成功。", "范围划分已汇总。", jm_FWHF_HZ, 1, "03"},
        {"actCXHZ", "03", "", "是否撤消单位本单位的范围划分汇总数据？",
         "撤消汇总范围划分|2008年第2次范围划分调整撤消汇总范围划分【本单位】成功。", "范围划分已撤消汇总。", jm_FWHF_CXHZ,
         1, "01"},
        {"actSB", "03", "", "是否上报单位本单位的范围划分数据？",
         "上报范围划分|2008年第2次范围划分调整上报范围划分【本单位】成功。", "范围划分已上报。", jm_FWHF_SB, 1, "11"},
        {"actSB", "02", "", "是否上报单位本单位的范围划分数据？",
         "上报范围划分|2008年第2次范围划分调整上报范围划分【本单位】成功。", "范围划分已上报。", jm_FWHF_SB, 1, "11"},
        {"actYY", "01", "(001001) 单位一", "是否确认已阅单位单位一的范围划分数据？", "", "范围划分已阅。", jm_FWHF_YY, 2,
         "12"},
    };
    for (const StepCase& c : cases) {
        ScopeDivisionFixture f(2);
        f.units[0].State = c.root;
        f.units[2].State = "11";
        auto* frame = f.Open();
        ASSERT_NE(frame, nullptr);
        if (*c.select) frame->Select("tvOrg", c.select);
        f.session.User().ExpectAsk(c.question, true).ExpectHint(c.hint);
        frame->Execute(c.action);
        f.session.User().Verify();
        ASSERT_EQ(f.service.Calls<TFWHFJob>(c.method), 1) << c.action;
        const auto& sent = f.service.LastSent<TFWHFJob>(c.method);
        // OrgID is the unit acted on and LoginOrgID the unit that acts: for actYY they are 2 and
        // 1, for the other steps both are 1. OrgLevel is the initiating level 3, not the level 2
        // of the login unit.
        EXPECT_EQ(sent.Data.OrgID, c.target) << c.action;
        EXPECT_EQ(sent.Data.LoginOrgID, 1);
        EXPECT_EQ(sent.Data.OrgLevel, 3);
        EXPECT_EQ(sent.Data.ND, 2008);
        EXPECT_EQ(sent.Data.FWHFPCID, 2);
        EXPECT_EQ(sent.Data.PCMC, "二下");
        EXPECT_EQ(sent.Data.FWHFTZCount, 2);
        EXPECT_EQ(sent.Data.ZJXZID, 1);
        EXPECT_EQ(f.LastLog(), c.log) << c.action;
        auto* node = *c.select ? frame->tvOrg.FindNode(c.select) : frame->RootNode();
        EXPECT_EQ(TK8FrmJZZF_FWHF::ItemOf(node)->SBZTCode, c.newState) << c.action;
        EXPECT_EQ(node->FontColor, FWHFStateColor(c.newState));
    }
}

// At level 1 actSB is the confirmation, with its own question, hint and log text. It starts from
// 03 like a report, and revoking leads back to 03, not to 01, so the summary stays.
TEST(ScopeDivisionScreen, TopUnitConfirmsAndRevokesItsReport) {
    ScopeDivisionFixture f(1);
    f.units[0].State = "03";
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User()
        .ExpectAsk("是否确认单位本单位的范围划分数据？", true)
        .ExpectHint("范围划分已确认。");
    frame->Execute("actSB");
    EXPECT_EQ(f.LastLog(), "确认范围划分|2008年第2次范围划分调整确认范围划分【本单位】成功。");
    // The login unit's bill was shown: it is reloaded.
    EXPECT_EQ(f.model.Ops.back(), fbotReload);
    EXPECT_TRUE(frame->actCXSB.Enabled());
    f.session.User()
        .ExpectAsk("是否撤消单位本单位的范围划分上报数据？", true)
        .ExpectHint("范围划分已撤消上报。");
    frame->Execute("actCXSB");
    f.session.User().Verify();
    EXPECT_EQ(f.LastLog(), "撤消上报范围划分|2008年第2次范围划分调整撤消上报范围划分【本单位】成功。");
    EXPECT_EQ(TK8FrmJZZF_FWHF::ItemOf(frame->RootNode())->SBZTCode, "03");
}

// The question comes first, then the dialog for the reason, then the job. It carries the selected
// unit 2 and the typed text, which is also kept on the tree node. The new state 02 switches
// actBHYY on and actBH off, as in the table of enabling rules.
TEST(ScopeDivisionScreen, RejectTakesTheReasonFromTheDialog) {
    ScopeDivisionFixture f(2);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->Select("tvOrg", "(001001) 单位一");
    f.session.User().ExpectAsk("是否驳回单位单位一的范围划分数据？", true);
    f.session.User().ExpectModalFrame(0x13220036, [](TQELClientBaseFrame& dlg) {
        EXPECT_EQ(dlg.Caption(), "范围划分驳回原因");
        dlg.SetValue("K8Memo1", "项目支出划分不对");
        dlg.Execute("确定");
    });
    f.session.User().ExpectHint("范围划分已驳回。");
    frame->Execute("actBH");
    f.session.User().Verify();
    ASSERT_EQ(f.service.Calls<TFWHFJob>(jm_FWHF_BH), 1);
    EXPECT_EQ(f.service.LastSent<TFWHFJob>(jm_FWHF_BH).Data.OrgID, 2);
    EXPECT_EQ(f.service.LastSent<TFWHFJob>(jm_FWHF_BH).Data.BHYY, "项目支出划分不对");
    EXPECT_EQ(f.LastLog(), "驳回范围划分|2008年第2次范围划分调整驳回范围划分【单位一】成功。");
    auto* item = TK8FrmJZZF_FWHF::ItemOf(frame->tvOrg.FindNode("(001001) 单位一"));
    EXPECT_EQ(item->SBZTCode, "02");
    EXPECT_EQ(item->BHYY, "项目支出划分不对");
    EXPECT_TRUE(frame->actBHYY.Enabled());
    EXPECT_FALSE(frame->actBH.Enabled());
}

// There are two ways out: cancelling the reason dialog, even with text typed in, and answering no,
// after which no dialog is queued. In both cases the node stays in 11 and neither a job nor a log
// entry is made.
TEST(ScopeDivisionScreen, RejectCancelledOrAnsweredNoSendsNothing) {
    ScopeDivisionFixture f(2);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->Select("tvOrg", "(001001) 单位一");
    f.session.User().ExpectAsk("是否驳回单位单位一的范围划分数据？", true);
    f.session.User().ExpectModalFrame(0x13220036, [](TQELClientBaseFrame& dlg) {
        dlg.SetValue("K8Memo1", "写了又不驳回");
        dlg.Execute("取消");
    });
    frame->Execute("actBH");
    f.session.User().ExpectAsk("是否驳回单位单位一的范围划分数据？", false);
    frame->Execute("actBH");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TFWHFJob>(jm_FWHF_BH), 0);
    EXPECT_EQ(TK8FrmJZZF_FWHF::ItemOf(frame->tvOrg.FindNode("(001001) 单位一"))->SBZTCode, "11");
    EXPECT_EQ(f.LastLog(), "");
}

// The service's message is shown as the second line of a hint. State and log change on success
// alone, so the root stays in 01 as before the attempt.
TEST(ScopeDivisionScreen, FailedStepShowsTheServiceMessageAndKeepsTheTree) {
    ScopeDivisionFixture f(2);
    f.service.Answer<TFWHFJob>(jm_FWHF_HZ, [](TFWHFJob& job) { job.Data.ErrMsg = "下级数据已锁定"; });
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User()
        .ExpectAsk("是否汇总单位本单位的范围划分数据？", true)
        .ExpectHint("范围划分汇总失败。\r\n失败原因: 下级数据已锁定");
    frame->Execute("actHZ");
    f.session.User().Verify();
    EXPECT_EQ(TK8FrmJZZF_FWHF::ItemOf(frame->RootNode())->SBZTCode, "01");
    EXPECT_EQ(f.LastLog(), "");
}

// Selecting a subordinate opens its bill in summary mode, and going back to a root in 01, which is
// not summarised yet, empties the panel again. In the confirmation test the root is in 03 and does
// have a bill, so its state matters and not its place in the tree.
TEST(ScopeDivisionScreen, BillPanelFollowsTheSelectedNode) {
    ScopeDivisionFixture f(2);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Root in "01": nothing shown.
    EXPECT_EQ(frame->ShownFormat(), 0);
    EXPECT_TRUE(frame->plBill.Controls().empty());
    frame->Select("tvOrg", "(001001) 单位一");
    EXPECT_EQ(frame->ShownFormat(), 31);
    EXPECT_EQ(frame->ShownOrg(), 2);
    EXPECT_EQ(frame->plBill.Controls().size(), 1u);
    EXPECT_TRUE(f.model.Opens.back().Summary);
    EXPECT_EQ(frame->RootNode()->ImageIndex, 1);
    EXPECT_EQ(frame->tvOrg.FindNode("(001001) 单位一")->ImageIndex, 2);
    frame->Select("tvOrg", "(001) 本单位");
    EXPECT_EQ(frame->ShownFormat(), 0);
    // Without a bill ShownOrg has no value at all, so callers must test it before use.
    EXPECT_FALSE(frame->ShownOrg().has_value());
    EXPECT_TRUE(frame->plBill.Controls().empty());
    // The root cannot be collapsed.
    EXPECT_FALSE(frame->RootNode()->Collapse());
}

// Unit 001001 is in 11 and therefore left out: the grid has its heading row and one row for
// 001002, rejected with its reason.
TEST(ScopeDivisionScreen, NotReportedQueryCarriesTheBatch) {
    ScopeDivisionFixture f(2);
    f.units[2].State = "02";
    f.units[2].Reason = "金额不符";
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectModalFrame(0x13220033, [](TQELClientBaseFrame& dlg) {
        EXPECT_EQ(dlg.Caption(), "未上报查询");
        auto& grid = static_cast<TK8GridView&>(*dlg.FindControl("GvReport"));
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Cells(1, 1), "001002");
        EXPECT_EQ(grid.Cells(3, 1), "驳回");
        EXPECT_EQ(grid.Cells(4, 1), "金额不符");
        EXPECT_EQ(grid.Cells(9, 1), "2008-05-03");
        dlg.ParentForm()->UserClose();
    });
    frame->Execute("actWSBQry");
    f.session.User().Verify();
    // Opening the screen sends a job of the same method, so LastSent is read after the query has
    // run. The query leaves OrgLevel at 0, whereas the workflow steps send 3.
    const auto& sent = f.service.LastSent<TFWHFJob>(jm_FWHF_SXOrgZT);
    EXPECT_EQ(sent.Data.OrgID, 1);
    EXPECT_EQ(sent.Data.FWHFTZCount, 2);
    EXPECT_EQ(sent.Data.OrgLevel, 0);
}

// The fixture is not named again after this line; it is built because Find takes no arguments and
// works on the surroundings set up here. The result is format 31, the one the screen tests see
// opened.
TEST(ScopeDivisionBillInfo, FindsTheEntryFormatOfTheModelsBillTypes) {
    ScopeDivisionFixture f(2);
    TGetFWHFBillInfo finder;
    ASSERT_TRUE(finder.Find());
    EXPECT_EQ(finder.FormatID, 31);
    EXPECT_EQ(finder.BillTypeIDs, std::vector<int32_t>{40});
    EXPECT_FALSE(finder.ModelClassIDs.empty());
}

}  // namespace

}  // namespace test_scope_division_screen
