// Jobs of the splittable bills: issue a bill down to subordinate units,
// refresh the issue status, issue all, force-delete issued bills
// (TSplitableJob, not registered); delete a budget split bill or
// force-delete the entry bill behind it (TYSCFJob).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

struct TSplitableJobData {
    int32_t OrgID = 0;        // the login unit, or the unit of the row revoked
    int32_t OrgLevel = 0;     // level of the sending unit; answer: non-zero when some rows are issued
    int32_t CodeLen = 0;      // digits of one level's segment of the split item code
    std::string MasterTable;
    std::string DetailTable;
    std::string Condition;    // extra SQL condition
    std::string AliasMark;    // alias placeholder "****"
    std::string DetailItems;  // row ids of the detail rows, parenthesised
    std::string CFItemCode;   // split item code of the bill or row
    std::string ChildOrgList; // row ids of the direct subordinate units, parenthesised
    std::string CFItemCodes;  // quoted split item codes of an issue-all, parenthesised
    std::string BasedOnColumn;
    std::vector<std::string> UnDownKnownCodes;
    std::vector<std::string> UnDealCodes;
    std::vector<std::string> AllDownKnownCodes;
    std::vector<std::string> ParentDownKnownCodes;
    bool IsSucceed = false;   // answer: all rows of the bill are issued by the sender
};
K8_RECORD(TSplitableJobData, OrgID, OrgLevel, CodeLen, MasterTable, DetailTable, Condition, AliasMark, DetailItems,
          CFItemCode, ChildOrgList, CFItemCodes, BasedOnColumn, UnDownKnownCodes, UnDealCodes, AllDownKnownCodes,
          ParentDownKnownCodes, IsSucceed);

enum TJobMethodSplitable : uint8_t {
    jm_Splitable_DownKnown,
    jm_Splitable_RefreshDownKnown,
    jm_Splitable_RudeForceDelete,
    jm_Splitable_ThinForceDelete,
    jm_Splitable_AllDownKnown,
    jm_Splitable_RefreshAllDownKnown,
};

class TSplitableJob : public platform::TQELRecordObj<platform::TQELJob, TSplitableJobData> {
public:
    K8_NOT_REGISTERED(TSplitableJob, "the split jobs' common base, never sent by class identifier");
    K8_JOB(TSplitableJob, 0x13200019, TJobMethodSplitable);
};

struct TYSCFJobData {
    int32_t CodeLen = 0;      // 3: a split bill is deleted, 4: an entry bill is force-deleted
    int32_t MasterRwID = 0;   // row id of the bill to delete
    std::string MasterTable;
    std::string DetailTable;
    std::string Condition;
    std::string DetailItems;
    std::string CFItemCode;
    bool Flag = false;
};
K8_RECORD(TYSCFJobData, CodeLen, MasterRwID, MasterTable, DetailTable, Condition, DetailItems, CFItemCode, Flag);

enum TJobMethodYSCF : uint8_t {
    jm_YSCF_DeleteBill,
    jm_YSCF_LR_RudeForceDelete,
};

class TYSCFJob : public platform::TQELRecordObj<platform::TQELJob, TYSCFJobData> {
public:
    K8_JOB(TYSCFJob, 0x1320002a, TJobMethodYSCF);
};

}  // namespace treasury_jobs
