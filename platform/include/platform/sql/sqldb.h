// The embedded database and the SQL side of the remote context.
//
// TSqlDatabase is the embedded engine (SQLite): a file, opened in WAL mode,
// or ":memory:". Its own calls take SQLite SQL as it is (the platform's
// schema, option store and the like use them).
//
// TSqlConnection is what the packages talk to: the SQL side of the remote
// context. It knows the connection's SQL type (1 Oracle, 2 SQL Server;
// default 1), takes the packages' texts in that dialect, renders them for the
// engine (sqlcompat.h) and runs them. A text of several statements or an
// anonymous block runs in one transaction: all or nothing.
//
// Values never go into SQL as raw text: bind them (`?` or `:name` in the
// text, values in TSqlParams, in order of first appearance), or quote a text
// with QuotedStr (text.h). A statement whose parameter count differs from the
// values given is refused.
//
//   auto db = TSqlDatabase::Open("k8.db");           // runs the schema contributors
//   TSqlConnection conn(db);                          // SQL type 1
//   auto rs = conn.OpenRecordSet("select StdCode, StdName from Sys_OrgUnit where OrgParent = ?",
//                                {conn.ChangeGuidToStr(parent)});
//   for (rs->First(); !rs->Eof(); rs->Next())
//       names.push_back(rs->FieldByName("StdName").AsString());
//   conn.ExecuteSQL("begin delete from t where a = 1; update u set b = 2; end;");
//
// Parameters bind by kind: null, Boolean (1/0), integers, doubles, Currency
// (as a float), DateTime (as "YYYY-MM-DD HH:MM:SS" text: use
// Variant::FromDateTime, since a bare TDateTime is a double), text.
//
// A database object and its connections belong to one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/recordreader.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sqlcompat.h"
#include "platform/core/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlimpl {
struct PgLink;
}

namespace platform {

using TSqlParams = std::vector<Variant>;

class TSqlDatabase;

// A prepared statement of the engine (SQLite SQL).
class TSqlStatement {
public:
    TSqlStatement(TSqlStatement&& other) noexcept;
    TSqlStatement& operator=(TSqlStatement&& other) noexcept;
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;
    ~TSqlStatement();

    const std::string& Sql() const { return sql_; }
    int ParameterCount() const;
    // The name of parameter index (1-based) as written (":Name"); "" for "?".
    std::string ParameterName(int index) const;
    // Resets the statement and binds the values to parameters 1..n; raises
    // when n differs from ParameterCount().
    void BindAll(const TSqlParams& params);
    void Bind(int index, const Variant& value);  // 1-based
    // Binds text as Bind does a text value, without a copy: text must stay
    // as it is until it is bound again or the statement is freed.
    void BindKeptText(int index, std::string_view text);
    // Bind a whole number / a floating value as Bind does.
    void BindInteger(int index, int64_t value);
    void BindFloat(int index, double value);

    bool Step();  // true when a row is ready; raises on failure
    int ColumnCount() const;
    // Whether running the statement would leave the database as it is (a
    // query; not an insert, update, delete or DDL).
    bool IsReadOnly() const;
    std::string ColumnName(int col) const;
    TSqlValueRef Column(int col) const;  // valid until the next Step or Reset
    void Reset();

    // Binds, runs to the end and answers the number of rows changed.
    int64_t Execute(const TSqlParams& params = {});
    // Binds, runs and answers every row.
    IQELRecordSet Query(const TSqlParams& params = {});

private:
    friend class TSqlDatabase;
    friend class TSqlBatch;
    struct PgState;  // a statement of the server engine
    TSqlStatement(TSqlDatabase& db, sqlite3_stmt* stmt, std::string sql);
    TSqlStatement(TSqlDatabase& db, std::unique_ptr<PgState> pg, std::string sql);
    [[noreturn]] void raise(int rc) const;
    void letGo() noexcept;
    void checkBound(int index, int rc) const;  // raises for a failed bind

