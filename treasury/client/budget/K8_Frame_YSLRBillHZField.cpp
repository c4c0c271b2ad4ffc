/*
 * Edits, per bill type, which table columns are grouping dimensions, which are summed and which
 * are neither, by moving items between three list views. InitFrame loads the stored settings into
 * info_, CreateNotify then fills the drop-down and prunes info_ against it, and choosing a bill
 * type points current_ at its entry and spreads the columns over the lists. While the user edits,
 * the lists hold the truth about the fields; SaveBillFieldList writes them back into current_ and
 * stores the whole of info_. The flag modified_ decides whether leaving a bill type or closing
 * asks to save.
 */
#include "K8_Frame_YSLRBillHZField.h"

#include <algorithm>

#include "K8_Util_JYLRBaseModel.h"
#include "K8_Util_YSLRBaseModel.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

// One test per index keeps an item that is both selected and focused from appearing twice. The
// indexes ascend, which Move relies on when it erases from the back. An item index of -1 matches
// nothing.
std::vector<int> SelectedListItems(const TListView& list) {
    std::vector<int> selected;
    for (int i = 0; i < int(list.Items.size()); ++i)
        if (list.Items[i].Selected || i == list.ItemIndex()) selected.push_back(i);
    return selected;
}

template <class InfoT>
TK8BillHZFieldFrameT<InfoT>::TK8BillHZFieldFrameT(TBillHZFieldKind kind) : kind_(std::move(kind)) {
    SetBounds(0, 0, 720, 480);
    plTop.SetAlign(alTop);
    plTop.SetHeight(36);
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(36);
    plLists.SetAlign(alClient);
    K8BillTableName.Style = csDropDownList;
    K8CheckTQ.SetVisible(kind_.ShowTQ);
    for (TListView* list : {&AllListView, &DimListView, &NumListView}) {
        list->Columns = {{"字段名称", 100}, {"字段标题", 120}};
        list->MultiSelect = true;
        list->ReadOnly = true;
    }
    btnSave.SetAction(&Save);
    btnClose.SetAction(&Close);

    K8BillTableName.OnChange = [this](TComponent&) { K8BillTableNameChange(); };
    K8CheckHZ.OnClick = [this](TComponent&) { K8CheckHZClick(); };
    K8CheckTQ.OnClick = [this](TComponent&) { K8CheckTQClick(); };
    K8BtnClear.OnClick = [this](TComponent&) { K8BtnClearClick(); };
    ToDim.OnExecute = [this](TComponent&) { Move(AllListView, DimListView); };
    AllToDim.OnExecute = [this](TComponent&) { AllMove(AllListView, DimListView); };
    FromDim.OnExecute = [this](TComponent&) { Move(DimListView, AllListView); };
    AllFromDim.OnExecute = [this](TComponent&) { AllMove(DimListView, AllListView); };
    ToNum.OnExecute = [this](TComponent&) { Move(AllListView, NumListView); };
    AllToNum.OnExecute = [this](TComponent&) { AllMove(AllListView, NumListView); };
    FromNum.OnExecute = [this](TComponent&) { Move(NumListView, AllListView); };
    AllFromNum.OnExecute = [this](TComponent&) { AllMove(NumListView, AllListView); };
    DimToNum.OnExecute = [this](TComponent&) { Move(DimListView, NumListView); };
    NumToDim.OnExecute = [this](TComponent&) { Move(NumListView, DimListView); };
    // Moves only a single selected item, by -1 or 1. At the ends of the list the target index
    // falls outside and ExchangeListItem ignores the call.
    auto exchange = [this](TListView& list, int by) {
        const auto sel = SelectedListItems(list);
        if (sel.size() == 1) ExchangeListItem(sel[0], sel[0] + by, list);
    };
    UpDim.OnExecute = [this, exchange](TComponent&) { exchange(DimListView, -1); };
    DownDim.OnExecute = [this, exchange](TComponent&) { exchange(DimListView, 1); };
    UpNum.OnExecute = [this, exchange](TComponent&) { exchange(NumListView, -1); };
    DownNum.OnExecute = [this, exchange](TComponent&) { exchange(NumListView, 1); };
    Save.OnExecute = [this](TComponent&) { SaveExecute(); };
    Close.OnExecute = [this](TComponent&) { CloseExecute(); };
    // Every action of the list gets its enabled state from UpdateActions, so the event is reported
    // as handled.
    ActionList1.OnUpdate = [this](TAction& action, bool& handled) {
        UpdateActions(action);
        handled = true;
    };
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption(kind_.Caption);
    // Until a bill type is chosen, current_ refers to standalone_. It is not part of info_, so
    // what the check boxes write there is not stored.
    current_ = &standalone_;
    SetSysField();
    modified_ = false;
    LoadBillFieldList();
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::SetSysField() {
    // A working copy, which FinalFrame empties without touching kind_.
    sysFields_ = kind_.SysFields;
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::LoadBillFieldList() {
    auto& store = GetK8Context().GetAppOptInfoProvider();
    // FindItem may answer nothing, and then info_ stays empty and item_ unset; the first save
    // creates the item.
    item_ = store.FindItem(312, kind_.OptionKey);
    if (item_ && item_->HasObject()) item_->LoadObject(info_);
}

// Offers only bill types whose model belongs to service JZZFServiceID and inherits from the base
// model in kind_. InitFrame must have run before: CheckHZInfo at the end stores info_
// unconditionally, and an info_ not yet loaded would overwrite the stored settings.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    models_.clear();
    for (const auto& model : GetAllModel())
        if (model.DefaultSvcID == JZZFServiceID && model.InheritsFrom(*kind_.BaseModel))
            models_.push_back(std::to_string(model.ModelId));
    auto types = GetBillStorage().BillTypes();
    // Sorted by name for the drop-down; bill types of equal name keep the order they came in.
    std::stable_sort(types.begin(), types.end(),
                     [](const TBillTypeInfo& a, const TBillTypeInfo& b) { return a.Name < b.Name; });
    // Emptied first, so that a repeated call does not list the bill types twice.
    FreeBillInfo();
    for (const auto& type : types)
        if (std::find(models_.begin(), models_.end(), std::to_string(type.ModelID)) != models_.end())
            K8BillTableName.AddItem(type.Name, TBillTypeEntry{type.TableID, type.TypeID});
    K8BillTableName.SetItemIndex(-1);
    CheckHZInfo();
}

// Drops the settings of bill types the drop-down no longer offers, then stores the result even if
// nothing was dropped. The drop-down must be filled before this runs, since an empty one would
// make every entry count as unlisted.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::CheckHZInfo() {
    // Runs from the back so that a deletion does not shift the entries still to be checked.
    for (int i = info_.Count() - 1; i >= 0; --i) {
        const int32_t typeID = info_.GetFieldItems(i).Data.BillTypeID;
        const auto& items = K8BillTableName.ItemList();
        const bool listed = std::any_of(items.begin(), items.end(), [&](const TListItemData& d) {
            const auto* entry = std::any_cast<TBillTypeEntry>(&d.Object);
            return entry && entry->BillTypeID == typeID;
        });
        if (!listed) info_.DelItem(i);
    }
    auto& store = GetK8Context().GetAppOptInfoProvider();
    if (!item_) item_ = store.GetOrCreateItem(312, kind_.OptionKey);
    item_->SetObject(info_);
    item_->Description = kind_.Description;
    store.SaveItem(*item_);
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::K8BillTableNameChange() {
    // Saving comes before Clear because SaveBillFieldList reads the list views, and current_ still
    // refers to the bill type being left. It also comes before FindIndex, as saving can delete
    // entries and shift their indexes.
    if (modified_ && K8MsgAsk("是否保存？")) SaveBillFieldList();
    Clear();
    const auto* entry = std::any_cast<TBillTypeEntry>(&K8BillTableName.SelectedObject());
    if (!entry) {
        current_ = nullptr;
        modified_ = false;
        return;
    }
    const TQELDBTableLabel* label = GetK8Context().TableLabelOfID(entry->TableID, true);
    const int index = info_.FindIndex(entry->BillTypeID);
    // A bill type without settings gets an entry as soon as it is chosen. If it is left without
    // saving, the entry has no fields, and the next save removes it.
    if (index < 0) {
        ItemsT& items = info_.AddItem();
        items.Data.TableName = label->TableName();
        items.Data.TableID = int32_t(entry->TableID);
        items.Data.BillTypeID = entry->BillTypeID;
        current_ = &items;
    } else {
        current_ = &info_.GetFieldItems(index);
    }
    K8CheckHZ.SetChecked(current_->Data.IsHZ);
    K8CheckTQ.SetChecked(current_->Data.IsTQ);
    // The lists are built from the table's present columns, not from the stored fields. A column
    // without a stored setting therefore appears in AllListView, while a stored field whose column
    // is gone appears nowhere and drops out at the next save. System fields, compared without
    // regard to case, and referenced columns are not offered.
    for (const auto& column : label->GetColumns()) {
        const std::string name = column.Name();
        if (std::any_of(sysFields_.begin(), sysFields_.end(), [&](const std::string& f) { return SameText(f, name); }))
            continue;
        if (column.HasFlag(cfReferenced)) continue;
        const int at = current_->FindItemByFieldName(name);
        TListView* list = &AllListView;
        if (at >= 0) {
            const auto group = current_->GetFieldItem(at).Data.FieldGroup;
            if (group == fgNumerical)
                list = &NumListView;
            else if (group == fgDimensions)
                list = &DimListView;
        }
        // The column name becomes the item's caption, which saving writes back as the field name;
        // the title is for display only.
        list->AddItem(name, {column.Caption()});
    }
    // Filling the lists is not an edit, so nothing is asked if the user moves on at once.
    modified_ = false;
}

// Appends the selected items to the target in their source order, then removes them from the
// source. With a, b, c, d and the selection {1, 3}, the target gains b, d and the source keeps a,
// c.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::Move(TListView& source, TListView& target) {
    const auto selected = SelectedListItems(source);
    if (selected.empty()) return;
    // The focused item counts as selected, so the focus is dropped; otherwise the item sliding
    // into its place would be moved by the next click. The indexes were collected beforehand for
    // this reason.
    source.SetItemIndex(-1);
    for (int i : selected) {
        TListViewItem item = source.Items[i];
        item.Selected = false;
        target.Items.push_back(std::move(item));
    }
    // Erases the highest index first: in the example 3, then 1. Erasing 1 first would leave only
    // three items and put index 3 out of range.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) source.Items.erase(source.Items.begin() + *it);
    modified_ = true;
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::AllMove(TListView& source, TListView& target) {
    source.SetItemIndex(-1);
    for (auto& item : source.Items) {
        item.Selected = false;
        target.Items.push_back(std::move(item));
    }
    source.Items.clear();
    modified_ = true;
}

// Swaps the contents of two items. Selection and focus travel along, so repeated clicks keep
// moving the same item: from index 2 down to 3, then to 4. Indexes outside the list change
// nothing.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::ExchangeListItem(int i, int j, TListView& list) {
    if (i < 0 || j < 0 || i >= int(list.Items.size()) || j >= int(list.Items.size())) return;
    auto& a = list.Items[i];
    auto& b = list.Items[j];
    std::swap(a.Caption, b.Caption);
    std::swap(a.SubItems, b.SubItems);
    std::swap(a.Selected, b.Selected);
    if (list.ItemIndex() == i)
        list.SetItemIndex(j);
    else if (list.ItemIndex() == j)
        list.SetItemIndex(i);
    modified_ = true;
}

