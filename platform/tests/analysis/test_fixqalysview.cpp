// The result screen's view actions over a fetched result: filter, sort,
// column choice, grouping and graph through the platform's dialogs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analysis/fixqalys.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/scripteduser.h"

namespace test_fixqalysview {

using namespace platform;

namespace {

// These tests drive the filter, sort, column, group, graph and print actions of a result screen
// over a small in-memory table. The query atom supplies the SQL, the frame defines the columns and
// reads the shown rows back, and the fixture opens that frame for each test under a fresh database
// and login. A test first queues what the scripted user will do in a dialog, then executes the
// action that opens it, then checks the grid, graph or print job. The row filter is also tested
// without a screen, over a record set filled by hand.
class TViewQueryAtom : public TAbsFixFilterBase {
public:
    K8_CLASS(TViewQueryAtom, 0x7F950021);
    TViewQueryAtom() { SetCaption("视图测试"); }
    std::string BuildSQL() override { return "select Dept, Name, Amount, Qty, RwID from T_View"; }
};

class TViewQueryFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TViewQueryFrame, 0x7F950020);
    // The atom made here is where the frame gets its SQL and its caption: "视图测试" comes back in the
    // title of the graph window.
    std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass() override { return std::make_unique<TViewQueryAtom>(); }
    bool DefineNeedOrgFrame() override { return false; }
    // Each column ties a caption to a field of the atom's SQL. The dialogs are driven by caption,
    // while the tests look columns up in the grid by field name.
    void DefineQuery(TQELQueryDef& q) override {
        q.CreateColumn("部门", "Dept", qctString);
        q.CreateColumn("姓名", "Name", qctString);
        // Gathered, so the column is summed: the tests read 22.00 in the last row after filtering,
        // and 12 and 11.5 per department after grouping.
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
        q.CreateColumn("数量", "Qty", qctQuantity);
        // An inner column stays out of the dialogs, so five defined columns leave four to choose
        // from.
        q.CreateColumn("行", "RwID", qctInteger).SetIsInner(true);
    }
    // The names of the data rows, top down.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Subtotal and total rows have a level of 0 or above and are skipped; a data row answers
        // -1. A test can therefore compare names alone, whether or not the grid is grouped.
        TK8GridView& g = GetGridView();
        for (int r = GetHeadRowCount() + 1; r < g.RowCount(); ++r)
            if (TQELQueryFiller::LevelOfRow(g, r) == -1) names.push_back(g.Cells(ColByColumnName("Name"), r));
        return names;
    }
    // Unlike Names, this keeps the sum rows, so it shows where subtotals fall: -1 is a data row, 1
    // a subtotal of the first group, 0 the grand total.
    std::vector<int> Levels() {
        std::vector<int> levels;
        for (int r = GetHeadRowCount() + 1; r < GetGridView().RowCount(); ++r)
            levels.push_back(TQELQueryFiller::LevelOfRow(GetGridView(), r));
        return levels;
    }
};

K8_REGISTER_CLASSES(TViewQueryAtom);

// The platform's dialogs (their headers speak the base-data lists' types,
// which share names with the query definition's).
constexpr ClassID kFilterDialog = 0x1132002e, kSortDialog = 0x1132002f, kColumnDialog = 0x11320031;

// Finds a control by name and type. A missing control and one of another type both end in the
// exception, so the reference returned is never to null and the message says which name failed.
template <class T>
T& Part(TQELClientBaseFrame& f, const char* name) {
    auto* c = dynamic_cast<T*>(f.FindComponent(name));
    if (!c) throw std::runtime_error(std::string("no ") + name);
    return *c;
}
// OpenFrame receives just the class ID, so the frame must be registered for the screen to be made
// from it.
K8_REGISTER_FRAMES(TViewQueryFrame);

using Names = std::vector<std::string>;

class QalysViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database comes with its system tables, as the insert into Sys_OrgUnit needs no
        // create; T_View belongs to this test and is created first. The rows alternate between
        // departments 01 and 02, so grouping has to reorder them.
        auto db = TSqlDatabase::Open(":memory:");
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode) values (1, '001', '总局', 1, '|1|')");
        db->Execute("create table T_View (Dept varchar(20), Name varchar(20), Amount numeric, Qty numeric, RwID integer)");
        db->Execute("insert into T_View values ('01', '甲', 5, 1, 1), ('02', '乙', 10, 2, 2), ('01', '丙', 7, 3, 3), "
                    "('02', '丁', 1.5, 4, 4)");
        SetCurrentUIContext(std::make_unique<TK8UIContext>(db))->Login(EncodeDate(2026, 3, 15), 1, "admin");
        GetUIMgr().OpenFrame(nullptr, omNonModal, TViewQueryFrame::K8ClassID, nullptr);
        // The newest window is the one just opened. The cast gives null if it hosts another class,
        // which is why the tests start by asserting that frame is set.
        frame = dynamic_cast<TViewQueryFrame*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    void TearDown() override {
        // Frames are closed while the context they were opened under is still current; only then
        // is it removed.
        GetFrameMgr().CloseAll();
        SetCurrentUIContext(nullptr);
    }
    TQELSqlQueryService service_;
    TScriptedUser user_;
    TViewQueryFrame* frame = nullptr;
};

TEST_F(QalysViewTest, FilterKeepsTheRowsThatPassAndLastsOverARequery) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Names(), (Names{"甲", "乙", "丙", "丁"}));
    // The answer is queued before the action runs, because a modal dialog holds the action until
    // it is closed.
    user_.ExpectModalFrame(kFilterDialog, [](TQELClientBaseFrame& f) {
        EXPECT_EQ(Part<TComboBox>(f, "cbColumn").Count(), 4);  // the inner column is not offered
        f.SetValue("cbColumn", "金额");
        // Only a low bound is given and it is inclusive: 甲 with exactly 5 stays, 丁 with 1.5 goes.
        f.SetValue("edLow", "5");
        f.Execute("添加");
        f.Execute("确定");
    });
    frame->Action_Filter.Execute();
    user_.Verify();
    EXPECT_EQ(frame->Names(), (Names{"甲", "乙", "丙"}));
    // The total follows the filter: 5 + 10 + 7 = 22, without the 1.5 of the hidden row.
    EXPECT_EQ(frame->GetGridView().Cells(frame->ColByColumnName("Amount"), frame->GetGridView().RowCount() - 1), "22.00");

    frame->ExecuteQuery();  // the filter is the person's: it stays
    EXPECT_EQ(frame->Names(), (Names{"甲", "乙", "丙"}));

    user_.ExpectModalFrame(kFilterDialog, [](TQELClientBaseFrame& f) { f.Execute("取消"); });
    frame->Action_Filter.Execute();
    // Cancelling leaves the one filter line as it was.
    EXPECT_EQ(frame->RowFilter().size(), 1u);

    frame->SetRowFilter({});
    EXPECT_EQ(frame->Names(), (Names{"甲", "乙", "丙", "丁"}));
}

