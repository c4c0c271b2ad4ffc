#include "platform/local/sqlanswer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <map>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/builtinanswer.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/sql/sqldb.h"
#include "platform/sql/sqlrender.h"
#include "sql/sql_internal.h"

namespace platform {

namespace {

// The first placeholder outside the text literals of sql from position
// from on (which lies outside a literal); npos when there is none. A doubled
// quote closes one literal and opens the next: still inside.
size_t NextRwIDPlaceholder(std::string_view sql, size_t from) {
    // The next quote and the next per-cent sign are looked for apart (a
    // long text is mostly neither); a literal skipped may hold signs.
    size_t quote = sql.find('\'', from);
    size_t sign = sql.find(RwIDPlaceholder[0], from);
    while (sign != std::string_view::npos) {
        if (quote < sign) {
            const size_t close = sql.find('\'', quote + 1);
            if (close == std::string_view::npos) break;  // an open literal runs to the end
            quote = sql.find('\'', close + 1);
            if (sign < close) sign = sql.find(RwIDPlaceholder[0], close + 1);
            continue;
        }
        if (sql.compare(sign, RwIDPlaceholder.size(), RwIDPlaceholder) == 0) return sign;
        sign = sql.find(RwIDPlaceholder[0], sign + 1);
    }
    return std::string_view::npos;
}

// Calls fn(position) for every placeholder outside the text literals of sql.
template <class F>
void ForEachRwIDPlaceholder(std::string_view sql, F&& fn) {
    for (size_t at = NextRwIDPlaceholder(sql, 0); at != std::string_view::npos;
         at = NextRwIDPlaceholder(sql, at + RwIDPlaceholder.size()))
        fn(at);
}

// sql with its placeholders replaced by rwID, written into out.
void ReplaceRwIDPlaceholderInto(std::string& out, std::string_view sql, int32_t rwID) {
    out.clear();
    out.reserve(sql.size() + 8);
    const std::string id = IntToStr(rwID);
    size_t done = 0;
    ForEachRwIDPlaceholder(sql, [&](size_t pos) {
        out.append(sql.substr(done, pos - done));
        out += id;
        done = pos + RwIDPlaceholder.size();
    });
    out.append(sql.substr(done));
}

bool IsSqlNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

bool IsSqlBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next word of sql from pos on (blanks skipped), moving pos past it.
std::string_view NextSqlWord(std::string_view sql, size_t& pos) {
    while (pos < sql.size() && IsSqlBlank(sql[pos])) ++pos;
    const size_t start = pos;
    while (pos < sql.size() && IsSqlNameChar(sql[pos])) ++pos;
    return sql.substr(start, pos - start);
}

// Whether the last statement of the rendered text answers rows.
bool SqlTextReads(std::string_view text, int sqlType) {
    std::vector<std::string> statements;
    try {
        statements = SqlToSQLite(text, sqlType);
    } catch (const std::exception&) {
        return false;  // running it raises the layer's message
    }
    if (statements.empty()) return false;
    const std::string& last = statements.back();
    size_t pos = last.find_first_not_of(" \t\r\n(");
    if (pos == std::string::npos) return false;
    const std::string head = UpperCase(NextSqlWord(last, pos));
    return head == "SELECT" || head == "WITH" || head == "VALUES";
}

// The table an insert names, as it stands in the text; empty when sql is
// no insert.
std::string_view InsertTargetView(std::string_view sql) {
    size_t pos = 0;
    if (!SameText(NextSqlWord(sql, pos), "INSERT")) return {};
    size_t at = pos;
    std::string_view word = NextSqlWord(sql, at);
    if (SameText(word, "INTO")) {
        pos = at;
        word = NextSqlWord(sql, at);
    }
    // An owner prefix ("dbo.") drops, as the compatibility layer drops it.
    while (at < sql.size() && sql[at] == '.' && !word.empty()) {
        ++at;
        word = NextSqlWord(sql, at);
    }
    return word;
}

// New row identifiers for the inserts of one answer: the identifiers of a
// registered table are taken from its counter at once for every insert of
// the list into it, then handed out in order.
class TNewRowIDs {
public:
    TNewRowIDs(TK8UIContext& context, const std::vector<std::string>& texts) : context_(context) {
        for (const std::string& text : texts) {
            // Only an insert takes an identifier here; its name is read
            // before the whole text is searched for a placeholder.
            const std::string_view table = InsertTargetView(text);
            if (table.empty() || !HasRwIDPlaceholder(text)) continue;
            TTarget& target = targetOf(table);
            if (target.Label) ++target.Wanted;
        }
    }

    // A new row identifier of the table an insert names.
    int32_t For(std::string_view sql) {
        const std::string_view table = InsertTargetView(sql);
        if (table.empty()) throw EQELException("只有插入语句可以用“%d”取新行ID：" + std::string(sql));
        return ForTable(table);
    }

    // Whether the table's next identifier looks at the rows it holds (one
    // above the highest, or a new block of its counter, which skips rows
    // written by other code).
    bool ReadsRows(std::string_view table) {
        const TTarget& target = targetOf(table);
        return !target.Label || target.Left == 0;
    }

    // A new row identifier of the table of that name (as an insert writes it).
    int32_t ForTable(std::string_view table) {
        TTarget& target = targetOf(table);
        if (const TQELDBTableLabel* label = target.Label) {
            if (target.Left == 0) {
                target.Left = target.Wanted > 0 ? target.Wanted : 1;
                target.Wanted = 0;
                target.Next = label->NewRowID(context_.Database(), target.Left);
            }
            --target.Left;
            return target.Next++;
        }
        // A table outside the catalogue: one above its highest row identifier
        // (the name is made only of name characters, see InsertTargetTable).
        return int32_t(
            context_.Database().QueryValue("select ifnull(max(RwID), 0) + 1 from " + std::string(table)).AsInt64());
    }

private:
    // A registered table's identifiers: wanted by the inserts not yet given
    // one, taken from the counter and not yet handed out.
    struct TTarget {
        const TQELDBTableLabel* Label = nullptr;
        int Wanted = 0;
        int32_t Next = 0;
        int Left = 0;
    };

