// Console views (see views.h).

#include "platform/ledgerops/views.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/billdesign/billshown.h"
#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace platform {

// ---- UI fields

std::string TUIField::DisplayText(const Variant& value) const { return value.IsNull() ? std::string() : value.AsString(); }

ClassRegistry<TUIField>& UIFieldRegistry() {
    // A local static is built on first use, so registrars in other source files can reach the
    // registry during static initialisation in whatever order they run.
    static ClassRegistry<TUIField> registry("UI fields");
    return registry;
}

// Class 0 means that the field has no UI field of its own. This base creator answers so for every
// name, and FillGridFromLogicData then formats values by the column label.
ClassID TUIFieldCreator::ReturnUIFieldClass(const std::string&) const { return 0; }

std::unique_ptr<TUIField> TUIFieldCreator::CreateUIField(const std::string& fieldName) const {
    const ClassID cls = ReturnUIFieldClass(fieldName);
    // The plain TUIField shows the value as text and null as an empty string.
    if (cls == 0) return std::make_unique<TUIField>();
    return UIFieldRegistry().Create(cls);
}

// ---- view data

void TBillViewData::Append(std::span<const TFieldData> list, uint8_t role) {
    // The field name doubles as the caption until CreateFieldsFromLabel finds a better one. Fields
    // are added as they come, without a check for duplicates.
    for (const auto& f : list) Fields.push_back({f.ColumnID, f.FieldName, f.FieldName, role});
}

// The order of these calls becomes the column order: system, necessary, then common fields.
// Captions are still the field names afterwards.
void TBillViewData::CreateDefaultView(const TDefaultViewRecord& view) {
    Fields.clear();
    CreateSystemFields(view.SystemFields);
    CreateNecessaryFields(view.NecessaryFields);
    CreateCommonFields(view.CommonFields);
}

void TBillViewData::CreateFieldsFromLabel(const TQELTableLabel& label) {
    // A field whose column ID is unknown to the label keeps the caption it has.
    for (auto& f : Fields)
        if (const TQELDBColumnLabel* c = label.FindColumnLabel(f.ColumnID)) f.Caption = c->Caption();
}

std::unique_ptr<TUIFieldCreator> TBillViewData::GetFieldCreator() const { return std::make_unique<TUIFieldCreator>(); }

void TRecordSetCache::Rebuild(const TQELTableLabel& label, const TQELRecordSet& rs) {
    // Replaces the rows, so references obtained earlier from Row must not be used after this.
    rows_.Clear();
    label.LoadCacheItems(rs, rows_);
}

// The index is zero-based, one less than the row number shown in the grid. An index outside the
// list throws.
TK8CacheItem& TRecordSetCache::Row(int index) const {
    if (index < 0 || index >= rows_.Count()) throw EQELException(fmt::format("List index out of bounds ({})", index));
    return rows_.ItemAs<TK8CacheItem>(index);
}

namespace {

// The table whose columns are the view's fields (each by its column ID and
// name), for a list without rows to read it from; nullptr when none is.
const TQELDBTableLabel* ListTableOfFields(const std::vector<TViewField>& fields) {
    // Needed because all_of is true for an empty list, so the first registered table would
    // otherwise match.
    if (fields.empty()) return nullptr;
    for (const TQELTableDef& def : RegisteredTables()) {
        // A table matches when each field has a column with both its ID and its name. Extra
        // columns in the table do not matter, and the first match wins.
        const bool all = std::all_of(fields.begin(), fields.end(), [&](const TViewField& f) {
            return std::any_of(def.Columns.begin(), def.Columns.end(), [&](const TQELColumnLabelData& c) {
                return c.ColumnID == f.ColumnID && c.Name && SameText(c.Name, f.FieldName);
            });
        });
        if (all) return TableLabelOfID(def.Table->TableID);
    }
    return nullptr;
}

}  // namespace

