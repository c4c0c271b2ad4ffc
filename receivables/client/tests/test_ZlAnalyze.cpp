// The ageing analysis: its view fields from groupings and intervals, the
// condition screen, the request, the commands by step, printing, export,
// column widths and the bad answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "K8_Frame_Receivables_ZlAnalyzeQryCnd.h"
#include "K8_Util_Receivables_QueryAnalyzeCtrls.h"
#include "RcvFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/testkit.h"

namespace test_ZlAnalyze {

using namespace receivables_client;
using platform::receivables_jobs::TRCVZlAnalyzeJob;
using receivables_testkit::TRcvFixture;
namespace rj = platform::receivables_jobs;

class RcvZlAnalyzeTest : public ::testing::Test {
protected:
    RcvZlAnalyzeTest() {
        // The rows are chosen to separate the cases: account 1001 has KMYT 0 where the other two
        // have 44, interval definition 4 counts in days and leaves its last interval open with
        // EndValue 0, and definition 5 has TimeUnit 1 for months and a single interval.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '1122', '应收账款', -1, 44),"
            " (12, '1001', '库存现金', -1, 0), (13, '1221', '其他应收款', -1, 44);"
            "insert into JC_KH (RwID, StdCode, StdName, LEVEL) values (3, '03', '丙公司', -1);"
            "insert into JC_ZlInterval (RwID, StdName, TimeUnit) values (4, '标准', 0), (5, '按月', 1);"
            "insert into JC_ZlIntervalDetail (RwID, MstrID, StartValue, EndValue, ViewOrder) values"
            " (1, 4, 0, 30, 1), (2, 4, 31, 60, 2), (3, 4, 61, 0, 3), (4, 5, 1, 3, 1);");
        // The rows above go in by SQL, so these base data tables are reset before a screen looks
        // them up.
        for (uint32_t t : {0x10204u, 0x10205u, 0x10206u}) f.session.Context().ResetBaseData(t);
        f.SetStarted(true);
        // The lambda reads answer when a request arrives, not now, so a test can assign new SQL
        // and see it in the next query.
        f.rcv.Answer<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze, [this](TRCVZlAnalyzeJob& job) {
            job.AddRecordSet(f.session.Database()->Query(answer));
        });
    }
    // The console goes before the open frames are closed, and both go while f is still alive,
    // since members are destroyed after this body.
    ~RcvZlAnalyzeTest() override {
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }

    // A second call replaces the console and ends the former one, so a reference returned earlier
    // must not be used after it.
    TZlAnalyzeManager& Start() {
        console = std::make_unique<TClientManager>();
        auto* m = dynamic_cast<TZlAnalyzeManager*>(console->Login(0, CR_Receivables_Thing_ZlAnalyze));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The condition screen answered by act, then OK.
    void Query(const std::function<void(TFrmRCVZlAnalyzeQryCnd&)>& act = {}) {
        // The answer is queued before the command runs, because the modal screen opens and closes
        // inside ExecuteCommand. Verify then checks that the expected screen came up.
        f.User().ExpectModalFrame(cls_FrmRCVZlAnalyzeQryCnd, [act](platform::TQELClientBaseFrame& fr) {
            auto& d = dynamic_cast<TFrmRCVZlAnalyzeQryCnd&>(fr);
            if (act) act(d);
            d.Execute("确定");
        });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        f.User().Verify();
    }
    // Joins caption and field name, so one comparison covers the order, the titles and the binding
    // of the columns.
    std::vector<std::string> Fields(TZlAnalyzeManager& m) {
        std::vector<std::string> out;
        for (const auto& fd : m.Logic()->ViewData.Fields) out.push_back(fd.Caption + "=" + fd.FieldName);
        return out;
    }
    // Starts at column 1, leaving out column 0. Row 0 is the heading, so the first record of the
    // answer is row 1.
    std::vector<std::string> GridRow(TZlAnalyzeManager& m, int row) {
        auto& grid = m.Browser()->Grid();
        std::vector<std::string> out;
        for (int c = 1; c < grid.ColCount(); ++c) out.push_back(grid.Cell(c, row).Text);
        return out;
    }
    bool Enabled(int32_t action) { return console->CommandAction(action)->Enabled(); }

    // The field names number the intervals from 0, and the Bwb ones hold local currency. Customer
    // 01 owes 1234.5, split into 1000 and 234.5; customer 02 owes 80, or 160 in local currency,
    // all of it in the third interval.
    std::string answer =
        "select '01' as KHCode, '甲公司' as KHName, 1234.5 as SumYsYe, 1234.5 as BwbSumYsYe, 1000 as YsYe0,"
        " 1000 as BwbYsYe0, 234.5 as YsYe1, 234.5 as BwbYsYe1, 0 as YsYe2, 0 as BwbYsYe2"
        " union all select '02', '乙公司', 80, 160, 0, 0, 0, 0, 80, 160";
    TRcvFixture f;
    platform::TBaseDataPicker picker;
    // Declared last, so it is destroyed before the picker and the fixture even without the
    // explicit reset.
    std::unique_ptr<TClientManager> console;
};

