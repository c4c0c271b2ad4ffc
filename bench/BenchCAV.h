// The matching engine's two lists filled from two sides of rows, for the
// benchmarks that time the engine beside the consoles built on it.
#pragma once

#include <cstdint>

#include "platform/data/cacheitem.h"
#include "platform/ledgerops/cav.h"

namespace bench {

// Where a side's rows keep their balance, base and rate; with a bill type
// the side's entries are also numbered 1, 2, ... under that type.
struct TCAVSideColumns {
    int16_t Balance = 0, Base = 0, Rate = 0;
    int BillType = 0;
};

// Adds count entries to list, entry i bound to rowAt(i).
template <class RowAt>
void AddCAVSide(platform::TCAVDataAccess& access, platform::TCAVList& list, int count, RowAt rowAt,
                const TCAVSideColumns& columns) {
    for (int i = 0; i < count; ++i) {
        platform::TCAVData& d = access.NewCAVData();
        d.BindData(rowAt(i), columns.Balance, columns.Base, columns.Rate);
        if (columns.BillType != 0) {
            d.BillType = columns.BillType;
            d.RowID = i + 1;
        }
        list.Add(&d);
    }
}

}  // namespace bench
