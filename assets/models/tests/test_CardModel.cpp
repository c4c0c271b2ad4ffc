// The asset card model on the shared asset fixture: recalculation triggers,
// catalogue defaults, equipment shares, codes, confirmation against the
// fake module service, release of child cards, the card screens' column
// names.

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>

#include "AssetBillTestKit.h"
#include "AssetFixture.h"
#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/text.h"
#include "platform/local/setupfile.h"

using namespace assets_models;
using namespace assets_jobs;

namespace {

class CardModelTest : public ::testing::Test {
protected:
    explicit CardModelTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {}
    void Open() {
        auto m = platform::CreateBillModel(TASSERTBsnsModel_Card::K8ClassID, nullptr, &f.cardFormat);
        card.reset(static_cast<TASSERTBsnsModel_Card*>(m.release()));
    }
    platform::TK8CtrlColumnSets& Head() { return card->GetMasterCtrlColumnSets(); }
    // A user's entry into a head column.
    void Enter(const char* column, const char* text) {
        ASSERT_TRUE(Head().FindColumnSet(column)->SetValueText(text)) << column;
    }
    double Value(const char* column) { return Head().FieldByName(column).AsFloat(); }

    assets_jobs::testkit::TAssetFixture f;
    std::unique_ptr<TASSERTBsnsModel_Card> card;
};

// A new card with straight-line depreciation: 12000 over 96 months at a
// residual rate of 4 % is 120 a month.
void FillNewCard(CardModelTest& t, platform::TK8CtrlColumnSets& head) {
    (void)t;
    head.FieldByName("StdName").SetAsString("打印机");
    head.FieldByName("QTY").SetAsFloat(1);
    head.FieldByName("DPRCTWayID").SetAsInteger(195);
    head.FieldByName("OrgnValue").SetAsFloat(12000);
    head.FieldByName("RMValueRate").SetAsFloat(0.04);
    head.FieldByName("ExptMonth").SetAsInteger(96);
}

TEST_F(CardModelTest, IdentityAndRegistration) {
    Open();
    EXPECT_EQ(card->ModelId(), 176);
    EXPECT_EQ(card->DefineClassID(), 0x12640011u);
    EXPECT_EQ(card->ModelDescription(), "固定资产管理－卡片业务模型");
    EXPECT_EQ(card->GetDefaultSvcID(), AssetServiceID);
    EXPECT_EQ(platform::ResolveBillModelClass(176, 0, 0), 0x12640011u);
    auto base = platform::CreateBillModel(0x12640010, nullptr, &f.cardFormat);
    EXPECT_EQ(base->ModelDescription(), "固定资产管理－业务模型");
}

// Only the value columns recompute the card: QTY and ExptLoad do not,
// UsedMonth and the others do.
TEST_F(CardModelTest, RecalculationTriggers) {
    Open();
    ASSERT_TRUE(card->AddBill());
    FillNewCard(*this, Head());
    struct Case {
        const char* column;
        const char* text;
        bool recalculates;
    };
    const Case cases[] = {
        {"QTY", "2", false},      {"ExptLoad", "100", false}, {"UsedMonth", "3", true},
        {"OrgnValue", "12000", true}, {"ExptMonth", "96", true},  {"DPRCTWayID", "195", true},
    };
    for (const Case& c : cases) {
        Head().FieldByName("DPRCTValue").SetAsFloat(0);
        Enter(c.column, c.text);
        EXPECT_EQ(Value("DPRCTValue"), c.recalculates ? 120.0 : 0.0) << c.column;
    }
}

// The administrative configuration: the depreciation dialog is the way to
// recalculate there; saving draws a code and suggests the confirmation.
class AdminCardTest : public CardModelTest {
protected:
    AdminCardTest() : CardModelTest({{"VerCfgIsXZSY", "1"}}) {}
};

TEST_F(AdminCardTest, NoRecalculation) {
    Open();
    ASSERT_TRUE(card->AddBill());
    FillNewCard(*this, Head());
    Head().FieldByName("DPRCTValue").SetAsFloat(0);
    Enter("UsedMonth", "3");
    EXPECT_EQ(Value("DPRCTValue"), 0.0);
}

// A catalogue of 8 years gives 96 months; its unit and residual rate
// follow; nothing is recalculated until a trigger column changes.
TEST_F(CardModelTest, CatalogueDefaults) {
    Open();
    ASSERT_TRUE(card->AddBill());
    Head().FieldByName("OrgnValue").SetAsFloat(12000);
    Head().FieldByName("QTY").SetAsFloat(1);
    Head().FieldByName("DPRCTWayID").SetAsInteger(195);
    auto& catalog = f.session.Context().GetBaseDataProvider(tbl_JC_AssetCatalog);
    (void)catalog;
    platform::TK8CacheItem* row = f.session.Context().LookUpBaseData(tbl_JC_AssetCatalog, 6, platform::Variant("02"));
    ASSERT_NE(row, nullptr);
    platform::TK8CtrlColumnSet& cs = *Head().FindColumnSet("CatalogID");
    ASSERT_TRUE(Head().QueryRefData(cs, {row}, [](const auto& rows) { return rows; }));
    EXPECT_EQ(Head().FieldByName("ExptMonth").AsInteger(), 96);
    EXPECT_EQ(Head().FieldByName("QTYUnit").AsString(), "台");
    EXPECT_DOUBLE_EQ(Value("RMValueRate"), 0.04);
    EXPECT_EQ(Value("DPRCTValue"), 0.0);
    Enter("UsedMonth", "1");
    EXPECT_EQ(Value("DPRCTValue"), 120.0);
}

// 1000 over rows of 333.33, 333.33 and 333.34 at 10 a month: 3.33 each,
// 9.99 together (the parts are not balanced).
TEST_F(CardModelTest, EquipmentSharesRoundEachRow) {
    Open();
    ASSERT_TRUE(card->AddBill());
    platform::TK8CacheItem& head = *card->GetMasterCacheItem();
    head.FieldByName("OrgnValue").SetAsFloat(1000);
    head.FieldByName("DPRCTValue").SetAsFloat(10);
    for (double v : {333.33, 333.33, 333.34}) {
        ASSERT_TRUE(card->InsertItem(0, -1));
        auto& d = card->GetDetailCtrlColumnSets();
        d.SetIndexSilently(d.RowCount() - 1);
        d.FieldByName("OrgnValue").SetAsFloat(v);
        d.FieldByName("StdName").SetAsString("部件");
    }
    EXPECT_TRUE(card->CaculateEQPMTInfos());
    double sum = 0;
    for (int i = 0; i < head.Count(); ++i) {
        auto& row = head.ItemAs<platform::TK8CacheItem>(i);
        EXPECT_DOUBLE_EQ(row.FieldByName("DPRCTValue").AsFloat(), 3.33);
        EXPECT_EQ(row.FieldByName("CardStateCode").AsInteger(), 1800);
        sum += row.FieldByName("DPRCTValue").AsFloat();
    }
    EXPECT_NEAR(sum, 9.99, 1e-9);
}

TEST_F(CardModelTest, CardWithoutValueLeavesEquipmentRowsAlone) {
    Open();
    ASSERT_TRUE(card->AddBill());
    ASSERT_TRUE(card->InsertItem(0, -1));
    auto& d = card->GetDetailCtrlColumnSets();
    d.SetIndexSilently(0);
    d.FieldByName("OrgnValue").SetAsFloat(50);
    d.FieldByName("DPRCTValue").SetAsFloat(7);
    EXPECT_TRUE(card->CaculateEQPMTInfos());
    EXPECT_EQ(d.FieldByName("DPRCTValue").AsFloat(), 7.0);
}

TEST_F(CardModelTest, CodeUniqueOnlyWithinItsBillTag) {
    Open();
    ASSERT_TRUE(card->AddBill());
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
    EXPECT_FALSE(card->CheckBillCodeOnly("0010000002026000011"));
    EXPECT_TRUE(card->CheckBillCodeOnly("0010000002026999999"));
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID + 1);
    EXPECT_TRUE(card->CheckBillCodeOnly("0010000002026000011"));
    // A code is a value, never SQL.
    EXPECT_TRUE(card->CheckBillCodeOnly("x' or '1'='1"));
}

