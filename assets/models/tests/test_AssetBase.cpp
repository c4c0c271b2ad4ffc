// The asset bill model base on the shared asset fixture: the action table
// and its enabling per bill state, blank rows, deletion records, the
// approval check of the finance-ministry edition, batch copy, the formula
// function, the script wrapper, count-sheet codes and the conditions.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/scriptpack/objectwrapper.h"
#include "platform/testing/tempdir.h"

using namespace assets_models;
using namespace assets_jobs;

namespace {

// A decrease bill (head with ConfirmFlag, details) and a bill whose head
// has no ConfirmFlag, on the asset model base.
class TDecBaseModel : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TDecBaseModel, 0x7E6A0311, 9311);
};
class TNoFlagModel : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TNoFlagModel, 0x7E6A0312, 9312);
};

}  // namespace

K8_REGISTER_BILLMODELS(TDecBaseModel, TNoFlagModel);

namespace {

class AssetBaseTest : public ::testing::Test {
protected:
    explicit AssetBaseTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        dec.StdCode = "01";
        dec.BillName = "资产减少单";
        dec.ModelID = TDecBaseModel::K8ModelID;
        dec.MasterTableID = tbl_GD_AssetDec_H;
        dec.DetialTableID = tbl_GD_AssetDec_I;
        dec.TableRelation = 1;
        platform::SaveBillFormat(dec);
        noFlag.StdCode = "02";
        noFlag.BillName = "分类";
        noFlag.ModelID = TNoFlagModel::K8ModelID;
        noFlag.MasterTableID = tbl_JC_AssetCatalog;
        platform::SaveBillFormat(noFlag);
    }
    std::unique_ptr<TASSERTBusinessModel> Open(uint32_t classID, const platform::TBillFormat& format) {
        auto m = platform::CreateBillModel(classID, nullptr, &format);
        return std::unique_ptr<TASSERTBusinessModel>(static_cast<TASSERTBusinessModel*>(m.release()));
    }

    assets_jobs::testkit::TAssetFixture f;
    platform::TBillFormat dec, noFlag;
};

// The action table in its order of definition: ID, and "-" for the hidden.
std::string ActionTable(TASSERTBusinessModel& m) {
    std::string out;
    for (const auto& item : m.ActionItems()) {
        if (item->Style == 3) out += "| ";
        else out += (item->Visible ? "" : "-") + std::to_string(item->ActionID) + " ";
    }
    return out;
}

TEST_F(AssetBaseTest, ActionTableInDefinitionOrder) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    // The configuration of a new bill type shows 卡片 (9219).
    EXPECT_EQ(ActionTable(*m),
              "1025 1054 1026 -9230 -9227 -9240 1028 1027 1050 -9228 9217 -9218 9219 -9229 9224 9220 -9225 -9222 "
              "-9226 -9238 -9233 -9234 -9239 -9235 -9236 -9237 | -9223 1029 1052 | 1035 1037 | 1038 1039 1040 1041 1042 "
              "1043 -1051 -9221 | 1044 ");
    auto* confirm = m->FindAction(aaConfirm);
    EXPECT_EQ(confirm->Caption, "确认");
    EXPECT_EQ(confirm->ShortCut, "Ctrl+Q");
    EXPECT_EQ(confirm->ImageIndex, 44);
    // A line is added by its caption, as on the other modules' bills.
    EXPECT_EQ(m->FindAction(platform::baAddRow)->Caption, "增行");
    // Without detail tables there is no 增行, no 删行 and no separator after them.
    auto n = Open(TNoFlagModel::K8ClassID, noFlag);
    EXPECT_EQ(n->FindAction(platform::baDeleteRow), nullptr);
    EXPECT_EQ(n->FindAction(platform::baAddRow), nullptr);
}