// Rebuilds the fields of current_ from the three lists and stores all settings, those of other
// bill types included. With current_ null the lists are ignored, but info_ is still stored. It
// leaves modified_ as it is; the callers reset it.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::SaveBillFieldList() {
    if (current_) {
        current_->Clear();
        for (const auto& item : DimListView.Items) current_->AddFieldItem(item.Caption, fgDimensions);
        for (const auto& item : NumListView.Items) current_->AddFieldItem(item.Caption, fgNumerical);
        // Unassigned columns are stored too, so a bill type with columns but no dimension or sum
        // keeps its entry, and with it its check box settings.
        for (const auto& item : AllListView.Items) current_->AddFieldItem(item.Caption, fgNormal);
    }
    // Removes entries without fields, from the back so that indexes stay valid. If current_ refers
    // to such an entry it is set to null first, as it would otherwise point at a deleted object.
    for (int i = info_.Count() - 1; i >= 0; --i)
        if (info_.GetFieldItems(i).Count() == 0) {
            if (current_ == &info_.GetFieldItems(i)) current_ = nullptr;
            info_.DelItem(i);
        }
    auto& store = GetK8Context().GetAppOptInfoProvider();
    if (!item_) item_ = store.GetOrCreateItem(312, kind_.OptionKey);
    item_->SetObject(info_);
    item_->Description = kind_.Description;
    store.SaveItem(*item_);
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::SaveExecute() {
    SaveBillFieldList();
    modified_ = false;
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::Clear() {
    for (TListView* list : {&AllListView, &DimListView, &NumListView}) list->Clear();
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::FreeBillInfo() {
    K8BillTableName.Clear();
}

// Writes straight into the current settings, unlike the field lists, which reach them only on
// saving.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::K8CheckHZClick() {
    if (!current_) return;
    current_->Data.IsHZ = K8CheckHZ.Checked();
    modified_ = true;
}

template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::K8CheckTQClick() {
    if (!current_) return;
    // A screen without this box always records false, whatever the control's state.
    current_->Data.IsTQ = kind_.ShowTQ && K8CheckTQ.Checked();
    modified_ = true;
}

// Clearing info_ removes the entry current_ may refer to, so current_ becomes null and the check
// boxes have no effect until a bill type is chosen again.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::K8BtnClearClick() {
    if (!K8MsgAsk("是否清空所有汇总设置？")) return;
    info_.Clear();
    K8BillTableName.SetItemIndex(-1);
    current_ = nullptr;
    Clear();
}

