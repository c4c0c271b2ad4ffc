// The depreciation bill: the reason and charge of every row, the rest of a
// card's life, the routine condition of each edition, year and period, the
// routine fetch, the workload amount and a bill opened from a card page.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "platform/core/datetime.h"
#include "platform/testing/schemacheck.h"

namespace test_DepreciationBill {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

class DepreciationBillTest : public ::testing::Test {
protected:
    explicit DepreciationBillTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {}
    // Year and period go into the head as given; 0 leaves them to be derived from the bill date or
    // the login.
    std::unique_ptr<TASSERTBsnsModel_DPRCT> OpenNew(int32_t year = 2026, int32_t period = 3) {
        auto m = OpenModel<TASSERTBsnsModel_DPRCT>();
        EXPECT_TRUE(m->AddBill());
        m->GetMasterCtrlColumnSets().FieldByName("ZTYear").SetAsInteger(year);
        m->GetMasterCtrlColumnSets().FieldByName("Period").SetAsInteger(period);
        return m;
    }
    std::unique_ptr<platform::TK8CacheItem> Card() {
        return platform::TableLabelByID(tbl_GD_AssetCard_H).CreateEmptyCacheItem();
    }
    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
};

struct RowCase {
    const char* what;
    const char* added;  // "" none
    int state;
    int useState;
    double orgn, rm, total, monthly;
    double charged;
    const char* remark;
};

TEST_F(DepreciationBillTest, RowCases) {
    // The bill is for March 2026. A card added on 10 March is new and charges 0; one added on 28
    // February charges its 95. State 183 gives its own remark even to a card of 10 March, so it
    // goes before the date. Near the end the charge is cut to what is left: 12000 - 600 - 11350 =
    // 50, and with 11400 already written off it is 0, both without a remark.
    const RowCase cases[] = {
        {"new card", "2026-03-10", 182, 185, 12000, 0, 0, 95, 0, "新增卡片"},
        {"new card not depreciated", "2026-03-10", 183, 185, 12000, 0, 0, 95, 0, "不提折旧"},
        {"fully depreciated", "2025-01-10", 184, 185, 12000, 0, 0, 95, 0, "已完成折旧"},
        {"not depreciated", "", 183, 185, 12000, 0, 0, 95, 0, "不提折旧"},
        {"decreased this month", "", 182, 189, 12000, 0, 0, 95, 95, "本月减少"},
        {"ordinary", "2026-02-28", 182, 185, 12000, 0, 0, 95, 95, ""},
        {"last month of its life", "", 182, 185, 12000, 600, 11350, 95, 50, ""},
        {"nothing left", "", 182, 185, 12000, 600, 11400, 95, 0, ""},
    };
    auto m = OpenNew();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = Card();
        card->FieldByName("RwID").SetAsInteger(7);
        card->FieldByName("BillCode").SetAsString("C7");
        card->FieldByName("StdName").SetAsString("打印机");
        if (*c.added) card->FieldByName("AddDate").SetAsDateTime(platform::StrToDate(c.added));
        card->FieldByName("DPRCTState").SetAsInteger(c.state);
        card->FieldByName("UseState").SetAsInteger(c.useState);
        card->FieldByName("OrgnValue").SetAsFloat(c.orgn);
        card->FieldByName("RMValue").SetAsFloat(c.rm);
        card->FieldByName("DPRCTTotal").SetAsFloat(c.total);
        card->FieldByName("DPRCTValue").SetAsFloat(c.monthly);
        // NewDtlItem adds the row and leaves it current, which is why the next line can read it.
        // All the cases add to the same bill.
        m->NewDtlItem(*card);
        auto& row = *m->GetDetailCtrlColumnSets().CurrentItem();
        EXPECT_EQ(row.FieldByName("CardID").AsInteger(), 7);
        EXPECT_EQ(row.FieldByName("AssetCode").AsString(), "C7");
        // The card's monthly amount is kept beside the charge, also where the charge is 0 or cut
        // to 50.
        EXPECT_EQ(row.FieldByName("OrgnDPRCTValue").AsFloat(), c.monthly);
        EXPECT_DOUBLE_EQ(row.FieldByName("CurrDPRCTValue").AsFloat(), c.charged);
        EXPECT_EQ(row.FieldByName("Remark").AsString(), c.remark);
    }
}

