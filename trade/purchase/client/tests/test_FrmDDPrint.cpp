// Order printing: the fixed-point total, the query and its staleness, the
// sheet's header lines per kind, the printed marks and the configuration,
// against a fake purchasing service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_FrameDDPrint.h"
#include "K8JXC_Job_CGDDQuery.h"
#include "platform/analysis/printscheme.h"
#include "platform/core/datetime.h"
#include "platform/core/moneywords.h"
#include "platform/screens/framemgr.h"
#include "cgpicker.h"
#include "tradefixture.h"

namespace test_FrmDDPrint {

using namespace platform;
using namespace purchase_client;
using purchase_jobs::TDDQueryCondCond;

// The totals are compared with exact equality, so DDPrintTotal has to return the very double
// nearest the decimal result. A tolerance here would let a plain double sum pass and the test
// would lose its point.
TEST(DDPrintTotal, FixedPointAvoidsTheDriftOfFloatSums) {
    // Double sums of these miss the decimal total; the fixed-point sum does not.
    double floatSum = 0;
    // Adding 0.1 and 0.2 as doubles gives 0.30000000000000004, so this sum differs from the
    // literal 0.3 in its last bits.
    for (double a : {0.1, 0.2}) floatSum += a;
    EXPECT_NE(floatSum, 0.3);
    EXPECT_EQ(DDPrintTotal({0.1, 0.2}), 0.3);

    std::vector<double> tenths(10, 0.1);
    floatSum = 0;
    for (double a : tenths) floatSum += a;
    EXPECT_NE(floatSum, 1.0);
    EXPECT_EQ(DDPrintTotal(tenths), 1.0);

    // Ten thousand small terms let the rounding error of each addition pile up; the decimal result
    // is 10000 * 0.07 = 700.
    std::vector<double> many(10000, 0.07);
    floatSum = 0;
    for (double a : many) floatSum += a;
    EXPECT_NE(floatSum, 700.0);
    EXPECT_EQ(DDPrintTotal(many), 700.0);

    EXPECT_EQ(DDPrintTotal({}), 0.0);
    // Digits beyond the cents count: 1234.5678 + 0.0022 is 1234.5700, whereas cutting each amount
    // to cents first would give 1234.56.
    EXPECT_EQ(DDPrintTotal({1234.5678, 0.0022}), 1234.57);
    EXPECT_EQ(DDPrintTotal({-2.5, 1.25}), -1.25);
}

// One row of the fake service's answer. Only these three values vary per row; quantity and first
// approver are the same constants for every row.
struct OrderLine {
    int32_t rwID;  // 0: the RwID field is null
    const char* name;
    double money;
};

class DDPrintTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The base class is built before the service reference is taken from its session. The master
    // rows go in here, so they exist before a test opens the frame and picks from them.
    DDPrintTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (3, '03', '甲公司', 1)");
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (5, '05', '采购部', 1)");
        // The second store has StoreKind 1 and serves as the one that must not be offered when a
        // store is picked.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(7, '07', '主仓库', 1, 0), (8, '08', '车间库', 1, 1)");
        // The handler captures this and reads cfgApproved, cfgLevel and lines at the time of each
        // call. A test can therefore change the configuration before Open, or the rows between two
        // queries, without registering a new handler.
        service.AnswerCall<TDDQueryCondCond>([this](TDDQueryCondCond& rec, TQELSimpleCallContext& call) {
            // The configuration comes back in the record itself, order rows in a record set. The
            // marking and configuration-storing calls match neither branch, so they get no data
            // and are just read back through Sent.
            if (rec.QueryType == purchase_jobs::dpt_QueryCfg) {
                rec.CfgPrintApproved = cfgApproved;
                rec.CfgCheckLevel = cfgLevel;
            } else if (rec.QueryType == purchase_jobs::dpt_Query) {
                auto& rs = call.AddRecordSet();
                // The answer has only five fields, fewer than the grid has columns, which lets a
                // test check that a column without a field stays empty.
                rs.AddField("RwID", dtInteger);
                rs.AddField("物品名称", dtString, 60);
                rs.AddField("数量", dtFloat);
                rs.AddField("金额", dtFloat);
                rs.AddField("审核人1", dtString, 20);
                for (const auto& l : lines)
                    rs.AppendRow({l.rwID ? Variant(l.rwID) : Variant(), Variant(std::string(l.name)), Variant(1234.5),
                                  Variant(l.money), Variant(std::string("张三"))});
            }
        });
    }
    // This body runs before the picker, the print service and the base class are destroyed, so the
    // frames close while everything they were opened with still exists.
    ~DDPrintTest() override { GetFrameMgr().CloseAll(); }

    // The frame manager creates the frame, and CloseAll ends it, so the returned reference must
    // not be used after that call.
    TFrmDDPrint& Open() {
        auto* f = dynamic_cast<TFrmDDPrint*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020050, nullptr, 0));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Filters the recorded calls by kind and keeps their order, so back() is the latest call of
    // that kind. The result is a copy: later calls do not show up in a vector taken earlier.
    std::vector<TDDQueryCondCond> Sent(purchase_jobs::TJobDDPrintQueryType type) const {
        std::vector<TDDQueryCondCond> out;
        for (auto& c : service.SentCalls<TDDQueryCondCond>())
            if (c.QueryType == type) out.push_back(c);
        return out;
    }
    // Needs at least one finished print job, since back() on an empty list is undefined. The
    // reference is best read before the next print, which adds to the same list.
    const TPrintJob& LastPrint() const { return session.Printed().Jobs().back(); }
    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> out;
        for (const auto& line : LastPrint().Lines) out.push_back(line.Text);
        return out;
    }

    TFakeService& service;
    TPrintInfoService printInfo;
    // Offered reflects the latest pick only: after a supplier pick followed by a store pick it
    // holds just the store 7.
    cgtest::TRecordingPicker picker;
    int32_t cfgApproved = 1;
    int32_t cfgLevel = 2;
    // The default amounts add up to 0.3, the figure the printed total and its wording are checked
    // against.
    std::vector<OrderLine> lines{{901, "大米", 0.1}, {902, "牛奶", 0.2}};
};

