/*
 * Loads, edits and saves the budget rows of the department chosen in a tree. Selecting a node
 * first offers to save the rows of the node being left, then SelectData fills datas_ from the
 * service and picks the budget type, which sets the grid's columns, editors and row actions. Cell
 * edits go through the column sets bound to datas_, and the cells are then redrawn from there.
 * snapshot_ is the copy that datas_ is compared with to tell whether anything changed.
 * CustomizeFrame must have run before rows are edited, since it creates the column sets.
 */
#include "K8JXC_Frame_DeptBudget.h"

#include <algorithm>

#include "K8JXC_Job_DeptBudget.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;
using platform::TTreeNode;

K8_REGISTER_FRAMES(TDeptBudgetFrame);

namespace {

// The one table label that every budget row here is created from, so that rows of datas_,
// snapshot_ and the jobs can be assigned to each other field by field.
const platform::TQELDBTableLabel& BudgetLabel() { return platform::TableLabelByID(tbl_JXC_DeptBudget); }

constexpr const char* kChangedAsk = "的预算内容已经改变，保存吗？";
constexpr const char* kNeedAmount = "请输入预算金额！";
constexpr const char* kNeedCategory = "请选择物品类别！";
constexpr int kAnyRow = 1 << 24;  // the editors cover every data row

// The pointer form of any_cast gives null instead of throwing when the node holds no int64_t. Such
// a node counts as department 0, which SaveData refuses.
int32_t NodeDeptID(const TTreeNode& node) {
    const auto* id = std::any_cast<int64_t>(&node.Data);
    return id ? int32_t(*id) : 0;
}

std::string CategoryCode(TK8CacheItem& row) { return row.FieldByColumnID(dbWPLBCode).AsString(); }

// A text starts with itself and with the empty string. Callers that must not accept those cases
// test for them separately.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// ---- the rows ----------------------------------------------------------------------------

void TDeptBudgetDatas::Assign(const TDeptBudgetDatas& other) {
    // Without this test Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    for (int i = 0; i < other.Count(); ++i) BudgetLabel().CreateEmptyCacheItem(*this).Assign(other.GetBudgetItems(i));
}

// Rows are compared by position, so the same rows in another order count as different.
bool TDeptBudgetDatas::Equal(const TDeptBudgetDatas& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (!GetBudgetItems(i).SameValues(other.GetBudgetItems(i))) return false;
    return true;
}

// Blank rows are skipped by SaveData and by the category filter. A row with a category but amount
// 0 is not blank, nor is one with an amount and no category; SaveData refuses both in a category
// budget.
bool IsBlankBudgetRow(TK8CacheItem& row) {
    return row.FieldByColumnID(dbWPLB).AsInteger() == 0 && platform::Trim(CategoryCode(row)).empty() &&
           row.FieldByColumnID(dbAmount).AsFloat() == 0;
}

// ---- the frame ---------------------------------------------------------------------------

TDeptBudgetFrame::TDeptBudgetFrame() {
    DeptTreeView.ReadOnly = true;
    BS_DeptRadioButton.SetChecked(true);
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveData(); };
    // Only a node without lower departments can hold changed rows, so a parent node, or no
    // selection, closes at once. Otherwise the form stays open when AskSaveChanged returns false.
    ExitAction.OnExecute = [this](platform::TComponent&) {
        TTreeNode* node = DeptTreeView.Selected();
        if (!node || node->Count() > 0 || AskSaveChanged(*node)) CloseParentForm();
    };
    AddRowAction.OnExecute = [this](platform::TComponent&) { AddRow(); };
    InsertRowAction.OnExecute = [this](platform::TComponent&) { InsertRow(); };
    DeleteRowAction.OnExecute = [this](platform::TComponent&) { DeleteRow(); };
    BS_DeptRadioButton.OnClick = [this](platform::TComponent&) { StyleClicked(1); };
    BS_WPDLRadioButton.OnClick = [this](platform::TComponent&) { StyleClicked(2); };
    DeptTreeView.OnChanging = [this](platform::TTreeView&, TTreeNode* node, bool& allow) {
        DeptTreeViewChanging(node, allow);
    };
    DeptTreeView.OnExpanded = [this](platform::TTreeView&, TTreeNode& node) { UpdateNodeImage(node); };
    DeptTreeView.OnCollapsed = [this](platform::TTreeView&, TTreeNode& node) { UpdateNodeImage(node); };
    BudgetContentGridView.SetFixedCols(1);
    BudgetContentGridView.SetFixedRows(1);
    BudgetContentGridView.Options |= platform::goEditing;
    BudgetContentGridView.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool& can) {
        SelectingCell(col, row, can);
    };
    // Moving down past the last row of a category budget adds a row when the last is filled in.
    BudgetContentGridView.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key != platform::VK_DOWN || budgetType_ != 2 || datas_.IsEmpty()) return;
        // Grid row 0 is the header, so the grid row of the last data row equals the row count:
        // with 3 rows it is grid row 3, index 2. A blank last row is not followed by another one.
        if (BudgetContentGridView.Row() != datas_.Count() || IsBlankBudgetRow(datas_.GetBudgetItems(datas_.Count() - 1)))
            return;
        // The key is left as it is, so the grid still handles it after the new row is there to
        // move to.
        NewRow(datas_.Count());
        ShowRows();
    };
    // The editors hold no cell ranges yet. ChangeBudgetType assigns them, because the amount's
    // column depends on the budget type.
    amountEditor_ = std::make_unique<platform::TGridInplaceEditor>(BudgetContentGridView);
    codeEditor_ = std::make_unique<platform::TGridDropDownListbox>(BudgetContentGridView);
    nameEditor_ = std::make_unique<platform::TGridDropDownListbox>(BudgetContentGridView);
    codeEditor_->Width = 100;
    nameEditor_->Width = 150;
}

