/*
 * Maintains the definitions of batch operations, one per personnel bill table, each with a list of
 * columns to show and a list of columns to change. The person edits working copies: fields_ holds
 * the usable columns of the table, display_ and modify_ the two chosen lists, and thing_ receives
 * them when SaveBatchThings runs. A list edit made while browsing turns status_ to changing, and
 * adding keeps its own status until it is saved or cancelled. RefreshData rebuilds the screen from
 * the option store and returns to browsing, so saving, cancelling, deleting and switching
 * definitions all end there.
 */
#include "K8_Frame_HrBatchSet.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/data/tabledesc.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

namespace {

constexpr const char* kAskSave = "数据已经变动,是否保存?";
constexpr int16_t kRelatedColumns[] = {33, 47, 83, 109, 110, 111, 116, 142};
constexpr const char* kRelatedTables = "Hr_EmpWorkExperience,Hr_EmpManoeuvre";

void AppendCopy(TFieldCollection& to, const TFieldItem& field) { to.Add<TFieldItem>().Assign(field); }

// The target is emptied before the copy, so the two arguments must be different collections.
void CopyAll(TFieldCollection& to, const TFieldCollection& from) {
    to.Clear();
    for (int i = 0; i < from.Count(); ++i) AppendCopy(to, from.GetField(i));
}

// The selected rows of a source list: the marked ones, else the focused one.
std::vector<int> SelectedRows(const platform::TListView& list) {
    // Rows come out in ascending order and at most once, even when a row is both marked and
    // focused. Callers use them as indexes into fields_.
    std::vector<int> rows;
    for (int i = 0; i < int(list.Items.size()); ++i)
        if (list.Items[i].Selected || i == list.ItemIndex()) rows.push_back(i);
    return rows;
}

}  // namespace

// The collection is emptied first, so an unknown table leaves it empty instead of keeping the
// columns of the former one.
void HrFetchFieldCollection(uint32_t tableID, TFieldCollection& fields) {
    fields.Clear();
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    if (!label) return;
    for (const auto& c : label->GetColumns()) {
        if (c.HasFlag(platform::cfKey)) continue;
        const bool shownByGroup = c.HasFlag(platform::cfReferenced);
        // A column that refers to another table is dropped when it lacks the cfReferenced flag;
        // its group is then represented by the flagged column, which carries the readable value.
        if (c.RefTableID() != 0 && c.RefColumnID() != 0 && !shownByGroup) continue;
        auto& item = fields.Add<TFieldItem>();
        auto& d = item.Data;
        d.Name = c.Name();
        d.Caption = c.Caption();
        d.ColumnID = c.ColumnID();
        d.DataType = uint8_t(c.DataType());
        d.LinkGroup = c.LinkGroup();
        d.TableID = int32_t(label->TableID());
        d.TableName = label->TableName();
        d.RefTableID = int32_t(c.RefTableID());
        d.RefColumnID = c.RefColumnID();
        d.DictKind = c.RefDictKind();
        d.CanEdit = true;
        // The column stands for itself by default; the search below replaces this for a looked-up
        // column. The first integer or identifier column of the same link group in column order
        // wins, and the defaults stay when there is none.
        d.DispColumnID = c.ColumnID();
        d.DispColumnName = c.Name();
        if (shownByGroup) {
            for (const auto& other : label->GetColumns()) {
                if (other.LinkGroup() != c.LinkGroup() ||
                    (other.DataType() != platform::dtInteger && other.DataType() != platform::dtGuidText))
                    continue;
                d.DispColumnID = other.ColumnID();
                d.DispColumnName = other.Name();
                if (other.RefColumnID() == 87) d.CanEdit = false;
                break;
            }
        }
        // The mark is tied to the employee base table, because the same column numbers in another
        // table mean other columns.
        if (label->TableID() == hj::tbl_Hr_EmpBaseInfo &&
            std::find(std::begin(kRelatedColumns), std::end(kRelatedColumns), c.ColumnID()) != std::end(kRelatedColumns)) {
            d.RelatedUpdate = true;
            d.RelatedTables = kRelatedTables;
        }
    }
}

