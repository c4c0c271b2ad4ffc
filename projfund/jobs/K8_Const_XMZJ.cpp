/*
 * Links table identifiers to row classes through the platform's registered labels, and tests
 * whether an object is a table's row.
 */
#include "K8_Const_XMZJ.h"

#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"

namespace projfund_jobs {

platform::ClassID RowClassOfTable(uint32_t tableID) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    return label ? label->GetCacheItemClass() : 0;
}

bool IsRowOfTable(const platform::TQELBase& item, uint32_t tableID) {
    const auto* row = dynamic_cast<const platform::TK8CacheItem*>(&item);
    // The null check comes first: objects that are not cache items answer false.
    return row && (tableID == 0 || row->GetTableID() == tableID);
}

}  // namespace projfund_jobs
