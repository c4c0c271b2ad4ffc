/*
 * Stores and deletes base-data rows and recomputes the levels of hierarchical codes. ExecuteJob
 * offers each job to the print information handler first, then separates batch jobs from save jobs
 * and picks the work by method name. The work runs inside one transaction, so an error in any row
 * keeps the whole job from being committed. After the commit the context's base data for that
 * table is reset. Install and Uninstall tie the object to its service ID.
 */
#include "platform/local/basedataservice.h"

#include "platform/analysis/printscheme.h"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/batchdatajob.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/orgunitservice.h"

namespace platform {

namespace {

constexpr int16_t kRwIDColumn = 1;
constexpr int16_t kStdCodeColumn = 6;
constexpr int16_t kPrntCodeColumn = 7;
constexpr int16_t kLevelColumn = 9;

// A department names itself and its superior by GUID (the personnel
// organisation places it by them). One entered in the list has neither: it
// takes a GUID of its own and, as superior, the department or unit whose code
// is the longest that begins its code, else the organisation's top unit.
void PlaceDepartment(TSqlDatabase& db, TK8CacheItem& row) {
    const std::string none = GUIDToString(TGUID{});
    auto guid = row.FieldByName("OrgGuid");
    // Only a blank GUID is filled, so saving a department again keeps the one its subordinates
    // refer to.
    if (guid.Item() && Trim(guid.AsString()).empty()) guid.SetAsString(GUIDToString(CreateGUID()));
    auto parent = row.FieldByName("OrgParent");
    // A superior that is already set is kept; only a blank one is looked up.
    if (!parent.Item() || !Trim(parent.AsString()).empty()) return;
    const std::string code = row.FieldByColumnID(kStdCodeColumn).AsString();
    // With 01 and 0102 stored, code 010203 finds 0102, the longer prefix. The row's own code is
    // excluded. Rows saved earlier in the same job are already in the table, so a superior placed
    // before its subordinates is found.
    Variant found = db.QueryValue(
        "select OrgGuid from JC_BM where OrgGuid <> '' and StdCode <> ? and substr(?, 1, length(StdCode)) = StdCode "
        "order by length(StdCode) desc limit 1",
        {Variant(code), Variant(code)});
    // The top unit is the row whose superior is the empty GUID; the lowest RwID wins if there are
    // several.
    if (found.IsNull() || found.AsString().empty())
        found = db.QueryValue("select OrgGuid from JC_BM where OrgParent = ? and OrgGuid <> '' order by RwID limit 1",
                              {Variant(none)});
    // When no superior exists at all, as for the first department in an empty table, the row takes
    // the empty GUID and becomes a top unit itself.
    parent.SetAsString(found.IsNull() || found.AsString().empty() ? none : found.AsString());
}

// Stores each row by deleting its ID and inserting it anew, so new and changed rows take the same
// path. A foreign or unsuitable row raises an error, as the insert relies on this table's label.
void SaveRows(TSqlDatabase& db, const TQELDBTableLabel& label, TQELJob& job) {
    const auto* code = label.FindColumnLabel(kStdCodeColumn);
    const std::string table = label.TableName();
    const std::string idName = label.FindColumnLabel(kRwIDColumn)->Data().Name;
    for (int i = 0; i < job.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i));
        if (!row || row->TableLabel().TableID() != label.TableID())
            throw EQELException(fmt::format("保存的第 {} 行不是表 {} 的行。", i + 1, table));
        auto id = row->FieldByColumnID(kRwIDColumn);
        // The ID must be settled before the code check, which uses it to leave the row's own
        // stored version out of the count.
        if (id.IsNull() || id.AsInt64() == 0) id.SetAsInt64(label.NewRowID(db));
        if (code) {
            const std::string text = row->FieldByColumnID(kStdCodeColumn).AsString();
            // Sees rows stored earlier in this job as well, so two new rows with the same code
            // fail at the second one.
            const Variant other = db.QueryValue(
                fmt::format("select count(*) from {} where {} = ? and {} <> ?", table, code->Data().Name, idName),
                {Variant(text), Variant(id.AsInt64())});
            if (other.AsInt64() > 0) throw EQELException(fmt::format("编码“{}”已经存在。", text));
        }
        if (label.TableID() == tbl_Dept) PlaceDepartment(db, *row);
        db.Execute(fmt::format("delete from {} where {} = ?", table, idName), {Variant(id.AsInt64())});
        label.InsertCacheItem(db, *row);
    }
}

