// Fixed-query screens: open flow, hooks, condition screen, organisation
// announcements, failures, export and printing; condition objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/analysis/fixqalys.h"
#include "platform/analysis/printinfo.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/scripteduser.h"
#include "platform/sheet/workbook.h"
#include "test_util.h"

namespace test_fixqalys {

using namespace platform;

namespace {

using platform::testing::ReadZipEntry;

// One list shared by the condition class and both of the screen classes that log, so it shows the
// order of calls across objects. It is static and outlives each test; SetUp empties it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// MinAmount is the only value the query uses. Unused goes into no statement and serves to show
// that streaming carries every field.
struct TTestQueryData {
    int32_t MinAmount = 0;
    std::string Unused;
};
K8_RECORD(TTestQueryData, MinAmount, Unused);
K8_RECORDS_DEFINE(TTestQueryData);

// The condition behind both query screens. FailBuild and SupplierNames lie outside Data and are
// switches the tests set directly on an object.
class TTestQueryAtom : public TQELRecordObj<TAbsFixFilterBase, TTestQueryData> {
public:
    K8_CLASS_VERSION(TTestQueryAtom, 0x7F930001, 2);
    TTestQueryAtom() { SetCaption("测试明细账"); }
    bool FailBuild = false;
    bool SupplierNames = false;
    // The column names returned here must match those the screen declares in DefineQuery. With
    // MinAmount 2 and no unit the statement ends in "Amount >= 2" and finds 5.05, 10.10 and 20.20.
    std::string BuildSQL() override {
        Log().push_back("BuildSQL");
        if (FailBuild) RaiseMsgToUI("查询错误，单位编号(DWBH)不能为空。");
        std::string sql = std::string(SupplierNames ? "select Dept as StdCode, Name as SYSName" : "select Dept, Name") +
                          ", Amount, RwID, BillTag from T_Sale where Amount >= " + std::to_string(Data.MinAmount);
        // Unit 0 stands for all units and adds no restriction.
        if (OrgID() != 0) sql += " and OrgID = " + std::to_string(OrgID());
        return sql;
    }
};

class TTestCondiFrame : public TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TTestCondiFrame, 0x7F930011);
    // Tests reach the control by this name through SetValue, so the name must stay as it is.
    TK8Edit EdtMin{&K8Panel_Client, "EdtMin"};
    bool AllowOk = true;
    // The expected log shows it called with true before FillCtlsValue and with false after it.
    void SetCtlsEvent(bool clear) override { Log().push_back(clear ? "SetCtlsEvent(true)" : "SetCtlsEvent(false)"); }
    void FillCtlsValue() override {
        Log().push_back("FillCtlsValue");
        EdtMin.SetText(std::to_string(static_cast<TTestQueryAtom*>(GetFilter())->Data.MinAmount));
    }
    bool CheckCanOk() override { return AllowOk; }
    // The typed value goes into the condition before the base handles the click. A refused OK has
    // therefore already changed MinAmount, which is why Cancel must restore it. std::stoi throws
    // on text that is not a number.
    void K8Button_OkClick() override {
        static_cast<TTestQueryAtom*>(GetFilter())->Data.MinAmount = std::stoi(EdtMin.Text());
        TK8AbsFixQAlysCondiBaseFrame::K8Button_OkClick();
    }
};

