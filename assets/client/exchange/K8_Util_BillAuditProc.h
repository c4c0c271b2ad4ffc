// Moves the approval data of asset bills: the online result fetch, the
// online submission, the approval file ("*.AUD") and the offline store, and
// records the bills' new approval state in GD_BillAudit_H. Reads approval
// files back (once per database), trims the organisation units a package
// from an upper unit brings, writes and reads the approval parameter files
// ("*.AUP"). Also asks whether the data-exchange service or a remote server
// can be reached.
//
//     TAuditProc proc(ctx);
//     if (proc.CheckConnectSvc()) proc.DoSubmit(billType, guids, false);
//     proc.DoSaveAuditDataToFile(0, guids, "本单位的审批文件.AUD", false);   // grouped by bill type
//     proc.DoLoadAuditDataFromFile("上级的审批文件.AUD");                     // raises on refusal
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/core/datetime.h"
#include "platform/core/guid.h"
#include "platform/datapack/remoteinfo.h"
#include "platform/remote/job.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TOrgUnitDataPackage;
class TQELDataPackage;
struct TDpkStageContext;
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

// ---- addresses of remote servers ---------------------------------------------------------

// A host's IPv4 address and a port.
struct TK8IPAddr {
    std::string Address;
    int Port = 0;
};
// The address of a host name or address text (the connection layer's
// resolver); raises EQELException naming the host when it cannot be resolved.
TK8IPAddr GetIPAddrOfHostStr(const std::string& host, int port);
// The address as dotted text.
std::string IPAddrToStr(const TK8IPAddr& addr);

// ---- approval files ---------------------------------------------------------------------

inline constexpr const char* AuditDataFileFilter = "砚舟审批数据文件(*.AUD)|*.AUD";
inline constexpr const char* AuditDataFileExt = "*.AUD|*.AUD";
inline constexpr const char* AuditParamFileFilter = "砚舟审批参数文件(*.AUP)|*.AUP";
inline constexpr const char* AuditParamFileExt = "*.AUP|*.AUP";
inline constexpr const char* AuditDataNameSuffix = "的审批文件";
inline constexpr const char* AuditParamNameSuffix = "审批参数";

// The default name of an exported approval file: the unit's name, the
// suffix, the date as short date text and hour, minute and second as plain
// numbers (no separators, no leading zeros).
std::string AuditFileDefaultName(const std::string& orgName, const std::string& suffix, platform::TDateTime now);

// The submission stage (1) of approval packages as the client answers it:
// a tree of offline approval packages (proc mode tpuProcAudit) stays on the
// client and is taken; anything that is to reach the upper unit is refused,
// naming why, since no route to the upper unit's server is installed.
bool KeepOfflineAuditPackages(platform::TQELDataPackage& package, platform::TDpkStageContext& context);

class TAuditProc {
public:
    explicit TAuditProc(platform::TK8UIContext& ctx);
    ~TAuditProc();

    // The login unit's row, as the organisation service gives it.
    platform::TK8CacheItem& OrgUnit() const { return *org_; }

    // Fills org with the unit of the row identifier through the organisation
    // service; false (org untouched) for 0 or a unit the service does not know.
    static bool LookUpOrgUnit(platform::TK8UIContext& ctx, int32_t orgRwID, platform::TK8CacheItem& org);
    // Whether approval is in use for the bill type (always with
    // AppMode_FilterOrg); when it is, servers becomes the node's remote servers.
    bool GetAuditRemoinfo(int32_t billType, platform::TK8DataPackageRemoteInfos& servers);
    // Approval in use and the first remote server reachable.
    bool JugeOnLine(int32_t billType);