// The grid and the tree are declared before datas_, the column sets and the editors, and so are
// destroyed after them. Their handlers reach into those members and are detached first.
TDeptBudgetFrame::~TDeptBudgetFrame() {
    BudgetContentGridView.SetDataEvent(nullptr);
    BudgetContentGridView.OnSelectCell = nullptr;
    BudgetContentGridView.OnKeyDown = nullptr;
    DeptTreeView.OnChanging = nullptr;
}

void TDeptBudgetFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("预算录入");
    datas_.Clear();
    snapshot_.Clear();
}

void TDeptBudgetFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The column sets work on one current row of datas_. Code that reads or writes a field through
    // them must set the index first.
    columnSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 1, BudgetLabel());
    columnSets_->Bind(&datas_);
    auto& monitor = columnSets_->GetDataMonitor();
    // The category lookups offer only what DoFilterWplb keeps.
    monitorHandles_.push_back(monitor.RegisterBeforeLookup(
        [this](platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool&) {
            if (cs.ColumnID() != dbWPLBCode && cs.ColumnID() != dbWPLBName) return;
            // The filter is set for the code and the name lookup alike, so both offer the same
            // categories. OfferedCategories runs this same handler for the lists in the grid.
            atom.SetUserDynamicFilter(
                [this](platform::TBaseDataAtom&, TK8CacheItem& row) { return DoFilterWplb(row); }, this);
        }));
    // The amount shows two decimals with separators when it is a non-zero number.
    monitorHandles_.push_back(monitor.RegisterFormat([](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
        if (cs.ColumnID() != dbAmount) return;
        // A zero or non-numeric amount shows as an empty cell, so a new row looks empty instead of
        // showing 0.
        if (platform::IsValidNumberStr(text) && cs.Value().AsDouble() != 0)
            text = platform::FormatOperationStr(text);
        else
            text.clear();
        handled = true;
    }));
    // The reverse of the format above: the separators must go before the text is read as a number.
    monitorHandles_.push_back(monitor.RegisterUnformat([](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
        if (cs.ColumnID() != dbAmount) return;
        text = platform::FormatNumStrValue(text);
        handled = true;
    }));
    BudgetContentGridView.SetDataEvent(this);
    CreateDeptTree();
    // The grid gets a valid layout before a department is selected, and keeps it when the tree is
    // empty.
    ChangeBudgetType(1);
    // The first budget is loaded by this selection, through DeptTreeViewChanging; nothing else
    // here calls SelectData.
    if (TTreeNode* first = DeptTreeView.GetFirstNode()) DeptTreeView.SetSelected(first);
}

