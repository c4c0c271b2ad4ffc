// Ledger tables beside the vouchers: balances, auxiliary combinations, an
// account's tags, the voucher type, the account set; the thing record's
// word layout.

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/gl.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/sql/sqldb.h"

namespace test_ledgertables {

using namespace platform;

namespace {

// Checks the ledger helpers, mostly against an in-memory database that each test of this fixture
// opens anew, which keeps row counts exact. Rows are put in by SQL or by the helpers, then read
// back through cache items, whose fields are addressed by column ID, or by a plain query.
// Resolving a combination also writes its result into the row it was given. Tag parsing works on
// text alone, and the thing record test on the order of its initialisers.
class LedgerTablesTest : public ::testing::Test {
protected:
    LedgerTablesTest() : db_(TSqlDatabase::Open(":memory:")) {}
    std::shared_ptr<TSqlDatabase> db_;
};

}  // namespace

TEST_F(LedgerTablesTest, BalanceRowOfAnAccountForItsPeriodFromEitherTable) {
    // Two periods of the same account, so a lookup that ignored the period would meet two rows
    // instead of one.
    db_->Execute("insert into ZW_KMZD (RwID, ZTYear, PzPeriod, KMID, KM_C, KM_JF, KM_DF, KM_YE, KM_NC, KM_LJJF, KM_LJDF) "
                 "values (1, 2026, 3, 101, 10, 20.5, 5, 25.5, 1, 40, 12), (2, 2026, 4, 101, 25.5, 0, 0, 25.5, 1, 40, 12)");
    // The same key as in the first table but a balance of 99, which tells the two tables apart:
    // 25.5 by default, 99 when the last argument is true.
    db_->Execute("insert into ZW_KMZD_Y (RwID, ZTYear, PzPeriod, KMID, KM_YE) values (1, 2026, 3, 101, 99)");
    TQELCollection rows;
    TK8CacheItem* row = LoadKMZDInfoByKmID(*db_, 101, 2026, 3, rows);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(row->FieldByColumnID(kzKM_JF).AsCurrency(), StrToCurr("20.5"));
    EXPECT_EQ(row->FieldByColumnID(kzKM_YE).AsCurrency(), StrToCurr("25.5"));
    EXPECT_EQ(row->FieldByColumnID(kzKM_LJDF).AsCurrency(), StrToCurr("12"));
    row = LoadKMZDInfoByKmID(*db_, 101, 2026, 3, rows, true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FieldByColumnID(kzKM_YE).AsCurrency(), StrToCurr("99"));
    EXPECT_EQ(LoadKMZDInfoByKmID(*db_, 101, 2026, 5, rows), nullptr);
    // Emptied although earlier loads had filled it: the collection holds the result of the latest
    // load, and no match means null and no rows.
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(LoadKMZDInfoByKmID(*db_, 102, 2026, 3, rows), nullptr);
}

TEST_F(LedgerTablesTest, CombinationsAreFoundOrCreatedOnceAndResolvedByMode) {
    EXPECT_EQ(FindOrCreateHsComb(*db_, {}), 0);  // nothing chosen: no combination
    // The text is stored when the combination is created. The next call with the same values
    // passes none, and the query below shows that the stored text survives.
    const int32_t a = FindOrCreateHsComb(*db_, {5, 0, 0, 7, 0}, "项目甲客户乙");
    ASSERT_GT(a, 0);
    EXPECT_EQ(FindOrCreateHsComb(*db_, {5, 0, 0, 7, 0}), a);
    // The 7 has moved from the fourth to the fifth slot. Position is part of the key, so this is
    // another combination.
    const int32_t b = FindOrCreateHsComb(*db_, {5, 0, 0, 0, 7});
    EXPECT_NE(b, a);
    EXPECT_EQ(db_->QueryValue("select count(*) from ZW_HsCombs").AsInteger(), 2);
    EXPECT_EQ(db_->QueryValue("select HsText from ZW_HsCombs where RwID = ?", {a}).AsString(), "项目甲客户乙");

    const auto& label = TableLabelByID(tbl_HsCombs);
    auto row = label.CreateEmptyCacheItem();
    // Mode "10" finds the combination by its values: 5 and 7 give {5, 0, 0, 7, 0}, which is a, and
    // its ID is written to hcRwID.
    row->FieldByColumnID(hcMode).SetAsString("10");
    row->FieldByColumnID(hcXMID).SetAsInteger(5);
    row->FieldByColumnID(hcKHID).SetAsInteger(7);
    EXPECT_EQ(ResolveHsComb(*db_, *row), a);
    EXPECT_EQ(row->FieldByColumnID(hcRwID).AsInteger(), a);
    EXPECT_EQ(HsCombValues(*row), (THsCombValues{5, 0, 0, 7, 0}));

    row->FieldByColumnID(hcMode).SetAsString("11");
    // In mode "11" the row ID decides. The value fields still spell out a, yet b is returned.
    row->FieldByColumnID(hcRwID).SetAsInteger(b);
    EXPECT_EQ(ResolveHsComb(*db_, *row), b);
    row->FieldByColumnID(hcRwID).SetAsInteger(0);
    // Zero means no combination and is no error, whereas an ID that is not in the table, such as
    // 999, throws.
    EXPECT_EQ(ResolveHsComb(*db_, *row), 0);
    row->FieldByColumnID(hcRwID).SetAsInteger(999);
    EXPECT_THROW(ResolveHsComb(*db_, *row), EQELException);
    row->FieldByColumnID(hcMode).SetAsString("12");
    EXPECT_THROW(ResolveHsComb(*db_, *row), EQELException);
    // Still the two from the start: neither the empty call nor any of the resolving added a row.
    EXPECT_EQ(db_->QueryValue("select count(*) from ZW_HsCombs").AsInteger(), 2);
}

TEST_F(LedgerTablesTest, AccountTagsAreWholeWordsOfTheTagText) {
    struct Case {
        const char* text;
        int count;
        // The tag at index 1, counted from zero; empty when there is none.
        const char* second;
        bool hasXM, hasWLKH;
    };
    // Parsing shown by the rows: comma and semicolon both separate, blanks around a tag are cut,
    // "xm" matches XM, and empty parts do not count, so ";;WLGY;;WLKH" has two tags.
    const Case cases[] = {
        {"", 0, "", false, false},
        {"XM;BM", 2, "BM", true, false},
        {" xm , WLKH ;", 2, "WLKH", true, true},
        {";;WLGY;;WLKH", 2, "WLKH", false, true},
        {"XMX;WLKHA", 2, "WLKHA", false, false},   // whole tags only
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFzHsTagCount(c.text), c.count) << c.text;
        EXPECT_EQ(GetFzHsTag(c.text, 1), c.second) << c.text;
        EXPECT_EQ(HasFzHsTag(c.text, "XM"), c.hasXM) << c.text;
        EXPECT_EQ(HasFzHsTag(c.text, "WLKH"), c.hasWLKH) << c.text;
    }
    EXPECT_EQ(GetFzHsTag("XM", 5), "");
    // An index outside the list, on either side, gives an empty text and no error.
    EXPECT_EQ(GetFzHsTag("XM", -1), "");
    EXPECT_FALSE(HasFzHsTag("XM", ""));
}

