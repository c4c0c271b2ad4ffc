// Bill views: references opened by the designer's handler, the grid facts,
// the bill view frame, the headless bill service and the bill storage.

#include <sstream>

#include <gtest/gtest.h>

#include "billfixture.h"
#include "platform/core/setuphint.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/framemgr.h"

namespace test_billview {

using namespace platform;
using namespace billtest;

namespace {

// An operation a host posts to what it hosts (mode 5).
class TOpAtom : public TQELFilterAtom {
public:
    K8_CLASS(TOpAtom, 0);
    // The model's handler writes AddBill's result here. It stays false when no model answers the
    // atom.
    bool Success = false;
};

// Adds nothing itself; answers the host's add operation; counts adds.
class TViewModel : public TBillBusinessModel {
public:
    // The macro's second argument is the class ID a reference atom or format names, the third the
    // model number a bill can also be found by.
    K8_BILLMODEL(TViewModel, 0x7E620301, 9301);
    int Adds = 0;
    TQELBase* Creator = nullptr;
    // Tables of their own when no format names them.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tblHead;
        detail = tblItem;
        assist = 0;
        return true;
    }
    // Starts at -1 so that the 135 a reference passes shows CreateNotify was really called with
    // it.
    int Param = -1;
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        // The base definitions come first and stay in force; the model only adds one more atom
        // type to them.
        TBillBusinessModel::DefineObjFilter(d);
        d.Define<TOpAtom>([this](TQELFilterEvent& e, TOpAtom& op) {
            // In other modes the atom stays unhandled, so a sender must post it with mode 5 to get
            // a bill.
            if (e.Mode != 5) return;
            // Handled is set whether or not AddBill succeeds, so a sender learns the outcome from
            // Success, not from DoFilterObject's result.
            op.Success = AddBill();
            e.Handled = true;
        });
    }
    // Counts adds rather than keeping a flag, so a test can tell one new bill from two made one
    // after the other.
    void AfterAdd() override { ++Adds; }
    void CreateNotify(TQELBase* sender, int param) override {
        // Not owned. The sender is the reference atom on the test's stack, so the pointer holds
        // only while that atom lives.
        Creator = sender;
        Param = param;
    }
};

// Adds its own bill when shown (opened without reference).
class TSelfAddModel : public TViewModel {
public:
    K8_BILLMODEL(TSelfAddModel, 0x7E620302, 9302);
    void UpdateView(bool shown) override {
        // The model has its new bill as soon as the view is shown, so whoever opens it must not
        // add another.
        if (shown) AddBill();
    }
};

// Refuses to save unless the sink says yes.
class TAskingModel : public TBillBusinessModel {
public:
    K8_BILLMODEL(TAskingModel, 0x7E620303, 9303);
    bool Refuse = false;
    // The question is asked only when Refuse is set. The sink's answer is then the result: a no
    // returns false and stops the save.
    bool BeforeSave() override { return !Refuse || MsgLog().AskMsg("单据金额为零，是否继续保存？"); }
};

// Stands for a screen that hosts a bill view. It registers for atoms as it is built and must
// unregister before it goes, or atoms would still be sent to a dead object.
class THost : public TComponent, public TQELFilterParticipant {
public:
    THost() { RegisterObjFilter(); }
    ~THost() override { UnregisterObjFilter(); }
};

}  // namespace

// Without this the handler and the bill service could not create the three classes from a class ID
// or a model number.
K8_REGISTER_BILLMODELS(TViewModel, TSelfAddModel, TAskingModel);

