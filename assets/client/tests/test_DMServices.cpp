// The data module's business operations: month end, the month-end
// readiness check, approval submission online and offline, the codes of
// imported cards and the exchange-centre task package.

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_ASSET_ModelRules.h"
#include "K8_DM_ASSERT.h"
#include "K8_Job_ASSERT.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/datapack/dpkengine.h"
#include "platform/datapack/taskpackages.h"
#include "platform/local/orgunitservice.h"
#include "platform/testing/testkit.h"
#include "platform/testing/tempdir.h"

using namespace assets_client;
using namespace assets_jobs;

namespace {

// Shared ground for the data module tests. Derived fixtures hand settings to the constructor
// because f is built from them. f is declared before dm, so the session exists when dm is
// constructed and is still there when dm is destroyed.
class DMServicesTest : public ::testing::Test {
protected:
    explicit DMServicesTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        f.session.Local().Install<platform::TOrgUnitService>();  // the approval procedure's login unit
        // Registers dm as a receiver of broadcast messages. Tests that call
        // platform::DoFilterObject depend on this, while those that call a method of dm do not.
        dm.RegisterObjFilter();
    }
    // Stores a freshly built configuration, so a call replaces the whole stored object and leaves
    // every option other than MonthEndCheck at its default.
    void Config(bool monthEndCheck) {
        auto& store = f.session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(4101, "GD_AssetConfig");
        assets_models::TK8AssetConfigCollection cfg;
        cfg.Data.MonthEndCheck = monthEndCheck;
        item.SetObject(cfg);
        store.SaveItem(item);
    }
    // Switches one approval node on or off. The node number is part of the item's name: Node(176,
    // true) writes 1 to "GD_RemoInfosConfig176". Only the integer value is set here, so a server
    // list is stored on the item separately.
    void Node(int32_t node, bool enabled) {
        auto& store = f.session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(41031, "GD_RemoInfosConfig" + std::to_string(node));
        item.IntValue = enabled ? 1 : 0;
        store.SaveItem(item);
    }
    assets_jobs::testkit::TAssetFixture f;
    TK8DMASSERT dm;
};

// A month end sends the same call twice, first with CheckOnly set and then without it. The
// question to the user must be answered yes for the period to move from 3 to 4.
TEST_F(DMServicesTest, MonthEndChecksThenCloses) {
    // The empty handler leaves the record as it was sent, which counts as acceptance. A refusal
    // has to be written into the record, as the next test does.
    f.service.AnswerCall<TK8ASSETMonthEndSPCData>([](TK8ASSETMonthEndSPCData&) {});
    f.session.User().ExpectAsk("您确定要结转当月数据吗？", true);
    dm.MonthEnd();
    f.session.User().Verify();
    const auto sent = f.service.SentCalls<TK8ASSETMonthEndSPCData>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].CheckOnly);
    EXPECT_EQ(sent[0].Period, 3);
    EXPECT_FALSE(sent[1].CheckOnly);
    EXPECT_EQ(f.session.Context().GetCurrPeriod(), 4);
}

// Period 12 has no following month. The check is still sent, but its success leads to the year-end
// message instead of the question, so one call is recorded and not two.
TEST_F(DMServicesTest, MonthEndAtTheLastPeriodSendsNoSecondCall) {
    f.session.Context().SetNewPeriod(2026, 12);
    f.service.AnswerCall<TK8ASSETMonthEndSPCData>([](TK8ASSETMonthEndSPCData&) {});
    f.session.User().ExpectMessage("业务已经到最后会计期，请进行年结");
    dm.MonthEnd();
    f.session.User().Verify();
    EXPECT_EQ(f.service.SentCalls<TK8ASSETMonthEndSPCData>().size(), 1u);

    // A refused check shows the service's text and stops.
    f.service.AnswerCall<TK8ASSETMonthEndSPCData>([](TK8ASSETMonthEndSPCData& r) {
        // Success and Msg work together: false stops the month end, and Msg is the text the user
        // sees.
        r.Success = false;
        r.Msg = "存在未计提折旧的卡片";
    });
    f.session.User().ExpectMessage("存在未计提折旧的卡片");
    dm.MonthEnd();
    // Sent calls add up over the test: one from the accepted check and one from the refused check
    // make 2. A closing call after either of them would make it more.
    EXPECT_EQ(f.service.SentCalls<TK8ASSETMonthEndSPCData>().size(), 2u);
}