// Needs only the row IDs. Items that are not cache rows are passed over here, where SaveRows would
// raise an error.
void DeleteRows(TSqlDatabase& db, const TQELDBTableLabel& label, TQELJob& job) {
    const std::string idName = label.FindColumnLabel(kRwIDColumn)->Data().Name;
    for (int i = 0; i < job.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i));
        if (!row) continue;
        db.Execute(fmt::format("delete from {} where {} = ?", label.TableName(), idName),
                   {Variant(row->FieldByColumnID(kRwIDColumn).AsInt64())});
    }
}

// The level widths of a code structure text; empty when it is no list of widths.
std::vector<size_t> LevelWidths(const std::string& structure) {
    // "2|2|3" gives 2, 2, 3. A single part that is not a whole number of at least 1 makes the
    // entire result empty, which the caller treats as an invalid structure.
    std::vector<size_t> widths;
    for (const std::string& part : SplitString(Trim(structure), '|')) {
        int n = 0;
        if (!TryStrToInt(Trim(part), n) || n < 1) return {};
        widths.push_back(size_t(n));
    }
    return widths;
}

// Level and ancestor path of every row from its code under the structure.
void RenewCodeLevels(TSqlDatabase& db, const TQELDBTableLabel& label, const std::string& structure) {
    const auto widths = LevelWidths(structure);
    if (widths.empty()) throw EQELException(fmt::format("编码结构“{}”无效。", structure));
    const auto* code = label.FindColumnLabel(kStdCodeColumn);
    const auto* level = label.FindColumnLabel(kLevelColumn);
    const auto* path = label.FindColumnLabel(kPrntCodeColumn);
    if (!code || !level || !path) throw EQELException(fmt::format("表 {} 没有编码级次列。", label.TableName()));
    const std::string table = label.TableName();
    const std::string idName = label.FindColumnLabel(kRwIDColumn)->Data().Name;
    std::map<std::string, int64_t> idOfCode;
    std::vector<std::pair<int64_t, std::string>> rows;
    auto rs = db.Query(fmt::format("select {}, {} from {} order by {}", idName, code->Data().Name, table, idName));
    for (rs->First(); !rs->Eof(); rs->Next()) {
        rows.emplace_back(rs->Fields(0).AsInt64(), rs->Fields(1).AsString());
        // Keeps the first ID for a repeated code; as the query sorts by ID, that is the lowest
        // one.
        idOfCode.emplace(rows.back().second, rows.back().first);
    }
    // Level whose summed width equals the code's length, or 0 if none does. Under widths 2, 2, 3
    // the lengths 2, 4 and 7 are levels 1, 2 and 3, and a code of length 5 has none.
    auto levelOf = [&](const std::string& c) {
        size_t length = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            if (c.size() == (length += widths[i])) return int(i) + 1;
        return 0;
    };
    for (const auto& [id, c] : rows) {
        const int n = levelOf(c);
        // A code that fits no level keeps whatever level and path it had stored.
        if (n == 0) continue;
        // Builds the path from the top down, ending with the row's own ID: code 0102 with ID 12
        // below 01 with ID 5 gives "|5|12|". A missing ancestor is left out of the path, while the
        // level number stays the same.
        std::string ancestors = "|";
        size_t length = 0;
        for (int i = 0; i + 1 < n; ++i) {
            length += widths[size_t(i)];
            auto it = idOfCode.find(c.substr(0, length));
            if (it != idOfCode.end()) ancestors += std::to_string(it->second) + "|";
        }
        ancestors += std::to_string(id) + "|";
        const std::string& code = c;  // a lambda takes a variable, not a structured binding
        // Only a longer code that begins with this one and itself fits a level counts as a row
        // below. Each row is compared with the others, so the cost grows with the square of the
        // table size.
        const bool hasRowsBelow = std::any_of(rows.begin(), rows.end(), [&](const auto& other) {
            return other.second.size() > code.size() && other.second.compare(0, code.size(), code) == 0 &&
                   levelOf(other.second);
        });
        // The sign of the level tells leaves from parents: a level 2 row is stored as 2 when rows
        // lie below it and as -2 when none do.
        db.Execute(fmt::format("update {} set \"{}\" = ?, {} = ? where {} = ?", table, level->Data().Name,
                               path->Data().Name, idName),
                   {Variant(int32_t(hasRowsBelow ? n : -n)), Variant(ancestors), Variant(id)});
    }
}

}  // namespace

