// The bills whose rows are cards: decrease and its variants, workload,
// count, surplus and loss with the count import, repair and outside use;
// the card screens' column-name requests.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"

namespace test_CardBills {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

using IDs = std::vector<std::string>;

class CardBillsTest : public ::testing::Test {
protected:
    explicit CardBillsTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {}
    template <class T>
    std::unique_ptr<T> OpenNew() {
        auto m = OpenModel<T>();
        EXPECT_TRUE(m->AddBill());
        return m;
    }
    // A bill opened from a card page (the card screens' request for a new bill).
    template <class T>
    std::unique_ptr<T> OpenFromCardPage(int32_t model, int32_t type, int32_t card) {
        auto m = OpenModel<T>();
        TK8AssetTabsFilter request;
        request.Data.NotifyType = ntNewCard;
        request.Data.ModelID = model;
        request.Data.TypeID = type;
        request.Data.CardID = card;
        bool handled = false;
        m->DoEditCard(request, handled);
        EXPECT_TRUE(handled);
        return m;
    }
    void ChooseCards(std::vector<int32_t> ids) {
        client.Choose = [ids](platform::TK8CacheItem& c) {
            return std::find(ids.begin(), ids.end(), c.FieldByName("RwID").AsInteger()) != ids.end();
        };
    }
    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
};

TEST_F(CardBillsTest, DecreaseLeavesOutCardsAlreadyOnTheBill) {
    auto m = OpenNew<TASSERTBsnsModel_DEC>();
    ChooseCards({2});
    m->FetchCards(false, " and RwID > 0", false);
    EXPECT_EQ(Column(*m, "CardID"), IDs({"2"}));
    EXPECT_EQ(Column(*m, "AssetName"), IDs({"服务器"}));
    EXPECT_EQ(Numbers(*m, "OrgnValue"), std::vector<double>({60000}));
    EXPECT_FALSE(client.Sent.back().Flag2);
    client.Choose = nullptr;
    m->FetchCards(false, " and RwID > 0", false);
    // The caller's condition is replaced by the exclusion.
    EXPECT_EQ(client.LastCond().rfind(" and (not (RwID in (2)))", 0), 0u);
    EXPECT_EQ(client.LastCond().find("RwID > 0"), std::string::npos);
    EXPECT_EQ(Column(*m, "CardID"), IDs({"2", "1", "3"}));
}

TEST_F(CardBillsTest, DecreaseRowsTakeTheDefaultType) {
    auto m = OpenNew<TASSERTBsnsModel_DEC>();
    m->FetchCards(false, "", false);
    ASSERT_EQ(m->BillDataObj().DetailCount(), 3);
    m->GetMasterCtrlColumnSets().FieldByName("DefDeTypeID").SetAsInteger(5);
    m->BillDataObj().DetailItem(1).FieldByName("DeTypeID").SetAsInteger(7);
    ASSERT_TRUE(m->SaveBill());
    auto rs = f.session.Context().OpenRecordSet("select CardID, DeTypeID from GD_AssetDec_I order by CardID");
    std::vector<std::pair<int, int>> rows;
    for (; !rs->Eof(); rs->Next()) rows.emplace_back(rs->Fields(0).AsInteger(), rs->Fields(1).AsInteger());
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 5}, {2, 7}, {3, 5}}));
    // The bill belongs to the login organisation and so shows in its list.
    EXPECT_EQ(f.Count("select OrgID from GD_AssetDec_H"), 1);
    EXPECT_EQ(m->BrowseBillIDs().size(), 1u);
}

TEST_F(CardBillsTest, DecreaseOpenedFromACardPageHoldsThatCard) {
    auto m = OpenFromCardPage<TASSERTBsnsModel_DEC>(178, 1, 2);
    EXPECT_EQ(Column(*m, "CardID"), IDs({"2"}));
    // A request for another model or without a type fetches nothing.
    auto other = OpenFromCardPage<TASSERTBsnsModel_Assign>(1811, 0, 2);
    EXPECT_EQ(other->BillDataObj().DetailCount(), 0);
}

