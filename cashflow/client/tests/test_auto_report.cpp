// The automatic run: input checks, the steps in order and the first failing
// one ending the run, cancel, and the statement request that opens the view
// through the data module with a period or a date selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_DM_XJLL.h"
#include "K8_Frame_AutoReport.h"
#include "K8_Frame_Report.h"
#include "cashflow_fixture.h"
#include "platform/screens/framemgr.h"

namespace test_auto_report {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// Opens the automatic-run screen as a scripted modal frame over the seeded ledger. A test acts
// inside the callback given to Open, then checks the modal result, the database and the statement
// view that was opened.
struct AutoFixture {
    TCashFlowSession f;
    TXJLLDataModule dm;
    AutoFixture() {
        f.SeedLedger();
        // Without this registration the data module would not receive the statement request that
        // opens the view.
        dm.RegisterObjFilter();
    }
    // The destructor body runs before the members are destroyed, so the frames close while the
    // data module and session still exist, and no view is left for the next test to find.
    ~AutoFixture() { platform::GetFrameMgr().CloseAll(); }
    // Shows the screen; act presses what it needs and leaves it open or not.
    int Open(std::function<void(TK8_AutoReport_Frame&)> act) {
        // The callback has to be registered before ShowModalFrame, which does not return until the
        // screen is done.
        f.session.User().ExpectModalFrame(TK8_AutoReport_Frame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            auto& screen = dynamic_cast<TK8_AutoReport_Frame&>(frame);
            act(screen);
            // A screen still open after act is closed with 2. A run that completed has already set
            // 1, so the return value tells the two apart.
            if (frame.GetModalResult() == 0) frame.SetModalResult(2);
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_AutoReport_Frame::K8ClassID);
    }
    // The statement view the data module opened (nullptr when none).
    TK8_Report_Frame* View() {
        // The statement view is hosted inside a window, so the search looks at each window's
        // hosted frame and returns the first that matches.
        for (platform::TForm* window : platform::GetFrameMgr().FrameWindows())
            if (auto* view = dynamic_cast<TK8_Report_Frame*>(window->HostedFrame())) return view;
        return nullptr;
    }
    void AllStepsOff(TK8_AutoReport_Frame& screen) {
        for (platform::TCheckBox* box : {&screen.K8ReadCheckBox, &screen.K8DJDDCheckBox, &screen.K8ZBCheckBox,
                                         &screen.K8TSCheckBox, &screen.K8ReportCheckBox})
            box->SetChecked(false);
    }
};

}  // namespace

// The starting values follow the login date of 2026-03-31: period three, and 1 March as the first
// day. Controls that do not apply to the current mode start disabled.
TEST(AutoReport, TheScreenAsItOpens) {
    AutoFixture a;
    a.Open([](TK8_AutoReport_Frame& screen) {
        EXPECT_EQ(screen.Caption(), "全自动处理");
        EXPECT_EQ(screen.FromPeriodComboBox.Text(), "第三期");
        EXPECT_EQ(screen.ToPeriodComboBox.Items(12 - 1).Text, "第十二期");
        EXPECT_EQ(screen.K8FromDatePickEdit.Date(), platform::EncodeDate(2026, 3, 1));
        EXPECT_FALSE(screen.K8FromDatePickEdit.Enabled());
        EXPECT_TRUE(screen.K8ConsiderTSCheckBox.Enabled());
        EXPECT_EQ(screen.K8PzGroupComboBox.Items(0).Text, "所有凭证字");
        // The two seeded voucher groups plus the entry for all groups.
        EXPECT_EQ(screen.K8PzGroupComboBox.Count(), 3);
        EXPECT_FALSE(screen.K8FromPZNumEdit.Enabled());
        // Voucher numbers are only open once a single group is chosen.
        screen.K8PzGroupComboBox.UserSelect(screen.K8PzGroupComboBox.Items(1).Text);
        EXPECT_TRUE(screen.K8FromPZNumEdit.Enabled());
        // Day mode opens the dates and closes the option for special vouchers, which goes with the
        // period statement.
        screen.K8RBDayRep.UserClick();
        EXPECT_TRUE(screen.K8FromDatePickEdit.Enabled());
        EXPECT_FALSE(screen.K8ConsiderTSCheckBox.Enabled());
        // This click switches the reading step off, and saving the statement is no longer offered.
        screen.K8ReadCheckBox.UserClick();
        EXPECT_FALSE(screen.K8SaveRptCheckBox.Enabled());
    });
}

// A run without steps counts as completed: the screen closes with 1, but no job is sent and no
// view opens.
TEST(AutoReport, AllStepsOffRunsNothingAndCloses) {
    AutoFixture a;
    const int sent = a.f.Sent();
    EXPECT_EQ(a.Open([&a](TK8_AutoReport_Frame& screen) {
                  a.AllStepsOff(screen);
                  screen.K8CtrlButton.UserClick();
              }),
              1);
    EXPECT_EQ(a.f.Sent(), sent);
    EXPECT_EQ(a.View(), nullptr);
}

struct InputCase {
    const char* from;
    const char* to;
    const char* message;
};

