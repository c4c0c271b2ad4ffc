/*
 * Stores audit formulas, each comparing the value of a left text with that of a right text, and
 * evaluates them. ExecuteFormulaEx hands the work to a provider registered in the context, or else
 * to ExecuteStoredFormulas, which loads the category's formulas, has the caller fill in parameter
 * sets, and evaluates each formula against the sets that hold the names it needs. Param and
 * SqlValue, the functions formula texts can call, read from whichever set is bound to
 * TFormulaFunctions at that moment, so binding must come before evaluation.
 */
#include "platform/data/formulaprovider.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/exprparse/syntaxparser.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

constexpr const char* kFormulaTableSql = R"SQL(
-- Audit formulas: left text, comparison and right text, per category.
create table if not exists Sys_AuditFormula (
  RwID INTEGER PRIMARY KEY,
  Category INTEGER NOT NULL,                      -- 1 budget entry, 14 balance entry, ...
  OrderNo INTEGER NOT NULL DEFAULT 0,             -- order within the category
  FormulaName VARCHAR(100) NOT NULL,
  DisplayText VARCHAR(500) NOT NULL DEFAULT '',   -- what a failed audit shows
  LeftText TEXT NOT NULL,
  Compare VARCHAR(2) NOT NULL DEFAULT '=',
  RightText TEXT NOT NULL,
  Tables TEXT NOT NULL DEFAULT '',                -- related tables, one per line
  InUse INTEGER NOT NULL DEFAULT 1
);
)SQL";

// The script creates the table only if it does not exist, so running it again leaves stored
// formulas alone.
const TSchemaContributorRegistrar kFormulaTable("platform.auditformula",
                                                [](TSqlDatabase& db) { db.ExecScript(kFormulaTableSql); });

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts keep std::tolower defined for bytes above 127, which a signed char
               // would pass as negative numbers.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The :NAME references of a SQL text outside quotes, in order of first
// appearance.
TStringList SqlParamNames(const std::string& sql) {
    TStringList names;
    // Holds the quote character that is open, or 0 outside quotes. A doubled quote closes and
    // reopens at once, so it needs no case of its own.
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        // A colon counts only when a letter follows, so ":1" is passed over.
        if (c != ':' || i + 1 >= sql.size() || !std::isalpha(static_cast<unsigned char>(sql[i + 1]))) continue;
        std::size_t j = i + 1;
        while (j < sql.size() && IsNameChar(sql[j])) ++j;
        std::string name = sql.substr(i + 1, j - i - 1);
        // Each name is kept once: "a = :Y and b = ':N' and c = :M or d = :Y" gives Y, M.
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); }))
            names.push_back(name);
        // The loop's own increment then resumes at the character right after the name.
        i = j - 1;
    }
    return names;
}

// One select statement (a trailing ";" allowed), nothing after it.
bool IsOneQuery(const std::string& sql) {
    const std::string text = Trim(sql);
    // Moves the end before trailing semicolons and blanks, so a semicolon found later outside
    // quotes separates two statements. "select 1;" passes, while "select 1; delete from t" still
    // has one at index 8 and is refused.
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ';' || std::isspace(static_cast<unsigned char>(text[end - 1])))) --end;
    char quote = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (quote) {
            if (text[i] == quote) quote = 0;
        } else if (text[i] == '\'' || text[i] == '"') {
            quote = text[i];
        } else if (text[i] == ';') {
            return false;
        }
    }
    std::size_t w = 0;
    while (w < end && std::isalpha(static_cast<unsigned char>(text[w]))) ++w;
    // Text without a leading word gives an empty string here, which matches neither keyword and is
    // refused.
    const std::string first = text.substr(0, w);
    return SameName(first, "select") || SameName(first, "with");
}

