// Data type codes of table columns and record-set fields.
//
// The codes are those of a column descriptor's attribute word (byte 2,
// data/tabledesc.h); record sets and the SQL layer name field types by them.
#pragma once

#include <cstdint>

namespace platform {

// Data type codes of a column (byte 2 of a column descriptor's attribute word).
enum TQELDataType : uint8_t {
    dtBoolean = 0,
    dtFixedString = 1,
    dtBytes = 2,
    dtSmallInt = 3,
    dtInteger = 4,
    dtLargeInt = 5,
    dtDateTime = 6,
    dtFloat = 7,
    dtCurrency = 8,
    dtGuidText = 9,
    dtString = 10,
    dtWideMemo = 11,
    dtMemo = 12,
};

}  // namespace platform