// A card whose code another card holds is refused inside the save: nothing stays stored.
TEST_F(CardModelTest, DuplicateCodeRefusesTheSave) {
    Open();
    ASSERT_TRUE(card->AddBill());
    FillNewCard(*this, Head());
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
    Head().FieldByName("BillCode").SetAsString("0010000002026000011");
    f.session.User().ExpectHint("资产编号“0010000002026000011”已被其他卡片使用，请修改后再保存。");
    EXPECT_FALSE(card->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), 3);
    Head().FieldByName("BillCode").SetAsString("0010000002026000042");
    EXPECT_TRUE(card->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where StdName = '打印机' and DPRCTValue = 0"), 1);
}

// The card format's required fields as the module's setup ships them: a
// card without a name, a year or a depreciation method is refused at save,
// each empty field named, and nothing is stored; filled, the card saves.
// The code is not required: cards imported from a workbook are coded later.
TEST_F(CardModelTest, ShippedRequiredFieldsRefuseAnIncompleteCard) {
    const platform::TSetupFile shipped = platform::ReadSetupFile(K8_TESTS_DIR "/../../client/setup/assets.setup.json");
    platform::TSetupFile required;
    required.Module = shipped.Module;
    for (const auto& t : shipped.Tables)
        if (platform::SameText(t.Table, "jc_billformatfield")) required.Tables.push_back(t);
    ASSERT_EQ(required.Tables.size(), 1u);
    ASSERT_EQ(f.cardFormat.RwID, 1);  // the shipped card format's ID
    platform::InstallSetupFiles(*f.session.Database(), {&required});
    Open();
    ASSERT_TRUE(card->AddBill());
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
    Head().FieldByName("ZTYear").SetAsInteger(0);
    f.session.User()
        .ExpectMessage("“折旧方法”不能为空。")
        .ExpectMessage("“资产名称”不能为空。")
        .ExpectMessage("“年度”不能为空。");
    EXPECT_FALSE(card->SaveBill());
    f.session.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), 3);
    FillNewCard(*this, Head());
    Head().FieldByName("BillCode").SetAsString("0010000002026000042");
    Head().FieldByName("ZTYear").SetAsInteger(2026);
    EXPECT_TRUE(card->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where BillCode = '0010000002026000042'"), 1);
}

