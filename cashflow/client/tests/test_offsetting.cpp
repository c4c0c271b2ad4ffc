// Offsetting of multi-debit multi-credit vouchers: the worked examples, the
// two chosen entries, the whole list with its cancel and a failing request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"

namespace test_offsetting {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

// One entry of a worked example. The test turns Side into KMOrient (1 for 'D', -1 for 'C'), writes
// Amount to both Rec.Price and SplitNum, and Mark to SplitMark.
struct Entry {
    char Side;  // 'D' or 'C'
    double Amount;
    bool Mark;
};
// Remainders gives the expected SplitNum at the same position as in Entries. The two lists need
// the same length, as whole vectors are compared.
struct SplitCase {
    const char* Name;
    std::vector<Entry> Entries;  // in load order
    std::vector<double> Remainders;
};
// The first case fixes the order of the work: 30 comes off the debit 50 and leaves 20, then 20
// comes off 120 and leaves 100. Taking 50 from 120 first would end with 70 and 30. In the third
// case both sides total 80 (100 - 20 and 50 + 30), so nothing is left. In the last case no credit
// is marked, so the marked debits find no opposite and keep 50 and 30.
const SplitCase kSplitCases[] = {
    {"receivable against sales and tax", {{'D', 50, true}, {'C', 120, true}, {'C', 30, true}}, {0, 100, 0}},
    {"equal smallest amounts", {{'D', 40, true}, {'C', 40, true}}, {0, 0}},
    {"a negative amount is the smallest",
     {{'D', 100, true}, {'D', -20, true}, {'C', 50, true}, {'C', 30, true}}, {0, 0, 0, 0}},
    {"an entry without the mark keeps its amount", {{'D', 50, true}, {'D', 70, false}, {'C', 30, true}}, {20, 70, 0}},
    {"taking part on one side only", {{'D', 50, true}, {'D', 30, true}, {'C', 80, false}}, {50, 30, 80}},
};

TEST(Offsetting, WorkedExamples) {
    for (const auto& c : kSplitCases) {
        // This voucher is filled by hand and given no session, so only the arithmetic on the items
        // in memory is tested.
        TMultiPZ pz;
        for (const auto& e : c.Entries) {
            TMultiPZItem& item = pz.Add();
            item.Rec.KMOrient = e.Side == 'D' ? 1 : -1;
            item.Rec.Price = item.SplitNum = e.Amount;
            item.SplitMark = e.Mark;
        }
        pz.RecursiveSplit();
        std::vector<double> got;
        for (int i = 0; i < pz.GetCount(); ++i) got.push_back(pz.GetItem(i).SplitNum);
        // Exact comparison of doubles works here because the amounts are small whole numbers,
        // which a double holds and subtracts without rounding.
        EXPECT_EQ(got, c.Remainders) << c.Name;
    }
}

TEST(Offsetting, TwoChosenAmounts) {
    // The smaller amount comes off both sides, and the results stay in the order of the arguments:
    // 30 and 50 lose 30 each, giving 0 and 20.
    EXPECT_EQ(XJLLSplitTwo(30, 50), (std::pair<double, double>{0, 20}));
    EXPECT_EQ(XJLLSplitTwo(50, 30), (std::pair<double, double>{20, 0}));
    EXPECT_EQ(XJLLSplitTwo(30, 30), (std::pair<double, double>{0, 0}));
}

namespace {

// Voucher 3 as the reader leaves it: main items receivable 50 (debit),
// sales 120 and tax 30 (credits) marked IsDJDD, and their offset rows.
struct OffsetFixture {
    // Declared before the list and so destroyed after it: the list is given a pointer to this
    // session's context.
    TCashFlowSession f;
    TMultiPZs list;
    OffsetFixture() {
        f.SeedLedger();
        // The rows are inserted directly, so the tests do not depend on the reader. The tests
        // count on the positions in the loaded voucher: item 0 is entry 31 (50), item 1 entry 33
        // (120), item 2 entry 34 (30).
        f.Db().ExecScript(R"SQL(
insert into XJLL_ZBVchrItem (ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest,
                             Price, XJLLSX, HasAnaled, IsDJDD, RwID) values
  (2026, 3, 31, 3, '2026-03-10', '记', 3, '1122', '应收账款', 1, '销售', 50, 1, 0, 1, 1),
  (2026, 3, 33, 3, '2026-03-10', '记', 3, '6001', '主营业务收入', -1, '销售', 120, 1, 0, 1, 2),
  (2026, 3, 34, 3, '2026-03-10', '记', 3, '2221', '应交税费', -1, '销售', 30, 1, 0, 1, 3);
insert into XJLL_DJDDVchrItem (ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest,
                               Price, XJLLSX, HasAnaled, SplitMark, RwID) values
  (2026, 3, 31, 3, '2026-03-10', '记', 3, '1122', '应收账款', 1, '销售', 50, 1, 0, 1, 1),
  (2026, 3, 33, 3, '2026-03-10', '记', 3, '6001', '主营业务收入', -1, '销售', 120, 1, 0, 1, 2),
  (2026, 3, 34, 3, '2026-03-10', '记', 3, '2221', '应交税费', -1, '销售', 30, 1, 0, 1, 3);
)SQL");
        list.SetK8EnvObject(nullptr, &f.session.Context());
        list.LoadPZList(3, 3);
    }
    // Prices as the database holds them, not as the list has them in memory. The inner select
    // sorts by entry, because group_concat by itself promises no order.
    std::string MainPrices() { return f.Rows("select group_concat(Price, ',') from (select Price from XJLL_ZBVchrItem order by VChrItemID)"); }
};

}  // namespace

TEST(Offsetting, TheWholeListWritesTheRemaindersAndUndoPutsThemBack) {
    OffsetFixture o;
    ASSERT_EQ(o.list.GetCount(), 1);
    TMultiPZ& pz = o.list.GetItem(0);
    TPZFilterRec offsetOnly;
    // With the status as the sole condition, Check tells whether the voucher counts as offset:
    // false before SplitAll, true after it.
    offsetOnly.Criteria = {pfcStatus};
    offsetOnly.Status = true;
    EXPECT_FALSE(pz.Check(offsetOnly));
    ASSERT_TRUE(o.list.SplitAll());
    EXPECT_TRUE(pz.GetHasSplit());
    EXPECT_TRUE(pz.Check(offsetOnly));
    // 50 - 30 leaves 20 on the receivable, then that 20 comes off the sales: 120 - 20 = 100.
    EXPECT_EQ(o.MainPrices(), "0.0,100.0,0.0");
    // The status is kept on each entry row of the voucher, so its three rows sum to 3.
    EXPECT_EQ(o.f.Rows("select sum(HasAnaled) from XJLL_DJDDVchrItem"), "3");
    ASSERT_TRUE(o.list.Undo(pz));
    EXPECT_FALSE(pz.GetHasSplit());
    // The old amounts can come back because offsetting rewrites the prices of the main table but
    // leaves Price in XJLL_DJDDVchrItem alone, as the expected statements below show.
    EXPECT_EQ(o.MainPrices(), "50.0,120.0,30.0");
    // Two chosen entries: receivable 50 against tax 30.
    ASSERT_TRUE(pz.SplitTwo(pz.GetItem(0), pz.GetItem(2)));
    // Only the chosen pair changes: 50 - 30 = 20 and 30 - 30 = 0, while the sales entry between
    // them keeps 120. One such pair is enough for GetHasSplit.
    EXPECT_EQ(o.MainPrices(), "20.0,120.0,0.0");
    EXPECT_TRUE(pz.GetHasSplit());
    // The switch must reach both the item in memory and its stored row, so both are checked.
    ASSERT_TRUE(pz.GetItem(1).SwitchMark());
    EXPECT_FALSE(pz.GetItem(1).SplitMark);
    EXPECT_EQ(o.f.Rows("select SplitMark from XJLL_DJDDVchrItem where VChrItemID = 33"), "0");
}

// The statements of offsetting the whole list and of undoing it, byte for byte.
TEST(Offsetting, TheStatementsSentAreTheseTexts) {
    OffsetFixture o;
    // Joins the texts of the latest job request, one to a line. It sees the last request only, so
    // it has to be called right after the action under test.
    const auto texts = [&o] {
        std::string out;
        for (const std::string& text : o.f.session.Service(platform::cashflow_jobs::XJLLServiceID)
                                           .LastSent<platform::cashflow_jobs::TK8_XJLL_Job>(platform::cashflow_jobs::jm_XJLL_Execute)
                                           .Texts())
            out += text + "\n";
        return out;
    };
    // The remainders of entries 31, 33 and 34 in the main and special tables,
    // then the voucher's status.
    const auto expected = [](const char* a31, const char* a33, const char* a34, int status) {
        std::string out;
        for (const auto& [id, amount] : std::initializer_list<std::pair<int, const char*>>{{31, a31}, {33, a33}, {34, a34}}) {
            // The tail shared by both updates of an entry, for example "0.00 Where VchrID = 3 And
            // VChrItemID = 31". The special table's update is expected although the fixture
            // inserts no row there.
            const std::string where = std::string(amount) + " Where VchrID = 3 And VChrItemID = " + std::to_string(id) + "\n";
            out += "Update XJLL_ZBVchrItem Set Price = " + where + "Update XJLL_TSVchrItem Set SplitPrice = " + where;
        }
        return out + "Update XJLL_DJDDVchrItem Set HasAnaled = " + std::to_string(status) + " Where VchrID = 3\n";
    };
    ASSERT_TRUE(o.list.SplitAll());
    EXPECT_EQ(texts(), expected("0.00", "100.00", "0.00", 1));
    ASSERT_TRUE(o.list.UndoAll());
    // Undo sends the same seven statements as the offset, with the original amounts and status 0.
    EXPECT_EQ(texts(), expected("50.00", "120.00", "30.00", 0));
}

TEST(Offsetting, ACancelSendsNothingAndAFailureRestoresTheAmounts) {
    OffsetFixture o;
    // Taken after the fixture has loaded the list, so a difference can come only from SplitAll.
    const int sent = o.f.Sent();
    o.f.CancelAt(1, o.list.Cancel);  // before the first voucher
    EXPECT_FALSE(o.list.SplitAll());
    EXPECT_EQ(o.list.Message, "抵减过程被您取消。");
    EXPECT_EQ(o.f.Sent(), sent);
    EXPECT_DOUBLE_EQ(o.list.GetItem(0).GetItem(1).SplitNum, 120);
    o.f.session.User().Verify();

    // The flag and the message hook of the cancelled run are cleared, so that the next failure
    // comes from the refused table and not from another cancel.
    o.list.Cancel = false;
    o.f.session.User().OnProcessMessages({});
    o.f.RefuseChangesOf("XJLL_ZBVchrItem");
    EXPECT_FALSE(o.list.SplitAll());
    // Without a restore the item would show the remainder 100 although the request failed.
    EXPECT_DOUBLE_EQ(o.list.GetItem(0).GetItem(1).SplitNum, 120);
    EXPECT_FALSE(o.list.GetItem(0).GetHasSplit());
    // The pairwise offset has to restore its amounts too: entry 0 shows 50 again, not 20.
    EXPECT_FALSE(o.list.GetItem(0).SplitTwo(o.list.GetItem(0).GetItem(0), o.list.GetItem(0).GetItem(2)));
    EXPECT_DOUBLE_EQ(o.list.GetItem(0).GetItem(0).SplitNum, 50);
    EXPECT_EQ(o.MainPrices(), "50.0,120.0,30.0");
}

// The lists of the main and offset tables read their rows' columns by name
// whichever table's list was read before: read in turns, each keeps its
// rows' identifiers, marks and amounts.
TEST(Offsetting, ListsOfTheMainAndOffsetTablesReadInTurnsKeepTheirColumns) {
    OffsetFixture o;
    // Entry 33 now differs between the tables: RwID 2 and marked in the main table, RwID 12 and
    // unmarked in the offset table. Columns taken from the wrong table would show up in the row
    // texts.
    o.f.Db().ExecScript("update XJLL_DJDDVchrItem set RwID = RwID + 10, SplitMark = 0 where VChrItemID = 33");
    TMainTabPZs main;
    main.SetK8EnvObject(nullptr, &o.f.session.Context());
    // The fixture has already read the offset table once, so the first main read follows an offset
    // read, and the second turn repeats the change in both directions.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        main.LoadPZList(3, 3);
        ASSERT_EQ(main.GetCount(), 1);
        std::string rows;
        for (int i = 0; i < main.GetItem(0).GetCount(); ++i) {
            const TMainTabPZItem& item = main.GetItem(0).GetItem(i);
            rows += std::to_string(item.Rec.RwID) + "/" + std::to_string(item.Rec.VChrItemID) + "/" +
                    std::to_string(int(item.Rec.Price)) + "/" + (item.IsDJDD ? "D" : "-") + " ";
        }
        EXPECT_EQ(rows, "1/31/50/D 2/33/120/D 3/34/30/D ");
        o.list.LoadPZList(3, 3);
        ASSERT_EQ(o.list.GetCount(), 1);
        rows.clear();
        for (int i = 0; i < o.list.GetItem(0).GetCount(); ++i) {
            const TMultiPZItem& item = o.list.GetItem(0).GetItem(i);
            rows += std::to_string(item.Rec.RwID) + "/" + std::to_string(item.Rec.VChrItemID) + "/" +
                    std::to_string(int(item.SplitNum)) + "/" + (item.SplitMark ? "M" : "-") + " ";
        }
        EXPECT_EQ(rows, "1/31/50/M 12/33/120/- 3/34/30/M ");
    }
}

}  // namespace test_offsetting