namespace {

class BillViewTest : public ::testing::Test, public BillFixture {
protected:
    // Points the fixture's format at TViewModel and stores it, so that a reference naming only
    // format.RwID leads to that model class.
    BillViewTest() {
        format.ModelClassID = TViewModel::K8ClassID;
        SaveBillFormat(format);
    }
    // Answers the reference atoms sent in mode 0 and holds the views opened without a parent. As a
    // member it is destroyed before the BillFixture base, so those views go before the fixture
    // does.
    TBillReferenceHandler handler;
};

// Kind 2 without bill IDs opens a view and adds nothing. The bill appears only when the host posts
// its own operation in mode 5, which travels through the host to the model.
TEST_F(BillViewTest, HostedReferenceGivesAnEmptyViewWhoseModelAnswersTheHost) {
    // The atom points at the host and the panel, so both are declared before it and outlive it.
    THost host;
    TPanel panel(nullptr, "page");
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    atom.Data.RefKind = 2;
    atom.Data.Value = 135;
    atom.Parent = &panel;
    atom.Owner = &host;
    ASSERT_TRUE(host.DoFilterObject(atom, 0));
    ASSERT_NE(atom.View, nullptr);
    EXPECT_TRUE(panel.OwnsComponent(*atom.View));
    auto& m = dynamic_cast<TViewModel&>(*atom.Model);
    EXPECT_EQ(m.GetState(), bmsIdle);  // empty
    EXPECT_EQ(m.Adds, 0);
    // CreateNotify gets the atom itself as sender and the atom's Value as its number.
    EXPECT_EQ(m.Creator, &atom);
    EXPECT_EQ(m.Param, 135);
    TOpAtom op;
    // A true result means the model set Handled; that the bill was added is told by Success and
    // the state.
    EXPECT_TRUE(host.DoFilterObject(op, 5));
    EXPECT_TRUE(op.Success);
    EXPECT_EQ(m.GetState(), bmsNew);
}

TEST_F(BillViewTest, ReferenceWithIDsShowsTheFirstBill) {
    const int32_t a = StoreBill("A", {{"A", 2026, 1, "x", 1}});
    const int32_t b = StoreBill("B", {{"B", 2026, 1, "x", 1}, {"B", 2026, 1, "y", 2}});
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    atom.Data.RefKind = 1;
    // The later bill is named first, so showing b proves that the order of the list counts and not
    // the order of the row IDs.
    atom.Data.BillIDs = {b, a};
    ASSERT_TRUE(DoFilterObject(atom, 0));
    EXPECT_EQ(atom.Model->LoadedRowID(), b);
    EXPECT_EQ(atom.Model->GetState(), bmsBrowsing);
    EXPECT_EQ(atom.View->BillIDs, (std::vector<int32_t>{b, a}));
    // No parent was given, so the handler keeps the view itself.
    EXPECT_EQ(handler.HeldViews().size(), 1u);
    // Kind 6: read only.
    TBillReferenceFilterAtom ro;
    ro.Data.FormatID = format.RwID;
    ro.Data.RefKind = 6;
    ro.Data.BillIDs = {a};
    ASSERT_TRUE(DoFilterObject(ro, 0));
    EXPECT_EQ(ro.Model->GetState(), bmsReadOnly);
    // Read only still counts as browsing; what differs is that Edit is refused.
    EXPECT_TRUE(ro.Model->IsBrowsing());
    EXPECT_FALSE(ro.Model->Edit());
}

TEST_F(BillViewTest, KindTwoFiftyFiveWithoutIDsEndsWithExactlyOneNewBill) {
    // TViewModel does nothing when shown, so the opening has to add the bill. TSelfAddModel has
    // added its own by then and must not get a second. Both end with Adds at 1.
    for (ClassID cls : {TViewModel::K8ClassID, TSelfAddModel::K8ClassID}) {
        TBillReferenceFilterAtom atom;
        atom.Data.ModelClassID = cls;
        atom.Data.RefKind = 255;
        ASSERT_TRUE(DoFilterObject(atom, 0));
        auto& m = dynamic_cast<TViewModel&>(*atom.Model);
        EXPECT_EQ(m.Adds, 1) << ClassIDToStr(cls);
        EXPECT_EQ(m.GetState(), bmsNew);
    }
}

TEST_F(BillViewTest, UnknownFormatIsRefusedAndLeavesNoView) {
    TPanel panel(nullptr, "page");
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = 999;
    atom.Parent = &panel;
    try {
        DoFilterObject(atom, 0);
        // FAIL leaves the test body at once, so the panel is checked only after the expected
        // exception.
        FAIL() << "opened";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "单据格式 999 不存在。");
    }
    // The refusal must not leave a half-made view among the panel's components.
    EXPECT_TRUE(panel.Components().empty());
}

