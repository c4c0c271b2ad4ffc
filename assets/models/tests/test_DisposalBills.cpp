// Disposal application and its script wrapper, the application for
// operating use, the lending contract, the execution bills; the income
// bills, the basic-function model and the other-type cards; the batch change.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "platform/scriptpack/objectwrapper.h"

namespace test_DisposalBills {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

using IDs = std::vector<std::string>;

// Opens bill models on a prepared session, drives them by their card selection, save, approval and
// source-bill calls, and compares the resulting rows, head fields and actions. The fixture loads
// the card data first, then OpenNew gives each test a model with a bill already added. Card
// selections run through the client, which keeps the messages sent, so a test can check both the
// condition asked for and the cards that arrived. The derived fixtures add a saved bill format, a
// table of change items or other settings before their models open.
class DisposalBillsTest : public ::testing::Test {
protected:
    explicit DisposalBillsTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        // Gives the three cards distinct combinations: card 1 has 1850 and 185, card 2 has 1851
        // and 185, card 3 has 1851 and 189. A condition on both columns therefore singles out one
        // card, which the selection tests rely on.
        f.session.Database()->Execute(
            "update GD_AssetCard_H set AssertAttrID = case RwID when 1 then 1850 else 1851 end, "
            "UseState = case RwID when 3 then 189 else 185 end, StartDate = '2025-06-01 00:00:00', "
            "DeptID = 2, DeptCode = '02', DeptName = '财务处'");
    }
    template <class T>
    std::unique_ptr<T> OpenNew(const platform::TBillFormat* format = nullptr) {
        auto m = OpenModel<T>(format);
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. A
        // failed AddBill is recorded and the model is still returned.
        EXPECT_TRUE(m->AddBill());
        return m;
    }
    // Declared before client, so it is built first and destroyed last. The constructor body can
    // already use its session.
    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
};

// One action id serves several procedures and only its caption tells them apart: aaConfirm reads
// 审批, 终止 or 确认 depending on the model. That is why the actions are looked up by id.
TEST_F(DisposalBillsTest, ActionsOfTheProcedures) {
    auto czsb = OpenNew<TASSERTBsnsModel_CZSB>();
    EXPECT_EQ(czsb->FindAction(aaConfirm)->Caption, "审批");
    EXPECT_EQ(czsb->FindAction(aaUnConfirm)->Caption, "反审批");
    EXPECT_TRUE(czsb->FindAction(aaUnConfirm)->Visible);
    EXPECT_TRUE(czsb->FindAction(aaApprovalStart)->Visible);
    EXPECT_FALSE(czsb->FindAction(aaCard)->Visible);
    auto contract = OpenNew<TASSERTBsnsModel_ContractForLend>();
    EXPECT_EQ(contract->FindAction(aaConfirm)->Caption, "终止");
    EXPECT_FALSE(contract->FindAction(aaUnConfirm)->Visible);
    auto execute = OpenNew<TASSERTBsnsModel_FZJExecute>();
    EXPECT_EQ(execute->FindAction(aaConfirm)->Caption, "确认");
    EXPECT_FALSE(execute->FindAction(aaCard)->Visible);
}