// Lays the view's fields out as columns from 1 and the cache's rows as grid rows from 1, with
// captions in row 0 and row numbers in column 0. Missing view data or a missing cache counts as
// empty. Returns the number of data rows.
int FillGridFromLogicData(TK8GridView& grid, const TLogicData& data) {
    grid.BeginUpdate();
    grid.ClearCells();
    const auto fields = data.ViewData ? data.ViewData->Fields : std::vector<TViewField>{};
    const int rows = data.Cache ? data.Cache->Count() : 0;
    grid.SetColCount(int(fields.size()) + 1);
    // At least one row is kept below the fixed header. With 5 fields and no rows the grid gets 6
    // columns and 2 rows; the spare row has no number in column 0, which is how the selection
    // helpers tell it from data.
    grid.SetRowCount(std::max(rows, 1) + 1);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    auto creator = data.ViewData ? data.ViewData->GetFieldCreator() : std::make_unique<TUIFieldCreator>();
    // The table's column of each field, read from the rows (none without rows).
    std::vector<const TQELDBColumnLabel*> labels(fields.size(), nullptr);
    // With rows, the first one's table label serves for the whole list. Without rows, the table is
    // worked out from the fields, so that captions and visibility come out the same for an empty
    // list.
    const TQELDBTableLabel* tableOfRows = rows > 0 ? &data.Cache->Row(0).TableLabel() : ListTableOfFields(fields);
    if (tableOfRows) {
        const TQELDBTableLabel& table = *tableOfRows;
        for (size_t c = 0; c < fields.size(); ++c) {
            // The column ID is tried first. If its name disagrees with the field, a column found
            // by name takes precedence; if there is none, the match by ID stays.
            labels[c] = table.FindColumnLabel(fields[c].ColumnID);
            if (!labels[c] || !SameText(labels[c]->Name(), fields[c].FieldName))
                if (const TQELDBColumnLabel* byName = table.FindColumnLabelByName(fields[c].FieldName)) labels[c] = byName;
        }
    }
    // Collected in a loop of its own because ListColumnShown judges a column against the complete
    // set of shown ones.
    std::vector<const TQELDBColumnLabel*> shown;
    for (size_t c = 0; c < fields.size(); ++c)
        if (labels[c] && IsShownRole(fields[c].Role)) shown.push_back(labels[c]);
    for (size_t c = 0; c < fields.size(); ++c) {
        const int col = int(c) + 1;
        const TQELDBColumnLabel* label = labels[c];
        // A field the module shows through a UI field of its own keeps it;
        // the others read as the list rule says.
        const bool plain = creator->ReturnUIFieldClass(fields[c].FieldName) == 0;
        std::string caption = fields[c].Caption;
        bool visible = IsShownRole(fields[c].Role);
        if (label && plain && visible) {
            visible = ListColumnShown(*label, shown);
            // Only a caption still equal to the label's own is replaced, so one set differently in
            // the view survives.
            if (caption == label->Caption()) caption = ListColumnCaption(*label);
        }
        grid.Columns(col).Caption = caption;
        grid.Columns(col).Visible = visible;
        grid.Columns(col).ReadOnly = true;
        grid.Cell(col, 0).Text = caption;
        // Created once per column and used for all its rows.
        const auto ui = creator->CreateUIField(fields[c].FieldName);
        for (int r = 0; r < rows; ++r) {
            TK8CacheItem& row = data.Cache->Row(r);
            // Looks for the column by ID and then by name, as the label lookup does. A row lacking
            // both gives a null value instead of an error.
            const int i = row.IndexOfColumnID(fields[c].ColumnID) >= 0 ? row.IndexOfColumnID(fields[c].ColumnID)
                                                                       : row.IndexOfName(fields[c].FieldName);
            const Variant v = i >= 0 ? row.GetValue(i) : Variant();
            TGridCell& cell = grid.Cell(col, r + 1);
            cell.Text = label && plain ? ListValueText(*label, v) : ui->DisplayText(v);
            // The cell keeps the raw value next to its text.
            cell.Value = v;
            // Numbers are right-aligned only when the column has decimals: a currency column with
            // 2 decimals is, one with 0 is not.
            if (label && plain && (label->DataType() == dtFloat || label->DataType() == dtCurrency) &&
                label->Decimals() > 0)
                cell.Alignment = int8_t(taRightJustify);
        }
    }
    // These numbers are more than decoration: SelectedDataRows and CurrentDataRow treat a row with
    // an empty first cell as no data row.
    for (int r = 0; r < rows; ++r) grid.Cell(0, r + 1).Text = std::to_string(r + 1);
    grid.EndUpdate();
    return rows;
}

// ---- browsers