TEST_F(DepreciationBillTest, YearAndPeriod) {
    struct Case {
        int year, period;
        const char* billDate;  // "" none
        int wantYear, wantPeriod;
    };
    // Year and period are settled separately: the head's own value wins, a 0 is replaced from the
    // bill date, and without a date from the login. So year 0 and period 11 with a date in
    // February 2024 give 2024 and 11.
    const Case cases[] = {
        {2025, 7, "2026-05-20", 2025, 7},
        {0, 0, "2026-05-20", 2026, 5},
        {0, 11, "2024-02-01", 2024, 11},
        {0, 0, "", 2026, 3},  // the login's accounting year and period
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billDate);
        auto m = OpenNew(c.year, c.period);
        auto& date = m->GetMasterCtrlColumnSets().FieldByName("BillDate");
        if (*c.billDate) date.SetAsDateTime(platform::StrToDate(c.billDate));
        else date.Clear();
        EXPECT_EQ(m->GetDPRCTYear(), c.wantYear);
        EXPECT_EQ(m->GetDPRCTPeriod(), c.wantPeriod);
        // An asset added on the first day of the derived period is new in it.
        EXPECT_EQ(m->CheckNewAsset(platform::EncodeDate(uint16_t(c.wantYear), uint16_t(c.wantPeriod), 1)), true);
    }
    // Saving fixes the derived year and period in the head.
    auto m = OpenNew(0, 0);
    m->GetMasterCtrlColumnSets().FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 2, 14));
    m->GetMasterCtrlColumnSets().FieldByName("DPRCTType").SetAsInteger(191);
    // A bill without rows is refused, so one card has to be on it before the save.
    auto card = Card();
    card->FieldByName("RwID").SetAsInteger(1);
    card->FieldByName("BillCode").SetAsString("0010000002026000011");
    m->NewDtlItem(*card);
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(f.Count("select ZTYear * 100 + Period from GD_AssetDPRCT_H"), 202602);
}

// A run that charges no card is refused with the reason and where to go,
// also when its only line was added empty; nothing is stored.
TEST_F(DepreciationBillTest, ABillWithoutLinesIsNotSaved) {
    auto m = OpenNew();
    m->GetMasterCtrlColumnSets().FieldByName("DPRCTType").SetAsInteger(191);
    f.session.User().ExpectHint(MsgDPRCTNoRows);
    EXPECT_FALSE(m->SaveBill());
    // The row exists and is counted, but has no card; the save treats the bill as empty all the
    // same.
    m->ExecuteAction(platform::baAddRow);
    EXPECT_EQ(m->BillDataObj().DetailCount(), 1);
    f.session.User().ExpectHint(MsgDPRCTNoRows);
    EXPECT_FALSE(m->SaveBill());
    f.session.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from GD_AssetDPRCT_H"), 0);
    // Its window is named by the bill, not by the model.
    EXPECT_EQ(m->GetName(), "计提折旧单");
}

// The text is compared character for character, runs of blanks included. ZTYear*100+Period makes
// months comparable: a card of December 2025 gives 202512 and is within 202603. Left out are cards
// on a depreciation bill of the period, cards listed on a split whose asset is on a confirmed
// depreciation bill of it, and cards whose own split is confirmed.
const char kRoutine[] =
    " and (ZTYear*100+Period<=2026*100+3) and (not (RwID in (select CardID from    GD_AssetDPRCT_H H, "
    "GD_AssetDPRCT_I I    where H.RwID = I.MstrID and H.ZTYear=2026 and H.Period =3))) and (not (RwID in "
    "(select I.CardID from GD_AssetSplit_H H inner join    GD_AssetSplit_I I on H.RwID = I.MstrID  and "
    "H.AssetCode in    (select N.AssetCode from GD_AssetDPRCT_H M inner join  GD_AssetDPRCT_I N    on M.RwID = "
    "N.MstrID and M.ZTYear=2026 and M.Period =3 and M.ConfirmFlag <> 0)))) and BillCode not in (select "
    "AssetCode from GD_AssetSplit_H where ConfirmFlag <> 0)  and OrgID = 1";