TK8FrmHrBatchSet::TK8FrmHrBatchSet() {
    cbBatch.Style = platform::csDropDownList;
    cbTable.Style = platform::csDropDownList;
    for (platform::TListView* lv : {&lvDispSource, &lvModSource}) {
        lv->Columns = {{"字段列表", 160}};
        lv->MultiSelect = true;
    }
    // The combo already shows the new index when this runs; the index is passed on so that the
    // Choose methods can also be called directly.
    cbBatch.OnChange = [this](platform::TComponent&) { ChooseDefinition(cbBatch.ItemIndex()); };
    cbTable.OnChange = [this](platform::TComponent&) { ChooseTable(cbTable.ItemIndex()); };
    auto on = [](platform::TAction& a, std::function<void()> fn) {
        a.OnExecute = [fn = std::move(fn)](platform::TComponent&) { fn(); };
    };
    on(AddAction, [this] { DoAdd(); });
    on(ModifyAction, [this] { DoModify(); });
    on(CancelAction, [this] { DoCancel(); });
    on(DeleteAction, [this] { DoDelete(); });
    on(SaveAction, [this] {
        // While browsing there is nothing to save, so the action does nothing and shows no
        // message.
        if (status_ != bsBrowse) SaveBatchThings();
    });
    on(ExitAction, [this] { DoExit(); });
    on(DispAdd, [this] { AddToDisplay(false); });
    on(DispAddAll, [this] { AddToDisplay(true); });
    on(DispRemove, [this] { RemoveFrom(true, false); });
    on(DispClear, [this] { RemoveFrom(true, true); });
    on(DispUp, [this] { MoveEntry(true, -1); });
    on(DispDown, [this] { MoveEntry(true, 1); });
    on(DispToModify, [this] { DisplayToModify(); });
    on(ModAdd, [this] { AddToModify(false); });
    on(ModAddAll, [this] { AddToModify(true); });
    on(ModRemove, [this] { RemoveFrom(false, false); });
    on(ModClear, [this] { RemoveFrom(false, true); });
    on(ModUp, [this] { MoveEntry(false, -1); });
    on(ModDown, [this] { MoveEntry(false, 1); });
    on(ModToDisplay, [this] { ModifyToDisplay(); });
    lvDispSource.OnDblClick = [this](platform::TComponent&) { AddToDisplay(false); };
    lvModSource.OnDblClick = [this](platform::TComponent&) { AddToModify(false); };
    lbDisplay.OnDblClick = [this](platform::TComponent&) { RemoveFrom(true, false); };
    lbModify.OnDblClick = [this](platform::TComponent&) { RemoveFrom(false, false); };
}

TK8FrmHrBatchSet::~TK8FrmHrBatchSet() = default;

uint32_t TK8FrmHrBatchSet::GetDefaultSvcID() const { return hj::HrServiceID; }

void TK8FrmHrBatchSet::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("批量功能维护");
    // The context must be set before RefreshData, which loads the chosen definition through
    // thing_.
    thing_.SetContext(&GetK8Context());
    RefreshData();
}

// The name field and the list of definitions take turns: a new definition needs a name typed, an
// existing one is picked.
void TK8FrmHrBatchSet::ShowNameBox(bool adding) {
    edName.SetVisible(adding);
    lbName.SetVisible(adding);
    cbBatch.SetVisible(!adding);
    lbBatch.SetVisible(!adding);
}

void TK8FrmHrBatchSet::RefreshData() {
    // 1. the stored definitions in their order, the selection kept where it can be
    const std::string selected = cbBatch.ItemIndex() >= 0 ? cbBatch.Text() : std::string();
    // The order number and caption live in the store items, so the nodes are collected first and
    // sorted with SortList; the stable sort keeps store order for equal entries.
    std::vector<TBatchThingNodeData> nodes;
    for (const auto& item : GetK8Context().GetAppOptInfoProvider().ItemsOfType(BatchThingInfoType))
        nodes.push_back({item.Key, item.Caption, BatchThingInfoType, int32_t(item.IntValue)});
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return SortList(a, b) < 0; });
    cbBatch.Clear();
    for (const auto& n : nodes) cbBatch.AddItem(n.Caption, n.Name);
    // A caption that is no longer in the list gives -1, and max(-1, 0) selects the first
    // definition instead.
    if (cbBatch.Count() > 0) cbBatch.SetItemIndex(std::max(cbBatch.IndexOf(selected), 0));
    // 2. the personnel bill tables
    cbTable.Clear();
    for (const auto* label : platform::TableLabelsOfService(hj::HrServiceID))
        if (label->Kind() == platform::tkBill) cbTable.AddItem(label->Caption(), uint32_t(label->TableID()));
    // 3. browsing
    status_ = bsBrowse;
    changed_ = false;
    // The table belongs to the definition as its key, so it can be chosen while adding and at no
    // other time.
    cbTable.SetEnabled(false);
    ShowNameBox(false);
    tableIndex_ = -1;
    thing_.Init();
    fields_.Clear();
    display_.Clear();
    modify_.Clear();
    // 4. the chosen definition
    if (cbBatch.ItemIndex() >= 0) {
        // The combo shows the caption but carries the key as its object, and LoadAs needs the key.
        thing_.LoadAs(std::any_cast<std::string>(cbBatch.SelectedObject()), BatchThingInfoType);
        CopyAll(display_, thing_.DisplayFields);
        CopyAll(modify_, thing_.ModifyFields);
        // The table combo follows the loaded definition; if its table is not among the bill
        // tables, tableIndex_ stays -1.
        for (int i = 0; i < cbTable.Count(); ++i)
            if (std::any_cast<uint32_t>(cbTable.Items(i).Object) == uint32_t(thing_.Table.TableID)) {
                cbTable.SetItemIndex(i);
                tableIndex_ = i;
            }
        HrFetchFieldCollection(uint32_t(thing_.Table.TableID), fields_);
    }
    ShowSources();
    ShowTarget(true);
    ShowTarget(false);
}