// The readiness answer depends on two things: the MonthEndCheck option, without which the message
// stays unhandled, and the count of unconfirmed bills from earlier periods of the current year.
// The current period is 3 of 2026.
TEST_F(DMServicesTest, ReadinessFromTheUnionOfBillTables) {
    platform::TK8OtherSvcMonthStkABAtom atom;
    EXPECT_FALSE(platform::DoFilterObject(atom, 4).Handled);  // no configuration: unanswered
    Config(true);
    // Puts card 3 in period 2, which is before the current period 3. It is the one row the check
    // is expected to count.
    f.session.Database()->Execute(
        "update GD_AssetCard_H set ZTYear = 2026, Period = 2 where RwID = 3");
    // Neither of these unconfirmed cards may count: X4 belongs to period 4, after the current one,
    // and X5 to the year 2025. If either were counted, the message would say more than [1].
    f.session.Database()->Execute(
        "insert into GD_AssetCard_H (RwID, BillCode, ZTYear, Period, ConfirmFlag, BillTag, OrgID) values "
        "(4, 'X4', 2026, 4, 0, ?1, 1), (5, 'X5', 2025, 1, 0, ?1, 1)",
        {platform::Variant(f.cardFormat.RwID)});
    // The message names one table's bills only, so the result alone could not show that several
    // bill tables are queried. The statement's text is searched for that reason.
    const std::string sql = TK8DMASSERT::UnconfirmedBillsSql(2026, 3);
    EXPECT_NE(sql.find(" UNION ALL "), std::string::npos);
    auto r = platform::DoFilterObject(atom, 4);
    // Handled says that the module answered, Refused says what the answer was. Both are needed, as
    // an unhandled message also carries no refusal.
    EXPECT_TRUE(atom.Refused);
    EXPECT_TRUE(r.Handled);
    EXPECT_EQ(atom.Message, "\r\n[通用设备卡片]存在[1]条当期之前未确认的单据！");

    // With card 3 confirmed nothing is left to count, which also proves that X4 and X5 were never
    // included. A new atom is used because the first one already carries a refusal.
    f.session.Database()->Execute("update GD_AssetCard_H set ConfirmFlag = 1 where RwID = 3");
    platform::TK8OtherSvcMonthStkABAtom ready;
    EXPECT_TRUE(platform::DoFilterObject(ready, 4).Result);
    EXPECT_FALSE(ready.Refused);
}

// No node has been stored for bill type 176, so the submission ends in an exception before any
// question is put to the user.
TEST_F(DMServicesTest, ApprovalNotInUse) {
    TAuditProcFilter msg;
    msg.AuditData.BillType = 176;
    EXPECT_THROW(dm.DoFilterObject(msg, 1), platform::EQELException);
}

// One message object goes through three submissions: saved to a file, cancelled in the file
// dialog, and kept in the offline store. Result has to be set anew by each of them.
TEST_F(DMServicesTest, ApprovalOfflineToAFileOrTheStore) {
    Node(176, true);  // the offline packages stay on the client: the data module takes them itself
    TAuditProcFilter msg;
    msg.AuditData.BillType = 176;
    msg.AuditData.BillGUIDs = {platform::StringToGUID("{00000000-0000-0000-0000-000000000103}")};
    platform::testing::TTempDir dir("s38_dm_");
    const auto path = dir.path / "dm.AUD";
    f.session.User().ExpectAsk("请确认是否要导出当前单据审批或者报备数据？", true);
    f.session.User().ExpectSaveFile(path.string());
    f.session.User().ExpectMessage("已经成功提交数据！");
    dm.DoFilterObject(msg, 1);
    f.session.User().Verify();
    EXPECT_TRUE(msg.Result);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);  // the cancelled dialog below must not write it again

    // Cancelled dialog: nothing shown, Result false.
    f.session.User().ExpectAsk("请确认是否要导出当前单据审批或者报备数据？", true);
    f.session.User().ExpectFileDialogCancel(true);
    dm.DoFilterObject(msg, 1);
    f.session.User().Verify();
    // Result was true after the first submission, so false here shows that a cancelled dialog
    // resets it and does not merely leave it alone.
    EXPECT_FALSE(msg.Result);

    // No: the offline store.
    f.session.User().ExpectAsk("请确认是否要导出当前单据审批或者报备数据？", false);
    f.session.User().ExpectMessage("如果要导出该审批或者报备数据，请到离线审批功能中进行导出！");
    dm.DoFilterObject(msg, 1);
    f.session.User().Verify();
    // Answering no is still a successful submission: Result goes back to true, and the message
    // tells the user where the export can be done later.
    EXPECT_TRUE(msg.Result);
}

