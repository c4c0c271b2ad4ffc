/*
 * Keeps the browse columns chosen for a bill and answers the requests that list which bills exist.
 * A view-set job enters at AnswerBillViewSetJob, whose method loads, opens, saves or resets the
 * set held by, or linked to, the job. Statements are built with table references made from table
 * IDs, stored in that form, and turned into real table names when they are opened. The two acquire
 * functions fill an atom's items, one from the registered model classes and one from the rows of
 * jc_billformat.
 */
#include "platform/billdesign/billviewset.h"

#include <cctype>

#include <fmt/format.h>

#include "platform/billdesign/billdata.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace platform {

K8_REGISTER_CLASSES(TBillViewItem, TBillViewItems, TBillViewSet, TBillViewSetJob, TBillViewFilterAtom,
                    TBillViewRecallFrameFilterAtom, TBillViewDataChangeFilterAtom, TBillViewSyncDataChangeFilterAtom,
                    TBillPropItem, TBillPropItems, TAcquireDefaultBillFilterAtom, TAcquireDefineBillFilterAtom);

namespace {
constexpr const char* kViewSetSql = R"SQL(
-- Browse columns of the bills, one stored view set per bill number.
create table if not exists bill_viewset (
  BillID INTEGER PRIMARY KEY,
  ViewSet TEXT NOT NULL DEFAULT ''
);
)SQL";
// Registered during static initialisation. The script says "if not exists", so running it on a
// database that already has the table leaves the stored sets alone.
const TSchemaContributorRegistrar kViewSetTable("billdesign.viewset",
                                                [](TSqlDatabase& db) { db.ExecScript(kViewSetSql); });
}  // namespace

// ---- liquidation settings -------------------------------------------------------------------

std::string TBillDsgnLiquidateSetting::TableReference(uint32_t tableID) {
    // ResolveTables parses exactly this form, prefix, decimal ID, postfix, so the two have to
    // change together.
    return GetLiquidateFormularPrefix() + std::to_string(tableID) + GetLiquidateFormularPostfix();
}

// Copies the statement while replacing table references by table names. If the prefix were "[" and
// the postfix "]", "From [12] As t" would copy "From ", read 12, append the name of table 12 and
// go on at " As t".
std::string TBillDsgnLiquidateSetting::ResolveTables(const std::string& statement) {
    const std::string prefix = GetLiquidateFormularPrefix();
    const std::string postfix = GetLiquidateFormularPostfix();
    std::string out;
    size_t from = 0;
    for (size_t at; (at = statement.find(prefix, from)) != std::string::npos;) {
        size_t p = at + prefix.size();
        size_t digits = p;
        while (digits < statement.size() && std::isdigit(static_cast<unsigned char>(statement[digits]))) ++digits;
        // digits may equal the statement's length here; compare accepts that position and a
        // non-empty postfix then does not match.
        if (digits == p || statement.compare(digits, postfix.size(), postfix) != 0) {
            out.append(statement, from, p - from);  // not a reference: kept as it is
            // Resumes just behind the prefix rather than behind the digits, so a real reference
            // further on is still found.
            from = p;
            continue;
        }
        const unsigned long id = std::stoul(statement.substr(p, digits - p));
        out.append(statement, from, at - from);
        out += TableLabelByID(uint32_t(id)).TableName();
        from = digits + postfix.size();
    }
    out.append(statement, from, std::string::npos);
    return out;
}

// ---- view sets ------------------------------------------------------------------------------

void TBillViewSet::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(Items);
}

namespace {
// Builds the select shared by stored and default statements. The row ID comes first under a fixed
// alias and the table stays a reference. With column Code and a tag column BillTag, bill 7 gives
// "Select t_r0.RwID InnerSightlessRowID,t_r0.Code From (reference) As t_r0 Where t_r0.BillTag=7".
std::string StatementOf(const TQELDBTableLabel& head, int32_t billID, const std::vector<std::string>& columns) {
    const TQELDBColumnLabel* id = head.FindColumnLabel(bcRwID);
    if (!id) throw EQELException(fmt::format("表 {} 没有行 ID 列。", head.TableName()));
    std::string sql = fmt::format("Select t_r0.{} InnerSightlessRowID", id->Name());
    for (const auto& c : columns) sql += ",t_r0." + c;
    sql += " From " + TBillDsgnLiquidateSetting::TableReference(head.TableID()) + " As t_r0 Where ";
    // A table without a tag column gets the condition 1=1, which keeps the Where clause complete.
    if (const TQELDBColumnLabel* tag = head.FindColumnLabel(bcBillTag))
        sql += fmt::format("t_r0.{}={}", tag->Name(), billID);
    else
        sql += "1=1";
    return sql;
}
}  // namespace

