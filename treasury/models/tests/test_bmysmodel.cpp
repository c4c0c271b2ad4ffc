// The budget bill base: the three atoms in mode 5, the operation table, the
// wrong-row mark, the unit nature and the several-units test. Two hosted
// bills of a test model share one owner, as the budget screens host them.
// Table IDs 0x7E6Axx and class IDs 0x7E6Axxxx belong to these tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_BMYSModel.h"
#include "platform/local/billstoreservice.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace test_bmysmodel {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// A format finds its model by this number: K8_BILLMODEL below and the ModelID of the saved formats
// both use kNumber, so the two must stay equal.
constexpr uint32_t tblHead = 0x7E6A0;
constexpr uint32_t tblItem = 0x7E6A1;
constexpr int32_t kNumber = 9301;

constexpr TQELTableLabelData kHead = {"YT_Head", "表头", tblHead, 0, 0, 0x7E6A0001, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, 20, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableLabelData kItem = {"YT_Item", "明细", tblItem, 0, 0, 0x7E6A0003, 0, tkOther, 4, 0};
// OrgID refers to tbl_OrgUnit here, while the head's OrgID has no reference table; the unit lookup
// test needs the reference. The three DWXZ columns receive the unit nature, and KMCode is the
// column the wrong-row test searches.
constexpr TQELColumnLabelData kItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tblHead, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"OrgID", "单位", "0", "", tbl_OrgUnit, 1, 0, 20, 0, 0, 0, dtInteger, 0x10, {}},
    {"DWXZID", "单位性质ID", "0", "", 0, 0, 0, 21, 0, 0, 0, dtInteger, 0x10, {}},
    {"DWXZCode", "单位性质代码", "''", "", 0, 0, 0, 22, 60, 0, 0, dtString, 0x10, {}},
    {"DWXZName", "单位性质名称", "''", "", 0, 0, 0, 23, 60, 0, 0, dtString, 0x10, {}},
    {"KMCode", "科目", "''", "", 0, 0, 0, 24, 30, 0, 0, dtString, 0x10, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, 25, 0, 4, 0, dtCurrency, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kHead, kHeadColumns}, {&kItem, kItemColumns}};

// A budget bill that records the base's calls.
class TTestYSModel : public TYSBaseModel {
public:
    K8_BILLMODEL(TTestYSModel, 0x7E6A0101, kNumber);
    int AddItemsCalls = 0;
    int OpenBillCalls = 0;
    std::vector<int32_t> Mstrdata;  // org, year, batch of the last SetMstrdata
    // Becomes the CanOptRow answer of a query; a test sets it to false to see the hook's own
    // answer arrive in the atom.
    bool Optable = true;
    void AddItems() override { ++AddItemsCalls; }
    // The 77 is written into the caller's filter, so a test that reads it back after sending
    // proves that the bill answers in the atom that was sent, not in a copy.
    void OpenBill(TYSLRFilter& f) override {
        ++OpenBillCalls;
        f.BillRwID = 77;
    }
    // Joins one condition per unit: {1, 2} gives "(单据.Details.OrgID=1) or (单据.Details.OrgID=2)",
    // and an empty list gives an empty text. The text is cleared first because its emptiness
    // decides whether " or " goes in front of a condition.
    void GetOrgQuertStr(int32_t year, int32_t batch, std::string& text, const std::vector<int32_t>& orgs) override {
        (void)year;
        (void)batch;
        text.clear();
        for (int32_t o : orgs) text += (text.empty() ? "" : " or ") + std::string("(单据.Details.OrgID=") + std::to_string(o) + ")";
    }
    void SetMstrdata(int32_t org, int32_t year, int32_t batch) override { Mstrdata = {org, year, batch}; }
    bool CanOptRow() override { return Optable; }
};

// Adds nothing of its own; it is the common owner under which both bills receive the atoms.
class THost : public TQELFilterParticipant {};

}  // namespace

K8_REGISTER_BILLMODELS(TTestYSModel);