std::vector<std::string> SelectedDataRows(const TK8GridView& grid) {
    // The set removes duplicates from overlapping ranges and sorts the result. With one fixed row,
    // ranges 2 to 3 and 3 to 4 yield "2", "3" and "4".
    std::set<int> rows;
    for (const auto& r : grid.Selection())
        for (int row = std::max(r.Top, grid.FixedRows()); row <= r.Bottom && row < grid.RowCount(); ++row)
            if (!grid.Cell(0, row).Text.empty()) rows.insert(row);
    std::vector<std::string> out;
    for (int row : rows) out.push_back(std::to_string(row - grid.FixedRows() + 1));
    return out;
}

namespace {

// Gives the focused row as a number from 1, or 0 when the focus is in the header, outside the grid
// or on the empty spare row. Callers therefore test for a result above 0.
int CurrentDataRow(const TK8GridView& grid) {
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.RowCount() || grid.Cell(0, row).Text.empty()) return 0;
    return row - grid.FixedRows() + 1;
}

void SelectGridRows(TK8GridView& grid, int first, int last) {
    // Turns data row numbers into grid rows; with one fixed row the base is 0 and both are equal.
    // The focus column is at least 1, to stay out of the row number column.
    const int base = grid.FixedRows() - 1;
    grid.FocusCell(std::max(1, grid.Col()), first + base);
    grid.SetSelection({1, first + base, grid.ColCount() - 1, last + base});
}

}  // namespace

TBrowserFrame::TBrowserFrame() {
    grView.SetAlign(alClient);
    grView.Options |= goRowSelect;
}

// An object that is no TLogic leaves Logic null, and Build then shows an empty grid.
void TBrowserFrame::CreateNotify(TQELBase* object, int) { Logic = dynamic_cast<TLogic*>(object); }

void TBrowserFrame::Build() {
    TLogicData data;
    // If the logic answers false, whatever it had put into data is discarded.
    if (!Logic || !Logic->GetLogicData(data)) data = {};
    FillGridFromLogicData(grView, data);
}

std::vector<std::string> TBrowserFrame::SelectedRows() const { return SelectedDataRows(grView); }
int TBrowserFrame::CurrentRow() const { return CurrentDataRow(grView); }

void TBrowserFrame::SelectRows(int first, int last) {
    SelectGridRows(grView, first, last);
    TSelectRowsAtom atom;
    // Read back from the grid, so the notification carries the rows actually selected and not just
    // the requested range.
    atom.Rows = SelectedRows();
    DoFilterObject(atom, 1);
}

TCAVBrowserFrame::TCAVBrowserFrame() {
    // Both grids select whole rows and allow several separate ranges, which is why the selection
    // is passed around as a list of row numbers.
    grTop.Options |= goRowSelect | goMultiRange;
    grBottom.Options |= goRowSelect | goMultiRange;
}

void TCAVBrowserFrame::CreateNotify(TQELBase* object, int) { Logic = dynamic_cast<TLogic*>(object); }

void TCAVBrowserFrame::Build() {
    TLogicData top, bottom;
    // The two lists are fetched independently, so one half can be filled while the other stays
    // empty.
    if (!Logic || !Logic->GetTopLogicData(top)) top = {};
    if (!Logic || !Logic->GetBottomLogicData(bottom)) bottom = {};
    FillGridFromLogicData(grTop, top);
    FillGridFromLogicData(grBottom, bottom);
    lbTop.SetCaption(Data.TopCaption);
    lbBottom.SetCaption(Data.BottomCaption);
}

void TCAVBrowserFrame::SetCaptions(const TCAVBrowserData& data) {
    // Kept as well as shown, because Build sets the labels from Data again.
    Data = data;
    lbTop.SetCaption(data.TopCaption);
    lbBottom.SetCaption(data.BottomCaption);
}

// Reads the grid last made active through Focus or SelectRows.
int TCAVBrowserFrame::FocusRow() const { return CurrentDataRow(side_ == 1 ? grBottom : grTop); }

void TCAVBrowserFrame::Focus(int side, int row) {
    // Only 1 means the bottom grid; any other value counts as the top one.
    side_ = side == 1 ? 1 : 0;
    TK8GridView& grid = side_ == 1 ? grBottom : grTop;
    // A row outside the grid still switches the side but leaves the focused cell alone. With one
    // fixed row and a RowCount of 4, row 3 is accepted and row 4 is not.
    if (row > 0 && row + grid.FixedRows() - 1 < grid.RowCount()) grid.FocusCell(std::max(1, grid.Col()), row + grid.FixedRows() - 1);
}

