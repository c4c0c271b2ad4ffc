/*
 * Stores organisation units sent as jobs and keeps their tree columns in step with their codes.
 * ExecuteJob tells jobs apart by class and method: a query loads rows, add and modify go through
 * StoreRows, and the sync job calls SyncOrgUnitTree directly. StoreRows checks and writes the
 * job's rows, has the tree recomputed over the whole table, then reads the rows back into the job.
 * A unit's superior follows from its code alone, so a differing parent sent by a caller is
 * overwritten.
 */
#include "platform/local/orgunitservice.h"

#include <fmt/format.h>

#include <map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

// One row of Sys_OrgUnit as read, plus the superior and subordinate marks worked out from the
// codes. PrntCode, Level and Parent keep the stored values, so the sync can see whether the row
// needs an update.
struct TUnit {
    int64_t ID = 0;
    std::string Code;
    std::string Guid;
    std::string PrntCode;
    // Depth counted from 1, positive for a unit with subordinates and negative for one without.
    int64_t Level = 0;
    std::string Parent;
    int Superior = -1;  // index of the superior unit, -1 for a top unit
    bool HasSubordinates = false;
};

// A GUID in either form a connection keeps (braced text, or the 32 hex
// digits of the memory bytes), not the empty GUID.
bool IsGuidText(const std::string& text) {
    TGUID g;
    if (TryStringToGUID(text, g)) return !g.IsEmpty();
    if (text.size() != 32) return false;
    // A failed conversion means "not a GUID" here, which makes the sync create a new one instead
    // of stopping.
    try {
        return !Hex32ToGUID(text).IsEmpty();
    } catch (const EQELException&) {
        return false;
    }
}

void CheckCodes(TSqlDatabase& db, TQELJob& job) {
    for (int i = 0; i < job.Count(); ++i) {
        auto& row = dynamic_cast<TK8CacheItem&>(*job.Items(i));
        const std::string code = row.FieldByColumnID(orgStdCode).AsString();
        if (code.empty()) throw EQELException("组织机构编码不能为空。");
        const int64_t id = row.FieldByColumnID(orgRwID).IsNull() ? 0 : row.FieldByColumnID(orgRwID).AsInt64();
        // The row's own ID is left out, so a modified unit may keep its code. A new row without an
        // ID compares as 0.
        if (db.QueryValue("select count(*) from Sys_OrgUnit where StdCode = ? and RwID <> ?", {Variant(code), Variant(id)})
                .AsInt64() > 0)
            throw EQELException(fmt::format("编码“{}”已经存在。", code));
        // The query can't see the job's other rows, which are not stored yet: two new rows with
        // code "0101" both pass it, and the second fails here.
        for (int j = 0; j < i; ++j)
            if (dynamic_cast<TK8CacheItem&>(*job.Items(j)).FieldByColumnID(orgStdCode).AsString() == code)
                throw EQELException(fmt::format("编码“{}”已经存在。", code));
    }
}

void StoreRows(TSqlDatabase& db, TQELJob& job, bool add) {
    const TQELDBTableLabel& label = TableLabelByID(tbl_OrgUnit);
    // All rows are checked before the first write, and before CheckCodes, whose reference casts
    // would throw std::bad_cast on a foreign item.
    for (int i = 0; i < job.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i));
        if (!row || row->TableLabel().TableID() != tbl_OrgUnit)
            throw EQELException(fmt::format("第 {} 行不是组织机构的行。", i + 1));
    }
    CheckCodes(db, job);
    for (int i = 0; i < job.Count(); ++i) {
        auto& row = dynamic_cast<TK8CacheItem&>(*job.Items(i));
        auto id = row.FieldByColumnID(orgRwID);
        const bool hasID = !id.IsNull() && id.AsInt64() != 0;
        if (add) {
            if (!hasID) id.SetAsInt64(label.NewRowID(db));
            else if (db.QueryValue("select count(*) from Sys_OrgUnit where RwID = ?", {Variant(id.AsInt64())}).AsInt64() > 0)
                throw EQELException(fmt::format("组织机构（行ID {}）已经存在。", id.AsInt64()));
        } else {
            if (!hasID || db.QueryValue("select count(*) from Sys_OrgUnit where RwID = ?", {Variant(id.AsInt64())})
                                  .AsInt64() == 0)
                throw EQELException(fmt::format("组织机构（行ID {}）不存在。", hasID ? id.AsInt64() : 0));
            db.Execute("delete from Sys_OrgUnit where RwID = ?", {Variant(id.AsInt64())});
        }
        label.InsertCacheItem(db, row);
    }
    // The whole table is synced because one code can move other units: adding "01" puts an
    // existing top unit "0101" below it.
    SyncOrgUnitTree(db);
    // The rows go back as stored (row IDs, GUIDs, paths, levels).
    for (int i = 0; i < job.Count(); ++i) {
        auto& row = dynamic_cast<TK8CacheItem&>(*job.Items(i));
        auto rs = db.Query("select * from Sys_OrgUnit where RwID = ?", {Variant(row.FieldByColumnID(orgRwID).AsInt64())});
        rs->First();
        label.BuildFieldsInfoCache(*rs).LoadCacheItem(*rs, row);
    }
}

void QueryUnits(TSqlDatabase& db, TBaseDataOrgUnitJob& job) {
    job.Clear();
    auto rs = db.Query("select T1.* from Sys_OrgUnit T1 where 1 = 1" + job.Data.Condition + " order by T1.StdCode");
    TableLabelByID(tbl_OrgUnit).LoadCacheItems(*rs, job);
}

}  // namespace

