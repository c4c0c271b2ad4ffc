/*
 * Moves bill approval data and approval parameters between units, either straight to a server or
 * through package files. Each operation builds a data package stamped with the context's own unit,
 * which is looked up once at construction, and runs chosen stages of it through the context:
 * sending and saving use stages 1 and 2, loading and fetching results use stage 3. The submitting
 * and saving operations for bills then write the new state into GD_BillAudit_H, after the stages
 * have succeeded. Loading refuses a package the platform says need not be handled, and may trim
 * its unit rows before stage 3.
 */
#include "K8_Util_BillAuditProc.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "K8_Util_ASSERT_NodeFilters.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/filter.h"
#include "platform/core/registry.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/basedatapackages.h"
#include "platform/datapack/dpkengine.h"
#include "platform/local/orgunitservice.h"
#include "platform/remote/request.h"

namespace assets_client {

K8_REGISTER_CLASSES(TK8DECUIJob);

using assets_jobs::TK8AuditDataPackage;

TK8IPAddr GetIPAddrOfHostStr(const std::string& host, int port) { return {platform::ResolveHostIPv4(host), port}; }

std::string IPAddrToStr(const TK8IPAddr& addr) { return addr.Address; }

// Hour, minute and second are appended without leading zeros, so 09:05:07 ends the name in "957".
std::string AuditFileDefaultName(const std::string& orgName, const std::string& suffix, platform::TDateTime now) {
    const auto t = platform::DecodeTime(now);
    return orgName + suffix + platform::DateToStr(now) + std::to_string(t.Hour) + std::to_string(t.Minute) +
           std::to_string(t.Second);
}

namespace {

std::unique_ptr<platform::TK8CacheItem> NewAuditOrgRow() {
    return platform::TableLabelByID(platform::tbl_OrgUnit).CreateEmptyCacheItem();
}

// The text of a row's field; "" when the row has no such column.
std::string AuditRowText(platform::TQELCacheItem& row, const char* name) {
    auto field = row.FindField(name);
    return field.Item() ? field.AsString() : std::string();
}

}  // namespace

namespace {
void CollectAuditPackages(platform::TQELDataPackage& package, std::vector<TK8AuditDataPackage*>& found) {
    // A match is still searched for nested packages, so an audit package inside another one is
    // found too.
    if (auto* audit = dynamic_cast<TK8AuditDataPackage*>(&package)) found.push_back(audit);
    for (int i = 0; i < package.Count(); ++i)
        if (auto* item = package.ItemPackage(i)) CollectAuditPackages(*item, found);
}
}  // namespace

// Answers true only when the tree holds at least one audit package and each one found is in
// tpuProcAudit mode. A single package in another mode, or none at all, sets the message and gives
// false.
bool KeepOfflineAuditPackages(platform::TQELDataPackage& package, platform::TDpkStageContext&) {
    std::vector<TK8AuditDataPackage*> found;
    CollectAuditPackages(package, found);
    bool offline = !found.empty();
    for (const auto* audit : found) offline = offline && audit->Data.ProcMode == assets_jobs::tpuProcAudit;
    if (!offline)
        package.SetResultMsg(fmt::format("数据包“{}”要提交到上级单位，但没有连接上级单位的服务。", package.GetCaption()));
    return offline;
}

// org_ starts as an empty unit row so that the lookup has a row to fill. The lookup's result is
// not checked: with unit ID 0 or no match, org_ stays that empty row and the packages carry it.
TAuditProc::TAuditProc(platform::TK8UIContext& ctx) : ctx_(ctx), org_(NewAuditOrgRow()) {
    LookUpOrgUnit(ctx, ctx.GetOrgRwID(), *org_);
}

TAuditProc::~TAuditProc() = default;

// The request reaches the organisation service of the context's process.
bool TAuditProc::LookUpOrgUnit(platform::TK8UIContext&, int32_t orgRwID, platform::TK8CacheItem& org) {
    // On false, here or when the query finds nothing, org is left as the caller passed it.
    // Otherwise the first row found fills it.
    if (orgRwID == 0) return false;
    auto request = platform::NewRequestFor(platform::PlatformOrgUnitServiceID, 0, 3);
    auto& job = request.Add<platform::TBaseDataOrgUnitJob>(platform::jm_OrgUnit_Query);
    job.Data.Condition = fmt::format(" and RwID = {}", orgRwID);
    request.Execute();
    if (job.Count() < 1) return false;
    org.Assign(*job.Items(0));
    return true;
}

bool TAuditProc::GetAuditRemoinfo(int32_t billType, platform::TK8DataPackageRemoteInfos& servers) {
    assets_jobs::TK8AuditRemoInfoFilter msg;
    msg.Kind = 1;
    assets_jobs::TNodeItem& node = msg.AddNode(billType);
    // The registered filters get the message here and may fill in the node added above, so its
    // Enabled flag and Servers are read only afterwards.
    platform::DoFilterObject(msg, 1, 1);
    // The application flag alone also counts as in use, so true does not promise any server in the
    // list. When the result is false, servers is left untouched.
    const bool inUse = node.Enabled || ctx_.GetAppFlag("AppMode_FilterOrg");
    if (inUse) servers.AssignSelfAndSub(node.Servers);
    return inUse;
}

bool TAuditProc::JugeOnLine(int32_t billType) {
    platform::TK8DataPackageRemoteInfos servers;
    // The order of the tests matters: GetItems(0) is reached only when the list has an entry. Just
    // the first server is tried.
    return GetAuditRemoinfo(billType, servers) && servers.Count() > 0 && CheckConnectSvc(servers.GetItems(0));
}

// The new package belongs to root, and the reference returned is good only as long as root keeps
// it. The unit in org_ becomes the source and, with withDest, the destination as well.
TK8AuditDataPackage& TAuditProc::AddAuditPackage(platform::TQELCollection& root, int32_t billType,
                                                 const std::vector<platform::TGUID>& guids, bool report,
                                                 assets_jobs::TAuditPackageProcMode mode, bool withDest) {
    auto& package = root.Add<TK8AuditDataPackage>();
    package.Data.BillType = billType;
    package.Data.BillGUIDs = guids;
    package.Data.IsFiling = report;
    package.Data.ProcMode = mode;
    package.SetSourOrgCacheItem(org_.get());
    if (withDest) package.SetDestOrgCacheItem(org_.get());
    return package;
}

// Gives the root a fresh GUID and time stamp on each call, so two exports of the same bills are
// different packages. Its callers run it after the audit packages have been added.
void TAuditProc::SetDpk(platform::TK8DataPackage& root) {
    root.SetGUID(platform::CreateGUID());
    root.SetCaption("导出审批包");
    root.Data.Version = 1;
    root.SetTimeStamp(platform::Now());
    root.ResteStage(1);
}

// Turns a failed stage into a raised message. Callers make no check of their own, so this is what
// keeps them from going on to save a file or update the audit state.
void TAuditProc::Handle(platform::TQELDataPackage& package, const std::set<int32_t>& stages) {
    if (!ctx_.HandleDataPackage(package, stages)) platform::RaiseMsgToUI(package.GetResultMsg());
}

bool TAuditProc::DoAuditExamine(int32_t billType, const std::vector<platform::TGUID>& guids) {
    TK8AuditDataPackage package;
    // Every fetch is a package of its own for the package log.
    package.SetGUID(platform::CreateGUID());
    package.Data.BillType = billType;
    package.Data.BillGUIDs = guids;
    package.SetSourOrgCacheItem(org_.get());
    package.GetIsTakeOrgBack(false);
    package.Data.ProcMode = assets_jobs::tpuOnLineGetAuditResult;
    package.ResteStage(3);
    // Only stage 3 runs, and GD_BillAudit_H is not updated from here, unlike in the submitting and
    // saving methods.
    Handle(package, {3});
    return true;
}

bool TAuditProc::CheckConnectSvc() {
    try {
        platform::IQELRequest request(assets_jobs::AssetServiceID);
        auto& job = request.Add<TK8DECUIJob>(dum_CheckConnect);
        job.Data.UseGivenServer = false;
        request.Execute();
        return job.Data.Connected;
    } catch (const std::exception&) {
        // Any standard exception, from the request or from the service, counts as not connected,
        // so callers get a plain yes or no.
        return false;
    }
}

bool TAuditProc::CheckConnectSvc(const platform::TK8DataPackageRemoteInfo& server) {
    try {
        // The port passed here is 0 because IPAddrToStr returns only the address part; the real
        // port goes to GetAccessibleInstInfos separately.
        const std::string address = IPAddrToStr(GetIPAddrOfHostStr(server.Data.Host, 0));
        return platform::GetAccessibleInstInfos(address, server.Data.UserName, server.Data.Password,
                                                server.Data.Port) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TAuditProc::DoSubmit(int32_t billType, const std::vector<platform::TGUID>& guids, bool report) {
    // The holder owns the package and lives until the method returns, which keeps the reference
    // valid through Handle.
    platform::TQELCollection holder;
    auto& package = AddAuditPackage(holder, billType, guids, report, assets_jobs::tpuOnLineSubmit, true);
    package.ResteStage(1);
    Handle(package, {1});
    // State 2 marks a reported submission and 1 an ordinary one; the two saving methods use the
    // same values.
    UpdateAuditInfo(report ? 2 : 1, assets_jobs::apmOnLine, guids);
    return true;
}

bool TAuditProc::DoSaveAuditDataToFile(int32_t billType, const std::vector<platform::TGUID>& guids,
                                       const std::string& fileName, bool report) {
    // Without a file name nothing is built, no stage runs and no state changes.
    if (fileName.empty()) return false;
    platform::TK8RootDataPackage root;
    BuildDataPack(billType, guids, assets_jobs::tpuProcAudit, report, root);
    Handle(root, {1, 2});
    // Stages 1 and 2 are done on this side, so the package is set to stage 3 before it is written:
    // that is the stage the loading side runs.
    root.ResteStage(3);
    SaveDpkToFile(root, fileName);
    // Comes after the file is written, so an exception while saving leaves the audit state as it
    // was.
    UpdateAuditInfo(report ? 2 : 1, assets_jobs::apmOnLine, guids);
    return true;
}

bool TAuditProc::DoSaveAuditData(int32_t billType, const std::vector<platform::TGUID>& guids, bool report) {
    platform::TK8RootDataPackage root;
    AddAuditPackage(root, billType, guids, report, assets_jobs::tpuProcAudit, false);
    SetDpk(root);
    Handle(root, {1});
    UpdateAuditInfo(report ? 2 : 1, assets_jobs::apmOnLine, guids);
    return true;
}

// Joins one Update per bill into a single BEGIN ... END; block, so two GUIDs give two statements
// sent in one call. An empty list gives "", which UpdateAuditInfo takes as nothing to run.
std::string TAuditProc::UpdateAuditInfoSql(int32_t auditState, int32_t ctrlState,
                                           const std::vector<platform::TGUID>& guids) const {
    std::string batch;
    for (const platform::TGUID& guid : guids)
        batch += "\r\n" + fmt::format("Update GD_BillAudit_H set AuditState={}, CtrlState = {} where BillGUID = {}",
                                      auditState, ctrlState, ctx_.GUIDToSqlStr(guid)) + ";";
    return batch.empty() ? batch : "BEGIN\r\n" + batch + "END;";
}

void TAuditProc::UpdateAuditInfo(int32_t auditState, int32_t ctrlState, const std::vector<platform::TGUID>& guids) {
    const std::string batch = UpdateAuditInfoSql(auditState, ctrlState, guids);
    if (!batch.empty()) ctx_.ExecuteSQL(batch);
}

// With a positive billType all GUIDs go into one package of that type. Otherwise the types are
// read from GD_BillAudit_H and one package is made for each BillTag.
void TAuditProc::BuildDataPack(int32_t billType, const std::vector<platform::TGUID>& guids,
                               assets_jobs::TAuditPackageProcMode mode, bool report, platform::TK8DataPackage& root) {
    if (billType > 0) {
        AddAuditPackage(root, billType, guids, report, mode, true);
        SetDpk(root);
        return;
    }
    if (guids.empty()) return;
    std::string conditions;
    for (const platform::TGUID& guid : guids) conditions += " or BillGUID = " + ctx_.GUIDToSqlStr(guid);
    // Cuts the leading " or" (three characters) so that the first condition can follow "where".
    conditions.erase(0, 3);
    auto rs = ctx_.OpenRecordSet("select distinct BillTag, BillGuid from GD_BillAudit_H where " + conditions +
                                 " order by billtag");
    int32_t previous = 0;
    std::map<int32_t, TK8AuditDataPackage*> packages;
    for (; !rs->Eof(); rs->Next()) {
        const int32_t tag = rs->Fields(0).AsInteger();
        // Sorting by billtag puts equal tags together, so a change of tag opens a new package.
        // Rows (5,a), (5,b), (8,c) give package 5 with a and b, and package 8 with c. As previous
        // starts at 0, rows with tag 0 open no package, and the lookup below skips them.
        if (tag != previous) packages[tag] = &AddAuditPackage(root, tag, {}, report, mode, true);
        previous = tag;
        if (auto it = packages.find(tag); it != packages.end())
            it->second->Data.BillGUIDs.push_back(rs->Fields(1).AsGUID());
    }
    SetDpk(root);
}

// ---- approval files -------------------------------------------------------------------

void TAuditProc::SaveDpkToFile(const platform::TQELDataPackage& package, const std::string& fileName) {
    platform::TDpkFile file;
    file.FileName = fileName;
    file.SetContent(package);
    file.PackFile(false);
}

void TAuditProc::LoadDpkFromFile(platform::TQELDataPackage& package, const std::string& fileName) {
    platform::TDpkFile file;
    file.FileName = fileName;
    // Unpacking has to come before LoadContent, mirroring SaveDpkToFile, which sets the content
    // before packing.
    file.UnpackFile();
    file.LoadContent(package);
}

bool TAuditProc::NeedHandle(const platform::TQELDataPackage& package) {
    return platform::DataPackNeedHandle(ctx_, package);
}

void TAuditProc::DoLoadAuditDataFromFile(const std::string& fileName) {
    platform::TK8RootDataPackage root;
    LoadDpkFromFile(root, fileName);
    // The check comes before any change to the package, so a file already imported stops here with
    // the message.
    if (!NeedHandle(root)) platform::RaiseMsgToUI("不允许导入重复数据！");
    root.ResteStage(3);
    for (int i = 0; i < root.Count(); ++i) {
        auto* audit = dynamic_cast<TK8AuditDataPackage*>(root.ItemPackage(i));
        if (!audit) continue;
        audit->Data.ProcMode = assets_jobs::tpuProcAudit;
        // The unit rows are expected as the first sub-package of the audit package. If something
        // else is there, the audit package is kept unfiltered.
        auto* orgs = audit->Count() > 0 ? dynamic_cast<platform::TOrgUnitDataPackage*>(audit->ItemPackage(0)) : nullptr;
        if (!orgs || !IsUpToDown(*orgs)) continue;
        FilterOrgDpkCacheitem(*audit, *orgs);
        // After filtering, the first unit kept becomes the root's source; if none is left, the own
        // unit does. With several filtered packages the last one decides.
        if (orgs->OrgRows.Count() > 0)
            root.AssignSourOrgCacheItem(&orgs->OrgRows.ItemAs<platform::TQELCacheItem>(0));
        else
            root.AssignSourOrgCacheItem(org_.get());
    }
    root.ResteStage(3);
    Handle(root, {3});
}

// Adds one condition and one count for the row and for each unit nested below it, so count matches
// the number of GUIDs in the condition.
void TAuditProc::GetOrgGuidsAndNum(const platform::TK8CacheItem& row, std::string& condition, int& count) {
    for (int i = 0; i < row.Count(); ++i)
        if (auto* sub = dynamic_cast<const platform::TK8CacheItem*>(row.Items(i)))
            GetOrgGuidsAndNum(*sub, condition, count);
    condition += " or OrgGuid = " + ctx_.GUIDToSqlStr(platform::OrgInfoOfRow(row).OrgGUID);
    ++count;
}

bool TAuditProc::IsUpToDown(const platform::TOrgUnitDataPackage& orgs) {
    std::string conditions;
    int count = 0;
    for (int i = 0; i < orgs.OrgRows.Count(); ++i)
        if (auto* row = dynamic_cast<const platform::TK8CacheItem*>(orgs.OrgRows.Items(i)))
            GetOrgGuidsAndNum(*row, conditions, count);
    if (count == 0) return false;
    conditions.erase(0, 3);
    const int64_t local = ctx_.OpenValue(" select count(*) from sys_orgunit where " + conditions).AsInt64();
    // True when the local database knows some of the package's units but not all. With 5 units in
    // the package, 2 known locally gives true, while 0 or 5 gives false.
    return local != 0 && local != count;
}

namespace {

// Depth first, the sub-units from the last to the first before the unit:
// a unit the approval data refers to moves into kept (what is left under
// it was dropped), every other one stays behind to be dropped.
void KeepAuditOrgUnits(platform::TQELCacheItem& unit, const std::set<std::string>& ids,
                       std::vector<std::unique_ptr<platform::TQELBase>>& kept, std::unique_ptr<platform::TQELBase> own) {
    // Going backwards keeps the lower indexes valid while Extract removes items. Each extracted
    // sub-unit is owned by its own call: it either moves into kept or is destroyed when that call
    // returns.
    for (int i = unit.Count() - 1; i >= 0; --i)
        if (auto* sub = dynamic_cast<platform::TQELCacheItem*>(unit.Items(i)))
            KeepAuditOrgUnits(*sub, ids, kept, unit.Extract(i));
    if (!ids.count(AuditRowText(unit, "RwID"))) return;
    // Sub-units that are needed have already moved to kept, so clearing drops only the rest.
    unit.Clear();
    kept.push_back(std::move(own));
}

}  // namespace

// Reduces the package's units to those named in the OrgID column of the audit rows. The kept ones
// go back as a flat list with sub-units before their parent: if A holds B and both are needed, the
// result is B, A.
void TAuditProc::FilterOrgDpkCacheitem(const TK8AuditDataPackage& audit, platform::TOrgUnitDataPackage& orgs) {
    std::set<std::string> ids;
    for (const auto* item : audit.AuditItems())
        for (int i = 0; i < item->AuditRows.Count(); ++i)
            if (auto* row = dynamic_cast<platform::TQELCacheItem*>(item->AuditRows.Items(i)))
                ids.insert(AuditRowText(*row, "OrgID"));
    std::vector<std::unique_ptr<platform::TQELBase>> kept;
    while (orgs.OrgRows.Count() > 0) {
        std::unique_ptr<platform::TQELBase> top = orgs.OrgRows.Extract(0);
        if (auto* unit = dynamic_cast<platform::TQELCacheItem*>(top.get())) {
            // The reference is taken before top is moved from, and it stays valid because the move
            // passes on ownership without relocating the object.
            platform::TQELCacheItem& ref = *unit;
            KeepAuditOrgUnits(ref, ids, kept, std::move(top));
        }
    }
    for (auto& unit : kept) orgs.OrgRows.Add(std::move(unit));
}

// ---- approval parameters ----------------------------------------------------------------

bool TAuditProc::DoSaveAuditParamToFile(const std::string& fileName, std::string& message) {
    platform::TK8RootDataPackage root;
    root.SetGUID(platform::CreateGUID());
    root.SetCaption(AuditRowText(*org_, "StdName") + AuditParamNameSuffix);
    root.Data.Version = 1;
    root.SetTimeStamp(platform::Now());
    root.Add<assets_jobs::TK8AuditParamPacking>();
    root.AssignSourOrgCacheItem(org_.get());
    root.ResteStage(2);
    // Failure is handed back through message instead of being raised as in Handle, and no file is
    // written then.
    if (!ctx_.HandleDataPackage(root, {2})) {
        message = root.GetResultMsg();
        return false;
    }
    SaveDpkToFile(root, fileName);
    return true;
}

// Handles the files one by one and collects a line for each, so a duplicate or a failed import
// does not stop the files after it. No files give "".
std::string TAuditProc::DoLoadAuditParamFromFiles(const std::vector<std::string>& files) {
    std::string report;
    platform::TK8RootDataPackage root;
    for (const std::string& file : files) {
        // The same root serves all files, so the content of the previous one has to go before the
        // next is loaded.
        root.Clear();
        LoadDpkFromFile(root, file);
        if (!NeedHandle(root)) {
            report += "\r\n文件【" + file + "】已经导入，不能够重复导入！";
            continue;
        }
        if (ctx_.HandleDataPackage(root, {3}))
            report += "\r\n文件【" + file + "】导入成功！";
        else
            report += "\r\n文件【" + file + "】导入失败！\r\n" + root.GetResultMsg();
    }
    return report;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8DECUIData);

}  // namespace assets_client