std::vector<std::string> TCAVBrowserFrame::SelectedRowsTop() const { return SelectedDataRows(grTop); }
std::vector<std::string> TCAVBrowserFrame::SelectedRowsBottom() const { return SelectedDataRows(grBottom); }

void TCAVBrowserFrame::SelectRows(int side, int first, int last) {
    // Set before the notification is built, since both the grid chosen and the Side reported
    // depend on it.
    side_ = side == 1 ? 1 : 0;
    SelectGridRows(side_ == 1 ? grBottom : grTop, first, last);
    TSelectRowsAtom atom;
    atom.Side = side_;
    atom.Rows = side_ == 1 ? SelectedRowsBottom() : SelectedRowsTop();
    DoFilterObject(atom, 1);
}

// ---- view managers

TViewManager::~TViewManager() { UnregisterObjFilter(); }

void TViewManager::CreateViewActionData(TCommandDataList& list) {
    // Appends to the list, so entries put there by the caller remain.
    list.push_back({0, 1, "选择列", CR_CommandData_Common_SelectColumn});
    list.push_back({0, 1, "固定列", CR_CommandData_Common_FixCell});
    list.push_back({0, 1, "取消固定列", CR_CommandData_Common_CancelFixCell});
    list.push_back({0, 1, "预览", CR_CommandData_Common_Preview});
    list.push_back({0, 1, "打印", CR_CommandData_Common_Print});
    list.push_back({0, 1, "导出", CR_CommandData_Common_Export});
}

void TViewManager::BroadcastActions() {
    TCommandDataList list;
    CreateViewActionData(list);
    TViewActionAtom atom;
    // Only actions with a level other than 0 are announced. The notification goes out with code 5,
    // while row selections use 1.
    for (const auto& c : list)
        if (c.Level != 0) atom.ActionIDs.push_back(c.ActionID);
    DoFilterObject(atom, 5);
}

// ---- fixed columns and column selection

void FixColumn(TK8GridView& grid) { grid.FrozenCol = std::clamp(grid.Col() + 1, 0, grid.ColCount()); }

// The column is clamped to the grid: with 6 columns, -1 becomes 0 and 9 becomes 6.
void CancelFixColumn(TK8GridView& grid, int column) { grid.FrozenCol = std::clamp(column, 0, grid.ColCount()); }

// Returns false, with fields untouched, when nothing is stored or the stored list is empty, so the
// caller's default columns stay in force.
bool LoadColumnSelection(int infoType, const std::string& key, std::vector<TViewField>& fields) {
    auto item = CurrentUIContext().GetAppOptInfoProvider().FindItem(infoType, key);
    if (!item || !item->HasObject()) return false;
    TColumnSelection saved;
    item->LoadObject(saved);
    if (saved.Data.Fields.empty()) return false;
    fields = saved.Data.Fields;
    return true;
}

void SaveColumnSelection(int infoType, const std::string& key, const std::vector<TViewField>& fields) {
    auto& store = CurrentUIContext().GetAppOptInfoProvider();
    // The entry is shared by type and key, so saving again overwrites the earlier selection.
    auto item = store.GetOrCreateItem(infoType, key);
    TColumnSelection sel;
    sel.Data.Fields = fields;
    item.SetObject(sel);
    item.Description = "列选择";
    store.SaveItem(item);
}

