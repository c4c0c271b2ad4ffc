// Bill query conditions and their SQL (see condition.h).

#include "platform/ledgerops/condition.h"

#include <cctype>
#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace platform {

namespace {

// A column name as a condition may give it: letters, digits, "_" and one
// alias dot.
bool IsPlainColumn(std::string_view name) {
    // The empty name is refused first because front() in the last line needs at least one
    // character.
    if (name.empty()) return false;
    // The cast to unsigned char matters: isalnum is undefined for the negative values a plain char
    // can take, for example in UTF-8 text.
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.')) return false;
    // A name may hold digits but not start with one: "A.RwID" passes, "1x" does not.
    return !std::isdigit(static_cast<unsigned char>(name.front()));
}

// Column names are written into the SQL text itself, since a name cannot be bound as a parameter.
// Relation columns and the entries of OrderList therefore both pass through here, and callers must
// use the trimmed name it returns.
std::string CheckedColumn(std::string_view name) {
    const std::string n = Trim(name);
    if (!IsPlainColumn(n)) throw EQELException(fmt::format("查询条件的字段名“{}”无效。", n));
    return n;
}

// Only the codes 0, 3, 4 and 5 have an operator; any other code throws, so an unknown comparison
// never reaches the SQL.
const char* OperatorOf(uint8_t code) {
    switch (code) {
        case 0: return "=";
        case 3: return "<=";
        case 4: return ">=";
        case 5: return "<>";
        default: throw EQELException(fmt::format("查询条件的比较方式 {} 无效。", code));
    }
}

// The value as the parameter of its kind; dates as the database's ISO text.
Variant ParamOf(uint8_t kind, const Variant& v) {
    // The kind stored in the relation decides the conversion, not the type the Variant happens to
    // hold. An unknown kind throws.
    switch (kind) {
        case cvkInteger: return Variant(v.AsInt64());
        case cvkFloat: return Variant(v.AsDouble());
        case cvkDateTime: return Variant(DateTimeToIso(v.AsDateTime()));
        default: throw EQELException(fmt::format("查询条件的取值类型 {} 无效。", kind));
    }
}

// A relation with a skip value drops out when its value is null or equals the skip value. With
// skip value 0, a value of 0 adds no condition and 5 does. Without a skip value nothing is
// dropped. The comparison is made as doubles, whatever the kind of the value.
bool Skipped(const TConditionRelation& r, const Variant& v) {
    if (!r.Skip || r.SkipValue.IsNull()) return false;
    if (v.IsNull()) return true;
    return v.AsDouble() == r.SkipValue.AsDouble();
}

}  // namespace

// The organisation is asked for only when someone is logged in; otherwise OrgID is 0.
TK8ContextData ContextDataOf(const TK8UIContext& context) {
    TK8ContextData d;
    d.Year = context.GetCurrYear();
    d.Period = context.GetCurrPeriod();
    d.LoginDate = context.GetCurrLoginDate();
    d.OrgID = context.IsLoggedIn() ? context.GetOrgRwID() : 0;
    d.SQLType = context.GetSqlType();
    d.UserName = context.GetCurrUser();
    return d;
}

void TQueryCondition::AddRelation(std::string column, uint8_t kind, uint8_t code, Variant value, Variant skip) {
    TConditionRelation r;
    r.ColumnName = std::move(column);
    r.ValueKind = kind;
    r.Code = code;
    r.Value = std::move(value);
    // Must be read before the next line moves skip away. A null skip value means the relation
    // always applies.
    r.Skip = skip.IsNull() ? 0 : 1;
    r.SkipValue = std::move(skip);
    Cond.Relations.push_back(std::move(r));
}

// Holds two comparisons on one column in a single relation. Code 4 with value 1 and code2 3 with
// value2 12 becomes "column >= ? and column <= ?" with the parameters 1 and 12. The skip value is
// tested against each bound separately, so a range can lose one end and keep the other.
void TQueryCondition::AddRange(std::string column, uint8_t kind, uint8_t code, uint8_t code2, Variant value,
                               Variant value2, Variant skip) {
    TConditionRelation r;
    r.ColumnName = std::move(column);
    r.ValueKind = kind;
    r.TwoValue = 1;
    r.Code = code;
    r.Code2 = code2;
    r.Value = std::move(value);
    r.Value2 = std::move(value2);
    r.Skip = skip.IsNull() ? 0 : 1;
    r.SkipValue = std::move(skip);
    Cond.Relations.push_back(std::move(r));
}

// BuildExtraWhereSql runs last, after both other steps have had their turn on the condition, and
// its result replaces whatever ExtraWhere held before.
void TQueryCondition::Prepare() {
    MakeAddition();
    SpecificToCurrency();
    Cond.ExtraWhere = BuildExtraWhereSql();
}

void TQueryCondition::DefineRecord(IQELFilter& f) {
    TQELCollectionItem::DefineRecord(f);
    f.DefineRecordData(Context);
    f.DefineRecordData(Cond);
}

