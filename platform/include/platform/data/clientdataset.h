// The in-memory client dataset: a table of typed fields held by the client,
// with a cursor, editing, a filter expression, bookmarks and a sort index.
//
//     platform::TClientDataSet ds;
//     ds.AddFieldDef("OrgGuid", platform::ftGuid, 38);
//     ds.AddFieldDef("StdCode", platform::ftString, 30);
//     ds.CreateDataSet();                       // active, no rows
//     ds.Append();
//     ds.FieldByName("OrgGuid").SetValue(guid);
//     ds.FieldByName("StdCode").SetValue("01");
//     ds.Post();
//     ds.SetIndexFieldNames("StdCode");         // rows in code order from now on
//     ds.SetFilter("OrgParent = '{...}'");
//     ds.SetFiltered(true);                     // only matching rows are visible
//     for (ds.First(); !ds.Eof(); ds.Next()) ...
//
// Cursor: the navigation and RecordCount see the visible rows only (all rows
// while the filter is off). First puts the cursor on the first visible row
// (Bof; Eof when there is none), Next moves on and sets Eof after the last
// row, leaving the cursor on it. Delete removes the current row and moves to
// the row that followed it; when none followed, the cursor goes to the row
// before it and Eof is set, so that a "while not Eof: ...; Delete" loop ends.
//
// Editing: Append starts a new row, Edit the current one (state dsInsert /
// dsEdit); field writes go to that buffer and Post stores it (a required
// field without a value raises EQELException), Cancel drops it. Values are
// converted to the field's type when written (texts for string, GUID, memo
// and byte fields; a value that does not convert raises EConvertError).
//
// Filter expressions: field names (plain, or in brackets for other names),
// text literals in single quotes (a doubled quote stands for itself),
// numbers, NULL, TRUE, FALSE; comparisons = <> != < > <= >=, IN (list),
// LIKE ('%' any run, '_' one character), IS [NOT] NULL; NOT, AND, OR and
// parentheses. A comparison with a null value is false. Texts compare byte
// by byte, or ignoring ASCII case when FilterCaseInsensitive is set; numbers
// compare as numbers. The whole expression, and each operand of NOT, AND
// and OR, is read as a logic value: a field alone ("Flag") counts by its
// value (a number: not zero; a text: 'true', 'false' or a number), and a
// value that is none ('abc') is an error. Parentheses and NOTs nest at most
// 200 deep; AND and OR chains may be of any length. A malformed expression,
// an unknown field, nesting too deep or an expression that cannot be
// evaluated on a row (NOT on a text) raises
// EQELException when the filter is switched on (or set while on), and the
// filter stays as it was; Post refuses a row the filter cannot evaluate.
//
// Index: IndexFieldNames ("StdCode" or "A;B") keeps the rows sorted on those
// fields, ascending, nulls first, texts byte by byte; rows with equal keys
// keep the order they came in. New and edited rows take their place on Post.
//
// Bookmarks name a row for as long as it exists; GotoBookmark raises
// EQELException when the row was deleted or is hidden by the filter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"

namespace platform {

// Kinds of a dataset field.
enum TFieldType : uint8_t {
    ftUnknown,
    ftBoolean,
    ftFixedChar,
    ftBytes,
    ftSmallint,
    ftInteger,
    ftDateTime,
    ftFloat,
    ftCurrency,
    ftGuid,    // GUID text, 38 characters with braces
    ftString,
    ftMemo,
    ftBlob,
};
const char* FieldTypeName(TFieldType type);

struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
};

enum TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };

// Names a row; 0 names none.
using TBookmark = int64_t;

class TClientDataSet;

// A field of the dataset; reads and writes the current row (the edit buffer
// while editing). Cheap to copy; valid while the dataset keeps its fields.
class TClientDataSetField {
public:
    TClientDataSetField(TClientDataSet& owner, int index) : ds_(&owner), index_(index) {}

    int Index() const { return index_; }
    const std::string& FieldName() const;
    TFieldType DataType() const;
    int Size() const;

    // Null when there is no current row.
    Variant Value() const;
    bool IsNull() const { return Value().IsNull(); }
    std::string AsString() const { return Value().AsString(); }
    int32_t AsInteger() const { return Value().AsInteger(); }
    double AsFloat() const { return Value().AsDouble(); }
    bool AsBoolean() const { return Value().AsBoolean(); }
    Currency AsCurrency() const { return Value().AsCurrency(); }
    TDateTime AsDateTime() const { return Value().AsDateTime(); }

    // The dataset must be in dsEdit or dsInsert (else EQELException).
    void SetValue(const Variant& value);
    void Clear() { SetValue(Variant()); }

private:
    TClientDataSet* ds_;
    int index_;
};

