// The inventory period screens: start of use, the month-end wizard (check
// answers, page choice, close) and the re-audit wizard (one call per day of
// the period, the failed day named, Cancel during the run).

#include <gtest/gtest.h>

#include "K8JXC_Frame_KCPeriod.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_KCPeriod {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// The login is on 2026-03-15: the module's current period is March (31 days).
class KCPeriodTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Both answers copy the request into a list before changing it, so the tests see what the
    // screen sent and not what came back. The behaviour is steered by the fields below, which a
    // test sets before it presses a button.
    KCPeriodTest() {
        session.Service(StockServiceID).AnswerCall<TK8SCRcrd_KCYJ>([this](TK8SCRcrd_KCYJ& rec) {
            sent.push_back(rec);
            // A failDay of 0 means no day fails. On the failing day, raise picks one of two ways
            // to fail: an exception out of the call, or a normal return with kcyjRefused and a
            // message.
            if (rec.Action == kcyjRePost && failDay != 0 && rec.Day == failDay) {
                if (raise) throw EQELException("审核失败");
                rec.Action = kcyjRefused;
                rec.Msg = "入库单RK009的物品没有单价";
            }
            if (rec.Action == kcyjCheck) {
                rec.Action = checkAnswer;
                rec.Msg = checkMsg;
            }
            // The close answers with the next period, so a request for 3 comes back as 4, and that
            // is the period the module must take over.
            if (rec.Action == kcyjClose) rec.Period = rec.Period + 1;
        });
        // Action 1 asks whether the module is in use and gets inUse back. A request with another
        // action returns as it was sent.
        session.Service(StockServiceID).AnswerCall<TK8SCRcrd_KCQY>([this](TK8SCRcrd_KCQY& rec) {
            qy.push_back(rec);
            if (rec.Action == 1) rec.InUse = inUse ? 1 : 0;
        });
    }
    // The body of this destructor runs before the members and the base classes are destroyed, so
    // the screens close while the session and the recorded lists still exist.
    ~KCPeriodTest() override { GetFrameMgr().CloseAll(); }
    TK8UIContext& Kc() { return session.Context().GetSvcContext(StockServiceID); }
    template <class F>
    F* Open() {
        // The cast gives null when no screen came up and also when the screen has another class.
        // The refusal tests rely on the null.
        return dynamic_cast<F*>(GetFrameMgr().ShowFrame(nullptr, nullptr, F::K8ClassID));
    }
    // Keeps the order of sending, so element 0 is the first day of the run. The check and close
    // requests are left out.
    std::vector<TK8SCRcrd_KCYJ> RePosts() const {
        std::vector<TK8SCRcrd_KCYJ> r;
        for (const auto& s : sent)
            if (s.Action == kcyjRePost) r.push_back(s);
        return r;
    }
    std::vector<TK8SCRcrd_KCYJ> sent;
    std::vector<TK8SCRcrd_KCQY> qy;
    // 0 lets the month-end check pass without a message, so tests that don't set it reach the
    // finish page.
    uint8_t checkAnswer = 0;
    std::string checkMsg;
    TDateTime failDay = 0;
    bool raise = false;
    bool inUse = false;
};

// Opening the screen sends the question, and OK sends the recording. The period 3 and the start
// day 1 follow from March being current, and the module counts as started only after OK.
TEST_F(KCPeriodTest, StartOfUseRecordsTheModuleInUse) {
    auto* f = Open<TActivateSystemFrm>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "系统启用");
    ASSERT_EQ(qy.size(), 1u);
    EXPECT_EQ(qy[0].Action, 1);
    EXPECT_EQ(qy[0].Year, 2026);
    EXPECT_FALSE(Kc().IsSvcStarted());
    f->Execute("btnOk");
    ASSERT_EQ(qy.size(), 2u);
    EXPECT_EQ(qy[1].Action, 2);
    EXPECT_EQ(qy[1].Year, 2026);
    EXPECT_EQ(qy[1].Period, 3);
    EXPECT_EQ(qy[1].Start, 1);
    EXPECT_TRUE(Kc().IsSvcStarted());
    EXPECT_EQ(f->lbProcess.Caption(), "启用成功");
    EXPECT_EQ(f->ggProcess.Position(), 100);
    EXPECT_FALSE(f->btnOk.Enabled());
    user.Verify();
}

