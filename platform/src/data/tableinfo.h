// Inside the table catalogue: what the platform computes once per registered
// table (at registration) and what labels and rows share.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/cacheitem.h"
#include "platform/data/tabledesc.h"

namespace platform {

// Where a row keeps one column's value.
struct TQELColumnSlot {
    uint8_t DataType;  // TQELDataType
    bool Text;         // in the row's text slots (else in its numeric slots)
    uint16_t Slot;     // index among the text or numeric slots
};

struct TQELTableInfo {
    TQELTableDef Def{};
    ClassID ServiceID = 0;
    std::string LabelClassName;  // "TK8_DBtblb_" + table name
    std::string RowClassName;    // "TK8CacheItem" + table name

    std::vector<TQELColumnSlot> Columns;      // column order
    std::vector<TQELFieldOATEntry> FieldTable;  // column order
    uint16_t NumCount = 0;    // numeric slots
    uint16_t StrCount = 0;    // text slots
    uint16_t MaskWords = 0;   // words of non-null marks after the numeric slots

    std::vector<std::pair<std::string, int>> NameIndex;  // upper-case name -> position, sorted
    std::vector<std::pair<int16_t, int>> IDIndex;        // column ID -> position, sorted
    int RowIDColumn = -1;   // position of column 1, -1 when none
    bool HasMaster = false; // column 2 refers to a table

    // Registration state (guarded by the catalogue's lock).
    int RegCount = 0;
    int LabelSlot = -1;
    int RowSlot = -1;
    std::unique_ptr<TQELDBTableLabel> Label;  // created and loaded on first use

    uint32_t TableID() const { return Def.Table->TableID; }
    const char* TableName() const { return Def.Table->TableName; }
    int IndexOfColumnID(int16_t id) const;
    int IndexOfName(std::string_view name) const;
    const TQELColumnLabelData& Column(int index) const { return Def.Columns[size_t(index)]; }
};

// The loaded label of a registered table (created on first use).
const TQELDBTableLabel& LabelOfInfo(const TQELTableInfo& info);

// Internal access to a row's value storage (cacheitem.cpp, tablelabel.cpp).
struct TQELRowAccess {
    static uint64_t* Num(TQELCacheItem& row) { return row.num_; }
    static const uint64_t* Num(const TQELCacheItem& row) { return row.num_; }
    static std::string* Str(TQELCacheItem& row) { return row.str_; }
    static const std::string* Str(const TQELCacheItem& row) { return row.str_; }
};

// A field as a person reads it in a message: its caption and its table's
// ("字段“计量单位”（物品）"); a column or table without a caption (the
// format's fault) by its name instead.
std::string ColumnWhere(const TQELTableInfo& info, int column);
// What a field of the column takes ("应填日期（如 2026-03-31）"), for a value
// it refused; empty for texts.
std::string ColumnExpects(const TQELTableInfo& info, int column);

}  // namespace platform
