// Console views: view data and row cache filling grids, the browser and
// matching views, view managers, the column chooser and fixed columns, the
// grouping dialog, ageing intervals and the console's base-data cursor.
// Table 0x7D600 and class IDs 0x7D61xxxx belong to these tests.

#include <gtest/gtest.h>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/billlogic.h"
#include "platform/ledgerops/console.h"
#include "platform/testing/testkit.h"
#include "platform/ledgerops/views.h"
#include "platform/testing/scripteduser.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"

namespace test_views {

using namespace platform;

namespace {

// Drives the console's views from one small table of three bills. The fixture loads the bills into
// caches and sets up the fields; the logic hands pointers to both to the frames, which fill their
// grids from them. A refresh rereads the cache, not the database, so the cache has to be brought
// up to date first. Selections, cursor picks and action lists go out as atoms, which TListener
// collects. In the grids row 0 holds the captions and column 0 the row number, so data starts at
// (1, 1).
constexpr TQELTableLabelData kBill = {"T_ViewBill", "视图单据", 0x7D600, 0, 0, 0x7D610001, 0, tkBill, 4, 0};
// The eighth value after the name is not a running number but the column ID (1, 3, 6, 8, 14, 48);
// the field lists below have to use the same pairs of ID and name.
constexpr TQELColumnLabelData kBillColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x10, {}},
    {"StdCode", "代码", "''", "", 0, 0, 0, 6, 20, 0, 0, dtString, 0x10, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 40, 0, 0, dtString, 0x10, {}},
    {"BillType", "单据类型", "0", "", 0, 0, 0, 14, 0, 0, 0, dtInteger, 0x10, {}},
    {"AllYfMoney", "金额", "0", "", 0, 0, 0, 48, 0, 2, 0, dtCurrency, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kBill, kBillColumns}};

// The three lists set both the role and the order of the fields: system, necessary, common. That
// gives RwID, RwVrsn, StdCode, BillType, StdName, AllYfMoney in grid columns 1 to 6.
const TFieldData kSystem[] = {{1, "RwID"}, {3, "RwVrsn"}};
const TFieldData kNecessary[] = {{6, "StdCode"}, {14, "BillType"}};
const TFieldData kCommon[] = {{8, "StdName"}, {48, "AllYfMoney"}};

class TBillTypeUIField : public TUIField {
public:
    K8_CLASS(TBillTypeUIField, 0x7D610101);
    // Changes only what is shown: the cell reads "应付款单" while its value stays 56.
    std::string DisplayText(const Variant& v) const override { return v.AsInteger() == 56 ? "应付款单" : "其他"; }
};
K8_REGISTER_UIFIELDS(TBillTypeUIField);

class TTestViewData : public TBillViewData {
public:
    std::unique_ptr<TUIFieldCreator> GetFieldCreator() const override {
        struct Creator : TUIFieldCreator {
            ClassID ReturnUIFieldClass(const std::string& name) const override {
                // 0 means no special class, so the other columns keep their ordinary display.
                return name == "BillType" ? TBillTypeUIField::K8ClassID : 0;
            }
        };
        return std::make_unique<Creator>();
    }
};

// Hands out pointers to its own members, so it has to outlive every frame that was opened on it.
class TTestLogic : public TLogic {
public:
    TTestViewData View, View2;
    TRecordSetCache Cache, Cache2;
    bool GetLogicData(TLogicData& d) override {
        d.ViewData = &View;
        d.Cache = &Cache;
        return true;
    }
    bool GetBottomLogicData(TLogicData& d) override {
        d.ViewData = &View2;
        d.Cache = &Cache2;
        return true;
    }
};

// Each handler takes one mode only, which keeps an atom that is passed round in another mode from
// being recorded as well.
class TListener : public TQELBase, public TQELFilterParticipant {
public:
    std::vector<std::pair<int, std::vector<std::string>>> selections;
    std::vector<int32_t> cursorRows;
    std::vector<int32_t> actions;
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define(this, &TListener::Rows);
        d.Define(this, &TListener::Cursor);
        d.Define(this, &TListener::Actions);
    }
    void Rows(TQELFilterEvent& e, TSelectRowsAtom& a) {
        if (e.Mode == 1) selections.push_back({a.Side, a.Rows});
    }
    void Cursor(TQELFilterEvent& e, TBaseDataCursor& a) {
        if (e.Mode == 5) cursorRows.push_back(a.RowID);
    }
    void Actions(TQELFilterEvent& e, TViewActionAtom& a) {
        // Assigned, not appended: only the latest broadcast is kept, while selections and cursor
        // rows add up.
        if (e.Mode == 5) actions = a.ActionIDs;
    }
};

