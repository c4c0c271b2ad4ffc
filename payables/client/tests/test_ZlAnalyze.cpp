// The payables ageing analysis: the historical-year refusal, the view
// fields from groupings and intervals, the amount format from the first
// interval column, the condition screen, the request and printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Payable_ZlAnalyzeQryCnd.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_Organize.h"
#include "K8_Util_Payable_QueryAnalyzeCtrls.h"
#include "PybClientFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"

namespace test_ZlAnalyze {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using payables_jobs::TPybZlAnalyzeCondition;
using payables_jobs::TPybZlAnalyzeJob;

// Fixture for a full run of the ageing analysis against a seeded database and a canned service
// answer. A test calls Start to log in, then Query to fill the condition screen, and reads the
// outcome through Fields, GridRow or the last job sent.
class PybZlAnalyzeTest : public ::testing::Test {
protected:
    PybZlAnalyzeTest() {
        // The assertions depend on these rows. Accounts 2202 and 2241 share KMYT 59 while 1122 has
        // 44, which lets a test see the account filter. Interval 4 has three ranges, the last with
        // EndValue 0, which is captioned as open-ended. Interval 5 has a single range and TimeUnit
        // 1.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59),"
            " (12, '1122', '应收账款', -1, 44), (13, '2241', '其他应付款', -1, 59);"
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1), (4, '02', '乙供应商', -1);"
            "insert into JC_ZlInterval (RwID, StdName, TimeUnit) values (4, '标准', 0), (5, '按月', 1);"
            "insert into JC_ZlIntervalDetail (RwID, MstrID, StartValue, EndValue, ViewOrder) values"
            " (1, 4, 0, 30, 1), (2, 4, 31, 60, 2), (3, 4, 61, 0, 3), (4, 5, 1, 3, 1);");
        // The resets come after the inserts; keep that order when seeding further base data.
        for (uint32_t t : {0x10204u, 0x10205u, 0x10217u}) f.session.Context().ResetBaseData(t);
        f.Module().SetSvcNewStatus(true);
        // The handler captures this and reads answer when a job arrives, so a test may assign a
        // new answer between two requests.
        f.pyb.Answer<TPybZlAnalyzeJob>(payables_jobs::jmzaAnalyze, [this](TPybZlAnalyzeJob& job) {
            job.AddRecordSet(f.session.Database()->Query(answer));
        });
    }
    // The console goes before the frames are closed. Left to member destruction, it would still
    // exist while CloseAll runs.
    ~PybZlAnalyzeTest() override {
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }

    // Gives null when Login returns nothing or another manager type, so callers check the result
    // before using it.
    TZlAnalyzeManager* Start() {
        console = std::make_unique<TBillProcessManager>();
        return dynamic_cast<TZlAnalyzeManager*>(console->Login(0, CR_Thing_Payable_ZlAnalyze));
    }
    // The condition screen answered by act, then OK.
    void Query(const std::function<void(TFrmZlAnalyzeQryCnd&)>& act = {}) {
        // The expectation has to be in place before the command runs, because the screen opens
        // inside ExecuteCommand. Verify afterwards catches a screen that never appeared.
        f.User().ExpectModalFrame(cls_FrmPybZlAnalyzeQryCnd, [act](platform::TQELClientBaseFrame& fr) {
            auto& d = dynamic_cast<TFrmZlAnalyzeQryCnd&>(fr);
            if (act) act(d);
            d.Execute("确定(&O)");
        });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        f.User().Verify();
    }
    // Joins caption and field name, so that one comparison checks the order of the columns and the
    // field behind each caption.
    std::vector<std::string> Fields(TZlAnalyzeManager& m) {
        std::vector<std::string> out;
        for (const auto& fd : m.Logic()->ViewData.Fields) out.push_back(fd.Caption + "=" + fd.FieldName);
        return out;
    }
    // Column 0 is left out, so element i of the result is grid column i + 1.
    std::vector<std::string> GridRow(TZlAnalyzeManager& m, int row) {
        auto& grid = m.Browser()->Grid();
        std::vector<std::string> out;
        for (int c = 1; c < grid.ColCount(); ++c) out.push_back(grid.Cell(c, row).Text);
        return out;
    }

    // The interval amounts add up to the total in each row: 1000 + 234.5 + 0 = 1234.5, and 0 + 0 +
    // 80 = 80. YFYe0 to YFYe2 stand for the three ranges of interval 4.
    std::string answer =
        "select '01' as GYSCode, '甲供应商' as GYSName, 1234.5 as SumYFYe, 1000 as YFYe0, 234.5 as YFYe1, 0 as YFYe2"
        " union all select '02', '乙供应商', 80, 0, 0, 80";
    // Declared first and so destroyed last, after the picker and the console.
    TPybClientFixture f;
    platform::TBaseDataPicker picker;
    std::unique_ptr<TBillProcessManager> console;
};