// Opens no transaction itself; ExecuteJob puts one around it. The first pass finds superiors and
// marks units with subordinates, the second computes and writes, since a level's sign needs those
// marks complete. Returns the number of rows updated, 0 when the tree already fits.
int SyncOrgUnitTree(TSqlDatabase& db) {
    std::vector<TUnit> units;
    auto rs = db.Query("select RwID, StdCode, OrgGuid, PrntCode, LEVEL, OrgParent from Sys_OrgUnit "
                       "order by length(StdCode), StdCode, RwID");
    for (rs->First(); !rs->Eof(); rs->Next()) {
        TUnit u;
        u.ID = rs->FieldByName("RwID").AsInt64();
        u.Code = rs->FieldByName("StdCode").AsString();
        u.Guid = rs->FieldByName("OrgGuid").AsString();
        u.PrntCode = rs->FieldByName("PrntCode").AsString();
        u.Level = rs->FieldByName("LEVEL").AsInt64();
        u.Parent = rs->FieldByName("OrgParent").AsString();
        units.push_back(std::move(u));
    }
    // Superiors: the longest proper code prefix (the units come shortest code first).
    std::map<std::string, int> byCode;
    for (int i = 0; i < int(units.size()); ++i) {
        TUnit& u = units[size_t(i)];
        // Tries ever shorter prefixes and stops at the first known one: for "0102" these are
        // "010", "01" and "0". A code of one character or none has no proper prefix and stays a
        // top unit.
        for (size_t n = u.Code.size(); n-- > 1 && u.Superior < 0;)
            if (auto it = byCode.find(u.Code.substr(0, n)); it != byCode.end()) u.Superior = it->second;
        if (u.Superior >= 0) units[size_t(u.Superior)].HasSubordinates = true;
        // With a repeated code emplace keeps the first unit, the one with the lowest RwID, and
        // later units attach to that one.
        byCode.emplace(u.Code, i);
    }
    int changed = 0;
    std::vector<std::string> paths(units.size());
    std::vector<int64_t> depths(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        TUnit& u = units[i];
        const bool guidMade = !IsGuidText(u.Guid);
        if (guidMade) {
            const TGUID made = CreateGUID();
            // In the connection's GUID form when there is a connection.
            const TK8UIContext* ctx = FindCurrentUIContext();
            u.Guid = ctx ? ctx->ChangeGuidToStr(made) : std::string();
            if (u.Guid.empty()) u.Guid = GUIDToString(made);
        }
        const std::string guid = u.Guid;
        const int s = u.Superior;
        // Superiors come before their subordinates: their path and depth are known.
        paths[i] = (s >= 0 ? paths[size_t(s)] : std::string("|")) + std::to_string(u.ID) + "|";
        // For unit 7 with code "01" and unit 9 with "0101", the paths are "|7|" and "|7|9|", the
        // depths 1 and 2, and the levels 1 and -2.
        depths[i] = s >= 0 ? depths[size_t(s)] + 1 : 1;
        const int64_t level = u.HasSubordinates ? depths[i] : -depths[i];
        // A top unit is its own parent. Otherwise this takes the superior's GUID from memory,
        // which includes one made earlier in this pass.
        const std::string parent = s >= 0 ? units[size_t(s)].Guid : guid;
        if (paths[i] == u.PrntCode && level == u.Level && parent == u.Parent && !guidMade) continue;
        db.Execute("update Sys_OrgUnit set PrntCode = ?, LEVEL = ?, OrgParent = ?, OrgGuid = ? where RwID = ?",
                   {Variant(paths[i]), Variant(level), Variant(parent), Variant(guid), Variant(u.ID)});
        ++changed;
    }
    return changed;
}

void TOrgUnitService::ExecuteJob(TQELJob& job, const TQELRequestInfo&) {
    TSqlDatabase& db = Database();
    if (auto* org = dynamic_cast<TBaseDataOrgUnitJob*>(&job)) {
        if (job.Method() == jm_OrgUnit_Query) {
            QueryUnits(db, *org);
            return;
        }
        if (job.Method() != jm_OrgUnit_Add && job.Method() != jm_OrgUnit_Modify)
            throw EQELException(fmt::format("组织机构服务没有方法 {}。", job.Method()));
        TSqlDatabase::Transaction tx(db);
        StoreRows(db, job, job.Method() == jm_OrgUnit_Add);
        tx.Commit();
    } else if (auto* sync = dynamic_cast<TK8UpdateSysOrgJob*>(&job)) {
        if (job.Method() != jm_UpdateSysOrg_Sync)
            throw EQELException(fmt::format("组织机构服务没有方法 {}。", job.Method()));
        TSqlDatabase::Transaction tx(db);
        sync->Data.Changed = SyncOrgUnitTree(db);
        tx.Commit();
    } else {
        throw EQELException(fmt::format("组织机构服务不处理作业 {}。", job.ClassName()));
    }
    // Reached only after a commit; a query has returned by then and leaves the base data as it is.
    if (auto* ctx = FindCurrentUIContext()) ctx->ResetBaseData(tbl_OrgUnit);
}

void TOrgUnitService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    throw EQELException(fmt::format("组织机构服务不处理调用 {}。", call.RecordType()));
}

K8_REGISTER_CLASSES(TBaseDataOrgUnitJob, TK8UpdateSysOrgJob);
K8_LOCAL_SERVICE(TOrgUnitService);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBaseDataOrgUnitJobData, TK8UpdateSysOrgJobData);

}  // namespace platform