// Enabled actions per bill state: E enabled, . disabled.
std::string Enabled(TASSERTBusinessModel& m) {
    m.UpdateActions();
    std::string out;
    for (int id : {aaModifyContract, aaModifyDetail, aaApprovalStart, aaConfirm, aaUnConfirm, aaCard, aaCheckImport,
                   aaCardChange, aaAuditExport, aaMultiCopy, aaBillCfg})
        out += m.FindAction(id)->Enabled ? 'E' : '.';
    return out;
}

TEST_F(AssetBaseTest, EnablingPerBillStateWithAndWithoutConfirmFlag) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    std::vector<std::string> got;
    ASSERT_TRUE(m->AddBill());
    got.push_back("new " + Enabled(*m));
    ASSERT_TRUE(m->SaveBill());
    got.push_back("stored " + Enabled(*m));
    f.session.Context().ExecuteSQL("update GD_AssetDec_H set ConfirmFlag = 1");
    ASSERT_TRUE(m->FindBill(m->GetMasterCtrlColumnSets().FieldByName("RwID").AsInteger()));
    got.push_back("confirmed " + Enabled(*m));
    EXPECT_EQ(got, (std::vector<std::string>{"new .....EE...E", "stored ..EE....EEE", "confirmed EE..E..E..E"}));
    // The rules leave the state alone without the column (批量 is disabled).
    auto n = Open(TNoFlagModel::K8ClassID, noFlag);
    for (const auto& item : n->ActionItems()) item->Enabled = true;
    n->UpdateActions();
    EXPECT_TRUE(n->FindAction(aaConfirm)->Enabled);
    EXPECT_TRUE(n->FindAction(aaUnConfirm)->Enabled);
    EXPECT_FALSE(n->FindAction(aaMultiCopy)->Enabled);
}

TEST_F(AssetBaseTest, BillWithoutConfirmFlagIsNeverModifiedOrDeleted) {
    auto n = Open(TNoFlagModel::K8ClassID, noFlag);
    f.session.User().ExpectHint(MsgConfirmedNoModify).ExpectHint(MsgConfirmedNoDelete);
    EXPECT_FALSE(n->BillCanModify());
    EXPECT_FALSE(n->BillCanDelete());
}

// A row with a shown non-blank cell stays; one whose only values sit in
// hidden columns goes.
TEST_F(AssetBaseTest, BlankRowsByShownCells) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    ASSERT_TRUE(m->AddBill());
    auto& d = m->GetDetailCtrlColumnSets();
    for (const char* hidden : {"RwID", "MstrID"})
        d.FindColumnSet(hidden)->SetOptions(d.FindColumnSet(hidden)->Options() | platform::ccoHidden);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m->InsertItem(0, -1));
    d.SetIndexSilently(0);
    d.FieldByName("MstrID").SetAsInteger(7);  // a value in a hidden column only
    d.SetIndexSilently(1);
    d.FieldByName("CardID").SetAsInteger(8);
    m->DeleteBlankRows();
    ASSERT_EQ(d.RowCount(), 1);
    d.SetIndexSilently(0);
    EXPECT_EQ(d.FieldByName("CardID").AsInteger(), 8);
}

// Deleting a stored bill records it with the module service and tells the card screens.
TEST_F(AssetBaseTest, DeletionIsRecorded) {
    auto card = Open(TASSERTBsnsModel_Card::K8ClassID, f.cardFormat);
    ASSERT_TRUE(card->FindBill(3));
    EXPECT_TRUE(card->DelBill());
    auto sent = f.service.SentCalls<TBillDelRecData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(platform::GUIDToString(sent[0].RowGUID), "{00000000-0000-0000-0000-000000000103}");
    EXPECT_EQ(sent[0].ModelID, f.cardFormat.RwID);
    EXPECT_EQ(sent[0].RowIntValue, 1);
    EXPECT_EQ(sent[0].TableID, int32_t(tbl_GD_AssetCard_H));
    EXPECT_EQ(sent[0].ActType, brtDel);
    EXPECT_TRUE(sent[0].DelFlag);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where RwID = 3"), 0);
}

