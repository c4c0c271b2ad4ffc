// The department budget entry ("预算录入", 0x12020026): the department tree
// on the left, the budget of the chosen department on the right. A
// department holds either one amount for all goods (budget type 1, "部门")
// or one amount per goods category (type 2, "物品类别"); a department with
// lower departments holds none here (type 0). The purchasing service keeps
// the rows (table 0x10F0E) and their balances; a row whose balance is not
// 0 has been booked against, and while one is, the style cannot change.
//
// Leaving a department, or the screen, with rows that differ from what was
// last loaded or saved asks whether to save them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CtrlColumnSets;
class TK8CtrlColumnSet;
class TBaseDataVisualAtom;
}  // namespace platform

namespace purchase_client {

// The budget rows of one department (rows of table 0x10F0E).
class TDeptBudgetDatas : public platform::TQELCollection {
public:
    using platform::TQELCollection::Assign;
    // Copies of every row of other, in its order.
    void Assign(const TDeptBudgetDatas& other);
    // The same number of rows, pairwise holding the same values.
    bool Equal(const TDeptBudgetDatas& other) const;
    platform::TK8CacheItem& GetBudgetItems(int index) const { return ItemAs<platform::TK8CacheItem>(index); }
};

// A row with neither a goods category nor an amount.
bool IsBlankBudgetRow(platform::TK8CacheItem& row);

class TDeptBudgetFrame : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TDeptBudgetFrame, 0x12020026);
    TDeptBudgetFrame();
    ~TDeptBudgetFrame() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保存"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};
    platform::TAction AddRowAction{&Actions, "AddRowAction", "增行"};
    platform::TAction InsertRowAction{&Actions, "InsertRowAction", "插行"};
    platform::TAction DeleteRowAction{&Actions, "DeleteRowAction", "删行"};
    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TTreeView DeptTreeView{this, "DeptTreeView"};
    platform::TPanel BudgetContentPanel{this, "BudgetContentPanel"};
    platform::TToolBar BudgetToolBar{&BudgetContentPanel, "BudgetToolBar"};
    platform::TRadioButton BS_DeptRadioButton{&BudgetContentPanel, "BS_DeptRadioButton", "部门"};
    platform::TRadioButton BS_WPDLRadioButton{&BudgetContentPanel, "BS_WPDLRadioButton", "物品类别"};
    platform::TK8GridView BudgetContentGridView{&BudgetContentPanel, "BudgetContentGridView"};

    // Grid columns of a type-2 budget (column 0 is the fixed row mark; a
    // type-1 budget shows its amount in column 1).
    enum : int { gcCategoryCode = 1, gcCategoryName = 2, gcAmount2 = 3 };

    // The rows shown and the rows as last loaded, saved or deleted.
    TDeptBudgetDatas& BudgetDatas() { return datas_; }
    const TDeptBudgetDatas& Snapshot() const { return snapshot_; }
    // 0 a department with lower departments, 1 by department, 2 by goods category.
    int BudgetType() const { return budgetType_; }
    // The department of the selected node; 0 when none.
    int32_t SelectedDeptID() const;

    // Loads the department's rows from the service.
    void SelectData(int32_t deptID);
    // Validates and saves the shown rows; true when the service took them.
    bool SaveData();
    void AddRow();
    void InsertRow();
    void DeleteRow();
    // Whether a goods category may be chosen: a category (level 1 or
    // deeper) whose code is no prefix of, and does not start with, the code
    // of a row that is not blank (the row being looked up for aside).
    bool DoFilterWplb(platform::TK8CacheItem& category) const;
    // The goods categories the category lookups offer for row forRow (-1:
    // for a new one), in code order.
    std::vector<platform::TK8CacheItem*> OfferedCategories(int forRow = -1);

private:
    void CreateDeptTree();
    void DeptTreeViewChanging(platform::TTreeNode* node, bool& allowChange);
    void UpdateNodeImage(platform::TTreeNode& node);
    void ChangeBudgetType(int type);
    void StyleClicked(int type);
    void ShowRows();
    void ShowRow(int index);
    void TakeSnapshot() { snapshot_.Assign(datas_); }
    platform::TK8CacheItem& NewRow(int index);
    // Asks to save rows that differ from the snapshot; false when the
    // user cancels or the save did not go through.
    bool AskSaveChanged(platform::TTreeNode& node);
    bool RefuseSave(int row, int col, const std::string& message);
    void SelectingCell(int col, int row, bool& canSelect);
    void RefreshCategoryEditors();
    // Makes the cell current and starts its editor.
    void EditCell(int col, int row);
    int AmountColumn() const { return budgetType_ == 2 ? gcAmount2 : 1; }
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    TDeptBudgetDatas datas_;
    TDeptBudgetDatas snapshot_;
    std::unique_ptr<platform::TK8CtrlColumnSets> columnSets_;
    int budgetType_ = 0;
    bool settingStyle_ = false;
    int lookupRow_ = -1;  // the row a lookup is for
    std::vector<int> monitorHandles_;
    std::unique_ptr<platform::TGridInplaceEditor> amountEditor_;
    std::unique_ptr<platform::TGridDropDownListbox> codeEditor_, nameEditor_;
};

}  // namespace purchase_client