// Two refusals at different points: the first after the service has answered that the module is in
// use, the second before anything is asked, so the count of requests stays at 1.
TEST_F(KCPeriodTest, StartOfUseRefusedWhenInUseOrInAnotherYear) {
    inUse = true;
    user.ExpectHint("当前系统已经启用!");
    EXPECT_EQ(Open<TActivateSystemFrm>(), nullptr);
    EXPECT_EQ(qy.size(), 1u);
    // The year rule: the module works in 2025, the login is in 2026.
    Kc().SetNewPeriod(2025, 12);
    user.ExpectHint("当前登陆时间不能进行系统启用操作!\r\n请以2025年内日期登陆.");
    EXPECT_EQ(Open<TActivateSystemFrm>(), nullptr);
    EXPECT_EQ(qy.size(), 1u);  // nothing asked
    user.Verify();
}

// Answers 0, 3 and 7 lead on to page 2, and 3 also shows its message as a hint. Answer 2 stops on
// page 1 with Next disabled.
TEST_F(KCPeriodTest, MonthEndCheckAnswers) {
    struct Case {
        uint8_t answer;
        const char* msg;
        int page;           // the page after Next on the explanation
        bool nextEnabled;
    };
    const Case cases[] = {{0, "", 2, true}, {3, "有3张调拨单未审核", 2, true}, {2, "入库单未全部确认", 1, false},
                          {7, "", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        checkAnswer = c.answer;
        checkMsg = c.msg;
        // Emptied for each case, because exactly one request is expected per pass through the
        // loop.
        sent.clear();
        auto* f = Open<TK8JXCKCYJFrame>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "库存月结");
        // The hint comes up while Next is being executed, so it has to be expected beforehand.
        if (c.answer == 3) user.ExpectHint(c.msg);
        f->Execute("Button_Next");
        user.Verify();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Action, kcyjCheck);
        EXPECT_EQ(sent[0].Year, 2026);
        EXPECT_EQ(sent[0].Period, 3);
        EXPECT_EQ(sent[0].UserName, "admin");
        EXPECT_EQ(f->K8PageControl_Guide.ActivePageIndex(), c.page);
        EXPECT_EQ(f->Button_Next.Enabled(), c.nextEnabled);
        // The report box takes the message whatever the answer was, so it is empty for 0 and 7.
        EXPECT_EQ(f->edtErrReport.Text(), c.msg);
        // Previous returns to the explanation, from the finish page too.
        f->Execute("Button_Pre");
        EXPECT_EQ(f->K8PageControl_Guide.ActivePageIndex(), 0);
        GetFrameMgr().CloseAll();
    }
}

// The first Next runs the check and reaches the finish page, the second one sends the close. That
// makes two requests, with the close at index 1.
TEST_F(KCPeriodTest, MonthEndClosesAndMovesThePeriod) {
    auto* f = Open<TK8JXCKCYJFrame>();
    ASSERT_NE(f, nullptr);
    f->Execute("Button_Next");
    ASSERT_TRUE(f->IsFinishPage());
    EXPECT_EQ(f->K8Memo_FinishStatus.Lines()[0], "    库存模块月结检查完毕");
    user.ExpectHint("月结完成。\r\n请通知正在使用该模块的用户重新登陆系统！");
    f->Execute("Button_Next");
    user.Verify();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Action, kcyjClose);
    // The request names the period being closed, 3. The module's own period becomes 4 from the
    // answer, within the same year.
    EXPECT_EQ(sent[1].Period, 3);
    EXPECT_EQ(Kc().GetCurrPeriod(), 4);
    EXPECT_EQ(Kc().GetModuleYear(), 2026);
}

