/*
 * Lets the user keep a dialog's condition under a name and bring it back later. InitFrame reads
 * the whole scheme collection from the option store, CustomizeFrame lists this dialog's part of
 * it, the actions change the collection in memory, and FinalFrame writes it back in one piece.
 * List entries hold plain pointers to items that schemes_ owns, so an item and its entry have to
 * go together. The two combo fillers do not depend on the dialog.
 */
#include "K8_Frame_JZZFQueryCondiBase.h"

#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using platform::TK8CacheItem;

// ---- schemes

void TJZZFFndCndiSchemeItem::SaveOrLoad(platform::TQELArchive& archive) {
    // One routine serves both directions, so this order is the stored format; moving or inserting
    // a field can make texts saved earlier unreadable.
    TQELCollectionItem::SaveOrLoad(archive);
    archive(OwnerKey, SchemeName);
    platform::SaveOrLoadFixFilter(archive, Condition);
}

K8_REGISTER_CLASSES(TJZZFFndCndiSchemeItem, TJZZFFndCndiScheme);

// ---- combo fillers

namespace {

std::string CellText(TK8CacheItem& row, int16_t columnID) {
    const int pos = row.IndexOfColumnID(columnID);
    return pos < 0 || row.IsNull(pos) ? std::string() : row.GetValue(pos).AsString();
}

// A missing column and a null cell both count as 0. In the level test this keeps the row; as an
// identifier it equals the object of the empty first item.
int32_t CellInt(TK8CacheItem& row, int16_t columnID) {
    const int pos = row.IndexOfColumnID(columnID);
    return pos < 0 || row.IsNull(pos) ? 0 : row.GetValue(pos).AsInteger();
}

}  // namespace

void AddBaseDataValuesToCbb(platform::TComboBox& combo, uint32_t tableID, const TBaseDataRowFilter& rowFilter,
                            uint32_t flags) {
    platform::TBaseDataGetGivenDataFilterAtom atom(tableID);
    platform::DoFilterObject(atom, 1);
    std::vector<TK8CacheItem*> rows = atom.Rows();
    // Runs from the end because erase shifts the later entries down: with rows 0 to 4, erasing 3
    // moves only 4, which was tested already.
    for (size_t i = rows.size(); i-- > 0;) {
        const bool rejected = rowFilter && !rowFilter(*rows[i]);
        if (rejected || ((flags & 2) && CellInt(*rows[i], 9) > 0)) rows.erase(rows.begin() + long(i));
    }
    combo.Clear();
    combo.AddItem("", int32_t(0));
    for (TK8CacheItem* row : rows) combo.AddItem(CellText(*row, 6) + " " + CellText(*row, 8), CellInt(*row, 1));
    combo.SetItemIndex(0);
}

void AddEnumValuesToCbb(platform::TComboBox& combo, int32_t dictKind) {
    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_EnumDict);
    atom.Given.DictKind = dictKind;
    platform::DoFilterObject(atom, 1);
    combo.Clear();
    combo.AddItem("", int32_t(0));
    for (TK8CacheItem* row : atom.Rows())
        combo.AddItem(CellText(*row, platform::enumValue), CellInt(*row, platform::enumID));
    combo.SetItemIndex(0);
}

// ---- the dialog

TK8FrameJZZFQueryCondiBase::TK8FrameJZZFQueryCondiBase() {
    plScheme.SetAlign(platform::alLeft);
    plScheme.SetWidth(150);
    SchemeK8ListBox.SetAlign(platform::alClient);
    // The buttons carry their own captions and run the actions.
    BtnSaveAs.OnClick = [this](platform::TComponent&) { SaveAsAction.Execute(); };
    BtnSave.OnClick = [this](platform::TComponent&) { SaveAction.Execute(); };
    BtnDelete.OnClick = [this](platform::TComponent&) { DeleteAction.Execute(); };
    BtnSave.SetVisible(false);
    SaveAsAction.OnExecute = [this](platform::TComponent&) { SaveAsActionExecute(); };
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveActionExecute(); };
    DeleteAction.OnExecute = [this](platform::TComponent&) { DeleteActionExecute(); };
    ActionList1.OnUpdate = [this](platform::TAction&, bool& handled) {
        ActionList1Update();
        handled = true;
    };
    SchemeK8ListBox.OnClick = [this](platform::TComponent&) { SchemeK8ListBoxClick(); };
}

void TK8FrameJZZFQueryCondiBase::InitFrame() {
    TK8AbsFixQAlysCondiBaseFrame::InitFrame();
    schemes_ = std::make_unique<TJZZFFndCndiScheme>();
    LoadSchemes();
}

void TK8FrameJZZFQueryCondiBase::LoadSchemes() {
    auto& store = GetK8Context().GetAppOptInfoProvider();
    optItem_ = store.GetOrCreateItem(kSchemeOptionType, kSchemeOptionKey);
    unreadable_ = false;
    if (optItem_.BlobText.empty()) return;
    // Loading can fail after some items were added, so the handler empties the collection;
    // unreadable_ then keeps FinalFrame from overwriting the stored text.
    try {
        optItem_.LoadObject(*schemes_);
    } catch (const std::exception&) {
        // Every dialog's schemes are in this text: keep it as it is.
        schemes_->Clear();
        unreadable_ = true;
    }
}