// Where something installs the missing format (the shell's setup files),
// the message names the command.
TEST_F(BillViewTest, UnknownFormatNamesTheCommandThatInstallsIt) {
    // The finder stays set until it is replaced, so the test clears it before it ends. An empty
    // string means that no command is known for the value.
    SetSetupHintFinder([](std::string_view table, std::string_view column, const std::string& value) {
        return SameText(table, "jc_billformat") && column == "RwID" && value == "999" ? std::string("setup budget")
                                                                                       : std::string();
    });
    TPanel panel(nullptr, "page");
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = 999;
    atom.Parent = &panel;
    std::string message;
    try {
        DoFilterObject(atom, 0);
    } catch (const EQELException& e) {
        // Only kept here and compared after the finder is cleared. If nothing is thrown the text
        // stays empty and the comparison fails.
        message = e.what();
    }
    SetSetupHintFinder(nullptr);
    EXPECT_EQ(message, "单据格式 999 不存在。可用命令“setup budget”安装。");
}

TEST_F(BillViewTest, GridFactsFollowTheDetailRows) {
    const int32_t id = StoreBill("G", {{"G", 2026, 1, "a", 1.5}, {"G", 2026, 2, "b", 2}, {"G", 2026, 3, "c", 3}});
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    atom.Data.BillIDs = {id};
    ASSERT_TRUE(DoFilterObject(atom, 0));
    TBillView& v = *atom.View;
    TBizModel& m = *atom.Model;
    EXPECT_EQ(v.FixedRowCount(), 1);
    // Three detail rows and one caption row. Grid row n therefore shows detail n - 1: row 2 is
    // DetailItem(1), and row 0 has no object.
    EXPECT_EQ(v.Grid().RowCount(), 4);
    EXPECT_EQ(v.RowObject(2), &m.BillDataObj().DetailItem(1));
    EXPECT_EQ(v.RowObject(0), nullptr);
    // The column is found by its caption, so the test doesn't depend on the column order. Column 0
    // holds the line numbers and can't be the amount.
    int amountCol = -1;
    for (int c = 0; c < v.Grid().ColCount(); ++c)
        if (v.CellText(c, 0) == "金额") amountCol = c;
    ASSERT_GT(amountCol, 0);
    // DisplayText reads the current detail row, so the row is set first. CellText names its own
    // row and doesn't need this.
    m.GetDetailCtrlColumnSets().LocateIndex(0);
    // The amount as a person reads it: in its column's decimals.
    EXPECT_EQ(m.GetDetailCtrlColumnSets().FindColumnSet("Amount")->DisplayText(), "1.5");
    EXPECT_EQ(v.CellText(amountCol, 1), "1.5000");
    EXPECT_FALSE(v.CellText(amountCol, 1).empty());
    EXPECT_EQ(v.HiddenRowCount(), 0);
    v.SetDetailRowVisible(1, false);
    EXPECT_EQ(v.HiddenRowCount(), 1);
    // A person's edit of a cell goes through the column set.
    ASSERT_TRUE(m.Edit());
    // Grid row 3 is detail index 2. The entry reaches the bill's data and also makes that detail
    // the current one.
    v.Grid().UserEditCell(amountCol, 3, "7.25");
    EXPECT_DOUBLE_EQ(m.BillDataObj().DetailItem(2).FieldByName("Amount").AsFloat(), 7.25);
    EXPECT_EQ(m.GetDetailCtrlColumnSets().CurrentIndex(), 2);
    // The fourth detail makes five grid rows, while the dump counts details only and says 4.
    m.InsertItem(0, -1, 1);
    EXPECT_EQ(v.Grid().RowCount(), 5);
    EXPECT_NE(v.DumpBill().find("明细：4 行"), std::string::npos);
}