TColumnChooserFrame::TColumnChooserFrame() {
    acOK.OnExecute = [this](TComponent&) {
        // Without a selection object there is nothing to write to, and the dialog stays open.
        if (!Selection) return;
        std::vector<TViewField> chosen, rest;
        for (int i = 0; i < int(lbColumns.Items.size()); ++i) {
            // Takes a copy of the field that CreateNotify attached to the list item. The type must
            // match exactly, or any_cast throws.
            TViewField f = std::any_cast<TViewField>(lbColumns.Items[size_t(i)].Object);
            if (lbColumns.Checked(i)) {
                // A newly ticked field had lost its former role when it was hidden, so it comes
                // back as a common field. Fields that were already shown keep their role.
                if (f.Role == vfHidden) f.Role = vfCommon;
                chosen.push_back(std::move(f));
            } else {
                f.Role = vfHidden;
                rest.push_back(std::move(f));
            }
        }
        // Checked before Selection is touched, so the dialog stays open with the caller's list
        // unchanged.
        if (chosen.empty()) {
            K8MsgHint("请至少选择一列。");
            return;
        }
        // The result is system fields, then ticked ones, then unticked ones, each group in list
        // order. With system field RwID, A and C ticked and B unticked, it reads RwID, A, C, B.
        Selection->Data.Fields = Hidden;
        for (auto& f : chosen) Selection->Data.Fields.push_back(std::move(f));
        for (auto& f : rest) Selection->Data.Fields.push_back(std::move(f));
        SetModalResult(mrOk);
    };
    acCancel.OnExecute = [this](TComponent&) { SetModalResult(mrCancel); };
}

void TColumnChooserFrame::CreateNotify(TQELBase* object, int) {
    Selection = dynamic_cast<TColumnSelection*>(object);
    lbColumns.Clear();
    Hidden.clear();
    if (!Selection) return;
    // System fields of the view (row ID and the like) are never offered;
    // fields a user unticked earlier are offered unticked.
    for (const auto& f : Selection->Data.Fields) {
        if (f.Role == vfSystem) {
            // Set aside here and put back in front by the OK handler; dropping them would lose
            // them from the view.
            Hidden.push_back(f);
            continue;
        }
        const int i = lbColumns.AddItem(f.Caption, f);
        lbColumns.SetChecked(i, IsShownRole(f.Role));
    }
}

bool ChooseColumns(TBillViewData& view, TK8GridView* grid, int infoType, const std::string& key,
                   TQELFilterParticipant* owner) {
    // The dialog works on this copy, so cancelling leaves the view and the stored selection as
    // they were.
    TColumnSelection sel;
    sel.Data.Fields = view.Fields;
    if (GetFrameMgr().ShowModalFrame(owner, cls_ColumnChooserFrame, &sel, -1) != mrOk) return false;
    view.Fields = sel.Data.Fields;
    SaveColumnSelection(infoType, key, view.Fields);
    if (grid) {
        // The grid keeps its rows; the columns follow the new order and shown flags.
        TK8GridView copy;
        // The new layout is put together in a second grid, because moving columns in place would
        // overwrite some that have yet to be read.
        copy.SetColCount(grid->ColCount());
        copy.SetRowCount(grid->RowCount());
        std::vector<std::string> names;
        for (int c = 1; c < grid->ColCount(); ++c) names.push_back(grid->Cell(c, 0).Text);
        for (size_t k = 0; k < view.Fields.size(); ++k) {
            const int to = int(k) + 1;
            if (to >= grid->ColCount()) break;
            // Columns are found by the caption in row 0. With captions A, B, C and the new order
            // A, C, B, the second field is found at position 2, so grid column 3 is copied to
            // column 2.
            auto it = std::find(names.begin(), names.end(), view.Fields[k].Caption);
            if (it == names.end()) continue;
            const int from = int(it - names.begin()) + 1;
            for (int r = 0; r < grid->RowCount(); ++r) copy.Cell(to, r) = grid->Cell(from, r);
            copy.Columns(to) = grid->Columns(from);
            copy.Columns(to).Visible = IsShownRole(view.Fields[k].Role);
        }
        // Starts at 1, so the row numbers in column 0 stay untouched.
        for (int c = 1; c < grid->ColCount(); ++c) {
            for (int r = 0; r < grid->RowCount(); ++r) grid->Cell(c, r) = copy.Cell(c, r);
            grid->Columns(c) = copy.Columns(c);
        }
    }
    return true;
}

// ---- grouping and ageing intervals

const TAccountingItemData CRG_ZlAnalyze_KH{"客户", "KHCode", "KHName", 2};
// The last value is the DisplayKind that Columns reads. With 1, this item yields a single column
// captioned 部门, taken from DeptName.
const TAccountingItemData CRG_ZlAnalyze_Dept{"部门", "DeptCode", "DeptName", 1};
const TAccountingItemData CRG_ZlAnalyze_Man{"业务员", "ManCode", "ManName", 1};
const TAccountingItemData CRG_ZlAnalyze_Currency{"币种", "CurrencyCode", "CurrencyName", 1};
const TAccountingItemData CRG_ZlAnalyze_GYS{"供应商", "GysCode", "GysName", 2};

