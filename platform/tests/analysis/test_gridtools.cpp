// Grid helpers of queries: change notifications, tick column, stored
// layout and stream copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analysis/gridtools.h"
#include "platform/data/uicontext.h"

namespace test_gridtools {

using namespace platform;

namespace {

// These tests cover the helpers around a grid: notification of cell changes, ticking rows, storing
// a layout by key, copying content through a stream and moving blocks of rows. The listener logs
// each call and can refuse or rewrite a value, so one table of cases checks both the calls and the
// cell they leave. The layout tests save from one grid and load into another, so what arrives can
// only have come through the store. The stream and row tests also check that bad input throws.
struct Listener : IGridDataEvent {
    std::vector<std::string> calls;
    bool refuse = false;
    std::string rewrite;
    void BeforeDataChange(TK8GridView&, int col, int row, std::string& text, bool& accept) override {
        calls.push_back("before " + std::to_string(col) + "," + std::to_string(row) + " " + text);
        if (refuse) accept = false;
        if (!rewrite.empty()) text = rewrite;
    }
    void AfterDataChange(TK8GridView& g, int col, int row) override {
        calls.push_back("after " + g.Cells(col, row));
    }
};

}  // namespace

// Every change of a value notifies, by a person or by code; a write of the
// same value notifies nothing; a refused write keeps the cell.
TEST(GridChanges, NotifiesChangesOnly) {
    // One case says who writes, what is written, how the listener reacts, and then the calls and
    // the cell text expected.
    struct Case { const char* what; bool user; const char* text; bool refuse; const char* rewrite;
                  std::vector<std::string> calls; const char* result; };
    const Case cases[] = {
        {"user edit", true, "12", false, "", {"before 1,1 12", "after 12"}, "12"},
        {"code write", false, "13", false, "", {"before 1,1 13", "after 13"}, "13"},
        {"same value", false, "old", false, "", {}, "old"},
        {"refused", true, "14", true, "", {"before 1,1 14"}, "old"},
        {"rewritten", false, "15", false, "15.00", {"before 1,1 15", "after 15.00"}, "15.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TK8GridView grid;
        grid.Options |= goEditing;
        // The starting value is written before the listener is attached, or this write would
        // appear in the log too.
        grid.SetCells(1, 1, "old");
        Listener l;
        l.refuse = c.refuse;
        l.rewrite = c.rewrite;
        grid.SetDataEvent(&l);
        if (c.user)
            grid.UserEditCell(1, 1, c.text);
        else
            grid.SetCells(1, 1, c.text);
        EXPECT_EQ(l.calls, c.calls);
        EXPECT_EQ(grid.Cells(1, 1), c.result);
    }
}

TEST(GridViewSelect, TicksRowsInOrder) {
    TK8GridView grid;
    grid.SetRowCount(6);
    TGridViewSelect sel(grid);
    sel.SetSelectCol(1);
    sel.SetBeginRow(2);
    sel.SetSelected(1, true);  // a head row: ignored
    // Ticked out of order on purpose: the answer comes in row order, 2 before 4.
    sel.SetSelected(4, true);
    sel.SetSelected(2, true);
    EXPECT_EQ(sel.GetSelectedRows(), (std::vector<int>{2, 4}));
    // Select all starts at the begin row and runs to the last row, so 2 to 5 in a grid of six; the
    // head rows 0 and 1 stay out.
    sel.SelectAll(true);
    EXPECT_EQ(sel.GetSelectedRows(), (std::vector<int>{2, 3, 4, 5}));
    sel.SetIsOnlySelect(true);
    sel.Toggle(3);  // unticks
    // Under single selection a tick clears the others: 2 and 4 were still ticked before this call
    // and only 5 remains after it.
    sel.SetSelected(5, true);
    EXPECT_EQ(sel.GetSelectedRows(), (std::vector<int>{5}));
    // An inactive selector ignores changes but still answers with the ticks it had.
    sel.Active = false;
    sel.SelectAll(false);
    EXPECT_EQ(sel.GetSelectedRows(), (std::vector<int>{5}));
}

TEST(GridInfoStorage, KeepsWidthsAndVisibilityPerKey) {
    auto db = TSqlDatabase::Open(":memory:");
    TQELAppOptInfoProvider store(db, "admin");
    TK8GridView grid;
    grid.Columns(2).Width = 120;
    grid.Columns(3).Visible = false;
    GridInfoStorage("ColWidthCode_Test", store).SaveToStore(grid);

    TK8GridView other;
    // A key with nothing stored answers false. The same grid then loads the other key, so a failed
    // lookup does not spoil it.
    EXPECT_FALSE(GridInfoStorage("ColWidthCode_Other", store).LoadFromStore(other));
    EXPECT_TRUE(GridInfoStorage("ColWidthCode_Test", store).LoadFromStore(other));
    EXPECT_EQ(other.Columns(2).Width, 120);
    EXPECT_FALSE(other.Columns(3).Visible);
    // True because a layout was stored under this key.
    EXPECT_TRUE(GridInfoStorage("ColWidthCode_Test", store).Delete());
}

// Two screens may share a key (their caption) and still differ in columns:
// a layout goes to the columns of the titles it was taken from, whichever
// position they hold, and leaves the other columns as they are.
TEST(GridInfoStorage, AppliesALayoutByColumnTitleNotByPosition) {
    auto db = TSqlDatabase::Open(":memory:");
    TQELAppOptInfoProvider store(db, "admin");
    // Builds a grid whose titles stand either in the fixed top row or in the column captions. The
    // layout is saved from the first kind and loaded into the second, so titles must be found in
    // both places.
    auto titled = [](std::vector<std::string> titles, bool inFixedRow) {
        auto grid = std::make_unique<TK8GridView>();
        grid->SetColCount(int(titles.size()));
        grid->SetRowCount(2);
        grid->SetFixedRows(1);
        for (int c = 0; c < int(titles.size()); ++c) {
            if (inFixedRow) grid->SetCells(c, 0, titles[size_t(c)]);
            else grid->Columns(c).Caption = titles[size_t(c)];
        }
        return grid;
    };
    auto first = titled({"年度", "部门", "金额", "金额"}, true);
    first->Columns(0).Width = 150;
    first->Columns(2).Visible = false;
    // The two columns titled 金额 get different settings, one hidden and one 90 wide, so a mix-up
    // between them would show.
    first->Columns(3).Width = 90;
    GridInfoStorage("工程进度款审批查询admin", store).SaveToStore(*first);

    // Shares three titles with the first grid at other positions and adds 单据 and 数量. Equal titles
    // are matched in order of appearance: stored columns 2 and 3 go to columns 2 and 4 here.
    auto second = titled({"部门", "单据", "金额", "数量", "金额", "年度"}, false);
    second->Columns(1).Width = 77;
    second->Columns(3).Visible = false;
    ASSERT_TRUE(GridInfoStorage("工程进度款审批查询admin", store).LoadFromStore(*second));
    EXPECT_EQ(second->Columns(5).Width, 150);       // 年度, moved
    EXPECT_FALSE(second->Columns(2).Visible);       // the first 金额 stays the first
    EXPECT_TRUE(second->Columns(4).Visible);        // the second 金额 stays the second
    EXPECT_EQ(second->Columns(4).Width, 90);
    EXPECT_EQ(second->Columns(1).Width, 77);        // 单据, not in the layout: as it was
    EXPECT_FALSE(second->Columns(3).Visible);       // 数量, not in the layout: as it was
    EXPECT_TRUE(second->Columns(0).Visible);        // 部门 takes the stored 部门
    EXPECT_EQ(second->Columns(0).Width, first->Columns(1).Width);
}

// A layout stored before titles were kept is applied by position.
struct TGridLayoutDataOld {
    // Widths and visibility run in parallel, one entry per column from the left, with no titles to
    // match by.
    std::vector<int32_t> Widths;
    std::vector<uint8_t> Visible;
};
K8_RECORD(TGridLayoutDataOld, Widths, Visible);
K8_RECORDS_DEFINE(TGridLayoutDataOld);
class TOldLayout : public TQELRecordObj<TQELParameterObj, TGridLayoutDataOld> {
public:
    K8_CLASS(TOldLayout, 0x11930004);
};

TEST(GridInfoStorage, AnOlderLayoutWithoutTitlesGoesByPosition) {
    auto db = TSqlDatabase::Open(":memory:");
    TQELAppOptInfoProvider store(db, "admin");
    TOldLayout old;
    old.Data.Widths = {11, 22, 33};
    old.Data.Visible = {1, 0, 1};
    // Saved under the type and key that the grid storage will look up, so the load below finds
    // this record in place of one written by the storage itself.
    TQELAppOptInfoItem item = store.GetOrCreateItem(kGridInfoType, "old");
    item.SetObject(old);
    store.SaveItem(item);

    TK8GridView grid;
    // One column more than the stored layout has: the fourth has no entry and keeps its 44.
    grid.SetColCount(4);
    grid.Columns(3).Width = 44;
    ASSERT_TRUE(GridInfoStorage("old", store).LoadFromStore(grid));
    EXPECT_EQ(grid.Columns(0).Width, 11);
    EXPECT_FALSE(grid.Columns(1).Visible);
    EXPECT_EQ(grid.Columns(2).Width, 33);
    EXPECT_EQ(grid.Columns(3).Width, 44);
}

TEST(GridStream, CopiesContentAndRefusesDamagedStreams) {
    TK8GridView a;
    a.SetColCount(4);
    a.SetRowCount(4);
    a.SetCells(1, 1, "标题");
    // The rectangle is left, top, right, bottom: columns 1 to 3 of row 1.
    a.MergeCells({1, 1, 3, 1});
    a.SetCellValue(2, 2, Variant(Currency::FromDouble(12.5)));
    a.Cell(2, 2).Bold = true;
    a.SetRowVisible(3, false);
    a.Columns(2).Width = 99;
    TK8GridView b;
    CopyGridContent(a, b);
    EXPECT_EQ(b.ColCount(), 4);
    EXPECT_EQ(b.Cells(1, 1), "标题");
    // Asked at a cell inside the merge, not at its corner, and the whole rectangle still comes
    // back.
    EXPECT_EQ(*b.MergeAt(2, 1), (TGridRect{1, 1, 3, 1}));
    // The cell keeps its typed currency value through the copy, not just the text shown for it.
    EXPECT_EQ(b.CellValue(2, 2), Variant(Currency::FromDouble(12.5)));
    EXPECT_TRUE(b.Cell(2, 2).Bold);
    EXPECT_FALSE(b.RowVisible(3));
    EXPECT_EQ(b.Columns(2).Width, 99);

    TQELBlob blob;
    {
        TQELWriter w(blob);
        SaveGridToStream(a, w);
    }
    blob.resize(blob.size() / 2);
    TQELReader r(blob);
    EXPECT_THROW(LoadGridFromStream(b, r), EStreamError);
    // The target still has the earlier copy, so a load that cleared the grid before reading
    // everything would be caught here.
    EXPECT_EQ(b.Cells(1, 1), "标题");  // unchanged
}

TEST(GridRows, MoveBlocksUpAndDown) {
    struct Case { int from, count, to; const char* order; int current; };
    // rows 1..5 hold "a".."e"; the current row is 2 ("b")
    const Case cases[] = {{1, 2, 3, "cdabe", 4}, {4, 2, 1, "deabc", 4}, {3, 1, 3, "abcde", 2}, {5, 1, 1, "eabcd", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        TK8GridView g;
        g.SetColCount(2);
        g.SetRowCount(6);
        for (int r = 1; r <= 5; ++r) {
            g.SetCells(1, r, std::string(1, char('a' + r - 1)));
            g.Cell(1, r).Tag = r;
        }
        g.SetRowHeight(1, 40);
        g.FocusCell(1, 2);
        g.MoveRows(c.from, c.count, c.to);
        std::string order;
        for (int r = 1; r <= 5; ++r) order += g.Cells(1, r);
        EXPECT_EQ(order, c.order);
        // Row "a" began with tag 1 and height 40. Its place in the string counts from 0 and rows
        // from 1, hence the added one: in "cdabe" it is at 2, so row 3.
        EXPECT_EQ(g.Cell(1, int(order.find('a')) + 1).Tag, 1);  // tags move with their rows
        EXPECT_EQ(g.RowHeight(int(order.find('a')) + 1), 40);
        EXPECT_EQ(g.Row(), c.current);
    }
    TK8GridView g;
    g.SetRowCount(6);
    // The merge spans rows 2 and 3, which moving row 1 down to row 4 would have to pass, so the
    // move throws.
    g.MergeCells({1, 2, 2, 3});
    EXPECT_THROW(g.MoveRows(1, 1, 4), EQELException);
    // Rows 4 to 6 are asked for, but the last row of this grid is 5.
    EXPECT_THROW(g.MoveRows(4, 3, 0), EQELException);
}

}  // namespace test_gridtools