namespace {

class BMYSModelTest : public ::testing::Test {
protected:
    // The table definitions are registered by the first member, before the database is opened.
    // After that the order is base rows, login context, bill store, formats, host and finally the
    // models, each step building on the ones before it.
    BMYSModelTest() : tables_(kTables, 1) {
        db = TSqlDatabase::Open(":memory:");
        // Unit 1 carries nature 4, "04", "事业"; the unit lookup test expects exactly these three
        // values in the bill row.
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, IndustryTypeId, "
                    "IndustryTypeCode, IndustryTypeName) values (1, '001', '本单位', '|1|', 1, 4, '04', '事业')");
        // The nature that the change test selects by ID 3; that test uses 99 as an ID that has no
        // row.
        db->Execute("insert into Jc_IndustryType (RwID, StdCode, StdName) values (3, '03', '行政')");
        SetCurrentUIContext(std::make_unique<TK8UIContext>(db))->Login(EncodeDate(2026, 3, 15), 1);
        store = std::make_unique<TLocalServices>(db);
        store->Install<TK8BillStoreService>();
        // Both formats share the model number and the tables and differ in code and name only, so
        // a test can tell the bills apart just by the RwID of their format.
        for (int i = 0; i < 2; ++i) {
            formats[i].StdCode = "0" + std::to_string(i + 1);
            formats[i].BillName = i == 0 ? "基本支出" : "项目支出";
            formats[i].ModelID = kNumber;
            formats[i].MasterTableID = tblHead;
            formats[i].DetialTableID = tblItem;
            formats[i].TableRelation = 1;
            SaveBillFormat(formats[i]);
        }
        host.RegisterObjFilter(nullptr);
        for (int i = 0; i < 2; ++i) {
            auto m = CreateBillModel(TTestYSModel::K8ClassID, &host, &formats[i]);
            // CreateBillModel returns the base type, so ownership is released and taken over under
            // the test type. The static cast holds only because the class ID passed in is that of
            // TTestYSModel.
            models[i].reset(static_cast<TTestYSModel*>(m.release()));
            // The bills keep using this dialog, which is a member of the fixture, so they must be
            // gone before it is destroyed.
            models[i]->SetMsgLog(&dialog);
        }
    }
    // The bills go first: their owner, the store and the context must still exist while they are
    // destroyed, and so must the dialog, which as the last member is the first one destroyed after
    // this body.
    ~BMYSModelTest() override {
        for (auto& m : models) m.reset();
        host.UnregisterObjFilter();
        store.reset();
        SetCurrentUIContext(nullptr);
    }
    TTestYSModel& Bill(int i = 0) { return *models[i]; }
    // A new bill of n rows with codes K1.., saved and put back into editing.
    void NewBill(int rows) {
        // Add leaves the bill in editing, and nothing here saves it. A failed ASSERT returns from
        // this helper only, not from the test that called it.
        ASSERT_TRUE(Bill().Add());
        if (rows > 0) {
            ASSERT_TRUE(Bill().InsertItem(0, 0, rows));
        }
        auto& d = Bill().GetDetailCtrlColumnSets();
        // FieldByName works on the current row, so each row is located before it is written. The
        // last row stays current afterwards, which the deletion and query tests start from.
        for (int i = 0; i < rows; ++i) {
            d.LocateIndex(i);
            d.FieldByName("KMCode").SetAsString("K" + std::to_string(i + 1));
        }
    }
    // Addresses the atom to one bill through the RwID of its format; the other hosted bill is
    // expected to ignore it, except for eibotClearLock.
    std::unique_ptr<TYSLRBillOpNotifyFilter> Op(TYSLRBillOpType op, int bill = 0) {
        auto a = std::make_unique<TYSLRBillOpNotifyFilter>();
        a->OpType = op;
        a->BillFormatID = formats[bill].RwID;
        return a;
    }
    void Send(TQELBase& atom, int mode = kYSDispatchMode) { DoFilterObject(atom, mode); }

    // Declared first so that it is constructed before the database and destroyed after all the
    // other members.
    TTableCatalogueRegistrar tables_;
    std::shared_ptr<TSqlDatabase> db;
    std::unique_ptr<TLocalServices> store;  // the bill store
    TBillFormat formats[2];
    THost host;
    std::unique_ptr<TTestYSModel> models[2];
    // With true, questions are answered with yes: the row deletion goes through and the exit
    // saves. Questions and texts collect here for the whole test.
    TSilentBizDialog dialog{true};
};