// The finance-ministry edition: a bill in an approval flow is not modified.
class KvdBaseTest : public AssetBaseTest {
protected:
    KvdBaseTest() : AssetBaseTest({{"AppVer_ZCGL_KVD", "1"}}) {}
};

TEST_F(KvdBaseTest, ApprovalRowsBlockModifyAndDelete) {
    auto card = Open(TASSERTBsnsModel_Card::K8ClassID, f.cardFormat);
    ASSERT_TRUE(card->FindBill(3));
    f.session.Context().ExecuteSQL(
        "insert into GD_BillAudit_H (RwID, Ident, BillGUID, AuditState) values (1, 'A1', "
        "'{00000000-0000-0000-0000-000000000103}', 4)");
    f.session.User().ExpectHint(MsgAuditedNoModify);
    EXPECT_FALSE(card->BillCanModify());
    // State 4 does not block deleting.
    EXPECT_TRUE(card->BillCanDelete());
    f.session.Context().ExecuteSQL("update GD_BillAudit_H set AuditState = 3");
    f.session.User().ExpectHint(MsgAuditedNoDelete);
    EXPECT_FALSE(card->BillCanDelete());
    f.session.User().ExpectHint(MsgAlreadySubmitted);
    f.session.Context().ExecuteSQL("update GD_BillAudit_H set AuditState = 1");
    card->ExecuteAction(aaAuditSubmit);
}

// Batch copy: N counts the saved card; a cancelled progress keeps the
// copies made; 1 or a non-number copies nothing; each ends with the suggestion.
TEST_F(AssetBaseTest, BatchCopyOfCards) {
    auto card = Open(TASSERTBsnsModel_Card::K8ClassID, f.cardFormat);
    ASSERT_TRUE(card->FindBill(3));
    f.session.User().ExpectInput("请输入同批卡片的总数量，包含当前已保存的卡片", "3").ExpectHint(MsgSuggestCardConfirm);
    ASSERT_TRUE(card->ExecuteAction(aaMultiCopy));
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where StdName = '公务用车'"), 3);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where StdName = '公务用车' and ConfirmFlag = 0"), 3);
    EXPECT_EQ(f.Count("select count(distinct G_id) from GD_AssetCard_H"), 5);
    EXPECT_FALSE(card->Copying());

    f.session.User().CancelProgress("正在复制第[2]...");
    f.session.User().ExpectHint(MsgSuggestCardConfirm);
    EXPECT_EQ(card->MultiCopy(5), 1);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where StdName = '公务用车'"), 4);
    f.session.User().ExpectHint(MsgSuggestCardConfirm);
    EXPECT_EQ(card->MultiCopy(1), 0);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), 6);
}

TEST_F(AssetBaseTest, FormulaAnswersTheCardBeingEdited) {
    auto card = Open(TASSERTBsnsModel_Card::K8ClassID, f.cardFormat);
    ASSERT_TRUE(card->AddBill());
    auto& h = card->GetMasterCtrlColumnSets();
    h.FieldByName("QTY").SetAsFloat(1);
    h.FieldByName("DPRCTWayID").SetAsInteger(195);
    h.FieldByName("OrgnValue").SetAsFloat(9600);
    h.FieldByName("ExptMonth").SetAsInteger(96);
    platform::Variant result;
    bool found = false;
    for (platform::TFunctions* set : card->FunctionSets())
        if (auto* fn = set->Find("GD_AssertDPRCTValue")) {
            (*fn)(*card, {platform::Variant(5)}, result);
            found = true;
        }
    ASSERT_TRUE(found);
    EXPECT_EQ(result.AsDouble(), 100.0);
    bool catalogued = false;
    for (const auto& e : platform::BillDsgnFormulars())
        if (e.Name == "GD_AssertDPRCTValue" && e.Category == "固定资产函数" && e.Caption == "计算折旧金额") catalogued = true;
    EXPECT_TRUE(catalogued);
}

