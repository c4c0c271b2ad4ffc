// The SQL side of the remote context (TSqlConnection), GUID texts per SQL
// type, and the declared column types of the embedded database.
#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "platform/sql/sqldb.h"
#include "platform/sql/storedproc.h"
#include "platform/core/text.h"
#include "sql/pg_internal.h"
#include "sql/sql_internal.h"

namespace platform {

void sqlimpl::RaiseUnknownSqlType(int sqlType) {
    throw ESqlError(fmt::format("未知的 SQL 类型 {}（只能是 1 Oracle 或 2 SQL Server）。", sqlType));
}

// ---- GUID texts ------------------------------------------------------------------------

std::string ChangeGuidToStr(int sqlType, const TGUID& guid, const std::string& unchanged) {
    switch (sqlType) {
        case stOracle: return GUIDToHex32(guid);
        case stSQLServer: return GUIDToString(guid);
        default: return unchanged;
    }
}

std::string GUIDToSqlStr(int sqlType, const TGUID& guid) {
    switch (sqlType) {
        case stOracle: return "HEXTORAW(" + QuotedStr(GUIDToHex32(guid)) + ")";
        case stSQLServer: return QuotedStr(GUIDToString(guid));
        default: sqlimpl::RaiseUnknownSqlType(sqlType);
    }
}

// ---- date literals -----------------------------------------------------------------------

std::string DateTimeToSqlStr(int sqlType, TDateTime value, bool withTime) {
    const std::string text = withTime ? DateTimeToIso(value) : DateToStr(value);
    switch (sqlType) {
        case stOracle:
            return fmt::format("to_date('{}','{}')", text, withTime ? "yyyy-mm-dd hh24:mi:ss" : "yyyy-mm-dd");
        case stSQLServer: return "'" + text + "'";
        default: sqlimpl::RaiseUnknownSqlType(sqlType);
    }
}

// ---- identifier lists ----------------------------------------------------------------------

bool IsSqlIntegerList(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && blank(text[i])) ++i;
        const size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == start || i - start > 18) return false;
        while (i < n && blank(text[i])) ++i;
        if (i == n) return true;
        if (text[i] != ',') return false;
        ++i;
    }
}

// ---- declared types -----------------------------------------------------------------------
//
// The engine decides how it stores a value from words in the declared type:
// "INT" keeps integers, "CHAR"/"TEXT" keeps text, "REAL"/"FLOA" keeps floats.
// Amounts are declared "CURRENCY REAL" so that 100.0 stays a float (and
// a / b stays a division of floats), GUID texts "GUID TEXT" so that an
// all-digit hexadecimal text stays text.

std::string SqlDeclTypeOf(TQELDataType type, int length) {
    switch (type) {
        case dtBoolean: return "BOOLEAN";
        case dtFixedString: return length > 0 ? fmt::format("CHAR({})", length) : "CHAR";
        case dtBytes: return "BLOB";
        case dtSmallInt: return "SMALLINT";
        case dtInteger: return "INTEGER";
        case dtLargeInt: return "BIGINT";
        case dtDateTime: return "DATETIME";
        case dtFloat: return "FLOAT";
        case dtCurrency: return "CURRENCY REAL";
        case dtGuidText: return "GUID TEXT";
        case dtString: return length > 0 ? fmt::format("VARCHAR({})", length) : "VARCHAR";
        case dtWideMemo: return "WIDEMEMO TEXT";
        case dtMemo: return "MEMO TEXT";
    }
    throw ESqlError(fmt::format("未知的列类型 {}。", int(type)));
}