TEST_F(DisposalBillsTest, SelectionConditions) {
    auto application = OpenNew<TASSERTBsnsModel_FZJSB>();
    application->FetchCards(false, " and RwID = 1", false);
    // rfind with position 0 finds the text only at the very start, so this is a prefix test that
    // leaves the rest of the condition open.
    EXPECT_EQ(client.LastCond().rfind(" and UseState=185 and AssertAttrID=1851", 0), 0u);
    EXPECT_FALSE(client.Sent.back().Flag1);
    EXPECT_FALSE(client.Sent.back().Flag2);
    // The condition passed in asked for card 1, yet card 2 arrives: the model's own condition
    // decides, and only card 2 has both 185 and 1851.
    EXPECT_EQ(Column(*application, "CardID"), IDs({"2"}));
    EXPECT_EQ(Column(*application, "DeptName"), IDs({"财务处"}));
    EXPECT_EQ(Column(*application, "AddDate")[0].substr(0, 10), "2025-06-01");
    application->FetchCards(false, "", false);
    EXPECT_EQ(client.LastCond().rfind(" and (not (RwID in (2))) and UseState=185 and AssertAttrID=1851", 0), 0u);
    // Card 2 was the only match and is now excluded by the row already on the bill, so the second
    // selection adds nothing.
    EXPECT_EQ(Column(*application, "CardID"), IDs({"2"}));

    auto contract = OpenNew<TASSERTBsnsModel_ContractForLend>();
    contract->FetchCards(false, " and RwID = 2", false);
    contract->FetchCards(false, "", false);
    EXPECT_EQ(client.LastCond().rfind(" and AssertAttrID=1850 and UseState=185", 0), 0u);
    // The contract's condition has no exclusion list, so the second selection brings card 1 again
    // and the bill holds it twice.
    EXPECT_EQ(Column(*contract, "CardID"), IDs({"1", "1"}));
    EXPECT_EQ(Column(*contract, "DPRCTTotalText")[0], "0");
}

// Approve (审批) needs the approval number; scripts learn whether the bill
// was approved or unapproved.
TEST_F(DisposalBillsTest, ApprovalAndTheScriptWrapper) {
    // The empty handler answers the approval call without changing the message. The call count
    // further down then shows whether the service was reached.
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData&) {});
    auto m = OpenNew<TASSERTBsnsModel_CZSB>();
    m->FetchCards(false, " and RwID = 2", false);
    ASSERT_TRUE(m->SaveBill());
    // The actions are refreshed after the save and again after each change of state, before the
    // next script call. Keep this order when adding a step.
    m->UpdateActions();
    TK8ASSERT_CZSBObjWrapper w;
    platform::Variant r;
    // The question is answered yes, so the refusal that follows comes from the empty PFWH and not
    // from the user. The service count of 0 shows that the bill is turned back before the call is
    // sent.
    f.session.User().ExpectAsk(MsgConfirmAsk, true).ExpectHint(MsgNoApprovalNumber);
    w.CallMethod(m.get(), typeid(TASSERTBsnsModel_CZSB), "CONFIRM", {}, r);
    // Null and false mean different things here: Null is the answer to an unknown method name,
    // false to a known method that did not go through.
    ASSERT_FALSE(r.IsNull());
    EXPECT_FALSE(r.AsBoolean());
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 0);

    m->GetMasterCtrlColumnSets().FieldByName("PFWH").SetAsString("财资〔2026〕12号");
    f.session.User().ExpectAsk(MsgConfirmAsk, true);
    w.CallMethod(m.get(), typeid(TASSERTBsnsModel_CZSB), "CONFIRM", {}, r);
    EXPECT_TRUE(r.AsBoolean());
    m->UpdateActions();
    f.session.User().ExpectAsk(MsgUnConfirmAsk, true);
    w.CallMethod(m.get(), typeid(TASSERTBsnsModel_CZSB), "UNCONFIRM", {}, r);
    EXPECT_TRUE(r.AsBoolean());
    m->UpdateActions();
    // The bill is already unapproved, so the repeated call answers false, and no question is
    // queued for it.
    w.CallMethod(m.get(), typeid(TASSERTBsnsModel_CZSB), "UNCONFIRM", {}, r);
    EXPECT_FALSE(r.AsBoolean());

    // Names are compared exactly; other names answer Null; another class is left alone.
    r = platform::Variant(7);
    w.CallMethod(m.get(), typeid(TASSERTBsnsModel_CZSB), "Confirm", {}, r);
    EXPECT_TRUE(r.IsNull());
    // The previous call turned r into Null, so 7 is put back. A result that still reads 7 shows
    // the wrapper wrote nothing, which a Null could not show.
    r = platform::Variant(7);
    auto card = OpenModel<TASSERTBsnsModel_Card>(&f.cardFormat);
    w.CallMethod(card.get(), typeid(TASSERTBsnsModel_Card), "CONFIRM", {}, r);
    EXPECT_EQ(r.AsInteger(), 7);
    // The operating-use application is a disposal application to scripts too.
    auto application = OpenNew<TASSERTBsnsModel_FZJSB>();
    // r still holds 7 from the card call. Null afterwards means the wrapper accepted this class
    // and merely did not know the name PRINT.
    w.CallMethod(application.get(), typeid(TASSERTBsnsModel_FZJSB), "PRINT", {}, r);
    EXPECT_TRUE(r.IsNull());
    EXPECT_NE(platform::scriptpack::ObjectWrappers().Find(typeid(TASSERTBsnsModel_CZSB)), nullptr);
}