// The parameter names a formula text refers to: Param("X") and :X inside
// SqlValue texts. Found on the text, without evaluating it.
TStringList ReferencedParams(const std::string& text) {
    TStringList names;
    auto add = [&](std::string name) {
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); }))
            names.push_back(std::move(name));
    };
    // Quoted strings of the expression: a doubled quote stands for one.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        std::string literal;
        std::size_t j = i + 1;
        for (; j < text.size(); ++j) {
            if (text[j] == '"') {
                // Two quotes in a row add one to the literal and the scan goes on, so "A""B" is
                // read as A"B; a single quote ends it.
                if (j + 1 < text.size() && text[j + 1] == '"') {
                    literal += '"';
                    ++j;
                    continue;
                }
                break;
            }
            literal += text[j];
        }
        // What precedes the literal decides what it is.
        std::size_t k = i;
        while (k > 0 && std::isspace(static_cast<unsigned char>(text[k - 1]))) --k;
        // Only a literal directly after an opening parenthesis is considered, that is, the first
        // argument of a call.
        if (k > 0 && text[k - 1] == '(') {
            std::size_t e = k - 1;
            while (e > 0 && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
            // Walks back over the name before the parenthesis. In Param ( "KM") the blanks are
            // skipped, e stops after the m of Param and b at its P, so fn is Param and KM is
            // added.
            std::size_t b = e;
            while (b > 0 && IsNameChar(text[b - 1])) --b;
            const std::string fn = text.substr(b, e - b);
            if (SameName(fn, "Param"))
                add(literal);
            else if (SameName(fn, "SqlValue"))
                for (auto& n : SqlParamNames(literal)) add(n);
        }
        // Leaves i on the closing quote, which the loop then steps past; otherwise that quote
        // would be taken as the start of another literal. For an unclosed literal j is the text's
        // length and the scan ends.
        i = j;
    }
    return names;
}

// The functions formula texts call, bound to one parameter set at a time.
class TFormulaFunctions : public exprparse::TCustomSyntaxFunctionListener {
public:
    explicit TFormulaFunctions(TK8UIContext& context) : context_(context) {
        using exprparse::TSyntaxParamKind;
        DeclareFunction("SqlValue", "查询取数", {{"ASql", "查询语句", TSyntaxParamKind::String}});
        DeclareFunction("Param", "参数值", {{"AName", "参数名", TSyntaxParamKind::String}});
    }

    // The set is borrowed, not copied, and must outlive the evaluation. After binding nullptr,
    // looking up a parameter throws.
    void Bind(const TFormulaParamSet* set) { set_ = set; }

    int CallFunction(const std::string& name, const exprparse::TSyntaxParams& params,
                     exprparse::TCommonData& result) override {
        if (params.empty()) return exprparse::SYNTAX_TOOFEWPARAMS;
        if (name == "Param") {
            const std::string& value = Value(params[0].StrValue);
            double number = 0;
            // Numeric text becomes a number, so "0101" reaches the formula as 101 while "A01"
            // stays text. Parameters inside SqlValue skip this conversion and are passed as text.
            if (TryStrToFloat(value, number))
                result.SetFloat(number);
            else
                result.SetString(value);
        } else if (name == "SqlValue") {
            const std::string& sql = params[0].StrValue;
            // A formula reads; an audit never changes data.
            if (!IsOneQuery(sql)) throw EQELException("取数语句只能是一条查询（select）：" + sql);
            TSqlParams values;
            // One value per distinct name, in the order SqlParamNames found them. The SQL text is
            // left as written and the values travel beside it.
            for (const auto& n : SqlParamNames(sql)) values.emplace_back(Value(n));
            const Variant v = context_.Connection().OpenValue(sql, values);
            // A null result, such as a sum over no rows, counts as 0.
            result.SetFloat(v.IsNull() ? 0.0 : v.AsDouble());
        }
        return exprparse::SYNTAX_OK;
    }

private:
    const std::string& Value(const std::string& param) const {
        const TFormulaParam* p = set_ ? set_->Find(param) : nullptr;
        // ExecuteStoredFormulas skips sets that lack a needed name, but a parameter that is
        // present with an empty value list does reach this error. Of several values only the first
        // is used.
        if (!p || p->Values.empty()) throw EQELException("参数 " + param + " 不在参数集中。");
        return p->Values.front();
    }

    TK8UIContext& context_;
    const TFormulaParamSet* set_ = nullptr;
};

bool Compare(const std::string& op, double left, double right) {
    // Both sides are rounded to 2 places before any comparison, so floating-point noise does not
    // decide the result: 0.1 + 0.2 equals 0.3. It also means that 1.004 > 1.001 is false, since
    // both become 1.00.
    const double l = exprparse::TSyntaxParser::RoundValue(left, 2);
    const double r = exprparse::TSyntaxParser::RoundValue(right, 2);
    if (op == "=") return l == r;
    if (op == "<>") return l != r;
    if (op == ">") return l > r;
    if (op == ">=") return l >= r;
    if (op == "<") return l < r;
    if (op == "<=") return l <= r;
    throw EQELException("比较符 \"" + op + "\" 无效，应为 =、<>、>、>=、<、<= 之一。");
}

