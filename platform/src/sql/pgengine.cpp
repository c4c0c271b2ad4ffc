// The server engine: a PostgreSQL database through libpq. Connection,
// prepared statements, values as text, rows read back, the embedded
// engine's schema scripts made the server's (pg_internal.h).
#include "sql/pg_internal.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/sql/sqlcompat.h"
#include "sql/sql_internal.h"

namespace platform::sqlimpl {

namespace {

// Type identifiers of the server's built-in types.
enum : Oid {
    kPgBool = 16, kPgBytea = 17, kPgInt8 = 20, kPgInt2 = 21, kPgInt4 = 23, kPgText = 25, kPgOid = 26,
    kPgFloat4 = 700, kPgFloat8 = 701, kPgBpchar = 1042, kPgVarchar = 1043, kPgDate = 1082, kPgTime = 1083,
    kPgTimestamp = 1114, kPgTimestampTz = 1184, kPgNumeric = 1700,
};

void PgIgnoreNotice(void*, const char*) {}

std::string PgErrorText(PGconn* conn, PGresult* result) {
    std::string msg = result ? PQresultErrorMessage(result) : std::string();
    if (msg.empty() && conn) msg = PQerrorMessage(conn);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    return msg;
}

}  // namespace

PgLink::~PgLink() {
    if (Conn) PQfinish(Conn);
}

bool IsPostgresUrl(std::string_view path) {
    return path.starts_with("postgresql://") || path.starts_with("postgres://");
}

std::string PgUrlForMessage(std::string_view url) {
    // postgresql://user:password@host/...: the password is not shown.
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    const size_t at = url.find('@', scheme + 3);
    const size_t colon = url.find(':', scheme + 3);
    if (at == std::string_view::npos || colon == std::string_view::npos || colon > at) return std::string(url);
    return std::string(url.substr(0, colon)) + ":***" + std::string(url.substr(at));
}

namespace {

// What the statement was doing, as the person meets it.
std::string_view PgDoing(std::string_view sql) {
    const std::vector<Token> tokens = Tokenize(sql);
    for (const Token& tok : tokens) {
        if (!tok.Significant()) continue;
        if (tok.IsWord("SELECT") || tok.IsWord("WITH") || tok.IsWord("VALUES") || tok.IsWord("SHOW")) return "读取数据时";
        if (tok.IsWord("INSERT")) return "写入数据时";
        if (tok.IsWord("UPDATE")) return "修改数据时";
        if (tok.IsWord("DELETE") || tok.IsWord("TRUNCATE")) return "删除数据时";
        if (tok.IsWord("CREATE") || tok.IsWord("ALTER") || tok.IsWord("DROP") || tok.IsWord("COMMENT"))
            return "修改数据库结构时";
        if (tok.IsWord("BEGIN") || tok.IsWord("COMMIT") || tok.IsWord("ROLLBACK") || tok.IsWord("SAVEPOINT") ||
            tok.IsWord("RELEASE") || tok.IsWord("END"))
            return "提交或撤销事务时";
        break;
    }
    return "执行数据库操作时";
}

std::string PgField(PGresult* result, int field) {
    const char* v = result ? PQresultErrorField(result, field) : nullptr;
    return v ? v : "";
}

// The server's own text between double quotes in its message ("x" of
// `invalid input syntax for type integer: "x"`).
std::string PgQuoted(const std::string& text) {
    const size_t open = text.find('"');
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close != std::string::npos ? text.substr(open + 1, close - open - 1) : std::string();
}

// The column an UPDATE's value at a character position (1-based, as the
// server counts) is written to: "table.column", "" when not found.
std::string PgUpdatedColumn(std::string_view sql, const std::string& position) {
    const int at = std::atoi(position.c_str());
    if (at <= 0) return {};
    size_t byte = 0;
    for (int chars = 0; byte < sql.size(); ++byte)
        if ((static_cast<unsigned char>(sql[byte]) & 0xC0) != 0x80 && ++chars == at) break;
    const std::vector<Token> tokens = Tokenize(sql);
    size_t offset = 0, valueAt = std::string::npos;
    std::vector<size_t> sig;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (offset <= byte && byte < offset + tokens[i].Text.size()) valueAt = sig.size();
        if (tokens[i].Significant()) sig.push_back(i);
        offset += tokens[i].Text.size();
    }
    if (sig.size() < 2 || !tokens[sig[0]].IsWord("UPDATE") || valueAt == std::string::npos || valueAt < 2) return {};
    if (!tokens[sig[valueAt - 1]].IsOp("=")) return {};
    const Token& column = tokens[sig[valueAt - 2]];
    if (column.Kind != TokKind::Word && column.Kind != TokKind::QuotedIdent) return {};
    return tokens[sig[1]].Text + "." + column.Text;
}

}  // namespace

std::string PgServerLogPath() {
    if (const char* set = std::getenv("K8_SERVER_LOG"); set && *set) return set;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::string(xdg) + "/k8/server.log";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state/k8/server.log";
    return "";
}

std::string PgLogServerText(std::string_view code, std::string_view english, std::string_view sql) {
    const std::string path = PgServerLogPath();
    if (path.empty()) return "";
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    const std::string line = fmt::format("{} [{}] {}\n  SQL: {}\n", when, code.empty() ? "-" : code, english, sql);
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
    return path;
}

std::string PgErrorInOwnWords(PGconn* conn, PGresult* result, std::string_view sql) {
    const std::string code = PgField(result, PG_DIAG_SQLSTATE);
    const std::string primary = PgField(result, PG_DIAG_MESSAGE_PRIMARY);
    const std::string table = PgField(result, PG_DIAG_TABLE_NAME);
    const std::string column = PgField(result, PG_DIAG_COLUMN_NAME);
    const std::string constraint = PgField(result, PG_DIAG_CONSTRAINT_NAME);
    const std::string_view cls = std::string_view(code).substr(0, std::min<size_t>(code.size(), 2));
    const std::string_view doing = PgDoing(sql);
    const std::string value = PgQuoted(primary);
    const std::string where = !table.empty() && !column.empty() ? fmt::format("表“{}”的列“{}”", table, column)
                              : !column.empty()                 ? fmt::format("列“{}”", column)
                              : !table.empty()                  ? fmt::format("表“{}”", table)
                                                                : std::string();
    std::string said;
    if (code == "22012") {
        return "/: 除数为零";
    } else if (code == "40001" || code == "40P01") {
        return "数据已被其他用户同时修改，本次操作已全部撤销，请重新读取后再试。";
    } else if (code == "22007" || code == "22008" || code == "22P02") {
        // A value that is no date, or no number of the type cast to: said
        // as the embedded engine says it, with the value.
        const size_t typeAt = primary.find("for type ");
        std::string type = typeAt == std::string::npos ? std::string() : primary.substr(typeAt + 9);
        if (const size_t colon = type.find(':'); colon != std::string::npos) type.resize(colon);
        if (code != "22P02" || type.starts_with("timestamp") || type == "date") {
            // An UPDATE names the column as the embedded engine does.
            const std::string target = PgUpdatedColumn(sql, PgField(result, PG_DIAG_STATEMENT_POSITION));
            std::string shown = value;
            if (shown.empty() && code == "22008") {
                // "date/time field value out of range: "2024-13-01"": the value after the colon
                const size_t colon = primary.rfind(": ");
                shown = colon == std::string::npos ? std::string() : PgQuoted(primary.substr(colon));
            }
            return fmt::format("{}'{}' 不是日期，不能写入日期列", target.empty() ? "" : target + ": ", shown);
        }
        if (type == "integer" || type == "bigint" || type == "smallint" || type == "numeric" || type == "double precision")
            return fmt::format("cast: '{}' 不能转换为 {}", value,
                               type == "numeric" ? "DECIMAL" : type == "double precision" ? "FLOAT" : UpperCase(type));
        said = fmt::format("值“{}”的写法不对", value);
    } else if (code == "23505") {
        said = fmt::format("数据重复：{}已有相同键值的记录{}", table.empty() ? "表中" : "表“" + table + "”中",
                           constraint.empty() ? "" : "（唯一约束“" + constraint + "”）");
    } else if (code == "23502") {
        said = fmt::format("{}不能为空", where.empty() ? "必填的列" : where);
    } else if (code == "23503") {
        said = fmt::format("数据之间的引用不符：引用的记录不存在，或记录仍被其他数据引用{}",
                           constraint.empty() ? "" : "（约束“" + constraint + "”）");
    } else if (code == "23514" || code == "23P01") {
        said = fmt::format("数据不符合{}的检查条件{}", table.empty() ? "表" : "表“" + table + "”",
                           constraint.empty() ? "" : "“" + constraint + "”");
    } else if (cls == "23") {
        said = "数据不符合数据库的约束";
    } else if (code == "22001") {
        said = fmt::format("文字超出{}的长度", where.empty() ? "列" : where);
    } else if (code == "22003") {
        // The whole-number types and decimal(p,s) named as the servers name them.
        const std::string detail = PgField(result, PG_DIAG_MESSAGE_DETAIL);
        int precision = 0, scale = 0;
        // A value written to a column: the column's range.
        if (doing != "读取数据时") said = fmt::format("数值超出{}的范围", where.empty() ? "列的类型" : where);
        else if (primary.starts_with("integer out of range")) said = "数值超出 INT 的范围";
        else if (primary.starts_with("bigint out of range")) said = "数值超出 BIGINT 的范围";
        else if (primary.starts_with("smallint out of range")) said = "数值超出 SMALLINT 的范围";
        else if (std::sscanf(detail.c_str(), "A field with precision %d, scale %d", &precision, &scale) == 2)
            said = fmt::format("数值超出 DECIMAL({},{}) 的精度", precision, scale);
        else said = fmt::format("数值超出{}的范围", where.empty() ? "列的类型" : where);
    } else if (code == "42804" && primary.find("is of type timestamp") != std::string::npos) {
        said = fmt::format("{}的值不是日期，不能写入日期列", !where.empty() ? where : !value.empty() ? "列“" + value + "”" : "列");
    } else if (cls == "22") {
        said = "数据的值不能在数据库中使用（格式或范围不对）";
    } else if (code == "42883" || code == "42725") {
        said = "SQL 语句中的运算或函数不适用于这些值的类型（如文字与数比较）";
    } else if (code == "42804" || code == "42846" || code == "42P18") {
        said = fmt::format("SQL 语句中的值与{}的类型不符",
                           !where.empty() ? where : code == "42804" && !value.empty() ? "列“" + value + "”" : "列");
    } else if (code == "42P01") {
        said = value.empty() ? std::string("SQL 语句用到的表或视图不存在") : fmt::format("表或视图“{}”不存在", value);
    } else if (code == "42703") {
        said = value.empty() ? std::string("SQL 语句用到的列不存在") : fmt::format("列“{}”不存在", value);
    } else if (code == "42P07") {
        said = value.empty() ? std::string("要建立的表或视图已存在") : fmt::format("“{}”已存在", value);
    } else if (code == "42601") {
        said = "SQL 语句有语法错误";
    } else if (code == "42501") {
        said = "数据库用户没有这项操作的权限";
    } else if (cls == "42") {
        said = "SQL 语句不能在数据库服务器上执行";
    } else if (code == "25P02") {
        said = "本事务中前面的语句已经失败，事务中的修改已全部撤销";
    } else if (cls == "25") {
        said = "事务的状态不允许这项操作";
    } else if (code == "55P03" || code == "57014") {
        said = "等待其他用户锁定的数据超时，本次操作没有完成";
    } else if (cls == "53") {
        said = "数据库服务器的资源不足（内存、磁盘或连接数）";
    } else if (cls == "08" || cls == "57" || !conn || PQstatus(conn) != CONNECTION_OK) {
        said = "数据库服务器的连接已断开";
    } else if (cls == "XX" || cls == "58") {
        said = "数据库服务器内部出错";
    } else {
        said = "数据库服务器拒绝了这项操作";
    }
    return fmt::format("数据库操作失败：{}，{}。", doing, said);
}

