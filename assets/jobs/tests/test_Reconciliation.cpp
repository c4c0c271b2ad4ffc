// Reconciliation of the asset books with the general ledger, and amount
// splitting.

#include <gtest/gtest.h>

#include <numeric>

#include "AssetsTestKit.h"
#include "K8_Job_ASSERT.h"
#include "platform/core/money.h"
#include "platform/sql/sqldb.h"

namespace assets_jobs::test_Reconciliation {
namespace {

// Pins down how TK8AssetChkBlnc sets asset values against account balances, and how GetSpilitValue
// cuts an amount into cents. A check list holds two items; SetKMID gives an item its account,
// BuildSQL turns that into one statement, and the caller copies the two result columns into Data,
// from which ChkBlncHint writes the report. The fixture runs this path against an in-memory
// database, while the other ledger tests look at single steps without one. The splitting tests
// need no shared state and fix the rounding, the remainder and the refused counts.
TEST(LedgerReconciliation, NewReconciliationComparesCostThenDepreciation) {
    TK8AssetChkBlnc chk;
    ASSERT_EQ(chk.Count(), 2);
    EXPECT_EQ(chk.GetItems(0).Data.ChkType, TChkType::ctAssetCard);
    EXPECT_EQ(chk.GetItems(1).Data.ChkType, TChkType::ctAssetDPRCT);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(chk.GetItems(i).Data.AssetValue, 0);
        EXPECT_EQ(chk.GetItems(i).Data.GLValue, 0);
    }
    // The two items are dirtied in different fields, so a reset that reached just one item or just
    // one of the fields would be noticed.
    chk.GetItems(1).Data.AssetValue = 5;
    chk.GetItems(0).Data.GLValue = 6;
    chk.ZeroValues();
    EXPECT_EQ(chk.GetItems(1).Data.AssetValue, 0);
    EXPECT_EQ(chk.GetItems(0).Data.GLValue, 0);
}

// BuildSQL answers an item without an account with an empty string instead of an exception, so a
// caller has to test for "" before running the statement.
TEST(LedgerReconciliation, AnItemWithoutAccountBuildsNoStatement) {
    TK8AssetChkBlncItem item;
    item.Data.ChkType = TChkType::ctAssetCard;
    item.SetKMID(1601);
    EXPECT_EQ(item.Data.KMIDText, "1601");
    // The item still carries the text "1601" when the loop starts. Zero and negative ids are
    // stored as given but must clear that text, or BuildSQL would go on querying the previous
    // account.
    for (int kmid : {0, -1}) {
        item.SetKMID(kmid);
        EXPECT_EQ(item.Data.KMID, kmid);
        EXPECT_EQ(item.Data.KMIDText, "");
        EXPECT_EQ(item.BuildSQL(2026, 3, 1), "");
        EXPECT_EQ(item.BuildSQL(2026, 3, 2), "");
    }
}

TEST(LedgerReconciliation, StatementInBothDialects) {
    TK8AssetChkBlncItem cost;
    cost.Data.ChkType = TChkType::ctAssetCard;
    cost.SetKMID(1601);
    // The whole text is compared, spaces and line breaks included. The left join looks for a
    // confirmed decrease of the same card, year and month, and the case expression adds 0 for a
    // card that has one. ConfirmFlag is tested inside the subquery, so a card whose bill is
    // unconfirmed finds no match and keeps its value.
    EXPECT_EQ(cost.BuildSQL(2026, 3, 1),
              " select    (select sum(case when DI.CardID is null then nvl(D.OrgnValue,0) else 0 end) from gd_assetDtl "
              "D \r\n      left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H inner join "
              "GD_AssetDec_I I on H.RwID=I.MstrID where ConfirmFlag=1) DI on D.AssetID=DI.CardID and "
              "D.ZTYear=DI.ZTYear and D.Period=DI.Period\r\n      where D.UseState<>189 and D.ZTYear=2026 and "
              "D.Period=3) as ASSETValue,    (select sum(KM_YE) KM_YE from ZW_KMZD where KMID in (1601) and "
              "ZTYear=2026 and PzPeriod=3) as GLValue\r\n from dual");

    TK8AssetChkBlncItem depreciation;
    depreciation.Data.ChkType = TChkType::ctAssetDPRCT;
    depreciation.SetKMID(1602);
    // Type 2 differs from type 1 in using isnull for nvl and in having no "from dual". The
    // depreciation item differs from the cost item in the summed column, DPRCTTotal instead of
    // OrgnValue.
    EXPECT_EQ(depreciation.BuildSQL(2025, 12, 2),
              " select    (select sum(case when DI.CardID is null then isnull(D.DPRCTTotal,0) else 0 end) from "
              "gd_assetDtl D \r\n      left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H "
              "inner join GD_AssetDec_I I on H.RwID=I.MstrID where ConfirmFlag=1) DI on D.AssetID=DI.CardID and "
              "D.ZTYear=DI.ZTYear and D.Period=DI.Period\r\n      where D.UseState<>189 and D.ZTYear=2025 and "
              "D.Period=12) as ASSETValue,    (select sum(KM_YE) KM_YE from ZW_KMZD where KMID in (1602) and "
              "ZTYear=2025 and PzPeriod=12) as GLValue");
}

// KMIDText goes into the "in (...)" list as text, so BuildSQL has to check it first. The test
// writes the field directly and leaves KMID unset, which shows that the statement is built from
// the text and not from the number.
TEST(LedgerReconciliation, AStoredAccountListThatIsNoListIsRefused) {
    TK8AssetChkBlncItem item;
    item.Data.ChkType = TChkType::ctAssetCard;
    // Besides SQL fragments, the list has forms that a lenient number parser might accept, such as
    // "$FF", "0x2" and "+1601", and lists with an empty or broken entry.
    for (const char* text : {"1601) or (1=1", "1601;drop table ZW_KMZD", "abc", ",", "$1", "$FF", "0x2", "16 01",
                             "1601,,1602", "+1601"}) {
        item.Data.KMIDText = text;
        EXPECT_THROW(item.BuildSQL(2026, 3, 1), platform::EQELException) << text;
    }
    item.Data.KMIDText = "1601,1602";
    EXPECT_NE(item.BuildSQL(2026, 3, 1).find("KMID in (1601,1602)"), std::string::npos);
    // A space after the comma is accepted and reaches the statement unchanged, whereas the space
    // inside "16 01" above is refused.
    item.Data.KMIDText = "1601, 1602";
    EXPECT_NE(item.BuildSQL(2026, 3, 1).find("KMID in (1601, 1602)"), std::string::npos);
}

// Cards of March 2026: 1 and 2 count (2's decrease bill is not confirmed),
// 3 was removed by a confirmed decrease of that month, 4 is decreased, 5
// belongs to February, 6 was decreased in February and still has a March row.
class LedgerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = platform::TSqlDatabase::Open(":memory:");
        // The script creates gd_assetDtl alone, so the decrease bill tables and ZW_KMZD must exist
        // once Open returns. The costs are chosen so that different sets of cards give different
        // sums, and a wrong total therefore tells which cards were counted. The February balance
        // of 99 and account 1699 would show up in the result if the period or account condition
        // were lost.
        db_->ExecScript(
            "create table gd_assetDtl (AssetID integer, ZTYear integer, Period integer, UseState integer, "
            "OrgnValue float, DPRCTTotal float);"
            "insert into gd_assetDtl values (1, 2026, 3, 185, 1000, 100);"
            "insert into gd_assetDtl values (2, 2026, 3, 185, 2000, 250);"
            "insert into gd_assetDtl values (3, 2026, 3, 185, 4000, 300);"
            "insert into gd_assetDtl values (4, 2026, 3, 189, 8000, 800);"
            "insert into gd_assetDtl values (5, 2026, 2, 185, 16000, 1600);"
            "insert into gd_assetDtl values (6, 2026, 3, 185, 500, null);"
            "insert into GD_AssetDec_H (RwID, ZTYear, Period, ConfirmFlag) values (1, 2026, 3, 1);"
            "insert into GD_AssetDec_H (RwID, ZTYear, Period, ConfirmFlag) values (2, 2026, 3, 0);"
            "insert into GD_AssetDec_H (RwID, ZTYear, Period, ConfirmFlag) values (3, 2026, 2, 1);"
            "insert into GD_AssetDec_I (RwID, MstrID, CardID) values (1, 1, 3);"
            "insert into GD_AssetDec_I (RwID, MstrID, CardID) values (2, 2, 2);"
            "insert into GD_AssetDec_I (RwID, MstrID, CardID) values (3, 3, 6);"
            "insert into ZW_KMZD (KMID, ZTYear, PzPeriod, KM_YE) values (1601, 2026, 3, 3500);"
            "insert into ZW_KMZD (KMID, ZTYear, PzPeriod, KM_YE) values (1601, 2026, 2, 99);"
            "insert into ZW_KMZD (KMID, ZTYear, PzPeriod, KM_YE) values (1602, 2026, 3, 350.5);"
            "insert into ZW_KMZD (KMID, ZTYear, PzPeriod, KM_YE) values (1699, 2026, 3, 7);");
    }
    // Held by the fixture so that both dialect passes of a test read the same rows through their
    // own connections.
    std::shared_ptr<platform::TSqlDatabase> db_;
};

