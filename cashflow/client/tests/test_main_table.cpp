// Main-table analysis: each item flows to its account's debit- or
// credit-side item, by hand and back; bulk analysis with progress, cancel and
// one request; the sums per cash-flow item.
#include <gtest/gtest.h>

#include <string>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"
#include "platform/screens/controls.h"

namespace test_main_table {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// Voucher 3 of period 3 (debit 1122 100, debit 6001 100, debit 9999 100 /
// credit 1122 100: loaded debits first) and voucher 7 of period 4 (credit 100201 40, debit 1001 40).
void SeedMainTable(TCashFlowSession& f) {
    f.SeedLedger();
    f.Db().ExecScript(R"SQL(
insert into XJLL_ZBVchrItem (ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest,
                             Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) values
  (2026, 3, 31, 3, '2026-03-10', '记', 3, '1122', '应收账款', 1, 'a', 100, 1, 0, 0, 0, 0, 1),
  (2026, 3, 32, 3, '2026-03-10', '记', 3, '1122', '应收账款', -1, 'b', 100, 1, 0, 0, 0, 0, 2),
  (2026, 3, 33, 3, '2026-03-10', '记', 3, '6001', '主营业务收入', 1, 'c', 100, 1, 0, 0, 0, 0, 3),
  (2026, 3, 34, 3, '2026-03-10', '记', 3, '9999', '无此科目', 1, 'd', 100, 1, 0, 0, 0, 0, 4),
  (2026, 7, 71, 4, '2026-04-02', '记', 1, '100201', '工行', -1, 'e', 40, 0, 0, 0, 0, 0, 5),
  (2026, 7, 72, 4, '2026-04-02', '记', 1, '1001', '库存现金', 1, 'f', 40, 0, 0, 0, 0, 0, 6);
)SQL");
}

// The list is given a pointer to the session's context, so f must be declared before it: it is
// then built first and destroyed last.
struct MainFixture {
    TCashFlowSession f;
    TMainTabPZs list;
    MainFixture() {
        // The rows must be in the table and the context set before loading. Periods 3 to 3 leave
        // voucher 7 out, so Item always speaks of voucher 3 unless a test loads again.
        SeedMainTable(f);
        list.SetK8EnvObject(nullptr, &f.session.Context());
        list.LoadPZList(3, 3);
    }
    TMainTabPZItem& Item(int index) { return list.GetItem(0).GetItem(index); }
};

}  // namespace

TEST(MainTable, LoadsVouchersWithTheirItemsInOrder) {
    MainFixture m;
    ASSERT_EQ(m.list.GetCount(), 1);
    EXPECT_EQ(m.list.GetItemCount(), 4);
    EXPECT_EQ(m.list.GetItem(0).GetGroupNumber(), "记3");
    m.list.LoadPZListOnDate(platform::EncodeDate(2026, 3, 1), platform::EncodeDate(2026, 4, 30));
    // Each load replaces the list: added to the voucher already there, the two found by date would
    // make three.
    EXPECT_EQ(m.list.GetCount(), 2);
    // Both vouchers are in group 记 and in the periods; the number range 1 to 1 drops voucher 3,
    // whose number is 3.
    m.list.LoadPZListFltrByGroup(3, 4, "记", 1, 1);
    ASSERT_EQ(m.list.GetCount(), 1);
    EXPECT_EQ(m.list.GetItem(0).GetMainID(), 7);
}

TEST(MainTable, AutomaticAnalysisOfEveryKindOfItem) {
    MainFixture m;
    ASSERT_TRUE(m.list.AutoAnalAll(nullptr));
    struct Case { int Index; int Item; double Price; };
    const Case cases[] = {
        {0, 7, -100},  // debit 1122: the debit-side item, negated
        {3, 9, 100},   // credit 1122 (credits load after debits): the credit-side item
        {1, 0, 0},     // debit 6001: the account has no debit-side item
        {2, 0, 0},     // no such account: left as it was
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.Item(c.Index).XJXMID, c.Item) << c.Index;
        EXPECT_DOUBLE_EQ(m.Item(c.Index).AnalPrice, c.Price) << c.Index;
        EXPECT_TRUE(m.Item(c.Index).GetHasAnaled()) << c.Index;
    }
    // The unknown account got no statement: analysed in memory only.
    EXPECT_EQ(m.f.Rows("select VChrItemID, XJXMID, AnalPrice, HasAnaled from XJLL_ZBVchrItem where VchrID = 3 "
                       "order by VChrItemID"),
              "31|7|-100|1;32|9|100|1;33|0|0|1;34|0|0|0");
    // An outflow row takes the negated sum.
    EXPECT_DOUBLE_EQ(m.list.MoneyNumOfItem(7, -1, 3), 100);
    EXPECT_DOUBLE_EQ(m.list.MoneyNumOfItem(9, 1, platform::EncodeDate(2026, 3, 10)), 100);
    // Period 4 was not loaded, so nothing is added up and the result is 0.
    EXPECT_DOUBLE_EQ(m.list.MoneyNumOfItem(9, 1, 4), 0);
}

