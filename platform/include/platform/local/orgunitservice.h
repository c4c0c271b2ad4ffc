// The organisation-unit jobs of the platform and the built-in service
// (0x11A10010) that answers them on Sys_OrgUnit in the embedded database.
//
//     auto request = platform::NewRequestFor(platform::PlatformOrgUnitServiceID, 6);
//     auto& find = request.Add<platform::TBaseDataOrgUnitJob>(platform::jm_OrgUnit_Query);
//     find.Data.Condition = " and T1.RwID = 3";          // appended to the unit query (alias T1)
//     request.Execute();                                  // the units found are the job's rows
//
//     auto& add = request.Add<platform::TBaseDataOrgUnitJob>(platform::jm_OrgUnit_Add);
//     add.Add(unitRow.Clone());                           // rows of Sys_OrgUnit, as items
//     request.Execute();                                  // each row comes back as stored
//
// The units form a tree by code: a unit's superior is the unit whose code is
// the longest proper prefix of its own. Adding or modifying units, and the
// synchronisation job TK8UpdateSysOrgJob, keep the derived columns in step
// with the codes: the ancestor path PrntCode ("|1|5|9|", own row ID last),
// the depth LEVEL (from 1; negative for a unit without subordinates), the
// superior's GUID OrgParent (a top unit: its own) and a GUID for every unit.
//
// Add: a row without a row ID gets a new one. Modify: the row replaces the
// stored unit of its row ID. A job fails, writing nothing, for an empty
// code ("组织机构编码不能为空。"), a code another unit holds ("编码“X”已经存在。")
// or, when modifying, a unit that is not stored. Each job runs in one
// transaction; afterwards the base data of the table is read again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/local/localservice.h"
#include "platform/remote/job.h"

namespace platform {

inline constexpr uint32_t PlatformOrgUnitServiceID = 0x11A10010;

enum TJobMethodOrgUnit : int32_t {
    jm_OrgUnit_Query = 0,   // the units matching Condition
    jm_OrgUnit_Add = 1,     // stores the rows as new units
    jm_OrgUnit_Modify = 2,  // replaces the stored units by the rows
};

struct TBaseDataOrgUnitJobData {
    std::string Condition;  // " and ..." over the unit table, alias T1 (query)
};
K8_RECORD(TBaseDataOrgUnitJobData, Condition);

// Rows of Sys_OrgUnit are its items, in and out.
class TBaseDataOrgUnitJob : public TQELRecordObj<TQELJob, TBaseDataOrgUnitJobData> {
public:
    K8_JOB(TBaseDataOrgUnitJob, 0x11A10011, TJobMethodOrgUnit);
};

enum TJobMethodUpdateSysOrg : int32_t {
    jm_UpdateSysOrg_Sync = 0,  // brings the derived columns of every unit in step with the codes
};

struct TK8UpdateSysOrgJobData {
    int32_t Param = 0;       // 0: every unit
    int32_t Changed = 0;     // answer: the units whose stored columns changed
};
K8_RECORD(TK8UpdateSysOrgJobData, Param, Changed);

class TK8UpdateSysOrgJob : public TQELRecordObj<TQELJob, TK8UpdateSysOrgJobData> {
public:
    K8_JOB(TK8UpdateSysOrgJob, 0x11A10012, TJobMethodUpdateSysOrg);
};

class TOrgUnitService : public TLocalService {
public:
    static constexpr uint32_t ServiceID = PlatformOrgUnitServiceID;
    using TLocalService::TLocalService;
    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;
};

// Brings PrntCode, LEVEL, OrgParent and OrgGuid of every unit in step with
// the codes (the synchronisation job's work, in the caller's transaction);
// answers the number of units changed.
int SyncOrgUnitTree(TSqlDatabase& db);

}  // namespace platform
