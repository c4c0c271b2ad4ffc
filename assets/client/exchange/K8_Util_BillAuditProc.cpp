#include "K8_Util_BillAuditProc.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/datetime.h"
#include "platform/core/registry.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"
#include "platform/remote/request.h"

namespace assets_client {

K8_REGISTER_CLASSES(TK8DECUIJob);

using assets_jobs::TK8AuditDataPackage;

TAuditProc::TAuditProc(platform::TK8UIContext& ctx)
    : ctx_(ctx), org_(platform::TableLabelByID(platform::tbl_OrgUnit).CreateEmptyCacheItem()) {
    org_->Assign(ctx.GetOrgItem());
}

TAuditProc::~TAuditProc() = default;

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

void TAuditProc::SetDpk(platform::TQELDataPackage& root) {
    root.SetGUID(platform::CreateGUID());
    root.SetCaption("导出审批包");
    root.SetTimeStamp(platform::Now());
    root.ResteStage(1);
}

void TAuditProc::Handle(platform::TQELDataPackage& package, std::set<int32_t> stages) {
    if (!ctx_.HandleDataPackage(package, stages)) platform::RaiseMsgToUI(package.GetResultMsg());
}

bool TAuditProc::DoAuditExamine(int32_t billType, const std::vector<platform::TGUID>& guids) {
    TK8AuditDataPackage package;
    package.Data.BillType = billType;
    package.Data.BillGUIDs = guids;
    package.SetSourOrgCacheItem(org_.get());
    package.GetIsTakeOrgBack(false);
    package.Data.ProcMode = assets_jobs::tpuOnLineGetAuditResult;
    package.ResteStage(3);
    Handle(package, {8});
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
        return false;
    }
}

bool TAuditProc::CheckConnectSvc(const platform::TK8DataPackageRemoteInfo& server) {
    try {
        const std::string address = platform::ResolveHostIPv4(server.Data.Host);
        return platform::GetAccessibleInstInfos(address, server.Data.UserName, server.Data.Password,
                                                server.Data.Port) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TAuditProc::DoSubmit(int32_t billType, const std::vector<platform::TGUID>& guids, bool report) {
    platform::TQELCollection holder;
    auto& package = AddAuditPackage(holder, billType, guids, report, assets_jobs::tpuOnLineSubmit, true);
    package.ResteStage(1);
    Handle(package, {2});
    UpdateAuditInfo(report ? 2 : 1, assets_jobs::apmOnLine, guids);
    return true;
}

bool TAuditProc::DoSaveAuditDataToFile(int32_t billType, const std::vector<platform::TGUID>& guids,
                                       const std::string& fileName, bool report) {
    if (fileName.empty()) return false;
    platform::TK8RootDataPackage root;
    AddAuditPackage(root, billType, guids, report, assets_jobs::tpuProcAudit, true);
    SetDpk(root);
    Handle(root, {6});
    root.ResteStage(3);
    platform::TDpkFile file;
    file.FileName = fileName;
    file.SetContent(root);
    file.PackFile(false);
    UpdateAuditInfo(report ? 2 : 1, assets_jobs::apmOnLine, guids);
    return true;
}

bool TAuditProc::DoSaveAuditData(int32_t billType, const std::vector<platform::TGUID>& guids, bool report) {
    platform::TK8RootDataPackage root;
    AddAuditPackage(root, billType, guids, report, assets_jobs::tpuProcAudit, false);
    SetDpk(root);
    Handle(root, {2});
    UpdateAuditInfo(report ? 2 : 1, assets_jobs::apmOnLine, guids);
    return true;
}

void TAuditProc::UpdateAuditInfo(int32_t auditState, int32_t ctrlState, const std::vector<platform::TGUID>& guids) {
    std::string batch;
    for (const platform::TGUID& guid : guids)
        batch += "\r\n" + fmt::format("Update GD_BillAudit_H set AuditState={}, CtrlState = {} where BillGUID = {}",
                                      auditState, ctrlState, ctx_.GUIDToSqlStr(guid)) + ";";
    if (batch.empty()) return;
    ctx_.ExecuteSQL("BEGIN\r\n" + batch + "END;");
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8DECUIData);

}  // namespace assets_client
