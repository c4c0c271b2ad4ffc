// trade_common_jobs: what the trade client base takes from the outside job
// package of the trade modules: the bill pairs handed to a batch processor
// and the packing split of a goods line.
//
//     platform::trade_common_jobs::TBillIDPairDArray bills{{1201, 7}, {1202, 7}};
//     processor.Process(bills, msg, user);          // bills: the pairs left unprocessed
//
//     auto split = platform::trade_common_jobs::CalcBZQty(25, 12);   // 2 packs, 1 loose
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/record.h"

namespace platform::trade_common_jobs {

// One bill: its head row identifier and its bill tag (the format's row ID).
struct TBillIDPair {
    int32_t BillID = 0;
    int32_t BillTag = 0;
    bool operator==(const TBillIDPair&) const = default;
};
K8_RECORD(TBillIDPair, BillID, BillTag);
using TBillIDPairDArray = std::vector<TBillIDPair>;

// A quantity in packs: whole packs and the loose rest in base units.
struct TBZQty {
    double BZQty = 0;    // whole packs
    double LSQty = 0;    // the rest, below one pack
};

// Splits a quantity in base units into whole packs of rate base units and
// the loose rest: packs = the whole part of qty / rate (towards zero, so a
// negative quantity gives negative packs and a negative rest), rest = qty -
// packs x rate. A quantity a rounding error short of a whole number of packs
// counts as that number (3 x 0.1 per pack, 0.3: 3 packs, no rest). A rate
// not above 0 gives no packs and the whole quantity as the rest.
TBZQty CalcBZQty(double qty, double rate);

}  // namespace platform::trade_common_jobs
