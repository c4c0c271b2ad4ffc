// The customer balance table's screen and dialog: zero customers hidden,
// the grand total "合计", level-2 rows highlighted, the double click that
// opens the detail ledger over the screen's range, and the dialog's rules
// between the currency and the two check boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Receivables_QueryAlys_KHYE.h"
#include "K8_Frame_Receivables_QueryAlys_KHYESet.h"
#include "K8_Frame_Receivables_QueryAlys_YSDetails.h"
#include "RcvBalanceData.h"
#include "platform/screens/framemgr.h"

namespace test_KHYEFrame {

using namespace receivables_client;
using platform::receivables_jobs::TYSDetailsQueryJob;
using receivables_testkit::TRcvFixture;

// The tests drive the real screen over the rows of InsertBalanceRows. The ledger's job gets an
// answer that adds nothing, so a double click can open and run the ledger without a job server.
class KHYEFrameTest : public ::testing::Test {
protected:
    KHYEFrameTest() {
        receivables_testkit::InsertBalanceRows(f);
        f.rcv.Answer<TYSDetailsQueryJob>(0, [](TYSDetailsQueryJob&) {});
    }
    // This body runs before the members are destroyed, so the windows close while the fixture and
    // the query service still exist.
    ~KHYEFrameTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the screen over 2026/1 to 2026/2. The given-object flag makes it take this condition
    // as it stands; with the flag false the condition dialog comes first, as in
    // DialogRulesOfTheCheckBoxes. The new screen is the last frame window. Null means that it did
    // not open or is of another class, hence the ASSERT in the callers.
    TFrmQueryKHYE* Open(int32_t currency, bool showZero = false) {
        TKHYEQueryFilter filter;
        filter.SetUIContext(&f.Module());
        filter.Data.StartYear = 2026, filter.Data.StartPeriod = 1, filter.Data.EndYear = 2026, filter.Data.EndPeriod = 2;
        filter.Data.HBID = currency;
        filter.Data.HBName = currency < 0 ? "(所有币别)" : "人民币";
        filter.Data.ShowZero = showZero;
        filter.SetGivenObject(true);
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820192, &filter) != 1) return nullptr;
        return dynamic_cast<TFrmQueryKHYE*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    // The shown rows: code, name and the named columns.
    std::vector<std::string> Shown(TFrmQueryKHYE& frame, std::initializer_list<const char*> fields) {
        auto& g = frame.GetGridView();
        std::vector<std::string> rows;
        // Head rows count from 1 (the one-currency test reads captions in rows 1 and 2), so the
        // data starts one past the head count.
        for (int r = frame.GetHeadRowCount() + 1; r < g.RowCount(); ++r) {
            // A hidden customer can still hold a row in the grid. Without this test it would be
            // listed as if shown.
            if (!g.RowVisible(r)) continue;
            std::string line = g.Cells(frame.ColByColumnName("KHCode"), r) + "|" + g.Cells(frame.ColByColumnName("KHName"), r);
            for (const char* c : fields) line += "|" + g.Cells(frame.ColByColumnName(c), r);
            rows.push_back(line);
        }
        return rows;
    }

    // Gives the first row with this customer name, hidden rows included, or -1. The grand total is
    // found the same way, since its name cell holds 合计.
    int RowOf(TFrmQueryKHYE& frame, const std::string& name) {
        auto& g = frame.GetGridView();
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(frame.ColByColumnName("KHName"), r) == name) return r;
        return -1;
    }

    TRcvFixture f;
    platform::TQELSqlQueryService service;
};

