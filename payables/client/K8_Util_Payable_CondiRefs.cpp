/*
 * Keeps one lookup row for each button edit of a condition dialog and turns it into row IDs and
 * text. Bind creates a label and a column set for each edit; the setters then change row 1 of that
 * label, and RefID and RefText read it back. Labels own the rows and the column sets point into
 * them, so Free detaches before it destroys. The free functions do a similar job for a currency
 * combo box, whose items carry the row ID as their object.
 */
#include "K8_Util_Payable_CondiRefs.h"

#include <any>

#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"

namespace payables_client {

TPybCondiRefs::TPybCondiRefs() = default;

TPybCondiRefs::~TPybCondiRefs() { Free(); }

void TPybCondiRefs::Bind(std::initializer_list<std::pair<uint32_t, platform::TButtonEdit*>> edits) {
    // Drops earlier rows first, so a second Bind starts again at index 0.
    Free();
    for (const auto& [table, edit] : edits) {
        TRef& r = refs_.emplace_back();
        r.Label = std::make_unique<platform::TK8RefTableLabel>(table);
        r.Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, r.Label->Label());
        // The row and label live on the heap behind unique_ptr, so this pointer stays good when
        // refs_ grows and moves its elements.
        r.Sets->Bind(nullptr, &r.Label->AddOrGetRefItem(1));
        r.Sets->BindColumnSet(*edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    }
}

void TPybCondiRefs::Free() {
    // Detach each column set from its row before clear() destroys the labels that hold the rows.
    for (auto& r : refs_)
        if (r.Sets) r.Sets->Bind(nullptr, nullptr);
    refs_.clear();
}

int32_t TPybCondiRefs::RefID(int index) const {
    if (index < 0 || index >= int(refs_.size())) return 0;
    platform::TK8CacheItem* item = refs_[index].Label->FindRefItem(1);
    if (!item) return 0;
    auto id = item->FieldByColumnID(platform::ricRwID);
    return id.IsNull() ? 0 : id.AsInteger();
}

std::string TPybCondiRefs::RefText(int index, int16_t column) const {
    // A nonzero RefID also proves that the index is in range and that row 1 exists, so the next
    // line can dereference without checks.
    if (RefID(index) == 0) return {};
    return refs_[index].Label->FindRefItem(1)->FieldByColumnID(column).AsString();
}

void TPybCondiRefs::SetRef(int index, int32_t rowID) {
    if (index < 0 || index >= int(refs_.size())) return;
    auto& label = *refs_[index].Label;
    platform::TK8CacheItem& item = label.AddOrGetRefItem(1);
    // Row 0 skips the lookup; a failed lookup clears the row too, so the previous choice never
    // lingers.
    if (rowID == 0 || !label.LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
}

void TPybCondiRefs::SetStored(int index, int32_t rowID, const std::string& code, const std::string& name) {
    if (index < 0 || index >= int(refs_.size())) return;
    platform::TK8CacheItem& item = refs_[index].Label->AddOrGetRefItem(1);
    // Clearing first keeps columns of the previous row from mixing with the three stored values.
    platform::TK8RefTableLabel::ClearRefItem(item);
    if (rowID == 0) return;
    item.FieldByColumnID(platform::ricRwID).SetAsInteger(rowID);
    item.FieldByColumnID(platform::ricCode).SetAsString(code);
    item.FieldByColumnID(platform::ricName).SetAsString(name);
}

void TPybCondiRefs::LoadControls() {
    for (auto& r : refs_)
        if (r.Sets) r.Sets->LoadBoundControls();
}

void FillPybCurrencies(platform::TComboBox& list) {
    platform::TBaseDataExtraCommQueryAtom currencies(platform::tbl_HB);
    platform::DoFilterObject(currencies, 1);
    list.Clear();
    int home = -1;
    for (platform::TK8CacheItem* row : currencies.Rows()) {
        list.AddItem(row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger());
        // The last index is the row just added.
        if (row->FieldByColumnID(platform::hbHome).AsBoolean()) home = list.Count() - 1;
    }
    if (home >= 0) list.SetItemIndex(home);
}

// Call this after Bind: before it the index is out of range and nothing happens. The lambda copies
// column and value, as it runs at later lookups.
void TPybCondiRefs::AddFixedFilter(int index, int16_t column, int32_t value) {
    if (index < 0 || index >= int(refs_.size()) || !refs_[index].Sets) return;
    refs_[index].Sets->GetDataMonitor().RegisterBeforeLookup(
        [column, value](platform::TK8CtrlColumnSet&, platform::TBaseDataVisualAtom& atom, bool&) {
            atom.AddNewFilter({column, 0, platform::Variant(value)});
        });
}

int32_t PybCurrencyOf(const platform::TComboBox& list) {
    // The pointer form of any_cast gives null instead of throwing when the object holds another
    // type.
    const auto* id = list.ItemIndex() >= 0 ? std::any_cast<int32_t>(&list.SelectedObject()) : nullptr;
    return id ? *id : 0;
}

void SelectPybCurrency(platform::TComboBox& list, int32_t currencyID) {
    for (int i = 0; i < list.Count(); ++i)
        if (const auto* id = std::any_cast<int32_t>(&list.Items(i).Object); id && *id == currencyID) {
            list.SetItemIndex(i);
            return;
        }
}

}  // namespace payables_client
