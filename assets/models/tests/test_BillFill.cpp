// Filling an asset bill from selected cards through its configuration:
// column mapping, filter lines and the two selection modes.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERTModel.h"
#include "platform/local/billstoreservice.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/tablelabel.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace test_BillFill {

using namespace assets_models;
using namespace assets_jobs;

namespace {

// A decrease bill on the asset model base.
class TDecFillModel : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TDecFillModel, 0x7E6A0301, 9301);
};

}  // namespace

K8_REGISTER_BILLMODELS(TDecFillModel);

namespace {

class BillFillTest : public ::testing::Test {
protected:
    BillFillTest() {
        format.StdCode = "01";
        format.BillName = "资产减少单";
        format.ModelID = TDecFillModel::K8ModelID;
        format.MasterTableID = tbl_GD_AssetDec_H;
        format.DetialTableID = tbl_GD_AssetDec_I;
        format.TableRelation = 1;
        platform::SaveBillFormat(format);
        auto m = platform::CreateBillModel(TDecFillModel::K8ClassID, nullptr, &format);
        model.reset(static_cast<TDecFillModel*>(m.release()));
        // Card ID of the bill row from the card's row ID.
        model->BillCfg().Data.Items = {{tbl_GD_AssetDec_I, dec_CardID, tbl_GD_AssetCard_H, card_RwID}};
        EXPECT_TRUE(model->AddBill());
    }
    platform::TQELCacheItem* Card(int32_t id, int useState) {
        cards.push_back(platform::TableLabelByID(tbl_GD_AssetCard_H).CreateEmptyCacheItem());
        cards.back()->FieldByName("RwID").SetAsInteger(id);
        cards.back()->FieldByName("UseState").SetAsInteger(useState);
        return cards.back().get();
    }
    std::vector<int64_t> CardIDs() {
        std::vector<int64_t> ids;
        auto& d = model->GetDetailCtrlColumnSets();
        for (int i = 0; i < d.RowCount(); ++i) {
            d.SetIndexSilently(i);
            ids.push_back(d.FieldByName("CardID").AsInteger());
        }
        return ids;
    }

