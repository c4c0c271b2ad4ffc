// Table rows (cache items) and their field access.
//
// A row holds one value per column of its table: null, Boolean, integer,
// float, currency, date-time, text or long text (GUID columns hold their
// text). Rows are generic: every row of every table is a TK8CacheItem bound
// to its registered table (tablelabel.h), answering the table's row class
// identifier and name ("TK8CacheItem" + table name). A row is a collection,
// so detail rows can be held under their head row; a detail row's
// GetMasterCacheItem answers that head row.
//
// Values are reached by column identifier or column name, either directly on
// the row or through a visitor that is moved from row to row:
//
//     auto v = label.CreateCacheItemVisitor();
//     for (int i = 0; i < rows.Count(); ++i) {
//         v.SetOrgItem(&rows.ItemAs<platform::TK8CacheItem>(i));
//         total += v.FieldByColumnID(40).AsCurrency();
//         if (auto* f = v.FindField("BHYY")) f->SetAsString("");
//     }
//
// Conversions between a column's type and the accessor's follow Variant
// (variant.h): numbers convert, texts convert when they read as the number
// or date asked for (else EConvertError), everything reads as text. A null
// value reads as 0, false, "" or date 0; IsNull tells it apart. Setting a
// value makes it non-null; an integer column refuses a value outside 32
// bits. A GUID is written as its braced text and read from braced, plain or
// 32-hex-digit text.
#pragma once

#include <bit>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/collection.h"
#include "platform/data/tabledesc.h"

namespace platform {

struct TQELTableInfo;
class TQELTableLabel;
class TQELDBTableLabel;
class TQELDBColumnLabel;
class TQELCacheItem;
class TK8CacheItem;
class TQELCacheItemVisitor;

// One entry of a row class's field table: where the row keeps a column's value.
struct TQELFieldOATEntry {
    int16_t ColumnID;
    uint16_t Offset;    // offset of the value in the row record
    uint8_t Reserved;   // 0
    uint8_t DataType;   // TQELDataType
    const char* Name;   // column name
};

// One field of a row: a column of the row it is bound to. Cheap to copy.
// Accessors raise EQELException when the field is bound to no row (a
// visitor without a row).
class TQELPrmtrObjFld {
public:
    TQELPrmtrObjFld() = default;
    TQELPrmtrObjFld(TQELCacheItem* item, int column) : item_(item), column_(column) {}

    TQELCacheItem* Item() const { return item_; }
    int Index() const { return column_; }  // position in column order
    int16_t ColumnID() const;
    const char* FieldName() const;
    TQELDataType DataType() const;
    const TQELColumnLabelData& Descriptor() const;
    const TQELDBColumnLabel& ColumnLabel() const;

    bool IsNull() const;
    void Clear();  // null

    bool AsBoolean() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    std::string AsString() const;
    TGUID AsGUID() const;   // raises EConvertError when the text is no GUID; empty GUID for ""
    Variant AsVariant() const;

    void SetAsBoolean(bool v);
    void SetAsInteger(int32_t v);
    void SetAsInt64(int64_t v);
    void SetAsFloat(double v);
    void SetAsCurrency(Currency v);
    void SetAsDateTime(TDateTime v);
    void SetAsString(std::string_view v);
    void SetAsGUID(const TGUID& v);
    void SetAsVariant(const Variant& v);  // null clears

private:
    friend class TQELCacheItemVisitor;
    TQELCacheItem& row() const;
    TQELCacheItem* item_ = nullptr;
    int column_ = 0;
};

// Where a numeric column of one table keeps its value in that table's rows,
// found once (TQELCacheItem::NumericSlot) for a calculation that reads and
// writes the same few columns of many rows: the row's Slot* accessors then
// take the value in line. Valid only for rows of the table it was found in.
struct TQELNumericSlot {
    uint32_t Slot = 0;      // the value's word
    uint32_t MaskWord = 0;  // the word of the column's non-null mark
    uint64_t MaskBit = 0;   // the mark; 0 when the column is not of the type asked for
    explicit operator bool() const { return MaskBit != 0; }
};

// The platform's row: values of one table in column order.
class TQELCacheItem : public TQELCollection {
public:
    explicit TQELCacheItem(const TQELTableInfo& table);
    ~TQELCacheItem() override;

