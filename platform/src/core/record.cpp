/*
 * Handles values in raw memory through descriptors: a TypeOps tells the kind, size and operations
 * of one value, and a RecordDesc lists a record's fields by offset. On these rest streaming,
 * copying, resetting, comparing and conversion to and from Variant. WriteOne and ReadOne deal with
 * simple kinds and pass variants, records and arrays to WriteComplex and ReadComplex, which come
 * back for the elements or go on to RecordDesc::Write and Read. Fields travel in descriptor order
 * without names or tags, so writer and reader must agree on the field list, and each write path
 * needs a read path that takes the same bytes.
 */
#include "platform/core/record.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// Kinds whose values lie in memory exactly as they travel.
bool IsPlainBytes(FieldKind k) {
    // Decides whether a whole array may move as one buffer: 1000 Int32 values go out as a single
    // 4000-byte write. Bool is left out because it passes through WriteBoolean and ReadBoolean.
    switch (k) {
        case FieldKind::Int8:
        case FieldKind::UInt8:
        case FieldKind::Int16:
        case FieldKind::UInt16:
        case FieldKind::Int32:
        case FieldKind::UInt32:
        case FieldKind::Int64:
        case FieldKind::UInt64:
        case FieldKind::Single:
        case FieldKind::Double:
        case FieldKind::Currency:
        case FieldKind::GUID:
        case FieldKind::Block: return true;
        default: return false;
    }
}

template <class T>
T Load(const void* p) {
    // memcpy reads the value without asking for alignment or for an object of type T at that
    // address.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <class T>
void Store(void* p, T v) {
    std::memcpy(p, &v, sizeof(T));
}

template <class T>
void StoreChecked(void* p, int64_t v, const TypeOps& type) {
    // The lower bound is compared signed and the upper one unsigned, so that the maximum of UInt64
    // needs no signed form. The test v > 0 keeps a negative number from turning into a huge
    // unsigned one. For UInt8, 300 fails on the upper bound and -1 on the lower.
    if (v < int64_t(std::numeric_limits<T>::min()) ||
        (v > 0 && uint64_t(v) > uint64_t(std::numeric_limits<T>::max())))
        throw EConvertError(fmt::format("{} is out of the range of {}", v, TypeOpsName(type)));
    Store<T>(p, T(v));
}

}  // namespace

// ---- descriptors ---------------------------------------------------------------

RecordDesc::RecordDesc(const char* name, size_t size, std::vector<FieldDesc> fields, void (*reset)(void*),
                       void (*copy)(void*, const void*))
    : name_(name), size_(size), fields_(std::move(fields)), wireMin_(0), reset_(reset), copy_(copy) {
    // Names are compared with SameText, as in FindField; of two matching names a lookup would
    // reach only the first, so a duplicate is refused when the descriptor is built.
    for (size_t i = 0; i < fields_.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (SameText(fields_[i].Name, fields_[j].Name))
                throw EQELException(fmt::format("记录 {} 重复声明了字段 {}。", name_, fields_[i].Name));
        }
        // Adds up the fewest bytes a record can take in a stream: fields with minimums of 4, 8 and
        // 1 give 13. The sum is made in 64 bits and capped, so that it cannot wrap round to a
        // small number.
        uint64_t sum = uint64_t(wireMin_) + WireMinOf(*fields_[i].Type);
        wireMin_ = uint32_t(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
    }
    // Kept above zero because array reading passes it to ReadCount as the least size of one
    // element.
    if (wireMin_ == 0) wireMin_ = 1;
}

void RecordDesc::Copy(void* dst, const void* src) const {
    // A descriptor without a copy function marks a record that cannot be copied.
    if (!copy_) throw EQELException(fmt::format("记录 {} 不能复制。", name_));
    copy_(dst, src);
}

// Returns a pointer into the descriptor's own field list, or null when no name matches.
// FieldByName is the same search, but raises instead.
const FieldDesc* RecordDesc::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (SameText(f.Name, name)) return &f;
    return nullptr;
}