    TSqlDatabase* db_;
    std::weak_ptr<TSqlDatabase> home_;  // of a kept statement: takes it back when it is freed, while it lives
    sqlite3_stmt* stmt_;
    std::string sql_;
    std::unique_ptr<PgState> pg_;
};

// Whether a database name is a server's URL ("postgresql://…",
// "postgres://…"), not a file.
bool IsServerDatabase(std::string_view name);

struct TSqlOpenOptions {
    bool RunSchemaContributors = true;  // create the registered tables when absent
    int BusyTimeoutMs = 5000;           // wait this long for another writer
    // Opens an existing file for reading only: no journal change, no schema
    // contributors, every write fails. A file in a folder that cannot be
    // written is read as it is on disk.
    bool ReadOnly = false;
};

class TSqlDatabase : public std::enable_shared_from_this<TSqlDatabase> {
public:
    // Opens (creating when absent) a database file, or ":memory:"; or a
    // database on a PostgreSQL server given by its URL
    // ("postgresql://user@host:port/dbname"), which must exist: there the
    // compatibility functions are installed in the database once, and the
    // schema contributors' scripts run with the server's types. A file
    // gets WAL journaling. The compatibility functions and "dual" are set up,
    // then the schema contributors run (in one transaction). Raises
    // ESqlError when the file cannot be opened or set up.
    static std::shared_ptr<TSqlDatabase> Open(const std::string& path, const TSqlOpenOptions& options = {});
    ~TSqlDatabase();
    TSqlDatabase(const TSqlDatabase&) = delete;
    TSqlDatabase& operator=(const TSqlDatabase&) = delete;

    const std::string& Path() const { return path_; }
    bool IsMemory() const;
    // Whether this is a database on a server (PostgreSQL), not the embedded
    // engine. The embedded engine's handle (Handle()) is null there.
    bool IsServer() const { return pg_ != nullptr; }

    // Runs SQL text of any number of statements (DDL scripts); no parameters.
    void ExecScript(std::string_view sql);
    // One statement, prepared once and kept for the next call of the same text.
    int64_t Execute(std::string_view sql, const TSqlParams& params = {});
    IQELRecordSet Query(std::string_view sql, const TSqlParams& params = {});
    // First column of the first row; null when no row comes back.
    Variant QueryValue(std::string_view sql, const TSqlParams& params = {});
    TSqlStatement Prepare(std::string_view sql);
    // As Prepare, for a text run again and again (rows of a table inserted,
    // lines of a bill read): the statement goes back among the database's
    // kept statements when it is freed, and the next PrepareKept of its text
    // takes it without compiling it again.
    TSqlStatement PrepareKept(std::string_view sql);

    bool TableExists(std::string_view name);
    bool ColumnExists(std::string_view table, std::string_view column);
    int64_t LastInsertRowID() const;
    bool InTransaction() const;

    // Runs every registered schema contributor, in registration order, in one
    // transaction. Open does this; call it again after loading a package.
    void EnsureSchema();

    // A transaction, or a savepoint inside one already open. Rolled back
    // unless committed.
    class Transaction {
    public:
        explicit Transaction(TSqlDatabase& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();
        void Rollback();

    private:
        TSqlDatabase& db_;
        std::string savepoint_;  // empty: a transaction of its own
        bool open_ = true;
    };

    sqlite3* Handle() const { return db_; }

    // Raises ESqlError with the engine's message for result code rc and the SQL.
    [[noreturn]] void RaiseError(int rc, std::string_view sql) const;

    // ---- what this connection knows of a row-identifier counter
    //
    // Kept per key by the caller (the table labels): the counter's value as
    // this connection last read or wrote it, known only inside the
    // transaction that did so (after a commit another connection may write
    // it; after a rollback, of the transaction or of a savepoint in it, the
    // value is gone), and the query of the table's highest identifier, kept
    // while the database is open.
    struct TRowIDCounter {
        int64_t Value = -1;  // -1: not known in this transaction
        std::string TopSql;  // empty: not known
    };
    // The entry of key (created empty), valid until the next call.
    TRowIDCounter& RowIDCounter(std::string_view key);

private:
    struct StatementCache;
    struct RowIDCounters;
    class Lease;
    TSqlDatabase(std::string path, sqlite3* db);
    sqlite3_stmt* acquire(std::string_view sql);
    void release(std::string_view sql, sqlite3_stmt* stmt);
    // The connection's texts rendered for the engine, kept per distinct text.
    std::shared_ptr<const std::vector<std::string>> rendered(std::string_view sql, int sqlType);
    void endRowIDTransaction();
    friend class TSqlStatement;
    friend class TSqlConnection;
    friend class TSqlBatch;

    std::string path_;
    sqlite3* db_;
    std::unique_ptr<StatementCache> cache_;
    std::unique_ptr<RowIDCounters> rowIDs_;
    int savepointSeq_ = 0;
    std::unique_ptr<sqlimpl::PgLink> pg_;
    // The server engine's parts of the calls above.
    static std::shared_ptr<TSqlDatabase> openServer(const std::string& url, const TSqlOpenOptions& options);
    TSqlStatement pgPrepare(std::string_view sql);
    IQELRecordSet pgQuery(std::string_view sql, const TSqlParams& params, int maxRows);
    int64_t pgExecute(std::string_view sql, const TSqlParams& params);
};

// Statements run one after another inside the open transaction whose
// answers are not needed at once (the rows of a bill written): on a server
// they go out together at Run and their answers are read after them, saving
// a round trip each; the embedded engine, or a server outside a
// transaction, runs each as it is added. A failure raises as the
// statement's own would, at Add or at Run: nothing after it has run, and
// the transaction takes no more (roll it back).
//
//   TSqlBatch batch(db);
//   for (const auto& row : rows) { bind(insert, row); batch.Add(insert); }
//   batch.Run();
class TSqlBatch {
public:
    explicit TSqlBatch(TSqlDatabase& db);
    ~TSqlBatch();  // what was not run is dropped
    TSqlBatch(const TSqlBatch&) = delete;
    TSqlBatch& operator=(const TSqlBatch&) = delete;

