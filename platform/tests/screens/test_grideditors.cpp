// The grid's cell listener (data and prop callbacks), per-cell fonts and
// the in-place editors.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/analysis/gridtools.h"
#include "platform/core/errors.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"

namespace test_grideditors {

using namespace platform;

namespace {

// Logs every callback; refuses texts "x" and italic fonts; keeps amounts
// without thousands separators; an empty font name becomes "宋体".
class LogListener : public IGridCellListener {
public:
    std::vector<std::string> log;
    void ConvertData(TK8GridView&, int, int, std::string& text) override {
        log.push_back("ConvertData");
        std::erase(text, ',');
    }
    void BeforeDataChange(TK8GridView&, int, int, std::string& text, bool& accept) override {
        log.push_back("BeforeDataChange");
        if (text == "x") accept = false;
    }
    void AfterDataChange(TK8GridView&, int, int) override { log.push_back("AfterDataChange"); }
    void ConvertProp(TK8GridView&, int, int, TGridCellProp& prop) override {
        log.push_back("ConvertProp");
        if (prop.FontName.empty()) prop.FontName = "宋体";
    }
    void BeforePropChange(TK8GridView&, int, int, const TGridCellProp& prop, bool& accept) override {
        log.push_back("BeforePropChange");
        if (prop.Italic) accept = false;
    }
    void AfterPropChange(TK8GridView&, int, int) override { log.push_back("AfterPropChange"); }
};

using Log = std::vector<std::string>;

TEST(GridCellListener, DataCallbacksPerWrite) {
    struct Case {
        const char* what;
        std::string before, write, after;
        Log calls;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"new value", "1", "2", "2", {"ConvertData", "BeforeDataChange", "AfterDataChange"}, true},
        {"same value", "2", "2", "2", {"ConvertData"}, true},
        {"refused", "2", "x", "2", {"ConvertData", "BeforeDataChange"}, false},
        {"converted", "2", "1,234.50", "1234.50", {"ConvertData", "BeforeDataChange", "AfterDataChange"}, true},
        {"converted to the same", "1234.50", "1,234.50", "1234.50", {"ConvertData"}, true},
    };
    for (const Case& c : cases) {
        TK8GridView g;
        g.Options |= goEditing;
        g.SetCells(1, 1, c.before);
        LogListener l;
        g.SetDataEvent(&l);
        EXPECT_EQ(g.SetCells(1, 1, c.write), c.taken) << c.what;
        EXPECT_EQ(l.log, c.calls) << c.what;
        EXPECT_EQ(g.Cells(1, 1), c.after) << c.what;
        // A person's edit goes the same way.
        l.log.clear();
        g.SetCells(1, 2, c.before);
        l.log.clear();
        g.UserEditCell(1, 2, c.write);
        EXPECT_EQ(l.log, c.calls) << c.what << " (edit)";
        EXPECT_EQ(g.Cells(1, 2), c.after) << c.what << " (edit)";
    }
}

TEST(GridCellListener, ConvertedTextsDropTheTypedValue) {
    TK8GridView g;
    LogListener l;
    g.SetDataEvent(&l);
    g.SetCellValue(1, 1, Variant(1234.5));
    EXPECT_EQ(g.CellValue(1, 1).AsDouble(), 1234.5);
    g.SetCellValue(1, 2, Variant(std::string("1,5")));  // converted: the value no longer is the text's
    EXPECT_EQ(g.Cells(1, 2), "15");
    EXPECT_EQ(g.CellValue(1, 2).AsString(), "15");
}

TEST(GridCellListener, PropCallbacksAndPerCellFonts) {
    TK8GridView g;
    LogListener l;
    g.SetDataEvent(&l);

    EXPECT_TRUE(g.SetCellFont(2, 1, "黑体", 14, true));
    EXPECT_EQ(l.log, (Log{"ConvertProp", "BeforePropChange", "AfterPropChange"}));
    EXPECT_EQ(g.Cell(2, 1).FontName, "黑体");
    EXPECT_EQ(g.Cell(2, 1).FontSize, 14);
    EXPECT_TRUE(g.Cell(2, 1).Bold);

    l.log.clear();
    EXPECT_TRUE(g.SetCellFont(2, 1, "黑体", 14, true));  // as it was: nothing fires
    EXPECT_EQ(l.log, (Log{"ConvertProp"}));

    l.log.clear();
    EXPECT_FALSE(g.SetCellFont(2, 1, "黑体", 14, true, true));  // italic refused
    EXPECT_EQ(l.log, (Log{"ConvertProp", "BeforePropChange"}));
    EXPECT_FALSE(g.Cell(2, 1).Italic);

    TGridCellProp p = g.CellProp(3, 1);
    p.Color = clRed;
    EXPECT_TRUE(g.SetCellProp(3, 1, p));
    EXPECT_EQ(g.Cell(3, 1).Color, clRed);
    EXPECT_EQ(g.Cell(3, 1).FontName, "宋体");  // converted by the listener
    EXPECT_THROW(g.SetCellFont(3, 1, "宋体", -1), EQELException);
    EXPECT_THROW(g.SetCellProp(9, 9, p), EQELException);

    // Fonts travel with the stream copy of the grid.
    TK8GridView copy;
    g.Cell(2, 2).Underline = true;
    CopyGridContent(g, copy);
    EXPECT_EQ(copy.CellProp(2, 1), g.CellProp(2, 1));
    EXPECT_TRUE(copy.Cell(2, 2).Underline);
}

// ---- in-place editors -----------------------------------------------------------------------

class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        g.SetColCount(4);
        g.SetRowCount(4);
        g.Options |= goEditing;
        g.OnSetEditText = [this](TK8GridView&, int col, int row, const std::string& text) {
            edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + text);
        };
    }
    TK8GridView g;
    std::vector<std::string> edits;
};