void TDeptBudgetFrame::FinalFrame() {
    BudgetContentGridView.SetDataEvent(nullptr);
    if (columnSets_) {
        // The handlers must be unregistered while the column sets still exist, as the monitor
        // belongs to them. The sets are then unbound before datas_ is cleared.
        for (int handle : monitorHandles_) columnSets_->GetDataMonitor().Unregister(handle);
        columnSets_->Bind(nullptr);
    }
    monitorHandles_.clear();
    columnSets_.reset();
    datas_.Clear();
    snapshot_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

int32_t TDeptBudgetFrame::SelectedDeptID() const {
    const TTreeNode* node = DeptTreeView.Selected();
    return node ? NodeDeptID(*node) : 0;
}

// ---- the department tree ----------------------------------------------------------------

void TDeptBudgetFrame::CreateDeptTree() {
    platform::TBaseDataGetProviderAtom atom(platform::tbl_Dept);
    DoFilterObject(atom, 1);
    // The provider that DoFilterObject leaves in the atom is preferred; without one the context's
    // own department table is used.
    platform::TBaseDataProvider& provider =
        atom.Provider() ? *atom.Provider() : GetK8Context().GetBaseDataProvider(platform::tbl_Dept);
    DeptTreeView.BeginUpdate();
    DeptTreeView.Clear();
    // The rows come in code order: a row hangs below the nearest row whose code starts its own.
    std::vector<std::pair<std::string, TTreeNode*>> path;
    for (int i = 0; i < provider.Count(); ++i) {
        TK8CacheItem& row = provider.Items(i);
        const std::string code = row.FieldByColumnID(6).AsString();
        // The path holds the chain of open ancestors. For the codes 01, 0101, 0102, 02: 0102 drops
        // 0101 and hangs below 01, then 02 drops both and becomes a root. The longer-than test
        // keeps a row from hanging below one with the same code.
        while (!path.empty() && !(code.size() > path.back().first.size() && StartsWith(code, path.back().first)))
            path.pop_back();
        TTreeNode& node = DeptTreeView.AddChild(path.empty() ? nullptr : path.back().second,
                                                code + " " + row.FieldByColumnID(8).AsString(),
                                                row.FieldByColumnID(1).AsInt64());
        path.emplace_back(code, &node);
    }
    // Done after the loop because the image depends on whether a node has children, which is known
    // only once all rows are placed.
    for (TTreeNode* node : DeptTreeView.AllNodes()) UpdateNodeImage(*node);
    DeptTreeView.EndUpdate();
}

void TDeptBudgetFrame::UpdateNodeImage(TTreeNode& node) {
    node.ImageIndex = node.Count() > 0 && node.Expanded() ? 7 : 8;
    node.SelectedIndex = node.ImageIndex;
}

// True means the caller may go on. The node only supplies the name in the question: SaveData
// writes to the department selected in the tree, so this must be called while the node being left
// is still selected.
bool TDeptBudgetFrame::AskSaveChanged(TTreeNode& node) {
    if (datas_.Equal(snapshot_)) return true;
    switch (platform::K8MsgQuery(node.Text + kChangedAsk)) {
    case platform::mrYes:
        // A save that is refused or not taken returns false as well, which keeps the user on the
        // department with the rows.
        return SaveData();
    case platform::mrNo:
        return true;
    default:
        return false;
    }
}

void TDeptBudgetFrame::DeptTreeViewChanging(TTreeNode* node, bool& allowChange) {
    // During this event the tree still reports the old node as selected, so a save started here
    // goes to the old department.
    if (TTreeNode* old = DeptTreeView.Selected(); old && old != node && old->Count() == 0) {
        if (!AskSaveChanged(*old)) {
            allowChange = false;
            return;
        }
    }
    if (!node) return;
    const bool hasLower = node->Count() > 0;
    BudgetContentPanel.SetEnabled(!hasLower);
    SaveAction.SetEnabled(!hasLower);
    if (hasLower) {
        // The emptied rows are also taken as the snapshot, so a parent node never counts as
        // changed.
        datas_.Clear();
        TakeSnapshot();
        ChangeBudgetType(0);
        ShowRows();
        return;
    }
    SelectData(NodeDeptID(*node));
}

// ---- loading and the budget style --------------------------------------------------------

void TDeptBudgetFrame::SelectData(int32_t deptID) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Select);
    job.DeptID = deptID;
    // The old rows are cleared only after the call, so an exception from it leaves them in place.
    request.Execute();
    datas_.Clear();
    while (!job.IsEmpty()) {
        // Each pass takes one item out of the job, which is what ends the loop, also for an item
        // that is not a cache row.
        auto item = job.Extract(0);
        auto* row = dynamic_cast<TK8CacheItem*>(item.get());
        if (!row) continue;
        BudgetLabel().CreateEmptyCacheItem(datas_).Assign(*row);
    }
    // A single row with a non-zero balance is enough to lock both style buttons below.
    bool used = false;
    for (int i = 0; i < datas_.Count(); ++i)
        used = used || datas_.GetBudgetItems(i).FieldByColumnID(dbBalance).AsFloat() != 0;
    if (datas_.IsEmpty()) {
        ChangeBudgetType(1);
        // The blank row is made before the snapshot is taken, so an untouched empty budget does
        // not ask to be saved.
        NewRow(0);
    } else {
        // The first row decides for the whole budget; a value other than 2 is treated as type 1.
        ChangeBudgetType(datas_.GetBudgetItems(0).FieldByColumnID(dbBudgetType).AsInteger() == 2 ? 2 : 1);
    }
    BS_DeptRadioButton.SetEnabled(!used);
    BS_WPDLRadioButton.SetEnabled(!used);
    ShowRows();
    TakeSnapshot();
}