bool KnownCompare(const std::string& op) {
    // Must list the same operators as Compare: SaveAuditFormula accepts what is in here, and
    // Compare throws on anything it does not handle.
    static const std::set<std::string> ops = {"=", "<>", ">", ">=", "<", "<="};
    return ops.count(op) > 0;
}

TStringList Lines(const std::string& text) {
    TStringList lines;
    std::string line;
    // The added line break flushes the last line, which would otherwise be lost when the text does
    // not end in one.
    for (char c : text + "\n") {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!Trim(line).empty()) lines.push_back(Trim(line));
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

}  // namespace

TFormulaParamSet& TFormulaParamSet::Add(std::string name, TStringList values) {
    // Names are not checked for duplicates; Find returns the first match, so a later parameter of
    // the same name is hidden by the earlier one.
    params_.push_back({std::move(name), std::move(values)});
    return *this;
}

// The result points into params_, so use it only while the set is alive and unchanged.
const TFormulaParam* TFormulaParamSet::Find(const std::string& name) const {
    for (const auto& p : params_)
        if (SameName(p.Name, name)) return &p;
    return nullptr;
}

std::vector<TAuditFormula> LoadAuditFormulas(TK8UIContext& context, int32_t category) {
    std::vector<TAuditFormula> formulas;
    // RwID settles the order of formulas that share an OrderNo, so each run evaluates and reports
    // them in the same sequence.
    auto rs = context.Database().Query(
        "select RwID, Category, OrderNo, FormulaName, DisplayText, LeftText, Compare, RightText, Tables, InUse "
        "from Sys_AuditFormula where Category = ? and InUse <> 0 order by OrderNo, RwID",
        {category});
    for (rs->First(); !rs->Eof(); rs->Next()) {
        TAuditFormula f;
        f.ID = rs->FieldByName("RwID").AsInteger();
        f.Category = rs->FieldByName("Category").AsInteger();
        f.OrderNo = rs->FieldByName("OrderNo").AsInteger();
        f.Name = rs->FieldByName("FormulaName").AsString();
        f.DisplayText = rs->FieldByName("DisplayText").AsString();
        f.LeftText = rs->FieldByName("LeftText").AsString();
        f.Compare = rs->FieldByName("Compare").AsString();
        f.RightText = rs->FieldByName("RightText").AsString();
        f.Tables = rs->FieldByName("Tables").AsString();
        f.InUse = rs->FieldByName("InUse").AsInteger() != 0;
        formulas.push_back(std::move(f));
    }
    return formulas;
}

