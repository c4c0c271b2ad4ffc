// Test helpers for job contracts: a record's documented layout (byte
// offsets and field kinds, as the contract lists them) checked against the
// record's declaration, every field filled with a value of its own, and the
// bytes a record must stream as, written independently of the declaration
// from the documented kinds.
//
// Kinds: 'i' Integer, 's' string, 'd' Double / TDateTime, 'c' currency,
// 'b' Boolean, 'y' byte or one-byte enumeration, 'w' 16-bit integer,
// 'a' dynamic array, 'r' untyped block (Size bytes).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <memory>
#include <ostream>

#include "platform/remote/job.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"
#include "platform/core/stream.h"

namespace jobwire {

struct FieldLayout {
    uint32_t Offset;
    char Kind;
    uint32_t Size = 0;  // 'r' only
};

struct RecordLayout {
    uint32_t Size;        // documented record size
    bool Aligned = false; // natural alignment instead of packed
    std::vector<FieldLayout> Fields;
};

inline uint32_t LayoutSize(const FieldLayout& f) {
    switch (f.Kind) {
        case 'i': case 's': case 'a': return 4;
        case 'd': case 'c': return 8;
        case 'b': case 'y': return 1;
        case 'w': return 2;
        case 'r': return f.Size;
    }
    ADD_FAILURE() << "unknown kind " << f.Kind;
    return 0;
}

inline uint32_t LayoutAlign(const FieldLayout& f) { return f.Kind == 'r' ? 1 : LayoutSize(f); }

inline char KindOf(const platform::TypeOps& t) {
    using platform::FieldKind;
    switch (t.Kind) {
        case FieldKind::Int32: case FieldKind::UInt32: return 'i';
        case FieldKind::Text: return 's';
        case FieldKind::Double: return 'd';
        case FieldKind::Currency: return 'c';
        case FieldKind::Bool: return 'b';
        case FieldKind::Int8: case FieldKind::UInt8: return 'y';
        case FieldKind::Int16: case FieldKind::UInt16: return 'w';
        case FieldKind::Array: return 'a';
        case FieldKind::Block: return 'r';
        default: return '?';
    }
}

// The documented offsets follow from the kinds (the table is consistent),
// and the declaration has the documented fields in the documented order.
inline void ExpectLayout(const platform::RecordDesc& desc, const RecordLayout& layout) {
    SCOPED_TRACE(desc.Name());
    uint32_t offset = 0, maxAlign = 1;
    for (const FieldLayout& f : layout.Fields) {
        if (layout.Aligned) {
            const uint32_t a = LayoutAlign(f);
            maxAlign = std::max(maxAlign, a);
            offset = (offset + a - 1) / a * a;
        }
        EXPECT_EQ(f.Offset, offset) << "documented offset of a " << f.Kind << " field";
        offset += LayoutSize(f);
    }
    if (layout.Aligned) offset = (offset + maxAlign - 1) / maxAlign * maxAlign;
    EXPECT_EQ(layout.Size, offset) << "documented record size";

    const auto fields = desc.Fields();
    ASSERT_EQ(fields.size(), layout.Fields.size()) << "number of fields";
    for (size_t k = 0; k < fields.size(); ++k) {
        EXPECT_EQ(KindOf(*fields[k].Type), layout.Fields[k].Kind)
            << "field " << fields[k].Name << " at documented offset " << layout.Fields[k].Offset;
        if (layout.Fields[k].Kind == 'r') {
            EXPECT_EQ(fields[k].Type->Size, layout.Fields[k].Size) << fields[k].Name;
        }
    }
}

// ---- values of their own per field ------------------------------------------------

inline int32_t IntOf(int seed) { return 1000 + seed; }
inline std::string TextOf(int seed) { return "字段" + std::to_string(seed); }
inline double DoubleOf(int seed) { return seed + 0.25; }
inline platform::Currency CurrOf(int seed) { return platform::Currency::FromRaw(seed * 10000 + 1234); }
inline uint8_t ByteOf(int seed) { return uint8_t(seed % 3 + 1); }  // a valid enumeration value
inline int16_t WordOf(int seed) { return int16_t(300 + seed); }
inline uint8_t BlockByte(int seed, size_t i) { return uint8_t(seed * 7 + int(i) + 1); }

void FillRecord(void* rec, const platform::RecordDesc& desc, int seed = 0);

inline void FillValue(void* v, const platform::TypeOps& t, int seed) {
    using platform::FieldKind;
    switch (t.Kind) {
        case FieldKind::Bool: *static_cast<bool*>(v) = true; return;
        case FieldKind::Int8: case FieldKind::UInt8: *static_cast<uint8_t*>(v) = ByteOf(seed); return;
        case FieldKind::Int16: case FieldKind::UInt16: *static_cast<int16_t*>(v) = WordOf(seed); return;
        case FieldKind::Int32: case FieldKind::UInt32: *static_cast<int32_t*>(v) = IntOf(seed); return;
        case FieldKind::Double: *static_cast<double*>(v) = DoubleOf(seed); return;
        case FieldKind::Currency: *static_cast<platform::Currency*>(v) = CurrOf(seed); return;
        case FieldKind::Text: *static_cast<std::string*>(v) = TextOf(seed); return;
        case FieldKind::Block:
            for (size_t i = 0; i < t.Size; ++i) static_cast<uint8_t*>(v)[i] = BlockByte(seed, i);
            return;
        case FieldKind::Record: FillRecord(v, t.Record(), seed * 10 + 1); return;
        case FieldKind::Array:
            t.SetLength(v, 2);
            FillValue(t.At(v, 0), *t.Element, seed);
            FillValue(t.At(v, 1), *t.Element, seed + 50);
            return;
        default: ADD_FAILURE() << "no filler for " << platform::TypeOpsName(t);
    }
}

inline void FillRecord(void* rec, const platform::RecordDesc& desc, int seed) {
    int k = seed;
    for (const auto& f : desc.Fields()) FillValue(static_cast<char*>(rec) + f.Offset, *f.Type, k++);
}

// The bytes of a record filled by FillRecord, written field by field from
// the documented kinds (arrays from the record's own values).
inline platform::TQELBlob ExpectedRecordBytes(const void* rec, const platform::RecordDesc& desc,
                                              const RecordLayout& layout) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    const auto fields = desc.Fields();
    for (size_t k = 0; k < layout.Fields.size() && k < fields.size(); ++k) {
        const int seed = int(k);
        switch (layout.Fields[k].Kind) {
            case 'i': w.WriteInteger(IntOf(seed)); break;
            case 's': w.WriteString(TextOf(seed)); break;
            case 'd': w.WriteDouble(DoubleOf(seed)); break;
            case 'c': w.WriteCurrency(CurrOf(seed)); break;
            case 'b': w.WriteBoolean(true); break;
            case 'y': w.WriteByte(ByteOf(seed)); break;
            case 'w': w.WriteSmallInt(WordOf(seed)); break;
            case 'r':
                for (size_t i = 0; i < layout.Fields[k].Size; ++i) w.WriteByte(BlockByte(seed, i));
                break;
            case 'a':
                platform::WriteValue(w, static_cast<const char*>(rec) + fields[k].Offset, *fields[k].Type);
                break;
        }
    }
    w.Flush();
    return out;
}