TEST(DepreciationRoutineCondition, PerEdition) {
    struct Case {
        platform::TAppSettings settings;
        std::string tail;
    };
    // The editions add to the common text; with both KVD and XZSY set, the KVD part comes first.
    const Case cases[] = {
        {{}, ""},
        {{{"AppVer_ZCGL_KVD", "1"}}, "  and WeiCZ <> 0 "},
        {{{"AppVer_ZCGL_KLOW", "1"}}, " and BillTag not in (529,562)"},
        {{{"VerCfgIsXZSY", "1"}}, " and DPRCTState = 182"},
        {{{"AppVer_ZCGL_KVD", "1"}, {"VerCfgIsXZSY", "1"}}, "  and WeiCZ <> 0  and DPRCTState = 182"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // Settings are given when the fixture is built, so each edition gets its own session and
        // model.
        assets_jobs::testkit::TAssetFixture f(c.settings);
        auto m = OpenModel<TASSERTBsnsModel_DPRCT>();
        m->GetMasterCtrlColumnSets().FieldByName("ZTYear").SetAsInteger(2026);
        m->GetMasterCtrlColumnSets().FieldByName("Period").SetAsInteger(3);
        std::string text;
        m->NormalDPRCTFilterSQL(text);
        EXPECT_EQ(text, kRoutine + c.tail);
        // The condition runs on the database as it is.
        EXPECT_NO_THROW(f.session.Context().OpenRecordSet("select RwID from GD_AssetCard_H where 1=1 " + text));
    }
}

// Choosing the routine kind lists every card of the routine condition;
// cards already depreciated in the period stay out; another kind clears
// the rows.
TEST_F(DepreciationBillTest, RoutineFetch) {
    auto& db = *f.session.Database();
    // All the stored cards get the same values, so the period's bill with card 3 is what keeps
    // that card out of the fetch.
    db.Execute("update GD_AssetCard_H set DPRCTState = 182, DPRCTValue = 100, ZTYear = 2026, Period = 1");
    db.Execute("insert into GD_AssetDPRCT_H (RwID, ZTYear, Period, DPRCTType) values (50, 2026, 3, 190)");
    db.Execute("insert into GD_AssetDPRCT_I (RwID, MstrID, CardID) values (51, 50, 3)");
    auto m = OpenNew();
    // SetValueText acts like an entry in the column and starts the fetch; the workload test sets
    // the field with SetAsInteger and gets no rows from it.
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("DPRCTType")->SetValueText("190"));
    EXPECT_EQ(Column(*m, "CardID"), std::vector<std::string>({"1", "2"}));
    EXPECT_EQ(Numbers(*m, "CurrDPRCTValue"), std::vector<double>({100, 100}));
    // A reference into client.Sent, to be read before the next FetchCards adds to that list.
    const TASSERTFilterData& sent = client.Sent.back();
    EXPECT_TRUE(sent.NoUI);
    EXPECT_TRUE(sent.Flag69);
    EXPECT_FALSE(sent.Flag2);
    EXPECT_EQ(sent.Int1, 2026);
    EXPECT_EQ(sent.Int2, 3);
    // A manual selection offers only cards not yet on the bill.
    m->FetchCards(false, " and RwID = 3", false);
    // rfind from position 0 tests the beginning of the text: cards 1 and 2, already listed, are
    // excluded before the rest.
    EXPECT_EQ(client.LastCond().rfind(" and (not (RwID in (1,2)))", 0), 0u);
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("DPRCTType")->SetValueText("191"));
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
}

TEST_F(DepreciationBillTest, NoKindNoSelection) {
    auto m = OpenNew();
    f.session.User().ExpectHint(MsgChooseDPRCTType);
    EXPECT_FALSE(m->CardsCanSelected());
}