TEST(QalysRowFilter, LinesReadAsTheFilterSqlDoes) {
    TQELRecordSet rs;
    rs.AddField("Name", dtString);
    rs.AddField("Amount", dtCurrency);
    rs.AddField("Day", dtDateTime);
    rs.AppendRow(std::vector<Variant>{Variant(std::string("北京分公司")), Variant(5.0), Variant(EncodeDate(2026, 3, 1))});
    rs.AppendRow(std::vector<Variant>{Variant(std::string("上海")), Variant(12.5), Variant()});
    struct Case {
        const char* what;
        // A line holds the field, the low bound or searched text, the high bound, whether it is a
        // "contains" test, and the connector to the line before it. An empty bound is not checked.
        std::vector<TQalysFilterLine> lines;
        std::vector<bool> passes;  // per row
    };
    const std::vector<Case> cases = {
        {"no line", {}, {true, true}},
        {"contains", {{"Name", "北京", "", true, " AND "}}, {true, false}},
        {"numbers, not texts", {{"Amount", "10", "", false, " AND "}}, {false, true}},
        {"range", {{"Amount", "5", "5.00", false, " AND "}}, {true, false}},
        {"null passes no bound", {{"Day", "2026-01-01", "", false, " AND "}}, {true, false}},
        {"dates as dates", {{"Day", "", "2026/2/28", false, " AND "}}, {false, false}},
        // a AND b OR c = (a AND b) OR c
        {"AND before OR",
         {{"Name", "上海", "", true, " AND "}, {"Amount", "100", "", false, " AND "}, {"Amount", "", "5", false, " OR "}},
         {true, false}},
    };
    for (const Case& c : cases)
        for (int r = 0; r < 2; ++r) {
            rs.MoveTo(r);
            EXPECT_EQ(QalysRowPasses(rs, c.lines), c.passes[size_t(r)]) << c.what << " row " << r;
        }
    rs.First();
    // A bound that is no number for a currency field, and a field the record set lacks, raise an
    // error instead of quietly dropping rows.
    EXPECT_THROW(QalysRowPasses(rs, {{"Amount", "十", "", false, " AND "}}), EQELException);
    EXPECT_THROW(QalysRowPasses(rs, {{"Nope", "1", "", false, " AND "}}), EQELException);
}

TEST_F(QalysViewTest, SortByTheChosenColumnsAndBackToTheScreensOrder) {
    ASSERT_NE(frame, nullptr);
    user_.ExpectModalFrame(kSortDialog, [](TQELClientBaseFrame& f) {
        f.SetValue("cbField", "金额");
        f.SetValue("cbDirection", "降序");
        f.Execute("添加");
        f.Execute("确定");
    });
    frame->Action_Sort.Execute();
    // Descending amounts: 10, 7, 5, 1.5.
    EXPECT_EQ(frame->Names(), (Names{"乙", "丙", "甲", "丁"}));

    user_.ExpectModalFrame(kSortDialog, [](TQELClientBaseFrame& f) {
        EXPECT_EQ(Part<TK8GridView>(f, "gvOrders").Cells(1, 1), "金额");  // the current order is shown
        // Cell positions are given as "column,row", so this picks the first order line. With it
        // deleted no order is left and the rows return to the order of the fetch.
        f.Select("gvOrders", "1,1");
        f.Execute("删除");
        f.Execute("确定");
    });
    frame->Action_Sort.Execute();
    user_.Verify();
    EXPECT_EQ(frame->Names(), (Names{"甲", "乙", "丙", "丁"}));
}

TEST_F(QalysViewTest, ColumnChoiceHidesAColumnAndKeepsItInTheStoredFormat) {
    ASSERT_NE(frame, nullptr);
    // The index is taken before the column is hidden and used again after the refill, so hiding
    // must not shift the columns.
    const int nameCol = frame->ColByColumnName("Name");
    user_.ExpectModalFrame(kColumnDialog, [](TQELClientBaseFrame& f) {
        EXPECT_EQ(Part<TK8GridView>(f, "gvColumns").Cells(1, 2), "姓名");
        EXPECT_EQ(Part<TK8GridView>(f, "gvColumns").RowCount(), 5);  // four columns under the head
        // Row 0 is the head, so row 2 is the second offered column, 姓名.
        f.Select("gvColumns", "1,2");
        f.Execute("显示/隐藏");
        f.Execute("确定");
    });
    frame->Action_SelCol.Execute();
    user_.Verify();
    EXPECT_FALSE(frame->GetGridView().Columns(nameCol).Visible);
    frame->RefreshGridDatas();  // the stored format is read again at every fill
    EXPECT_FALSE(frame->GetGridView().Columns(nameCol).Visible);
    EXPECT_TRUE(frame->GetGridView().Columns(frame->ColByColumnName("Dept")).Visible);
}

