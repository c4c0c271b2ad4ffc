// Records: plain structs whose fields are declared once, by name.
//
//   struct TYKJHJobData {
//       std::string JHZYBH;
//       int32_t ND = 0;
//       std::vector<std::string> DelMxBHs;
//       TYKJHModifyType ModifyType = ymtSbs;   // enum with a fixed underlying type
//   };
//   K8_RECORD(TYKJHJobData, JHZYBH, ND, DelMxBHs, ModifyType);
//
// K8_RECORD stands at namespace scope, in the namespace of the struct, after
// the struct (and after the K8_RECORD of any record it holds). It only
// declares: the record's descriptor is built, and its copy and reset
// instantiated, once, in one source, by K8_RECORDS_DEFINE in the same
// namespace, so that the includers of a header of records pay for parsing
// it and nothing more:
//
//   // K8_job_YKJH.h                        // K8_job_YKJH.cpp
//   K8_RECORD(TYKJHJobData, JHZYBH, ND);    K8_RECORDS_DEFINE(TYKJHJobData, TYKJHItemData);
//
// A header's records are defined in its own source (the unit's .cpp); a
// record declared in a source is defined right after its K8_RECORD. A record
// never defined fails at link time. From that one declaration come streaming (write and read, in declaration order),
// equality, reset to the initial value, and field access by name as Variant
// (RecordOf<T>(), RecordEquals, WriteRecord, ReadRecord, GetRecordField,
// SetRecordField). Copying is the struct's own copy assignment.
//
// Field types and how they travel (stream.h has the byte encoding):
//   bool                                   Boolean
//   int8/uint8, 1-byte enums               one byte
//   int16/uint16, int32/uint32, int64/uint64 and enums of those widths
//   float, double (also TDateTime, which is a double)
//   Currency, TGUID, Variant, std::string (UTF-8)
//   std::vector<E> of any supported E      count, then the elements
//                                          (texts, ints, doubles, records, GUIDs,
//                                          vectors of texts for 2-D arrays, ...)
//   another K8_RECORD struct               its fields, nested
//   any other trivially copyable type      a raw block of sizeof bytes
//                                          (std::array<uint8_t, N>, char[N], packed structs)
// Enumerations must have a fixed underlying type (enum E : uint8_t {...}); a
// 1-byte enumeration travels as one byte. std::vector<bool> is not supported
// (use std::vector<uint8_t>).
//
// Field names are matched without regard to ASCII case. Field access by name
// works on the scalar kinds (bool, integers, enums, floats, Currency, text,
// Variant; a GUID reads and writes as its braced text; a TDateTime field reads
// as a Double variant, whose AsDateTime gives the date); arrays, nested
// records and raw blocks raise EQELException there.
//
// Equality compares field by field; floating-point values compare by their
// bits, so a value equals what it streams back to (NaN equals itself, 0.0
// differs from -0.0).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/guid.h"
#include "platform/core/pp.h"
#include "platform/core/stream.h"
#include "platform/core/variant.h"

namespace platform {

enum class FieldKind : uint8_t {
    Bool,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Currency,
    Text,
    GUID,
    Variant,
    Block,   // raw bytes, Size of them
    Record,  // a K8_RECORD struct
    Array,   // std::vector of Element
};

class RecordDesc;

// Type-erased operations on one C++ type; one constant per type.
struct TypeOps {
    FieldKind Kind;
    uint32_t Size;          // sizeof the C++ value
    uint32_t WireMin;       // fewest bytes one value takes in a stream (>= 1)
    const TypeOps* Element; // Array: the element type
    const RecordDesc& (*Record)();  // Record: its descriptor (built on first use)
    size_t (*Length)(const void*);  // Array
    void (*SetLength)(void*, size_t);
    void* (*At)(void*, size_t);
    // Copy and reset; null for records, which copy and reset through their
    // descriptor (CopyValue and ResetValue serve every kind).
    void (*Copy)(void* dst, const void* src);
    void (*Reset)(void* value);     // back to the value-initialised T{}
};

struct FieldDesc {
    const char* Name;
    uint32_t Offset;
    const TypeOps* Type;
};

// The declaration of one record type.
class RecordDesc {
public:
    // reset sets a whole record to its value-initialised state (R{}); copy
    // assigns one record to another (R's copy assignment).
    RecordDesc(const char* name, size_t size, std::vector<FieldDesc> fields, void (*reset)(void*),
               void (*copy)(void*, const void*) = nullptr);

    const char* Name() const { return name_; }
    size_t Size() const { return size_; }
    std::span<const FieldDesc> Fields() const { return fields_; }
    const FieldDesc* FindField(std::string_view name) const;   // nullptr when absent
    const FieldDesc& FieldByName(std::string_view name) const; // raises EQELException when absent