TQELDataType DataTypeOfDecl(std::string_view declared, int* size) {
    std::string d = UpperCase(Trim(declared));
    if (size) {
        *size = 0;
        size_t open = d.find('(');
        if (open != std::string::npos) *size = std::atoi(d.c_str() + open + 1);
    }
    size_t end = d.find_first_of(" (");
    std::string head = d.substr(0, end);
    struct Entry {
        const char* Name;
        TQELDataType Type;
    };
    static const Entry kNames[] = {
        {"BOOLEAN", dtBoolean},   {"BOOL", dtBoolean},           {"BIT", dtBoolean},
        {"CHAR", dtFixedString},  {"NCHAR", dtFixedString},      {"CHARACTER", dtFixedString},
        {"BLOB", dtBytes},        {"BINARY", dtBytes},           {"VARBINARY", dtBytes},
        {"RAW", dtBytes},         {"IMAGE", dtBytes},            {"BYTES", dtBytes},
        {"SMALLINT", dtSmallInt}, {"TINYINT", dtSmallInt},       {"INTEGER", dtInteger},
        {"INT", dtInteger},       {"MEDIUMINT", dtInteger},      {"BIGINT", dtLargeInt},
        {"INT8", dtLargeInt},     {"LARGEINT", dtLargeInt},      {"DATETIME", dtDateTime},
        {"DATE", dtDateTime},     {"TIMESTAMP", dtDateTime},     {"TIME", dtDateTime},
        {"FLOAT", dtFloat},       {"REAL", dtFloat},             {"DOUBLE", dtFloat},
        {"NUMERIC", dtFloat},     {"DECIMAL", dtFloat},          {"NUMBER", dtFloat},
        {"CURRENCY", dtCurrency}, {"MONEY", dtCurrency},         {"GUID", dtGuidText},
        {"UNIQUEIDENTIFIER", dtGuidText},                        {"VARCHAR", dtString},
        {"NVARCHAR", dtString},   {"VARCHAR2", dtString},        {"TEXT", dtString},
        {"STRING", dtString},     {"MEMO", dtMemo},              {"CLOB", dtMemo},
        {"NTEXT", dtMemo},        {"WIDEMEMO", dtWideMemo},      {"NCLOB", dtWideMemo},
    };
    for (const Entry& e : kNames)
        if (head == e.Name) return e.Type;
    // Anything else by the engine's own reading of the type.
    if (d.find("INT") != std::string::npos) return dtLargeInt;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
        d.find("CLOB") != std::string::npos)
        return dtString;
    if (d.find("BLOB") != std::string::npos) return dtBytes;
    return dtFloat;
}

// ---- TSqlConnection --------------------------------------------------------------------------

TSqlConnection::TSqlConnection(std::shared_ptr<TSqlDatabase> db, int sqlType) : db_(std::move(db)), sqlType_(stOracle) {
    if (!db_) throw ESqlError("远程上下文没有数据库。");
    SetSQLType(sqlType);
}

void TSqlConnection::SetSQLType(int sqlType) {
    if (sqlType != stOracle && sqlType != stSQLServer) sqlimpl::RaiseUnknownSqlType(sqlType);
    sqlType_ = sqlType;
}

namespace {

bool IsSqlBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsSqlWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == '@' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Whether the word of sql at pos is word (ASCII, any case) and ends there.
bool SqlWordAt(std::string_view sql, size_t pos, std::string_view upperWord) {
    if (sql.size() - pos < upperWord.size()) return false;
    for (size_t k = 0; k < upperWord.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(sql[pos + k])) != upperWord[k]) return false;
    return pos + upperWord.size() == sql.size() || !IsSqlWordChar(sql[pos + upperWord.size()]);
}

// A lone literal of a VALUES list as read from the text: a whole number, a
// float or a text. A text lies in the statement's text (Text) unless it had
// doubled quotes, which are undoubled into Undoubled.
struct TSqlLiteral {
    TSqlValueKind Kind = TSqlValueKind::Null;
    int64_t Int = 0;
    double Float = 0;
    std::string_view Text;
    bool Owned = false;
    std::string Undoubled;

    std::string_view TextView() const { return Owned ? std::string_view(Undoubled) : Text; }
    Variant AsVariant() const {
        switch (Kind) {
            case TSqlValueKind::Integer: return Variant(Int);
            case TSqlValueKind::Float: return Variant(Float);
            default: return Variant(std::string(TextView()));
        }
    }
};

// A value of a VALUES list that is a lone literal: a text ('...', quotes
// doubled inside; not empty, which some dialects read as null) or a decimal
// number with an optional sign. Answers false for anything else.
bool ReadLiteral(std::string_view item, TSqlLiteral& literal) {
    if (item.size() >= 3 && item.front() == '\'' && item.back() == '\'') {
        const std::string_view inner = item.substr(1, item.size() - 2);
        literal.Kind = TSqlValueKind::Text;
        size_t quote = inner.find('\'');
        if (quote == std::string_view::npos) {
            literal.Text = inner;
            literal.Owned = false;
            return true;
        }
        std::string& text = literal.Undoubled;
        text.clear();
        for (size_t i = 0; i < inner.size();) {
            // Up to the next quote at once; a quote inside must be doubled.
            quote = std::min(inner.find('\'', i), inner.size());
            text.append(inner.substr(i, quote - i));
            if (quote == inner.size()) break;
            if (quote + 1 >= inner.size() || inner[quote + 1] != '\'') return false;
            text += '\'';
            i = quote + 2;
        }
        literal.Owned = true;
        return true;
    }
    sqlimpl::TSqlNumber number;
    if (!sqlimpl::ReadDecimalNumber(item, number)) return false;
    literal.Kind = number.IsInteger ? TSqlValueKind::Integer : TSqlValueKind::Float;
    literal.Int = number.Int;
    literal.Float = number.Float;
    return true;
}