TEST_F(RcvZlAnalyzeTest, ViewFieldsFollowTheGroupingsAndTheIntervals) {
    TZlAnalyzeManager& m = Start();
    Query([](TFrmRCVZlAnalyzeQryCnd& d) { d.cbbZlInterval.SetItemIndex(0); });  // 标准
    // The default grouping gives a code and a name column, the totals follow, then every interval
    // has a pair of columns. The third interval is stored as 61 to 0, and the end of 0 turns its
    // caption into 61天以上.
    EXPECT_EQ(Fields(m), (std::vector<std::string>{
                             "客户代码=KHCode", "客户名称=KHName", "应收总金额=SumYsYe", "本位币应收总金额=BwbSumYsYe",
                             "0-30天=YsYe0", "0-30天(本位币)=BwbYsYe0", "31-60天=YsYe1", "31-60天(本位币)=BwbYsYe1",
                             "61天以上=YsYe2", "61天以上(本位币)=BwbYsYe2"}));
    EXPECT_EQ(GridRow(m, 1), (std::vector<std::string>{"01", "甲公司", "1234.5", "1,234.50", "1,000.00", "1,000.00",
                                                       "234.50", "234.50", "0.00", "0.00"}));
    // One heading row and the two customers of the answer.
    EXPECT_EQ(m.Browser()->Grid().RowCount(), 3);

    // The customer shown by name, the department by code after it: the
    // grouping dialog's lists travel with the request.
    answer = "select '甲公司' as KHName, '01' as DeptCode, 5 as SumYsYe, 5 as BwbSumYsYe, 5 as YsYe0, 5 as BwbYsYe0,"
             " 0 as YsYe1, 0 as BwbYsYe1, 0 as YsYe2, 0 as BwbYsYe2";
    // The steps depend on their order: the display choice applies to the grouping selected at that
    // moment, and 部门 has to be added before it can be selected in the other list.
    f.User().ExpectModalFrame(platform::cls_GroupingFrame, [](platform::TQELClientBaseFrame& g) {
        g.Select("lbSelected", "客户");
        g.Select("rgDisplay", "名称");
        g.Select("lbAvailable", "部门");
        g.Execute("添加");
        g.Select("lbSelected", "部门");
        g.Select("rgDisplay", "代码");
        g.Execute("确定");
    });
    console->ExecuteCommand(CR_CommandData_ZlAnalyze_Grouping);
    f.User().Verify();
    // A grouping shown by one column has the bare caption 客户 instead of 客户名称.
    EXPECT_EQ(Fields(m), (std::vector<std::string>{
                             "客户=KHName", "部门=DeptCode", "应收总金额=SumYsYe", "本位币应收总金额=BwbSumYsYe",
                             "0-30天=YsYe0", "0-30天(本位币)=BwbYsYe0", "31-60天=YsYe1", "31-60天(本位币)=BwbYsYe1",
                             "61天以上=YsYe2", "61天以上(本位币)=BwbYsYe2"}));
    const TRCVZlAnalyzeJob& job = f.rcv.LastSent<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    ASSERT_EQ(job.Groupings.Count(), 2);
    EXPECT_EQ(job.Groupings.Items(0).Data.DisplayKind, 1);
    EXPECT_EQ(job.Groupings.Items(1).Data.CodeField, "DeptCode");
    EXPECT_EQ(GridRow(m, 1)[0], "甲公司");

    // A definition by months; cancelling the grouping dialog changes nothing.
    Query([](TFrmRCVZlAnalyzeQryCnd& d) { d.cbbZlInterval.SetItemIndex(1); });  // 按月
    // The groupings chosen above stay in force for a new query. Definition 5 has one interval, so
    // the view has one pair of amount columns, although the answer still carries YsYe1 and YsYe2.
    EXPECT_EQ(Fields(m), (std::vector<std::string>{"客户=KHName", "部门=DeptCode", "应收总金额=SumYsYe",
                                                   "本位币应收总金额=BwbSumYsYe", "1-3月=YsYe0", "1-3月(本位币)=BwbYsYe0"}));
    // Counted before the dialog opens, so that a request sent in spite of the cancel would show.
    const int calls = f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    f.User().ExpectModalFrame(platform::cls_GroupingFrame, [](platform::TQELClientBaseFrame& g) {
        g.Select("lbSelected", "部门");
        g.Execute("移除");
        g.Execute("取消");
    });
    console->ExecuteCommand(CR_CommandData_ZlAnalyze_Grouping);
    f.User().Verify();
    EXPECT_EQ(f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze), calls);
    // 部门 was removed inside the dialog, yet both groupings remain: a cancelled removal does not
    // reach Selected.
    EXPECT_EQ(m.Logic()->Selected.Count(), 2);
}