class ViewsTest : public ::testing::Test {
protected:
    // The registrar comes before the body because TableLabelByID and the insert below both need
    // the table to be known.
    ViewsTest() : registrar_(kTables, 1, 0) {
        auto db = TSqlDatabase::Open(":memory:");
        ctx_ = SetCurrentUIContext(std::make_unique<TK8UIContext>(db));
        db->Execute("insert into T_ViewBill (RwID, StdCode, StdName, BillType, AllYfMoney) values "
                    "(1, 'A01', '甲', 56, 10.5), (2, 'A02', '乙', 57, 20), (3, 'A03', '丙', 56, 0)");
        const auto& label = TableLabelByID(0x7D600);
        // Both views get the same fields, so the two grids can differ only in their rows.
        for (auto* v : {&logic_.View, &logic_.View2}) {
            v->CreateSystemFields(kSystem);
            v->CreateNecessaryFields(kNecessary);
            v->CreateCommonFields(kCommon);
            v->CreateFieldsFromLabel(label);
        }
        logic_.Cache.Rebuild(label, *db->Query(BuildSelectAllSql(label, "A", "") + " order by A.RwID"));
        // "A" is the alias given to BuildSelectAllSql, so the condition and the order must use it.
        // Type 56 leaves bills 1 and 3.
        logic_.Cache2.Rebuild(label, *db->Query(BuildSelectAllSql(label, "A", "A.BillType = 56") + " order by A.RwID"));
        listener_.RegisterObjFilter();
    }
    ~ViewsTest() override {
        // The listener is taken out before the context goes, the reverse of the order in which
        // they were set up.
        listener_.UnregisterObjFilter();
        SetCurrentUIContext(nullptr);
    }
    TTableCatalogueRegistrar registrar_;
    TK8UIContext* ctx_;
    TTestLogic logic_;
    TListener listener_;
};

}  // namespace

TEST_F(ViewsTest, LogicDataFillsTheGridWithHiddenSystemFieldsCaptionsAndUIFields) {
    TK8GridView grid;
    TLogicData data;
    ASSERT_TRUE(logic_.GetLogicData(data));
    EXPECT_EQ(FillGridFromLogicData(grid, data), 3);
    // Six fields and the row number column make 7; three bills and the caption row make 4.
    ASSERT_EQ(grid.ColCount(), 7);
    ASSERT_EQ(grid.RowCount(), 4);
    const std::vector<std::string> captions = {"行ID", "版本", "代码", "单据类型", "名称", "金额"};
    for (int c = 1; c < 7; ++c) EXPECT_EQ(grid.Cells(c, 0), captions[size_t(c - 1)]);
    EXPECT_FALSE(grid.Columns(1).Visible);
    EXPECT_FALSE(grid.Columns(2).Visible);
    EXPECT_TRUE(grid.Columns(3).Visible);
    EXPECT_EQ(grid.Cells(3, 2), "A02");
    EXPECT_EQ(grid.Cells(4, 1), "应付款单");  // through the module's UI field
    EXPECT_EQ(grid.Cells(4, 2), "其他");
    // The raw value behind the displayed text, which code must use when it needs the bill type.
    EXPECT_EQ(grid.CellValue(4, 1).AsInteger(), 56);
    EXPECT_EQ(grid.CellValue(6, 1).AsCurrency(), StrToCurr("10.5"));
    EXPECT_EQ(grid.Cells(0, 3), "3");
    // A hidden column still holds its value, so the row ID can be read from the grid.
    EXPECT_EQ(grid.CellValue(1, 3).AsInteger(), 3);

    // A default view replaces the fields; an empty logic gives an empty grid.
    TDefaultViewRecord view{{{1, "RwID"}}, {{6, "StdCode"}}, {}};
    // One system and one necessary field replace the six from the fixture; nothing of the old list
    // is kept.
    logic_.View.CreateDefaultView(view);
    ASSERT_EQ(logic_.View.Fields.size(), 2u);
    EXPECT_EQ(logic_.View.Fields[1].Role, vfNecessary);
    EXPECT_EQ(FillGridFromLogicData(grid, TLogicData{}), 0);
    // The row number column remains even when there are no fields.
    EXPECT_EQ(grid.ColCount(), 1);
    // Rows of the cache count from 0, so with three bills 2 is the last one.
    EXPECT_THROW(logic_.Cache.Row(3), EQELException);
}