// A screen whose hooks write to Log before doing anything else, so a test can compare the whole
// course of a run with a list. Atom and Grid open up what the base keeps protected from tests.
class TTestQueryFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TTestQueryFrame, 0x7F930010);
    // Static, so that a test can name another condition screen before the frame exists; SetUp sets
    // it back for the next test.
    static inline ClassID CondiID = 0x7F930011;
    std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass() override { return std::make_unique<TTestQueryAtom>(); }
    ClassID DefineCondiFrameClassID() override { return CondiID; }
    bool DefineNeedOrgFrame() override { return false; }
    // Grouping by Dept produces the subtotal rows and gathering Amount fills them. RwID and
    // BillTag are inner columns: not shown, printed or exported, yet needed to find the bill of a
    // row.
    void DefineQuery(TQELQueryDef& q) override {
        Log().push_back("DefineQuery");
        q.CreateColumn("部门", "Dept", qctString).SetGrouped(true);
        q.CreateColumn("姓名", "Name", qctString);
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
        q.CreateColumn("行", "RwID", qctInteger).SetIsInner(true);
        q.CreateColumn("标志", "BillTag", qctInteger).SetIsInner(true);
    }
    void BeforeProcessRqst(IQELRequest&) override { Log().push_back("BeforeProcessRqst"); }
    void AfterProcessRqst(IQELRequest&) override {
        Log().push_back("AfterProcessRqst " + std::to_string(DataSet()->RecordCount()));
    }
    void DefineGridHead() override {
        Log().push_back("DefineGridHead");
        TK8AbsFixQAlysBaseFrame::DefineGridHead();
    }
    void BeforeFill() override { Log().push_back("BeforeFill"); }
    // The level tells the kind of row: -1 is a data row, 1 a department subtotal and 0 the grand
    // total.
    void AfterAppendRow(TQELQueryFiller&, int level, int&) override { Log().push_back("Row " + std::to_string(level)); }
    void AfterFill() override { Log().push_back("AfterFill"); }
    // Adds one line per print with the unit of the current condition, which lets a test see both
    // the unit and whether lines pile up.
    void PreparePrint(TK8QAlysPrinter& p) override { p.AddAppendString("单位: " + std::to_string(GetFilter().OrgID()), 3); }
    TTestQueryAtom& Atom() { return static_cast<TTestQueryAtom&>(GetFilter()); }
    TK8GridView& Grid() { return GetGridView(); }
};

// Suppliers, one page per supplier.
class TTestPayFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TTestPayFrame, 0x7F930012);
    std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        // The screen makes its own condition and marks it as given, so it opens without asking for
        // one.
        auto atom = std::make_unique<TTestQueryAtom>();
        atom->SupplierNames = true;
        atom->SetGivenObject(true);
        return atom;
    }
    std::unique_ptr<TK8QAlysPrinter> DefinePrinterClass() override { return std::make_unique<TPayableCollectPrinter>(*this); }
    void DefineQuery(TQELQueryDef& q) override {
        q.CreateColumn("供应商代码", "StdCode", qctString).SetGrouped(true);
        q.CreateColumn("供应商", "SYSName", qctString);
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
    }
    void PreparePrint(TK8QAlysPrinter& p) override {
        p.AddAppendString("{StdCode} {SYSName} {#页码:第n页/共m页}", 3);
        // Printing twice must not list the same breaks twice, so the list is emptied before it is
        // filled.
        p.PageBreaks.clear();
        // Each supplier's subtotal row yields one break. The r - 1 turns a grid row into a row of
        // the printed table, where the first data row is 1 instead of 2. Two suppliers give two
        // breaks and so three pages.
        for (int r = GetHeadRowCount() + 1; r < GetGridView().RowCount(); ++r)
            if (TQELQueryFiller::LevelOfRow(GetGridView(), r) == 1) p.PageBreaks.push_back(r - 1);
    }
};

K8_REGISTER_CLASSES(TTestQueryAtom);
K8_REGISTER_FRAMES(TTestQueryFrame, TTestCondiFrame, TTestPayFrame);

