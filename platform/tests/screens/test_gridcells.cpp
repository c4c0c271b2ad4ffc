// The grid's cells as kept: styles shared between compact cells, cells of
// many shapes and styles, and cells moving with their rows and columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/screens/gridview.h"

namespace test_gridcells {

using namespace platform;

namespace {

class TPropLog : public IGridDataEvent {
public:
    int props = 0;
    void BeforeDataChange(TK8GridView&, int, int, std::string&, bool&) override {}
    void AfterDataChange(TK8GridView&, int, int) override {}
    void BeforePropChange(TK8GridView&, int, int, const TGridCellProp&, bool& accept) override {
        ++props;
        accept = refuse == 0;
    }
    int refuse = 0;
};

// A coloured cell keeps its text, value and text format; its style shows in
// CellProp, goes with it when asked for whole, and moves with its row and
// column; a cell whose row is deleted leaves no style behind.
TEST(GridCells, StylesPutOnCompactCellsStayWithTheirCells) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(4);
    g.SetRowCount(6);
    const int money = g.TextFormat("money", [](const Variant& v) { return "¥" + v.AsString(); });
    for (int r = 1; r < 6; ++r) {
        g.PutValue(1, r, Variant(Currency::FromInt(r)), money);
        g.PutCell(2, r, "行" + std::to_string(r), Variant(int32_t(r)));
        g.PutCellColor(1, r, r % 2 ? clRed : clSilver);
        g.PutCellColor(2, r, r % 2 ? clRed : clSilver);
    }
    TPropLog log;
    g.SetDataEvent(&log);
    for (int r = 1; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.Cells(1, r), "¥" + std::to_string(r));
        EXPECT_EQ(g.CellValue(1, r), Variant(Currency::FromInt(r)));
        EXPECT_EQ(g.CellValue(2, r), Variant(int32_t(r)));
        EXPECT_EQ(g.CellProp(1, r).Color, r % 2 ? clRed : clSilver);
        EXPECT_EQ(g.CellProp(2, r).Color, r % 2 ? clRed : clSilver);
        EXPECT_EQ(g.CellProp(3, r), TGridCellProp{});
    }
    EXPECT_EQ(log.props, 0);  // put without the callbacks

    // Bold too, through the callbacks: only that cell changes.
    TGridCellProp bold = g.CellProp(1, 3);
    bold.Bold = true;
    EXPECT_TRUE(g.SetCellProp(1, 3, bold));
    EXPECT_EQ(log.props, 1);
    EXPECT_TRUE(g.CellProp(1, 3).Bold);
    EXPECT_FALSE(g.CellProp(1, 5).Bold);
    log.refuse = 1;
    EXPECT_FALSE(g.SetCellProp(1, 5, bold));
    EXPECT_FALSE(g.CellProp(1, 5).Bold);
    g.SetDataEvent(nullptr);

    // Asked for whole, the cell keeps the style it had.
    EXPECT_EQ(g.Cell(1, 3).Color, clRed);
    EXPECT_TRUE(g.Cell(1, 3).Bold);
    EXPECT_EQ(g.Cells(1, 3), "¥3");
    g.PutCellColor(1, 3, clGreen);
    EXPECT_EQ(g.CellProp(1, 3).Color, clGreen);

    g.InsertRows(1, 1);
    g.InsertCols(0, 1);
    EXPECT_EQ(g.CellProp(2, 3).Color, clSilver);  // was (1, 2)
    EXPECT_EQ(g.Cells(3, 3), "行2");
    g.MoveRows(2, 1, 5);  // the row of (1, 1) goes below the rows of (1, 2) .. (1, 4)
    EXPECT_EQ(g.Cells(2, 5), "¥1");
    EXPECT_EQ(g.CellProp(2, 5).Color, clRed);
    EXPECT_EQ(g.Cells(2, 2), "¥2");
    EXPECT_EQ(g.CellProp(2, 2).Color, clSilver);
    EXPECT_EQ(g.Cells(2, 6), "¥5");
    g.DeleteRows(2, 5);
    g.InsertRows(2, 5);
    for (int r = 2; r < 7; ++r) {
        EXPECT_EQ(g.CellProp(2, r), TGridCellProp{});
        EXPECT_EQ(g.Cells(2, r), "");
    }
    g.DeleteCols(1, 1);
    g.PutCellColor(1, 1, clRed);
    g.ClearCells();
    EXPECT_EQ(g.CellProp(1, 1), TGridCellProp{});
    g.PutCellColor(1, 1, clRed);  // after clearing, the colour is made again
    EXPECT_EQ(g.CellProp(1, 1).Color, clRed);
}