TEST_F(ViewsTest, BrowserBuildsFromItsLogicAndTellsTheSelection) {
    auto* frame = dynamic_cast<TBrowserFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_BrowserFrame, &logic_));
    ASSERT_NE(frame, nullptr);
    IBrowser& browser = *frame;
    EXPECT_EQ(browser.Grid().RowCount(), 4);
    // Grid rows count from 1, as row 0 is the captions; a view with rows starts on the first of
    // them.
    EXPECT_EQ(browser.CurrentRow(), 1);
    frame->SelectRows(2, 3);
    EXPECT_EQ(browser.SelectedRows(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(browser.CurrentRow(), 2);
    // One call, one atom. Building the frame sent none, or there would be more than one here.
    ASSERT_EQ(listener_.selections.size(), 1u);
    EXPECT_EQ(listener_.selections[0].second, (std::vector<std::string>{"2", "3"}));

    // Refresh after the rows changed.
    ctx_->Database().Execute("delete from T_ViewBill where RwID = 3");
    const auto& label = TableLabelByID(0x7D600);
    // Deleting the row in the database is not enough: Refresh reads the logic's cache, which has
    // to be rebuilt first.
    logic_.Cache.Rebuild(label, *ctx_->Database().Query(BuildSelectAllSql(label, "A", "")));
    browser.Refresh();
    EXPECT_EQ(browser.Grid().RowCount(), 3);

    TSingleViewManager views;
    // Without a browser there is no active grid, so callers have to check for null.
    EXPECT_EQ(views.ActiveGrid(), nullptr);
    views.SetBrowser(frame);
    EXPECT_EQ(views.ActiveGrid(), &frame->grView);
    frame->CloseParentForm(true);
}

TEST_F(ViewsTest, MatchingViewHasTwoGridsFocusAndSelectionsPerSide) {
    auto* frame = dynamic_cast<TCAVBrowserFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_CAVBrowserFrame, &logic_));
    ASSERT_NE(frame, nullptr);
    ICAVBrowser& browser = *frame;
    browser.SetCaptions({"应付款单", "付款单", 2});
    EXPECT_EQ(frame->lbTop.Caption(), "应付款单");
    EXPECT_EQ(browser.TopGrid().RowCount(), 4);
    // Two bills and the caption row.
    EXPECT_EQ(browser.BottomGrid().RowCount(), 3);  // the two bills of type 56

    TDuplexViewManager views;
    views.SetCAVBrowser(frame);
    views.RegisterObjFilter();
    // Side 0 is the top grid and side 1 the bottom one; the view manager's active grid follows the
    // side in focus.
    browser.Focus(1, 2);
    EXPECT_EQ(browser.FocusSide(), 1);
    EXPECT_EQ(browser.FocusRow(), 2);
    EXPECT_EQ(views.ActiveGrid(), &frame->grBottom);
    frame->SelectRows(0, 1, 2);
    frame->SelectRows(1, 2, 2);
    EXPECT_EQ(browser.SelectedRowsTop(), (std::vector<std::string>{"1", "2"}));
    // These are grid row numbers, not row IDs: the bottom grid's second row is bill 3, yet "2" is
    // reported.
    EXPECT_EQ(browser.SelectedRowsBottom(), (std::vector<std::string>{"2"}));
    ASSERT_EQ(listener_.selections.size(), 2u);
    EXPECT_EQ(listener_.selections[0].first, 0);
    EXPECT_EQ(listener_.selections[1].first, 1);

    views.BroadcastActions();
    EXPECT_EQ(listener_.actions, (std::vector<int32_t>{CR_CommandData_Common_SelectColumn, CR_CommandData_Common_FixCell,
                                                       CR_CommandData_Common_CancelFixCell, CR_CommandData_Common_Preview,
                                                       CR_CommandData_Common_Print, CR_CommandData_Common_Export}));
    // Fixing a column on the focused grid, and cancelling it.
    browser.FocusedGrid().FocusCell(3, 1);
    // Fixing includes the focused column: with column 3 in focus, columns 0 to 3 stand still, so
    // FrozenCol is 4. Cancelling puts back the count it is given, here 2.
    FixColumn(*views.ActiveGrid());
    EXPECT_EQ(frame->grBottom.FrozenCol, 4);
    CancelFixColumn(*views.ActiveGrid(), 2);
    EXPECT_EQ(frame->grBottom.FrozenCol, 2);
    frame->CloseParentForm(true);
}

