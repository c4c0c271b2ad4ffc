// Helpers of the asset contract tests: card rows, a current UI context with
// settings, and a filler that gives every field of a record a value other
// than its initial one.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "K8_TBLB_ASSET.h"
#include "platform/core/guid.h"
#include "platform/core/record.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace assets_jobs::testkit {

// A new empty card row (table GD_AssetCard_H).
inline std::unique_ptr<platform::TK8CacheItem> NewCard() {
    return platform::TableLabelByID(tbl_GD_AssetCard_H).CreateEmptyCacheItem();
}

// A current UI context on an in-memory database for the test's duration.
class ScopedContext {
public:
    explicit ScopedContext(platform::TAppSettings settings = {}) {
        platform::SetCurrentUIContext(
            std::make_unique<platform::TK8UIContext>(platform::TSqlDatabase::Open(":memory:"), std::move(settings)));
    }
    ~ScopedContext() { platform::SetCurrentUIContext(nullptr); }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    platform::TK8UIContext& Context() { return platform::CurrentUIContext(); }
};

// Moves every value of the described type away from its present value:
// numbers and enumerations up, Booleans flipped, texts extended, arrays given
// two filled elements, nested records filled, blocks and GUIDs set to
// patterns. seed keeps the values of one record distinct.
inline void FillDistinct(void* value, const platform::TypeOps& type, int& seed) {
    using platform::FieldKind;
    ++seed;
    switch (type.Kind) {
        case FieldKind::Bool: *static_cast<bool*>(value) = !*static_cast<bool*>(value); break;
        case FieldKind::Int8:
        case FieldKind::UInt8: *static_cast<uint8_t*>(value) = uint8_t(*static_cast<uint8_t*>(value) + 1 + seed % 2); break;
        case FieldKind::Int16:
        case FieldKind::UInt16: *static_cast<uint16_t*>(value) = uint16_t(*static_cast<uint16_t*>(value) + seed); break;
        case FieldKind::Int32:
        case FieldKind::UInt32: *static_cast<int32_t*>(value) += seed * 7; break;
        case FieldKind::Int64:
        case FieldKind::UInt64: *static_cast<int64_t*>(value) += seed * 11; break;
        case FieldKind::Single: *static_cast<float*>(value) += float(seed) + 0.5f; break;
        case FieldKind::Double: *static_cast<double*>(value) += seed + 0.25; break;
        case FieldKind::Text: *static_cast<std::string*>(value) += "文本" + std::to_string(seed); break;
        case FieldKind::GUID: *static_cast<platform::TGUID*>(value) = platform::CreateGUID(); break;
        case FieldKind::Block: {
            auto* bytes = static_cast<uint8_t*>(value);
            for (uint32_t i = 0; i < type.Size; ++i) bytes[i] = uint8_t(bytes[i] + 0x31 + i * 3 + seed);
            break;
        }
        case FieldKind::Record: {
            const platform::RecordDesc& desc = type.Record();
            for (const platform::FieldDesc& f : desc.Fields())
                FillDistinct(static_cast<char*>(value) + f.Offset, *f.Type, seed);
            break;
        }
        case FieldKind::Array:
            type.SetLength(value, 2);
            for (size_t i = 0; i < 2; ++i) FillDistinct(type.At(value, i), *type.Element, seed);
            break;
        case FieldKind::Currency:
        case FieldKind::Variant: FAIL() << "no filler for this field kind"; break;
    }
}

template <platform::K8Record R>
R FilledRecord() {
    R record{};
    int seed = 0;
    FillDistinct(&record, platform::TypeOpsOf<R>(), seed);
    return record;
}

}  // namespace assets_jobs::testkit