bool LiteralValue(std::string_view item, Variant& value) {
    TSqlLiteral literal;
    if (!ReadLiteral(item, literal)) return false;
    value = literal.AsVariant();
    return true;
}

// Binds a literal as the parameter index of stmt; false when the engine refuses.
bool BindLiteral(sqlite3_stmt* stmt, int index, const TSqlLiteral& literal) {
    switch (literal.Kind) {
        case TSqlValueKind::Integer: return sqlite3_bind_int64(stmt, index, literal.Int) == SQLITE_OK;
        case TSqlValueKind::Float: return sqlite3_bind_double(stmt, index, literal.Float) == SQLITE_OK;
        default: {
            // The text outlives the binding: the statement is cleared before
            // the text it was read from goes.
            const std::string_view text = literal.TextView();
            return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
        }
    }
}

// The head of a single "insert into T (...) values (": i is set to its
// opening bracket of the values. Answers false for any other text.
bool InsertHead(std::string_view sql, size_t& i) {
    const size_t n = sql.size();
    i = 0;
    while (i < n && IsSqlBlankChar(sql[i])) ++i;
    if (!SqlWordAt(sql, i, "INSERT")) return false;
    // Up to the VALUES keyword outside brackets and quotes.
    int depth = 0;
    size_t valuesAt = std::string_view::npos;
    for (; i < n; ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '?' || c == ':' || c == ';' || c == '`') return false;
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') return false;
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') return false;
        if (c == '"' || c == '[') {
            const size_t close = sql.find(c == '[' ? ']' : '"', i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
            continue;
        }
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (c == 'v' || c == 'V') && !IsSqlWordChar(sql[i - 1]) && SqlWordAt(sql, i, "VALUES")) {
            valuesAt = i;
            break;
        }
    }
    if (valuesAt == std::string_view::npos) return false;
    i = valuesAt + 6;
    while (i < n && IsSqlBlankChar(sql[i])) ++i;
    if (i >= n || sql[i] != '(') return false;
    return true;
}