// Each test gets a fresh in-memory database, a logged-in user and scripted answers for dialogs.
// service_ and user_ are members, so they exist before SetUp and last until after TearDown.
class FixQAlysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        TTestQueryFrame::CondiID = 0x7F930011;
        auto db = TSqlDatabase::Open(":memory:");
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode) values (1, '001', '总局', 1, '|1|')");
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode) values (2, '002', '分局', -1, '|2|')");
        db->Execute("create table T_Sale (Dept varchar(20), Name varchar(20), Amount numeric, RwID integer, BillTag integer, OrgID integer)");
        // The rows are inserted out of order, 02 first, so that the sorted grid proves the
        // ordering. All four amounts add up to 36.35. Only 王五 has BillTag 39, which makes the row
        // recognisable in the double-click test.
        db->Execute("insert into T_Sale values ('02', '李四', 10.10, 11, 37, 1), ('01', '张三', 5.05, 12, 37, 1), "
                    "('01', '王五', 1.00, 13, 39, 2), ('02', '赵六', 20.20, 14, 37, 2)");
        SetCurrentUIContext(std::make_unique<TK8UIContext>(db))->Login(EncodeDate(2026, 3, 15), 1, "admin");
    }
    void TearDown() override {
        // The screens are closed while the context they were opened in still exists; the context
        // goes last.
        GetFrameMgr().CloseAll();
        SetCurrentUIContext(nullptr);
    }
    TQELSqlQueryService service_;
    TScriptedUser user_;

    // Answers the newest window's frame, or null when opening did not return 1 or the frame is of
    // another class. The atom stays the caller's, as the tests pass objects on the stack.
    TTestQueryFrame* Open(TQELBase* atom = nullptr) {
        return dynamic_cast<TTestQueryFrame*>(GetUIMgr().OpenFrame(nullptr, omNonModal, 0x7F930010, atom) == 1
                                                  ? GetFrameMgr().FrameWindows().back()->HostedFrame()
                                                  : nullptr);
    }
    // Has to be called before the screen opens, because the dialog is answered while OpenFrame is
    // still running. minAmount is captured by value since the lambda runs after this method has
    // returned.
    void ExpectCondi(int minAmount) {
        user_.ExpectModalFrame(0x7F930011, [minAmount](TQELClientBaseFrame& f) {
            f.SetValue("EdtMin", std::to_string(minAmount));
            f.Execute("确定");
        });
    }
};

}  // namespace

TEST_F(FixQAlysTest, ConditionScreenThenHooksInOrder) {
    ExpectCondi(2);
    TTestQueryFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    user_.Verify();
    // The condition screen comes between DefineQuery and the run. 1.00 is below 2, so three
    // records remain: one data row and subtotal for 01, two data rows and subtotal for 02, then
    // the total.
    const std::vector<std::string> expected = {
        "DefineQuery", "SetCtlsEvent(true)", "FillCtlsValue", "SetCtlsEvent(false)", "BeforeProcessRqst",
        "BuildSQL", "AfterProcessRqst 3", "DefineGridHead", "BeforeFill",
        "Row -1", "Row 1", "Row -1", "Row -1", "Row 1", "Row 0", "AfterFill"};
    EXPECT_EQ(Log(), expected);
    TK8GridView& g = frame->Grid();
    // Cells takes the column first, then the row. Row 1 is the head, so data starts at row 2.
    EXPECT_EQ(g.Cells(1, 2), "01");
    EXPECT_EQ(g.Cells(2, 2), "张三");
    EXPECT_EQ(g.Cells(2, 4), "李四");   // 02 ordered after 01
    // Row 7 is the grand total: 5.05 + 10.10 + 20.20.
    EXPECT_EQ(g.Cells(3, 7), "35.35");
    EXPECT_FALSE(g.Columns(frame->ColByColumnName("RwID")).Visible);
    EXPECT_EQ(frame->Caption(), "测试明细账");
}

TEST_F(FixQAlysTest, CancelBeforeFirstRunClosesAndGivenObjectSkipsTheDialog) {
    // Cancelling the very first dialog leaves nothing to show, so no frame remains and no
    // statement is built.
    user_.ExpectModalFrame(0x7F930011, [](TQELClientBaseFrame& f) { f.Execute("取消"); });
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "BuildSQL"), 0);

    Log().clear();
    TTestQueryAtom given;
    given.Data.MinAmount = 10;
    given.SetGivenObject(true);
    // No dialog is scripted here: a given condition must go straight to the run.
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    user_.Verify();
    EXPECT_EQ(frame->Atom().Data.MinAmount, 10);
    EXPECT_NE(&frame->Atom(), &given);  // the screen keeps its own copy
    // A minimum of 10 leaves 李四 in row 2 and 赵六 in row 3, both of department 02.
    EXPECT_EQ(frame->Grid().Cells(2, 3), "赵六");
}

TEST_F(FixQAlysTest, UnregisteredConditionScreenRunsDirectly) {
    // No frame is registered under this number. The screen then runs at once with the condition as
    // it stands instead of failing.
    TTestQueryFrame::CondiID = 0x7F93FFFF;
    TTestQueryFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->RunCount(), 1);
}

