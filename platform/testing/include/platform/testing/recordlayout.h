// Record layouts for the tests: where each field of a record lies in the
// memory form a service of the application server expects, and a check of a
// record's declaration against the layout its contract documents.
//
// The memory form: texts and dynamic arrays are 4-byte references, integers
// 4 bytes, doubles and currency 8, Booleans and byte enumerations 1, GUIDs
// 16; a raw block (a record of the platform kept as bytes) takes its own
// size. An aligned record places each field at a multiple of its alignment
// (its size, at most 8; a nested record: its largest field's; a raw block:
// 4 when its size is a multiple of 4, else 1) and rounds its size up to its
// largest alignment; a packed record has no gaps.
//
// Documented kinds: 'i' Integer, 's' string, 'd' Double / TDateTime,
// 'c' currency, 'b' Boolean, 'y' byte or one-byte enumeration, 'w' 16-bit
// integer, 'a' dynamic array, 'r' untyped block (Size bytes), 'g' GUID.
//
//     EXPECT_EQ(ServiceRecordLayoutOf<TPageInfoData>().OffsetOf("PageKeys"), 12u);
//     ExpectLayout(RecordOf<TYFBillOriginFindInfo>(), {8, false, {{0, 'i'}, {4, 's'}}});
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/record.h"

namespace platform::testing {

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

TRecordLayout ServiceRecordLayout(const RecordDesc& record, bool packed);

template <K8Record R>
TRecordLayout ServiceRecordLayoutOf(bool packed = false) {
    return ServiceRecordLayout(RecordOf<R>(), packed);
}

// A layout as a contract documents it: byte offsets and kinds.
struct TDocumentedField {
    uint32_t Offset;
    char Kind;
    uint32_t Size = 0;  // 'r' only
};
struct TDocumentedLayout {
    uint32_t Size;         // documented record size
    bool Aligned = false;  // natural alignment instead of packed
    std::vector<TDocumentedField> Fields;
};

// The documented kind of a declared field ('?' for a kind no contract uses).
char DocumentedKindOf(const TypeOps& type);

// The declaration has the documented fields, of the documented kinds, in the
// documented order, at the documented offsets, with the documented size.
void ExpectLayout(const RecordDesc& desc, const TDocumentedLayout& layout);

}  // namespace platform::testing