    void Write(TQELWriter& w, const void* rec) const;
    void Read(TQELReader& r, void* rec) const;
    bool Equal(const void* a, const void* b) const;
    void Reset(void* rec) const { reset_(rec); }  // the record back to R{} (default member values included)
    void Copy(void* dst, const void* src) const;  // raises EQELException when built without a copy
    Variant GetValue(const void* rec, std::string_view field) const;
    void SetValue(void* rec, std::string_view field, const Variant& value) const;
    // Fewest bytes one record takes in a stream (at least 1).
    uint32_t WireMin() const { return wireMin_; }

private:
    const char* name_;
    size_t size_;
    std::vector<FieldDesc> fields_;
    uint32_t wireMin_;
    void (*reset_)(void*);
    void (*copy_)(void*, const void*);
};

// Generic operations on a value described by its TypeOps.
void WriteValue(TQELWriter& w, const void* value, const TypeOps& type);
void ReadValue(TQELReader& r, void* value, const TypeOps& type);
bool ValuesEqual(const void* a, const void* b, const TypeOps& type);
void CopyValue(void* dst, const void* src, const TypeOps& type);  // dst = src
void ResetValue(void* value, const TypeOps& type);                // back to T{}
Variant ValueToVariant(const void* value, const TypeOps& type);            // raises for arrays, records, blocks
void VariantToValue(void* value, const TypeOps& type, const Variant& v);   // converts; raises EConvertError
bool IsScalarKind(FieldKind k);
std::string TypeOpsName(const TypeOps& type);  // "Integer", "String", "array of TFoo", ...
uint32_t WireMinOf(const TypeOps& type);

template <class T>
concept K8Record = requires(const T* p) {
    { K8RecordDescOf(p) } -> std::same_as<const RecordDesc&>;
};

namespace detail {

template <class T>
void CopyAssign(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
template <class T>
void ResetAssign(void* d) { *static_cast<T*>(d) = T{}; }
template <class T>
void CopyBytes(void* d, const void* s) { std::memcpy(d, s, sizeof(T)); }
template <class T>
void ResetBytes(void* d) {
    const T zero{};
    std::memcpy(d, static_cast<const void*>(&zero), sizeof(T));
}
template <class T>
size_t VecLength(const void* v) { return static_cast<const std::vector<T>*>(v)->size(); }
template <class T>
void VecSetLength(void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); }
template <class T>
void* VecAt(void* v, size_t i) { return static_cast<void*>(&(*static_cast<std::vector<T>*>(v))[i]); }
template <class T>
const RecordDesc& RecordDescFn() { return K8RecordDescOf(static_cast<const T*>(nullptr)); }

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class E>
concept FixedEnum = std::is_enum_v<E> && requires { E{std::underlying_type_t<E>{}}; };

template <class T>
constexpr FieldKind IntegralKind() {
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? FieldKind::Int8 : FieldKind::UInt8;
    else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? FieldKind::Int16 : FieldKind::UInt16;
    else if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? FieldKind::Int32 : FieldKind::UInt32;
    else {
        static_assert(sizeof(T) == 8, "unsupported integer width");
        return std::is_signed_v<T> ? FieldKind::Int64 : FieldKind::UInt64;
    }
}

template <class T>
constexpr TypeOps Scalar(FieldKind k, uint32_t wire) {
    return TypeOps{k, uint32_t(sizeof(T)), wire, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &CopyBytes<T>, &ResetBytes<T>};
}

template <class T>
constexpr TypeOps MakeTypeOps();

}  // namespace detail

// The operations of type T, a constant (no initialisation at run time).
template <class T>
inline constexpr TypeOps kTypeOps = detail::MakeTypeOps<T>();

template <class T>
const TypeOps& TypeOpsOf() { return kTypeOps<std::remove_cv_t<T>>; }

namespace detail {

template <class T>
constexpr TypeOps MakeTypeOps() {
    if constexpr (std::is_same_v<T, bool>) {
        return Scalar<T>(FieldKind::Bool, 1);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(FixedEnum<T>,
                      "declare the enumeration with a fixed underlying type (enum E : uint8_t {...})");
        return Scalar<T>(IntegralKind<std::underlying_type_t<T>>(), sizeof(T));
    } else if constexpr (std::is_integral_v<T>) {
        return Scalar<T>(IntegralKind<T>(), sizeof(T));
    } else if constexpr (std::is_same_v<T, float>) {
        return Scalar<T>(FieldKind::Single, 4);
    } else if constexpr (std::is_same_v<T, double>) {
        return Scalar<T>(FieldKind::Double, 8);
    } else if constexpr (std::is_same_v<T, Currency>) {
        return Scalar<T>(FieldKind::Currency, 8);
    } else if constexpr (std::is_same_v<T, TGUID>) {
        return Scalar<T>(FieldKind::GUID, 16);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return TypeOps{FieldKind::Text, sizeof(T), 4, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &CopyAssign<T>, &ResetAssign<T>};
    } else if constexpr (std::is_same_v<T, Variant>) {
        return TypeOps{FieldKind::Variant, sizeof(T), 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &CopyAssign<T>, &ResetAssign<T>};
    } else if constexpr (K8Record<T>) {
        // WireMin is taken from the descriptor when needed (WireMinOf); copy
        // and reset go through the descriptor, instantiated where it is built.
        return TypeOps{FieldKind::Record, sizeof(T), 1, nullptr, &RecordDescFn<T>, nullptr, nullptr, nullptr,
                       nullptr, nullptr};
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> is not supported; use std::vector<uint8_t>");
        return TypeOps{FieldKind::Array, sizeof(T), 4, &kTypeOps<std::remove_cv_t<E>>, nullptr,
                       &VecLength<E>, &VecSetLength<E>, &VecAt<E>, &CopyAssign<T>, &ResetAssign<T>};
    } else if constexpr (std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
                         !std::is_member_pointer_v<T>) {
        return Scalar<T>(FieldKind::Block, sizeof(T));
    } else {
        static_assert(sizeof(T) == 0, "unsupported record field type");
        return Scalar<char>(FieldKind::Block, 1);
    }
}

}  // namespace detail

// Collects the fields of a record type R (used by K8_RECORD).
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(const char* name) : name_(name) {}
    template <class M, class C>
    void Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>, "the field belongs to another struct");
        const auto* base = reinterpret_cast<const char*>(&sample_);
        const auto* field = reinterpret_cast<const char*>(&(sample_.*member));
        fields_.push_back(FieldDesc{name, uint32_t(field - base), &TypeOpsOf<M>()});
    }
    RecordDesc Build() {
        return RecordDesc(name_, sizeof(R), std::move(fields_), &detail::ResetAssign<R>, &detail::CopyAssign<R>);
    }

