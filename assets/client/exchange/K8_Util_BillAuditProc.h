// Moves the approval data of asset bills: the online result fetch, the
// online submission, the approval file ("*.AUD") and the offline store, and
// records the bills' new approval state in GD_BillAudit_H. Also asks
// whether the data-exchange service or a remote server can be reached.
//
//     TAuditProc proc(ctx);
//     if (proc.CheckConnectSvc()) proc.DoSubmit(billType, guids, false);
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/core/guid.h"
#include "platform/datapack/remoteinfo.h"
#include "platform/remote/job.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
}  // namespace platform

namespace assets_client {

// Methods of the data-exchange job.
enum TK8DECUIMethod : uint8_t { dum_0, dum_1, dum_2, dum_3, dum_CheckConnect = 4 };

struct TK8DECUIData {
    bool UseGivenServer = false;                  // test Server instead of the configured one
    platform::TK8DataPackageRemoteInfoData Server;
    bool Connected = false;                       // answer
};
K8_RECORD(TK8DECUIData, UseGivenServer, Server, Connected);

// The module service's data-exchange job.
class TK8DECUIJob : public platform::TQELRecordObj<platform::TQELJob, TK8DECUIData> {
public:
    K8_JOB(TK8DECUIJob, 0x12610041, TK8DECUIMethod);
};

class TAuditProc {
public:
    explicit TAuditProc(platform::TK8UIContext& ctx);
    ~TAuditProc();

    platform::TK8CacheItem& OrgUnit() const { return *org_; }

    // The approval result of the bills, fetched online.
    bool DoAuditExamine(int32_t billType, const std::vector<platform::TGUID>& guids);
    // Whether the module service reaches the data-exchange service.
    bool CheckConnectSvc();
    // Whether the remote server answers (any failure: false).
    bool CheckConnectSvc(const platform::TK8DataPackageRemoteInfo& server);
    // Submits the bills online; marks them submitted (filed with report).
    bool DoSubmit(int32_t billType, const std::vector<platform::TGUID>& guids, bool report);
    // Writes the bills' approval data to an approval file; false for no file name.
    bool DoSaveAuditDataToFile(int32_t billType, const std::vector<platform::TGUID>& guids,
                               const std::string& fileName, bool report);
    // Keeps the bills' approval data for the offline approval screen.
    bool DoSaveAuditData(int32_t billType, const std::vector<platform::TGUID>& guids, bool report);

    // The bills' approval state and control state, in one batch.
    void UpdateAuditInfo(int32_t auditState, int32_t ctrlState, const std::vector<platform::TGUID>& guids);

private:
    assets_jobs::TK8AuditDataPackage& AddAuditPackage(platform::TQELCollection& root, int32_t billType,
                                                     const std::vector<platform::TGUID>& guids, bool report,
                                                     assets_jobs::TAuditPackageProcMode mode, bool withDest);
    static void SetDpk(platform::TQELDataPackage& root);
    void Handle(platform::TQELDataPackage& package, std::set<int32_t> stages);

    platform::TK8UIContext& ctx_;
    std::unique_ptr<platform::TK8CacheItem> org_;
};

}  // namespace assets_client
