#include "platform/billdesign/billformula.h"

#include <cmath>
#include <mutex>

#include <fmt/format.h>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace platform {

// ---- function sets --------------------------------------------------------------------

std::string TFunctions::DeclaredName(const std::string& declaration) {
    std::string d = Trim(declaration);
    if (d.size() < 9 || !SameText(d.substr(0, 8), "function") || d[8] != ' ')
        throw EQELException("函数声明有误：" + declaration);
    d = Trim(d.substr(9));
    size_t e = 0;
    while (e < d.size() && (std::isalnum(uint8_t(d[e])) || d[e] == '_')) ++e;
    if (e == 0) throw EQELException("函数声明有误：" + declaration);
    return d.substr(0, e);
}

void TFunctions::AddFunction(const std::string& declaration, Handler handler) {
    entries_.push_back({DeclaredName(declaration), declaration, std::move(handler)});
}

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

void TBizEventTracer::RegisterFunctions(TBizModel& model, std::unique_ptr<TFunctions> set) {
    if (!set) return;
    if (!set->initialized_) {
        set->InitFunctions();
        set->initialized_ = true;
    }
    model.FunctionSets().push_back(set.get());
    sets_.push_back(std::move(set));
}

void TBizEventTracer::ReleaseFunctions(TBizModel& model) {
    auto& used = model.FunctionSets();
    for (auto& set : sets_) std::erase(used, set.get());
    sets_.clear();
}

std::string TBizEventTracer::GetBillName() const {
    return !model_->GetName().empty() ? model_->GetName() : model_->ModelDescription();
}

void TBizEventTracer::RefreshTracer() {
    ++refreshes_;
    model_->RefreshCtrlColumnSets();
}

namespace {
std::mutex gCatalogueMutex;
std::vector<TBillDsgnFormularRegData>& Catalogue() {
    static std::vector<TBillDsgnFormularRegData> c;
    return c;
}
IBillFormulaEvaluator* gEvaluator = nullptr;
}  // namespace

void RegBillDsgnFormular(const TBillDsgnFormularRegData& data) {
    std::lock_guard lock(gCatalogueMutex);
    for (auto& e : Catalogue())
        if (SameText(e.Name, data.Name)) {
            e = data;
            return;
        }
    Catalogue().push_back(data);
}
std::vector<TBillDsgnFormularRegData> BillDsgnFormulars() {
    std::lock_guard lock(gCatalogueMutex);
    return Catalogue();
}

IBillFormulaEvaluator& BillFormulaEvaluator() {
    static TBillFormulaEvaluator builtIn;
    return gEvaluator ? *gEvaluator : builtIn;
}
void SetBillFormulaEvaluator(IBillFormulaEvaluator* evaluator) { gEvaluator = evaluator; }

// ---- the built-in evaluator ---------------------------------------------------------------