// The income head comes from the first source bill.
TEST_F(DisposalBillsTest, IncomeHeadFromTheFirstBill) {
    // Both income models run through the same steps, each on a fresh bill. The trace tells which
    // one failed.
    for (bool useIncome : {true, false}) {
        SCOPED_TRACE(useIncome);
        std::unique_ptr<TASSERTBsnsModel_Income> m;
        if (useIncome) m = OpenNew<TASSERTBsnsModel_FZJIncome>();
        else m = OpenNew<TASSERTBsnsModel_DisposeIncome>();
        auto& cfg = m->BillCfg().Data;
        cfg.SrcTableID = tbl_GD_AssetWX;
        // Each item reads target table, target column, source table, source column. Here column
        // 33, SrcBillCode, takes the source's column 6, BillCode, and column 34, IncomeValue,
        // takes column 41, OrgnValue. The mapping has to be in place before BillsSelected copies
        // the values.
        cfg.Items = {{tbl_GD_AssetIncome, 33, tbl_GD_AssetWX, 6}, {tbl_GD_AssetIncome, 34, tbl_GD_AssetWX, 41}};
        m->BillsSelecting();
        // Both models were given the same SrcTableID but ask for different tables, so the filter's
        // table depends on the model.
        EXPECT_EQ(m->BillsFilter().Data.TableID, int32_t(useIncome ? 70693 : 70695));
        for (auto [code, value] : {std::pair{"S1", 100.0}, std::pair{"S2", 200.0}}) {
            auto row = platform::TableLabelByID(tbl_GD_AssetWX).CreateEmptyCacheItem();
            row->FieldByName("BillCode").SetAsString(code);
            row->FieldByName("OrgnValue").SetAsFloat(value);
            // release gives up the row so that it can be passed on as its base type. The filter
            // owns it from here and row is null.
            m->BillsFilter().Add(std::unique_ptr<platform::TQELBase>(row.release()));
        }
        m->BillsSelected();
        auto& head = m->GetMasterCtrlColumnSets();
        EXPECT_EQ(head.FieldByName("SrcBillCode").AsString(), "S1");
        // With source bills of 100 and 200 the head shows 100: neither the last value nor the sum
        // of 300.
        EXPECT_EQ(head.FieldByName("IncomeValue").AsFloat(), 100);
        EXPECT_FALSE(m->FindAction(aaCard)->Visible);
    }
}

// Gives the base model a bill format of its own, with tbl_GD_AssetFZJ as head and
// tbl_GD_AssetContract_I as rows. The format is saved in the constructor, before a test opens a
// model with it.
class BaseModelTest : public DisposalBillsTest {
protected:
    BaseModelTest() {
        format.StdCode = "B1";
        format.BillName = "出租出借登记";
        format.ModelClassID = TASSERTBsnsModel_Base::K8ClassID;
        format.ModelID = 1864;
        format.MasterTableID = tbl_GD_AssetFZJ;
        format.DetialTableID = tbl_GD_AssetContract_I;
        format.TableRelation = 1;
        platform::SaveBillFormat(format);
    }
    platform::TBillFormat format;
};