TEST_F(FixQAlysTest, ReQueryCheckCanOkAndCancelRestore) {
    ExpectCondi(2);
    TTestQueryFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    int rows = frame->Grid().RowCount();

    // OK refused: the dialog stays; then Cancel puts the condition back.
    user_.ExpectModalFrame(0x7F930011, [](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TTestCondiFrame&>(f);
        c.AllowOk = false;
        f.SetValue("EdtMin", "100");
        f.Execute("确定");
        // A modal result of 0 means the dialog is still open, so the Cancel that follows acts on
        // the same dialog.
        EXPECT_EQ(f.GetModalResult(), 0);
        f.Execute("取消");
    });
    frame->Execute("重新查询");
    user_.Verify();
    // The refused OK had put 100 into the condition; after Cancel it is 2 again, and neither the
    // run count nor the grid has changed.
    EXPECT_EQ(frame->Atom().Data.MinAmount, 2);
    EXPECT_EQ(frame->RunCount(), 1);
    EXPECT_EQ(frame->Grid().RowCount(), rows);

    ExpectCondi(15);
    frame->Execute("重新查询");
    EXPECT_EQ(frame->RunCount(), 2);
    // Only 20.20 reaches the new minimum of 15, so 赵六 moves up to the first data row.
    EXPECT_EQ(frame->Grid().Cells(2, 2), "赵六");
}

TEST_F(FixQAlysTest, FailureIsShownAndTheGridKept) {
    ExpectCondi(0);
    TTestQueryFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    std::string before = frame->Grid().Cells(3, 2);
    // Set after the first run succeeded, so there is a filled grid that the failing run could
    // damage.
    frame->Atom().FailBuild = true;
    user_.ExpectError("查询错误，单位编号(DWBH)不能为空。");
    frame->ReQueryResult();
    user_.Verify();
    EXPECT_EQ(frame->Grid().Cells(3, 2), before);
    // A run that fails is not counted.
    EXPECT_EQ(frame->RunCount(), 1);
}

TEST_F(FixQAlysTest, OrganisationAnnouncementsRunAgainAndPrint) {
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    TScopedPrintSink printed;
    // Each announcement is expected to be handled by the open screen, which queries again for that
    // unit. Going back to unit 1 shows that nothing of unit 2 stays behind. With the opening run
    // this makes four.
    for (int org : {1, 2, 1}) {
        TK8QalysOrgInfoFilter atom;
        atom.Data.OrgRwID = org;
        EXPECT_TRUE(DoFilterObject(atom, 0).Handled);
        frame->GetPrinter().GridPrintNoSetUp();
    }
    EXPECT_EQ(frame->RunCount(), 4);
    auto jobs = printed.Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1].Lines.size(), 1u);  // no accumulation across runs
    EXPECT_EQ(jobs[1].Lines[0].Text, "单位: 2");
    EXPECT_EQ(jobs[1].Cells.CellText(1, 1), "王五");  // unit 2's rows only
    // Unit 1 owns 张三 and 李四; the first printed data row is the one of department 01.
    EXPECT_EQ(jobs[0].Cells.CellText(1, 1), "张三");
}

TEST_F(FixQAlysTest, DoubleClickAsksForTheBillOfADataRow) {
    // Stands in for the bill module: it notes the bill number and flag asked for and marks the
    // request as handled. BillIDs.at(0) throws if a request arrives without a number.
    struct Receiver : TQELFilterParticipant {
        std::vector<std::pair<int32_t, int32_t>> asked;
        void DefineObjFilter(TQELObjFilterDefiner& d) override {
            d.Define<TK8QalysRefBillFilter>([this](TQELFilterEvent& e, TK8QalysRefBillFilter& a) {
                if (e.Mode == 0) asked.push_back({a.Data.BillIDs.at(0), a.Data.BillFlag});
                e.Handled = true;
            });
        }
    } bills;
    bills.RegisterObjFilter();
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    TK8GridView& g = frame->Grid();
    g.FocusCell(2, 1);  // head row: nothing
    frame->GridViewDblClick();
    g.FocusCell(2, 3);  // sorted: 01 张三, 01 王五
    frame->GridViewDblClick();
    g.FocusCell(2, 4);  // a subtotal row: nothing
    frame->GridViewDblClick();
    ASSERT_EQ(bills.asked.size(), 1u);
    // The pair is RwID and BillTag of 王五, read from inner columns the user does not see. One entry
    // in all shows that the head and the subtotal asked for nothing.
    EXPECT_EQ(bills.asked[0], (std::pair<int32_t, int32_t>{13, 39}));
}