// A new card is booked in the login's year and period (login 2026-03-31),
// and the stored card keeps them: the asset query selects by them.
TEST_F(CardModelTest, NewCardTakesTheLoginYearAndPeriod) {
    Open();
    ASSERT_TRUE(card->AddBill());
    EXPECT_EQ(Head().FieldByName("ZTYear").AsInteger(), 2026);
    EXPECT_EQ(Head().FieldByName("Period").AsInteger(), 3);
    FillNewCard(*this, Head());
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
    Head().FieldByName("BillCode").SetAsString("0010000002026000042");
    ASSERT_TRUE(card->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where BillCode = '0010000002026000042' and ZTYear = 2026 "
                      "and Period = 3"),
              1);
}

// Confirmation against the fake module service: the record as the contract
// gives it, and the head taking the answer.
TEST_F(CardModelTest, ConfirmSendsTheCallAndTakesTheAnswer) {
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData& rec) {
        rec.UserName = "入账员";
        rec.ConfirmDate = platform::EncodeDate(2026, 3, 30);
    });
    Open();
    ASSERT_TRUE(card->FindBill(3));
    card->BillCfg().Data.ConfirmText1 = "确认一";
    f.session.User().ExpectAsk(MsgConfirmAsk, true);
    EXPECT_TRUE(card->DoVlidtd(false));
    auto sent = f.service.SentCalls<TK8ASSERTConfirmSPCData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ModelID, 176);
    EXPECT_EQ(sent[0].BillIDs, (std::vector<int32_t>{3}));
    EXPECT_EQ(sent[0].UserName, "admin");
    // The confirmation date is the login's working date, not the machine's.
    EXPECT_EQ(sent[0].ConfirmDate, platform::EncodeDate(2026, 3, 31));
    EXPECT_FALSE(sent[0].UnConfirm);
    EXPECT_TRUE(sent[0].SingleBill);
    EXPECT_EQ(sent[0].ConfirmText1, "确认一");
    EXPECT_EQ(sent[0].OrgID, 1);
    EXPECT_EQ(sent[0].MasterTableID, int32_t(tbl_GD_AssetCard_H));
    EXPECT_EQ(sent[0].DetailTableID, int32_t(tbl_GD_AssetCard_I));
    EXPECT_EQ(sent[0].AssistTableID, 0);
    EXPECT_TRUE(Head().FieldByName("ConfirmFlag").AsBoolean());
    EXPECT_EQ(Head().FieldByName("Confirmer").AsString(), "入账员");
    EXPECT_EQ(f.session.User().Progresses(),
              (std::vector<std::string>{"开始确认", "开始确认，该操作可能会花费比较长的时间...", "完成确认"}));
    // Already confirmed: nothing more is sent.
    EXPECT_FALSE(card->DoVlidtd(false));
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 1);
}

