// Rendering of Oracle / SQL Server texts for the embedded engine: tokenizer,
// block splitting, refusal of what the engine cannot run, and the rewrites
// listed in sqlcompat.h. Every rewrite works on tokens, so string literals,
// quoted identifiers and comments are never touched.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/text.h"
#include "platform/sql/sqlrender.h"
#include "sql/pg_internal.h"
#include "sql/sql_internal.h"

namespace platform::sqlimpl {
namespace {

using Tokens = std::vector<Token>;
constexpr size_t npos = static_cast<size_t>(-1);

bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

[[noreturn]] void RaiseMalformed(std::string_view what, std::string_view sql) {
    throw ESqlError(fmt::format("SQL 文本有误：{}。\nSQL: {}", what, SqlForMessage(sql)));
}

// ---- token navigation -------------------------------------------------------

size_t NextSig(const Tokens& t, size_t i) {
    for (size_t j = (i == npos ? 0 : i + 1); j < t.size(); ++j)
        if (t[j].Significant()) return j;
    return t.size();
}

size_t PrevSig(const Tokens& t, size_t i) {
    while (i > 0) {
        --i;
        if (t[i].Significant()) return i;
    }
    return npos;
}

size_t FirstSig(const Tokens& t) { return NextSig(t, npos); }

size_t LastSig(const Tokens& t) { return PrevSig(t, t.size()); }

bool SigIsOp(const Tokens& t, size_t i, std::string_view op) { return i < t.size() && i != npos && t[i].IsOp(op); }
bool SigIsWord(const Tokens& t, size_t i, std::string_view w) { return i < t.size() && i != npos && t[i].IsWord(w); }

// Index of the ")" matching the "(" at i; npos when unbalanced.
size_t MatchClose(const Tokens& t, size_t open) {
    int depth = 0;
    for (size_t j = open; j < t.size(); ++j) {
        if (t[j].IsOp("(")) ++depth;
        else if (t[j].IsOp(")") && --depth == 0) return j;
    }
    return npos;
}

// Index of the "(" matching the ")" at i; npos when unbalanced.
size_t MatchOpen(const Tokens& t, size_t close) {
    int depth = 0;
    for (size_t j = close + 1; j-- > 0;) {
        if (t[j].IsOp(")")) ++depth;
        else if (t[j].IsOp("(") && --depth == 0) return j;
    }
    return npos;
}

// Parenthesis depth of every token; a "(" and its ")" get the outer depth.
std::vector<int> Depths(const Tokens& t) {
    std::vector<int> dep(t.size());
    int d = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].IsOp("(")) {
            dep[i] = d++;
        } else if (t[i].IsOp(")")) {
            dep[i] = --d;
        } else {
            dep[i] = d;
        }
    }
    return dep;
}

bool IsOneOf(const Token& tok, std::initializer_list<std::string_view> upperWords) {
    if (tok.Kind != TokKind::Word) return false;
    for (auto w : upperWords)
        if (tok.IsWord(w)) return true;
    return false;
}

Token Word(std::string text) { return {TokKind::Word, std::move(text)}; }

// Erases [from, to) and the blank the cut leaves doubled, or hanging before
// ")" or the end.
void EraseTokens(std::vector<Token>& t, size_t from, size_t to) {
    t.erase(t.begin() + static_cast<ptrdiff_t>(from), t.begin() + static_cast<ptrdiff_t>(to));
    while (from > 0 && from < t.size() && t[from].Kind == TokKind::Space && t[from - 1].Kind == TokKind::Space)
        t.erase(t.begin() + static_cast<ptrdiff_t>(from));
    if (from > 0 && t[from - 1].Kind == TokKind::Space && (from == t.size() || t[from].IsOp(")")))
        t.erase(t.begin() + static_cast<ptrdiff_t>(from - 1));
}
Token Op(std::string text) { return {TokKind::Op, std::move(text)}; }
Token Space() { return {TokKind::Space, " "}; }

bool ParseIntLiteral(const Token& tok, int64_t& out) {
    if (tok.Kind != TokKind::Number || tok.Text.empty() || tok.Text.size() > 18) return false;
    for (char c : tok.Text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoll(tok.Text);
    return true;
}

// Words that never end an operand (so a "-" after them is a sign).
bool IsKeyword(const Token& tok) {
    return IsOneOf(tok, {"SELECT", "WHERE", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "ON", "SET", "BY", "IN",
                         "IS", "LIKE", "BETWEEN", "AS", "CASE", "DISTINCT", "ALL", "HAVING", "VALUES", "RETURN",
                         "FROM", "JOIN", "END", "UNION", "EXCEPT", "INTERSECT", "MINUS", "ORDER", "GROUP", "LIMIT",
                         "INTO", "ESCAPE", "EXISTS"});
}

std::string Unquoted(const Token& tok) {
    if (tok.Kind == TokKind::QuotedIdent && tok.Text.size() >= 2) return tok.Text.substr(1, tok.Text.size() - 2);
    return tok.Text;
}

// ---- blocks and statements --------------------------------------------------

// "begin ... end;" around the whole text is dropped; its statements remain.
void StripBlock(Tokens& t, std::string_view sql) {
    size_t f = FirstSig(t);
    if (f >= t.size()) return;
    if (t[f].IsWord("DECLARE")) RaiseUnsupported("声明部分 (DECLARE：PL/SQL 或 T-SQL 的变量、游标)", sql);
    if (!t[f].IsWord("BEGIN")) return;
    size_t g = NextSig(t, f);
    if (g < t.size() && (IsOneOf(t[g], {"TRAN", "TRANSACTION", "DEFERRED", "IMMEDIATE", "EXCLUSIVE"}) ||
                         t[g].IsOp(";")))
        RaiseUnsupported("SQL 文本中的事务语句 (BEGIN TRANSACTION / COMMIT / ROLLBACK)", sql);
    size_t l = LastSig(t);
    if (t[l].IsOp(";") || t[l].IsOp("/")) l = PrevSig(t, l);
    if (l == npos || l <= f || !t[l].IsWord("END")) RaiseMalformed("BEGIN 块缺少结尾的 END", sql);
    t.erase(t.begin() + static_cast<ptrdiff_t>(l), t.end());
    t.erase(t.begin() + static_cast<ptrdiff_t>(f));
}

// Statements end at ";" or where the next one visibly begins: texts that
// join statements without separator ("update ... update ...") are split at
// an INSERT, UPDATE or DELETE at the outer level, and at a SELECT that
// follows an UPDATE, DELETE or complete SELECT.
std::vector<Tokens> SplitStatements(const Tokens& t, std::string_view sql) {
    std::vector<Tokens> out;
    Tokens cur;
    std::string first;  // upper-case first word of the current statement
    Token prev{TokKind::Space, ""};  // the last significant token of the current statement
    int depth = 0;
    auto flush = [&] {
        if (FirstSig(cur) < cur.size()) out.push_back(std::move(cur));
        cur.clear();
        first.clear();
        prev = Token{TokKind::Space, ""};
    };
    for (const Token& tok : t) {
        if (tok.IsOp("(")) {
            ++depth;
        } else if (tok.IsOp(")")) {
            if (--depth < 0) RaiseMalformed("括号不配对", sql);
        }
        if (depth == 0 && tok.IsOp(";")) {
            flush();
            continue;
        }
        if (depth == 0 && tok.Kind == TokKind::Word && !first.empty() && first != "CREATE") {
            bool starts = false;
            auto prevIs = [&](std::initializer_list<std::string_view> words) { return IsOneOf(prev, words); };
            if (tok.IsWord("UPDATE")) starts = !prevIs({"DO", "FOR", "AFTER", "BEFORE", "OF", "ON"});
            else if (tok.IsWord("DELETE")) starts = !prevIs({"ON", "AFTER", "BEFORE", "OF", "FOR"});
            else if (tok.IsWord("INSERT")) starts = !prevIs({"AFTER", "BEFORE", "OF", "FOR"});
            else if (tok.IsWord("SELECT"))
                starts = (first == "SELECT" || first == "UPDATE" || first == "DELETE") &&
                         !prevIs({"UNION", "ALL", "INTERSECT", "EXCEPT", "MINUS"});
            if (starts) flush();
        }
        if (tok.Kind == TokKind::Word && first.empty()) first = UpperCase(tok.Text);
        cur.push_back(tok);
        if (tok.Significant()) prev = tok;
    }
    if (depth != 0) RaiseMalformed("括号不配对", sql);
    flush();
    return out;
}

// Refuses what the engine cannot run, naming the construct.
// server: the text goes to a database server, which runs temporary tables,
// SELECT ... INTO and every grouping itself.
void CheckSupported(const Tokens& t, std::string_view sql, bool server = false) {
    size_t f = FirstSig(t);
    if (f >= t.size()) return;
    const Token& head = t[f];
    if (IsOneOf(head, {"DECLARE"})) RaiseUnsupported("声明部分 (DECLARE：PL/SQL 或 T-SQL 的变量、游标)", sql);
    if (IsOneOf(head, {"IF", "ELSE", "ELSIF", "WHILE", "LOOP", "FOR", "GOTO", "RETURN", "BREAK", "CONTINUE"}))
        RaiseUnsupported(fmt::format("流程控制语句 ({})", UpperCase(head.Text)), sql);
    if (IsOneOf(head, {"EXEC", "EXECUTE", "CALL"}))
        RaiseUnsupported("存储过程调用或动态 SQL (EXEC / EXECUTE)", sql);
    if (IsOneOf(head, {"OPEN", "FETCH", "CLOSE", "DEALLOCATE"})) RaiseUnsupported("游标", sql);
    if (IsOneOf(head, {"BEGIN", "END"})) RaiseUnsupported("嵌套的块 (BEGIN … END)", sql);
    if (IsOneOf(head, {"COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"}))
        RaiseUnsupported("SQL 文本中的事务语句 (BEGIN TRANSACTION / COMMIT / ROLLBACK)", sql);
    if (IsOneOf(head, {"SET", "PRINT", "RAISERROR", "USE", "GO"}))
        RaiseUnsupported(fmt::format("T-SQL 语句 {}", UpperCase(head.Text)), sql);

    const bool isSelect = head.IsWord("SELECT");
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.IsOp("(")) {
            size_t a = NextSig(t, i), b = NextSig(t, a);
            if (SigIsOp(t, a, "+") && SigIsOp(t, b, ")")) RaiseUnsupported("Oracle 外连接写法 (+)", sql);
            ++depth;
            continue;
        }
        if (tok.IsOp(")")) {
            --depth;
            continue;
        }
        if (tok.IsOp(":=")) RaiseUnsupported("PL/SQL 赋值 (:=)", sql);
        if (tok.IsOp(".") && i + 1 < t.size() && t[i + 1].IsOp(".")) {
            size_t after = NextSig(t, i + 1);
            std::string name = fmt::format("{}..{}", i > 0 ? Unquoted(t[i - 1]) : std::string(),
                                           after < t.size() ? Unquoted(t[after]) : std::string());
            RaiseUnsupported(fmt::format("另一数据库中的对象 ({}：嵌入式数据库只有本系统的一个数据库，没有服务器的数据库列表)", name),
                             sql);
        }
        if (tok.Kind != TokKind::Word) continue;
        if (tok.Text[0] == '#' && !server) RaiseUnsupported(fmt::format("临时表 ({})", tok.Text), sql);
        if (tok.Text[0] == '@') RaiseUnsupported(fmt::format("T-SQL 变量 ({})", tok.Text), sql);
        size_t n = NextSig(t, i);
        if (tok.IsWord("CONNECT") && SigIsWord(t, n, "BY")) RaiseUnsupported("层次查询 (CONNECT BY)", sql);
        if (tok.IsWord("CONNECT") && SigIsWord(t, n, "BY") && server) RaiseUnsupported("层次查询 (CONNECT BY)", sql);
        if (tok.IsWord("BEGIN") && server) RaiseUnsupported("嵌套的块 (BEGIN … END)", sql);
        if (server) continue;
        if (tok.IsWord("CUBE") && SigIsOp(t, n, "(")) RaiseUnsupported("分组汇总 (CUBE)", sql);
        if (tok.IsWord("WITH") && SigIsWord(t, n, "CUBE")) RaiseUnsupported("分组汇总 (CUBE)", sql);
        if (tok.IsWord("GROUPING_ID") && SigIsOp(t, n, "(")) RaiseUnsupported("GROUPING_ID", sql);
        if (tok.IsWord("GROUPING") && SigIsWord(t, n, "SETS")) RaiseUnsupported("分组汇总 (GROUPING SETS)", sql);
        if (tok.IsWord("BEGIN")) RaiseUnsupported("嵌套的块 (BEGIN … END)", sql);
        if (isSelect && depth == 0 && tok.IsWord("INTO")) RaiseUnsupported("SELECT … INTO", sql);
    }
}

// ---- simple rewrites --------------------------------------------------------

void DropDbo(Tokens& t) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        bool dbo = (t[i].Kind == TokKind::Word || t[i].Kind == TokKind::QuotedIdent) && UpperCase(Unquoted(t[i])) == "DBO";
        if (dbo && t[i + 1].IsOp(".") && !SigIsOp(t, PrevSig(t, i), ".")) {
            t.erase(t.begin() + static_cast<ptrdiff_t>(i), t.begin() + static_cast<ptrdiff_t>(i) + 2);
            --i;
        }
    }
}

std::string QuotedStrOf(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

void SimpleCalls(Tokens& t) {
    static const std::initializer_list<std::string_view> kDateParts = {
        "YEAR", "YY", "YYYY", "QUARTER", "QQ", "Q", "MONTH", "MM", "M", "DAYOFYEAR", "DY", "Y", "DAY", "DD", "D",
        "WEEK", "WK", "WW", "HOUR", "HH", "MINUTE", "MI", "N", "SECOND", "SS", "S", "WEEKDAY", "DW",
        "MILLISECOND", "MS"};
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        if (tok.Kind != TokKind::Word) continue;
        size_t n = NextSig(t, i);
        bool qualified = SigIsOp(t, PrevSig(t, i), ".");
        if (tok.IsWord("ISNULL") && SigIsOp(t, n, "(")) {
            tok.Text = "ifnull";
        } else if (tok.IsWord("SYSDATE") && !SigIsOp(t, n, "(") && !qualified) {
            t.insert(t.begin() + static_cast<ptrdiff_t>(i) + 1, {Op("("), Op(")")});
        } else if (tok.IsWord("CONVERT") && SigIsOp(t, n, "(") && !qualified) {
            // convert(type[(n[, m])], value[, style]) -> k8_convert('type(n)', value[, style])
            size_t a = NextSig(t, n);
            if (a >= t.size() || t[a].Kind != TokKind::Word) continue;
            size_t last = a;
            size_t b = NextSig(t, a);
            if (SigIsOp(t, b, "(")) {
                last = MatchClose(t, b);
                if (last == npos) continue;
            }
            std::string type;
            for (size_t k = a; k <= last; ++k)
                if (t[k].Significant()) type += t[k].Text;
            t.erase(t.begin() + static_cast<ptrdiff_t>(a), t.begin() + static_cast<ptrdiff_t>(last) + 1);
            t.insert(t.begin() + static_cast<ptrdiff_t>(a), Token{TokKind::String, QuotedStrOf(UpperCase(type))});
            t[i].Text = "k8_convert";
        } else if ((tok.IsWord("DATEDIFF") || tok.IsWord("DATEPART") || tok.IsWord("DATEADD")) && SigIsOp(t, n, "(")) {
            size_t a = NextSig(t, n);
            if (a < t.size() && (t[a].Kind == TokKind::Word || t[a].Kind == TokKind::QuotedIdent)) {
                std::string part = UpperCase(Unquoted(t[a]));
                Token probe = Word(part);
                if (IsOneOf(probe, kDateParts)) t[a] = {TokKind::String, "'" + part + "'"};
            }
        }
    }
}

// cast(x AS datetime | smalldatetime | date) -> k8_datecast(x, 'TYPE'): the
// engine would read the text as a number. cast(x AS int | decimal(p,s) |
// number | float ...) -> k8_numcast(x, 'TYPE(p,s)', sqlType): the engine
// would answer 12 for '12abc' and 0 for 'abc'. Other casts stay.
void Casts(Tokens& t, int sqlType) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("CAST") || SigIsOp(t, PrevSig(t, i), ".")) continue;
        size_t open = NextSig(t, i);
        if (!SigIsOp(t, open, "(")) continue;
        size_t close = MatchClose(t, open);
        if (close == npos) continue;
        size_t as = npos;  // the AS of the cast itself (not one inside x)
        for (size_t k = open + 1, depth = 0; k < close; ++k) {
            if (t[k].IsOp("(")) ++depth;
            else if (t[k].IsOp(")")) --depth;
            else if (depth == 0 && t[k].IsWord("AS")) as = k;
        }
        size_t type = NextSig(t, as == npos ? close : as);
        if (as == npos || type >= close || t[type].Kind != TokKind::Word) continue;
        std::string typeName;
        for (size_t k = type; k < close; ++k)
            if (t[k].Significant()) typeName += (t[k].Kind == TokKind::Word && !typeName.empty() && t[k - 1].Kind == TokKind::Space ? " " : "") + UpperCase(t[k].Text);
        const bool date = IsOneOf(t[type], {"DATETIME", "SMALLDATETIME", "DATE"}) && NextSig(t, type) == close;
        const bool number = IsOneOf(t[type], {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "NUMERIC",
                                              "DECIMAL", "DEC", "NUMBER", "MONEY", "SMALLMONEY", "FLOAT", "REAL",
                                              "DOUBLE"});
        if (!date && !number) continue;
        size_t exprEnd = as;
        while (exprEnd > open + 1 && !t[exprEnd - 1].Significant()) --exprEnd;
        t.erase(t.begin() + static_cast<ptrdiff_t>(exprEnd), t.begin() + static_cast<ptrdiff_t>(close));
        // Oracle's DATE holds a time, which a cast keeps; a text cast to one
        // is a date-time as to_date gives it (printed with its time, 00:00:00
        // too), a date column's value keeps the form it is stored in
        if (date && sqlType == stOracle && typeName == "DATE") {
            const size_t only = NextSig(t, open);
            const bool literal = only < exprEnd && t[only].Kind == TokKind::String && NextSig(t, only) >= exprEnd;
            typeName = literal ? "DATETIME" : "ODATE";
        }
        Tokens args{Op(","), Space(), Token{TokKind::String, QuotedStrOf(typeName)}};
        if (number) {
            args.push_back(Op(","));
            args.push_back(Space());
            args.push_back({TokKind::Number, std::to_string(sqlType)});
        }
        t.insert(t.begin() + static_cast<ptrdiff_t>(exprEnd), args.begin(), args.end());
        t[i].Text = date ? "k8_datecast" : "k8_numcast";
    }
}

