/*
 * Ties one chosen base-data row to a button edit and gives the query dialogs their combo-box
 * helpers. Binding builds a label over the table and column sets that link its reference item 1 to
 * the edit. The getters read that same item, and SetID writes it and then reloads the edit, so
 * SetID does nothing until Bind has run.
 */
#include "K8_Util_Receivables_QueryRefs.h"

#include <any>

#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

TRcvRefEdit::TRcvRefEdit() = default;
TRcvRefEdit::~TRcvRefEdit() { Free(); }

void TRcvRefEdit::Bind(uint32_t baseTableID, platform::TButtonEdit& edit) {
    Free();
    table_ = baseTableID;
    label_ = std::make_unique<platform::TK8RefTableLabel>(baseTableID);
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label_->Label());
    sets_->Bind(nullptr, &label_->AddOrGetRefItem(1));
    sets_->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
}

void TRcvRefEdit::Free() {
    // The column sets hold a pointer to the label's item, so they let go of it and are destroyed
    // before the label.
    if (sets_) sets_->Bind(nullptr, nullptr);
    sets_.reset();
    label_.reset();
}

int32_t TRcvRefEdit::ID() const {
    platform::TK8CacheItem* item = label_ ? label_->FindRefItem(1) : nullptr;
    if (!item) return 0;
    auto id = item->FieldByColumnID(platform::ricRwID);
    return id.IsNull() ? 0 : id.AsInteger();
}

std::string TRcvRefEdit::Code() const {
    // An ID above 0 also proves that label_ is set, so an unbound edit or a cleared item gives an
    // empty text.
    platform::TK8CacheItem* item = ID() > 0 ? label_->FindRefItem(1) : nullptr;
    return item ? item->FieldByColumnID(platform::ricCode).AsString() : std::string();
}

std::string TRcvRefEdit::Name() const {
    platform::TK8CacheItem* item = ID() > 0 ? label_->FindRefItem(1) : nullptr;
    return item ? item->FieldByColumnID(platform::ricName).AsString() : std::string();
}

void TRcvRefEdit::SetID(int32_t rowID) {
    if (!label_) return;
    platform::TK8CacheItem& item = label_->AddOrGetRefItem(1);
    // An ID of 0 or less skips the lookup; a failed lookup clears the item, so no earlier row
    // stays chosen.
    if (rowID <= 0 || !label_->LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
    sets_->LoadBoundControls();
}

platform::TK8CacheItem* TRcvRefEdit::BaseRow() const {
    const int32_t id = ID();
    if (id <= 0) return nullptr;
    return platform::CurrentUIContext().LookUpBaseData(table_, platform::ricRwID, platform::Variant(id));
}

void FillAllCurrencies(platform::TComboBox& list) {
    platform::TBaseDataProvider& currencies = platform::CurrentUIContext().GetBaseDataProvider(platform::tbl_HB);
    list.Clear();
    // The cast matters: any_cast<int32_t> finds only an entry stored as exactly that type.
    list.AddItem("(所有币别)", int32_t(-1));
    for (int i = 0; i < currencies.Count(); ++i) {
        platform::TK8CacheItem& row = currencies.Items(i);
        list.AddItem(row.FieldByColumnID(8).AsString(), row.FieldByColumnID(1).AsInteger());
    }
    list.SetItemIndex(0);
}

void SelectEntryByID(platform::TComboBox& list, int32_t id) {
    for (int i = 0; i < list.Count(); ++i)
        if (const auto* v = std::any_cast<int32_t>(&list.Items(i).Object); v && *v == id) {
            list.SetItemIndex(i);
            return;
        }
    if (list.Count() > 0) list.SetItemIndex(0);
}

int32_t ChosenEntryID(const platform::TComboBox& list) {
    const auto* id = list.ItemIndex() >= 0 ? std::any_cast<int32_t>(&list.SelectedObject()) : nullptr;
    return id ? *id : -1;
}

}  // namespace receivables_client