TEST_F(CardModelTest, ServiceMessageKeepsTheHead) {
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData& rec) { rec.ResultMsg = "本期已结账。"; });
    Open();
    ASSERT_TRUE(card->FindBill(3));
    f.session.User().ExpectAsk(MsgConfirmAsk, true).ExpectHint("本期已结账。");
    EXPECT_FALSE(card->DoVlidtd(false));
    EXPECT_FALSE(Head().FieldByName("ConfirmFlag").AsBoolean());
    EXPECT_EQ(Head().FieldByName("Confirmer").AsString(), "");
    EXPECT_EQ(f.session.User().Progresses().back(), "完成确认");
}

TEST_F(CardModelTest, ConfirmWithoutRightSendsNothing) {
    f.session.Context().GetAthrztnProvider().Deny(CardConfirmResID);
    Open();
    ASSERT_TRUE(card->FindBill(3));
    f.session.User().ExpectHint(MsgNoRightConfirm);
    EXPECT_FALSE(card->DoVlidtd(false));
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 0);
}

// Two people, one card: both read the same stored card; the first change
// wins (a save, or the confirmation the module service writes), and the
// second person's save or confirmation is refused with the message every
// bill gives, the stored card keeping the first change; a refused save
// keeps the second person's edits on screen. The card's row version is its
// column 102 (RwVrsn).
TEST_F(CardModelTest, TwoPeopleOneCardTheFirstChangeWins) {
    // The module service's confirmation, as its stand-in writes it.
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([this](TK8ASSERTConfirmSPCData& rec) {
        for (int32_t id : rec.BillIDs)
            f.session.Database()->Execute("update GD_AssetCard_H set ConfirmFlag = 1, Confirmer = ? where RwID = ?",
                                          {platform::Variant(rec.UserName), platform::Variant(id)});
    });
    using Step = std::function<bool(TASSERTBsnsModel_Card&)>;
    const Step saves = [](TASSERTBsnsModel_Card& m) {
        if (!m.ModBill()) return false;
        m.GetMasterCtrlColumnSets().FieldByName("Place").SetAsString("甲放的");
        return m.SaveBill();
    };
    const Step confirms = [this](TASSERTBsnsModel_Card& m) {
        f.session.User().ExpectAsk(MsgConfirmAsk, true);
        return m.DoVlidtd(false);
    };
    struct Case {
        const char* Name;
        Step First;
        bool SecondSaves;  // else the second person confirms
        const char* Refusal;
        const char* Place;  // the stored card afterwards
        int Confirmed;
    };
    const Case cases[] = {
        {"save/save", saves, true, "单据“{}”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "甲放的", 0},
        {"audit/save", confirms, true, "单据“{}”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "", 1},
        {"save/audit", saves, false, "单据“{}”已被其他用户修改，不能审核；请重新打开单据后再操作。", "甲放的", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string code = "00100000020260001" + std::to_string(++n);
        Open();
        ASSERT_TRUE(card->AddBill());
        FillNewCard(*this, Head());
        Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
        Head().FieldByName("BillCode").SetAsString(code);
        ASSERT_TRUE(card->SaveBill());
        const int32_t id = card->LoadedRowID();
        auto first = assets_models::testkit::OpenModel<TASSERTBsnsModel_Card>(&f.cardFormat);
        auto second = assets_models::testkit::OpenModel<TASSERTBsnsModel_Card>(&f.cardFormat);
        ASSERT_TRUE(first->FindBill(id));
        ASSERT_TRUE(second->FindBill(id));
        if (c.SecondSaves) {
            ASSERT_TRUE(second->ModBill());
            second->GetMasterCtrlColumnSets().FieldByName("Place").SetAsString("乙放的");
        }
        ASSERT_TRUE(c.First(*first));
        f.session.User().Verify();
        const int sentBefore = f.service.CallCount<TK8ASSERTConfirmSPCData>();
        std::string refusal = c.Refusal;
        refusal.replace(refusal.find("{}"), 2, code);
        bool done = false;
        if (c.SecondSaves) {
            try {
                done = second->SaveBill();
                ADD_FAILURE() << "saved over the first change";
            } catch (const platform::EQELException& e) {
                EXPECT_EQ(std::string(e.what()), refusal);
            }
            EXPECT_EQ(second->GetMasterCtrlColumnSets().FieldByName("Place").AsString(), "乙放的");
        } else {
            f.session.User().ExpectAsk(MsgConfirmAsk, true).ExpectMessage(refusal);
            done = second->DoVlidtd(false);
            EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), sentBefore) << "the confirmation was sent";
        }
        f.session.User().Verify();
        EXPECT_FALSE(done);
        EXPECT_EQ(f.Count(fmt::format("select count(*) from GD_AssetCard_H where RwID = {} and coalesce(Place, '') = '{}' "
                                      "and ConfirmFlag = {}",
                                      id, c.Place, c.Confirmed)),
                  1);
        // Read again, the second person's change goes through.
        auto again = assets_models::testkit::OpenModel<TASSERTBsnsModel_Card>(&f.cardFormat);
        ASSERT_TRUE(again->FindBill(id));
        if (c.Confirmed == 0) {
            EXPECT_TRUE(confirms(*again));
        }
    }
}

// Child cards: the user is told their count first; the links go only once
// the service accepted the cancellation.
class ChildCardTest : public CardModelTest {
protected:
    ChildCardTest() {
        auto& db = *f.session.Database();
        // Card 1 holds card 2 as its child.
        db.Execute("update GD_AssetCard_H set IsUsedAsChild = 1 where RwID = 2");
        db.Execute("insert into GD_AssetCard_I (RwID, MstrID, StdName, OrgnValue, ChildCardID) values (1, 1, '子卡片', 0, 2)");
        Open();
        EXPECT_TRUE(card->FindBill(1));
    }
    int64_t Links() { return f.Count("select count(*) from GD_AssetCard_I where ChildCardID is not null"); }
};

TEST_F(ChildCardTest, RefusedByTheServiceKeepsTheLinks) {
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData& rec) { rec.ResultMsg = "已生成凭证。"; });
    f.session.User()
        .ExpectAsk(MsgUnConfirmAsk, true)
        .ExpectAsk("该卡片有1处子卡片关联，取消入账将解除这些关联，是否继续？", true)
        .ExpectHint("已生成凭证。");
    EXPECT_FALSE(card->DoUnVlidtd());
    EXPECT_EQ(Links(), 1);
    EXPECT_EQ(f.Count("select IsUsedAsChild from GD_AssetCard_H where RwID = 2"), 1);
    EXPECT_TRUE(Head().FieldByName("ConfirmFlag").AsBoolean());
}