// Calls that mean another thing on each server: SQL type 1's length reads
// '' as null (k8_olength); SQL type 2's avg of integers is an integer
// (k8_msavg) and its round overflows bigint (k8_msround); extract(part FROM
// x) -> k8_extract('PART', x).
void DialectCalls(Tokens& t, int sqlType) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].Kind != TokKind::Word || SigIsOp(t, PrevSig(t, i), ".")) continue;
        const size_t open = NextSig(t, i);
        if (!SigIsOp(t, open, "(")) continue;
        if (sqlType == stOracle && t[i].IsWord("LENGTH")) {
            t[i].Text = "k8_olength";
        } else if (sqlType == stSQLServer && t[i].IsWord("ROUND")) {
            t[i].Text = "k8_msround";
        } else if (sqlType == stSQLServer && t[i].IsWord("AVG")) {
            t[i].Text = "k8_msavg";
        } else if (t[i].IsWord("EXTRACT")) {
            const size_t part = NextSig(t, open);
            const size_t from = NextSig(t, part);
            if (part >= t.size() || t[part].Kind != TokKind::Word || !SigIsWord(t, from, "FROM")) continue;
            const std::string name = UpperCase(t[part].Text);
            t.erase(t.begin() + static_cast<ptrdiff_t>(part), t.begin() + static_cast<ptrdiff_t>(from) + 1);
            t.insert(t.begin() + static_cast<ptrdiff_t>(part), {Token{TokKind::String, QuotedStrOf(name)}, Op(","), Space()});
            t[i].Text = "k8_extract";
        }
    }
}

void HexLiterals(Tokens& t) {
    for (Token& tok : t) {
        // "0x" alone is SQL Server's empty binary value.
        if (tok.Kind != TokKind::Number || tok.Text.size() < 2 || tok.Text[0] != '0' ||
            (tok.Text[1] != 'x' && tok.Text[1] != 'X'))
            continue;
        std::string hex = UpperCase(tok.Text.substr(2));
        if (hex.size() % 2) hex.insert(hex.begin(), '0');
        tok.Text = "X'" + hex + "'";
    }
}

// UPDATE t a SET / DELETE FROM t a WHERE: the engine wants "AS" before an alias.
void AliasAs(Tokens& t) {
    size_t f = FirstSig(t);
    if (f >= t.size()) return;
    const bool update = t[f].IsWord("UPDATE");
    size_t i;
    if (update) {
        i = NextSig(t, f);
        if (SigIsWord(t, i, "OR")) return;
    } else if (t[f].IsWord("DELETE")) {
        i = NextSig(t, f);
        if (!SigIsWord(t, i, "FROM")) return;
        i = NextSig(t, i);
    } else {
        return;
    }
    if (i >= t.size() || (t[i].Kind != TokKind::Word && t[i].Kind != TokKind::QuotedIdent)) return;
    size_t j = NextSig(t, i);
    if (SigIsOp(t, j, ".")) j = NextSig(t, NextSig(t, j));
    if (j >= t.size() || t[j].Kind != TokKind::Word) return;
    if (update ? IsOneOf(t[j], {"SET", "AS", "INDEXED", "NOT"})
               : IsOneOf(t[j], {"WHERE", "AS", "INDEXED", "NOT", "RETURNING", "ORDER", "LIMIT"}))
        return;
    t.insert(t.begin() + static_cast<ptrdiff_t>(j), {Word("AS"), Space()});
}

// ---- TOP and ROWNUM ---------------------------------------------------------

struct Scope {
    std::vector<int> dep;
    int depth = 0;
    size_t begin = 0;  // first token of the enclosing parenthesis (or the statement)
    size_t end = 0;    // the enclosing ")" (or the end of the statement)
};

Scope ScopeOf(const Tokens& t, size_t s) {
    Scope sc;
    sc.dep = Depths(t);
    sc.depth = sc.dep[s];
    sc.end = t.size();
    for (size_t i = s + 1; i < t.size(); ++i)
        if (t[i].IsOp(")") && sc.dep[i] == sc.depth - 1) {
            sc.end = i;
            break;
        }
    for (size_t i = s; i-- > 0;)
        if (t[i].IsOp("(") && sc.dep[i] == sc.depth - 1) {
            sc.begin = i + 1;
            break;
        }
    return sc;
}

size_t FindAtDepth(const Tokens& t, const Scope& sc, size_t from, size_t to,
                   std::initializer_list<std::string_view> words) {
    for (size_t i = from; i < to && i < t.size(); ++i)
        if (sc.dep[i] == sc.depth && IsOneOf(t[i], words)) return i;
    return npos;
}

// Whether the ROWNUM at r belongs to the SELECT at s (and not to a sub-query).
bool OwnedBy(const Tokens& t, const Scope& sc, size_t r) {
    int lvl = sc.dep[r];
    size_t pos = r;
    while (lvl > sc.depth) {
        size_t j = pos;
        while (j-- > 0)
            if (t[j].IsOp("(") && sc.dep[j] == lvl - 1) break;
        size_t a = NextSig(t, j);
        if (SigIsWord(t, a, "SELECT") || SigIsWord(t, a, "WITH")) return false;
        --lvl;
        pos = j;
    }
    return true;
}

// ---- shared pieces of the statement rewrites --------------------------------

using Range = std::pair<size_t, size_t>;  // [first, end)

// Ranges of [b, e) separated by commas at the parenthesis depth of b.
std::vector<Range> SplitCommas(const Tokens& t, size_t b, size_t e) {
    std::vector<Range> out;
    int depth = 0;
    size_t start = b;
    for (size_t i = b; i < e; ++i) {
        if (t[i].IsOp("(")) ++depth;
        else if (t[i].IsOp(")")) --depth;
        else if (depth == 0 && t[i].IsOp(",")) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    out.push_back({start, e});
    return out;
}

std::string RangeText(const Tokens& t, size_t b, size_t e) {
    while (b < e && !t[b].Significant()) ++b;
    while (e > b && !t[e - 1].Significant()) --e;
    std::string out;
    for (size_t i = b; i < e; ++i) out += t[i].Kind == TokKind::Comment ? " " : t[i].Text;
    return out;
}

// The significant tokens of a range as one comparable key: words in upper
// case, blanks dropped.
std::string RangeKey(const Tokens& t, size_t b, size_t e) {
    std::string key;
    for (size_t i = b; i < e; ++i) {
        if (!t[i].Significant()) continue;
        key += t[i].Kind == TokKind::Word ? UpperCase(t[i].Text) : t[i].Text;
        key += '\x1f';
    }
    return key;
}

std::string QuotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A name as the engine reads it: as it is when it is a plain identifier, else quoted.
std::string NameRef(const std::string& name) {
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name)
        if (!IsIdentChar(static_cast<unsigned char>(c)) || c == '$') plain = false;
    return plain && !IsKeyword(Word(name)) ? name : QuotedName(name);
}

// The position after "SELECT [DISTINCT | ALL] [TOP n | TOP (n) [PERCENT] [WITH TIES]]".
size_t SelectListStart(const Tokens& t, size_t s, size_t end) {
    size_t k = NextSig(t, s);
    if (k < end && IsOneOf(t[k], {"DISTINCT", "ALL"})) k = NextSig(t, k);
    if (k < end && t[k].IsWord("TOP")) {
        size_t v = NextSig(t, k);
        if (SigIsOp(t, v, "(")) v = MatchClose(t, v);
        if (v == npos || v >= end) return end;
        k = NextSig(t, v);
        if (SigIsWord(t, k, "PERCENT")) k = NextSig(t, k);
        if (SigIsWord(t, k, "WITH") && SigIsWord(t, NextSig(t, k), "TIES")) k = NextSig(t, NextSig(t, k));
    }
    return std::min(k, end);
}

// An item of a select list: its expression and the name it answers under.
struct SelectItem {
    size_t B, E;          // the whole item
    size_t ExprE;         // end of the expression (before the alias)
    std::string Name;     // the output name ("" for an expression without alias)
    bool Star = false;    // * or t.*
};

SelectItem ReadSelectItem(const Tokens& t, Range r) {
    SelectItem it{r.first, r.second, r.second, {}, false};
    size_t last = PrevSig(t, r.second);
    size_t first = NextSig(t, r.first == 0 ? npos : r.first - 1);
    if (last == npos || last < r.first) return it;
    if (t[last].IsOp("*")) {
        it.Star = true;
        return it;
    }
    const bool nameTok = (t[last].Kind == TokKind::Word && !IsKeyword(t[last])) || t[last].Kind == TokKind::QuotedIdent ||
                         t[last].Kind == TokKind::String;
    size_t before = PrevSig(t, last);
    if (nameTok && before != npos && before >= r.first && !t[before].IsOp(".")) {
        const bool as = t[before].IsWord("AS");
        const bool endsOperand = t[before].IsOp(")") || t[before].Kind == TokKind::Number ||
                                 t[before].Kind == TokKind::String || t[before].Kind == TokKind::QuotedIdent ||
                                 (t[before].Kind == TokKind::Word && !IsKeyword(t[before])) || t[before].IsWord("END");
        if (as || endsOperand) {
            std::string n = Unquoted(t[last]);
            if (t[last].Kind == TokKind::String) n = n.substr(1, n.size() - 2);
            it.Name = n;
            it.ExprE = as ? before : last;
            return it;
        }
    }
    // a column answers under its own name
    if ((t[last].Kind == TokKind::Word || t[last].Kind == TokKind::QuotedIdent) && first != npos) {
        bool plain = true;
        for (size_t i = first; i <= last; ++i) {
            if (!t[i].Significant()) continue;
            if (!(t[i].IsOp(".") || t[i].Kind == TokKind::Word || t[i].Kind == TokKind::QuotedIdent)) plain = false;
        }
        if (plain) it.Name = Unquoted(t[last]);
    }
    return it;
}

std::vector<size_t> SelectPositions(const Tokens& t) {
    std::vector<size_t> out;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].IsWord("SELECT")) out.push_back(i);
    return out;
}


void ApplyLimitsAt(Tokens& t, size_t s, std::string_view sql) {
    std::optional<int64_t> limit;
    bool fromRownum = false;
    auto lower = [&](int64_t n) { limit = limit ? std::min(*limit, n) : n; };

    // SELECT [DISTINCT | ALL] TOP n | TOP (n)
    Scope sc = ScopeOf(t, s);
    size_t k = NextSig(t, s);
    if (k < sc.end && IsOneOf(t[k], {"DISTINCT", "ALL"})) k = NextSig(t, k);
    if (k < sc.end && t[k].IsWord("TOP")) {
        size_t v = NextSig(t, k), num = v, last = v;
        if (SigIsOp(t, v, "(")) {
            num = NextSig(t, v);
            last = NextSig(t, num);
            if (!SigIsOp(t, last, ")")) RaiseUnsupported("TOP 后不是整数常量", sql);
        }
        int64_t n = 0;
        if (num >= t.size() || !ParseIntLiteral(t[num], n)) RaiseUnsupported("TOP 后不是整数常量", sql);
        size_t after = NextSig(t, last);
        if (SigIsWord(t, after, "PERCENT") || (SigIsWord(t, after, "WITH") && SigIsWord(t, NextSig(t, after), "TIES")))
            RaiseUnsupported("TOP … PERCENT / WITH TIES", sql);
        EraseTokens(t, k, last + 1);
        lower(n);
    }

    // WHERE ... ROWNUM <= n (an AND-ed condition of this SELECT)
    for (;;) {
        sc = ScopeOf(t, s);
        size_t where = FindAtDepth(t, sc, s + 1, sc.end, {"WHERE"});
        if (where == npos) break;
        size_t whereEnd = FindAtDepth(t, sc, where + 1, sc.end,
                                      {"GROUP", "HAVING", "ORDER", "LIMIT", "WINDOW", "UNION", "INTERSECT", "EXCEPT",
                                       "MINUS"});
        if (whereEnd == npos) whereEnd = sc.end;
        size_t r = npos;
        for (size_t i = where + 1; i < whereEnd; ++i)
            if (t[i].IsWord("ROWNUM") && !SigIsOp(t, PrevSig(t, i), ".") && OwnedBy(t, sc, i)) {
                r = i;
                break;
            }
        if (r == npos) break;
        if (sc.dep[r] != sc.depth) RaiseUnsupported("括号中的 ROWNUM 条件", sql);
        size_t from = FindAtDepth(t, sc, s + 1, sc.end, {"FROM"});
        bool grouped = FindAtDepth(t, sc, s + 1, sc.end, {"GROUP", "DISTINCT"}) != npos;
        for (size_t i = s + 1; i < (from == npos ? sc.end : from); ++i)
            if (sc.dep[i] == sc.depth && IsOneOf(t[i], {"COUNT", "SUM", "AVG", "MIN", "MAX"}) &&
                SigIsOp(t, NextSig(t, i), "("))
                grouped = true;
        if (grouped) RaiseUnsupported("ROWNUM 与分组、聚合或 DISTINCT 同用", sql);
        if (FindAtDepth(t, sc, where + 1, whereEnd, {"OR"}) != npos)
            RaiseUnsupported("ROWNUM 条件与 OR 同用", sql);

        // ROWNUM op n, or n op ROWNUM
        size_t condStart, condEnd;
        std::string op;
        int64_t n = 0;
        size_t o = NextSig(t, r), v = NextSig(t, o);
        size_t po = PrevSig(t, r), pv = PrevSig(t, po);
        if (o < whereEnd && t[o].Kind == TokKind::Op && v < whereEnd && ParseIntLiteral(t[v], n)) {
            op = t[o].Text;
            condStart = r;
            condEnd = v;
        } else if (po != npos && pv != npos && po > where && pv > where && t[po].Kind == TokKind::Op &&
                   ParseIntLiteral(t[pv], n)) {
            op = t[po].Text;  // mirror: n > ROWNUM is ROWNUM < n
            if (op == ">") op = "<";
            else if (op == ">=") op = "<=";
            else if (op == "<" || op == "<=") op = "?";
            condStart = pv;
            condEnd = r;
        } else {
            RaiseUnsupported("ROWNUM 条件 (只能是 ROWNUM <= n、ROWNUM < n 或 ROWNUM = 1)", sql);
        }
        fromRownum = true;
        if (op == "<=") lower(n);
        else if (op == "<") lower(std::max<int64_t>(n - 1, 0));
        else if (op == "=") lower(n == 1 ? 1 : 0);
        else RaiseUnsupported("ROWNUM 条件 (只能是 ROWNUM <= n、ROWNUM < n 或 ROWNUM = 1)", sql);

        size_t p = PrevSig(t, condStart), q = NextSig(t, condEnd);
        if (q < whereEnd && !t[q].IsWord("AND"))
            RaiseUnsupported("ROWNUM 条件 (只能作为 WHERE 中以 AND 连接的条件)", sql);
        size_t eraseFrom, eraseTo;  // [from, to)
        if (SigIsWord(t, p, "AND")) {
            eraseFrom = p;
            eraseTo = condEnd + 1;
        } else if (p == where && q < whereEnd && t[q].IsWord("AND")) {
            eraseFrom = condStart;
            eraseTo = q + 1;
        } else if (p == where) {
            eraseFrom = where;
            eraseTo = condEnd + 1;
        } else {
            RaiseUnsupported("ROWNUM 条件 (只能作为 WHERE 中以 AND 连接的条件)", sql);
        }
        EraseTokens(t, eraseFrom, eraseTo);
    }

    // ROWNUM elsewhere in this SELECT numbers the rows. The window call goes
    // in parentheses so that it stays one operand when arithmetic around it
    // is rewritten into calls (rownum + 1, 100 + rownum).
    sc = ScopeOf(t, s);
    for (size_t i = sc.end; i-- > s + 1;) {
        if (!t[i].IsWord("ROWNUM") || SigIsOp(t, PrevSig(t, i), ".") || !OwnedBy(t, sc, i)) continue;
        t[i] = Op("(");
        t.insert(t.begin() + static_cast<ptrdiff_t>(i) + 1, {Word("row_number"), Op("("), Op(")"), Space(),
                                                            Word("over"), Space(), Op("("), Op(")"), Op(")")});
    }

    if (!limit) return;
    sc = ScopeOf(t, s);
    if (FindAtDepth(t, sc, sc.begin, sc.end, {"UNION", "INTERSECT", "EXCEPT", "MINUS"}) != npos)
        RaiseUnsupported("UNION 等复合查询的一部分使用 TOP / ROWNUM", sql);
    if (FindAtDepth(t, sc, s + 1, sc.end, {"LIMIT"}) != npos) RaiseUnsupported("TOP / ROWNUM 与 LIMIT 同用", sql);
    size_t order = FindAtDepth(t, sc, s + 1, sc.end, {"ORDER"});
    if (fromRownum && order != npos) {
        // Oracle numbers the rows before it sorts: take the first n rows, then sort those.
        size_t listB = SelectListStart(t, s, sc.end);
        size_t from = FindAtDepth(t, sc, listB, order, {"FROM"});
        std::vector<SelectItem> items;
        bool star = false;
        for (Range r : SplitCommas(t, listB, from == npos ? order : from)) {
            items.push_back(ReadSelectItem(t, r));
            star = star || items.back().Star;
        }
        std::string terms;
        size_t by = NextSig(t, order);
        for (Range r : SplitCommas(t, by + 1, sc.end)) {
            size_t eb = NextSig(t, r.first - 1), el = PrevSig(t, r.second);
            if (eb >= r.second) continue;
            std::string tail;
            size_t ee = el;
            while (ee > eb && IsOneOf(t[ee], {"ASC", "DESC", "NULLS", "FIRST", "LAST"})) ee = PrevSig(t, ee);
            tail = ee < el ? " " + RangeText(t, NextSig(t, ee), el + 1) : std::string();
            int64_t pos = 0;
            std::string column;
            if (eb == ee && ParseIntLiteral(t[eb], pos)) column = std::to_string(pos);
            bool bare = (t[ee].Kind == TokKind::Word || t[ee].Kind == TokKind::QuotedIdent) &&
                        (eb == ee || (SigIsOp(t, PrevSig(t, ee), ".") && PrevSig(t, PrevSig(t, ee)) == eb));
            for (size_t i = 0; column.empty() && bare && i < items.size(); ++i)
                if (SameText(items[i].Name, Unquoted(t[ee]))) column = NameRef(items[i].Name);
            if (column.empty() && bare && star) column = NameRef(Unquoted(t[ee]));
            if (column.empty())
                RaiseUnsupported(fmt::format("ROWNUM 限制与按 {} 排序同用 (Oracle 先取行后排序；排序项须是选择列表中的列)",
                                             RangeText(t, eb, el + 1)),
                                 sql);
            terms += (terms.empty() ? "" : ", ") + column + tail;
        }
        // (materialized: the engine would otherwise sort before it limits)
        std::string text = fmt::format("WITH k8_rows AS MATERIALIZED ({} LIMIT {}) SELECT * FROM k8_rows ORDER BY {}",
                                       RangeText(t, s, order), *limit, terms);
        Tokens repl = Tokenize(text);
        t.erase(t.begin() + static_cast<ptrdiff_t>(s), t.begin() + static_cast<ptrdiff_t>(sc.end));
        t.insert(t.begin() + static_cast<ptrdiff_t>(s), repl.begin(), repl.end());
        return;
    }
    size_t last = PrevSig(t, sc.end);
    t.insert(t.begin() + static_cast<ptrdiff_t>(last) + 1,
             {Space(), Word("LIMIT"), Space(), Token{TokKind::Number, std::to_string(*limit)}});
}