TEST_F(AssetBaseTest, ScriptWrapperFourCases) {
    using platform::scriptpack::ObjectWrappers;
    auto card = Open(TASSERTBsnsModel_Card::K8ClassID, f.cardFormat);
    ASSERT_TRUE(card->FindBill(3));
    platform::scriptpack::TCustomObjectWrapper* w = ObjectWrappers().Find(typeid(TASSERTBsnsModel_Card));
    ASSERT_NE(w, nullptr);
    platform::Variant r;
    // Not an asset bill model: Null.
    platform::TK8BusinessModel other;
    w->CallMethod(&other, typeid(TASSERTBusinessModel), "CONFIRM", {}, r);
    EXPECT_TRUE(r.IsNull());
    // UnConfirm of an unconfirmed bill: false, no dialog.
    w->CallMethod(card.get(), typeid(TASSERTBusinessModel), "UNCONFIRM", {}, r);
    EXPECT_FALSE(r.IsNull());
    EXPECT_FALSE(r.AsBoolean());
    // Confirm: the dialog and the call as from the action.
    f.session.User().ExpectAsk(MsgConfirmAsk, true);
    w->CallMethod(card.get(), typeid(TASSERTBusinessModel), "CONFIRM", {}, r);
    EXPECT_TRUE(r.AsBoolean());
    EXPECT_EQ(f.service.CallCount<TK8ASSERTConfirmSPCData>(), 1);
    // Another name: Null.
    r = platform::Variant(1);
    w->CallMethod(card.get(), typeid(TASSERTBusinessModel), "PRINT", {}, r);
    EXPECT_TRUE(r.IsNull());
}

// Count-sheet codes are values in the condition, quoted by the SQL layer
// (the RAHM edition passes the list to the card fetch).
class RahmBaseTest : public AssetBaseTest {
protected:
    RahmBaseTest() : AssetBaseTest({{"AppVer_ZCGL_RAHM", "1"}}) {}
};

TEST_F(RahmBaseTest, CountSheetCodesAreQuoted) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    ASSERT_TRUE(m->AddBill());
    std::string seen;
    class TCatcher : public platform::TQELFilterParticipant {
    public:
        std::string* out = nullptr;
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TCatcher::On); }
        void On(platform::TQELFilterEvent&, TASSERTFilter& msg) { *out = msg.Data.CondSQL; }
    } catcher;
    catcher.out = &seen;
    catcher.RegisterObjFilter();
    std::vector<std::vector<std::string>> grid(5, std::vector<std::string>(6));
    grid[2][1] = "001";
    grid[3][1] = "x') or ('1'='1";
    // The last row is not read; blank codes add nothing.
    grid[4][1] = "999";
    m->DoCheckImport(grid);
    EXPECT_EQ(seen, " and BillCode in ('001','x'') or (''1''=''1')  and  OrgID in (1,2)");
    EXPECT_EQ(m->CardFilter().Data.CondSQL, "");
    // Without a code nothing is fetched.
    seen.clear();
    m->DoCheckImport(std::vector<std::vector<std::string>>(4, std::vector<std::string>(6)));
    EXPECT_EQ(seen, "");
}

TEST_F(AssetBaseTest, ConstantsOfExtraSql) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    std::string text = "select :CurOrgUnitID :AddFlag 'x' ; :EXEC p";
    m->ReplaceConstStr(text);
    EXPECT_EQ(text, "select 1 || 'x' ; execute immediate p");
}

TEST_F(AssetBaseTest, BrowseFilterOfTheLoginUnitAndBelow) {
    auto m = Open(TASSERTBusinessModel::K8ClassID, f.cardFormat);
    bool flag = true;
    std::string filter;
    EXPECT_EQ(m->GetBrowseBillFilter("A", flag, filter), " 1=1 and  A.OrgID in (1,2)");
}

}  // namespace

