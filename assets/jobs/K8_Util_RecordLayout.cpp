/*
 * Computes where each field of a record lies by walking its field descriptions in order with a
 * running offset. PlaceOf gives the size and alignment per field kind and calls back into
 * ServiceRecordLayout for nested records, so the two functions recurse together.
 */
#include "K8_Util_RecordLayout.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace assets_jobs {

namespace {

struct TPlace {
    uint32_t Size;
    uint32_t Align;
};

TPlace PlaceOf(const platform::TypeOps& type, bool packed) {
    using platform::FieldKind;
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
        case FieldKind::Block: return {type.Size, type.Size % 4 == 0 ? 4u : 1u};
        case FieldKind::Record: {
            // The packed choice is passed down, so a nested record in a packed one has no gaps
            // either; its size includes its own tail padding.
            const TRecordLayout nested = ServiceRecordLayout(type.Record(), packed);
            return {nested.Size, nested.Align};
        }
    }
    return {type.Size, 1};
}

}  // namespace

uint32_t TRecordLayout::OffsetOf(std::string_view name) const {
    for (const TRecordFieldPlace& f : Fields)
        if (platform::SameText(f.Name, name)) return f.Offset;
    throw platform::EQELException("记录中没有字段 " + std::string(name) + "。");
}

TRecordLayout ServiceRecordLayout(const platform::RecordDesc& record, bool packed) {
    TRecordLayout layout;
    uint32_t offset = 0;
    for (const platform::FieldDesc& field : record.Fields()) {
        const TPlace place = PlaceOf(*field.Type, packed);
        const uint32_t align = packed ? 1 : place.Align;
        // Rounds up to the next multiple of align: an Int32 after one Bool goes from offset 1 to
        // (1 + 3) / 4 * 4 = 4, or stays at 1 when packed.
        offset = (offset + align - 1) / align * align;
        layout.Fields.push_back({field.Name, offset, place.Size});
        offset += place.Size;
        layout.Align = std::max(layout.Align, align);
    }
    // Tail padding: a Double followed by a Bool ends at 9 and becomes 16, or 9 when packed. Align
    // starts at 1, so a record without fields gets size 0.
    layout.Size = (offset + layout.Align - 1) / layout.Align * layout.Align;
    return layout;
}

}  // namespace assets_jobs