// Joins the additions, the relations and ExtraWhere with "and", in that order. Additions and
// ExtraWhere are taken as finished SQL text; only the values of relations become parameters.
TConditionSql BuildConditionWhere(const TQueryCondition& condition) {
    TConditionSql out;
    std::vector<std::string> parts;
    // The brackets keep an addition such as "a or b" together once it is joined to the others with
    // "and".
    for (const auto& a : condition.Cond.Additions)
        if (!Trim(a).empty()) parts.push_back("(" + a + ")");
    for (const auto& r : condition.Cond.Relations) {
        const std::string column = CheckedColumn(r.ColumnName);
        // The "?" and its parameter are added together or not at all, so the nth "?" written here
        // always matches the nth entry of Params.
        auto add = [&](uint8_t code, const Variant& v) {
            if (Skipped(r, v)) return;
            parts.push_back(fmt::format("{} {} ?", column, OperatorOf(code)));
            out.Params.push_back(ParamOf(r.ValueKind, v));
        };
        add(r.Code, r.Value);
        if (r.TwoValue) add(r.Code2, r.Value2);
    }
    if (!Trim(condition.Cond.ExtraWhere).empty()) parts.push_back("(" + condition.Cond.ExtraWhere + ")");
    // When everything is blank or skipped, the result is still a valid condition that matches all
    // rows.
    if (parts.empty()) parts.push_back("1=1");
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.Sql += " and ";
        out.Sql += parts[i];
    }
    return out;
}

// The parameters come from the where part alone; the order list adds none. Blank entries in the
// list are passed over, so "a, ,b" sorts by "a,b". An entry must be a bare column: "RwID desc"
// throws because of its space.
TConditionSql ComposeQuerySql(const TQueryCondition& condition, const TQELTableLabel& label) {
    TConditionSql where = BuildConditionWhere(condition);
    TConditionSql out;
    out.Sql = BuildSelectAllSql(label, "T1", where.Sql);
    out.Params = std::move(where.Params);
    std::string order;
    for (const auto& item : SplitString(condition.Cond.OrderList, ',')) {
        if (Trim(item).empty()) continue;
        if (!order.empty()) order += ",";
        order += CheckedColumn(item);
    }
    if (!order.empty()) out.Sql += " order by " + order;
    return out;
}

IQELRecordSet QueryBillHeads(TQueryCondition& condition, uint32_t serviceID) {
    IQELRequest request(serviceID);
    auto& job = request.Add<TBillHeadQueryJob>(bhqQuery);
    // The job takes items by unique_ptr, but the caller still owns this condition. From here on,
    // each path must release the pointer or hand it over, or the caller's object would be deleted.
    std::unique_ptr<TQELBase> lent(&condition);
    TQELCollection* home = condition.Collection();
    if (home) {
        // A condition held elsewhere is copied in, not moved.
        lent.release();
        auto copy = condition.Clone();
        job.Add(std::move(copy));
    } else {
        job.Add(std::move(lent));
    }
    // Takes the lent condition out of the job while the request still exists, and releases it so
    // that ownership returns to the caller. It does nothing when a copy was sent.
    auto takeBack = [&] {
        if (!home && job.Count() > 0) {
            auto back = job.Extract(0);
            if (back.get() == &condition) back.release();
            // The service's answer was read into the same object in place.
        }
    };
    try {
        request.Execute();
    } catch (...) {
        // Needed on the failure path too: unwinding destroys the request, and its job would still
        // hold the caller's condition.
        takeBack();
        throw;
    }
    takeBack();
    return job.RecordSet();
}

// The answering side of QueryBillHeads: item 0 of the job is the condition, and the rows go back
// as a record set of the same job.
void AnswerBillHeadQuery(TBillHeadQueryJob& job, TSqlDatabase& db) {
    if (job.Count() == 0) throw EQELException("单据查询没有查询条件。");
    auto& condition = job.ItemAs<TQueryCondition>(0);
    // Must come before ComposeQuerySql, which reads the ExtraWhere that Prepare fills in.
    condition.Prepare();
    const TQELDBTableLabel* label = TableLabelOfID(condition.Cond.TableID);
    if (!label) throw EQELException(fmt::format("表（{}）不存在。", condition.Cond.TableID));
    const TConditionSql sql = ComposeQuerySql(condition, *label);
    job.AddRecordSet(db.Query(sql.Sql, sql.Params));
}

}  // namespace platform

namespace platform {
K8_REGISTER_CLASSES(TQueryCondition, TBillHeadQueryCondition, TMiddlePzQueryCondition, TBillHeadQueryJob);
}

// The records declared in the header, instantiated here once.
namespace platform {
K8_RECORDS_DEFINE(TK8ContextData, TConditionRelation, TQueryConditionData);
// Destroyed here, once, rather than in every unit that destroys one.
TBillHeadQueryCondition::~TBillHeadQueryCondition() = default;

}  // namespace platform