// Scrapping offers only cards in use state 185.
TEST_F(CardBillsTest, ScrappingOffersCardsInUse) {
    f.session.Database()->Execute("update GD_AssetCard_H set UseState = 189 where RwID = 2");
    auto m = OpenNew<TASSERTBsnsModel_Scrap>();
    // The configuration's own condition would allow decreased cards too.
    m->BillCfg().Data.TailSQL = " and UseState in (185, 189)";
    m->FetchCards(false, "", false);
    EXPECT_NE(client.LastCond().find(" and UseState=185"), std::string::npos);
    EXPECT_FALSE(client.Sent.back().Flag1);
    EXPECT_EQ(Column(*m, "CardID"), IDs({"1", "3"}));
    auto execution = OpenNew<TASSERTBsnsModel_CZExecute>();
    execution->FetchCards(false, "", false);
    EXPECT_EQ(Column(*execution, "CardID"), IDs({"1", "3"}));
    EXPECT_FALSE(execution->FindAction(aaCard)->Visible);
}

TEST_F(CardBillsTest, WorkloadListsEachWorkloadCardOnce) {
    f.session.Database()->Execute(
        "update GD_AssetCard_H set DPRCTWayID = 196, ExptLoad = 10000, CmpltLoad = 2500, LoadUnit = '公里' "
        "where RwID in (1, 3)");
    auto m = OpenNew<TASSERTBsnsModel_LOAD>();
    EXPECT_EQ(Column(*m, "CardID"), IDs({"1", "3"}));
    EXPECT_EQ(client.LastCond(), " and (DPRCTWayID = 196)");
    EXPECT_EQ(Column(*m, "LoadUnit"), IDs({"公里", "公里"}));
    EXPECT_EQ(Numbers(*m, "CmpltLoad"), std::vector<double>({2500, 2500}));
    m->FetchCards(false, " and RwID = 2", false);
    EXPECT_EQ(client.LastCond().rfind(" and (not (RwID in (1,3))) and (DPRCTWayID = 196)", 0), 0u);

    auto page = OpenFromCardPage<TASSERTBsnsModel_LOAD>(181, 1, 3);
    EXPECT_EQ(Column(*page, "CardID"), IDs({"3", "1"}));
    auto noType = OpenFromCardPage<TASSERTBsnsModel_LOAD>(181, 0, 3);
    EXPECT_EQ(noType->BillDataObj().DetailCount(), 0);
}

// The count import: codes from the sheet select the cards; the first sheet
// row of a code gives flag and remark, whatever its letter case.
TEST_F(CardBillsTest, CountImport) {
    f.session.Database()->Execute("update GD_AssetCard_H set BillCode = 'ab-02' where RwID = 2");
    auto m = OpenNew<TASSERTBsnsModel_Check>();
    const std::vector<std::vector<std::string>> grid = {
        {"", "", "", "", "", ""},
        {"", "资产编号", "资产名称", "部    门", "盘点标志", "备    注"},
        {"", "0010000002026000011", "办公楼", "", "1", "正常"},
        {"", "  ", "", "", "9", "空编号"},
        {"", "0010000002026000011", "办公楼", "", "2", "重复"},
        {"", "AB-02", "服务器", "", "3", "大小写"},
    };
    client.Answer = {1, 2};  // a database that compares without letter case
    m->DoCheckImport(grid);
    EXPECT_EQ(client.LastCond().rfind(" and BillCode in ('0010000002026000011','0010000002026000011','AB-02')", 0), 0u);
    EXPECT_EQ(Column(*m, "CardID"), IDs({"1", "2"}));
    EXPECT_EQ(Numbers(*m, "CheckFlag"), std::vector<double>({1, 3}));
    EXPECT_EQ(Column(*m, "Remark"), IDs({"正常", "大小写"}));
    EXPECT_FALSE(m->IsCheckImporting());
    EXPECT_TRUE(m->CheckImportCondition().empty());
    // A later manual selection leaves out the cards on the bill only.
    client.Answer.clear();
    m->FetchCards(false, " and RwID = 3", false);
    EXPECT_EQ(client.LastCond().rfind(" and (not (RwID in (1,2)))", 0), 0u);
    EXPECT_EQ(client.LastCond().find("RwID = 3"), std::string::npos);
    // A sheet without codes fetches nothing.
    const size_t sent = client.Sent.size();
    m->DoCheckImport({{}, {}, {"", " "}});
    EXPECT_EQ(client.Sent.size(), sent);
}