// A read-only style stops a person's edit as a read-only whole cell does.
TEST(GridCells, ReadOnlyStyleStopsEditing) {
    TK8GridView g(nullptr, "g");
    g.Options |= goEditing;
    TGridCellProp locked;
    locked.ReadOnly = true;
    g.PutCellProp(2, 2, locked);
    EXPECT_FALSE(g.CanEdit(2, 2));
    EXPECT_THROW(g.UserEditCell(2, 2, "1"), EQELException);
    EXPECT_TRUE(g.CanEdit(2, 3));
    g.PutCellProp(2, 2, TGridCellProp{});
    g.UserEditCell(2, 2, "1");
    EXPECT_EQ(g.Cells(2, 2), "1");
    TGridCellProp bad;
    bad.FontSize = -1;
    EXPECT_THROW(g.PutCellProp(2, 2, bad), EQELException);
}

// More distinct styles, and more kinds of cells (value kinds by text
// formats), than a compact cell can name still read back right.
TEST(GridCells, ManyStylesAndShapesReadBack) {
    TK8GridView g(nullptr, "g");
    const int rows = 70000;
    g.SetColCount(3);
    g.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) g.PutCellColor(1, r, TColor(r + 1));
    std::vector<int> formats;
    for (int f = 0; f < 300; ++f)
        formats.push_back(g.TextFormat("f" + std::to_string(f), [f](const Variant& v) {
            return std::to_string(f) + ":" + v.AsString();
        }));
    for (int f = 0; f < 300; ++f) {
        g.PutValue(2, f, Variant(int32_t(f)), formats[size_t(f)]);
        g.PutValue(2, 300 + f, Variant(double(f) + 0.5), formats[size_t(f)]);
    }
    for (int r = 0; r < rows; ++r)
        if (g.CellProp(1, r).Color != TColor(r + 1)) FAIL() << r;
    for (int f = 0; f < 300; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(g.Cells(2, f), std::to_string(f) + ":" + std::to_string(f));
        EXPECT_EQ(g.CellValue(2, f), Variant(int32_t(f)));
        EXPECT_EQ(g.CellValue(2, 300 + f), Variant(double(f) + 0.5));
    }
    g.SetRowCount(10);
    g.SetRowCount(rows);
    EXPECT_EQ(g.CellProp(1, rows - 1), TGridCellProp{});
    EXPECT_EQ(g.Cells(2, 400), "");
}

// A column given up and taken again, and a grid shrunk in both directions
// at once, start with plain cells.
TEST(GridCells, ColumnsAndRowsCutOffStartPlain) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(4);
    g.SetRowCount(4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            g.PutCell(c, r, std::to_string(c) + "," + std::to_string(r), Variant(int32_t(c * 10 + r)));
            g.Cell(c, r).Tag = c * 10 + r;
        }
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetColCount(4);
    g.SetRowCount(4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            const bool kept = c < 2 && r < 2;
            EXPECT_EQ(g.Cells(c, r), kept ? std::to_string(c) + "," + std::to_string(r) : "");
            EXPECT_EQ(g.CellValue(c, r), kept ? Variant(int32_t(c * 10 + r)) : Variant(""));
            EXPECT_EQ(g.Cell(c, r).Tag, kept ? c * 10 + r : 0);
        }
}

