// Inside the embedded engine: the SQL tokenizer, the dialect rewriter and the
// compatibility functions. Not part of the platform's interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/recordset.h"
#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"
#include "platform/core/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlimpl {

enum class TokKind : unsigned char {
    Space,        // blanks and line breaks
    Comment,      // -- to the end of the line, or /* */
    String,       // '...' with '' inside
    QuotedIdent,  // "..." [...] `...`
    Number,       // 12, 1.5, .5, 1e3, 0x1F
    Word,         // identifiers and keywords; also #temp and @var words
    Param,        // ?  ?3  :name
    Op,           // punctuation and operators: ( ) , ; . || <= >= <> != *= =* ...
};

struct Token {
    TokKind Kind;
    std::string Text;

    bool Significant() const { return Kind != TokKind::Space && Kind != TokKind::Comment; }
    bool IsOp(std::string_view op) const { return Kind == TokKind::Op && Text == op; }
    bool IsWord(std::string_view upperWord) const;  // case-insensitive keyword test
};

// Splits SQL text into tokens; the concatenated texts give the input back.
// Raises ESqlError on an unterminated literal, identifier or comment.
std::vector<Token> Tokenize(std::string_view sql);

// The SQL as quoted in a message (at most a few thousand characters).
std::string SqlForMessage(std::string_view sql);

// The error a text gets for a construct the engine cannot run.
[[noreturn]] void RaiseUnsupported(std::string_view construct, std::string_view sql);

// The error for an SQL type other than 1 and 2.
[[noreturn]] void RaiseUnknownSqlType(int sqlType);

// A SQL Server check run as "Begin Tran <statements> RollBack [Tran]": the
// statements between, which the connection runs in a transaction it then
// rolls back; nothing for any other text. A text that begins a transaction
// and does not end with its roll-back is no such text (and is refused as a
// transaction statement when rendered); a transaction statement between
// the two is refused (ESqlError).
std::optional<std::string> RolledBackBody(std::string_view sql);

// Registers the compatibility functions and the "dual" view on a connection.
void InstallCompatibility(sqlite3* db);

// A decimal number as a lone literal of a statement is read: an optional
// sign, digits with at most one point (a digit before it) and an optional
// exponent (digits after an optional sign). A whole number within 64 bits
// is an integer, any other a float; false for anything else (a whole number
// beyond 64 bits too, which is left to the engine's own reading).
struct TSqlNumber {
    bool IsInteger = false;
    int64_t Int = 0;
    double Float = 0;
};
bool ReadDecimalNumber(std::string_view item, TSqlNumber& out);

// Whether a table's column is declared an integer or a float (the engine's
// INTEGER or REAL affinity); false when there is no such column.
bool ColumnDeclaredNumber(sqlite3* h, const std::string& table, const std::string& column);

// Whether a text is a date in the form a date column keeps, "YYYY-MM-DD"
// naming a day that exists: the date columns' triggers store such a text
// as it is.
bool IsStoredDate(std::string_view text);

// ---- running statements (shared by the database and the connection)

void BindOne(sqlite3_stmt* stmt, int index, const Variant& value, std::string_view sql);
// Binds values[first .. first + parameter count) to a reset statement.
// Raises when fewer values are left than the statement takes.
size_t BindFrom(sqlite3_stmt* stmt, const std::vector<Variant>& values, size_t first, std::string_view sql);
// Raises unless the statement takes exactly `given` values.
void CheckParameterCount(sqlite3_stmt* stmt, size_t given, std::string_view sql);
// The value of a column of the current row (valid until the next step).
TSqlValueRef ColumnRef(sqlite3_stmt* stmt, int col);
// Steps to the end; raises with the engine's message and the SQL.
void StepToEnd(sqlite3* db, sqlite3_stmt* stmt, std::string_view sql);
// Steps and collects the rows (at most maxRows; -1: all).
IQELRecordSet ReadRows(sqlite3* db, sqlite3_stmt* stmt, std::string_view sql, int maxRows = -1);
[[noreturn]] void RaiseEngineError(sqlite3* db, int rc, std::string_view sql);

}  // namespace platform::sqlimpl

namespace platform {

// A kept statement of the database, taken for one run and given back
// (reset, bindings cleared) when the run ends, also on failure.
class TSqlDatabase::Lease {
public:
    Lease(TSqlDatabase& db, std::string_view sql) : db_(db), sql_(sql), stmt_(db.acquire(sql)) {}
    ~Lease() { db_.release(sql_, stmt_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    TSqlDatabase& db_;
    std::string_view sql_;
    sqlite3_stmt* stmt_;
};

}  // namespace platform