TEST_F(LedgerFixture, StatementsRunAgainstTheLedger) {
    // The same number goes to the connection and to BuildSQL, so that both work in one dialect.
    // The expected totals don't depend on it.
    for (int sqlType : {1, 2}) {
        SCOPED_TRACE(sqlType);
        platform::TSqlConnection conn(db_, sqlType);
        TK8AssetChkBlnc chk;
        chk.GetItems(0).SetKMID(1601);
        chk.GetItems(1).SetKMID(1602);
        for (int i = 0; i < chk.Count(); ++i) {
            // This must be a reference: the values read below have to land in the item itself,
            // because ChkBlncHint reads them from there.
            TChkBlncItemData& d = chk.GetItems(i).Data;
            auto rs = conn.OpenRecordSet(chk.GetItems(i).BuildSQL(2026, 3, sqlType));
            // Both columns are scalar subqueries, so one row comes back even when nothing matches.
            // ASSERT stops the test before fields of a missing row are read.
            ASSERT_EQ(rs->RecordCount(), 1);
            d.AssetValue = rs->FieldByName("ASSETValue").AsFloat();
            d.GLValue = rs->FieldByName("GLValue").AsFloat();
        }
        // Cards 1, 2 and 6 give 1000 + 2000 + 500 = 3500. Card 6 counts because its decrease
        // belongs to February and the join also compares the period.
        EXPECT_EQ(chk.GetItems(0).Data.AssetValue, 3500);
        EXPECT_EQ(chk.GetItems(0).Data.GLValue, 3500);
        // 100 + 250 = 350. Card 6 has a null DPRCTTotal, which the statement turns into 0.
        EXPECT_EQ(chk.GetItems(1).Data.AssetValue, 350);
        EXPECT_EQ(chk.GetItems(1).Data.GLValue, 350.5);
        const std::string hint = chk.ChkBlncHint();
        EXPECT_NE(hint.find("状态：(平)   差额：[0.00]"), std::string::npos);
        EXPECT_NE(hint.find("状态：(不平)   差额：[0.50]"), std::string::npos);
    }
}