TEST_F(BMYSModelTest, ClassAnswersAndRegistration) {
    // The base is built directly, without a format or an owner, and must still answer with its own
    // class data.
    TYSBaseModel m;
    EXPECT_EQ(TYSBaseModel::K8ClassID, 0x13230037u);
    EXPECT_EQ(m.ModelId(), 0);
    EXPECT_EQ(m.ModelDescription(), "部门预算—预算基类模型");
    EXPECT_EQ(m.GetDefaultSvcID(), 0x13210001u);
    int relation = 0;
    EXPECT_TRUE(m.DefDefTableRelation(relation));
    EXPECT_EQ(relation, 1);
    bool found = false;
    // The base has model number 0, yet it must be listed among the registered models, so it is
    // searched for by class ID.
    for (const auto& info : GetAllModel())
        if (info.ClassIDValue == TYSBaseModel::K8ClassID) found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(Bill().InsertAt, -1);
}

// The operation table: code, rows of the bill, and what must follow.
struct OpCase {
    TYSLRBillOpType Op;
    int Rows;
    bool Editing;
    int RowsAfter;
    int AddItemsCalls;
    bool Succeed;  // answer (the atom starts with true: unchanged when not named)
};

TEST_F(BMYSModelTest, OperationTable) {
    const OpCase cases[] = {
        {eibotAddItem, 0, true, 1, 1, true},   // empty bill: one row and AddItems
        {eibotAddItem, 2, true, 3, 0, true},   // rows: one appended, no AddItems
        {eibotDelItem, 2, true, 1, 0, true},   // asked, yes: current row deleted
        {eibotPreview, 2, true, 2, 0, true},   // nothing
        {eibotToWord, 2, true, 2, 0, true},    // nothing
        {eibotSave, 2, true, 2, 0, true},      // saved
        {eibotSave, 2, false, 2, 0, false},    // not editing: refused
        {eibotCancel, 2, true, 0, 0, true},    // reset of a new bill
        {eibotPrint, 1, true, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Op));
        // The same bill serves every case, so rows and state left by the previous case are dropped
        // first.
        Bill().Reset(0);
        Bill().AddItemsCalls = 0;
        NewBill(c.Rows);
        if (!c.Editing) Bill().SetState(bmsBrowsing);
        // The print count runs on from case to case, so only its growth within this case is
        // compared.
        const int prints = Bill().PrintCount();
        auto p_a = Op(c.Op);
        auto& a = *p_a;
        // These three values are set beforehand to show what an operation leaves alone: CurRow
        // must still be 42 and LockAtCurCol true afterwards, and Succeed changes only where the
        // operation gives an answer, as in the refused save.
        a.Succeed = true;
        a.CurRow = 42;
        a.LockAtCurCol = true;
        Send(a);
        EXPECT_EQ(Bill().GetDetailCtrlColumnSets().RowCount(), c.RowsAfter);
        EXPECT_EQ(Bill().AddItemsCalls, c.AddItemsCalls);
        EXPECT_EQ(a.Succeed, c.Succeed);
        EXPECT_EQ(a.CurRow, 42);
        EXPECT_TRUE(a.LockAtCurCol);
        EXPECT_EQ(Bill().PrintCount(), prints + (c.Op == eibotPrint ? 1 : 0));
    }
    // Nine cases leave exactly one question, so cancelling a changed new bill and saving ask
    // nothing.
    EXPECT_EQ(dialog.Questions, std::vector<std::string>{"是否删除当前行？"});
}

TEST_F(BMYSModelTest, OtherModesAndOtherBillsAreIgnored) {
    NewBill(1);
    auto p_a = Op(eibotAddItem, 1);
    auto& a = *p_a;
    Send(a);
    auto p_b = Op(eibotAddItem, 0);
    auto& b = *p_b;
    // The atom names the right bill but travels in mode 0, so the row count stays at 1. Sent again
    // in the normal mode the same atom adds the row, which proves that only the mode held it back.
    Send(b, 0);
    EXPECT_EQ(Bill().GetDetailCtrlColumnSets().RowCount(), 1);
    Send(b);
    EXPECT_EQ(Bill().GetDetailCtrlColumnSets().RowCount(), 2);
}