TEST_F(EditorTest, AListEditorStartsOnSelectionCommitsThroughTheGridAndCarriesTheObject) {
    TGridDropDownListbox list(g);
    list.AddRange({2, 1, 2, 3});
    list.AddItem("办公室", 11);
    list.AddItem("财务处", 12);
    g.SetCells(2, 1, "财务处");

    g.UserSelect("B1");  // column 2, row 1
    ASSERT_TRUE(list.Editing());
    EXPECT_EQ(g.ActiveEditor(), &list);
    EXPECT_EQ(list.EditText(), "财务处");
    EXPECT_TRUE(list.AllSelected());
    EXPECT_EQ(list.ItemIndex(), 1);

    list.Choose(0);
    EXPECT_EQ(g.Cells(2, 1), "财务处");  // nothing written before the commit
    EXPECT_TRUE(list.Commit());
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(g.Cells(2, 1), "办公室");
    EXPECT_EQ(std::any_cast<int>(g.CellObject(2, 1)), 11);
    EXPECT_EQ(edits, std::vector<std::string>{"2,1=办公室"});

    // Cancel keeps the cell; a cell outside the ranges has no editor.
    g.UserSelect("B2");
    list.SetEditText("别的");
    list.Cancel();
    EXPECT_EQ(g.Cells(2, 2), "");
    EXPECT_EQ(g.InplaceEditorAt(3, 1), nullptr);
    g.UserSelect("C1");
    EXPECT_FALSE(list.Editing());

    // Leaving the cell commits what was typed.
    g.UserSelect("B3");
    EXPECT_TRUE(list.ChooseText("财务处"));
    EXPECT_FALSE(list.ChooseText("没有"));
    g.UserSelect("A3");
    EXPECT_EQ(g.Cells(2, 3), "财务处");
    EXPECT_EQ(std::any_cast<int>(g.CellObject(2, 3)), 12);
    EXPECT_THROW(list.Choose(0), EQELException);  // not editing
}