TEST_F(DDPrintTest, SetupReadsTheConfigurationAndShowsThatManyApprovers) {
    // Both values differ from the defaults of 1 and 2, and must be set before Open because the
    // frame asks for its configuration while it is set up.
    cfgApproved = 0;
    cfgLevel = 3;
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "订单打印");
    EXPECT_EQ(f.lePrinttitle.Text(), "本单位");
    EXPECT_EQ(f.DDStartDate.Date(), EncodeDate(2026, 3, 1));
    EXPECT_EQ(f.DDEndDate.Date(), EncodeDate(2026, 3, 15));
    EXPECT_TRUE(f.CBBNotPrinted.Checked());
    EXPECT_FALSE(f.CBBChecked.Checked());
    EXPECT_FALSE(f.CBBChecked.Visible());
    // The item index equals the level, so level 3 selects item 3 with level 0 as the first item.
    EXPECT_EQ(f.CbbCheckLevel.ItemIndex(), 3);
    // Filling the controls from the configuration must not count as a user change; otherwise a
    // storing call would follow and the count would be 2.
    ASSERT_EQ(service.CallCount<TDDQueryCondCond>(), 1);  // loading the configuration stores nothing
    EXPECT_EQ(Sent(purchase_jobs::dpt_QueryCfg).size(), 1u);
    EXPECT_EQ(f.GvCheckList.ColCount(), ddpColCount);
    EXPECT_EQ(f.GvCheckList.ColumnCaption(ddpMoney), "金额");
    EXPECT_EQ(f.GvCheckList.Columns(ddpGYS).Width, 180);
    // The id columns are hidden by zero width rather than removed, so their cells can still be
    // read when the printed rows are marked.
    EXPECT_EQ(f.GvCheckList.Columns(ddpRwID).Width, 0);
    EXPECT_EQ(f.GvCheckList.Columns(ddpWPID).Width, 0);
    // With level 3 the columns ddpChecker1 to ddpChecker1 + 2 are 60 wide and the other six are 0.
    for (int c = ddpChecker1; c <= ddpChecker9; ++c)
        EXPECT_EQ(f.GvCheckList.Columns(c).Width, c < ddpChecker1 + 3 ? 60 : 0) << c;
    f.Execute("ActShowHide");
    EXPECT_TRUE(f.CBBChecked.Visible());
    EXPECT_TRUE(f.CbbCheckLevel.Visible());
}

