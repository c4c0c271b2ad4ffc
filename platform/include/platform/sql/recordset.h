// Record sets: the rows a query answered, held in memory.
//
// A record set is a table of values with named, typed fields and a cursor
// (First / Next / Eof). It is filled once (by the embedded engine, or by a
// service that builds one) and then only read, so it can be kept, handed to
// another frame inside an atom, or read twice. IQELRecordSet is the shared
// handle the packages pass around; the record set lives as long as its last
// handle.
//
// Fields are found by name (ASCII case-insensitive; the first of two equal
// names wins) or by 0-based position. The readers of a field answer the value
// of the current row:
//   - null gives "", 0, 0.0, false, date 0 and the empty GUID; IsNull tells it apart;
//   - numbers convert to each other (a float read as an integer rounds half
//     away from zero; an integer out of the 32-bit range raises);
//   - text converts strictly: "12" reads as 12, "abc" or "" as an integer
//     raises EConvertError; dates are stored as "YYYY-MM-DD HH:MM:SS" text and
//     read back as TDateTime; a Boolean reads "Y"/"N", "T"/"F", "true"/"false",
//     "1"/"0" (any case) or a number (non-zero is true);
//   - a GUID reads its braced or plain text, its 32-hex-digit raw form, or 16 bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/guid.h"
#include "platform/core/variant.h"
#include "platform/sql/datatype.h"

namespace platform {

// How a value is stored (the engine's storage classes).
enum class TSqlValueKind : uint8_t { Null, Integer, Float, Text, Blob };

// A value as the engine hands it over: no ownership, valid while its source is.
struct TSqlValueRef {
    TSqlValueKind Kind = TSqlValueKind::Null;
    int64_t Int = 0;
    double Float = 0;
    std::string_view Bytes;  // text (UTF-8) or blob bytes
};

// The readers, on one value. Raise EConvertError when the value cannot be read
// as asked. Used by the record-set fields; free for any other holder of a value.
namespace sqlvalue {
std::string AsString(const TSqlValueRef& v);
int32_t AsInteger(const TSqlValueRef& v);
int64_t AsInt64(const TSqlValueRef& v);
double AsFloat(const TSqlValueRef& v);
Currency AsCurrency(const TSqlValueRef& v);
TDateTime AsDateTime(const TSqlValueRef& v);
bool AsBoolean(const TSqlValueRef& v);
TGUID AsGUID(const TSqlValueRef& v);
// The value as a Variant of the kind that fits the declared type of its field.
Variant AsVariant(const TSqlValueRef& v, TQELDataType declared);
}  // namespace sqlvalue

class TQELRecordSet;
using IQELRecordSet = std::shared_ptr<TQELRecordSet>;

// The readers a field of a record set or of a record reader offers, on the
// value its Field answers from ValueRef() (declared type from DataType()).
template <class Field>
class TSqlFieldReaders {
public:
    bool IsNull() const { return ref().Kind == TSqlValueKind::Null; }
    // The kinds a field mostly holds are read here; the others (and every
    // conversion that can fail) by the readers of sqlvalue.
    std::string AsString() const {
        const TSqlValueRef v = ref();
        if (v.Kind == TSqlValueKind::Text || v.Kind == TSqlValueKind::Blob) return std::string(v.Bytes);
        return sqlvalue::AsString(v);
    }
    int32_t AsInteger() const {
        const TSqlValueRef v = ref();
        if (v.Kind == TSqlValueKind::Integer && v.Int == static_cast<int32_t>(v.Int)) return static_cast<int32_t>(v.Int);
        return sqlvalue::AsInteger(v);
    }
    int64_t AsInt64() const {
        const TSqlValueRef v = ref();
        return v.Kind == TSqlValueKind::Integer ? v.Int : sqlvalue::AsInt64(v);
    }
    double AsFloat() const {
        const TSqlValueRef v = ref();
        if (v.Kind == TSqlValueKind::Float) return v.Float;
        if (v.Kind == TSqlValueKind::Integer) return static_cast<double>(v.Int);
        return sqlvalue::AsFloat(v);
    }
    Currency AsCurrency() const { return sqlvalue::AsCurrency(ref()); }
    TDateTime AsDateTime() const { return sqlvalue::AsDateTime(ref()); }
    bool AsBoolean() const { return sqlvalue::AsBoolean(ref()); }
    TGUID AsGUID() const { return sqlvalue::AsGUID(ref()); }
    Variant Value() const { return sqlvalue::AsVariant(ref(), static_cast<const Field&>(*this).DataType()); }

private:
    TSqlValueRef ref() const { return static_cast<const Field&>(*this).ValueRef(); }
};

// The named, typed fields of a record set or of a record reader.
class TSqlFieldList {
public:
    int FieldCount() const { return int(fields_.size()); }
    const std::string& FieldName(int index) const { return field(index).Name; }
    TQELDataType FieldType(int index) const { return field(index).Type; }
    int FieldSize(int index) const { return field(index).Size; }
    int FindField(std::string_view name) const;  // -1 when absent

protected:
    struct FieldDef {
        std::string Name;
        TQELDataType Type;
        int Size;
    };
    const FieldDef& field(int index) const;  // raises on a bad index

    std::vector<FieldDef> fields_;
};

// One field of a record set; reads the record set's current row. Cheap to
// copy; valid while the record set lives.
class TQELRecordSetField : public TSqlFieldReaders<TQELRecordSetField> {
public:
    TQELRecordSetField(const TQELRecordSet& owner, int index) : rs_(&owner), index_(index) {}

    int Index() const { return index_; }
    const std::string& FieldName() const;
    TQELDataType DataType() const;
    int Size() const;  // declared length, 0 when none