void ApplyLimits(Tokens& t, std::string_view sql) {
    std::vector<size_t> selects;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].IsWord("SELECT")) selects.push_back(i);
    for (size_t i = selects.size(); i-- > 0;) ApplyLimitsAt(t, selects[i], sql);
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].IsWord("ROWNUM") && !SigIsOp(t, PrevSig(t, i), "."))
            RaiseUnsupported("SELECT 之外的 ROWNUM", sql);
}

// ---- date arithmetic --------------------------------------------------------
//
// Dates are text in the engine, so "date + n", "date - n" and "date - date"
// around a date-valued call become k8_dateop(left, 'op', right).

bool IsDateCall(const Tokens& t, size_t i) {
    return IsOneOf(t[i], {"SYSDATE", "GETDATE", "TO_DATE", "K8_DATEOP", "K8_DATECAST"}) &&
           SigIsOp(t, NextSig(t, i), "(") && !SigIsOp(t, PrevSig(t, i), ".");
}

bool TightBinding(const Token& tok) {
    return tok.IsOp("*") || tok.IsOp("/") || tok.IsOp("%") || tok.IsOp("||");
}

// First token of the operand that ends at `last`; npos when there is none.
size_t OperandStart(const Tokens& t, size_t last) {
    const Token& tok = t[last];
    if (tok.IsOp(")")) {
        size_t o = MatchOpen(t, last);
        if (o == npos) return npos;
        size_t f = PrevSig(t, o);
        if (f != npos && t[f].Kind == TokKind::Word && !IsKeyword(t[f])) return f;
        return o;
    }
    if (tok.Kind == TokKind::Number || tok.Kind == TokKind::String || tok.Kind == TokKind::Param) return last;
    if ((tok.Kind == TokKind::Word && !IsKeyword(tok)) || tok.Kind == TokKind::QuotedIdent) {
        size_t start = last;
        for (;;) {
            size_t dot = PrevSig(t, start);
            if (!SigIsOp(t, dot, ".")) break;
            size_t q = PrevSig(t, dot);
            if (q == npos || (t[q].Kind != TokKind::Word && t[q].Kind != TokKind::QuotedIdent)) break;
            start = q;
        }
        return start;
    }
    return npos;
}

// Last token of the operand that starts at `first`; npos when there is none.
size_t OperandEnd(const Tokens& t, size_t first) {
    if (first >= t.size()) return npos;
    const Token& tok = t[first];
    if (tok.IsOp("(")) return MatchClose(t, first);
    if (tok.IsOp("-") || tok.IsOp("+")) {
        size_t n = NextSig(t, first);
        return n < t.size() && t[n].Kind == TokKind::Number ? n : npos;
    }
    if (tok.Kind == TokKind::Number || tok.Kind == TokKind::String || tok.Kind == TokKind::Param) return first;
    if ((tok.Kind == TokKind::Word && !IsKeyword(tok)) || tok.Kind == TokKind::QuotedIdent) {
        size_t end = first;
        for (;;) {
            size_t dot = NextSig(t, end);
            if (!SigIsOp(t, dot, ".")) break;
            size_t q = NextSig(t, dot);
            if (q >= t.size() || (t[q].Kind != TokKind::Word && t[q].Kind != TokKind::QuotedIdent)) break;
            end = q;
        }
        size_t p = NextSig(t, end);
        if (SigIsOp(t, p, "(")) return MatchClose(t, p);
        return end;
    }
    return npos;
}

// Replaces [a, c] (a operand, op at b, operand to c) with k8_dateop(...).
void WrapDateOp(Tokens& t, size_t a, size_t aEnd, size_t op, size_t b, size_t c) {
    Tokens w;
    w.push_back(Word("k8_dateop"));
    w.push_back(Op("("));
    w.insert(w.end(), t.begin() + static_cast<ptrdiff_t>(a), t.begin() + static_cast<ptrdiff_t>(aEnd) + 1);
    w.push_back(Op(","));
    w.push_back(Space());
    w.push_back({TokKind::String, "'" + t[op].Text + "'"});
    w.push_back(Op(","));
    w.push_back(Space());
    w.insert(w.end(), t.begin() + static_cast<ptrdiff_t>(b), t.begin() + static_cast<ptrdiff_t>(c) + 1);
    w.push_back(Op(")"));
    t.erase(t.begin() + static_cast<ptrdiff_t>(a), t.begin() + static_cast<ptrdiff_t>(c) + 1);
    t.insert(t.begin() + static_cast<ptrdiff_t>(a), w.begin(), w.end());
}

void DateArithmetic(Tokens& t, std::string_view sql) {
    constexpr std::string_view kTooComplex = "日期运算 (请把日期加减写成单独的一项，如 sysdate - 1、to_date(…) + 1、a - sysdate)";
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].Kind != TokKind::Word || !IsDateCall(t, i)) continue;
        size_t callEnd = MatchClose(t, NextSig(t, i));
        if (callEnd == npos) return;
        size_t before = PrevSig(t, i);
        if (before != npos && (t[before].IsOp("+") || t[before].IsOp("-"))) {
            size_t leftEnd = PrevSig(t, before);
            size_t leftStart = leftEnd == npos ? npos : OperandStart(t, leftEnd);
            if (leftStart == npos) RaiseUnsupported(kTooComplex, sql);
            size_t outer = PrevSig(t, leftStart);
            if (outer != npos && (TightBinding(t[outer]) || t[outer].IsOp("+") || t[outer].IsOp("-")))
                RaiseUnsupported(kTooComplex, sql);
            size_t after = NextSig(t, callEnd);
            if (after < t.size() && TightBinding(t[after])) RaiseUnsupported(kTooComplex, sql);
            WrapDateOp(t, leftStart, leftEnd, before, i, callEnd);
            i = leftStart - 1;  // look at the new call again (chains like a - sysdate - 1)
            continue;
        }
        size_t op = NextSig(t, callEnd);
        if (op >= t.size() || !(t[op].IsOp("+") || t[op].IsOp("-"))) continue;
        if (before != npos && TightBinding(t[before])) RaiseUnsupported(kTooComplex, sql);
        size_t rightStart = NextSig(t, op);
        size_t rightEnd = OperandEnd(t, rightStart);
        if (rightEnd == npos) RaiseUnsupported(kTooComplex, sql);
        size_t after = NextSig(t, rightEnd);
        if (after < t.size() && TightBinding(t[after])) RaiseUnsupported(kTooComplex, sql);
        WrapDateOp(t, i, callEnd, op, rightStart, rightEnd);
        --i;  // the new call may be followed by another + or -
    }
}

// ---- SQL Server's old outer joins ---------------------------------------------
//
// "FROM a, b WHERE a.x *= b.y AND b.k = 1" keeps every row of a (the side of
// the "*") and b's rows where they match: b becomes "LEFT JOIN b ON a.x = b.y
// AND b.k = 1", the conditions on b alone applied before the join as the
// server applies them. What cannot be placed so is refused.

constexpr std::string_view kOldOuterJoin = "旧式外连接 (*= / =*)";

bool IsOuterOp(const Token& tok) { return tok.IsOp("*=") || tok.IsOp("=*"); }

struct OuterJoinItem {
    Range R;
    std::string Name;  // upper-case name the conditions qualify its columns with
    bool Optional = false;
    std::vector<size_t> After;  // the items its ON conditions keep whole (placed before it)
    std::vector<Range> On;
    std::vector<size_t> OnOps;  // the outer operator inside each ON condition (npos: none)
};

// The FROM items a range names by qualifier ("x.col"), as item indices.
std::vector<size_t> QualifiedItems(const Tokens& t, Range r, const std::vector<OuterJoinItem>& items) {
    std::vector<size_t> out;
    for (size_t i = r.first; i < r.second; ++i) {
        if (t[i].Kind != TokKind::Word && t[i].Kind != TokKind::QuotedIdent) continue;
        size_t dot = NextSig(t, i);
        if (!SigIsOp(t, dot, ".") || dot >= r.second || SigIsOp(t, PrevSig(t, i), ".")) continue;
        std::string name = UpperCase(Unquoted(t[i]));
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].Name == name && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    }
    return out;
}

// Copies a range without its outer blanks; comments become blanks.
void AppendRange(Tokens& out, const Tokens& t, Range r, size_t replaceAt = npos, const Token* with = nullptr) {
    size_t b = r.first, e = r.second;
    while (b < e && !t[b].Significant()) ++b;
    while (e > b && !t[e - 1].Significant()) --e;
    for (size_t i = b; i < e; ++i) {
        if (i == replaceAt && with) out.push_back(*with);
        else if (t[i].Kind == TokKind::Comment) out.push_back(Space());
        else out.push_back(t[i]);
    }
}

// Rewrites the query that holds the outer operator at `op`; false when the
// form cannot be placed unambiguously.
bool OuterJoinsAt(Tokens& t, size_t op) {
    const std::vector<int> dep = Depths(t);
    const int lvl = dep[op];
    size_t b = 0, e = t.size();
    if (lvl > 0) {
        b = op;
        while (b-- > 0)
            if (t[b].IsOp("(") && dep[b] == lvl - 1) break;
        e = MatchClose(t, b);
        if (e == npos) return false;
        ++b;
    }
    // the part of a UNION that holds the operator
    for (size_t i = b; i < e; ++i) {
        if (dep[i] != lvl || !IsOneOf(t[i], {"UNION", "INTERSECT", "EXCEPT", "MINUS"})) continue;
        if (i < op) b = i + 1;
        else {
            e = i;
            break;
        }
    }
    size_t sel = npos;  // the query's SELECT (an INSERT may come before it)
    for (size_t i = b; i < op; ++i)
        if (dep[i] == lvl && t[i].IsWord("SELECT")) sel = i;
    if (sel == npos) return false;
    auto findWord = [&](size_t from, size_t to, std::initializer_list<std::string_view> words) {
        for (size_t i = from; i < to; ++i)
            if (dep[i] == lvl && IsOneOf(t[i], words)) return i;
        return npos;
    };
    const size_t from = findWord(sel, op, {"FROM"});
    if (from == npos) return false;
    const size_t where = findWord(from, op, {"WHERE"});
    if (where == npos) return false;
    size_t whereEnd = findWord(where + 1, e, {"GROUP", "ORDER", "HAVING", "LIMIT", "WINDOW"});
    if (whereEnd == npos) whereEnd = e;
    if (op >= whereEnd) return false;  // in HAVING: no join to move it to
    if (findWord(where + 1, whereEnd, {"OR"}) != npos) return false;  // an outer comparison under OR

    // FROM: plain items "name [[AS] alias]" or "(query) alias", separated by commas
    std::vector<OuterJoinItem> items;
    for (Range r : SplitCommas(t, from + 1, where)) {
        OuterJoinItem it{r, {}, false, {}, {}, {}};
        std::vector<size_t> sig;
        for (size_t i = r.first; i < r.second; ++i)
            if (t[i].Significant()) sig.push_back(i);
        if (sig.empty()) return false;
        size_t k = 0;
        std::string table;
        if (t[sig[0]].IsOp("(")) {
            size_t c = MatchClose(t, sig[0]);
            while (k < sig.size() && sig[k] <= c) ++k;
        } else {
            for (;;) {
                if (k >= sig.size() || (t[sig[k]].Kind != TokKind::Word && t[sig[k]].Kind != TokKind::QuotedIdent))
                    return false;
                table = Unquoted(t[sig[k]]);
                ++k;
                if (k < sig.size() && t[sig[k]].IsOp(".")) ++k;
                else break;
            }
        }
        if (k < sig.size() && t[sig[k]].IsWord("AS")) ++k;
        std::string alias;
        if (k < sig.size()) {
            const Token& a = t[sig[k]];
            if ((a.Kind != TokKind::Word || IsKeyword(a) || IsOneOf(a, {"JOIN", "INNER", "LEFT", "RIGHT", "CROSS"})) &&
                a.Kind != TokKind::QuotedIdent)
                return false;
            alias = Unquoted(a);
            ++k;
        }
        if (k != sig.size()) return false;  // joins written out, hints and the like
        it.Name = UpperCase(alias.empty() ? table : alias);
        if (it.Name.empty()) return false;
        for (const OuterJoinItem& o : items)
            if (o.Name == it.Name) return false;
        items.push_back(std::move(it));
    }

    // WHERE: the conditions joined by AND (the AND of BETWEEN excluded)
    std::vector<Range> conds;
    size_t start = where + 1;
    bool between = false;
    for (size_t i = where + 1; i < whereEnd; ++i) {
        if (dep[i] != lvl) continue;
        if (t[i].IsWord("BETWEEN")) between = true;
        else if (t[i].IsWord("AND")) {
            if (between) {
                between = false;
                continue;
            }
            conds.push_back({start, i});
            start = i + 1;
        }
    }
    conds.push_back({start, whereEnd});

    std::vector<bool> moved(conds.size(), false);
    for (size_t c = 0; c < conds.size(); ++c) {
        size_t outer = npos;
        for (size_t i = conds[c].first; i < conds[c].second; ++i) {
            if (!IsOuterOp(t[i])) continue;
            if (dep[i] != lvl || outer != npos) return false;
            outer = i;
        }
        if (outer == npos) continue;
        const bool leftKept = t[outer].IsOp("*=");
        Range left{conds[c].first, outer}, right{outer + 1, conds[c].second};
        std::vector<size_t> kept = QualifiedItems(t, leftKept ? left : right, items);
        std::vector<size_t> opt = QualifiedItems(t, leftKept ? right : left, items);
        if (opt.empty() && items.size() == 2 && kept.size() == 1) opt.push_back(1 - kept[0]);
        if (opt.size() != 1 || std::find(kept.begin(), kept.end(), opt[0]) != kept.end()) return false;
        OuterJoinItem& o = items[opt[0]];
        o.Optional = true;
        for (size_t k : kept)
            if (std::find(o.After.begin(), o.After.end(), k) == o.After.end()) o.After.push_back(k);
        o.On.push_back(conds[c]);
        o.OnOps.push_back(outer);
        moved[c] = true;
    }
    // conditions on an optional table alone join its ON; one that ties it to
    // another table has no place the server would have given it
    for (size_t c = 0; c < conds.size(); ++c) {
        if (moved[c]) continue;
        std::vector<size_t> named = QualifiedItems(t, conds[c], items);
        bool optional = false;
        for (size_t k : named) optional = optional || items[k].Optional;
        if (!optional) continue;
        if (named.size() != 1) return false;
        items[named[0]].On.push_back(conds[c]);
        items[named[0]].OnOps.push_back(npos);
        moved[c] = true;
    }

    // the kept tables first, in their order; then each optional table once
    // the tables its ON names are in place (none: a table optional both ways)
    Tokens out{Space()};
    std::vector<bool> placed(items.size(), false);
    bool first = true;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].Optional) continue;
        if (!first) out.insert(out.end(), {Op(","), Space()});
        AppendRange(out, t, items[k].R);
        placed[k] = true;
        first = false;
    }
    if (first) return false;
    const Token eq = Op("=");
    for (;;) {
        size_t next = npos;
        bool left = false;
        for (size_t k = 0; k < items.size() && next == npos; ++k) {
            if (placed[k]) continue;
            left = true;
            bool ready = true;
            for (size_t a : items[k].After) ready = ready && placed[a];
            if (ready) next = k;
        }
        if (!left) break;
        if (next == npos) return false;
        const OuterJoinItem& it = items[next];
        out.insert(out.end(), {Space(), Word("LEFT"), Space(), Word("JOIN"), Space()});
        AppendRange(out, t, it.R);
        out.insert(out.end(), {Space(), Word("ON"), Space()});
        for (size_t c = 0; c < it.On.size(); ++c) {
            if (c) out.insert(out.end(), {Space(), Word("AND"), Space()});
            AppendRange(out, t, it.On[c], it.OnOps[c], &eq);
        }
        placed[next] = true;
    }
    bool anyLeft = false;
    for (size_t c = 0; c < conds.size(); ++c) {
        if (moved[c]) continue;
        out.insert(out.end(), {Space(), Word(anyLeft ? "AND" : "WHERE"), Space()});
        AppendRange(out, t, conds[c]);
        anyLeft = true;
    }
    if (whereEnd < t.size() && whereEnd < e) out.push_back(Space());
    t.erase(t.begin() + static_cast<ptrdiff_t>(from) + 1, t.begin() + static_cast<ptrdiff_t>(whereEnd));
    t.insert(t.begin() + static_cast<ptrdiff_t>(from) + 1, out.begin(), out.end());
    return true;
}

