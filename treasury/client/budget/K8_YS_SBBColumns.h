// The column sets of the departmental-budget report tables, as data: one
// list of column descriptors per table mark for the budget report view, the
// budget approval view (which reuses the report sets but four of its own)
// and the balance views (whose headers carry the chosen year).
#pragma once

#include <string>
#include <vector>

namespace platform {
class TQELQueryDef;
}

namespace treasury_client {

enum class TSBBViewKind { Report, Approval, Balance };

struct TSBBColumnDesc {
    const char* Field;
    const char* Caption;
    std::vector<std::string> Levels;  // header levels from the top group down; empty: the caption alone
    int Type;                          // qctString, qctAmount, qctInteger
    bool Hidden = false;
    bool Summed = false;
};

struct TSBBColumnSet {
    const char* Method = "";  // the name of the declaring method
    std::vector<TSBBColumnDesc> Columns;
    const char* LabelField = nullptr;  // the column that gets the total row's label; nullptr none
};

// The column set of a table mark in a view; nullptr when the view declares
// no columns for it. year is used by the balance views only.
const TSBBColumnSet* FindSBBColumnSet(TSBBViewKind kind, int mark, int year = 0);

// Declares the set's columns; answers the label column as a grid column
// (the query columns from grid column 1 on), -1 for none or no set.
int DefineSBBColumns(platform::TQELQueryDef& query, TSBBViewKind kind, int mark, int year = 0);

// One line per column of the set, for review: field, caption, levels,
// type, flags; then the label column.
std::string SBBColumnSetText(TSBBViewKind kind, int mark, int year = 0);

// The Chinese numeral of positions 1 to 20 ("一" .. "二十"); "" above.
std::string SBBChineseNumeral(int position);

}  // namespace treasury_client
