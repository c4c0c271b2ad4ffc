// Special vouchers: the affected amount of each operating entry and its
// supplementary item, offsetting of the affected amounts, the summary text,
// the sums per item, manual assignment, cancel and failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"

namespace test_affected_vouchers {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// A special voucher of period 3 as rows of the special table: debit 1601 80
// (investing, split 80), debit 6602 60 (operating, split 0), credit 6001 100
// (operating, split 100), credit 2221 25 (operating, split 0), credit 6001 100
// (operating, split 40, not taking part in offsetting).
struct SpecialFixture {
    // Declared before the list so that the session outlives the list that uses its context.
    TCashFlowSession f;
    TSpecialPZs list;
    SpecialFixture() {
        f.SeedLedger();
        f.Db().ExecScript(R"SQL(
insert into XJLL_TSVchrItem (ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest,
                             Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice, IsInfected, InfectPrice, SplitMark, RwID) values
  (2026, 5, 51, 3, '2026-03-15', '记', 5, '1601', '固定资产', 1, 'x', 80, 2, 0, 0, 80, 0, 0, 0, 1),
  (2026, 5, 52, 3, '2026-03-15', '记', 5, '6602', '管理费用', 1, 'x', 60, 1, 0, 0, 0, 0, 0, 1, 2),
  (2026, 5, 53, 3, '2026-03-15', '记', 5, '6001', '主营业务收入', -1, 'x', 100, 1, 0, 0, 100, 0, 0, 1, 3),
  (2026, 5, 54, 3, '2026-03-15', '记', 5, '2221', '应交税费', -1, 'x', 25, 1, 0, 0, 0, 0, 0, 1, 4),
  (2026, 5, 55, 3, '2026-03-15', '记', 5, '6001', '主营业务收入', -1, 'x', 100, 1, 0, 0, 40, 0, 0, 0, 5);
)SQL");
        // The list needs its context before LoadPZList, which reads the rows inserted above.
        list.SetK8EnvObject(nullptr, &f.session.Context());
        list.LoadPZList(3, 3);
    }
    // All five rows share VchrID 5, so the list holds a single voucher.
    TSpecialPZ& Pz() { return list.GetItem(0); }
    TSpecialPZItem& Item(int index) { return Pz().GetItem(index); }  // debits 51, 52, then credits 53, 54, 55
};

}  // namespace

// The affected amount of an operating entry is its price less the part settled in cash: 60 - 0 =
// 60, 100 - 100 = 0, 25 - 0 = 25 and 100 - 40 = 60. Item 31 is the supplementary item that
// SeedLedger gives to accounts 6602, 2221 and 6001. An entry with nothing affected still counts as
// analysed, but gets item 0.
TEST(SpecialVouchers, AnalysisGivesTheAffectedAmountsAndItems) {
    SpecialFixture s;
    ASSERT_EQ(s.Pz().GetCount(), 5);
    ASSERT_TRUE(s.list.AnalAll(nullptr));
    struct Case { int Index; const char* What; bool Infected; double Price; int Item; };
    const Case cases[] = {
        {0, "investing entry: stored as it is", false, 0, 0},
        {1, "operating 60, nothing settled in cash", true, 60, 31},
        {2, "operating 100 settled in full", false, 0, 0},
        {3, "operating credit 25", true, 25, 31},
        {4, "operating 100 with 40 in cash", true, 60, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.Item(c.Index).IsInfected, c.Infected) << c.What;
        EXPECT_DOUBLE_EQ(s.Item(c.Index).InfectPrice, c.Price) << c.What;
        EXPECT_EQ(s.Item(c.Index).FBXJXMID, c.Item) << c.What;
        EXPECT_TRUE(s.Item(c.Index).GetHasAnaled()) << c.What;
    }
    // Checks the stored rows as well as the objects in memory. SQLite writes real values with a
    // decimal when joining text, hence 60.0.
    EXPECT_EQ(s.f.Rows("select group_concat(VChrItemID || ':' || IsInfected || ':' || InfectPrice || ':' || FBXJXMID || "
                       "':' || HasAnaled, ',') from (select * from XJLL_TSVchrItem order by VChrItemID)"),
              "51:0:0.0:0:1,52:1:60.0:31:1,53:0:0.0:0:1,54:1:25.0:31:1,55:1:60.0:31:1");
    // Undoing the analysis must clear the flags and amounts in the table too.
    ASSERT_TRUE(s.list.UnAnalAll());
    EXPECT_EQ(s.f.Rows("select sum(IsInfected), sum(InfectPrice), sum(HasAnaled) from XJLL_TSVchrItem"), "0|0|0");
}

