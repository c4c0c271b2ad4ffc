// The receivables detail ledger's result screen over fixture bills of
// November to February: the opening row, running balances, month and
// cumulative rows with their reset after December, and double-clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Receivables_QueryAlys_YSDetails.h"
#include "RcvFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/framemgr.h"

namespace test_YSDetailsFrame {

using namespace receivables_client;
using platform::receivables_jobs::TYSDetailsQueryJob;
using receivables_testkit::TRcvFixture;

// Each test runs the real ledger frame over bills inserted by script, while the opening balance
// comes from a canned job answer. A test may change the tables first, but must do so before Open,
// because the rows it then checks are those the frame loaded on opening.
class YSDetailsFrameTest : public ::testing::Test {
protected:
    // The four money documents fall in four successive months, November to February, so every
    // month closes with its own sums and the year changes in the middle. HZ1 carries zero amounts:
    // it adds a row without moving the balance.
    YSDetailsFrameTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into YS_ReceAcco1 (RwID, BillCode, BillFlag, KHID, CurrencyID, YSMoney, BWBYSMoney, YWDate, AccYear,"
            " AccPeriod, IsAudit, IsInit, DebitKMID) values"
            " (1, 'YS1', 0, 1, 1, 500, 500, '2025-11-03', 2025, 11, 1, 0, 11),"
            " (2, 'YS2', 0, 1, 1, 300, 300, '2026-01-05', 2026, 1, 1, 0, 11);"
            "insert into YS_GatheringBill1 (RwID, BillCode, BillFlag, KHID, CurrencyID, AllSKMoney, BWBAllSKMoney, SKDate,"
            " AccYear, AccPeriod, KJIsAudit, CNIsAudit, IsInit, CreditKMID) values"
            " (1, 'SK1', 0, 1, 1, 599.996, 599.996, '2025-12-10', 2025, 12, 1, 1, 0, 11);"
            "insert into YS_TK1 (RwID, BillCode, BillFlag, KHID, CurrencyID, TKMoney, BWBTKMoney, TKDate, AccYear,"
            " AccPeriod, KJIsAudit, CNIsAudit, ZGIsAudit, IsInit, DebitKMID) values"
            " (1, 'TK1', 0, 1, 1, 100, 100, '2026-02-02', 2026, 2, 1, 1, 1, 0, 11);"
            "insert into YS_BadDebtProcess (RwID, BillCode, KHID, HBID, TotalSum, BWBTotalSum, RemainSum, BwbRemainSum,"
            " BDDate, AccYear, AccPeriod, RecordType, IsAudit, BDReason, BillKMID) values"
            " (1, 'HZ1', 1, 1, 0, 0, 0, 0, '2026-02-20', 2026, 2, 0, 1, '倒闭', 11);");
        // Stands in for the server's opening balance. The request is copied into sent and counted,
        // so a test can check both what was asked and how often. The 100 put in here is the
        // balance every later row builds on.
        f.rcv.Answer<TYSDetailsQueryJob>(0, [this](TYSDetailsQueryJob& job) {
            sent = job.Data;
            ++calls;
            auto row = platform::TableLabelByID(0x10308).CreateEmptyCacheItem();
            row->FieldByColumnID(33).SetAsFloat(0);
            row->FieldByColumnID(43).SetAsFloat(100);
            job.Add(std::move(row));
        });
    }
    // The frames are opened non-modal and stay in the frame manager after a test. This body runs
    // before the members are destroyed, so the frames close while the session in f still exists.
    ~YSDetailsFrameTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the ledger with a complete condition marked as given, so no condition dialog has to be
    // expected. With init set, the ledger lists opening bills instead of the period's bills.
    // Returns null if the open is not answered with 1 or the hosted frame is of another type, so
    // callers assert on it before use.
    TFrmYSDetailsQuery* Open(bool init = false) {
        TYSDetailsQueryAtom atom;
        atom.SetUIContext(platform::FindCurrentUIContext());  // as a caller holding the login's context
        atom.Data.KHID = 1;
        atom.Data.KHName = "甲公司";
        atom.Data.HBName = "人民币";
        // -1 stands for all bill types; it is the value the condition dialog delivers when its
        // first entry is left chosen.
        atom.Data.BillType = -1;
        atom.Data.IsInitBill = init;
        atom.Data.StartYear = 2025;
        atom.Data.StartPeriod = 11;
        atom.Data.EndYear = 2026;
        atom.Data.EndPeriod = 2;
        atom.SetGivenObject(true);
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820193, &atom) != 1) return nullptr;
        // The newest window is taken to be the last in the list.
        return dynamic_cast<TFrmYSDetailsQuery*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    // The shown rows: YWYear, BillCode, YSNtrl, SHNtrl, YENtrl.
    std::vector<std::string> Shown(TFrmYSDetailsQuery& frame) {
        // Turns the grid into one string per row, so that a whole ledger can be compared at once
        // and a failure prints readable rows. Only the base-currency columns are read; the
        // original-currency ones are checked elsewhere.
        auto& g = frame.GetGridView();
        std::vector<std::string> rows;
        for (int r = TFrmYSDetailsQuery::kFirstRow; r < g.RowCount(); ++r) {
            // Hidden rows are left out, so positions in the result are not grid row numbers.
            if (!g.RowVisible(r)) continue;
            std::string line;
            // YWYear comes first because it is filled on every row: with the year on bills and
            // with the caption on opening and total rows. The bar is added only once the line has
            // text, so an empty first cell would shift the columns of the string.
            for (const char* c : {"YWYear", "BillCode", "YSNtrl", "SHNtrl", "YENtrl"})
                line += (line.empty() ? "" : "|") + g.Cells(frame.ColByColumnName(c), r);
            rows.push_back(line);
        }
        return rows;
    }

    // Declared first and therefore destroyed last: the service and the recorded values below go
    // before the session does.
    TRcvFixture f;
    platform::TQELSqlQueryService service;
    // Holds the latest request only; calls tells whether there were more.
    platform::receivables_jobs::TYSDetailsQuerySetData sent;
    int calls = 0;
};

