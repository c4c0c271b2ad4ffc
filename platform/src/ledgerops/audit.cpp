// Auditing bills, saving a matching run, the template console's jobs (see audit.h).

#include "platform/ledgerops/audit.h"

#include "platform/remote/builtinanswer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/condition.h"
#include "platform/local/localservice.h"
#include "platform/remote/request.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// Table and column names of rule tables are the module's constants; they
// are still checked to be plain names before they go into a statement.
const std::string& Name(const std::string& name) {
    // Accepts ASCII letters, digits and underscore; an empty name or one with a dot or space
    // throws. The argument itself is returned, so the reference lives no longer than the caller's
    // string.
    bool ok = !name.empty();
    for (char c : name)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok) throw EQELException(fmt::format("“{}”不是有效的表名或列名。", name));
    return name;
}

}  // namespace

// Puts CRLF between lines and none after the last; no lines give an empty string.
std::string TErrorRecord::Text() const {
    std::string out;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i) out += "\r\n";
        out += Lines[i];
    }
    return out;
}

// ---- auditing

void AnswerAuditBillJob(TAuditBillJob& job, TSqlDatabase& db, const std::map<TAuditType, TAuditRule>& rules) {
    job.Data.Refused = 0;
    // One transaction spans the whole job, yet a refused bill does not undo the others: with three
    // bills and one refused, two updates are committed and Refused is 1. An exception, for example
    // from Name, leaves before Commit.
    TSqlDatabase::Transaction tx(db);
    for (int i = 0; i < job.Count(); ++i) {
        auto& bill = job.ItemAs<TBillSymbolForAudit>(i);
        // Records the refusal but does not leave the loop, so a use must be followed by continue
        // or, among the conditions, by passed = false and break.
        auto refuse = [&](std::string message) {
            bill.Data.Cancel = true;
            bill.Data.Text = std::move(message);
            ++job.Data.Refused;
        };
        bill.Data.Cancel = false;
        bill.Data.Text.clear();
        auto it = rules.find(bill.AuditType);
        if (it == rules.end()) {
            refuse("审核类型无效");
            continue;
        }
        const TAuditRule& rule = it->second;
        const std::string& table = Name(rule.TableName);
        const bool undo = bill.Operation.Direction == odBackward;
        const int32_t id = bill.Data.RowID;
        // Checked first so that a missing row gets its own message; with no conditions to fail,
        // the update would otherwise match nothing unnoticed.
        if (db.QueryValue(fmt::format("select count(*) from {} where RwID = ?", table), {id}).AsInteger() == 0) {
            refuse("单据不存在");
            continue;
        }
        bool passed = true;
        for (const auto& c : undo ? rule.UnAuditConditions : rule.AuditConditions) {
            if (c.Condition.empty()) continue;
            // The condition is SQL text from the rule. The brackets keep an "or" inside it bound
            // to this bill: without them, RwID = 5 and A = 1 or B = 2 would also count other
            // bills.
            const auto n = db.QueryValue(fmt::format("select count(*) from {} where RwID = ? and ({})", table, c.Condition),
                                         {id}).AsInteger();
            if (n == 0) {
                refuse(c.Message.empty() ? std::string("单据不满足审核条件") : c.Message);
                passed = false;
                break;
            }
        }
        if (!passed) continue;
        const auto& f = rule.Fields;
        // Auditing stores 1, the login date and the user name; undoing stores 0, an empty Variant
        // and an empty name. The parameters follow the order of the placeholders, with the id
        // last.
        db.Execute(fmt::format("update {} set {} = ?, {} = ?, {} = ? where RwID = ?", table, Name(f.AuditFlag),
                               Name(f.AuditDate), Name(f.Auditor)),
                   {undo ? 0 : 1, undo ? Variant() : Variant::FromDateTime(bill.Operation.LoginDate),
                    undo ? std::string() : bill.Operation.UserName, id});
    }
    tx.Commit();
}

// ---- saving a matching run

int SaveCAVResult(uint32_t serviceID, const TCAVList& principals, const TCAVList& subordinates) {
    IQELRequest request(serviceID);
    auto& job = request.Add<TCAVResultJob>(cavrSave);
    // Null and unchanged entries are skipped. The job receives clones, so both lists keep their
    // own items.
    for (const TCAVList* list : {&principals, &subordinates})
        for (TCAVData* d : list->Items())
            if (d && d->Changed) job.Add(d->Clone());
    if (job.Count() == 0) return 0;
    // Taken before Execute, so the result is the number sent, whatever the answer leaves in the
    // job.
    const int sent = job.Count();
    request.Execute();
    return sent;
}

void AnswerCAVResultJob(TCAVResultJob& job, TSqlDatabase& db, const std::map<int32_t, TBillCAVFieldInformation>& fields) {
    // Unlike in auditing, a bad item throws, so Commit is not reached for the items before it
    // either.
    TSqlDatabase::Transaction tx(db);
    for (int i = 0; i < job.Count(); ++i) {
        auto& item = job.ItemAs<TCAVData>(i);
        TQELCacheItem* row = item.Row();
        if (!row) throw EQELException(fmt::format("核销结果第 {} 项没有单据行。", i + 1));
        auto it = fields.find(item.BillType);
        if (it == fields.end()) throw EQELException(fmt::format("单据类型 {} 没有核销字段。", item.BillType));
        const TBillCAVFieldInformation& f = it->second;
        // This one value, read from the item's row, is written to all the balance columns
        // collected below.
        const Variant balance = row->FieldByName(f.Balance).AsVariant();
        std::vector<std::string> columns;
        // Collects each configured name once, since standard SQL does not allow a column to be set
        // twice in one update. With Balance and VirBalance both Rest and Balance2 Rest2, the
        // result is Rest, Rest2.
        for (const std::string* c : {&f.Balance, &f.Balance2, &f.VirBalance, &f.VirBalance2})
            if (!c->empty() && std::find(columns.begin(), columns.end(), *c) == columns.end()) columns.push_back(*c);
        std::string set;
        TSqlParams params;
        for (const auto& c : columns) {
            // Each piece brings its own leading space because the statement below has none after
            // "set". One parameter is pushed per placeholder; the CAVLabel flag is a literal 1 and
            // needs none.
            set += fmt::format("{} {} = ?", set.empty() ? "" : ",", Name(c));
            params.push_back(balance);
        }
        if (!f.CAVLabel.empty()) set += fmt::format("{} {} = 1", set.empty() ? "" : ",", Name(f.CAVLabel));
        if (set.empty()) continue;
        // The temporary string passed to Name lives until the end of this statement, long enough
        // for the reference Name returns.
        db.Execute(fmt::format("update {} set{} where RwID = {}", Name(std::string(row->TableLabel().TableName())), set, item.RowID), params);
    }
    tx.Commit();
}