namespace {

// The card's save path per installation: the steps it went through, the last
// one the first that failed (or "check" on success), and the year column.
TEST(AssetSavePath, FirstFailingStepPerCase) {
    struct Case {
        const char* name;
        platform::TAppSettings settings;
        bool denySave;
        const char* hint;
        const char* lastStep;
        bool saved;
        int year;  // ZTYear after the save of a card dated 2025
    };
    const Case cases[] = {
        {"plain", {}, false, nullptr, "check", true, 0},
        {"asset edition fills the year", {{"AppVer_ZCGL", "1"}}, false, nullptr, "check", true, 2025},
        {"save right refused", {}, true, MsgNoRight, "right", false, 0},
        {"bottom-up mode without several units", {{"AppMode_SupOrgDownToUp", "1"}}, false, MsgNoOrgUnit,
         "organisation", false, 0},
        {"summary account set", {{"AccountSetKind", "1"}}, false, MsgSummaryAccountSet, "account set", false, 0},
        {"summary account set, PERY", {{"AccountSetKind", "1"}, {"AppVer_ZCGL_PERY", "1"}}, false, nullptr,
         "check", true, 0},
        {"summary account set, leaf unit in the filtered mode",
         {{"AccountSetKind", "1"}, {"AppMode_FilterOrg", "1"}}, false, MsgSummaryAccountSet, "account set", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assets_jobs::testkit::TAssetFixture f(c.settings);
        auto m = platform::CreateBillModel(TASSERTBsnsModel_Card::K8ClassID, nullptr, &f.cardFormat);
        auto& card = static_cast<TASSERTBsnsModel_Card&>(*m);
        card.BillCfg().Data.ButtonAthrztns = {{2, 0x3002}};
        if (c.denySave) f.session.Context().GetAthrztnProvider().Deny(0x3002);
        // A stored card modified (adding runs the same organisation checks first).
        ASSERT_TRUE(card.FindBill(3));
        ASSERT_TRUE(card.ModBill());
        auto& h = card.GetMasterCtrlColumnSets();
        h.FieldByName("StdName").SetAsString("档案柜");
        h.FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2025, 12, 20));
        if (c.hint) f.session.User().ExpectHint(c.hint);
        EXPECT_EQ(card.SaveBill(), c.saved);
        EXPECT_EQ(card.SaveSteps().back(), c.lastStep);
        EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where StdName = '档案柜'"), c.saved ? 1 : 0);
        if (c.saved) {
            EXPECT_EQ(h.FieldByName("ZTYear").AsInteger(), c.year);
        }
        f.session.User().Verify();
    }
}

// A check clause naming the detail table runs once per detail row; a
// statement that is not a SELECT never blocks.
TEST(AssetSavePath, CheckClauseLoopsOverTheDetailRows) {
    assets_jobs::testkit::TAssetFixture f;
    auto m = platform::CreateBillModel(TASSERTBsnsModel_Card::K8ClassID, nullptr, &f.cardFormat);
    auto& card = static_cast<TASSERTBsnsModel_Card&>(*m);
    card.BillCfg().Data.BeforeSaveSQL =
        "{update GD_AssetCard_H set DPRCTState = 183 where RwID = :GD_AssetCard_H.RwID}"
        "{select '设备' || :GD_AssetCard_I.StdName || '没有原值' from DUAL where :GD_AssetCard_I.OrgnValue = 0}";
    ASSERT_TRUE(card.AddBill());
    card.GetMasterCtrlColumnSets().FieldByName("StdName").SetAsString("机床");
    for (const char* name : {"主机", "底座", "护罩"}) {
        ASSERT_TRUE(card.InsertItem(0, -1));
        auto& d = card.GetDetailCtrlColumnSets();
        d.SetIndexSilently(d.RowCount() - 1);
        d.FieldByName("StdName").SetAsString(name);
        d.FieldByName("OrgnValue").SetAsFloat(std::string(name) == "主机" ? 100 : 0);
    }
    f.session.User().ExpectHint("\r\n设备底座没有原值\r\n设备护罩没有原值");
    EXPECT_FALSE(card.SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), 3);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_I"), 0);
}

