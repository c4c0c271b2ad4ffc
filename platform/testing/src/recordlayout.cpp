/*
 * Computes where the fields of a record lie in the service's memory layout and compares that with
 * a documented layout. ServiceRecordLayout places the fields one after another with sizes from
 * PlaceOf, and the two call each other for nested records. ExpectLayout checks field count and
 * kinds before offsets and total size.
 */
#include "platform/testing/recordlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform::testing {

namespace {

struct TPlace {
    uint32_t Size;
    uint32_t Align;
};

// These are the sizes in the service's layout, not those of the C++ members: a text or an array
// takes four bytes there, however long its content is.
TPlace PlaceOf(const TypeOps& type, bool packed) {
    switch (type.Kind) {
        case FieldKind::Bool:
        case FieldKind::Int8:
        case FieldKind::UInt8: return {1, 1};
        case FieldKind::Int16:
        case FieldKind::UInt16: return {2, 2};
        case FieldKind::Int32:
        case FieldKind::UInt32:
        case FieldKind::Single:
        case FieldKind::Text:
        case FieldKind::Array: return {4, 4};
        case FieldKind::Int64:
        case FieldKind::UInt64:
        case FieldKind::Double:
        case FieldKind::Currency: return {8, 8};
        case FieldKind::GUID: return {16, 4};
        case FieldKind::Variant: return {16, 8};
        // A block of 12 bytes is aligned to 4, one of 10 bytes to 1.
        case FieldKind::Block: return {type.Size, type.Size % 4 == 0 ? 4u : 1u};
        case FieldKind::Record: {
            // The nested record keeps the caller's packing, and its size already includes its
            // padding at the end.
            const TRecordLayout nested = ServiceRecordLayout(type.Record(), packed);
            return {nested.Size, nested.Align};
        }
    }
    return {type.Size, 1};
}

}  // namespace

// Throws for an unknown name, so a misspelt field cannot pass for offset 0.
uint32_t TRecordLayout::OffsetOf(std::string_view name) const {
    for (const TRecordFieldPlace& f : Fields)
        if (SameText(f.Name, name)) return f.Offset;
    throw EQELException("记录中没有字段 " + std::string(name) + "。");
}

TRecordLayout ServiceRecordLayout(const RecordDesc& record, bool packed) {
    TRecordLayout layout;
    uint32_t offset = 0;
    for (const FieldDesc& field : record.Fields()) {
        const TPlace place = PlaceOf(*field.Type, packed);
        const uint32_t align = packed ? 1 : place.Align;
        // Rounds up to the next multiple of align: offset 5 with align 4 gives (5 + 3) / 4 * 4 =
        // 8. With align 1 it changes nothing.
        offset = (offset + align - 1) / align * align;
        layout.Fields.push_back({field.Name, offset, place.Size});
        offset += place.Size;
        layout.Align = std::max(layout.Align, align);
    }
    // Pads the end to the largest alignment, so that records in a row stay aligned: an Int32
    // followed by a Bool ends at 5 and takes 8.
    layout.Size = (offset + layout.Align - 1) / layout.Align * layout.Align;
    return layout;
}

// Signed and unsigned integers of one width share a letter. Kinds without a letter, such as Int64
// or Variant, give '?'.
char DocumentedKindOf(const TypeOps& t) {
    switch (t.Kind) {
        case FieldKind::Int32:
        case FieldKind::UInt32: return 'i';
        case FieldKind::Text: return 's';
        case FieldKind::Double: return 'd';
        case FieldKind::Currency: return 'c';
        case FieldKind::Bool: return 'b';
        case FieldKind::Int8:
        case FieldKind::UInt8: return 'y';
        case FieldKind::Int16:
        case FieldKind::UInt16: return 'w';
        case FieldKind::Array: return 'a';
        case FieldKind::Block: return 'r';
        case FieldKind::GUID: return 'g';
        default: return '?';
    }
}

void ExpectLayout(const RecordDesc& desc, const TDocumentedLayout& layout) {
    SCOPED_TRACE(desc.Name());
    const auto fields = desc.Fields();
    // A fatal assertion leaves this function, so the loops below cannot index past the shorter
    // list. The calling test goes on.
    ASSERT_EQ(fields.size(), layout.Fields.size()) << "number of fields";
    for (size_t k = 0; k < fields.size(); ++k) {
        EXPECT_EQ(DocumentedKindOf(*fields[k].Type), layout.Fields[k].Kind)
            << "field " << fields[k].Name << " at documented offset " << layout.Fields[k].Offset;
        // Only a block's size is compared directly; a wrong size elsewhere shows in the later
        // offsets or in the record size.
        if (layout.Fields[k].Kind == 'r') {
            EXPECT_EQ(fields[k].Type->Size, layout.Fields[k].Size) << fields[k].Name;
        }
    }
    const TRecordLayout actual = ServiceRecordLayout(desc, !layout.Aligned);
    for (size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ(actual.Fields[k].Offset, layout.Fields[k].Offset) << "offset of " << fields[k].Name;
    EXPECT_EQ(actual.Size, layout.Size) << "record size";
}

}  // namespace platform::testing