[[noreturn]] void RaisePg(PGconn* conn, PGresult* result, std::string_view sql) {
    std::string words = PgErrorInOwnWords(conn, result, sql);
    // The server's own text is for whoever looks after the server: in its log.
    const std::string log = PgLogServerText(PgField(result, PG_DIAG_SQLSTATE), PgErrorText(conn, result), sql);
    if (!log.empty() && words.starts_with("数据库操作失败")) words += fmt::format("服务器的说明已记入日志“{}”。", log);
    throw ESqlError(fmt::format("{}\nSQL: {}", words, SqlForMessage(sql)));
}

std::string PgConnectFailure(PGconn* conn, std::string_view url) {
    const std::string english = PgErrorText(conn, nullptr);
    PgLogServerText("connect", english, PgUrlForMessage(url));
    const auto has = [&](std::string_view part) { return english.find(part) != std::string::npos; };
    std::string why;
    if (has("role") && has("does not exist")) why = "数据库用户不存在";
    else if (has("database") && has("does not exist")) why = "数据库不存在";
    else if (has("password") || has("authentication")) why = "用户名或密码不对";
    else if (has("too many") || has("remaining connection slots")) why = "服务器的连接数已满，请稍后再试";
    else if (has("invalid") || has("missing") || has("URI")) why = "连接地址的写法不对（应为 postgresql://用户@主机:端口/数据库）";
    else if (has("refused") || has("could not connect") || has("No such file") || has("timeout") || has("timed out") ||
             has("translate host name") || has("Network is unreachable"))
        why = "服务器没有响应（主机或端口不对，或服务器没有启动）";
    else why = "服务器拒绝了连接";
    return fmt::format("连接数据库服务器“{}”失败：{}。", PgUrlForMessage(url), why);
}

std::unique_ptr<PgLink> PgConnect(const std::string& url) {
    auto link = std::make_unique<PgLink>();
    link->Url = url;
    link->Conn = PQconnectdb(url.c_str());
    if (!link->Conn) throw ESqlError(fmt::format("连接数据库服务器“{}”失败：内存不足。", PgUrlForMessage(url)));
    if (PQstatus(link->Conn) != CONNECTION_OK)
        throw ESqlError(PgConnectFailure(link->Conn, url));
    PQsetNoticeProcessor(link->Conn, &PgIgnoreNotice, nullptr);
    if (PQsetClientEncoding(link->Conn, "UTF8") != 0)
        throw ESqlError(fmt::format("数据库服务器“{}”不能使用 UTF-8 编码。", PgUrlForMessage(url)));
    PgExecText(*link, "SET datestyle = 'ISO, YMD'; SET intervalstyle = 'sql_standard'; SET extra_float_digits = 1");
    return link;
}

// ---- parameters ----------------------------------------------------------------------

// A quoted name as the server finds the tables and columns made without
// quotes ("Sys_OrgUnit", [Sys_OrgUnit]: "sys_orgunit"): the embedded engine
// and both servers the texts are written for compare names without case.
std::string PgQuotedName(const std::string& quoted) {
    std::string out = "\"";
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') out += '"';  // a quote inside
        if (quoted[0] == '"' && c == '"') ++i;
        out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out + "\"";
}

std::string PgNumberedParameters(std::string_view sql, std::vector<std::string>& names) {
    names.clear();
    const std::vector<Token> tokens = Tokenize(sql);
    std::string out;
    out.reserve(sql.size() + 16);
    int plain = 0;  // ? taken so far
    for (const Token& tok : tokens) {
        if (tok.Kind == TokKind::QuotedIdent) {
            out += PgQuotedName(tok.Text);
            continue;
        }
        if (tok.Kind != TokKind::Param) {
            out += tok.Text;
            continue;
        }
        size_t index;
        if (tok.Text[0] == ':') {
            auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, tok.Text); });
            index = size_t(it - names.begin());
            if (it == names.end()) names.push_back(tok.Text);
        } else if (tok.Text.size() > 1) {  // ?n
            index = size_t(std::atoi(tok.Text.c_str() + 1)) - 1;
            if (index > 999) throw ESqlError(fmt::format("SQL 语句的参数编号 {} 无效。\nSQL: {}", tok.Text, SqlForMessage(sql)));
            while (names.size() <= index) names.emplace_back();
        } else {
            index = size_t(plain);
            while (names.size() <= index) names.emplace_back();
        }
        plain = int(index) + 1;
        out += fmt::format("${}", index + 1);
    }
    return out;
}

std::shared_ptr<PgPrepared> PgPrepare(PgLink& link, std::string_view sql) {
    auto it = link.Prepared.find(std::string(sql));
    if (it != link.Prepared.end()) return it->second;
    auto prepared = std::make_shared<PgPrepared>();
    prepared->Text = std::string(sql);
    // The platform's own statements of the embedded engine's SQL (a table
    // created, "insert or ignore") as the server writes them.
    std::string source(sql);
    {
        const std::vector<Token> tokens = Tokenize(sql);
        size_t f = 0;
        while (f < tokens.size() && !tokens[f].Significant()) ++f;
        size_t g = f + 1;
        while (g < tokens.size() && !tokens[g].Significant()) ++g;
        if (f < tokens.size() &&
            (tokens[f].IsWord("CREATE") || tokens[f].IsWord("ALTER") ||
             (tokens[f].IsWord("INSERT") && g < tokens.size() && tokens[g].IsWord("OR")))) {
            std::vector<std::string> made = PgScriptStatements(sql);
            if (made.size() == 1) source = std::move(made.front());
        }
    }
    const std::string text = PgNumberedParameters(source, prepared->ParamNames);
    prepared->Name = fmt::format("k8s{}", ++link.Seq);
    // Inside a transaction a statement the server cannot type alone must not
    // end the transaction: it is tried under a savepoint.
    const bool inTx = !prepared->ParamNames.empty() && PQtransactionStatus(link.Conn) == PQTRANS_INTRANS;
    if (inTx) PgExecText(link, "SAVEPOINT k8_prepare");
    PgResult r(PQprepare(link.Conn, prepared->Name.c_str(), text.c_str(), 0, nullptr));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        const std::string_view code = state ? state : "";
        const bool typing = !prepared->ParamNames.empty() &&
                            (code == "42804" || code == "42883" || code == "42725" || code == "42P18" || code == "42846" ||
                             code == "42P08");
        if (!typing || PQstatus(link.Conn) != CONNECTION_OK) RaisePg(link.Conn, r.get(), sql);
        if (inTx) PgExecText(link, "ROLLBACK TO SAVEPOINT k8_prepare; RELEASE SAVEPOINT k8_prepare");
        prepared->Untyped = true;
        prepared->Numbered = text;
    } else if (inTx) {
        PgExecText(link, "RELEASE SAVEPOINT k8_prepare");
    }
    if (link.Prepared.size() >= 512) {
        // The oldest are not known by age here: let them all go on the server.
        PgExecText(link, "DEALLOCATE ALL");
        link.Prepared.clear();
        return PgPrepare(link, sql);
    }
    link.Prepared.emplace(prepared->Text, prepared);
    return prepared;
}

