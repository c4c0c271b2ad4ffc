#include "platform/local/billstoreservice.h"

#include "billdesign/headlink.h"
#include "billdesign/storedvalues.h"

#include <optional>
#include <set>

#include <fmt/format.h>

#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billnumber.h"
#include "platform/billdesign/billviewset.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

namespace platform {

K8_LOCAL_SERVICE(TK8BillStoreService);

namespace {
constexpr const char* kCodeRuleSql = R"SQL(
-- Bill code numbers handed out by the code-rule job.
create table if not exists bill_coderule (
  BillType INTEGER NOT NULL,
  OrgID INTEGER NOT NULL,
  Year INTEGER NOT NULL,
  LastNo INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (BillType, OrgID, Year)
);
)SQL";
const TSchemaContributorRegistrar kCodeRuleTable("billdesign.coderule",
                                                 [](TSqlDatabase& db) { db.ExecScript(kCodeRuleSql); });
}  // namespace

void TK8BillStoreService::ReadCodeRule(TBillCodeRuleReadJob& job) {
    if (job.Method() != bcmReadRule) throw EQELException(fmt::format("编码规则作业没有方法 {}。", job.Method()));
    TSqlDatabase::Transaction tx(Database());
    for (int i = 0; i < job.Count(); ++i) {
        auto& b = job.ItemAs<TBillCodeBuilder>(i);
        const int32_t org = b.Data.OrgID ? b.Data.OrgID : job.Data.OrgID;
        const TSqlParams key{Variant(b.Data.BillType), Variant(org), Variant(b.Data.Year)};
        Database().Execute("insert or ignore into bill_coderule (BillType, OrgID, Year, LastNo) values (?, ?, ?, 0)", key);
        Database().Execute("update bill_coderule set LastNo = LastNo + 1 where BillType = ? and OrgID = ? and Year = ?", key);
        b.Data.NextNo = Database().QueryValue(
            "select LastNo from bill_coderule where BillType = ? and OrgID = ? and Year = ?", key).AsInteger();
    }
    tx.Commit();
}

TK8BillStoreService::TK8BillStoreService(std::shared_ptr<TSqlDatabase> db) : TLocalService(std::move(db)) {}

void TK8BillStoreService::FailNext(TBillStoreMethod method, std::string message) {
    failMethod_ = method;
    failMessage_ = std::move(message);
}

void TK8BillStoreService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    throw EQELException("单据存储服务不接受调用 " + call.RecordType() + "。");
}

void TK8BillStoreService::ExecuteJob(TQELJob& job, const TQELRequestInfo&) {
    if (auto* rule = dynamic_cast<TBillCodeRuleReadJob*>(&job)) {
        ReadCodeRule(*rule);
        return;
    }
    if (auto* view = dynamic_cast<TBillViewSetJob*>(&job)) {
        AnswerBillViewSetJob(Database(), *view);
        return;
    }
    auto* j = dynamic_cast<TBillInputDataAccessJob*>(&job);
    if (!j) throw EQELException(fmt::format("单据存储服务不处理作业 {}。", job.ClassName()));
    const int m = j->Method();
    if (m < 0 || m > 4) throw EQELException(fmt::format("单据存储服务没有方法 {}。", m));
    ++calls_[m];
    if (failMethod_ == m) {
        failMethod_ = -1;
        throw EQELException(failMessage_);
    }
    switch (m) {
        case bsmSave: Save(*j); break;
        case bsmLoad: Load(*j); break;
        case bsmDelete: Delete(*j); break;
        case bsmLoadDetails: LoadDetails(*j); break;
        case bsmFindHead: FindHead(*j); break;
    }
}

namespace {
const TQELDBColumnLabel& ColumnOf(const TQELDBTableLabel& label, int16_t id) {
    const TQELDBColumnLabel* c = label.FindColumnLabel(id);
    if (!c) throw EQELException(fmt::format("表 {} 没有列 {}。", label.TableName(), id));
    return *c;
}
TSqlParams ParamsOf(const std::vector<std::string>& texts) {
    TSqlParams p;
    for (const auto& t : texts) p.push_back(t == "\x01null" ? Variant() : Variant(t));
    return p;
}
// Details are read and replaced by their head: without an index on the
// head link every bill would read the whole detail table.
void IndexHeadLink(TSqlDatabase& db, std::set<uint32_t>& indexed, const TQELDBTableLabel& detail,
                   const TQELDBColumnLabel& link) {
    if (!indexed.insert(detail.TableID()).second) return;
    const std::string name = fmt::format("{0}_{1}", detail.TableName(), link.Name());
    if (db.IsServer()) {
        // Making an index locks the table against writers until the save
        // commits: several processes saving their first bill at once would
        // each hold it and wait for the others. One makes it; the others
        // wait for that one and find it made.
        static constexpr const char* kMade = "select 1 from pg_indexes where indexname = lower(?)";
        if (!db.QueryValue(kMade, {Variant(name)}).IsNull()) return;
        db.QueryValue("select pg_advisory_xact_lock(80808083)", {});
        if (!db.QueryValue(kMade, {Variant(name)}).IsNull()) return;
    }
    db.Execute(fmt::format("create index if not exists {0} on {1} ({2})", name, detail.TableName(), link.Name()));
}
}  // namespace