TEST_F(DDPrintTest, AStoredLevelTheComboDoesNotOfferKeepsTheShownOne) {
    // One value lies above the highest level and one below zero. Both must leave item 2 selected,
    // while the approval flag from the same answer is still applied.
    for (int32_t level : {12, -1}) {
        cfgLevel = level;
        auto& f = Open();
        EXPECT_EQ(f.CbbCheckLevel.ItemIndex(), 2) << level;
        EXPECT_TRUE(f.CBBChecked.Checked());
        EXPECT_TRUE(Sent(purchase_jobs::dpt_UpdateCfg).empty());
        // Closing here makes the next round open a new frame, which reads the changed cfgLevel
        // during its setup.
        GetFrameMgr().CloseAll();
    }
}

TEST_F(DDPrintTest, ShowCheckersKeepsExactlyLevelApproverColumns) {
    auto& f = Open();
    // The order matters: hiding all, showing all and then shrinking to 4 proves that columns are
    // both widened and narrowed again, whatever the previous call left.
    for (int level : {0, 9, 4}) {
        f.ShowCheckers(level);
        int shown = 0;
        // Each comparison adds 1 for a visible column and 0 for a hidden one.
        for (int c = ddpChecker1; c <= ddpChecker9; ++c) shown += f.GvCheckList.Columns(c).Width > 0;
        EXPECT_EQ(shown, level);
        EXPECT_EQ(f.GvCheckList.Columns(ddpRwID).Width, 0);
        EXPECT_EQ(f.GvCheckList.Columns(ddpWPID).Width, 0);
        EXPECT_EQ(f.GvCheckList.Columns(ddpPrinted).Width, 60);
    }
    EXPECT_EQ(f.GvCheckList.Columns(ddpChecker1 + 3).Width, 60);
    EXPECT_EQ(f.GvCheckList.Columns(ddpChecker1 + 4).Width, 0);
}

TEST_F(DDPrintTest, MissingSelectionsAreRefusedAndNothingIsSent) {
    auto& f = Open();
    // The three messages are listed in the order of the three actions below, one for each action
    // with nothing selected.
    user.ExpectError("您必须先选择一个供应商,或者部门,仓库!")
        .ExpectError("您必须先选择一个供应商!")
        .ExpectError("您必须先选择一个部门或者仓库!");
    f.Execute("ActChoose");
    f.Execute("ActPrintbyGYS");
    f.Execute("ActPrintByDeporStore");
    user.Verify();
    // The refusal comes before the query, so no call is added to the one made at setup.
    EXPECT_EQ(service.CallCount<TDDQueryCondCond>(), 1);  // the configuration only
    EXPECT_TRUE(session.Printed().Jobs().empty());
    // A department alone still cannot print by supplier.
    f.BMBEdt.ButtonClick();
    user.ExpectError("您必须先选择一个供应商!");
    f.Execute("ActPrintbyGYS");
    user.Verify();
    EXPECT_EQ(service.CallCount<TDDQueryCondCond>(), 1);
}

