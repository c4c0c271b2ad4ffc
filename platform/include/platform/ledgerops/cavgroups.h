// The groups of a matching run found through keys.
//
// TCAVCollator::Collate puts each item in the first group whose first
// principal accepts it, trying the groups in turn: with items in date order
// and a thousand customers that is a thousand tries an item. A console whose
// groups are those of equal keys (customer, currency, account as integers)
// gives each item its key instead, and the items go to their groups through
// a table of the keys: the same groups, in the same order, with the same
// items in the same order, as Collate forms.
//
//     platform::CAVCollateByKey(processor, access, [&](TCAVData& item, TCAVOrderKey& key) { ... });
#pragma once

#include <functional>

#include "platform/ledgerops/cav.h"

namespace platform {

// The item's group key; false when the item has none (a value that is no
// integer, say). Two items with keys must be in one group exactly when
// their keys are equal.
using TCAVGroupKeyOf = std::function<bool(TCAVData& item, TCAVOrderKey& key)>;

// Orders both lists of the access as Collate does and forms its groups by
// key; when an item of either list has no key, Collate forms them instead.
void CAVCollateByKey(TCAVCollator& collator, TCAVDataAccess& access, const TCAVGroupKeyOf& keyOf);

// The key of an item that groups by integer columns (the First or the Second
// column of each pair, by the item's side): their values in turn; false when
// there are more than four or a value is no integer (which CAVSameValue
// compares otherwise).
template <class Pairs>
bool CAVIntegerGroupKey(TCAVData& item, const Pairs& pairs, bool firstColumns, TCAVOrderKey& key) {
    if (pairs.size() > 4) return false;
    size_t k = 0;
    for (const auto& pair : pairs) {
        const Variant value = item.FieldByID(firstColumns ? pair.First : pair.Second);
        if (value.Type() != VarType::Integer) return false;
        key.Values[k++] = value.AsInteger();
    }
    return true;
}

}  // namespace platform