TEST_F(ViewsTest, ColumnChooserKeepsTheTickedColumnsSavesThemAndTheGridFollows) {
    TScriptedUser user;
    TK8GridView grid;
    TLogicData data;
    logic_.GetLogicData(data);
    FillGridFromLogicData(grid, data);

    TOperationManager manager;
    // The chooser works on the manager's list, so it is filled from the view before the dialog
    // opens.
    manager.ColumnSelection = logic_.View.Fields;
    EXPECT_FALSE(manager.LoadColSelect(260, "ColSelect_Test1"));

    // Cancel changes nothing.
    user.ExpectModalFrame(cls_ColumnChooserFrame, [](TQELClientBaseFrame& f) { f.Execute("取消"); });
    EXPECT_FALSE(manager.ColumnSelectA(grid, 260, "ColSelect_Test1"));
    // Cancel saves nothing either: there is still no entry under this number and name.
    EXPECT_FALSE(manager.LoadColSelect(260, "ColSelect_Test1"));

    // The row ID and version are not offered; unticking all is refused.
    user.ExpectModalFrame(cls_ColumnChooserFrame, [](TQELClientBaseFrame& f) {
        auto& lb = dynamic_cast<TCheckListBox&>(*f.FindComponent("lbColumns"));
        // Six fields less the two system ones.
        ASSERT_EQ(lb.Items.size(), 4u);
        EXPECT_EQ(lb.Items[0].Text, "代码");
        for (int i = 0; i < 4; ++i) lb.SetChecked(i, false);
        // Refused with a hint, and the dialog stays open, so the same script can tick two columns
        // and confirm again.
        f.Execute("确定");
        lb.SetChecked(0, true);
        // The items stand in field order: 代码, 单据类型, 名称, 金额; index 3 is therefore the amount.
        lb.SetChecked(3, true);  // 代码 and 金额
        f.Execute("确定");
    });
    user.ExpectHint("请至少选择一列。");
    EXPECT_TRUE(manager.ColumnSelectA(grid, 260, "ColSelect_Test1"));
    user.Verify();

    std::vector<std::string> shown;
    // Unticked columns stay in the list with another role, so the shown ones have to be filtered
    // out by role.
    for (const auto& f : manager.ColumnSelection)
        if (IsShownRole(f.Role)) shown.push_back(f.FieldName);
    EXPECT_EQ(shown, (std::vector<std::string>{"StdCode", "AllYfMoney"}));
    // The grid's columns follow: the chosen ones first, the others hidden.
    EXPECT_EQ(grid.Cells(3, 0), "代码");
    EXPECT_EQ(grid.Cells(4, 0), "金额");
    EXPECT_TRUE(grid.Columns(4).Visible);
    // The data moves with its caption: the amount was in column 6 and is now in column 4, behind
    // the two hidden system columns and 代码.
    EXPECT_EQ(grid.CellValue(4, 1).AsCurrency(), StrToCurr("10.5"));
    EXPECT_FALSE(grid.Columns(5).Visible);

    // Saved for the next time.
    TOperationManager next;
    ASSERT_TRUE(next.LoadColSelect(260, "ColSelect_Test1"));
    // All six fields are saved, hidden ones included; that is what allows the dialog to offer them
    // again.
    EXPECT_EQ(next.ColumnSelection.size(), logic_.View.Fields.size());
    EXPECT_FALSE(next.LoadColSelect2(260, "ColSelect_Other"));
    // Reopened: the hidden columns are offered again, unticked, after the shown ones.
    user.ExpectModalFrame(cls_ColumnChooserFrame, [](TQELClientBaseFrame& f) {
        auto& lb = dynamic_cast<TCheckListBox&>(*f.FindComponent("lbColumns"));
        ASSERT_EQ(lb.Items.size(), 4u);
        // The saved order is now 代码, 金额, then the unticked 单据类型 and 名称.
        EXPECT_EQ(lb.Items[1].Text, "金额");
        EXPECT_TRUE(lb.Checked(1));
        EXPECT_EQ(lb.Items[2].Text, "单据类型");
        EXPECT_FALSE(lb.Checked(2));
        f.Execute("取消");
    });
    EXPECT_FALSE(next.ColumnSelectA(grid, 260, "ColSelect_Test1"));
    user.Verify();
}