TEST_F(ChildCardTest, AnsweringNoSendsNothing) {
    f.session.User()
        .ExpectAsk(MsgUnConfirmAsk, true)
        .ExpectAsk("该卡片有1处子卡片关联，取消入账将解除这些关联，是否继续？", false);
    EXPECT_FALSE(card->DoUnVlidtd());
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 0);
    EXPECT_EQ(Links(), 1);
}

TEST_F(ChildCardTest, AcceptedReleasesTheChildren) {
    f.session.User()
        .ExpectAsk(MsgUnConfirmAsk, true)
        .ExpectAsk("该卡片有1处子卡片关联，取消入账将解除这些关联，是否继续？", true);
    EXPECT_TRUE(card->DoUnVlidtd());
    EXPECT_EQ(Links(), 0);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where IsUsedAsChild = 1"), 0);
    EXPECT_FALSE(Head().FieldByName("ConfirmFlag").AsBoolean());
    auto sent = f.service.SentCalls<TK8ASSERTConfirmSPCData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].UnConfirm);
    EXPECT_EQ(sent[0].BillIDs, (std::vector<int32_t>{1}));
}

TEST_F(CardModelTest, UnconfirmOfAnUnconfirmedCardAsksNothing) {
    Open();
    ASSERT_TRUE(card->FindBill(3));
    EXPECT_FALSE(card->DoUnVlidtd());
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 0);
}