// A single "insert into T (...) values (...)" whose values include lone
// literals: shape is the same text with those literals as parameters, and
// values their values in order. Rows of one table written one text each
// then share one rendering and one prepared statement. head holds the head
// of the last insert read ("insert into T (...) values ("), which the next
// row of the table repeats. Answers false for any other text (parameters of
// its own, comments, several statements, a values list of several rows).
bool InsertLiteralsAsParameters(std::string_view sql, std::string& head, std::string& shape,
                                std::vector<TSqlLiteral>& values) {
    size_t i = 0;
    const size_t n = sql.size();
    if (!head.empty() && sql.starts_with(head)) {
        // The head of the previous insert (rows of one table): read already.
        i = head.size() - 1;
    } else if (!InsertHead(sql, i)) {
        return false;
    } else {
        head.assign(sql.substr(0, i + 1));
    }
    shape.clear();
    shape.reserve(n);
    shape.append(head);
    values.clear();
    ++i;
    // The items of the list, each up to a comma or the closing bracket at its level.
    bool closed = false;
    while (i < n && !closed) {
        size_t start = i;
        int depth = 0;
        for (; i < n; ++i) {
            const char c = sql[i];
            if (c == '\'') {
                // To the closing quote; a doubled quote goes on.
                for (;;) {
                    const size_t close = sql.find('\'', i + 1);
                    if (close == std::string_view::npos) return false;
                    i = close;
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
                continue;
            }
            if (c == '"') {
                const size_t close = sql.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                i = close;
                continue;
            }
            if (c == '?' || c == ':' || c == ';' || c == '[' || c == '`') return false;
            if (c == '-' && i + 1 < n && sql[i + 1] == '-') return false;
            if (c == '/' && i + 1 < n && sql[i + 1] == '*') return false;
            if (c == '(') ++depth;
            else if (c == ')' && depth > 0) --depth;
            else if (depth == 0 && (c == ',' || c == ')')) break;
        }
        if (i >= n) return false;
        size_t b = start, e = i;
        while (b < e && IsSqlBlankChar(sql[b])) ++b;
        while (e > b && IsSqlBlankChar(sql[e - 1])) --e;
        if (values.size() == values.capacity()) values.reserve(values.size() * 2 + 16);
        if (ReadLiteral(sql.substr(b, e - b), values.emplace_back())) {
            shape.append(sql.substr(start, b - start));
            shape += '?';
            shape.append(sql.substr(e, i - e));
        } else {
            values.pop_back();
            shape.append(sql.substr(start, i - start));
        }
        shape += sql[i];
        closed = sql[i] == ')';
        ++i;
    }
    if (!closed || values.empty()) return false;
    for (size_t k = i; k < n; ++k)
        if (!IsSqlBlankChar(sql[k])) return false;
    return true;
}

// A single "update T set c = n[, c = n ...] where c = n[ and c = n ...]"
// whose values are all number literals and whose conditions' columns are
// declared as integers or floats: shape is the same text with the numbers
// as parameters, values their values in order. (A number compared with a
// column of another type is compared as the compatibility layer decides,
// which a parameter would change: such texts run as given.) Rows updated
// one text each then share one rendering and one prepared statement.
// Answers false for any other text.
bool UpdateNumbersAsParameters(sqlite3* h, std::string_view sql, std::string& shape, TSqlParams& values) {
    size_t i = 0;
    const size_t n = sql.size();
    const auto blanks = [&] {
        while (i < n && IsSqlBlankChar(sql[i])) ++i;
    };
    const auto keyword = [&](std::string_view upperWord) {
        blanks();
        if (!SqlWordAt(sql, i, upperWord)) return false;
        i += upperWord.size();
        return true;
    };
    const auto name = [&](bool dotted) {
        blanks();
        const size_t start = i;
        while (i < n && ((IsSqlWordChar(sql[i]) && static_cast<unsigned char>(sql[i]) < 0x80 && sql[i] != '@') ||
                         (dotted && sql[i] == '.' && i > start)))
            ++i;
        return i > start && !std::isdigit(static_cast<unsigned char>(sql[start]));
    };
    const auto number = [&](Variant& value) {
        blanks();
        const size_t start = i;
        while (i < n && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.' || sql[i] == '-' ||
                         sql[i] == '+' || sql[i] == 'e' || sql[i] == 'E'))
            ++i;
        if (i == start || (i < n && IsSqlWordChar(sql[i]))) return false;
        return LiteralValue(sql.substr(start, i - start), value) && value.Type() != VarType::Text;
    };
    // The text is copied piece by piece: what stands before each number,
    // then its parameter.
    shape.clear();
    shape.reserve(n + 64);
    values.clear();
    size_t copied = 0;
    std::string table;
    std::vector<std::string> conditionColumns;
    const auto valueHere = [&](bool condition) {
        const size_t nameAt = (blanks(), i);
        if (!name(false)) return false;
        if (condition) conditionColumns.emplace_back(sql.substr(nameAt, i - nameAt));
        blanks();
        if (i >= n || sql[i] != '=') return false;
        ++i;
        blanks();
        const size_t start = i;
        Variant value;
        if (!number(value)) return false;
        shape.append(sql.substr(copied, start - copied));
        shape += '?';
        copied = i;
        values.push_back(std::move(value));
        return true;
    };
    if (!keyword("UPDATE")) return false;
    const size_t tableAt = (blanks(), i);
    if (!name(true)) return false;
    table = std::string(sql.substr(tableAt, i - tableAt));
    if (const size_t dot = table.rfind('.'); dot != std::string::npos) table.erase(0, dot + 1);
    if (!keyword("SET")) return false;
    do {
        if (!valueHere(false)) return false;
        blanks();
    } while (i < n && sql[i] == ',' && ++i);
    if (!keyword("WHERE")) return false;
    do {
        if (!valueHere(true)) return false;
    } while (keyword("AND"));
    blanks();
    if (i != n) return false;
    for (const std::string& column : conditionColumns)
        if (!sqlimpl::ColumnDeclaredNumber(h, table, column)) return false;
    shape.append(sql.substr(copied));
    return true;
}

// From this many items on, an IN list of literals is bound as one value.
constexpr size_t kBoundInListItems = 64;

