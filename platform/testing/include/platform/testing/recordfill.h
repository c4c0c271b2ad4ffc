// The record filler of the tests: gives every field of a value, a record or
// a persistent object's declarations a value of its own, different from the
// value it had (so from the defaults) and from the other fields'.
//
//     auto sent = platform::testing::FilledRecord<TYKJHFilterData>();
//     platform::testing::FillObject(job);           // every declared value
//
// Rules, per field kind, with seed counting up by one per value:
//   Boolean flipped; one-byte integers 1..3 (they are enumerations too);
//   other integers, floats and currency moved up by a seed-derived amount;
//   texts extended with "值<seed>"; GUIDs and blocks changed byte-wise;
//   variants set to "v<seed>"; arrays given two filled elements; nested
//   records filled field by field.
#pragma once

#include "platform/core/persist.h"
#include "platform/core/record.h"

namespace platform::testing {

// Fills a value of the described type; seed counts the values filled.
void FillValue(void* value, const TypeOps& type, int& seed);
// Fills every field of a record; the first field takes seed + 1.
void FillRecord(void* record, const RecordDesc& desc, int seed = 0);

template <K8Record R>
R FilledRecord(int seed = 0) {
    R record{};
    FillValue(&record, TypeOpsOf<R>(), seed);
    return record;
}

// Every value the object declares (DefineRecord), nested declared objects
// included.
void FillObject(TQELParameterObj& object, int seed = 0);

}  // namespace platform::testing
