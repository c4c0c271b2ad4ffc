#include "platform/core/stream.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/core/variant.h"

namespace platform {

static_assert(sizeof(TGUID) == 16, "TGUID must have the run-time's 16-byte layout");

// ---- writer ------------------------------------------------------------------

namespace {

// A large blob is written into memory the process has not touched yet: with
// pages of 4 KB every 4 KB costs a fault into the kernel, which in a loaded
// machine takes longer than writing the bytes. Asking for large pages (2 MB)
// over the whole part of such a block turns thousands of faults into a few.
// Only a hint: where the system has none to give, nothing changes.
void AskForLargePages(char* from, size_t size) {
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    if (size < 2 * kLargePage) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(from) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(from) + size) & ~(kLargePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

TQELWriter::TQELWriter(TQELBlob& out)
    : out_(&out), buf_(out.data()), start_(out.size()), pos_(out.size()), cap_(out.size()) {}

void TQELWriter::Flush() {
    out_->resize(pos_);
    buf_ = out_->data();
    cap_ = pos_;
}

// The string is sized (its new bytes cleared) only a step ahead of the
// writing: room reserved at once for a large write (Reserve) is touched as
// it is written, and room reckoned too large is never touched at all.
constexpr size_t kWriterSizedAhead = size_t(256) << 10;

void TQELWriter::Grow(size_t need) {
    // Grow into the string's spare capacity first (a reused blob keeps it).
    Resize(pos_ + need > out_->capacity() ? std::max({out_->capacity() * 2, pos_ + need, size_t(256)}) : pos_ + need);
    if (need > cap_ - pos_) {
        out_->resize(pos_ + need);
        buf_ = out_->data();
        cap_ = pos_ + need;
    }
}

void TQELWriter::Resize(size_t cap) {
    // Only the written bytes move to a larger block; the string's own resize
    // would copy and then clear the spare bytes as well.
    if (cap > out_->capacity()) {
        out_->resize(pos_);
        out_->reserve(cap);
        AskForLargePages(out_->data() + pos_, cap - pos_);
    }
    const size_t sized = std::min(out_->capacity(), std::max(out_->size(), pos_ + kWriterSizedAhead));
    out_->resize(sized);
    buf_ = out_->data();
    cap_ = sized;
}

void TQELWriter::RaiseTooLong(size_t n) {
    throw EStreamError(fmt::format("数据过长，无法写入数据流（{} 超过 4294967295）。", n));
}

void TQELWriter::WriteGUID(const TGUID& g) { Put(&g, 16); }

void TQELWriter::WriteVariant(const Variant& v) {
    WriteByte(uint8_t(v.Type()));
    switch (v.Type()) {
        case VarType::Null: break;
        case VarType::Boolean: WriteBoolean(v.AsBoolean()); break;
        case VarType::Integer: WriteInteger(v.AsInteger()); break;
        case VarType::Int64: WriteInt64(v.AsInt64()); break;
        case VarType::Double: WriteDouble(v.AsDouble()); break;
        case VarType::Currency: WriteCurrency(v.AsCurrency()); break;
        case VarType::DateTime: WriteDateTime(v.AsDateTime()); break;
        case VarType::Text: WriteString(v.AsString()); break;
    }
}

size_t TQELWriter::ReserveCardinal() {
    size_t at = pos_;
    WriteCardinal(0);
    return at;
}

void TQELWriter::PatchCardinal(size_t at, uint32_t v) { std::memcpy(buf_ + at, &v, 4); }

// ---- reader ------------------------------------------------------------------

TQELReader::TQELReader(std::string_view data) : TQELReader(data.data(), data.size()) {}

TQELReader::TQELReader(const void* data, size_t size)
    : begin_(static_cast<const uint8_t*>(data)), cur_(begin_), end_(begin_ + size) {}

void TQELReader::Truncated(size_t need) const {
    throw EStreamError(fmt::format("数据流不完整：在位置 {} 需要 {} 字节，只剩 {} 字节。", Position(), need,
                                   Remaining()));
}

void TQELReader::Corrupt(const std::string& what) const {
    throw EStreamError(fmt::format("数据流已损坏：{}（位置 {}）。", what, Position()));
}

TGUID TQELReader::ReadGUID() {
    TGUID g;
    Get(&g, 16);
    return g;
}

void TQELReader::BadCount(uint64_t n, size_t back) const {
    throw EStreamError(fmt::format("数据流已损坏：位置 {} 的个数 {} 超出剩余数据（{} 字节）。", Position() - back, n,
                                   Remaining()));
}

Variant TQELReader::ReadVariant() {
    uint8_t tag = ReadByte();
    switch (VarType(tag)) {
        case VarType::Null: return Variant();
        case VarType::Boolean: return Variant(ReadBoolean());
        case VarType::Integer: return Variant(ReadInteger());
        case VarType::Int64: return Variant(ReadInt64());
        case VarType::Double: return Variant(ReadDouble());
        case VarType::Currency: return Variant(ReadCurrency());
        case VarType::DateTime: return Variant::FromDateTime(ReadDateTime());
        case VarType::Text: return Variant(ReadString());
    }
    cur_ -= 1;
    Corrupt(fmt::format("未知的变体类型 {}", tag));
}

void TQELReader::Skip(size_t size) {
    if (size > Remaining()) Truncated(size);
    cur_ += size;
}

TQELReader::Limit TQELReader::PushLimit(size_t size) {
    if (size > Remaining()) Truncated(size);
    if (depth_ >= MaxDepth) Corrupt(fmt::format("对象嵌套超过 {} 层", MaxDepth));
    Limit l{end_, cur_ + size};
    end_ = cur_ + size;
    ++depth_;
    return l;
}

void TQELReader::PopLimit(const Limit& limit) {
    cur_ = limit.FrameEnd;
    end_ = limit.OuterEnd;
    --depth_;
}

// ---- hex text ----------------------------------------------------------------

std::string BlobToHexStr(std::string_view blob) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex(blob.size() * 2, '\0');
    for (size_t i = 0; i < blob.size(); ++i) {
        auto b = uint8_t(blob[i]);
        hex[2 * i] = digits[b >> 4];
        hex[2 * i + 1] = digits[b & 15];
    }
    return hex;
}

std::string BlobToSqlHexStr(std::string_view blob, int sqlType) {
    if (sqlType == 2) return "0x" + BlobToHexStr(blob);
    if (sqlType == 1) return "hextoraw('" + BlobToHexStr(blob) + "')";
    throw EQELException(fmt::format("不支持的数据库类型 {}。", sqlType));
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

TQELBlob HexStrToBlob(std::string_view hex) {
    if (hex.size() % 2 != 0)
        throw EStreamError(fmt::format("十六进制文本无效：长度 {} 不是偶数。", hex.size()));
    TQELBlob blob(hex.size() / 2, '\0');
    for (size_t i = 0; i < blob.size(); ++i) {
        int hi = HexDigit(hex[2 * i]);
        int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            throw EStreamError(
                fmt::format("十六进制文本无效：位置 {} 的字符不是十六进制数字。", hi < 0 ? 2 * i + 1 : 2 * i + 2));
        blob[i] = char(hi << 4 | lo);
    }
    return blob;
}

}  // namespace platform