// The items of the IN list whose opening bracket is at open, as a JSON
// array appended to json; end is set past the closing bracket. Answers
// false unless every item is a lone text literal (no control characters)
// or a whole number.
bool InListAsJson(std::string_view sql, size_t open, std::string& json, size_t& items, size_t& end) {
    const size_t n = sql.size();
    size_t i = open + 1;
    items = 0;
    json = '[';
    for (;;) {
        while (i < n && IsSqlBlankChar(sql[i])) ++i;
        if (i >= n) return false;
        if (items) json += ',';
        if (sql[i] == '\'') {
            json += '"';
            size_t k = i + 1;
            for (;; ++k) {
                if (k >= n) return false;
                const char c = sql[k];
                if (c == '\'') {
                    if (k + 1 < n && sql[k + 1] == '\'') {
                        json += '\'';
                        ++k;
                        continue;
                    }
                    break;
                }
                if (static_cast<unsigned char>(c) < 0x20) return false;
                if (c == '"' || c == '\\') json += '\\';
                json += c;
            }
            if (k == i + 1) return false;  // '' is null in one of the dialects
            json += '"';
            i = k + 1;
        } else {
            const size_t start = i;
            if (sql[i] == '-' || sql[i] == '+') ++i;
            const size_t digits = i;
            while (i < n && sql[i] >= '0' && sql[i] <= '9') ++i;
            if (i == digits || i - digits > 18 || (i < n && (IsSqlWordChar(sql[i]) || sql[i] == '.'))) return false;
            // Leading zeros are no JSON number, nor is -0 the engine's 0.
            size_t first = digits;
            while (first + 1 < i && sql[first] == '0') ++first;
            if (sql[start] == '-' && !(i - first == 1 && sql[first] == '0')) json += '-';
            json.append(sql.substr(first, i - first));
        }
        ++items;
        while (i < n && IsSqlBlankChar(sql[i])) ++i;
        if (i >= n) return false;
        if (sql[i] == ')') break;
        if (sql[i] != ',') return false;
        ++i;
    }
    json += ']';
    end = i + 1;
    return true;
}

// A single statement with an IN list of many literal values (the keys of
// rows to delete or read, written into the text): shape is the same text
// with each such list as "(select value from json_each(?))" and values the
// lists as JSON arrays, in order. The engine then prepares a short text
// once, where it would write an instruction for every item of every list
// at each preparation. Answers false for any other text (parameters of its
// own, comments, several statements, no such list).
bool InListsAsParameters(std::string_view sql, std::string& shape, TSqlParams& values) {
    const size_t n = sql.size();
    if (n < 4 * kBoundInListItems) return false;
    shape.clear();
    values.clear();
    size_t copied = 0;
    std::string json;
    for (size_t i = 0; i < n; ++i) {
        const char c = sql[i];
        if (c == '?' || c == ':' || c == ';' || c == '`') return false;
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') return false;
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') return false;
        if (c == '\'' || c == '"' || c == '[') {
            const size_t close = sql.find(c == '[' ? ']' : c, i + 1);
            if (close == std::string_view::npos) return false;
            i = close;  // a doubled quote closes and opens again
            continue;
        }
        if ((c != 'i' && c != 'I') || (i > 0 && IsSqlWordChar(sql[i - 1])) || !SqlWordAt(sql, i, "IN")) continue;
        size_t open = i + 2;
        while (open < n && IsSqlBlankChar(sql[open])) ++open;
        size_t items = 0, end = 0;
        if (open >= n || sql[open] != '(' || !InListAsJson(sql, open, json, items, end)) continue;
        if (items < kBoundInListItems) {
            i = end - 1;
            continue;
        }
        if (shape.empty()) shape.reserve(n / 8 + 64);
        shape.append(sql.substr(copied, open - copied));
        shape += "(select value from json_each(?))";
        values.emplace_back(std::move(json));
        copied = end;
        i = end - 1;
    }
    if (values.empty()) return false;
    shape.append(sql.substr(copied));
    return true;
}

// Whether a text may call a procedure (storedproc.h): every such text
// starts with IF, EXEC, CALL or BEGIN.
bool MayCallProcedure(std::string_view sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (sql.size() - i < 2) return false;
    const char a = char(std::toupper(static_cast<unsigned char>(sql[i])));
    const char b = char(std::toupper(static_cast<unsigned char>(sql[i + 1])));
    return (a == 'I' && b == 'F') || (a == 'E' && b == 'X') || (a == 'C' && b == 'A') || (a == 'B' && b == 'E');
}

// Whether a text may be a check rolled back ("Begin Tran ... RollBack"):
// it starts with BEGIN, or with a comment.
bool MayBeRolledBack(std::string_view sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (sql.size() - i < 2) return false;
    const std::string_view head = sql.substr(i, 2);
    if (head == "--" || head == "/*") return true;
    return std::toupper(static_cast<unsigned char>(head[0])) == 'B' && std::toupper(static_cast<unsigned char>(head[1])) == 'E';
}

// Whether a statement of the engine reads: it starts with SELECT, WITH or VALUES.
bool StatementReads(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (IsSqlBlankChar(text[i]) || text[i] == '(')) ++i;
    return SqlWordAt(text, i, "SELECT") || SqlWordAt(text, i, "WITH") || SqlWordAt(text, i, "VALUES");
}

}  // namespace

namespace {

// The shape and literals of the insert being run, kept from one insert to
// the next; an insert run while another is (a procedure's) takes its own.
struct TInsertScratch {
    std::string Head;
    std::string Shape;
    std::vector<TSqlLiteral> Literals;
    bool Busy = false;
};

thread_local TInsertScratch tInsertScratch;

}  // namespace

