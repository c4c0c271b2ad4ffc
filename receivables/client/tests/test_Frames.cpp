// The options page, month end and start of use.
#include <gtest/gtest.h>

#include <string>

#include "K8_Frame_Receivables_ActivateSystem.h"
#include "K8_Frame_Receivables_EOM.h"
#include "K8_Frame_Receivables_SystemInfo.h"
#include "RcvFixture.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/sysoptions.h"

namespace test_Frames {

using namespace receivables_client;
using platform::TActivateSystemJob;
using platform::TEOMProcessJob;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvFixture;

class RcvFramesTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members go, so the windows are closed while the session
    // in f still exists.
    ~RcvFramesTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the frame non-modally and answers it.
    template <class F>
    F& Open() {
        // The frame is created from its class ID, and the cast checks that the class registered
        // under this ID really is F.
        auto* frame = dynamic_cast<F*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, F::K8ClassID));
        EXPECT_NE(frame, nullptr);
        return *frame;
    }

    TRcvFixture f;
};

TEST_F(RcvFramesTest, MonthEndMovesTheModuleToTheNextPeriod) {
    f.SetStarted(true);
    f.Module().SetNewPeriod(2026, 3);
    // The answer puts nothing into the job: a reply without an error is all the frame needs to
    // move the module on.
    f.rcv.Answer<TEOMProcessJob>(0, [](TEOMProcessJob&) {});
    auto& eom = Open<TFrmReceivablesEOM>();
    EXPECT_EQ(eom.Caption(), "应收月结");
    eom.btnOK.UserClick();
    // The request names the period being closed, 3; the module stands at 4 only after the reply.
    EXPECT_EQ(f.rcv.LastSent<TEOMProcessJob>(0).Data.Period, 3);
    EXPECT_EQ(f.Module().GetCurrPeriod(), 4);
    EXPECT_EQ(eom.lbProgress.Caption(), "月结成功");
    EXPECT_EQ(eom.pbProgress.Position(), 100);
    // The button goes off after a success, so that another click does not close the following
    // period as well.
    EXPECT_FALSE(eom.btnOK.Enabled());
}

TEST_F(RcvFramesTest, MonthEndInTheLastPeriodIsRefusedBeforeAnyRequest) {
    f.SetStarted(true);
    f.Module().SetNewPeriod(2026, 12);
    auto& eom = Open<TFrmReceivablesEOM>();
    // The hint is announced before the click that raises it, and Verify afterwards checks that it
    // came.
    f.User().ExpectHint("当前已经是最后一个会计期，不能进行月结！");
    eom.btnOK.UserClick();
    f.User().Verify();
    // No call at all means that the frame itself checks for period 12, without asking the server.
    EXPECT_EQ(f.rcv.Calls<TEOMProcessJob>(), 0);
    EXPECT_EQ(f.Module().GetCurrPeriod(), 12);
}

TEST_F(RcvFramesTest, AFailedMonthEndKeepsThePeriodAndTheButton) {
    f.SetStarted(true);
    f.Module().SetNewPeriod(2026, 5);
    f.rcv.Fail<TEOMProcessJob>(0, "本月有未审核的单据。");
    auto& eom = Open<TFrmReceivablesEOM>();
    // The server's own message comes first, then a line break and the frame's closing words.
    f.User().ExpectHint("本月有未审核的单据。\r\n不能月结!");
    eom.btnOK.UserClick();
    f.User().Verify();
    EXPECT_EQ(f.Module().GetCurrPeriod(), 5);
    EXPECT_EQ(eom.lbProgress.Caption(), "月结失败");
    // Unlike after a success, the button stays on, so the user can try again once the cause is
    // removed.
    EXPECT_TRUE(eom.btnOK.Enabled());
}

TEST_F(RcvFramesTest, MonthEndOpensOnlyInTheWorkingYearAfterTheStartOfUse) {
    f.User().ExpectHint("应收系统还没有启用,不能执行月结操作!");
    // Opened by its number through the UI manager and not with Open, because the refusal happens
    // on the way to the frame: no window may be left afterwards.
    platform::RunUserStep([] { platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x118200fb); });
    f.User().Verify();
    EXPECT_TRUE(platform::GetFrameMgr().FrameWindows().empty());
    // Now the module counts as started, so the first check passes and the one on the year is
    // reached.
    f.SetStarted(true);
    f.Module().SetNewPeriod(2025, 6);
    f.User().ExpectHint("历史年度不能进行月结！");
    platform::RunUserStep([] { platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x118200fb); });
    f.User().Verify();
    EXPECT_TRUE(platform::GetFrameMgr().FrameWindows().empty());
}

TEST_F(RcvFramesTest, StartOfUseMarksTheModuleStartedOnce) {
    f.rcv.Answer<TActivateSystemJob>(0, [](TActivateSystemJob&) {});
    auto& activate = Open<TFrmRcvActivateSystem>();
    EXPECT_EQ(activate.Caption(), "系统启用");
    activate.btnOK.UserClick();
    EXPECT_TRUE(f.Module().IsSvcStarted());
    EXPECT_EQ(activate.lbProgress.Caption(), "启用成功");
    EXPECT_FALSE(activate.btnOK.Enabled());
    // The first frame must be gone, so that the next one is built anew and has to take its state
    // from the module, not from the click before.
    platform::GetFrameMgr().CloseAll();
    auto& again = Open<TFrmRcvActivateSystem>();
    EXPECT_EQ(again.lbProgress.Caption(), "系统已经启用!");
    EXPECT_FALSE(again.btnOK.Enabled());
    EXPECT_EQ(f.rcv.Calls<TActivateSystemJob>(), 1);
}