    const TQELTableInfo& TableInfo() const { return *table_; }
    // The table's label (created on first use).
    const TQELDBTableLabel& TableLabel() const;
    int ColumnCount() const;

    // Identity: the table's row class.
    ClassID DefineClassID() const override;
    const char* ClassName() const override;
    std::unique_ptr<TQELBase> NewInstance() const override;  // an empty row of the same table

    // Copies nothing of its own; TK8CacheItem copies the values.
    void Assign(const TQELBase& source) override;
    // The values, as one block of the numeric values and null marks followed
    // by the texts in column order (ClearData thus sets every value to null
    // and frees the detail rows).
    void DefineRecord(IQELFilter& filter) override;
    // The table identifier, the values, then the detail rows held under the
    // row. Reading a row of another table raises EStreamError.
    void SaveOrLoad(TQELArchive& archive) override;
    // Only rows are held under a row.
    bool ValidateItem(const TQELBase& item) const override;

    // ---- values by position in column order (raise on a bad position)
    bool IsNull(int column) const;
    Variant GetValue(int column) const;             // Null for a null value
    void SetValue(int column, const Variant& value);  // null clears
    void SetNull(int column);

    // Position of a column by identifier / name (ASCII case-insensitive); -1 when absent.
    int IndexOfColumnID(int16_t columnID) const;
    int IndexOfName(std::string_view name) const;

    // Fields by column identifier / name: raise EQELException naming the
    // table and column when absent; the Find forms answer an unbound field
    // (Item() == nullptr) instead.
    TQELPrmtrObjFld FieldByColumnID(int16_t columnID);
    TQELPrmtrObjFld FieldByName(std::string_view name);
    TQELPrmtrObjFld FindFieldByColumnID(int16_t columnID);
    TQELPrmtrObjFld FindField(std::string_view name);

    // A visitor positioned on this row.
    TQELCacheItemVisitor CreateCacheItemVisitor();

    // The slot of the column at position column when it holds values of
    // type (dtFloat, dtInteger or dtBoolean); an empty slot (false) for any
    // other column or a bad position. The Slot* accessors below give and
    // take exactly what the field's AsFloat / AsInteger / AsBoolean,
    // SetAsFloat / SetAsInteger, IsNull and Clear do on such a column.
    TQELNumericSlot NumericSlot(int column, TQELDataType type) const;
    bool SlotIsNull(const TQELNumericSlot& s) const { return !(num_[s.MaskWord] & s.MaskBit); }
    double SlotFloat(const TQELNumericSlot& s) const {
        return SlotIsNull(s) ? 0 : std::bit_cast<double>(num_[s.Slot]);
    }
    int32_t SlotInteger(const TQELNumericSlot& s) const {
        return SlotIsNull(s) ? 0 : int32_t(int64_t(num_[s.Slot]));
    }
    bool SlotBoolean(const TQELNumericSlot& s) const { return !SlotIsNull(s) && num_[s.Slot] != 0; }
    void SetSlotFloat(const TQELNumericSlot& s, double v) {
        num_[s.Slot] = std::bit_cast<uint64_t>(v);
        num_[s.MaskWord] |= s.MaskBit;
    }
    void SetSlotInteger(const TQELNumericSlot& s, int32_t v) {
        num_[s.Slot] = uint64_t(int64_t(v));
        num_[s.MaskWord] |= s.MaskBit;
    }
    void SetSlotNull(const TQELNumericSlot& s) {
        num_[s.Slot] = 0;
        num_[s.MaskWord] &= ~s.MaskBit;
    }

