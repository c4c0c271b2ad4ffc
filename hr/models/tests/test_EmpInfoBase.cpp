// The personnel bill model base: one active model on a screen, the
// controller's operations and cancel, the browse condition, the
// configuration per bill style through the option store and the scripts
// around the save.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>

#include "K8_Model_EmpInfoBase.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_EmpInfoBase {

using namespace hr_models;
using platform::TQELFilterEvent;

namespace {

constexpr uint32_t tblEmpHead = 0x7E910;
constexpr uint32_t tblEmpItem = 0x7E911;
const std::string kEmpA = "{0E000000-0000-0000-0000-00000000000A}";

constexpr platform::TQELTableLabelData kEmpHead = {"HE_Head", "员工单据", tblEmpHead, 0, 0, 0x7E912001, 0,
                                                   platform::tkBill, 4, 0};
// The heading's own columns are EmpGuid and Memo. EmpGuid is 38 wide, the length of a braced GUID
// text: 32 digits, 4 hyphens and 2 braces. The browse condition and the save both depend on this
// column having exactly this name.
constexpr platform::TQELColumnLabelData kEmpHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "", "", 0, 0, 0, 3, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"BillCode", "单据号", "''", "", 0, 0, 0, 6, 30, 0, 0, platform::dtString, 0x14, {}},
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"EmpGuid", "员工GUID", "''", "", 0, 0, 0, 20, 38, 0, 0, platform::dtString, 0x11, {}},
    {"Memo", "说明", "''", "", 0, 0, 0, 21, 60, 0, 0, platform::dtString, 0x10, {}},
};
constexpr platform::TQELTableLabelData kEmpItem = {"HE_Item", "员工单据明细", tblEmpItem, 0, 0, 0x7E912003, 0,
                                                   platform::tkOther, 4, 0};
// MstrID carries the heading table's number in its label, which ties a line to its heading. Memo
// exists in both tables, so the scripts below must name the table as well as the column.
constexpr platform::TQELColumnLabelData kEmpItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tblEmpHead, 1, 0, 2, 0, 0, 0, platform::dtInteger, 0x13, {}},
    {"Memo", "说明", "''", "", 0, 0, 0, 20, 60, 0, 0, platform::dtString, 0x10, {}},
};
constexpr platform::TQELTableDef kEmpTables[] = {{&kEmpHead, kEmpHeadColumns}, {&kEmpItem, kEmpItemColumns}};

// A personnel bill of the tests: the configuration frame answers Answer,
// and the bill check can be made to refuse.
template <int32_t Number>
class TTestEmpModel : public TEmpInfoBaseModel {
public:
    // The result given back in place of the configuration screen: 1 lets the model store the
    // configuration, 0 is a cancel.
    int FrameAnswer = 1;
    std::string FrameSeen;
    bool RefuseCheck = false;
    // Lets a test refuse the save at the bill check without preparing wrong data.
    bool CheckBill() override { return !RefuseCheck; }

protected:
    // Stands in for opening the screen and notes what it was asked to open. The pointer comparison
    // shows that the filter carries the model's own configuration and not a copy; only then do
    // changes made on the screen reach the model. With another kind of atom the cast gives null
    // and the note says 0 labels and false.
    int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom) override {
        auto* filter = dynamic_cast<TK8BillCfgFilter*>(atom);
        FrameSeen = fmt::format("{} {:#x} labels {} cfg {}", openMode, classID, filter ? filter->MasterLabels.size() : 0,
                                filter && filter->BillCfg == &BillCfg());
        return FrameAnswer;
    }
};

class TEmpModelA : public TTestEmpModel<9301> {
public:
    K8_BILLMODEL(TEmpModelA, 0x7E912101, 9301);
};
class TEmpModelB : public TTestEmpModel<9302> {
public:
    K8_BILLMODEL(TEmpModelB, 0x7E912102, 9302);
};

}  // namespace

// CreateBillModel finds the classes by their IDs, so they have to be registered before a fixture
// asks for one.
K8_REGISTER_BILLMODELS(TEmpModelA, TEmpModelB);

namespace {

// The personnel screen hosting the models: it sends what the controller sends.
class TEmpScreen : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    TEmpScreen() { RegisterObjFilter(); }
    ~TEmpScreen() override { UnregisterObjFilter(); }
    void Activate(int32_t bizType) {
        TEmplInfoBillNotifyFilter msg(eibniBillActive);
        msg.Data.BizType = bizType;
        DoFilterObject(msg, msg.DispatchMode);
    }
    void ChangeEmployee(const std::string& guid) {
        TEmplInfoBillNotifyFilter msg(eibniEmplChanged);
        msg.Data.EmpGuid = guid;
        msg.Data.DeptGuid = "{D}";
        DoFilterObject(msg, msg.DispatchMode);
    }
    // Returns the message's data after the dispatch, so a test sees what the active model wrote
    // into it. When no model answers, the data comes back as it was sent.
    TEmplInfoBillOpNotifyData Op(TEmplInfoBillOpType op) {
        TEmplInfoBillOpNotifyFilter msg;
        msg.Data.OpType = op;
        DoFilterObject(msg, msg.DispatchMode);
        return msg.Data;
    }
};

