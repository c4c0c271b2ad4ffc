// The result screen's dialogs (filter, sort, column and grouping choice) are
// the platform's base-data dialogs. They speak the base-data list's types,
// which share names with the query definition's, so the screen talks to
// them through these plain descriptions, in a file of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/tabledesc.h"
#include "platform/sql/recordset.h"

namespace platform {

class TQELFilterParticipant;

// A column the person may choose: the query column index, its field and
// caption, the data type of its values, and the setting the dialog edits
// (visible for the column choice, grouped for the grouping choice).
struct TQalysDlgColumn {
    int Index = 0;
    std::string Field;
    std::string Caption;
    TQELDataType DataType = dtString;
    bool On = true;
    int Width = 0;
};

// One condition line of the filter (as the filter editor keeps it).
struct TQalysFilterLine {
    std::string Field;
    std::string Low;
    std::string High;
    bool Match = false;
    std::string Connector = " AND ";
};

// One sort line: query column index and direction (0 ascending, 1 descending).
struct TQalysSortLine {
    int Index = 0;
    int Direction = 0;
};

// Each opens its dialog modally over the columns with the current lines;
// OK (answer true) writes the edited lines back, Cancel leaves them.
bool QalysFilterDialog(TQELFilterParticipant* owner, const std::vector<TQalysDlgColumn>& columns,
                       std::vector<TQalysFilterLine>& lines);
bool QalysSortDialog(TQELFilterParticipant* owner, const std::vector<TQalysDlgColumn>& columns,
                     std::vector<TQalysSortLine>& lines);
// The column dialog: On and Width of the columns edited in place, the
// order as the person left it.
bool QalysColumnDialog(TQELFilterParticipant* owner, std::vector<TQalysDlgColumn>& columns);

// Whether the current row of rs passes the filter lines: a match line
// holds rows whose text contains the low value; otherwise the value is at
// least the low and at most the high value (each when given), numbers and
// dates compared as such; lines joined by their connectors, AND before OR,
// as the filter's SQL reads. No line: every row passes.
bool QalysRowPasses(const TQELRecordSet& rs, const std::vector<TQalysFilterLine>& lines);

}  // namespace platform
