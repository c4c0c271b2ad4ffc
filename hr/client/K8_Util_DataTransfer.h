// Personnel data packages: copies of personnel tables that move between
// installations (an organisation handed down or reported up, employees
// transferred to another company).
//
// TDataTransfer writes a package from the personnel database and reads one
// back into it; the database is reached only through the personnel SQL job
// (TExcuteSqlJob) on the request the caller shares with it. The package is
// a desktop-database file (platform TPackageFile): one table per entry of
// the table list, in list order, the columns declared by the type of the
// server column (PackageColumnType), rows copied value by value. Export
// writes the whole package or, on any failure, leaves no file and raises the
// message; import sends the replacing deletes and every insert of every
// table in one job, so a failing statement changes nothing.
//
//     TTransferTables tables = {{"JC_BM", {"", "WHERE ORGGUID = '{...}'"}}};
//     TDataTransfer(request, fileName, tables, true).ExcuteExport();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/remote/request.h"
#include "platform/sql/datatype.h"
#include "platform/sql/packagefile.h"

namespace hr_client {

// An entry of the table list: the columns to copy in select-list form
// ("[a],[b]"; empty: all) and the condition: on export a where-clause
// appended to the select, on import the key column whose values in the
// package decide which rows of the database are replaced.
struct TTableData {
    std::string FieldList;
    std::string Condition;
};

struct TTransferTable {
    std::string Name;
    TTableData Data;
};
using TTransferTables = std::vector<TTransferTable>;

// The package column type of a server column type (masked with 0x7f); empty
// when the column is left out of the package (a blob without withBlobs).
std::string PackageColumnType(int dataType, bool withBlobs);

// The tables of the personnel service keyed by employee GUID (its bill
// tables), in registration order: the tables of an employee's personnel file.
std::vector<std::string> HrPersonnelTables();
// The chosen package name with ".mdb" appended unless its last four
// characters are exactly ".mdb".
std::string WithPackageExtension(const std::string& fileName);
// A list of GUIDs ("'{...}','{...}'", quotes optional) checked and quoted
// again; raises EQELException "GUID“x”无效。" for an item that is no GUID.
std::string QuotedGuidList(const std::string& list);
// Whether text is a GUID in its braced form.
bool IsGuidText(const std::string& text);

class TDataTransfer {
public:
    TDataTransfer(platform::IQELRequest& request, std::string fileName, const TTransferTables& tables, bool withBlobs);
    ~TDataTransfer();

    const std::string& FileName() const { return fileName_; }

    // Writes the package; raises EQELException when the file cannot be
    // created or written or a table cannot be read (no file is left then).
    void ExcuteExport();
    // Reads the package into the database: for each table the rows whose key
    // is among the package's keys are deleted and the package rows inserted
    // with new row identifiers. before and after are statements sent in the
    // same job, ahead of and behind them. Raises EQELException on a value
    // that is no number or GUID where one belongs, and when the job fails.
    void ExcuteImport(const std::vector<std::string>& before = {}, const std::vector<std::string>& after = {});
    // The statements ExcuteImport sends, in order (without sending them).
    std::vector<std::string> ImportStatements();

    // " where " + key + " in ('v1','v2')" over the distinct key values of the
    // package table; empty when the table has no rows or no key is given.
    std::string GetCondition(const std::string& table, const std::string& keyColumn);
    // The first column of the first row of "SELECT column FROM table extra"
    // on the package, as text; empty when there is no row.
    std::string GetField(const std::string& table, const std::string& column, const std::string& extra = {});
    // The package table's column names, each in square brackets, joined by ",".
    std::string GetAccessFieldList(const std::string& table);
    // Deletes the rows of condition from the database table (nothing when
    // the condition is empty).
    void DeleteOldData(const std::string& table, const std::string& condition);

private:
    platform::TPackageFile& Package();
    platform::IQELRecordSet OpenServer(const std::string& sql, bool raiseOnFailure);
    bool PackageHasTable(const std::string& table);

    std::string fileName_;
    const TTransferTables& tables_;
    platform::IQELRequest& request_;
    bool withBlobs_;
    std::unique_ptr<platform::TPackageFile> package_;
    std::vector<std::string> packageTables_;  // the open package's tables, read once
};

}  // namespace hr_client