// A code with a quote is quoted in the condition and finds its card.
TEST_F(CardBillsTest, CountImportQuotesCodes) {
    f.session.Database()->Execute("update GD_AssetCard_H set BillCode = 'O''Neil-1' where RwID = 3");
    auto m = OpenNew<TASSERTBsnsModel_Check>();
    m->DoCheckImport({{}, {}, {"", "O'Neil-1", "", "", "1", "找到"}});
    EXPECT_EQ(Column(*m, "CardID"), IDs({"3"}));
    EXPECT_EQ(Column(*m, "Remark"), IDs({"找到"}));
}

TEST_F(CardBillsTest, CountActionsAndRows) {
    auto m = OpenNew<TASSERTBsnsModel_Check>();
    EXPECT_EQ(m->FindAction(aaCard)->Caption, "手工盘点");
    for (int id : {aaCheckImport, aaCheckExport, aaCheckAnalysis}) EXPECT_TRUE(m->FindAction(id)->Visible) << id;
    auto loss = OpenNew<TASSERTBsnsModel_CheckOut>();
    ChooseCards({2});
    loss->FetchCards(false, "", false);
    EXPECT_EQ(Numbers(*loss, "OrgnValue"), std::vector<double>({60000}));
    EXPECT_EQ(Numbers(*loss, "CheckQTY"), std::vector<double>({0}));
    // Bills opened from the menu fetch nothing by themselves.
    EXPECT_EQ(client.Sent.size(), 1u);
}

TEST_F(CardBillsTest, RepairTakesTheFirstCard) {
    auto m = OpenNew<TASSERTBsnsModel_WX>();
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("CardID").AsInteger(), 0);
    EXPECT_TRUE(client.Sent.empty());
    m->FetchCards(false, " and OrgID = 1", false);
    auto& head = m->GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FieldByName("CardID").AsInteger(), 1);
    EXPECT_EQ(head.FieldByName("AssetName").AsString(), "办公楼");
    EXPECT_EQ(head.FieldByName("OrgnValue").AsFloat(), 1000000);
    // The next selection keeps the caller's condition and leaves the card out.
    m->FetchCards(false, " and OrgID = 1", false);
    EXPECT_EQ(client.LastCond().rfind(" and OrgID = 1 and (not (RwID in (1)))", 0), 0u);

    auto page = OpenFromCardPage<TASSERTBsnsModel_WX>(1817, 1, 3);
    EXPECT_EQ(page->GetMasterCtrlColumnSets().FieldByName("CardID").AsInteger(), 3);
}

TEST_F(CardBillsTest, OutsideUseNeedsACard) {
    auto m = OpenNew<TASSERTBsnsModel_FZJJC>();
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("ModelID").AsInteger(), 1819);
    f.session.User().ExpectHint(MsgNoAssetChosen);
    EXPECT_FALSE(m->SaveBill());
    m->FetchCards(false, "", false);
    EXPECT_TRUE(m->SaveBill());
    EXPECT_EQ(f.Count("select ModelID from GD_AssetFZJ"), 1819);
    bool flag = true;
    std::string filter;
    EXPECT_NE(m->GetBrowseBillFilter("t", flag, filter).find("t.ModelID = 1819"), std::string::npos);
    // A new configuration selects one card; a stored one keeps its mode.
    platform::TK8BillCfgFilter msg;
    m->BillCfg().Data.SelMode = 0;
    m->BeforePostBillCfgFilter(msg);
    EXPECT_EQ(m->BillCfg().Data.SelMode, 1);
    m->BillCfg().Data.SelMode = 2;
    m->BeforePostBillCfgFilter(msg);
    EXPECT_EQ(m->BillCfg().Data.SelMode, 2);
}