void PgBindValue(PgBound& bound, size_t index, const Variant& v) {
    std::string& out = bound.Values[index];
    bound.IsNull[index] = 0;
    bound.Types[index] = 0;
    switch (v.Type()) {
        case VarType::Null: bound.IsNull[index] = 1; out.clear(); break;
        case VarType::Boolean: out = v.AsBoolean() ? "1" : "0"; break;
        case VarType::Integer:
        case VarType::Int64: out = std::to_string(v.AsInt64()); bound.Types[index] = kPgInt8; break;
        case VarType::Double:
        case VarType::Currency: out = fmt::format("{}", v.AsDouble()); bound.Types[index] = kPgNumeric; break;
        case VarType::DateTime: out = DateTimeToIso(v.AsDateTime()); bound.Types[index] = kPgTimestamp; break;
        case VarType::Text: out = v.AsString(); break;
    }
}

namespace {

// A text that reads as a date ("2026-03-15", "2026-03-15 08:05:00") or as
// a number ("12", "-3.5"): what the person's value was before it became a text.
Oid PgTextLooksLike(const std::string& v) {
    const auto digits = [&](size_t from, size_t n) {
        for (size_t i = from; i < from + n; ++i)
            if (i >= v.size() || !std::isdigit(static_cast<unsigned char>(v[i]))) return false;
        return true;
    };
    if ((v.size() == 10 || v.size() == 19) && digits(0, 4) && v[4] == '-' && digits(5, 2) && v[7] == '-' &&
        digits(8, 2) && (v.size() == 10 || (v[10] == ' ' && digits(11, 2) && v[13] == ':' && digits(14, 2) &&
                                            v[16] == ':' && digits(17, 2))))
        return kPgTimestamp;
    if (v.empty() || v.size() > 30) return 0;
    size_t i = v[0] == '-' ? 1 : 0;
    if (i >= v.size() || !std::isdigit(static_cast<unsigned char>(v[i]))) return 0;
    if (v[i] == '0' && i + 1 < v.size() && v[i + 1] != '.') return 0;  // "01": a code
    bool point = false;
    for (; i < v.size(); ++i) {
        if (v[i] == '.' && !point) point = true;
        else if (!std::isdigit(static_cast<unsigned char>(v[i]))) return 0;
    }
    return kPgNumeric;
}

// The statement's variant for the kinds of the values bound: first a whole
// number, a number and a date as such and a text as the server infers it;
// should the server still not take it, a text that reads as a date or a
// number as that, any other as a text.
const std::string& PgTypedName(PgLink& link, const PgPrepared& prepared, const PgBound& bound) {
    std::vector<Oid> types(bound.Types.size());
    for (size_t i = 0; i < types.size(); ++i) types[i] = bound.IsNull[i] ? 0 : bound.Types[i];
    std::vector<Oid> guessed = types;
    bool more = false;
    for (size_t i = 0; i < types.size(); ++i) {
        if (bound.IsNull[i] || types[i] != 0) continue;
        const Oid looks = PgTextLooksLike(bound.Values[i]);
        guessed[i] = looks ? looks : kPgText;
        more = true;
    }
    std::string signature;
    for (size_t i = 0; i < types.size(); ++i) signature += fmt::format("{}/{},", types[i], guessed[i]);
    auto it = prepared.Typed.find(signature);
    if (it != prepared.Typed.end()) return it->second;
    const std::string name = fmt::format("{}_{}", prepared.Name, prepared.Typed.size() + 1);
    const bool inTx = PQtransactionStatus(link.Conn) == PQTRANS_INTRANS;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::vector<Oid>& use = attempt == 0 ? types : guessed;
        const bool last = attempt == 1 || !more;
        if (inTx && !last) PgExecText(link, "SAVEPOINT k8_prepare");
        PgResult r(PQprepare(link.Conn, name.c_str(), prepared.Numbered.c_str(), int(use.size()), use.data()));
        if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK) {
            if (inTx && !last) PgExecText(link, "RELEASE SAVEPOINT k8_prepare");
            break;
        }
        if (last || PQstatus(link.Conn) != CONNECTION_OK) RaisePg(link.Conn, r.get(), prepared.Text);
        if (inTx) PgExecText(link, "ROLLBACK TO SAVEPOINT k8_prepare; RELEASE SAVEPOINT k8_prepare");
    }
    return prepared.Typed.emplace(signature, name).first->second;
}

// The parameters' types as the server has read them, asked once.
const std::vector<Oid>& PgParamTypes(PgLink& link, const PgPrepared& prepared) {
    if (prepared.Described) return prepared.ParamTypes;
    PgResult d(PQdescribePrepared(link.Conn, prepared.Name.c_str()));
    if (!d || PQresultStatus(d.get()) != PGRES_COMMAND_OK) RaisePg(link.Conn, d.get(), prepared.Text);
    prepared.ParamTypes.resize(size_t(PQnparams(d.get())));
    for (size_t i = 0; i < prepared.ParamTypes.size(); ++i) prepared.ParamTypes[i] = PQparamtype(d.get(), int(i));
    prepared.Described = true;
    return prepared.ParamTypes;
}

}  // namespace

int PgDescribedColumns(PgLink& link, const PgPrepared& prepared, std::vector<std::string>* names) {
    std::string name = prepared.Name;
    if (prepared.Untyped) {
        // Not prepared as it stands: the columns of a variant already made,
        // else known once it has run with its values.
        if (prepared.Typed.empty()) return -1;
        name = prepared.Typed.begin()->second;
    }
    PgResult described(PQdescribePrepared(link.Conn, name.c_str()));
    if (!described) return 0;
    const int n = PQnfields(described.get());
    if (names)
        for (int i = 0; i < n; ++i) names->emplace_back(PQfname(described.get(), i));
    return n;
}

namespace {

// What a statement goes out under and with: the name of its variant for the
// kinds of the values, and the values (a date given as a day count made a
// date). May ask the server first, so never inside a pipeline.
struct PgCall {
    const char* Name = nullptr;
    std::vector<const char*> Values;
    std::vector<std::string> Dates;
};

void PgCallOf(PgLink& link, const PgPrepared& prepared, const PgBound& bound, PgCall& call) {
    const size_t n = bound.Values.size();
    call.Values.resize(n);
    for (size_t i = 0; i < n; ++i) call.Values[i] = bound.IsNull[i] ? nullptr : bound.Values[i].c_str();
    call.Name = prepared.Untyped ? PgTypedName(link, prepared, bound).c_str() : prepared.Name.c_str();
    // A date given as a day count (whole days since 30 Dec 1899, the time
    // as the fraction) where the server reads a date.
    if (prepared.Untyped) return;
    bool numbers = false;
    for (size_t i = 0; i < n && !numbers; ++i)
        numbers = !bound.IsNull[i] && (bound.Types[i] == kPgInt8 || bound.Types[i] == kPgNumeric);
    if (!numbers) return;
    const std::vector<Oid>& types = PgParamTypes(link, prepared);
    call.Dates.resize(n);
    for (size_t i = 0; i < n && i < types.size(); ++i) {
        if (bound.IsNull[i] || (bound.Types[i] != kPgInt8 && bound.Types[i] != kPgNumeric)) continue;
        if (types[i] != kPgTimestamp && types[i] != kPgDate && types[i] != kPgTimestampTz) continue;
        call.Dates[i] = DateTimeToIso(std::strtod(bound.Values[i].c_str(), nullptr));
        call.Values[i] = call.Dates[i].c_str();
    }
}

bool PgFailed(const PgResult& r) {
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

}  // namespace

PgResult PgRun(PgLink& link, const PgPrepared& prepared, const PgBound& bound) {
    PgCall call;
    PgCallOf(link, prepared, bound, call);
    PgResult r(PQexecPrepared(link.Conn, call.Name, int(call.Values.size()), call.Values.data(), nullptr, nullptr, 0));
    if (PgFailed(r)) RaisePg(link.Conn, r.get(), prepared.Text);
    return r;
}

std::vector<PgResult> PgRunPipelined(PgLink& link, const std::vector<PgQueued>& queued) {
    std::vector<PgResult> results;
    results.reserve(queued.size());
    // Every question to the server (a variant to prepare, the parameters'
    // types) is asked before the pipeline opens.
    std::vector<PgCall> calls(queued.size());
    for (size_t i = 0; i < queued.size(); ++i) PgCallOf(link, *queued[i].Prepared, queued[i].Bound, calls[i]);
    // A part at a time: the answers of a part are read before the next is
    // sent, so that neither side waits with its buffers full.
    constexpr size_t kPart = 128;
    for (size_t from = 0; from < queued.size(); from += kPart) {
        const size_t to = std::min(queued.size(), from + kPart);
        if (PQenterPipelineMode(link.Conn) != 1) RaisePg(link.Conn, nullptr, queued[from].Prepared->Text);
        bool sent = true;
        for (size_t i = from; i < to && sent; ++i)
            sent = PQsendQueryPrepared(link.Conn, calls[i].Name, int(calls[i].Values.size()), calls[i].Values.data(),
                                       nullptr, nullptr, 0) == 1;
        sent = sent && PQpipelineSync(link.Conn) == 1;
        if (!sent) {
            // The connection broke while sending: no answers will come.
            PQexitPipelineMode(link.Conn);
            RaisePg(link.Conn, nullptr, queued[from].Prepared->Text);
        }
        PgResult failed;
        size_t failedAt = to;
        for (size_t i = from; i < to; ++i) {
            // Each statement's answer, then an empty one closing it.
            PgResult r(PQgetResult(link.Conn));
            if (r)
                while (PGresult* more = PQgetResult(link.Conn)) PQclear(more);
            if (failedAt < to) continue;  // those after a failure were not run
            if (PgFailed(r)) {
                failed = std::move(r);
                failedAt = i;
                continue;
            }
            results.push_back(std::move(r));
        }
        // The end of the part; then the connection is as before.
        while (PGresult* end = PQgetResult(link.Conn)) {
            const bool sync = PQresultStatus(end) == PGRES_PIPELINE_SYNC;
            PQclear(end);
            if (sync) break;
        }
        const bool left = PQexitPipelineMode(link.Conn) == 1;
        if (failedAt < to) RaisePg(link.Conn, failed.get(), queued[failedAt].Prepared->Text);
        if (!left) RaisePg(link.Conn, nullptr, queued[from].Prepared->Text);
    }
    return results;
}

void PgExecText(PgLink& link, std::string_view sql) {
    const std::string text(sql);
    PgResult r(PQexec(link.Conn, text.c_str()));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        RaisePg(link.Conn, r.get(), sql);
}

namespace {

bool PgIsView(const std::string& sql) {
    const std::vector<Token> t = Tokenize(sql);
    int seen = 0;
    for (const Token& tok : t) {
        if (!tok.Significant()) continue;
        if (tok.IsWord("VIEW")) return true;
        if (++seen > 4) return false;
    }
    return false;
}

// Runs sql inside a savepoint; false (the savepoint rolled back) when it
// names a table not made yet.
bool PgTryView(PgLink& link, const std::string& sql) {
    PgExecText(link, "SAVEPOINT k8_view");
    PgResult r(PQexec(link.Conn, sql.c_str()));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK) {
        PgExecText(link, "RELEASE k8_view");
        return true;
    }
    const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
    if (state && std::string_view(state) == "42P01") {
        PgExecText(link, "ROLLBACK TO k8_view; RELEASE k8_view");
        return false;
    }
    RaisePg(link.Conn, r.get(), sql);
}

}  // namespace