TEST(LedgerReconciliation, ReportStatesBalancedOnlyForEqualValues) {
    TK8AssetChkBlnc chk;
    TChkBlncItemData& cost = chk.GetItems(0).Data;
    cost.KMCode = "1601";
    cost.KMName = "固定资产";
    cost.AssetValue = 1234.5;
    cost.GLValue = 1234.5;
    TChkBlncItemData& depreciation = chk.GetItems(1).Data;
    depreciation.KMCode = "1602";
    depreciation.KMName = "累计折旧";
    depreciation.AssetValue = 1234.5;
    // One cent is the smallest difference the two-decimal report can show, and it must already
    // count as unbalanced. The ledger is the higher side here, and the difference is expected
    // without a sign.
    depreciation.GLValue = 1234.51;
    // Amounts carry thousands separators and two decimals, item numbers start at 1, and an empty
    // line closes each item.
    EXPECT_EQ(chk.ChkBlncHint(),
              "1、对帐项目：固定资产 \r\n    固定资产系统中值为：[1,234.50]\r\n    总帐科目(1601-固定资产)余额为："
              "[1,234.50]\r\n状态：(平)   差额：[0.00]\r\n\r\n"
              "2、对帐项目：累计折旧 \r\n    固定资产系统中值为：[1,234.50]\r\n    总帐科目(1602-累计折旧)余额为："
              "[1,234.51]\r\n状态：(不平)   差额：[0.01]\r\n\r\n");
    EXPECT_EQ(chk.GetItems(0).FormatKM(), "1601-固定资产");
}

