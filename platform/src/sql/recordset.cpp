// Record sets and the readers of a value (recordset.h).
#include "platform/sql/recordset.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <new>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/heap.h"
#include "platform/core/text.h"

namespace platform {
namespace sqlvalue {
namespace {

// Being noreturn, it can end the conversion functions below without a return value after it.
[[noreturn]] void NotA(const TSqlValueRef& v, const char* what) {
    throw EConvertError(fmt::format("'{}' 不是有效的{}", AsString(v), what));
}

// The bounds are 2^63 as a double. The upper test is >= because 2^63 itself does not fit, while
// -2^63 does; llround has no defined result outside that range.
int64_t RoundToInt64(double d, const TSqlValueRef& v) {
    // Half away from zero; beyond the 64-bit range is not an integer.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) NotA(v, "整数值");
    return std::llround(d);
}

bool IsHex32(std::string_view s) {
    if (s.size() != 32) return false;
    // The cast matters: isxdigit is undefined for a negative char, which a UTF-8 byte can be.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "Y"/"N", "T"/"F", "true"/"false", "yes"/"no", numbers; nullopt when none.
std::optional<bool> BooleanOfText(std::string_view text) {
    std::string t = Trim(text);
    // Blank text counts as false, not as unreadable, in line with a null value.
    if (t.empty()) return false;
    for (const char* yes : {"Y", "YES", "T", "TRUE"})
        if (SameText(t, yes)) return true;
    for (const char* no : {"N", "NO", "F", "FALSE"})
        if (SameText(t, no)) return false;
    double d;
    // Any other number is true unless it is zero: "2" is true, "0.0" is false.
    if (TryStrToFloat(t, d)) return d != 0;
    return std::nullopt;
}

// The form dates are stored in, "YYYY-MM-DD HH:MM:SS", read without making a
// string of it; false for any other text (read then by TryStrToDateTime,
// which gives the same value for this form).
bool StoredDateTime(std::string_view s, TDateTime& out) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
    auto number = [&](size_t at, size_t n, int& value) {
        value = 0;
        for (size_t i = at; i < at + n; ++i) {
            // A character below '0' wraps to a huge unsigned number, so the single test against 9
            // refuses characters on both sides of the digits.
            const unsigned digit = static_cast<unsigned char>(s[i]) - unsigned('0');
            if (digit > 9) return false;
            value = value * 10 + int(digit);
        }
        return true;
    };
    int y, m, d, h, n, sec;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, n) ||
        !number(17, 2, sec))
        return false;
    if (h > 23 || n > 59 || sec > 59) return false;
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date)) return false;
    // The time is a fraction of a day: 06:00:00 is 21,600,000 ms of 86,400,000, so 0.25.
    const double t = static_cast<double>(((h * 60 + n) * 60 + sec) * int64_t(1000)) / 86400000.0;
    // The fraction counts away from zero for dates before day 0: day -2 at 06:00:00 is -2.25, not
    // -1.75.
    out = date >= 0 ? date + t : date - t;
    return true;
}

}  // namespace

std::string AsString(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return {};
        case TSqlValueKind::Integer: return IntToStr(v.Int);
        case TSqlValueKind::Float: return FloatToStr(v.Float);
        case TSqlValueKind::Text:
        case TSqlValueKind::Blob: return std::string(v.Bytes);
    }
    return {};
}

// Null reads as 0. A case that breaks out of the switch, such as a blob or text that is no
// integer, ends in NotA.
int64_t AsInt64(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return 0;
        case TSqlValueKind::Integer: return v.Int;
        case TSqlValueKind::Float: return RoundToInt64(v.Float, v);
        case TSqlValueKind::Text: {
            // Blank-padded CHAR values read as their number.
            int64_t i;
            if (TryStrToInt64(Trim(v.Bytes), i)) return i;
            break;
        }
        case TSqlValueKind::Blob: break;
    }
    NotA(v, "整数值");
}

