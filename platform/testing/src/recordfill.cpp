/*
 * Changes the values of records and objects in a repeatable way, guided by their type descriptors.
 * FillRecord walks the described fields itself, while FillObject hands a filter to the object's
 * DefineRecord, which passes the declared values back to it. Both paths end in FillValue, which
 * calls itself for nested records and array elements. A running seed goes up with each value, so
 * neighbouring fields get different changes.
 */
#include "platform/testing/recordfill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/currency.h"
#include "platform/core/guid.h"
#include "platform/core/variant.h"

namespace platform::testing {

namespace {

// Copies the bytes in and out, so the address needs no particular alignment. Callers pass unsigned
// types for signed fields too, so an overflow wraps around.
template <class T>
void Add(void* value, long long delta) {
    T v;
    std::memcpy(&v, value, sizeof v);
    v = T(v + T(delta));
    std::memcpy(value, &v, sizeof v);
}

// Fills the declared values of an object.
class TObjectFiller final : public IQELFilter {
public:
    explicit TObjectFiller(int seed) : seed_(seed) {}
    int32_t StoredVersion() const override { return 0; }
    void DefineValue(void* value, const TypeOps& type) override { FillValue(value, type, seed_); }
    void DefineData(void* data, size_t size) override {
        auto* bytes = static_cast<uint8_t*>(data);
        ++seed_;
        // Adds between 1 and 255 to the byte for a seed that is not negative, so modulo 256 it
        // cannot keep its old value.
        for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(bytes[i] + 1 + (seed_ * 7 + int(i)) % 255);
    }
    void DefineObject(TQELBase& object) override {
        // Only nested parameter objects are entered; others keep their values.
        if (auto* p = dynamic_cast<TQELParameterObj*>(&object)) p->DefineRecord(*this);
    }

private:
    int seed_;
};

}  // namespace

void FillValue(void* value, const TypeOps& type, int& seed) {
    // The seed is a reference, so the caller's next field continues from the raised number.
    ++seed;
    switch (type.Kind) {
        case FieldKind::Bool: *static_cast<bool*>(value) = !*static_cast<bool*>(value); return;
        case FieldKind::Int8:
        case FieldKind::UInt8: {
            auto* b = static_cast<uint8_t*>(value);
            // Stays within 1 to 3 and differs from the old value: seed 4 gives 2, and if the byte
            // is already 2, the next seed gives 3.
            uint8_t v = uint8_t(1 + seed % 3);
            if (v == *b) v = uint8_t(1 + (seed + 1) % 3);
            *b = v;
            return;
        }
        case FieldKind::Int16:
        case FieldKind::UInt16: Add<uint16_t>(value, 300 + seed); return;
        case FieldKind::Int32:
        case FieldKind::UInt32: Add<uint32_t>(value, 1000 + seed); return;
        case FieldKind::Int64:
        case FieldKind::UInt64: Add<uint64_t>(value, 100003LL * seed); return;
        case FieldKind::Single: *static_cast<float*>(value) += float(seed) + 0.5f; return;
        case FieldKind::Double: *static_cast<double*>(value) += seed + 0.25; return;
        // Works on the raw integer: seed 2 adds 21234.
        case FieldKind::Currency: static_cast<Currency*>(value)->Value += int64_t(seed) * 10000 + 1234; return;
        case FieldKind::Text: *static_cast<std::string*>(value) += "值" + std::to_string(seed); return;
        case FieldKind::GUID: {
            auto* g = static_cast<TGUID*>(value);
            g->D1 += uint32_t(seed);
            g->D4[7] = uint8_t(g->D4[7] + 1);
            return;
        }
        case FieldKind::Variant: *static_cast<Variant*>(value) = Variant("v" + std::to_string(seed)); return;
        case FieldKind::Block: {
            auto* bytes = static_cast<uint8_t*>(value);
            for (uint32_t i = 0; i < type.Size; ++i) bytes[i] = uint8_t(bytes[i] + 1 + (seed * 7 + int(i)) % 255);
            return;
        }
        case FieldKind::Record:
            for (const FieldDesc& f : type.Record().Fields()) FillValue(static_cast<char*>(value) + f.Offset, *f.Type, seed);
            return;
        case FieldKind::Array:
            // The array has two elements afterwards, whatever its length was before.
            type.SetLength(value, 2);
            for (size_t i = 0; i < 2; ++i) FillValue(type.At(value, i), *type.Element, seed);
            return;
    }
    // Reached only by a kind without a case above, since the cases return.
    ADD_FAILURE() << "no filler for " << TypeOpsName(type);
}

void FillRecord(void* record, const RecordDesc& desc, int seed) {
    for (const FieldDesc& f : desc.Fields()) FillValue(static_cast<char*>(record) + f.Offset, *f.Type, seed);
}

void FillObject(TQELParameterObj& object, int seed) {
    TObjectFiller filler(seed);
    object.DefineRecord(filler);
}

}  // namespace platform::testing