void TK8FrmHrBatchSet::ShowSources() {
    for (platform::TListView* lv : {&lvDispSource, &lvModSource}) {
        lv->Clear();
        // Row i of both source lists is entry i of fields_. The add methods rely on this, so the
        // lists must not be sorted or filtered on their own.
        for (int i = 0; i < fields_.Count(); ++i) lv->AddItem(fields_.GetField(i).Data.Caption, {}, i);
    }
}

void TK8FrmHrBatchSet::ShowTarget(bool display) {
    platform::TListBox& lb = display ? lbDisplay : lbModify;
    const TFieldCollection& list = display ? display_ : modify_;
    const int keep = lb.ItemIndex();
    lb.Clear();
    for (int i = 0; i < list.Count(); ++i) lb.AddItem(list.GetField(i).Data.Caption);
    // The selection stays on the same row and is held inside the list. With row 4 of five entries
    // removed, min(4, 3) selects row 3, so repeated removal needs no new click.
    if (!lb.Items.empty()) lb.SetItemIndex(std::min(std::max(keep, 0), int(lb.Items.size()) - 1));
}

void TK8FrmHrBatchSet::ListChanged() {
    // An edit made while browsing starts a change without the Modify action; bsAdd is left alone,
    // since saving must still create a new definition.
    if (status_ == bsBrowse) status_ = bsModify;
    changed_ = true;
}

// Both chosen lists are emptied, because their entries are columns of the table chosen before.
void TK8FrmHrBatchSet::LoadFields(uint32_t tableID) {
    HrFetchFieldCollection(tableID, fields_);
    display_.Clear();
    modify_.Clear();
    ShowSources();
    ShowTarget(true);
    ShowTarget(false);
}

bool TK8FrmHrBatchSet::AskSave() {
    if (!platform::K8MsgAsk(kAskSave)) return true;
    return SaveBatchThings();
}

void TK8FrmHrBatchSet::ChooseDefinition(int index) {
    if (index < 0 || index >= cbBatch.Count()) return;
    // Answering yes and failing to save stops the switch, so the edits stay on screen; answering
    // no goes on, and RefreshData drops them.
    if (status_ != bsBrowse && platform::K8MsgAsk(kAskSave) && !SaveBatchThings()) return;
    cbBatch.SetItemIndex(index);
    RefreshData();
}

void TK8FrmHrBatchSet::ChooseTable(int index) {
    if (status_ != bsAdd || index < 0 || index >= cbTable.Count()) return;
    cbTable.SetItemIndex(index);
    tableIndex_ = index;
    LoadFields(std::any_cast<uint32_t>(cbTable.Items(index).Object));
}