// AppMode_FilterOrg is what separates this fixture from its base. With it, a submission goes to
// the upper unit without the export question of the offline test.
class DMOnlineTest : public DMServicesTest {
protected:
    DMOnlineTest() : DMServicesTest({{"AppMode_FilterOrg", "1"}}) {}
};

// For a filing, the node looked up is 1555 and not the bill type. Node 176 is never enabled here,
// so a lookup by bill type would end in the exception of ApprovalNotInUse.
TEST_F(DMOnlineTest, ApprovalOnlineWhenFilteredByOrganisation) {
    Node(1555, true);  // filing uses node 1555
    TAuditProcFilter msg;
    msg.AuditData.BillType = 176;
    msg.AuditData.IsFiling = true;
    // Without a route to the upper unit the submission is refused.
    EXPECT_EQ(assets_jobs::testkit::ErrorOf([&] { dm.DoFilterObject(msg, 1); }),
              "数据包“”要提交到上级单位，但没有连接上级单位的服务。");
    // The upper unit takes it.
    platform::InstallDpkStageService(1, [](platform::TQELDataPackage&, platform::TDpkStageContext&) { return true; });
    f.session.User().ExpectMessage("已经成功提交数据！");
    dm.DoFilterObject(msg, 1);
    f.session.User().Verify();
    EXPECT_TRUE(msg.Result);
    // The stage handler is installed through a free function and not through the fixture. It is
    // emptied again so that later tests do not find a route to the upper unit.
    platform::InstallDpkStageService(1, {});
}

TEST(ImportCode, ExampleWithCheckDigit) {
    TImportCodeParts parts;  // 6, 4, 5, check digit
    // The parts are 123456 (the first 6 characters of the unit code), 2009, 00042 (the last serial
    // 41 plus one) and the check digit 8.
    EXPECT_EQ(BuildImportCode("12345678", 2009, 41, parts), "1234562009000428");
    // A short unit code is filled with zeros on the right, so "12" becomes 120000, and a last
    // serial of 0 gives 00001. Cutting at 15 characters leaves the check digit out of the
    // comparison.
    EXPECT_EQ(BuildImportCode("12", 2026, 0, parts).substr(0, 15), "120000202600001");
    // With a year length of 0 and no check digit, the code is just 9 + 9 characters: 001000000
    // followed by 000000008, which is serial 7 plus one.
    TImportCodeParts kvd{9, 0, 9, false};
    EXPECT_EQ(BuildImportCode("001", 2026, 7, kvd), "001000000000000008");
    try {
        BuildImportCode("A01", 2026, 0, parts);
        // Reached only if the letter in "A01" raised no exception. Without this line the test
        // would then pass unnoticed.
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("非数字字符“A”"), std::string::npos) << e.what();
    }
}

// InsertDECTask may be called repeatedly but must store its package once. The saved counter and
// the row written by the stub work together to show this.
TEST_F(DMServicesTest, ExchangeTaskPackageStoredOnce) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    int saved = 0;
    packs.Answer<platform::TCyclePackJob>(platform::jm_CyclePack_Save, [&](platform::TCyclePackJob& job) {
        ++saved;
        auto& p = job.ItemAs<platform::TK8DataPackage>(0);
        // The stub plays the storing side and writes the row under the package's own GUID. That
        // row is what the second InsertDECTask can recognise as already stored.
        f.session.Context().ExecuteSQL("insert into dct_datapack (rwid, guid, DataPackBlob) values (1, " +
                                       f.session.Context().GUIDToSqlStr(p.GetGUID()) + ", '')");
    });
    dm.InsertDECTask();
    dm.InsertDECTask();
    EXPECT_EQ(saved, 1);
    const auto& job = packs.LastSent<platform::TCyclePackJob>(platform::jm_CyclePack_Save);
    EXPECT_EQ(job.ItemAs<platform::TK8DataPackage>(0).GetCaption(), "交换中心周期任务");
}

}  // namespace