TEST_F(RcvFramesTest, AFailedStartOfUseIsToldAndLeavesTheModuleUnstarted) {
    f.rcv.Fail<TActivateSystemJob>(0, "期初数据不平衡。");
    auto& activate = Open<TFrmRcvActivateSystem>();
    // DoActivate is called directly, not through the button, so that its exception reaches the
    // test; its text is a fixed beginning followed by the server's message.
    EXPECT_EQ(RcvErrorOf([&] { activate.DoActivate(); }), "启用应收产生异常，期初数据不平衡。");
    EXPECT_FALSE(f.Module().IsSvcStarted());
    EXPECT_TRUE(activate.btnOK.Enabled());
}

class RcvOptionsPageTest : public RcvFramesTest {
protected:
    // Opens the options dialog with the page, lets act change it and
    // presses OK.
    void Edit(const std::function<void(TFrmRCVSystemInfo&)>& act) {
        // The handler has to be in place before the dialog is shown, since a modal dialog returns
        // only after it is answered; act and the click on OK both run inside that call.
        f.User().ExpectModalFrame(platform::TFrmSysOptions::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dialog = dynamic_cast<platform::TFrmSysOptions&>(frame);
            // The dialog is opened with one page class only, so the page is the first.
            auto* page = dynamic_cast<TFrmRCVSystemInfo*>(dialog.OptionPages().at(0));
            ASSERT_NE(page, nullptr);
            act(*page);
            dialog.btnOk.UserClick();
        });
        platform::ShowSysOptionsDialog({TFrmRCVSystemInfo::K8ClassID});
    }
    auto& Store() { return f.Module().GetAppOptInfoProvider(); }
};

TEST_F(RcvOptionsPageTest, SavedOnlyWhenChangedAndShownAgain) {
    Edit([](TFrmRCVSystemInfo& page) {
        EXPECT_FALSE(page.cbPeriodSync.Enabled());
        EXPECT_FALSE(page.gbPerson.Visible());
        EXPECT_FALSE(page.edDays.Enabled());  // pre-warning off by default
    });
    // The first round pressed OK without a change, and that must not write an item holding nothing
    // but defaults.
    EXPECT_FALSE(Store().FindItem(260, "401").has_value());

    Edit([](TFrmRCVSystemInfo& page) {
        page.cbPreWarning.UserClick();
        EXPECT_TRUE(page.edDays.Enabled());
        page.edDays.UserSetValue("21");
        page.cbModifyOthers.SetChecked(false);  // the hidden box keeps its own value
        page.cbModifyOthers.Click();
        page.cbOverLimitAlarm.UserClick();
        page.cbMonthEndCheck.UserClick();
    });
    auto item = Store().FindItem(260, "401");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->Caption, "应收系统选项");
    Edit([](TFrmRCVSystemInfo& page) {
        EXPECT_TRUE(page.cbPreWarning.Checked());
        EXPECT_EQ(page.edDays.Value(), 21);
        EXPECT_FALSE(page.cbModifyOthers.Checked());
        // This box and cbOverLimitRestrict were never touched: one keeps its default tick through
        // saving and loading, the other stays off although the alarm was switched on.
        EXPECT_TRUE(page.cbAuditMakerSame.Checked());
        EXPECT_TRUE(page.cbOverLimitAlarm.Checked());
        EXPECT_FALSE(page.cbOverLimitRestrict.Checked());
        EXPECT_TRUE(page.cbMonthEndCheck.Checked());
    });
    // Later rounds reuse the same item; saving adds no second one.
    EXPECT_EQ(Store().ItemsOfType(260).size(), 1u);
}

TEST_F(RcvOptionsPageTest, AnUnreadableBlobIsToldAndOnlyItsItemIsReplaced) {
    auto columns = Store().GetOrCreateItem(260, "ColWidthCode_YS_AuditBill37admin");
    columns.Text = "80,120";
    Store().SaveItem(columns);
    auto bad = Store().GetOrCreateItem(260, "401");
    // This text cannot be read as stored options, so the page has to fall back on the defaults and
    // say so.
    bad.BlobText = "FFFF";
    Store().SaveItem(bad);
    f.User().ExpectHint("应收系统选项无法读取，本次使用默认选项。请在选项中重新保存应收系统选项。");
    Edit([](TFrmRCVSystemInfo& page) {
        EXPECT_FALSE(page.cbPreWarning.Checked());
        // One change is needed here, because a page without changes is not saved and the bad item
        // would stay.
        page.cbOverdueRestrict.UserClick();
    });
    f.User().Verify();
    EXPECT_EQ(Store().ItemsOfType(260).size(), 2u);
    EXPECT_EQ(Store().FindItem(260, "ColWidthCode_YS_AuditBill37admin")->Text, "80,120");
    platform::receivables_jobs::TRCVSystemInfo info;
    // The item is read back into a fresh object to show that the new blob can be loaded again and
    // holds the change.
    Store().FindItem(260, "401")->LoadObject(info);
    EXPECT_TRUE(info.Data.OverdueRestrict);
}

}  // namespace test_Frames