// Every old outer join of a SQL Server text, query by query, the innermost
// sub-query first.
void OldOuterJoins(Tokens& t, std::string_view sql) {
    for (;;) {
        const std::vector<int> dep = Depths(t);
        size_t op = npos;
        for (size_t i = 0; i < t.size(); ++i)
            if (IsOuterOp(t[i]) && (op == npos || dep[i] > dep[op])) op = i;
        if (op == npos) return;
        // no Oracle text holds "*=" or "=*": a SQL Server text run under Oracle keeps its meaning
        if (!OuterJoinsAt(t, op)) RaiseUnsupported(kOldOuterJoin, sql);
    }
}

// ---- select-list aliases written "name = expression" (SQL Server) ------------

void SelectAliases(Tokens& t) {
    std::vector<size_t> selects = SelectPositions(t);
    for (size_t si = selects.size(); si-- > 0;) {
        const size_t s = selects[si];
        Scope sc = ScopeOf(t, s);
        size_t listB = SelectListStart(t, s, sc.end);
        size_t listE = FindAtDepth(t, sc, listB, sc.end, {"FROM", "INTO", "WHERE", "UNION", "INTERSECT", "EXCEPT",
                                                          "MINUS", "GROUP", "HAVING", "ORDER", "LIMIT"});
        if (listE == npos) listE = sc.end;
        std::vector<Range> items = SplitCommas(t, listB, listE);
        for (size_t k = items.size(); k-- > 0;) {
            auto [b, e] = items[k];
            size_t name = NextSig(t, b == 0 ? npos : b - 1);
            if (name >= e) continue;
            if (!((t[name].Kind == TokKind::Word && !IsKeyword(t[name])) || t[name].Kind == TokKind::QuotedIdent ||
                  t[name].Kind == TokKind::String))
                continue;
            size_t eq = NextSig(t, name);
            if (eq >= e || !t[eq].IsOp("=")) continue;
            size_t exprB = NextSig(t, eq);
            if (exprB >= e) continue;
            std::string alias = t[name].Kind == TokKind::String ? t[name].Text.substr(1, t[name].Text.size() - 2)
                                                                 : Unquoted(t[name]);
            size_t exprL = PrevSig(t, e);
            t.insert(t.begin() + static_cast<ptrdiff_t>(exprL) + 1,
                     {Space(), Word("AS"), Space(), Token{TokKind::QuotedIdent, QuotedName(alias)}});
            t.erase(t.begin() + static_cast<ptrdiff_t>(name), t.begin() + static_cast<ptrdiff_t>(exprB));
        }
    }
}

// ---- UPDATE: qualified SET targets and SQL Server's UPDATE alias ... FROM ------