#include "K8_Util_TransportData.h"
#include "platform/maintenance/bakrstr.h"
#include "platform/screens/mainform.h"
#include "platform/sql/storedproc.h"

namespace {

// The data module with its frames recorded.
class TFramesDM : public TK8DMASSERT {
public:
    // One entry for each OpenFrame call, made of mode, class ID in hexadecimal and a summary of
    // the message, for instance "1 0x1263005f 2".
    std::vector<std::string> Opened;
    // Takes the place of opening a window and notes what would have been shown. A warning message
    // is summed up by its row count, a transport message by its report and receive counts. For a
    // null message or another type the summary stays empty.
    int OpenFrame(int mode, platform::ClassID id, platform::TQELBase* msg, int) override {
        std::string what;
        if (auto* w = dynamic_cast<TAssetSuperScaleWarn*>(msg)) what = std::to_string(w->WarnRows->RecordCount());
        if (auto* t = dynamic_cast<TK8TransportDataFilter*>(msg))
            what = std::to_string(t->ReportItems.Count()) + "/" + std::to_string(t->ReceiveItems.Count()) +
                   (t->ReceiveItems.ChosenTypes.Has(tdtInfBusiData) ? " inf" : "");
        Opened.push_back(fmt::format("{} {:#x} {}", mode, id, what));
        return 1;
    }
};

// Needs both the AppVer_ZCGL_KLOW setting and the stored OverStandardWarn option. The data module
// is the recording one, so a warning shows up in Opened and no window appears.
class DMWarnTest : public ::testing::Test {
protected:
    DMWarnTest() : f({{"AppVer_ZCGL_KLOW", "1"}}) {
        dm.RegisterObjFilter();
        auto& store = f.session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(4101, "GD_AssetConfig");
        assets_models::TK8AssetConfigCollection cfg;
        cfg.Data.OverStandardWarn = true;
        item.SetObject(cfg);
        store.SaveItem(item);
    }
    assets_jobs::testkit::TAssetFixture f;
    TFramesDM dm;
};

// The login notice is sent twice, before and after the procedure is registered. Opened holds a
// single entry at the end because the first notice opened nothing.
TEST_F(DMWarnTest, WarningAfterLoginWhenTheProcedureFindsRows) {
    platform::NotifyAfterLogin();  // no procedure registered: no warning
    EXPECT_TRUE(dm.Opened.empty());
    std::string asked;
    const platform::TStoredProcedureRegistrar warn(
        "Proc_AssetWarn", [&](platform::TSqlConnection& conn, const std::vector<platform::Variant>& args) {
            asked = args.at(0).AsString();
            // The result set stands for the procedure's findings. Two of the fixture's cards are
            // worth more than 100000, which gives the 2 at the end of the expected entry.
            return conn.OpenRecordSet("select BillCode, StdName from GD_AssetCard_H where OrgnValue > 100000");
        });
    platform::NotifyAfterLogin();
    EXPECT_EQ(asked, "001");
    EXPECT_EQ(dm.Opened, std::vector<std::string>{"1 0x1263005f 2"});
}

TEST_F(DMWarnTest, ReportReceiveBackupAndDesks) {
    dm.TransportData();
    // The summary reads 11 report items and 26 receive items, with tdtInfBusiData among the chosen
    // receive types.
    EXPECT_EQ(dm.Opened, std::vector<std::string>{"1 0x1263006b 11/26 inf"});

    // Catches the backup and restore message on its way. It registers in the constructor and must
    // unregister in the destructor, or the dispatcher would keep a pointer to a destroyed local
    // object.
    struct TCatch : platform::TQELBase, platform::TQELFilterParticipant {
        TCatch() { RegisterObjFilter(); }
        ~TCatch() override { UnregisterObjFilter(); }
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
            TQELFilterParticipant::DefineObjFilter(d);
            d.Define<platform::TK8BakRstrFilter>([this](platform::TQELFilterEvent&, platform::TK8BakRstrFilter& m) {
                // Each message overwrites both members, so after the second call they describe the
                // restore and no longer the backup.
                Direction = m.Data.Direction;
                Tables = m.Tables();
            });
        }
        int Direction = -1;
        std::vector<platform::TK8BakRstrFilter::TTable> Tables;
    } caught;
    dm.ExportOrImportXMZJDatas(true, true);
    EXPECT_EQ(caught.Direction, platform::bdBackup);
    // The loop below would pass on an empty list without checking anything, so an empty list has
    // to stop the test first.
    ASSERT_FALSE(caught.Tables.empty());
    for (const auto& t : caught.Tables) EXPECT_TRUE(t.BaseOnly);
    // With both arguments false the message asks for a restore, and its tables include business
    // data such as the asset cards and not base data alone.
    dm.ExportOrImportXMZJDatas(false, false);
    EXPECT_EQ(caught.Direction, platform::bdRestore);
    bool cards = false, dept = false;
    for (const auto& t : caught.Tables) {
        cards |= t.TableID == tbl_GD_AssetCard_H;
        dept |= t.TableID == 0x10202;
    }
    EXPECT_TRUE(cards);
    EXPECT_TRUE(dept);

