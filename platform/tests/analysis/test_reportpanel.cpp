// The designer's component-panel registry and the page editor over a
// template page.
#include <gtest/gtest.h>

#include "platform/analysis/reportpanel.h"
#include "platform/core/errors.h"
#include "platform/sheet/reportprinter.h"

namespace test_reportpanel {

using namespace platform;

struct CountingFactory : IPanelFactory {
    IComponentPanel* CreatePanel() override { return nullptr; }
    void DestroyPanel() override {}
};

TEST(ReportPanel, FactoriesRegisterByNameAndAreReplacedAndRemoved) {
    auto a = std::make_shared<CountingFactory>();
    auto b = std::make_shared<CountingFactory>();
    RegisterComponentPanel("面板甲", a);
    EXPECT_EQ(FindComponentPanel("面板甲"), a);
    // Registering a name again replaces the earlier factory without an error; a name that was not
    // registered is answered with null.
    RegisterComponentPanel("面板甲", b);
    EXPECT_EQ(FindComponentPanel("面板甲"), b);
    EXPECT_EQ(FindComponentPanel("面板乙"), nullptr);
    UnregisterComponentPanel("面板甲");
    EXPECT_EQ(FindComponentPanel("面板甲"), nullptr);
    UnregisterComponentPanel("面板甲");  // a second removal is harmless
}

TEST(ReportPanel, GridColumnByPoint) {
    TPrintElement grid;
    grid.Kind = TPrintElementKind::Grid;
    grid.Left = 100;
    grid.Width = 300;
    grid.Cells.SetSize(2, 3);
    // Three equal columns of 300 / 3 = 100 start at Left. A column owns its left edge but not its
    // right one: 199 is still column 0 and 200 is column 1. Points before 100 or from 400 on give
    // -1.
    const struct {
        int x, col;
    } equal[] = {{99, -1}, {100, 0}, {199, 0}, {200, 1}, {399, 2}, {400, -1}};
    for (const auto& c : equal) EXPECT_EQ(GridColumnAt(grid, c.x), c.col) << c.x;
    // Widths are shares of the element's width, not positions: 300 * 1 / 6 = 50 and 300 * 4 / 6 =
    // 200, with borders at 150 and 350.
    grid.Cells.ColWidths = {1, 4, 1};  // 50, 200, 50
    EXPECT_EQ(GridColumnAt(grid, 149), 0);
    EXPECT_EQ(GridColumnAt(grid, 150), 1);
    EXPECT_EQ(GridColumnAt(grid, 349), 1);
    EXPECT_EQ(GridColumnAt(grid, 350), 2);
    grid.Cells.ColWidths = {1, 0, 1};  // not all given: equal shares
    EXPECT_EQ(GridColumnAt(grid, 200), 1);
    // A grid without columns has no column even for a point inside its width.
    TPrintElement empty;
    empty.Width = 100;
    EXPECT_EQ(GridColumnAt(empty, 10), -1);
}

TEST(ReportPanel, PageEditorFindsTheTopmostElementAndNamesNewOnes) {
    TKWReportPrinter printer;
    // The page must exist before an editor is made for it; the layout is still empty here.
    EXPECT_THROW(TReportPageEditor(printer, 0), EQELException);
    printer.Layout.resize(1);
    const auto box = [](const char* name, int left, int top) {
        TPrintElement e;
        e.Name = name;
        e.Left = left;
        e.Top = top;
        e.Width = e.Height = 100;
        return e;
    };
    TPrintElement under = box("ExprLabel1", 0, 0);
    TPrintElement over = box("Top", 50, 50);
    // Later elements lie on top. The point 60,60 is inside both boxes and must find the second
    // one.
    printer.Layout[0] = {under, over};
    TReportPageEditor editor(printer, 0);
    ASSERT_NE(editor.ElementAt(60, 60), nullptr);
    EXPECT_EQ(editor.ElementAt(60, 60)->Name, "Top");
    EXPECT_EQ(editor.ElementAt(10, 10)->Name, "ExprLabel1");
    EXPECT_EQ(editor.ElementAt(300, 10), nullptr);
    EXPECT_FALSE(editor.Modified());
    // The new name takes a number not yet used on the page, and ExprLabel1 is taken. The rectangle
    // is left, top, width, height.
    auto& made = editor.CreateElement(TPrintElementKind::Text, {200, 10, 80, 20});
    EXPECT_EQ(made.Name, "ExprLabel2");
    EXPECT_EQ(made.Left, 200);
    EXPECT_EQ(made.Height, 20);
    ASSERT_EQ(printer.Layout[0].size(), 3u);
    EXPECT_TRUE(editor.Modified());
    // Only the element reported as changed is listed; creating one marks the page modified without
    // adding it here.
    editor.ElementChanged(printer.Layout[0][1]);
    EXPECT_EQ(editor.Changed(), (std::vector<std::string>{"Top"}));
}

}  // namespace test_reportpanel