TEST_F(DDPrintTest, ExtractionSendsTheConditionsAndFillsTheGrid) {
    // The third row has a null RwID and the large amount, covering the empty id cell and the
    // thousands separator in one answer.
    lines = {{901, "大米", 0.1}, {902, "牛奶", 0.2}, {0, "面粉", 1234.5}};
    auto& f = Open();
    f.BueGYS.ButtonClick();
    EXPECT_EQ(f.GYSID(), 3);
    EXPECT_EQ(f.BueGYS.Text(), "03");
    // The box and the sent flag are opposites: unticking "not printed" sends IncludePrinted as
    // true.
    f.CBBNotPrinted.SetChecked(false);
    f.Execute("ActChoose");
    const auto sent = Sent(purchase_jobs::dpt_Query);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].CurrUser, "admin");
    EXPECT_TRUE(sent[0].IncludePrinted);
    EXPECT_TRUE(sent[0].ApprovedOnly);
    EXPECT_EQ(sent[0].CheckLevel, 2);
    EXPECT_EQ(sent[0].GYSID, 3);
    // Zero stands for a condition that was not chosen.
    EXPECT_EQ(sent[0].DeptID, 0);
    EXPECT_EQ(sent[0].StoreID, 0);
    EXPECT_EQ(sent[0].StartDate, EncodeDate(2026, 3, 1));
    EXPECT_EQ(sent[0].EndDate, EncodeDate(2026, 3, 15));
    EXPECT_TRUE(f.QueryCurrent());
    // Row 0 holds the captions, so three answered rows make four grid rows.
    ASSERT_EQ(f.GvCheckList.RowCount(), 4);
    EXPECT_EQ(f.GvCheckList.Cells(ddpRwID, 1), "901");
    EXPECT_EQ(f.GvCheckList.Cells(ddpWPName, 2), "牛奶");
    EXPECT_EQ(f.GvCheckList.Cells(ddpRwID, 3), "");
    EXPECT_EQ(f.GvCheckList.Cells(ddpQty, 1), "1,234.50");
    EXPECT_EQ(f.GvCheckList.Cells(ddpMoney, 3), "1,234.50");
    EXPECT_EQ(f.GvCheckList.Cells(ddpChecker1, 1), "张三");
    EXPECT_EQ(f.GvCheckList.Cells(ddpDept, 1), "");  // a field not answered stays empty
    // 0.1 + 0.2 + 1234.5 gives exactly 1234.8, and the frame's total and the displayed one must
    // agree.
    EXPECT_EQ(f.Total(), 1234.8);
    EXPECT_EQ(f.lcTotal.Value(), 1234.8);
    EXPECT_EQ(f.GvCheckList.Row(), 1);
    EXPECT_EQ(f.GvCheckList.Col(), 1);
    // A shorter answer leaves no rows of the longer one.
    lines = {{903, "盐", 2}};
    // No condition changed since the last query, yet extraction asks the service again. Only
    // printing reuses a grid that is still current.
    f.Execute("ActChoose");
    ASSERT_EQ(f.GvCheckList.RowCount(), 2);
    EXPECT_EQ(f.GvCheckList.Cells(ddpRwID, 1), "903");
    EXPECT_EQ(f.Total(), 2.0);
}

TEST_F(DDPrintTest, AnEmptyAnswerShowsOneEmptyBodyRowAndTotalZero) {
    auto& f = Open();
    f.BueGYS.ButtonClick();
    f.Execute("ActChoose");
    // The first extraction filled two rows, so the empty answer has old cell contents and an old
    // total to clear.
    lines.clear();
    f.Execute("ActChoose");
    ASSERT_EQ(f.GvCheckList.RowCount(), 2);
    for (int c = 1; c < ddpColCount; ++c) EXPECT_EQ(f.GvCheckList.Cells(c, 1), "") << c;
    EXPECT_EQ(f.GvCheckList.Cells(ddpMoney, 0), "金额");
    EXPECT_EQ(f.Total(), 0.0);
    EXPECT_EQ(f.lcTotal.Value(), 0.0);
    // Printed, the marking array holds the empty row and the appended one.
    f.Execute("ActPrintbyGYS");
    const auto marks = Sent(purchase_jobs::dpt_Update);
    ASSERT_EQ(marks.size(), 1u);
    // An empty id cell is sent as 0, and the row appended for printing adds the second 0.
    EXPECT_EQ(marks.back().OrderRwIDs, (std::vector<int32_t>{0, 0}));
}

