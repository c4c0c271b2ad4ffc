/*
 * Keeps the formulas of bill formats in the table bill_formula and runs them against a bill model.
 * ExecuteFormular reads a format's formulas, evaluates each through the current evaluator, and
 * then either writes the value to a target column or logs a message for a failed check. The
 * built-in evaluator hands the expression parser a listener, and the names and calls in an
 * expression come back through it to ModelScope. That scope looks in the head group, then the
 * detail group, and in the function sets which a tracer registered on the model. The tracer owns
 * those sets, while the model holds plain pointers to them.
 */
#include "platform/billdesign/billformula.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/exprparse/syntaxparser.h"
#include "platform/sql/sqldb.h"

namespace platform {

// ---- function sets --------------------------------------------------------------------

std::string TFunctions::DeclaredName(const std::string& declaration) {
    std::string d = Trim(declaration);
    // Nine characters are the keyword, its space and one more, so d[8] is in range once the size
    // test has passed. The keyword matches in any case.
    if (d.size() < 9 || !SameText(d.substr(0, 8), "function") || d[8] != ' ')
        throw EQELException("函数声明有误：" + declaration);
    d = Trim(d.substr(9));
    // The name ends at the first character that is no letter, digit or underscore: "function
    // Sum2(A: Double)" gives "Sum2". The cast keeps bytes above 127 from reaching isalnum as
    // negative numbers.
    size_t e = 0;
    while (e < d.size() && (std::isalnum(uint8_t(d[e])) || d[e] == '_')) ++e;
    if (e == 0) throw EQELException("函数声明有误：" + declaration);
    return d.substr(0, e);
}

// A malformed declaration throws before anything is stored. A name already present is not refused,
// but Find returns the earlier entry, so the later one cannot be called by name.
void TFunctions::AddFunction(const std::string& declaration, Handler handler) {
    entries_.push_back({DeclaredName(declaration), declaration, std::move(handler)});
}

// The result points into entries_, so it must not be kept longer than the entry itself. Null means
// the set has no such function.
const TFunctions::Handler* TFunctions::Find(const std::string& name) const {
    for (const auto& e : entries_)
        if (SameText(e.Name, name)) return &e.Fn;
    return nullptr;
}

std::vector<std::string> TFunctions::Declarations() const {
    std::vector<std::string> all;
    for (const auto& e : entries_) all.push_back(e.Declaration);
    return all;
}

// ---- the bill's event tracer ----------------------------------------------------------------

TBizEventTracer::TBizEventTracer(TBizModel& model) : model_(&model) {}
TBizEventTracer::~TBizEventTracer() = default;

void TBizEventTracer::DoNotify(int style) {
    for (auto& n : notifies_) n(style, *this);
}

// Takes ownership of the set; a null set is ignored. The initialized_ flag makes InitFunctions run
// once per set, and it runs before the model can see the set.
void TBizEventTracer::RegisterFunctions(TBizModel& model, std::unique_ptr<TFunctions> set) {
    if (!set) return;
    if (!set->initialized_) {
        set->InitFunctions();
        set->initialized_ = true;
    }
    model.FunctionSets().push_back(set.get());
    sets_.push_back(std::move(set));
}

// The pointers leave the model's list before sets_ is cleared. In the other order the model would
// be left with pointers to destroyed sets.
void TBizEventTracer::ReleaseFunctions(TBizModel& model) {
    auto& used = model.FunctionSets();
    for (auto& set : sets_) std::erase(used, set.get());
    sets_.clear();
}

// A model without a name of its own answers with its description.
std::string TBizEventTracer::GetBillName() const {
    return !model_->GetName().empty() ? model_->GetName() : model_->ModelDescription();
}

void TBizEventTracer::RefreshTracer() {
    ++refreshes_;
    model_->RefreshCtrlColumnSets();
}

namespace {
// Guards the catalogue for both registering and copying.
std::mutex gCatalogueMutex;
// A static inside the function exists from its first use, so a registration made while other units
// are still initializing finds it ready.
std::vector<TBillDsgnFormularRegData>& Catalogue() {
    static std::vector<TBillDsgnFormularRegData> c;
    return c;
}
IBillFormulaEvaluator* gEvaluator = nullptr;
}  // namespace

// A second registration under the same name, in any case, replaces the first in its place, so
// names stay unique and the order is kept.
void RegBillDsgnFormular(const TBillDsgnFormularRegData& data) {
    std::lock_guard lock(gCatalogueMutex);
    for (auto& e : Catalogue())
        if (SameText(e.Name, data.Name)) {
            e = data;
            return;
        }
    Catalogue().push_back(data);
}
// The copy is made while the lock is held, so callers can walk the result without locking.
std::vector<TBillDsgnFormularRegData> BillDsgnFormulars() {
    std::lock_guard lock(gCatalogueMutex);
    return Catalogue();
}

// The built-in evaluator answers whenever no other has been set.
IBillFormulaEvaluator& BillFormulaEvaluator() {
    static TBillFormulaEvaluator builtIn;
    return gEvaluator ? *gEvaluator : builtIn;
}
// The pointer is not owned, so the evaluator must outlive its use here. Null brings the built-in
// one back.
void SetBillFormulaEvaluator(IBillFormulaEvaluator* evaluator) { gEvaluator = evaluator; }

// ---- the built-in evaluator: the platform's expression parser ------------------------------

namespace {

using exprparse::TCommonData;

// ModelScope uses this to choose between "" and 0 for an empty field.
bool BillTextColumn(TQELDataType type) {
    return type == dtFixedString || type == dtGuidText || type == dtString || type == dtWideMemo || type == dtMemo;
}

// The kind of a parameter type of a function declaration.
exprparse::TSyntaxParamKind BillParamKind(std::string type) {
    type = LowerCase(Trim(type));
    for (const char* text : {"string", "ansistring", "widestring", "char"})
        if (type == text) return exprparse::TSyntaxParamKind::String;
    for (const char* whole : {"integer", "int64", "smallint", "longint", "cardinal", "word", "byte", "shortint"})
        if (type == whole) return exprparse::TSyntaxParamKind::Integer;
    for (const char* number : {"double", "extended", "single", "real", "currency"})
        if (type == number) return exprparse::TSyntaxParamKind::Float;
    // An unknown type, or a parameter without a type, is declared as taking any kind of value.
    return exprparse::TSyntaxParamKind::Any;
}

// "function Name(A: String; B, C: Integer): Double" as the parser declares it.
exprparse::TSyntaxFunctionDecl BillFunctionDecl(const std::string& declaration) {
    exprparse::TSyntaxFunctionDecl decl;
    decl.Name = TFunctions::DeclaredName(declaration);
    const size_t open = declaration.find('('), close = declaration.rfind(')');
    // Without a pair of brackets in the right order the function is declared with no parameters.
    if (open == std::string::npos || close == std::string::npos || close < open) return decl;
    for (const std::string& group : SplitString(declaration.substr(open + 1, close - open - 1), ';')) {
        // Names before the colon share the type after it: "B, C: Integer" adds two whole-number
        // parameters. With no colon, substr takes the whole group as names.
        const size_t colon = group.find(':');
        const auto kind = BillParamKind(colon == std::string::npos ? std::string() : group.substr(colon + 1));
        for (std::string name : SplitString(group.substr(0, colon), ',')) {
            // Each modifier includes its trailing space, so "const A" becomes "A" while a
            // parameter called "constant" keeps its name.
            name = Trim(name);
            for (const char* modifier : {"const ", "var ", "out "})
                if (name.size() > std::strlen(modifier) && SameText(name.substr(0, std::strlen(modifier)), modifier))
                    name = Trim(name.substr(std::strlen(modifier)));
            if (!name.empty()) decl.Params.push_back({name, "", kind});
        }
    }
    return decl;
}

Variant BillVariantOf(const TCommonData& v) {
    switch (v.Kind) {
    case exprparse::cdkString: return Variant(v.StrValue);
    case exprparse::cdkInteger:
        // The parser carries whole numbers in a floating value. Below 9e18 they fit an int64,
        // whose limit is about 9.22e18; a larger one stays floating, since converting it would be
        // undefined.
        if (std::fabs(v.FloatValue) < 9e18) return Variant(int64_t(v.FloatValue));
        return Variant(v.FloatValue);
    case exprparse::cdkFloat: return Variant(v.FloatValue);
    default: return Variant();
    }
}

// A null value stays without kind: the parser reports it.
void BillDataOf(const Variant& v, TCommonData& out) {
    out.Clear();
    switch (v.Type()) {
    case VarType::Null: return;
    case VarType::Text: out.SetString(v.AsString()); return;
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Int64:
        // Kind and value are set directly so that the number stays a whole one for the parser. A
        // double cannot hold every whole number beyond 2^53 exactly.
        out.Kind = exprparse::cdkInteger;
        out.FloatValue = double(v.AsInt64());
        return;
    default: out.SetFloat(v.AsDouble()); return;
    }
}

// The scope's columns and functions as the parser's listener. Names of
// the head are read plain ("Code") or as "单据.Field.Code".
class TBillScopeListener : public exprparse::TCustomSyntaxFunctionListener {
public:
    // The functions are declared once, at construction, so one added to the scope afterwards is
    // unknown to this listener. The scope is held by reference and must outlive it.
    explicit TBillScopeListener(IBillFormulaScope& scope) : scope_(scope) {
        for (const std::string& d : scope.Declarations()) {
            auto decl = BillFunctionDecl(d);
            DeclareFunction(decl.Name, "", std::move(decl.Params));
        }
    }
    int CallFunction(const std::string& name, const exprparse::TSyntaxParams& params, TCommonData& result) override {
        std::vector<Variant> args;
        args.reserve(params.size());
        for (const auto& p : params) args.push_back(BillVariantOf(p));
        Variant v;
        if (!scope_.CallFunction(name, args, v)) throw EQELException("函数 " + name + " 不存在");
        BillDataOf(v, result);
        return exprparse::SYNTAX_OK;
    }
    bool AnswersValues() const override { return true; }
    // A null value pointer asks just whether the name exists. "单据.Field.Code" is looked up as
    // "Code", while "单据.Code" is refused because "Field." is absent.
    bool FindValue(const std::string& name, TCommonData* value) override {
        static const std::string_view bill = "单据.";
        std::string column = name;
        if (column.starts_with(bill)) {
            const std::string rest = column.substr(bill.size());
            if (rest.size() <= 6 || !SameText(rest.substr(0, 6), "Field.")) return false;
            column = rest.substr(6);
        }
        // A dot still left in the name means it belongs to something other than a plain column.
        if (column.find('.') != std::string::npos) return false;
        Variant v;
        if (!scope_.FindValue(column, v)) return false;
        if (value) BillDataOf(v, *value);
        return true;
    }

private:
    IBillFormulaScope& scope_;
};

class ModelScope : public IBillFormulaScope {
public:
    explicit ModelScope(TBizModel& m) : m_(m) {}
    // An empty field reads as the empty value of its type: "" or 0.
    bool FindValue(const std::string& name, Variant& value) override {
        // The head group is searched first, so a detail column with the same name as a head column
        // is hidden by it. Detail fields are read from the current row.
        for (TK8CtrlColumnSets* sets : Groups())
            if (auto* f = sets->FindField(name)) {
                value = f->AsVariant();
                if (value.IsNull()) value = BillTextColumn(f->DataType()) ? Variant(std::string()) : Variant(0);
                return true;
            }
        return false;
    }
    std::vector<std::string> Declarations() override {
        std::vector<std::string> all;
        for (TFunctions* set : m_.FunctionSets())
            for (std::string& d : set->Declarations()) all.push_back(std::move(d));
        return all;
    }
    // The first registered set that knows the name answers; later sets are not asked. False lets
    // the listener raise its error.
    bool CallFunction(const std::string& name, const std::vector<Variant>& args, Variant& result) override {
        for (TFunctions* set : m_.FunctionSets())
            if (const auto* fn = set->Find(name)) {
                (*fn)(m_, args, result);
                return true;
            }
        return false;
    }

private:
    std::vector<TK8CtrlColumnSets*> Groups() {
        std::vector<TK8CtrlColumnSets*> g{&m_.GetMasterCtrlColumnSets()};
        if (m_.HasDetail()) g.push_back(&m_.GetDetailCtrlColumnSets());
        return g;
    }
    TBizModel& m_;
};

constexpr const char* kFormulaTableSql = R"SQL(
-- Formulas of bill formats: value formulas (Type 0) write Target; check
-- formulas (Type >= 1) report Target as their message when false.
create table if not exists bill_formula (
  RwID INTEGER PRIMARY KEY,
  FormatID INTEGER NOT NULL,           -- jc_billformat.RwID
  TableID INTEGER NOT NULL DEFAULT 0,  -- table whose current row the formula works on
  Triggers INTEGER NOT NULL DEFAULT 0, -- bit set of the calls it runs in
  Type INTEGER NOT NULL DEFAULT 0,
  Target VARCHAR(500) NOT NULL DEFAULT '',
  Expression TEXT NOT NULL DEFAULT ''
);
)SQL";
const TSchemaContributorRegistrar kFormulaTable("billdesign.formula",
                                                [](TSqlDatabase& db) { db.ExecScript(kFormulaTableSql); });

}  // namespace