void TDeptBudgetFrame::ChangeBudgetType(int type) {
    budgetType_ = type;
    // StyleClicked returns at once while this is set, so checking a button from code cannot clear
    // the rows as a user's click would.
    settingStyle_ = true;
    if (type == 2)
        BS_WPDLRadioButton.SetChecked(true);
    else
        BS_DeptRadioButton.SetChecked(true);
    settingStyle_ = false;
    auto& grid = BudgetContentGridView;
    // Cells written from here on are captions and blanks, not user input, and must not pass
    // through BeforeDataChange.
    grid.SetDataEvent(nullptr);
    grid.ClearCells();
    struct Column {
        const char* caption;
        int width;
        bool readOnly;
    };
    std::vector<Column> columns;
    if (type == 0)
        columns = {{"请选择下级部门", 150, true}};
    else if (type == 1)
        columns = {{"预算金额", 100, false}};
    else
        columns = {{"类别代码", 100, false}, {"类别名称", 150, false}, {"预算金额", 100, false}};
    // One column more than listed, for the fixed row mark in column 0.
    grid.SetColCount(int(columns.size()) + 1);
    grid.Columns(0).Width = 12;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto& c = grid.Columns(int(i) + 1);
        c.Caption = columns[i].caption;
        c.Width = columns[i].width;
        c.ReadOnly = columns[i].readOnly;
        c.Alignment = columns[i].caption == std::string("预算金额") ? platform::taRightJustify : platform::taLeftJustify;
        grid.PutCell(int(i) + 1, 0, columns[i].caption);
    }
    grid.ReadOnly = type == 0;
    amountEditor_->ClearRanges();
    codeEditor_->ClearRanges();
    nameEditor_->ClearRanges();
    // The range starts at row 1 to leave out the header. AmountColumn reads budgetType_, which is
    // why that is set at the top.
    if (type != 0) amountEditor_->AddRange({AmountColumn(), 1, AmountColumn(), kAnyRow});
    if (type == 2) {
        codeEditor_->AddRange({gcCategoryCode, 1, gcCategoryCode, kAnyRow});
        nameEditor_->AddRange({gcCategoryName, 1, gcCategoryName, kAnyRow});
    }
    AddRowAction.SetEnabled(type == 2);
    InsertRowAction.SetEnabled(type == 2);
    DeleteRowAction.SetEnabled(type == 2);
    grid.SetDataEvent(this);
}

void TDeptBudgetFrame::StyleClicked(int type) {
    // Besides clicks raised from code, this ignores a click on the style already in force and any
    // click on a parent department.
    if (settingStyle_ || type == budgetType_ || budgetType_ == 0) return;
    // The rows of one style have no meaning in the other, so the new style starts from one blank
    // row. The snapshot stays, so leaving afterwards compares with the rows last loaded or saved.
    datas_.Clear();
    ChangeBudgetType(type);
    NewRow(0);
    ShowRows();
    EditCell(1, 1);
}