TEST_F(ViewsTest, GroupingDialogMovesItemsAndSetsDisplayKinds) {
    TScriptedUser user;
    TAccountingPairing pairing;
    pairing.Selected.Add().Data = CRG_ZlAnalyze_KH;
    for (const auto* item : {&CRG_ZlAnalyze_Dept, &CRG_ZlAnalyze_Man, &CRG_ZlAnalyze_Currency})
        pairing.Available.Add().Data = *item;
    // As supplied, the customer item yields two columns, code and name; choosing a display kind
    // narrows that.
    EXPECT_EQ(pairing.Selected.Items(0).Columns(),
              (std::vector<std::pair<std::string, std::string>>{{"客户代码", "KHCode"}, {"客户名称", "KHName"}}));

    // Cancel after changes leaves the pairing as it was.
    user.ExpectModalFrame(cls_GroupingFrame, [](TQELClientBaseFrame& f) {
        f.Select("lbSelected", "客户");
        f.Execute("移除");
        f.Execute("取消");
    });
    // The item was removed inside the dialog, yet the pairing keeps it: changes reach it only
    // through OK.
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_GroupingFrame, &pairing), mrCancel);
    EXPECT_EQ(pairing.Selected.Count(), 1);

    user.ExpectModalFrame(cls_GroupingFrame, [](TQELClientBaseFrame& f) {
        f.Select("lbSelected", "客户");
        f.Execute("移除");
        // The refusal leaves the dialog open with the removal still in effect, so the script goes
        // on from an empty selection.
        f.Execute("确定");  // nothing selected: refused
        f.Select("lbAvailable", "部门");
        f.Execute("添加");
        f.Select("lbSelected", "部门");
        f.Select("rgDisplay", "代码");
        f.Execute("确定");
    });
    user.ExpectHint("请至少选择一个分组项目。");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_GroupingFrame, &pairing), mrOk);
    user.Verify();
    ASSERT_EQ(pairing.Selected.Count(), 1);
    EXPECT_EQ(pairing.Selected.Items(0).Data.Caption, "部门");
    EXPECT_EQ(pairing.Selected.Items(0).Data.DisplayKind, 0);
    // Kind 0 is code only, so a single column is left, and it carries the plain caption.
    EXPECT_EQ(pairing.Selected.Items(0).Columns(), (std::vector<std::pair<std::string, std::string>>{{"部门", "DeptCode"}}));
    // Three at first, less 部门, which was chosen, plus 客户, which was removed from the selection.
    EXPECT_EQ(pairing.Available.Count(), 3);  // 业务员, 币种, 客户
}

TEST_F(ViewsTest, AgeingIntervalsAreDescribedInOrderWithAnOpenEnd) {
    auto& db = ctx_->Database();
    db.Execute("insert into JC_ZlInterval (RwID, StdName, TimeUnit) values (4, '标准', 0), (5, '按月', 1)");
    // Inserted out of order on purpose: ViewOrder, not RwID, puts 0-30 before 31-60. The end value
    // 0 of the row that starts at 61 means no upper limit.
    db.Execute("insert into JC_ZlIntervalDetail (RwID, MstrID, StartValue, EndValue, ViewOrder) values "
               "(1, 4, 31, 60, 2), (2, 4, 0, 30, 1), (3, 4, 61, 0, 3), (4, 5, 1, 3, 1)");
    auto def = LoadZlInterval(db, 4);
    ASSERT_NE(def, nullptr);
    // The old entry must be gone afterwards: the description replaces the list.
    std::vector<std::string> list{"old"};
    GetZlIntervalDescribe(*def, list);
    EXPECT_EQ(list, (std::vector<std::string>{"0-30天", "31-60天", "61天以上"}));
    // TimeUnit 1 counts in months, 0 in days. An unknown ID gives null, so dereferencing directly
    // is only possible because row 5 was inserted above.
    GetZlIntervalDescribe(*LoadZlInterval(db, 5), list);
    EXPECT_EQ(list, (std::vector<std::string>{"1-3月"}));
    EXPECT_EQ(LoadZlInterval(db, 9), nullptr);
}

