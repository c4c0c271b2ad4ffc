// Moving an embedded database's data to a database server.
//
// CopyDatabase copies every table of the file (its rows, row ids among them)
// into the target, which has been opened (so holds the registered tables);
// a table the target lacks is made as the file made it, a column it lacks is
// added. Every target table must be empty. All in one transaction: the
// counts of rows and the sums of every number column are compared table by
// table afterwards, and any difference undoes the whole copy.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sql/sqldb.h"

namespace platform {

struct TCopyDatabaseResult {
    int Tables = 0;
    int64_t Rows = 0;
    std::string Summary;  // what was copied and checked, in the system's words
};

TCopyDatabaseResult CopyDatabase(TSqlDatabase& file, TSqlDatabase& target);

}  // namespace platform
