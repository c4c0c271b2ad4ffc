// trade_common_jobs: what the trade client base takes from the outside job
// package of the trade modules: the bill pairs handed to a batch processor
// and the packing split of a goods line; and the configuration atom the
// trade modules ask their data module to load or save.
//
//     platform::trade_common_jobs::TBillIDPairDArray bills{{1201, 7}, {1202, 7}};
//     processor.Process(bills, msg, user);          // bills: the pairs left unprocessed
//
//     auto split = platform::trade_common_jobs::CalcBZQty(25, 12);   // 2 packs, 1 loose
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/filter.h"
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

// ---- the trade modules' configuration ---------------------------------------------

// What a trade module's configuration atom carries, by its stored
// positions: fifteen flags (positions 4 to 18), a value (20), three more
// flags (24, 25, 26) and the load request (28: 1 loads, anything else
// saves where saving is offered).
struct TJXCConfigData {
    std::array<bool, 15> Flags{};  // Flags[i] is position 4 + i
    int32_t Value = 0;
    std::array<bool, 3> MoreFlags{};  // positions 24, 25, 26
    int32_t LoadRequest = 0;

    // The flag at stored position pos (4..18 and 24..26); raises
    // EQELException for any other position.
    bool& FlagAt(int pos);
};
K8_RECORD(TJXCConfigData, Flags, Value, MoreFlags, LoadRequest);

// Broadcast by a trade screen to have its module's data module load the
// configuration into the atom or save it from the atom.
class TJXCConfigDataFilter : public TQELRecordObj<TQELFilterAtom, TJXCConfigData> {
public:
    K8_CLASS(TJXCConfigDataFilter, 0x11f20042);
};

}  // namespace platform::trade_common_jobs