TEST_F(DDPrintTest, PrintingTwiceQueriesOnceAndMarksEveryRowEndingWithZero) {
    auto& f = Open();
    f.BueGYS.ButtonClick();
    f.Execute("ActPrintbyGYS");
    f.Execute("ActPrintbyGYS");
    // The first print queries because nothing was extracted yet; the second finds the grid current
    // and goes straight to printing.
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).size(), 1u);
    ASSERT_EQ(session.Printed().Jobs().size(), 2u);
    const auto marks = Sent(purchase_jobs::dpt_Update);
    ASSERT_EQ(marks.size(), 2u);
    // The ids follow the grid's row order, and the final 0 comes from the row appended for the
    // print.
    EXPECT_EQ(marks[0].OrderRwIDs, (std::vector<int32_t>{901, 902, 0}));
    EXPECT_EQ(marks[0].CurrUser, "");  // the array and the kind only
    EXPECT_EQ(marks[0].GYSID, 0);
    EXPECT_EQ(f.GvCheckList.RowCount(), 3);  // the appended row is gone again
    // The print holds the captions and both lines.
    const auto& cells = LastPrint().Cells;
    // The whole sheet is searched, so the check does not depend on where the print places the name
    // column.
    bool rice = false;
    for (int r = 0; r < cells.RowCount(); ++r)
        for (int c = 0; c < cells.ColCount(); ++c) rice = rice || cells.CellText(c, r) == "大米";
    EXPECT_TRUE(rice);
    // A changed condition makes the next print query first.
    f.DDStartDate.UserSetValue("2026-03-02");
    EXPECT_FALSE(f.QueryCurrent());
    f.Execute("ActPrintbyGYS");
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).size(), 2u);
    f.CBBNotPrinted.UserClick();
    EXPECT_FALSE(f.QueryCurrent());
}

TEST_F(DDPrintTest, HeaderLinesPerKind) {
    auto& f = Open();
    const std::string today = "打印日期: " + DateToStr(Date());
    struct Expected {
        std::string text;
        int placement, fontSize;
        bool bold;
    };
    // Only the third line depends on the kind of print. The total stays 0.30 throughout because
    // the fake service returns the same rows whatever the conditions are.
    auto golden = [&](const std::string& third) {
        return std::vector<Expected>{
            {"采购订单", 1, 15, true},
            {"单位: 本单位", 3, 9, false},
            {third, 5, 9, false},
            {"", 6, 9, false},
            {"合计金额: ￥0.30", 8, 12, false},
            {"合计金额大写:" + FloatToChineseMoneyStr(0.3), 7, 12, false},
            {"", 6, 12, false},
            {"", 8, 12, false},
            {"", 7, 9, false},
            {"总经理:____________", 6, 9, false},
            {"主管副总:____________", 7, 9, false},
            {"总会计师:____________", 8, 9, false},
            {"打印人:admin", 6, 9, false},
            {today, 8, 9, false},
        };
    };
    auto check = [&](const std::vector<Expected>& want) {
        const auto& got = LastPrint().Lines;
        // The size check guards the indexing below. A failed ASSERT leaves only this lambda, so
        // the test itself goes on with the next kind.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].Text, want[i].text) << i;
            EXPECT_EQ(got[i].Placement, want[i].placement) << i;
            EXPECT_EQ(got[i].FontSize, want[i].fontSize) << i;
            EXPECT_EQ((got[i].Style & fsBold) != 0, want[i].bold) << i;
        }
        EXPECT_EQ(LastPrint().Options & 1u, 1u);
    };
    f.BueGYS.ButtonClick();
    f.Execute("ActPrintbyGYS");
    check(golden("供应商：甲公司(03)"));
    // The expected lines call the same conversion function as a reference, so its wording is
    // pinned here separately with a literal.
    EXPECT_EQ(FloatToChineseMoneyStr(0.3), "叁角整");

    // A department chosen after a store empties the store; the print names the department.
    f.StoreBEdt.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{7}));  // stores of kind 0 only
    EXPECT_EQ(f.StoreID(), 7);
    EXPECT_FALSE(f.QueryCurrent());
    f.BMBEdt.ButtonClick();
    EXPECT_EQ(f.DeptID(), 5);
    EXPECT_EQ(f.StoreID(), 0);
    EXPECT_EQ(f.StoreBEdt.Text(), "");
    f.Execute("ActPrintByDeporStore");
    // The supplier picked earlier is still selected; the kind of print, not the set of selections,
    // decides which name the header shows.
    check(golden("部门：采购部(05)"));
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).back().DeptID, 5);
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).back().StoreID, 0);

    // And a store after the department empties the department.
    f.StoreBEdt.ButtonClick();
    EXPECT_EQ(f.DeptID(), 0);
    EXPECT_EQ(f.BMBEdt.Text(), "");
    f.Execute("ActPrintByDeporStore");
    check(golden("仓库：主仓库(07)"));
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).back().StoreID, 7);
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).back().DeptID, 0);

    user.ExpectError("无法确定打印单据类型!");
    // Both counts are taken beforehand to show that the refused kind adds no job and leaves no
    // appended row in the grid.
    const size_t jobs = session.Printed().Jobs().size();
    const int rows = f.GvCheckList.RowCount();
    try {
        f.PrintGrid(4);
        ADD_FAILURE() << "kind 4 printed";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "无法确定打印单据类型!");
    }
    EXPECT_EQ(session.Printed().Jobs().size(), jobs);
    EXPECT_EQ(f.GvCheckList.RowCount(), rows);
}

