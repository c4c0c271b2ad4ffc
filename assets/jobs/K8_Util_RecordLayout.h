// The byte layout the module service expects of a call record: where each
// field of a record lies in the service's memory form, and the record's
// size. Texts and dynamic arrays are 4-byte references there, integers 4
// bytes, doubles 8, Booleans and byte enumerations 1, GUIDs 16; a raw block
// (a record of the platform kept as bytes) takes its own size. An aligned
// record places each field at a multiple of its alignment (its size, at
// most 8; a nested record: its largest field's; a raw block: 4 when its size
// is a multiple of 4) and rounds its size up to its largest alignment; a
// packed record has no gaps.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/record.h"

namespace assets_jobs {

struct TRecordFieldPlace {
    const char* Name;
    uint32_t Offset;
    uint32_t Size;
};

struct TRecordLayout {
    uint32_t Size = 0;
    uint32_t Align = 1;
    std::vector<TRecordFieldPlace> Fields;  // in field order

    // Offset of the named field; raises EQELException when there is none.
    uint32_t OffsetOf(std::string_view name) const;
};

TRecordLayout ServiceRecordLayout(const platform::RecordDesc& record, bool packed);

template <platform::K8Record R>
TRecordLayout ServiceRecordLayoutOf(bool packed = false) {
    return ServiceRecordLayout(platform::RecordOf<R>(), packed);
}

}  // namespace assets_jobs