// Gives caption and field pairs for the chosen display kind: 0 shows the code, 2 shows code and
// name, anything else the name. The customer item with kind 2 yields 客户代码 from KHCode and 客户名称
// from KHName.
std::vector<std::pair<std::string, std::string>> TAccountingItem::Columns() const {
    switch (Data.DisplayKind) {
        case 0: return {{Data.Caption, Data.CodeField}};
        case 2: return {{Data.Caption + "代码", Data.CodeField}, {Data.Caption + "名称", Data.NameField}};
        default: return {{Data.Caption, Data.NameField}};
    }
}

TGroupingFrame::TGroupingFrame() {
    // The order matters: the position of an entry is stored directly as the DisplayKind that
    // TAccountingItem::Columns reads.
    rgDisplay.Items = {"代码", "名称", "代码和名称"};
    acAdd.OnExecute = [this](TComponent&) {
        const int i = lbAvailable.ItemIndex();
        if (i < 0 || i >= work_.Available.Count()) return;
        // Extract takes the item out of one list and Add gives it to the other, so it is in only
        // one of them. It lands at the end, which is the position selected below.
        work_.Selected.Add(work_.Available.Extract(i));
        ShowLists();
        lbSelected.SetItemIndex(work_.Selected.Count() - 1);
    };
    acRemove.OnExecute = [this](TComponent&) {
        const int i = lbSelected.ItemIndex();
        if (i < 0 || i >= work_.Selected.Count()) return;
        work_.Available.Add(work_.Selected.Extract(i));
        ShowLists();
    };
    lbSelected.OnClick = [this](TComponent&) {
        const int i = lbSelected.ItemIndex();
        if (i >= 0 && i < work_.Selected.Count()) rgDisplay.SetItemIndex(work_.Selected.Items(i).Data.DisplayKind);
    };
    rgDisplay.OnClick = [this](TComponent&) {
        const int i = lbSelected.ItemIndex();
        // An ItemIndex below 0 means that no display choice is set, and the item then keeps its
        // kind.
        if (i >= 0 && i < work_.Selected.Count() && rgDisplay.ItemIndex() >= 0)
            work_.Selected.Items(i).Data.DisplayKind = rgDisplay.ItemIndex();
    };
    acOK.OnExecute = [this](TComponent&) {
        if (work_.Selected.Count() == 0) {
            K8MsgHint("请至少选择一个分组项目。");
            return;
        }
        // Only here do the edits reach the caller's object; both lists are copied, as an item may
        // have moved between them. Cancel skips this.
        if (pairing_) {
            pairing_->Available.AssignSelfAndSub(work_.Available);
            pairing_->Selected.AssignSelfAndSub(work_.Selected);
        }
        SetModalResult(mrOk);
    };
    acCancel.OnExecute = [this](TComponent&) { SetModalResult(mrCancel); };
}

void TGroupingFrame::CreateNotify(TQELBase* object, int) {
    pairing_ = dynamic_cast<TAccountingPairing*>(object);
    if (pairing_) {
        // Fills private working lists, so that adding, removing and changing the display kind do
        // not touch the caller's pairing.
        work_.Available.AssignSelfAndSub(pairing_->Available);
        work_.Selected.AssignSelfAndSub(pairing_->Selected);
    }
    ShowLists();
}

// Refills both list boxes in the order of the working lists. The handlers use a list box index
// directly as an item index, so the two must be kept in step after each move.
void TGroupingFrame::ShowLists() {
    lbAvailable.Clear();
    lbSelected.Clear();
    for (int i = 0; i < work_.Available.Count(); ++i) lbAvailable.AddItem(work_.Available.Items(i).Data.Caption);
    for (int i = 0; i < work_.Selected.Count(); ++i) lbSelected.AddItem(work_.Selected.Items(i).Data.Caption);
}