// Catches the browse reloads and the print requests the models post.
class TBrowseListener : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    TBrowseListener() { RegisterObjFilter(); }
    ~TBrowseListener() override { UnregisterObjFilter(); }
    // The base class's definitions are kept by calling it first. Registration happens in this
    // class's own constructor, where the virtual call already reaches this override and Seen, the
    // member the handlers fill, is already built.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<platform::TBillViewDataChangeFilterAtom>(
            [this](TQELFilterEvent& e, platform::TBillViewDataChangeFilterAtom& a) {
                Seen.push_back(fmt::format("reload {} {} mode {}", a.Data.ChangeKind, a.Data.Filter, e.Mode));
            });
        d.Define<TEmplInfoBillNotifyFilter>([this](TQELFilterEvent&, TEmplInfoBillNotifyFilter& a) {
            if (a.Data.NotifyItem == eibniPreview) Seen.push_back("preview");
            if (a.Data.NotifyItem == eibniPrint) Seen.push_back("print");
        });
    }
    std::vector<std::string> Seen;
};

// Two bill styles share the heading and line tables but have their own model and format, so a test
// can put two models on one screen and see which one answers. HE_Log takes the rows the configured
// scripts insert.
struct EmpModelFixture {
    EmpModelFixture() : tables(kEmpTables, 1) {
        auto& db = session.Context().Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        db.Execute("create table HE_Log (Memo varchar(60), Emp varchar(40))");
        session.Login(platform::EncodeDate(2026, 3, 15), 1);
        session.Local().Install<platform::TK8BillStoreService>();
        for (auto [format, number] : {std::pair{&formatA, 9301}, std::pair{&formatB, 9302}}) {
            format->StdCode = std::to_string(number);
            format->BillName = "员工单据" + std::to_string(number);
            format->ModelID = number;
            format->MasterTableID = tblEmpHead;
            format->DetialTableID = tblEmpItem;
            format->TableRelation = 1;
            platform::SaveBillFormat(*format);
        }
    }
    template <class M>
    std::unique_ptr<M> Create(const platform::TBillFormat& format) {
        // The screen is passed as owner, which connects the model to the messages the screen
        // sends. Tests hold the models in variables declared after the fixture, so they are
        // destroyed before the screen and the session.
        auto m = platform::CreateBillModel(M::K8ClassID, &screen, &format);
        return std::unique_ptr<M>(static_cast<M*>(m.release()));
    }
    int64_t Count(const std::string& sql) { return session.Context().Database().QueryValue(sql).AsInt64(); }

    // The order matters: the test tables are registered before the session is built and removed
    // only after it has gone.
    platform::TTableCatalogueRegistrar tables;
    platform::testing::TTestSession session;
    platform::TBillFormat formatA, formatB;
    TEmpScreen screen;
    TBrowseListener listener;
};

}  // namespace

TEST(EmpInfoBaseModel, OperationsReachOnlyTheActiveModel) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    auto b = f.Create<TEmpModelB>(f.formatB);
    EXPECT_TRUE(a->Active() && b->Active()) << "both active once attached";

    // Both models hear the message; the one whose format ID matches stays active and the other
    // switches itself off. From here the employee change and the add reach only b, which is why a
    // still has no employee and no new bill.
    f.screen.Activate(f.formatB.RwID);
    EXPECT_FALSE(a->Active());
    EXPECT_TRUE(b->Active());
    f.screen.ChangeEmployee(kEmpA);
    EXPECT_EQ(b->EmpGuid(), kEmpA);
    EXPECT_TRUE(a->EmpGuid().empty());
    const auto added = f.screen.Op(eibotAdd);
    EXPECT_TRUE(added.Success);
    EXPECT_EQ(added.EmpGuid, kEmpA);
    EXPECT_EQ(b->GetBillState(), platform::bsNew);
    EXPECT_NE(a->GetBillState(), platform::bsNew);

    // The state is asked for by message as well, so the screen needs no pointer to the active
    // model. It is b that answers, with its new bill.
    TEmplInfoBillStateGetterFilter state;
    EXPECT_TRUE(f.screen.DoFilterObject(state, state.DispatchMode).Handled);
    EXPECT_EQ(state.Data.BillState, platform::bsNew);
}