// The card screens' queries on a bill whose head has no ConfirmFlag.
TEST(AssetCardTabs, QueriesWithoutConfirmFlag) {
    assets_jobs::testkit::TAssetFixture f;
    platform::TBillFormat fmt;
    fmt.StdCode = "09";
    fmt.BillName = "分类";
    fmt.ModelID = TNoFlagModel::K8ModelID;
    fmt.MasterTableID = tbl_JC_AssetCatalog;
    platform::SaveBillFormat(fmt);
    auto m = platform::CreateBillModel(TNoFlagModel::K8ClassID, nullptr, &fmt);
    auto& model = static_cast<TASSERTBusinessModel&>(*m);
    ASSERT_TRUE(model.AddBill());
    std::string out;
    f.session.User().ExpectHint(MsgConfirmedNoModify).ExpectHint(MsgConfirmedNoDelete);
    for (TNotifyType q : {ntQueryCardActionState, ntQueryModifyActionState, ntQueryDelActionState,
                          ntQueryConfirmActionState, ntQuerySaveActionState}) {
        TK8AssetTabsFilter request;
        request.Data.NotifyType = q;
        bool handled = false;
        model.DoEditCard(request, handled);
        out += !handled ? '-' : request.Data.NotifyType == ntYes ? 'Y' : 'N';
    }
    EXPECT_EQ(out, "YNNNY");
}

}  // namespace

#include <filesystem>

#include "platform/datapack/dpkengine.h"
#include "platform/datapack/taskpackages.h"
#include "platform/screens/gridview.h"
#include "platform/transfer/transatom.h"

namespace {

// The count sheet comes through the client's data transfer: its codes
// (column 1 from row 2, the last row left out) select the cards.
TEST_F(RahmBaseTest, CountSheetThroughTheTransfer) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    ASSERT_TRUE(m->AddBill());
    class TClient : public platform::TQELFilterParticipant {
    public:
        std::string cond;
        int32_t kind = -1, flag = -1;
        std::string caption;
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
            d.Define(this, &TClient::Transfer);
            d.Define(this, &TClient::Cards);
        }
        void Transfer(platform::TQELFilterEvent&, platform::sharedclient::TTransDataFilterAtom& atom) {
            kind = atom.Data.SourceClassID;
            flag = atom.GridObject->Flag;
            auto& g = *atom.GridObject->Grid;
            caption = g.Cells(3, 1);
            g.SetRowCount(5);
            g.SetCells(1, 2, "0010000002026000011");
            g.SetCells(1, 3, " ");
            g.SetCells(1, 4, "0010000002026000025");  // the last row is not read
        }
        void Cards(platform::TQELFilterEvent&, TASSERTFilter& msg) { cond = msg.Data.CondSQL; }
    } client;
    client.RegisterObjFilter();
    ASSERT_TRUE(m->ExecuteAction(aaCheckImport));
    EXPECT_EQ(client.kind, 0x12640018);
    EXPECT_EQ(client.flag, 1);
    EXPECT_EQ(client.caption, "部    门");
    EXPECT_EQ(client.cond, " and BillCode in ('0010000002026000011')  and  OrgID in (1,2)");
}