TEST_F(RcvZlAnalyzeTest, TheConditionScreenListsTheRowsAndReopensWithTheLastValues) {
    TZlAnalyzeManager& m = Start();
    // The cut-off date is filled in before the screen is first opened, and the screen must then
    // show this same date.
    EXPECT_EQ(m.Logic()->Condition.Data().CutOffDate, platform::EncodeDate(2026, 3, 15));
    Query([this](TFrmRCVZlAnalyzeQryCnd& d) {
        EXPECT_EQ(d.Caption(), "账龄分析－查询条件");
        // Receivables accounts only; the currencies end with all currencies.
        ASSERT_EQ(d.cbbKm.Count(), 2);
        // Account 1001 is left out by its KMYT, which makes index 1 the account with RwID 13.
        EXPECT_EQ(d.cbbKm.Items(0).Text, "应收账款");
        EXPECT_EQ(d.cbbKm.Items(1).Text, "其他应收款");
        // A failed ASSERT leaves just this lambda; Query still presses OK and the checks after it
        // run.
        ASSERT_EQ(d.cbbCurrency.Count(), 3);
        EXPECT_EQ(d.cbbCurrency.Items(2).Text, "(所有币别)");
        EXPECT_EQ(d.cbbUnit.Text(), "元");
        EXPECT_EQ(d.dtpTo.Date(), platform::EncodeDate(2026, 3, 15));
        d.cbbKm.SetItemIndex(1);
        d.cbbCurrency.SetItemIndex(1);
        d.cbbZlInterval.SetItemIndex(1);
        d.chkUnAudit.SetChecked(true);
        // The pick is queued first, because the button click takes it at once.
        picker.QueuePick({"01"});
        d.CbbStatKHCode.ButtonClick();
        picker.QueuePick({"02"});
        d.CbbEndKHCode.ButtonClick();
        d.dtpTo.SetDate(platform::EncodeDate(2026, 2, 28));
    });
    const auto& c = m.Logic()->Condition.Data();
    // The condition keeps row ids, not list positions: index 1 in the three lists gave account 13,
    // currency 2 and interval definition 5.
    EXPECT_EQ(c.Account, 13);
    EXPECT_EQ(c.Currency, 2);
    EXPECT_EQ(c.Interval, 5);
    EXPECT_TRUE(c.IncludeUnaudited);
    EXPECT_EQ(c.KHCodeFrom, "01");
    EXPECT_EQ(c.KHNameFrom, "甲公司");
    EXPECT_EQ(c.KHCodeTo, "02");
    EXPECT_EQ(c.KHNameTo, "乙公司");
    EXPECT_EQ(c.CutOffDate, platform::EncodeDate(2026, 2, 28));
    ASSERT_NE(m.Logic()->Condition.Interval, nullptr);
    EXPECT_EQ(m.Logic()->Condition.Interval->Count(), 1);

    // The job carries a copy of the condition with its interval rows.
    const TRCVZlAnalyzeJob& job = f.rcv.LastSent<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    EXPECT_EQ(job.Condition.Data().Account, 13);
    EXPECT_EQ(job.Condition.Data().KHCodeTo, "02");
    ASSERT_NE(job.Condition.Interval, nullptr);
    EXPECT_EQ(job.Condition.Interval->Count(), 1);
    EXPECT_EQ(job.Condition.CutOffDate, platform::EncodeDate(2026, 2, 28));

    // Reopened: every control shows the last values; cancel keeps them.
    f.User().ExpectModalFrame(cls_FrmRCVZlAnalyzeQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmRCVZlAnalyzeQryCnd&>(fr);
        EXPECT_EQ(d.cbbKm.Text(), "其他应收款");
        EXPECT_EQ(d.cbbCurrency.Text(), "美元");
        EXPECT_EQ(d.cbbZlInterval.Text(), "按月");
        EXPECT_TRUE(d.chkUnAudit.Checked());
        EXPECT_EQ(d.CbbStatKHCode.Text(), "01");
        EXPECT_EQ(d.CbbEndKHCode.Text(), "02");
        EXPECT_EQ(d.dtpTo.Date(), platform::EncodeDate(2026, 2, 28));
        // Unticked so that the cancel has a change to throw away.
        d.chkUnAudit.SetChecked(false);
        d.Execute("取消");
    });
    const int calls = f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    f.User().Verify();
    EXPECT_TRUE(c.IncludeUnaudited);
    EXPECT_EQ(f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze), calls);
}