    // The approval result of the bills, fetched online.
    bool DoAuditExamine(int32_t billType, const std::vector<platform::TGUID>& guids);
    // Whether the module service reaches the data-exchange service.
    bool CheckConnectSvc();
    // Whether the remote server answers (any failure: false).
    bool CheckConnectSvc(const platform::TK8DataPackageRemoteInfo& server);
    // Submits the bills online; marks them submitted (filed with report).
    bool DoSubmit(int32_t billType, const std::vector<platform::TGUID>& guids, bool report);
    // Writes the bills' approval data to an approval file; false for no file
    // name. A bill type of 0 groups the bills by their own bill type.
    bool DoSaveAuditDataToFile(int32_t billType, const std::vector<platform::TGUID>& guids,
                               const std::string& fileName, bool report);
    // Keeps the bills' approval data for the offline approval screen.
    bool DoSaveAuditData(int32_t billType, const std::vector<platform::TGUID>& guids, bool report);

    // The bills' approval state and control state, in one batch.
    void UpdateAuditInfo(int32_t auditState, int32_t ctrlState, const std::vector<platform::TGUID>& guids);
    // That batch ("BEGIN" CR LF, a statement a bill, "END;"); "" for no bills.
    std::string UpdateAuditInfoSql(int32_t auditState, int32_t ctrlState, const std::vector<platform::TGUID>& guids) const;
    // The approval packages of the bills under root: one of the bill type,
    // or (bill type 0 or less) one per bill type the bills have in
    // GD_BillAudit_H; then SetDpk (not for no bill type and no bills).
    void BuildDataPack(int32_t billType, const std::vector<platform::TGUID>& guids,
                       assets_jobs::TAuditPackageProcMode mode, bool report, platform::TK8DataPackage& root);
    // A new identity, the caption "导出审批包", version 1, now; stage 1.
    static void SetDpk(platform::TK8DataPackage& root);

    // ---- approval files
    // Writes the package as an approval file (replacing one there).
    static void SaveDpkToFile(const platform::TQELDataPackage& package, const std::string& fileName);
    // Reads an approval file into the package; raises naming the file when
    // it is no package file or is cut short.
    static void LoadDpkFromFile(platform::TQELDataPackage& package, const std::string& fileName);
    // Whether the package has not been imported into this database yet.
    bool NeedHandle(const platform::TQELDataPackage& package);
    // Imports one approval data file; raises "不允许导入重复数据！" for a file
    // imported before, or the reason the file or its handling failed.
    void DoLoadAuditDataFromFile(const std::string& fileName);
    // Whether some, but not all, of the package's units are local units
    // (the package comes down from an upper unit).
    bool IsUpToDown(const platform::TOrgUnitDataPackage& orgs);
    // Keeps, as a flat list, only the units the approval package's head rows refer to.
    void FilterOrgDpkCacheitem(const assets_jobs::TK8AuditDataPackage& audit, platform::TOrgUnitDataPackage& orgs);
    // Appends " or G_ID = <GUID>" for the row's sub-units, then the row, counting them.
    void GetOrgGuidsAndNum(const platform::TK8CacheItem& row, std::string& condition, int& count);

    // ---- approval parameters
    // Has the platform fill an approval-parameter package and writes it to
    // the file; false with the package's message when the handling fails
    // (no file then).
    bool DoSaveAuditParamToFile(const std::string& fileName, std::string& message);
    // Imports the parameter files in order; answers the report, one line
    // (CR LF first) per file: imported, imported before, or failed with the
    // package's message.
    std::string DoLoadAuditParamFromFiles(const std::vector<std::string>& files);

private:
    assets_jobs::TK8AuditDataPackage& AddAuditPackage(platform::TQELCollection& root, int32_t billType,
                                                     const std::vector<platform::TGUID>& guids, bool report,
                                                     assets_jobs::TAuditPackageProcMode mode, bool withDest);
    void Handle(platform::TQELDataPackage& package, const std::set<int32_t>& stages);

    platform::TK8UIContext& ctx_;
    std::unique_ptr<platform::TK8CacheItem> org_;
};

}  // namespace assets_client