// 卡片导出: a confirmed card goes into a task data file the user names.
TEST_F(AssetBaseTest, ConfirmedCardExportsToATaskFile) {
    auto card = Open(TASSERTBsnsModel_Card::K8ClassID, f.cardFormat);
    ASSERT_TRUE(card->FindBill(2));
    card->UpdateActions();
    EXPECT_TRUE(card->FindAction(aaExportCard)->Enabled);
    platform::testing::TTempDir dir("asset_card_export_");
    const auto path = dir.path / "card.YVDX";
    f.session.User().ExpectSaveFile(path.string());
    ASSERT_TRUE(card->ExecuteAction(aaExportCard));
    ASSERT_TRUE(std::filesystem::exists(path));
    platform::TDpkFile file;
    file.FileName = path.string();
    file.UnpackFile();
    platform::TK8RootDataPackage root;
    file.LoadContent(root);
    ASSERT_EQ(root.Count(), 1);
    std::filesystem::remove(path);
    // Cancelling the dialog writes nothing.
    f.session.User().ExpectFileDialogCancel(true);
    ASSERT_TRUE(card->ExecuteAction(aaExportCard));
    EXPECT_FALSE(std::filesystem::exists(path));
    // An unconfirmed card is not exported.
    ASSERT_TRUE(card->FindBill(3));
    card->UpdateActions();
    EXPECT_FALSE(card->FindAction(aaExportCard)->Enabled);
}

}  // namespace

namespace {

// Approval: a rejected bill refiled is marked 4 and leaves a new unsaved
// copy; submitting asks the client and marks the bill 1.
TEST_F(AssetBaseTest, RefileAndSubmit) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    ASSERT_TRUE(m->AddBill());
    auto& h = m->GetMasterCtrlColumnSets();
    h.FieldByName("BillCode").SetAsString("JS-7");
    ASSERT_TRUE(m->InsertItem(0, -1));
    m->GetDetailCtrlColumnSets().SetIndexSilently(0);
    m->GetDetailCtrlColumnSets().FieldByName("CardID").SetAsInteger(3);
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = h.FieldByName("RwID").AsInteger();

    class TClient : public platform::TQELFilterParticipant {
    public:
        int submits = 0;
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TClient::Audit); }
        void Audit(platform::TQELFilterEvent&, TAuditProcFilter& msg) {
            ++submits;
            msg.Result = msg.ProcMode == 0 && msg.AuditData.BillGUIDs.size() == 1;
        }
    } client;
    client.RegisterObjFilter();
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(aaAuditSubmit)->Enabled);
    ASSERT_TRUE(m->ExecuteAction(aaAuditSubmit));
    EXPECT_EQ(client.submits, 1);
    EXPECT_EQ(f.Count("select ShenPZTID from GD_AssetDec_H where RwID = " + std::to_string(id)), 1);

    // Rejected: refiled.
    f.session.Context().ExecuteSQL("update GD_AssetDec_H set ShenPZTID = 3");
    ASSERT_TRUE(m->FindBill(id));
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(aaRefile)->Enabled);
    ASSERT_TRUE(m->ExecuteAction(aaRefile));
    EXPECT_EQ(f.Count("select ShenPZTID from GD_AssetDec_H where RwID = " + std::to_string(id)), 4);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetDec_H"), 1);
    EXPECT_EQ(m->GetBillState(), 1);
    EXPECT_EQ(h.FieldByName("RwID").AsInteger(), 0);
    EXPECT_EQ(h.FieldByName("ShenPZTID").AsInteger(), 0);
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 1);
    EXPECT_FALSE(m->Copying());
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetDec_H"), 2);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetDec_I where CardID = 3"), 2);
}

}  // namespace

#include "platform/screens/frames.h"

namespace test_AssetBase {

namespace {

// A stand-in of the configuration dialog: it turns the card button on and answers OK.
class TCfgDialogStandIn : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TCfgDialogStandIn, 0x12630048);
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TCfgDialogStandIn::On);
    }
    void On(platform::TQELFilterEvent& e, platform::TK8BillCfgFilter& msg) {
        if (e.Mode != 6) return;
        labels = int(msg.MasterLabels.size() * 10 + msg.DetailLabels.size());
        msg.BillCfg->Data.BeforeSaveSQL = "{select '不能保存' from DUAL where 1 = 0}";
    }
    static inline int labels = 0;
};
K8_REGISTER_FRAMES(TCfgDialogStandIn);