const FieldDesc& RecordDesc::FieldByName(std::string_view name) const {
    if (const FieldDesc* f = FindField(name)) return *f;
    throw EQELException(fmt::format("记录 {} 没有字段 {}。", name_, name));
}

// Compares field by field, so padding between fields does not count and texts compare by content,
// not by buffer address.
bool RecordDesc::Equal(const void* a, const void* b) const {
    auto pa = static_cast<const char*>(a);
    auto pb = static_cast<const char*>(b);
    for (const auto& f : fields_)
        if (!ValuesEqual(pa + f.Offset, pb + f.Offset, *f.Type)) return false;
    return true;
}

Variant RecordDesc::GetValue(const void* rec, std::string_view field) const {
    const FieldDesc& f = FieldByName(field);
    try {
        return ValueToVariant(static_cast<const char*>(rec) + f.Offset, *f.Type);
    } catch (const EConvertError&) {
        // A conversion error goes on with its own type and message. Other EQELExceptions are
        // raised again with the record and field name in front, so the message tells where it
        // happened.
        throw;
    } catch (const EQELException& e) {
        throw EQELException(fmt::format("{}.{}：{}", name_, f.Name, e.what()));
    }
}

// A number that does not fit raises in StoreChecked before the store, so the field keeps its old
// value.
void RecordDesc::SetValue(void* rec, std::string_view field, const Variant& value) const {
    const FieldDesc& f = FieldByName(field);
    try {
        VariantToValue(static_cast<char*>(rec) + f.Offset, *f.Type, value);
    } catch (const EConvertError&) {
        throw;
    } catch (const EQELException& e) {
        throw EQELException(fmt::format("{}.{}：{}", name_, f.Name, e.what()));
    }
}

// A record's minimum comes from its descriptor, which sums its fields; other kinds carry theirs in
// the TypeOps.
uint32_t WireMinOf(const TypeOps& type) {
    if (type.Kind == FieldKind::Record) return type.Record().WireMin();
    return type.WireMin;
}

// Texts and variants count as scalar here. ReadComplex relies on this to read into existing array
// elements in place.
bool IsScalarKind(FieldKind k) {
    return k != FieldKind::Block && k != FieldKind::Record && k != FieldKind::Array;
}

std::string TypeOpsName(const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Bool: return "Boolean";
        case FieldKind::Int8: return "ShortInt";
        case FieldKind::UInt8: return "Byte";
        case FieldKind::Int16: return "SmallInt";
        case FieldKind::UInt16: return "Word";
        case FieldKind::Int32: return "Integer";
        case FieldKind::UInt32: return "Cardinal";
        case FieldKind::Int64: return "Int64";
        case FieldKind::UInt64: return "UInt64";
        case FieldKind::Single: return "Single";
        case FieldKind::Double: return "Double";
        case FieldKind::Currency: return "Currency";
        case FieldKind::Text: return "String";
        case FieldKind::GUID: return "TGUID";
        case FieldKind::Variant: return "Variant";
        case FieldKind::Block: return fmt::format("block of {} bytes", type.Size);
        case FieldKind::Record: return type.Record().Name();
        // Recurses into the element type, so nested arrays of Int32 give "array of array of
        // Integer".
        case FieldKind::Array: return "array of " + TypeOpsName(*type.Element);
    }
    return "?";
}

// ---- values --------------------------------------------------------------------

