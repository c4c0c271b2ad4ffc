// The matching consoles' shared rules: values that allow a match, order
// values and keys, and the negative-bill patterns of a hand run.
#include <gtest/gtest.h>

#include "cav_fixture.h"
#include "platform/ledgerops/cavrules.h"

namespace test_cavrules {

using namespace platform;

// Pins down the value rules behind matching through tables of inputs and expected results.
// Comparison and sort key are checked side by side, because both have to describe the same order.
// Base amounts and the checks on hand-picked selections are tested as plain functions that need no
// rows. The last test does need rows: it registers the table, hands row pointers to an access
// object and counts how often items are bound, which shows when a side's list is rebuilt.
TEST(CAVRules, ValuesMatchByTheFirstValuesKind) {
    EXPECT_TRUE(CAVSameValue(Variant(int32_t(5)), Variant(int32_t(5))));
    EXPECT_FALSE(CAVSameValue(Variant(int32_t(5)), Variant(int32_t(6))));
    EXPECT_FALSE(CAVSameValue(Variant(int32_t(0)), Variant()));          // a null is no number
    EXPECT_TRUE(CAVSameValue(Variant(1.0), Variant(1.00001)));           // to the ten-thousandth
    EXPECT_FALSE(CAVSameValue(Variant(1.0), Variant(1.01)));
    // Text is compared without regard to case.
    EXPECT_TRUE(CAVSameValue(Variant(std::string("ab-1")), Variant(std::string("AB-1"))));
    EXPECT_TRUE(CAVSameValue(Variant(std::string("")), Variant()));
    EXPECT_TRUE(CAVSameValue(Variant(true), Variant(false)));            // another kind always matches
}

TEST(CAVRules, OrderKeysAgreeWithTheComparison) {
    // Mixes doubles, an integer and a null, so keys must be comparable across kinds and not only
    // within one.
    const Variant values[] = {Variant(-2.5), Variant(), Variant(0.0), Variant(int32_t(3)), Variant(7.25)};
    for (const Variant& a : values)
        for (const Variant& b : values) {
            if (a.IsNull()) continue;   // the comparison reads the first value's kind
            TCAVOrderKey ka, kb;
            CAVOrderKeyOfValue(a, ka);
            CAVOrderKeyOfValue(b, kb);
            // Reduces the two keys to -1, 0 or 1, the form in which CAVCompareValues answers, so
            // the results can be compared directly.
            const int byKey = ka.Values[0] < kb.Values[0] ? -1 : ka.Values[0] > kb.Values[0] ? 1 : 0;
            EXPECT_EQ(byKey, CAVCompareValues(a, b)) << a.AsString() << " / " << b.AsString();
        }
    // Text is not ordered by this comparison: even "b" against "a" counts as a tie.
    EXPECT_EQ(CAVCompareValues(Variant(std::string("b")), Variant(std::string("a"))), 0);
}

// Amounts compare as money: sums of doubles that show the same amount are
// the same, and money values match, order and key by their value.
TEST(CAVRules, AmountsCompareAsMoney) {
    const Currency one = StrToCurr("1"), two = StrToCurr("2"), tenth = StrToCurr("0.1");
    struct Case {
        Variant A, B;
        bool Same;
        int Order;
    };
    // 0.1 + 0.2 is slightly more than 0.3 as a double, yet both are the same amount. At 1e11 a
    // difference of one cent must still count, so a tolerance that grew with the size of the
    // amount would fail the third row. Against a null, 0.1 ranks higher and -0.1 lower.
    const Case cases[] = {
        {Variant(0.1 + 0.2), Variant(0.3), true, 0},
        {Variant(0.3), Variant(0.1 + 0.2), true, 0},
        {Variant(1e11 + 0.01), Variant(1e11 + 0.02), false, -1},
        {Variant(one), Variant(two), false, -1},
        {Variant(two), Variant(one), false, 1},
        {Variant(one), Variant(one), true, 0},
        {Variant(tenth), Variant(0.1), true, 0},
        {Variant(-tenth), Variant(), false, -1},
        {Variant(tenth), Variant(), false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAVSameValue(c.A, c.B), c.Same) << c.A.AsString() << " / " << c.B.AsString();
        EXPECT_EQ(CAVCompareValues(c.A, c.B), c.Order) << c.A.AsString() << " / " << c.B.AsString();
        // Keys are compared only where both values have the same type; the rows with a null, or
        // with money against a double, are covered by the comparison alone. Only B is ever null in
        // this table.
        if (c.B.IsNull() || c.A.Type() != c.B.Type()) continue;
        TCAVOrderKey ka, kb;
        CAVOrderKeyOfValue(c.A, ka);
        CAVOrderKeyOfValue(c.B, kb);
        EXPECT_EQ(ka.Values[0] < kb.Values[0] ? -1 : ka.Values[0] > kb.Values[0] ? 1 : 0, c.Order);
    }
}

TEST(CAVRules, BaseAmountsAreMoneyInCents) {
    struct Case {
        const char* Amount;
        double Rate;
        int32_t Mode;  // 5 multiplies, any other divides
        const char* Base;
    };
    // 100 / 6.8 = 14.705... becomes 14.71, and 100 * 1.23456 = 123.456 becomes 123.46. The half
    // cent of 0.01 * 0.5 = 0.005 goes up to 0.01. The largest amount must come through a rate of 1
    // without losing a cent.
    const Case cases[] = {
        {"100", 6.8, 6, "14.71"},  {"100", 3, 6, "33.33"},     {"-100", 3, 6, "-33.33"},
        {"0.07", 0.7, 6, "0.1"},   {"0.3", 0.1, 5, "0.03"},     {"100", 1.23456, 5, "123.46"},
        {"0.01", 0.5, 5, "0.01"},  {"999999999999.99", 1, 5, "999999999999.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAVBaseMoney(StrToCurr(c.Amount), c.Rate, c.Mode), StrToCurr(c.Base)) << c.Amount << " @ " << c.Rate;
    // Written as try and catch so that the exact text can be compared; reaching ADD_FAILURE means
    // that nothing was thrown.
    try {
        CAVBaseMoney(StrToCurr("100"), 0, 6);
        ADD_FAILURE() << "a zero rate to divide by was taken";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "汇率为零，不能折算本位币金额。");
    }
    // A zero rate is an error only when dividing; multiplying by it gives a zero amount.
    EXPECT_EQ(CAVBaseMoney(StrToCurr("100"), 0, 5), Currency());
}

TEST(CAVRules, NegativePatternsOfAHandRun) {
    struct Case {
        int Pp, Pn, Sp, Sn;
        bool Has, Valid;
        int Mode;
    };
    // The valid rows each count exactly two items: 1,1,0,0 is mode 0, 0,0,1,1 is mode 1 and
    // 0,1,0,1 is mode 2. One item more, as in 1,1,1,0, makes the selection invalid, and so do the
    // two of 0,2,0,0. Without negatives Valid is false too, so HasNegatives has to be read first.
    const Case cases[] = {
        {3, 0, 2, 0, false, false, 0}, {1, 1, 0, 0, true, true, 0}, {0, 0, 1, 1, true, true, 1},
        {0, 1, 0, 1, true, true, 2},   {0, 1, 2, 0, true, false, 0}, {0, 2, 0, 0, true, false, 0},
        {1, 1, 1, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        const TCAVNegativeCheck r = CAVNegativePattern(c.Pp, c.Pn, c.Sp, c.Sn);
        EXPECT_EQ(r.HasNegatives, c.Has) << c.Pp << c.Pn << c.Sp << c.Sn;
        EXPECT_EQ(r.Valid, c.Valid) << c.Pp << c.Pn << c.Sp << c.Sn;
        // Mode is compared only for valid patterns; for the others this test requires nothing of
        // it.
        if (c.Valid) {
            EXPECT_EQ(r.Mode, c.Mode);
        }
    }
}

TEST(CAVRules, AccountsOfAHandRun) {
    struct Case {
        std::vector<int32_t> Principals, Subordinates;
        bool Same, Single, Refused;
    };
    // Each row expects exactly one of the three flags. One account throughout is Same, also when
    // one side or both are empty. One item against one item of another account is a single pair.
    // Anything else is refused, even 5,5 against 9, where each side is uniform in itself.
    const Case cases[] = {
        {{5, 5}, {5}, true, false, false},  {{5}, {9}, false, true, false},   {{5, 9}, {5}, false, false, true},
        {{5, 5}, {9}, false, false, true},  {{}, {9, 9}, true, false, false}, {{}, {5, 9}, false, false, true},
        {{5}, {9, 5}, false, false, true},  {{}, {}, true, false, false},
    };
    for (const Case& c : cases) {
        const TCAVAccountCheck r = CAVCheckAccounts(c.Principals, c.Subordinates);
        EXPECT_EQ(r.SameAccount, c.Same) << c.Principals.size() << "/" << c.Subordinates.size();
        EXPECT_EQ(r.SinglePair, c.Single) << c.Principals.size() << "/" << c.Subordinates.size();
        EXPECT_EQ(r.Refused, c.Refused) << c.Principals.size() << "/" << c.Subordinates.size();
    }
}

// A console's access over the rows of a run: each side's list is made from
// its rows on its first request and made again only after new rows are set.
class RowsAccess : public TCAVRowsDataAccess {
public:
    // Counts bound items across both sides, which makes a rebuild visible from outside.
    int Bound = 0;

protected:
    void BindItem(TCAVData& item, TK8CacheItem& row, bool principal) override {
        ++Bound;
        item.BindData(&row, cavtest::colBalance, cavtest::colBase, cavtest::colRate);
        item.BillType = principal ? 37 : 39;
        item.RowID = row.FieldByColumnID(cavtest::colRwID).AsInteger();
    }
};

TEST(CAVRules, RowsAccessBuildsASidesListFromItsRowsOncePerSetting) {
    TTableCatalogueRegistrar registrar(cavtest::kCavTables, 1, 0);
    // Declared before the access, so the rows outlive the items that point at them.
    TQELCollection rows;
    std::vector<TK8CacheItem*> bills, payments;
    for (int id = 1; id <= 3; ++id) {
        TK8CacheItem& row = TableLabelByID(0x7D100).CreateEmptyCacheItem(rows);
        // Only the ID is filled in; BindItem copies it to the item, where the checks below read
        // it.
        row.FieldByColumnID(cavtest::colRwID).SetAsInteger(id);
        (id == 3 ? payments : bills).push_back(&row);
    }
    RowsAccess access;
    access.SetPrincipalCache(bills);
    access.SetSubordinateCache(payments);
    ASSERT_EQ(access.GetPrincipalList().Count(), 2);
    EXPECT_EQ(access.GetPrincipalList().Items()[1]->RowID, 2);
    EXPECT_EQ(access.GetPrincipalList().Items()[1]->BillType, 37);
    ASSERT_EQ(access.GetSubordinateList().Count(), 1);
    EXPECT_EQ(access.GetSubordinateList().Items()[0]->BillType, 39);
    // Two bills and one payment. The principal list was requested three times by now, yet its rows
    // were bound only once.
    EXPECT_EQ(access.Bound, 3);
    // New rows of one side: that side alone is made again.
    access.SetPrincipalCache({bills[0]});
    EXPECT_EQ(access.GetPrincipalList().Count(), 1);
    EXPECT_EQ(access.GetSubordinateList().Count(), 1);
    // One more than before: the single new bill was bound, while the payment's item was kept.
    EXPECT_EQ(access.Bound, 4);
}

}  // namespace test_cavrules
