// Month end, year end and the reversal of a month end.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_MonthEnd.h"
#include "platform/screens/framemgr.h"

namespace test_GzMonthEnd {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Records the final deal jobs the wizard sends. One inner list stands for one job, so {{1, 2}}
// (both categories in one job) differs from {{1}, {2}} (two jobs).
struct TGzMonthEndFixture : TGzFixture {
    std::vector<std::vector<int>> closed;  // the category identifiers of each job sent
    TGzMonthEndFixture() {
        // The answer notes the identifiers and changes no row, so a second Run in the same test
        // starts from the same periods.
        service.AnswerAll<pj::TGzFinalDealJob>([this](pj::TGzFinalDealJob& job) {
            std::vector<int> ids;
            for (int i = 0; i < job.Count(); ++i)
                ids.push_back(job.ItemAs<platform::TK8CacheItem>(i).FieldByColumnID(pj::gzlbRwID).AsInteger());
            closed.push_back(ids);
        });
    }
    // Sets the current periods of categories 1 and 2 in the database and then calls Dm(). The
    // tests call it before Run opens the wizard.
    void Periods(int period1, int period2) {
        session.Database()->Execute("update Gz_GzLB set GzPeriod = ? where RwID = 1", {period1});
        session.Database()->Execute("update Gz_GzLB set GzPeriod = ? where RwID = 2", {period2});
        Dm();
    }
    // Runs the wizard with the categories ticked (by their place in the list); answers the result text.
    std::string Run(bool yearEnd, std::vector<bool> ticks, const std::function<void()>& expect = {}) {
        std::string result;
        // Registered before OpenFrame because the frame is modal: the callback runs while
        // OpenFrame waits, and result is filled by the time it returns.
        session.User().ExpectModalFrame(TK8FrmMonthEnd::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TK8FrmMonthEnd&>(frame);
            EXPECT_EQ(dlg.Caption(), yearEnd ? "年结" : "月结");
            // Stops at the shorter of the two lists, so boxes beyond the given ticks stay as the
            // dialog set them.
            for (size_t i = 0; i < ticks.size() && i < dlg.LvGzLb.Items.size(); ++i) dlg.LvGzLb.Items[i].Checked = ticks[i];
            // Expectations are added after the ticking and just before the button, so they belong
            // to that press.
            if (expect) expect();
            dlg.Execute("Button_Next");
            result = dlg.K8Memo_FinishStatus.Text();
            if (dlg.Button_Next.Visible()) {  // sent back to the first page
                dlg.Execute("Button_Cancel");
                return;
            }
            EXPECT_FALSE(dlg.Button_Pre.Visible());
            dlg.Execute("Button_Cancel");
        });
        platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmMonthEnd::K8ClassID, nullptr, yearEnd ? 1 : 0);
        return result;
    }
};

}  // namespace

// A category at its last period takes the year end, one before it the month end. Period 12 is the
// last of 12 for category 1 but not of 13 for category 2, so the same number leads to opposite
// results.
TEST(GzMonthEnd, LastPeriodDecidesBetweenMonthEndAndYearEnd) {
    // 在职人员 has 12 periods a year, 临时人员 13.
    struct Case {
        int period1, period2;
        bool yearEnd;
        std::vector<bool> ticks;
        const char* message;  // nullptr: closed
        std::vector<int> sent;
    };
    const Case cases[] = {
        {12, 5, false, {true, false}, "工资类别[在职人员]已经到最后一期请进行年结!", {}},
        {12, 5, true, {true, false}, nullptr, {1}},
        {3, 12, false, {false, true}, nullptr, {2}},
        {3, 12, true, {false, true}, "工资类别[临时人员]还没到最后一期请进行月结!", {}},
        {12, 12, false, {true, true}, "工资类别[在职人员]已经到最后一期请进行年结!", {}},  // neither closes
        {3, 12, false, {true, true}, nullptr, {1, 2}},
    };
    for (const Case& c : cases) {
        TGzMonthEndFixture f;
        f.Periods(c.period1, c.period2);
        const std::string result = f.Run(c.yearEnd, c.ticks, [&] {
            if (c.message) f.session.User().ExpectHint(c.message);
        });
        const std::string word = c.yearEnd ? "年结" : "月结";
        // The failure line is indented by two spaces, the success line is not. The whole text is
        // compared, so an extra line would fail too.
        EXPECT_EQ(result, "执行结果:\r\n\r\n" + (c.message ? "  " + word + "失败" : word + "成功")) << c.period1;
        // No job at all is an empty outer list. Wrapping an empty c.sent would instead expect one
        // job without categories, hence the separate branch.
        if (c.sent.empty())
            EXPECT_TRUE(f.closed.empty()) << c.period1;
        else
            EXPECT_EQ(f.closed, std::vector<std::vector<int>>{c.sent}) << c.period1;
        f.session.User().Verify();
    }
}