TEST_F(BMYSModelTest, LockQueryAndLastColumn) {
    NewBill(2);
    auto& grid = Bill().DetailGrid();
    // Locking freezes up to and including the current column: column 2 gives FrozenCol 3. A second
    // lock on the same column undoes it and returns to 1.
    grid.CurrentCol = 2;
    auto p_lock = Op(eibotLock);
    auto& lock = *p_lock;
    Send(lock);
    EXPECT_EQ(grid.FrozenCol, 3);
    auto p_q = Op(eibotQuery);
    auto& q = *p_q;
    Bill().Optable = false;
    Send(q);
    EXPECT_TRUE(q.LockAtCurCol);
    EXPECT_FALSE(q.CanOptRow);
    EXPECT_EQ(q.CurRow, Bill().GetDetailCtrlColumnSets().CurrentIndex());
    Send(lock);  // the same column again: back to 1
    EXPECT_EQ(grid.FrozenCol, 1);
    // The last column cannot be locked: FrozenCol keeps its value 1 and the dialog gets a message.
    grid.CurrentCol = Bill().DetailGrid().ColCount - 1;
    Send(lock);
    EXPECT_EQ(grid.FrozenCol, 1);
    EXPECT_EQ(dialog.Text(), "锁定列无效。");
}

TEST_F(BMYSModelTest, ExitAsksToSaveAChangedBill) {
    NewBill(1);
    auto p_a = Op(eibotExit);
    auto& a = *p_a;
    Send(a);
    ASSERT_EQ(dialog.Questions.size(), 1u);
    // The question starts with the BillName of the format. The yes clears the changed mark but
    // leaves the bill in editing, so the second exit finds nothing to ask about.
    EXPECT_EQ(dialog.Questions[0], "基本支出数据已经改变，是否保存吗？");
    EXPECT_FALSE(Bill().DataIsChanged());
    EXPECT_EQ(Bill().GetState(), bmsEditing);
    Send(a);  // nothing changed now: no question
    EXPECT_EQ(dialog.Questions.size(), 1u);
}

TEST_F(BMYSModelTest, LocateWrongRowMarksFirstMatchAndClearLockClearsEveryBill) {
    NewBill(3);
    Bill(1).Add();
    // A mark set by hand in the second bill, so that the clearing at the end has something to
    // remove there.
    Bill(1).DetailGrid().Marks.push_back({"WrongRow", 0, 0, 1, platform::clRed});
    TGridLocateFilter loc;
    loc.BillFormatID = formats[0].RwID;
    loc.FieldName = "KMCode";
    loc.FieldValue = "K2";
    Send(loc);
    auto& grid = Bill().DetailGrid();
    ASSERT_EQ(grid.Marks.size(), 1u);
    // Rows count from 0, so "K2" is row 1. The mark reaches to the last column, and the found row
    // also becomes the current one.
    EXPECT_EQ(grid.Marks[0].Row, 1);
    EXPECT_EQ(grid.Marks[0].Color, 255);
    EXPECT_EQ(grid.Marks[0].ToCol, grid.ColCount - 1);
    EXPECT_EQ(Bill().GetDetailCtrlColumnSets().CurrentIndex(), 1);

    // A search without a match still removes the old mark, and since it walks the rows, it ends on
    // the last one, index 2.
    loc.FieldValue = "none";
    Send(loc);
    EXPECT_TRUE(grid.Marks.empty());
    EXPECT_EQ(Bill().GetDetailCtrlColumnSets().CurrentIndex(), 2);  // the last row

    loc.FieldName = "NoSuchField";
    Send(loc);
    EXPECT_TRUE(grid.Marks.empty());

    // Marks the first bill again, because the unknown field left it without a mark and the
    // clearing would otherwise prove nothing for it.
    loc.FieldName = "KMCode";
    loc.FieldValue = "K1";
    Send(loc);
    ASSERT_EQ(grid.Marks.size(), 1u);
    auto p_clear = Op(eibotClearLock, 1);  // names the other bill: both are cleared
    auto& clear = *p_clear;
    Send(clear);
    EXPECT_TRUE(grid.Marks.empty());
    EXPECT_TRUE(Bill(1).DetailGrid().Marks.empty());
}

TEST_F(BMYSModelTest, ChangeDWXZWritesTheNatureAndUnknownLeavesTheRow) {
    NewBill(1);
    auto p_a = Op(eibotChangeDWXZ);
    auto& a = *p_a;
    a.DWXZID = 3;
    Send(a);
    auto& d = Bill().GetDetailCtrlColumnSets();
    EXPECT_EQ(d.FieldByName("DWXZID").AsInteger(), 3);
    EXPECT_EQ(d.FieldByName("DWXZCode").AsString(), "03");
    EXPECT_EQ(d.FieldByName("DWXZName").AsString(), "行政");
    // An ID without a row in the nature table must leave all the fields as they were, not empty
    // them.
    a.DWXZID = 99;
    Send(a);
    EXPECT_EQ(d.FieldByName("DWXZID").AsInteger(), 3);
    EXPECT_EQ(d.FieldByName("DWXZName").AsString(), "行政");
}