// Balance path: 100 opening + 500 = 600, less 599.996 leaves 0.004, then the bill of 300 and the
// refund of 100 lead to 400. A refund counts as a negative receipt, which is why it stands as
// -100.00 in the SHNtrl column and still raises the balance.
TEST_F(YSDetailsFrameTest, HeadOpeningRowBalancesAndMonthRows) {
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sent.KHID, 1);
    // The opening balance is asked for the first period of the range, 2025/11; the end of the
    // range plays no part in these fields.
    EXPECT_EQ(sent.Year, 2025);
    EXPECT_EQ(sent.Period, 11);
    auto& g = frame->GetGridView();
    // The heading has two rows: the group caption in row 1 and the currency in row 2. Each group
    // takes two columns, original currency first and base currency second, so the offsets 0, 2 and
    // 4 reach the three groups.
    const int ys = frame->ColByColumnName("YSOrgn");
    EXPECT_EQ(g.Cells(ys, 1), "本期应收");
    EXPECT_EQ(g.Cells(ys + 2, 1), "本期收回");
    EXPECT_EQ(g.Cells(ys + 4, 1), "余额");
    EXPECT_EQ(g.Cells(ys + 1, 2), "本位币");
    EXPECT_EQ(g.Cells(ys + 4, 2), "原币");
    // The group caption is one merged cell lying over its currency columns.
    EXPECT_TRUE(g.MergeAt(ys, 1).has_value());
    // Month rows in the fixture's months; the 0.004 left after the receipt
    // shows 0.00 and January starts from 0; the refund raises the balance;
    // the year sums start again in January.
    EXPECT_EQ(Shown(*frame), (std::vector<std::string>{
                                 "期初余额||||100.00",
                                 "2025|YS1|500.00|0.00|600.00",
                                 "本月发生||500.00|0.00|600.00",
                                 "本年累计||500.00|0.00|600.00",
                                 "2025|SK1|0.00|600.00|0.00",
                                 "本月发生||0.00|600.00|0.00",
                                 "本年累计||500.00|600.00|0.00",
                                 "2026|YS2|300.00|0.00|300.00",
                                 "本月发生||300.00|0.00|300.00",
                                 "本年累计||300.00|0.00|300.00",
                                 "2026|TK1|0.00|-100.00|400.00",
                                 "2026|HZ1|0.00|0.00|400.00",
                                 "本月发生||0.00|-100.00|400.00",
                                 "本年累计||300.00|-100.00|400.00",
                             }));
    EXPECT_EQ(g.Cell(1, TFrmYSDetailsQuery::kFirstRow).Color, platform::TColor(12632256));
}