// Rows written far down, then dropped, moved, deleted and inserted: every
// cell reads as a plain model of the grid says, whatever the column's parts
// held in those rows before (rows that come back come back empty).
TEST(GridCells, RowsDroppedAndAddedComeBackEmpty) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(3);
    g.SetRowCount(12);
    std::vector<std::vector<std::string>> model(12, std::vector<std::string>(3));
    auto put = [&](int c, int r, const std::string& text) {
        g.PutCellColor(c, r, 0x123456);
        g.PutCellTag(c, r, r + 1);
        if (c == 2)
            g.PutCell(c, r, text, Variant(int32_t(r)));
        else
            g.PutText(c, r, text);
        model[size_t(r)][size_t(c)] = text;
    };
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(g.RowCount(), int(model.size()));
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < 3; ++c) {
                const std::string& text = model[size_t(r)][size_t(c)];
                EXPECT_EQ(g.Cells(c, r), text) << c << "," << r;
                EXPECT_EQ(g.CellProp(c, r).Color, text.empty() ? clDefault : TColor(0x123456)) << c << "," << r;
                EXPECT_EQ(g.CellTag(c, r) != 0, !text.empty()) << c << "," << r;
                if (c == 2 && !text.empty()) {
                    EXPECT_EQ(g.CellValue(c, r).Type(), VarType::Integer);
                }
            }
    };
    for (int r : {1, 7, 9, 11})
        for (int c = 0; c < 3; ++c) put(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
    check("written");
    g.SetRowCount(8);  // rows 9 and 11 dropped
    model.resize(8);
    g.SetRowCount(12);
    model.resize(12, std::vector<std::string>(3));
    check("dropped and added again");
    g.DeleteRows(2, 3);
    model.erase(model.begin() + 2, model.begin() + 5);
    g.SetRowCount(12);
    model.resize(12, std::vector<std::string>(3));
    check("deleted");
    g.InsertRows(3, 2);
    model.insert(model.begin() + 3, 2, std::vector<std::string>(3));
    check("inserted");
    g.MoveRows(6, 1, 10);  // a written row to where nothing was written yet
    auto moved = model[6];
    model.erase(model.begin() + 6);
    model.insert(model.begin() + 10, moved);
    check("moved down");
    put(1, 0, "top");
    g.MoveRows(0, 2, 9);
    std::vector<std::vector<std::string>> block(model.begin(), model.begin() + 2);
    model.erase(model.begin(), model.begin() + 2);
    model.insert(model.begin() + 9, block.begin(), block.end());
    check("moved block");
    // Cleared, then one cell written below the others: the rows between
    // hold nothing, not what they held before the clear.
    g.ClearCells();
    for (auto& row : model) row.assign(3, "");
    check("cleared");
    put(0, 11, "after");
    check("written after the clear");
}

// A text made from a number when read (PutTextOf) is a plain text cell to
// every reader, like the same text put; the text is made only when read.
TEST(GridCells, TextMadeWhenReadIsAPlainText) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(3);
    g.SetRowCount(3);
    int made = 0;
    const int format = g.TextFormat("test:percent", [&made](const Variant& v) {
        ++made;
        return Format("%.2n", {v.AsDouble()});
    });
    g.PutTextOf(1, 1, Variant(1234.5678), format);
    g.PutText(2, 1, "1,234.57");
    EXPECT_EQ(made, 0);
    EXPECT_EQ(g.Cells(1, 1), "1,234.57");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(g.CellValue(1, 1), g.CellValue(2, 1));
    EXPECT_EQ(g.CellValue(1, 1), Variant("1,234.57"));
    // A null value's text is made at once; a typed value put over it is typed.
    g.PutTextOf(1, 2, Variant(), format);
    EXPECT_EQ(g.CellValue(1, 2), Variant("0.00"));
    g.PutValue(1, 2, Variant(2.5), format);
    EXPECT_EQ(g.CellValue(1, 2), Variant(2.5));
    // Asked for whole, the cell holds the text and no value.
    EXPECT_EQ(g.Cell(1, 1).Text, "1,234.57");
    EXPECT_TRUE(g.Cell(1, 1).Value.IsNull());
    EXPECT_EQ(g.CellValue(1, 1), Variant("1,234.57"));
}

}  // namespace

// The grid's value is what a person reads in the current cell: a cell in a
// hidden column (a list's row IDs) or a hidden row (a header of field names)
// gives none.
TEST(GridCells, AValueInAHiddenColumnOrRowIsNotTheGridsValue) {
    TK8GridView grid(nullptr, "grid");
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedRows(1);
    grid.SetCells(1, 0, "BillRwID");
    grid.SetCells(1, 1, "17");
    grid.SetCells(2, 1, "应收款单");
    grid.SetCells(2, 0, "单据");
    ASSERT_TRUE(grid.FocusCell(1, 1));
    EXPECT_EQ(grid.ValueText(), "17");
    grid.Columns(1).Visible = false;
    EXPECT_EQ(grid.ValueText(), "");
    ASSERT_TRUE(grid.FocusCell(2, 1));
    EXPECT_EQ(grid.ValueText(), "应收款单");
    grid.SetRowVisible(1, false);
    EXPECT_EQ(grid.ValueText(), "");
}

}  // namespace test_gridcells
