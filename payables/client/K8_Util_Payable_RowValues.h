// Values of a cached row by column name, as the payables matching reads them.
#pragma once

#include <cstdint>

#include "platform/data/cacheitem.h"

namespace payables_client {

// The integer of a column; 0 when it is null.
inline int32_t RowInt(platform::TK8CacheItem& row, const char* name) {
    auto f = row.FieldByName(name);
    return f.IsNull() ? 0 : f.AsInteger();
}
inline platform::Currency RowMoney(platform::TK8CacheItem& row, const char* name) {
    return row.FieldByName(name).AsCurrency();
}

}  // namespace payables_client