TEST_F(ViewsTest, ConsoleCursorShowsTheTableAndBroadcastsThePickedRow) {
    auto* console = dynamic_cast<TConsoleFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_ConsoleFrame, nullptr));
    ASSERT_NE(console, nullptr);
    TListener hosted;
    // Registered with the console as its host, so the parameter sent below reaches this console
    // and the picked row comes back to hosted.
    hosted.RegisterObjFilter(console);
    TBaseDataCursorParameter p;
    p.TableID = 0x7D600;
    p.Caption = "客户";
    hosted.DoFilterObject(p, 5);
    EXPECT_EQ(console->lbCursor.Caption(), "客户");
    ASSERT_EQ(console->grCursor.RowCount(), 4);
    EXPECT_EQ(console->grCursor.Cells(1, 2), "A02");
    EXPECT_EQ(console->grCursor.Cells(2, 2), "乙");
    console->PickCursorRow(2);
    // The atom carries the RwID of the picked row; here it happens to equal the grid row.
    EXPECT_EQ(hosted.cursorRows, (std::vector<int32_t>{2}));
    // Three bills fill rows 1 to 3, so 4 is out of range.
    EXPECT_THROW(console->PickCursorRow(4), EQELException);

    // A table ID of -1 puts the cursor away; after that even row 1 can no longer be picked.
    p.TableID = -1;
    hosted.DoFilterObject(p, 5);
    EXPECT_FALSE(console->grCursor.Visible());
    EXPECT_THROW(console->PickCursorRow(1), EQELException);
    // Leaves its host before the console closes.
    hosted.UnregisterObjFilter();
    console->CloseParentForm(true);
}

TEST_F(ViewsTest, BillListLogicFillsTheBrowserFromTheBillHeadQuery) {
    TFakeService service(VoucherServiceID);
    // The fake service answers by running the query on the test's database, so the logic gets real
    // rows.
    service.Answer<TBillHeadQueryJob>(bhqQuery, [&](TBillHeadQueryJob& job) { AnswerBillHeadQuery(job, ctx_->Database()); });
    TBillListLogic logic;
    logic.SetThing({0, "应付款单", 0, 0, 56, 0x2001, 0, 0, 0, 0, 1, 1, {}});
    EXPECT_EQ(logic.Condition().Cond.BillType, 56);
    // The table and its fields come from FetchViewData, which therefore has to run before the
    // first query.
    EXPECT_THROW(logic.FetchOperationData(), EQELException);  // no table yet
    logic.FetchViewData(0x7D600, {{{1, "RwID"}}, {{6, "StdCode"}, {14, "BillType"}}, {{48, "AllYfMoney"}}});
    // T1 is the bill table's alias in the head query. The condition leaves bills 1 and 3.
    logic.Condition().AddAdditionByString("T1.BillType = 56");

    auto* frame = dynamic_cast<TBrowserFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_BrowserFrame, &logic));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CurrentRow(), 0);  // nothing queried yet
    // Columns exist before any query, since they come from the view data: RwID, StdCode, BillType,
    // AllYfMoney in columns 1 to 4.
    EXPECT_EQ(frame->grView.Cells(4, 0), "金额");

    EXPECT_EQ(logic.FetchOperationData(), 2);
    EXPECT_EQ(logic.Condition().Cond.TableID, 0u);  // the query went with a copy
    // Fetching fills only the cache; the grid shows the rows after Refresh.
    frame->Refresh();
    ASSERT_EQ(frame->grView.RowCount(), 3);
    // The second row is bill 3, as bill 2 is of type 57 and was filtered out.
    EXPECT_EQ(frame->grView.Cells(2, 2), "A03");
    EXPECT_EQ(frame->CurrentRow(), 1);

    // A failing query leaves the rows as they were.
    service.Fail<TBillHeadQueryJob>(bhqQuery, "服务不可用");
    EXPECT_THROW(logic.FetchOperationData(), EQELException);
    // The cache is replaced only after a successful answer, so the user keeps the last good list.
    EXPECT_EQ(logic.Cache.Count(), 2);
    frame->CloseParentForm(true);
}

}  // namespace test_views