// The question appears only with unsaved edits, and the form closes whichever answer is given.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::CloseExecute() {
    if (modified_ && K8MsgAsk("是否保存？")) SaveExecute();
    CloseParentForm();
}

// Actions not named in the chain, such as Close, stay enabled. Save needs unsaved edits, and the
// transfer actions need something selected, or for the "all" variants something listed, in their
// source.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::UpdateActions(TAction& action) {
    auto selected = [](const TListView& l) { return SelectedListItems(l); };
    // Needs exactly one selected item with room to move. Of three items, index 1 or 2 can go up
    // and index 0 or 1 can go down.
    auto one = [&](const TListView& l, bool up) {
        const auto s = selected(l);
        return s.size() == 1 && (up ? s[0] > 0 : s[0] < int(l.Items.size()) - 1);
    };
    bool enabled = true;
    if (&action == &ToDim || &action == &ToNum)
        enabled = !selected(AllListView).empty();
    else if (&action == &AllToDim || &action == &AllToNum)
        enabled = !AllListView.Items.empty();
    else if (&action == &FromDim || &action == &DimToNum)
        enabled = !selected(DimListView).empty();
    else if (&action == &FromNum || &action == &NumToDim)
        enabled = !selected(NumListView).empty();
    else if (&action == &AllFromDim)
        enabled = !DimListView.Items.empty();
    else if (&action == &AllFromNum)
        enabled = !NumListView.Items.empty();
    else if (&action == &UpDim)
        enabled = one(DimListView, true);
    else if (&action == &DownDim)
        enabled = one(DimListView, false);
    else if (&action == &UpNum)
        enabled = one(NumListView, true);
    else if (&action == &DownNum)
        enabled = one(NumListView, false);
    else if (&action == &Save)
        enabled = modified_;
    action.SetEnabled(enabled);
}

// Empties what the earlier steps filled and drops current_, so no pointer into the settings
// remains in use.
template <class InfoT>
void TK8BillHZFieldFrameT<InfoT>::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    FreeBillInfo();
    models_.clear();
    sysFields_.clear();
    current_ = nullptr;
}

// The member functions are defined in this source file, and the header declares both
// instantiations extern. A further settings class needs a line here and one in the header, or its
// users will not link.
template class TK8BillHZFieldFrameT<TYSLRHZInfo>;
template class TK8BillHZFieldFrameT<TJYLRHZInfo>;

// The system fields listed here are left out of the column lists, so they can be neither dimension
// nor sum. The pointer to the base model's type information may be kept, since typeid results live
// as long as the program.
TYSLRBillHZFieldFrame::TYSLRBillHZFieldFrame()
    : TK8BillHZFieldFrameT(TBillHZFieldKind{"预算汇总设置",
                                            "1902",
                                            "预算录入汇总信息",
                                            {"g_id", "Rwid", "MstrID", "YSYear", "YSPCID", "OrgID", "BJDWID"},
                                            &typeid(treasury_models::TYSLRBaseModel),
                                            true}) {}

K8_REGISTER_FRAMES(TYSLRBillHZFieldFrame);

}  // namespace treasury_client
