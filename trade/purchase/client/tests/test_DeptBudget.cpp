// The department budget entry against a fake purchasing service that keeps
// budget rows per department: the tree with lower departments, the two
// budget styles, the category filter, validation, row deletion and the
// questions before leaving a department.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "K8JXC_Frame_DeptBudget.h"
#include "K8JXC_Job_DeptBudget.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "tradefixture.h"

namespace test_DeptBudget {

using namespace platform;
using namespace platform::purchase_tables;
using purchase_client::TDeptBudgetFrame;
using purchase_jobs::TDeptBudgetJob;

// These are tree paths as Path() returns them: the text of each level, code and name, joined by a
// slash. OpenAt both selects by them and compares with them, so they must match the departments
// the fixture inserts.
constexpr const char* kKitchen = "01 总务部/0101 厨房";
constexpr const char* kStore = "01 总务部/0102 仓库";
constexpr const char* kBuying = "02 采购部";

// The tests fill this by position, so the order of the fields matters: {21, 2, 9, "01", "食品", 300,
// 0} is row 21 in style 2 for category 9, with amount 300 and nothing booked.
struct Row {
    int rwid;
    // 1 is one amount for the whole department, 2 is one amount per goods category; the screen
    // reports the same numbers from BudgetType().
    int type;
    int category;  // JC_WP row; 0 none
    const char *code, *name;
    // A balance other than zero on one row is enough to lock the choice of style for the
    // department.
    double amount, balance;
};

// The handlers given to the fake service run when the screen sends a job, not at construction. A
// test therefore fills stored before it opens a department, and may replace a handler halfway to
// make the next request fail.
class DeptBudgetTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    DeptBudgetTest() : service(session.Service(0x12010000)) {
        // The codes give the nesting: 0101 and 0102 lie below 01, while 02 stands alone. The row
        // IDs are what the jobs carry, so stored[2] is the kitchen and stored[3] the storeroom.
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (1, '01', '总务部', 1), "
                    "(2, '0101', '厨房', 2), (3, '0102', '仓库', 2), (4, '02', '采购部', 1)");
        // Categories 01 食品 (above 大米 and 牛奶), 02 日用品 and 0201 清洁用品 (above 洗衣粉).
        db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID, IsSelectable) values "
                    "(20, '02', '日用品', 1, 0, 0, 0), (21, '0201', '清洁用品', 2, 0, 0, 0), "
                    "(22, '020101', '洗衣粉', 3, 0, 1, 1)");
        // A department that no test filled gets an empty vector from operator[], so the load
        // succeeds with no rows instead of failing.
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Select, [this](TDeptBudgetJob& job) {
            for (const Row& r : stored[job.DeptID]) {
                // The row is created inside the job, which makes it part of the answer; there is
                // no separate step that adds it.
                auto& row = TableLabelByID(tbl_JXC_DeptBudget).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(r.rwid);
                row.FieldByColumnID(dbDept).SetAsInteger(job.DeptID);
                row.FieldByColumnID(dbBudgetType).SetAsInteger(r.type);
                row.FieldByColumnID(dbWPLB).SetAsInteger(r.category);
                row.FieldByColumnID(dbWPLBCode).SetAsString(r.code);
                row.FieldByColumnID(dbWPLBName).SetAsString(r.name);
                row.FieldByColumnID(dbAmount).SetAsFloat(r.amount);
                row.FieldByColumnID(dbBalance).SetAsFloat(r.balance);
            }
        });
        // The service numbers new rows from 900.
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save, [](TDeptBudgetJob& job) {
            // Rows that already have an ID keep it. A new row gets 900 plus its position, so a new
            // first row becomes 900 and a new third row 902.
            for (int i = 0; i < job.Count(); ++i) {
                auto& row = job.ItemAs<TK8CacheItem>(i);
                if (row.FieldByColumnID(1).AsInteger() <= 0) row.FieldByColumnID(1).SetAsInteger(900 + i);
            }
            // The screen takes a save as done when this result is 0. With 1 it reports that the
            // budget was not saved, even though the job itself raised no error.
            job.BudgetKind = 0;
        });
        // Deleting succeeds without touching stored, so what the tests see afterwards comes from
        // the screen's own data and not from a second load.
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Delete, [](TDeptBudgetJob&) {});
    }
    // The frames are closed here because this body runs before the members and the base fixture go
    // away, while the handlers can still reach stored and the session.
    ~DeptBudgetTest() override { GetFrameMgr().CloseAll(); }

    TDeptBudgetFrame& Open() {
        auto* f = dynamic_cast<TDeptBudgetFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TDeptBudgetFrame::K8ClassID));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Opens the screen and moves to the department (no question on the way).
    TDeptBudgetFrame& OpenAt(const char* dept) {
        auto& f = Open();
        f.Select("DeptTreeView", dept);
        // A selection can be turned back by the question about unsaved changes, so the helper
        // checks that the move really took place.
        EXPECT_EQ(f.DeptTreeView.Selected()->Path(), dept);
        return f;
    }
    // Grid row 0 holds the headings, so the data starts at 1 and BudgetDatas() item 0 is grid row
    // 1. A blank row yields an empty string and still counts.
    static std::vector<std::string> Column(TDeptBudgetFrame& f, int col) {
        std::vector<std::string> out;
        for (int r = 1; r < f.BudgetContentGridView.RowCount(); ++r) out.push_back(f.BudgetContentGridView.Cells(col, r));
        return out;
    }
    // Column 0 carries no budget field and is skipped. Style 1 gives one caption, style 2 gives
    // three.
    static std::vector<std::string> Captions(TDeptBudgetFrame& f) {
        std::vector<std::string> out;
        for (int c = 1; c < f.BudgetContentGridView.ColCount(); ++c)
            out.push_back(f.BudgetContentGridView.ColumnCaption(c));
        return out;
    }

    TFakeService& service;
    std::map<int32_t, std::vector<Row>> stored;
};