void UpdateStatement(Tokens& t, std::string_view sql) {
    size_t f = FirstSig(t);
    if (f >= t.size() || !t[f].IsWord("UPDATE")) return;
    std::vector<int> dep = Depths(t);
    auto atTop = [&](size_t from, std::initializer_list<std::string_view> words) {
        for (size_t i = from; i < t.size(); ++i)
            if (dep[i] == 0 && IsOneOf(t[i], words)) return i;
        return npos;
    };
    size_t set = atTop(f + 1, {"SET"});
    if (set == npos) return;
    size_t from = atTop(set + 1, {"FROM"});
    size_t where = atTop(set + 1, {"WHERE"});

    // The target as written between UPDATE and SET: name [AS] [alias].
    std::vector<size_t> head;
    for (size_t i = f + 1; i < set; ++i)
        if (t[i].Significant()) head.push_back(i);
    std::string target, alias;
    if (!head.empty()) target = UpperCase(Unquoted(t[head.back()]));
    if (head.size() >= 2 && !t[head[head.size() - 2]].IsOp(".")) {
        alias = target;
        target.clear();
    }

    if (from != npos && (where == npos || from < where)) {
        // SQL Server: UPDATE x SET ... FROM t x JOIN u ON ... WHERE ...
        size_t fromEnd = where == npos ? t.size() : where;
        size_t tb = NextSig(t, from);
        if (tb >= fromEnd || !(t[tb].Kind == TokKind::Word || t[tb].Kind == TokKind::QuotedIdent)) return;
        size_t te = tb;  // last token of the first table's name
        while (SigIsOp(t, NextSig(t, te), ".")) te = NextSig(t, NextSig(t, te));
        size_t a = NextSig(t, te);
        if (SigIsWord(t, a, "AS")) a = NextSig(t, a);
        std::string firstAlias;
        size_t firstEnd = te;
        if (a < fromEnd && (t[a].Kind == TokKind::Word || t[a].Kind == TokKind::QuotedIdent) &&
            !IsOneOf(t[a], {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER", "ON", "WHERE"})) {
            firstAlias = UpperCase(Unquoted(t[a]));
            firstEnd = a;
        }
        std::string updName = alias.empty() ? target : alias;
        const std::string firstName = UpperCase(Unquoted(t[te]));
        bool targetElsewhere = false;
        for (size_t i = firstEnd + 1; i < fromEnd; ++i)
            if (dep[i] == 0 && (t[i].Kind == TokKind::Word || t[i].Kind == TokKind::QuotedIdent) &&
                UpperCase(Unquoted(t[i])) == updName && !SigIsOp(t, NextSig(t, i), ".") &&
                !SigIsOp(t, PrevSig(t, i), "."))
                targetElsewhere = true;
        // The table named by UPDATE is the first table of FROM also when FROM
        // gives it an alias ("UPDATE t SET ... FROM t x JOIN u ON ..."), as
        // long as FROM names it once: the server updates that table's rows.
        bool targetIsFirst = updName == (firstAlias.empty() ? firstName : firstAlias) ||
                             (alias.empty() && !firstAlias.empty() && updName == firstName && !targetElsewhere);
        if (!targetIsFirst) {
            if (targetElsewhere)
                RaiseUnsupported("UPDATE … FROM 中要修改的表不是 FROM 的第一个表", sql);
            return;  // another table in FROM: the engine's UPDATE ... FROM means the same
        }
        if (!alias.empty() && !target.empty()) return;
        // What follows the first table: nothing, ", rest", or "[INNER] JOIN u ON cond rest".
        size_t n = NextSig(t, firstEnd);
        std::string rest, cond;
        if (n >= fromEnd) {
        } else if (t[n].IsOp(",")) {
            rest = RangeText(t, n + 1, fromEnd);
        } else {
            size_t j = n;
            if (t[j].IsWord("INNER")) j = NextSig(t, j);
            if (!SigIsWord(t, j, "JOIN"))
                RaiseUnsupported("UPDATE … FROM 中要修改的表的外连接 (LEFT / RIGHT / FULL JOIN)", sql);
            size_t ub = NextSig(t, j);
            size_t on = npos;
            for (size_t i = ub; i < fromEnd; ++i)
                if (dep[i] == 0 && t[i].IsWord("ON")) {
                    on = i;
                    break;
                }
            if (on == npos) RaiseUnsupported("UPDATE … FROM 中没有 ON 条件的连接", sql);
            size_t ce = fromEnd;
            for (size_t i = on + 1; i < fromEnd; ++i)
                if (dep[i] == 0 && (IsOneOf(t[i], {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS"}) || t[i].IsOp(","))) {
                    ce = i;
                    break;
                }
            cond = RangeText(t, on + 1, ce);
            rest = RangeText(t, ub, on) + (ce < fromEnd ? " " + RangeText(t, ce, fromEnd) : std::string());
        }
        std::string text = "UPDATE " + RangeText(t, tb, te + 1) + " AS " +
                           (firstAlias.empty() ? RangeText(t, te, te + 1) : RangeText(t, firstEnd, firstEnd + 1)) +
                           " " + RangeText(t, set, from);
        if (!rest.empty()) text += " FROM " + rest;
        std::string whereText = where == npos ? std::string() : RangeText(t, where + 1, t.size());
        if (!cond.empty() && !whereText.empty()) text += " WHERE (" + cond + ") AND (" + whereText + ")";
        else if (!cond.empty()) text += " WHERE " + cond;
        else if (!whereText.empty()) text += " WHERE " + whereText;
        t = Tokenize(text);
        dep = Depths(t);
        set = atTop(FirstSig(t) + 1, {"SET"});
    }

    // SET a.col = ... : the engine takes the bare column.
    size_t setEnd = atTop(set + 1, {"FROM", "WHERE", "RETURNING"});
    if (setEnd == npos) setEnd = t.size();
    std::vector<Range> items = SplitCommas(t, set + 1, setEnd);
    for (size_t k = items.size(); k-- > 0;) {
        size_t q = NextSig(t, items[k].first - 1);
        size_t dot = NextSig(t, q);
        if (q < items[k].second && SigIsOp(t, dot, ".") && dot < items[k].second) {
            size_t c = NextSig(t, dot);
            if (SigIsOp(t, NextSig(t, c), ".")) continue;  // schema.table.column: left to the engine
            t.erase(t.begin() + static_cast<ptrdiff_t>(q), t.begin() + static_cast<ptrdiff_t>(c));
        }
    }
}

// ---- columns of CREATE TABLE: dates and decimals ------------------------------
//
// DATE / DATETIME columns get TEXT affinity (a "TEXT" after the type name),
// compare under the date collation and keep one form of a date: triggers write every accepted form of a date in that form
// (k8_datestored) and refuse a value that is no date. decimal(p,s) with
// places and money columns get the engine's REAL affinity, so that 7.00 stays
// 7.0 and divides as the servers divide decimals.

std::vector<std::string> CreateTableColumns(Tokens& t) {
    size_t f = FirstSig(t);
    if (f >= t.size() || !t[f].IsWord("CREATE")) return {};
    size_t k = NextSig(t, f);
    const bool temp = SigIsWord(t, k, "TEMP") || SigIsWord(t, k, "TEMPORARY");
    if (temp) k = NextSig(t, k);
    if (!SigIsWord(t, k, "TABLE")) return {};
    size_t open = npos;
    for (size_t i = k; i < t.size(); ++i) {
        if (t[i].IsOp("(")) {
            open = i;
            break;
        }
        if (t[i].IsWord("AS")) return {};
    }
    if (open == npos) return {};
    size_t close = MatchClose(t, open);
    if (close == npos) return {};
    // the table's name: the last name before "(", unless qualified. (The
    // triggers compare the stored text by its bytes: under the column's
    // collation "2024-6-30" is already the date it names.)
    size_t name = PrevSig(t, open);
    const bool plainName = name != npos && name > k &&
                           (t[name].Kind == TokKind::Word || t[name].Kind == TokKind::QuotedIdent) &&
                           !SigIsOp(t, PrevSig(t, name), ".");
    bool withoutRowid = false;
    for (size_t i = close; i < t.size(); ++i)
        if (t[i].IsWord("WITHOUT")) withoutRowid = true;
    std::vector<Token> dateColumns;
    std::vector<Range> cols = SplitCommas(t, open + 1, close);
    for (size_t c = cols.size(); c-- > 0;) {
        size_t col = NextSig(t, cols[c].first - 1);
        if (col >= cols[c].second || IsOneOf(t[col], {"PRIMARY", "UNIQUE", "CONSTRAINT", "FOREIGN", "CHECK"})) continue;
        size_t type = NextSig(t, col);
        if (type >= cols[c].second) continue;
        size_t args = NextSig(t, type);
        if (IsOneOf(t[type], {"DECIMAL", "NUMERIC", "NUMBER", "DEC", "MONEY", "SMALLMONEY"})) {
            bool places = IsOneOf(t[type], {"MONEY", "SMALLMONEY"});
            if (SigIsOp(t, args, "(")) {
                size_t comma = NextSig(t, NextSig(t, args));
                size_t scale = NextSig(t, comma);
                if (SigIsOp(t, comma, ",") && scale < t.size() && t[scale].Kind == TokKind::Number &&
                    t[scale].Text != "0")
                    places = true;
            }
            if (places) t.insert(t.begin() + static_cast<ptrdiff_t>(type) + 1, {Space(), Word("REAL")});
            continue;
        }
        if (!IsOneOf(t[type], {"DATE", "DATETIME", "TIMESTAMP", "SMALLDATETIME"})) continue;
        dateColumns.push_back(t[col]);
        bool collated = false;
        for (size_t i = type; i < cols[c].second; ++i)
            if (t[i].IsWord("COLLATE")) collated = true;
        size_t last = type;
        if (SigIsOp(t, args, "(")) last = MatchClose(t, args);
        if (last == npos) continue;
        if (!collated)
            t.insert(t.begin() + static_cast<ptrdiff_t>(last) + 1, {Space(), Word("COLLATE"), Space(), Word("k8date")});
        // TEXT affinity: the engine would make the number 20240702 of '20240702'
        t.insert(t.begin() + static_cast<ptrdiff_t>(type) + 1, {Space(), Word("TEXT")});
    }
    std::vector<std::string> triggers;
    if (!plainName || withoutRowid) return triggers;
    for (const Token& colTok : dateColumns)
        for (std::string& trigger : DateColumnTriggersSql(t[name].Text, colTok.Text, temp, false))
            triggers.push_back(std::move(trigger));
    return triggers;
}

// ALTER TABLE t ADD [COLUMN] c type ..., and Oracle's ADD (c type, ...): a
// column added gets what CREATE TABLE gives it (dates: TEXT affinity, the
// date collation and the two triggers; decimals with places: REAL). Several
// columns in parentheses become one statement each. Answers the statements
// that follow this one.
std::vector<std::string> AlterTableAdd(Tokens& t) {
    size_t f = FirstSig(t);
    if (f >= t.size() || !t[f].IsWord("ALTER")) return {};
    size_t k = NextSig(t, f);
    if (!SigIsWord(t, k, "TABLE")) return {};
    size_t name = NextSig(t, k);
    if (name >= t.size() || (t[name].Kind != TokKind::Word && t[name].Kind != TokKind::QuotedIdent)) return {};
    size_t add = NextSig(t, name);
    if (!SigIsWord(t, add, "ADD")) return {};
    size_t c = NextSig(t, add);
    if (SigIsWord(t, c, "COLUMN")) c = NextSig(t, c);
    if (c >= t.size()) return {};
    const auto textOf = [&](size_t b, size_t e) {
        std::string text;
        for (size_t i = b; i < e; ++i)
            if (t[i].Kind != TokKind::Comment && !t[i].IsOp(";")) text += t[i].Text;
        return std::string(Trim(text));
    };
    std::vector<std::string> defs;
    if (t[c].IsOp("(")) {
        const size_t close = MatchClose(t, c);
        if (close == npos) return {};
        for (const Range& r : SplitCommas(t, c + 1, close)) defs.push_back(textOf(r.first, r.second));
    } else {
        defs.push_back(textOf(c, t.size()));
    }
    std::vector<std::string> follow, triggers;
    for (size_t d = 0; d < defs.size(); ++d) {
        Tokens def = Tokenize(defs[d]);
        const size_t first = FirstSig(def);
        if (first >= def.size() || IsOneOf(def[first], {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"})) return {};
        Tokens created = Tokenize("CREATE TABLE " + t[name].Text + " (" + defs[d] + ")");
        for (std::string& trigger : CreateTableColumns(created)) triggers.push_back(std::move(trigger));
        size_t open = 0;
        while (open < created.size() && !created[open].IsOp("(")) ++open;
        const size_t close = MatchClose(created, open);
        if (close == npos) return {};
        std::string column;
        for (size_t i = open + 1; i < close; ++i) column += created[i].Text;
        const std::string statement = "ALTER TABLE " + t[name].Text + " ADD COLUMN " + column;
        if (d == 0) t = Tokenize(statement);
        else follow.push_back(statement);
    }
    follow.insert(follow.end(), triggers.begin(), triggers.end());
    return follow;
}

// ---- GROUP BY ROLLUP ----------------------------------------------------------
//
// SELECT list FROM ... GROUP BY p, ROLLUP(e1, ..., en) [HAVING h] [ORDER BY o]
// becomes the union of n + 1 grouped selects, level k grouping by p and
// e1 .. ek; in level k the columns of e(k+1) .. en are NULL outside
// aggregates and GROUPING(x) is 1 for them, 0 otherwise. Around the union an
// outer select answers the columns under their names and sorts: by the
// ORDER BY given, or else as the database servers list a roll-up, each group
// followed by its subtotal.

bool IsAggregateCall(const Tokens& t, size_t i) {
    return IsOneOf(t[i], {"SUM", "COUNT", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT", "STDDEV", "VARIANCE"}) &&
           SigIsOp(t, NextSig(t, i), "(");
}

// The text of [b, e) for one level: GROUPING(x) answered, rolled columns NULL.
std::string LevelText(const Tokens& t, size_t b, size_t e, const std::vector<std::vector<Token>>& rolled,
                      const std::vector<std::string>& groupKeys, const std::vector<std::string>& rolledKeys,
                      std::string_view sql) {
    std::string out;
    for (size_t i = b; i < e; ++i) {
        const Token& tok = t[i];
        if (tok.Kind == TokKind::Word && tok.IsWord("GROUPING") && SigIsOp(t, NextSig(t, i), "(")) {
            size_t o = NextSig(t, i), c = MatchClose(t, o);
            if (c == npos || c >= e) RaiseUnsupported("GROUPING 的写法", sql);
            std::string key = RangeKey(t, o + 1, c);
            if (std::find(groupKeys.begin(), groupKeys.end(), key) == groupKeys.end())
                RaiseUnsupported(fmt::format("GROUPING({}) 中不是分组的列", RangeText(t, o + 1, c)), sql);
            out += std::find(rolledKeys.begin(), rolledKeys.end(), key) != rolledKeys.end() ? "1" : "0";
            i = c;
            continue;
        }
        if (tok.Kind == TokKind::Word && IsAggregateCall(t, i)) {
            size_t c = MatchClose(t, NextSig(t, i));
            if (c == npos || c >= e) c = e - 1;
            for (size_t k = i; k <= c; ++k) out += t[k].Text;
            i = c;
            continue;
        }
        if (tok.Significant() && !SigIsOp(t, PrevSig(t, i), ".")) {
            bool replaced = false;
            for (const auto& r : rolled) {
                size_t j = i, k = 0;
                for (; k < r.size() && j < e; ++k, j = NextSig(t, j)) {
                    const Token& a = t[j];
                    if (a.Kind != r[k].Kind) break;
                    if (a.Kind == TokKind::Word ? UpperCase(a.Text) != UpperCase(r[k].Text) : a.Text != r[k].Text) break;
                }
                if (k != r.size()) continue;
                size_t lastMatched = PrevSig(t, j < e ? j : e);
                (void)lastMatched;
                if (j < e && (t[j].IsOp(".") || t[j].IsOp("("))) continue;
                out += "NULL";
                // skip the matched tokens (keep the blank that follows)
                size_t m = i, count = 0;
                while (count < r.size()) {
                    if (t[m].Significant()) ++count;
                    ++m;
                }
                i = m - 1;
                replaced = true;
                break;
            }
            if (replaced) continue;
        }
        out += tok.Kind == TokKind::Comment ? " " : tok.Text;
    }
    return out;
}

// Rewrites the roll-up of the SELECT at s; answers false when it has none.
bool RollupAt(Tokens& t, size_t s, int sqlType, std::string_view sql) {
    Scope sc = ScopeOf(t, s);
    size_t group = FindAtDepth(t, sc, s + 1, sc.end, {"GROUP"});
    if (group == npos || !SigIsWord(t, NextSig(t, group), "BY")) return false;
    size_t gb = NextSig(t, group) + 1;
    size_t ge = FindAtDepth(t, sc, gb, sc.end, {"HAVING", "ORDER", "LIMIT", "UNION", "INTERSECT", "EXCEPT", "MINUS",
                                                 "WINDOW"});
    if (ge == npos) ge = sc.end;
    // WITH ROLLUP (SQL Server): every grouping column rolls up.
    bool withRollup = false;
    size_t listEnd = ge;
    size_t lastSig = PrevSig(t, ge);
    if (SigIsWord(t, lastSig, "ROLLUP") && SigIsWord(t, PrevSig(t, lastSig), "WITH")) {
        withRollup = true;
        listEnd = PrevSig(t, lastSig);
    }
    struct Element {
        std::vector<Range> Exprs;
    };
    std::vector<Range> plain;
    std::vector<Element> elements;
    int rollups = 0;
    for (Range item : SplitCommas(t, gb, listEnd)) {
        size_t w = NextSig(t, item.first - 1);
        if (w < item.second && t[w].IsWord("ROLLUP") && SigIsOp(t, NextSig(t, w), "(")) {
            ++rollups;
            size_t o = NextSig(t, w), c = MatchClose(t, o);
            if (c == npos) return false;
            for (Range e : SplitCommas(t, o + 1, c)) {
                size_t eb = NextSig(t, e.first - 1), el = PrevSig(t, e.second);
                Element el2;
                if (eb < e.second && t[eb].IsOp("(") && MatchClose(t, eb) == el) {
                    el2.Exprs = SplitCommas(t, eb + 1, el);
                } else {
                    el2.Exprs.push_back(e);
                }
                elements.push_back(std::move(el2));
            }
        } else if (withRollup) {
            elements.push_back(Element{{item}});
        } else {
            plain.push_back(item);
        }
    }
    if (!withRollup && rollups == 0) return false;
    if (rollups > 1 || (withRollup && rollups > 0)) RaiseUnsupported("一个 GROUP BY 中的多个 ROLLUP", sql);
    if (FindAtDepth(t, sc, sc.begin, sc.end, {"UNION", "INTERSECT", "EXCEPT", "MINUS"}) != npos)
        RaiseUnsupported("ROLLUP 与 UNION 等复合查询同用", sql);
    if (FindAtDepth(t, sc, s + 1, sc.end, {"LIMIT"}) != npos) RaiseUnsupported("ROLLUP 与 LIMIT 同用", sql);

    size_t listB = SelectListStart(t, s, sc.end);
    size_t from = FindAtDepth(t, sc, listB, sc.end, {"FROM"});
    if (from == npos || from > group) RaiseUnsupported("没有 FROM 的 ROLLUP 查询", sql);
    size_t having = FindAtDepth(t, sc, ge, sc.end, {"HAVING"});
    size_t order = FindAtDepth(t, sc, ge, sc.end, {"ORDER"});
    size_t havingEnd = order == npos ? sc.end : order;
    std::string distinct;
    if (SigIsWord(t, NextSig(t, s), "DISTINCT")) distinct = "DISTINCT ";
    if (SigIsWord(t, NextSig(t, s), "TOP") || (distinct.size() && SigIsWord(t, NextSig(t, NextSig(t, s)), "TOP")))
        RaiseUnsupported("ROLLUP 与 TOP 同用", sql);

    std::vector<SelectItem> items;
    for (Range r : SplitCommas(t, listB, from)) {
        items.push_back(ReadSelectItem(t, r));
        if (items.back().Star) RaiseUnsupported("ROLLUP 查询中的 *", sql);
    }

    // Keys and token lists of the grouping expressions.
    auto tokensOf = [&](Range r) {
        std::vector<Token> out;
        for (size_t i = r.first; i < r.second; ++i)
            if (t[i].Significant()) out.push_back(t[i]);
        return out;
    };
    std::vector<std::string> groupKeys;
    for (Range r : plain) groupKeys.push_back(RangeKey(t, r.first, r.second));
    for (const Element& el : elements)
        for (Range r : el.Exprs) groupKeys.push_back(RangeKey(t, r.first, r.second));

    const std::string fromText = RangeText(t, from, group);
    const size_t n = elements.size();
    std::string unionText;
    for (size_t level = n + 1; level-- > 0;) {  // level: number of elements kept
        std::vector<std::vector<Token>> rolled;
        std::vector<std::string> rolledKeys, keptKeys;
        std::vector<std::string> groupBy;
        for (Range r : plain) {
            keptKeys.push_back(RangeKey(t, r.first, r.second));
            groupBy.push_back(RangeText(t, r.first, r.second));
        }
        for (size_t e = 0; e < n; ++e)
            for (Range r : elements[e].Exprs)
                if (e < level) {
                    keptKeys.push_back(RangeKey(t, r.first, r.second));
                    groupBy.push_back(RangeText(t, r.first, r.second));
                }
        for (size_t e = level; e < n; ++e)
            for (Range r : elements[e].Exprs) {
                std::string key = RangeKey(t, r.first, r.second);
                if (std::find(keptKeys.begin(), keptKeys.end(), key) != keptKeys.end()) continue;
                rolledKeys.push_back(key);
                rolled.push_back(tokensOf(r));
            }
        std::string branch = "SELECT " + distinct;
        for (size_t i = 0; i < items.size(); ++i) {
            branch += i ? ", " : "";
            branch += Trim(LevelText(t, items[i].B, items[i].ExprE, rolled, groupKeys, rolledKeys, sql));
            branch += fmt::format(" AS k8_c{}", i + 1);
        }
        size_t g = 0;
        for (Range r : plain) branch += fmt::format(", {} AS k8_g{}", RangeText(t, r.first, r.second), ++g);
        for (size_t e = 0; e < n; ++e) {
            branch += fmt::format(", {} AS k8_r{}", e < level ? 0 : 1, e + 1);
            for (Range r : elements[e].Exprs)
                branch += fmt::format(", {} AS k8_g{}", e < level ? RangeText(t, r.first, r.second) : "NULL", ++g);
        }
        branch += " " + fromText;
        if (!groupBy.empty()) {
            branch += " GROUP BY ";
            for (size_t i = 0; i < groupBy.size(); ++i) branch += (i ? ", " : "") + groupBy[i];
        }
        if (having != npos)
            branch += " " + Trim(LevelText(t, having, havingEnd, rolled, groupKeys, rolledKeys, sql));
        unionText += unionText.empty() ? branch : " UNION ALL " + branch;
    }

    // ORDER BY over the outer select.
    const bool oracle = sqlType == stOracle;
    std::vector<std::string> orderTerms;
    if (order != npos) {
        size_t by = NextSig(t, order);
        for (Range r : SplitCommas(t, by + 1, sc.end)) {
            size_t eb = NextSig(t, r.first - 1), el = PrevSig(t, r.second);
            if (eb >= r.second) continue;
            std::string dir, nulls;
            if (SigIsWord(t, el, "FIRST") || SigIsWord(t, el, "LAST")) {
                nulls = " NULLS " + UpperCase(t[el].Text);
                el = PrevSig(t, PrevSig(t, el));
            }
            if (SigIsWord(t, el, "ASC") || SigIsWord(t, el, "DESC")) {
                dir = " " + UpperCase(t[el].Text);
                el = PrevSig(t, el);
            }
            if (nulls.empty() && oracle) nulls = dir == " DESC" ? " NULLS FIRST" : " NULLS LAST";
            std::string column;
            int64_t pos = 0;
            const std::string key = RangeKey(t, eb, el + 1);
            if (eb == el && ParseIntLiteral(t[eb], pos)) {
                if (pos < 1 || pos > static_cast<int64_t>(items.size()))
                    RaiseUnsupported(fmt::format("ORDER BY 中超出选择列表的位置 {}", pos), sql);
                column = fmt::format("k8_c{}", pos);
            }
            for (size_t i = 0; column.empty() && i < items.size(); ++i)
                if (RangeKey(t, items[i].B, items[i].ExprE) == key) column = fmt::format("k8_c{}", i + 1);
            if (column.empty() && t[eb].IsWord("GROUPING") && SigIsOp(t, NextSig(t, eb), "(") &&
                MatchClose(t, NextSig(t, eb)) == el) {
                // GROUPING(x) sorts by the level's marker of x
                const std::string inner = RangeKey(t, NextSig(t, eb) + 1, el);
                for (Range r : plain)
                    if (RangeKey(t, r.first, r.second) == inner) column = "-";  // always 0: no order
                for (size_t e = 0; column.empty() && e < n; ++e)
                    for (Range r : elements[e].Exprs)
                        if (RangeKey(t, r.first, r.second) == inner) column = fmt::format("k8_r{}", e + 1);
            }
            if (column.empty()) {
                // a name, or qualifier.name, answered by the select list
                std::string name = UpperCase(Unquoted(t[el]));
                bool bare = eb == el || (SigIsOp(t, PrevSig(t, el), ".") && PrevSig(t, PrevSig(t, el)) == eb);
                for (size_t i = 0; bare && column.empty() && i < items.size(); ++i)
                    if (UpperCase(items[i].Name) == name) column = fmt::format("k8_c{}", i + 1);
            }
            for (size_t i = 0; column.empty() && i < groupKeys.size(); ++i)
                if (groupKeys[i] == key) column = fmt::format("k8_g{}", i + 1);
            if (column.empty())
                RaiseUnsupported(fmt::format("ROLLUP 查询中按 {} 排序 (排序项须是选择列表的列或分组列)", RangeText(t, eb, el + 1)),
                                 sql);
            if (column != "-") orderTerms.push_back(column + dir + nulls);
        }
    } else {
        size_t g = 0;
        for (size_t i = 0; i < plain.size(); ++i) orderTerms.push_back(fmt::format("k8_g{}", ++g));
        for (size_t e = 0; e < n; ++e) {
            orderTerms.push_back(fmt::format("k8_r{}", e + 1));
            for (size_t k = 0; k < elements[e].Exprs.size(); ++k)
                orderTerms.push_back(fmt::format("k8_g{}{}", ++g, oracle ? " NULLS LAST" : ""));
        }
    }

    std::string outer = "SELECT ";
    for (size_t i = 0; i < items.size(); ++i) {
        std::string name = items[i].Name.empty() ? RangeText(t, items[i].B, items[i].ExprE) : items[i].Name;
        outer += fmt::format("{}k8_c{} AS {}", i ? ", " : "", i + 1, QuotedName(name));
    }
    outer += " FROM (" + unionText + ")";
    if (!orderTerms.empty()) {
        outer += " ORDER BY ";
        for (size_t i = 0; i < orderTerms.size(); ++i) outer += (i ? ", " : "") + orderTerms[i];
    }
    Tokens repl = Tokenize(outer);
    t.erase(t.begin() + static_cast<ptrdiff_t>(s), t.begin() + static_cast<ptrdiff_t>(sc.end));
    t.insert(t.begin() + static_cast<ptrdiff_t>(s), repl.begin(), repl.end());
    return true;
}

void Rollups(Tokens& t, int sqlType, std::string_view sql) {
    bool any = false;
    for (const Token& tok : t)
        if (tok.IsWord("ROLLUP")) any = true;
    if (!any) return;
    // innermost first: a later SELECT is never outside an earlier one
    for (bool again = true; again;) {
        again = false;
        std::vector<size_t> selects = SelectPositions(t);
        for (size_t i = selects.size(); i-- > 0;)
            if (RollupAt(t, selects[i], sqlType, sql)) {
                again = true;
                break;
            }
    }
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].IsWord("ROLLUP") && (SigIsOp(t, NextSig(t, i), "(") || SigIsWord(t, PrevSig(t, i), "WITH")))
            RaiseUnsupported("GROUP BY 之外的 ROLLUP", sql);
}

// ---- + and - --------------------------------------------------------------------
//
// The engine adds texts as numbers (a name + '（旧）' gives 0) and dates as
// their year. Every "a + b" and "a - b" whose terms are not all number
// literals becomes a call that decides by the values: k8_add (Oracle: texts
// that read as numbers are numbers, a date and a number give a date, any other
// text fails), k8_plus (SQL Server: two texts are joined, otherwise as
// k8_add), k8_sub (numbers, date - n, date - date in days).

struct ArithUnit {
    enum Kind { Space, Operand, Glue, Plus, Minus, Concat, Boundary } K;
    Tokens Toks;
    bool NumberLiteral = false;
    bool WordLiteral = false;  // a text literal that reads as neither number nor date ('%', '、')
};

// A text literal no server reads as a number or a date: "a + '%'" can only
// be SQL Server's join of texts (Oracle would refuse the number).
bool IsWordLiteral(const Token& tok) {
    if (tok.Kind != TokKind::String || tok.Text.size() < 2 || tok.Text.front() != '\'') return false;
    const std::string inner = Trim(std::string_view(tok.Text).substr(1, tok.Text.size() - 2));
    if (inner.empty()) return false;
    int64_t i;
    double d;
    if (TryStrToInt64(inner, i) || TryStrToFloat(inner, d)) return false;
    const bool dateLike = inner.size() >= 8 && std::all_of(inner.begin(), inner.begin() + 4, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    }) && (inner[4] == '-' || inner[4] == '/');
    return !dateLike;
}

Tokens ArithRange(const Tokens& t, size_t b, size_t e, int sqlType);

void FlushChain(std::vector<ArithUnit>& chain, Tokens& out, int sqlType) {
    bool hasOp = false, allNumbers = true, hasConcat = false, joinsWords = false;
    for (const ArithUnit& u : chain) {
        if (u.K == ArithUnit::Plus || u.K == ArithUnit::Minus || u.K == ArithUnit::Concat) hasOp = true;
        if (u.K == ArithUnit::Concat) hasConcat = true;
        if (u.K == ArithUnit::Operand && !u.NumberLiteral) allNumbers = false;
        if (u.K == ArithUnit::Operand && u.WordLiteral) joinsWords = true;
    }
    if (!hasOp || (allNumbers && !hasConcat)) {
        for (ArithUnit& u : chain) out.insert(out.end(), u.Toks.begin(), u.Toks.end());
        chain.clear();
        return;
    }
    // terms between the binary operators; blanks at the chain's ends stay outside
    std::vector<Tokens> terms(1);
    std::vector<ArithUnit::Kind> ops;
    for (ArithUnit& u : chain) {
        if (u.K == ArithUnit::Plus || u.K == ArithUnit::Minus || u.K == ArithUnit::Concat) {
            ops.push_back(u.K);
            terms.emplace_back();
        } else {
            terms.back().insert(terms.back().end(), u.Toks.begin(), u.Toks.end());
        }
    }
    Tokens lead, trail;
    while (!terms.front().empty() && !terms.front().front().Significant()) {
        lead.push_back(terms.front().front());
        terms.front().erase(terms.front().begin());
    }
    while (!terms.back().empty() && !terms.back().back().Significant()) {
        trail.insert(trail.begin(), terms.back().back());
        terms.back().pop_back();
    }
    auto trim = [](Tokens& x) {
        while (!x.empty() && !x.front().Significant()) x.erase(x.begin());
        while (!x.empty() && !x.back().Significant()) x.pop_back();
    };
    Tokens acc = terms[0];
    trim(acc);
    // a SQL Server text run under Oracle: a chain adding a word literal joins texts
    const char* addName = sqlType == stSQLServer || joinsWords ? "k8_plus" : "k8_add";
    for (size_t k = 0; k < ops.size(); ++k) {
        Tokens next = terms[k + 1];
        trim(next);
        const char* name = ops[k] == ArithUnit::Plus ? addName : ops[k] == ArithUnit::Minus ? "k8_sub" : "k8_concat";
        Tokens w{Word(name), Op("(")};
        w.insert(w.end(), acc.begin(), acc.end());
        w.push_back(Op(","));
        w.push_back(Space());
        w.insert(w.end(), next.begin(), next.end());
        w.push_back(Op(")"));
        acc = std::move(w);
    }
    out.insert(out.end(), lead.begin(), lead.end());
    // "like(select ...)||'%'": the call must not run into the word before it
    if (lead.empty() && !out.empty() && out.back().Kind == TokKind::Word) out.push_back(Space());
    out.insert(out.end(), acc.begin(), acc.end());
    out.insert(out.end(), trail.begin(), trail.end());
    chain.clear();
}

Tokens ArithRange(const Tokens& t, size_t b, size_t e, int sqlType) {
    Tokens out;
    std::vector<ArithUnit> chain;
    bool expectOperand = true;
    bool lastWasWord = false;  // the last operand was a name (a "(" after it is a call)
    for (size_t i = b; i < e; ++i) {
        const Token& tok = t[i];
        ArithUnit u{ArithUnit::Boundary, {}, false};
        size_t next = i;
        if (!tok.Significant()) {
            u.K = ArithUnit::Space;
            u.Toks.push_back(tok);
        } else if (tok.IsOp("(")) {
            size_t c = MatchClose(t, i);
            if (c == npos || c >= e) c = e - 1;
            u.K = ArithUnit::Operand;
            u.Toks.push_back(tok);
            Tokens inner = ArithRange(t, i + 1, c, sqlType);
            u.Toks.insert(u.Toks.end(), inner.begin(), inner.end());
            if (c > i && t[c].IsOp(")")) u.Toks.push_back(t[c]);
            next = c;
        } else if (tok.IsWord("CASE")) {
            int nest = 0;
            size_t c = npos;
            int depth = 0;
            for (size_t j = i; j < e; ++j) {
                if (t[j].IsOp("(")) ++depth;
                else if (t[j].IsOp(")")) --depth;
                else if (depth == 0 && t[j].IsWord("CASE")) ++nest;
                else if (depth == 0 && t[j].IsWord("END") && --nest == 0) {
                    c = j;
                    break;
                }
            }
            if (c == npos) {
                u.K = ArithUnit::Boundary;
                u.Toks.push_back(tok);
            } else {
                u.K = ArithUnit::Operand;
                u.Toks.push_back(tok);
                Tokens inner = ArithRange(t, i + 1, c, sqlType);
                u.Toks.insert(u.Toks.end(), inner.begin(), inner.end());
                u.Toks.push_back(t[c]);
                next = c;
            }
        } else if (IsOneOf(tok, {"OVER", "FILTER"}) && !expectOperand) {
            // "count(*) over (...)": the window belongs to the call's operand
            u.K = ArithUnit::Glue;
            u.Toks.push_back(tok);
        } else if (tok.IsOp("+") || tok.IsOp("-")) {
            u.K = expectOperand ? ArithUnit::Glue : (tok.IsOp("+") ? ArithUnit::Plus : ArithUnit::Minus);
            u.Toks.push_back(tok);
        } else if (tok.IsOp("||") && sqlType == stOracle && !expectOperand) {
            // Oracle joins with the precedence of + and -, a null side as ''
            u.K = ArithUnit::Concat;
            u.Toks.push_back(tok);
        } else if (tok.IsOp(".") || tok.IsOp("*") || tok.IsOp("/") || tok.IsOp("%") || tok.IsOp("||")) {
            // "*" right after SELECT or "(" is a column list, not a product
            u.K = (tok.IsOp("*") && expectOperand) ? ArithUnit::Boundary : ArithUnit::Glue;
            u.Toks.push_back(tok);
        } else if (tok.Kind == TokKind::Number || tok.Kind == TokKind::String || tok.Kind == TokKind::Param ||
                   tok.Kind == TokKind::QuotedIdent || (tok.Kind == TokKind::Word && !IsKeyword(tok) &&
                                                        !IsOneOf(tok, {"ASC", "DESC", "NULLS", "OVER", "PARTITION",
                                                                       "INNER", "LEFT", "RIGHT", "OUTER", "CROSS",
                                                                       "FULL", "USING", "UPDATE", "DELETE", "INSERT",
                                                                       "TOP", "WITH", "OFFSET", "FILTER"}))) {
            u.K = ArithUnit::Operand;
            u.Toks.push_back(tok);
            u.NumberLiteral = tok.Kind == TokKind::Number;
            u.WordLiteral = IsWordLiteral(tok);
        } else {
            u.K = ArithUnit::Boundary;
            u.Toks.push_back(tok);
        }

        switch (u.K) {
            case ArithUnit::Space: chain.push_back(std::move(u)); break;
            case ArithUnit::Operand: {
                const bool call = lastWasWord && !u.Toks.empty() && u.Toks.front().IsOp("(");
                if (!expectOperand && !call) FlushChain(chain, out, sqlType);  // "expr alias": a new item
                if (call && !chain.empty()) {
                    // the call's name and its arguments are one operand (no number literal)
                    for (size_t k = chain.size(); k-- > 0;)
                        if (chain[k].K == ArithUnit::Operand) {
                            chain[k].NumberLiteral = false;
                            break;
                        }
                }
                lastWasWord = u.Toks.size() == 1 && (u.Toks[0].Kind == TokKind::Word || u.Toks[0].Kind == TokKind::QuotedIdent);
                chain.push_back(std::move(u));
                expectOperand = false;
                break;
            }
            case ArithUnit::Glue:
                chain.push_back(std::move(u));
                expectOperand = true;
                lastWasWord = false;
                break;
            case ArithUnit::Plus:
            case ArithUnit::Minus:
            case ArithUnit::Concat:
                chain.push_back(std::move(u));
                expectOperand = true;
                lastWasWord = false;
                break;
            case ArithUnit::Boundary:
                FlushChain(chain, out, sqlType);
                out.insert(out.end(), u.Toks.begin(), u.Toks.end());
                expectOperand = true;
                lastWasWord = false;
                break;
        }
        i = next;
    }
    FlushChain(chain, out, sqlType);
    return out;
}

void Arithmetic(Tokens& t, int sqlType) {
    size_t f = FirstSig(t);
    if (f >= t.size() || IsOneOf(t[f], {"CREATE", "ALTER", "DROP", "PRAGMA"})) return;
    bool any = false;
    for (const Token& tok : t)
        if (tok.IsOp("+") || tok.IsOp("-") || (sqlType == stOracle && tok.IsOp("||"))) any = true;
    if (!any) return;
    t = ArithRange(t, 0, t.size(), sqlType);
}

// ---- operands that need the server's meaning --------------------------------------

// Last token of the primary that starts at `first` (a literal, parameter,
// name, call with its window, parenthesised expression, CASE ... END, with
// its signs); npos when there is none.
size_t PrimaryEnd(const Tokens& t, size_t first) {
    if (first >= t.size()) return npos;
    const Token& tok = t[first];
    if (tok.IsOp("-") || tok.IsOp("+")) return PrimaryEnd(t, NextSig(t, first));
    if (tok.IsWord("CASE")) {
        int nest = 0, depth = 0;
        for (size_t j = first; j < t.size(); ++j) {
            if (t[j].IsOp("(")) ++depth;
            else if (t[j].IsOp(")")) --depth;
            else if (depth == 0 && t[j].IsWord("CASE")) ++nest;
            else if (depth == 0 && t[j].IsWord("END") && --nest == 0) return j;
        }
        return npos;
    }
    size_t end = OperandEnd(t, first);
    if (end == npos || tok.Kind != TokKind::Word) return end;
    // a call's window: "sum(x) over (...)" / "over w"
    size_t over = NextSig(t, end);
    if (end != first && SigIsWord(t, over, "OVER")) {
        size_t w = NextSig(t, over);
        if (SigIsOp(t, w, "(")) return MatchClose(t, w);
        if (w < t.size() && t[w].Kind == TokKind::Word) return w;
    }
    return end;
}

// Wraps [b, e] as name(...); answers the index of the closing ")".
size_t WrapCall(Tokens& t, size_t b, size_t e, std::string_view name, const Tokens& extra = {}) {
    Tokens tail{Op(")")};
    tail.insert(tail.begin(), extra.begin(), extra.end());
    t.insert(t.begin() + static_cast<ptrdiff_t>(e) + 1, tail.begin(), tail.end());
    t.insert(t.begin() + static_cast<ptrdiff_t>(b), {Word(std::string(name)), Op("(")});
    return e + 2 + tail.size();
}

bool IsStatementOf(const Tokens& t, std::initializer_list<std::string_view> words) {
    size_t f = FirstSig(t);
    return f < t.size() && IsOneOf(t[f], words);
}

// a / b: the divisor goes through k8_divisor (SQL Server: integers divide as
// integers) or k8_odivisor (Oracle: a true quotient); both fail on zero.
void Divisions(Tokens& t, int sqlType, std::string_view sql) {
    if (IsStatementOf(t, {"CREATE", "ALTER", "DROP", "PRAGMA"})) return;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsOp("/") && !t[i].IsOp("%")) continue;
        const bool modulo = t[i].IsOp("%");
        size_t b = NextSig(t, i);
        size_t e = PrimaryEnd(t, b);
        if (e == npos) RaiseUnsupported("除法 (除数须是一项：数、列、函数或括号中的式子)", sql);
        WrapCall(t, b, e, modulo ? "k8_moddivisor" : sqlType == stOracle ? "k8_odivisor" : "k8_divisor");
    }
}

bool IsComparison(const Token& tok) {
    return tok.IsOp("<") || tok.IsOp("<=") || tok.IsOp(">") || tok.IsOp(">=");
}

bool IsArithOp(const Token& tok) {
    return tok.IsOp("+") || tok.IsOp("-") || tok.IsOp("*") || tok.IsOp("/") || tok.IsOp("%") || tok.IsOp("||") ||
           tok.IsOp(".");
}

// The "=" of an UPDATE's SET list (assignments, not comparisons).
std::vector<bool> Assignments(const Tokens& t) {
    std::vector<bool> marks(t.size(), false);
    if (!IsStatementOf(t, {"UPDATE"})) return marks;
    bool inSet = false;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].IsOp("(")) ++depth;
        else if (t[i].IsOp(")")) --depth;
        if (depth != 0) continue;
        if (t[i].IsWord("SET")) inSet = true;
        else if (IsOneOf(t[i], {"WHERE", "FROM", "RETURNING"})) inSet = false;
        else if (inSet && t[i].IsOp("=")) marks[i] = true;
    }
    return marks;
}

// x [NOT] IN (n1, n2, ...) with number literals only: the engine would
// compare a text column's '0101' with the text of 101 (the list takes the
// column's affinity). It becomes [NOT] (x = n1 OR x = n2 ...), whose
// numbers then compare as numbers (below); a list of more than 64 items is
// left as it is.
void NumericInLists(Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("IN")) continue;
        const size_t open = NextSig(t, i);
        if (!SigIsOp(t, open, "(")) continue;
        const size_t close = MatchClose(t, open);
        if (close == npos) return;
        std::vector<Tokens> items;
        bool numbers = true;
        for (const Range& r : SplitCommas(t, open + 1, close)) {
            Tokens item;
            for (size_t k = r.first; k < r.second; ++k)
                if (t[k].Significant()) item.push_back(t[k]);
            const bool literal = (item.size() == 1 && item[0].Kind == TokKind::Number) ||
                                 (item.size() == 2 && item[0].IsOp("-") && item[1].Kind == TokKind::Number);
            if (!literal) numbers = false;
            items.push_back(std::move(item));
        }
        if (!numbers || items.empty() || items.size() > 64) continue;
        size_t lhsEnd = PrevSig(t, i);
        const bool negated = SigIsWord(t, lhsEnd, "NOT");
        if (negated) lhsEnd = PrevSig(t, lhsEnd);
        if (lhsEnd == npos) continue;
        const size_t lhsStart = OperandStart(t, lhsEnd);
        if (lhsStart == npos) continue;
        // an operand of a longer expression ("1 + z in (4)") is left as it is
        const size_t before = PrevSig(t, lhsStart);
        if (before != npos && (IsArithOp(t[before]) || IsComparison(t[before]) || t[before].IsOp("=") ||
                               t[before].IsOp("<>") || t[before].IsOp("!=") || t[before].IsOp("~")))
            continue;
        const Tokens lhs(t.begin() + static_cast<ptrdiff_t>(lhsStart), t.begin() + static_cast<ptrdiff_t>(lhsEnd) + 1);
        Tokens repl;
        if (negated) repl.insert(repl.end(), {Word("NOT"), Space()});
        repl.push_back(Op("("));
        for (size_t k = 0; k < items.size(); ++k) {
            if (k) repl.insert(repl.end(), {Space(), Word("OR"), Space()});
            repl.insert(repl.end(), lhs.begin(), lhs.end());
            repl.insert(repl.end(), {Space(), Op("="), Space()});
            repl.insert(repl.end(), items[k].begin(), items[k].end());
        }
        repl.push_back(Op(")"));
        t.erase(t.begin() + static_cast<ptrdiff_t>(lhsStart), t.begin() + static_cast<ptrdiff_t>(close) + 1);
        t.insert(t.begin() + static_cast<ptrdiff_t>(lhsStart), repl.begin(), repl.end());
        i = lhsStart + repl.size() - 1;
    }
}