void PgExecSchemaStatement(PgLink& link, const std::string& sql) {
    if (PQtransactionStatus(link.Conn) != PQTRANS_INTRANS || !PgIsView(sql)) return PgExecText(link, sql);
    if (!PgTryView(link, sql)) link.PendingViews.push_back(sql);
}

void PgMakePendingViews(PgLink& link) {
    while (!link.PendingViews.empty()) {
        std::vector<std::string> waiting = std::move(link.PendingViews);
        link.PendingViews.clear();
        std::vector<std::string> still;
        for (const std::string& view : waiting)
            if (!PgTryView(link, view)) still.push_back(view);
        if (still.size() == waiting.size()) {
            link.PendingViews.clear();
            PgExecText(link, still.front());  // fails with the server's words
        }
        link.PendingViews = std::move(still);
    }
}

int64_t PgChanges(PGresult* result) {
    const char* n = PQcmdTuples(result);
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

// ---- values read back ---------------------------------------------------------------

TQELDataType PgFieldType(PGresult* result, int col, int* size) {
    const int mod = PQfmod(result, col);
    if (size) *size = 0;
    switch (PQftype(result, col)) {
        case kPgBool: return dtBoolean;
        case kPgInt2: return dtSmallInt;
        case kPgInt4: return dtInteger;
        case kPgInt8:
        case kPgOid: return dtLargeInt;
        case kPgFloat4:
        case kPgFloat8: return dtFloat;
        case kPgNumeric:
            // numeric(19,4) is the money columns' type.
            if (mod >= 4 && ((mod - 4) & 0xffff) == 4) return dtCurrency;
            return dtFloat;
        case kPgDate:
        case kPgTime:
        case kPgTimestamp:
        case kPgTimestampTz: return dtDateTime;
        case kPgBytea: return dtBytes;
        case kPgBpchar:
            if (size && mod > 4) *size = mod - 4;
            return dtFixedString;
        case kPgVarchar:
            if (size && mod > 4) *size = mod - 4;
            return dtString;
        default: return dtString;
    }
}

TSqlValueRef PgCell(PGresult* result, int row, int col, std::string& scratch) {
    TSqlValueRef v;
    if (PQgetisnull(result, row, col)) return v;
    const char* p = PQgetvalue(result, row, col);
    const size_t n = size_t(PQgetlength(result, row, col));
    switch (PQftype(result, col)) {
        case kPgBool:
            v.Kind = TSqlValueKind::Integer;
            v.Int = (n > 0 && p[0] == 't') ? 1 : 0;
            return v;
        case kPgInt2:
        case kPgInt4:
        case kPgInt8:
        case kPgOid:
            v.Kind = TSqlValueKind::Integer;
            std::from_chars(p, p + n, v.Int);
            return v;
        case kPgNumeric:
            // A whole number within 64 bits stays an integer (a sum of
            // integers), any other a float.
            if (std::memchr(p, '.', n) == nullptr && std::memchr(p, 'N', n) == nullptr) {
                const auto [end, ec] = std::from_chars(p, p + n, v.Int);
                if (ec == std::errc() && end == p + n) {
                    v.Kind = TSqlValueKind::Integer;
                    return v;
                }
                // A whole number beyond 64 bits keeps its every digit, as
                // the embedded engine gives it: a text.
                if (ec == std::errc::result_out_of_range) {
                    v.Kind = TSqlValueKind::Text;
                    v.Bytes = std::string_view(p, n);
                    return v;
                }
            }
            [[fallthrough]];
        case kPgFloat4:
        case kPgFloat8:
            v.Kind = TSqlValueKind::Float;
            if (const auto [end, ec] = std::from_chars(p, p + n, v.Float); ec != std::errc() || end != p + n)
                v.Float = std::strtod(p, nullptr);
            return v;
        case kPgBytea: {
            size_t len = 0;
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &len);
            scratch.assign(reinterpret_cast<const char*>(bytes ? bytes : reinterpret_cast<const unsigned char*>("")), len);
            PQfreemem(bytes);
            v.Kind = TSqlValueKind::Blob;
            v.Bytes = scratch;
            return v;
        }
        case kPgTimestamp:
        case kPgDate: {
            // "2024-06-30 00:00:00" of a date written without a time reads
            // as the embedded engine keeps it: "2024-06-30".
            std::string_view text(p, n);
            if (text.size() == 19 && text.ends_with(" 00:00:00")) text = text.substr(0, 10);
            v.Kind = TSqlValueKind::Text;
            v.Bytes = text;
            return v;
        }
        default:
            v.Kind = TSqlValueKind::Text;
            v.Bytes = std::string_view(p, n);
            return v;
    }
}

IQELRecordSet PgRows(PGresult* result, int maxRows) {
    auto rs = TQELRecordSet::Create();
    const int cols = PQnfields(result);
    for (int c = 0; c < cols; ++c) {
        int size = 0;
        const TQELDataType type = PgFieldType(result, c, &size);
        const char* name = PQfname(result, c);
        rs->AddField(name ? name : "", type, size);
    }
    int rows = PQntuples(result);
    if (maxRows >= 0 && rows > maxRows) rows = maxRows;
    rs->Reserve(rows);
    std::vector<TSqlValueRef> row(static_cast<size_t>(cols));
    std::vector<std::string> scratch(static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) row[size_t(c)] = PgCell(result, r, c, scratch[size_t(c)]);
        rs->AppendRow(std::span<const TSqlValueRef>(row));
    }
    return rs;
}

// ---- the embedded engine's schema scripts ----------------------------------------------

std::string PgTypeOfDecl(std::string_view declared) {
    const std::string d = UpperCase(Trim(declared));
    if (d.empty()) return "text";
    int size = 0;
    const TQELDataType type = DataTypeOfDecl(d, &size);
    // decimal(p,s) keeps its precision and scale.
    const size_t open = d.find('(');
    const std::string head = d.substr(0, d.find_first_of(" ("));
    if ((head == "DECIMAL" || head == "NUMERIC" || head == "NUMBER") && open != std::string::npos) {
        const size_t close = d.find(')', open);
        std::string args = d.substr(open, close == std::string::npos ? std::string::npos : close - open + 1);
        std::erase(args, ' ');
        return "numeric" + args;
    }
    if (head == "NUMERIC" || head == "DECIMAL" || head == "NUMBER") return "numeric";
    if (head == "TEXT") return "text";
    if (head == "DATE" && d.find("TIME") == std::string::npos) return "timestamp(0)";
    switch (type) {
        case dtBoolean: return "smallint";
        case dtFixedString: return size > 0 ? fmt::format("varchar({})", size) : "text";
        case dtBytes: return "bytea";
        case dtSmallInt: return "smallint";
        case dtInteger: return "bigint";
        case dtLargeInt: return "bigint";
        case dtDateTime: return "timestamp(0)";
        case dtFloat: return "double precision";
        case dtCurrency: return "numeric(19,4)";
        case dtGuidText: return "varchar(38)";
        case dtString: return size > 0 ? fmt::format("varchar({})", size) : "text";
        case dtWideMemo:
        case dtMemo: return "text";
    }
    return "text";
}