TEST_F(DeptBudgetTest, TheTreeNestsDepartmentsAndOneWithLowerDepartmentsCannotBeSaved) {
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "预算录入");
    ASSERT_EQ(f.DeptTreeView.RootCount(), 2);
    TTreeNode* top = f.DeptTreeView.Root(0);
    EXPECT_EQ(top->Text, "01 总务部");
    ASSERT_EQ(top->Count(), 2);
    EXPECT_EQ(top->Item(1)->Text, "0102 仓库");
    EXPECT_EQ(f.DeptTreeView.Root(1)->Count(), 0);
    // A closed department has image 8 and an open one 7. SelectedIndex has to follow as well,
    // otherwise the selected node would show another picture than its state.
    EXPECT_EQ(top->ImageIndex, 8);
    top->Expand();
    EXPECT_EQ(top->ImageIndex, 7);
    EXPECT_EQ(top->SelectedIndex, 7);
    // The first node is chosen at start: it has lower departments.
    EXPECT_EQ(f.DeptTreeView.Selected(), top);
    // 0 means neither style: a department with lower departments has no budget of its own to
    // enter.
    EXPECT_EQ(f.BudgetType(), 0);
    // The grid itself carries the instruction, as the caption of its one column, which is wider
    // than the amount column for that reason.
    EXPECT_EQ(Captions(f), std::vector<std::string>{"请选择下级部门"});
    EXPECT_EQ(f.BudgetContentGridView.Columns(1).Width, 150);
    EXPECT_FALSE(f.BudgetContentPanel.Enabled());
    EXPECT_FALSE(f.SaveAction.Enabled());
    EXPECT_FALSE(f.AddRowAction.Enabled());
    // Running a disabled action by its caption throws, so this shows that saving is closed to the
    // user and not just ineffective.
    EXPECT_THROW(f.Execute("保存"), EQELException);
    // No rows are requested for such a department, not even when the screen opens with it
    // selected.
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Select), 0);
    // Leaving it asks nothing and closes.
    f.Execute("退出");
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    user.Verify();
}