TSqlConnection::Outcome TSqlConnection::run(std::string_view sql, const TSqlParams& params, Want want) {
    if (db_->IsServer()) return runServer(sql, params, want);
    // A single insert of literal values runs as its shape with the values
    // bound; nothing when the text is no such insert or that fails.
    const auto insertOfLiterals = [&]() -> std::optional<Outcome> {
        TInsertScratch local;
        TInsertScratch& scratch = tInsertScratch.Busy ? local : tInsertScratch;
        scratch.Busy = true;
        struct TDone {
            TInsertScratch& s;
            ~TDone() { s.Busy = false; }
        } done{scratch};
        if (!InsertLiteralsAsParameters(sql, scratch.Head, scratch.Shape, scratch.Literals)) return std::nullopt;
        try {
            const auto kept = db_->rendered(scratch.Shape, sqlType_);
            if (kept->size() != 1) {
                TSqlParams values;
                values.reserve(scratch.Literals.size());
                for (const TSqlLiteral& literal : scratch.Literals) values.push_back(literal.AsVariant());
                return run(scratch.Shape, values, want);
            }
            // One statement: the literals are bound where they lie in the text.
            const std::string& text = kept->front();
            TSqlDatabase::Lease lease(*db_, text);
            sqlite3_stmt* stmt = lease.get();
            if (size_t(sqlite3_bind_parameter_count(stmt)) != scratch.Literals.size()) return std::nullopt;
            for (size_t i = 0; i < scratch.Literals.size(); ++i)
                if (!BindLiteral(stmt, int(i) + 1, scratch.Literals[i])) return std::nullopt;
            sqlite3* h = db_->Handle();
            const int64_t before = sqlite3_total_changes64(h);
            sqlimpl::StepToEnd(h, stmt, text);
            Outcome out;
            if (sqlite3_total_changes64(h) != before) out.Changes = sqlite3_changes64(h);
            return out;
        } catch (const ESqlError&) {
            return std::nullopt;  // the text runs as given and fails with its own words
        }
    };

    // An insert of literal values runs as its shape with the values bound;
    // should that fail, the text runs as given and fails with its own words
    // (a failed statement leaves nothing behind).
    if (params.empty() && want != Want::Rows && want != Want::Value) {
        if (std::optional<Outcome> out = insertOfLiterals()) return std::move(*out);
        std::string shape;
        TSqlParams values;
        if (UpdateNumbersAsParameters(db_->Handle(), sql, shape, values)) {
            try {
                return run(shape, values, want);
            } catch (const ESqlError&) {
            }
        }
    }
    // Long IN lists of literals run as one bound value each, likewise.
    if (params.empty()) {
        std::string shape;
        TSqlParams values;
        if (InListsAsParameters(sql, shape, values)) {
            try {
                return run(shape, values, want);
            } catch (const ESqlError&) {
            }
        }
    }
    // Run: a text of no rows is no error.
    const bool quiet = want == Want::Nothing || want == Want::RowsIfReading;
    // Procedures a module supplies in C++ (storedproc.h).
    if (!MayCallProcedure(sql)) {
    } else if (auto call = sqlimpl::CallStoredProcedure(*this, sql, params)) {
        if (!call->Called) {
            if (call->Otherwise.empty()) {
                if (!quiet) throw ESqlError(fmt::format("存储过程不存在，没有记录。\nSQL: {}", sql));
                return Outcome();
            }
            return run(call->Otherwise, {}, want);
        }
        if (!quiet && !call->Rows) throw ESqlError(fmt::format("存储过程没有返回记录。\nSQL: {}", sql));
        Outcome out;
        if (want != Want::Nothing) out.Rows = std::move(call->Rows);
        return out;
    }
    if (sqlType_ == stSQLServer && MayBeRolledBack(sql)) {
        if (std::optional<std::string> body = sqlimpl::RolledBackBody(sql)) {
            // A check: the statements run and are undone.
            if (!quiet)
                throw ESqlError(fmt::format("回滚的事务 (Begin Tran … RollBack) 不返回记录。\nSQL: {}",
                                            sqlimpl::SqlForMessage(sql)));
            TSqlDatabase::Transaction tx(*db_);
            Outcome out = run(*body, params, Want::Nothing);
            tx.Rollback();
            return out;
        }
    }
    const auto kept = db_->rendered(sql, sqlType_);
    const std::vector<std::string>& statements = *kept;
    Outcome out;
    if (statements.empty()) {
        if (!quiet || !params.empty())
            throw ESqlError(fmt::format("SQL 文本中没有语句。\nSQL: {}", sql));
        return out;
    }
    sqlite3* h = db_->Handle();
    // One statement is atomic by itself; several run in one transaction.
    std::optional<TSqlDatabase::Transaction> tx;
    if (statements.size() > 1) tx.emplace(*db_);
    // Rows the statements changed themselves: the rows the date columns'
    // triggers rewrite do not count again.
    int64_t changes = 0;
    size_t used = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        const std::string& text = statements[i];
        const bool last = i + 1 == statements.size();
        TSqlDatabase::Lease lease(*db_, text);
        used += sqlimpl::BindFrom(lease.get(), params, used, text);
        if (last && used != params.size())
            throw ESqlError(fmt::format("给出的参数比 SQL 语句需要的多（需要 {} 个，给出 {} 个）。\nSQL: {}", used,
                                        params.size(), sql));
        if (last && (want == Want::Rows || want == Want::Value || (want == Want::RowsIfReading && StatementReads(text)))) {
            if (sqlite3_column_count(lease.get()) == 0)
                throw ESqlError(fmt::format("SQL 文本的最后一条语句不返回记录。\nSQL: {}", sql));
            out.Rows = sqlimpl::ReadRows(h, lease.get(), text, want == Want::Value ? 1 : -1);
        } else {
            const int64_t before = sqlite3_total_changes64(h);
            sqlimpl::StepToEnd(h, lease.get(), text);
            if (sqlite3_total_changes64(h) != before) changes += sqlite3_changes64(h);
        }
    }
    out.Changes = changes;
    if (tx) tx->Commit();
    return out;
}