// The listener and parser live for one call, so functions registered between two calls are seen by
// the next one.
Variant TBillFormulaEvaluator::Evaluate(const std::string& expression, IBillFormulaScope& scope) {
    TBillScopeListener listener(scope);
    const exprparse::TSyntaxParser parser({&listener});
    TCommonData value;
    parser.Evaluate(expression, value);
    return BillVariantOf(value);
}

// An ID of 0 or less marks a new formula: it gets the highest stored ID plus 1, or 1 in an empty
// table, and the ID is written back to f. An existing ID overwrites its row.
void SaveBillFormula(TBillFormula& f) {
    auto& db = CurrentUIContext().Database();
    if (f.RwID <= 0) {
        const Variant top = db.QueryValue("select max(RwID) from bill_formula");
        f.RwID = int32_t((top.IsNull() ? 0 : top.AsInt64()) + 1);
    }
    db.Execute("insert or replace into bill_formula (RwID, FormatID, TableID, Triggers, Type, Target, Expression) "
               "values (?, ?, ?, ?, ?, ?, ?)",
               {Variant(f.RwID), Variant(f.FormatID), Variant(int64_t(f.TableID)), Variant(int64_t(f.Triggers)),
                Variant(f.Type), Variant(f.Target), Variant(f.Expression)});
}

