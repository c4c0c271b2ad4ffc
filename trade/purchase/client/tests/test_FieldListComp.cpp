// The order field list: the fields of the plan line table as list rows,
// and a field dropped into a template: on a cell of an expression grid it
// becomes "{field}" in row 1 of that column, anywhere else a new label.
#include <gtest/gtest.h>

#include <string>

#include "K8JXC_FieldListComp.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/sheet/reportprinter.h"
#include "tradefixture.h"

namespace test_FieldListComp {

using namespace platform;
using namespace purchase_client;

class FieldListTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    FieldListTest() {
        printer.Layout.resize(1);
        // The grid covers x 0 to 300 and y 100 to 160. Its two rows and three columns make each
        // column 100 wide, and the heading in cell 0,0 lets a test see that row 0 is left alone.
        TPrintElement grid;
        grid.Kind = TPrintElementKind::Grid;
        grid.Name = "ExprGrid1";
        grid.Left = 0;
        grid.Top = 100;
        grid.Width = 300;
        grid.Height = 60;
        grid.Cells.SetSize(2, 3);
        grid.Cells.SetText(0, 0, "物品编码");
        printer.Layout[0].push_back(grid);
        editor = std::make_unique<TReportPageEditor>(printer, 0);
    }

    // The panel with the field of that name selected and a drag under way.
    TFieldListForm& DragField(const std::string& field) {
        auto* panel = factory.CreatePanel();
        panel->EditorInitialized(editor.get());
        auto& form = *factory.Form();
        // The field is found by its name in list column 1, since column 0 holds the running number
        // and column 2 the caption.
        for (int i = 0; i < int(form.K8ListView.Items.size()); ++i)
            if (form.K8ListView.CellText(i, 1) == field) form.K8ListView.SetItemIndex(i);
        // This catches a field name that the table does not have, which would otherwise turn into
        // a drop without a selected field.
        EXPECT_GE(form.K8ListView.ItemIndex(), 0) << field;
        form.BeginDrag();
        return form;
    }

    TTestPanelFactory factory{CurrentUIContext()};
    TKWReportPrinter printer;
    // The editor is declared after the printer it refers to, so it is destroyed first.
    std::unique_ptr<TReportPageEditor> editor;
};

TEST_F(FieldListTest, ListsTheFieldsOfThePlanLineTableInOrder) {
    factory.CreatePanel();
    const auto& list = factory.Form()->K8ListView;
    const auto* label = CurrentUIContext().TableLabelOfID(purchase_tables::tbl_JXC_CGJHDB, true);
    // The list has one row per table column, with running numbers from 1 while the label's columns
    // count from 0.
    ASSERT_EQ(int(list.Items.size()), label->ColumnCount());
    ASSERT_GE(label->ColumnCount(), 2);
    EXPECT_EQ(list.CellText(0, 0), "1");
    EXPECT_EQ(list.CellText(0, 1), label->Columns(0).Name());
    EXPECT_EQ(list.CellText(1, 0), "2");
    EXPECT_EQ(list.CellText(1, 2), label->Columns(1).Caption());
    EXPECT_EQ(factory.Form()->Caption(), "进销存-采购订单字段列表");
}

TEST_F(FieldListTest, AFieldDroppedOnAGridCellFillsRowOneOfThatColumn) {
    auto& form = DragField("WPName");
    ASSERT_TRUE(form.HasDragObj());
    // Three equal columns of 100: x 150 lies in the middle one.
    form.CreateComponent({150, 110, 80, 20}, form.GetDragedObj());
    const auto& grid = printer.Layout[0][0];
    // x 150 lies between 100 and 200, so the column is 1. The text goes into row 1 even though y
    // 110 is just 10 below the top of the grid.
    EXPECT_EQ(grid.Cells.CellText(1, 1), "{WPName}");
    EXPECT_EQ(grid.Cells.CellText(0, 0), "物品编码");
    EXPECT_EQ(printer.Layout[0].size(), 1u);
    EXPECT_EQ(editor->Changed(), (std::vector<std::string>{"ExprGrid1"}));
    // The drop uses up the drag object; the next drop needs a new BeginDrag.
    EXPECT_FALSE(form.HasDragObj());
}

TEST_F(FieldListTest, AFieldDroppedOnEmptySpaceBecomesANewLabel) {
    auto& form = DragField("OrderNo");
    // The point 20,10 lies above the grid, which starts at y 100. The label takes its position and
    // width from the rectangle of the drop.
    form.CreateComponent({20, 10, 80, 20}, form.GetDragedObj());
    ASSERT_EQ(printer.Layout[0].size(), 2u);
    const auto& label = printer.Layout[0][1];
    EXPECT_EQ(label.Kind, TPrintElementKind::Text);
    EXPECT_EQ(label.Text, "{OrderNo}");
    EXPECT_EQ(label.Left, 20);
    EXPECT_EQ(label.Width, 80);
    EXPECT_TRUE(editor->Modified());
    EXPECT_FALSE(form.HasDragObj());
}

TEST_F(FieldListTest, WithoutASelectedFieldADropChangesNothing) {
    auto* panel = factory.CreatePanel();
    panel->EditorInitialized(editor.get());
    factory.Form()->BeginDrag();
    panel->CreateComponent({20, 10, 80, 20}, panel->GetDragedObj());
    EXPECT_EQ(printer.Layout[0].size(), 1u);
    EXPECT_FALSE(editor->Modified());
    // The drag ends even when the drop had nothing to place, so no leftover object can enter a
    // later drop.
    EXPECT_FALSE(panel->HasDragObj());
}

TEST_F(FieldListTest, TheRegisteredFactoryMakesAndTakesBackItsPanel) {
    auto shared = std::make_shared<TTestPanelFactory>(CurrentUIContext());
    RegisterComponentPanel("进销存-采购订单", shared);
    auto found = FindComponentPanel("进销存-采购订单");
    ASSERT_EQ(found, shared);
    auto* panel = found->CreatePanel();
    panel->SetVisible(true);
    EXPECT_TRUE(panel->GetVisible());
    panel->SetVisible(false);
    EXPECT_FALSE(panel->GetVisible());
    panel->SetVisible(true);
    found->DestroyPanel();
    // DestroyPanel ends the form but not the factory, which the test and the registry still share.
    EXPECT_EQ(shared->Form(), nullptr);
    // The registry outlives the test, so the entry is removed again under the same name.
    UnregisterComponentPanel("进销存-采购订单");
    EXPECT_EQ(FindComponentPanel("进销存-采购订单"), nullptr);
}

}  // namespace test_FieldListComp