namespace {

using PgTokens = std::vector<Token>;

size_t PgNextSig(const PgTokens& t, size_t i) {
    for (size_t k = i + 1; k < t.size(); ++k)
        if (t[k].Significant()) return k;
    return t.size();
}

std::string PgRender(const PgTokens& t, size_t from = 0, size_t to = std::string::npos) {
    std::string out;
    for (size_t i = from; i < t.size() && i < to; ++i)
        out += t[i].Kind == TokKind::QuotedIdent ? PgQuotedName(t[i].Text) : t[i].Text;
    return out;
}

// The statements of a script, split at ";" outside literals, a trigger's
// body (BEGIN ... END) kept whole.
std::vector<PgTokens> PgSplitScript(const PgTokens& t) {
    std::vector<PgTokens> out;
    PgTokens cur;
    int block = 0;
    for (const Token& tok : t) {
        if (tok.IsWord("BEGIN")) ++block;
        if (tok.IsWord("END") && block > 0) --block;
        if (tok.IsOp(";") && block == 0) {
            out.push_back(std::move(cur));
            cur.clear();
            continue;
        }
        cur.push_back(tok);
    }
    out.push_back(std::move(cur));
    std::erase_if(out, [](const PgTokens& s) {
        return std::none_of(s.begin(), s.end(), [](const Token& k) { return k.Significant(); });
    });
    return out;
}

// A column definition's tokens [b, e): its type words made the server's
// type, the embedded engine's own clauses (AUTOINCREMENT, COLLATE NOCASE,
// the date collation) dropped, an integer primary key made an identity.
std::string PgColumnDef(const PgTokens& t, size_t b, size_t e, bool& serial) {
    size_t name = b;
    while (name < e && !t[name].Significant()) ++name;
    if (name >= e) return PgRender(t, b, e);
    const Token& first = t[name];
    // Table constraints stay as they are.
    if (first.IsWord("PRIMARY") || first.IsWord("UNIQUE") || first.IsWord("CONSTRAINT") || first.IsWord("CHECK") ||
        first.IsWord("FOREIGN"))
        return PgRender(t, b, e);
    // The type: words (and a parenthesised length) up to a constraint word.
    size_t k = PgNextSig(t, name);
    std::string declared;
    size_t typeEnd = k;
    for (; k < e; k = PgNextSig(t, k)) {
        const Token& w = t[k];
        if (w.IsWord("PRIMARY") || w.IsWord("NOT") || w.IsWord("NULL") || w.IsWord("DEFAULT") || w.IsWord("UNIQUE") ||
            w.IsWord("CHECK") || w.IsWord("REFERENCES") || w.IsWord("COLLATE") || w.IsWord("CONSTRAINT") ||
            w.IsWord("GENERATED") || w.IsWord("AS"))
            break;
        if (w.IsOp("(")) {
            size_t depth = 0;
            for (; k < e; ++k) {
                declared += t[k].Text;
                if (t[k].IsOp("(")) ++depth;
                else if (t[k].IsOp(")") && --depth == 0) break;
            }
            typeEnd = k + 1;
            continue;
        }
        declared += (declared.empty() ? "" : " ") + w.Text;
        typeEnd = k + 1;
    }
    std::string rest;
    bool primary = false, autoinc = false;
    const bool dated = PgTypeOfDecl(declared).starts_with("timestamp");
    for (size_t r = typeEnd; r < e; ++r) {
        const Token& w = t[r];
        if (dated && w.IsWord("DEFAULT")) {
            // A date column's number default (0: no date) is no date on the server: null.
            size_t v = PgNextSig(t, r);
            if (v < e && (t[v].IsOp("-") || t[v].IsOp("+"))) v = PgNextSig(t, v);
            if (v < e && t[v].Kind == TokKind::Number) {
                r = v;
                continue;
            }
        }
        if (w.IsWord("AUTOINCREMENT")) {
            autoinc = true;
            continue;
        }
        if (w.IsWord("COLLATE")) {  // the engine's collations: none on the server
            size_t c = PgNextSig(t, r);
            r = c;
            continue;
        }
        if (w.IsWord("PRIMARY")) primary = true;
        rest += w.Text;
    }
    std::string type = PgTypeOfDecl(declared);
    const std::string upper = UpperCase(declared);
    const bool defaulted = UpperCase(rest).find("DEFAULT") != std::string::npos;
    if (primary && !defaulted && (upper == "INTEGER" || upper == "INT" || upper == "BIGINT" || autoinc)) {
        // The engine's row id: numbered by the server when not given.
        serial = true;
        return PgRender(t, name, name + 1) + " bigint GENERATED BY DEFAULT AS IDENTITY" + rest;
    }
    return PgRender(t, name, name + 1) + " " + type + rest;
}

// The name of a column as the server keeps it: an unquoted name folded to
// lower case, a quoted one as written.
std::string PgStoredName(const Token& name) {
    if (name.Kind == TokKind::QuotedIdent && name.Text.size() >= 2) return name.Text.substr(1, name.Text.size() - 2);
    std::string lower = name.Text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

// CREATE [TEMP] TABLE [IF NOT EXISTS] name ( defs ): the statement for the
// server, and in rowIdTrigger the trigger that numbers a row whose row id is
// written as null (the embedded engine numbers such a row itself).
std::string PgCreateTable(const PgTokens& t, std::string& rowIdTrigger) {
    // CREATE [TEMP] TABLE [IF NOT EXISTS] name ( defs ) [WITHOUT ROWID]
    size_t open = std::string::npos;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].IsOp("(")) {
            open = i;
            break;
        }
    // CREATE TABLE x AS SELECT ...: as it is.
    for (size_t i = 0; i < t.size() && (open == std::string::npos || i < open); ++i)
        if (t[i].IsWord("AS")) return PgRender(t);
    if (open == std::string::npos) return PgRender(t);
    size_t close = open, depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].IsOp("(")) ++depth;
        else if (t[i].IsOp(")") && --depth == 0) {
            close = i;
            break;
        }
    }
    std::string out = PgRender(t, 0, open + 1);
    size_t start = open + 1;
    depth = 0;
    bool serial = false;
    std::vector<std::string> defs;
    std::string rowIdColumn;
    for (size_t i = open + 1; i <= close; ++i) {
        if (t[i].IsOp("(")) ++depth;
        else if (t[i].IsOp(")") && depth > 0) --depth;
        else if ((t[i].IsOp(",") && depth == 0) || i == close) {
            const bool before = serial;
            defs.push_back(PgColumnDef(t, start, i, serial));
            if (serial && !before) {
                size_t name = start;
                while (name < i && !t[name].Significant()) ++name;
                if (name < i) rowIdColumn = PgStoredName(t[name]);
            }
            start = i + 1;
        }
    }
    for (size_t d = 0; d < defs.size(); ++d) out += (d ? "," : "") + defs[d];
    out += ")";
    if (!rowIdColumn.empty()) {
        // The table's name: the words between TABLE [IF NOT EXISTS] and "(".
        size_t n = 0;
        while (n < open && !t[n].IsWord("TABLE")) ++n;
        n = PgNextSig(t, n);
        if (n < open && t[n].IsWord("IF")) n = PgNextSig(t, PgNextSig(t, PgNextSig(t, n)));
        std::string table;
        for (size_t k = n; k < open; ++k)
            if (t[k].Significant()) table += t[k].Text;
        std::string quoted;
        for (char c : rowIdColumn) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        std::string literal;
        for (char c : rowIdColumn) literal += c == '\'' ? std::string("''") : std::string(1, c);
        rowIdTrigger = fmt::format(
            "CREATE OR REPLACE TRIGGER k8_row_id BEFORE INSERT ON {} FOR EACH ROW WHEN (NEW.\"{}\" IS NULL) "
            "EXECUTE FUNCTION k8_row_id_when_null('{}')",
            table, quoted, literal);
    }
    // Nothing after the definitions but the engine's own options.
    return out;
}

}  // namespace