// Narrows only after the range check, so 2147483648 raises an error and does not wrap to a
// negative number.
int32_t AsInteger(const TSqlValueRef& v) {
    int64_t i = AsInt64(v);
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) NotA(v, "整数值");
    return static_cast<int32_t>(i);
}

// StrToFloat deals with unreadable text itself, so only a blob reaches NotA here. AsCurrency is
// built the same way.
double AsFloat(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return 0;
        case TSqlValueKind::Integer: return static_cast<double>(v.Int);
        case TSqlValueKind::Float: return v.Float;
        case TSqlValueKind::Text: return StrToFloat(std::string(v.Bytes));
        case TSqlValueKind::Blob: break;
    }
    NotA(v, "浮点数值");
}

Currency AsCurrency(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return {};
        case TSqlValueKind::Integer: return Currency::FromInt(v.Int);
        case TSqlValueKind::Float: return Currency::FromDouble(v.Float);
        case TSqlValueKind::Text: return StrToCurr(std::string(v.Bytes));
        case TSqlValueKind::Blob: break;
    }
    NotA(v, "货币值");
}

// Numbers are taken as day counts just as they stand, and null is day 0.
TDateTime AsDateTime(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return 0;
        case TSqlValueKind::Integer: return static_cast<double>(v.Int);
        case TSqlValueKind::Float: return v.Float;
        case TSqlValueKind::Text: {
            TDateTime dt;
            // The stored form is tried first because it needs no string; other text takes the
            // slower general route.
            if (StoredDateTime(v.Bytes, dt)) return dt;
            return StrToDateTime(std::string(v.Bytes));
        }
        case TSqlValueKind::Blob: break;
    }
    NotA(v, "日期时间");
}

bool AsBoolean(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return false;
        case TSqlValueKind::Integer: return v.Int != 0;
        case TSqlValueKind::Float: return v.Float != 0;
        case TSqlValueKind::Text:
            if (auto b = BooleanOfText(v.Bytes)) return *b;
            break;
        case TSqlValueKind::Blob: break;
    }
    NotA(v, "布尔值");
}

// Null and blank text give a default TGUID. Text may be 32 bare hex digits or whatever
// StringToGUID reads, a blob must be exactly 16 bytes, and numbers are refused.
TGUID AsGUID(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Null: return {};
        case TSqlValueKind::Text: {
            std::string t = Trim(v.Bytes);
            if (t.empty()) return {};
            if (IsHex32(t)) return Hex32ToGUID(t);
            return StringToGUID(t);
        }
        case TSqlValueKind::Blob:
            if (v.Bytes.size() == 16) return GUIDFromBytes(reinterpret_cast<const uint8_t*>(v.Bytes.data()));
            break;
        default: break;
    }
    NotA(v, "GUID 值");
}

// Shapes a value by the declared type of its column where the two agree, and otherwise keeps the
// stored form without complaint. For instance 3000000000 in a dtInteger column comes back as a
// 64-bit number, and unreadable text in a dtDateTime column comes back as text.
Variant AsVariant(const TSqlValueRef& v, TQELDataType declared) {
    const bool number = v.Kind == TSqlValueKind::Integer || v.Kind == TSqlValueKind::Float;
    // Null is sent past the declared types to the default case; 0xFF must therefore stay clear of
    // the values listed below.
    switch (v.Kind == TSqlValueKind::Null ? 0xFF : declared) {
        case dtBoolean:
            if (number) return Variant(AsBoolean(v));
            if (v.Kind == TSqlValueKind::Text)
                if (auto b = BooleanOfText(v.Bytes)) return Variant(*b);
            break;
        case dtSmallInt:
        case dtInteger:
            if (v.Kind == TSqlValueKind::Integer && v.Int >= std::numeric_limits<int32_t>::min() &&
                v.Int <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(v.Int));
            break;
        case dtCurrency:
            if (number) return Variant(AsCurrency(v));
            break;
        // An integer in a floating column becomes a double here, so a whole number has the same
        // Variant type as its neighbours.
        case dtFloat:
            if (number) return Variant(AsFloat(v));
            break;
        case dtDateTime: {
            TDateTime dt;
            if (number) return Variant::FromDateTime(AsFloat(v));
            if (v.Kind == TSqlValueKind::Text && (StoredDateTime(v.Bytes, dt) || TryStrToDateTime(std::string(v.Bytes), dt)))
                return Variant::FromDateTime(dt);
            break;
        }
        default: break;
    }
    switch (v.Kind) {
        case TSqlValueKind::Null: return Variant();
        case TSqlValueKind::Integer: return Variant(v.Int);
        case TSqlValueKind::Float: return Variant(v.Float);
        case TSqlValueKind::Text:
        case TSqlValueKind::Blob: return Variant(std::string(v.Bytes));
    }
    return Variant();
}

}  // namespace sqlvalue