void TK8BillStoreService::EnsureLinkIndex(const TQELDBTableLabel& detail) {
    if (const TQELDBColumnLabel* link = HeadLinkOf(detail)) IndexHeadLink(Database(), indexed_, detail, *link);
}

namespace {
// The row version a load or delete job carries: the version of the head as
// its user read it (a bill never read from the store carries none).
std::optional<int64_t> VersionRead(const TBillInputDataAccessJob& job) {
    if (job.Data.Params.size() != 1 || job.Data.Params[0].empty()) return std::nullopt;
    try {
        return std::stoll(job.Data.Params[0]);
    } catch (const std::exception&) {
        throw EQELException("单据的行版本无效。");
    }
}

const TQELDBColumnLabel* VersionColumn(const TQELDBTableLabel& master) { return RowVersionColumn(master); }
}  // namespace

void TK8BillStoreService::EnsureVersionTrigger(const TQELDBTableLabel& master) {
    if (!versioned_.insert(master.TableID()).second) return;
    const TQELDBColumnLabel* v = VersionColumn(master);
    const TQELDBColumnLabel* id = master.FindColumnLabel(bcRwID);
    if (!v || !id) return;
    // Every change of a head row moves its row version: a save moves it
    // itself, anything else (an audit, a state a service sets) by the
    // table's trigger, so a person who read the bill before is refused.
    const std::string trigger = std::string(master.TableName()) + "_RwVrsn";
    if (Database().IsServer()) {
        // Several processes saving their first bill at once: one makes the
        // trigger, the others wait for it and find it made.
        TSqlDatabase::Transaction tx(Database());
        Database().QueryValue("select pg_advisory_xact_lock(80808082)", {});
        if (!Database().QueryValue("select 1 from pg_trigger where tgname = lower(?)", {Variant(trigger)}).IsNull()) return;
        // One statement each: the function's body is a single quoted text.
        Database().Execute(fmt::format(
            "CREATE OR REPLACE FUNCTION {0}_next() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.{1} IS NOT DISTINCT FROM OLD.{1} THEN NEW.{1} = coalesce(OLD.{1}, 0) + 1; END IF; RETURN NEW; END $$",
            trigger, v->Name()));
        Database().Execute(fmt::format("CREATE OR REPLACE TRIGGER {0} BEFORE UPDATE ON {1} FOR EACH ROW EXECUTE FUNCTION {0}_next()",
                                       trigger, master.TableName()));
        tx.Commit();
        return;
    }
    if (!Database().QueryValue("select 1 from sqlite_master where type = 'trigger' and name = ?", {Variant(trigger)}).IsNull())
        return;
    Database().ExecScript(fmt::format(
        "create trigger if not exists {0} after update on {1} for each row when new.{2} is old.{2} "
        "begin update {1} set {2} = coalesce(old.{2}, 0) + 1 where {3} = new.{3}; end",
        trigger, master.TableName(), v->Name(), id->Name()));
}