TEST_F(DeptBudgetTest, ADepartmentWithoutRowsOpensByDepartmentWithOneEmptyRowAndIsNotSavedWithoutAmount) {
    auto& f = OpenAt(kKitchen);
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Select).DeptID, 2);
    EXPECT_EQ(f.BudgetType(), 1);
    EXPECT_TRUE(f.BS_DeptRadioButton.Checked());
    EXPECT_TRUE(f.SaveAction.Enabled());
    EXPECT_FALSE(f.AddRowAction.Enabled());
    EXPECT_FALSE(f.DeleteRowAction.Enabled());
    EXPECT_EQ(Captions(f), std::vector<std::string>{"预算金额"});
    EXPECT_EQ(f.BudgetContentGridView.Columns(1).Width, 100);
    EXPECT_EQ(f.BudgetDatas().Count(), 1);
    // The empty row added for entry is part of the snapshot too. Without that, merely opening a
    // department would count as a change and leaving it would raise the question.
    EXPECT_TRUE(f.BudgetDatas().Equal(f.Snapshot()));
    // The focus is first moved away from the amount, so that finding it at 1,1 afterwards proves
    // the refused save put it there.
    f.BudgetContentGridView.FocusCell(0, 0);
    user.ExpectHint("请输入预算金额！");
    f.Execute("保存");
    user.Verify();
    // The check runs in the client before a job is built for the service, so a refused budget
    // causes no request.
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save), 0);
    EXPECT_EQ(f.BudgetContentGridView.Col(), 1);
    EXPECT_EQ(f.BudgetContentGridView.Row(), 1);
}

TEST_F(DeptBudgetTest, AnAmountIsShownWithTwoDecimalsAndSavedWithTheDepartmentAndOrganisation) {
    auto& f = OpenAt(kKitchen);
    // SetValue writes to the current cell, so the cell has to be chosen first; the text is column,
    // row.
    f.Select("BudgetContentGridView", "1,1");
    f.SetValue("BudgetContentGridView", "1234.5");
    // Thousands separator and two decimals belong to the display. The field keeps the number
    // 1234.5, as the sent row shows below.
    EXPECT_EQ(f.BudgetContentGridView.Cells(1, 1), "1,234.50");
    EXPECT_FALSE(f.BudgetDatas().Equal(f.Snapshot()));
    f.Execute("保存");
    const auto& sent = service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save);
    EXPECT_EQ(sent.DeptID, 2);
    ASSERT_EQ(sent.Count(), 1);
    auto& row = sent.ItemAs<TK8CacheItem>(0);
    // The department travels twice, in the job and in the row, and both have to agree.
    // Organisation and style go with the row alone.
    EXPECT_EQ(row.FieldByColumnID(dbDept).AsInteger(), 2);
    EXPECT_EQ(row.FieldByColumnID(dbOrg).AsInteger(), 1);
    EXPECT_EQ(row.FieldByColumnID(dbBudgetType).AsInteger(), 1);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(dbAmount).AsFloat(), 1234.5);
    // The row comes back numbered; nothing is left unsaved.
    EXPECT_EQ(f.BudgetDatas().GetBudgetItems(0).FieldByColumnID(1).AsInteger(), 900);
    EXPECT_TRUE(f.BudgetDatas().Equal(f.Snapshot()));
    f.Select("DeptTreeView", kBuying);
    user.Verify();
}