// A list that fills when it opens: the handler runs when the list is opened, by code or by a person's
// pick, once per edit for picks; what it put in is chosen from.
TEST_F(EditorTest, AListEditorFillsItsListWhenItOpens) {
    TGridDropDownListbox list(g);
    list.AddRange({2, 1, 2, 3});
    std::vector<std::string> opened;  // the edit text each time the list opened
    list.OnDropDown = [&](TGridDropDownListbox& sender) {
        opened.push_back(sender.EditText());
        sender.ClearItems();
        sender.AddItem("同意", 7);
        sender.AddItem("退回", 9);
    };
    g.SetCells(2, 1, "退回");
    struct Case {
        const char* what;
        std::function<void()> step;
        std::string cell;
        int object;
        size_t opens;
    };
    const std::vector<Case> cases = {
        {"chosen by text", [&] { EXPECT_TRUE(list.ChooseText("同意")); }, "同意", 7, 1},
        {"chosen by index", [&] { list.Choose(1); }, "退回", 9, 1},
        {"opened, then chosen", [&] { list.DropDown(); list.DropDown(); list.Choose(0); }, "同意", 7, 2},
        {"a person's value", [&] { g.UserSetValue("退回"); }, "退回", 9, 1},
    };
    for (const Case& c : cases) {
        opened.clear();
        g.UserSelect("A1");
        g.SetCells(2, 2, "");
        g.UserSelect("B2");
        ASSERT_TRUE(list.Editing()) << c.what;
        EXPECT_TRUE(opened.empty()) << c.what;  // selecting the cell opens no list
        EXPECT_FALSE(list.DroppedDown()) << c.what;
        c.step();
        list.Commit();
        EXPECT_EQ(opened.size(), c.opens) << c.what;
        EXPECT_EQ(g.Cells(2, 2), c.cell) << c.what;
        EXPECT_EQ(std::any_cast<int>(g.CellObject(2, 2)), c.object) << c.what;
    }
    // Opened on a cell whose text is an item, that item is the chosen one.
    list.ClearItems();
    g.UserSelect("B1");
    EXPECT_EQ(list.ItemIndex(), -1);  // nothing listed before the list opens
    list.DropDown();
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(opened.back(), "退回");
    list.Cancel();
    EXPECT_THROW(list.DropDown(), EQELException);  // not editing
    // A text the opened list does not hold is typed as it is.
    g.UserSelect("B3");
    EXPECT_FALSE(list.ChooseText("没有"));
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(EditorTest, ReadOnlyCellsDoNotEditAndARefusedCommitKeepsTheCell) {
    TGridDropDownListbox list(g);
    list.AddRange({1, 1, 3, 3});
    list.AddItem("x");
    list.AddItem("y");
    g.Cell(1, 1).ReadOnly = true;
    g.UserSelect("A1");
    EXPECT_FALSE(list.Editing());
    EXPECT_FALSE(list.BeginEdit(1, 1));

    LogListener l;
    g.SetDataEvent(&l);
    g.SetCells(2, 2, "y");
    g.UserSelect("B2");
    list.Choose(0);  // "x" is refused by the listener
    EXPECT_FALSE(list.Commit());
    EXPECT_EQ(g.Cells(2, 2), "y");
    EXPECT_TRUE(edits.empty());
}

TEST_F(EditorTest, ATreeEditorTakesOnlyTheNodesItsHandlerAllows) {
    TGridDropDownTreeView tree(g);
    tree.Width = 200;
    tree.AddRange({3, 1, 3, 3});
    TTreeNode& top = tree.Tree.AddChild(nullptr, "办公设备", 1);
    TTreeNode& leaf = tree.Tree.AddChild(&top, "计算机", 12);
    tree.OnEditorChanging = [](TGridDropDownTreeView&, TTreeNode& node, bool& allow) { allow = node.Count() == 0; };

    g.UserMouseClick("C2");  // a click starts it as a selection does
    ASSERT_TRUE(tree.Editing());
    EXPECT_FALSE(tree.ChooseNode(top));
    EXPECT_EQ(tree.EditText(), "");
    EXPECT_TRUE(tree.ChooseNode(leaf));
    EXPECT_TRUE(tree.Commit());
    EXPECT_EQ(g.Cells(3, 2), "计算机");
    EXPECT_EQ(std::any_cast<int>(g.CellObject(3, 2)), 12);

    // Started again on that cell, the cell's node is the chosen one.
    g.UserSelect("A1");
    g.UserSelect("C2");
    EXPECT_EQ(tree.ChosenNode(), &leaf);
}

TEST(GridEditors, AnEditorOutlivingItsGridIsHarmless) {
    auto grid = std::make_unique<TK8GridView>();
    grid->Options |= goEditing;
    TGridDropDownListbox list(*grid);
    list.AddRange({1, 1, 1, 1});
    ASSERT_TRUE(list.BeginEdit(1, 1));
    list.SetEditText("a");
    grid.reset();
    EXPECT_EQ(list.Grid(), nullptr);
    EXPECT_FALSE(list.Commit());
}

}  // namespace

namespace {

TEST_F(EditorTest, KeysAndAPersonsValueGoThroughTheRunningEditor) {
    TGridDropDownTreeView tree(g);
    tree.AddRange({1, 1, 1, 3});
    TTreeNode& top = tree.Tree.AddChild(nullptr, "办公设备", 1);
    tree.Tree.AddChild(&top, "计算机", 12);
    tree.OnEditorChanging = [](TGridDropDownTreeView&, TTreeNode& node, bool& allow) { allow = node.Count() == 0; };

    g.UserSelect("A1");
    g.UserSetValue("计算机");  // the node of that text is chosen and committed
    EXPECT_EQ(g.Cells(1, 1), "计算机");
    EXPECT_EQ(std::any_cast<int>(g.CellObject(1, 1)), 12);
    EXPECT_FALSE(tree.Editing());

    g.UserSelect("A2");
    EXPECT_THROW(g.UserSetValue("办公设备"), EQELException);  // refused: not a leaf
    EXPECT_THROW(g.UserSetValue("没有"), EQELException);
    EXPECT_EQ(g.Cells(1, 2), "");

    tree.SetEditText("手写");
    g.UserKey(VK_ESCAPE);
    EXPECT_FALSE(tree.Editing());
    EXPECT_EQ(g.Cells(1, 2), "");

    g.UserSelect("A3");
    tree.SetEditText("手写");
    g.UserKey(VK_RETURN);
    EXPECT_EQ(g.Cells(1, 3), "手写");
}

}  // namespace

}  // namespace test_grideditors