TEST(CodeTree, NestsByCodePrefix) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("StdCode", dtString);
    rs->AddField("StdName", dtString);
    rs->AddField("RwID", dtInteger);
    // 10201 is listed before 102, its parent, so the tree cannot depend on the order of the
    // records.
    for (auto [c, n, id] : {std::tuple{"101", "现金", 1}, {"10201", "工行", 3}, {"102", "银行", 2}, {"2", "负债", 4}})
        rs->AppendRow({Variant(c), Variant(n), Variant(int32_t(id))});
    TTreeView tree;
    TK8AbsBuildKMTree::BuildTree(tree, *rs, "StdCode", "RwID");
    struct Expect { const char* text; int level; const char* parent; int32_t id; };
    // A node hangs under the code that begins its own: 10201 under 102. 101 and 102 share digits,
    // but no record has the code 10 or 1, so both are roots.
    const Expect expected[] = {{"101 现金", 0, "", 1}, {"102 银行", 0, "", 2}, {"10201 工行", 1, "102 银行", 3}, {"2 负债", 0, "", 4}};
    auto nodes = tree.AllNodes();
    // Stops here on a wrong count, since the loop would otherwise index past expected.
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->Text, expected[i].text);
        EXPECT_EQ(nodes[i]->Level(), expected[i].level);
        EXPECT_EQ(nodes[i]->Parent() ? nodes[i]->Parent()->Text : "", expected[i].parent);
        // any_cast demands the exact type, so the node must carry its RwID as int32_t.
        EXPECT_EQ(std::any_cast<int32_t>(nodes[i]->Data), expected[i].id);
    }
}

TEST_F(FixQAlysTest, DrillDownOpensModallyWithTheConditionFilled) {
    // SetGivenObject is not called here. The drill-down must skip the condition screen by itself.
    auto atom = std::make_unique<TTestQueryAtom>();
    atom->Data.MinAmount = 15;
    user_.ExpectModalFrame(0x7F930010, [](TQELClientBaseFrame& f) {
        auto& q = dynamic_cast<TTestQueryFrame&>(f);
        EXPECT_EQ(q.RunCount(), 1);  // no condition screen
        EXPECT_EQ(q.Grid().Cells(2, 2), "赵六");
        f.Execute("关闭");
    });
    // The call returns only after the scripted user has closed the screen, so the checks inside
    // the lambda have run by then. The condition is handed over and may not be used afterwards.
    EXPECT_EQ(ShowFixQueryFrame(nullptr, 4, 0x7F930010, std::move(atom)), 0);
    user_.Verify();
    // The same call with 6 in place of 4 is refused with an exception.
    EXPECT_THROW(ShowFixQueryFrame(nullptr, 6, 0x7F930010, std::make_unique<TTestQueryAtom>()), EQELException);
}

TEST_F(FixQAlysTest, GridFormatIsKeptPerCaptionAndUser) {
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    // The positions are looked up once and used for both openings, as the same DefineQuery gives
    // the same columns.
    int nameCol = frame->ColByColumnName("Name"), rwCol = frame->ColByColumnName("RwID");
    frame->Grid().Columns(nameCol).Width = 155;
    frame->Grid().Columns(rwCol).Visible = true;  // an inner column shown by mistake
    // The key joins the caption and the login name, so another user of the same screen gets a
    // separate format.
    EXPECT_EQ(frame->GridFormatKey(), "测试明细账admin");
    // Closing is what keeps the format. The old frame pointer is not used past this point; Open
    // supplies a new one.
    GetFrameMgr().CloseAll();

    frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Grid().Columns(nameCol).Width, 155);
    // The width returns but the visibility does not: an inner column stays hidden whatever was
    // kept for it.
    EXPECT_FALSE(frame->Grid().Columns(rwCol).Visible);
}