TEST_F(BaseModelTest, ReferencedIDsAndConditions) {
    auto m = OpenNew<TASSERTBsnsModel_Base>(&format);
    m->GetMasterCtrlColumnSets().FieldByName("CardID").SetAsInteger(2);
    // The head already names card 2. Together with rows 2, 0 and 3 this covers a duplicate and an
    // empty reference in one list.
    for (int id : {2, 0, 3}) {
        ASSERT_TRUE(m->InsertItem(0, -1, 1));
        m->BillDataObj().DetailItem(m->BillDataObj().DetailCount() - 1).FieldByName("CardID").SetAsInteger(id);
    }
    // Row 1 is made current so that the check after GetRefRwIDs can show that reading all rows
    // does not move the current row.
    m->GetDetailCtrlColumnSets().SetIndexSilently(1);
    // The head's id comes first, then the rows in order. The zero is dropped and the duplicate 2
    // is kept.
    EXPECT_EQ(m->GetRefRwIDs("CardID"), "2,2,3");
    EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);
    EXPECT_EQ(m->GetRefRwIDs("RefRwID"), "");
    EXPECT_NE(TASSERTBsnsModel_Base::FindColumnByName(m->GetMasterCtrlColumnSets().TableLabel(), "CardID"), nullptr);
    EXPECT_EQ(TASSERTBsnsModel_Base::FindColumnByName(m->GetMasterCtrlColumnSets().TableLabel(), "cardid"), nullptr);
    std::string cond;
    m->AddComfirFlagTailSql(cond);
    // An empty condition gets the text without a leading space, while a filled one gets a space in
    // between. Both end in a space.
    EXPECT_EQ(cond, "and ConfirmFlag = 1 ");
    cond = " and OrgID = 1";
    m->AddComfirFlagTailSql(cond);
    EXPECT_EQ(cond, " and OrgID = 1 and ConfirmFlag = 1 ");
    m->FetchCards(false, " and RwID = 9", false);
    // The exclusion list is the one GetRefRwIDs gave for CardID, with the duplicate still in it.
    EXPECT_EQ(client.LastCond().rfind(" and (not (RwID in (2,2,3)))", 0), 0u);
    EXPECT_FALSE(client.Sent.back().Flag0);
    EXPECT_TRUE(client.Sent.back().Flag1);
    EXPECT_FALSE(client.Sent.back().Flag2);
}

TEST_F(BaseModelTest, OtherCardsWithoutCodeOutsideTheFinanceMinistry) {
    platform::TBillFormat cards = f.cardFormat;
    // The copy carries the id of the fixture's card format. Clearing it keeps the new format from
    // being saved under that id.
    cards.RwID = 0;
    cards.StdCode = "09";
    cards.ModelClassID = TASSERTOtherCardModel::K8ClassID;
    cards.ModelID = 1875;
    platform::SaveBillFormat(cards);
    auto m = OpenNew<TASSERTOtherCardModel>(&cards);
    m->GetMasterCtrlColumnSets().FieldByName("StdName").SetAsString("图书");
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("BillCode").AsString(), "");
    EXPECT_EQ(m->CodeInfo().PrefixLen, 9);
    EXPECT_EQ(m->CodeInfo().MiddleLen, 0);
    EXPECT_EQ(m->CodeInfo().SerialLen, 9);
}

// ---- batch change ----------------------------------------------------------------------------------

class BatchChangeTest : public DisposalBillsTest {
protected:
    BatchChangeTest() {
        // Each item names a card column by CHGColID: 53 is an amount, 33 a department reference, 8
        // a text, and 999 is a column the card table lacks. The tests choose them by RwID.
        f.session.Database()->Execute(
            "insert into JC_AssetCHGItm (RwID, StdCode, StdName, StartFlag, CHGColID, ColDataType, CHGTableID) values "
            "(1, 'OrgnValue', '资产原值', 1, 53, 7, 70662), (2, 'DeptID', '部门', 1, 33, 4, 70662), "
            "(3, 'StdName', '资产名称', 1, 8, 10, 70662), (4, 'Nope', '不存在', 1, 999, 10, 70662)");
        m = OpenNew<TASSERTBsnsModel_MultiCHG>();
    }
    platform::TK8CtrlColumnSets& Head() { return m->GetMasterCtrlColumnSets(); }
    // The id is entered through the column set, as typed text, because the choice must also
    // reshape the other head columns. The tests check columns 42 and 53 afterwards.
    void ChooseItem(const char* id) { ASSERT_TRUE(Head().FindColumnSet(int16_t(34))->SetValueText(id)); }
    std::unique_ptr<TASSERTBsnsModel_MultiCHG> m;
};