TEST_F(PybZlAnalyzeTest, AHistoricalYearDoesNotStart) {
    f.Module().SetNewPeriod(2026, 1);
    // Registered before Start, since the hint appears during the login that Start performs.
    f.User().ExpectHint("历史年度不能进行账龄分析！");
    EXPECT_EQ(Start(), nullptr);
    f.User().Verify();
}

TEST_F(PybZlAnalyzeTest, ViewColumnsForTheDefaultAndAnAddedGrouping) {
    TZlAnalyzeManager* m = Start();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(console->HelpContext, 6030400);
    Query([](TFrmZlAnalyzeQryCnd& d) { d.cbbZlInterval.SetItemIndex(0); });  // 标准
    const auto& supplier = platform::CRG_ZlAnalyze_GYS;
    // Interval fields are numbered from 0 although ViewOrder starts at 1: range 31 to 60 has
    // ViewOrder 2 and field YFYe1. EndValue 0 turns the last caption into 61 days and over.
    EXPECT_EQ(Fields(*m), (std::vector<std::string>{supplier.Caption + "代码=" + supplier.CodeField,
                                                    supplier.Caption + "名称=" + supplier.NameField, "应付总金额=SumYFYe",
                                                    "0-30天=YFYe0", "31-60天=YFYe1", "61天以上=YFYe2"}));
    // The amount format from column g + 2 (g = 2 grouping columns) on.
    EXPECT_EQ(GridRow(*m, 1), (std::vector<std::string>{"01", "甲供应商", "1234.5", "1,000.00", "234.50", "0.00"}));
    // One heading row plus the two suppliers of the answer.
    EXPECT_EQ(m->Browser()->Grid().RowCount(), 3);

    // The department added: two more columns in front of the total, and
    // the amount format moves with them.
    answer = "select '甲供应商' as GYSName, '01' as GYSCode, 'D1' as DeptCode, '财务部' as DeptName, 5 as SumYFYe,"
             " 5 as YFYe0, 0 as YFYe1, 0 as YFYe2";
    f.User().ExpectModalFrame(platform::cls_GroupingFrame, [](platform::TQELClientBaseFrame& g) {
        g.Select("lbAvailable", "部门");
        g.Execute("添加");
        g.Execute("确定");
    });
    // No Query follows: the grouping command alone sends the analysis again, with the interval
    // chosen earlier.
    console->ExecuteCommand(CR_CommandData_Payable_ZlAnalyze_Grouping);
    f.User().Verify();
    const std::vector<std::string> fields = Fields(*m);
    // Two groupings of two columns each, the total and three intervals make 8. The assertion stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[2], "部门代码=DeptCode");
    EXPECT_EQ(fields[3], "部门名称=DeptName");
    EXPECT_EQ(fields[4], "应付总金额=SumYFYe");
    EXPECT_EQ(m->Logic()->GroupingColumns(), 4);
    // With four grouping columns the format starts at column 6, so the total in column 5 stays "5"
    // while the first interval shows "5.00". The answer lists the supplier name before the code,
    // yet the code comes first here: cells are filled by field name, not by result position.
    EXPECT_EQ(GridRow(*m, 1), (std::vector<std::string>{"01", "甲供应商", "D1", "财务部", "5", "5.00", "0.00", "0.00"}));
    const TPybZlAnalyzeJob& job = f.pyb.LastSent<TPybZlAnalyzeJob>(payables_jobs::jmzaAnalyze);
    ASSERT_EQ(job.Groupings().Count(), 2);
    EXPECT_EQ(dynamic_cast<const platform::TAccountingItem&>(*job.Groupings().Items(1)).Data.DisplayKind, 2);
}