TEST_F(DeptBudgetTest, AnAmountThatIsNoNumberIsRefusedAndTheBudgetIsUnchanged) {
    stored[2] = {{21, 1, 0, "", "", 300, 0}};
    auto& f = OpenAt(kKitchen);
    EXPECT_EQ(f.BudgetContentGridView.Cells(1, 1), "300.00");
    f.Select("BudgetContentGridView", "1,1");
    // The second text has a comma where no thousands separator can stand, although "1,234.50" is
    // how the grid itself shows an amount; the third has two decimal points.
    for (const char* text : {"abc", "12,34", "1.2.3"}) {
        user.ExpectError("预算金额必须是数字！");
        f.SetValue("BudgetContentGridView", text);
        user.Verify();
        EXPECT_EQ(f.BudgetContentGridView.Cells(1, 1), "300.00") << text;
        // The refusal must come before the data is touched. Restoring just the cell text would
        // leave the budget marked as changed.
        EXPECT_TRUE(f.BudgetDatas().Equal(f.Snapshot())) << text;
    }
    // Leaving asks nothing: the budget is as loaded.
    f.Select("DeptTreeView", kBuying);
    user.Verify();
}

TEST_F(DeptBudgetTest, SwitchingTheStyleDiscardsTheRowsSilentlyAndLeavingAsks) {
    stored[2] = {{21, 1, 0, "", "", 300, 0}};
    auto& f = OpenAt(kKitchen);
    // The loaded row with 300 is replaced by one blank row, while the snapshot stays as loaded.
    // The two now differ, which is why leaving asks although the grid looks empty.
    f.Execute("BS_WPDLRadioButton");
    EXPECT_EQ(f.BudgetType(), 2);
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"类别代码", "类别名称", "预算金额"}));
    EXPECT_EQ(f.BudgetContentGridView.Columns(2).Width, 150);
    ASSERT_EQ(f.BudgetDatas().Count(), 1);
    EXPECT_TRUE(purchase_client::IsBlankBudgetRow(f.BudgetDatas().GetBudgetItems(0)));
    EXPECT_TRUE(f.AddRowAction.Enabled());
    user.Verify();
    // Cancel keeps the department, no goes on without saving.
    user.ExpectQuery("0101 厨房的预算内容已经改变，保存吗？", mrCancel);
    f.Select("DeptTreeView", kStore);
    EXPECT_EQ(f.DeptTreeView.Selected()->Path(), kKitchen);
    // Yes with a row the save refuses keeps the department too.
    f.Select("BudgetContentGridView", "3,1");
    f.SetValue("BudgetContentGridView", "5");
    // The two expectations are met in this order: the answer yes starts a save, and the save stops
    // at the row with amount 5 and no category.
    user.ExpectQuery("0101 厨房的预算内容已经改变，保存吗？", mrYes).ExpectHint("请选择物品类别！");
    f.Select("DeptTreeView", kStore);
    user.Verify();
    EXPECT_EQ(f.DeptTreeView.Selected()->Path(), kKitchen);
    user.ExpectQuery("0101 厨房的预算内容已经改变，保存吗？", mrNo);
    f.Select("DeptTreeView", kStore);
    user.Verify();
    EXPECT_EQ(f.DeptTreeView.Selected()->Path(), kStore);
    // Three attempts to leave caused no save request: cancel and no do not start one, and yes was
    // stopped by the row check.
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save), 0);
}

TEST_F(DeptBudgetTest, OnceABalanceIsBookedTheStyleCannotBeSwitched) {
    stored[2] = {{21, 2, 9, "01", "食品", 300, 0}, {22, 2, 20, "02", "日用品", 100, 0}};
    // The storeroom differs from the kitchen just in the balance 12.5 of its second row, so that
    // value alone accounts for the locked buttons.
    stored[3] = {{31, 2, 9, "01", "食品", 300, 0}, {32, 2, 20, "02", "日用品", 100, 12.5}};
    auto& f = OpenAt(kKitchen);
    EXPECT_TRUE(f.BS_WPDLRadioButton.Checked());
    EXPECT_TRUE(f.BS_DeptRadioButton.Enabled());
    EXPECT_EQ(Column(f, purchase_client::TDeptBudgetFrame::gcCategoryName), (std::vector<std::string>{"食品", "日用品"}));
    f.Select("DeptTreeView", kStore);
    EXPECT_FALSE(f.BS_DeptRadioButton.Enabled());
    EXPECT_FALSE(f.BS_WPDLRadioButton.Enabled());
    EXPECT_THROW(f.Execute("BS_DeptRadioButton"), EQELException);
    EXPECT_EQ(f.BudgetType(), 2);
    EXPECT_EQ(f.BudgetDatas().Count(), 2);
    user.Verify();
}