// A number literal compared with a text (a text column holding '12' against
// 9, '0101' against 101, '12' against 12.0) is compared as a number by both
// servers; the engine would compare texts. Such a literal (of <, <=, >, >=,
// BETWEEN, =, <>, !=) becomes CAST(n AS NUMERIC), which makes
// the engine convert the other side.
void NumericComparisons(Tokens& t) {
    if (IsStatementOf(t, {"CREATE", "ALTER", "DROP", "PRAGMA"})) return;
    NumericInLists(t);
    const std::vector<bool> assignment = Assignments(t);
    std::vector<std::pair<size_t, size_t>> literals;
    auto literalAt = [&](size_t b) -> size_t {  // end of a (signed) number literal at b standing alone
        if (b >= t.size()) return npos;
        size_t n = t[b].IsOp("-") ? NextSig(t, b) : b;
        if (n >= t.size() || t[n].Kind != TokKind::Number) return npos;
        size_t after = NextSig(t, n);
        if (after < t.size() && IsArithOp(t[after])) return npos;
        return n;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsComparison(t[i]) ||
            ((t[i].IsOp("=") || t[i].IsOp("==") || t[i].IsOp("<>") || t[i].IsOp("!=")) && !assignment[i])) {
            size_t b = NextSig(t, i);
            if (size_t e = literalAt(b); e != npos) literals.push_back({b, e});
            size_t p = PrevSig(t, i);
            if (p != npos && t[p].Kind == TokKind::Number) {
                size_t q = PrevSig(t, p), start = p;
                if (SigIsOp(t, q, "-")) {
                    size_t r = PrevSig(t, q);
                    if (r == npos || t[r].IsOp("(") || t[r].IsOp(",") || IsKeyword(t[r])) start = q, q = r;
                }
                if (q == npos || t[q].IsOp("(") || t[q].IsOp(",") || IsKeyword(t[q])) literals.push_back({start, p});
            }
        } else if (t[i].IsWord("BETWEEN")) {
            size_t b = NextSig(t, i);
            size_t e = literalAt(b);
            if (e == npos) continue;
            size_t a = NextSig(t, e);
            if (!SigIsWord(t, a, "AND")) continue;
            literals.push_back({b, e});
            size_t b2 = NextSig(t, a);
            if (size_t e2 = literalAt(b2); e2 != npos) literals.push_back({b2, e2});
        }
    }
    std::sort(literals.begin(), literals.end());
    literals.erase(std::unique(literals.begin(), literals.end()), literals.end());
    for (size_t k = literals.size(); k-- > 0;) {
        auto [b, e] = literals[k];
        t.insert(t.begin() + static_cast<ptrdiff_t>(e) + 1, {Space(), Word("AS"), Space(), Word("NUMERIC"), Op(")")});
        t.insert(t.begin() + static_cast<ptrdiff_t>(b), {Word("CAST"), Op("(")});
    }
}

// Oracle's LIKE compares case-sensitively: x [NOT] LIKE p [ESCAPE e] ->
// x [NOT] GLOB k8_likeglob(p[, e]).
void OracleLike(Tokens& t, std::string_view sql) {
    constexpr std::string_view kPattern = "LIKE 的模式 (须是一项：文本、参数、列、函数或括号中的式子)";
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("LIKE")) continue;
        size_t b = NextSig(t, i);
        size_t e = PrimaryEnd(t, b);
        if (e == npos) RaiseUnsupported(kPattern, sql);
        size_t esc = NextSig(t, e);
        Tokens extra;
        if (SigIsWord(t, esc, "ESCAPE")) {
            size_t c = NextSig(t, esc);
            if (c >= t.size() || (t[c].Kind != TokKind::String && t[c].Kind != TokKind::Param))
                RaiseUnsupported("LIKE 的 ESCAPE (须是一个文本或参数)", sql);
            extra = {Op(","), Space(), t[c]};
            t.erase(t.begin() + static_cast<ptrdiff_t>(e) + 1, t.begin() + static_cast<ptrdiff_t>(c) + 1);
        } else if (esc < t.size() && IsArithOp(t[esc])) {
            RaiseUnsupported(kPattern, sql);
        }
        t[i].Text = "GLOB";
        if (b == i + 1) {  // "like'A%'": the call needs a space after GLOB
            t.insert(t.begin() + static_cast<ptrdiff_t>(b), Space());
            ++b;
            ++e;
        }
        i = WrapCall(t, b, e, "k8_likeglob", extra);
    }
}