std::vector<std::string> PgScriptStatements(std::string_view script) {
    std::vector<std::string> out;
    const PgTokens all = Tokenize(script);
    for (PgTokens& st : PgSplitScript(all)) {
        size_t f = 0;
        while (f < st.size() && !st[f].Significant()) ++f;
        if (f >= st.size()) continue;
        size_t s = PgNextSig(st, f);
        if (st[f].IsWord("PRAGMA")) continue;
        if (st[f].IsWord("CREATE")) {
            size_t w = s;
            if (w < st.size() && (st[w].IsWord("TEMP") || st[w].IsWord("TEMPORARY") || st[w].IsWord("UNIQUE")))
                w = PgNextSig(st, w);
            if (w < st.size() && st[w].IsWord("TRIGGER")) continue;  // the date triggers: a timestamp keeps its form
            if (w < st.size() && st[w].IsWord("TABLE")) {
                std::string rowIdTrigger;
                out.push_back(PgCreateTable(st, rowIdTrigger));
                if (!rowIdTrigger.empty()) out.push_back(std::move(rowIdTrigger));
                continue;
            }
            if (w < st.size() && st[w].IsWord("VIEW")) {
                // CREATE VIEW IF NOT EXISTS: the server has no such clause.
                size_t i = PgNextSig(st, w);
                if (i < st.size() && st[i].IsWord("IF")) {
                    size_t notw = PgNextSig(st, i), ex = PgNextSig(st, notw);
                    st.erase(st.begin() + ptrdiff_t(i), st.begin() + ptrdiff_t(ex) + 1);
                    st[w].Text = "VIEW";
                    st[f].Text = "CREATE OR REPLACE";
                }
            }
            out.push_back(PgRender(st));
            continue;
        }
        if (st[f].IsWord("ALTER") && s < st.size() && st[s].IsWord("TABLE")) {
            // ALTER TABLE t ADD [COLUMN] c type [, ADD ...]: each column as
            // in CREATE TABLE. Oracle's ADD (c type, d type, ...) adds each
            // column of the list in the one statement.
            size_t name = PgNextSig(st, s), add = PgNextSig(st, name);
            if (add < st.size() && st[add].IsWord("ADD")) {
                size_t from = add, end = st.size();
                const size_t c = PgNextSig(st, add);
                if (c < st.size() && st[c].IsOp("(")) {
                    size_t depth = 0;
                    for (size_t k = c; k < st.size(); ++k) {
                        if (st[k].IsOp("(")) ++depth;
                        else if (st[k].IsOp(")") && --depth == 0) {
                            end = k;
                            break;
                        }
                    }
                    if (end < st.size() && PgNextSig(st, end) >= st.size()) from = c + 1;
                    else end = st.size();
                }
                std::string text = PgRender(st, 0, add);
                size_t depth = 0, segment = from;
                for (size_t k = from; k <= end; ++k) {
                    if (k < end && st[k].IsOp("(")) ++depth;
                    else if (k < end && st[k].IsOp(")")) --depth;
                    if (k < end && !(depth == 0 && st[k].IsOp(","))) continue;
                    // One item: [ADD [COLUMN]] definition, or another action.
                    size_t d = segment;
                    while (d < k && !st[d].Significant()) ++d;
                    const bool added = d < k && st[d].IsWord("ADD");
                    if (added) d = PgNextSig(st, d);
                    if (d < k && st[d].IsWord("COLUMN")) d = PgNextSig(st, d);
                    bool serial = false;
                    text += segment == from ? "" : ",";
                    // (SQL Server's ADD a int, b date names the columns after the first bare.)
                    const bool action = d < k && (st[d].IsWord("DROP") || st[d].IsWord("ALTER") ||
                                                  st[d].IsWord("RENAME") || st[d].IsWord("SET") ||
                                                  st[d].IsWord("CONSTRAINT") || st[d].IsWord("OWNER"));
                    if (from != add || added || segment == from || !action)
                        text += " ADD COLUMN " + PgColumnDef(st, d, k, serial);
                    else text += PgRender(st, segment, k);
                    segment = k + 1;
                }
                out.push_back(std::move(text));
                continue;
            }
        }
        if (st[f].IsWord("INSERT") && s < st.size() && st[s].IsWord("OR")) {
            const size_t how = PgNextSig(st, s);
            const bool ignore = how < st.size() && st[how].IsWord("IGNORE");
            st.erase(st.begin() + ptrdiff_t(s), st.begin() + ptrdiff_t(how) + 1);
            std::string text = PgRender(st);
            if (ignore) text += " ON CONFLICT DO NOTHING";
            out.push_back(std::move(text));
            continue;
        }
        out.push_back(PgRender(st));
    }
    return out;
}

// ---- the compatibility layer on the server ------------------------------------------------
//
// SQL functions where the server has no exact equivalent of its own: the
// Oracle and SQL Server calls the packages write, date arithmetic on
// timestamps, "+" of two texts, the "dual" table. Installed in one
// transaction, under a lock, and only when the installed version differs.