// The column names the card screens ask for, with the location.
TEST_F(CardModelTest, ColumnNamesForTheCardScreens) {
    Open();
    struct Case {
        TNotifyType type;
        const char* name;
        TLocationType kind;
    };
    const Case cases[] = {
        {ntGetColNameRwID, "RwID", ltMaster},         {ntGetColNameAssetCode, "BillCode", ltMaster},
        {ntGetColNameBillCode, "BillCode", ltMaster}, {ntGetColNameBillDate, "BillDate", ltMaster},
        {ntGetColNameMstrID, "MstrID", ltDetail},
    };
    for (const Case& c : cases) {
        TK8AssetTabsShowTypeFileter msg;
        msg.Data.ModelID = 176;
        msg.Data.NotifyType = c.type;
        msg.Show.ShowInt1 = int32_t(tbl_GD_AssetCard_H);
        msg.Show.ShowInt2 = int32_t(tbl_GD_AssetCard_I);
        msg.Show.ShowKind = 9;
        bool handled = false;
        card->DoDealFilter(msg, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(msg.Data.Text1, c.name);
        EXPECT_EQ(msg.Show.ShowKind, c.kind);
    }
    // Another model's message is not answered.
    TK8AssetTabsShowTypeFileter other;
    other.Data.ModelID = 177;
    other.Data.NotifyType = ntIsAssetCard;
    bool handled = false;
    card->DoDealFilter(other, handled);
    EXPECT_FALSE(handled);
    other.Data.ModelID = 176;
    card->DoDealFilter(other, handled);
    EXPECT_EQ(other.Data.NotifyType, ntYes);
}

// The card's actions as the card shows them.
TEST_F(CardModelTest, CardActionsShownAndRenamed) {
    Open();
    std::string shown;
    for (const auto& item : card->ActionItems())
        if (item->Visible && item->Style != 3 && item->ActionID >= 9217) shown += std::to_string(item->ActionID) + item->Caption + " ";
    EXPECT_EQ(shown, "9240修改表体 9217入账 9224传出 9220接收 9226变动 9238卡片导出 9223批量 ");
    EXPECT_EQ(card->FindAction(9218)->Caption, "取消入账");
    EXPECT_FALSE(card->FindAction(9218)->Visible);
}

// One key, one action: a key two actions of the card share does only one of
// them, and a person cannot know which.
TEST_F(CardModelTest, NoTwoActionsShareAKey) {
    Open();
    std::map<std::string, std::string> byKey;
    for (const auto& item : card->ActionItems()) {
        if (item->ShortCut.empty()) continue;
        std::string key = platform::UpperCase(item->ShortCut);
        auto [at, fresh] = byKey.emplace(key, item->Caption);
        EXPECT_TRUE(fresh) << key << ": " << at->second << " / " << item->Caption;
    }
    EXPECT_EQ(byKey.count("CTRL+D"), 1u);
}

// A new card is in normal use and depreciates: a card left at 0 would be
// passed over by every depreciation run and shown with no state.
TEST_F(CardModelTest, NewCardIsInUseAndDepreciatesNormally) {
    Open();
    ASSERT_TRUE(card->AddBill());
    EXPECT_EQ(Head().FieldByName("UseState").AsInteger(), 185);
    EXPECT_EQ(Head().FieldByName("DPRCTState").AsInteger(), 182);
    FillNewCard(*this, Head());
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
    Head().FieldByName("BillCode").SetAsString("0010000002026000043");
    ASSERT_TRUE(card->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where BillCode = '0010000002026000043' and UseState = 185 "
                      "and DPRCTState = 182"),
              1);
}

