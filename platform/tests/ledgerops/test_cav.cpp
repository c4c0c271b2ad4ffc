// The matching engine: grouping, ordering, amount matching, direct offsets.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "cav_fixture.h"
#include "platform/core/persist.h"
#include "test_util.h"

namespace test_cav {

using namespace platform;
using namespace platform::cavtest;

namespace {

// Exercises the matching engine on in-memory bill rows. Item creates a row, binds a data item to
// it and files the item in one of the two lists of a shared access object; Run then collates these
// lists into groups, executes each group and returns the courses a listener recorded. Matching
// changes the items themselves, so tests check both the courses and the references that Item
// returned. Tests that refill the fixture in a loop clear the access before the rows, because the
// items point at the rows. Amounts are written as text and converted by StrToCurr, so expectations
// are exact.
Currency C(const char* text) { return StrToCurr(text); }

// A course flattened to plain values. Row IDs are stored instead of item pointers, so a recorded
// course can still be compared after the items have been cleared.
struct Course {
    int32_t P, S, V1, V2, V3;
    Currency M;
};

class RecordingListener : public TCAVListener {
public:
    void AddCourse(const TCAVCourseParameter& c) override {
        courses.push_back({c.Principal->RowID, c.Subordinate->RowID, c.Value1, c.Value2, c.Value3, c.Money});
        // Checked for each recorded course, so every test that goes through Run also verifies that
        // the double and the money form of the amount agree.
        EXPECT_DOUBLE_EQ(c.Amount, c.Money.ToDouble());
    }
    std::vector<Course> courses;
};

class CavTest : public ::testing::Test {
protected:
    // The table must be registered before Item runs, since Item looks up the label of 0x7D100 to
    // create its rows.
    CavTest() : registrar_(kCavTables, 1, 0) {}

    // A bill row and its data item in the principal (side 0) or subordinate list.
    TCAVData& Item(int side, int32_t id, int cust, const char* balance, double date = 0, int curr = 1,
                   const char* base = nullptr, double rate = 1) {
        // The row is created in rows_, while the data item is only given its address; clearing
        // rows_ therefore ends the life of what the item points at.
        TK8CacheItem& row = TableLabelByID(0x7D100).CreateEmptyCacheItem(rows_);
        row.FieldByColumnID(colRwID).SetAsInteger(id);
        row.FieldByColumnID(colCust).SetAsInteger(cust);
        row.FieldByColumnID(colCurr).SetAsInteger(curr);
        row.FieldByColumnID(colBalance).SetAsCurrency(C(balance));
        // Without an explicit base amount the base equals the balance, which fits the default rate
        // of 1.
        row.FieldByColumnID(colBase).SetAsCurrency(C(base ? base : balance));
        row.FieldByColumnID(colRate).SetAsFloat(rate);
        row.FieldByColumnID(colBillDate).SetAsDateTime(date);
        TCAVData& d = access_.NewCAVData();
        d.BindData(&row, colBalance, colBase, colRate);
        d.BillType = side == 0 ? 37 : 39;
        // The ID is set on the item as well as in the row's column, because the listener reports
        // the item's RowID and does not read the row.
        d.RowID = id;
        (side == 0 ? access_.GetPrincipalList() : access_.GetSubordinateList()).Add(&d);
        return d;
    }

    // One listener serves all groups, so the courses come back as a single sequence in group
    // order. Collating happens here and not in Item, so all items have to be added before the
    // call.
    std::vector<Course> Run() {
        collator_.Collate(access_);
        RecordingListener listener;
        TCAVExecutor executor;
        for (auto& g : collator_.Groups()) executor.Execute(g, &listener);
        return listener.courses;
    }