// Amounts of a thousand and more read as the bills show money on every
// row the screen writes itself: balances, month and cumulative sums.
TEST_F(YSDetailsFrameTest, AmountsShowThousandsSeparated) {
    // Changed before Open so that the frame loads the new amount. Only YS2 grows, so the first
    // seven rows stay as in the test above and need no second check.
    f.session.Database()->ExecScript("update YS_ReceAcco1 set YSMoney = 12000.5, BWBYSMoney = 12000.5 where RwID = 2;");
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> rows = Shown(*frame);
    // One opening row, three rows each for November, December and January, and four for February
    // make 14. The check also guards the iterator arithmetic below, since index 7 is the first
    // January row.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 7, rows.end()), (std::vector<std::string>{
                                                                          "2026|YS2|12,000.50|0.00|12,000.50",
                                                                          "本月发生||12,000.50|0.00|12,000.50",
                                                                          "本年累计||12,000.50|0.00|12,000.50",
                                                                          "2026|TK1|0.00|-100.00|12,100.50",
                                                                          "2026|HZ1|0.00|0.00|12,100.50",
                                                                          "本月发生||0.00|-100.00|12,100.50",
                                                                          "本年累计||12,000.50|-100.00|12,100.50",
                                                                      }));
}

// The balances are numbers (an export writes them as numbers), whatever
// row they are on: opening, bill, month and cumulative rows.
TEST_F(YSDetailsFrameTest, TheBalanceColumnsHoldNumbers) {
    // Visible rows are walked in the grid itself rather than through Shown, because the type of
    // the cell value matters here and not just its text.
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto& g = frame->GetGridView();
    int checked = 0;
    for (int r = TFrmYSDetailsQuery::kFirstRow; r < g.RowCount(); ++r) {
        if (!g.RowVisible(r)) continue;
        for (const char* c : {"YEOrgn", "YENtrl"}) {
            const int col = frame->ColByColumnName(c);
            const platform::Variant v = g.CellValue(col, r);
            // An assertion, so the test stops before AsDouble is called on a value that is not a
            // number. The message gives column, row and text, as the loop alone would not tell
            // which cell failed.
            ASSERT_TRUE(v.IsNumeric()) << c << " row " << r << " \"" << g.Cells(col, r) << "\"";
            // The stored number must equal the text read back, so it has to be rounded as shown:
            // after SK1 the cell must hold 0 and not the remaining 0.004.
            EXPECT_DOUBLE_EQ(v.AsDouble(), platform::TK8AbsFixQAlysBaseFrame::CellDataAsFloat(g.Cells(col, r))) << c << " row " << r;
            ++checked;
        }
    }
    // 14 rows times two balance columns. Without this count the test would also pass on a grid
    // with no visible rows.
    EXPECT_EQ(checked, 28);
}