TEST_F(FixQAlysTest, ExportWritesTheShownTable) {
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    platform::testing::TTempDir dir("k8_fixqalys_sheets_");
    const std::string file = (dir.path / "export.xls").string();
    EXPECT_EQ(frame->SaveToXls(file, "明细"), "明细");
    // Writing under a name already taken adds a sheet and answers the name really used; the first
    // sheet stays.
    EXPECT_EQ(frame->SaveToXls(file, "明细"), "明细(2)");
    auto sheets = ReadWorkbook(file);
    ASSERT_EQ(sheets.size(), 2u);
    // grid (c, r) is workbook (c, r) counted from 1
    EXPECT_EQ(sheets[0].CellText(0, 0), "部门");
    EXPECT_EQ(sheets[0].CellText(1, 1), frame->Grid().Cells(2, 2));
    EXPECT_EQ(sheets[0].ColCount(), 3);  // inner columns are not exported
    // The last row is the grand total. Amount is column 2, as the workbook counts from 0.
    EXPECT_EQ(sheets[1].CellText(2, sheets[1].RowCount() - 1), "36.35");
}

// 导出Excel proposes a workbook under the name of what it writes: a name
// given without an extension becomes an .xlsx file.
TEST_F(FixQAlysTest, ExportExcelNamesTheWorkbookAsWhatItIs) {
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    platform::testing::TTempDir dir("k8_fixqalys_name_");
    // Answers the save dialog with a name that has no extension; the file checked below has gained
    // .xlsx.
    user_.ExpectSaveFile((dir.path / "查询结果").string());
    frame->Action_ExportExcel.Execute();
    user_.Verify();
    EXPECT_TRUE(std::filesystem::exists(dir.path / "查询结果.xlsx"));
    EXPECT_EQ(ReadWorkbook((dir.path / "查询结果.xlsx").string()).size(), 1u);
}

// The export a person asks for replaces the file with the shown table: a
// workbook whose amounts carry the grid's two-decimal format, or CSV.
TEST_F(FixQAlysTest, ExportReplacesTheFileAsWorkbookOrCsv) {
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    platform::testing::TTempDir dir("k8_fixqalys_export_");
    const std::string book = (dir.path / "明细.xlsx").string();
    frame->ExportShown(book);
    // The second call is the point of the test: SaveToXls would add a sheet here, ExportShown must
    // leave just one.
    frame->ExportShown(book);
    auto sheets = ReadWorkbook(book);
    ASSERT_EQ(sheets.size(), 1u);  // replaced, not a second sheet
    EXPECT_EQ(sheets[0].CellText(2, sheets[0].RowCount() - 1), "36.35");
    // An .xlsx file is a zip archive, and its number formats are kept in this entry.
    const std::string styles = ReadZipEntry(book, "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos) << styles;

    const std::string csv = (dir.path / "明细.csv").string();
    frame->ExportShown(csv);
    frame->ExportShown(csv);
    std::ifstream in(csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.find("\xEF\xBB\xBF", 3), std::string::npos);  // written once
    // The first three bytes are the byte order mark, so the title line starts at 3 and its length
    // is the position of the line end less 3.
    EXPECT_EQ(text.substr(3, text.find("\r\n") - 3), "部门,姓名,金额");
    EXPECT_NE(text.find(",36.35\r\n"), std::string::npos) << text;
}

// A row the screen hides (a ledger's year and grand-total rows) is not
// exported; the rows shown follow one another.
TEST_F(FixQAlysTest, ExportLeavesOutTheRowsTheScreenHides) {
    TTestQueryAtom given;
    given.SetGivenObject(true);
    TTestQueryFrame* frame = Open(&given);
    ASSERT_NE(frame, nullptr);
    TK8GridView& g = frame->Grid();
    // The last grid row is the grand total, the one row whose amount is 36.35.
    const int last = g.RowCount() - 1;
    ASSERT_GE(last, 3);
    const std::string shownBefore = g.Cells(2, last - 1);
    g.SetRowVisible(last, false);
    platform::testing::TTempDir dir("k8_fixqalys_hidden_");
    const std::string book = (dir.path / "明细.xlsx").string();
    frame->ExportShown(book);
    auto sheets = ReadWorkbook(book);
    ASSERT_EQ(sheets.size(), 1u);
    // The grid has rows 0 to last, and row 0 is not exported. All rows shown would give last
    // lines, so one hidden row leaves last - 1: with four sales last is 8 and the sheet has 7
    // rows.
    EXPECT_EQ(sheets[0].RowCount(), last - 1);  // the title row and the shown rows but the last
    // The subtotal above the hidden row must now be the last line, without a gap in its place.
    EXPECT_EQ(sheets[0].CellText(1, sheets[0].RowCount() - 1), shownBefore);
    for (int r = 0; r < sheets[0].RowCount(); ++r) EXPECT_NE(sheets[0].CellText(2, r), "36.35") << r;
}

TEST(SheetCsv, FieldsAreQuotedAsTheFormatRequires) {
    TSheetData sheet("s");
    sheet.Captions = {"名称", "金额"};
    sheet.ColFormats = {"", "#,##0.00"};
    struct Case {
        const char* text;
        double amount;
        const char* line;
    } cases[] = {
        {"plain", 1234.5, "plain,1234.50"},
        {"a,b", -0.001, "\"a,b\",0.00"},
        {"say \"hi\"", 2.675, "\"say \"\"hi\"\"\",2.68"},
        {"two\nlines", 1e15, "\"two\nlines\",1000000000000000.00"},
        {" padded", 0, "\" padded\",0.00"},
    };
    for (int r = 0; r < int(std::size(cases)); ++r) {
        sheet.SetText(0, r, cases[r].text);
        sheet.SetNumber(1, r, cases[r].amount);
    }
    std::string expected = "\xEF\xBB\xBF名称,金额\r\n";
    for (const auto& c : cases) expected += std::string(c.line) + "\r\n";
    EXPECT_EQ(SheetToCsv(sheet), expected);
}

TEST_F(FixQAlysTest, PayableCollectPrinterNamesEachPagesSupplier) {
    ASSERT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, 0x7F930012), 1);
    auto* frame = dynamic_cast<TTestPayFrame*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    TScopedPrintSink printed;
    // The second print is the one examined, since leftover lines or breaks from the first would
    // show there.
    for (int i = 0; i < 2; ++i) frame->Execute("打印预览");
    auto jobs = printed.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    ASSERT_EQ(jobs[1].Lines.size(), 1u);
    ASSERT_EQ(jobs[1].Pages.size(), 3u);
    EXPECT_EQ(jobs[1].Pages[0].Texts[0], "01 王五 第1页/共3页");
    EXPECT_EQ(jobs[1].Pages[1].Texts[0], "02 赵六 第2页/共3页");
    // The page after the last break still names supplier 02, the last one printed.
    EXPECT_EQ(jobs[1].Pages[2].Texts[0], "02 赵六 第3页/共3页");
}

