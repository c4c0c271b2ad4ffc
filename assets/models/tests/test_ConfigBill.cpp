// The asset configuration bill: the main card and its accessories through
// the asset select frame, accessories added from a row's cell, the state
// offered per row, the delete refusal and the duplicate check.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "K8_Util_ASSERTModel_AssertCFGBill.h"
#include "platform/data/platformtables.h"
#include "platform/screens/frames.h"
#include "platform/testing/scripteduser.h"

namespace test_ConfigBill {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

// The client's asset select frame stands in here: it keeps the message and
// closes with OK; the test puts the picked cards in.
class TPickerStandIn : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TPickerStandIn, 0x1263005c);
    TPickerStandIn() { Done.ModalResult = 1; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TPickerStandIn::On);
    }
    void On(platform::TQELFilterEvent& e, TAssetSelectFilter& msg) {
        // Msg points at the sender's own message and is no copy, so the cards Pick appends land
        // where the model reads them. Events of other modes leave it alone.
        if (e.Mode == 6) Msg = &msg;
    }
    // Appends the stored cards to the message.
    void Pick(std::initializer_list<int32_t> ids) {
        const platform::TQELDBTableLabel& label = platform::TableLabelByID(tbl_GD_AssetCard_H);
        // One query per id keeps the order of the call: {6, 1, 3} arrives as 6, 1, 3. An id
        // without a stored card adds nothing.
        for (int32_t id : ids) {
            auto rs = platform::CurrentUIContext().OpenRecordSet("select * from GD_AssetCard_H where RwID = ?",
                                                                 {platform::Variant(id)});
            label.LoadCacheItems(*rs, *Msg);
        }
    }
    // Null until an event of mode 6 arrives. Pick and the expectations use it unchecked, so they
    // belong inside the callback of an open frame.
    TAssetSelectFilter* Msg = nullptr;
    platform::TButton Done{this, "Done", "完成"};
};

}  // namespace

K8_REGISTER_FRAMES(TPickerStandIn);

namespace {

using IDs = std::vector<std::string>;

// Each test starts with a new bill. PickMain drives the select frame for the main card, and
// Offered asks the model which states a row may take.
class ConfigBillTest : public ::testing::Test {
protected:
    ConfigBillTest() {
        f.service.AnswerCall<TK8ASSETTblbALLSQLSPCData>([](TK8ASSETTblbALLSQLSPCData& r) {
            if (r.TableID == int32_t(tbl_GD_AssetCard_H)) r.AllSQL = "select * from GD_AssetCard_H";
        });
        auto& c = f.session.Context();
        c.ExecuteSQL("insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, ConfirmFlag, OrgnValue, Spec) values "
                     "(4, 'K4', '显示器', 1, 1, 1500, 'M24'), (5, 'K5', '键盘', 1, 1, 100, 'KB'), "
                     "(6, 'K6', '鼠标', 1, 1, 50, 'MS')");
        // The server (2) has the monitor and the keyboard as accessories.
        c.ExecuteSQL("insert into GD_AssetCard_I (RwID, MstrID, ChildCardID) values (1, 2, 4), (2, 2, 5)");
        m = OpenModel<TASSERTBsnsModel_AssertCFG>();
        EXPECT_TRUE(m->AddBill());
    }
    // The main card picked in the frame.
    void PickMain(int32_t id) {
        // The expectation is queued before the action, since the frame opens and closes inside
        // ExecuteAction. Both card ids in the message are 0, also when the bill already has a main
        // card.
        f.session.User().ExpectModalFrame(FrameAssetSelect, [id](platform::TQELClientBaseFrame& frame) {
            auto& picker = dynamic_cast<TPickerStandIn&>(frame);
            EXPECT_FALSE(picker.Msg->MultiSel);
            EXPECT_EQ(picker.Msg->ShowCardID, 0);
            EXPECT_EQ(picker.Msg->ExcludeCardID, 0);
            picker.Pick({id});
            frame.Execute("完成");
        });
        m->ExecuteAction(aaCfgCard);
        f.session.User().Verify();
    }
    // Gives the state ids the model lets through for one row. Three candidates go in through
    // QueryRefData, and the callback notes those left after the model's filter.
    std::vector<int32_t> Offered(int row) {
        auto& d = m->GetDetailCtrlColumnSets();
        d.SetIndexSilently(row);
        const platform::TQELDBTableLabel& dict = platform::TableLabelByID(platform::tbl_EnumDict);
        // states owns the items while offered holds plain pointers to them, so states has to
        // outlive the query.
        std::vector<std::unique_ptr<platform::TK8CacheItem>> states;
        std::vector<platform::TK8CacheItem*> offered;
        for (int32_t id : {CardStateInUse, CardStateRemoved, CardStateNew}) {
            states.push_back(dict.CreateEmptyCacheItem());
            states.back()->FieldByColumnID(1).SetAsInteger(id);
            offered.push_back(states.back().get());
        }
        std::vector<int32_t> shown;
        d.QueryRefData(*d.FindColumnSet(int16_t(cfgi_CardState)), offered,
                       [&shown](const std::vector<platform::TK8CacheItem*>& rows) {
                           for (auto* r : rows) shown.push_back(r->FieldByColumnID(1).AsInteger());
                           return std::vector<platform::TK8CacheItem*>{};
                       });
        return shown;
    }

