// Table labels: the platform's view of a table of a catalogue, built from the
// table's constant descriptors (tabledesc.h).
//
// A package registers its catalogue once, in its initialization:
//
//     const platform::TTableCatalogueRegistrar k8_tables(TreasuryTables(), TblbStructVrsn, 0x13210001);
//
// For every table this registers, in the order given, the label class
// ("TK8_DBtblb_" + table name, the row class identifier - 1) and the row
// class ("TK8CacheItem" + table name) in the base registry, after declaring
// the structure version; the labels are found by table identifier or name,
// and every database opened afterwards gets the catalogue's tables.
//
// Code then works with labels and rows:
//
//     const auto& label = platform::TableLabelByID(0x12000);
//     auto rs = conn.OpenRecordSet(platform::BuildSelectAllSql(label, "A", "A.StdCode like '1%'"));
//     platform::TQELCollection rows;
//     auto cache = label.BuildFieldsInfoCache(*rs);
//     for (rs->First(); !rs->Eof(); rs->Next())
//         cache.LoadCacheItem(*rs, label.CreateEmptyCacheItem(rows));
//
// A label is created once per process and table (when first asked for) and
// lives while its catalogue is registered; it is not changed after loading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/cacheitem.h"
#include "platform/sql/recordreader.h"
#include "platform/sql/recordset.h"

namespace platform {

class TSqlDatabase;
class TSqlStatement;
class TSqlBatch;
class TQELFieldsInfoCache;

// A column label: the values of one column descriptor.
class TQELDBColumnLabel {
public:
    TQELDBColumnLabel(const TQELTableLabel& owner, int index) : owner_(&owner), index_(index) {}

    // Takes over the descriptor's values.
    void AssignColumnData(const TQELColumnLabelData& data) { data_ = data; }

    const TQELTableLabel& Owner() const { return *owner_; }
    int Index() const { return index_; }  // position in column order

    const char* Name() const { return data_.Name ? data_.Name : ""; }
    const char* Caption() const { return data_.Caption ? data_.Caption : ""; }
    const char* DefaultValue() const { return data_.DefaultValue ? data_.DefaultValue : ""; }
    const char* Text4() const { return data_.Text4 ? data_.Text4 : ""; }
    uint32_t RefTableID() const { return data_.RefTableID; }
    int16_t RefColumnID() const { return int16_t(data_.RefColumnID); }
    uint16_t RefDictKind() const { return data_.RefDictKind; }
    int16_t ColumnID() const { return data_.ColumnID; }
    uint16_t Length() const { return data_.Length; }
    uint8_t Decimals() const { return data_.Decimals; }
    uint8_t LinkGroup() const { return data_.LinkGroup; }
    TQELDataType DataType() const { return TQELDataType(data_.DataType); }
    uint8_t Flags() const { return data_.Flags; }
    bool HasFlag(TQELColumnFlag flag) const { return (data_.Flags & flag) != 0; }
    const TQELColumnLabelData& Data() const { return data_; }

private:
    const TQELTableLabel* owner_;
    int index_;
    TQELColumnLabelData data_{};
};

// The label of one table.
class TQELTableLabel : public TQELBase {
public:
    using TColumnLabelCallback = std::function<void(TQELDBColumnLabel& column, const TQELColumnLabelData& descriptor)>;

    explicit TQELTableLabel(const TQELTableInfo& table);  // column labels created, still empty
    ~TQELTableLabel() override;

    // Identity: the table's label class.
    ClassID DefineClassID() const override;
    const char* ClassName() const override;
    std::unique_ptr<TQELBase> NewInstance() const override;

    // Loads the label: the inherited step (the table data cleared), then
    // AssignTableData with DefaultTableInfo(), then callback once per column
    // in column order with that position's column label and descriptor.
    virtual void LoadDefaultInfo(const TColumnLabelCallback& callback);
    // Takes over the table descriptor's values.
    void AssignTableData(const TQELTableLabelData& data) { data_ = data; }
    // The table's constant descriptor.
    const TQELTableLabelData& DefaultTableInfo() const;

    // ---- table data (after loading)
    const char* TableName() const { return data_.TableName ? data_.TableName : ""; }
    const char* Caption() const { return data_.Caption ? data_.Caption : ""; }
    uint32_t TableID() const { return data_.TableID; }
    TQELTableKind Kind() const { return TQELTableKind(data_.Kind); }
    const TQELTableLabelData& Data() const { return data_; }
    // The row class identifier.
    ClassID GetCacheItemClass() const;
    // The service the catalogue was registered for (0: none named).
    ClassID ServiceID() const;