// An ID above 0 updates that row; otherwise a row is inserted and its new ID returned. The formula
// passed in is const and keeps its old ID, so a caller that saves again without storing the result
// inserts a second row.
int32_t SaveAuditFormula(TK8UIContext& context, const TAuditFormula& f) {
    if (Trim(f.Name).empty()) throw EQELException("公式名称不能为空。");
    if (!KnownCompare(f.Compare))
        throw EQELException("公式 " + f.Name + " 的比较符 \"" + f.Compare + "\" 无效，应为 =、<>、>、>=、<、<= 之一。");
    // No parameter set is bound because the texts are only compiled; errors that depend on
    // parameter values appear at execution.
    TFormulaFunctions functions(context);
    const exprparse::TSyntaxParser parser({&functions});
    for (const std::string* text : {&f.LeftText, &f.RightText}) {
        try {
            (void)parser.Compile(*text);
        } catch (const EQELException& e) {
            throw EQELException("公式 " + f.Name + " 有误：" + e.what());
        }
    }
    auto& db = context.Database();
    // The order matches the placeholders of both statements below. RwID comes last in the update,
    // so it can simply be appended.
    const TSqlParams values = {f.Category, f.OrderNo, f.Name, f.DisplayText, f.LeftText,
                               f.Compare,  f.RightText, f.Tables, int32_t(f.InUse ? 1 : 0)};
    if (f.ID > 0) {
        TSqlParams withID = values;
        withID.emplace_back(f.ID);
        // No row changed means the formula is gone; the save fails rather than inserting it under
        // another ID.
        if (db.Execute("update Sys_AuditFormula set Category = ?, OrderNo = ?, FormulaName = ?, DisplayText = ?, "
                       "LeftText = ?, Compare = ?, RightText = ?, Tables = ?, InUse = ? where RwID = ?",
                       withID) == 0)
            throw EQELException("公式 " + f.Name + " 不存在，无法修改。");
        return f.ID;
    }
    db.Execute("insert into Sys_AuditFormula (Category, OrderNo, FormulaName, DisplayText, LeftText, Compare, "
               "RightText, Tables, InUse) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               values);
    return int32_t(db.LastInsertRowID());
}

TGUID IID_FormulaProvider() {
    static const TGUID iid = StringToGUID("{6C1D2F0A-3B7E-4E51-9A8C-2D4F5B6E7A91}");
    return iid;
}

int ExecuteFormulaEx(TK8UIContext& context, int32_t category, const TSetParamsEx& setParams,
                     const TShowExecuteResult& showResult, int* counter) {
    if (auto* provider = context.Interfaces().Find<IFormulaProvider>(IID_FormulaProvider()))
        return provider->ExecuteFormulaEx(context, category, setParams, showResult, counter);
    // ExecuteStoredFormulas does not look for a provider, so a provider can call it to include the
    // stored formulas without ending up in itself again.
    return ExecuteStoredFormulas(context, category, setParams, showResult, counter);
}

// Returns how many formula and set pairs were evaluated, failed audits included: 3 formulas over 2
// sets with one pair skipped give 5. The result is 0 without formulas or without parameter sets.
int ExecuteStoredFormulas(TK8UIContext& context, int32_t category, const TSetParamsEx& setParams,
                          const TShowExecuteResult& showResult, int* counter) {
    const auto formulas = LoadAuditFormulas(context, category);
    if (formulas.empty()) return 0;

    TStringList tables, names;
    for (const auto& f : formulas) {
        names.push_back(f.Name);
        // Related tables are collected over all formulas, each once, in order of first mention;
        // the comparison is exact, so spellings differing in case stay separate.
        for (auto& t : Lines(f.Tables))
            if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    }
    TFormulaParamList params;
    // The callback sees the tables and formula names and fills params in return. Without a
    // callback params stays empty and nothing is evaluated.
    if (setParams) setParams(tables, names, params);
    if (params.Count() == 0) return 0;

    TFormulaFunctions functions(context);
    const exprparse::TSyntaxParser parser({&functions});
    int evaluated = 0;
    for (const auto& f : formulas) {
        exprparse::TSyntaxExpression left, right;
        TStringList needed;
        try {
            // Each formula is compiled once and reused for its sets. An error here ends the run,
            // though results of earlier formulas have already been reported.
            left = parser.Compile(f.LeftText);
            right = parser.Compile(f.RightText);
        } catch (const EQELException& e) {
            throw EQELException("公式 " + f.Name + " 有误：" + e.what());
        }
        needed = ReferencedParams(f.LeftText);
        for (auto& n : ReferencedParams(f.RightText)) needed.push_back(n);

        for (const auto& set : params.Sets()) {
            // A set lacking a needed name is skipped without a report or a count. A formula that
            // refers to no parameters runs once for every set.
            if (std::any_of(needed.begin(), needed.end(), [&](const std::string& n) { return !set.Find(n); }))
                continue;
            functions.Bind(&set);
            double l = 0, r = 0;
            try {
                exprparse::TCommonData value;
                parser.Evaluate(left, value);
                // Taken out before the right side is evaluated, because value is reused for it.
                l = value.AsFloat();
                parser.Evaluate(right, value);
                r = value.AsFloat();
            } catch (const EQELException& e) {
                // The binding is dropped on this path as on the normal one, so functions does not
                // keep pointing at a set whose turn is over.
                functions.Bind(nullptr);
                throw EQELException("公式 " + f.Name + " 计算出错：" + e.what());
            }
            functions.Bind(nullptr);
            TStringList keys;
            // The first value of each parameter, in the set's order; an empty string stands in for
            // a missing value so that positions stay aligned.
            for (const auto& p : set.Params()) keys.push_back(p.Values.empty() ? std::string() : p.Values.front());
            const bool passed = Compare(f.Compare, l, r);
            ++evaluated;
            // counter is handed on as received; it is not changed here.
            if (showResult)
                showResult(keys, f.LeftText, f.Compare, f.RightText, f.Name, f.DisplayText, l, r, passed, counter);
        }
    }
    return evaluated;
}

}  // namespace platform