    // The desk change acts on the registered main form. That form is a local here, so the pointer
    // is set back to null at the end of the test, before the form is destroyed.
    platform::TFrmK8Main main;
    platform::SetConsoleMainForm(&main);
    TK8OrgNotifyFlowChangeFilter flow;
    flow.FlowID = 2;
    platform::DoFilterObject(flow, 0);
    EXPECT_EQ(main.CurrentDesk(), "首页(事业)");
    flow.FlowID = 1;
    platform::DoFilterObject(flow, 0);
    EXPECT_EQ(main.CurrentDesk(), "首页(行政)");
    platform::SetConsoleMainForm(nullptr);
}

}  // namespace

#include "K8_Util_ASSERTModel.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billview.h"
#include "platform/core/persist.h"
#include "platform/data/platformtables.h"
#include "platform/local/orgunitservice.h"

namespace test_DMServices {

namespace {

// The organisation-situation model as a test stand-in (bill-model number 1487).
class TOrgSituationTestModel : public assets_models::TASSERTBusinessModel {
public:
    K8_BILLMODEL(TOrgSituationTestModel, 0x1263FE72, 1487);
    uint32_t GetDefaultSvcID() const override { return 0; }
    // The model has a master table only, the organisation units. That lets a bill check run
    // directly on the row of the login unit.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = platform::tbl_OrgUnit, detail = 0, assist = 0;
        return true;
    }
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
};
K8_REGISTER_BILLMODELS(TOrgSituationTestModel);

// Records the bill references broadcast.
class TReferenceSpy : public platform::TComponent, public platform::TQELFilterParticipant {
public:
    TReferenceSpy() : TComponent(nullptr, "ReferenceSpy") { RegisterObjFilter(); }
    ~TReferenceSpy() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        // The message type is taken from Seen's second parameter, so only bill references arrive
        // there.
        d.Define(this, &TReferenceSpy::Seen);
    }
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        // Records mode 0 only and leaves other modes unhandled for other participants. Setting
        // Handled below marks the reference as dealt with.
        if (e.Mode != 0) return;
        Owners.push_back(atom.Owner);
        References.push_back(atom.Data);
        e.Handled = true;
    }
    // Owners and References grow together, so the entries at the same index belong to the same
    // message.
    std::vector<platform::TQELFilterParticipant*> Owners;
    std::vector<platform::TBillReferenceData> References;
};

// The spy is declared in the derived fixture, so it is constructed after dm and destroyed before
// it. AppMode_FilterOrg is set because ShowCover does nothing without it.
class DMCoverTest : public DMServicesTest {
protected:
    DMCoverTest() : DMServicesTest({{"AppMode_FilterOrg", "1"}}) {}
    TReferenceSpy spy;
};