    // The table of a name as an insert writes it; every spelling of one
    // table's name shares the table's entry.
    TTarget& targetOf(std::string_view name) {
        if (last_ && lastName_ == name) return *last_;
        auto spelt = bySpelling_.find(name);
        if (spelt == bySpelling_.end()) {
            const std::string key = UpperCase(name);
            auto [it, fresh] = byTable_.try_emplace(key);
            if (fresh) it->second.Label = TableLabelOfName(name);
            spelt = bySpelling_.emplace(std::string(name), &it->second).first;
        }
        lastName_ = spelt->first;
        last_ = spelt->second;
        return *last_;
    }

    TK8UIContext& context_;
    std::map<std::string, TTarget> byTable_;                   // by the name in capitals
    std::map<std::string, TTarget*, std::less<>> bySpelling_;  // by the name as written
    std::string lastName_;
    TTarget* last_ = nullptr;
};

// ---- rows of one shape
//
// A long list of inserts and updates mostly repeats a few texts with other
// values. Two forms run as their shape, the same text with its values as
// parameters, prepared once per shape and list:
//   - an insert of one row whose values are all lone literals (a text that
//     is not empty, a decimal number) or the row-identifier placeholder;
//   - "update T set c = n, ... where c = n and ..." with numbers for values,
//     whose conditions' columns are declared integers or floats (a number
//     compared with a column of another type is compared as the
//     compatibility layer decides, which a parameter would change).
// The values bound are the values the literals name, as the connection binds
// such texts' literals itself; a text of any other form, or a shape that
// cannot be prepared or run, runs as given.

bool IsInsertBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsInsertNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

// Whether the word at pos of sql is word (capitals; any case in sql) and ends there.
bool InsertWordAt(std::string_view sql, size_t pos, std::string_view word) {
    if (sql.size() - pos < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if ((sql[pos + k] & ~0x20) != word[k]) return false;  // word: capital letters
    return pos + word.size() == sql.size() || !IsInsertNameChar(sql[pos + word.size()]);
}

// A value of a row read as its shape: a number, or a text that lies in the
// row's text (or, when its quotes were doubled there, in the list's own
// copy), bound where it lies.
struct TShapeValue {
    enum TKind : uint8_t { Integer, Real, Text };
    TKind Kind = Integer;
    int64_t Int = 0;
    double Float = 0;
    std::string_view Bytes;
};

// A decimal number as the connection reads a lone literal (an integer
// within 64 bits, or a float).
bool InsertNumberValue(std::string_view item, TShapeValue& value) {
    sqlimpl::TSqlNumber number;
    if (!sqlimpl::ReadDecimalNumber(item, number)) return false;
    value.Kind = number.IsInteger ? TShapeValue::Integer : TShapeValue::Real;
    value.Int = number.Int;
    value.Float = number.Float;
    return true;
}

// One row of an insert or update read as its shape.
struct TShapedRow {
    bool Update = false;
    std::string_view Table;      // as the text names it, owner prefix dropped
    std::string Shape;           // the text with its values as parameters
    std::vector<TShapeValue> Values;  // the parameters' values; 0 where an identifier goes
    std::vector<size_t> NewIDs;  // the parameters that take the new row identifier
    std::vector<std::string_view> Conditions;  // an update's condition columns
    size_t TupleAt = 0;                        // an insert's "(" of its values in Shape
    // The insert read last: Shape begins with its text up to its values
    // (HeadSize bytes; 0 when Shape holds no such head), its table at TableAt.
    size_t HeadSize = 0;
    size_t TableAt = 0;
};

// Reads sql as "update T set c = n[, c = n ...] where c = n[ and c = n ...]"
// with numbers for values; false for anything else.
bool ReadShapedUpdate(std::string_view sql, TShapedRow& row) {
    const size_t n = sql.size();
    size_t i = 0;
    const auto blanks = [&] {
        while (i < n && IsInsertBlank(sql[i])) ++i;
    };
    const auto keyword = [&](std::string_view word) {
        blanks();
        if (!InsertWordAt(sql, i, word)) return false;
        i += word.size();
        return true;
    };
    const auto name = [&]() -> std::string_view {
        blanks();
        const size_t start = i;
        while (i < n && IsInsertNameChar(sql[i])) ++i;
        if (i == start || (sql[start] >= '0' && sql[start] <= '9')) return {};
        return sql.substr(start, i - start);
    };
    size_t copied = 0;
    const auto valueHere = [&](bool condition) {
        const std::string_view column = name();
        if (column.empty()) return false;
        if (condition) row.Conditions.push_back(column);
        blanks();
        if (i >= n || sql[i] != '=') return false;
        ++i;
        blanks();
        const size_t start = i;
        while (i < n && ((sql[i] >= '0' && sql[i] <= '9') || sql[i] == '.' || sql[i] == '-' || sql[i] == '+' ||
                         sql[i] == 'e' || sql[i] == 'E'))
            ++i;
        if (i == start || (i < n && IsInsertNameChar(sql[i]))) return false;
        TShapeValue value;
        if (!InsertNumberValue(sql.substr(start, i - start), value)) return false;
        row.Shape.append(sql.substr(copied, start - copied));
        row.Shape += '?';
        copied = i;
        row.Values.push_back(value);
        return true;
    };
    if (!keyword("UPDATE")) return false;
    row.Table = name();
    while (!row.Table.empty() && i < n && sql[i] == '.') {
        ++i;
        row.Table = name();
    }
    if (row.Table.empty() || !keyword("SET")) return false;
    row.Update = true;
    row.Shape.clear();
    row.Values.clear();
    row.NewIDs.clear();
    row.Conditions.clear();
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
    row.Shape.append(sql.substr(copied));
    return true;
}

// Whether every condition column of an update shape is declared an integer
// or a float (the engine's INTEGER or REAL affinity).
bool ConditionsAreNumbers(sqlite3* h, const TShapedRow& row) {
    const std::string table(row.Table);
    for (std::string_view column : row.Conditions)
        if (!sqlimpl::ColumnDeclaredNumber(h, table, std::string(column))) return false;
    return true;
}

bool ReadShapedValues(std::string_view sql, size_t i, bool placeholders, TShapedRow& row,
                      std::deque<std::string>& undoubled);

// Reads sql as "insert into T (c, ...) values (v, ...)" with lone literals
// (and, with placeholders, "%d") for values, or as an update of numbers
// (ReadShapedUpdate); false for anything else. An empty text literal of an
// insert stays in the shape as it stands; a text whose quotes are doubled
// is kept undoubled in undoubled (which keeps what it holds in place).
bool ReadShapedRow(std::string_view sql, bool placeholders, TShapedRow& row, std::deque<std::string>& undoubled) {
    const size_t n = sql.size();
    size_t i = 0;
    const auto blanks = [&] {
        while (i < n && IsInsertBlank(sql[i])) ++i;
    };
    // An insert whose text up to its values is the text of the insert read
    // last reads as that one did up to there.
    if (row.HeadSize > 0 && n > row.HeadSize && sql.compare(0, row.HeadSize, row.Shape, 0, row.HeadSize) == 0) {
        i = row.HeadSize;
        row.Table = sql.substr(row.TableAt, row.Table.size());
        row.Shape.resize(i);
        return ReadShapedValues(sql, i, placeholders, row, undoubled);
    }
    row.HeadSize = 0;
    while (i < n && IsInsertBlank(sql[i])) ++i;
    if (InsertWordAt(sql, i, "UPDATE")) return ReadShapedUpdate(sql, row);
    const auto keyword = [&](std::string_view word) {
        blanks();
        if (!InsertWordAt(sql, i, word)) return false;
        i += word.size();
        return true;
    };
    if (!keyword("INSERT") || !keyword("INTO")) return false;
    blanks();
    size_t nameAt = i;
    for (;;) {
        const size_t start = i;
        while (i < n && IsInsertNameChar(sql[i])) ++i;
        if (i == start) return false;
        if (i < n && sql[i] == '.') {
            nameAt = ++i;
            continue;
        }
        break;
    }
    row.Table = sql.substr(nameAt, i - nameAt);
    blanks();
    if (i >= n || sql[i] != '(') return false;
    // The columns: names, bare or in brackets (a bracketed name holds any
    // character up to its closing bracket), and the commas between them.
    for (++i; i < n && sql[i] != ')'; ++i) {
        if (sql[i] == '[') {
            const size_t close = sql.find(']', i + 1);
            if (close == std::string_view::npos || close == i + 1) return false;
            i = close;
            continue;
        }
        if (!IsInsertNameChar(sql[i]) && !IsInsertBlank(sql[i]) && sql[i] != ',') return false;
    }
    if (i >= n) return false;
    ++i;
    if (!keyword("VALUES")) return false;
    blanks();
    if (i >= n || sql[i] != '(') return false;
    ++i;
    row.Shape.assign(sql.substr(0, i));
    row.HeadSize = i;
    row.TableAt = nameAt;
    return ReadShapedValues(sql, i, placeholders, row, undoubled);
}

// Reads the values of an insert from i on (past the "(" that opens them)
// into row, whose Shape holds the text up to there.
bool ReadShapedValues(std::string_view sql, size_t i, bool placeholders, TShapedRow& row,
                      std::deque<std::string>& undoubled) {
    const size_t n = sql.size();
    const auto blanks = [&] {
        while (i < n && IsInsertBlank(sql[i])) ++i;
    };
    row.Update = false;
    row.TupleAt = i - 1;
    row.Values.clear();
    row.NewIDs.clear();
    row.Conditions.clear();
    for (;;) {
        blanks();
        if (i >= n) return false;
        if (sql[i] == '\'') {
            const size_t open = ++i;
            bool doubled = false;
            for (;; ++i) {
                const size_t quote = sql.find('\'', i);
                if (quote == std::string_view::npos) return false;
                i = quote + 1;
                if (i < n && sql[i] == '\'') {
                    doubled = true;
                    continue;
                }
                break;
            }
            const std::string_view inner = sql.substr(open, i - 1 - open);
            if (inner.empty()) {
                row.Shape.append("''", 2);
            } else {
                row.Shape += '?';
                TShapeValue& value = row.Values.emplace_back();
                value.Kind = TShapeValue::Text;
                value.Bytes = inner;
                if (doubled) {
                    std::string& text = undoubled.emplace_back();
                    for (size_t k = 0; k < inner.size(); ++k) {
                        text += inner[k];
                        if (inner[k] == '\'') ++k;
                    }
                    value.Bytes = text;
                }
            }
        } else if (placeholders && sql.compare(i, RwIDPlaceholder.size(), RwIDPlaceholder) == 0) {
            i += RwIDPlaceholder.size();
            row.Shape += '?';
            row.NewIDs.push_back(row.Values.size());
            row.Values.emplace_back();
        } else {
            const size_t start = i;
            while (i < n && !IsInsertBlank(sql[i]) && sql[i] != ',' && sql[i] != ')') ++i;
            TShapeValue value;
            if (!InsertNumberValue(sql.substr(start, i - start), value)) return false;
            row.Shape += '?';
            row.Values.push_back(value);
        }
        blanks();
        if (i >= n) return false;
        if (sql[i] == ')') {
            row.Shape += ')';
            ++i;
            break;
        }
        if (sql[i] != ',') return false;
        row.Shape.append(", ", 2);
        ++i;
    }
    blanks();
    return i == n && !row.Values.empty();
}

// The statements of the shapes of one list: a shape is prepared when it
// comes a second time (a text met once runs as the connection runs it, with
// the statements it keeps), and not again. Inserts of one shape that follow
// one another are written kBatchRows at a time by one statement of that
// many rows: nothing else runs between them, so what they write is what
// they write one by one; when such a statement fails, its rows run one by
// one as given, and the failing text fails with its own words.
// A statement of a shape, prepared on the list's database; values are
// bound where they lie (the list's texts outlive its statements), every one
// of them again before each run.
struct TShapeStatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using TShapeStatement = std::unique_ptr<sqlite3_stmt, TShapeStatementDeleter>;

// Runs stmt with values to its end; false (the statement's own changes
// undone by the engine) when the engine refuses a value or the run. Adds
// the rows the statement itself wrote to changes.
// Whether two values bind alike: the same kind, the same number (to the
// bit) or the same bytes.
bool SameShapeValue(const TShapeValue& a, const TShapeValue& b) {
    if (a.Kind != b.Kind) return false;
    switch (a.Kind) {
        case TShapeValue::Integer: return a.Int == b.Int;
        case TShapeValue::Real: return std::memcmp(&a.Float, &b.Float, sizeof a.Float) == 0;
        case TShapeValue::Text: return a.Bytes == b.Bytes;
    }
    return false;
}

// bound: the values the statement holds from its last run, when they are
// known (a statement keeps its values from one run to the next, and a text
// it holds lies in the list, which outlives it): a value equal to the one
// held is not bound again.
bool RunShapeStatement(sqlite3* h, sqlite3_stmt* stmt, const TShapeValue* values, size_t count, int64_t& changes,
                       const std::vector<TShapeValue>* bound = nullptr) {
    if (size_t(sqlite3_bind_parameter_count(stmt)) != count) return false;
    if (bound && bound->size() != count) bound = nullptr;
    for (size_t k = 0; k < count; ++k) {
        const TShapeValue& v = values[k];
        if (bound && SameShapeValue(v, (*bound)[k])) continue;
        const int index = int(k) + 1;
        int rc = SQLITE_OK;
        switch (v.Kind) {
            case TShapeValue::Integer: rc = sqlite3_bind_int64(stmt, index, v.Int); break;
            case TShapeValue::Real: rc = sqlite3_bind_double(stmt, index, v.Float); break;
            case TShapeValue::Text:
                rc = sqlite3_bind_text64(stmt, index, v.Bytes.data(), v.Bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
        }
        if (rc != SQLITE_OK) return false;
    }
    const int64_t before = sqlite3_total_changes64(h);
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE && sqlite3_total_changes64(h) != before) changes += sqlite3_changes64(h);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// The engine's statements of a shape's text (SqlToSQLite, which depends on
// nothing but the text and the kind of SQL), kept for the lists that follow:
// a long reading sends the same few shapes in one request after another,
// and the text of a block of rows is long to read again. A text the layer
// refuses raises its message each time; the record is emptied when full.
const std::vector<std::string>& ShapeStatements(const std::string& text, int sqlType) {
    static constexpr size_t kKeptShapes = 64;
    thread_local std::unordered_map<std::string, std::vector<std::string>> kept;
    std::string key = std::to_string(sqlType) + ':';
    key += text;
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    std::vector<std::string> statements = SqlToSQLite(text, sqlType);
    if (kept.size() >= kKeptShapes) kept.clear();
    return kept.emplace(std::move(key), std::move(statements)).first->second;
}

// The one statement of text, prepared to be kept; null when the engine
// refuses it or it holds more than one statement.
TShapeStatement PrepareShape(sqlite3* h, const std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(h, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK)
        return nullptr;
    TShapeStatement kept(stmt);
    if (tail)
        for (; *tail; ++tail)
            if (!IsInsertBlank(*tail) && *tail != ';') return nullptr;
    return kept;
}

// ---- inserts that need no trigger
//
// A trigger costs the run of its program for every row written, even when
// it does nothing. The only triggers of most tables are the ones the
// compatibility layer gives their date columns (DateColumnTriggersSql),
// and those leave a row as it is when the date it holds is already in the
// form the column keeps. Rows of one insert shape whose dates are all in
// that form are written with the connection's triggers off, when every
// trigger of their table is such a date column's trigger.

// The text the engine keeps for a trigger made by text: "CREATE TRIGGER"
// and what follows its name (no "TEMP", no "IF NOT EXISTS").
std::string KeptTriggerText(std::string_view made) {
    for (const std::string_view head : {std::string_view("CREATE TRIGGER IF NOT EXISTS "),
                                        std::string_view("CREATE TEMP TRIGGER IF NOT EXISTS ")})
        if (made.starts_with(head)) return "CREATE TRIGGER " + std::string(made.substr(head.size()));
    return std::string(made);
}

// The part of text between the first `from` and the `to` after it; empty
// when either is missing.
std::string_view TextBetween(std::string_view text, std::string_view from, std::string_view to) {
    const size_t start = text.find(from);
    if (start == std::string_view::npos) return {};
    const size_t end = text.find(to, start + from.size());
    if (end == std::string_view::npos) return {};
    return text.substr(start + from.size(), end - start - from.size());
}

// A name as written in SQL, double quotes taken off.
std::string BareSqlName(std::string_view name) {
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') return std::string(name);
    std::string out;
    for (size_t i = 1; i + 1 < name.size(); ++i) {
        out += name[i];
        if (name[i] == '"') ++i;
    }
    return out;
}

// The date columns whose insert triggers a table has, when every trigger
// of the table is a trigger of a date column; nullopt when it has any other.
std::optional<std::vector<std::string>> OnlyDateTriggers(TSqlDatabase& db, std::string_view table) {
    std::vector<std::string> columns;
    IQELRecordSet rs = db.Query(
        "select sql from sqlite_master where type = 'trigger' and tbl_name = ?1 collate nocase union all "
        "select sql from sqlite_temp_master where type = 'trigger' and tbl_name = ?1 collate nocase",
        {Variant(std::string(table))});
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const std::string kept = rs->Fields(0).AsString();
        // Made for which table and column, as the trigger names them; then
        // it must be, to the byte, what is made for them.
        const std::string_view on = TextBetween(kept, " ON ", " WHEN NEW.");
        const std::string_view column = TextBetween(kept, " WHEN NEW.", " COLLATE BINARY IS NOT ");
        if (on.empty() || column.empty()) return std::nullopt;
        bool known = false;
        for (const bool temp : {false, true})
            for (const bool keepNumbers : {false, true}) {
                const std::vector<std::string> made = DateColumnTriggersSql(on, column, temp, keepNumbers);
                if (made.size() != 2) continue;
                if (kept == KeptTriggerText(made[0])) {
                    columns.push_back(BareSqlName(column));
                    known = true;
                } else if (kept == KeptTriggerText(made[1])) {
                    known = true;
                }
            }
        if (!known) return std::nullopt;
    }
    return columns;
}

// Which values of an insert shape ("insert into T (c, ...) values (?, '', ...)",
// its values' "(" at tupleAt) go into the given columns: their places among
// the shape's parameters. nullopt when a column is not written by a
// parameter (left out, or an empty text).
std::optional<std::vector<size_t>> ParametersOfColumns(std::string_view shape, size_t tupleAt,
                                                       const std::vector<std::string>& columns) {
    const size_t open = shape.find('(');
    const size_t close = shape.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos || close > tupleAt) return std::nullopt;
    // The names of the column list (as ReadShapedRow took it: bare names,
    // or any characters in brackets).
    std::vector<std::string_view> names;
    for (size_t i = open + 1; i < close;) {
        if (shape[i] == '[') {
            const size_t end = shape.find(']', i + 1);
            if (end == std::string_view::npos || end > close) return std::nullopt;
            names.push_back(shape.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (!IsInsertNameChar(shape[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < close && IsInsertNameChar(shape[i])) ++i;
        names.push_back(shape.substr(start, i - start));
    }
    // The values: "?" a parameter, "''" an empty text, ", " between.
    std::vector<int> parameterOf;
    int parameters = 0;
    for (size_t i = tupleAt + 1; i < shape.size() && shape[i] != ')';) {
        if (shape[i] == '?') {
            parameterOf.push_back(parameters++);
            ++i;
        } else if (shape.compare(i, 2, "''") == 0) {
            parameterOf.push_back(-1);
            i += 2;
        } else {
            return std::nullopt;
        }
        if (shape.compare(i, 2, ", ") == 0) i += 2;
    }
    if (parameterOf.size() != names.size()) return std::nullopt;
    std::vector<size_t> places;
    for (const std::string& column : columns) {
        bool found = false;
        for (size_t k = 0; k < names.size() && !found; ++k)
            if (SameText(names[k], column)) {
                if (parameterOf[k] < 0) return std::nullopt;
                places.push_back(size_t(parameterOf[k]));
                found = true;
            }
        if (!found) return std::nullopt;
    }
    return places;
}

// Whether any statement of the connection is in the middle of a run.
bool AnyStatementBusy(sqlite3* h) {
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(h, nullptr); stmt; stmt = sqlite3_next_stmt(h, stmt))
        if (sqlite3_stmt_busy(stmt)) return true;
    return false;
}

// Inserts of one shape that follow one another, on a database server:
// written as one statement of many rows (up to kServerValues values, in
// blocks of a power of two rows, so that a shape has few statements for the
// server to keep), each block under a savepoint. A block the server refuses
// is undone and its rows run one by one as given, so that the failing text
// fails with its own words. Updates run as given.
class TServerRows {
public:
    TServerRows(TK8UIContext& context, std::string& replaced) : context_(context), replaced_(replaced) {}

    bool Run(const TShapedRow& row, std::string_view text, std::optional<int32_t> id, int64_t& changes) {
        if (row.Update) {
            Flush(changes);
            return false;
        }
        if (shape_ != row.Shape || values_.size() + row.Values.size() > kServerValues) {
            Flush(changes);
            shape_ = row.Shape;
            tupleAt_ = row.TupleAt;
            perRow_ = row.Values.size();
        }
        for (const TShapeValue& v : row.Values) {
            switch (v.Kind) {
                case TShapeValue::Integer: values_.emplace_back(v.Int); break;
                case TShapeValue::Real: values_.emplace_back(v.Float); break;
                case TShapeValue::Text: values_.emplace_back(std::string(v.Bytes)); break;
            }
        }
        texts_.push_back({text, id});
        return true;
    }

    void Flush(int64_t& changes) {
        size_t done = 0;
        const size_t rows = texts_.size();
        const size_t most = std::max<size_t>(1, kServerValues / std::max<size_t>(1, perRow_));
        while (done < rows) {
            size_t block = 1;
            while (block * 2 <= rows - done && block * 2 <= most) block *= 2;
            writeBlock(done, block, changes);
            done += block;
        }
        texts_.clear();
        values_.clear();
        shape_.clear();
    }

private:
    static constexpr size_t kServerValues = 8192;
    struct TPending {
        std::string_view Text;
        std::optional<int32_t> NewID;
    };

    void writeBlock(size_t from, size_t rows, int64_t& changes) {
        TSqlConnection& conn = context_.Connection();
        if (rows > 1) {
            // The shape's row of values, repeated.
            std::string many = shape_;
            const std::string_view tuple = std::string_view(shape_).substr(tupleAt_);
            for (size_t k = 1; k < rows; ++k) {
                many += ", ";
                many.append(tuple);
            }
            const TSqlParams params(values_.begin() + ptrdiff_t(from * perRow_),
                                    values_.begin() + ptrdiff_t((from + rows) * perRow_));
            TSqlDatabase::Transaction block(context_.Database());
            try {
                const int64_t written = conn.ExecuteSQL(many, params);
                block.Commit();
                changes += written;
                return;
            } catch (const std::exception&) {
                block.Rollback();
            }
        }
        for (size_t r = from; r < from + rows; ++r) {
            std::string_view text = texts_[r].Text;
            if (texts_[r].NewID) {
                ReplaceRwIDPlaceholderInto(replaced_, text, *texts_[r].NewID);
                text = replaced_;
            }
            changes += conn.ExecuteSQL(text);
        }
    }

    TK8UIContext& context_;
    std::string& replaced_;
    std::string shape_;
    size_t tupleAt_ = 0;
    size_t perRow_ = 0;
    TSqlParams values_;
    std::vector<TPending> texts_;
};

class TRowShapes {
public:
    TRowShapes(TK8UIContext& context, std::string& replaced)
        : context_(context), h_(context.Database().Handle()), replaced_(replaced) {}
    ~TRowShapes() { TriggersOn(); }
    TRowShapes(const TRowShapes&) = delete;
    TRowShapes& operator=(const TRowShapes&) = delete;

    // Turns the connection's triggers on again, if rows were being written
    // without them: before anything else runs.
    void TriggersOn() noexcept {
        if (!triggersOff_) return;
        int on = 0;
        sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &on);
        triggersOff_ = false;
    }

    // A text other than the shapes' ran: the tables' triggers are looked at
    // again before rows are written without them.
    void SchemaMayHaveChanged() { ++schemaRound_; }

    // Runs the row (with the text it was read from, and the new row
    // identifier its placeholders take, if any) as its shape, or keeps it
    // to be written with the rows of its shape that follow; false when the
    // shape cannot run it (every row kept before has then been written; the
    // text is to be run as given). Adds the rows written to changes.
    bool Run(const TShapedRow& row, std::string_view text, std::optional<int32_t> id, int64_t& changes) {
        if (!h_) return server_.Run(row, text, id, changes);
        // The few shapes met last are looked at first (a list mostly takes
        // turns among a few texts).
        TShape* shape = nullptr;
        for (const TRecent& recent : recent_)
            if (recent.Shape && *recent.Key == row.Shape) {
                shape = recent.Shape;
                break;
            }
        if (!shape) {
            Flush(changes);
            auto [it, fresh] = shapes_.try_emplace(row.Shape);
            shape = &it->second;
            recent_[nextRecent_] = {&it->first, shape};
            nextRecent_ = (nextRecent_ + 1) % kRecentShapes;
            if (fresh) return false;  // first seen: run as given
        }
        if (shape->Failed || (!shape->Statement && !prepare(*shape, row))) {
            Flush(changes);
            return false;
        }
        if (row.Update) {
            Flush(changes);
            TriggersOn();
            return RunShapeStatement(h_, shape->Statement.get(), row.Values.data(), row.Values.size(), changes);
        }
        if (pending_ != shape) {
            Flush(changes);
            pending_ = shape;
        }
        pendingValues_.insert(pendingValues_.end(), row.Values.begin(), row.Values.end());
        pendingTexts_.push_back({text, id});
        if (pendingTexts_.size() == kBatchRows) Flush(changes);
        return true;
    }

    // Writes the rows kept.
    void Flush(int64_t& changes) {
        if (!h_) return server_.Flush(changes);
        if (pendingTexts_.empty()) return;
        TShape& shape = *pending_;
        const size_t perRow = pendingValues_.size() / pendingTexts_.size();
        if (!untriggered(shape, perRow)) TriggersOn();
        bool written = false;
        if (pendingTexts_.size() == kBatchRows && !shape.BatchFailed) {
            if (!shape.Batch) {
                try {
                    // The shape's row of values, repeated.
                    const std::string& one = *shape.Key;
                    std::string many = one;
                    const std::string_view tuple = std::string_view(one).substr(shape.TupleAt);
                    for (size_t k = 1; k < kBatchRows; ++k) {
                        many += ", ";
                        many.append(tuple);
                    }
                    const std::vector<std::string>& statements = ShapeStatements(many, context_.GetSqlType());
                    if (statements.size() == 1) shape.Batch = PrepareShape(h_, statements.front());
                } catch (const std::exception&) {
                }
                shape.BatchFailed = !shape.Batch;
            }
            if (shape.Batch) {
                written = RunShapeStatement(h_, shape.Batch.get(), pendingValues_.data(), pendingValues_.size(), changes,
                                            &shape.BatchBound);
                // What the statement holds now (unknown after a failure).
                if (written) std::swap(shape.BatchBound, pendingValues_);
                else shape.BatchBound.clear();
            }
        }
        if (!written) {
            // One by one: a row its shape cannot write runs as given.
            for (size_t r = 0; r < pendingTexts_.size(); ++r) {
                if (RunShapeStatement(h_, shape.Statement.get(), pendingValues_.data() + r * perRow, perRow, changes))
                    continue;
                TriggersOn();
                std::string_view text = pendingTexts_[r].Text;
                if (pendingTexts_[r].NewID) {
                    ReplaceRwIDPlaceholderInto(replaced_, text, *pendingTexts_[r].NewID);
                    text = replaced_;
                }
                changes += context_.Connection().ExecuteSQL(text);
            }
        }
        pendingTexts_.clear();
        pendingValues_.clear();
        pending_ = nullptr;
    }

private:
    static constexpr size_t kBatchRows = 32;
    struct TShape {
        TShapeStatement Statement;
        TShapeStatement Batch;  // kBatchRows rows of an insert
        std::vector<TShapeValue> BatchBound;  // the values Batch holds from its last run
        bool Failed = false;
        bool BatchFailed = false;
        size_t TupleAt = 0;
        const std::string* Key = nullptr;
        // Whether the shape's table has only date triggers, as last looked
        // at (in round DatesRound; 0: not yet), and which of its values go
        // into the columns those triggers watch.
        uint64_t DatesRound = 0;
        bool OnlyDateTriggers = false;
        std::vector<size_t> DateValues;
    };

    // Whether the rows kept are to be written with the triggers off (and
    // they are off): every trigger of their table is a date column's, every
    // date they write is in the form its column keeps, and no statement of
    // the connection is running. They are turned off for a full block of
    // rows, and stay off for the rows that follow while those qualify.
    bool untriggered(TShape& shape, size_t perRow) {
        if (shape.DatesRound != schemaRound_) {
            shape.DatesRound = schemaRound_;
            shape.OnlyDateTriggers = false;
            const std::string_view table = InsertTargetView(*shape.Key);
            if (table.empty()) return false;
            // (A table without insert triggers has nothing to spare.)
            const auto columns = OnlyDateTriggers(context_.Database(), table);
            if (!columns || columns->empty()) return false;
            const auto places = ParametersOfColumns(*shape.Key, shape.TupleAt, *columns);
            if (!places) return false;
            shape.DateValues = *places;
            shape.OnlyDateTriggers = true;
        }
        if (!shape.OnlyDateTriggers) return false;
        for (size_t r = 0; r < pendingTexts_.size(); ++r)
            for (const size_t k : shape.DateValues) {
                if (k >= perRow) return false;
                const TShapeValue& value = pendingValues_[r * perRow + k];
                if (value.Kind != TShapeValue::Text || !sqlimpl::IsStoredDate(value.Bytes)) return false;
            }
        if (triggersOff_) return true;
        if (pendingTexts_.size() < kBatchRows) return false;
        int on = 0;
        if (sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &on) != SQLITE_OK || !on) return false;
        if (AnyStatementBusy(h_)) return false;
        if (sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &on) != SQLITE_OK) return false;
        triggersOff_ = true;
        return true;
    }
    struct TPendingText {
        std::string_view Text;
        std::optional<int32_t> NewID;
    };

    bool prepare(TShape& shape, const TShapedRow& row) {
        try {
            if (!row.Update || ConditionsAreNumbers(h_, row)) {
                const std::vector<std::string>& statements = ShapeStatements(row.Shape, context_.GetSqlType());
                if (statements.size() == 1) shape.Statement = PrepareShape(h_, statements.front());
            }
        } catch (const std::exception&) {
        }
        if (!shape.Statement) {
            shape.Failed = true;
            return false;
        }
        shape.TupleAt = row.TupleAt;
        shape.Key = &shapes_.find(row.Shape)->first;
        return true;
    }

    TK8UIContext& context_;
    sqlite3* h_;
    std::string& replaced_;
    TServerRows server_{context_, replaced_};
    std::unordered_map<std::string, TShape> shapes_;
    struct TRecent {
        const std::string* Key = nullptr;
        TShape* Shape = nullptr;
    };
    static constexpr size_t kRecentShapes = 4;
    TRecent recent_[kRecentShapes];
    size_t nextRecent_ = 0;
    bool triggersOff_ = false;
    uint64_t schemaRound_ = 1;
    // Rows of one insert shape not yet written.
    TShape* pending_ = nullptr;
    std::vector<TShapeValue> pendingValues_;
    std::vector<TPendingText> pendingTexts_;
};

// Whether a text may call a procedure or be a check rolled back (every
// such text starts with IF, EXEC, CALL or BEGIN): such texts are run as
// the procedure layer reads them.
bool MayRunProcedure(std::string_view sql) {
    size_t pos = 0;
    const std::string head = UpperCase(NextSqlWord(sql, pos));
    return head == "IF" || head.starts_with("EXEC") || head == "CALL" || head == "BEGIN";
}

void CheckSqlOnly(TK8UIContext& context, const std::vector<std::string>& texts) {
    static const char* const kOneQuery = "只检查不执行时，只能给出一条查询语句。";
    if (texts.size() != 1) throw EQELException(kOneQuery);
    const std::vector<std::string> statements = SqlForDatabase(context.Database(), texts[0], context.GetSqlType());
    if (statements.size() != 1) throw EQELException(kOneQuery);
    TSqlStatement statement = context.Database().Prepare(statements[0]);  // the engine's message on an error
    if (!statement.IsReadOnly() || statement.ColumnCount() == 0)
        throw EQELException(std::string(kOneQuery) + "\nSQL: " + texts[0]);
}

// The SQL call record, answered on the login context.
void AnswerSqlCallRecord(TK8SQLRSSmplCallInfo& record, TQELSimpleCallContext& call) {
    try {
        TSqlAnswer answer = RunSqlAnswer(SqlAnswerContext(), {record.SQL});
        record.Msg.clear();
        if (record.NeedRecordSet)
            for (auto& rs : answer.RecordSets) call.AddRecordSet(std::move(rs));
    } catch (const std::exception& e) {
        record.Msg = e.what();
    }
}

const TBuiltInAnswerRegistrar kSqlCallRecordAnswer =
    TBuiltInAnswerRegistrar::ForRecord<TK8SQLRSSmplCallInfo>(AnswerSqlCallRecord);

}  // namespace

bool HasRwIDPlaceholder(std::string_view sql) { return NextRwIDPlaceholder(sql, 0) != std::string_view::npos; }

std::string ReplaceRwIDPlaceholder(std::string_view sql, int32_t rwID) {
    std::string out;
    ReplaceRwIDPlaceholderInto(out, sql, rwID);
    return out;
}

std::string InsertTargetTable(std::string_view sql) { return std::string(InsertTargetView(sql)); }

TK8UIContext& SqlAnswerContext() {
    TK8UIContext* context = FindCurrentUIContext();
    if (!context) throw EQELException("没有登录的上下文，不能执行 SQL。");
    return *context;
}

TSqlAnswer RunSqlAnswer(TK8UIContext& context, const std::vector<std::string>& texts,
                        const TSqlAnswerOptions& options) {
    TSqlAnswer answer;
    if (options.CheckOnly) {
        CheckSqlOnly(context, texts);
        return answer;
    }
    TSqlConnection& conn = context.Connection();
    TSqlDatabase::Transaction tx(context.Database());
    std::optional<TNewRowIDs> ids;
    if (options.NewRowIDs) ids.emplace(context, texts);
    std::string replaced;
    // Texts of the rows whose quotes were doubled: the shapes' statements
    // bind them where they lie, so they outlive the statements.
    std::deque<std::string> undoubled;
    TRowShapes shapes(context, replaced);
    TShapedRow row;
    for (const std::string& given : texts) {
        std::string_view text = given;
        if (ReadShapedRow(text, ids.has_value(), row, undoubled)) {
            std::optional<int32_t> id;
            if (!row.NewIDs.empty()) {
                // The rows kept are written before the table's rows are looked at.
                if (ids->ReadsRows(row.Table)) {
                    shapes.Flush(answer.Changes);
                    shapes.TriggersOn();
                }
                id = ids->ForTable(row.Table);
                for (size_t at : row.NewIDs) row.Values[at].Int = *id;
                answer.NewRowIDs.push_back(*id);
            }
            if (shapes.Run(row, text, id, answer.Changes)) continue;
            shapes.TriggersOn();
            if (id) {
                ReplaceRwIDPlaceholderInto(replaced, text, *id);
                text = replaced;
            }
            answer.Changes += conn.ExecuteSQL(text);
            continue;
        }
        shapes.Flush(answer.Changes);
        shapes.TriggersOn();
        shapes.SchemaMayHaveChanged();
        if (ids && HasRwIDPlaceholder(text)) {
            const int32_t id = ids->For(text);
            ReplaceRwIDPlaceholderInto(replaced, text, id);
            text = replaced;
            answer.NewRowIDs.push_back(id);
        }
        if (MayRunProcedure(text)) {
            if (SqlTextReads(text, conn.SQLType()))
                answer.RecordSets.push_back(conn.OpenRecordSet(text));
            else
                answer.Changes += conn.ExecuteSQL(text);
            continue;
        }
        TSqlConnection::TRunResult ran = conn.Run(text);
        if (ran.Rows) answer.RecordSets.push_back(std::move(ran.Rows));
        else answer.Changes += ran.Changes;
    }
    shapes.Flush(answer.Changes);
    shapes.TriggersOn();
    tx.Commit();
    return answer;
}

int64_t RunSqlAnswerRows(TK8UIContext& context, std::string_view text, const std::vector<IQELRecordSet>& rows) {
    const std::vector<std::string> statements = SqlForDatabase(context.Database(), text, context.GetSqlType());
    if (statements.size() != rows.size())
        throw EQELException(fmt::format("有 {} 条语句，却有 {} 组数据行：每条语句应有它的一组。", statements.size(), rows.size()));
    TSqlDatabase& db = context.Database();
    TSqlDatabase::Transaction tx(db);
    // The server's engine tells the rows each run changed; the embedded one
    // counts them for the whole connection.
    const bool server = db.IsServer();
    const int64_t before = server ? 0 : sqlite3_total_changes64(db.Handle());
    int64_t serverChanges = 0;
    TSqlParams params;
    std::vector<int> columns;  // the column of each parameter
    for (size_t i = 0; i < statements.size(); ++i) {
        if (!rows[i]) throw EQELException("第 " + std::to_string(i + 1) + " 条语句没有数据行。");
        const TQELRecordSet& set = *rows[i];
        TSqlStatement statement = db.Prepare(statements[i]);
        columns.clear();
        for (int p = 1; p <= statement.ParameterCount(); ++p) {
            const std::string written = statement.ParameterName(p);
            const int col = written.size() > 1 && written[0] == ':' ? set.FindField(written.substr(1)) : -1;
            if (col < 0)
                throw EQELException(fmt::format("参数“{}”在数据行中没有对应的列。\nSQL: {}", written.empty() ? "?" : written,
                                                statements[i]));
            columns.push_back(col);
        }
        for (int r = 0; r < set.RecordCount(); ++r) {
            if (server) {
                params.clear();
                for (int col : columns) params.push_back(sqlvalue::AsVariant(set.Cell(r, col), set.FieldType(col)));
                serverChanges += statement.Execute(params);
                continue;
            }
            statement.Reset();
            for (size_t p = 0; p < columns.size(); ++p) {
                const TSqlValueRef v = set.Cell(r, columns[p]);
                const int index = int(p) + 1;
                switch (v.Kind) {
                case TSqlValueKind::Integer: statement.BindInteger(index, v.Int); break;
                case TSqlValueKind::Float: statement.BindFloat(index, v.Float); break;
                case TSqlValueKind::Text: statement.BindKeptText(index, v.Bytes); break;
                default: statement.Bind(index, sqlvalue::AsVariant(v, set.FieldType(columns[p]))); break;
                }
            }
            while (statement.Step()) {
            }
        }
    }
    const int64_t changes = server ? serverChanges : sqlite3_total_changes64(db.Handle()) - before;
    tx.Commit();
    return changes;
}

}  // namespace platform