    TSqlValueRef ValueRef() const;

private:
    const TQELRecordSet* rs_;
    int index_;
};

class TQELRecordSet : public TSqlFieldList {
public:
    TQELRecordSet() = default;
    TQELRecordSet(const TQELRecordSet& other);
    TQELRecordSet& operator=(const TQELRecordSet& other);
    TQELRecordSet(TQELRecordSet&&) noexcept = default;
    TQELRecordSet& operator=(TQELRecordSet&&) noexcept = default;
    ~TQELRecordSet();
    static IQELRecordSet Create() { return std::make_shared<TQELRecordSet>(); }

    // ---- shape
    TQELRecordSetField Fields(int index) const {                    // raises on a bad index
        if (static_cast<size_t>(index) >= fields_.size()) field(index);
        return TQELRecordSetField(*this, index);
    }
    TQELRecordSetField FieldByName(std::string_view name) const;    // raises when absent

    // ---- cursor
    int RecordCount() const { return rows_; }
    bool Eof() const { return cur_ >= rows_; }
    bool Bof() const { return cur_ == 0; }
    void First() { cur_ = 0; }
    void Next() { if (cur_ < rows_) ++cur_; }
    void MoveNext() { Next(); }
    int RecNo() const { return cur_; }          // 0-based; RecordCount() at the end
    void MoveTo(int recNo);                      // 0..RecordCount(); raises outside

    // ---- values by position, independent of the cursor; raises outside
    TSqlValueRef Cell(int row, int col) const;
    // The values of a row in field order into cells (FieldCount() of them);
    // the same as Cell for each field, with one look-up for the row.
    void RowCells(int row, std::span<TSqlValueRef> cells) const;

    // ---- building (the engine, services and tests fill record sets this way)
    int AddField(std::string name, TQELDataType type, int size = 0);
    // One row, a value per field in field order; texts and blobs are copied.
    void AppendRow(std::span<const TSqlValueRef> values);
    void AppendRow(const std::vector<Variant>& values);
    void Reserve(int rows);
    void Clear();  // fields and rows

private:
    // Values live in blocks that never move once made, so filling a large
    // record set copies nothing twice. A cell is 8 bytes of payload (the
    // integer, the double's bits, or the address of a text: a 4-byte length
    // and the bytes, in a text chunk) and a kind byte. Blocks and chunks grow
    // from small to 2 MB; the large ones ask for huge pages, so that reading
    // many rows does not cost a page fault every 4 KB.
    struct CellBlock {
        uint64_t* Payload;
        TSqlValueKind* Kind;
    };
    // Cell blocks double from 1,024 cells to 262,144 cells (2 MB of
    // payload), then stay at that size.
    static constexpr size_t kFirstCells = 1024;
    static constexpr int kDoublings = 8;
    static constexpr size_t kMaxCells = kFirstCells << kDoublings;
    static constexpr size_t kDoublingEnd = kFirstCells * ((size_t(1) << kDoublings) - 1);  // cells in the growing blocks
    // Block and offset of cell i.
    static void Locate(size_t i, size_t& block, size_t& offset) {
        if (i < kDoublingEnd) {
            block = static_cast<size_t>(std::bit_width(i / kFirstCells + 1)) - 1;
            offset = i - kFirstCells * ((size_t(1) << block) - 1);
        } else {
            const size_t r = i - kDoublingEnd;
            block = kDoublings + r / kMaxCells;
            offset = r % kMaxCells;
        }
    }
    static size_t BlockCells(size_t block) { return block < kDoublings ? kFirstCells << block : kMaxCells; }
    static TSqlValueRef StoredCell(const CellBlock& block, size_t o) {
        TSqlValueRef v;
        v.Kind = block.Kind[o];
        switch (v.Kind) {
            case TSqlValueKind::Integer: v.Int = static_cast<int64_t>(block.Payload[o]); break;
            case TSqlValueKind::Float: v.Float = std::bit_cast<double>(block.Payload[o]); break;
            case TSqlValueKind::Text:
            case TSqlValueKind::Blob: {
                const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(block.Payload[o]));
                uint32_t n;
                std::memcpy(&n, p, sizeof n);
                v.Bytes = std::string_view(p + sizeof n, n);
                break;
            }
            case TSqlValueKind::Null: break;
        }
        return v;
    }
    struct FreeDeleter {
        void operator()(void* p) const noexcept;
    };
    void checkRow(int row) const;  // raises outside 0..RecordCount()-1
    void appendCell(const TSqlValueRef& v);
    CellBlock& blockFor(size_t block);  // makes the block when it is the next one
    void storeCell(const CellBlock& block, size_t offset, const TSqlValueRef& v);
    const char* storeBytes(std::string_view bytes);
    void* allocate(size_t size);

    std::vector<CellBlock> blocks_;
    std::vector<std::unique_ptr<void, FreeDeleter>> storage_;  // every block and chunk
    char* chunkPos_ = nullptr;
    size_t chunkLeft_ = 0;
    size_t nextChunk_ = 0;
    size_t cells_ = 0;
    int rows_ = 0;
    int cur_ = 0;

    friend class TQELRecordSetField;
};

inline TSqlValueRef TQELRecordSet::Cell(int row, int col) const {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(rows_)) checkRow(row);
    if (static_cast<size_t>(col) >= fields_.size()) field(col);
    size_t b, o;
    Locate(static_cast<size_t>(row) * fields_.size() + static_cast<size_t>(col), b, o);
    return StoredCell(blocks_[b], o);
}

inline TSqlValueRef TQELRecordSetField::ValueRef() const { return rs_->Cell(rs_->cur_, index_); }

}  // namespace platform