    // Declared before the model, so the model is destroyed while the session still exists.
    assets_jobs::testkit::TAssetFixture f;
    std::unique_ptr<TASSERTBsnsModel_AssertCFG> m;
};

TEST_F(ConfigBillTest, TheCardActionIsTheConfigurationsOwn) {
    EXPECT_EQ(m->FindAction(aaCard), nullptr);
    ASSERT_NE(m->FindAction(aaCfgCard), nullptr);
}

// Picking card 2 fills the head and adds one row per accessory stored under it, here 4 and 5.
// Their IsNew is false, which later decides about deletion and the states on offer.
TEST_F(ConfigBillTest, MainCardWithAccessoriesListsThemInUse) {
    PickMain(2);
    auto& head = m->GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FieldByName("CardID").AsInteger(), 2);
    EXPECT_EQ(head.FieldByName("CardName").AsString(), "服务器");
    EXPECT_EQ(head.FieldByName("OrgnValue").AsFloat(), 60000);
    EXPECT_EQ(Column(*m, "ChildCardID"), IDs({"4", "5"}));
    EXPECT_EQ(Column(*m, "ChildSpec"), IDs({"M24", "KB"}));
    EXPECT_EQ(Column(*m, "CardState"), IDs({"1800", "1800"}));
    EXPECT_EQ(Column(*m, "CardStateName"), IDs({"在用", "在用"}));
    EXPECT_EQ(Column(*m, "IsNew"), IDs({"False", "False"}));
    const auto sent = f.service.SentCalls<TK8ASSETTblbALLSQLSPCData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TableID, int32_t(tbl_GD_AssetCard_H));
    EXPECT_EQ(f.service.LastCall<TK8ASSETTblbALLSQLSPCData>().Mode(), 11);
}

// Card 1 brings no accessories. The head changes to it, but the rows of card 2 stay: a new main
// card does not empty the list.
TEST_F(ConfigBillTest, MainCardWithoutAccessoriesKeepsTheRows) {
    PickMain(2);
    PickMain(1);
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("CardID").AsInteger(), 1);
    EXPECT_EQ(Column(*m, "ChildCardID"), IDs({"4", "5"}));
}

TEST_F(ConfigBillTest, NewStateOfferedOnlyForNewRows) {
    PickMain(2);
    EXPECT_EQ(Offered(0), (std::vector<int32_t>{1800, 1801}));
    // IsNew is set by hand on the second row; 1802 is then offered there, while the first row had
    // 1800 and 1801.
    m->BillDataObj().DetailItem(1).FieldByName("IsNew").SetAsBoolean(true);
    EXPECT_EQ(Offered(1), (std::vector<int32_t>{1800, 1801, 1802}));
}

// Three cards picked from an empty row's cell: that row and two more.
TEST_F(ConfigBillTest, ThreePicksFillOneRowAndAppendTwo) {
    PickMain(2);
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    auto& d = m->GetDetailCtrlColumnSets();
    d.SetIndexSilently(2);
    f.session.User().ExpectModalFrame(FrameAssetSelect, [](platform::TQELClientBaseFrame& frame) {
        auto& picker = dynamic_cast<TPickerStandIn&>(frame);
        EXPECT_TRUE(picker.Msg->MultiSel);
        EXPECT_EQ(picker.Msg->ShowCardID, 0);
        // The main card is kept out of the choice, so it can't become its own accessory.
        EXPECT_EQ(picker.Msg->ExcludeCardID, 2);
        picker.Pick({6, 1, 3});
        frame.Execute("完成");
    });
    // The count of designer lookups must stand still: the model answers this cell itself, and the
    // column's ordinary lookup does not run as well.
    int designerLookups = d.LookupsRun();
    d.QueryRefData(*d.FindColumnSet(int16_t(cfgi_ChildCardID)), {}, nullptr);
    f.session.User().Verify();
    EXPECT_EQ(d.LookupsRun(), designerLookups);
    // Card 6 fills the empty row at index 2, and 1 and 3 are appended in the order picked.
    EXPECT_EQ(Column(*m, "ChildCardID"), IDs({"4", "5", "6", "1", "3"}));
    EXPECT_EQ(Column(*m, "CardStateName"), IDs({"在用", "在用", "新增", "新增", "新增"}));
    EXPECT_EQ(Column(*m, "IsNew"), IDs({"False", "False", "True", "True", "True"}));

    // An accessory the main card already had opens no picker.
    d.SetIndexSilently(0);
    d.QueryRefData(*d.FindColumnSet(int16_t(cfgi_ChildCardID)), {}, nullptr);
    f.session.User().Verify();
}

TEST_F(ConfigBillTest, OldAccessoriesAreNotDeleted) {
    PickMain(2);
    m->BillDataObj().DetailItem(1).FieldByName("IsNew").SetAsBoolean(true);
    f.session.User().ExpectHint(MsgOldAccessoryNoDelete);
    // The second argument is the row index. Row 0 is an old accessory and stays, with a hint; row
    // 1 counts as new through the flag set above and goes without one.
    EXPECT_FALSE(m->DeleteItem(0, 0, 1));
    f.session.User().Verify();
    EXPECT_EQ(Column(*m, "ChildCardID"), IDs({"4", "5"}));
    EXPECT_TRUE(m->DeleteItem(0, 1, 1));
    EXPECT_EQ(Column(*m, "ChildCardID"), IDs({"4"}));
}

TEST_F(ConfigBillTest, DuplicateAccessoryRefusesTheSave) {
    PickMain(2);
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    // Index 2 repeats the card of index 0. The hint counts from 1 and so names rows 1 and 3; with
    // card 6 in its place the same check passes.
    m->BillDataObj().DetailItem(2).FieldByName("ChildCardID").SetAsInteger(4);
    f.session.User().ExpectHint("附属资产中,第1条资产和第3条资产相同，请修改！");
    EXPECT_FALSE(m->BeforeSave());
    f.session.User().Verify();
    m->BillDataObj().DetailItem(2).FieldByName("ChildCardID").SetAsInteger(6);
    EXPECT_TRUE(m->BeforeSave());
}

}  // namespace

}  // namespace test_ConfigBill