TEST_F(CardModelTest, BrowseFilterLeavesDecreasedCardsOut) {
    Open();
    bool flag = true;
    std::string filter;
    EXPECT_EQ(card->GetBrowseBillFilter("A", flag, filter), "A.UseState<>189 and  A.OrgID in (1,2)");
}

TEST_F(AdminCardTest, SaveDrawsCodeAndSuggestsConfirmation) {
    Open();
    ASSERT_TRUE(card->AddBill());
    FillNewCard(*this, Head());
    Head().FieldByName("BillTag").SetAsInteger(f.cardFormat.RwID);
    Head().FieldByName("StartDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1));
    f.session.User().ExpectHint(MsgSuggestCardConfirm);
    EXPECT_TRUE(card->SaveBill());
    // Unit 001 padded to 6, year 2026, the first serial of the year, check digit:
    // 0+0+1+2+0+2+6+0+0+0+0+1 = 12, |-416 + 12| = 404.
    EXPECT_EQ(Head().FieldByName("BillCode").AsString(), "0010002026000014");
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where BillCode = '0010002026000014'"), 1);
}

}  // namespace

#include "platform/datapack/dpkengine.h"
#include "platform/screens/frames.h"

namespace {

// After 入账 the card goes on in a data package; a failure the client leaves
// in the message is reported and the card stays confirmed.
TEST_F(CardModelTest, ConfirmedCardGoesOnInADataPackage) {
    class TClient : public platform::TQELFilterParticipant {
    public:
        std::string condition;
        int32_t master = 0;
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TClient::On); }
        void On(platform::TQELFilterEvent&, platform::TDataPackFilterAtom& atom) {
            condition = atom.Data.Condition;
            master = atom.Data.MasterTableID;
            atom.Data.ErrorText = "交换中心不可用。";
        }
    } client;
    client.RegisterObjFilter();
    Open();
    ASSERT_TRUE(card->FindBill(3));
    f.session.User().ExpectAsk(MsgConfirmAsk, true).ExpectHint("确定完成！但是，操作中出现如下情况：\r\n交换中心不可用。");
    EXPECT_TRUE(card->DoVlidtd(false));
    EXPECT_EQ(client.condition, " and RwID = 3");
    EXPECT_EQ(client.master, int32_t(tbl_GD_AssetCard_H));
    EXPECT_TRUE(Head().FieldByName("ConfirmFlag").AsBoolean());
}

// A new card from the card tree takes the chosen asset type.
TEST_F(CardModelTest, NewCardTakesTheTypeOfTheCardTab) {
    Open();
    TK8AssetTabsFilter request;
    request.Data.ModelID = 176;
    request.Data.NotifyType = ntNewCard;
    request.Data.TypeID = 5;
    request.Data.TypeCode = "05";
    request.Data.TypeName = "通用设备";
    bool handled = false;
    card->DoEditCard(request, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(request.Data.NotifyType, ntYes);
    EXPECT_EQ(Head().FieldByName("TypeID").AsInteger(), 5);
    EXPECT_EQ(Head().FieldByName("TypeName").AsString(), "通用设备");
    EXPECT_TRUE(Head().FieldByName("IsNewCard").AsBoolean());
    // A message for another model is left alone.
    request.Data.ModelID = 177;
    request.Data.NotifyType = ntNewCard;
    handled = false;
    card->DoEditCard(request, handled);
    EXPECT_FALSE(handled);
}

// The depreciation dialog works on the message's card; after its OK the head shows the values.
class TDeprInfoStandIn : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TDeprInfoStandIn, 0x12630050);
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TDeprInfoStandIn::On);
    }
    void On(platform::TQELFilterEvent& e, TK8DeprInfoFilter& msg) {
        if (e.Mode == 6 && msg.Card) msg.Card->FieldByName("DPRCTValue").SetAsFloat(77);
    }
};
K8_REGISTER_FRAMES(TDeprInfoStandIn);