TEST(AutoReport, InputChecksStopBeforeAnyStep) {
    const InputCase cases[] = {
        {"", "3", "请输入有效的起始凭证号。"},
        {"1", "x", "请输入有效的终止凭证号。"},
        {"5", "2", "起始凭证号不能大于终止凭证号。"},
    };
    // Each case gets a new fixture, so the count of sent jobs and the expected hint start fresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AutoFixture a;
        const int sent = a.f.Sent();
        a.Open([&](TK8_AutoReport_Frame& screen) {
            // A single group is selected so that the voucher numbers take part in the checks.
            screen.K8PzGroupComboBox.SetItemIndex(1);
            screen.K8FromPZNumEdit.SetText(c.from);
            screen.K8ToPZNumEdit.SetText(c.to);
            // The expected hint is queued before the click, because the message appears while the
            // click is being handled.
            a.f.session.User().ExpectHint(c.message);
            screen.K8CtrlButton.UserClick();
            EXPECT_FALSE(screen.IsRunning());
        });
        EXPECT_EQ(a.f.Sent(), sent);
        a.f.session.User().Verify();
    }
    AutoFixture a;
    a.Open([&a](TK8_AutoReport_Frame& screen) {
        // Index 1 is period 2, which lies before the preset start period 3.
        screen.ToPeriodComboBox.SetItemIndex(1);
        a.f.session.User().ExpectHint("起始期不能大于终止期。");
        screen.K8CtrlButton.UserClick();
        screen.K8RBDayRep.UserClick();
        // The preset first day is 1 March, so 1 February as the last day is out of order.
        screen.K8ToDatePickEdit.SetDate(platform::EncodeDate(2026, 2, 1));
        a.f.session.User().ExpectHint("起始日不能大于终止日。");
        screen.K8CtrlButton.UserClick();
    });
    a.f.session.User().Verify();
}

TEST(AutoReport, AFailingFirstStepEndsTheRun) {
    AutoFixture a;
    TK8_AutoReport_Frame* running = nullptr;
    // During a run the start button serves as the cancel button, so pressing it at the second
    // pending-message run cancels the reading step. The pointer stays null until the screen is
    // open, which keeps the handler idle before that.
    a.f.session.User().OnProcessMessages([&running](int n) {
        if (n == 2 && running) running->K8CtrlButton.UserClick();
    });
    EXPECT_EQ(a.Open([&](TK8_AutoReport_Frame& screen) {
                  running = &screen;
                  a.f.session.User().ExpectAsk("您真的要取消当前操作吗？", true).ExpectHint("读取过程被您取消。");
                  screen.K8CtrlButton.UserClick();
                  // After the cancel the screen must be ready for another start, with caption,
                  // close button, status text and current step all reset. It stays open, so Open
                  // supplies the result 2.
                  EXPECT_EQ(screen.K8CtrlButton.Caption(), "开始(&S)");
                  EXPECT_TRUE(screen.K8CloseButton.Enabled());
                  EXPECT_EQ(screen.K8StatusLabel.Caption(), "选择“开始”进行全自动处理：");
                  EXPECT_EQ(screen.CurrentStep(), dsNone);
              }),
              2);
    EXPECT_EQ(a.f.Count("XJLL_ZBVchrItem"), 0);  // nothing read, nothing later
    EXPECT_EQ(a.View(), nullptr);
    a.f.session.User().Verify();
}

TEST(AutoReport, CancelAnsweredNoRunsOnAndOpensThePeriodStatement) {
    AutoFixture a;
    TK8_AutoReport_Frame* running = nullptr;
    a.f.session.User().OnProcessMessages([&running](int n) {
        // Looks at the screen in the middle of the run, when the button must read as cancel and
        // closing is blocked.
        if (n == 2 && running) {
            EXPECT_EQ(running->K8CtrlButton.Caption(), "取消(&C)");
            EXPECT_FALSE(running->K8CloseButton.Enabled());
            running->K8CtrlButton.UserClick();
        }
    });
    EXPECT_EQ(a.Open([&](TK8_AutoReport_Frame& screen) {
                  running = &screen;
                  // Answering no lets the run go on to its end, which closes the screen with 1.
                  a.f.session.User().ExpectAsk("您真的要取消当前操作吗？", false);
                  // Switched off so that the check on the opened view shows the option travelling
                  // with the request.
                  screen.K8ConsiderTSCheckBox.SetChecked(false);
                  screen.K8CtrlButton.UserClick();
              }),
              1);
    EXPECT_GT(a.f.Count("XJLL_ZBVchrItem where HasAnaled = 1"), 0);
    TK8_Report_Frame* view = a.View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsAutoReport());
    EXPECT_EQ(view->Selection().SelectType, rstMonth);
    EXPECT_EQ(view->Selection().FromPeriod, 3);
    EXPECT_FALSE(view->Selection().ConsiderSpecial);
    EXPECT_EQ(view->K8ReportGridView.Cells(3, 1), "本期数");
    a.f.session.User().Verify();
}

// Only the last day is changed, so the range is 1 to 2 March. The first value column is then
// headed by a date where the period statement has 本期数.
TEST(AutoReport, DateModeRequestsADateStatement) {
    AutoFixture a;
    a.Open([&](TK8_AutoReport_Frame& screen) {
        screen.K8RBDayRep.UserClick();
        screen.K8ToDatePickEdit.SetDate(platform::EncodeDate(2026, 3, 2));
        screen.K8CtrlButton.UserClick();
    });
    TK8_Report_Frame* view = a.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Selection().SelectType, rstDate);
    EXPECT_EQ(view->Selection().ToDate, platform::EncodeDate(2026, 3, 2));
    EXPECT_EQ(view->K8ReportGridView.Cells(3, 1), "2026-03-01");
    EXPECT_EQ(view->K8TimeInfoLabel.Caption(), "日期：2026-03-01至2026-03-02");
}

}  // namespace test_auto_report