    assets_jobs::testkit::TAssetFixture f;
    platform::testing::TTestSession& session = f.session;
    platform::TBillFormat format;
    std::unique_ptr<TDecFillModel> model;
    std::vector<std::unique_ptr<platform::TK8CacheItem>> cards;
};

TEST_F(BillFillTest, MultipleSelectionAddsAndSingleSelectionReplaces) {
    model->BillCfg().Data.SelMode = 2;
    model->FillBillByFilter(tbl_GD_AssetCard_H, {Card(11, 1), Card(12, 1)});
    model->FillBillByFilter(tbl_GD_AssetCard_H, {Card(13, 1)});
    EXPECT_EQ(CardIDs(), (std::vector<int64_t>{11, 12, 13}));

    model->BillCfg().Data.SelMode = 1;
    model->FillBillByFilter(tbl_GD_AssetCard_H, {Card(14, 1)});
    EXPECT_EQ(CardIDs(), (std::vector<int64_t>{14}));
}

TEST_F(BillFillTest, FilterLineRejectsCardsWhoseFieldDiffers) {
    model->BillCfg().Data.SelMode = 2;
    // Lines of other tables and fields the card lacks reject nothing.
    model->BillCfg().SetFilters(":GD_AssetCard_H.UseState=1 and :GD_Other.UseState=9 and :GD_AssetCard_H.NoSuch=5");
    model->FillBillByFilter(tbl_GD_AssetCard_H, {Card(21, 1), Card(22, 2), Card(23, 1)});
    EXPECT_EQ(CardIDs(), (std::vector<int64_t>{21, 23}));
}

TEST_F(BillFillTest, NoSourceTableFillsNothing) {
    model->BillCfg().Data.SelMode = 2;
    model->FillBillByFilter(0, {Card(31, 1)});
    EXPECT_TRUE(CardIDs().empty());
}

// The configuration's SQL runs on every save: it is stored only with the
// configuration right 9728.
TEST_F(BillFillTest, ConfigurationIsStoredOnlyWithItsRight) {
    auto& ctx = session.Context();
    const std::string key = "GD_BillCfgMsg" + std::to_string(model->BizType());
    model->BillCfg().Data.BeforeSaveSQL = "{update GD_AssetDec_H set Period = 0}";
    ctx.GetAthrztnProvider().Deny(BillCfgResID);
    session.User().ExpectHint(MsgNoRight);
    EXPECT_FALSE(model->SaveBillCfg());
    auto stored = ctx.GetAppOptInfoProvider().FindItem(4099, key);
    EXPECT_FALSE(stored && stored->HasObject());

    ctx.GetAthrztnProvider().Allow(BillCfgResID);
    EXPECT_TRUE(model->SaveBillCfg());
    platform::TK8BillCfg reread;
    LoadAssetBillCfg(reread, TDecFillModel::K8ModelID, model->BizType());
    EXPECT_EQ(reread.Data.BeforeSaveSQL, "{update GD_AssetDec_H set Period = 0}");
}

int64_t Count(platform::testing::TTestSession& session, const std::string& sql) {
    return session.Context().OpenValue(sql).AsInteger();
}

// The save-check SQL runs inside the save: its message refuses and rolls
// the whole save back; the bill stays open in edit with what was typed.
TEST_F(BillFillTest, RefusedCheckRollsTheSaveBack) {
    model->BillCfg().Data.BeforeSaveSQL =
        "{update GD_AssetDec_H set ZTYear = ZTYear}"
        "{select '会计期间不能为9' from GD_AssetDec_H where RwID = :GD_AssetDec_H.RwID and Period = 9}";
    model->BillCfg().Data.SelMode = 2;
    model->FillBillByFilter(tbl_GD_AssetCard_H, {Card(41, 1)});
    auto& head = model->GetMasterCtrlColumnSets();
    head.FieldByName("Period").SetAsInteger(9);
    head.FieldByName("BillCode").SetAsString("JS-1");
    head.FieldByName("ZTYear").SetAsInteger(2026);

    // A new bill is not stored.
    session.User().ExpectHint("\r\n会计期间不能为9");
    EXPECT_FALSE(model->SaveBill());
    EXPECT_EQ(model->SaveSteps().back(), "check");
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H"), 0);
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_I"), 0);
    EXPECT_EQ(model->GetBillState(), 1);
    EXPECT_EQ(head.FieldByName("BillCode").AsString(), "JS-1");
    EXPECT_EQ(CardIDs(), (std::vector<int64_t>{41}));

    // Mended, it saves.
    head.FieldByName("Period").SetAsInteger(3);
    EXPECT_TRUE(model->SaveBill());
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H where Period = 3"), 1);
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_I where CardID = 41"), 1);

    // A modified bill keeps its stored state.
    ASSERT_TRUE(model->ModBill());
    head.FieldByName("Period").SetAsInteger(9);
    session.User().ExpectHint("\r\n会计期间不能为9");
    EXPECT_FALSE(model->SaveBill());
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H where Period = 3"), 1);
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H"), 1);
    EXPECT_EQ(model->GetBillState(), 2);
}

// The steps of the save path in their order, the check last.
TEST_F(BillFillTest, SavePathStepsInOrder) {
    EXPECT_TRUE(model->SaveBill());
    EXPECT_EQ(model->SaveSteps(), (std::vector<std::string>{"right", "clear zero rows", "delete blank rows", "year", "guid", "organisation",
                                                            "account set", "inherited", "check"}));
}

// The delete-check SQL refuses with its message; the bill stays stored.
TEST_F(BillFillTest, DeleteCheckRefusesWithItsMessage) {
    auto& head = model->GetMasterCtrlColumnSets();
    head.FieldByName("ZTYear").SetAsInteger(2026);
    head.FieldByName("Period").SetAsInteger(5);
    ASSERT_TRUE(model->SaveBill());
    model->BillCfg().Data.BeforeDelSQL =
        "{select '已结账期间的单据不能删除' from GD_AssetDec_H where RwID = :GD_AssetDec_H.RwID and Period < 6}";
    session.User().ExpectHint("\r\n已结账期间的单据不能删除");
    EXPECT_FALSE(model->DelBill());
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H"), 1);

    model->BillCfg().Data.BeforeDelSQL = "{select '' from GD_AssetDec_H}";
    EXPECT_TRUE(model->DelBill());
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H"), 0);
}

// The card screens' action-state queries, answered per bill state, with the
// head's ConfirmFlag clear and set: Y yes, N no, "-" unanswered.
std::string ActionStates(TASSERTBusinessModel& m) {
    std::string out;
    for (TNotifyType q : {ntQueryCardActionState, ntQueryModifyActionState, ntQueryDelActionState,
                          ntQueryAddActionState, ntQueryConfirmActionState, ntQuerySaveActionState}) {
        TK8AssetTabsFilter request;
        request.Data.NotifyType = q;
        bool handled = false;
        m.DoEditCard(request, handled);
        out += !handled ? '-' : request.Data.NotifyType == ntYes ? 'Y' : 'N';
    }
    return out;
}

TEST_F(BillFillTest, ActionStateQueriesPerBillState) {
    auto& head = model->GetMasterCtrlColumnSets();
    // The head's columns left empty take their defaults on the first save.
    std::vector<std::string> got;
    got.push_back("new " + ActionStates(*model));
    ASSERT_TRUE(model->SaveBill());
    got.push_back("saved " + ActionStates(*model));
    ASSERT_TRUE(model->ModBill());
    got.push_back("editing " + ActionStates(*model));
    ASSERT_TRUE(model->SaveBill());
    session.Context().ExecuteSQL("update GD_AssetDec_H set ConfirmFlag = 1");
    ASSERT_TRUE(model->FindBill(head.FieldByName("RwID").AsInteger()));
    session.User().ExpectHint(MsgConfirmedNoModify).ExpectHint(MsgConfirmedNoDelete);
    got.push_back("confirmed " + ActionStates(*model));
    EXPECT_EQ(got, (std::vector<std::string>{"new YYY-NY", "saved NYY-YN", "editing YYY-YY", "confirmed NNN-NN"}));
}

// Columns left empty on a new bill take the table's defaults, in the bill
// too: modifying and saving it again does not write empty values back.
TEST_F(BillFillTest, SecondSaveOfABillWithEmptyColumns) {
    ASSERT_TRUE(model->SaveBill());
    auto& head = model->GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FieldByName("BillCode").AsString(), "");
    EXPECT_EQ(head.FieldByName("ZTYear").AsInteger(), 0);
    ASSERT_TRUE(model->ModBill());
    head.FieldByName("Period").SetAsInteger(4);
    EXPECT_TRUE(model->SaveBill());
    EXPECT_EQ(Count(session, "select count(*) from GD_AssetDec_H where Period = 4 and BillCode = ''"), 1);
}

}  // namespace

}  // namespace test_BillFill