TEST_F(RcvZlAnalyzeTest, AllCurrenciesAreSentAndPrintedWithoutAName) {
    TZlAnalyzeManager& m = Start();
    // The two currencies of the table come first, so index 2 is the entry for all currencies,
    // which is sent under an id of its own.
    Query([](TFrmRCVZlAnalyzeQryCnd& d) { d.cbbCurrency.SetItemIndex(2); });
    EXPECT_EQ(f.rcv.LastSent<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze).Condition.Data().Currency,
              platform::CR_AllCurrency.ID);
    console->ExecuteCommand(platform::CR_CommandData_Common_Preview);
    const auto& jobs = f.session.Printed().Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    std::vector<std::string> lines;
    for (const auto& l : jobs[0].Lines) lines.push_back(std::to_string(l.Placement) + "|" + l.Text);
    // Every entry is the placement number and the text. With all currencies chosen the line 币别: is
    // still printed, with no name after it.
    EXPECT_EQ(lines, (std::vector<std::string>{"1|账龄分析", "3|科目:应收账款", "4|截至日期:2026-03-15", "5|币别:",
                                               "10|{#页码:第n页/共m页}", "8|制表日期：{#日期:yyyy年mm月dd日}",
                                               "6|制表人：admin"}));
    EXPECT_EQ(jobs[0].Lines[0].FontSize, 18);
    EXPECT_EQ(jobs[0].Orientation, platform::poLandscape);
    EXPECT_FALSE(jobs[0].FillNull);
    EXPECT_EQ(jobs[0].Mode, platform::TPrintMode::Preview);

    Query([](TFrmRCVZlAnalyzeQryCnd& d) { d.cbbCurrency.SetItemIndex(1); });
    console->ExecuteCommand(platform::CR_CommandData_Common_Print);
    EXPECT_EQ(f.session.Printed().Jobs().back().Mode, platform::TPrintMode::Print);
    // Lines[3] is the currency line, the fourth in the list above; a single currency does print
    // its name.
    EXPECT_EQ(f.session.Printed().Jobs().back().Lines[3].Text, "币别:美元");
    (void)m;
}

TEST_F(RcvZlAnalyzeTest, CommandsOpenOnlyAfterAQuery) {
    using namespace platform;
    TZlAnalyzeManager& m = Start();
    // Step 1 is the state before a query and step 2 the state after one; the four commands below
    // are closed in the first and open in the second.
    EXPECT_EQ(m.Step, 1);
    EXPECT_EQ(console->Setting.Caption, "客户管理");
    for (int32_t a : std::vector<int32_t>{CR_CommandData_Common_Print, CR_CommandData_Common_Preview,
                                          CR_CommandData_Common_Export, CR_CommandData_ZlAnalyze_Grouping})
        EXPECT_FALSE(Enabled(a)) << std::hex << a;
    EXPECT_TRUE(Enabled(CR_CommandData_Common_Query));
    EXPECT_TRUE(Enabled(CR_CommandData_Common_Close));
    // Printing before a query prints nothing; the empty view is shown.
    console->ExecuteCommand(CR_CommandData_Common_Print);
    EXPECT_TRUE(f.session.Printed().Jobs().empty());
    ASSERT_NE(m.Browser(), nullptr);
    // Showing the empty view must not send a request.
    EXPECT_EQ(f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze), 0);

    // An untouched condition screen is enough: its starting values are accepted and the query
    // runs.
    Query();
    EXPECT_EQ(m.Step, 2);
    for (int32_t a : std::vector<int32_t>{CR_CommandData_Common_Print, CR_CommandData_Common_Preview,
                                          CR_CommandData_Common_Export, CR_CommandData_ZlAnalyze_Grouping})
        EXPECT_TRUE(Enabled(a)) << std::hex << a;
}

