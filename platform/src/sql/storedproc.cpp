/*
 * Runs stored procedure calls found in SQL text as C++ functions registered under the procedure's
 * name. Registrar objects add a function to one map shared by the whole program, guarded by a
 * mutex, and take it out again when they are destroyed. CallStoredProcedure tests a statement
 * against four call forms, cuts out name and argument text, and passes them to Run, which turns
 * the arguments into Variants and calls the function. Text in none of these forms gives nullopt; a
 * recognised call that cannot be carried out throws ESqlError.
 */
#include "platform/sql/storedproc.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <regex>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

struct TProcedureRegistry {
    std::mutex lock;
    std::map<std::string, TStoredProcedure> procedures;  // by upper-case name

    static TProcedureRegistry& Get() {
        // Built on first use, so registrars that are static objects in other source files can
        // register whatever the order of initialisation, and the map outlives them at exit.
        static TProcedureRegistry registry;
        return registry;
    }
};

// Upper case without a leading "dbo.", so "dbo.GetNo" and "getno" share one entry. A different
// prefix stays part of the name.
std::string Key(std::string_view name) {
    std::string key = UpperCase(std::string(name));
    if (key.rfind("DBO.", 0) == 0) key.erase(0, 4);
    return key;
}

// Returns the function by value, so the lock is free again before it runs and a procedure may call
// another one. An unknown name gives an empty function, which callers test as a bool.
TStoredProcedure Find(std::string_view name) {
    auto& r = TProcedureRegistry::Get();
    std::lock_guard guard(r.lock);
    const auto it = r.procedures.find(Key(name));
    return it == r.procedures.end() ? TStoredProcedure() : it->second;
}

// Splits at top-level commas (outside quotes and parentheses).
std::vector<std::string> SplitArgs(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (quoted) {
            cur += c;
            if (c == '\'') quoted = false;  // a doubled quote reopens at once
            continue;
        }
        if (c == '\'') quoted = true;
        else if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0) {
            parts.push_back(Trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Empty text gives no arguments, but after a comma an empty last part is kept: "1," gives "1"
    // and "", and Arguments rejects the second.
    if (!Trim(cur).empty() || !parts.empty()) parts.push_back(Trim(cur));
    return parts;
}

// Converts the argument text to values in call order. Placeholders take the next entry of params
// by position; the name after the colon is not looked at, so :x written twice uses two entries.
std::vector<Variant> Arguments(const std::string& text, const std::vector<Variant>& params, std::string_view sql) {
    std::vector<Variant> args;
    std::size_t next = 0;
    static const std::regex number(R"(^[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$)");
    static const std::regex name(R"(^:[A-Za-z_]\w*$)");
    for (const std::string& a : SplitArgs(text)) {
        // The outer quotes go and doubled ones become single: 'it''s' gives it's.
        if (a.size() >= 2 && a.front() == '\'' && a.back() == '\'') {
            args.emplace_back(StringReplace(a.substr(1, a.size() - 2), "''", "'", rfReplaceAll));
        } else if (a == "?" || std::regex_match(a, name)) {
            if (next >= params.size())
                throw ESqlError(fmt::format("存储过程调用的参数比给出的值多。\nSQL: {}", sql));
            args.push_back(params[next++]);
        } else if (SameText(a, "null")) {
            args.emplace_back();
        } else if (std::regex_match(a, number)) {
            // A code such as 001 stays the text it is.
            const bool integral = a.find_first_of(".eE") == std::string::npos;
            // The sign is left out of the test for a leading zero, so -007 stays text as well,
            // while a lone 0 is a number.
            const std::string digits = a[0] == '-' || a[0] == '+' ? a.substr(1) : a;
            if (integral && digits.size() > 1 && digits[0] == '0')
                args.emplace_back(a);
            else if (integral && digits.size() < 19)
                args.emplace_back(int64_t(std::stoll(a)));
            else
                args.emplace_back(std::stod(a));
        } else {
            throw ESqlError(fmt::format("存储过程的参数 \"{}\" 无法识别（应为文字、数值、null 或参数）。\nSQL: {}", a, sql));
        }
    }
    // Each given value must have been used by a placeholder, as a surplus one means the call and
    // its parameters do not match.
    if (next != params.size())
        throw ESqlError(fmt::format("给出的参数比存储过程调用需要的多（需要 {} 个，给出 {} 个）。\nSQL: {}", next,
                                    params.size(), sql));
    return args;
}

// Looks up the name and converts the arguments before calling the function, so a faulty call
// throws without any of the procedure's work done.
sqlimpl::TProcedureCall Run(TSqlConnection& conn, const std::string& name, const std::string& argText,
                            const std::vector<Variant>& params, std::string_view sql) {
    const TStoredProcedure proc = Find(name);
    if (!proc) throw ESqlError(fmt::format("存储过程 {} 在嵌入式数据库中不存在。\nSQL: {}", name, sql));
    sqlimpl::TProcedureCall call;
    call.Called = true;
    call.Rows = proc(conn, Arguments(argText, params, sql));
    return call;
}

// The position of the last " else " outside quotes, or npos.
std::size_t LastElse(const std::string& text) {
    // A doubled quote flips the flag twice and so leaves it unchanged. The whitespace needed on
    // both sides keeps names such as elsewhere from matching.
    std::size_t found = std::string::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        if (quoted || i == 0 || !std::isspace(static_cast<unsigned char>(text[i - 1]))) continue;
        if (i + 5 <= text.size() && SameText(text.substr(i, 4), "else") &&
            (i + 4 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 4]))))
            found = i;
    }
    return found;
}

}  // namespace