// ShowBill itself opens nothing: it broadcasts a reference with dm as owner. The single bill
// number 7 arrives as a list with one entry.
TEST_F(DMCoverTest, ShowBillAndTheLoginUnitsRow) {
    dm.ShowBill(1487, 7, 1866, 0x12640036);
    ASSERT_EQ(spy.References.size(), 1u);
    const platform::TBillReferenceData& ref = spy.References[0];
    EXPECT_EQ(ref.BillType, 1487);
    EXPECT_EQ(ref.ModelClassID, 0x12640036u);
    EXPECT_EQ(ref.RefKind, 1);
    EXPECT_EQ(ref.BillIDs, std::vector<int32_t>{7});
    EXPECT_TRUE(ref.ShowFlag1 && ref.ShowFlag2);
    EXPECT_EQ(spy.Owners[0], &dm);

    // The row must have the layout of the organisation unit table before GetCurOrgUnit fills it.
    platform::TK8CacheItem row(platform::TableLabelByID(platform::tbl_OrgUnit).Info());
    ASSERT_TRUE(dm.GetCurOrgUnit(row));
    EXPECT_EQ(row.FieldByName("StdName").AsString(), "本单位");
    EXPECT_NE(dm.GetModel(1487), nullptr);
    try {
        // An unknown bill type is reported by an exception and not by a null pointer.
        dm.GetModel(4242);
        FAIL() << "no model of that type";
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "无法查找到单据相应模型");
    }
}

TEST_F(DMCoverTest, CoverOfAKnownUnitShowsNothing) {
    dm.ShowCover();  // the unit's row passes the model's checks
    EXPECT_TRUE(spy.References.empty());
}

// A format for model 1487 and a check formula on the unit table make the login unit's row fail.
// ShowCover then warns with the formula's text and broadcasts the unit's situation bill.
TEST_F(DMCoverTest, IncompleteUnitShowsItsSituationBill) {
    platform::TBillFormat format;
    format.StdCode = "88";
    format.BillName = "单位情况表";
    format.ModelClassID = TOrgSituationTestModel::K8ClassID;
    format.ModelID = 1487;
    format.MasterTableID = platform::tbl_OrgUnit;
    platform::SaveBillFormat(format);
    platform::TBillFormula check;
    // The format is saved before its RwID is read, since the formula is tied to the format by that
    // number.
    check.FormatID = format.RwID;
    check.TableID = platform::tbl_OrgUnit;
    check.Triggers = 61;
    check.Type = 1;
    check.Target = "单位名称不能为“本单位”";
    // The expression states what must hold, and Target is the text shown when it does not. The
    // fixture's unit is named 本单位, so the check fails.
    check.Expression = "StdName <> '本单位'";
    platform::SaveBillFormula(check);
    f.session.User().ExpectWarning("单位名称不能为“本单位”");
    dm.ShowCover();
    f.session.User().Verify();
    ASSERT_EQ(spy.References.size(), 1u);
    EXPECT_EQ(spy.References[0].BillType, 1487);
    EXPECT_EQ(spy.References[0].BillIDs, std::vector<int32_t>{1});
    EXPECT_EQ(spy.References[0].ModelClassID, 0x12640036u);
}

// ShowCover tries a synchronisation when the unit's row is missing, and raises the error only if
// the row is still absent afterwards.
TEST_F(DMCoverTest, UnitMissingEvenAfterTheSynchronisation) {
    f.session.Context().ExecuteSQL("delete from Sys_OrgUnit where RwID = 1");
    try {
        dm.ShowCover();
        FAIL() << "the unit is gone";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "无法查找到当前指定的单位！详细信息：\r\n    当前单位在数据库中的标志是：【1】");
    }
    const auto& shown = f.session.User().Progresses();
    // Only the first and last progress texts are fixed. At least two must exist, otherwise front
    // and back could be the same entry.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "首次登陆系统，需要先同步组织机构，否则系统无法正常使用！");
    EXPECT_EQ(shown.back(), "完成同步！");
    EXPECT_TRUE(spy.References.empty());
}

TEST_F(DMServicesTest, CoverOnlyWhenFilteredByOrganisation) {
    TReferenceSpy spy;
    dm.ShowCover();
    EXPECT_TRUE(spy.References.empty());
}