TEST_F(RcvZlAnalyzeTest, ExportAndColumnWidths) {
    platform::testing::TTempDir dir("rcv_zl_");
    TZlAnalyzeManager& m = Start();
    Query();
    const std::string file = (dir.path / "ageing.xls").string();
    // The file name is queued before the export, which asks for it while the command runs.
    f.User().ExpectSaveFile(file);
    console->ExecuteCommand(platform::CR_CommandData_Common_Export);
    f.User().Verify();
    EXPECT_TRUE(std::filesystem::exists(file));

    m.Browser()->Grid().Columns(2).Width = 151;
    // Ending the analysis and starting a new console means the width has to come from what was
    // stored, not from the old grid. The reference m is not used after this.
    console->EndCurrent();
    TZlAnalyzeManager& again = Start();
    Query();
    EXPECT_EQ(again.Browser()->Grid().Columns(2).Width, 151);
}

TEST_F(RcvZlAnalyzeTest, BadConditionsAndAnswersAreToldAndChangeNothing) {
    TZlAnalyzeManager& m = Start();
    Query();
    // A copy, so that the comparison further down is not made between the condition and itself.
    const auto before = m.Logic()->Condition.Data();

    // An inverted customer range keeps the screen open and the condition as it was.
    f.User().ExpectModalFrame(cls_FrmRCVZlAnalyzeQryCnd, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmRCVZlAnalyzeQryCnd&>(fr);
        // From 03 to 01 is the inverted range. The tick below is set to show that no value of a
        // refused screen is taken over.
        picker.QueuePick({"03"});
        d.CbbStatKHCode.ButtonClick();
        picker.QueuePick({"01"});
        d.CbbEndKHCode.ButtonClick();
        d.chkUnAudit.SetChecked(true);
        // The hint is expected before OK is pressed, since the check runs inside Execute. The
        // screen is still open afterwards and needs 取消 to end.
        f.User().ExpectHint("起始客户不能大于终止客户！");
        d.Execute("确定");
        d.Execute("取消");
    });
    const int calls = f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    f.User().Verify();
    EXPECT_EQ(f.rcv.Calls<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze), calls);
    EXPECT_FALSE(m.Logic()->Condition.Data().IncludeUnaudited);
    EXPECT_EQ(m.Logic()->Condition.Data().KHCodeFrom, before.KHCodeFrom);

    // An answer without the interval amounts is refused by name; the view stays, empty.
    answer = "select '01' as KHCode, '甲公司' as KHName, 1 as SumYsYe, 1 as BwbSumYsYe";
    // The answer has the customer and both totals, so YsYe0 is the first field of the view that it
    // lacks.
    EXPECT_EQ(receivables_testkit::RcvErrorOf([&] { Query([](TFrmRCVZlAnalyzeQryCnd& d) { d.cbbZlInterval.SetItemIndex(0); }); }),
              "账龄分析的结果缺少字段“YsYe0”，不能显示。");
    ASSERT_NE(m.Browser(), nullptr);
    // The refused record set is not kept, which leaves a grid whose row 1 has no text.
    EXPECT_EQ(m.Logic()->RecordSet, nullptr);
    EXPECT_EQ(GridRow(m, 1)[0], "");

    // A refused request reaches the user; the next query works again.
    f.rcv.Fail<TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze, "账龄分析失败：服务不可用");
    EXPECT_EQ(receivables_testkit::RcvErrorOf([&] { Query(); }), "账龄分析失败：服务不可用");
    ASSERT_NE(m.Browser(), nullptr);
}

}  // namespace test_ZlAnalyze