// ---- streams ---------------------------------------------------------------------------

// An object's own stream (SaveOrLoad), without its frame.
inline platform::TQELBlob OwnStream(platform::TQELBase& object) {
    platform::TQELBlob out;
    {
        platform::TQELWriter w(out);
        platform::TQELArchive archive(w, object.ClassVersion());
        object.SaveOrLoad(archive);
    }
    return out;
}

// The stream of a job's own part before its declarations: method, state, message.
inline platform::TQELBlob JobHead(const platform::TQELJob& job) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    w.WriteInteger(job.Method());
    w.WriteByte(uint8_t(job.JobState()));
    w.WriteString(job.JobMessage());
    w.Flush();
    return out;
}

// A count as the stream writes it.
inline platform::TQELBlob CountBytes(size_t n) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    w.WriteCount(n);
    w.Flush();
    return out;
}

// Bytes written by f(writer).
template <class F>
platform::TQELBlob Bytes(F&& f) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    f(w);
    w.Flush();
    return out;
}

// Hex text of bytes, for readable failure messages.
inline std::string Hex(const platform::TQELBlob& b) { return platform::BlobToHexStr(b); }

// ---- one job with a declared record ---------------------------------------------------

struct RecordJobCase {
    const char* Name;
    platform::ClassID ID;
    int MethodCount;          // ordinal of the last method + 1
    int ExpectedMethodCount;  // as documented
    std::unique_ptr<platform::TQELJob> (*Make)();
    void* (*Record)(platform::TQELJob&);
    const platform::RecordDesc& (*Desc)();
    RecordLayout Layout;
};

inline void PrintTo(const RecordJobCase& c, std::ostream* os) { *os << c.Name; }

// The case of job class J, whose record is its member Data.
template <class J, class M>
RecordJobCase Case(M lastMethod, int methodCount, RecordLayout layout) {
    using R = decltype(J::Data);
    return RecordJobCase{J::K8ClassName,
                         J::K8ClassID,
                         int(lastMethod) + 1,
                         methodCount,
                         [] { return std::unique_ptr<platform::TQELJob>(new J()); },
                         [](platform::TQELJob& j) -> void* { return &dynamic_cast<J&>(j).Data; },
                         &platform::RecordOf<R>,
                         std::move(layout)};
}

// The job's record has the documented layout; the job streams its head, the
// record field by field, no items (and no record sets); it is registered
// and reads back from its stream into an equal job.
inline void CheckRecordJob(const RecordJobCase& c) {
    EXPECT_EQ(c.MethodCount, c.ExpectedMethodCount) << "methods of the enumeration";
    const platform::RecordDesc& desc = c.Desc();
    ExpectLayout(desc, c.Layout);

    auto job = c.Make();
    EXPECT_EQ(job->DefineClassID(), c.ID);
    job->SetMethod(c.MethodCount - 1);
    FillRecord(c.Record(*job), desc);

    platform::TQELBlob expected = JobHead(*job) + ExpectedRecordBytes(c.Record(*job), desc, c.Layout) + CountBytes(0);
    if (dynamic_cast<platform::TQELRecordSetJob*>(job.get())) expected += CountBytes(0);
    EXPECT_EQ(Hex(OwnStream(*job)), Hex(expected));

    EXPECT_EQ(platform::BaseRegistry().NameOf(c.ID), c.Name);
    const platform::TQELBlob blob = platform::SaveObjectToBlob(*job);
    auto loaded = platform::LoadObjectFromBlobAs<platform::TQELJob>(blob);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Method(), c.MethodCount - 1);
    EXPECT_TRUE(desc.Equal(c.Record(*loaded), c.Record(*job)));
    EXPECT_EQ(platform::SaveObjectToBlob(*loaded), blob);

    auto fresh = c.Make();
    EXPECT_FALSE(desc.Equal(c.Record(*fresh), c.Record(*job))) << "every field was set";
}

}  // namespace jobwire