// The order of Items is the order of the selected columns. Hidden items are skipped; if nothing
// remains, the statement still selects the row ID.
std::string TBillViewSet::BuildStatement(const TQELDBTableLabel& head) const {
    std::vector<std::string> columns;
    for (int i = 0; i < Items.Count(); ++i) {
        const TBillViewItem& item = Items.Items(i);
        if (!item.Data.Visible) continue;
        const TQELDBColumnLabel* c = head.FindColumnLabelByName(item.Data.FieldName);
        if (c) columns.push_back(c->Name());  // a column the table no longer has is left out
    }
    return StatementOf(head, Data.BillID, columns);
}

// Used where no column choice exists: the code and the bill date, in that order, as far as the
// table has them.
std::string TBillViewSet::DefaultStatement(const TQELDBTableLabel& head, int32_t billID) {
    std::vector<std::string> columns;
    for (int16_t id : {int16_t(bcCode), int16_t(bcBillDate)})
        if (const TQELDBColumnLabel* c = head.FindColumnLabel(id)) columns.push_back(c->Name());
    return StatementOf(head, billID, columns);
}

// A linked set wins over the job's own, which is created on first use. DefineRecord comes through
// here too, so defining the record of an unlinked job creates its set.
TBillViewSet& TBillViewSetJob::ViewSet() {
    if (linked_) return *linked_;
    if (!own_) own_ = std::make_unique<TBillViewSet>();
    return *own_;
}

void TBillViewSetJob::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(ViewSet());
}

namespace {

// One select: no statement after a separator outside quotes.
void CheckSingleSelect(const std::string& sql) {
    const std::string text = Trim(sql);
    if (LowerCase(text.substr(0, 6)) != "select")
        throw EQELException("浏览语句只能是一条查询语句。");
    // Holds the quote character that is open, or 0. "select 'a;b'" and "select 1;" pass, while
    // "select 1; select 2" throws. A doubled quote inside a text closes and reopens it, so the
    // scan stays in step.
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && !Trim(text.substr(i + 1)).empty()) {
            throw EQELException("浏览语句只能是一条查询语句。");
        }
    }
}

void EmptyViewSet(TBillViewSet& set, int32_t billID) {
    set.Items.Clear();
    set.Data = {};
    set.Data.BillID = billID;
    set.Modified = false;
}

}  // namespace

// Runs the job's method against db. Refusals are thrown, so Success is set after a branch has run
// to its end.
void AnswerBillViewSetJob(TSqlDatabase& db, TBillViewSetJob& job) {
    TBillViewSet& set = job.ViewSet();
    switch (job.Method()) {
        case bvmLoadViewSet: {
            const Variant blob = db.QueryValue("select ViewSet from bill_viewset where BillID = ?",
                                               {Variant(job.Data.BillID)});
            // Emptied before loading, so a bill without a stored row answers with an empty set
            // under its own number and not with what the set held before.
            EmptyViewSet(set, job.Data.BillID);
            if (!blob.IsNull() && !blob.AsString().empty()) LoadObjectFromHexStr(blob.AsString(), set);
            // The stored text carries a bill number of its own; the requested number is put over
            // it.
            set.Data.BillID = job.Data.BillID;
            break;
        }
        case bvmOpenStatement: {
            CheckSingleSelect(job.Data.Statement);
            const std::string sql = TBillDsgnLiquidateSetting::ResolveTables(job.Data.Statement);
            // In the dialect of the client that wrote it, through the compatibility layer.
            TK8UIContext* ctx = FindCurrentUIContext();
            // The aliasing constructor over an empty shared_ptr points at db without owning it, so
            // destroying the connection does not delete the caller's database. Without a UI
            // context the dialect is stOracle.
            TSqlConnection conn(std::shared_ptr<TSqlDatabase>(std::shared_ptr<TSqlDatabase>(), &db),
                                ctx ? ctx->Connection().SQLType() : stOracle);
            // Earlier results are dropped, so a job that is run again holds one record set.
            job.ClearRecordSets();
            job.AddRecordSet(conn.OpenRecordSet(sql));
            break;
        }
        case bvmSaveViewSet: {
            // The set's own number goes first and the job's is the fallback; with both 0 the save
            // is refused, because the number is the key of the row.
            if (!set.Data.BillID) set.Data.BillID = job.Data.BillID;
            if (!set.Data.BillID) throw EQELException("保存浏览列：没有单据号。");
            // A statement the set already has is kept. One is built from the visible columns when
            // it is empty and a table is known, before the set is turned into text, so the stored
            // set includes it.
            if (set.Data.Statement.empty() && set.Data.TableID)
                set.Data.Statement = set.BuildStatement(TableLabelByID(set.Data.TableID));
            // BillID is the primary key, so a second save of the same bill replaces its row.
            db.Execute("insert or replace into bill_viewset (BillID, ViewSet) values (?, ?)",
                       {Variant(set.Data.BillID), Variant(SaveObjectToHexStr(set))});
            break;
        }
        case bvmResetViewSet:
            db.Execute("delete from bill_viewset where BillID = ?", {Variant(job.Data.BillID)});
            EmptyViewSet(set, job.Data.BillID);
            break;
        default:
            throw EQELException(fmt::format("单据浏览作业没有方法 {}。", job.Method()));
    }
    job.Data.Success = true;
}