// A candidate is dropped when it starts with a used code or a used code starts with it. Otherwise
// the same goods could be budgeted twice, once under 02 and again under 0201.
TEST_F(DeptBudgetTest, ACategoryIsOfferedOnlyWhenItsCodeIsNoPrefixOfAndDoesNotStartWithAUsedCode) {
    struct Case {
        const char *usedCode, *usedName;
        int usedID;
        std::vector<std::string> offered;
    };
    // The category codes are 01, 02 and 0201. The goods below them, such as 020101, are inserted
    // as selectable and appear in none of the lists.
    const Case cases[] = {
        {"", "", 0, {"01", "02", "0201"}},      // a blank row limits nothing
        {"02", "日用品", 20, {"01"}},            // 0201 starts with 02
        {"0201", "清洁用品", 21, {"01"}},        // 02 is a prefix of 0201
        {"01", "食品", 9, {"02", "0201"}},
    };
    for (const Case& c : cases) {
        // For the blank case the ID and the amount are both 0, which makes the loaded row empty;
        // the other cases carry 50 so that they count as filled.
        stored[2] = {{21, 2, c.usedID, c.usedCode, c.usedName, c.usedID ? 50.0 : 0.0, 0}};
        auto& f = OpenAt(kKitchen);
        std::vector<std::string> codes;
        for (auto* row : f.OfferedCategories()) codes.push_back(row->FieldByColumnID(6).AsString());
        EXPECT_EQ(codes, c.offered) << c.usedCode;
        // The screen is closed so that the next case opens it afresh and loads its own stored row.
        GetFrameMgr().CloseAll();
    }
    user.Verify();
}

TEST_F(DeptBudgetTest, CategoriesAreChosenByCodeOrNameAndAUsedOneIsRefused) {
    stored[2] = {{21, 2, 21, "0201", "清洁用品", 50, 0}};
    auto& f = OpenAt(kKitchen);
    f.Execute("增行");
    EXPECT_EQ(f.BudgetContentGridView.Row(), 2);
    // The drop-down of the code offers only what may be chosen.
    auto* editor = dynamic_cast<TGridDropDownListbox*>(f.BudgetContentGridView.ActiveEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Editing());
    EXPECT_TRUE(editor->AllSelected());
    // Row 1 uses 0201. That rules out 0201 itself and its prefix 02, which leaves 01 as the single
    // offer.
    ASSERT_EQ(editor->Items().size(), 1u);
    EXPECT_EQ(editor->Items()[0].Text, "01");
    user.ExpectError("没有可选的物品类别“02”！");
    f.SetValue("BudgetContentGridView", "02");
    user.Verify();
    EXPECT_EQ(f.BudgetContentGridView.Cells(1, 2), "");
    f.SetValue("BudgetContentGridView", "01");
    // Entering the code also fills the name and the category's row ID, 9 for 01, so the three
    // fields of a row stay consistent.
    EXPECT_EQ(f.BudgetContentGridView.Cells(2, 2), "食品");
    EXPECT_EQ(f.BudgetDatas().GetBudgetItems(1).FieldByColumnID(dbWPLB).AsInteger(), 9);
    // By name on a third row; the row's own category may be entered again.
    f.Execute("增行");
    f.Select("BudgetContentGridView", "2,3");
    // Row 2 took 01 a moment ago, so its name is refused in row 3. Lookup by name obeys the same
    // filter as lookup by code.
    user.ExpectError("没有可选的物品类别“食品”！");
    f.SetValue("BudgetContentGridView", "食品");
    f.Select("BudgetContentGridView", "2,1");
    f.SetValue("BudgetContentGridView", "清洁用品");
    user.Verify();
    EXPECT_EQ(f.BudgetDatas().GetBudgetItems(0).FieldByColumnID(dbWPLBCode).AsString(), "0201");
    // A row's own category does not stand in the way of its next one.
    f.Select("BudgetContentGridView", "1,1");
    // The same code was refused in row 2 because of 0201 in row 1. Here 0201 is the value being
    // replaced, so the edited row is left out of the comparison.
    f.SetValue("BudgetContentGridView", "02");
    user.Verify();
    EXPECT_EQ(f.BudgetContentGridView.Cells(2, 1), "日用品");
    EXPECT_EQ(f.BudgetDatas().GetBudgetItems(0).FieldByColumnID(dbWPLB).AsInteger(), 20);
}