// ---- TQELRecordSetField ---------------------------------------------------------

const std::string& TQELRecordSetField::FieldName() const { return rs_->field(index_).Name; }
TQELDataType TQELRecordSetField::DataType() const { return rs_->field(index_).Type; }
int TQELRecordSetField::Size() const { return rs_->field(index_).Size; }

// ---- TQELRecordSet ------------------------------------------------------------------

const TSqlFieldList::FieldDef& TSqlFieldList::field(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EQELException(fmt::format("记录集没有第 {} 个字段（共 {} 个字段）。", index, FieldCount()));
    return fields_[static_cast<size_t>(index)];
}

// With duplicate names, as a join can give, the first field wins. The answer is -1 when there is
// none, and callers turn that into their own error.
int TSqlFieldList::FindField(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (SameText(fields_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

TQELRecordSetField TQELRecordSet::FieldByName(std::string_view name) const {
    int i = FindField(name);
    if (i < 0) throw EQELException(fmt::format("记录集中没有字段 '{}'。", name));
    return TQELRecordSetField(*this, i);
}

// rows_ itself is allowed: it is the position after the last record, where checkRow reports that
// there is no current record.
void TQELRecordSet::MoveTo(int recNo) {
    if (recNo < 0 || recNo > rows_)
        throw EQELException(fmt::format("记录号 {} 超出记录集范围（共 {} 条记录）。", recNo, rows_));
    cur_ = recNo;
}

// ---- storage -------------------------------------------------------------------------
//
// Cell blocks double from 1,024 cells to 262,144 cells (2 MB of payload),
// then stay at that size; text chunks double from 16 KB to 2 MB.

namespace {

constexpr size_t kFirstChunk = size_t(16) << 10;
constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

// FreeLargeBlock tells by its result whether the block was one of its own; the rest came from
// malloc.
void TQELRecordSet::FreeDeleter::operator()(void* p) const noexcept {
    if (!FreeLargeBlock(p)) std::free(p);
}

// storage_ owns each block and chunk until Clear or destruction, so the cell blocks and chunk
// pointers can be plain pointers and no single value is ever freed.
void* TQELRecordSet::allocate(size_t size) {
    void* p;
    if (size >= kHugePage) {
        p = AllocateLargeBlock(size);  // kept for the next record set where freed memory is kept
    } else {
        p = std::malloc(size);
    }
    if (!p) throw std::bad_alloc();
    storage_.emplace_back(p);
    return p;
}

void TQELRecordSet::checkRow(int row) const {
    if (row < 0 || row >= rows_)
        throw EQELException(row == rows_ ? std::string("记录集没有当前记录（已到末尾）。")
                                         : fmt::format("记录号 {} 超出记录集范围（共 {} 条记录）。", row, rows_));
}

// Cells lie row after row, so row r starts at cell r * n. With 10 fields and a first block of
// 1,024 cells, row 101 (cells 1010 to 1019) is read in one run, while row 102 (1020 to 1029)
// crosses into the second block and is looked up cell by cell.
void TQELRecordSet::RowCells(int row, std::span<TSqlValueRef> cells) const {
    checkRow(row);
    const size_t n = fields_.size();
    if (cells.size() != n)
        throw EQELException(fmt::format("记录集的一行有 {} 个值，给出的位置是 {} 个。", n, cells.size()));
    if (n == 0) return;
    size_t b, o;
    const size_t first = static_cast<size_t>(row) * n;
    Locate(first, b, o);
    if (n <= BlockCells(b) - o) {
        const CellBlock& block = blocks_[b];
        for (size_t i = 0; i < n; ++i) cells[i] = StoredCell(block, o + i);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Locate(first + i, b, o);
        cells[i] = StoredCell(blocks_[b], o);
    }
}

int TQELRecordSet::AddField(std::string name, TQELDataType type, int size) {
    // The field count fixes where each row starts: with 3 fields row 2 begins at cell 6, with 4 it
    // would be cell 8. Fields must therefore be complete before the first row.
    if (rows_ > 0) throw EQELException("记录集已有记录，不能再增加字段。");
    fields_.push_back({std::move(name), type, size});
    return FieldCount() - 1;
}

// Stores a 4-byte length and then the bytes, with no terminator, and returns the address of the
// length. "abc" takes 7 bytes; an empty text still takes 4, and differs from null by its Kind.
const char* TQELRecordSet::storeBytes(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) throw EQELException("记录集中的值过长。");
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    const size_t need = sizeof n + n;
    if (need > chunkLeft_) {
        // What is left of the old chunk is given up. A value larger than the next chunk size gets
        // a chunk of exactly its own need.
        nextChunk_ = nextChunk_ == 0 ? kFirstChunk : std::min(nextChunk_ * 2, kHugePage);
        const size_t size = std::max(nextChunk_, need);
        chunkPos_ = static_cast<char*>(allocate(size));
        chunkLeft_ = size;
    }
    char* p = chunkPos_;
    // Copied with memcpy because values are packed and the length may fall on an unaligned
    // address.
    std::memcpy(p, &n, sizeof n);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n) std::memcpy(p + sizeof n, bytes.data(), n);
    chunkPos_ += need;
    chunkLeft_ -= need;
    return p;
}

// Cells are appended in order, so b is an existing block or the very next one. The returned
// reference holds only until another block is added.
TQELRecordSet::CellBlock& TQELRecordSet::blockFor(size_t b) {
    if (b == blocks_.size()) {
        const size_t count = BlockCells(b);
        CellBlock block;
        block.Payload = static_cast<uint64_t*>(allocate(count * sizeof(uint64_t)));
        block.Kind = static_cast<TSqlValueKind*>(allocate(count));
        // Added only once both arrays exist, so a failed allocation leaves no half-made block in
        // the list.
        blocks_.push_back(block);
    }
    return blocks_[b];
}

inline void TQELRecordSet::storeCell(const CellBlock& block, size_t o, const TSqlValueRef& v) {
    uint64_t payload = 0;
    switch (v.Kind) {
        case TSqlValueKind::Integer: payload = static_cast<uint64_t>(v.Int); break;
        // The bits are kept as they are, so the double comes back exactly, with no conversion to
        // an integer.
        case TSqlValueKind::Float: payload = std::bit_cast<uint64_t>(v.Float); break;
        case TSqlValueKind::Text:
        case TSqlValueKind::Blob: payload = reinterpret_cast<uintptr_t>(storeBytes(v.Bytes)); break;
        case TSqlValueKind::Null: break;
    }
    block.Payload[o] = payload;
    block.Kind[o] = v.Kind;
}

void TQELRecordSet::appendCell(const TSqlValueRef& v) {
    size_t b, o;
    Locate(cells_, b, o);
    storeCell(blockFor(b), o, v);
    ++cells_;
}

// Adds a whole row or nothing: rows_ goes up last, and cells_ is put back if storing fails. Texts
// already copied for a failed row stay unused in their chunk until Clear.
void TQELRecordSet::AppendRow(std::span<const TSqlValueRef> values) {
    const size_t n = fields_.size();
    if (values.size() != n)
        throw EQELException(
            fmt::format("记录集的一行须有 {} 个值，给出了 {} 个。", n, values.size()));
    const size_t start = cells_;
    try {
        // A row that fits in its block is stored cell after cell with no
        // look-up per cell; one that runs over a block's end, cell by cell.
        size_t b, o;
        Locate(cells_, b, o);
        if (n != 0 && n <= BlockCells(b) - o) {
            const CellBlock& block = blockFor(b);
            for (size_t i = 0; i < n; ++i) storeCell(block, o + i, values[i]);
            cells_ += n;
        } else {
            for (const TSqlValueRef& v : values) appendCell(v);
        }
    } catch (...) {
        cells_ = start;  // no half row
        throw;
    }
    ++rows_;
}

void TQELRecordSet::AppendRow(const std::vector<Variant>& values) {
    // Sized once up front because the refs hold views into these strings; growing the vector would
    // move short strings and leave the views dangling.
    std::vector<std::string> texts(values.size());
    std::vector<TSqlValueRef> refs(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const Variant& v = values[i];
        TSqlValueRef& r = refs[i];
        switch (v.Type()) {
            case VarType::Null: break;
            case VarType::Boolean:
                // Booleans are kept as 1 or 0 and date-times as ISO text; AsVariant turns them
                // back by the field's declared type.
                r.Kind = TSqlValueKind::Integer;
                r.Int = v.AsBoolean() ? 1 : 0;
                break;
            case VarType::Integer:
            case VarType::Int64:
                r.Kind = TSqlValueKind::Integer;
                r.Int = v.AsInt64();
                break;
            case VarType::Double:
            case VarType::Currency:
                r.Kind = TSqlValueKind::Float;
                r.Float = v.AsDouble();
                break;
            case VarType::DateTime:
                texts[i] = DateTimeToIso(v.AsDateTime());
                r.Kind = TSqlValueKind::Text;
                r.Bytes = texts[i];
                break;
            case VarType::Text:
                texts[i] = v.AsString();
                r.Kind = TSqlValueKind::Text;
                r.Bytes = texts[i];
                break;
        }
    }
    AppendRow(std::span<const TSqlValueRef>(refs));
}

// Reserves only the list of blocks; the cell memory itself is still allocated as rows arrive.
void TQELRecordSet::Reserve(int rows) {
    if (rows <= 0) return;
    size_t b, o;
    Locate(static_cast<size_t>(rows) * fields_.size(), b, o);
    blocks_.reserve(b + 1);
}

// Drops the fields as well as the rows. The zero chunkLeft_ makes the next storeBytes take a new
// chunk, and the zero nextChunk_ starts the sizes again at 16 KB.
void TQELRecordSet::Clear() {
    fields_.clear();
    blocks_.clear();
    storage_.clear();
    chunkPos_ = nullptr;
    chunkLeft_ = 0;
    nextChunk_ = 0;
    cells_ = 0;
    rows_ = 0;
    cur_ = 0;
}

TQELRecordSet::~TQELRecordSet() = default;

TQELRecordSet::TQELRecordSet(const TQELRecordSet& other) { *this = other; }

// A copy has its own values (texts point into the copy's own chunks).
TQELRecordSet& TQELRecordSet::operator=(const TQELRecordSet& other) {
    // Without this test Clear would empty the very set being copied.
    if (this == &other) return *this;
    Clear();
    // The fields come first because AppendRow checks each row against their number.
    fields_ = other.fields_;
    std::vector<TSqlValueRef> row(fields_.size());
    for (int r = 0; r < other.rows_; ++r) {
        other.RowCells(r, row);
        AppendRow(std::span<const TSqlValueRef>(row));
    }
    cur_ = other.cur_;
    return *this;
}

}  // namespace platform