TEST_F(BMYSModelTest, OrganisationLookupCopiesTheUnitNature) {
    NewBill(1);
    auto& d = Bill().GetDetailCtrlColumnSets();
    auto* cs = d.FindColumnSet("OrgID");
    ASSERT_NE(cs, nullptr);
    TK8CacheItem* org = CurrentUIContext().LookUpBaseData(tbl_OrgUnit, 1, Variant(int32_t(1)));
    ASSERT_NE(org, nullptr);
    // The callback takes the place of the user's pick and returns all rows offered, here the
    // single unit. The nature is copied by the model's handling of the pick, not by this call's
    // arguments.
    d.QueryRefData(*cs, {org}, [](const std::vector<TK8CacheItem*>& rows) { return rows; });
    EXPECT_EQ(d.FieldByName("DWXZID").AsInteger(), 4);
    EXPECT_EQ(d.FieldByName("DWXZCode").AsString(), "04");
    EXPECT_EQ(d.FieldByName("DWXZName").AsString(), "事业");
}

TEST_F(BMYSModelTest, OpenAtomSingleAndSeveralUnits) {
    TYSLRFilter f;
    f.OrgID = 1;
    f.EditSummary = true;
    Send(f);  // format 0: every hosted bill
    EXPECT_EQ(Bill(0).OpenBillCalls, 1);
    EXPECT_EQ(Bill(1).OpenBillCalls, 1);
    EXPECT_TRUE(Bill(1).EditSummary);
    EXPECT_EQ(Bill().GetBillQuery().SelectExpression(), "单据.Field.Rwid=单据.Details.MstrID");
    EXPECT_EQ(f.BillRwID, 77);

    // Naming a format narrows the atom to the second bill, so the first bill's OpenBillCalls stays
    // at 1 to the end.
    f.BillFormatID = formats[1].RwID;
    f.MultiOrg = true;
    f.Year = 2026;
    f.BatchID = 5;
    f.ChildOrgs = {1, 2};
    Bill(1).DetailGrid().SiteBinderMode = 2;
    // Without the multi-record layout the grid cannot show several units: it is hidden and a hint
    // asks for one unit. SetMstrdata then gets -1 in place of a unit, with the year and batch of
    // the filter.
    Bill(1).DetailGrid().MultiRecordLayout = false;
    Send(f);
    EXPECT_FALSE(Bill(1).DetailGrid().Visible);
    EXPECT_EQ(Bill(1).DetailGrid().Hint, "请只选择一个单位。");
    EXPECT_EQ(Bill(1).Mstrdata, (std::vector<int32_t>{-1, 2026, 5}));
    EXPECT_EQ(Bill(0).OpenBillCalls, 1);  // not meant for the other bill

    // With the layout switched on, the same filter shows the grid again, and the query takes the
    // condition built by GetOrgQuertStr.
    Bill(1).DetailGrid().MultiRecordLayout = true;
    Send(f);
    EXPECT_EQ(Bill(1).GetBillQuery().SelectExpression(), "(单据.Details.OrgID=1) or (单据.Details.OrgID=2)");
    EXPECT_TRUE(Bill(1).DetailGrid().Visible);
    EXPECT_EQ(Bill(1).DetailGrid().InactiveColor, 255);
}

}  // namespace

namespace {

TEST_F(BMYSModelTest, SeveralUnitsLoadTheRowsOfEveryChosenUnit) {
    const int32_t units[] = {1, 2, 3};
    for (int32_t unit : units) {
        Bill().Reset(0);
        NewBill(2);
        auto& d = Bill().GetDetailCtrlColumnSets();
        for (int i = 0; i < 2; ++i) {
            d.LocateIndex(i);
            // The unit ID is written straight into the row, without a lookup, so units 2 and 3
            // need no row in the unit table.
            d.FieldByName("OrgID").SetAsInteger(unit);
        }
        ASSERT_TRUE(Bill().Save());
    }
    Bill().Reset(0);
    TYSLRFilter f;
    f.BillFormatID = formats[0].RwID;
    f.MultiOrg = true;
    f.ChildOrgs = {1, 3};
    Send(f);
    auto& d = Bill().GetDetailCtrlColumnSets();
    // Three bills of two rows each are stored; units 1 and 3 are chosen, so 2 + 2 = 4 rows from
    // two different bills appear together.
    ASSERT_EQ(d.RowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        d.LocateIndex(i);
        EXPECT_NE(d.FieldByName("OrgID").AsInteger(), 2);
    }
    // Several units are loaded through the query alone; OpenBill is kept for the single unit.
    EXPECT_EQ(Bill().OpenBillCalls, 0);
}

}  // namespace