// Dates are texts in the engine, written with or without their time
// ("2024-07-01", "2024-07-01 00:00:00"). A date-valued call compared with
// something compares under the date collation, as a date column does.
void DateComparisons(Tokens& t) {
    if (IsStatementOf(t, {"CREATE", "ALTER", "DROP", "PRAGMA"})) return;
    auto comparison = [&](size_t k) {
        return k < t.size() && k != npos &&
               (IsComparison(t[k]) || t[k].IsOp("=") || t[k].IsOp("==") || t[k].IsOp("<>") || t[k].IsOp("!=") ||
                IsOneOf(t[k], {"BETWEEN", "IN"}));
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsOneOf(t[i], {"K8_ADD", "K8_PLUS", "K8_SUB", "K8_DATEOP", "K8_DATECAST", "TO_DATE", "SYSDATE",
                            "GETDATE", "DATEADD", "NVL", "NVL2", "IFNULL", "COALESCE", "MAX", "MIN", "TRUNC",
                            "DECODE"}))
            continue;
        size_t open = NextSig(t, i);
        if (!SigIsOp(t, open, "(") || SigIsOp(t, PrevSig(t, i), ".")) continue;
        size_t close = MatchClose(t, open);
        if (close == npos) return;
        size_t next = NextSig(t, close);
        if (next < t.size() && IsOneOf(t[next], {"OVER", "FILTER", "COLLATE"})) continue;
        bool compared = comparison(next) || comparison(PrevSig(t, i)) ||
                        (SigIsWord(t, next, "NOT") && NextSig(t, next) < t.size() &&
                         IsOneOf(t[NextSig(t, next)], {"BETWEEN", "IN"}));
        if (!compared) continue;
        t.insert(t.begin() + static_cast<ptrdiff_t>(close) + 1, {Space(), Word("COLLATE"), Space(), Word("k8date")});
    }
}

// SQL type 2: max(d) / min(d) as a column of a select answers the date
// column's value, which the server compares as a date wherever the column
// is read (a derived table's "x.m >= '20240703'"). Such a column compares
// under the date collation, which leaves texts that are no dates as they are.
void SelectedDateAggregates(Tokens& t) {
    if (IsStatementOf(t, {"CREATE", "ALTER", "DROP", "PRAGMA"})) return;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsOneOf(t[i], {"MAX", "MIN"}) || SigIsOp(t, PrevSig(t, i), ".")) continue;
        const size_t open = NextSig(t, i);
        if (!SigIsOp(t, open, "(")) continue;
        const size_t close = MatchClose(t, open);
        if (close == npos) return;
        const size_t prev = PrevSig(t, i);
        if (prev == npos || !(IsOneOf(t[prev], {"SELECT", "DISTINCT", "ALL"}) || t[prev].IsOp(","))) continue;
        const size_t next = NextSig(t, close);
        const bool item = next >= t.size() || t[next].IsOp(",") || t[next].IsOp(")") || t[next].IsOp(";") ||
                          IsOneOf(t[next], {"FROM", "AS"}) ||
                          (t[next].Kind == TokKind::QuotedIdent ||
                           (t[next].Kind == TokKind::Word && !IsKeyword(t[next]) &&
                            !IsOneOf(t[next], {"OVER", "FILTER", "COLLATE", "WITHIN", "KEEP"})));
        if (!item) continue;
        t.insert(t.begin() + static_cast<ptrdiff_t>(close) + 1, {Space(), Word("COLLATE"), Space(), Word("k8date")});
    }
}

// ---- Oracle's place of nulls in a sort ------------------------------------------
//
// Oracle sorts nulls as the largest value: last when ascending, first when
// descending; the engine sorts them first. Every ORDER BY term of an Oracle
// text (of a query or of a window) without its own NULLS FIRST / LAST gets
// the server's.

void OracleNullOrder(Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("ORDER") || !SigIsWord(t, NextSig(t, i), "BY")) continue;
        size_t b = NextSig(t, i) + 1;
        // the terms end at the closing parenthesis of their scope or a clause word
        size_t e = b;
        for (int depth = 0; e < t.size(); ++e) {
            if (t[e].IsOp("(")) ++depth;
            else if (t[e].IsOp(")") && depth-- == 0) break;
            else if (depth == 0 && (t[e].IsOp(";") || IsOneOf(t[e], {"LIMIT", "OFFSET", "FETCH", "ROWS", "RANGE",
                                                                      "GROUPS", "UNION", "INTERSECT", "EXCEPT",
                                                                      "MINUS", "FOR"})))
                break;
        }
        std::vector<Range> terms = SplitCommas(t, b, e);
        for (size_t k = terms.size(); k-- > 0;) {
            size_t last = PrevSig(t, terms[k].second);
            if (last == npos || last < terms[k].first) continue;
            if (SigIsWord(t, last, "FIRST") || SigIsWord(t, last, "LAST")) continue;
            const bool desc = SigIsWord(t, last, "DESC");
            t.insert(t.begin() + static_cast<ptrdiff_t>(last) + 1,
                     {Space(), Word("NULLS"), Space(), Word(desc ? "FIRST" : "LAST")});
        }
    }
}

std::string Render(const Tokens& t) {
    size_t f = 0, l = t.size();
    while (f < l && t[f].Kind == TokKind::Space) ++f;
    while (l > f && t[l - 1].Kind == TokKind::Space) --l;
    std::string out;
    for (size_t i = f; i < l; ++i) out += t[i].Text;
    return out;
}

}  // namespace

std::optional<std::string> RolledBackBody(std::string_view sql) {
    Tokens t;
    try {
        t = Tokenize(sql);
    } catch (const ESqlError&) {
        return std::nullopt;  // rendering it gives the message
    }
    size_t f = FirstSig(t);
    if (f >= t.size() || !t[f].IsWord("BEGIN")) return std::nullopt;
    size_t g = NextSig(t, f);
    if (g >= t.size() || !IsOneOf(t[g], {"TRAN", "TRANSACTION"})) return std::nullopt;
    size_t l = LastSig(t);
    if (t[l].IsOp(";")) l = PrevSig(t, l);
    if (l != npos && l > g && IsOneOf(t[l], {"TRAN", "TRANSACTION"})) l = PrevSig(t, l);
    if (l == npos || l <= g || !t[l].IsWord("ROLLBACK")) return std::nullopt;
    std::string body;
    for (size_t i = g + 1; i < l; ++i) {
        // One transaction: no other transaction statement inside it.
        if (IsOneOf(t[i], {"BEGIN", "COMMIT", "ROLLBACK", "SAVE", "SAVEPOINT", "RELEASE"}))
            RaiseUnsupported("SQL 文本中的事务语句 (BEGIN TRANSACTION / COMMIT / ROLLBACK)", sql);
        body += t[i].Text;
    }
    return body;
}

std::string SqlForMessage(std::string_view sql) {
    constexpr size_t kMax = 4000;
    if (sql.size() <= kMax) return std::string(sql);
    return std::string(sql.substr(0, kMax)) + " …";
}

bool Token::IsWord(std::string_view upperWord) const {
    if (Kind != TokKind::Word || Text.size() != upperWord.size()) return false;
    for (size_t i = 0; i < Text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Text[i])) != upperWord[i]) return false;
    return true;
}

void RaiseUnsupported(std::string_view construct, std::string_view sql) {
    throw ESqlError(fmt::format("嵌入式数据库不能执行{}。\nSQL: {}", construct, SqlForMessage(sql)));
}

std::vector<Token> Tokenize(std::string_view s) {
    // The engine reads a text only up to a NUL: refuse it rather than run a cut statement.
    if (s.find('\0') != std::string_view::npos) RaiseMalformed("含有空字符 (NUL)", s);
    std::vector<Token> out;
    const size_t n = s.size();
    size_t i = 0;
    auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(s[k]) : 0; };
    auto push = [&](TokKind kind, size_t b) { out.push_back({kind, std::string(s.substr(b, i - b))}); };
    auto quoted = [&](char close, const char* what) {
        // From the opening character at i to its close; a doubled close stands for itself.
        for (++i;;) {
            size_t e = s.find(close, i);
            if (e == std::string_view::npos) RaiseMalformed(fmt::format("{}没有结束", what), s);
            if (e + 1 < n && s[e + 1] == close) {
                i = e + 2;
                continue;
            }
            i = e + 1;
            return;
        }
    };
    while (i < n) {
        const size_t b = i;
        const unsigned char c = at(i);
        if (std::isspace(c)) {
            while (i < n && std::isspace(at(i))) ++i;
            push(TokKind::Space, b);
        } else if (c == '-' && at(i + 1) == '-') {
            while (i < n && s[i] != '\n') ++i;
            push(TokKind::Comment, b);
        } else if (c == '/' && at(i + 1) == '*') {
            size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos) RaiseMalformed("注释 /* 没有结束", s);
            i = e + 2;
            push(TokKind::Comment, b);
        } else if (c == '\'') {
            quoted('\'', "字符串");
            push(TokKind::String, b);
        } else if (c == '"' || c == '`') {
            quoted(static_cast<char>(c), "带引号的名称");
            push(TokKind::QuotedIdent, b);
        } else if (c == '[') {
            quoted(']', "方括号中的名称");
            push(TokKind::QuotedIdent, b);
        } else if (std::isdigit(c) || (c == '.' && std::isdigit(at(i + 1)))) {
            // 0x1F, and "0x" alone (SQL Server's empty binary value).
            if (c == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') &&
                (std::isxdigit(at(i + 2)) || !(std::isalnum(at(i + 2)) || at(i + 2) == '_'))) {
                i += 2;
                while (std::isxdigit(at(i))) ++i;
            } else {
                while (std::isdigit(at(i))) ++i;
                if (at(i) == '.') {
                    ++i;
                    while (std::isdigit(at(i))) ++i;
                }
                if (at(i) == 'e' || at(i) == 'E') {
                    size_t j = i + 1;
                    if (at(j) == '+' || at(j) == '-') ++j;
                    if (std::isdigit(at(j))) {
                        i = j;
                        while (std::isdigit(at(i))) ++i;
                    }
                }
            }
            push(TokKind::Number, b);
        } else if (IsIdentStart(c) ||
                   ((c == '#' || c == '@') && (IsIdentStart(at(i + 1)) || at(i + 1) == '@' || at(i + 1) == '#'))) {
            ++i;
            while (i < n && (IsIdentChar(at(i)) || ((s[b] == '@' || s[b] == '#') && (at(i) == '@' || at(i) == '#'))))
                ++i;
            push(TokKind::Word, b);
        } else if (c == '?') {
            ++i;
            while (std::isdigit(at(i))) ++i;
            push(TokKind::Param, b);
        } else if (c == ':' && IsIdentStart(at(i + 1))) {
            ++i;
            while (i < n && IsIdentChar(at(i))) ++i;
            push(TokKind::Param, b);
        } else {
            static constexpr std::string_view kTwo[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>", ":=", "*=", "=*"};
            i += 1;
            for (auto op : kTwo)
                if (s.substr(b, 2) == op) {
                    i = b + 2;
                    break;
                }
            push(TokKind::Op, b);
        }
    }
    return out;
}

}  // namespace platform::sqlimpl

namespace platform {

std::vector<std::string> SqlToSQLite(std::string_view sql, int sqlType) {
    using namespace sqlimpl;
    if (sqlType != stOracle && sqlType != stSQLServer) RaiseUnknownSqlType(sqlType);
    Tokens t = Tokenize(sql);
    StripBlock(t, sql);
    std::vector<std::string> out;
    for (Tokens& st : SplitStatements(t, sql)) {
        CheckSupported(st, sql);
        DropDbo(st);
        OldOuterJoins(st, sql);
        SimpleCalls(st);
        Casts(st, sqlType);
        DialectCalls(st, sqlType);
        HexLiterals(st);
        std::vector<std::string> triggers = CreateTableColumns(st);
        if (triggers.empty()) triggers = AlterTableAdd(st);
        SelectAliases(st);
        AliasAs(st);
        UpdateStatement(st, sql);
        Rollups(st, sqlType, sql);
        ApplyLimits(st, sql);
        DateArithmetic(st, sql);
        Divisions(st, sqlType, sql);
        Arithmetic(st, sqlType);
        NumericComparisons(st);
        if (sqlType == stOracle) OracleLike(st, sql);
        DateComparisons(st);
        if (sqlType == stSQLServer) SelectedDateAggregates(st);
        if (sqlType == stOracle) OracleNullOrder(st);
        out.push_back(Render(st));
        out.insert(out.end(), triggers.begin(), triggers.end());
    }
    return out;
}

}  // namespace platform

namespace platform {

std::vector<std::string> DateColumnTriggersSql(std::string_view table, std::string_view column, bool temp,
                                               bool keepNumbers) {
    using namespace sqlimpl;
    const auto bare = [](std::string_view name) {
        std::string out;
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            for (size_t i = 1; i + 1 < name.size(); ++i) {
                out += name[i];
                if (name[i] == '"') ++i;  // "" inside a quoted name
            }
            return out;
        }
        return std::string(name);
    };
    const std::string label = QuotedStrOf(bare(table) + "." + bare(column));
    const std::string stored =
        fmt::format("{}(NEW.{}, {})", keepNumbers ? "k8_datekept" : "k8_datestored", column, label);
    std::vector<std::string> triggers;
    for (const bool insert : {true, false}) {
        const std::string trigger = QuotedName(fmt::format("k8date_{}_{}_{}", bare(table), bare(column), insert ? "i" : "u"));
        triggers.push_back(fmt::format(
            "CREATE {}TRIGGER IF NOT EXISTS {} AFTER {} ON {} WHEN NEW.{} COLLATE BINARY IS NOT {} BEGIN UPDATE {} SET {} = {} "
            "WHERE rowid = NEW.rowid; END",
            temp ? "TEMP " : "", trigger, insert ? "INSERT" : fmt::format("UPDATE OF {}", column), table, column, stored,
            table, column, stored));
    }
    return triggers;
}

}  // namespace platform

