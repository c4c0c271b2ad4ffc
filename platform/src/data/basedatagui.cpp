/*
 * Orders table rows for display and keeps the user's column layout. SortCacheItems turns a list of
 * query orders into one comparer per column and applies them in turn, each later one deciding only
 * the ties of those before it. The layout functions store a field list in an option item and, on
 * loading, merge the saved captions, widths, visibility and order into the current fields without
 * adding or losing a column.
 */
#include "platform/data/basedatagui.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"

namespace platform {

TBaseDataGUIField* TBaseDataGUIFields::FindByColumnID(int16_t columnID) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.ColumnID == columnID) return &Items(i);
    return nullptr;
}

int TQELCacheItemComparer::Compare(TK8CacheItem& a, TK8CacheItem& b) const {
    auto fa = a.FindFieldByColumnID(column_);
    auto fb = b.FindFieldByColumnID(column_);
    if (!fa.Item() || !fb.Item()) throw EQELException("排序的列 " + std::to_string(column_) + " 不在行中。");
    int answer = 0;
    // Null sorts before every value: null against 5 gives 0 - 1 = -1. Descending order flips the
    // sign, which puts nulls last.
    if (fa.IsNull() || fb.IsNull()) {
        answer = int(!fa.IsNull()) - int(!fb.IsNull());
    } else {
        switch (fa.DataType()) {
            case dtBoolean:
                answer = int(fa.AsBoolean()) - int(fb.AsBoolean());
                break;
            case dtDateTime: {
                const double x = fa.AsDateTime(), y = fb.AsDateTime();
                answer = (x > y) - (x < y);
                break;
            }
            case dtSmallInt:
            case dtInteger:
            case dtLargeInt:
            case dtFloat:
            case dtCurrency: {
                const double x = fa.AsFloat(), y = fb.AsFloat();
                answer = (x > y) - (x < y);
                break;
            }
            default: {
                const int c = fa.AsString().compare(fb.AsString());
                // Reduced to -1, 0 or 1, because compare may return any int and the result may be
                // negated below.
                answer = (c > 0) - (c < 0);
                break;
            }
        }
    }
    return descending_ ? -answer : answer;
}

void SortCacheItems(std::vector<TK8CacheItem*>& rows, const TQELQueryOrders& orders) {
    std::vector<TQELCacheItemComparer> comparers;
    for (int i = 0; i < orders.Count(); ++i)
        comparers.emplace_back(orders[i].Data.ColumnID, orders[i].Data.Direction == qodDescending);
    // Without orders the rows keep the sequence they came in.
    if (comparers.empty()) return;
    // The sort is stable, so rows equal in all the order columns keep their previous sequence.
    std::stable_sort(rows.begin(), rows.end(), [&](TK8CacheItem* a, TK8CacheItem* b) {
        for (const auto& c : comparers)
            if (const int r = c.Compare(*a, *b)) return r < 0;
        return false;
    });
}

void SaveBaseDataCols(TQELAppOptInfoItem& item, const TBaseDataGUIFields& fields) { item.SetObject(fields); }

void LoadBaseDataCols(const TQELAppOptInfoItem& item, TBaseDataGUIFields& fields) {
    // With nothing saved, the fields keep their defaults.
    if (!item.HasObject()) return;
    TBaseDataGUIFields saved;
    item.LoadObject(saved);
    // Saved fields first, in their order; then the others in theirs.
    std::vector<std::unique_ptr<TQELBase>> ordered;
    for (int i = 0; i < saved.Count(); ++i) {
        const auto& s = saved[i].Data;
        TBaseDataGUIField* f = fields.FindByColumnID(s.ColumnID);
        if (!f) continue;  // a column no longer shown
        f->Data.Caption = s.Caption;
        f->Data.Width = s.Width;
        f->Data.Visible = s.Visible;
        // Extract takes the field out of the list, so a column ID saved twice is not found the
        // second time and is skipped.
        ordered.push_back(fields.Extract(fields.IndexOf(f)));
    }
    // Inserting at the front from last to first keeps the saved order: fields 1, 2, 3 with 3, 1
    // saved leave 2 behind, then 1 and 3 go in front, giving 3, 1, 2.
    for (int i = int(ordered.size()) - 1; i >= 0; --i) fields.Insert(0, std::move(ordered[std::size_t(i)]));
}

K8_REGISTER_CLASSES(TBaseDataGUIField, TBaseDataGUIFields, TQELQueryOrder, TQELQueryOrders);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBaseDataGUIFieldData, TQELQueryOrderData);

}  // namespace platform