    // Whether every value is zero, false or empty (null counts as zero).
    bool ValuesZero() const;
    // The one test of a blank row, as bills and lists ask it: every value is
    // zero, false, empty or null, not counting column 1 (the row identifier)
    // nor, in a detail table, column 2 (the link to its head row, which a new
    // line of a stored bill already holds). A text of blanks is a value.
    // ValuesZero and GetOrgValuesZero stay the test of the whole record.
    bool GetValuesZero() const;
    // Every value back to null; texts released.
    void ClearValues();
    // Same table and equal values (null equals null only).
    bool SameValues(const TQELCacheItem& other) const;

protected:
    void copyValuesFrom(const TQELCacheItem& source);

private:
    friend class TQELPrmtrObjFld;
    friend class TQELFieldsInfoCache;
    friend struct TQELRowAccess;
    [[noreturn]] void raiseNoColumn(std::string_view what) const;

    const TQELTableInfo* table_;
    // One block: the numeric slots, then the non-null marks (bit per
    // column), then the text slots (str_ points into it).
    uint64_t* num_;
    std::string* str_;
};

// A row of a table of a catalogue: what a row class answers.
class TK8CacheItem : public TQELCacheItem {
public:
    using TQELCacheItem::TQELCacheItem;

    // Same table: copies every value (texts included); then the inherited
    // part. A row of another table leaves the values as they were.
    void Assign(const TQELBase& source) override;

    // The row class's field table, in column order.
    std::span<const TQELFieldOATEntry> GetFieldOATTable() const;
    // Whether every value of the row record is zero (a fresh row is); the
    // whole record, row identifier and head link included (GetValuesZero
    // leaves those out).
    bool GetOrgValuesZero() const { return ValuesZero(); }
    // Releases the texts and zeroes every value.
    void SetOrgValuesZero() { ClearValues(); }
    uint32_t GetTableID() const;
    // The head row this detail row is held under (its owner), for tables
    // whose column 2 refers to a master table; nullptr otherwise.
    TK8CacheItem* GetMasterCacheItem() const;
};

// item as a row, or nullptr when it is none: at once for a plain row, the
// item of every table's rows, without the run-time cast other classes take.
inline const TQELCacheItem* AsCacheItem(const TQELBase* item) {
    if (item && typeid(*item) == typeid(TK8CacheItem)) return static_cast<const TK8CacheItem*>(item);
    return dynamic_cast<const TQELCacheItem*>(item);
}
inline TQELCacheItem* AsCacheItem(TQELBase* item) {
    return const_cast<TQELCacheItem*>(AsCacheItem(static_cast<const TQELBase*>(item)));
}

// A cursor over rows of one table: fields by column identifier or name for
// the row set with SetOrgItem. The field pointers it answers stay valid for
// the visitor's life and follow SetOrgItem.
class TQELCacheItemVisitor {
public:
    explicit TQELCacheItemVisitor(const TQELTableInfo& table, TQELCacheItem* item = nullptr);

    // Raises EQELException for a row of another table; nullptr unbinds.
    void SetOrgItem(TQELCacheItem* item);
    TQELCacheItem* GetOrgItem() const { return item_; }
    const TQELDBTableLabel& TableLabel() const;

    int FieldCount() const { return int(fields_.size()); }
    TQELPrmtrObjFld& Fields(int index);
    // Raises EQELException naming table and column when absent.
    TQELPrmtrObjFld& FieldByColumnID(int16_t columnID);
    // nullptr when absent.
    TQELPrmtrObjFld* FindFieldByColumnID(int16_t columnID);
    TQELPrmtrObjFld* FindField(std::string_view name);
    // Raises EQELException naming table and column when absent.
    TQELPrmtrObjFld& GetField(std::string_view name);

private:
    const TQELTableInfo* table_;
    TQELCacheItem* item_ = nullptr;
    std::vector<TQELPrmtrObjFld> fields_;
};

}  // namespace platform