// The same on a database server: the texts rendered for it, each statement
// prepared once and run with its values.
TSqlConnection::Outcome TSqlConnection::runServer(std::string_view sql, const TSqlParams& params, Want want) {
    const bool quiet = want == Want::Nothing || want == Want::RowsIfReading;
    if (MayCallProcedure(sql)) {
        if (auto call = sqlimpl::CallStoredProcedure(*this, sql, params)) {
            if (!call->Called) {
                if (call->Otherwise.empty()) {
                    if (!quiet) throw ESqlError(fmt::format("存储过程不存在，没有记录。\nSQL: {}", sql));
                    return Outcome();
                }
                return runServer(call->Otherwise, {}, want);
            }
            if (!quiet && !call->Rows) throw ESqlError(fmt::format("存储过程没有返回记录。\nSQL: {}", sql));
            Outcome out;
            if (want != Want::Nothing) out.Rows = std::move(call->Rows);
            return out;
        }
    }
    if (sqlType_ == stSQLServer && MayBeRolledBack(sql)) {
        if (std::optional<std::string> body = sqlimpl::RolledBackBody(sql)) {
            if (!quiet)
                throw ESqlError(fmt::format("回滚的事务 (Begin Tran … RollBack) 不返回记录。\nSQL: {}",
                                            sqlimpl::SqlForMessage(sql)));
            TSqlDatabase::Transaction tx(*db_);
            Outcome out = runServer(*body, params, Want::Nothing);
            tx.Rollback();
            return out;
        }
    }
    const auto kept = db_->rendered(sql, sqlType_);
    const std::vector<std::string>& statements = *kept;
    Outcome out;
    if (statements.empty()) {
        if (!quiet || !params.empty()) throw ESqlError(fmt::format("SQL 文本中没有语句。\nSQL: {}", sql));
        return out;
    }
    sqlimpl::PgLink& link = *db_->pg_;
    std::optional<TSqlDatabase::Transaction> tx;
    if (statements.size() > 1) tx.emplace(*db_);
    size_t used = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        const std::string& text = statements[i];
        const bool last = i + 1 == statements.size();
        const std::shared_ptr<sqlimpl::PgPrepared> prepared = sqlimpl::PgPrepare(link, text);
        const size_t n = prepared->ParamNames.size();
        if (used + n > params.size())
            throw ESqlError(fmt::format("SQL 语句需要的参数比给出的多（给出 {} 个）。\nSQL: {}", params.size(), text));
        sqlimpl::PgBound bound;
        bound.Resize(n);
        for (size_t k = 0; k < n; ++k) {
            const Variant& value = params[used + k];
            // Oracle keeps no empty text: '' is null.
            if (sqlType_ == stOracle && value.Type() == VarType::Text && value.AsString().empty())
                sqlimpl::PgBindValue(bound, k, Variant());
            else
                sqlimpl::PgBindValue(bound, k, value);
        }
        used += n;
        if (last && used != params.size())
            throw ESqlError(fmt::format("给出的参数比 SQL 语句需要的多（需要 {} 个，给出 {} 个）。\nSQL: {}", used,
                                        params.size(), sql));
        sqlimpl::PgResult result = sqlimpl::PgRun(link, *prepared, bound);
        if (last && (want == Want::Rows || want == Want::Value || (want == Want::RowsIfReading && StatementReads(text)))) {
            if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
                throw ESqlError(fmt::format("SQL 文本的最后一条语句不返回记录。\nSQL: {}", sql));
            out.Rows = sqlimpl::PgRows(result.get(), want == Want::Value ? 1 : -1);
        } else {
            out.Changes += sqlimpl::PgChanges(result.get());
        }
    }
    if (tx) tx->Commit();
    return out;
}