TEST_F(CardModelTest, DepreciationDialogWritesTheCard) {
    Open();
    ASSERT_TRUE(card->FindBill(3));
    f.session.User().ExpectModalFrame(0x12630050, [](platform::TQELClientBaseFrame& frame) { frame.SetModalResult(1); });
    ASSERT_TRUE(card->ExecuteAction(aaDeprInfo));
    EXPECT_EQ(Value("DPRCTValue"), 77.0);
}

}  // namespace

#include "platform/billdesign/billview.h"

namespace test_CardModel {

namespace {

// 变动: with right 8736 the client is asked for a new change bill (type 177, value 135).
TEST_F(CardModelTest, ChangeActionAsksForAChangeBill) {
    class TClient : public platform::TQELFilterParticipant {
    public:
        int asked = 0;
        int32_t type = 0, value = 0;
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TClient::On); }
        void On(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
            if (e.Mode != 0) return;
            ++asked;
            type = atom.Data.BillType;
            value = atom.Data.Value;
        }
    } client;
    client.RegisterObjFilter();
    Open();
    ASSERT_TRUE(card->FindBill(2));
    f.session.Context().GetAthrztnProvider().Deny(CardChangeResID);
    f.session.User().ExpectHint(MsgNoRightConfirm);
    ASSERT_TRUE(card->ExecuteAction(aaCardChange));
    EXPECT_EQ(client.asked, 0);
    f.session.Context().GetAthrztnProvider().Allow(CardChangeResID);
    ASSERT_TRUE(card->ExecuteAction(aaCardChange));
    EXPECT_EQ(client.asked, 1);
    EXPECT_EQ(client.type, 177);
    EXPECT_EQ(client.value, 135);
}

}  // namespace

namespace {

// Edit modes: modify contract leaves the code read-only; approval start
// without change items of the disposal tables leaves every column read-only.
TEST_F(CardModelTest, EditModes) {
    Open();
    ASSERT_TRUE(card->FindBill(2));
    for (int k = 0; k < Head().Count(); ++k) Head().Items(k).SetOptions(Head().Items(k).Options() | 0x81);
    ASSERT_TRUE(card->ExecuteAction(aaModifyContract));
    EXPECT_EQ(card->GetBillState(), 2);
    EXPECT_TRUE(Head().FindColumnSet("BillCode")->ReadOnly());
    EXPECT_FALSE(Head().FindColumnSet("StdName")->ReadOnly());
    EXPECT_EQ(Head().FindColumnSet("StdName")->Options() & 0x80, 0u);

    card->CloseBill(true);
    ASSERT_TRUE(card->FindBill(3));
    card->BillCfg().Data.CHGItems = {{card_StdName, "StdName", "名称", 70662}};
    ASSERT_TRUE(card->ExecuteAction(aaApprovalStart));
    int editable = 0;
    for (int k = 0; k < Head().Count(); ++k) editable += Head().Items(k).ReadOnly() ? 0 : 1;
    EXPECT_EQ(editable, 0);
    card->BillCfg().Data.CHGItems = {{card_StdName, "StdName", "名称", 70688}};
    card->CloseBill(true);
    ASSERT_TRUE(card->FindBill(3));
    ASSERT_TRUE(card->ExecuteAction(aaApprovalStart));
    EXPECT_FALSE(Head().FindColumnSet("StdName")->ReadOnly());
    EXPECT_TRUE(Head().FindColumnSet("BillCode")->ReadOnly());
}

}  // namespace

namespace {

TEST_F(CardModelTest, UnconfirmOfAnotherUnitsCardIsRefusedFirst) {
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set OrgID = 2 where RwID = 2");
    Open();
    ASSERT_TRUE(card->FindBill(2));
    f.session.User().ExpectHint(MsgNoRight);
    EXPECT_FALSE(card->DoUnVlidtd());
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 0);
    EXPECT_TRUE(Head().FieldByName("ConfirmFlag").AsBoolean());
}

}  // namespace

}  // namespace test_CardModel
