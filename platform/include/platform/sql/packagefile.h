// Data package files: the small desktop-database files that carry copies of
// tables between installations (the personnel packages).
//
// A package written here is an SQLite file: one table per copied table, the
// columns declared with the type names the writer gives, rows bound value by
// value. It is written under a temporary name beside the chosen one, in one
// transaction, and renamed into place by Commit; a package dropped before
// Commit leaves nothing behind (a file of the chosen name that existed stays
// as it was).
//
// A package is read whatever wrote it: an SQLite file is opened read-only; a
// Jet file (".mdb" of another installation) is read through mdbtools' library
// into memory, table by table, where the build has it. Any other file is
// refused with a message that names it. Queries on a package take SQLite SQL
// (names in square brackets are accepted).
//
//     auto pkg = platform::TPackageFile::Create("/data/out.mdb");
//     pkg->ExecScript("CREATE TABLE JC_BM([RwID] FLOAT,[StdName] varchar(200))");
//     auto insert = pkg->PrepareInsert("insert into JC_BM values (?, ?)");
//     insert.Bind(1, value); ...; insert.Run();
//     pkg->Commit();
//     auto in = platform::TPackageFile::Open("/data/out.mdb");
//     auto rs = in->Query("select * from JC_BM");
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/sqldb.h"

namespace platform {

enum class TPackageFormat { SQLite, Jet };

// A statement that writes rows into a package: values bound as the engine
// handed them over (a blob stays bytes), run once per row.
class TPackageInsert {
public:
    TPackageInsert(TSqlDatabase& db, std::string_view sql);
    ~TPackageInsert();
    TPackageInsert(TPackageInsert&& other) noexcept;
    TPackageInsert(const TPackageInsert&) = delete;
    TPackageInsert& operator=(const TPackageInsert&) = delete;
    int ParameterCount() const;
    void Bind(int index, const TSqlValueRef& value);  // 1-based; the bindings stay for the next row
    void Run();                                         // writes the row

private:
    TSqlDatabase* db_;
    sqlite3_stmt* stmt_;
    std::string sql_;
};

class TPackageFile {
public:
    // What a package read here may hold: one value (text, blob or row) and all
    // its tables' values together. Opening a package beyond either is refused.
    static constexpr int64_t ValueLimit = int64_t(32) << 20;
    static constexpr int64_t DataLimit = int64_t(256) << 20;

    // An empty package being written for path; raises EQELException ("数据包文件…无法创建") when
    // the folder cannot take it.
    static std::unique_ptr<TPackageFile> Create(const std::string& path);
    // An existing package, for reading; raises EQELException when the file is
    // missing, is neither an SQLite nor a Jet file, cannot be read, or holds
    // more than the limits above.
    static std::unique_ptr<TPackageFile> Open(const std::string& path);
    // Whether the file begins as an SQLite or a Jet database does.
    static bool IsSQLiteFile(const std::string& path);
    static bool IsJetFile(const std::string& path);
    // Whether this build reads Jet files.
    static bool CanReadJet();

    ~TPackageFile();
    TPackageFile(const TPackageFile&) = delete;
    TPackageFile& operator=(const TPackageFile&) = delete;

    const std::string& Path() const { return path_; }
    TPackageFormat Format() const { return format_; }
    bool Writing() const { return !tempPath_.empty(); }

    // ---- writing
    void ExecScript(std::string_view sql);
    TPackageInsert PrepareInsert(std::string_view sql);
    // Ends the writing: the rows are committed, the file closed and renamed
    // to the chosen name (replacing a file of that name). Raises
    // EQELException when that fails; the temporary file is then removed.
    void Commit();

    // ---- reading (and writing)
    IQELRecordSet Query(std::string_view sql);
    // Calls row with the values of each row of the query in turn, without
    // holding the rows (a value is valid during its call); raises as Query.
    void ForEachRow(std::string_view sql, const std::function<void(const std::vector<TSqlValueRef>&)>& row);
    Variant QueryValue(std::string_view sql);
    std::vector<std::string> TableNames();
    // The table's column names in its order; empty when there is no such table.
    std::vector<std::string> ColumnNames(const std::string& table);

private:
    TPackageFile(std::string path, std::string tempPath, std::shared_ptr<TSqlDatabase> db, TPackageFormat format);
    void dropTemp() noexcept;

    std::string path_;
    std::string tempPath_;  // writing: the file being written
    std::shared_ptr<TSqlDatabase> db_;
    std::unique_ptr<TSqlDatabase::Transaction> tx_;
    TPackageFormat format_;
};

}  // namespace platform