    // The declaration order matters: members are destroyed in reverse, so the collator and the
    // items go first, then the rows they refer to, and the table registration last.
    TTableCatalogueRegistrar registrar_;
    TQELCollection rows_;
    TCAVDataAccess access_;
    TTestCollator collator_;
};

}  // namespace

TEST_F(CavTest, MatchesOneCustomerInOrderAndLeavesOthersAlone) {
    // Traced for customer 7: bill 1 (100) takes all 30 of receipt 11 and 70 of the 80 in receipt
    // 12. Bill 2 (50) takes the remaining 10 of receipt 12 and 40 of the 60 in receipt 13, which
    // keeps 20.
    auto& p1 = Item(0, 1, 7, "100", 1);
    auto& p2 = Item(0, 2, 7, "50", 2);
    auto& pZero = Item(0, 3, 7, "0", 3);
    auto& pOther = Item(0, 4, 8, "40", 0);  // another customer: no receipts of its own
    auto& s1 = Item(1, 11, 7, "30", 1);
    auto& s2 = Item(1, 12, 7, "80", 2);
    auto& s3 = Item(1, 13, 7, "60", 3);
    auto& sOther = Item(1, 14, 9, "25", 0);  // a third customer: no bills

    const auto courses = Run();
    // An assertion rather than an expectation, because the loop below indexes courses by the
    // expected size.
    ASSERT_EQ(courses.size(), 4u);
    const std::vector<std::tuple<int, int, const char*>> want = {{1, 11, "30"}, {1, 12, "70"}, {2, 12, "10"}, {2, 13, "40"}};
    Currency total;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(courses[i].P, std::get<0>(want[i])) << i;
        EXPECT_EQ(courses[i].S, std::get<1>(want[i])) << i;
        EXPECT_EQ(courses[i].M, C(std::get<2>(want[i]))) << i;
        // Value2 numbers the courses from 1; all four belong to the one group that has both sides.
        EXPECT_EQ(courses[i].V2, int(i) + 1);
        EXPECT_EQ(courses[i].V3, 0);
        total += courses[i].M;
    }
    EXPECT_EQ(total, C("150"));  // min(150, 170)
    EXPECT_EQ(p1.Balance(), Currency());
    EXPECT_EQ(p2.Balance(), Currency());
    EXPECT_EQ(s3.Balance(), C("20"));
    // The balance is written back to the row.
    EXPECT_EQ(s3.FieldByID(colBalance).AsCurrency(), C("20"));
    // Changed is set on each item that took part in a course, also when part of its balance
    // remains, as with receipt 13.
    EXPECT_TRUE(p1.Changed && p2.Changed && s1.Changed && s2.Changed && s3.Changed);
    EXPECT_FALSE(pZero.Changed);
    EXPECT_FALSE(pOther.Changed);
    EXPECT_FALSE(sOther.Changed);
    EXPECT_EQ(pOther.Balance(), C("40"));
    EXPECT_EQ(collator_.GroupCount(), 2);  // customer 7, customer 8 (the receipt of 9 joins none)
}