void TK8FrameJZZFQueryCondiBase::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    ListSchemes();
    if (unreadable_) platform::K8MsgWarnEx("保存的查询方案无法读取，本次不显示也不保存查询方案。");
}

void TK8FrameJZZFQueryCondiBase::ListSchemes() {
    SchemeK8ListBox.Clear();
    for (int i = 0; i < schemes_->Count(); ++i) {
        TJZZFFndCndiSchemeItem& scheme = schemes_->GetItems(i);
        // The caption is the key: a dialog whose caption changes no longer lists the schemes saved
        // under the old one.
        if (scheme.OwnerKey == Caption()) SchemeK8ListBox.AddItem(scheme.SchemeName, &scheme);
    }
}

TJZZFFndCndiSchemeItem* TK8FrameJZZFQueryCondiBase::SchemeOfEntry(int index) const {
    if (index < 0 || index >= int(SchemeK8ListBox.Items.size())) return nullptr;
    // The pointer form of any_cast gives nullptr instead of throwing when the entry holds another
    // type.
    auto* scheme = std::any_cast<TJZZFFndCndiSchemeItem*>(&SchemeK8ListBox.Items[size_t(index)].Object);
    return scheme ? *scheme : nullptr;
}

void TK8FrameJZZFQueryCondiBase::FinalFrame() {
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
    // Without schemes_ there is nothing to save: InitFrame has not run, or an earlier call has
    // released it.
    if (!schemes_) return;
    if (!unreadable_) {
        optItem_.SetObject(*schemes_);
        GetK8Context().GetAppOptInfoProvider().SaveItem(optItem_);
    }
    schemes_.reset();
}

void TK8FrameJZZFQueryCondiBase::SaveAsActionExecute() {
    platform::TAbsFixFilterBase* condition = GetFilter();
    if (!condition) return;
    std::string name;
    if (!platform::InputQuery("方案名称", "请输入方案名称：", name)) return;
    TJZZFFndCndiSchemeItem& scheme = schemes_->Add();
    scheme.Condition = condition->CreateSameClass();
    scheme.SchemeName = name;
    scheme.OwnerKey = Caption();
    // Has to come before Assign, or the scheme would miss what the user last entered in the
    // controls.
    FillCtlsValueBack();
    scheme.Condition->Assign(*condition);
    SchemeK8ListBox.SetItemIndex(SchemeK8ListBox.AddItem(name, &scheme));
}

void TK8FrameJZZFQueryCondiBase::SaveActionExecute() {
    TJZZFFndCndiSchemeItem* scheme = SchemeOfEntry(SchemeK8ListBox.ItemIndex());
    platform::TAbsFixFilterBase* condition = GetFilter();
    if (!scheme || !condition) return;
    FillCtlsValueBack();
    // A scheme whose condition class is gone takes the dialog's class.
    if (!scheme->Condition) scheme->Condition = condition->CreateSameClass();
    scheme->Condition->Assign(*condition);
}

void TK8FrameJZZFQueryCondiBase::SchemeK8ListBoxClick() {
    TJZZFFndCndiSchemeItem* scheme = SchemeOfEntry(SchemeK8ListBox.ItemIndex());
    platform::TAbsFixFilterBase* condition = GetFilter();
    if (!scheme || !condition || !scheme->Condition) return;
    // The dialog keeps its own condition object and takes over the scheme's values. The context is
    // set again afterwards, before FillCtlsValue shows them.
    condition->Assign(*scheme->Condition);
    condition->SetUIContext(&GetK8Context());
    FillCtlsValue();
}

void TK8FrameJZZFQueryCondiBase::DeleteActionExecute() {
    const int index = SchemeK8ListBox.ItemIndex();
    TJZZFFndCndiSchemeItem* scheme = SchemeOfEntry(index);
    if (!scheme) return;
    // The list entry still points to the freed item until the erase below, so nothing may use the
    // entry's object in between.
    schemes_->Remove(scheme);  // frees it
    auto& items = SchemeK8ListBox.Items;
    items.erase(items.begin() + index);
    SchemeK8ListBox.SetItemIndex(-1);
    if (items.empty()) return;
    // Chooses the entry that moved into the gap, or the new last one: deleting index 2 of three
    // entries gives min(2, 1) = 1. The click handler is then called so that the dialog shows that
    // scheme.
    SchemeK8ListBox.SetItemIndex(std::min(index, int(items.size()) - 1));
    SchemeK8ListBoxClick();
}

void TK8FrameJZZFQueryCondiBase::ActionList1Update() {
    const bool chosen = !SchemeK8ListBox.Items.empty() && SchemeK8ListBox.ItemIndex() >= 0;
    SaveAction.SetEnabled(chosen);
    DeleteAction.SetEnabled(chosen);
    BtnSave.SetEnabled(chosen);
    BtnDelete.SetEnabled(chosen);
}

}  // namespace treasury_client