void TK8FrmHrBatchSet::DoAdd() {
    if (status_ == bsAdd) return;
    // After a successful save the status is browsing again, and the lines below turn it to adding.
    if (status_ == bsModify && !AskSave()) return;
    // The tables that have a definition are keys of the store.
    std::vector<std::string> keys;
    for (const auto& item : GetK8Context().GetAppOptInfoProvider().ItemsOfType(BatchThingInfoType)) keys.push_back(item.Key);
    status_ = bsAdd;
    // Choosing a table does not set this flag, but DoExit asks while adding regardless of it.
    changed_ = false;
    ShowNameBox(true);
    edName.SetText("");
    thing_.Init();
    fields_.Clear();
    display_.Clear();
    modify_.Clear();
    ShowSources();
    ShowTarget(true);
    ShowTarget(false);
    cbTable.Clear();
    for (const auto* label : platform::TableLabelsOfService(hj::HrServiceID)) {
        if (label->Kind() != platform::tkBill) continue;
        // SaveBatchThings stores a definition under its table name, so a key equal to the name,
        // ignoring case, means the table is taken.
        const bool defined = std::any_of(keys.begin(), keys.end(),
                                         [&](const std::string& k) { return platform::SameText(k, label->TableName()); });
        if (!defined) cbTable.AddItem(label->Caption(), uint32_t(label->TableID()));
    }
    // The combo was just refilled with fewer tables, so an index from before would point at
    // another one. SaveBatchThings refuses to save until a table is chosen.
    tableIndex_ = -1;
    cbTable.SetEnabled(true);
}

void TK8FrmHrBatchSet::DoModify() {
    if (status_ == bsBrowse && cbBatch.ItemIndex() >= 0) status_ = bsModify;
}

void TK8FrmHrBatchSet::DoCancel() {
    // Adding: the new definition is abandoned; changing: the changes are dropped.
    if (status_ == bsBrowse) return;
    edName.SetText("");
    // The reload replaces the working copies with the stored definition, which is what drops the
    // edits.
    RefreshData();
}

void TK8FrmHrBatchSet::DoDelete() {
    // A definition being added is not in the store yet, so deleting it amounts to cancelling.
    if (status_ == bsAdd) {
        DoCancel();
        return;
    }
    if (cbBatch.ItemIndex() < 0) return;
    if (uint32_t(thing_.Table.TableID) == hj::tbl_Hr_EmpBaseInfo) {
        platform::K8MsgHint("人员基本信息不允许删除!");
        return;
    }
    if (!platform::K8MsgAsk("确实要删除\"" + thing_.Node.Caption + "\"吗?")) return;
    GetK8Context().GetAppOptInfoProvider().DeleteItem(BatchThingInfoType, thing_.Node.Name);
    // Without a selection RefreshData falls back to the first remaining definition.
    cbBatch.SetItemIndex(-1);
    RefreshData();
}

bool TK8FrmHrBatchSet::SaveBatchThings() {
    // The check comes first because it holds for both ways of saving; an empty change list is
    // accepted.
    if (display_.IsEmpty()) {
        platform::K8MsgHint("显示字段不能为空!");
        return false;
    }
    std::string savedCaption;
    try {
        if (status_ == bsModify) {
            thing_.DisplayFields.Assign(display_);
            thing_.ModifyFields.Assign(modify_);
            thing_.Save();
            savedCaption = thing_.Node.Caption;
        } else if (status_ == bsAdd) {
            const std::string name = platform::Trim(edName.Text());
            if (name.empty()) {
                platform::K8MsgHint("批量操作名称不能为空!");
                return false;
            }
            if (tableIndex_ < 0) return false;
            const auto* label = platform::TableLabelOfID(std::any_cast<uint32_t>(cbTable.Items(tableIndex_).Object));
            if (!label) return false;
            // The new definition goes to the end: stored orders 1, 2 and 5 give 6, and an empty
            // store gives 1.
            int32_t order = 0;
            for (const auto& item : GetK8Context().GetAppOptInfoProvider().ItemsOfType(BatchThingInfoType))
                order = std::max(order, int32_t(item.IntValue));
            // DoAdd emptied thing_, so the lists and the table are all filled in here before
            // SaveAs.
            thing_.DisplayFields.Assign(display_);
            thing_.ModifyFields.Assign(modify_);
            thing_.Table.TableID = int32_t(label->TableID());
            thing_.Table.TableName = label->TableName();
            thing_.SaveAs(label->TableName(), name, true, BatchThingInfoType, order + 1);
            savedCaption = name;
        } else {
            return false;
        }
    } catch (const platform::EQELException& e) {
        // Reported; the screen stays as it was, nothing refreshed.
        platform::ShowException(e);
        return false;
    }
    // RefreshData remembers the selection by reading the combo's caption, so a list holding just
    // the saved caption carries the choice across the reload.
    cbBatch.Clear();
    cbBatch.AddItem(savedCaption);
    cbBatch.SetItemIndex(0);  // the saved definition is shown after the refresh
    RefreshData();
    return true;
}

