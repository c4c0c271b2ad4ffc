// The engine's task package and data-collection package (the data-package
// server's own kinds): cycle, units and values of a collection task.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/datapack/orglist.h"
#include "platform/datapack/package.h"
#include "platform/datapack/remoteinfo.h"

namespace platform {

struct TK8DpkCycleInfo {
    int32_t CycleType = 0;
    int32_t Month = 0;
    int32_t Week = 0;
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
};
K8_RECORD(TK8DpkCycleInfo, CycleType, Month, Week, Day, Hour, Minute);

struct TK8DpkOrgInfo {
    int32_t OrgID = 0;
    std::string OrgName;
    std::string OrgCode;
};
K8_RECORD(TK8DpkOrgInfo, OrgID, OrgName, OrgCode);

struct TK8DataPackageData {
    TK8DpkCycleInfo CycleInfo;  // when a cycle task runs
    int32_t Version = 0;        // the task's version number
    bool IsCycleTask = false;
    bool OrgUnitMode = false;
    bool IsSharedToOffspring = false;
    bool IsSelectAllOrg = false;
    TDateTime UsefulLife = 0;  // the task is valid until this date
    TK8DpkOrgInfo SourOrg;     // the reporting unit
    TK8DpkOrgInfo DestOrg;     // the receiving unit
};
K8_RECORD(TK8DataPackageData, CycleInfo, Version, IsCycleTask, OrgUnitMode, IsSharedToOffspring, IsSelectAllOrg,
          UsefulLife, SourOrg, DestOrg);

// The task package: the root of what is handled, reported or received
// together. Its items are the packages of the task.
class TK8DataPackage : public TQELRecordObj<TQELDataPackage, TK8DataPackageData> {
public:
    K8_CLASS(TK8DataPackage, 0x11610001);
    TOrgUnitList OrgList;  // the units the task concerns
    // The server the task's packages are fetched from, when one is chosen
    // for this run (not stored with the package).
    std::optional<TK8DataPackageRemoteInfoData> SourceServer;

    void DefineRecord(IQELFilter& filter) override;
};

// The data-collection package the engine keeps beside a values package
// created with custom values.
class TK8DCstDataPackage : public TK8ValuesDataPackage {
public:
    K8_CLASS(TK8DCstDataPackage, 0x11610002);
    using TK8ValuesDataPackage::TK8ValuesDataPackage;
};

}  // namespace platform