namespace {

// One value; the record loops inline these so that the scalar kinds need no
// call. Arrays, records and variants go through the out-of-line helpers.
void WriteComplex(TQELWriter& w, const void* value, const TypeOps& type);
void ReadComplex(TQELReader& r, void* value, const TypeOps& type);

// The widths are constants, so the compiler can turn each inlined write into a fixed-size copy.
// Numbers go out as they lie in memory, in the byte order of the machine.
inline void WriteOne(TQELWriter& w, const void* value, const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Text: w.WriteString(*static_cast<const std::string*>(value)); return;
        case FieldKind::Int32:
        case FieldKind::UInt32:
        case FieldKind::Single: w.WriteBuffer(value, 4); return;
        case FieldKind::Int64:
        case FieldKind::UInt64:
        case FieldKind::Double:
        case FieldKind::Currency: w.WriteBuffer(value, 8); return;
        case FieldKind::Bool: w.WriteBoolean(*static_cast<const bool*>(value)); return;
        case FieldKind::Int8:
        case FieldKind::UInt8: w.WriteBuffer(value, 1); return;
        case FieldKind::Int16:
        case FieldKind::UInt16: w.WriteBuffer(value, 2); return;
        case FieldKind::GUID: w.WriteBuffer(value, 16); return;
        case FieldKind::Block: w.WriteBuffer(value, type.Size); return;
        // Variant, Record and Array arrive here. A new FieldKind must get a case here or in
        // WriteComplex: with neither, the two defaults would call each other without end. The same
        // holds for ReadOne and ReadComplex.
        default: WriteComplex(w, value, type); return;
    }
}

[[gnu::noinline]] void WriteComplex(TQELWriter& w, const void* value, const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Variant: w.WriteVariant(*static_cast<const Variant*>(value)); return;
        case FieldKind::Record: type.Record().Write(w, value); return;
        case FieldKind::Array: {
            // Length and At take a non-const pointer; writing only reads through it.
            void* v = const_cast<void*>(value);
            size_t n = type.Length(v);
            w.WriteCount(n);
            // An empty array is its count alone, and At is not asked for an element 0 that does
            // not exist.
            if (n == 0) return;
            const TypeOps& e = *type.Element;
            if (IsPlainBytes(e.Kind)) {
                // Relies on the elements lying next to each other, e.Size bytes apart.
                w.WriteBuffer(type.At(v, 0), n * e.Size);
            } else {
                for (size_t i = 0; i < n; ++i) WriteOne(w, type.At(v, i), e);
            }
            return;
        }
        default: WriteOne(w, value, type); return;
    }
}

// A text, into the string's own buffer (TQELReader::ReadString): a record
// read into again (a collection reloaded) copies the bytes and allocates
// nothing while its texts are no longer than before.
inline void ReadText(TQELReader& r, std::string& s) { r.ReadString(s); }

// Must take the same width for each kind as WriteOne puts out; a difference would shift everything
// after it in the stream.
inline void ReadOne(TQELReader& r, void* value, const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Text: ReadText(r, *static_cast<std::string*>(value)); return;
        case FieldKind::Int32:
        case FieldKind::UInt32:
        case FieldKind::Single: r.ReadBuffer(value, 4); return;
        case FieldKind::Int64:
        case FieldKind::UInt64:
        case FieldKind::Double:
        case FieldKind::Currency: r.ReadBuffer(value, 8); return;
        // Goes through ReadBoolean instead of copying the raw byte, because a bool holding
        // anything but 0 or 1 is undefined behaviour.
        case FieldKind::Bool: *static_cast<bool*>(value) = r.ReadBoolean(); return;
        case FieldKind::Int8:
        case FieldKind::UInt8: r.ReadBuffer(value, 1); return;
        case FieldKind::Int16:
        case FieldKind::UInt16: r.ReadBuffer(value, 2); return;
        case FieldKind::GUID: r.ReadBuffer(value, 16); return;
        case FieldKind::Block: r.ReadBuffer(value, type.Size); return;
        default: ReadComplex(r, value, type); return;
    }
}