TEST_F(DDPrintTest, ARwIDThatIsNoIntegerMarksNothing) {
    auto& f = Open();
    f.BueGYS.ButtonClick();
    // Extracting first makes the grid current, so the print does not query again and overwrite the
    // bad cell.
    f.Execute("ActChoose");
    f.GvCheckList.PutCell(ddpRwID, 2, "9x");
    user.ExpectError("'9x' 不是有效的整数值");
    f.Execute("ActPrintbyGYS");
    user.Verify();
    // Row 1 holds the valid id 901, yet nothing is sent: one bad id stops the marking of the whole
    // sheet instead of a part of it.
    EXPECT_TRUE(Sent(purchase_jobs::dpt_Update).empty());
    // Captions plus two rows make three, so the failure also leaves no appended row behind.
    EXPECT_EQ(f.GvCheckList.RowCount(), 3);
}

TEST_F(DDPrintTest, OptionChangesAreStoredAndTheLevelRebuildsTheColumns) {
    auto& f = Open();
    f.BueGYS.ButtonClick();
    f.Execute("ActChoose");
    f.Execute("ActShowHide");
    f.CbbCheckLevel.UserSetValue("9级");
    EXPECT_TRUE(f.QueryCurrent());  // the level keeps the grid current
    for (int c = ddpChecker1; c <= ddpChecker9; ++c) EXPECT_EQ(f.GvCheckList.Columns(c).Width, 60) << c;
    // Rebuilding the columns for the new level must keep the rows already extracted.
    EXPECT_EQ(f.GvCheckList.Cells(ddpRwID, 1), "901");
    f.CbbCheckLevel.UserSetValue("0级");
    for (int c = ddpChecker1; c <= ddpChecker9; ++c) EXPECT_EQ(f.GvCheckList.Columns(c).Width, 0) << c;
    f.CBBChecked.UserClick();
    // Unlike the level, the approved-only switch makes the grid stale.
    EXPECT_FALSE(f.QueryCurrent());
    const auto cfg = Sent(purchase_jobs::dpt_UpdateCfg);
    // One storing call per change, each carrying both options: the first sends level 9 together
    // with the untouched approval flag 1.
    ASSERT_EQ(cfg.size(), 3u);
    EXPECT_EQ(cfg[0].CfgCheckLevel, 9);
    EXPECT_EQ(cfg[0].CfgPrintApproved, 1);
    EXPECT_EQ(cfg[1].CfgCheckLevel, 0);
    EXPECT_EQ(cfg[2].CfgPrintApproved, 0);
    EXPECT_EQ(cfg[2].CfgCheckLevel, 0);
    f.Execute("ActChoose");
    EXPECT_FALSE(Sent(purchase_jobs::dpt_Query).back().ApprovedOnly);
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).back().CheckLevel, 0);
}

TEST_F(DDPrintTest, ClearingASelectionMakesTheGridStale) {
    auto& f = Open();
    f.BMBEdt.ButtonClick();
    f.Execute("ActChoose");
    EXPECT_TRUE(f.QueryCurrent());
    // Adding a supplier to a department query narrows the conditions, so the grid no longer
    // matches them.
    f.BueGYS.ButtonClick();
    EXPECT_FALSE(f.QueryCurrent());
    f.Execute("ActChoose");
    // The department emptied: the grid was queried with it, so the next print queries again.
    f.BMBEdt.UserSetValue("");
    EXPECT_EQ(f.DeptID(), 0);
    EXPECT_FALSE(f.QueryCurrent());
    // The supplier is still selected, so this print is allowed. It issues the third query, after
    // the two extractions, now with department 0.
    f.Execute("ActPrintbyGYS");
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).size(), 3u);
    EXPECT_EQ(Sent(purchase_jobs::dpt_Query).back().DeptID, 0);
}

}  // namespace test_FrmDDPrint