TEST(SpecialVouchers, OffsettingTheAffectedAmountsAndTheSummary) {
    SpecialFixture s;
    ASSERT_TRUE(s.list.DoAnal(s.Pz(), nullptr));
    // Credits are 25 + 60 = 85 against a debit of 60, which leaves 25 on the credit side.
    EXPECT_EQ(s.Pz().StatInfectResult(), "借方：60.00 贷方：85.00 余额：贷25.00");
    // Debit 60 against credit 25 (both marked); the unmarked credit 60 keeps its amount.
    ASSERT_TRUE(s.list.Split(s.Pz()));
    EXPECT_DOUBLE_EQ(s.Item(1).InfectPrice, 35);
    EXPECT_DOUBLE_EQ(s.Item(3).InfectPrice, 0);
    EXPECT_DOUBLE_EQ(s.Item(4).InfectPrice, 60);
    EXPECT_TRUE(s.Item(3).IsInfected);  // offsetting changes no flag
    // Offsetting takes 25 from both sides, so the totals shrink while the balance stays at credit
    // 25.
    EXPECT_EQ(s.Pz().StatInfectResult(), "借方：35.00 贷方：60.00 余额：贷25.00");
    std::vector<TSpecialPZItem*> items;
    // Debits add and credits subtract, giving -25. The entry offset down to 0 is still among the
    // three returned.
    EXPECT_DOUBLE_EQ(s.list.MoneyNumOfItem(31, 3, &items), 35 - 0 - 60);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(s.f.Rows("select InfectPrice from XJLL_TSVchrItem where VChrItemID = 52"), "35");
    // Brings back the amounts from before the offsetting; the pair below relies on entry 52 being
    // 60 again.
    ASSERT_TRUE(s.list.UnSplitAll());
    EXPECT_DOUBLE_EQ(s.Item(3).InfectPrice, 25);
    // Two chosen entries.
    ASSERT_TRUE(s.Pz().SplitTwo(s.Item(1), s.Item(4)));
    // Both amounts are 60, so they cancel out completely, although entry 55 is not marked for the
    // general offsetting.
    EXPECT_DOUBLE_EQ(s.Item(1).InfectPrice, 0);
    EXPECT_DOUBLE_EQ(s.Item(4).InfectPrice, 0);
}

// Works on a voucher built by hand, without a session or database, since the summary needs only
// orientation, amount and flag.
TEST(SpecialVouchers, SummaryText) {
    TSpecialPZ pz;
    struct Row { int Orient; double Price; };
    for (const Row& r : {Row{1, 60}, Row{-1, 25}}) {
        TSpecialPZItem& item = pz.Add();
        item.Rec.KMOrient = r.Orient;
        item.InfectPrice = r.Price;
        item.IsInfected = true;
    }
    EXPECT_EQ(pz.StatInfectResult(), "借方：60.00 贷方：25.00 余额：借35.00");
    pz.GetItem(1).InfectPrice = 60;
    // With equal sides the balance carries neither 借 nor 贷.
    EXPECT_EQ(pz.StatInfectResult(), "借方：60.00 贷方：60.00 余额：0.00");
}

TEST(SpecialVouchers, ManualAssignmentOnlyForAffectedEntries) {
    SpecialFixture s;
    // The analysis has to run first, as it sets the flags that decide which entries accept an
    // item.
    ASSERT_TRUE(s.list.DoAnal(s.Pz(), nullptr));
    // The call succeeds even though one of the two entries is passed over.
    ASSERT_TRUE(s.list.ManualAnal(&s.Item(1), &s.Item(2), 12));  // 53 is not affected
    EXPECT_EQ(s.Item(1).FBXJXMID, 12);
    EXPECT_EQ(s.Item(2).FBXJXMID, 0);
    EXPECT_EQ(s.f.Rows("select VChrItemID, FBXJXMID from XJLL_TSVchrItem where VChrItemID in (52, 53) order by 1"),
              "52|12;53|0");
    ASSERT_TRUE(s.list.DeletePZ(s.Pz()));
    // The table held only this voucher, so deleting it must leave no rows behind.
    EXPECT_EQ(s.f.Count("XJLL_TSVchrItem"), 0);
}

TEST(SpecialVouchers, ACancelOrAFailedRequestRestoresTheAnalysis) {
    SpecialFixture s;
    const int sent = s.f.Sent();
    // Cancels at the first pending-message run, before a job goes out, which the unchanged count
    // of sent jobs confirms.
    s.f.CancelAt(1, s.list.Cancel);
    EXPECT_FALSE(s.list.AnalAll(nullptr));
    EXPECT_EQ(s.list.Message, "分析过程被您取消。");
    EXPECT_EQ(s.f.Sent(), sent);
    s.f.session.User().Verify();

    // The flag set by the first cancel is still true and must be cleared, or it could end the
    // second run before the failing request is reached.
    s.list.Cancel = false;
    s.f.session.User().OnProcessMessages({});
    // The triggers reject the save, so the amounts already worked out must be taken back from the
    // entries in memory.
    s.f.RefuseChangesOf("XJLL_TSVchrItem");
    EXPECT_FALSE(s.list.AnalAll(nullptr));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(s.Item(i).IsInfected);
        EXPECT_DOUBLE_EQ(s.Item(i).InfectPrice, 0);
        EXPECT_FALSE(s.Item(i).GetHasAnaled());
    }
    EXPECT_EQ(s.f.Rows("select sum(HasAnaled) from XJLL_TSVchrItem"), "0");
}

}  // namespace test_affected_vouchers