// ---- the grid ----------------------------------------------------------------------------

TK8CacheItem& TDeptBudgetFrame::NewRow(int index) {
    auto row = BudgetLabel().CreateEmptyCacheItem();
    row->FieldByColumnID(dbBudgetType).SetAsInteger(budgetType_);
    return dynamic_cast<TK8CacheItem&>(datas_.Insert(std::clamp(index, 0, datas_.Count()), std::move(row)));
}

// Leaves the column sets on this row; ShowRows puts the former index back after its loop.
void TDeptBudgetFrame::ShowRow(int index) {
    auto& grid = BudgetContentGridView;
    columnSets_->SetIndexSilently(index);
    auto text = [this](int16_t column) { return columnSets_->FindColumnSet(column)->DisplayText(); };
    if (budgetType_ == 2) {
        grid.PutCell(gcCategoryCode, index + 1, text(dbWPLBCode));
        grid.PutCell(gcCategoryName, index + 1, text(dbWPLBName));
    }
    if (budgetType_ != 0) grid.PutCell(AmountColumn(), index + 1, text(dbAmount));
}

void TDeptBudgetFrame::ShowRows() {
    auto& grid = BudgetContentGridView;
    grid.SetDataEvent(nullptr);
    // At least one data row is shown, so an empty list still gives 2 grid rows. SelectingCell
    // turns that empty line into a real row when it is reached.
    grid.SetRowCount(std::max(datas_.Count(), 1) + 1);
    for (int c = 1; c < grid.ColCount(); ++c)
        for (int r = 1; r < grid.RowCount(); ++r) grid.PutCell(c, r, "");
    if (columnSets_) {
        const int current = columnSets_->CurrentIndex();
        for (int i = 0; i < datas_.Count(); ++i) ShowRow(i);
        // The former index may now lie past the end, after a delete for example, and is moved to
        // the last row, or to -1 when there are none.
        columnSets_->SetIndexSilently(std::min(current, datas_.Count() - 1));
    }
    grid.SetDataEvent(this);
}

void TDeptBudgetFrame::SelectingCell(int col, int row, bool& canSelect) {
    (void)col;
    if (row < 1 || budgetType_ == 0) return;
    // The first row of an empty budget is made when it is reached.
    if (datas_.IsEmpty() && row == 1) {
        NewRow(0);
        ShowRows();
    }
    if (row > datas_.Count()) {
        canSelect = false;
        return;
    }
    columnSets_->SetIndexSilently(row - 1);
    // The choices depend on the current row and on the categories the other rows use, so the lists
    // are rebuilt on each move.
    RefreshCategoryEditors();
}

std::vector<TK8CacheItem*> TDeptBudgetFrame::OfferedCategories(int forRow) {
    auto& provider = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
    std::vector<TK8CacheItem*> all;
    for (int i = 0; i < provider.Count(); ++i) all.push_back(&provider.Items(i));
    platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
    atom.SetOffered(std::move(all));
    // DoFilterWplb reads this to leave the row's own category out of the conflict test. It must be
    // set until OfferedRows has returned, and is reset on the exception path too, or a later
    // filter would skip a row wrongly.
    lookupRow_ = forRow;
    try {
        if (columnSets_) columnSets_->GetDataMonitor().RunBeforeLookup(*columnSets_->FindColumnSet(dbWPLBCode), atom);
        auto offered = atom.OfferedRows();
        lookupRow_ = -1;
        return offered;
    } catch (...) {
        lookupRow_ = -1;
        throw;
    }
}

bool TDeptBudgetFrame::DoFilterWplb(TK8CacheItem& category) const {
    auto& provider = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
    if (!provider.IsCategory(category) || provider.LevelOf(category) < 1) return false;
    const std::string code = category.FieldByColumnID(6).AsString();
    for (int i = 0; i < datas_.Count(); ++i) {
        TK8CacheItem& row = datas_.GetBudgetItems(i);
        if (i == lookupRow_ || IsBlankBudgetRow(row)) continue;
        const std::string used = CategoryCode(row);
        // An empty code is a prefix of every code, so a row with an amount but no category yet
        // would otherwise rule out all categories.
        if (used.empty()) continue;
        // Keeps any category from being covered by two rows. With 0102 in use, 01, 0102 and 010203
        // are refused, while 0103 stays available.
        if (StartsWith(code, used) || StartsWith(used, code)) return false;
    }
    return true;
}