TEST_F(KHYEFrameTest, ZeroCustomersHiddenAndTheTotal) {
    TFrmQueryKHYE* frame = Open(-1);
    ASSERT_NE(frame, nullptr);
    // The hiding columns 5, 8, 11 and 13 of this layout.
    EXPECT_EQ(frame->ColByColumnName("OrgQCHJ"), 5);
    EXPECT_EQ(frame->ColByColumnName("OrgBqDebitHJ"), 8);
    EXPECT_EQ(frame->ColByColumnName("OrgBqCreditHJ"), 11);
    EXPECT_EQ(frame->ColByColumnName("NtrlBqBalance"), 13);
    // 170 is 100 in base currency plus 70 for the dollars. The period columns here are base
    // currency alone: 100 + 60 debit - 20 credit = 140. The range ends before period 3, where the
    // query tests find another 40 of credit.
    EXPECT_EQ(Shown(*frame, {"OrgQCHJ", "NtrlBqDebit", "NtrlBqBalance"}),
              (std::vector<std::string>{"01|甲公司|170.00|60.00|140.00", "合计|合计|170.00|60.00|140.00"}));
    // The flag lets the rerun use the condition changed below instead of asking for one in the
    // dialog.
    frame->GetFilter().SetGivenObject(true);
    static_cast<TKHYEQueryFilter&>(frame->GetFilter()).Data.ShowZero = true;
    frame->ExecuteQuery();
    // The zero customer now has its line, and the total stays at 170 because it adds nothing.
    EXPECT_EQ(Shown(*frame, {"OrgQCHJ"}),
              (std::vector<std::string>{"01|甲公司|170.00", "02|乙公司|0.00", "合计|合计|170.00"}));
}

TEST_F(KHYEFrameTest, OneCurrencyShowsItsColumns) {
    TFrmQueryKHYE* frame = Open(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_LT(frame->ColByColumnName("OrgnQCBalance"), 0);  // the base currency has no transaction-currency pair
    // A negative number means that the layout lacks the column. The sum across currencies belongs
    // to the all-currency layout, where it is column 5.
    EXPECT_LT(frame->ColByColumnName("OrgQCHJ"), 0);
    const int qc = frame->ColByColumnName("NtrlQCBalance");
    ASSERT_GT(qc, 0);
    // The head has two levels: the currency group in row 1 and the figure's own caption in row 2.
    EXPECT_EQ(frame->GetGridView().Cells(qc, 1), "本位币");
    EXPECT_EQ(frame->GetGridView().Cells(qc, 2), "期初");
    // The opening balance is 100 here, not 170, as the dollar rows are left out. The total row has
    // no currency name, which gives the empty part between two bars.
    EXPECT_EQ(Shown(*frame, {"HBName", "NtrlQCBalance", "NtrlBqBalance"}),
              (std::vector<std::string>{"01|甲公司|人民币|100.00|140.00", "合计|合计||100.00|140.00"}));
}

TEST_F(KHYEFrameTest, Level2RowsAreHighlighted) {
    TFrmQueryKHYE* frame = Open(-1, true);
    ASSERT_NE(frame, nullptr);
    // Grouping the first two columns creates the subtotal levels. RefreshGridDatas then fills the
    // grid again under the new grouping, without running the query.
    frame->Query().QueryColumns().Items(0).SetGrouped(true);
    frame->Query().QueryColumns().Items(1).SetGrouped(true);
    frame->RefreshGridDatas();
    auto& g = frame->GetGridView();
    int level2 = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        const bool total = platform::TQELQueryFiller::LevelOfRow(g, r) == 2;
        level2 += total;
        // The comparison works both ways: a level-2 row must be coloured and bold, and any other
        // row must not be both. Column 3 stands for the whole row.
        EXPECT_EQ(g.Cell(3, r).Color == platform::TColor(12632256) && g.Cell(3, r).Bold, total) << r;
    }
    // Without this count the loop would also pass on a grid that has no level-2 row.
    EXPECT_EQ(level2, 2);
}