namespace {
// A text longer than its column (or a number beyond what the store keeps)
// is never cut by the database: the save is refused naming the field, the
// line's number with it.
void RefuseValuesBeyondColumns(const TBillInputDataAccessJob& job) {
    auto check = [](const TK8CacheItem& row, const std::string& where) {
        const TQELDBTableLabel& label = row.TableLabel();
        for (int c = 0; c < label.ColumnCount(); ++c)
            if (std::string p = ColumnValueProblem(label.Columns(c), row.GetValue(c)); !p.empty())
                throw EQELException(where + p);
    };
    const auto& head = job.ItemAs<TK8CacheItem>(0);
    check(head, "");
    for (int i = 0; i < head.Count(); ++i) check(head.ItemAs<TK8CacheItem>(i), fmt::format("第 {} 行", i + 1));
    for (int t = 1; t < job.Count(); ++t) {
        const auto& further = job.ItemAs<TK8CacheItem>(t);
        for (int i = 0; i < further.Count(); ++i)
            check(further.ItemAs<TK8CacheItem>(i), fmt::format("{}第 {} 行", further.TableLabel().Caption(), i + 1));
    }
}

// Stores the rows of one further table of a saved bill under its head.
void SaveBillLines(TSqlDatabase& db, std::set<uint32_t>& indexed, const TQELDBTableLabel& master, int32_t id,
                   const TQELDBTableLabel& detail, const std::vector<TK8CacheItem*>& lines) {
    // The head link is the column the detail table declares (one that
    // refers to the head's row ID), else column 2. A detail table
    // without one keeps its rows by their own row IDs: they are
    // inserted or updated, and the model that uses such a table removes
    // the rows it dropped.
    const TQELDBColumnLabel* link = HeadLinkOf(detail, &master);
    const TQELDBColumnLabel& did = ColumnOf(detail, bcRwID);
    for (TK8CacheItem* line : lines)
        if (&line->TableInfo() != &detail.Info())
            throw EQELException(fmt::format("保存单据：表 {} 的行中混有别的表的行。", detail.TableName()));
    if (link) {
        IndexHeadLink(db, indexed, detail, *link);
        // The rows are stored as they stand: rows no longer in the bill go.
        std::string keep;
        for (TK8CacheItem* line : lines) {
            auto& row = *line;
            row.SetValue(link->Index(), Variant(id));
            if (!row.IsNull(did.Index()) && row.GetValue(did.Index()).AsInteger() > 0)
                keep += (keep.empty() ? "" : ",") + std::to_string(row.GetValue(did.Index()).AsInteger());
        }
        db.Execute(fmt::format("delete from {} where {} = ?{}", detail.TableName(), link->Name(),
                                       keep.empty() ? "" : fmt::format(" and {} not in ({})", did.Name(), keep)),
                           {Variant(id)});
    }
    int fresh = 0;
    for (TK8CacheItem* line : lines)
        if (line->IsNull(did.Index()) || line->GetValue(did.Index()).AsInteger() <= 0) ++fresh;
    int32_t next = fresh ? detail.NewRowID(db, fresh) : 0;
    // New rows go to a server together; a changed row is written in its
    // place among them.
    TQELRowInserter inserter(db, detail, TQELRowInserter::imBatched);
    for (TK8CacheItem* line : lines) {
        auto& row = *line;
        if (row.IsNull(did.Index()) || row.GetValue(did.Index()).AsInteger() <= 0) {
            row.SetValue(did.Index(), Variant(next++));
            inserter.InsertReadingDefaults(row);
        } else {
            inserter.Flush();
            detail.UpdateCacheItem(db, row);
        }
    }
    inserter.Flush();
}
}  // namespace