// A receipt on the day of the bill it settles, and a refund of that day,
// follow the bill: the balance never reads below what is owed.
TEST_F(YSDetailsFrameTest, OnOneDateTheBillsComeBeforeTheReceiptsAndRefunds) {
    // The refund and the receipt share the date of YS2, 2026-01-05, so the date alone cannot
    // decide the order of the three rows.
    f.session.Database()->ExecScript(
        "insert into YS_TK1 (RwID, BillCode, BillFlag, KHID, CurrencyID, TKMoney, BWBTKMoney, TKDate, AccYear,"
        " AccPeriod, KJIsAudit, CNIsAudit, ZGIsAudit, IsInit, DebitKMID) values"
        " (2, 'TK2', 0, 1, 1, 10, 10, '2026-01-05', 2026, 1, 1, 1, 1, 0, 11);"
        "insert into YS_GatheringBill1 (RwID, BillCode, BillFlag, KHID, CurrencyID, AllSKMoney, BWBAllSKMoney, SKDate,"
        " AccYear, AccPeriod, KJIsAudit, CNIsAudit, IsInit, CreditKMID) values"
        " (2, 'SK2', 0, 1, 1, 300, 300, '2026-01-05', 2026, 1, 1, 1, 0, 11);");
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    const auto rows = Shown(*frame);
    // The range below ends at index 11, and stepping past the end of a shorter vector would be
    // undefined.
    ASSERT_GE(rows.size(), 11u);
    const std::vector<std::string> january(rows.begin() + 7, rows.begin() + 11);
    // With the bill first the balance goes 300, 0, 10. The month's receipts are 300 - 10 = 290,
    // because the refund is taken off them.
    EXPECT_EQ(january, (std::vector<std::string>{
                           "2026|YS2|300.00|0.00|300.00",
                           "2026|SK2|0.00|300.00|0.00",
                           "2026|TK2|0.00|-10.00|10.00",
                           "本月发生||300.00|290.00|10.00",
                       }));
}

// The two opening bills lie on either side of a new year, December 2024 and January 2025. A reset
// would leave 20 in the last sum; the expected 30 is 10 + 20, and the balance is 100 + 30 = 130.
// Both bills are dated before the range that Open sets, yet they are listed.
TEST_F(YSDetailsFrameTest, OpeningBillsNeverReset) {
    f.session.Database()->ExecScript(
        "insert into YS_ReceAcco1 (RwID, BillCode, BillFlag, KHID, CurrencyID, YSMoney, BWBYSMoney, YWDate, AccYear,"
        " AccPeriod, IsAudit, IsInit, DebitKMID) values"
        " (7, 'YS7', 0, 1, 1, 10, 10, '2024-12-03', 2024, 12, 1, 1, 11),"
        " (8, 'YS8', 0, 1, 1, 20, 20, '2025-01-03', 2025, 1, 1, 1, 11);");
    TFrmYSDetailsQuery* frame = Open(true);
    ASSERT_NE(frame, nullptr);
    auto rows = Shown(*frame);
    // Calling back() on an empty vector is undefined, hence the assertion first.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "累计发生||30.00|0.00|130.00");
}

TEST_F(YSDetailsFrameTest, DoubleClickOnTotalsDoesNothingAndBadDebtIsRefused) {
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto& g = frame->GetGridView();
    // Finds the first row matching both cells. Totals carry their caption in the year column and
    // no bill code, so an empty code picks them; of several monthly totals, the first is returned.
    // Gives -1 when nothing matches.
    auto rowOf = [&](const std::string& year, const std::string& code) {
        for (int r = TFrmYSDetailsQuery::kFirstRow; r < g.RowCount(); ++r)
            if (g.Cells(frame->ColByColumnName("YWYear"), r) == year &&
                g.Cells(frame->ColByColumnName("BillCode"), r) == code)
                return r;
        return -1;
    };
    for (const char* total : {"期初余额", "本月发生", "本年累计"}) {
        ASSERT_GT(rowOf(total, ""), 0) << total;
        // The double-click handler takes no row argument and works from the focused cell, so the
        // focus must be set before each call.
        g.FocusCell(frame->ColByColumnName("BillName"), rowOf(total, ""));
        EXPECT_NO_THROW(frame->GridViewDblClick()) << total;
    }
    g.FocusCell(frame->ColByColumnName("BillName"), rowOf("2026", "HZ1"));
    try {
        frame->GridViewDblClick();
        // Reached only if nothing was thrown; without it a bad-debt row that opened quietly would
        // pass.
        ADD_FAILURE() << "bad-debt row opened";
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "只有明细的应收款单，收款单和退款单才可以进行关联单据查询!");
    }
}

}  // namespace test_YSDetailsFrame