TEST_F(LedgerTablesTest, VoucherTypeAndAccountSet) {
    auto head = TableLabelByID(tbl_AcctVchr).CreateEmptyCacheItem();
    // Starts at 3 so that the 0 can be seen to have been written.
    head->FieldByColumnID(avVchrType).SetAsInteger(3);
    SetAcctVchrType(*head, 0);
    EXPECT_EQ(head->FieldByColumnID(avVchrType).AsInteger(), 0);

    EXPECT_FALSE(LoadAccountSet(*db_).has_value());
    SaveAccountSet(*db_, {2026, 4, 12, "总部"});
    // The second save replaces the first: period 5 is read back and the table still has one row.
    SaveAccountSet(*db_, {2026, 5, 12, "总部"});
    const auto info = LoadAccountSet(*db_);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->ZTCurrPeriod, 5);
    EXPECT_EQ(info->ZtUnitName, "总部");
    EXPECT_EQ(db_->QueryValue("select count(*) from Sys_Accounts").AsInteger(), 1);
    // The statement the modules run against it.
    auto rs = db_->Query("select ZtYear as ZtYear,ZTCurrPeriod as ZTPeriod from Sys_Accounts");
    EXPECT_EQ(rs->FieldByName("ZTPeriod").AsInteger(), 5);
}

// Brace initialisation fills members strictly by position, so inserting or moving a member of
// TThingRecord would shift the later values without a word from the compiler when the types agree.
// These records catch that: 2053 is 0x805 and 2049 is 0x801, both in the sixth place.
TEST(ThingRecordWords, ConstantsWrittenAsTheirWordsLandInTheNamedFields) {
    // "0, caption, 0, 0, 0, thing kind 2053, then six zeros"
    const TThingRecord templates{0, "凭证模板", 0, 0, 0, 2053, 0, 0, 0, 0, 0, 0, {}};
    EXPECT_EQ(templates.ManagerID, 0x805);
    EXPECT_EQ(templates.Runnable, 0);
    // "科目属性", kind 2049, last field 1
    const TThingRecord attributes{0, "科目属性", 0, 0, 0, 2049, 0, 0, 0, 0, 0, 1, {}};
    EXPECT_EQ(attributes.ManagerID, 0x801);
    EXPECT_EQ(attributes.Runnable, 1);
    EXPECT_EQ(attributes.Level, 0);
    // a second-level, runnable thing of bill type 37
    const TThingRecord audit{0, "应收款单", 0, 0, 37, 0x1801, 0, 0, 0, 0, 1, 1, {}};
    EXPECT_EQ(audit.BillType, 37);
    EXPECT_EQ(audit.Level, 1);
    EXPECT_EQ(audit.Runnable, 1);
}

}  // namespace test_ledgertables