[[gnu::noinline]] void ReadComplex(TQELReader& r, void* value, const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Variant: *static_cast<Variant*>(value) = r.ReadVariant(); return;
        case FieldKind::Record: type.Record().Read(r, value); return;
        case FieldKind::Array: {
            const TypeOps& e = *type.Element;
            // The least size of an element lets the count be checked against the bytes left before
            // memory is taken: with 4-byte elements and 10 bytes left, a count of 3 cannot be
            // right.
            size_t n = r.ReadCount(WireMinOf(e));
            if (IsPlainBytes(e.Kind)) {
                // n * e.Size <= remaining bytes: checked by ReadCount.
                type.SetLength(value, n);
                if (n) r.ReadBuffer(type.At(value, 0), n * e.Size);
                return;
            }
            // Grow as the elements are actually read, so a corrupt count
            // cannot make the array much larger than the data behind it.
            // Elements of a single value (texts above all) that are already
            // there are read into in place: an array read back over itself
            // (a job's answer echoing what it was sent) keeps its texts'
            // buffers instead of freeing them all and allocating them again.
            // Records and nested arrays start afresh, as a new element would.
            size_t done = 0;
            if (IsScalarKind(e.Kind)) {
                const size_t had = type.Length(value);
                done = std::min(had, n);
                for (size_t i = 0; i < done; ++i) ReadOne(r, type.At(value, i), e);
                // Shortened only after the kept elements are read: with 5 elements there and 3 in
                // the stream, three are read in place and the last two dropped.
                if (had > n) type.SetLength(value, n);
            } else {
                type.SetLength(value, 0);
            }
            while (done < n) {
                // Doubles the length, with steps of at least 64 and n as the cap. With 3 elements
                // read in place and n = 200, the length goes to 64, 128 and then 200; if the data
                // ends early, the reader raises before the next growth.
                size_t next = std::min(n, std::max<size_t>(done * 2, 64));
                type.SetLength(value, next);
                // At is called afresh for each element, since setting the length may have moved
                // the array's memory.
                for (size_t i = done; i < next; ++i) ReadOne(r, type.At(value, i), e);
                done = next;
            }
            return;
        }
        default: ReadOne(r, value, type); return;
    }
}

}  // namespace

void WriteValue(TQELWriter& w, const void* value, const TypeOps& type) { WriteOne(w, value, type); }

// The record loops handle the common kinds (texts and the fixed-width kinds
// that lie in memory as they travel) in line, with no call and no jump table
// per field; every other kind goes through WriteOne / ReadOne. The bytes and
// the checks are exactly those of WriteOne / ReadOne.
namespace {

// One bit per kind, so a single AND tests membership of a set. It holds only while the enum's
// values stay below 32.
constexpr uint32_t KindBit(FieldKind k) { return uint32_t(1) << unsigned(k); }
// Unlike IsPlainBytes, this leaves out Block, which goes through WriteOne and ReadOne and gives
// the same bytes.
constexpr uint32_t kPlainKinds = KindBit(FieldKind::Int8) | KindBit(FieldKind::UInt8) | KindBit(FieldKind::Int16) |
                                 KindBit(FieldKind::UInt16) | KindBit(FieldKind::Int32) | KindBit(FieldKind::UInt32) |
                                 KindBit(FieldKind::Int64) | KindBit(FieldKind::UInt64) | KindBit(FieldKind::Single) |
                                 KindBit(FieldKind::Double) | KindBit(FieldKind::Currency) | KindBit(FieldKind::GUID);

}  // namespace

// Writes the field values one after another with no count or length of the record itself.
void RecordDesc::Write(TQELWriter& w, const void* rec) const {
    auto base = static_cast<const char*>(rec);
    for (const auto& f : fields_) {
        const TypeOps& t = *f.Type;
        const char* p = base + f.Offset;
        if (t.Kind == FieldKind::Text) {
            w.WriteString(*reinterpret_cast<const std::string*>(p));
        } else if (KindBit(t.Kind) & kPlainKinds) {
            // Branching on the size gives each call a constant length, which compiles to a plain
            // move where the buffer functions are inlined.
            switch (t.Size) {
                case 4: w.WriteBuffer(p, 4); break;
                case 8: w.WriteBuffer(p, 8); break;
                case 1: w.WriteBuffer(p, 1); break;
                case 2: w.WriteBuffer(p, 2); break;
                // The GUID ends up here, being the one kind in the set wider than 8 bytes.
                default: w.WriteBuffer(p, t.Size); break;
            }
        } else {
            // Bool, Block, Variant, Record and Array take this way; a nested record comes back to
            // Write through WriteComplex.
            WriteOne(w, p, t);
        }
    }
}