// The same message loads, lists or stores approval nodes depending on Kind. The three uses run in
// sequence here, each building on what the one before left in the store.
TEST_F(DMServicesTest, ApprovalNodesLoadedListedAndStored) {
    Node(178, true);
    Node(177, false);
    TK8AuditRemoInfoFilter load;
    load.AddNode(178);
    load.AddNode(176);  // not stored yet: created empty
    EXPECT_TRUE(platform::DoFilterObject(load, 1).Handled);
    EXPECT_TRUE(load.Nodes(0).Enabled);
    EXPECT_FALSE(load.Nodes(1).Enabled);
    ASSERT_TRUE(load.Nodes(1).Option);
    // Loading also writes: the missing node 176 now exists in the store, though it is not enabled.
    EXPECT_TRUE(f.session.Context().GetAppOptInfoProvider().FindItem(41031, "GD_RemoInfosConfig176"));

    // Kind 2: every enabled node of the unit.
    TK8AuditRemoInfoFilter listed;
    listed.Kind = 2;
    platform::DoFilterObject(listed, 1);
    // Only 178 is listed, because 177 was stored as disabled and 176 was created empty by the load
    // above.
    ASSERT_EQ(listed.Count(), 1);
    EXPECT_EQ(listed.Nodes(0).Node, 178);

    // Any other kind stores the nodes that carry servers.
    auto& server = listed.Nodes(0).Servers.Add<platform::TK8DataPackageRemoteInfo>();
    server.Data.Host = "10.0.0.8";
    server.Data.Port = 9750;
    TK8AuditRemoInfoFilter save;
    save.Kind = 0;
    // Extract takes the node out of the listed message, so that it passes to the storing message
    // together with its new server.
    save.Add(listed.Extract(0));
    platform::DoFilterObject(save, 1);
    // A new message is used so that the server and the enabled flag must come from the store and
    // not from the objects filled above.
    TK8AuditRemoInfoFilter again;
    again.AddNode(178);
    platform::DoFilterObject(again, 1);
    ASSERT_EQ(again.Nodes(0).Servers.Count(), 1);
    EXPECT_EQ(again.Nodes(0).Servers.GetItems(0).Data.Host, "10.0.0.8");
    EXPECT_TRUE(again.Nodes(0).Enabled);
}

TEST_F(DMServicesTest, CycleTaskOnlyForKindOne) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    int saved = 0;
    packs.Answer<platform::TCyclePackJob>(platform::jm_CyclePack_Save, [&](platform::TCyclePackJob&) { ++saved; });
    TK8CycleTaskFilter msg;
    platform::DoFilterObject(msg, 1);
    EXPECT_EQ(saved, 0);
    msg.Kind = 1;
    platform::DoFilterObject(msg, 1);
    EXPECT_EQ(saved, 1);
}