void TDeptBudgetFrame::RefreshCategoryEditors() {
    if (budgetType_ != 2) return;
    codeEditor_->ClearItems();
    nameEditor_->ClearItems();
    for (TK8CacheItem* category : OfferedCategories(columnSets_->CurrentIndex())) {
        // Both lists carry the same category id for an entry, whichever of code or name is shown.
        const int64_t id = category->FieldByColumnID(1).AsInt64();
        codeEditor_->AddItem(category->FieldByColumnID(6).AsString(), id);
        nameEditor_->AddItem(category->FieldByColumnID(8).AsString(), id);
    }
}

void TDeptBudgetFrame::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    const int index = row - 1;
    if (index < 0 || index >= datas_.Count() || budgetType_ == 0) {
        accept = false;
        return;
    }
    columnSets_->SetIndexSilently(index);
    if (col == AmountColumn()) {
        const std::string typed = platform::Trim(text);
        if (!typed.empty() && !platform::IsValidNumberStr(typed)) platform::RaiseMsgToUI("预算金额必须是数字！");
        // An emptied cell is stored as 0, which the amount format then shows as empty again.
        if (!columnSets_->FindColumnSet(dbAmount)->SetValueText(typed.empty() ? "0" : typed)) {
            accept = false;
            return;
        }
        text = columnSets_->FindColumnSet(dbAmount)->DisplayText();
        return;
    }
    if (col != gcCategoryCode && col != gcCategoryName) {
        accept = false;
        return;
    }
    auto& code = *columnSets_->FindColumnSet(dbWPLBCode);
    const std::string typed = platform::Trim(text);
    TK8CacheItem* chosen = nullptr;
    if (!typed.empty()) {
        // The typed text must equal the code or the name exactly, and only offered categories are
        // searched, so typing cannot get round the filter.
        const int16_t key = col == gcCategoryCode ? 6 : 8;
        for (TK8CacheItem* category : OfferedCategories(index))
            if (category->FieldByColumnID(key).AsString() == typed) {
                chosen = category;
                break;
            }
        if (!chosen) platform::RaiseMsgToUI("没有可选的物品类别“" + typed + "”！");
    }
    // Code, name and id are always set together, and cleared together when nothing was typed. The
    // filter reads the code and SaveData the id, so they must not drift apart.
    code.SetValue(chosen ? chosen->FieldByColumnID(6).AsVariant() : platform::Variant(std::string()));
    columnSets_->FindColumnSet(dbWPLBName)
        ->SetValue(chosen ? chosen->FieldByColumnID(8).AsVariant() : platform::Variant(std::string()));
    columnSets_->FindColumnSet(dbWPLB)->SetValue(chosen ? chosen->FieldByColumnID(1).AsVariant() : platform::Variant(0));
    text = columnSets_->FindColumnSet(col == gcCategoryCode ? dbWPLBCode : dbWPLBName)->DisplayText();
}

void TDeptBudgetFrame::AfterDataChange(platform::TK8GridView& grid, int, int row) {
    grid.SetDataEvent(nullptr);
    // The whole row is redrawn because choosing a code also changes the name, and the other way
    // round. The event is off meanwhile so that these writes do not start another change.
    ShowRow(row - 1);
    grid.SetDataEvent(this);
}

void TDeptBudgetFrame::EditCell(int col, int row) {
    auto& grid = BudgetContentGridView;
    if (!grid.FocusCell(col, row)) return;
    // A cell that may be edited goes into editing with its text selected.
    if (auto* editor = grid.InplaceEditorAt(col, row); editor && !editor->Editing()) editor->BeginEdit(col, row);
}

// ---- row actions --------------------------------------------------------------------------

void TDeptBudgetFrame::AddRow() {
    if (budgetType_ != 2) return;
    NewRow(datas_.Count());
    ShowRows();
    // After the insert the row count is also the grid row of the new last row.
    EditCell(gcCategoryCode, datas_.Count());
}

void TDeptBudgetFrame::InsertRow() {
    if (budgetType_ != 2) return;
    // The new row goes above the current one and takes its index. With the cursor on the header
    // the result is -1, which is clamped to 0.
    const int at = std::clamp(BudgetContentGridView.Row() - 1, 0, datas_.Count());
    NewRow(at);
    ShowRows();
}