// The configuration (its SQL runs on every save) opens only with right 9728
// and is stored after the dialog's OK.
TEST_F(AssetBaseTest, ConfigurationDialogNeedsItsRight) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    f.session.Context().GetAthrztnProvider().Deny(BillCfgResID);
    f.session.User().ExpectHint(MsgNoRight);
    ASSERT_TRUE(m->ExecuteAction(aaBillCfg));
    f.session.User().Verify();

    f.session.Context().GetAthrztnProvider().Allow(BillCfgResID);
    f.session.User().ExpectModalFrame(0x12630048, [](platform::TQELClientBaseFrame& frame) { frame.SetModalResult(1); });
    ASSERT_TRUE(m->ExecuteAction(aaBillCfg));
    // Head and detail tables of the bill; card head and card items as sources.
    EXPECT_EQ(TCfgDialogStandIn::labels, 22);
    platform::TK8BillCfg stored;
    LoadAssetBillCfg(stored, TDecBaseModel::K8ModelID, m->BizType());
    EXPECT_EQ(stored.Data.BeforeSaveSQL, "{select '不能保存' from DUAL where 1 = 0}");
    EXPECT_EQ(stored.Data.SelMode, 2);
}

}  // namespace

namespace {

TEST_F(AssetBaseTest, HelpersForTheBillModels) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    EXPECT_EQ(m->NewVisiter(tbl_GD_AssetCard_H)->TableLabel().TableName(), std::string("GD_AssetCard_H"));
    try {
        m->NewVisiter(0x7FFFF);
        ADD_FAILURE() << "no raise";
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "没有找到表标签(TASSERTBusinessModel.NewVisiter)");
    }
    auto card = m->CreateModel(176);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModelId(), 176);
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->InsertItem(0, -1));
    ASSERT_TRUE(m->InsertItem(0, -1));
    m->ClearDtlRows();
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 0);
    EXPECT_EQ(TASSERTBusinessModel::FindFieldByName(m->GetMasterCtrlColumnSets(), "NoSuch"), nullptr);
    EXPECT_NE(TASSERTBusinessModel::FindColumnSetByName(m->GetMasterCtrlColumnSets(), "BillCode"), nullptr);
}

}  // namespace

namespace {

class TAuditResultStandIn : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TAuditResultStandIn, 0x1263005d);
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TAuditResultStandIn::On);
    }
    void On(platform::TQELFilterEvent& e, TK8AuditResultFilter& msg) {
        if (e.Mode == 6) guid = platform::GUIDToString(msg.BillGUID);
    }
    static inline std::string guid;
};
K8_REGISTER_FRAMES(TAuditResultStandIn);

// The approval result: an approved bill asks whether to fetch again; without
// fetching, the stored result is shown in the result frame.
TEST_F(AssetBaseTest, ApprovalResultShownFromTheStoredRows) {
    auto m = Open(TDecBaseModel::K8ClassID, dec);
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->SaveBill());
    const std::string guid = m->GetMasterCtrlColumnSets().FieldByName("G_id").AsString();
    ASSERT_FALSE(guid.empty());
    f.session.User().ExpectHint(MsgNoAuditResult);
    ASSERT_TRUE(m->ExecuteAction(aaAuditResult));
    f.session.User().Verify();

    f.session.Context().ExecuteSQL("insert into GD_BillAudit_H (RwID, Ident, BillGUID, AuditState) values (1, 'A1', ?, 2)",
                                   {platform::Variant(guid)});
    f.session.User()
        .ExpectAsk("单据已经通过审批，是否需要重新获取结果？", false)
        .ExpectModalFrame(0x1263005d, [](platform::TQELClientBaseFrame& frame) { frame.SetModalResult(1); });
    ASSERT_TRUE(m->ExecuteAction(aaAuditResult));
    EXPECT_EQ(TAuditResultStandIn::guid, guid);
}

}  // namespace

}  // namespace test_AssetBase