TEST_F(BatchChangeTest, AmountItem) {
    ChooseItem("1");
    EXPECT_FALSE(Head().FindColumnSet(int16_t(53))->ReadOnly());
    EXPECT_TRUE(m->FormatsRegistered());
    auto* after = Head().FindColumnSet(int16_t(42));
    EXPECT_NE(after->Options() & 0x20, 0u);
    // The separator is stripped for storage, giving 1234.5, and put back for display with two
    // decimals, giving 1,234.50. AfterValueID and AfterCode take the stored form.
    ASSERT_TRUE(after->SetValueText("1,234.5"));
    EXPECT_EQ(Head().FieldByName("AfterValue").AsString(), "1234.5");
    EXPECT_EQ(after->DisplayText(), "1,234.50");
    EXPECT_EQ(Head().FieldByName("AfterValueID").AsString(), "1234.5");
    EXPECT_EQ(Head().FieldByName("AfterCode").AsString(), "1234.5");
}

TEST_F(BatchChangeTest, ReferenceItem) {
    ChooseItem("2");
    EXPECT_TRUE(Head().FindColumnSet(int16_t(53))->ReadOnly());
    EXPECT_FALSE(m->FormatsRegistered());
    auto* after = Head().FindColumnSet(int16_t(42));
    EXPECT_EQ(after->RefTableID(), tbl_JC_BM);
    EXPECT_EQ(after->RefColumnID(), 8);
    platform::TK8CacheItem* dept = f.session.Context().LookUpBaseData(tbl_JC_BM, 1, platform::Variant(2));
    ASSERT_NE(dept, nullptr);
    // The callback stands in for the user's choice and accepts the offered rows. The department
    // then spreads over three fields: id 2, code 02 and the name.
    ASSERT_TRUE(Head().QueryRefData(*after, {dept}, [](const std::vector<platform::TK8CacheItem*>& r) { return r; }));
    EXPECT_EQ(Head().FieldByName("AfterValueID").AsString(), "2");
    EXPECT_EQ(Head().FieldByName("AfterCode").AsString(), "02");
    EXPECT_EQ(Head().FieldByName("AfterValue").AsString(), "财务处");
}

TEST_F(BatchChangeTest, TextAndMissingItems) {
    ChooseItem("3");
    EXPECT_TRUE(Head().FindColumnSet(int16_t(53))->ReadOnly());
    EXPECT_FALSE(m->FormatsRegistered());
    ASSERT_TRUE(Head().FindColumnSet(int16_t(42))->SetValueText("新名称"));
    EXPECT_EQ(Head().FieldByName("AfterValueID").AsString(), "新名称");
    EXPECT_EQ(Head().FieldByName("AfterCode").AsString(), "新名称");
    // A column the card table lacks leaves the columns as they are, values cleared.
    ChooseItem("4");
    EXPECT_TRUE(Head().FindColumnSet(int16_t(53))->ReadOnly());
    EXPECT_EQ(Head().FieldByName("AfterValue").AsString(), "");
    EXPECT_EQ(Head().FindColumnSet(int16_t(42))->RefTableID(), 0u);
}

