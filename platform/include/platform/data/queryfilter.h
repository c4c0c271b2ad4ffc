// Conditions a person writes against a list's query columns, turned into SQL.
//
// A query utility (TQELQueryUtil) names the columns a list may be filtered
// on: name, caption, data type and the expression in the list's query
// ("tsa1.StdCode"). A simple filter (TQELSimpleFilter) is a caption, a task
// name and condition items; each item names a column and holds a lower and
// an upper value, a match flag and its connector (" AND ", " OR ").
// BuildFilter writes the items as SQL over the utility's columns:
//   - match flag set: the column contains the lower value (like '%v%');
//   - otherwise: column >= lower when lower is given, column <= upper when
//     upper is given;
// items joined by their connectors (the first item's is not used; every
// item's must be one the screen offers: " AND " or " OR ", any case or
// spacing, empty for AND), the whole in parentheses; a date column's values
// are read as dates ("20240701", "2024-7-1") and written "2024-07-01"; no
// item, no text. Values never go into the text raw:
// texts are quoted, numbers of numeric columns must read as numbers. An
// unknown column, a number or date that is none, or another connector
// raises EQELException naming it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/record.h"
#include "platform/data/tabledesc.h"

namespace platform {

class TQELDBTableLabel;

// A column of a base-data list query (the analysis layer's query
// definitions have columns of their own, TQELQueryColumn).
struct TQELQueryUtilColumn {
    std::string Name;
    std::string Caption;
    TQELDataType DataType = dtString;
    std::string Expression;
};

class TQELQueryUtil {
public:
    explicit TQELQueryUtil(std::string alias = "tsa1") : alias_(std::move(alias)) {}
    // A column of the list's query (expression alias.name unless given).
    void AddColumn(std::string name, std::string caption, TQELDataType type, std::string expression = {});
    // Every column of the table whose flags and caption allow it: not a
    // system column (flag bit 0), caption not ending in "*" or "?".
    void AddTableColumns(const TQELDBTableLabel& label);
    const std::vector<TQELQueryUtilColumn>& Columns() const { return columns_; }
    const TQELQueryUtilColumn* FindColumn(std::string_view name) const;  // any case

private:
    std::string alias_;
    std::vector<TQELQueryUtilColumn> columns_;
};

struct TQELFilterItemData {
    std::string ColumnName;
    std::string LowValue;
    std::string HighValue;
    bool Match = false;
    std::string Connector = " AND ";
};
K8_RECORD(TQELFilterItemData, ColumnName, LowValue, HighValue, Match, Connector);

class TQELFilterItem : public TQELRecordObj<TQELCollectionItem, TQELFilterItemData> {
public:
    K8_CLASS(TQELFilterItem, 0x11730016);
};

struct TQELSimpleFilterData {
    std::string Caption;
    std::string TaskName;
};
K8_RECORD(TQELSimpleFilterData, Caption, TaskName);

class TQELSimpleFilter : public TQELRecordObj<TQELCollectionOf<TQELFilterItem>, TQELSimpleFilterData> {
public:
    K8_CLASS(TQELSimpleFilter, 0x11730017);
    TQELFilterItem& AddItem(std::string column, std::string low, std::string high, bool match,
                            std::string connector = " AND ");
    std::string BuildFilter(const TQELQueryUtil& util) const;
};

}  // namespace platform