void TDeptBudgetFrame::DeleteRow() {
    if (budgetType_ != 2) return;
    const int index = BudgetContentGridView.Row() - 1;
    if (index < 0 || index >= datas_.Count()) return;
    // A row that was never saved has no positive id and is only dropped from the list.
    const int32_t rowID = datas_.GetBudgetItems(index).FieldByColumnID(1).AsInteger();
    // A saved row goes on the server first: a failure leaves it on the screen.
    if (rowID > 0) {
        auto request = platform::NewRequestFor(PurchaseServiceID);
        request.Add<purchase_jobs::TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Delete).RwID = rowID;
        request.Execute();
    }
    datas_.Delete(index);
    if (rowID > 0) TakeSnapshot();
    ShowRows();
}

// ---- saving ------------------------------------------------------------------------------

bool TDeptBudgetFrame::RefuseSave(int row, int col, const std::string& message) {
    // The grid must have the focus before the cell can go into editing. The false returned lets
    // SaveData refuse and leave in one statement.
    if (auto* form = BudgetContentGridView.ParentForm()) platform::SetActiveControl(*form, &BudgetContentGridView);
    EditCell(col, row);
    platform::K8MsgHint(message);
    return false;
}

bool TDeptBudgetFrame::SaveData() {
    const int32_t deptID = SelectedDeptID();
    // A parent department, or no selection, has nothing to save and counts as not saved.
    if (budgetType_ == 0 || deptID == 0) return false;
    if (budgetType_ == 1 && (datas_.IsEmpty() || datas_.GetBudgetItems(0).FieldByColumnID(dbAmount).AsFloat() <= 0))
        return RefuseSave(1, 1, kNeedAmount);
    if (budgetType_ == 2) {
        if (datas_.IsEmpty()) return RefuseSave(1, 1, kNeedAmount);
        for (int i = 0; i < datas_.Count(); ++i) {
            TK8CacheItem& row = datas_.GetBudgetItems(i);
            // Blank rows are passed over here and again when the job is filled, so a spare line at
            // the end does not block saving.
            if (IsBlankBudgetRow(row)) continue;
            // The grid row is i + 1 because of the header, so the cursor lands on the row at
            // fault.
            if (row.FieldByColumnID(dbWPLB).AsInteger() == 0) return RefuseSave(i + 1, gcCategoryCode, kNeedCategory);
            if (row.FieldByColumnID(dbAmount).AsFloat() <= 0) return RefuseSave(i + 1, gcAmount2, kNeedAmount);
        }
    }
    auto& context = GetK8Context();
    const int32_t orgID = context.GetOrgRwID();
    const int64_t ztKind = context.Settings().GetInt("AccountSetKind", 0);
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TDeptBudgetJob>(purchase_jobs::jm_jxc_db_Save);
    job.DeptID = deptID;
    // Copies go out: whatever the service answers, the shown rows stay until it took them.
    for (int i = 0; i < datas_.Count(); ++i) {
        TK8CacheItem& row = datas_.GetBudgetItems(i);
        if (IsBlankBudgetRow(row)) continue;
        auto& sent = BudgetLabel().CreateEmptyCacheItem(job);
        sent.Assign(row);
        // These are set after Assign, which would otherwise overwrite them with the values of the
        // shown row.
        sent.FieldByColumnID(dbDept).SetAsInteger(deptID);
        sent.FieldByColumnID(dbOrg).SetAsInteger(orgID);
        sent.FieldByColumnID(dbBudgetType).SetAsInteger(budgetType_);
        sent.FieldByColumnID(dbZTKind).SetAsInteger(int32_t(ztKind));
    }
    request.Execute();
    datas_.Clear();
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) BudgetLabel().CreateEmptyCacheItem(datas_).Assign(*row);
    if (datas_.IsEmpty()) NewRow(0);
    ShowRows();
    // A non-zero BudgetKind after the call means the budget was not saved. The snapshot is then
    // left as it was, so a difference from it still brings up the question on leaving.
    if (job.BudgetKind != 0) {
        platform::K8MsgHint("预算没有保存。");
        return false;
    }
    TakeSnapshot();
    return true;
}

}  // namespace purchase_client
