/*
 * Ties three button edits to row lookups in the customer, department and staff tables, and manages
 * a combo box whose entries carry currency row IDs. Bind creates a label and a column set for each
 * edit, and both work on the label's reference item 1. RefID reads that item and SetRef changes it
 * without calling the column set, so LoadControls is the separate step for the edits.
 */
#include "K8_Util_Receivables_CondiRefs.h"

#include <any>

#include "K8_Util_Receivables_Organize.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

TRcvCondiRefs::TRcvCondiRefs() = default;
TRcvCondiRefs::~TRcvCondiRefs() { Free(); }

void TRcvCondiRefs::Bind(platform::TButtonEdit& customer, platform::TButtonEdit& dept, platform::TButtonEdit& staff) {
    const uint32_t tables[3] = {platform::tbl_Customer, platform::tbl_Dept, platform::tbl_Staff};
    platform::TButtonEdit* edits[3] = {&customer, &dept, &staff};
    for (int i = 0; i < 3; ++i) {
        refs_[i].Label = std::make_unique<platform::TK8RefTableLabel>(tables[i]);
        refs_[i].Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, refs_[i].Label->Label());
        refs_[i].Sets->Bind(nullptr, &refs_[i].Label->AddOrGetRefItem(1));
        refs_[i].Sets->BindColumnSet(*edits[i], platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    }
}

void TRcvCondiRefs::Free() {
    for (auto& r : refs_) {
        // The column set was bound to an item obtained from the label, so it is unbound and
        // destroyed before the label goes.
        if (r.Sets) r.Sets->Bind(nullptr, nullptr);
        r.Sets.reset();
        r.Label.reset();
    }
}

int32_t TRcvCondiRefs::RefID(int index) const {
    platform::TK8CacheItem* item = refs_[index].Label ? refs_[index].Label->FindRefItem(1) : nullptr;
    if (!item) return 0;
    auto id = item->FieldByColumnID(platform::ricRwID);
    return id.IsNull() ? 0 : id.AsInteger();
}

void TRcvCondiRefs::SetRef(int index, int32_t rowID) {
    if (!refs_[index].Label) return;
    auto& label = *refs_[index].Label;
    platform::TK8CacheItem& item = label.AddOrGetRefItem(1);
    // A failed lookup clears the item too, so the previous choice does not survive an unknown ID.
    if (rowID == 0 || !label.LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
}

void TRcvCondiRefs::LoadControls() {
    for (auto& r : refs_)
        if (r.Sets) r.Sets->LoadBoundControls();
}

void FillRcvCurrencies(platform::TComboBox& list, int32_t flag) {
    platform::TBaseDataExtraCommQueryAtom currencies(platform::tbl_HB);
    currencies.Flag = flag;
    platform::DoFilterObject(currencies, 1);
    list.Clear();
    for (platform::TK8CacheItem* row : currencies.Rows())
        list.AddItem(row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger());
    SelectRcvCurrency(list, 0);
}

void SelectRcvCurrency(platform::TComboBox& list, int32_t currencyID) {
    const int32_t home = RcvModuleContext().GetCurrBWBID();
    // Home goes first so that an unlisted ID leaves it selected: with home 1, rows 1 and 2 and
    // currencyID 3, the list stays on 1.
    for (int32_t wanted : {home, currencyID})
        for (int i = 0; i < list.Count(); ++i)
            if (const auto* id = std::any_cast<int32_t>(&list.Items(i).Object); id && *id == wanted) list.SetItemIndex(i);
}

int32_t RcvCurrencyOf(const platform::TComboBox& list) {
    // The pointer form of any_cast yields null instead of throwing when the entry holds another
    // type, which ends as 0.
    const auto* id = list.ItemIndex() >= 0 ? std::any_cast<int32_t>(&list.SelectedObject()) : nullptr;
    return id ? *id : 0;
}

}  // namespace receivables_client