namespace {

constexpr int kPgCompatVersion = 10;

constexpr std::string_view kPgCompat = R"SQL(
CREATE OR REPLACE VIEW dual AS SELECT CAST('X' AS varchar(1)) AS dummy;
CREATE OR REPLACE FUNCTION k8_lastval() RETURNS bigint LANGUAGE plpgsql VOLATILE AS
$$ BEGIN RETURN lastval(); EXCEPTION WHEN others THEN RETURN 0; END $$;
CREATE OR REPLACE FUNCTION k8_nvl(a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN a IS NULL OR CAST(a AS text) = '' THEN b ELSE a END $$;
-- SQL type 1's nvl(x, ''): a text answers '' for null, as the embedded
-- engine's nvl does (its texts join nvl(x, '') with || and rely on it);
-- anything else answers itself.
CREATE OR REPLACE FUNCTION k8_nvle(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(v, '') $$;
CREATE OR REPLACE FUNCTION k8_nvle(v anynonarray) RETURNS anynonarray LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
-- The embedded engine's ifnull, which the platform's own statements write.
CREATE OR REPLACE FUNCTION ifnull(a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
  $$ SELECT coalesce(a, b) $$;
-- The kind of a value as the embedded engine names it.
CREATE OR REPLACE FUNCTION typeof(v text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN v IS NULL THEN 'null' ELSE 'text' END $$;
CREATE OR REPLACE FUNCTION typeof(v anynonarray) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CASE
  WHEN v IS NULL THEN 'null'
  WHEN pg_typeof(v) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype, 'boolean'::regtype) THEN 'integer'
  WHEN pg_typeof(v) IN ('real'::regtype, 'double precision'::regtype) THEN 'real'
  WHEN pg_typeof(v) = 'numeric'::regtype THEN CASE WHEN strpos(CAST(v AS text), '.') = 0 THEN 'integer' ELSE 'real' END
  WHEN pg_typeof(v) = 'bytea'::regtype THEN 'blob'
  ELSE 'text' END $$;
CREATE OR REPLACE FUNCTION k8_nvl2(a anycompatible, b anycompatible, c anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN a IS NULL OR CAST(a AS text) = '' THEN c ELSE b END $$;
CREATE OR REPLACE FUNCTION k8_textadd(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT a || b $$;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprleft = 'text'::regtype AND oprright = 'text'::regtype) THEN
    CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = k8_textadd);
  END IF;
END $$;
CREATE OR REPLACE FUNCTION k8_dayadd(d timestamp, n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT d + n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION k8_daysub(d timestamp, n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT d - n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION k8_daydiff(a timestamp, b timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(epoch FROM a - b) / 86400 $$;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprleft = 'timestamp'::regtype AND oprright = 'double precision'::regtype) THEN
    CREATE OPERATOR + (LEFTARG = timestamp, RIGHTARG = double precision, FUNCTION = k8_dayadd);
    CREATE OPERATOR - (LEFTARG = timestamp, RIGHTARG = double precision, FUNCTION = k8_daysub);
  END IF;
END $$;
CREATE OR REPLACE FUNCTION trunc(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;
CREATE OR REPLACE FUNCTION trunc(d timestamp, f text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc(CASE upper(f) WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN 'Y' THEN 'year'
   WHEN 'MM' THEN 'month' WHEN 'MONTH' THEN 'month' WHEN 'Q' THEN 'quarter' WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour'
   WHEN 'MI' THEN 'minute' ELSE 'day' END, d) $$;
CREATE OR REPLACE FUNCTION year(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(extract(year FROM d) AS integer) $$;
CREATE OR REPLACE FUNCTION month(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(extract(month FROM d) AS integer) $$;
CREATE OR REPLACE FUNCTION day(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(extract(day FROM d) AS integer) $$;
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS $$ SELECT CAST(localtimestamp(3) AS timestamp) $$;
CREATE OR REPLACE FUNCTION add_months(d timestamp, n integer) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN d = date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d))
          THEN date_trunc('month', d + n * interval '1 month') + interval '1 month' - interval '1 day' + (d - date_trunc('day', d))
          ELSE d + n * interval '1 month' END $$;
CREATE OR REPLACE FUNCTION datediff(part text, a timestamp, b timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CAST(CASE upper(part)
     WHEN 'YEAR' THEN extract(year FROM b) - extract(year FROM a) WHEN 'YY' THEN extract(year FROM b) - extract(year FROM a)
     WHEN 'YYYY' THEN extract(year FROM b) - extract(year FROM a)
     WHEN 'MONTH' THEN (extract(year FROM b) - extract(year FROM a)) * 12 + extract(month FROM b) - extract(month FROM a)
     WHEN 'MM' THEN (extract(year FROM b) - extract(year FROM a)) * 12 + extract(month FROM b) - extract(month FROM a)
     WHEN 'M' THEN (extract(year FROM b) - extract(year FROM a)) * 12 + extract(month FROM b) - extract(month FROM a)
     WHEN 'HOUR' THEN floor(extract(epoch FROM date_trunc('hour', b) - date_trunc('hour', a)) / 3600)
     WHEN 'HH' THEN floor(extract(epoch FROM date_trunc('hour', b) - date_trunc('hour', a)) / 3600)
     WHEN 'MINUTE' THEN floor(extract(epoch FROM date_trunc('minute', b) - date_trunc('minute', a)) / 60)
     WHEN 'MI' THEN floor(extract(epoch FROM date_trunc('minute', b) - date_trunc('minute', a)) / 60)
     WHEN 'SECOND' THEN floor(extract(epoch FROM date_trunc('second', b) - date_trunc('second', a)))
     WHEN 'SS' THEN floor(extract(epoch FROM date_trunc('second', b) - date_trunc('second', a)))
     ELSE CAST(b AS date) - CAST(a AS date) END AS bigint) $$;
CREATE OR REPLACE FUNCTION dateadd(part text, n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT d + n * CASE upper(part) WHEN 'YEAR' THEN interval '1 year' WHEN 'YY' THEN interval '1 year' WHEN 'YYYY' THEN interval '1 year'
     WHEN 'MONTH' THEN interval '1 month' WHEN 'MM' THEN interval '1 month' WHEN 'M' THEN interval '1 month'
     WHEN 'HOUR' THEN interval '1 hour' WHEN 'HH' THEN interval '1 hour' WHEN 'MINUTE' THEN interval '1 minute'
     WHEN 'MI' THEN interval '1 minute' WHEN 'SECOND' THEN interval '1 second' WHEN 'SS' THEN interval '1 second'
     ELSE interval '1 day' END $$;
CREATE OR REPLACE FUNCTION k8_dateop(a timestamp, op text, b double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE op WHEN '+' THEN a + b * interval '1 day' ELSE a - b * interval '1 day' END $$;
CREATE OR REPLACE FUNCTION k8_dateop(a double precision, op text, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT b + a * interval '1 day' $$;
CREATE OR REPLACE FUNCTION k8_dateop(a timestamp, op text, b timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(epoch FROM a - b) / 86400 $$;
CREATE OR REPLACE FUNCTION datepart(part text, d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT CAST(CASE upper(part) WHEN 'YEAR' THEN extract(year FROM d) WHEN 'YY' THEN extract(year FROM d) WHEN 'YYYY' THEN extract(year FROM d)
     WHEN 'QUARTER' THEN extract(quarter FROM d) WHEN 'QQ' THEN extract(quarter FROM d) WHEN 'Q' THEN extract(quarter FROM d)
     WHEN 'MONTH' THEN extract(month FROM d) WHEN 'MM' THEN extract(month FROM d) WHEN 'M' THEN extract(month FROM d)
     WHEN 'DAYOFYEAR' THEN extract(doy FROM d) WHEN 'DY' THEN extract(doy FROM d) WHEN 'Y' THEN extract(doy FROM d)
     WHEN 'WEEKDAY' THEN extract(dow FROM d) + 1 WHEN 'DW' THEN extract(dow FROM d) + 1
     WHEN 'HOUR' THEN extract(hour FROM d) WHEN 'HH' THEN extract(hour FROM d)
     WHEN 'MINUTE' THEN extract(minute FROM d) WHEN 'MI' THEN extract(minute FROM d) WHEN 'N' THEN extract(minute FROM d)
     WHEN 'SECOND' THEN floor(extract(second FROM d)) WHEN 'SS' THEN floor(extract(second FROM d)) WHEN 'S' THEN floor(extract(second FROM d))
     ELSE extract(day FROM d) END AS integer) $$;
CREATE OR REPLACE FUNCTION k8_odivisor(b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT b $$;
CREATE OR REPLACE FUNCTION k8_odivisor(b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT b $$;
CREATE OR REPLACE FUNCTION k8_avgint_step(s numeric[], v smallint) RETURNS numeric[] LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN s ELSE ARRAY[s[1] + 1, s[2] + v] END $$;
CREATE OR REPLACE FUNCTION k8_avgint_step(s numeric[], v integer) RETURNS numeric[] LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN s ELSE ARRAY[s[1] + 1, s[2] + v] END $$;
CREATE OR REPLACE FUNCTION k8_avgint_step(s numeric[], v bigint) RETURNS numeric[] LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN s ELSE ARRAY[s[1] + 1, s[2] + v] END $$;
CREATE OR REPLACE FUNCTION k8_avgint_final(s numeric[]) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN s[1] = 0 THEN NULL ELSE CAST(trunc(s[2] / s[1]) AS bigint) END $$;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'k8_msavg') THEN
    CREATE AGGREGATE k8_msavg(integer) (SFUNC = k8_avgint_step, STYPE = numeric[], FINALFUNC = k8_avgint_final, INITCOND = '{0,0}');
    CREATE AGGREGATE k8_msavg(smallint) (SFUNC = k8_avgint_step, STYPE = numeric[], FINALFUNC = k8_avgint_final, INITCOND = '{0,0}');
    CREATE AGGREGATE k8_msavg(bigint) (SFUNC = k8_avgint_step, STYPE = numeric[], FINALFUNC = k8_avgint_final, INITCOND = '{0,0}');
    CREATE AGGREGATE k8_msavg(numeric) (SFUNC = numeric_avg_accum, STYPE = internal, FINALFUNC = numeric_avg);
    CREATE AGGREGATE k8_msavg(double precision) (SFUNC = float8_accum, STYPE = double precision[], FINALFUNC = float8_avg, INITCOND = '{0,0,0}');
  END IF;
END $$;
CREATE OR REPLACE FUNCTION k8_printf(f text, a text[], numeric_args boolean) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE out text := ''; i integer := 1; k integer := 1; c text; zero boolean; width integer; prec integer; v text; num numeric;
BEGIN
  IF f IS NULL THEN RETURN NULL; END IF;
  WHILE i <= length(f) LOOP
    c := substr(f, i, 1);
    IF c <> '%' THEN out := out || c; i := i + 1; CONTINUE; END IF;
    i := i + 1;
    IF substr(f, i, 1) = '%' THEN out := out || '%'; i := i + 1; CONTINUE; END IF;
    zero := false; width := 0; prec := -1;
    IF substr(f, i, 1) = '0' THEN zero := true; i := i + 1; END IF;
    WHILE substr(f, i, 1) BETWEEN '0' AND '9' AND substr(f, i, 1) <> '' LOOP width := width * 10 + CAST(substr(f, i, 1) AS integer); i := i + 1; END LOOP;
    IF substr(f, i, 1) = '.' THEN
      prec := 0; i := i + 1;
      WHILE substr(f, i, 1) BETWEEN '0' AND '9' AND substr(f, i, 1) <> '' LOOP prec := prec * 10 + CAST(substr(f, i, 1) AS integer); i := i + 1; END LOOP;
    END IF;
    c := substr(f, i, 1); i := i + 1;
    v := a[k]; k := k + 1;
    IF c IN ('d', 'i') THEN
      num := trunc(CAST(coalesce(v, '0') AS numeric)); v := CAST(abs(num) AS text);
      IF num < 0 THEN width := width - 1; END IF;
      IF zero AND length(v) < width THEN v := lpad(v, width, '0'); END IF;
      IF num < 0 THEN v := '-' || v; width := width + 1; END IF;
    ELSIF c = 'f' THEN
      v := CAST(round(CAST(coalesce(v, '0') AS numeric), CASE WHEN prec < 0 THEN 6 ELSE prec END) AS text);
      IF zero AND length(v) < width THEN v := lpad(v, width, '0'); END IF;
    ELSE
      v := coalesce(v, '');
      IF prec >= 0 THEN v := substr(v, 1, prec); END IF;
    END IF;
    IF length(v) < width THEN v := lpad(v, width, ' '); END IF;
    out := out || v;
  END LOOP;
  RETURN out;
END $$;
CREATE OR REPLACE FUNCTION printf(f text, VARIADIC a numeric[]) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT k8_printf(f, CAST(a AS text[]), true) $$;
CREATE OR REPLACE FUNCTION printf(f text, VARIADIC a text[]) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT k8_printf(f, a, false) $$;
CREATE OR REPLACE FUNCTION pragma_table_info(t text)
RETURNS TABLE (cid integer, name text, type text, "notnull" integer, dflt_value text, pk integer) LANGUAGE sql STABLE AS $$
SELECT CAST(c.ordinal_position - 1 AS integer), CAST(c.column_name AS text), CAST(c.data_type AS text),
       CASE WHEN c.is_nullable = 'NO' THEN 1 ELSE 0 END, CAST(c.column_default AS text),
       coalesce((SELECT CAST(k.ordinal_position AS integer) FROM information_schema.table_constraints tc
                 JOIN information_schema.key_column_usage k ON k.constraint_name = tc.constraint_name
                  AND k.table_schema = tc.table_schema AND k.table_name = tc.table_name
                 WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_name = c.table_name
                   AND tc.table_schema = c.table_schema AND k.column_name = c.column_name), 0)
FROM information_schema.columns c
WHERE lower(c.table_name) = lower(t) AND c.table_schema = ANY (current_schemas(false))
ORDER BY c.ordinal_position $$;
CREATE OR REPLACE FUNCTION k8_concat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN a IS NULL AND b IS NULL THEN NULL ELSE concat(a, b) END $$;
CREATE OR REPLACE FUNCTION instr(s text, t text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT strpos(s, t) $$;
CREATE OR REPLACE FUNCTION round(n double precision, d integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT round(CAST(n AS numeric), d) $$;
-- A whole number rounds exactly, also beyond 64 bits (Oracle's numbers hold it).
CREATE OR REPLACE FUNCTION round(n bigint, d integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT round(CAST(n AS numeric), d) $$;
CREATE OR REPLACE FUNCTION round(n integer, d integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT round(CAST(n AS numeric), d) $$;
CREATE OR REPLACE FUNCTION substr(d timestamp, f integer, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT substr(to_char(d, 'YYYY-MM-DD HH24:MI:SS'), f, n) $$;
CREATE OR REPLACE FUNCTION substr(d timestamp, f integer) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT substr(to_char(d, 'YYYY-MM-DD HH24:MI:SS'), f) $$;
CREATE OR REPLACE FUNCTION to_char(n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(trim_scale(n) AS text) $$;
CREATE OR REPLACE FUNCTION to_char(n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(n AS text) $$;
CREATE OR REPLACE FUNCTION to_char(n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(n AS text) $$;
CREATE OR REPLACE FUNCTION len(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(rtrim(s, ' ')) $$;
CREATE OR REPLACE FUNCTION space(n integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT repeat(' ', n) $$;
CREATE OR REPLACE FUNCTION hextoraw(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(s) $$;
CREATE OR REPLACE FUNCTION rawtohex(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(s) $$;
-- A blank text cast to a number: Oracle's '' is null, SQL Server's is 0.
CREATE OR REPLACE FUNCTION k8_oblank(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(btrim(s), '') $$;
CREATE OR REPLACE FUNCTION k8_oblank(v anynonarray) RETURNS anynonarray LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION k8_msblank(s text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN btrim(s) = '' THEN '0' ELSE s END $$;
CREATE OR REPLACE FUNCTION k8_msblank(v anynonarray) RETURNS anynonarray LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION to_number(s text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(nullif(btrim(s), '') AS numeric) $$;
-- A text compared with a number: both servers read the text as a number.
DO $$
DECLARE
  n text; o text; f text; num text; i integer;
  names text[] := ARRAY['eq', 'ne', 'lt', 'gt', 'le', 'ge']; ops text[] := ARRAY['=', '<>', '<', '>', '<=', '>='];
BEGIN
  FOREACH n IN ARRAY ARRAY['integer', 'bigint', 'numeric', 'double precision'] LOOP
    num := CASE WHEN n = 'double precision' THEN 'double precision' ELSE 'numeric' END;
    FOR i IN 1 .. 6 LOOP
      o := ops[i];
      f := 'k8_tn_' || names[i] || '_' || replace(n, ' ', '_');
      EXECUTE format('CREATE OR REPLACE FUNCTION %s(a text, b %s) RETURNS boolean LANGUAGE sql IMMUTABLE AS '
                     '$f$ SELECT CAST(nullif(btrim(a), %L) AS %s) %s CAST(b AS %s) $f$', f, n, '', num, o, num);
      EXECUTE format('CREATE OR REPLACE FUNCTION %s_r(a %s, b text) RETURNS boolean LANGUAGE sql IMMUTABLE AS '
                     '$f$ SELECT CAST(a AS %s) %s CAST(nullif(btrim(b), %L) AS %s) $f$', f, n, num, o, '', num);
      IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = o AND oprleft = 'text'::regtype AND oprright = n::regtype) THEN
        EXECUTE format('CREATE OPERATOR %s (LEFTARG = text, RIGHTARG = %s, FUNCTION = %s)', o, n, f);
      END IF;
      IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = o AND oprleft = n::regtype AND oprright = 'text'::regtype) THEN
        EXECUTE format('CREATE OPERATOR %s (LEFTARG = %s, RIGHTARG = text, FUNCTION = %s_r)', o, n, f);
      END IF;
    END LOOP;
  END LOOP;
END $$;
-- Oracle's ||: a null side counts as an empty text, and an empty result is null.
CREATE OR REPLACE FUNCTION k8_ocat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT nullif(coalesce(a, '') || coalesce(b, ''), '') $$;
CREATE OR REPLACE FUNCTION k8_ocat(a anynonarray, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT k8_ocat(CAST(a AS text), b) $$;
CREATE OR REPLACE FUNCTION k8_ocat(a text, b anynonarray) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT k8_ocat(a, CAST(b AS text)) $$;
CREATE OR REPLACE FUNCTION k8_ocat(a anycompatiblenonarray, b anycompatiblenonarray) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT k8_ocat(CAST(a AS text), CAST(b AS text)) $$;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '|||') THEN
    CREATE OPERATOR ||| (LEFTARG = text, RIGHTARG = text, FUNCTION = k8_ocat);
    CREATE OPERATOR ||| (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = k8_ocat);
    CREATE OPERATOR ||| (LEFTARG = text, RIGHTARG = anynonarray, FUNCTION = k8_ocat);
    CREATE OPERATOR ||| (LEFTARG = anycompatiblenonarray, RIGHTARG = anycompatiblenonarray, FUNCTION = k8_ocat);
  END IF;
END $$;
CREATE OR REPLACE FUNCTION k8_take_row_ids(t text, c text, top bigint, n bigint) RETURNS bigint LANGUAGE plpgsql VOLATILE AS $$
DECLARE got bigint;
BEGIN
  LOOP
    UPDATE qel_ids SET id = greatest(id, coalesce(top, 0)) + n WHERE TableName = t AND IDColumn = c RETURNING id INTO got;
    IF FOUND THEN RETURN got - n + 1; END IF;
    INSERT INTO qel_ids (TableName, IDColumn, id) VALUES (t, c, coalesce(top, 0) + n) ON CONFLICT DO NOTHING RETURNING id INTO got;
    IF FOUND THEN RETURN got - n + 1; END IF;
  END LOOP;
END $$;
-- Oracle's replace: a null (or '') replacement removes what is found, a null pattern finds nothing.
CREATE OR REPLACE FUNCTION k8_oreplace(s text, f text, r text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN f IS NULL OR f = '' THEN nullif(s, '') ELSE nullif(replace(s, f, coalesce(r, '')), '') END $$;
-- cast(x AS a whole-number type): Oracle rounds a fraction and reads '' as
-- null; SQL Server cuts a number's fraction, refuses a text with one and
-- reads '' as 0. The cast to the type itself checks its range.
CREATE OR REPLACE FUNCTION k8_wholecast(v text, oracle boolean) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text := btrim(v);
  number text := '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?$';
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF s = '' THEN
    IF oracle THEN RETURN NULL; END IF;
    RETURN 0;
  END IF;
  IF NOT oracle THEN number := '^[-+]?[0-9]+$'; END IF;
  IF s !~ number THEN
    RAISE EXCEPTION USING ERRCODE = '22P02', MESSAGE = format('invalid input syntax for type integer: "%s"', v);
  END IF;
  RETURN round(CAST(s AS numeric));
END $$;
CREATE OR REPLACE FUNCTION k8_wholecast(v numeric, oracle boolean) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN oracle THEN round(v) ELSE trunc(v) END $$;
CREATE OR REPLACE FUNCTION k8_wholecast(v double precision, oracle boolean) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN oracle THEN round(CAST(v AS numeric)) ELSE trunc(CAST(v AS numeric)) END $$;
CREATE OR REPLACE FUNCTION k8_wholecast(v integer, oracle boolean) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION k8_wholecast(v bigint, oracle boolean) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION k8_wholecast(v smallint, oracle boolean) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
-- SQL Server's round: a whole number stays within its type; a third argument other than 0 cuts.
CREATE OR REPLACE FUNCTION k8_msround(x numeric, d integer, f integer DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN f <> 0 THEN trunc(x, d) ELSE round(x, d) END $$;
CREATE OR REPLACE FUNCTION k8_msround(x double precision, d integer, f integer DEFAULT 0) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(k8_msround(CAST(x AS numeric), d, f) AS double precision) $$;
CREATE OR REPLACE FUNCTION k8_msround(x bigint, d integer, f integer DEFAULT 0) RETURNS bigint LANGUAGE sql IMMUTABLE AS
  $$ SELECT CAST(k8_msround(CAST(x AS numeric), d, f) AS bigint) $$;
CREATE OR REPLACE FUNCTION k8_msround(x integer, d integer, f integer DEFAULT 0) RETURNS integer LANGUAGE sql IMMUTABLE AS
  $$ SELECT CAST(k8_msround(CAST(x AS numeric), d, f) AS integer) $$;
-- SQL type 1's "x = ''": x is empty (null, or an empty text read from elsewhere).
CREATE OR REPLACE FUNCTION k8_oempty(v text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT v IS NULL OR v = '' $$;
CREATE OR REPLACE FUNCTION k8_oempty(v anynonarray) RETURNS boolean LANGUAGE sql IMMUTABLE AS
  $$ SELECT v IS NULL OR CAST(v AS text) = '' $$;
-- A row whose row id is written as null is numbered as the embedded engine
-- numbers it: above every row id of the table (the identity's sequence moved
-- past it, so that rows inserted without the column follow on).
CREATE OR REPLACE FUNCTION k8_row_id_when_null() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE seq text; top bigint; v bigint;
BEGIN
  seq := pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), TG_ARGV[0]);
  EXECUTE format('SELECT max(%I) FROM %I.%I', TG_ARGV[0], TG_TABLE_SCHEMA, TG_TABLE_NAME) INTO top;
  IF seq IS NULL THEN
    v := coalesce(top, 0) + 1;
  ELSE
    v := nextval(seq);
    IF v <= coalesce(top, 0) THEN
      v := top + 1;
      PERFORM setval(seq, v);
    END IF;
  END IF;
  NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], v));
  RETURN NEW;
END $$;
-- The tables made before the trigger was: each numbered row id gets it.
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.table_schema AS s, c.table_name AS t, c.column_name AS col FROM information_schema.columns c
           WHERE c.is_identity = 'YES' AND c.table_schema = ANY (current_schemas(false)) LOOP
    EXECUTE format('CREATE OR REPLACE TRIGGER k8_row_id BEFORE INSERT ON %I.%I FOR EACH ROW WHEN (NEW.%I IS NULL) '
                   'EXECUTE FUNCTION k8_row_id_when_null(%L)', r.s, r.t, r.col, r.col);
  END LOOP;
END $$;
CREATE OR REPLACE VIEW all_objects AS SELECT g AS object_id FROM generate_series(1, 10000) AS g;
)SQL";

}  // namespace

void PgInstallCompatibility(PgLink& link) {
    PgExecText(link, "BEGIN");
    try {
        PgExecText(link, "SELECT pg_advisory_xact_lock(80808080)");
        PgExecText(link, "CREATE TABLE IF NOT EXISTS k8_compat_version (version integer NOT NULL)");
        PgResult r(PQexec(link.Conn, "SELECT max(version) FROM k8_compat_version"));
        const bool current = r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
                             !PQgetisnull(r.get(), 0, 0) && std::atoi(PQgetvalue(r.get(), 0, 0)) == kPgCompatVersion;
        if (!current) {
            PgExecText(link, kPgCompat);
            PgExecText(link, fmt::format("DELETE FROM k8_compat_version; INSERT INTO k8_compat_version VALUES ({})",
                                         kPgCompatVersion));
        }
        PgExecText(link, "COMMIT");
    } catch (...) {
        PgResult(PQexec(link.Conn, "ROLLBACK"));
        throw;
    }
}

}  // namespace platform::sqlimpl
