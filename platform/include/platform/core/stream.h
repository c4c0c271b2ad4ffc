// Binary streams of the object persistence, and the persisted text form.
//
// Encoding (fixed; everything little-endian):
//   Boolean            1 byte, 0 or 1 (any non-zero byte reads as true)
//   byte / 1-byte enum 1 byte
//   SmallInt / Word    2 bytes
//   Integer / Cardinal 4 bytes
//   Int64              8 bytes
//   Single / Double    4 / 8 bytes IEEE-754
//   Currency           8 bytes, the raw count of ten-thousandths
//   TDateTime          8 bytes double
//   GUID               16 bytes in the run-time's memory layout (D1, D2, D3 little-endian, D4 as is)
//   String             Cardinal byte length, then the bytes. Texts travel as the
//                      UTF-8 they are in memory: the persisted blobs and request
//                      streams are read only by this system, so no GBK conversion
//                      happens here (files for other systems convert at their own
//                      boundary).
//   Variant            1 byte VarType, then the value as above (nothing for null)
//   Count              Cardinal, before the elements of every array or collection
//   raw block          its bytes as they lie in memory
// Objects are framed (see persist.h): class identifier, class version, byte
// length, then the object's own stream.
//
// Reading never goes past the end: every read checks the remaining bytes and
// raises EStreamError with the position; counts are checked against what is
// left before anything is allocated.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"

namespace platform {

static_assert(std::endian::native == std::endian::little,
              "the stream format is little-endian and is written by copying memory");

class Variant;

// A persisted object or any other byte string. Holds bytes, not text.
using TQELBlob = std::string;

namespace detail {
// memcpy without a library call for the short texts most fields hold.
inline void CopyShort(char* d, const char* s, size_t n) {
    if (n > 16) {
        std::memcpy(d, s, n);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}
}  // namespace detail

// Appends to a byte string.
class TQELWriter {
public:
    // Writes at the end of out; out keeps what it held before. While the
    // writer works, out may hold spare bytes past the written ones: out is
    // exact after Flush() or when the writer is destroyed.
    explicit TQELWriter(TQELBlob& out);
    ~TQELWriter() { Flush(); }
    void Flush();
    TQELWriter(const TQELWriter&) = delete;
    TQELWriter& operator=(const TQELWriter&) = delete;

    void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
    void WriteByte(uint8_t v) { Put(&v, 1); }
    void WriteSmallInt(int16_t v) { Put(&v, 2); }
    void WriteWord(uint16_t v) { Put(&v, 2); }
    void WriteInteger(int32_t v) { Put(&v, 4); }
    void WriteCardinal(uint32_t v) { Put(&v, 4); }
    void WriteInt64(int64_t v) { Put(&v, 8); }
    void WriteSingle(float v) { Put(&v, 4); }
    void WriteDouble(double v) { Put(&v, 8); }
    void WriteCurrency(Currency v) { Put(&v.Value, 8); }
    void WriteDateTime(TDateTime v) { Put(&v, 8); }
    void WriteGUID(const TGUID& g);
    void WriteString(std::string_view s) {
        size_t n = s.size();
        if (n > 0xFFFFFFFFu) RaiseTooLong(n);
        if (n + 4 > cap_ - pos_) Grow(n + 4);
        uint32_t len = uint32_t(n);
        std::memcpy(buf_ + pos_, &len, 4);
        CopySmall(buf_ + pos_ + 4, s.data(), n);
        pos_ += n + 4;
    }
    void WriteVariant(const Variant& v);
    // A count of elements; raises EStreamError above 2^32-1.
    void WriteCount(size_t n) {
        if (n > 0xFFFFFFFFu) RaiseTooLong(n);
        WriteCardinal(uint32_t(n));
    }
    void WriteBuffer(const void* data, size_t size) { Put(data, size); }

    // Bytes written so far by this writer.
    size_t Position() const { return pos_ - start_; }
    // Makes room for at least `more` further bytes at once (a writer that
    // knows how much follows grows once instead of doubling its way there).
    void Reserve(size_t more) {
        if (more > cap_ - pos_) Resize(pos_ + more);
    }

    // Reserves a Cardinal to be filled in later (object frame lengths).
    size_t ReserveCardinal();
    void PatchCardinal(size_t at, uint32_t v);

private:
    void Put(const void* data, size_t size) {
        if (size > cap_ - pos_) Grow(size);
        std::memcpy(buf_ + pos_, data, size);
        pos_ += size;
    }
    void Grow(size_t need);
    void Resize(size_t cap);
    [[noreturn]] static void RaiseTooLong(size_t n);
    static void CopySmall(char* d, const char* s, size_t n) { detail::CopyShort(d, s, n); }