    // The statement with the values bound to it now (it may be bound again
    // for the next). then, when given, reads what the statement answers
    // (Step, Column) once it has run; the statement must then live until Run.
    void Add(TSqlStatement& statement, std::function<void(TSqlStatement&)> then = {});
    // Runs what waits; the batch is empty after it, also when it raises.
    void Run();
    size_t Waiting() const;

private:
    struct TWaiting;
    TSqlDatabase& db_;
    std::vector<TWaiting> waiting_;
};

// ---- Schema contributors
//
// A package (or the platform) registers a callback that creates its tables
// when they are absent ("create table if not exists ..."). Opening a database
// runs them all in registration order inside one transaction; a failing
// contributor makes the open fail with its name in the message, and nothing
// of the set-up stays.
using TSchemaContributor = std::function<void(TSqlDatabase&)>;
void RegisterSchemaContributor(const std::string& name, TSchemaContributor contributor);  // raises on a second use of a name
void UnregisterSchemaContributor(const std::string& name);
std::vector<std::string> SchemaContributorNames();

// Registers in its constructor, unregisters in its destructor: one static
// object in a unit's .cpp.
class TSchemaContributorRegistrar {
public:
    TSchemaContributorRegistrar(std::string name, TSchemaContributor contributor);
    ~TSchemaContributorRegistrar();
    TSchemaContributorRegistrar(const TSchemaContributorRegistrar&) = delete;
    TSchemaContributorRegistrar& operator=(const TSchemaContributorRegistrar&) = delete;

private:
    std::string name_;
};

// ---- The SQL side of the remote context
class TSqlConnection {
public:
    explicit TSqlConnection(std::shared_ptr<TSqlDatabase> db, int sqlType = stOracle);

    int SQLType() const { return sqlType_; }
    void SetSQLType(int sqlType);  // 1 or 2; raises otherwise

    // Runs the text and answers the rows of its last statement (which must
    // answer rows). A text of several statements runs in one transaction.
    IQELRecordSet OpenRecordSet(std::string_view sql, const TSqlParams& params = {});
    // The rows of the text's last statement, forward only (recordreader.h),
    // for callers that walk them once: the rows are not held.
    TQELRecordReader OpenReader(std::string_view sql, const TSqlParams& params = {});
    // Runs a statement, a list of statements or an anonymous block, in one
    // transaction (all or nothing); answers the number of rows changed.
    // Parameters are taken by the statements in order. (There is no "run as
    // a block" flag: every text runs as one.)
    int64_t ExecuteSQL(std::string_view sql, const TSqlParams& params = {});
    // First column of the first row of the text's last statement; null when
    // no row comes back.
    Variant OpenValue(std::string_view sql, const TSqlParams& params = {});
    // Runs the text: when its last statement reads (select, with, values)
    // its rows come back in Rows, otherwise Rows is empty and Changes counts
    // the rows changed.
    struct TRunResult {
        int64_t Changes = 0;
        IQELRecordSet Rows;
    };
    TRunResult Run(std::string_view sql, const TSqlParams& params = {});

    std::string GUIDToSqlStr(const TGUID& guid) const { return platform::GUIDToSqlStr(sqlType_, guid); }
    std::string ChangeGuidToStr(const TGUID& guid) const { return platform::ChangeGuidToStr(sqlType_, guid); }
    std::string DateTimeToSqlStr(TDateTime value, bool withTime = false) const {
        return platform::DateTimeToSqlStr(sqlType_, value, withTime);
    }

    TSqlDatabase& Database() const { return *db_; }
    const std::shared_ptr<TSqlDatabase>& DatabasePtr() const { return db_; }

private:
    enum class Want { Nothing, Rows, Value, RowsIfReading };
    struct Outcome {
        int64_t Changes = 0;
        IQELRecordSet Rows;
    };
    Outcome run(std::string_view sql, const TSqlParams& params, Want want);
    Outcome runServer(std::string_view sql, const TSqlParams& params, Want want);

    std::shared_ptr<TSqlDatabase> db_;
    int sqlType_;
};

}  // namespace platform
