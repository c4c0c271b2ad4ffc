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
// database is never overwritten.
//
// A table given with "shared": true holds base data that several modules
// ship alike (such as the voucher group 记 of every module that makes
// vouchers): a row equal in every column to one already there, or to one
// another file of the same install gives, is written once and refuses
// nothing; a row of that key that differs still refuses the install.
//
// Two more keys, both optional:
//
//     "service": "treasury.service.json",
//     "options": [{"type": 9201, "key": "OrgLevel", "caption": "发起单位级次",
//                  "text": "", "int": 3}]
//
// "service" names the fixture file (local/fixtureservice.h) that stands
// for the module's server, relative to the setup file's folder, or an array
// of such files where the module's road reaches several services ("service":
// ["receivables.service.json", "receivables.voucher.service.json"]); several
// setup files may name the same one. Installing the module installs it
// (the shell does, once, and again whenever it opens a database on which
// the module was set up). "options" are items of the application-option
// store (data/optstore.h) the module's screens read, shared by all users:
// "type" and "key" name the item ("key" non-empty), "caption", "text" and
// "int" are its caption, text and number (absent: empty, 0). An item that is
// stored already keeps its value.
//
// A malformed file raises EQELException naming the file and the place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TSqlDatabase;
class IQELAppOptInfoProvider;

// The option items (of this type, keyed by module) that record the modules
// set up on a database.
inline constexpr int32_t kSetupModuleOptionType = 9100;

struct TSetupOption {
    int32_t InfoType = 0;
    std::string Key;
    std::string Caption;
    std::string Text;
    int64_t IntValue = 0;
};

struct TSetupTable {
    std::string Table;
    std::vector<std::string> Columns;  // the first one is the key
    std::vector<std::vector<Variant>> Rows;
    bool Shared = false;  // "shared": equal rows shipped by several modules are written once
};

struct TSetupFile {
    std::string Module;   // the word of "setup <module>"
    std::string Caption;
    std::string Source;   // the file, for messages
    std::vector<TSetupTable> Tables;
    // The fixtures standing for the module's servers: the paths "service"
    // names, joined to the setup file's folder (none when absent).
    std::vector<std::string> Services;
    std::vector<TSetupOption> Options;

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
// module, the table and the key, and nothing is written. Given the option
// store of the same database, the files' options absent from it are stored
// and each module is recorded as set up (SetUpModules), in the same
// transaction. Answers the number of rows written.
int InstallSetupFiles(TSqlDatabase& db, const std::vector<const TSetupFile*>& files,
                      IQELAppOptInfoProvider* options = nullptr);

// The modules recorded as set up on the store's database, in name order.
std::vector<std::string> SetUpModules(IQELAppOptInfoProvider& options);

}  // namespace platform