// The name is stored as its key, so "dbo.P" and "p" collide. A duplicate throws out of the
// constructor, so no destructor runs and the first registration stays in place.
TStoredProcedureRegistrar::TStoredProcedureRegistrar(std::string name, TStoredProcedure procedure)
    : name_(Key(name)) {
    auto& r = TProcedureRegistry::Get();
    std::lock_guard guard(r.lock);
    if (!r.procedures.emplace(name_, std::move(procedure)).second)
        throw EQELException("存储过程 " + name + " 已登记。");
}

TStoredProcedureRegistrar::~TStoredProcedureRegistrar() {
    auto& r = TProcedureRegistry::Get();
    std::lock_guard guard(r.lock);
    r.procedures.erase(name_);
}

bool StoredProcedureExists(std::string_view name) { return static_cast<bool>(Find(name)); }

namespace sqlimpl {

std::optional<TProcedureCall> CallStoredProcedure(TSqlConnection& conn, std::string_view sql,
                                                  const std::vector<Variant>& params) {
    std::string text = Trim(sql);
    // Without this, the last argument of "exec P 1;" would be "1;", which Arguments rejects.
    while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.pop_back();
    // Cheap test first: every form starts with one of these words.
    const std::string head = UpperCase(text.substr(0, 8));
    if (head.rfind("IF", 0) != 0 && head.rfind("EXEC", 0) != 0 && head.rfind("CALL", 0) != 0 &&
        head.rfind("BEGIN", 0) != 0)
        return std::nullopt;

    using std::regex;
    static const regex ifExists(
        R"(^if\s+exists\s*\(\s*select\s+1\s+from\s+sysobjects\s+where\s+id\s*=\s*object_id\s*\(\s*'([^']+)'\s*\)\s*\)\s*)",
        regex::icase);
    // The optional "ute" is group 1, so the name is group 2 and the arguments, written without
    // parentheses, are group 3.
    static const regex exec(R"(^exec(ute)?\s+([A-Za-z_][\w.]*)\s*([\s\S]*)$)", regex::icase);
    static const regex call(R"(^call\s+([A-Za-z_][\w.]*)\s*\(([\s\S]*)\)$)", regex::icase);
    // The parentheses are optional; without them group 3 is empty and the procedure gets no
    // arguments.
    static const regex block(R"(^begin\s+([A-Za-z_][\w.]*)\s*(\(([\s\S]*)\))?\s*;?\s*end$)", regex::icase);

    std::smatch m;
    if (std::regex_search(text, m, ifExists)) {
        const std::string name = m[1].str();
        const std::string rest = m.suffix().str();
        const std::size_t pos = LastElse(rest);
        const std::string body = Trim(rest.substr(0, pos));
        TProcedureCall out;
        // The existence test is answered from the registry; the query on sysobjects is not run.
        if (!StoredProcedureExists(name)) {
            if (pos == std::string::npos) return out;  // nothing to do
            // Only the text after "else" is handed back here; nothing is executed.
            out.Otherwise = Trim(rest.substr(pos + 4));
            return out;
        }
        std::smatch b;
        // The call must name the procedure that was tested. Comparing keys lets the two differ in
        // case or in "dbo.".
        if (!std::regex_match(body, b, exec) || Key(b[2].str()) != Key(name))
            throw ESqlError(fmt::format("IF EXISTS 之后应调用存储过程 {}。\nSQL: {}", name, sql));
        return Run(conn, b[2].str(), b[3].str(), params, sql);
    }
    if (std::regex_match(text, m, exec)) return Run(conn, m[2].str(), m[3].str(), params, sql);
    if (std::regex_match(text, m, call)) return Run(conn, m[1].str(), m[2].str(), params, sql);
    // A block of one bare call: only a registered name (the block may be an
    // ordinary statement such as "begin commit; end").
    if (std::regex_match(text, m, block) && StoredProcedureExists(m[1].str()))
        return Run(conn, m[1].str(), m[3].str(), params, sql);
    return std::nullopt;
}

}  // namespace sqlimpl

}  // namespace platform