TEST_F(QalysViewTest, GroupingChosenInTheColumnDialogAddsSubtotalsAndTheGraphFollowsIt) {
    ASSERT_NE(frame, nullptr);
    // Ungrouped: one point per data row, categories from the first text column.
    auto flat = frame->BuildGraph();
    EXPECT_EQ(flat.Categories, (Names{"01", "02", "01", "02"}));
    EXPECT_EQ(flat.SeriesCaptions, (Names{"金额", "数量"}));

    user_.ExpectModalFrame(kColumnDialog, [](TQELClientBaseFrame& f) {
        EXPECT_EQ(Part<TK8GridView>(f, "gvColumns").Cells(2, 1), "");  // nothing grouped yet
        f.Select("gvColumns", "1,1");
        // The button that hides a column when the dialog is opened for column choice marks it as a
        // group here, because the dialog was opened by the group action.
        f.Execute("显示/隐藏");
        f.Execute("确定");
    });
    frame->Action_Group.Execute();
    // Department 01 gives two rows and a subtotal, 02 the same, then the grand total closes the
    // grid.
    EXPECT_EQ(frame->Levels(), (std::vector<int>{-1, -1, 1, -1, -1, 1, 0}));

    auto graph = frame->BuildGraph();
    EXPECT_EQ(graph.CategoryCaption, "部门");
    EXPECT_EQ(graph.Categories, (Names{"01", "02"}));
    // The first series is 金额, one value per subtotal: 5 + 7 = 12 for 01 and 10 + 1.5 = 11.5 for
    // 02.
    EXPECT_EQ(graph.Values.at(0), (std::vector<double>{12, 11.5}));

    user_.ExpectModalForm("QalysGraph", [](TForm& form) {
        EXPECT_EQ(form.Caption(), "图表 - 视图测试");
        auto* grid = dynamic_cast<TK8GridView*>(form.FindComponent("Grid_Graph"));
        ASSERT_NE(grid, nullptr);
        // Categories run down column 0 and series captions along row 0, so 02 sits in row 2 and
        // its 金额 in column 1.
        EXPECT_EQ(grid->Cells(0, 2), "02");
        EXPECT_EQ(grid->Cells(1, 0), "金额");
        EXPECT_EQ(grid->Cells(1, 2), "11.5");
        form.Execute("关闭");
    });
    frame->Action_Graph.Execute();
    user_.Verify();
}

}  // namespace

namespace {

TEST_F(QalysViewTest, PrintAsksForThePageSetUpAndACancelPrintsNothing) {
    ASSERT_NE(frame, nullptr);
    // While the sink is in scope the print jobs can be read from it.
    TScopedPrintSink printed;
    user_.ExpectModalForm("打印设置", [](TForm& f) { f.Execute("取消"); });
    frame->Action_Print.Execute();
    EXPECT_TRUE(printed.Jobs().empty());

    user_.ExpectModalForm("打印设置", [](TForm& f) {
        f.SetValue("Radio_Orientation", "横向");
        f.Execute("确定");
    });
    frame->Action_Print.Execute();
    user_.Verify();
    // Exactly one job: the cancelled run before it left nothing behind.
    ASSERT_EQ(printed.Jobs().size(), 1u);
    EXPECT_EQ(printed.Jobs()[0].Mode, TPrintMode::PrintWithSetup);
    EXPECT_EQ(printed.Jobs()[0].Orientation, poLandscape);
    // Row 0 of the printed cells is the head and column 0 the department, so the first name stands
    // at 1,1.
    EXPECT_EQ(printed.Jobs()[0].Cells.CellText(1, 1), "甲");
}

}  // namespace

}  // namespace test_fixqalysview