TEST_F(KHYEFrameTest, DoubleClickOpensTheLedgerOverTheSameRange) {
    TFrmQueryKHYE* frame = Open(-1);
    ASSERT_NE(frame, nullptr);
    auto& g = frame->GetGridView();
    TYSDetailsQuerySetData seen;
    bool given = false;
    // The expectation has to stand before the double click, because the ledger opens modally
    // inside that call. The handler copies the condition out, since it closes the ledger before
    // the checks below run.
    f.User().ExpectModalFrame(0x11820193, [&](platform::TQELClientBaseFrame& fr) {
        auto& ledger = dynamic_cast<TFrmYSDetailsQuery&>(fr);
        seen = ledger.Atom().Data;
        given = ledger.Atom().GivenObject();
        // One run by this moment shows that the ledger queried at once with the condition it was
        // given.
        EXPECT_EQ(ledger.RunCount(), 1);
        fr.CloseParentForm(true);
    });
    g.FocusCell(1, RowOf(*frame, "甲公司"));
    frame->GridViewDblClick();
    f.User().Verify();
    EXPECT_TRUE(given);
    EXPECT_EQ(seen.KHID, 1);
    EXPECT_EQ(seen.KHCode, "01");
    EXPECT_EQ(seen.KHName, "甲公司");
    EXPECT_EQ(seen.BillType, -1);
    EXPECT_EQ(seen.HBID, -1);
    EXPECT_EQ(seen.HBName, "(所有币别)");
    // Not the current period (2026/3): the screen's own range.
    EXPECT_EQ(seen.StartYear, 2026);
    EXPECT_EQ(seen.StartPeriod, 1);
    EXPECT_EQ(seen.EndPeriod, 2);
    EXPECT_FALSE(seen.IsInitBill);
    // The grand total opens nothing.
    g.FocusCell(1, RowOf(*frame, "合计"));
    frame->GridViewDblClick();
    EXPECT_EQ(frame->DetailsCondition(), nullptr);
    f.User().Verify();
}

// The check boxes follow the currency; a disabled box leaves its flag.
TEST_F(KHYEFrameTest, DialogRulesOfTheCheckBoxes) {
    struct Case {
        int32_t LoadedCurrency;
        const char* Chosen;       // the entry chosen before OK; "" none
        bool BoxesEnabled;        // after the choice
        bool ShowZeroAfterOk;     // the box was ticked; the flag was false
    };
    // The first three cases keep the loaded currency, the last two change it in the dialog, once
    // in each direction. The boxes must follow the chosen currency and not the loaded one.
    const Case cases[] = {
        {-1, "", true, true},
        {1, "", false, false},
        {2, "", false, false},
        {2, "(所有币别)", true, true},
        {-1, "美元", false, false},
    };
    for (const Case& c : cases) {
        TKHYEQueryFilter filter;
        filter.SetUIContext(&f.Module());
        filter.Data.HBID = c.LoadedCurrency;
        // The two flags start opposite to the ticks made below, so the result shows whether OK
        // took over a box or left its flag alone.
        filter.Data.IncludeNotAudited = true;
        f.User().ExpectModalFrame(0x11820198, [&](platform::TQELClientBaseFrame& fr) {
            auto& d = dynamic_cast<TFrmQueryKHYESet&>(fr);
            if (*c.Chosen) {
                d.CbbHB.UserSelect(c.Chosen);
            }
            EXPECT_EQ(d.IsShowZero.Enabled(), c.BoxesEnabled) << c.LoadedCurrency << c.Chosen;
            EXPECT_EQ(d.ShowNotAudit.Enabled(), c.BoxesEnabled) << c.LoadedCurrency << c.Chosen;
            if (c.LoadedCurrency < 0 && !*c.Chosen) {
                EXPECT_TRUE(d.ShowNotAudit.Checked());
            }
            // Setting the tick from code works on a disabled box too. That is how the disabled
            // cases prove that OK ignores the box.
            d.IsShowZero.SetChecked(true);
            d.ShowNotAudit.SetChecked(false);
            d.beKHBegin.UserSetValue("01");
            d.beKHEnd.UserSetValue("02");
            d.K8Button_OkClick();
        });
        filter.SetGivenObject(false);
        ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820192, &filter), 1);
        f.User().Verify();
        auto* frame = dynamic_cast<TFrmQueryKHYE*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
        ASSERT_NE(frame, nullptr);
        const auto& d = frame->Filter().Data;
        EXPECT_EQ(d.ShowZero, c.ShowZeroAfterOk) << c.LoadedCurrency << c.Chosen;
        // Enabled boxes hand over the cleared tick, so the flag turns false. Disabled ones leave
        // the true set before opening.
        EXPECT_EQ(d.IncludeNotAudited, !c.BoxesEnabled) << c.LoadedCurrency << c.Chosen;
        EXPECT_EQ(d.KHBeginCode, "01");
        EXPECT_EQ(d.KHEndCode, "02");
        // Just the code 02 was typed; the name was looked up from it.
        EXPECT_EQ(d.KHEndName, "乙公司");
        platform::GetFrameMgr().CloseAll();
    }
}

}  // namespace test_KHYEFrame