    // ---- columns
    int ColumnCount() const { return int(columns_.size()); }
    std::span<const TQELDBColumnLabel> GetColumns() const { return columns_; }
    std::span<TQELDBColumnLabel> GetColumns() { return columns_; }
    const TQELDBColumnLabel& Columns(int index) const;  // raises on a bad position
    // nullptr when absent.
    const TQELDBColumnLabel* FindColumnLabel(int16_t columnID) const;
    const TQELDBColumnLabel* FindColumnLabelByName(std::string_view name) const;  // ASCII case-insensitive

    // ---- rows
    std::unique_ptr<TK8CacheItem> CreateEmptyCacheItem() const;
    // A new empty row at the end of owner (which owns it from then on).
    TK8CacheItem& CreateEmptyCacheItem(TQELCollection& owner) const;
    TQELCacheItemVisitor CreateCacheItemVisitor(TQELCacheItem* item = nullptr) const;
    // Matches the record set's fields to the columns by name.
    TQELFieldsInfoCache BuildFieldsInfoCache(const TQELRecordSet& rs) const;
    // Every record of rs as a new row at the end of owner; answers the count.
    int LoadCacheItems(const TQELRecordSet& rs, TQELCollection& owner) const;
    // Every record left in rd (read to the end) as a new row at the end of
    // owner; answers the count. The rows are not held twice.
    int LoadCacheItems(TQELRecordReader& rd, TQELCollection& owner) const;
    // Every row query (a select with its values bound) gives, run to its
    // end, as a new row at the end of owner; answers the count. The rows
    // are not held twice.
    int LoadCacheItems(TSqlStatement& query, TQELCollection& owner) const;

    const TQELTableInfo& Info() const { return *table_; }

private:
    const TQELTableInfo* table_;
    TQELTableLabelData data_{};
    std::vector<TQELDBColumnLabel> columns_;
};

// The label of a database table: row identifiers and DDL.
class TQELDBTableLabel : public TQELTableLabel {
public:
    using TQELTableLabel::TQELTableLabel;

    // The first of count new row identifiers of the table, from the counter
    // table qel_ids (never below the table's highest row identifier); through
    // the current UI context's database, or the database given.
    int32_t NewRowID(int count = 1) const;
    int32_t NewRowID(TSqlDatabase& db, int count = 1) const;

    // "create table if not exists ..." for the table.
    std::string CreateTableSql() const;
    // Inserts the row's values (null values left to the column defaults).
    void InsertCacheItem(TSqlDatabase& db, const TQELCacheItem& row) const;
    // Writes every value of the row over the stored row of the same row
    // identifier (column 1; null values stored as null). Raises
    // EQELException when no stored row has that identifier.
    void UpdateCacheItem(TSqlDatabase& db, const TQELCacheItem& row) const;
    // Deletes the rows whose column equals value; answers how many went.
    int64_t DeleteCacheItems(TSqlDatabase& db, int16_t columnID, const Variant& value) const;
};

// Rows of one table inserted one after another (a bill's details): the
// statement of a set of filled columns is prepared once and bound for
// every row of that set. Null values are left to the column defaults;
// InsertReadingDefaults also gives the row the values the table gave those
// columns, so that it holds what is stored.
//
// Batched, inside a transaction, the rows go to a server together
// (TSqlBatch): they are written, and the rows given their defaults, at
// Flush, which must come before anything else reads or writes the table;
// the rows stay as they are until then. A failure raises at Flush.
class TQELRowInserter {
public:
    enum TMode { imEach, imBatched };
    TQELRowInserter(TSqlDatabase& db, const TQELDBTableLabel& label, TMode mode = imEach);
    ~TQELRowInserter();  // batched rows not flushed are dropped
    TQELRowInserter(const TQELRowInserter&) = delete;
    TQELRowInserter& operator=(const TQELRowInserter&) = delete;

    // Raises EQELException for a row of another table.
    void Insert(const TQELCacheItem& row);
    void InsertReadingDefaults(TQELCacheItem& row);
    // Writes the batched rows.
    void Flush();

private:
    struct TShape;
    TShape& ShapeOf(const TQELCacheItem& row);
    void Bind(TShape& shape, const TQELCacheItem& row);
    void Run(TShape& shape, std::function<void(TSqlStatement&)> then = {});