TBaseDataService::TBaseDataService(bool install) {
    if (install) Install();
}

TBaseDataService::~TBaseDataService() { Uninstall(); }

void TBaseDataService::Install() {
    // Makes a repeated call harmless; installed_ also ensures that Uninstall removes only a
    // registration made by this object.
    if (installed_) return;
    RegisterService(PlatformBaseDataServiceID, *this);
    installed_ = true;
}

void TBaseDataService::Uninstall() {
    if (installed_) UnregisterService(PlatformBaseDataServiceID, *this);
    installed_ = false;
}

void TBaseDataService::ExecuteJob(TQELJob& job, const TQELRequestInfo&) {
    // The platform service also keeps the print information.
    if (AnswerPrintInfoJob(job)) return;
    if (auto* batch = dynamic_cast<TBatchDataOperationJob*>(&job)) {
        if (job.Method() != jm_BatchData_RenewCodeLevels)
            throw EQELException(fmt::format("基础数据服务没有方法 {}。", job.Method()));
        const TQELDBTableLabel& label = TableLabelByID(batch->Data.TableID);
        TSqlDatabase& db = CurrentUIContext().Database();
        TSqlDatabase::Transaction tx(db);
        // For this job TableText carries the code structure, such as "2|2|3".
        RenewCodeLevels(db, label, batch->Data.TableText);
        tx.Commit();
        // Follows the commit, so base data read again afterwards has the new levels.
        CurrentUIContext().ResetBaseData(batch->Data.TableID);
        return;
    }
    auto* save = dynamic_cast<TBaseDataSaveJob*>(&job);
    if (!save) throw EQELException(fmt::format("基础数据服务不处理作业 {}。", job.ClassName()));
    const TQELDBTableLabel& label = TableLabelByID(save->Data.TableID);
    // SaveRows and DeleteRows use the ID column's label without testing it, so a table lacking one
    // must be turned away here.
    if (!label.FindColumnLabel(kRwIDColumn))
        throw EQELException(fmt::format("表 {} 没有行标识列。", label.TableName()));
    TSqlDatabase& db = CurrentUIContext().Database();
    TSqlDatabase::Transaction tx(db);
    if (job.Method() == jm_BaseData_Save) SaveRows(db, label, job);
    else if (job.Method() == jm_BaseData_Delete) DeleteRows(db, label, job);
    else throw EQELException(fmt::format("基础数据服务没有方法 {}。", job.Method()));
    // Units saved here take their place in the unit tree as the organisation service gives it.
    if (label.TableID() == tbl_OrgUnit) SyncOrgUnitTree(db);
    tx.Commit();
    CurrentUIContext().ResetBaseData(save->Data.TableID);
}

// The service works through jobs only; every simple call is refused with an error.
void TBaseDataService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    throw EQELException(fmt::format("基础数据服务不处理调用 {}。", call.RecordType()));
}

K8_REGISTER_CLASSES(TBaseDataSaveJob, TBatchDataOperationJob);

}  // namespace platform
