// The select-rows and sort dialogs, and the drag grid's row moves driven by
// synthetic mouse and key events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_DM_JZZF.h"
#include "K8_Frame_FieldSort.h"
#include "K8_Frame_SplitableBillView.h"
#include "K8_TBLB_JZZF.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_row_dialogs {

using namespace platform;
using namespace treasury_client;
using treasury_jobs::TSelectRowBaseFilter;

namespace {

struct Account {
    int id;
    const char* code;
    const char* name;
    int start;
};
// The start flags differ so that the boolean column of the sort dialog shows both of its words.
// Each id is 10 plus the row the account takes in id order, so an expected answer of {13} means
// row 3.
const Account kAccounts[] = {{11, "01", "基本户", 1}, {12, "02", "专用户", 0}, {13, "03", "零余额户", 1}};

class RowDialogTest : public ::testing::Test {
protected:
    // Runs before each test on that test's own session. The account table is created here from its
    // registered definition, while Sys_OrgUnit is filled without being created, so the session has
    // to bring that table with it.
    void SetUp() override {
        auto& db = *session.Database();
        db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName("JC_ZYZJYHZH")));
        for (const Account& a : kAccounts)
            db.Execute("insert into JC_ZYZJYHZH (RwID, StdCode, StdName, StartFlag) values (?, ?, ?, ?)",
                       {a.id, std::string(a.code), std::string(a.name), a.start});
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '本单位', 1)");
        session.Login(EncodeDate(2026, 3, 1));
    }
    // Frames are closed here because TearDown runs before the session member is destroyed, so they
    // go while the session still exists.
    void TearDown() override { GetFrameMgr().CloseAll(); }

    // Fills a filter that lists the three accounts by id. The third column name matches nothing
    // and is expected to be dropped, which leaves two data columns beside the hidden one and the
    // tick column. Tests that want an SQL condition change FilterType and set the callback
    // afterwards.
    static void SelectFilter(TSelectRowBaseFilter& f, treasury_jobs::TSelectType type) {
        f.Caption = "选择账户";
        f.Hint = "请选择账户：";
        f.SelectType = type;
        f.FilterType = treasury_jobs::ftRwIDs;
        f.RwIDs = {11, 12, 13};
        f.Columns = {"代码", "名称", "不存在的列"};
        f.ColumnCaptions = {"账户代码"};  // fewer than Columns: ignored as a whole
        f.TableID = int32_t(treasury_jobs::tbl_JC_ZYZJYHZH);
    }
    // Opens the dialog modally, runs act on it and returns the modal result, which these tests see
    // as 1 for 确定 and 2 for 取消. The act must close the dialog itself, as nothing here does it
    // afterwards. If the frame is of another class, the reference cast throws std::bad_cast.
    int OpenSelect(TSelectRowBaseFilter& f, std::function<void(TK8SelectRowBaseFrm&)> act) {
        // Registered before OpenFrame because that call returns only after the modal dialog has
        // ended, so there is no later moment to act on it.
        session.User().ExpectModalFrame(SelectRowFrameID, [act](TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8SelectRowBaseFrm&>(frame));
        });
        // The filter goes in by address and is also the way back: tests read the chosen ids from
        // its SelectedRows after this call.
        const int result = GetUIMgr().OpenFrame(nullptr, omModal, SelectRowFrameID, &f);
        session.User().Verify();
        return result;
    }
    // The text is column, then row, so row 3 becomes "2,3". Column 2 holds the account code, which
    // makes the tests tick rows by clicking a data cell and not the tick column.
    static void Click(TK8SelectRowBaseFrm& d, int row) { d.Grid().UserMouseClick("2," + std::to_string(row)); }

    platform::testing::TTestSession session;
};

TEST(SelectRowCondition, RowIdsOrCallbackAndNothingWhenEmpty) {
    struct Case { treasury_jobs::TFilterType type; std::vector<int32_t> ids; const char* callback; const char* expected; };
    // An empty condition must select nothing rather than the whole table, hence " 1 = 0 ". The
    // filter type decides which source counts: ids {} with callback "A.x = 1" still gives the
    // false condition under ftRwIDs, and ids {5} are ignored under ftSQL. A callback text of
    // blanks counts as empty.
    const Case cases[] = {
        {treasury_jobs::ftRwIDs, {}, "A.x = 1", " 1 = 0 "},
        {treasury_jobs::ftRwIDs, {5}, "", "RwID in (5)"},
        {treasury_jobs::ftRwIDs, {5, 7, 9}, "", "RwID in (5,7,9)"},
        {treasury_jobs::ftSQL, {5}, "", " 1 = 0 "},
        {treasury_jobs::ftSQL, {}, "  ", " 1 = 0 "},
        {treasury_jobs::ftSQL, {}, "A.StdCode like '0%'", "A.StdCode like '0%'"},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectRowCondition(c.type, c.ids, c.callback), c.expected) << c.expected;
}