TEST_F(BillViewTest, BillViewFrameHostsTheBillAndRunsItsActionsByCaption) {
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    // Kind 255 means a new bill elsewhere, but the frame leaves its model idle until 新增 is run.
    atom.Data.RefKind = 255;
    auto* frame = dynamic_cast<TBillViewFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TBillViewFrame::K8ClassID, &atom));
    ASSERT_NE(frame, nullptr);
    TBizModel& m = *frame->Model();
    EXPECT_EQ(m.GetOwnerFrame(), frame);
    EXPECT_EQ(m.GetState(), bmsIdle);  // hosted in the frame: an empty view
    std::ostringstream out;
    ExecuteFormCommand(*frame, "exec 新增", out);
    EXPECT_EQ(m.GetState(), bmsNew);
    m.GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("F-1");
    ExecuteFormCommand(*frame, "exec 增行", out);
    ExecuteFormCommand(*frame, "exec 保存", out);
    EXPECT_EQ(m.GetState(), bmsBrowsing);
    EXPECT_EQ(Count("select count(*) from BD_Head where SQDBH = 'F-1'"), 1);
    EXPECT_EQ(Count("select count(*) from BD_Item"), 1);
    ExecuteFormCommand(*frame, "print", out);
    // The stream gathers the output of every command above; the search picks the head's line out
    // of it.
    EXPECT_NE(out.str().find("申请单编号 = F-1"), std::string::npos) << out.str();
    // The frame manager outlives the test, so its frames are closed while the atom and the fixture
    // still exist.
    GetFrameMgr().CloseAll();
}