    TSqlDatabase& db_;
    const TQELDBTableLabel& label_;
    std::vector<std::unique_ptr<TShape>> shapes_;
    std::unique_ptr<TSqlBatch> batch_;
};

// Record-set fields matched to columns by name (ASCII case-insensitive);
// fields without a column are passed over, columns without a field left as
// they are.
class TQELFieldsInfoCache {
public:
    TQELFieldsInfoCache() = default;
    TQELFieldsInfoCache(const TQELTableInfo& table, const TQELRecordSet& rs);
    TQELFieldsInfoCache(const TQELTableInfo& table, const TQELRecordReader& rd);
    // The columns of a prepared query.
    TQELFieldsInfoCache(const TQELTableInfo& table, const TSqlStatement& query);

    int MatchedCount() const { return int(map_.size()); }
    // Loads the record set's current record / record recNo into row, which
    // must be a row of the same table. A value that cannot be read as its
    // column's type raises EConvertError naming table and column.
    void LoadCacheItem(const TQELRecordSet& rs, TQELCacheItem& row) const;
    void LoadCacheItem(const TQELRecordSet& rs, int recNo, TQELCacheItem& row) const;
    // The reader's current record (raises at its end).
    void LoadCacheItem(const TQELRecordReader& rd, TQELCacheItem& row) const;
    // The query's current row (after a Step that answered true).
    void LoadCacheItem(const TSqlStatement& query, TQELCacheItem& row) const;

private:
    template <class Source>
    void match(const Source& fields);
    void checkRow(const TQELCacheItem& row) const;
    template <class CellOf>
    void load(TQELCacheItem& row, CellOf cellOf) const;

    const TQELTableInfo* table_ = nullptr;
    std::vector<std::pair<int, int>> map_;  // (record-set field, column)
};

// ---- the catalogue registry

// Declares a catalogue's structure version; the platform keeps the highest.
void SetTblbStructVrsnMax(uint32_t version);
uint32_t GetTblbStructVrsnMax();

// Registers the tables of a catalogue (see the top of this file). Every
// descriptor is checked first (names, identifiers, types, unique column
// identifiers and names): a bad one raises EQELException naming the table
// and nothing is registered. Registering the same descriptors again only
// counts up; another table under a table identifier or class identifier in
// use raises.
void RegisterTableCatalogue(std::span<const TQELTableDef> tables, uint32_t structureVersion,
                            ClassID serviceID = 0);
// Counts down; a table whose count reaches zero is removed with its label.
void UnregisterTableCatalogue(std::span<const TQELTableDef> tables);

// Registers in its constructor and unregisters in its destructor: one
// static object in the catalogue's unit.
class TTableCatalogueRegistrar {
public:
    TTableCatalogueRegistrar(std::span<const TQELTableDef> tables, uint32_t structureVersion, ClassID serviceID = 0);
    ~TTableCatalogueRegistrar();
    TTableCatalogueRegistrar(const TTableCatalogueRegistrar&) = delete;
    TTableCatalogueRegistrar& operator=(const TTableCatalogueRegistrar&) = delete;

private:
    std::span<const TQELTableDef> tables_;
};

// Labels of the registered tables; nullptr when there is none.
const TQELDBTableLabel* TableLabelOfID(uint32_t tableID);
const TQELDBTableLabel* TableLabelOfName(std::string_view tableName);  // ASCII case-insensitive
// Raises EQELException naming the table when there is none.
const TQELDBTableLabel& TableLabelByID(uint32_t tableID);
// The class name of the business row-set labels.
inline constexpr const char* CubeLabelClassName = "TK8_DBtblb_Cube";
// Whether the label is a business row-set label (TK8_DBtblb_Cube: its table is of kind tkCube).
bool IsCubeLabel(const TQELTableLabel& label);
// The labels of the tables registered for a service, in registration order.
std::vector<const TQELDBTableLabel*> TableLabelsOfService(ClassID serviceID);
// Every registered table's descriptors, in registration order.
std::vector<TQELTableDef> RegisteredTables();

// A label for a table no catalogue registers (a screen's own rows over a
// registered table): checked like a registered table's descriptors, not
// found by identifier or name, no class registered. The descriptors must
// outlive it, and its rows must not outlive it.
std::shared_ptr<const TQELDBTableLabel> CreateStandaloneTableLabel(const TQELTableDef& table);

// ---- SQL of a table

// "create table if not exists" from the descriptors: the column types of the
// embedded database, defaults as given, NOT NULL on required columns that
// have a default, the row identifier (column 1) as primary key.
std::string CreateTableSql(const TQELTableDef& table);
// "select A.col1, A.col2, ... from Table A where condition": every column in
// column order, the alias before each (none when empty), the condition as
// given (no where clause when empty).
std::string BuildSelectAllSql(const TQELTableLabel& label, std::string_view alias, std::string_view condition);

}  // namespace platform