// A card depreciated by workload charges its rate times the confirmed work
// of the bill's own period.
TEST_F(DepreciationBillTest, WorkloadAmountOfTheBillsPeriod) {
    auto& db = *f.session.Database();
    db.Execute("update GD_AssetCard_H set DPRCTWayID = 196, DPRCTRate = 2, ZTYear = 2025, Period = 1, DPRCTState = 182 "
               "where RwID = 3");
    // Load bill 61 is in the card's own period and 62 is unconfirmed, so only 60 counts: 10 units
    // at rate 2 give 20. Going by the card's period would give 198, and taking in the unconfirmed
    // bill 2020.
    db.Execute("insert into GD_AssetLoad_H (RwID, ZTYear, Period, ConfirmFlag) values (60, 2026, 3, 1), "
               "(61, 2025, 1, 1), (62, 2026, 3, 0)");
    db.Execute("insert into GD_AssetLoad_I (RwID, MstrID, CardID, CurrLoad) values (1, 60, 3, 10), (2, 61, 3, 99), "
               "(3, 62, 3, 1000)");
    auto m = OpenNew();
    m->GetMasterCtrlColumnSets().FieldByName("DPRCTType").SetAsInteger(190);
    auto card = f.session.Context().OpenRecordSet("select * from GD_AssetCard_H where RwID = 3");
    platform::TQELCollection cards;
    // cards owns the loaded items, so it has to live until NewDtlItem has read the first one.
    platform::TableLabelByID(tbl_GD_AssetCard_H).LoadCacheItems(*card, cards);
    m->NewDtlItem(cards.ItemAs<platform::TK8CacheItem>(0));
    EXPECT_EQ(Numbers(*m, "OrgnDPRCTValue"), std::vector<double>({20}));
    EXPECT_EQ(Numbers(*m, "CurrDPRCTValue"), std::vector<double>({20}));
    // Without a SQLType setting the statement is written for Oracle, with nvl.
    EXPECT_NE(m->LoadAmountSQL(3).find("nvl(H.DPRCTRate*I.CurrLoad,0)"), std::string::npos);
    platform::testing::ExpectOnProductSchema(m->LoadAmountSQL(3), platform::stOracle);
}

// Opened from a card page, the bill holds that card.
TEST_F(DepreciationBillTest, OpenedFromACardPage) {
    // The test does not call AddBill; the request alone is enough to get the card onto the bill.
    auto m = OpenModel<TASSERTBsnsModel_DPRCT>();
    TK8AssetTabsFilter request;
    request.Data.NotifyType = ntNewCard;
    request.Data.ModelID = 179;
    request.Data.TypeID = 1;
    request.Data.CardID = 2;
    bool handled = false;
    m->DoEditCard(request, handled);
    // The same field carries the question and the answer: ntNewCard goes in and ntYes comes back.
    EXPECT_EQ(request.Data.NotifyType, ntYes);
    EXPECT_EQ(Column(*m, "CardID"), std::vector<std::string>({"2"}));
    // A request meant for another model is not taken.
    TK8AssetTabsFilter other;
    other.Data = request.Data;
    other.Data.ModelID = 178;
    // The copied data already holds the answer ntYes, so it has to be put back to ntNewCard; the
    // model id is then the one difference for which the request is refused.
    other.Data.NotifyType = ntNewCard;
    handled = false;
    m->DoEditCard(other, handled);
    EXPECT_FALSE(handled);
}

class DepreciationXZSYTest : public DepreciationBillTest {
protected:
    DepreciationXZSYTest() : DepreciationBillTest({{"VerCfgIsXZSY", "1"}}) {}
};

// The bill starts in January 2024; entering 15 March through the column moves the period to 3.
// This class runs with VerCfgIsXZSY set.
TEST_F(DepreciationXZSYTest, BillDateSetsThePeriod) {
    auto m = OpenNew(2024, 1);
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("BillDate")->SetValueText("2024-03-15"));
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("Period").AsInteger(), 3);
}

}  // namespace

namespace {

// On a SQL Server connection the workload statement uses its own null function.
TEST(DepreciationWorkloadDialect, SqlServer) {
    assets_jobs::testkit::TAssetFixture f({{"SQLType", "2"}});
    auto m = OpenModel<TASSERTBsnsModel_DPRCT>();
    m->GetMasterCtrlColumnSets().FieldByName("ZTYear").SetAsInteger(2026);
    m->GetMasterCtrlColumnSets().FieldByName("Period").SetAsInteger(4);
    const std::string sql = m->LoadAmountSQL(3);
    EXPECT_NE(sql.find("sum(isnull(H.DPRCTRate*I.CurrLoad,0))"), std::string::npos);
    // The argument 3 is the card's id, while year and period come from the head set above.
    EXPECT_NE(sql.find("H.RwID=3 and LH.ZTYear=2026 and LH.Period = 4"), std::string::npos);
    EXPECT_NO_THROW(f.session.Context().OpenValue(sql));
    platform::testing::ExpectOnProductSchema(sql, platform::stSQLServer);
}

}  // namespace

}  // namespace test_DepreciationBill