void TK8BillStoreService::Save(TBillInputDataAccessJob& job) {
    if (job.Count() < 1) throw EQELException("保存单据：作业中应有一个表头行。");
    for (int t = 1; t < job.Count(); ++t)
        if (!dynamic_cast<TK8CacheItem*>(job.Items(t)))
            throw EQELException("保存单据：表头行之后只能是单据其他表的行。");
    auto& head = job.ItemAs<TK8CacheItem>(0);
    RefuseValuesBeyondColumns(job);
    const TQELDBTableLabel& master = head.TableLabel();
    const int idCol = master.FindColumnLabel(bcRwID) ? master.FindColumnLabel(bcRwID)->Index() : -1;
    if (idCol < 0) throw EQELException(fmt::format("表 {} 没有行 ID 列。", master.TableName()));
    const std::optional<int64_t> read = VersionRead(job);
    const TQELDBColumnLabel* vcol = VersionColumn(master);
    EnsureVersionTrigger(master);
    TSqlDatabase::Transaction tx(Database());
    int32_t id = head.IsNull(idCol) ? 0 : head.GetValue(idCol).AsInteger();
    // The bill as the person knows it, for the refusals below.
    const TQELDBColumnLabel* numberCol = BillNumberColumn(master);
    const std::string code =
        numberCol && !head.IsNull(numberCol->Index()) ? head.GetValue(numberCol->Index()).AsString() : std::string();
    // A model may give a new head its row ID before the first save: a head
    // whose row is not stored yet is inserted under that ID.
    const bool stored = id > 0 && !Database()
                                       .QueryValue(fmt::format("select 1 from {} where {} = ?", master.TableName(),
                                                               master.Columns(idCol).Name()),
                                                   {Variant(id)})
                                       .IsNull();
    if (!stored && read && id > 0)
        throw EQELException(fmt::format("单据{}已被其他用户删除，不能保存。", BillNamed(code, id)));
    if (!stored) {
        if (id <= 0) id = master.NewRowID(Database());
        head.SetValue(idCol, Variant(id));
        if (vcol)
            if (auto f = head.FindFieldByColumnID(vcol->ColumnID()); f.Item() && f.IsNull()) f.SetAsInteger(1);
        // Columns left empty took their defaults in the table: the row holds
        // them too, or its next update would write the empty values back.
        TQELRowInserter(Database(), master).InsertReadingDefaults(head);
    } else {
        if (vcol) {
            // The first save of a bill read by two people wins: the row is
            // taken only at the version this person read. It is marked
            // meanwhile so that writing the head with its next version is
            // not counted as a further change by the table's trigger.
            const std::string idName = master.Columns(idCol).Name();
            int64_t from = 0;
            if (read) {
                from = *read;
            } else {
                const Variant now = Database().QueryValue(
                    fmt::format("select {} from {} where {} = ?", vcol->Name(), master.TableName(), idName), {Variant(id)});
                from = now.IsNull() ? 0 : now.AsInt64();
            }
            const int64_t n = Database().Execute(fmt::format("update {0} set {1} = ? where {2} = ? and coalesce({1}, 0) = ?",
                                                             master.TableName(), vcol->Name(), idName),
                                                 {Variant(-from - 2), Variant(id), Variant(from)});
            if (n == 0)
                throw EQELException(fmt::format("单据{}已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。",
                                                BillNamed(code, id)));
            head.SetValue(vcol->Index(), Variant(int32_t(from + 1)));
        }
        master.UpdateCacheItem(Database(), head);
    }
    if (head.Count() > 0 || job.Data.DetailTableID) {
        std::vector<TK8CacheItem*> lines;
        lines.reserve(size_t(head.Count()));
        for (int i = 0; i < head.Count(); ++i) lines.push_back(&head.ItemAs<TK8CacheItem>(i));
        const TQELDBTableLabel& detail = !lines.empty() ? lines[0]->TableLabel() : TableLabelByID(job.Data.DetailTableID);
        SaveBillLines(Database(), indexed_, master, id, detail, lines);
    }
    // The further tables of the bill (a contract's terms): each comes as an
    // empty row of its table holding the rows the bill has in it.
    for (int t = 1; t < job.Count(); ++t) {
        auto& further = job.ItemAs<TK8CacheItem>(t);
        std::vector<TK8CacheItem*> rows;
        for (int i = 0; i < further.Count(); ++i) rows.push_back(&further.ItemAs<TK8CacheItem>(i));
        SaveBillLines(Database(), indexed_, master, id, further.TableLabel(), rows);
    }
    tx.Commit();
    job.Data.RwID = id;
    job.Data.Success = true;
}

namespace {
// The further tables a load or delete job names: an empty row of each.
std::vector<const TQELDBTableLabel*> FurtherTablesOf(const TBillInputDataAccessJob& job) {
    std::vector<const TQELDBTableLabel*> tables;
    for (int t = 0; t < job.Count(); ++t) {
        const auto* row = dynamic_cast<const TK8CacheItem*>(job.Items(t));
        if (!row) throw EQELException("单据作业只能用空行指明单据的其他表。");
        tables.push_back(&row->TableLabel());
    }
    return tables;
}
}  // namespace

void TK8BillStoreService::Load(TBillInputDataAccessJob& job) {
    const std::vector<const TQELDBTableLabel*> further = FurtherTablesOf(job);
    job.Clear();
    const TQELDBTableLabel& master = TableLabelByID(job.Data.MasterTableID);
    const TQELDBColumnLabel& id = ColumnOf(master, bcRwID);
    EnsureVersionTrigger(master);
    auto rs = Database().Query(BuildSelectAllSql(master, "A", fmt::format("A.{} = ?", id.Name())), {Variant(job.Data.RwID)});
    const int n = master.LoadCacheItems(*rs, job);
    job.Data.Success = n > 0;
    if (n == 0) return;
    // The rows of each further table come under an empty row of that table,
    // after the head.
    for (const TQELDBTableLabel* table : further) {
        auto holder = table->CreateEmptyCacheItem();
        if (const TQELDBColumnLabel* link = HeadLinkOf(*table, &master)) {
            IndexHeadLink(Database(), indexed_, *table, *link);
            TSqlStatement rows = Database().PrepareKept(BuildSelectAllSql(*table, "A", fmt::format("A.{} = ?", link->Name())) +
                                                        " order by A." + ColumnOf(*table, bcRwID).Name());
            rows.BindAll({Variant(job.Data.RwID)});
            table->LoadCacheItems(rows, *holder);
        }
        job.Add(std::move(holder));
    }
    if (!job.Data.DetailTableID) return;
    const TQELDBTableLabel& detail = TableLabelByID(job.Data.DetailTableID);
    // Without a head link the model finds the rows itself.
    const TQELDBColumnLabel* link = HeadLinkOf(detail, &master);
    if (!link) return;
    IndexHeadLink(Database(), indexed_, detail, *link);
    // Read straight into the head's lines: a bill of many lines is not held
    // a second time as a record set.
    TSqlStatement details = Database().PrepareKept(BuildSelectAllSql(detail, "A", fmt::format("A.{} = ?", link->Name())) +
                                               " order by A." + ColumnOf(detail, bcRwID).Name());
    details.BindAll({Variant(job.Data.RwID)});
    detail.LoadCacheItems(details, job.ItemAs<TK8CacheItem>(0));
}