TEST_F(PybZlAnalyzeTest, TheConditionScreenFillsTheRecordAndAllAccountsPrintTheLabelAlone) {
    TZlAnalyzeManager* m = Start();
    ASSERT_NE(m, nullptr);
    // A failed ASSERT inside this lambda leaves only the lambda; Query still presses OK and the
    // test goes on.
    Query([this](TFrmZlAnalyzeQryCnd& d) {
        EXPECT_EQ(d.Caption(), "账龄分析－查询条件");
        EXPECT_FALSE(d.chkUnAudit.Visible());
        // Payables accounts only, then all of them; the currencies end with all currencies.
        ASSERT_EQ(d.cbbKm.Count(), 3);
        // Accounts 2202 and 2241 plus the closing entry give the count of 3; 1122 is left out.
        EXPECT_EQ(d.cbbKm.Items(0).Text, "应付账款");
        EXPECT_EQ(d.cbbKm.Items(2).Text, "[所有应付科目]");
        ASSERT_EQ(d.cbbCurrency.Count(), 3);
        EXPECT_EQ(d.cbbCurrency.Items(2).Text, "(所有币别)");
        EXPECT_EQ(d.dtpTo.Date(), platform::EncodeDate(2025, 6, 15));
        d.cbbKm.SetItemIndex(2);
        d.cbbCurrency.SetItemIndex(0);
        d.cbbZlInterval.SetItemIndex(1);
        // Each pick is queued before the click that consumes it.
        picker.QueuePick({"01"});
        d.beGysBegin.ButtonClick();
        picker.QueuePick({"02"});
        d.beGysEnd.ButtonClick();
        d.dtpTo.SetDate(platform::EncodeDate(2025, 5, 31));
    });
    const auto& c = m->Logic()->Condition.Data;
    // Choosing all accounts is stored as 0. The other selections are stored as row IDs, not list
    // positions: currency index 0 becomes 1 and interval index 1 becomes 5.
    EXPECT_EQ(c.Account, 0);
    EXPECT_EQ(c.Currency, 1);
    EXPECT_EQ(c.Interval, 5);
    EXPECT_EQ(c.GysFrom, 3);
    EXPECT_EQ(c.GysCodeFrom, "01");
    EXPECT_EQ(c.GysNameFrom, "甲供应商");
    EXPECT_EQ(c.GysTo, 4);
    EXPECT_EQ(c.GysNameTo, "乙供应商");
    EXPECT_EQ(c.CutOffDate, platform::EncodeDate(2025, 5, 31));
    // The job hands out its condition as the general parameter type, hence the cast. This checks
    // that the values reached the request and not just the screen's record.
    const auto& sent = dynamic_cast<const TPybZlAnalyzeCondition&>(
        f.pyb.LastSent<TPybZlAnalyzeJob>(payables_jobs::jmzaAnalyze).Condition());
    EXPECT_EQ(sent.Data.GysCodeTo, "02");
    EXPECT_EQ(sent.Data.CutOffDate, platform::EncodeDate(2025, 5, 31));

    // Reopened with the last values.
    f.User().ExpectModalFrame(cls_FrmPybZlAnalyzeQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmZlAnalyzeQryCnd&>(fr);
        EXPECT_EQ(d.cbbKm.Text(), "[所有应付科目]");
        EXPECT_EQ(d.cbbZlInterval.Text(), "按月");
        EXPECT_EQ(d.beGysBegin.Text(), "01");
        EXPECT_EQ(d.beGysEnd.Text(), "02");
        // Left by cancel, so the printing below works with the condition of the first query.
        d.Execute("取消(&C)");
    });
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    f.User().Verify();

    platform::TK8QAlysPrinter printer(platform::GridToSheet(m->Browser()->Grid()));
    m->WhenPrint(printer);
    std::vector<std::string> lines;
    for (const auto& l : printer.AppendStrings()) lines.push_back(l.Text);
    ASSERT_GE(lines.size(), 4u);
    // Account 0 has no name to print, so the label stands alone, while the chosen currency is
    // printed with its name.
    EXPECT_EQ(lines[1], "科目:");
    EXPECT_EQ(lines[3], "币别:人民币");
}

}  // namespace test_ZlAnalyze
