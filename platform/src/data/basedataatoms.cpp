/*
 * Keeps lists of table rows and decides which of them a selection offers. The base atom stores
 * cloned rows and hands out pointers to them. The visual atom passes its offered rows first
 * through fixed column filters and then through AcceptRow, so a row must satisfy both. The
 * provider atom works the other way round: it copies an edited row back over the row with the same
 * ID in its provider's list.
 */
#include "platform/data/basedataatoms.h"

#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace platform {

// The pointers refer to the rows held in rows_, not to copies, so they last only as long as those
// rows do.
std::vector<TK8CacheItem*> TBaseDataAtom::Rows() const {
    std::vector<TK8CacheItem*> out;
    for (int i = 0; i < rows_.Count(); ++i) out.push_back(&rows_.ItemAs<TK8CacheItem>(i));
    return out;
}

// Stores a clone, so later changes to the caller's row do not reach the list; the returned
// reference is the stored clone.
TK8CacheItem& TBaseDataAtom::AddRow(const TK8CacheItem& row) {
    auto copy = row.Clone();
    auto& added = rows_.Add(std::move(copy));
    return dynamic_cast<TK8CacheItem&>(added);
}

namespace {

// A fixed filter's value against a row's value: numbers by value, the rest as text.
bool FixedFilterValueMatches(const TQELPrmtrObjFld& field, const Variant& value) {
    // Null matches only null: a null field does not equal 0 or an empty text.
    if (field.IsNull() || value.IsNull()) return field.IsNull() && value.IsNull();
    const Variant held = field.AsVariant();
    if (held.IsNumeric() && value.IsNumeric()) return held.AsDouble() == value.AsDouble();
    return held.AsString() == value.AsString();
}

}  // namespace

bool TBaseDataVisualAtom::AcceptFixedFilters(TK8CacheItem& row) const {
    if (filters_.empty()) return true;
    for (const auto& filter : filters_) {
        // A row without the filter's column counts as not matching, even when the filter's value
        // is null.
        const auto field = row.FindFieldByColumnID(filter.ColumnID);
        const bool holds = field.Item() && FixedFilterValueMatches(field, filter.Value);
        if (holds && FiltersAreAlternatives) return true;
        if (!holds && !FiltersAreAlternatives) return false;
    }
    // Reached when no filter decided early: with alternatives none matched, so the row is refused;
    // otherwise none failed, so it is accepted.
    return !FiltersAreAlternatives;
}

std::vector<TK8CacheItem*> TBaseDataVisualAtom::OfferedRows() {
    std::vector<TK8CacheItem*> out;
    for (auto* row : offered_)
        if (row && AcceptFixedFilters(*row) && AcceptRow(*row)) out.push_back(row);
    return out;
}

TBaseDataGetCurrencyHLAtom::TBaseDataGetCurrencyHLAtom() : TBaseDataAtom(tbl_HB) {}

bool TBaseDataGetProviderAtom::SetItemToSelfList(const TK8CacheItem& row) {
    if (!provider_) return false;
    // Column ID 1 holds the row ID by which the provider's own row is found.
    const int idColumn = row.TableInfo().IndexOfColumnID(1);
    if (idColumn < 0) return false;
    TK8CacheItem* own = provider_->FindByRwID(row.GetValue(idColumn).AsInt64());
    if (!own) return false;
    own->Assign(row);
    return true;
}

K8_REGISTER_CLASSES(TBaseDataAtom, TBaseDataGetGivenDataFilterAtom, TBaseDataFilterAtom, TBaseDataListFilterAtom,
                    TYSPCInfoFilter, TBaseDataQuerySingleDataFilterAtom, TBaseDataGetProviderAtom,
                    TFilterDataImport, TBasDataGetDataBySelectAthrztnAtom, TBaseDataVisualAtom,
                    TBaseDataExtraCommQueryAtom, TBaseDataGetCurrencyHLAtom);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBaseDataAtomData, TBaseDataGetGivenDataData, TBaseDataListData, TBaseDataSingleData,
                  TYSPCInfoData);

// Destroyed here, once, rather than in every unit that destroys one.
TBaseDataAtom::~TBaseDataAtom() = default;
TBaseDataVisualAtom::~TBaseDataVisualAtom() = default;

}  // namespace platform