TEST(FixFilter, StreamsWithClassAndVersionAndCopies) {
    TTestQueryAtom atom;
    atom.SetOrgID(7);
    atom.Base.Grouped = true;
    atom.Data.MinAmount = 42;
    atom.Data.Unused = "kept";
    // The text has to carry the class and its version, because loading gets nothing but the text
    // and must find TTestQueryAtom by itself.
    std::string text = SaveFixFilterToText(atom);
    auto back = LoadFixFilterFromText(text);
    ASSERT_NE(back, nullptr);
    auto* typed = dynamic_cast<TTestQueryAtom*>(back.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Caption(), "测试明细账");
    EXPECT_EQ(typed->OrgID(), 7);
    EXPECT_TRUE(typed->Base.Grouped);
    EXPECT_EQ(typed->Data.Unused, "kept");

    EXPECT_EQ(CreateFixFilter(0x7F930001, 1), nullptr);  // another version
    EXPECT_NE(CreateFixFilter(0x7F930001, 2), nullptr);
    EXPECT_EQ(CreateFixFilter(TK8QalysOrgInfoFilter::K8ClassID, 0), nullptr);  // no condition class

    TAbsFixFilterBase plain("其他");
    plain.SetOrgID(3);
    // The source has no MinAmount, so Assign takes over the unit and leaves 42 in place.
    atom.Assign(plain);  // the base part only
    EXPECT_EQ(atom.OrgID(), 3);
    EXPECT_EQ(atom.Data.MinAmount, 42);
    auto same = atom.CreateSameClass();
    EXPECT_NE(dynamic_cast<TTestQueryAtom*>(same.get()), nullptr);
}