    TQELBlob* out_;
    char* buf_;
    size_t start_;
    size_t pos_;
    size_t cap_;
};

// Reads from a byte range it does not own; the bytes must outlive it.
class TQELReader {
public:
    explicit TQELReader(std::string_view data);
    TQELReader(const void* data, size_t size);

    bool ReadBoolean() { return ReadByte() != 0; }
    uint8_t ReadByte() { uint8_t v; Get(&v, 1); return v; }
    int16_t ReadSmallInt() { int16_t v; Get(&v, 2); return v; }
    uint16_t ReadWord() { uint16_t v; Get(&v, 2); return v; }
    int32_t ReadInteger() { int32_t v; Get(&v, 4); return v; }
    uint32_t ReadCardinal() { uint32_t v; Get(&v, 4); return v; }
    int64_t ReadInt64() { int64_t v; Get(&v, 8); return v; }
    float ReadSingle() { float v; Get(&v, 4); return v; }
    double ReadDouble() { double v; Get(&v, 8); return v; }
    Currency ReadCurrency() { Currency c; Get(&c.Value, 8); return c; }
    TDateTime ReadDateTime() { return ReadDouble(); }
    TGUID ReadGUID();
    std::string ReadString() {
        std::string s;
        ReadString(s);
        return s;
    }
    // Into the string's own buffer: a text read again over one of the same
    // length is copied in place, any other takes one assign (no allocation
    // while the buffer is large enough).
    void ReadString(std::string& into) {
        uint32_t n = ReadCardinal();
        if (n > Remaining()) BadCount(n, 4);
        if (n == into.size())
            detail::CopyShort(into.data(), reinterpret_cast<const char*>(cur_), n);
        else
            into.assign(reinterpret_cast<const char*>(cur_), n);
        cur_ += n;
    }
    // The next text as a view of the bytes read (valid while they are):
    // for a reader that copies the text on into its own storage.
    std::string_view ReadStringView() {
        uint32_t n = ReadCardinal();
        if (n > Remaining()) BadCount(n, 4);
        std::string_view s(reinterpret_cast<const char*>(cur_), n);
        cur_ += n;
        return s;
    }
    Variant ReadVariant();
    // A count of elements each taking at least minElementBytes on the wire
    // (taken as 1 when 0); raises EStreamError when the rest cannot hold them.
    size_t ReadCount(size_t minElementBytes) {
        uint32_t n = ReadCardinal();
        if (uint64_t(n) * (minElementBytes ? minElementBytes : 1) > Remaining()) BadCount(n, 4);
        return n;
    }
    void ReadBuffer(void* data, size_t size) { Get(data, size); }
    void Skip(size_t size);

    size_t Position() const { return size_t(cur_ - begin_); }
    size_t Remaining() const { return size_t(end_ - cur_); }
    bool AtEnd() const { return cur_ == end_; }

    // Limits reading to the next size bytes (an object frame) until the
    // matching PopLimit, which moves to the end of the frame whatever was
    // read of it. Limits nest; the depth is capped (EStreamError beyond).
    struct Limit {
        const uint8_t* OuterEnd;
        const uint8_t* FrameEnd;
    };
    Limit PushLimit(size_t size);
    void PopLimit(const Limit& limit);
    int Depth() const { return depth_; }
    static constexpr int MaxDepth = 200;

    // Raises EStreamError("数据流已损坏：<what>（位置 n）").
    [[noreturn]] void Corrupt(const std::string& what) const;

private:
    void Get(void* data, size_t size) {
        if (size > Remaining()) Truncated(size);
        std::memcpy(data, cur_, size);
        cur_ += size;
    }
    [[noreturn]] void Truncated(size_t need) const;
    // The count n read just before (back bytes ago) does not fit the rest.
    [[noreturn]] void BadCount(uint64_t n, size_t back) const;

    const uint8_t* begin_;
    const uint8_t* cur_;
    const uint8_t* end_;
    int depth_ = 0;
};

// Persisted text form: two upper-case hexadecimal digits per byte.
std::string BlobToHexStr(std::string_view blob);
// The blob as a binary literal of the SQL type: 0xABCD for SQL type 2 (SQL
// Server; "0x" for an empty blob), hextoraw('ABCD') for SQL type 1 (Oracle).
// Raises EQELException for another SQL type.
std::string BlobToSqlHexStr(std::string_view blob, int sqlType);
// Accepts upper- and lower-case digits and nothing else (no blanks, no
// prefix); raises EStreamError on an odd length or any other character.
TQELBlob HexStrToBlob(std::string_view hex);

}  // namespace platform