// ---- the voucher-template console

const TThingRecord CR_CreatePz_Thing_BDTForKmGroup{0, "科目组基础数据", 0, 0, 0, 0x804, 0, 0, 0, 0, 0, 1, {}};
const TThingRecord CR_CreatePz_Thing_KmGroup{0, "科目组", 0, 0, 0, 0x804, 0, 0, 0, 0, 0, 1, {}};
const TThingRecord CR_CreatePz_Thing_KmOfKmGroup{0, "科目组科目", 0, 0, 0, 0x804, 0, 0, 0, 0, 0, 1, {}};

std::vector<TPzTemplateData> LoadPzTemplates(int32_t objectID, uint32_t service) {
    IQELRequest request(VoucherServiceID);
    auto& job = request.Add<TPzTemplateJob>(ptmList);
    job.Data.ObjectID = objectID;
    job.Data.Service = service;
    job.Data.Value = -1;
    request.Execute();
    std::vector<TPzTemplateData> out;
    // Copies the data out of the job, because the request is local and ends with this function.
    for (int i = 0; i < job.Count(); ++i) out.push_back(job.ItemAs<TPzTemplate>(i).Data);
    return out;
}

void AddPzTemplateThings(std::vector<TThingRecord>& list, int32_t objectID, uint32_t service,
                         const TCreatePzRegister& reg) {
    // Appends one entry per template to what the list already holds, each with its own copy of
    // reg.
    for (const auto& t : LoadPzTemplates(objectID, service)) {
        TThingRecord thing;
        thing.Service = service;
        thing.ObjectID = objectID;
        thing.TemplateID = t.TemplateID;
        thing.BillType = t.BillType;
        thing.Caption = t.Name;
        thing.ManagerID = 0x805;
        thing.Level = 2;
        thing.Runnable = 1;
        thing.Register = reg;
        list.push_back(std::move(thing));
    }
}

void AddKmGroupThings(std::vector<TThingRecord>& list) {
    // The three fixed entries go in before the request, so they are already in the list if Execute
    // throws.
    list.push_back(CR_CreatePz_Thing_BDTForKmGroup);
    list.push_back(CR_CreatePz_Thing_KmGroup);
    list.push_back(CR_CreatePz_Thing_KmOfKmGroup);
    IQELRequest request(VoucherServiceID);
    auto& job = request.Add<TKmGroupJob>(kgmList);
    request.Execute();
    if (job.Count() == 0) {
        list.push_back({0, "[没有科目组]", 0, 0, 0, 0x804, 0, 0, 0, 0, 1, 0, {}});
        return;
    }
    for (int i = 0; i < job.Count(); ++i) {
        const auto& g = job.ItemAs<TKmGroup>(i).Data;
        list.push_back({0, g.Name, g.ID, 0, 0, 0x804, 0, 0, 0, 0, 1, 1, {}});
    }
}

// The voucher service as far as the voucher-template console asks it on
// the embedded database: the stored templates of an object and the account
// groups. No template and no account group is kept here, so both lists are
// empty and the console shows its objects with "[没有科目组]". A fixture of
// the same service replaces it where a scenario needs more.
namespace {
class TVoucherTemplateListService : public TLocalService {
public:
    static constexpr uint32_t ServiceID = VoucherServiceID;
    using TLocalService::TLocalService;
    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override {
        // Returning without adding an item is the answer: the caller finds Count() at 0. Other
        // methods of these two job types go on to AnswerBuiltIn.
        if (dynamic_cast<TPzTemplateJob*>(&job) && job.Method() == ptmList) return;
        if (dynamic_cast<TKmGroupJob*>(&job) && job.Method() == kgmList) return;
        // The voucher server's other work its stand-ins do (vouchers of bills,
        // the bill-head query).
        if (AnswerBuiltIn(job, request)) return;
        // Unknown work throws, since a plain return would read as an empty list.
        throw EQELException(fmt::format("凭证服务不处理作业 {}（方法 {}）。", job.ClassName(), job.Method()));
    }
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override {
        throw EQELException(fmt::format("凭证服务不处理调用 {}。", call.RecordType()));
    }
};
}  // namespace

K8_REGISTER_CLASSES(TAuditBillJob, TCAVResultJob, TPzTemplate, TPzTemplateJob, TKmGroup, TKmGroupJob);
K8_LOCAL_SERVICE(TVoucherTemplateListService);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillAuditFieldInformation, TProcessConditionRec, TBalanceTableFieldInformation,
                  TKeepAccountsDimension, TBillKeepAccountsFieldInformation, TBillCAVFieldInformation,
                  TErrorRecord, TAuditBillJobData, TPzTemplateData, TPzTemplateJobData, TKmGroupData);

}  // namespace platform