TEST_F(BatchChangeTest, CardsOfTheRows) {
    ASSERT_TRUE(m->InsertItem(0, -1, 1));  // an empty row
    client.Choose = [](platform::TK8CacheItem& c) { return c.FieldByName("RwID").AsInteger() == 2; };
    m->FetchCards(false, " and RwID > 0", false);
    EXPECT_TRUE(client.Sent.back().Flag0);
    // The empty row has no card id, so no exclusion is written at all. An empty list would not be
    // valid SQL.
    EXPECT_EQ(client.LastCond().find(" and not (RwID in"), std::string::npos);
    // The chosen card fills the empty row instead of following it, so one row remains.
    EXPECT_EQ(Column(*m, "CardID"), IDs({"2"}));
    EXPECT_EQ(Numbers(*m, "OrgnValue"), std::vector<double>({60000}));
    // Without a chooser the client takes every card offered. Card 2 is excluded, so 1 and 3 are
    // appended behind it.
    client.Choose = nullptr;
    m->FetchCards(false, " and RwID > 0", false);
    EXPECT_EQ(client.LastCond().rfind(" and not (RwID in (2))", 0), 0u);
    EXPECT_EQ(Column(*m, "CardID"), IDs({"2", "1", "3"}));
}

}  // namespace

namespace {

class OtherCardKVDTest : public DisposalBillsTest {
protected:
    // The settings must go through the base constructor, since f is built from them there.
    OtherCardKVDTest() : DisposalBillsTest({{"AppVer_ZCGL_KVD", "1"}, {"VerCfgIsXZSY", "1"}}) {}
};

// In the finance-ministry edition a card of another type without a code is
// numbered on save: unit part and sequence, no year.
TEST_F(OtherCardKVDTest, NumberedOnSave) {
    platform::TBillFormat cards = f.cardFormat;
    cards.RwID = 0;
    cards.StdCode = "09";
    cards.ModelClassID = TASSERTOtherCardModel::K8ClassID;
    cards.ModelID = 1875;
    platform::SaveBillFormat(cards);
    auto m = OpenNew<TASSERTOtherCardModel>(&cards);
    m->GetMasterCtrlColumnSets().FieldByName("StdName").SetAsString("图书");
    // Queued before the save because the hint appears while SaveBill runs.
    f.session.User().ExpectHint(MsgSuggestConfirm);
    ASSERT_TRUE(m->SaveBill());
    const std::string code = m->GetMasterCtrlColumnSets().FieldByName("BillCode").AsString();
    // 18 is the unit part of 9 plus the sequence of 9, the lengths CodeInfo reports for this
    // model.
    ASSERT_GE(code.size(), 18u);
    EXPECT_EQ(code.find("2026"), std::string::npos);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where BillCode = '" + code + "'"), 1);
}

TEST_F(BaseModelTest, ConfigurationMapsFromEveryTable) {
    auto m = OpenNew<TASSERTBsnsModel_Base>(&format);
    platform::TK8BillCfgFilter msg;
    m->BeforePostBillCfgFilter(msg);
    // Compared with the registry's size and not a fixed number, so a newly registered table does
    // not break the test.
    EXPECT_EQ(msg.DetailLabels.size(), platform::RegisteredTables().size());
    EXPECT_NE(msg.TableLabelByID(tbl_GD_AssetIncome), nullptr);
    // 单据 follows the configuration's switch after the card-selection text.
    platform::TActionCollectionItem* bills = m->FindAction(aaSelBill);
    m->BillCfg().Data.CardSelFlag = true;
    // The switch alone does not change the button. AfterActionDefined has to run again after each
    // change, and both directions are tried.
    m->AfterActionDefined(*bills);
    EXPECT_TRUE(bills->Visible);
    m->BillCfg().Data.CardSelFlag = false;
    m->AfterActionDefined(*bills);
    EXPECT_FALSE(bills->Visible);
}

TEST_F(DisposalBillsTest, IncomeOffersSourceBillsAsConfigured) {
    auto m = OpenNew<TASSERTBsnsModel_DisposeIncome>();
    platform::TK8BillCfgFilter msg;
    // Starts from 0 so that the 1 found afterwards must have been written by
    // BeforePostBillCfgFilter.
    m->BillCfg().Data.SelMode = 0;
    m->BeforePostBillCfgFilter(msg);
    EXPECT_EQ(m->BillCfg().Data.SelMode, 1);
    EXPECT_FALSE(m->FindAction(aaCard)->Visible);
    EXPECT_EQ(m->FindAction(aaSelBill)->Visible, m->BillCfg().Data.ShowCard);
}

}  // namespace

}  // namespace test_DisposalBills