namespace {

// A saved scheme: owner key, name, then the condition with its class.
class TTestSchemeItem : public TQELCollectionItem {
public:
    K8_CLASS(TTestSchemeItem, 0x7F930020);
    std::string OwnerKey, SchemeName;
    std::unique_ptr<TAbsFixFilterBase> Condition;
    // One method serves both directions, so the order of the fields is the stored format; changing
    // it would make saved text unreadable. The condition may be null, as for a scheme saved
    // without one.
    void SaveOrLoad(TQELArchive& s) override {
        TQELCollectionItem::SaveOrLoad(s);
        s(OwnerKey, SchemeName);
        SaveOrLoadFixFilter(s, Condition);
    }
};

class TTestSchemes : public TQELCollectionOf<TTestSchemeItem> {
public:
    K8_CLASS(TTestSchemes, 0x7F930021);
};

K8_REGISTER_CLASSES(TTestSchemeItem, TTestSchemes);

}  // namespace

TEST(FixFilter, SchemesKeepConditionsAndDropUnknownClasses) {
    TTestSchemes schemes;
    auto& a = schemes.Add();
    a.OwnerKey = "测试明细账";
    a.SchemeName = "方案一";
    auto cond = std::make_unique<TTestQueryAtom>();
    cond->Data.MinAmount = 9;
    a.Condition = std::move(cond);
    // The second scheme has no condition, to show that an empty pointer survives saving and
    // loading.
    auto& b = schemes.Add();
    b.SchemeName = "空";
    std::string text = SaveObjectToHexStr(schemes);

    TTestSchemes back;
    LoadObjectFromHexStr(text, back);
    ASSERT_EQ(back.Count(), 2);
    auto* c = dynamic_cast<TTestQueryAtom*>(back[0].Condition.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Data.MinAmount, 9);
    EXPECT_EQ(back[1].Condition, nullptr);

    // Simulates text saved by a program that knew a class this one does not.
    BaseRegistry().Unregister<TTestQueryAtom>();
    TTestSchemes unknown;
    LoadObjectFromHexStr(text, unknown);
    // Registered again straight after loading and before any ASSERT can leave the test, because
    // the registry is shared with the other tests.
    BaseRegistry().Register<TTestQueryAtom>();
    // The second scheme is still read, so loading skips exactly the unknown condition and goes on
    // at the right place.
    ASSERT_EQ(unknown.Count(), 2);
    EXPECT_EQ(unknown[0].SchemeName, "方案一");
    EXPECT_EQ(unknown[0].Condition, nullptr);
}

TEST_F(FixQAlysTest, BaseDataPickerAnswersTheChosenRowOrNothing) {
    // The script is set before SelectBaseData, which does not return until the form is closed. The
    // two rows are the units SetUp inserted.
    user_.ExpectModalForm("选择基础资料", [](TForm& f) {
        auto* list = dynamic_cast<TListBox*>(f.FindControl("List_Rows"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Items.size(), 2u);
        EXPECT_EQ(list->ValueText(), "002 分局");  // preselected by the typed code
        f.Execute("确定");
    });
    TK8CacheItem* row = TK8AbsFixQAlysCondiBaseFrame::SelectBaseData(tbl_OrgUnit, 6, "002");
    ASSERT_NE(row, nullptr);
    // Column 6 is the unit's code and column 8 its name, as the two checks on found rows show.
    EXPECT_EQ(row->FieldByColumnID(8).AsString(), "分局");

    user_.ExpectModalForm("选择基础资料", [](TForm& f) {
        f.Select("List_Rows", "001 总局");
        f.Execute("取消");
    });
    // A row was selected before 取消, yet the answer is null: the selection alone does not count.
    EXPECT_EQ(TK8AbsFixQAlysCondiBaseFrame::SelectBaseData(tbl_OrgUnit, 6, ""), nullptr);

    // Confirming with no row chosen asks for one and keeps the picker open.
    user_.ExpectModalForm("选择基础资料", [](TForm& f) {
        f.Execute("确定");
        EXPECT_TRUE(f.IsOpen());
        f.Select("List_Rows", "001 总局");
        f.Execute("确定");
    });
    // No unit has the code 9, so nothing is preselected and the first 确定 has no row to take. The
    // hint appears while the form is open, so it must be expected before the call.
    user_.ExpectHint("请选择一条记录。");
    row = TK8AbsFixQAlysCondiBaseFrame::SelectBaseData(tbl_OrgUnit, 6, "9");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FieldByColumnID(6).AsString(), "001");
    user_.Verify();
}

}  // namespace test_fixqalys