// With the module in 2025 and the login in 2026 the wizard finds the mismatch itself: it goes to
// the error page with nothing sent.
TEST_F(KCPeriodTest, MonthEndYearRuleAndDepartmentMode) {
    Kc().SetNewPeriod(2025, 12);
    auto* f = Open<TK8JXCKCYJFrame>();
    ASSERT_NE(f, nullptr);
    f->Execute("Button_Next");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(f->K8PageControl_Guide.ActivePageIndex(), 1);
    EXPECT_EQ(f->edtErrReport.Text(), "登陆所选的年度与账套的当前年度不同时，\r\n不允许使用月结操作");
    EXPECT_FALSE(f->Button_Next.Enabled());
    // Undoing the posting sends nothing in another year.
    f->actnUnPost.Execute();
    EXPECT_TRUE(sent.empty());
    GetFrameMgr().CloseAll();

    // Puts the module back into the login year, without which undoing the posting would again send
    // nothing.
    Kc().SetNewPeriod(2026, 3);
    // Must exist before the second screen is opened, since the caption and the texts checked below
    // are those of department mode. It stays in force until the end of the test.
    tradetest::TZYWZAnswer zywz;
    auto* g = Open<TK8JXCKCYJFrame>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Caption(), "月末结账");
    EXPECT_TRUE(g->K8Memo_ZYWZ.Visible());
    EXPECT_FALSE(g->K8Memo_OptExplain.Visible());
    EXPECT_EQ(g->K8Memo_ZYWZ.Lines()[0], "    系统月结将执行以下几步处理:");
    EXPECT_EQ(g->actnUnPost.Caption(), "反记账");
    EXPECT_EQ(g->actnUnPost.ShortCut(), TextToShortCut("Ctrl+Alt+U"));
    g->actnUnPost.Execute();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Action, kcyjUnPost);
    EXPECT_EQ(sent[0].Year, 2026);
    EXPECT_EQ(sent[0].Period, 3);
    // Undoing the posting leaves the current period alone.
    EXPECT_EQ(Kc().GetCurrPeriod(), 3);
}

TEST_F(KCPeriodTest, ReAuditSendsEveryDayOfTheMonth) {
    auto* f = Open<TK8JXCKCRePostFrame>();
    ASSERT_NE(f, nullptr);
    std::vector<std::string> labels;
    // The run lets messages through once per day, and the callback notes the label at that moment,
    // so labels[i] belongs to day i + 1.
    user.OnProcessMessages([&](int) { labels.push_back(f->lbProgress.Caption()); });
    f->Execute("Button_Next");
    const auto days = RePosts();
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days[0].Day, EncodeDate(2026, 3, 1));
    EXPECT_EQ(days[30].Day, EncodeDate(2026, 3, 31));
    EXPECT_EQ(days[0].Year, 2026);
    EXPECT_EQ(days[0].Period, 3);
    EXPECT_EQ(f->prgbr.Max, 31);
    EXPECT_EQ(f->prgbr.Position(), 31);
    ASSERT_EQ(labels.size(), 31u);
    // The first day also clears the stock balances and its label says so. The label at index 4 is
    // the plain form, for March 5.
    EXPECT_EQ(labels[0], "正在清空库存余额，及审核3月1日的出入库单");
    EXPECT_EQ(labels[4], "正在审核3月5日的出入库单");
    EXPECT_TRUE(f->IsFinishPage());
    // rfind with position 0 tests whether the text starts with this line. The start time and
    // duration further on vary from run to run, so just the fixed words around them are looked
    // for.
    EXPECT_EQ(f->K8Memo_FinishStatus.Text().rfind("出入库单重新审核完成\r\n", 0), 0u);
    EXPECT_NE(f->K8Memo_FinishStatus.Text().find("开始，耗时"), std::string::npos);
    // Previous on the finish page leads to the explanation.
    f->Execute("Button_Pre");
    EXPECT_EQ(f->K8PageControl_Guide.ActivePageIndex(), 0);
}