void RecordDesc::Read(TQELReader& r, void* rec) const {
    auto base = static_cast<char*>(rec);
    // The record's cache lines are asked for all at once: a large
    // collection's items are not in the cache, and the loop below would
    // otherwise wait for each line of the record in turn.
    for (size_t at = 0; at < size_; at += 64) __builtin_prefetch(base + at, 1, 3);
    // Fields are read over the record's present contents, in the order Write put them out. If the
    // reader raises part way, the fields before that point already hold new values.
    for (const auto& f : fields_) {
        const TypeOps& t = *f.Type;
        char* p = base + f.Offset;
        if (t.Kind == FieldKind::Text) {
            ReadText(r, *reinterpret_cast<std::string*>(p));
        } else if (KindBit(t.Kind) & kPlainKinds) {
            switch (t.Size) {
                case 4: r.ReadBuffer(p, 4); break;
                case 8: r.ReadBuffer(p, 8); break;
                case 1: r.ReadBuffer(p, 1); break;
                case 2: r.ReadBuffer(p, 2); break;
                default: r.ReadBuffer(p, t.Size); break;
            }
        } else {
            ReadOne(r, p, t);
        }
    }
}

void ReadValue(TQELReader& r, void* value, const TypeOps& type) { ReadOne(r, value, type); }

// Records are copied by their own descriptor, which raises for one that cannot be copied; other
// kinds use the function in the TypeOps. ResetValue divides the work in the same way.
void CopyValue(void* dst, const void* src, const TypeOps& type) {
    if (type.Kind == FieldKind::Record)
        type.Record().Copy(dst, src);
    else
        type.Copy(dst, src);
}

void ResetValue(void* value, const TypeOps& type) {
    if (type.Kind == FieldKind::Record)
        type.Record().Reset(value);
    else
        type.Reset(value);
}

bool ValuesEqual(const void* a, const void* b, const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
        case FieldKind::Text: return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
        case FieldKind::Variant: {
            // By stream form, so that doubles compare by their bits as elsewhere.
            const auto& va = *static_cast<const Variant*>(a);
            const auto& vb = *static_cast<const Variant*>(b);
            // Variants of different types are unequal even when the numbers agree, so an integer 1
            // does not equal a double 1.0.
            if (va.Type() != vb.Type()) return false;
            if (va.Type() != VarType::Double && va.Type() != VarType::DateTime) return va == vb;
            double da = va.AsDouble(), db = vb.AsDouble();
            // By bits, a NaN equals the same NaN, while 0.0 and -0.0 differ.
            return std::memcmp(&da, &db, sizeof da) == 0;
        }
        case FieldKind::Record: return type.Record().Equal(a, b);
        case FieldKind::Array: {
            void* va = const_cast<void*>(a);
            void* vb = const_cast<void*>(b);
            size_t n = type.Length(va);
            if (n != type.Length(vb)) return false;
            // Two empty arrays are equal, and returning here avoids asking At for an element 0.
            if (n == 0) return true;
            const TypeOps& e = *type.Element;
            // Plain elements compare as one block of memory, so Single and Double elements compare
            // by bits here too.
            if (IsPlainBytes(e.Kind)) return std::memcmp(type.At(va, 0), type.At(vb, 0), n * e.Size) == 0;
            for (size_t i = 0; i < n; ++i)
                if (!ValuesEqual(type.At(va, i), type.At(vb, i), e)) return false;
            return true;
        }
        // The fixed-width numbers, GUIDs and blocks compare by all their bytes; for a block this
        // includes any padding inside it.
        default: return std::memcmp(a, b, type.Size) == 0;
    }
}

