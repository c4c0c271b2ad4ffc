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
void CheckSupported(const Tokens& t, std::string_view sql) {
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
        if (tok.IsOp("*=") || tok.IsOp("=*")) RaiseUnsupported("旧式外连接 (*= / =*)", sql);
        if (tok.IsOp(":=")) RaiseUnsupported("PL/SQL 赋值 (:=)", sql);
        if (tok.Kind != TokKind::Word) continue;
        if (tok.Text[0] == '#') RaiseUnsupported(fmt::format("临时表 ({})", tok.Text), sql);
        if (tok.Text[0] == '@') RaiseUnsupported(fmt::format("T-SQL 变量 ({})", tok.Text), sql);
        size_t n = NextSig(t, i);
        if (tok.IsWord("CONNECT") && SigIsWord(t, n, "BY")) RaiseUnsupported("层次查询 (CONNECT BY)", sql);
        if ((tok.IsWord("ROLLUP") || tok.IsWord("CUBE")) && SigIsOp(t, n, "("))
            RaiseUnsupported("分组汇总 (ROLLUP / CUBE)", sql);
        if (tok.IsWord("WITH") && n < t.size() && IsOneOf(t[n], {"ROLLUP", "CUBE"}))
            RaiseUnsupported("分组汇总 (ROLLUP / CUBE)", sql);
        if (tok.IsWord("GROUPING") && SigIsWord(t, n, "SETS")) RaiseUnsupported("分组汇总 (GROUPING SETS)", sql);
        if (tok.IsWord("BEGIN")) RaiseUnsupported("嵌套的块 (BEGIN … END)", sql);
        if (isSelect && depth == 0 && tok.IsWord("INTO")) RaiseUnsupported("SELECT … INTO", sql);
    }
}

// ---- simple rewrites --------------------------------------------------------

std::string Unquoted(const Token& tok) {
    if (tok.Kind == TokKind::QuotedIdent && tok.Text.size() >= 2) return tok.Text.substr(1, tok.Text.size() - 2);
    return tok.Text;
}

void DropDbo(Tokens& t) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        bool dbo = (t[i].Kind == TokKind::Word || t[i].Kind == TokKind::QuotedIdent) && UpperCase(Unquoted(t[i])) == "DBO";
        if (dbo && t[i + 1].IsOp(".") && !SigIsOp(t, PrevSig(t, i), ".")) {
            t.erase(t.begin() + static_cast<ptrdiff_t>(i), t.begin() + static_cast<ptrdiff_t>(i) + 2);
            --i;
        }
    }
}

void SimpleCalls(Tokens& t) {
    static const std::initializer_list<std::string_view> kDateParts = {
        "YEAR", "YY", "YYYY", "QUARTER", "QQ", "Q", "MONTH", "MM", "M", "DAYOFYEAR", "DY", "Y", "DAY", "DD", "D",
        "WEEK", "WK", "WW", "HOUR", "HH", "MINUTE", "MI", "N", "SECOND", "SS", "S"};
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        if (tok.Kind != TokKind::Word) continue;
        size_t n = NextSig(t, i);
        bool qualified = SigIsOp(t, PrevSig(t, i), ".");
        if (tok.IsWord("ISNULL") && SigIsOp(t, n, "(")) {
            tok.Text = "ifnull";
        } else if (tok.IsWord("SYSDATE") && !SigIsOp(t, n, "(") && !qualified) {
            t.insert(t.begin() + static_cast<ptrdiff_t>(i) + 1, {Op("("), Op(")")});
        } else if (tok.IsWord("DATEDIFF") && SigIsOp(t, n, "(")) {
            size_t a = NextSig(t, n);
            if (a < t.size() && (t[a].Kind == TokKind::Word || t[a].Kind == TokKind::QuotedIdent)) {
                std::string part = UpperCase(Unquoted(t[a]));
                Token probe = Word(part);
                if (IsOneOf(probe, kDateParts)) t[a] = {TokKind::String, "'" + part + "'"};
            }
        }
    }
}

void HexLiterals(Tokens& t) {
    for (Token& tok : t) {
        if (tok.Kind != TokKind::Number || tok.Text.size() < 3 || tok.Text[0] != '0' ||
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

void ApplyLimitsAt(Tokens& t, size_t s, std::string_view sql) {
    std::optional<int64_t> limit;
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

    // ROWNUM elsewhere in this SELECT numbers the rows.
    sc = ScopeOf(t, s);
    for (size_t i = sc.end; i-- > s + 1;) {
        if (!t[i].IsWord("ROWNUM") || SigIsOp(t, PrevSig(t, i), ".") || !OwnedBy(t, sc, i)) continue;
        t[i] = Word("row_number");
        t.insert(t.begin() + static_cast<ptrdiff_t>(i) + 1, {Op("("), Op(")"), Space(), Word("over"), Space(),
                                                            Op("("), Op(")")});
    }

    if (!limit) return;
    sc = ScopeOf(t, s);
    if (FindAtDepth(t, sc, sc.begin, sc.end, {"UNION", "INTERSECT", "EXCEPT", "MINUS"}) != npos)
        RaiseUnsupported("UNION 等复合查询的一部分使用 TOP / ROWNUM", sql);
    if (FindAtDepth(t, sc, s + 1, sc.end, {"LIMIT"}) != npos) RaiseUnsupported("TOP / ROWNUM 与 LIMIT 同用", sql);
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
    return IsOneOf(t[i], {"SYSDATE", "GETDATE", "TO_DATE", "K8_DATEOP"}) && SigIsOp(t, NextSig(t, i), "(") &&
           !SigIsOp(t, PrevSig(t, i), ".");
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

std::string Render(const Tokens& t) {
    size_t f = 0, l = t.size();
    while (f < l && t[f].Kind == TokKind::Space) ++f;
    while (l > f && t[l - 1].Kind == TokKind::Space) --l;
    std::string out;
    for (size_t i = f; i < l; ++i) out += t[i].Text;
    return out;
}

}  // namespace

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
            if (c == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && std::isxdigit(at(i + 2))) {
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

std::vector<std::string> SqlToSQLite(std::string_view sql) {
    using namespace sqlimpl;
    Tokens t = Tokenize(sql);
    StripBlock(t, sql);
    std::vector<std::string> out;
    for (Tokens& st : SplitStatements(t, sql)) {
        CheckSupported(st, sql);
        DropDbo(st);
        SimpleCalls(st);
        HexLiterals(st);
        AliasAs(st);
        ApplyLimits(st, sql);
        DateArithmetic(st, sql);
        out.push_back(Render(st));
    }
    return out;
}

}  // namespace platform