TEST_F(CavTest, OrderingSeesTheListIndicatorAndKeepsEqualKeysInInputOrder) {
    struct Spy : TCAVComparer {
        // Points at the vector in the collator below, not at one of its own: the comparer is
        // handed over as a unique_ptr, and the record has to be readable whatever becomes of it.
        std::vector<int>* seen;
        int IsSameOrder(TCAVData& a, TCAVData& b) override {
            seen->push_back(ListIndicator());
            // A positive result puts a after b, so earlier dates come first. Equal dates give 0
            // and leave the order to the sort's stability, which is what this test looks at.
            const double x = a.FieldByID(colBillDate).AsDouble(), y = b.FieldByID(colBillDate).AsDouble();
            return x > y ? 1 : (x < y ? -1 : 0);
        }
    };
    struct SpyCollator : TCAVCollator {
        std::vector<int> seen;
        std::unique_ptr<TCAVComparer> CreateComparer() override {
            auto c = std::make_unique<Spy>();
            c->seen = &seen;
            return c;
        }
    } collator;
    Item(0, 1, 7, "10", 5);
    Item(0, 2, 7, "10", 3);
    Item(0, 3, 7, "10", 5);
    Item(0, 4, 7, "10", 3);
    Item(1, 11, 7, "10", 2);
    Item(1, 12, 7, "10", 1);
    collator.Collate(access_);

    std::vector<int32_t> order;
    for (auto* d : access_.GetPrincipalList().Items()) order.push_back(d->RowID);
    // Bills 2 and 4 have date 3, bills 1 and 3 have date 5; within each pair the input order
    // survives. Reading the access shows that Collate reorders its lists in place.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 1, 3}));
    order.clear();
    for (auto* d : access_.GetSubordinateList().Items()) order.push_back(d->RowID);
    EXPECT_EQ(order, (std::vector<int32_t>{12, 11}));
    // The principal list is ordered first (indicator 0), then the subordinates (1).
    ASSERT_FALSE(collator.seen.empty());
    // Splits the record at the first 1. Everything before it must be 0 and everything after it 1,
    // so a single comparison made under the wrong indicator fails one of the two checks. Two
    // subordinates are enough to force at least one comparison with indicator 1.
    const auto firstOne = std::find(collator.seen.begin(), collator.seen.end(), 1);
    ASSERT_NE(firstOne, collator.seen.end());
    EXPECT_TRUE(std::all_of(collator.seen.begin(), firstOne, [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(firstOne, collator.seen.end(), [](int v) { return v == 1; }));
}

// Table of cases: principals and subordinates of one customer, the courses
// expected and the balances left.
struct MatchCase {
    const char* name;
    std::vector<const char*> principals, subordinates;
    std::vector<std::tuple<int, int, const char*>> courses;  // (principal index, subordinate index, amount)
    // One entry per item, parallel to principals and subordinates, including the items that no
    // course touches.
    std::vector<const char*> leftP, leftS;
};

TEST_F(CavTest, TableOfCases) {
    // In "partial" 33.33 - 10.005 leaves 23.325, so balances keep the third decimal and are not
    // rounded to cents. In "negatives are passed over" the -50 and -10 stay as they are, and only
    // 80 meets 30, leaving 50 and 0.
    const std::vector<MatchCase> cases = {
        {"one-to-many", {"100"}, {"20", "30", "10"}, {{0, 0, "20"}, {0, 1, "30"}, {0, 2, "10"}}, {"40"}, {"0", "0", "0"}},
        {"many-to-one", {"20", "30", "10"}, {"100"}, {{0, 0, "20"}, {1, 0, "30"}, {2, 0, "10"}}, {"0", "0", "0"}, {"40"}},
        {"partial", {"33.33"}, {"10.005"}, {{0, 0, "10.005"}}, {"23.325"}, {"0"}},
        {"exact", {"0.01"}, {"0.01"}, {{0, 0, "0.01"}}, {"0"}, {"0"}},
        {"negatives are passed over", {"-50", "80"}, {"-10", "30"}, {{1, 1, "30"}}, {"-50", "50"}, {"-10", "0"}},
        {"zero balances are passed over", {"0", "5"}, {"0", "7"}, {{1, 1, "5"}}, {"0", "0"}, {"0", "2"}},
        {"nothing to settle", {"5"}, {}, {}, {"5"}, {}},
    };
    for (const auto& tc : cases) {
        // The items go first, since they point into the rows cleared next. Without both steps the
        // items of the previous case would be matched again.
        access_.ClearAll();
        rows_.Clear();
        std::vector<TCAVData*> ps, ss;
        int id = 1;
        // The running id doubles as the bill date, so sorting by date keeps the order in which the
        // case lists its amounts. It runs on into the subordinates, which makes row IDs unique
        // across both sides.
        for (auto* b : tc.principals) { ps.push_back(&Item(0, id, 1, b, id)); ++id; }
        for (auto* b : tc.subordinates) { ss.push_back(&Item(1, id, 1, b, id)); ++id; }
        const auto courses = Run();
        ASSERT_EQ(courses.size(), tc.courses.size()) << tc.name;
        for (size_t i = 0; i < courses.size(); ++i) {
            // The case names items by position within their side; ps and ss translate these
            // positions into row IDs.
            EXPECT_EQ(courses[i].P, ps[size_t(std::get<0>(tc.courses[i]))]->RowID) << tc.name;
            EXPECT_EQ(courses[i].S, ss[size_t(std::get<1>(tc.courses[i]))]->RowID) << tc.name;
            EXPECT_EQ(courses[i].M, C(std::get<2>(tc.courses[i]))) << tc.name;
        }
        for (size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(ps[i]->Balance(), C(tc.leftP[i])) << tc.name << " P" << i;
        for (size_t i = 0; i < ss.size(); ++i) EXPECT_EQ(ss[i]->Balance(), C(tc.leftS[i])) << tc.name << " S" << i;
    }
}

TEST_F(CavTest, BaseBalanceFollowsInProportionRoundedToCents) {
    // A foreign-currency bill of 100 at rate 6.8321 (base 683.21) settled by 33.33.
    auto& p = Item(0, 1, 1, "100", 1, 2, "683.21", 6.8321);
    // Both items carry currency 2, since items of different currencies would not be paired. The
    // base amount is 33.33 * 6.8321 = 227.7138..., stored as 227.71.
    auto& s = Item(1, 2, 1, "33.33", 1, 2, "227.71", 6.8321);
    const auto courses = Run();
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(p.Balance(), C("66.67"));
    EXPECT_EQ(p.BaseBalance(), C("455.50"));  // 683.21 * 66.67 / 100 = 455.496...
    EXPECT_EQ(p.FieldByID(colBase).AsCurrency(), C("455.50"));
    EXPECT_EQ(s.BaseBalance(), Currency());   // settled in full: nothing left in base currency either
    // Matching moves the balance and the base balance; the rate stays as it was bound.
    EXPECT_DOUBLE_EQ(p.Rate(), 6.8321);
}

TEST_F(CavTest, ItemsOfAnotherCurrencyAreNeverPaired) {
    // Customer and amount agree, so the currency alone keeps these two apart.
    auto& p = Item(0, 1, 1, "100", 1, 1);
    auto& s = Item(1, 2, 1, "100", 1, 2);
    EXPECT_TRUE(Run().empty());
    EXPECT_FALSE(p.Changed || s.Changed);
}

// Property: on random selections every course moves both balances toward
// zero by its amount, never past zero, and the matched total per group is
// the smaller of the positive sums.
TEST_F(CavTest, EveryMatchMovesBothBalancesTowardZeroBySameAmount) {
    // The fixed seed lets a failing round come up again when the same build is rerun; the round
    // number in the failure message then finds it.
    std::mt19937 rng(20261213);
    for (int round = 0; round < 40; ++round) {
        access_.ClearAll();
        rows_.Clear();
        const int customers = 1 + int(rng() % 4);
        std::vector<TCAVData*> all;
        int id = 1;
        // Between 0 and 11 items, so a round may have no items or only one side; the expected
        // total is then zero.
        for (int i = 0, n = int(rng() % 12); i < n; ++i) {
            // Whole parts run from -2000 to 17999, so a share of the balances is negative and must
            // be skipped. The decimals are not padded: a 7 gives ".7", which is 70 cents.
            const std::string amount = std::to_string(int(rng() % 20000) - 2000) + "." + std::to_string(rng() % 100);
            all.push_back(&Item(int(rng() % 2), id++, 1 + int(rng() % unsigned(customers)), amount.c_str(), double(rng() % 5)));
        }
        // The balance last seen for each item. The checker moves it along with every course, so
        // each step is measured against the previous one and not against the start.
        std::map<const TCAVData*, Currency> last;
        for (auto* d : all) last[d] = d->Balance();

        struct Checker : TCAVListener {
            std::map<const TCAVData*, Currency>* last;
            Currency total;
            void AddCourse(const TCAVCourseParameter& c) override {
                EXPECT_GT(c.Money.Value, 0);
                for (TCAVData* d : {c.Principal, c.Subordinate}) {
                    // Relies on both balances having been lowered before the listener is called; a
                    // listener called earlier would see a difference of zero.
                    EXPECT_EQ((*last)[d] - d->Balance(), c.Money);
                    // Together with the positive amount this shows that a matched balance was
                    // positive before the course and was not overdrawn by it.
                    EXPECT_GE(d->Balance().Value, 0);
                    (*last)[d] = d->Balance();
                }
                total += c.Money;
            }
        } checker;
        checker.last = &last;
        collator_.Collate(access_);
        TCAVExecutor executor;
        Currency expected;
        // The sums have to be read before Execute, which lowers the balances. Only positive ones
        // count: sides of 100, 50, -20 and 170 give min(150, 170) = 150.
        for (auto& g : collator_.Groups()) {
            Currency sp, ss;
            for (auto* d : g.Principals) if (d->Balance().Value > 0) sp += d->Balance();
            for (auto* d : g.Subordinates) if (d->Balance().Value > 0) ss += d->Balance();
            expected += std::min(sp, ss);
            executor.Execute(g, &checker);
        }
        EXPECT_EQ(checker.total, expected) << "round " << round;
        // Catches balances changed without a course being reported, also on items that belong to
        // no group.
        for (auto* d : all) EXPECT_EQ(last[d], d->Balance());  // nothing moved outside a course
    }
}

TEST_F(CavTest, CAVProcessOffsetsNegativePatterns) {
    struct Case {
        const char* name;
        // The list each item goes to, 0 for principals and 1 for subordinates; both items may come
        // from the same side.
        int sideA, sideB;
        const char *a, *b, *amount, *leftA, *leftB;
    };
    // Opposite signs give a positive amount, the smaller of the two magnitudes: -30 and 100 offset
    // 30 and leave 0 and 70. Two negatives give a negative amount, the one nearer zero: -30 and
    // -50 offset -30 and leave 0 and -20.
    const Case cases[] = {
        {"mode 0: negative and positive bill", 0, 0, "-30", "100", "30", "0", "70"},
        {"mode 0: the negative is larger", 0, 0, "-120", "100", "100", "-20", "0"},
        {"mode 1: negative and positive receipt", 1, 1, "45.5", "-20.25", "20.25", "25.25", "0"},
        {"mode 2: negative bill and negative receipt", 0, 1, "-30", "-50", "-30", "0", "-20"},
        {"a zero balance matches nothing", 0, 1, "0", "-50", "0", "0", "-50"},
    };
    for (const auto& tc : cases) {
        access_.ClearAll();
        rows_.Clear();
        auto& a = Item(tc.sideA, 1, 1, tc.a);
        auto& b = Item(tc.sideB, 2, 1, tc.b);
        // Starts from a value that no case expects, so the checks also prove that CAVProcess
        // writes the amount when nothing matches; the last case wants 0.
        Currency amount = C("999");
        // Called directly on the two items, without collator or executor, so grouping and order
        // play no part here.
        const bool matched = CAVProcess(a, b, amount);
        EXPECT_EQ(matched, C(tc.amount).Value != 0) << tc.name;
        EXPECT_EQ(amount, C(tc.amount)) << tc.name;
        EXPECT_EQ(a.Balance(), C(tc.leftA)) << tc.name;
        EXPECT_EQ(b.Balance(), C(tc.leftB)) << tc.name;
        EXPECT_EQ(a.Changed, matched) << tc.name;
    }
}

TEST_F(CavTest, DataItemStreamsBillTypeRowIDAndRow) {
    auto& d = Item(0, 42, 7, "12.34", 3);
    // Items that were not matched have false here, so true shows that the flag really travelled
    // through the blob.
    d.Changed = true;
    const auto blob = SaveObjectToBlob(d);
    // Never bound to a row: the row it has after loading comes from the blob alone.
    TCAVData back;
    LoadObjectFromBlob(blob, back);
    EXPECT_EQ(back.BillType, 37);
    EXPECT_EQ(back.RowID, 42);
    EXPECT_TRUE(back.Changed);
    ASSERT_NE(back.Row(), nullptr);
    EXPECT_EQ(back.FieldByID(colBalance).AsCurrency(), C("12.34"));
    EXPECT_EQ(back.FieldByCode("custid").AsInteger(), 7);
    // Reading an unknown column gives a null field, whereas binding money to an unknown column is
    // an error, as a later test shows.
    EXPECT_TRUE(back.FieldByID(999).IsNull());
}

// A save request's copy of an item sends what a full copy sends without
// copying the row; an answer read into it gives it a row of its own and
// leaves the run's row as it was, and a second answer reuses that row.
TEST_F(CavTest, ACopyOnTheSameRowSendsTheItemAndNeverWritesOverTheRow) {
    auto& d = Item(0, 42, 7, "12.34", 3);
    d.Changed = true;
    TCAVData full;
    // Assign gives the copy a row of its own, so the change made to it below does not reach d.
    // That makes it the yardstick for what a lent copy must send.
    full.Assign(d);
    const auto lent = d.CopyOnSameRow();
    EXPECT_EQ(lent->Row(), d.Row());
    EXPECT_EQ(lent->Balance(), d.Balance());
    EXPECT_EQ(SaveObjectToBlob(*lent), SaveObjectToBlob(full));

    // Gives the answer a balance different from d's, so the checks can tell which row the load has
    // written to.
    dynamic_cast<TK8CacheItem*>(full.Row())->FieldByColumnID(colBalance).SetAsCurrency(C("0.5"));
    LoadObjectFromBlob(SaveObjectToBlob(full), *lent);
    ASSERT_NE(lent->Row(), nullptr);
    EXPECT_NE(lent->Row(), d.Row());
    EXPECT_EQ(lent->FieldByID(colBalance).AsCurrency(), C("0.5"));
    EXPECT_EQ(d.FieldByID(colBalance).AsCurrency(), C("12.34"));
    // Remembers the row made by the first load; the second load must fill this same row and not
    // make another.
    const TQELCacheItem* own = lent->Row();
    LoadObjectFromBlob(SaveObjectToBlob(d), *lent);
    EXPECT_EQ(lent->Row(), own);
    EXPECT_EQ(lent->FieldByID(colBalance).AsCurrency(), C("12.34"));
}

TEST_F(CavTest, BindingAMissingMoneyColumnNamesTheTable) {
    TK8CacheItem& row = TableLabelByID(0x7D100).CreateEmptyCacheItem(rows_);
    TCAVData d;
    // 999 stands where the base amount column belongs; the other two columns exist. ErrorOf
    // returns the error's text, in which the table's name is looked for.
    const std::string err = platform::testing::ErrorOf([&] { d.BindData(&row, colBalance, 999, colRate); });
    EXPECT_NE(err.find("T_CavBill"), std::string::npos) << err;
    // The tolerance must swallow binary rounding noise, yet still tell apart values that differ by
    // one ten-thousandth.
    EXPECT_TRUE(IsDoubleEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(IsDoubleEqual(0.0001, 0.0002));
}

TEST_F(CavTest, OrderKeysSortLikeTheComparerAndKeepEqualKeysInInputOrder) {
    // Keys: bill date (principals descending, subordinates ascending: the
    // indicator is visible while keys are read), then the bill code text.
    struct Keyed : TCAVComparer {
        int keyReads = 0, compares = 0;
        // Calls every pair equal, so a sort that fell back to it would leave the input order and
        // fail the order checks, besides raising the count.
        int IsSameOrder(TCAVData&, TCAVData&) override { ++compares; return 0; }
        bool OrderKey(TCAVData& item, TCAVOrderKey& key) override {
            ++keyReads;
            const int64_t date = int64_t(item.FieldByID(colBillDate).AsDouble());
            // Keys sort ascending, so negating the date turns the principals round: dates 5 and 3
            // become -5 and -3, and the later date comes first.
            key.Values[0] = ListIndicator() == 0 ? -date : date;
            key.Text = item.FieldByID(colBillCode).AsString();
            return true;
        }
    };
    struct KeyedCollator : TCAVCollator {
        // Borrowed from the unique_ptr handed out below. The counts are read after Collate, so the
        // test depends on the comparer still being alive then.
        Keyed* c = nullptr;
        std::unique_ptr<TCAVComparer> CreateComparer() override {
            auto k = std::make_unique<Keyed>();
            c = k.get();
            return k;
        }
    } collator;
    const std::vector<std::tuple<int, double, const char*>> principals = {
        {1, 3, "B"}, {2, 5, "A"}, {3, 3, "A"}, {4, 3, "B"}, {5, 5, "A"}};
    for (auto& [id, date, code] : principals)
        Item(0, id, 7, "10", date).Row()->FieldByColumnID(colBillCode).SetAsString(code);
    // Dates 3, 2 and 1 for receipts 11, 12 and 13; ascending order therefore reverses them.
    for (int id : {11, 12, 13}) Item(1, id, 7, "10", 14 - id);
    collator.Collate(access_);

    std::vector<int32_t> order;
    for (auto* d : access_.GetPrincipalList().Items()) order.push_back(d->RowID);
    // Date 5 comes first with bills 2 and 5, both "A" and so in input order. Date 3 follows: bill
    // 3 with "A", then 1 and 4, which share "B".
    EXPECT_EQ(order, (std::vector<int32_t>{2, 5, 3, 1, 4}));
    order.clear();
    for (auto* d : access_.GetSubordinateList().Items()) order.push_back(d->RowID);
    EXPECT_EQ(order, (std::vector<int32_t>{13, 12, 11}));
    // Five principals and three subordinates. Keys are read once up front and not again for each
    // comparison.
    EXPECT_EQ(collator.c->keyReads, 8);  // once per item
    EXPECT_EQ(collator.c->compares, 0);
}

}  // namespace test_cav