// ---- splitting ----------------------------------------------------------------------------------------

TEST(AmountSplitting, EqualPartsAndTheRestInTheLast) {
    // 100 / 3 is rounded to 33.33 for parts 1 and 2, and the last part takes what is left: 100 - 2
    // * 33.33 = 33.34. The index counts from 1.
    EXPECT_DOUBLE_EQ(GetSpilitValue(100, 1, 3), 33.33);
    EXPECT_DOUBLE_EQ(GetSpilitValue(100, 2, 3), 33.33);
    EXPECT_DOUBLE_EQ(GetSpilitValue(100, 3, 3), 33.34);
    EXPECT_EQ(GetSpilitValue(0.05, 1, 2), 0.03);  // the half rounds away from zero
    EXPECT_DOUBLE_EQ(GetSpilitValue(0.05, 2, 2), 0.02);
    EXPECT_EQ(GetSpilitValue(123.456, 1, 1), 123.456);  // one part: the value as it is
    EXPECT_EQ(GetSpilitValue(-10, 1, 3), -3.33);
    EXPECT_DOUBLE_EQ(GetSpilitValue(-10, 3, 3), -3.34);
}

TEST(AmountSplitting, PartsAlwaysSumToTheWhole) {
    for (double value : {100.0, 0.05, 9999.99, 12345.67, 1.0, -250.01, 0.0}) {
        for (int count = 1; count <= 13; ++count) {
            double sum = 0;
            for (int index = 1; index <= count; ++index) sum += GetSpilitValue(value, index, count);
            // Adding cents held as doubles drifts in the last bits, so the sum is compared within
            // 1e-9, far below a cent.
            EXPECT_NEAR(sum, value, 1e-9) << value << " in " << count;
        }
    }
}

// The last part is the exact cents left, as a value typed in would be: the
// parts of a split compare equal to what they are shown as.
TEST(AmountSplitting, TheLastPartIsExactCents) {
    struct Case { double value; int count; double last; };
    // For 1 in 7 the first six parts are 0.14, which leaves 1 - 0.84 = 0.16. For 1234.56 in 9 it
    // is 1234.56 - 8 * 137.17 = 137.2. A bare double subtraction may miss such a value in its last
    // bits, and EXPECT_EQ, unlike EXPECT_DOUBLE_EQ, allows no slack.
    const Case cases[] = {{0.05, 2, 0.02}, {100, 3, 33.34}, {-10, 3, -3.34}, {0.3, 3, 0.1}, {1, 7, 0.16}, {1234.56, 9, 137.2}};
    for (const Case& c : cases) EXPECT_EQ(GetSpilitValue(c.value, c.count, c.count), c.last) << c.value << " in " << c.count;
}

// A count of zero or less raises the platform's exception, so a caller that computes the count
// must expect it.
TEST(AmountSplitting, NoPartsIsRefused) {
    EXPECT_THROW(GetSpilitValue(100, 1, 0), platform::EQELException);
    EXPECT_THROW(GetSpilitValue(100, 1, -2), platform::EQELException);
}

TEST(AmountSplitting, TwoDecimalRoundingOfTheJobUnit) {
    // The double nearest to 2.675 lies slightly below it, so 2.67 is the correct rounding. 0.125
    // is stored exactly, a true half, and goes away from zero to 0.13.
    EXPECT_EQ(RoundValue(2.675), 2.67);
    EXPECT_EQ(RoundValue(0.125), 0.13);
    EXPECT_EQ(RoundValue(33.3333), 33.33);
}

}  // namespace
}  // namespace assets_jobs