// The column-name requests of the card screens, answered only by the model
// named, only in mode 4 and only from another sender.
TEST_F(CardBillsTest, ColumnNameRequests) {
    struct Case {
        TNotifyType kind;
        int32_t master, detail;
        const char* name;
        uint8_t where;
    };
    auto count = OpenNew<TASSERTBsnsModel_Check>();
    const Case twoTable[] = {
        {ntGetColNameRwID, 70678, 70679, "RwID", ltMaster},
        {ntGetColNameBillCode, 70678, 70679, "BillCode", ltMaster},
        {ntGetColNameAssetCode, 70678, 70679, "AssetCode", ltDetail},
        {ntGetColNameMstrID, 70678, 70679, "MstrID", ltDetail},
        {ntGetColNameMstrID, 70678, 0, "", ltMaster},
    };
    for (const Case& c : twoTable) {
        TK8AssetTabsShowTypeFileter msg;
        msg.Data.ModelID = 1808;
        msg.Data.NotifyType = c.kind;
        msg.Show.ShowInt1 = c.master;
        msg.Show.ShowInt2 = c.detail;
        platform::DoFilterObject(msg, 4);
        EXPECT_EQ(msg.Data.Text1, c.name) << c.kind;
        EXPECT_EQ(msg.Show.ShowKind, c.where) << c.kind;
    }
    auto repair = OpenNew<TASSERTBsnsModel_WX>();
    TK8AssetTabsShowTypeFileter msg;
    msg.Data.ModelID = 1817;
    msg.Data.NotifyType = ntGetColNameAssetCode;
    msg.Show.ShowInt1 = 70684;
    platform::DoFilterObject(msg, 3);
    EXPECT_EQ(msg.Data.Text1, "");
    msg.Data.Sender = repair.get();
    platform::DoFilterObject(msg, 4);
    EXPECT_EQ(msg.Data.Text1, "");
    msg.Data.Sender = nullptr;
    platform::DoFilterObject(msg, 4);
    EXPECT_EQ(msg.Data.Text1, "AssetCode");
    // A change bill answers the card code from its head, the head link from its rows.
    auto change = OpenModel<TASSERTBsnsModel_CHG>();
    const Case cardBill[] = {
        {ntGetColNameAssetCode, 0x11408, 0x11409, "AssetCode", ltMaster},
        {ntGetColNameBillDate, 0x11408, 0x11409, "BillDate", ltMaster},
        {ntGetColNameMstrID, 0x11408, 0x11409, "MstrID", ltDetail},
    };
    for (const Case& c : cardBill) {
        TK8AssetTabsShowTypeFileter m;
        m.Data.ModelID = 177;
        m.Data.NotifyType = c.kind;
        m.Show.ShowInt1 = c.master;
        m.Show.ShowInt2 = c.detail;
        platform::DoFilterObject(m, 4);
        EXPECT_EQ(m.Data.Text1, c.name) << c.kind;
        EXPECT_EQ(m.Show.ShowKind, c.where) << c.kind;
    }
    // The depreciation bill answers the card code from its detail table.
    auto dprct = OpenModel<TASSERTBsnsModel_DPRCT>();
    TK8AssetTabsShowTypeFileter d;
    d.Data.ModelID = 179;
    d.Data.NotifyType = ntGetColNameAssetCode;
    d.Show.ShowInt1 = 0x1140c;
    d.Show.ShowInt2 = 0x1140d;
    platform::DoFilterObject(d, 4);
    EXPECT_EQ(d.Data.Text1, "AssetCode");
    EXPECT_EQ(d.Show.ShowKind, ltDetail);
}

}  // namespace

}  // namespace test_CardBills