namespace {

constexpr TQELTableLabelData kZlInterval = {"JC_ZlInterval", "账龄区间", tbl_ZlInterval, 0, 0, 0x11220121, 0, tkCode, 4, 0};
constexpr TQELColumnLabelData kZlIntervalColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, ziRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, ziName, 60, 0, 0, dtString, 0x12, {}},
    {"TimeUnit", "时间单位", "0", "", 0, 0, 0, ziTimeUnit, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableLabelData kZlIntervalDetail = {"JC_ZlIntervalDetail", "账龄区间明细", tbl_ZlIntervalDetail, 0, 0,
                                                  0x11220123, 0, tkOther, 4, 0};
// MstrID links a detail row to its interval definition. StartValue and EndValue are counted in the
// TimeUnit of that definition.
constexpr TQELColumnLabelData kZlIntervalDetailColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, zidRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "区间ID", "", "", tbl_ZlInterval, 1, 0, zidMstrID, 0, 0, 0, dtInteger, 0x13, {}},
    {"StartValue", "起", "0", "", 0, 0, 0, zidStartValue, 0, 0, 0, dtInteger, 0x10, {}},
    {"EndValue", "止", "0", "", 0, 0, 0, zidEndValue, 0, 0, 0, dtInteger, 0x10, {}},
    {"ViewOrder", "顺序", "0", "", 0, 0, 0, zidOrder, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableDef kIntervalTables[] = {{&kZlInterval, kZlIntervalColumns},
                                            {&kZlIntervalDetail, kZlIntervalDetailColumns}};
// Registered during static initialisation; LoadZlInterval finds both labels by table ID and
// depends on it.
const TTableCatalogueRegistrar kIntervalCatalogue(kIntervalTables, 1, 0);

}  // namespace

// Expects the detail rows as children of the definition, as LoadZlInterval returns them, and
// writes one text per row in their order. Earlier content of the list is discarded.
void GetZlIntervalDescribe(TQELCacheItem& definition, std::vector<std::string>& list) {
    list.clear();
    static const char* const units[] = {"天", "月", "年"};
    const int unit = definition.FieldByColumnID(ziTimeUnit).AsInteger();
    // A unit outside 0 to 2 is read as days.
    const char* u = unit >= 0 && unit <= 2 ? units[unit] : units[0];
    for (int i = 0; i < definition.Count(); ++i) {
        auto* row = dynamic_cast<TQELCacheItem*>(definition.Items(i));
        if (!row) continue;
        const int from = row->FieldByColumnID(zidStartValue).AsInteger();
        const int to = row->FieldByColumnID(zidEndValue).AsInteger();
        // An end that is not positive or lies below the start marks an open interval. In days, 0
        // and 30 give "0-30天", while 91 and 0 give "91天以上".
        list.push_back(to <= 0 || to < from ? fmt::format("{}{}以上", from, u) : fmt::format("{}-{}{}", from, to, u));
    }
}

std::unique_ptr<TK8CacheItem> LoadZlInterval(TSqlDatabase& db, int32_t id) {
    const auto& head = TableLabelByID(tbl_ZlInterval);
    const auto& detail = TableLabelByID(tbl_ZlIntervalDetail);
    TQELCollection heads;
    head.LoadCacheItems(*db.Query(BuildSelectAllSql(head, "A", "A.RwID = ?"), {id}), heads);
    if (heads.Count() == 0) return nullptr;
    // Taken out of heads so that the definition outlives that local collection and passes to the
    // caller.
    auto def = std::unique_ptr<TK8CacheItem>(static_cast<TK8CacheItem*>(heads.Extract(0).release()));
    // Loads the details straight into the definition as its children. The sorting decides the
    // order in which GetZlIntervalDescribe lists them, with StartValue settling equal ViewOrder
    // values.
    detail.LoadCacheItems(*db.Query(BuildSelectAllSql(detail, "A", "A.MstrID = ?") + " order by A.ViewOrder, A.StartValue",
                                    {id}),
                          *def);
    return def;
}

// Frames are requested by class ID, as ChooseColumns does with cls_ColumnChooserFrame, so a new
// frame class has to be added here.
K8_REGISTER_FRAMES(TBrowserFrame, TCAVBrowserFrame, TColumnChooserFrame, TGroupingFrame);
K8_REGISTER_CLASSES(TSelectRowsAtom, TBaseDataCursorParameter, TBaseDataCursor, TViewActionAtom, TColumnSelection,
                    TAccountingItem, TAccountingPairing, TBillViewData);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TFieldData, TViewField, TColumnSelectionData, TAccountingItemData);

}  // namespace platform