namespace {

// The descendants' hooks as the base calls them: AfterAdd before the rest of
// DoAdded, CopyItem inside a model update with the new row current,
// IsNotEmpty for detail rows only, no save outside editing.
class THookYSModel : public TYSBaseModel {
public:
    K8_BILLMODEL(THookYSModel, 0x7E6A0102, 9302);
    std::vector<std::string> Trace;
    void AfterAdd() override { Trace.push_back("AfterAdd"); }
    void CopyItem() override {
        // Records the current index and the update state at the moment of the call, so the trace
        // shows that the new row is already current and the update still open.
        Trace.push_back("CopyItem " + std::to_string(GetDetailCtrlColumnSets().CurrentIndex()) +
                        (Updating() ? " updating" : ""));
    }
    bool IsNotEmpty(int index) override {
        Trace.push_back("IsNotEmpty " + std::to_string(index));
        // Only row 1 counts as empty, so the validity checks give one answer of each kind.
        return index != 1;
    }
};

}  // namespace

K8_REGISTER_BILLMODELS(THookYSModel);

namespace {

TEST_F(BMYSModelTest, DescendantHooksRunWhereTheBaseCallsThem) {
    TBillFormat f = formats[0];
    // The copy brought along the RwID of formats[0]; clearing it keeps the new format from passing
    // for that one.
    f.RwID = 0;
    f.ModelID = 9302;
    SaveBillFormat(f);
    // Created without an owner: this test calls the model directly and sends no atoms.
    auto created = CreateBillModel(THookYSModel::K8ClassID, nullptr, &f);
    auto& m = static_cast<THookYSModel&>(*created);
    EXPECT_EQ(m.InsertAt, -1);
    m.SetState(bmsBrowsing);
    EXPECT_FALSE(m.CanSave());
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 2));
    EXPECT_TRUE(m.IsValidItem(0, 0));
    EXPECT_FALSE(m.IsValidItem(0, 1));
    EXPECT_TRUE(m.IsValidItem(1, 1));  // other item styles: no IsNotEmpty
    const std::vector<std::string> expected = {"AfterAdd", "CopyItem 0 updating", "CopyItem 1 updating",
                                               "IsNotEmpty 0", "IsNotEmpty 1"};
    // The comparison covers the whole trace in order, so it also proves that the refused CanSave
    // and the check with item style 1 called no hook.
    EXPECT_EQ(m.Trace, expected);
}

}  // namespace

namespace {

// The answers an operation names, and only those: a stored bill put into
// editing, the grid handed out, the query's three answers.
TEST_F(BMYSModelTest, ModifyAndGetDataAnswerOnlyTheirFields) {
    NewBill(1);
    // Saving takes the bill out of editing into browsing, the state from which eibotMod can start.
    ASSERT_TRUE(Bill().Save());
    ASSERT_EQ(Bill().GetState(), bmsBrowsing);
    auto p_mod = Op(eibotMod);
    auto& mod = *p_mod;
    // 9 is no row of this one-row bill; finding it unchanged shows that eibotMod does not answer
    // with the current row.
    mod.CurRow = 9;
    Send(mod);
    EXPECT_TRUE(mod.Succeed);
    EXPECT_EQ(Bill().GetState(), bmsEditing);
    EXPECT_EQ(mod.CurRow, 9);
    EXPECT_FALSE(mod.Data.has_value());
    Send(mod);  // already editing: refused
    EXPECT_FALSE(mod.Succeed);

    auto p_data = Op(eibotGetData);
    auto& data = *p_data;
    data.Succeed = true;
    data.CurRow = 9;
    Send(data);
    ASSERT_TRUE(data.Data.has_value());
    // any_cast needs the exact stored type, TYSDetailGrid*, and throws for any other. The address
    // must be that of the bill's own grid, not of a copy.
    EXPECT_EQ(std::any_cast<TYSDetailGrid*>(data.Data), &Bill().DetailGrid());
    EXPECT_TRUE(data.Succeed);
    EXPECT_EQ(data.CurRow, 9);
}

}  // namespace

}  // namespace test_bmysmodel