TEST(EmpInfoBaseModel, TheEmployeeChangeReloadsTheBrowseWithTheDialectsGuidLiteral) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    // Drops whatever creating the model has already posted, so the comparison below covers the one
    // reload caused by the employee change.
    f.listener.Seen.clear();
    f.screen.ChangeEmployee(kEmpA);
    EXPECT_EQ(f.listener.Seen, std::vector<std::string>{"reload 3 t_r0.EmpGuid=" +
                                                        platform::GUIDToSqlStr(platform::stOracle,
                                                                               platform::StringToGUID(kEmpA)) +
                                                        " mode 5"});
    // A text that is no GUID does not throw here, unlike in the SQL builders for contracts and
    // employees. It still gives a well-formed condition. The dialect decides how the literal is
    // written: the reload above uses the session's, these two lines ask for SQL Server's quoted
    // text.
    EXPECT_EQ(EmpGuidCondition("t", "not a guid", platform::stSQLServer),
              "t.EmpGuid='{00000000-0000-0000-0000-000000000000}'");
    EXPECT_EQ(EmpGuidCondition("t", kEmpA, platform::stSQLServer), "t.EmpGuid='" + kEmpA + "'");
}

TEST(EmpInfoBaseModel, CancelStartsAnotherNewBillOrReloadsTheStoredOne) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    f.screen.ChangeEmployee(kEmpA);
    ASSERT_TRUE(f.screen.Op(eibotAdd).Success);
    a->GetMasterCtrlColumnSets().FieldByName("Memo").SetAsString("新");
    // Cancelling a new bill does not close it: the bill remains new but starts afresh, so the Memo
    // typed before is gone.
    EXPECT_TRUE(f.screen.Op(eibotCancel).Success);
    EXPECT_EQ(a->GetBillState(), platform::bsNew);
    EXPECT_EQ(a->GetMasterCtrlColumnSets().FieldByName("Memo").AsString(), "");

    a->GetMasterCtrlColumnSets().FieldByName("Memo").SetAsString("存");
    ASSERT_TRUE(f.screen.Op(eibotSave).Success);
    EXPECT_EQ(f.Count("select count(*) from HE_Head where EmpGuid = '" + kEmpA + "'"), 1) << "the employee is written";
    ASSERT_TRUE(f.screen.Op(eibotMod).Success);
    a->GetMasterCtrlColumnSets().FieldByName("Memo").SetAsString("改");
    // For a stored bill the cancel reads the row again, so the Memo returns from 改 to the saved 存.
    EXPECT_TRUE(f.screen.Op(eibotCancel).Success);
    EXPECT_EQ(a->GetMasterCtrlColumnSets().FieldByName("Memo").AsString(), "存");

    // A new bill never saved, put in state 2: no row to go back to, nothing happens.
    ASSERT_TRUE(f.screen.Op(eibotAdd).Success);
    // The state is forced to editing although the bill was never saved. The cancel then looks for
    // a stored row, finds none and reports failure, and the input 留 must survive.
    a->SetBillState(platform::bsEditing);
    a->GetMasterCtrlColumnSets().FieldByName("Memo").SetAsString("留");
    EXPECT_FALSE(f.screen.Op(eibotCancel).Success);
    EXPECT_EQ(a->GetMasterCtrlColumnSets().FieldByName("Memo").AsString(), "留");
}

TEST(EmpInfoBaseModel, ConfigurationOfABillStyleIsEmptyUntilTheFrameSavesIt) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    ASSERT_NE(a->BillCfgItem(), nullptr);
    // The item exists from the start but is not stored until the frame confirms. Its key ends in
    // the format's row ID, so each bill style has its own configuration.
    EXPECT_FALSE(a->BillCfgItem()->IsStored());
    EXPECT_EQ(a->BillCfgItem()->InfoType, 277);
    EXPECT_EQ(a->BillCfgItem()->Key, "HR_BillCfgMsg" + std::to_string(f.formatA.RwID));

    // Changes the configuration in memory only. The cancelled frame must leave the store
    // untouched, which is why the check loads into a separate object instead of reading the
    // model's own.
    a->BillCfg().Data.CfmExSQL = "{insert into HE_Log (Memo) values ('after')}";
    a->FrameAnswer = 0;
    f.screen.Op(eibotBillCfg);
    EXPECT_EQ(a->FrameSeen, "1 0x12770031 labels 2 cfg true");
    platform::TK8BillCfg cancelled;
    TEmpInfoBaseModel::LoadBillCfg(cancelled, f.formatA.RwID);
    EXPECT_EQ(cancelled.Data.CfmExSQL, "") << "cancel stores nothing";

    a->FrameAnswer = 1;
    f.screen.Op(eibotBillCfg);
    platform::TK8BillCfg stored;
    EXPECT_TRUE(TEmpInfoBaseModel::LoadBillCfg(stored, f.formatA.RwID).IsStored());
    EXPECT_EQ(stored.Data.CfmExSQL, "{insert into HE_Log (Memo) values ('after')}");
    // A new model of the same format picks up the stored script by itself, without any call to
    // load it.
    auto again = f.Create<TEmpModelA>(f.formatA);
    EXPECT_EQ(again->BillCfg().Data.CfmExSQL, stored.Data.CfmExSQL);
}