// A line the model adds is in the grid at once: a person selects it by the
// grid's name without anything having read the view first.
TEST_F(BillViewTest, ANewLineCanBeSelectedAtOnce) {
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    atom.Data.RefKind = 255;
    auto* frame = dynamic_cast<TBillViewFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TBillViewFrame::K8ClassID, &atom));
    ASSERT_NE(frame, nullptr);
    TBizModel& m = *frame->Model();
    ASSERT_TRUE(m.Add());
    m.InsertItem(0, -1, 1);
    m.InsertItem(0, -1, 1);
    std::ostringstream out;
    // Column first, then row: row 2 is the second new line, below the caption row. Nothing reads
    // the grid before this.
    ExecuteFormCommand(*frame, "select grid 2,2", out);
    auto* grid = dynamic_cast<TK8GridView*>(frame->FindControl("grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowCount(), 3);
    GetFrameMgr().CloseAll();
}

// A bill loaded into a view that already showed one (a screen opening
// another bill, or the same again, in its page) is in the grid as it is
// drawn, before anything reads the view: no stale or empty lines.
TEST_F(BillViewTest, ALoadedBillIsInTheGridAsDrawn) {
    const int32_t one = StoreBill("L1", {{"L1", 2026, 1, "a", 1}});
    const int32_t three = StoreBill("L3", {{"L3", 2026, 1, "x", 1}, {"L3", 2026, 2, "y", 2}, {"L3", 2026, 3, "z", 3}});
    TPanel panel(nullptr, "page");
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    atom.Data.RefKind = 2;
    atom.Parent = &panel;
    ASSERT_TRUE(DoFilterObject(atom, 0));
    TBizModel& m = *atom.Model;
    auto* grid = dynamic_cast<TK8GridView*>(atom.View->FindControl("grid"));
    ASSERT_NE(grid, nullptr);
    for (const auto& [id, rows] : std::vector<std::pair<int32_t, int>>{{three, 3}, {one, 1}, {three, 3}, {three, 3}}) {
        SCOPED_TRACE(id);
        // The loads run 3, 1, 3, 3 lines, so the grid has to shrink, grow and then take the same
        // bill again.
        ASSERT_TRUE(m.Load(id));
        EXPECT_EQ(grid->RowCount(), rows + 1);
        // The last row's number in column 0 shows that the line is filled and not merely counted.
        EXPECT_EQ(grid->Cells(0, rows), std::to_string(rows));
    }
}

// The bill as text: the state by name, amounts with thousand separators in
// their column's decimals, right-aligned in the detail table.
TEST_F(BillViewTest, DumpShowsStatesByNameAndAmountsAsAccountantsReadThem) {
    // The two amounts differ in length on purpose: 1,234,567.5000 takes 14 characters and 2.0000
    // takes 6, so the second is padded with 8 spaces.
    const int32_t id = StoreBill("D", {{"D", 2026, 1, "a", 1234567.5}, {"D", 2026, 2, "b", 2}});
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = format.RwID;
    atom.Data.BillIDs = {id};
    ASSERT_TRUE(DoFilterObject(atom, 0));
    const std::string dump = atom.View->DumpBill();
    EXPECT_NE(dump.find("状态=浏览"), std::string::npos) << dump;
    EXPECT_NE(dump.find("| a | 1,234,567.5000 |"), std::string::npos) << dump;
    EXPECT_NE(dump.find("| b |         2.0000 |"), std::string::npos) << dump;
    EXPECT_NE(dump.find("合计 = "), std::string::npos) << dump;
}

TEST_F(BillViewTest, BillwareCreatesHeadlessModelsByClassOrBill) {
    TBillFormat af = format;
    // A row ID of 0 stores the copy as a second format; SaveBillFormat writes the new ID back into
    // af. With no class ID in it, the format leads to its model by number 9303.
    af.RwID = 0;
    af.ModelID = 9303;
    af.ModelClassID = 0;
    SaveBillFormat(af);
    TSilentBizDialog sink(false, bqNo);
    auto m = GetBillware().CreateModel(TAskingModel::K8ClassID);
    auto& am = dynamic_cast<TAskingModel&>(*m);
    EXPECT_EQ(am.View(), nullptr);
    EXPECT_EQ(am.GetFormatID(), af.RwID);
    am.SetMsgLog(&sink);
    // The model starts without a bill; NoneBill comes before the first AddBill.
    ASSERT_TRUE(am.NoneBill());
    ASSERT_TRUE(am.AddBill());
    am.GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("W-1");
    ASSERT_TRUE(am.SaveBill(nullptr));
    EXPECT_GT(am.GetMasterCtrlColumnSets().FieldByName("RwID").AsInteger(), 0);
    // A hook refusal: the question is answered no, nothing is saved.
    ASSERT_TRUE(am.AddBill());
    am.Refuse = true;
    EXPECT_FALSE(am.SaveBill(nullptr));
    // One question in all: the first save had Refuse off and asked nothing.
    EXPECT_EQ(sink.Questions, std::vector<std::string>{"单据金额为零，是否继续保存？"});
    EXPECT_EQ(Count("select count(*) from BD_Head"), 1);
    // By bill tag (format) and by number.
    EXPECT_EQ(GetBillware().CreateModelOfBill(format.RwID, 2)->DefineClassID(), TViewModel::K8ClassID);
    // The second argument says how to read the first: 2 takes it as a format ID, 5 as a model
    // number. Neither a known format nor a fallback exists for 4711, so that call throws.
    EXPECT_EQ(GetBillware().CreateModelOfBill(9303, 5)->DefineClassID(), TAskingModel::K8ClassID);
    EXPECT_THROW(GetBillware().CreateModelOfBill(4711, 2), EQELException);
}

TEST_F(BillViewTest, StorageListsBillTypesAndTheirFormats) {
    GetBillStorage().SaveBillType({1, "测试单据类", kModelNumber, tblHead});
    const auto types = GetBillStorage().BillTypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].Name, "测试单据类");
    const auto formats = GetBillStorage().Formats(1);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].Name, "测试单据");
    EXPECT_EQ(formats[0].NumberText, "01");
    EXPECT_EQ(formats[0].FormatID, format.RwID);
    // A type without formats gives an empty list, not an error.
    EXPECT_TRUE(GetBillStorage().Formats(2).empty());
}

}  // namespace

}  // namespace test_billview