// Small integers widen to a 32-bit integer. Blocks, records and arrays have no single Variant form
// and raise at the end.
Variant ValueToVariant(const void* value, const TypeOps& type) {
    switch (type.Kind) {
        case FieldKind::Bool: return Variant(*static_cast<const bool*>(value));
        case FieldKind::Int8: return Variant(int32_t(Load<int8_t>(value)));
        case FieldKind::UInt8: return Variant(int32_t(Load<uint8_t>(value)));
        case FieldKind::Int16: return Variant(int32_t(Load<int16_t>(value)));
        case FieldKind::UInt16: return Variant(int32_t(Load<uint16_t>(value)));
        case FieldKind::Int32: return Variant(Load<int32_t>(value));
        // Widened to 64 bits because values above 2147483647 do not fit a signed 32-bit integer.
        case FieldKind::UInt32: return Variant(int64_t(Load<uint32_t>(value)));
        case FieldKind::Int64: return Variant(Load<int64_t>(value));
        case FieldKind::UInt64: {
            uint64_t u = Load<uint64_t>(value);
            // The Variant gets a signed 64-bit integer, so anything above 9223372036854775807 is
            // refused instead of turning negative.
            if (u > uint64_t(std::numeric_limits<int64_t>::max()))
                throw EConvertError(fmt::format("{} is out of the range of Int64", u));
            return Variant(int64_t(u));
        }
        // Widening is exact, but it shows the float's rounding: a Single set from 0.1 comes back
        // as about 0.100000001.
        case FieldKind::Single: return Variant(double(Load<float>(value)));
        case FieldKind::Double: return Variant(Load<double>(value));
        case FieldKind::Currency: return Variant(Load<Currency>(value));
        case FieldKind::Text: return Variant(*static_cast<const std::string*>(value));
        case FieldKind::GUID: return Variant(GUIDToString(Load<TGUID>(value)));
        case FieldKind::Variant: return *static_cast<const Variant*>(value);
        default: break;
    }
    throw EQELException(fmt::format("{} 类型的字段不能作为单个值读写。", TypeOpsName(type)));
}

// The reverse of ValueToVariant. The Variant is converted first and stored afterwards, so a failed
// conversion leaves a fixed-width value as it was.
void VariantToValue(void* value, const TypeOps& type, const Variant& v) {
    switch (type.Kind) {
        case FieldKind::Bool: *static_cast<bool*>(value) = v.AsBoolean(); return;
        // Integers are fetched as Int64 and then checked against the field's range, so 200 for an
        // Int8 raises instead of being stored as -56.
        case FieldKind::Int8: StoreChecked<int8_t>(value, v.AsInt64(), type); return;
        case FieldKind::UInt8: StoreChecked<uint8_t>(value, v.AsInt64(), type); return;
        case FieldKind::Int16: StoreChecked<int16_t>(value, v.AsInt64(), type); return;
        case FieldKind::UInt16: StoreChecked<uint16_t>(value, v.AsInt64(), type); return;
        case FieldKind::Int32: StoreChecked<int32_t>(value, v.AsInt64(), type); return;
        case FieldKind::UInt32: StoreChecked<uint32_t>(value, v.AsInt64(), type); return;
        case FieldKind::Int64: Store<int64_t>(value, v.AsInt64()); return;
        // Since the number arrives as Int64, this accepts 0 up to the Int64 maximum, the same
        // range ValueToVariant can give back.
        case FieldKind::UInt64: StoreChecked<uint64_t>(value, v.AsInt64(), type); return;
        // Rounds to the nearest float the field can hold, so a double with more digits does not
        // come back unchanged.
        case FieldKind::Single: Store<float>(value, float(v.AsDouble())); return;
        case FieldKind::Double: Store<double>(value, v.AsDouble()); return;
        case FieldKind::Currency: Store<Currency>(value, v.AsCurrency()); return;
        case FieldKind::Text: *static_cast<std::string*>(value) = v.AsString(); return;
        case FieldKind::GUID: Store<TGUID>(value, StringToGUID(v.AsString())); return;
        case FieldKind::Variant: *static_cast<Variant*>(value) = v; return;
        default: break;
    }
    throw EQELException(fmt::format("{} 类型的字段不能作为单个值读写。", TypeOpsName(type)));
}

}  // namespace platform