// The failing request is recorded before it fails, so a failure on March 10 leaves ten requests,
// March 1 to 10. An exception and a refusal must give the same report, differing in the message
// alone.
TEST_F(KCPeriodTest, ReAuditStopsOnTheFailingDay) {
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised);
        sent.clear();
        raise = raised;
        failDay = EncodeDate(2026, 3, 10);
        auto* f = Open<TK8JXCKCRePostFrame>();
        ASSERT_NE(f, nullptr);
        f->Execute("Button_Next");
        EXPECT_EQ(RePosts().size(), 10u);  // no eleventh day
        EXPECT_TRUE(f->IsFinishPage());
        EXPECT_EQ(f->K8Memo_FinishStatus.Text(),
                  std::string("出入库单处理到3月10日出现错误:\r\n") + (raised ? "审核失败" : "入库单RK009的物品没有单价"));
        GetFrameMgr().CloseAll();
    }
}

// The mismatch is reported as a failure on the first day of the module's period, December 1,
// before any request goes out.
TEST_F(KCPeriodTest, ReAuditInAnotherYearSendsNothing) {
    Kc().SetNewPeriod(2025, 12);
    auto* f = Open<TK8JXCKCRePostFrame>();
    ASSERT_NE(f, nullptr);
    f->Execute("Button_Next");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(f->K8Memo_FinishStatus.Text(),
              "出入库单处理到12月1日出现错误:\r\n登陆所选的年度与账套的当前年度不同时，\r\n无法使用该功能");
}

TEST_F(KCPeriodTest, CancelDuringTheRun) {
    // Answered no on the fifth day: the run goes on.
    auto* f = Open<TK8JXCKCRePostFrame>();
    ASSERT_NE(f, nullptr);
    // The call number runs on from before the run, so the fifth day is base + 5 and not 5.
    int base = user.ProcessMessagesCalls();
    user.OnProcessMessages([&](int call) {
        if (call == base + 5) {
            user.ExpectAsk("您确定要取消吗？", false);
            // Cancel is pressed from inside the running Next, as a user would do while messages
            // are let through.
            f->Execute("Button_Cancel");
        }
    });
    f->Execute("Button_Next");
    EXPECT_EQ(RePosts().size(), 31u);
    EXPECT_TRUE(f->IsFinishPage());
    user.Verify();
    GetFrameMgr().CloseAll();

    // Answered yes on the fifth day: the day in progress is the last sent.
    sent.clear();
    auto* g = Open<TK8JXCKCRePostFrame>();
    ASSERT_NE(g, nullptr);
    // Taken again because the first run has moved the counter on.
    base = user.ProcessMessagesCalls();
    user.OnProcessMessages([&](int call) {
        if (call == base + 5) {
            user.ExpectAsk("您确定要取消吗？", true);
            g->Execute("Button_Cancel");
        }
    });
    g->Execute("Button_Next");
    EXPECT_EQ(RePosts().size(), 5u);
    user.Verify();
}

TEST_F(KCPeriodTest, MonthEndOpensTheReAuditByItsHiddenAction) {
    auto* f = Open<TK8JXCKCYJFrame>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->actnRePost.ShortCut(), TextToShortCut("Ctrl+Alt+R"));
    bool shown = false;
    // The callback works the dialog while it is shown. Cancel is pressed with no run going on, so
    // no question is expected, and shown proves that the dialog really came up.
    user.ExpectModalFrame(TK8JXCKCRePostFrame::K8ClassID, [&](TQELClientBaseFrame& dlg) {
        shown = true;
        dlg.Execute("Button_Cancel");
    });
    f->actnRePost.Execute();
    EXPECT_TRUE(shown);
    user.Verify();
}

}  // namespace test_KCPeriod
