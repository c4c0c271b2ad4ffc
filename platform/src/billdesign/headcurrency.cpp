/*
 * Puts the currency and its rate on a bill head from the rows of table tbl_HB. Both public fillers
 * start from the head column that refers to that table's row ID and do nothing when it or the
 * current UI context is missing. FillHomeCurrency serves a head without a currency,
 * FollowCurrencyRate one that already has it.
 */
#include "platform/billdesign/headcurrency.h"

#include "platform/billdesign/billdata.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

// The head's column holding the currency's row ID; nullptr when none.
const TQELDBColumnLabel* CurrencyIDColumn(TK8CacheItem& head) {
    for (const TQELDBColumnLabel& c : head.TableLabel().GetColumns())
        if (c.RefTableID() == tbl_HB && c.RefColumnID() == bcRwID) return &c;
    return nullptr;
}

// The home currency counts as 1 whatever its hbRate holds.
double RateOf(TK8CacheItem& currency) {
    if (currency.FieldByColumnID(hbHome).AsBoolean()) return 1;
    return currency.FieldByColumnID(hbRate).AsFloat();
}

}  // namespace

bool IsCurrencyReference(const TQELDBColumnLabel& column) {
    return column.RefTableID() == tbl_HB &&
           (column.RefColumnID() == bcRwID || column.RefColumnID() == bcCode || column.RefColumnID() == bcName);
}

bool FillHomeCurrency(TK8CacheItem& head, std::string_view rateColumn) {
    const TQELDBColumnLabel* id = CurrencyIDColumn(head);
    TK8UIContext* context = FindCurrentUIContext();
    // An ID above 0 is a currency already chosen, which must not be replaced.
    if (!id || !context || head.FieldByColumnID(id->ColumnID()).AsInteger() > 0) return false;
    TBaseDataProvider& currencies = context->GetBaseDataProvider(tbl_HB);
    TK8CacheItem* home = nullptr;
    for (int i = 0; i < currencies.Count() && !home; ++i)
        if (currencies.Items(i).FieldByColumnID(hbHome).AsBoolean()) home = &currencies.Items(i);
    if (!home) return false;
    // All references in the ID's link group are filled from the same row, so ID, code and name
    // agree; a currency reference in another group stays as it was.
    for (const TQELDBColumnLabel& c : head.TableLabel().GetColumns())
        if (IsCurrencyReference(c) && c.LinkGroup() == id->LinkGroup())
            head.FieldByColumnID(c.ColumnID()).SetAsVariant(home->FieldByColumnID(c.RefColumnID()).AsVariant());
    auto rate = head.FindField(rateColumn);
    if (rate.Item() && (rate.IsNull() || rate.AsFloat() == 0)) rate.SetAsFloat(1);
    return true;
}

void FollowCurrencyRate(TK8CacheItem& head, std::string_view rateColumn) {
    const TQELDBColumnLabel* id = CurrencyIDColumn(head);
    TK8UIContext* context = FindCurrentUIContext();
    auto rate = head.FindField(rateColumn);
    if (!id || !context || !rate.Item()) return;
    const int32_t currencyID = head.FieldByColumnID(id->ColumnID()).AsInteger();
    if (currencyID <= 0) return;
    TK8CacheItem* currency = context->GetBaseDataProvider(tbl_HB).FindByRwID(currencyID);
    if (!currency) return;
    const double r = RateOf(*currency);
    // A zero or negative rate in the currency's row leaves the head's rate alone.
    if (r > 0) rate.SetAsFloat(r);
}

}  // namespace platform