// Two runs of the same message: the first finds no package and stores one, the second finds it and
// executes it because a node with a server is now available.
TEST_F(DMServicesTest, ApprovalParametersStoredOnceAndRunAgainstTheFirstServer) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    int saved = 0;
    packs.Answer<platform::TCyclePackJob>(platform::jm_CyclePack_Save, [&](platform::TCyclePackJob& job) {
        ++saved;
        auto& p = job.ItemAs<platform::TK8DataPackage>(0);
        // The package is saved as hex text under its GUID, since the second run has to rebuild the
        // whole package from this blob.
        f.session.Context().ExecuteSQL("insert into dct_datapack (rwid, guid, DataPackBlob) values (2, " +
                                       f.session.Context().GUIDToSqlStr(p.GetGUID()) + ", '" +
                                       platform::SaveObjectToHexStr(p) + "')");
    });
    std::vector<std::string> runs;
    platform::InstallDpkStageService(14, [&](platform::TQELDataPackage& p, platform::TDpkStageContext& c) {
        auto& task = dynamic_cast<platform::TK8DataPackage&>(p);
        // Puts everything of interest into one line: caption, item count, server host or "-",
        // option and value. A single comparison then covers the whole run.
        runs.push_back(fmt::format("{} {} {} {} {}", task.GetCaption(), task.Count(),
                                   task.SourceServer ? task.SourceServer->Host : "-", c.Option, c.Value));
        return true;
    });
    TK8AuditParamFilter msg;
    platform::DoFilterObject(msg, 1);  // no approval server: stored, not run
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(runs.empty());
    const auto& job = packs.LastSent<platform::TCyclePackJob>(platform::jm_CyclePack_Save);
    const auto& stored = job.ItemAs<platform::TK8DataPackage>(0);
    EXPECT_EQ(stored.GetCaption(), "自动获取审批参数");
    EXPECT_EQ(stored.GetStage(), 1);
    EXPECT_EQ(stored.Data.CycleInfo.Week, 5);
    EXPECT_EQ(stored.Data.CycleInfo.Day, 30);
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_NE(dynamic_cast<TK8AuditParamPacking*>(stored.Items(0)), nullptr);

    // An enabled node with a server: the stored package runs against it.
    Node(177, true);
    // Node 177 is enabled but has no server, and 178 gets one below. The run must therefore pass
    // over 177 and use the server of 178.
    Node(178, true);
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // This is a copy of the stored item, so the server list takes effect only through SaveItem.
    auto item = *store.FindItem(41031, "GD_RemoInfosConfig178");
    platform::TK8DataPackageRemoteInfos servers;
    servers.Add<platform::TK8DataPackageRemoteInfo>().Data.Host = "audit.example";
    item.SetObject(servers);
    store.SaveItem(item);
    platform::DoFilterObject(msg, 1);
    // The handler refers to the local vector runs and must be removed before the test returns.
    platform::InstallDpkStageService(14, {});
    // Still 1, so the second message used the stored package and did not save another.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(runs, std::vector<std::string>{"自动获取审批参数 1 audit.example 19 3"});
}

TEST_F(DMServicesTest, ApprovalParametersFromACorruptStoreGiveAClearError) {
    // No save has taken place in this test, so the tables must be created before the row can be
    // inserted.
    platform::EnsureDataPackTables(f.session.Context().Database());
    // The row carries the GUID under which the module looks for its parameter package, so it is
    // found and read. The blob 'zz' is no hex text, so the reading fails.
    f.session.Context().ExecuteSQL(
        "insert into dct_datapack (rwid, guid, DataPackBlob) values (3, " +
        f.session.Context().GUIDToSqlStr(platform::StringToGUID("{83D0ECCC-17CF-4B2B-B3D3-E18D82B08EA6}")) + ", 'zz')");
    TK8AuditParamFilter msg;
    try {
        platform::DoFilterObject(msg, 1);
        FAIL() << "a corrupt package";
    } catch (const platform::EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("自动获取审批参数的数据包无法读取"), std::string::npos) << e.what();
    }
}

TEST_F(DMServicesTest, BillTypesOfTheModule) {
    TK8AssetModelsAndBillsFilter msg;
    EXPECT_TRUE(platform::DoFilterObject(msg, 1).Handled);
    ASSERT_EQ(msg.Count(), 1);
    EXPECT_EQ(msg.Items(0).BillType, f.cardFormat.RwID);
    EXPECT_EQ(msg.Items(0).BillName, "通用设备卡片");
}

class DMKvdTest : public DMServicesTest {
protected:
    DMKvdTest() : DMServicesTest({{"AppVer_ZCGL_KVD", "1"}}) {}
};

TEST_F(DMKvdTest, BillTypesOfTheEditionOnly) {
    platform::TBillFormat census = f.cardFormat;
    // A number of 0 makes the copy a new format. With the card's number kept, saving would touch
    // the card format itself.
    census.RwID = 0;
    census.StdCode = "09";
    census.BillName = "资产清查单";
    census.ModelID = 1876;
    platform::SaveBillFormat(census);
    TK8AssetModelsAndBillsFilter msg;
    platform::DoFilterObject(msg, 1);
    // Two formats are now stored, but under AppVer_ZCGL_KVD only the census one with model 1876 is
    // listed.
    ASSERT_EQ(msg.Count(), 1);  // the card (176) is not one of the edition's
    EXPECT_EQ(msg.Items(0).BillName, "资产清查单");
}

}  // namespace

}  // namespace test_DMServices