TEST_F(DeptBudgetTest, BlankCategoryRowsAreDroppedOnSaveAndIncompleteRowsAreRefusedWhereTheyAre) {
    auto& f = OpenAt(kKitchen);
    f.Execute("BS_WPDLRadioButton");
    auto& grid = f.BudgetContentGridView;
    f.Select("BudgetContentGridView", "1,1");
    f.SetValue("BudgetContentGridView", "01");
    f.Select("BudgetContentGridView", "3,1");
    f.SetValue("BudgetContentGridView", "200");
    // Down past a filled last row adds a row; past a blank one it does not.
    f.PressKey("BudgetContentGridView", VK_DOWN);
    // Row 1 has category 01 and amount 200, so Down adds row 2. That row is blank, so the second
    // Down leaves the count at 2 and rows do not pile up.
    EXPECT_EQ(f.BudgetDatas().Count(), 2);
    EXPECT_EQ(grid.Row(), 2);
    f.PressKey("BudgetContentGridView", VK_DOWN);
    EXPECT_EQ(f.BudgetDatas().Count(), 2);
    // A row with an amount but no category.
    f.Execute("增行");
    f.Select("BudgetContentGridView", "3,3");
    f.SetValue("BudgetContentGridView", "5");
    user.ExpectHint("请选择物品类别！");
    f.Execute("保存");
    user.Verify();
    EXPECT_EQ(grid.Col(), 1);
    // The check passes over the blank row 2 and stops at row 3, placing the cursor on the field
    // that is missing: column 1 for the category, column 3 for the amount.
    EXPECT_EQ(grid.Row(), 3);
    // With a category but no amount.
    f.Select("BudgetContentGridView", "1,3");
    f.SetValue("BudgetContentGridView", "02");
    f.Select("BudgetContentGridView", "3,3");
    f.SetValue("BudgetContentGridView", "");
    user.ExpectHint("请输入预算金额！");
    f.Execute("保存");
    user.Verify();
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save), 0);
    // No cell is selected first, since the refused save left the cursor on the amount of row 3.
    f.SetValue("BudgetContentGridView", "80");
    // The blank second row is dropped; the others go in their order.
    f.Execute("保存");
    user.Verify();
    const auto& sent = service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save);
    // Grid row 3 is sent as item 1 because the blank row 2 was taken out. The screen drops it as
    // well, so grid and saved budget match again.
    ASSERT_EQ(sent.Count(), 2);
    EXPECT_EQ(sent.ItemAs<TK8CacheItem>(0).FieldByColumnID(dbWPLBCode).AsString(), "01");
    EXPECT_EQ(sent.ItemAs<TK8CacheItem>(1).FieldByColumnID(dbWPLBCode).AsString(), "02");
    EXPECT_EQ(sent.ItemAs<TK8CacheItem>(1).FieldByColumnID(dbBudgetType).AsInteger(), 2);
    EXPECT_EQ(f.BudgetDatas().Count(), 2);
    EXPECT_EQ(Column(f, 3), (std::vector<std::string>{"200.00", "80.00"}));
    EXPECT_TRUE(f.BudgetDatas().Equal(f.Snapshot()));
}