private:
    const char* name_;
    R sample_{};
    std::vector<FieldDesc> fields_;
};

// The descriptor of record R built from its K8_RECORD field list (used by
// K8_RECORDS_DEFINE).
template <class R>
RecordDesc BuildRecordDesc(const char* name) {
    RecordBuilder<R> builder(name);
    K8RecordFieldsOf(static_cast<const R*>(nullptr), builder);
    return builder.Build();
}

template <K8Record R>
const RecordDesc& RecordOf() { return K8RecordDescOf(static_cast<const R*>(nullptr)); }

template <K8Record R>
bool RecordEquals(const R& a, const R& b) { return RecordOf<R>().Equal(&a, &b); }

template <class T>
void WriteRecord(TQELWriter& w, const T& value) { WriteValue(w, &value, TypeOpsOf<T>()); }

template <class T>
void ReadRecord(TQELReader& r, T& value) { ReadValue(r, &value, TypeOpsOf<T>()); }

template <K8Record R>
Variant GetRecordField(const R& rec, std::string_view field) { return RecordOf<R>().GetValue(&rec, field); }

template <K8Record R>
void SetRecordField(R& rec, std::string_view field, const Variant& v) { RecordOf<R>().SetValue(&rec, field, v); }

}  // namespace platform

#define K8_RECORD_FIELD_(T, f) k8_builder.Field(#f, &T::f);

// Declares the fields of record T in their stream order (no code: see
// K8_RECORDS_DEFINE).
#define K8_RECORD(T, ...)                                                       \
    const ::platform::RecordDesc& K8RecordDescOf(const T*);                     \
    template <class K8Builder>                                                  \
    void K8RecordFieldsOf(const T*, K8Builder& k8_builder) {                    \
        K8_PP_FOR_EACH(K8_RECORD_FIELD_, T, __VA_ARGS__)                        \
    }                                                                           \
    static_assert(true, "K8_RECORD")

#define K8_RECORD_DEFINE_(unused, T)                                            \
    const ::platform::RecordDesc& K8RecordDescOf(const T*) {                    \
        static const ::platform::RecordDesc k8_desc = ::platform::BuildRecordDesc<T>(#T); \
        return k8_desc;                                                         \
    }

// Builds the descriptors of the records named, once: in the source that
// owns them, in their namespace.
#define K8_RECORDS_DEFINE(...)                                                  \
    K8_PP_FOR_EACH(K8_RECORD_DEFINE_, _, __VA_ARGS__)                           \
    static_assert(true, "K8_RECORDS_DEFINE")