TEST(MainTable, ManualAnalysisAndUndo) {
    MainFixture m;
    // Index 2 is the item with the unknown account, which automatic analysis leaves without an
    // item; by hand it takes 12.
    ASSERT_TRUE(m.list.ManualAnal(m.Item(2), 12));
    EXPECT_EQ(m.Item(2).XJXMID, 12);
    EXPECT_DOUBLE_EQ(m.Item(2).AnalPrice, -100);
    ASSERT_TRUE(m.list.ManualAnal(m.Item(3), 0));
    EXPECT_DOUBLE_EQ(m.Item(3).AnalPrice, 100);  // a credit, also for item 0
    // Undo covers the whole voucher, not the item last changed. Without it XJXMID would still add
    // up to 12 in the table.
    ASSERT_TRUE(m.list.Undo(m.list.GetItem(0)));
    EXPECT_FALSE(m.Item(2).GetHasAnaled());
    EXPECT_EQ(m.f.Rows("select sum(XJXMID), sum(AnalPrice), sum(HasAnaled) from XJLL_ZBVchrItem where VchrID = 3"),
              "0|0|0");
}

TEST(MainTable, TheFilterOfTheVoucherList) {
    MainFixture m;
    m.list.LoadPZList(4, 4);
    TPZFilterRec filter;
    filter.Criteria = {pfcSubject};
    filter.SubjectText = "1002";
    const TMainTabPZ& pz = m.list.GetItem(0);
    EXPECT_FALSE(pz.GetItem(0).Check(filter));  // 1001 (the debit first)
    EXPECT_TRUE(pz.GetItem(1).Check(filter));   // 100201
    filter.Relation = crOr;
    EXPECT_TRUE(pz.GetItem(0).Check(filter));
    // Clears the relation and the account text too, so the next checks use the default relation.
    // With it both criteria must hold: the status still fits in the last check, but item 7 does
    // not.
    filter = {};
    filter.Criteria = {pfcStatus, pfcToTableItem};
    filter.Status = false;
    filter.ToTableItemID = 0;
    EXPECT_TRUE(pz.GetItem(1).Check(filter));
    filter.ToTableItemID = 7;
    EXPECT_FALSE(pz.GetItem(1).Check(filter));
}

TEST(MainTable, ACancelStopsAtTheNextItemSendsNothingAndRestores) {
    MainFixture m;
    platform::TLabel status;
    platform::TProgressBar bar;
    m.list.StatusLbl = &status;
    m.list.ProgressBar = &bar;
    // Gives the first item a state that automatic analysis would overwrite with 7, so the restore
    // has something to bring back other than zeros. The requests are counted only after this one.
    m.list.ManualAnal(m.Item(0), 12);
    const int sent = m.f.Sent();
    m.f.CancelAt(2, m.list.Cancel);  // after the first item
    EXPECT_FALSE(m.list.AutoAnalAll(nullptr));
    EXPECT_EQ(m.list.Message, "分析过程被您取消。");
    EXPECT_EQ(m.f.Sent(), sent);
    EXPECT_EQ(m.Item(0).XJXMID, 12);
    EXPECT_DOUBLE_EQ(m.Item(0).AnalPrice, -100);
    EXPECT_EQ(m.Item(1).XJXMID, 0);
    // One of four items done makes 25%, and the bar stands at 1.
    EXPECT_EQ(status.Caption(), "正在分析凭证，已经完成25%");
    EXPECT_EQ(bar.Position(), 1);
    m.f.session.User().Verify();
}

TEST(MainTable, AFailingRequestRestoresMemoryAndLeavesTheTable) {
    MainFixture m;
    m.f.RefuseChangesOf("XJLL_ZBVchrItem");
    EXPECT_FALSE(m.list.AutoAnalAll(nullptr));
    // The empty message tells a failed request from a cancel, which leaves its own text.
    EXPECT_EQ(m.list.Message, "");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.Item(i).XJXMID, 0);
        EXPECT_FALSE(m.Item(i).GetHasAnaled());
    }
    // Analysis by hand meets the same refusal and must also take its change back in memory.
    EXPECT_FALSE(m.list.ManualAnal(m.Item(0), 7));
    EXPECT_EQ(m.Item(0).XJXMID, 0);
    EXPECT_EQ(m.f.Rows("select sum(HasAnaled), sum(XJXMID) from XJLL_ZBVchrItem"), "0|0");
}

}  // namespace test_main_table