void TK8FrmHrBatchSet::DoExit() {
    // Adding asks even when no list was touched, while changing asks after a real edit, so
    // pressing Modify alone does not bring up the question. A refused or failed save after yes
    // keeps the screen open.
    if ((status_ == bsAdd || (status_ == bsModify && changed_)) && platform::K8MsgAsk(kAskSave) && !SaveBatchThings())
        return;
    CloseParentForm();
}

bool TK8FrmHrBatchSet::IsDuplicateForModify(const TFieldItem& field) const {
    for (int i = 0; i < modify_.Count(); ++i) {
        const auto& d = modify_.GetField(i).Data;
        if (platform::SameText(d.Name, field.Data.Name)) return true;
        // Columns of one link group write the same identifier column, so a second one would set it
        // twice. Group 0 means no group and is compared by name alone.
        if (field.Data.LinkGroup != 0 && d.LinkGroup == field.Data.LinkGroup) return true;
    }
    return false;
}

void TK8FrmHrBatchSet::AddToDisplay(bool all) {
    if (all) {
        // Taking all columns replaces the list and restores table order, whereas adding single
        // rows appends them in list order and skips names already there.
        CopyAll(display_, fields_);
    } else {
        const auto rows = SelectedRows(lvDispSource);
        if (rows.empty()) return;
        for (int r : rows) {
            const TFieldItem& f = fields_.GetField(r);
            if (!display_.FieldByName(f.Data.Name)) AppendCopy(display_, f);
        }
    }
    ListChanged();
    ShowTarget(true);
}

void TK8FrmHrBatchSet::AddToModify(bool all) {
    std::vector<int> rows;
    if (all) {
        // The list must be empty before the loop, since IsDuplicateForModify compares with what it
        // holds. As entries are added during the loop, the first column of a link group gets in
        // and the later ones are left out.
        modify_.Clear();
        for (int i = 0; i < fields_.Count(); ++i) rows.push_back(i);
    } else {
        rows = SelectedRows(lvModSource);
        if (rows.empty()) return;
    }
    for (int r : rows) {
        const TFieldItem& f = fields_.GetField(r);
        if (f.GetCanEdit() && !IsDuplicateForModify(f)) AppendCopy(modify_, f);
    }
    ListChanged();
    ShowTarget(false);
}

void TK8FrmHrBatchSet::RemoveFrom(bool display, bool all) {
    TFieldCollection& list = display ? display_ : modify_;
    platform::TListBox& lb = display ? lbDisplay : lbModify;
    if (all) {
        list.Clear();
    } else {
        const int i = lb.ItemIndex();
        if (i < 0 || i >= list.Count()) return;
        list.Delete(i);
    }
    ListChanged();
    ShowTarget(display);
}

void TK8FrmHrBatchSet::MoveEntry(bool display, int delta) {
    TFieldCollection& list = display ? display_ : modify_;
    platform::TListBox& lb = display ? lbDisplay : lbModify;
    const int i = lb.ItemIndex(), j = i + delta;
    // At either end nothing moves: row 0 with delta -1 gives -1, and the last row with delta 1
    // gives the count. Without a selection i is -1, which is tested separately because j would be
    // 0 on the way down.
    if (i < 0 || j < 0 || j >= list.Count()) return;
    list.Move(i, j);
    ListChanged();
    ShowTarget(display);
    // ShowTarget keeps the row number, not the entry, so the selection is set again to follow the
    // moved entry and allow repeated moves.
    lb.SetItemIndex(j);
}

void TK8FrmHrBatchSet::DisplayToModify() {
    modify_.Clear();
    for (int i = 0; i < display_.Count(); ++i) {
        const TFieldItem& f = display_.GetField(i);
        // The same two tests as in AddToModify apply, so the result can be shorter than the
        // display list.
        if (f.GetCanEdit() && !IsDuplicateForModify(f)) AppendCopy(modify_, f);
    }
    ListChanged();
    ShowTarget(false);
}

void TK8FrmHrBatchSet::ModifyToDisplay() {
    // No test is needed in this direction, since a column that may be changed may also be shown.
    CopyAll(display_, modify_);
    ListChanged();
    ShowTarget(true);
}

K8_REGISTER_FRAMES(TK8FrmHrBatchSet);

}  // namespace hr_client