class TClientDataSet {
public:
    TClientDataSet();
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    // ---- structure
    // Raises EQELException while active, for an empty or repeated name.
    void AddFieldDef(std::string name, TFieldType type, int size = 0, bool required = false);
    void ClearFieldDefs();  // raises while active
    int FieldDefCount() const { return int(defs_.size()); }
    const TFieldDef& FieldDefs(int index) const;
    // Opens the dataset empty with its field definitions; raises when there
    // are none or it is active already.
    void CreateDataSet();
    // Drops the rows and the edit buffer; the definitions stay.
    void Close();
    bool Active() const { return state_ != dsInactive; }
    TDataSetState State() const { return state_; }

    // ---- fields (of an active dataset)
    int FieldCount() const { return Active() ? int(defs_.size()) : 0; }
    TClientDataSetField Fields(int index);                 // raises on a bad index
    TClientDataSetField FieldByName(std::string_view name);  // ASCII case-insensitive; raises when absent
    int FindField(std::string_view name) const;             // -1 when absent

    // ---- cursor over the visible rows
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // Position of the current row among the visible ones, from 1; 0 when none.
    int RecNo() const;

    // ---- editing
    void Append();
    void Edit();
    void Post();
    void Cancel();
    // Deletes the current row (see the top of this file); raises when there
    // is none. In dsInsert it cancels the new row.
    void Delete();

    // ---- filter
    const std::string& Filter() const { return filterText_; }
    void SetFilter(std::string expression);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    bool FilterCaseInsensitive() const { return caseInsensitive_; }
    void SetFilterCaseInsensitive(bool value);

    // ---- index
    const std::string& IndexFieldNames() const { return indexText_; }
    // Raises EQELException naming an unknown field (of an active dataset).
    void SetIndexFieldNames(std::string fieldNames);

    // ---- named index definitions: fields "a;b", of which descFields sort
    // descending; IndexName selects one (and replaces IndexFieldNames).
    // Raises EQELException for an unknown definition or field.
    void AddIndexDef(std::string name, std::string fields, std::string descFields = "");
    void ClearIndexDefs();
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(std::string name);

    // ---- aggregates: "Sum(field)" over the rows of the current record's
    // group at a grouping level of the named index (level 0: every visible
    // row; level n: rows equal in the index's first n fields). Values are
    // answered while AggregatesActive; sums are exact (Currency).
    int AddAggregate(std::string expression, std::string indexName, int groupingLevel, bool active = true);
    void ClearAggregates() { aggregates_.clear(); }
    int AggregateCount() const { return int(aggregates_.size()); }
    bool AggregatesActive = false;
    // Null while inactive, without a current row, or for another index.
    Variant AggregateValue(int index) const;
    // Whether the current row is the last visible one of its group at level
    // (1..index fields; 0: the last visible row).
    bool IsLastOfGroup(int level) const;

    // ---- bookmarks
    TBookmark GetBookmark() const;  // 0 when there is no current row
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    void FreeBookmark(TBookmark) {}

private:
    friend class TClientDataSetField;
    struct Row {
        TBookmark ID = 0;
        std::vector<Variant> Values;
    };
    class Expression;

    Variant CurrentValue(int field) const;
    void WriteValue(int field, const Variant& value);
    Variant Convert(int field, const Variant& value) const;
    bool Visible(const Row& row) const;
    int NextVisible(int from) const;  // index of the first visible row at or after from; -1 when none
    int PrevVisible(int from) const;  // at or before from
    int FindRow(TBookmark id) const;
    int InsertPosition(const Row& row) const;
    int CompareKeys(const Row& a, const Row& b) const;
    std::vector<int> ParseIndex(const std::string& text) const;
    void ApplyIndex();
    void CheckActive() const;
    void CheckBrowse(const char* operation) const;
    void SettleAfterChange(int preferred);
    std::unique_ptr<Expression> Compile(const std::string& text) const;

    std::vector<TFieldDef> defs_;
    std::vector<std::unique_ptr<Row>> rows_;  // in index order
    TDataSetState state_ = dsInactive;
    Row buffer_;
    int cur_ = -1;  // index in rows_ of the current row; -1 when none
    bool eof_ = true;
    bool bof_ = true;
    TBookmark nextID_ = 1;

    std::string filterText_;
    bool filtered_ = false;
    bool caseInsensitive_ = false;
    std::unique_ptr<Expression> filter_;  // compiled while filtered

    std::string indexText_;
    std::vector<int> index_;  // field positions of the index
    std::vector<bool> indexDesc_;  // per index field: descending
    struct IndexDef {
        std::string Name, Fields, DescFields;
    };
    std::vector<IndexDef> indexDefs_;
    std::string indexName_;
    struct Aggregate {
        std::string Expression, IndexName;
        int Field = -1;
        int Level = 0;
        bool Active = true;
    };
    std::vector<Aggregate> aggregates_;
    bool SameGroup(const Row& a, const Row& b, int level) const;
};

}  // namespace platform
