// Inside the server engine (PostgreSQL through libpq): the connection, its
// prepared statements, values bound as text and rows read back. Not part of
// the platform's interface.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sql/recordset.h"
#include "platform/core/variant.h"

namespace platform::sqlimpl {

struct PgResultDeleter {
    void operator()(PGresult* r) const noexcept { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// A statement prepared on the server under a name of its own, its
// parameters written $1..$n (from ?, ?n and :name in order of first
// appearance).
struct PgPrepared {
    std::string Name;
    std::string Text;                     // as given
    std::vector<std::string> ParamNames;  // ":Name" as written, "" for ?
    // The server could not tell the types of the parameters from the text
    // alone (a value in a case, "case :x when 1"): it is prepared per kind of
    // values bound, under the names in Typed (by the types' signature).
    bool Untyped = false;
    std::string Numbered;  // the text as prepared ($1..$n)
    mutable std::unordered_map<std::string, std::string> Typed;
    // The parameters' types as the server reads them (once asked).
    mutable std::vector<Oid> ParamTypes;
    mutable bool Described = false;
};

// Values to bind, as the server reads them (text form; null marked).
struct PgBound {
    std::vector<std::string> Values;
    std::vector<char> IsNull;
    std::vector<Oid> Types;  // of the value given: a whole number, a number, a date; 0 for a text or null
    void Resize(size_t n) {
        Values.assign(n, std::string());
        IsNull.assign(n, 1);
        Types.assign(n, 0);
    }
};

struct PgLink {
    PGconn* Conn = nullptr;
    std::string Url;
    std::unordered_map<std::string, std::shared_ptr<PgPrepared>> Prepared;
    uint64_t Seq = 0;
    // Views of the schema whose tables are not made yet: made once they are.
    std::vector<std::string> PendingViews;
    // The second connection row identifiers are taken on (rowids.h), made
    // when first needed.
    std::unique_ptr<PgLink> Side;
    ~PgLink();
};

bool IsPostgresUrl(std::string_view path);
// Connects and sets the session up (UTF-8, ISO dates, no notices on the
// console); raises ESqlError in the system's words.
std::unique_ptr<PgLink> PgConnect(const std::string& url);
// The URL as shown in messages: the password left out.
std::string PgUrlForMessage(std::string_view url);

// The text with its parameters written $1..$n; names: one per parameter.
std::string PgNumberedParameters(std::string_view sql, std::vector<std::string>& names);
// The statement of the text, prepared once per connection.
std::shared_ptr<PgPrepared> PgPrepare(PgLink& link, std::string_view sql);
// The value as the server reads it.
void PgBindValue(PgBound& bound, size_t index, const Variant& value);
// Runs a prepared statement; raises with the server's message and the SQL.
PgResult PgRun(PgLink& link, const PgPrepared& prepared, const PgBound& bound);
// A statement with its values, waiting to go out with others.
struct PgQueued {
    std::shared_ptr<PgPrepared> Prepared;
    PgBound Bound;
};
// Runs the statements one after another, sent together and their answers
// read after them (the pipeline), inside the open transaction: their results
// in order. The first failure raises as PgRun does, naming that statement's
// SQL; the server has run none after it, and the transaction takes no more.
std::vector<PgResult> PgRunPipelined(PgLink& link, const std::vector<PgQueued>& queued);
// Runs a text of statements without parameters (the simple protocol).
void PgExecText(PgLink& link, std::string_view sql);
// Runs a statement of a schema script: a view over a table not made yet
// waits in PendingViews (inside a transaction only).
void PgExecSchemaStatement(PgLink& link, const std::string& sql);
// Makes the waiting views; raises for one that still cannot be made.
void PgMakePendingViews(PgLink& link);
// Rows changed by a command.
int64_t PgChanges(PGresult* result);
// The rows of a result as a record set (at most maxRows; -1: all).
IQELRecordSet PgRows(PGresult* result, int maxRows = -1);
// One value; blob bytes are decoded into scratch.
TSqlValueRef PgCell(PGresult* result, int row, int col, std::string& scratch);
TQELDataType PgFieldType(PGresult* result, int col, int* size);
[[noreturn]] void RaisePg(PGconn* conn, PGresult* result, std::string_view sql);
// The server's error in the system's words: what was being done and the
// kind of fault (the server's English goes to its log only).
std::string PgErrorInOwnWords(PGconn* conn, PGresult* result, std::string_view sql);
// The log of the server's own error texts (K8_SERVER_LOG, or server.log in
// the user's state folder); the path written to, "" when none could be.
std::string PgServerLogPath();
std::string PgLogServerText(std::string_view code, std::string_view english, std::string_view sql);
// The columns a prepared statement gives, before it has run.
int PgDescribedColumns(PgLink& link, const PgPrepared& prepared, std::vector<std::string>* names);

// An embedded engine's script (schema of the platform and the packages)
// as the server's statements: declared types made exact server types,
// "insert or ignore" and "insert or replace", the date triggers left out
// (a timestamp column keeps one form of a date itself).
std::vector<std::string> PgScriptStatements(std::string_view script);
// A declared type of the embedded engine as the server's type.
std::string PgTypeOfDecl(std::string_view declared);

// The functions, operators and views the compatibility layer needs on the
// server, installed once per database (and again when they change).
void PgInstallCompatibility(PgLink& link);

}  // namespace platform::sqlimpl

#include "platform/sql/sqldb.h"

namespace platform {

struct TSqlStatement::PgState {
    std::shared_ptr<sqlimpl::PgPrepared> Prepared;
    sqlimpl::PgBound Bound;
    sqlimpl::PgResult Result;
    int Row = -1;  // the current row of Result
    bool Ran = false;
    std::vector<std::string> Scratch;  // decoded blobs of the current row, one per column
};

}  // namespace platform