void TK8BillStoreService::LoadDetails(TBillInputDataAccessJob& job) {
    job.Clear();
    const TQELDBTableLabel& detail = TableLabelByID(job.Data.DetailTableID);
    TSqlStatement details =
        Database().PrepareKept(BuildSelectAllSql(detail, "A", job.Data.Condition) + " order by A." + ColumnOf(detail, bcRwID).Name());
    details.BindAll(ParamsOf(job.Data.Params));
    detail.LoadCacheItems(details, job);
    job.Data.Success = true;
}

void TK8BillStoreService::FindHead(TBillInputDataAccessJob& job) {
    const TQELDBTableLabel& master = TableLabelByID(job.Data.MasterTableID);
    const Variant v = Database().QueryValue(fmt::format("select A.{} from {} A where {} order by 1 limit 1",
                                                  ColumnOf(master, bcRwID).Name(), master.TableName(),
                                                  job.Data.Condition),
                                      ParamsOf(job.Data.Params));
    job.Data.RwID = v.IsNull() ? 0 : int32_t(v.AsInt64());
    job.Data.Success = job.Data.RwID > 0;
}

void TK8BillStoreService::Delete(TBillInputDataAccessJob& job) {
    const std::vector<const TQELDBTableLabel*> further = FurtherTablesOf(job);
    const TQELDBTableLabel& master = TableLabelByID(job.Data.MasterTableID);
    const std::optional<int64_t> read = VersionRead(job);
    EnsureVersionTrigger(master);
    TSqlDatabase::Transaction tx(Database());
    if (const TQELDBColumnLabel* vcol = VersionColumn(master); vcol && read) {
        // A bill changed since the person read it is not deleted.
        const TQELDBColumnLabel* codeCol = BillNumberColumn(master);
        auto rs = Database().Query(fmt::format("select {}, {} from {} where {} = ?", vcol->Name(),
                                               codeCol ? codeCol->Name() : "null", master.TableName(),
                                               ColumnOf(master, bcRwID).Name()),
                                   {Variant(job.Data.RwID)});
        if (rs->Eof())
            throw EQELException(fmt::format("单据（ID {}）已被其他用户删除。", job.Data.RwID));
        const auto now = rs->Fields(0);
        const auto number = rs->Fields(1);
        if ((now.IsNull() ? 0 : now.Value().AsInt64()) != *read)
            throw EQELException(fmt::format("单据{}已被其他用户修改，不能删除；请重新打开单据后再操作。",
                                            BillNamed(number.IsNull() ? std::string() : number.Value().AsString(),
                                                      job.Data.RwID)));
    }
    if (job.Data.DetailTableID) {
        const TQELDBTableLabel& detail = TableLabelByID(job.Data.DetailTableID);
        // Rows without a head link are the model's to remove.
        if (const TQELDBColumnLabel* link = HeadLinkOf(detail, &master)) {
            IndexHeadLink(Database(), indexed_, detail, *link);
            detail.DeleteCacheItems(Database(), link->ColumnID(), Variant(job.Data.RwID));
        }
    }
    for (const TQELDBTableLabel* table : further)
        if (const TQELDBColumnLabel* link = HeadLinkOf(*table, &master)) {
            IndexHeadLink(Database(), indexed_, *table, *link);
            table->DeleteCacheItems(Database(), link->ColumnID(), Variant(job.Data.RwID));
        }
    const int64_t n = master.DeleteCacheItems(Database(), bcRwID, job.Data.RwID);
    if (n == 0) throw EQELException(fmt::format("单据 {} 不存在。", job.Data.RwID));
    tx.Commit();
    job.Data.Success = true;
}

}  // namespace platform