TEST_F(RowDialogTest, SingleSelectionMovesTickAndHighlightAndAnswersOneRow) {
    TSelectRowBaseFilter f;
    SelectFilter(f, treasury_jobs::stSingle);
    const int result = OpenSelect(f, [](TK8SelectRowBaseFrm& d) {
        TK8GridView& g = d.Grid();
        EXPECT_EQ(d.Caption(), "选择账户");
        EXPECT_EQ(d.GetHint(), "请选择账户：");
        // A failed ASSERT leaves only this lambda, not the test body around it.
        ASSERT_EQ(g.ColCount(), 4);  // hidden, 选择, 代码, 名称
        EXPECT_EQ(g.ColumnCaption(1), "选择");
        EXPECT_EQ(g.ColumnCaption(2), "代码");  // ColumnCaptions ignored
        EXPECT_EQ(g.ColumnCaption(3), "名称");
        ASSERT_EQ(g.RowCount(), 4);
        // Cells takes the column first, then the row. Data starts at row 1, so row 2 is the second
        // account and three accounts make a RowCount of 4.
        EXPECT_EQ(g.Cells(3, 2), "专用户");
        // Two clicks on different rows: the second has to take the tick and the highlight away
        // from row 1, not add to them.
        Click(d, 1);
        Click(d, 3);
        EXPECT_FALSE(d.IsTicked(1));
        EXPECT_TRUE(d.IsTicked(3));
        ASSERT_EQ(g.RangeMarks().size(), 1u);
        // The rectangle reads left, top, right, bottom: columns 2 to 3 on row 3. The highlight
        // therefore covers the data columns and leaves out the tick column.
        EXPECT_EQ(g.RangeMarks()[0].Range, (TGridRect{2, 3, 3, 3}));
        EXPECT_EQ(g.RangeMarks()[0].Color, TColor(0xDDDDDD));
        d.Execute("确定");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(f.SelectedRows, (std::vector<int32_t>{13}));
}

TEST_F(RowDialogTest, InvalidChoiceRaisesAndKeepsTheDialogThenCancelAnswersNothing) {
    TSelectRowBaseFilter f;
    SelectFilter(f, treasury_jobs::stSingle);
    const int result = OpenSelect(f, [this, &f](TK8SelectRowBaseFrm& d) {
        // The expectation has to stand before Execute, since the error is raised while the command
        // runs.
        session.User().ExpectError("请正确选择！");
        d.Execute("确定");
        // A modal result of 0 means the dialog has not been ended, so the user can correct the
        // choice.
        EXPECT_EQ(d.GetModalResult(), 0);
        EXPECT_TRUE(f.SelectedRows.empty());
        // Ticks a valid row before cancelling, so that the empty SelectedRows below shows that 取消
        // drops an existing choice and not merely that there was none.
        Click(d, 2);
        d.Execute("取消");
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(f.SelectedRows.empty());

    TSelectRowBaseFilter m;
    SelectFilter(m, treasury_jobs::stMulti);
    // A message set in the filter replaces the default text expected in the first half of this
    // test.
    m.ErrorMsg = "请至少选择一个账户！";
    OpenSelect(m, [this](TK8SelectRowBaseFrm& d) {
        session.User().ExpectError("请至少选择一个账户！");
        d.Execute("确定");
        d.Execute("取消");
    });
}

TEST_F(RowDialogTest, MultiSelectionTogglesAndIgnoresDoubleClick) {
    TSelectRowBaseFilter f;
    SelectFilter(f, treasury_jobs::stMulti);
    const int result = OpenSelect(f, [](TK8SelectRowBaseFrm& d) {
        TK8GridView& g = d.Grid();
        Click(d, 1);
        Click(d, 2);
        Click(d, 3);
        Click(d, 2);  // unticks and loses its highlight
        EXPECT_FALSE(d.IsTicked(2));
        EXPECT_EQ(g.RangeMarks().size(), 2u);
        // The focus is put on a data row first, so the double click has a row to act on and is
        // still ignored. In the single mode the same steps confirm the dialog.
        g.FocusCell(2, 2);
        d.GridViewDblClick();
        EXPECT_EQ(d.GetModalResult(), 0);
        d.Execute("确定");
    });
    EXPECT_EQ(result, 1);
    // Rows 1, 2 and 3 were ticked and row 2 was unticked again, which leaves ids 11 and 13.
    EXPECT_EQ(f.SelectedRows, (std::vector<int32_t>{11, 13}));
}

TEST_F(RowDialogTest, DoubleClickConfirmsASingleChoiceAndEmptyIdsListNothing) {
    TSelectRowBaseFilter f;
    SelectFilter(f, treasury_jobs::stSingle);
    EXPECT_EQ(OpenSelect(f,
                         [](TK8SelectRowBaseFrm& d) {
                             // The row is ticked before the double click, so this test covers
                             // confirming an existing choice with it.
                             Click(d, 2);
                             d.Grid().FocusCell(2, 2);
                             d.GridViewDblClick();
                         }),
              1);
    EXPECT_EQ(f.SelectedRows, (std::vector<int32_t>{12}));

    TSelectRowBaseFilter none;
    SelectFilter(none, treasury_jobs::stSingle);
    // With no ids the condition is the false one, so the query finds nothing although the table
    // holds three accounts.
    none.RwIDs.clear();
    OpenSelect(none, [](TK8SelectRowBaseFrm& d) {
        EXPECT_EQ(RowItemOf(d.Grid(), 1), nullptr);  // the one empty row holds no row
        d.Execute("取消");
    });

    // Answered through the data module, which opens the dialog modally.
    TJZZFDataModule dm;
    // Registration comes before DoFilterObject, which is given just the filter and names no dialog
    // itself.
    dm.RegisterObjFilter();
    TSelectRowBaseFilter viaModule;
    SelectFilter(viaModule, treasury_jobs::stSingle);
    viaModule.FilterType = treasury_jobs::ftSQL;
    // RwIDs still holds all three ids from SelectFilter, but under ftSQL the callback alone
    // decides. Only code 03 passes, so account 13 now sits in row 1, and clicking row 1 must
    // answer its id and not 11.
    viaModule.OnGetFilterSQL = [](const std::string& alias) { return alias + ".StdCode = '03'"; };
    session.User().ExpectModalFrame(SelectRowFrameID, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TK8SelectRowBaseFrm&>(frame);
        EXPECT_EQ(d.Grid().Cells(3, 1), "零余额户");
        Click(d, 1);
        d.Execute("确定");
    });
    DoFilterObject(viaModule, 1);
    session.User().Verify();
    EXPECT_EQ(viaModule.SelectedRows, (std::vector<int32_t>{13}));
}

// ---- the drag grid

// A grid of n data rows named "r1" .. "rn" in column 1.
void FillRows(TDragGridView& g, int n) {
    // The sizes are set first because the calls below address rows and columns by index. Row 0 and
    // column 0 are fixed and hidden, so n = 9 gives data rows 1 to 9, and a whole-row selection
    // spans columns 1 to 2.
    g.SetColCount(3);
    g.SetRowCount(n + 1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetRowVisible(0, false);
    g.Columns(0).Visible = false;
    for (int r = 1; r <= n; ++r) {
        g.SetCells(1, r, "r" + std::to_string(r));
        g.SetCells(2, r, "x");
    }
}

// Reads column 1 from top to bottom, cuts the leading "r" and joins the numbers with blanks, so an
// untouched grid of three rows gives "1 2 3".
std::string Order(const TDragGridView& g) {
    std::string out;
    for (int r = 1; r < g.RowCount(); ++r) out += (r > 1 ? " " : "") + g.Cells(1, r).substr(1);
    return out;
}

TEST(DragGridView, MovesBlocksAsATable) {
    struct Case {
        const char* what;
        int first, last;                // the selected block
        std::function<void(TDragGridView&)> act;
        const char* order;
        int selTop, selBottom;          // selection afterwards (0: unchanged)
        // Expected value of RowsMoved. It tells whether a move was accepted, not whether the order
        // changed: the case "just below the block" expects true with the order as before.
        bool moved;
    };
    // DoMoveRow takes the first row, the destination and the row count, and puts the block in
    // front of the destination as numbered before the move. Moving 3 rows from 3 onto 8 lets rows
    // 6 and 7 slide up, so the block starts at 8 - 3 = 5 and ends at 7. With nine rows,
    // destination 10 means behind the last row; 0 and 11 are refused. The selection follows the
    // block.
    const Case cases[] = {
        {"3-5 onto 8", 3, 5, [](TDragGridView& g) { g.DoMoveRow(3, 8, 3); }, "1 2 6 7 3 4 5 8 9", 5, 7, true},
        {"3-5 onto 1", 3, 5, [](TDragGridView& g) { g.DoMoveRow(3, 1, 3); }, "3 4 5 1 2 6 7 8 9", 1, 3, true},
        {"3-5 to the end", 3, 5, [](TDragGridView& g) { g.DoMoveRow(3, 10, 3); }, "1 2 6 7 8 9 3 4 5", 7, 9, true},
        {"just below the block", 3, 5, [](TDragGridView& g) { g.DoMoveRow(3, 6, 3); }, "1 2 3 4 5 6 7 8 9", 3, 5, true},
        {"destination 0", 3, 5, [](TDragGridView& g) { g.DoMoveRow(3, 0, 3); }, "1 2 3 4 5 6 7 8 9", 0, 0, false},
        {"beyond the rows", 3, 5, [](TDragGridView& g) { g.DoMoveRow(3, 11, 3); }, "1 2 3 4 5 6 7 8 9", 0, 0, false},
        {"up at the top", 1, 1, [](TDragGridView& g) { g.MoveRows(mtUp, 1); }, "1 2 3 4 5 6 7 8 9", 0, 0, false},
        {"down at the bottom", 8, 9, [](TDragGridView& g) { g.MoveRows(mtDown, 1); }, "1 2 3 4 5 6 7 8 9", 0, 0, false},
        {"down one", 3, 5, [](TDragGridView& g) { g.MoveRows(mtDown, 1); }, "1 2 6 3 4 5 7 8 9", 4, 6, true},
        {"up one", 3, 5, [](TDragGridView& g) { g.MoveRows(mtUp, 1); }, "1 3 4 5 2 6 7 8 9", 2, 4, true},
        {"to the top", 4, 4, [](TDragGridView& g) { g.MoveRows(mtTop, 1); }, "4 1 2 3 5 6 7 8 9", 1, 1, true},
        {"to the bottom", 2, 3, [](TDragGridView& g) { g.MoveRows(mtBottom, 1); }, "1 4 5 6 7 8 9 2 3", 8, 9, true},
        {"up arrow key", 6, 6, [](TDragGridView& g) { uint16_t k = VK_UP; g.KeyDown(k, 0); }, "1 2 3 4 6 5 7 8 9", 5, 5, true},
        {"down arrow key", 6, 6, [](TDragGridView& g) { uint16_t k = VK_DOWN; g.KeyDown(k, 0); }, "1 2 3 4 5 7 6 8 9", 7, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new grid for each case, because both the row order and RowsMoved would carry over from
        // the case before.
        TDragGridView g;
        FillRows(g, 9);
        g.SelectSource(c.first, c.last);
        c.act(g);
        EXPECT_EQ(Order(g), c.order);
        EXPECT_EQ(g.RowsMoved, c.moved);
        // A 0 in the table stands for the original block, as after a refused move.
        const int top = c.selTop ? c.selTop : c.first, bottom = c.selBottom ? c.selBottom : c.last;
        ASSERT_EQ(g.Selection().size(), 1u);
        EXPECT_EQ(g.Selection()[0], (TGridRect{1, top, 2, bottom}));
    }
}

TEST(DragGridView, MouseDragShowsTheDropMarkAndMovesTheBlock) {
    TDragGridView g;
    FillRows(g, 9);
    // Gives the pixel at the centre of a row's cell in column 1, worked out from the grid's own
    // cell rectangle, so the mouse events follow the layout instead of fixed coordinates.
    auto middle = [&](int row) { const TGridRect r = g.CellRect(1, row); return std::pair{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
    // A press and release on rows 3 to 5 select them as whole rows.
    auto [x3, y3] = middle(3);
    auto [x5, y5] = middle(5);
    g.MouseDown(TK8GridView::mbLeft, 0, x3, y3);
    g.MouseMove(0, x5, y5);
    g.MouseUp(TK8GridView::mbLeft, 0, x5, y5);
    ASSERT_EQ(g.Selection().size(), 1u);
    EXPECT_EQ(g.Selection()[0], (TGridRect{1, 3, 2, 5}));
    EXPECT_FALSE(g.Dragging);

    auto [x4, y4] = middle(4);
    // Row 4 lies inside the selected block 3 to 5, so this press starts a drag. The first press
    // above hit no such block and started a selection instead.
    g.MouseDown(TK8GridView::mbLeft, 0, x4, y4);
    EXPECT_TRUE(g.Dragging);
    EXPECT_TRUE(g.MouseCapture());
    EXPECT_EQ(g.Cursor, TK8GridView::crDrag);
    auto [x8, y8] = middle(8);
    g.MouseMove(0, x8, y8);
    EXPECT_EQ(g.DropRow, 8);
    ASSERT_EQ(g.FocusRects().size(), 1u);
    // GetRowHeight adds up the heights down to and including row 7, which is where row 8 begins.
    // At 24 pixels a row that is 168, so the mark reaches from 166 to 170.
    const int edge = g.GetRowHeight(7);  // the upper edge of row 8
    EXPECT_EQ(g.FocusRects()[0].Top, edge - 2);
    EXPECT_EQ(g.FocusRects()[0].Bottom, edge + 2);
    g.MouseMove(0, x4, y4 + 1);  // inside the block: no mark
    EXPECT_EQ(g.DropRow, -1);
    EXPECT_TRUE(g.FocusRects().empty());
    // The pointer goes back to row 8 because the move into the block has just cleared DropRow, and
    // the release should drop there.
    g.MouseMove(0, x8, y8);
    g.MouseUp(TK8GridView::mbLeft, 0, x8, y8);
    EXPECT_TRUE(g.FocusRects().empty());  // the mark is erased
    EXPECT_FALSE(g.Dragging);
    EXPECT_FALSE(g.MouseCapture());
    EXPECT_EQ(Order(g), "1 2 6 7 3 4 5 8 9");
    // The three rows land in front of old row 8, so they occupy rows 5 to 7 and stay selected.
    EXPECT_EQ(g.Selection()[0], (TGridRect{1, 5, 2, 7}));

    // Dropped inside the block: nothing moves.
    TDragGridView h;
    FillRows(h, 9);
    h.SelectSource(3, 5);
    auto [hx, hy] = std::pair{(h.CellRect(1, 4).Left + h.CellRect(1, 4).Right) / 2, h.CellRect(1, 4).Top + 2};
    h.MouseDown(TK8GridView::mbLeft, 0, hx, hy);
    // The press is 2 pixels below the top of row 4 and the release 7 pixels below it, so the
    // pointer does move but stays within the same row of the block.
    h.MouseUp(TK8GridView::mbLeft, 0, hx, hy + 5);
    EXPECT_EQ(Order(h), "1 2 3 4 5 6 7 8 9");
    EXPECT_FALSE(h.RowsMoved);
    // The right button removes the selection.
    h.MouseUp(TK8GridView::mbRight, 0, hx, hy);
    // The selection list keeps an entry; removal shows as a range that has shrunk to a single row.
    EXPECT_EQ(h.Selection()[0].Top, h.Selection()[0].Bottom);
}

// GetRowHeight is a running sum from the top visible row, not the height of one row. With row 2 at
// 30 and the others at 24, row 2 gives 24 + 30 = 54. Once row 2 is the top row, row 1 lies above
// it and gives 0, and row 3 gives 30 + 24 = 54.
TEST(DragGridView, RowHeightsCountFromTheTopRow) {
    TDragGridView g;
    FillRows(g, 5);
    g.SetRowHeight(2, 30);
    EXPECT_EQ(g.GetRowHeight(1), 24);
    EXPECT_EQ(g.GetRowHeight(2), 54);
    g.SetTopRow(2);
    EXPECT_EQ(g.GetRowHeight(1), 0);
    EXPECT_EQ(g.GetRowHeight(3), 54);
}

// ---- the sort dialog

class SortDialogTest : public RowDialogTest {
protected:
    // The condition holds for all three accounts, so the dialog starts with 11, 12, 13. The third
    // column shows StartFlag, which the grid has to display as a word.
    static void SortFilter(TFieldSortBaseFilter& f) {
        f.Caption = "账户排序";
        f.Hint = "请调整账户顺序：";
        f.FilterType = treasury_jobs::ftSQL;
        f.OnGetFilterSQL = [](const std::string& alias) { return alias + ".RwID > 0"; };
        f.Columns = {"代码", "名称", "是否启用"};
        f.TableID = int32_t(treasury_jobs::tbl_JC_ZYZJYHZH);
    }
    // Works like OpenSelect for the sort dialog: act must close the frame, and the new order comes
    // back in the filter's SelectedRows.
    int OpenSort(TFieldSortBaseFilter& f, std::function<void(TK8FieldSortBaseFrm&)> act) {
        session.User().ExpectModalFrame(FieldSortFrameID, [act](TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8FieldSortBaseFrm&>(frame));
        });
        const int result = GetUIMgr().OpenFrame(nullptr, omModal, FieldSortFrameID, &f);
        session.User().Verify();
        return result;
    }
};

TEST_F(SortDialogTest, ShowsBooleansAsWordsAndAnswersTheNewOrder) {
    TFieldSortBaseFilter f;
    SortFilter(f);
    const int result = OpenSort(f, [](TK8FieldSortBaseFrm& d) {
        TDragGridView& g = d.Grid();
        EXPECT_EQ(d.Caption(), "账户排序");
        EXPECT_EQ(d.GetHint(), "请调整账户顺序：");
        ASSERT_EQ(g.ColCount(), 4);
        EXPECT_EQ(g.ColumnCaption(1), "代码");
        EXPECT_EQ(g.ColumnCaption(3), "是否启用");
        EXPECT_EQ(g.Cells(3, 1), "是");
        EXPECT_EQ(g.Cells(3, 2), "否");
        // Row 3 holds id 13. To the top gives 13, 11, 12, and one down gives 11, 13, 12. The
        // second command works on the right row only because the selection follows the moved one.
        g.SelectSource(3, 3);
        d.Execute("移动至顶");
        d.Execute("向下移动(↓)");
        d.Execute("确定");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(f.SelectedRows, (std::vector<int32_t>{11, 13, 12}));
}

TEST_F(SortDialogTest, CancelAsksOnlyAfterAMove) {
    TFieldSortBaseFilter f;
    SortFilter(f);
    EXPECT_EQ(OpenSort(f, [](TK8FieldSortBaseFrm& d) { d.Execute("取消"); }), 2);  // no question
    EXPECT_TRUE(f.SelectedRows.empty());

    // Dropped just below its own place: nothing moves, yet Cancel asks.
    EXPECT_EQ(OpenSort(f,
                       [this](TK8FieldSortBaseFrm& d) {
                           d.Grid().SelectSource(1, 1);
                           // Destination 2 is directly below a one-row block at 1, so the order
                           // stays the same, yet the grid counts the move as done, and that is
                           // what makes 取消 ask.
                           d.Grid().DoMoveRow(1, 2, 1);
                           // The second argument is the user's answer. With no, the dialog ends as
                           // cancelled and SelectedRows stays empty.
                           session.User().ExpectAsk("是否保存？", false);
                           d.Execute("取消");
                       }),
              2);
    EXPECT_TRUE(f.SelectedRows.empty());

    // Answering yes turns 取消 into a confirmation: the result is 1 and the order is returned.
    // Moving rows 2 and 3 up puts 12 and 13 before 11.
    EXPECT_EQ(OpenSort(f,
                       [this](TK8FieldSortBaseFrm& d) {
                           d.Grid().SelectSource(2, 3);
                           d.Execute("向上移动(↑)");
                           session.User().ExpectAsk("是否保存？", true);
                           d.Execute("取消");
                       }),
              1);
    EXPECT_EQ(f.SelectedRows, (std::vector<int32_t>{12, 13, 11}));
}

TEST_F(SortDialogTest, UnknownTableLeavesTheDialogEmpty) {
    TFieldSortBaseFilter f;
    SortFilter(f);
    // An id that belongs to no table. The dialog still opens, its one empty row carries no item,
    // and confirming it answers no rows.
    f.TableID = 0x7FFFFF;
    OpenSort(f, [](TK8FieldSortBaseFrm& d) {
        EXPECT_EQ(RowItemOf(d.Grid(), 1), nullptr);
        d.Execute("确定");
    });
    EXPECT_TRUE(f.SelectedRows.empty());
}

}  // namespace

}  // namespace test_row_dialogs