TEST_F(DeptBudgetTest, InsertPutsAnEmptyRowBeforeTheCurrentOne) {
    stored[2] = {{21, 2, 9, "01", "食品", 300, 0}, {22, 2, 20, "02", "日用品", 100, 0}};
    auto& f = OpenAt(kKitchen);
    f.Select("BudgetContentGridView", "1,2");
    f.Execute("插行");
    // The new row takes position 2 and the former row 2 moves down to 3.
    EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"01", "", "02"}));
}

TEST_F(DeptBudgetTest, DeletingTheOnlySavedRowLeavesNoUnsavedChangesAndAFailingDeleteKeepsIt) {
    stored[2] = {{21, 2, 9, "01", "食品", 300, 0}};
    auto& f = OpenAt(kKitchen);
    service.Fail<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Delete, "删除预算失败。");
    user.ExpectError("删除预算失败。");
    f.Execute("删行");
    user.Verify();
    // The row leaves the screen after the service has deleted it, so a failure loses nothing.
    EXPECT_EQ(Column(f, 1), std::vector<std::string>{"01"});
    service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Delete, [](TDeptBudgetJob&) {});
    f.Execute("删行");
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Delete).RwID, 21);
    EXPECT_TRUE(f.BudgetDatas().IsEmpty());
    // A saved row is deleted in the service at once, without a later save. The row therefore has
    // to leave the snapshot too, or the screen would report a change that is already done.
    EXPECT_TRUE(f.BudgetDatas().Equal(f.Snapshot()));
    f.Select("DeptTreeView", kBuying);  // no question
    user.Verify();
}

TEST_F(DeptBudgetTest, AFailingSaveLeavesEveryLineOnTheScreen) {
    stored[2] = {{21, 2, 9, "01", "食品", 300, 0}, {22, 2, 20, "02", "日用品", 100, 0}};
    auto& f = OpenAt(kKitchen);
    f.Select("BudgetContentGridView", "3,2");
    f.SetValue("BudgetContentGridView", "150");
    service.Fail<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save, "保存预算失败。");
    user.ExpectError("保存预算失败。");
    f.Execute("保存");
    user.Verify();
    EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(Column(f, 3), (std::vector<std::string>{"300.00", "150.00"}));
    // The budget must still count as changed after the failure; taking a new snapshot too early
    // would let the user leave without the question and lose the 150.
    EXPECT_FALSE(f.BudgetDatas().Equal(f.Snapshot()));
    // A save refused by the service's result is not taken for a saved budget either.
    service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save, [](TDeptBudgetJob& job) { job.BudgetKind = 1; });
    user.ExpectHint("预算没有保存。");
    f.Execute("保存");
    user.Verify();
    EXPECT_FALSE(f.BudgetDatas().Equal(f.Snapshot()));
    EXPECT_EQ(Column(f, 3), (std::vector<std::string>{"300.00", "150.00"}));
}

TEST_F(DeptBudgetTest, LeavingTheScreenAsksOnlyForUnsavedRows) {
    stored[2] = {{21, 1, 0, "", "", 300, 0}};
    auto& f = OpenAt(kKitchen);
    f.Select("BudgetContentGridView", "1,1");
    f.SetValue("BudgetContentGridView", "400");
    user.ExpectQuery("0101 厨房的预算内容已经改变，保存吗？", mrCancel);
    f.Execute("退出");
    user.Verify();
    // Cancel keeps the window open with the edited 400, which the second attempt then saves before
    // the window closes.
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);
    user.ExpectQuery("0101 厨房的预算内容已经改变，保存吗？", mrYes);
    f.Execute("退出");
    user.Verify();
    EXPECT_DOUBLE_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save).ItemAs<TK8CacheItem>(0)
                         .FieldByColumnID(dbAmount)
                         .AsFloat(),
                     400);
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
}

}  // namespace test_DeptBudget
