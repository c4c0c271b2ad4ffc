// Helpers of the job tests: filling every declared value of a persistent
// object with distinct non-default values, and stream round trips.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/collection.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"

namespace treasury_jobs::jobtest {

// Fills every value an object declares (DefineRecord), nested records and
// arrays (two elements) included, with values that differ from the
// defaults and from each other.
class TRecordFiller final : public platform::IQELFilter {
public:
    explicit TRecordFiller(int seed = 1) : n_(seed) {}

    int32_t StoredVersion() const override { return 0; }
    void DefineValue(void* value, const platform::TypeOps& type) override { Fill(value, type); }
    void DefineData(void* data, size_t size) override {
        auto* bytes = static_cast<unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(Next());
    }
    void DefineObject(platform::TQELBase& object) override {
        if (auto* p = dynamic_cast<platform::TQELParameterObj*>(&object)) p->DefineRecord(*this);
    }

    void FillObject(platform::TQELParameterObj& object) { object.DefineRecord(*this); }

private:
    int Next() { return n_++; }

    void Fill(void* value, const platform::TypeOps& type) {
        using platform::FieldKind;
        switch (type.Kind) {
            case FieldKind::Bool: *static_cast<bool*>(value) = true; break;
            case FieldKind::Int8:
            case FieldKind::UInt8: {
                // One-byte values are enumerations too: stay small and non-zero.
                uint8_t v = uint8_t(1 + Next() % 3);
                std::memcpy(value, &v, 1);
                break;
            }
            case FieldKind::Int16:
            case FieldKind::UInt16: {
                uint16_t v = uint16_t(Next());
                std::memcpy(value, &v, 2);
                break;
            }
            case FieldKind::Int32:
            case FieldKind::UInt32: {
                int32_t v = Next() * 7;
                std::memcpy(value, &v, 4);
                break;
            }
            case FieldKind::Int64:
            case FieldKind::UInt64: {
                int64_t v = int64_t(Next()) * 100003;
                std::memcpy(value, &v, 8);
                break;
            }
            case FieldKind::Single: *static_cast<float*>(value) = float(Next()) + 0.5f; break;
            case FieldKind::Double: *static_cast<double*>(value) = double(Next()) + 0.25; break;
            case FieldKind::Currency: static_cast<platform::Currency*>(value)->Value = int64_t(Next()) * 10000 + 1; break;
            case FieldKind::Text: *static_cast<std::string*>(value) = "值" + std::to_string(Next()); break;
            case FieldKind::GUID: {
                auto* g = static_cast<platform::TGUID*>(value);
                g->D1 = uint32_t(Next());
                g->D4[7] = 1;
                break;
            }
            case FieldKind::Variant:
                *static_cast<platform::Variant*>(value) = platform::Variant("v" + std::to_string(Next()));
                break;
            case FieldKind::Block: DefineData(value, type.Size); break;
            case FieldKind::Record: {
                const platform::RecordDesc& desc = type.Record();
                for (const platform::FieldDesc& f : desc.Fields()) Fill(static_cast<char*>(value) + f.Offset, *f.Type);
                break;
            }
            case FieldKind::Array:
                type.SetLength(value, 2);
                for (size_t i = 0; i < 2; ++i) Fill(type.At(value, i), *type.Element);
                break;
        }
    }

    int n_;
};

inline void FillRecord(platform::TQELParameterObj& object, int seed = 1) { TRecordFiller(seed).FillObject(object); }

// The object written and read back into a new object of the same class.
inline std::unique_ptr<platform::TQELBase> RoundTrip(const platform::TQELBase& object) {
    auto copy = object.NewInstance();
    if (!copy) throw std::runtime_error("class without a default constructor");
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(object), *copy);
    return copy;
}

}  // namespace treasury_jobs::jobtest