// With nothing ticked the wizard returns to its first page and sends nothing. Once the ledger
// service is there, it asks about the transfer, and No ends in failure with no job.
TEST(GzMonthEnd, NothingTickedGoesBackAndTheLedgerIsAskedAboutWhenPresent) {
    TGzMonthEndFixture f;
    f.Periods(3, 5);
    f.Run(false, {false, false}, [&] { f.session.User().ExpectHint("请选择工资类别!"); });
    EXPECT_TRUE(f.closed.empty());

    f.session.Service(GzLedgerServiceID);
    EXPECT_EQ(f.Run(false, {true, true}, [&] { f.session.User().ExpectAsk("是否已将数据传总账？", false); }),
              "执行结果:\r\n\r\n  月结失败");
    EXPECT_TRUE(f.closed.empty());
    EXPECT_EQ(f.Run(false, {true, true}, [&] { f.session.User().ExpectAsk("是否已将数据传总账？", true); }),
              "执行结果:\r\n\r\n月结成功");
    // Two ticked categories travel in one job, and the refused run before added none.
    EXPECT_EQ(f.closed.size(), 1u);
    f.session.User().Verify();
}

// The range ends one period before the current one. It begins at the start period within the start
// year, otherwise at 1: start 2026/2 and now 2026/6 gives 2 to 5, start 2025/7 and now 2026/5
// gives 1 to 4.
TEST(GzMonthEnd, ReversalStaysInTheCurrentYearAndAsksFirst) {
    struct Case {
        int startYear, startPeriod, year, period;
        bool enabled;
        int value, min, max;
    };
    const Case cases[] = {
        {2026, 3, 2026, 3, false, 0, 0, 2},  // the start period: nothing to go back to
        {2025, 7, 2026, 1, false, 0, 0, 0},  // period 1 of a later year
        {2025, 7, 2026, 5, true, 4, 1, 4},
        {2026, 2, 2026, 6, true, 5, 2, 5},
    };
    for (const Case& c : cases) {
        TGzFixture f;
        f.session.Database()->Execute("update Gz_GzLB set StartYear = ?, StartPeriod = ?, GzYear = ?, GzPeriod = ? "
                                      "where RwID = 1",
                                      {c.startYear, c.startPeriod, c.year, c.period});
        f.Dm();
        f.service.AnswerAll<pj::TGzReverseMonthEndJob>([](pj::TGzReverseMonthEndJob&) {});
        f.session.User().ExpectModalFrame(TK8ReverseMonthEnd::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TK8ReverseMonthEnd&>(frame);
            EXPECT_EQ(dlg.LblGzLbName.Caption(), "在职人员");
            EXPECT_EQ(dlg.PeriodSpinEdit.Enabled(), c.enabled) << c.period;
            EXPECT_EQ(dlg.PeriodSpinEdit.Value(), c.value) << c.period;
            EXPECT_EQ(dlg.PeriodSpinEdit.MinValue, c.min) << c.period;
            EXPECT_EQ(dlg.PeriodSpinEdit.MaxValue, c.max) << c.period;
            // The question comes before the period is looked at.
            f.session.User().ExpectAsk("如果您选择了删除原有数据，数据库中的数据将会删除。您确定反月结吗？", false);
            // Answering No leaves the dialog open, so the same button can be pressed again below.
            dlg.Execute("确定(&O)");
            f.session.User().ExpectAsk("如果您选择了删除原有数据，数据库中的数据将会删除。您确定反月结吗？", true);
            // With value 0 even a Yes sends nothing and keeps the dialog open; it has to be
            // cancelled, which gives mrCancel.
            if (c.value == 0) {
                f.session.User().ExpectHint("反月结的会计期为0，系统什么都没做!");
                dlg.Execute("确定(&O)");
                dlg.Execute("取消(&C)");
                return;
            }
            dlg.ChkDelete.SetChecked(true);
            f.session.User().ExpectHint("成功反月结到第" + std::to_string(c.value) + "期！");
            dlg.Execute("确定(&O)");
        });
        const int result = platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8ReverseMonthEnd::K8ClassID);
        EXPECT_EQ(result, c.value ? platform::mrOk : platform::mrCancel);
        EXPECT_EQ(f.service.Calls<pj::TGzReverseMonthEndJob>(), c.value ? 1 : 0);
        if (c.value) {
            // The job carries the period to go back to, not the current one: 4 for a category
            // standing at 5.
            const auto& sent = f.service.LastSent<pj::TGzReverseMonthEndJob>(pj::jm_GzReverseMonthEnd).Data;
            EXPECT_EQ(sent.GzPeriod, c.value);
            EXPECT_TRUE(sent.DeleteData);
            EXPECT_EQ(sent.GzLbID, 1);
        }
        f.session.User().Verify();
    }
}

}  // namespace test_GzMonthEnd