namespace {

class Eval {
public:
    Eval(std::string_view s, IBillFormulaScope& scope) : s_(s), scope_(scope) {}
    Variant Run() {
        Variant v = Or();
        Skip();
        if (p_ < s_.size()) Bad("多余的文字 \"" + std::string(s_.substr(p_)) + "\"");
        return v;
    }

private:
    [[noreturn]] void Bad(const std::string& what) {
        throw EQELException("公式有误：" + what + "（" + std::string(s_) + "）");
    }
    void Skip() {
        while (p_ < s_.size() && std::isspace(uint8_t(s_[p_]))) ++p_;
    }
    bool Word(std::string_view w) {
        Skip();
        if (p_ + w.size() > s_.size() || !SameText(s_.substr(p_, w.size()), w)) return false;
        const size_t e = p_ + w.size();
        if (e < s_.size() && (std::isalnum(uint8_t(s_[e])) || s_[e] == '_')) return false;
        p_ = e;
        return true;
    }
    bool Sym(std::string_view o) {
        Skip();
        if (s_.substr(p_, o.size()) != o) return false;
        p_ += o.size();
        return true;
    }
    static bool Truth(const Variant& v) {
        if (v.IsNull()) return false;
        if (v.Type() == VarType::Text) return !v.AsString().empty() && v.AsString() != "0";
        return v.AsDouble() != 0;
    }
    static bool IsNumber(const Variant& v) { return v.Type() != VarType::Text && !v.IsNull(); }
    Variant Or() {
        Variant l = And();
        while (Word("or")) {
            Variant r = And();
            l = Variant(Truth(l) || Truth(r));
        }
        return l;
    }
    Variant And() {
        Variant l = Not();
        while (Word("and")) {
            Variant r = Not();
            l = Variant(Truth(l) && Truth(r));
        }
        return l;
    }
    Variant Not() {
        if (Word("not")) return Variant(!Truth(Not()));
        return Compare();
    }
    Variant Compare() {
        Variant l = Sum();
        static const char* ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops)
            if (Sym(op)) {
                Variant r = Sum();
                int c;
                if ((IsNumber(l) || IsNumber(r)) && !(l.Type() == VarType::Text && r.Type() == VarType::Text)) {
                    const double a = l.IsNull() ? 0 : l.AsDouble(), b = r.IsNull() ? 0 : r.AsDouble();
                    c = std::fabs(a - b) < 1e-9 ? 0 : (a < b ? -1 : 1);
                } else {
                    c = l.AsString().compare(r.AsString());
                    c = c < 0 ? -1 : c > 0 ? 1 : 0;
                }
                const std::string o(op);
                return Variant(o == "=" ? c == 0 : o == "<>" ? c != 0 : o == "<" ? c < 0 : o == "<=" ? c <= 0
                                                                                       : o == ">" ? c > 0 : c >= 0);
            }
        return l;
    }
    Variant Sum() {
        Variant l = Product();
        for (;;) {
            if (Sym("+")) {
                Variant r = Product();
                if (l.Type() == VarType::Text && r.Type() == VarType::Text) l = Variant(l.AsString() + r.AsString());
                else l = Variant(Num(l) + Num(r));
            } else if (Sym("-")) {
                l = Variant(Num(l) - Num(Product()));
            } else {
                return l;
            }
        }
    }
    double Num(const Variant& v) {
        if (v.IsNull()) return 0;
        try {
            return v.AsDouble();
        } catch (const std::exception&) {
            Bad("\"" + v.AsString() + "\" 不是数值");
        }
    }
    Variant Product() {
        Variant l = Unary();
        for (;;) {
            if (Sym("*")) {
                l = Variant(Num(l) * Num(Unary()));
            } else if (Sym("/")) {
                const double d = Num(Unary());
                if (d == 0) Bad("除数为零");
                l = Variant(Num(l) / d);
            } else {
                return l;
            }
        }
    }
    Variant Unary() {
        if (Sym("-")) return Variant(-Num(Unary()));
        return Primary();
    }
    Variant Primary() {
        Skip();
        if (p_ >= s_.size()) Bad("表达式不完整");
        const char c = s_[p_];
        if (c == '(') {
            ++p_;
            Variant v = Or();
            if (!Sym(")")) Bad("缺少右括号");
            return v;
        }
        if (c == '\'' || c == '"') {
            const size_t e = s_.find(c, p_ + 1);
            if (e == std::string_view::npos) Bad("引号没有结束");
            Variant v(std::string(s_.substr(p_ + 1, e - p_ - 1)));
            p_ = e + 1;
            return v;
        }
        if (std::isdigit(uint8_t(c))) {
            size_t e = p_;
            while (e < s_.size() && (std::isdigit(uint8_t(s_[e])) || s_[e] == '.')) ++e;
            const std::string t(s_.substr(p_, e - p_));
            p_ = e;
            return t.find('.') == std::string::npos ? Variant(int64_t(std::stoll(t))) : Variant(std::stod(t));
        }
        if (Word("true")) return Variant(true);
        if (Word("false")) return Variant(false);
        // A name: column, "单据.Field.X", or a function call.
        std::string name;
        static const std::string_view bill = "单据.";
        if (s_.substr(p_, bill.size()) == bill) {
            p_ += bill.size();
            if (!Word("Field") || !Sym(".")) Bad("应为 单据.Field.列名");
        }
        size_t e = p_;
        while (e < s_.size() && (std::isalnum(uint8_t(s_[e])) || s_[e] == '_')) ++e;
        if (e == p_) Bad("无法识别 \"" + std::string(s_.substr(p_, 12)) + "\"");
        name = std::string(s_.substr(p_, e - p_));
        p_ = e;
        if (Sym("(")) {
            std::vector<Variant> args;
            if (!Sym(")")) {
                do args.push_back(Or());
                while (Sym(","));
                if (!Sym(")")) Bad("缺少右括号");
            }
            Variant result;
            if (!scope_.CallFunction(name, args, result)) Bad("函数 " + name + " 不存在");
            return result;
        }
        Variant v;
        if (!scope_.FindValue(name, v)) Bad("列 " + name + " 不存在");
        return v;
    }

    std::string_view s_;
    size_t p_ = 0;
    IBillFormulaScope& scope_;
};

class ModelScope : public IBillFormulaScope {
public:
    explicit ModelScope(TBizModel& m) : m_(m) {}
    bool FindValue(const std::string& name, Variant& value) override {
        for (TK8CtrlColumnSets* sets : Groups())
            if (auto* f = sets->FindField(name)) {
                value = f->AsVariant();
                return true;
            }
        return false;
    }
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

Variant TBillFormulaEvaluator::Evaluate(const std::string& expression, IBillFormulaScope& scope) {
    return Eval(expression, scope).Run();
}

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

bool ExecuteFormular(TBizModel& model, uint32_t table, uint32_t set, int type) {
    bool ok = true;
    ModelScope scope(model);
    for (const auto& f : BillFormulasOfFormat(model.GetFormatID())) {
        if ((f.Triggers & set) == 0 || (type == 0) != (f.Type == 0)) continue;
        if (table && f.TableID && f.TableID != table) continue;
        const Variant v = BillFormulaEvaluator().Evaluate(f.Expression, scope);
        if (f.Type == 0) {
            TK8CtrlColumnSets& sets = (model.HasDetail() && f.TableID == model.GetDetailCtrlColumnSets().TableID())
                                          ? model.GetDetailCtrlColumnSets()
                                          : model.GetMasterCtrlColumnSets();
            if (TK8CtrlColumnSet* cs = sets.FindColumnSet(f.Target)) cs->SetValue(v);
            else throw EQELException(fmt::format("公式的目标列 {} 不存在。", f.Target));
        } else if (!v.IsNull() && v.Type() == VarType::Boolean ? !v.AsBoolean() : !v.IsNull() && v.AsDouble() == 0) {
            model.MsgLog().LogMsg(2, f.Target);
            ok = false;
        }
    }
    return ok;
}

}  // namespace platform