void TBillViewFilterAtom::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(ViewSet);
}

// ---- bill requests ----------------------------------------------------------------------------

void TAcquireDefaultBillFilterAtom::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(Items);
}

void TAcquireDefineBillFilterAtom::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(Items);
}

// Offers the bills of the registered model classes whose default service is the one asked for. A
// class needs no stored format to be listed; a format found for it supplies tables, name and
// relation the model does not define itself.
void AnswerAcquireDefaultBill(TAcquireDefaultBillFilterAtom& atom) {
    for (const TBillModelClassInfo& info : GetAllModel()) {
        if (info.DefaultSvcID != atom.Data.SvcID || info.ModelId == 0) continue;
        auto model = ModelRegistry().TryCreateAs<TBizModel>(info.ClassIDValue);
        if (!model) continue;
        // The tables: the model's own, else its format's.
        std::optional<TBillFormat> format;
        // Formats arrive in RwID order, so the lowest one that names this class, or names no
        // class, is taken.
        for (const auto& f : BillFormatsOfModel(info.ModelId))
            if (!f.ModelClassID || f.ModelClassID == info.ClassIDValue) {
                format = f;
                break;
            }
        uint32_t master = format ? format->MasterTableID : 0, detail = format ? format->DetialTableID : 0,
                 assist = format ? format->AssistTableID : 0;
        int relation = format ? format->TableRelation : 0;
        uint32_t m = 0, d = 0, a = 0;
        // The model's answer replaces the three table IDs together, even where it gives 0.
        if (model->DefDefTable(m, d, a)) master = m, detail = d, assist = a;
        int r = 0;
        if (model->DefDefTableRelation(r)) relation = r;
        // With no positive relation but a detail table, the relation follows from the tables: 2
        // when there is an assist table too, otherwise 1. Without a detail table it stays as it
        // was.
        if (relation <= 0 && detail) relation = assist ? 2 : 1;
        auto& item = atom.Items.Add();
        // The bill type is the format's row ID, or the model number when no format was found.
        item.Data.BillType = format ? format->RwID : info.ModelId;
        item.Data.BillName = format && !format->BillName.empty() ? format->BillName : info.Description;
        item.Data.BillStructure = relation;
        item.Data.MasterTableID = master;
        item.Data.DetailTableID = detail;
        item.Data.AssistTableID = assist;
        item.Data.ModelClassID = info.ClassIDValue;
        item.Data.ModelID = info.ModelId;
    }
}

// Lists the stored formats of the service that allow input, in row ID order. Fields are read by
// position, so the reading below has to follow the column order of this select.
void AnswerAcquireDefineBill(TAcquireDefineBillFilterAtom& atom) {
    auto rs = CurrentUIContext().Database().Query(
        "select RwID, BillName, TableRelation, MasterTableID, DetialTableID, AssistTableID, ModelClassID, ModelID "
        "from jc_billformat where SvcID = ? and CanInput <> 0 order by RwID",
        {Variant(int64_t(atom.Data.SvcID))});
    for (rs->First(); !rs->Eof(); rs->Next()) {
        auto& item = atom.Items.Add();
        item.Data.BillType = rs->Fields(0).AsInteger();
        item.Data.BillName = rs->Fields(1).AsString();
        item.Data.BillStructure = rs->Fields(2).AsInteger();
        item.Data.MasterTableID = uint32_t(rs->Fields(3).AsInt64());
        item.Data.DetailTableID = uint32_t(rs->Fields(4).AsInt64());
        item.Data.AssistTableID = uint32_t(rs->Fields(5).AsInt64());
        item.Data.ModelClassID = uint32_t(rs->Fields(6).AsInt64());
        item.Data.ModelID = rs->Fields(7).AsInteger();
    }
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillViewItemData, TBillViewSetData, TBillViewSetJobData, TBillViewFilterData,
                  TBillViewRecallFrameData, TBillViewDataChangeData, TBillViewSyncDataChangeData,
                  TBillPropData, TAcquireBillData);

}  // namespace platform
