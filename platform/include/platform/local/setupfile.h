// A module's setup file: the default bill formats and the base data its
// screens need to open on a fresh database, installed in one command.
//
// The file is JSON, installed beside the module's library as
// "<module>.setup.json":
//
//     {
//       "module": "budget",
//       "caption": "部门预算",
//       "tables": [
//         {"table": "JC_YSPC", "columns": ["RwID", "StdCode", "StdName"],
//          "rows": [[1, "01", "一上"]]}
//       ]
//     }
//
// The first column of a table is its key: a row whose key exists in the
// database is never overwritten. A malformed file raises EQELException
// naming the file and the place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TSqlDatabase;

struct TSetupTable {
    std::string Table;
    std::vector<std::string> Columns;  // the first one is the key
    std::vector<std::vector<Variant>> Rows;
};

struct TSetupFile {
    std::string Module;   // the word of "setup <module>"
    std::string Caption;
    std::string Source;   // the file, for messages
    std::vector<TSetupTable> Tables;

    // Whether a row of table (any case) has value in column; an empty column
    // asks for any row of the table.
    bool Holds(std::string_view table, std::string_view column, const std::string& value) const;
};

TSetupFile ParseSetupFile(std::string_view json, const std::string& sourceName);
TSetupFile ReadSetupFile(const std::string& path);

// The setup files ("*.setup.json") of a folder, by module name; a folder
// that does not exist holds none.
std::vector<TSetupFile> FindSetupFiles(const std::string& folder);

// Installs the rows of files into db in one transaction. Every table and
// column must be one of the database's; a row whose key exists (in the
// database, or earlier in files) refuses the whole install, naming the
// module, the table and the key, and nothing is written. Answers the number
// of rows written.
int InstallSetupFiles(TSqlDatabase& db, const std::vector<const TSetupFile*>& files);

}  // namespace platform