IQELRecordSet TSqlConnection::OpenRecordSet(std::string_view sql, const TSqlParams& params) {
    return run(sql, params, Want::Rows).Rows;
}

int64_t TSqlConnection::ExecuteSQL(std::string_view sql, const TSqlParams& params) {
    return run(sql, params, Want::Nothing).Changes;
}

TSqlConnection::TRunResult TSqlConnection::Run(std::string_view sql, const TSqlParams& params) {
    Outcome out = run(sql, params, Want::RowsIfReading);
    return {out.Changes, std::move(out.Rows)};
}

Variant TSqlConnection::OpenValue(std::string_view sql, const TSqlParams& params) {
    IQELRecordSet rs = run(sql, params, Want::Value).Rows;
    if (rs->RecordCount() == 0 || rs->FieldCount() == 0) return Variant();
    return sqlvalue::AsVariant(rs->Cell(0, 0), rs->FieldType(0));
}

}  // namespace platform

namespace platform::sqlimpl {

bool ColumnDeclaredNumber(sqlite3* h, const std::string& table, const std::string& column) {
    // The engine's affinity: INTEGER ("INT" in the declared type) or REAL
    // ("REAL", "FLOA", "DOUB", and no "CHAR", "CLOB", "TEXT" or "BLOB").
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(h, nullptr, table.c_str(), column.c_str(), &declared, nullptr, nullptr, nullptr,
                                      nullptr) != SQLITE_OK ||
        !declared)
        return false;
    const std::string type = UpperCase(declared);
    const auto has = [&type](const char* word) { return type.find(word) != std::string::npos; };
    if (has("INT")) return true;
    if (has("CHAR") || has("CLOB") || has("TEXT") || has("BLOB")) return false;
    return has("REAL") || has("FLOA") || has("DOUB");
}

bool ReadDecimalNumber(std::string_view item, TSqlNumber& out) {
    size_t i = 0;
    if (i < item.size() && (item[i] == '-' || item[i] == '+')) ++i;
    const size_t digits = i;
    bool point = false, exponent = false, anyDigit = false;
    for (; i < item.size(); ++i) {
        const char c = item[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && anyDigit && !exponent) {
            exponent = true;
            if (i + 1 < item.size() && (item[i + 1] == '-' || item[i + 1] == '+')) ++i;
            if (i + 1 >= item.size()) return false;
        } else {
            return false;
        }
    }
    if (!anyDigit) return false;
    const bool negative = item[0] == '-';
    const char* first = item.data() + digits;
    const char* last = item.data() + item.size();
    // Up to 15 digits, without an exponent, and with a digit on each side of
    // a point, are read directly: the digits make an exact whole number m
    // (below 2^53), and m divided by the power of ten of the places is the
    // double nearest to the decimal, as the standard reading gives it (both
    // are exact and a division rounds correctly).
    if (!exponent && size_t(last - first) <= (point ? 16u : 15u) && first < last && *first != '.' && last[-1] != '.') {
        int64_t m = 0;
        int places = -1;
        for (const char* p = first; p < last; ++p) {
            if (*p == '.') {
                places = 0;
                continue;
            }
            m = m * 10 + (*p - '0');
            if (places >= 0) ++places;
        }
        if (places < 0) {
            out.IsInteger = true;
            out.Int = negative ? -m : m;
            return true;
        }
        static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double d = double(m) / kTens[places];
        out.IsInteger = false;
        out.Float = negative ? -d : d;
        return true;
    }
    if (!point && !exponent) {
        int64_t n = 0;
        const auto [end, ec] = std::from_chars(first, last, n);
        if (ec != std::errc() || end != last) return false;  // beyond 64 bits: the engine's own reading
        out.IsInteger = true;
        out.Int = negative ? -n : n;
        return true;
    }
    if (*first == '.') return false;  // the standard reading wants a digit first
    double d = 0;
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || end != last) return false;
    out.IsInteger = false;
    out.Float = negative ? -d : d;
    return true;
}

}  // namespace platform::sqlimpl