// The order by RwID is also the order of execution, so a formula can read what one with a lower ID
// has just written.
std::vector<TBillFormula> BillFormulasOfFormat(int32_t formatID) {
    auto rs = CurrentUIContext().Database().Query(
        "select RwID, FormatID, TableID, Triggers, Type, Target, Expression from bill_formula where FormatID = ? "
        "order by RwID",
        {Variant(formatID)});
    std::vector<TBillFormula> all;
    for (rs->First(); !rs->Eof(); rs->Next())
        all.push_back({rs->Fields(0).AsInteger(), rs->Fields(1).AsInteger(), uint32_t(rs->Fields(2).AsInt64()),
                       uint32_t(rs->Fields(3).AsInt64()), rs->Fields(4).AsInteger(), rs->Fields(5).AsString(),
                       rs->Fields(6).AsString()});
    return all;
}

// Type 0 runs the value formulas; any other type runs every check formula, whatever its own
// number. The result is false if at least one check failed.
bool ExecuteFormular(TBizModel& model, uint32_t table, uint32_t set, int type) {
    bool ok = true;
    ModelScope scope(model);
    for (const auto& f : BillFormulasOfFormat(model.GetFormatID())) {
        if ((f.Triggers & set) == 0 || (type == 0) != (f.Type == 0)) continue;
        // A zero on either side matches: table 0 runs formulas of any table, and a formula with
        // TableID 0 runs for any table asked for.
        if (table && f.TableID && f.TableID != table) continue;
        const Variant v = BillFormulaEvaluator().Evaluate(f.Expression, scope);
        if (f.Type == 0) {
            // Only a formula of the detail table writes to the detail's current row. The rest,
            // including those with TableID 0, write to the head.
            TK8CtrlColumnSets& sets = (model.HasDetail() && f.TableID == model.GetDetailCtrlColumnSets().TableID())
                                          ? model.GetDetailCtrlColumnSets()
                                          : model.GetMasterCtrlColumnSets();
            // An unknown target throws and ends the run; values written by earlier formulas
            // remain.
            if (TK8CtrlColumnSet* cs = sets.FindColumnSet(f.Target)) cs->SetValue(v);
            else throw EQELException(fmt::format("公式的目标列 {} 不存在。", f.Target));
        } else if (!v.IsNull() && v.Type() == VarType::Boolean ? !v.AsBoolean() : !v.IsNull() && v.AsDouble() == 0) {
            // A check fails on false or on the number 0, and a null result passes. The loop goes
            // on, so one run reports each failed check.
            model.MsgLog().LogMsg(2, f.Target);
            ok = false;
        }
    }
    return ok;
}

}  // namespace platform