TEST(EmpInfoBaseModel, ScriptsRunAroundTheSaveAndTheAfterScriptAlsoAfterARefusedSave) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    // Each statement stands in braces, and :Table.Column is replaced by the column's value as a
    // quoted literal. This script names only the heading and runs once; the one below also names
    // HE_Item, which makes it run once for each line of the bill.
    a->BillCfg().Data.BeforeSaveSQL = "{insert into HE_Log (Memo, Emp) values ('before', :HE_Head.Memo)}";
    a->BillCfg().Data.CfmExSQL = "{insert into HE_Log (Memo, Emp) values (:HE_Item.Memo, :HE_Head.Memo)}";
    f.screen.ChangeEmployee(kEmpA);
    ASSERT_TRUE(f.screen.Op(eibotAdd).Success);
    a->GetMasterCtrlColumnSets().FieldByName("Memo").SetAsString("O'Neil");
    ASSERT_TRUE(a->InsertItem(0, -1, 3));
    for (int i = 0; i < 3; ++i) {
        // FieldByName works on the current line, so each line must be located before its Memo is
        // written. Without it the three values would not land in separate lines.
        a->GetDetailCtrlColumnSets().LocateIndex(i);
        a->GetDetailCtrlColumnSets().FieldByName("Memo").SetAsString("行" + std::to_string(i));
    }
    // The check now refuses the bill, so no heading is written. The before-script has still run
    // once and the after-script three times: their rows are not undone by the refusal, so a
    // configured after-script cannot assume that its bill exists.
    a->RefuseCheck = true;
    EXPECT_FALSE(f.screen.Op(eibotSave).Success);
    EXPECT_EQ(f.Count("select count(*) from HE_Head"), 0);
    EXPECT_EQ(f.Count("select count(*) from HE_Log where Memo = 'before'"), 1);
    EXPECT_EQ(f.Count("select count(*) from HE_Log where Memo like '行%' and Emp = 'O''Neil'"), 3)
        << "the body-looped after-script ran once per row, the quote kept as text";

    // Called directly for the text it returns: one statement per line, each with a line break
    // before it, the quote in the name doubled. It stands after the counts, so they see only what
    // the save did.
    const std::string executed = a->ExecuteExSQLs(a->BillCfg().Data.CfmExSQL);
    EXPECT_EQ(executed,
              "\r\ninsert into HE_Log (Memo, Emp) values ('行0', 'O''Neil')"
              "\r\ninsert into HE_Log (Memo, Emp) values ('行1', 'O''Neil')"
              "\r\ninsert into HE_Log (Memo, Emp) values ('行2', 'O''Neil')");
}

TEST(EmpInfoBaseModel, PreviewPreviewsAndPrintPrints) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    f.listener.Seen.clear();
    f.screen.Op(eibotPreview);
    f.screen.Op(eibotPrint);
    // No format has the ID -1, so the only model switches off. The second preview then finds
    // nobody to answer, and the list ends with one preview and one print.
    f.screen.Activate(-1);
    f.screen.Op(eibotPreview);  // no active model: nothing
    EXPECT_EQ(f.listener.Seen, (std::vector<std::string>{"preview", "print"}));
}

TEST(EmpInfoBaseModel, ActionsWorkOnlyOnTheActiveModel) {
    EmpModelFixture f;
    auto a = f.Create<TEmpModelA>(f.formatA);
    auto b = f.Create<TEmpModelB>(f.formatB);
    f.screen.ChangeEmployee(kEmpA);
    // The bills are added by direct calls while both models are still active, so both have
    // something to keep as a draft. Only then is a switched off, and a missing draft can be due to
    // that alone.
    ASSERT_TRUE(a->AddBill());
    ASSERT_TRUE(b->AddBill());
    f.screen.Activate(f.formatB.RwID);
    a->ExecuteAction(haSaveDraft);
    EXPECT_FALSE(a->HasDraft()) << "inactive: the draft action does nothing";
    b->ExecuteAction(haSaveDraft);
    EXPECT_TRUE(b->HasDraft());
    // Removes the draft again so that it does not stay behind after the test.
    b->DeleteDraft();
}

}  // namespace test_EmpInfoBase