namespace platform::sqlimpl {
namespace {

// ---- the same texts for a database server (PostgreSQL) ----------------------------------
//
// The server runs most of both dialects itself; what it writes otherwise is
// rewritten here, and the calls it lacks are SQL functions installed in the
// database (pgengine.cpp).

// A date format of convert(varchar, d, style) as the server's to_char format.
std::string PgStyleFormat(int style) {
    switch (style) {
        case 23: return "YYYY-MM-DD";
        case 120: case 20: return "YYYY-MM-DD HH24:MI:SS";
        case 121: case 21: return "YYYY-MM-DD HH24:MI:SS.MS";
        case 112: return "YYYYMMDD";
        case 102: return "YYYY.MM.DD";
        case 111: return "YYYY/MM/DD";
        case 108: case 8: return "HH24:MI:SS";
        case 101: return "MM/DD/YYYY";
        case 103: return "DD/MM/YYYY";
        default: return "";
    }
}

// The server's type of a SQL Server / Oracle type word in a cast.
// SQL Server's date holds no time; a decimal without its precision is
// decimal(18,0) there and number(38,0) in Oracle.
std::string PgCastType(std::string type, int sqlType) {
    const std::string upper = UpperCase(type);
    const std::string head = upper.substr(0, upper.find('('));
    const std::string args = upper.find('(') == std::string::npos ? "" : upper.substr(upper.find('('));
    if (head == "DATE" && sqlType == stSQLServer) return "date";
    if (head == "DATETIME" || head == "SMALLDATETIME" || head == "DATE") return "timestamp(0)";
    if ((head == "DECIMAL" || head == "NUMERIC") && args.empty()) return sqlType == stSQLServer ? "numeric(18,0)" : "numeric(38,0)";
    if (head == "INT" || head == "INTEGER" || head == "TINYINT") return "integer";
    if (head == "SMALLINT") return "smallint";
    if (head == "BIGINT") return "bigint";
    if (head == "MONEY") return "numeric(19,4)";
    if (head == "NUMBER" || head == "DECIMAL" || head == "NUMERIC") return "numeric" + args;
    if (head == "FLOAT" || head == "REAL") return "double precision";
    if (head == "VARCHAR" || head == "NVARCHAR" || head == "VARCHAR2" || head == "CHAR" || head == "NCHAR")
        return args.empty() || args == "(MAX)" ? "text" : "varchar" + args;
    return type;
}

// The arguments of a call whose "(" is at open: ranges between the commas at
// its own level.
std::vector<Range> PgCallArgs(const Tokens& t, size_t open, size_t close) { return SplitCommas(t, open + 1, close); }

// The significant tokens of a range run together ("decimal(18,2)").
std::string PgCompact(const Tokens& t, size_t b, size_t e) {
    std::string out;
    for (size_t i = b; i < e; ++i)
        if (t[i].Significant()) out += t[i].Text;
    return out;
}

void PgReplace(Tokens& t, size_t from, size_t toInclusive, const std::string& text) {
    Tokens repl = Tokenize(text);
    t.erase(t.begin() + static_cast<ptrdiff_t>(from), t.begin() + static_cast<ptrdiff_t>(toInclusive) + 1);
    t.insert(t.begin() + static_cast<ptrdiff_t>(from), repl.begin(), repl.end());
}

// nvl(column, 0): both servers answer in the column's type, so a text
// column gives the text '0' when empty; the server finds no common type of
// a text and a number. A whole-number literal after a column is written as
// a literal of no type, which the server reads in the column's type.
void PgNvlWholeNumberAfterColumn(Tokens& t, const std::vector<Range>& args) {
    if (args.size() != 2) return;
    std::vector<size_t> col, num;
    for (size_t k = args[0].first; k < args[0].second; ++k)
        if (t[k].Significant()) col.push_back(k);
    for (size_t k = args[1].first; k < args[1].second; ++k)
        if (t[k].Significant()) num.push_back(k);
    if (col.empty() || col.size() % 2 == 0 || num.empty() || num.size() > 2) return;
    for (size_t c = 0; c < col.size(); ++c) {
        const Token& tok = t[col[c]];
        const bool name = (tok.Kind == TokKind::Word && !IsKeyword(tok) && !tok.IsWord("NULL")) ||
                          tok.Kind == TokKind::QuotedIdent;
        if (c % 2 == 0 ? !name : !tok.IsOp(".")) return;
    }
    const Token& n = t[num.back()];
    if (n.Kind != TokKind::Number || n.Text.find_first_not_of("0123456789") != std::string::npos) return;
    if (num.size() == 2 && !t[num[0]].IsOp("-") && !t[num[0]].IsOp("+")) return;
    const std::string literal = "'" + (num.size() == 2 ? t[num[0]].Text : std::string()) + n.Text + "'";
    const size_t first = num.front(), last = num.back();
    t.erase(t.begin() + static_cast<ptrdiff_t>(first), t.begin() + static_cast<ptrdiff_t>(last) + 1);
    t.insert(t.begin() + static_cast<ptrdiff_t>(first), Token{TokKind::String, literal});
}

// Whether a range is the literal '' alone.
bool PgEmptyText(const Tokens& t, const Range& r) { return RangeText(t, r.first, r.second) == "''"; }

// The calls of both dialects the server writes otherwise.
void PgCalls(Tokens& t, int sqlType) {
    static const std::initializer_list<std::string_view> kDateParts = {
        "YEAR", "YY", "YYYY", "QUARTER", "QQ", "Q", "MONTH", "MM", "M", "DAYOFYEAR", "DY", "Y", "DAY", "DD", "D",
        "WEEK", "WK", "WW", "HOUR", "HH", "MINUTE", "MI", "N", "SECOND", "SS", "S", "WEEKDAY", "DW",
        "MILLISECOND", "MS"};
    // Innermost calls first: a call's arguments are rewritten before it.
    for (size_t i = t.size(); i-- > 0;) {
        Token& tok = t[i];
        if (tok.Kind != TokKind::Word || SigIsOp(t, PrevSig(t, i), ".")) continue;
        const size_t open = NextSig(t, i);
        if (tok.IsWord("SYSDATE") && !SigIsOp(t, open, "(")) {
            PgReplace(t, i, i, "CAST(LOCALTIMESTAMP(0) AS timestamp(0))");
            continue;
        }
        if (tok.IsWord("SYSDATE") && SigIsOp(t, NextSig(t, open), ")")) {
            PgReplace(t, i, NextSig(t, open), "CAST(LOCALTIMESTAMP(0) AS timestamp(0))");
            continue;
        }
        if (!SigIsOp(t, open, "(")) continue;
        const size_t close = MatchClose(t, open);
        if (close == npos) continue;
        const std::vector<Range> args = PgCallArgs(t, open, close);
        const auto arg = [&](size_t k) { return RangeText(t, args[k].first, args[k].second); };
        if (tok.IsWord("ISNULL") && args.size() == 2) {
            PgNvlWholeNumberAfterColumn(t, args);
            t[i].Text = "coalesce";
        } else if (tok.IsWord("IFNULL")) {
            PgNvlWholeNumberAfterColumn(t, args);
            t[i].Text = "coalesce";
        } else if (tok.IsWord("NVL") && sqlType == stOracle && args.size() == 2 && PgEmptyText(t, args[1])) {
            // nvl(x, ''): '' for a null text, as the embedded engine answers.
            PgReplace(t, i, close, "k8_nvle(" + arg(0) + ")");
        } else if (tok.IsWord("NVL") && sqlType == stOracle && args.size() == 2 && PgEmptyText(t, args[0])) {
            // nvl('', x): '' is null, and the answer takes the type of the
            // first value, a text.
            PgReplace(t, i, close, "CAST((" + arg(1) + ") AS text)");
        } else if (tok.IsWord("NVL")) {
            PgNvlWholeNumberAfterColumn(t, args);
            t[i].Text = sqlType == stOracle ? "k8_nvl" : "coalesce";
        } else if (tok.IsWord("NVL2")) {
            tok.Text = "k8_nvl2";
        } else if (sqlType == stOracle && tok.IsWord("REPLACE") && (args.size() == 2 || args.size() == 3)) {
            // Oracle: a missing (or '') replacement removes what is found.
            tok.Text = "k8_oreplace";
        } else if (tok.IsWord("DECODE") && args.size() >= 3) {
            // decode(x, s1, r1, ..., [default]): null matches null.
            std::string text = "(CASE";
            const std::string x = arg(0);
            size_t k = 1;
            for (; k + 1 < args.size(); k += 2)
                text += fmt::format(" WHEN ({}) IS NOT DISTINCT FROM ({}) THEN {}", x, arg(k), arg(k + 1));
            if (k < args.size()) text += " ELSE " + arg(k);
            text += " END)";
            PgReplace(t, i, close, text);
        } else if (tok.IsWord("TO_DATE") && args.size() == 2) {
            PgReplace(t, i, close, fmt::format("CAST(to_timestamp({}, {}) AS timestamp(0))", arg(0), arg(1)));
        } else if (tok.IsWord("TO_DATE") && args.size() == 1) {
            PgReplace(t, i, close, fmt::format("CAST({} AS timestamp(0))", arg(0)));
        } else if (tok.IsWord("CONVERT") && args.size() >= 2) {
            const std::string type = PgCompact(t, args[0].first, args[0].second);
            int style = 0;
            if (args.size() == 3) style = std::atoi(arg(2).c_str());
            const std::string format = PgStyleFormat(style);
            const std::string pgType = PgCastType(type, sqlType);
            if (!format.empty() && (pgType == "text" || pgType.starts_with("varchar")))
                PgReplace(t, i, close, fmt::format("CAST(to_char(CAST({} AS timestamp), '{}') AS {})", arg(1), format, pgType));
            else
                PgReplace(t, i, close, fmt::format("CAST({} AS {})", arg(1), pgType));
        } else if ((tok.IsWord("DATEDIFF") || tok.IsWord("DATEPART") || tok.IsWord("DATEADD")) && !args.empty()) {
            const size_t a = NextSig(t, open);
            if (a < t.size() && (t[a].Kind == TokKind::Word || t[a].Kind == TokKind::QuotedIdent)) {
                std::string part = UpperCase(Unquoted(t[a]));
                Token probe = Word(part);
                if (IsOneOf(probe, kDateParts)) t[a] = {TokKind::String, "'" + part + "'"};
            }
        } else if (tok.IsWord("CAST")) {
            // cast(x AS type): the server's name of the type.
            size_t as = npos;
            for (size_t k = open + 1, depth = 0; k < close; ++k) {
                if (t[k].IsOp("(")) ++depth;
                else if (t[k].IsOp(")")) --depth;
                else if (depth == 0 && t[k].IsWord("AS")) as = k;
            }
            if (as == npos) continue;
            const size_t type = NextSig(t, as);
            if (type >= close) continue;
            const std::string pgType = PgCastType(PgCompact(t, type, close), sqlType);
            t.erase(t.begin() + static_cast<ptrdiff_t>(type), t.begin() + static_cast<ptrdiff_t>(close));
            t.insert(t.begin() + static_cast<ptrdiff_t>(type), Word(pgType));
            // A blank text as a number: null under Oracle; 0 for SQL
            // Server's whole-number types. Into a whole number Oracle
            // rounds a fraction, SQL Server cuts a number's and refuses a
            // text's (k8_wholecast).
            const bool whole = pgType == "integer" || pgType == "smallint" || pgType == "bigint";
            const bool number = whole || pgType.starts_with("numeric") || pgType == "double precision";
            if (number && (sqlType == stOracle || whole)) {
                const size_t from = NextSig(t, open);
                if (from < as) {
                    size_t last = PrevSig(t, as);
                    if (whole) {
                        t.insert(t.begin() + static_cast<ptrdiff_t>(last) + 1,
                                 {Op(","), Space(), Word(sqlType == stOracle ? "true" : "false"), Op(")")});
                        t.insert(t.begin() + static_cast<ptrdiff_t>(from), {Word("k8_wholecast"), Op("(")});
                    } else {
                        t.insert(t.begin() + static_cast<ptrdiff_t>(last) + 1, Op(")"));
                        t.insert(t.begin() + static_cast<ptrdiff_t>(from), {Word("k8_oblank"), Op("(")});
                    }
                }
            }
        } else if (tok.IsWord("SUBSTR") && args.size() >= 2) {
            // Oracle: position 0 is 1.
            const std::string from = arg(1);
            PgReplace(t, i, close,
                      fmt::format("substr({}, CASE WHEN ({}) = 0 THEN 1 ELSE ({}) END{})", arg(0), from, from,
                                  args.size() > 2 ? ", " + arg(2) : std::string()));
        } else if (sqlType == stSQLServer && tok.IsWord("AVG")) {
            tok.Text = "k8_msavg";
        } else if (sqlType == stSQLServer && tok.IsWord("ROUND") && (args.size() == 2 || args.size() == 3)) {
            // SQL Server: a whole number rounds within its type, and a third
            // argument other than 0 cuts instead.
            tok.Text = "k8_msround";
        } else if (tok.IsWord("LEN")) {
            tok.Text = "len";
        }
    }
}

// SQL Server's temporary tables: #t is a temporary table of the session.
void PgTempTables(Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].Kind != TokKind::Word || t[i].Text.size() < 2 || t[i].Text[0] != '#') continue;
        const size_t prev = PrevSig(t, i);
        const size_t before = prev == npos ? npos : PrevSig(t, prev);
        t[i].Text = "k8tmp_" + t[i].Text.substr(t[i].Text[1] == '#' ? 2 : 1);
        if (prev != npos && t[prev].IsWord("TABLE") && before != npos && t[before].IsWord("CREATE"))
            t.insert(t.begin() + static_cast<ptrdiff_t>(prev), {Word("TEMP"), Space()});
    }
}

// A bare sysdate is written as a call, so that date arithmetic finds it.
void PgSysdateCalls(Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].IsWord("SYSDATE") && !SigIsOp(t, NextSig(t, i), "(") && !SigIsOp(t, PrevSig(t, i), "."))
            t.insert(t.begin() + static_cast<ptrdiff_t>(i) + 1, {Op("("), Op(")")});
}

// SQL Server sorts nulls first (and last when descending); the server
// the other way round: each ORDER BY key says where its nulls go.
void PgNullsOrder(Tokens& t, int sqlType) {
    if (sqlType != stSQLServer) return;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("ORDER") || !SigIsWord(t, NextSig(t, i), "BY")) continue;
        size_t k = NextSig(t, NextSig(t, i));
        int depth = 0;
        bool desc = false, given = false;
        size_t lastSig = npos;
        const auto close = [&](size_t at) {
            if (lastSig == npos || given) return size_t(0);
            const std::string words = desc ? " NULLS LAST" : " NULLS FIRST";
            Tokens add = Tokenize(words);
            t.insert(t.begin() + static_cast<ptrdiff_t>(lastSig) + 1, add.begin(), add.end());
            (void)at;
            return add.size();
        };
        for (; k < t.size(); ++k) {
            const Token& tok = t[k];
            if (!tok.Significant()) continue;
            if (tok.IsOp("(")) ++depth;
            else if (tok.IsOp(")")) {
                if (depth == 0) break;
                --depth;
            }
            if (depth == 0) {
                if (tok.IsOp(",")) {
                    k += close(k);
                    desc = given = false;
                    lastSig = npos;
                    continue;
                }
                if (tok.IsOp(";") || tok.IsWord("LIMIT") || tok.IsWord("OFFSET") || tok.IsWord("FETCH") ||
                    tok.IsWord("FOR") || tok.IsWord("UNION") || tok.IsWord("EXCEPT") || tok.IsWord("INTERSECT") ||
                    tok.IsWord("ROWS") || tok.IsWord("RANGE") || tok.IsWord("GROUPS"))
                    break;
                if (tok.IsWord("DESC")) desc = true;
                if (tok.IsWord("NULLS")) given = true;
            }
            lastSig = k;
        }
        close(k);
    }
}

// SQL type 1 holds no empty text ('' is null), so "x = ''" asks whether x
// is empty: k8_oempty(x), true for null and for an empty text; "x <> ''"
// asks the opposite. The assignments of an UPDATE's SET are left alone.
bool PgEqualityOp(const Tokens& t, size_t i) {
    return i < t.size() && (t[i].IsOp("=") || t[i].IsOp("<>") || t[i].IsOp("!="));
}
bool PgBindsTighter(const Tokens& t, size_t i) {
    return i < t.size() && (t[i].IsOp("+") || t[i].IsOp("-") || t[i].IsOp("*") || t[i].IsOp("/") ||
                            t[i].IsOp("%") || t[i].IsOp("||") || t[i].IsOp("."));
}
void PgEmptyComparisons(Tokens& t, int sqlType) {
    if (sqlType != stOracle) return;
    const bool update = IsStatementOf(t, {"UPDATE"});
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].Kind != TokKind::String || t[i].Text != "''") continue;
        // Inside an UPDATE's SET list at its own level, "c = ''" after SET
        // or a comma is an assignment.
        bool inSet = false;
        if (update) {
            int depth = 0;
            for (size_t k = 0; k < i; ++k) {
                if (t[k].IsOp("(")) ++depth;
                else if (t[k].IsOp(")")) --depth;
                else if (t[k].IsWord("SET")) inSet = true;
                else if (t[k].IsWord("WHERE") || t[k].IsWord("FROM")) inSet = false;
            }
            inSet = inSet && depth == 0;
        }
        size_t from = npos, to = npos, opAt = npos;
        const size_t p = PrevSig(t, i);
        if (PgEqualityOp(t, p)) {
            const size_t a = PrevSig(t, p);
            const size_t s = a == npos ? npos : OperandStart(t, a);
            const bool assignment =
                s != npos && (SigIsWord(t, PrevSig(t, s), "SET") || (inSet && SigIsOp(t, PrevSig(t, s), ",")));
            if (s != npos && !assignment && !PgBindsTighter(t, PrevSig(t, s)) && !PgBindsTighter(t, NextSig(t, i))) {
                from = s;
                to = i;
                opAt = p;
            }
        }
        if (from == npos) {
            const size_t n = NextSig(t, i);
            if (PgEqualityOp(t, n)) {
                const size_t b = NextSig(t, n);
                const size_t e = OperandEnd(t, b);
                if (e != npos && !PgBindsTighter(t, NextSig(t, e)) && !PgBindsTighter(t, p)) {
                    from = i;
                    to = e;
                    opAt = n;
                }
            }
        }
        if (from == npos) continue;
        const bool negate = !t[opAt].IsOp("=");
        std::string operand;
        if (from == i) {
            for (size_t k = NextSig(t, opAt); k <= to; ++k) operand += t[k].Text;
        } else {
            for (size_t k = from; k < opAt; ++k) operand += t[k].Text;
        }
        PgReplace(t, from, to, std::string(negate ? "NOT " : "") + "k8_oempty(" + operand + ")");
        i = from;
    }
}

void PgLiterals(Tokens& t, int sqlType) {
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        if (tok.Kind == TokKind::Number && tok.Text.size() >= 2 && tok.Text[0] == '0' &&
            (tok.Text[1] == 'x' || tok.Text[1] == 'X')) {
            PgReplace(t, i, i, "CAST('\\x" + UpperCase(tok.Text.substr(2)) + "' AS bytea)");
        } else if (sqlType == stOracle && tok.Kind == TokKind::String && tok.Text == "''") {
            tok = Word("NULL");  // Oracle keeps no empty text: '' is null
        } else if (sqlType == stOracle && tok.IsOp("||")) {
            tok.Text = " ||| ";  // Oracle's join: a null side is an empty text
        } else if (sqlType == stSQLServer && tok.IsWord("LIKE")) {
            tok.Text = "ILIKE";  // the server's default collation ignores case
        }
    }
}

// Oracle's quotient of two integers is exact: the divisor becomes a number.
void PgDivisions(Tokens& t, int sqlType, std::string_view sql) {
    if (sqlType != stOracle || IsStatementOf(t, {"CREATE", "ALTER", "DROP"})) return;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsOp("/")) continue;
        size_t b = NextSig(t, i);
        size_t e = PrimaryEnd(t, b);
        if (e == npos) RaiseUnsupported("除法 (除数须是一项：数、列、函数或括号中的式子)", sql);
        WrapCall(t, b, e, "k8_odivisor");
    }
}

}  // namespace
}  // namespace platform::sqlimpl

namespace platform {

std::vector<std::string> SqlToPostgreSQL(std::string_view sql, int sqlType) {
    using namespace sqlimpl;
    if (sqlType != stOracle && sqlType != stSQLServer) RaiseUnknownSqlType(sqlType);
    Tokens t = Tokenize(sql);
    StripBlock(t, sql);
    std::vector<std::string> out;
    for (Tokens& st : SplitStatements(t, sql)) {
        CheckSupported(st, sql, true);
        DropDbo(st);
        PgTempTables(st);
        OldOuterJoins(st, sql);
        PgSysdateCalls(st);
        DateArithmetic(st, sql);
        PgCalls(st, sqlType);
        PgEmptyComparisons(st, sqlType);
        PgLiterals(st, sqlType);
        SelectAliases(st);
        AliasAs(st);
        UpdateStatement(st, sql);
        ApplyLimits(st, sql);
        PgNullsOrder(st, sqlType);
        PgDivisions(st, sqlType, sql);
        std::string text = Render(st);
        if (IsStatementOf(st, {"CREATE", "ALTER"})) {
            std::vector<std::string> made = PgScriptStatements(text);
            out.insert(out.end(), made.begin(), made.end());
        } else {
            out.push_back(std::move(text));
        }
    }
    return out;
}

}  // namespace platform

namespace platform {

std::vector<std::string> SqlForDatabase(const TSqlDatabase& db, std::string_view sql, int sqlType) {
    return db.IsServer() ? SqlToPostgreSQL(sql, sqlType) : SqlToSQLite(sql, sqlType);
}

}  // namespace platform
