// Order printing: the typed-call record of the order printing screen, and
// the order print-data job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/remote/job.h"

namespace purchase_jobs {

enum TJobDDPrintQueryType : uint8_t { dpt_Query, dpt_Update, dpt_QueryCfg, dpt_UpdateCfg };

// Sent through the typed remote call (not as a job); its type names the call.
struct TDDQueryCondCond {
    std::string CurrUser;                        // 0: current user
    bool IncludePrinted = false;                 // 4: include orders already printed
    bool ApprovedOnly = false;                   // 5: approved orders only
    int32_t CheckLevel = 0;                      // 8
    int32_t GYSID = 0;                           // 12: supplier
    int32_t DeptID = 0;                          // 16
    int32_t StoreID = 0;                         // 20
    double StartDate = 0;                        // 24
    double EndDate = 0;                          // 32
    std::vector<int32_t> OrderRwIDs;             // 40: order row IDs
    int32_t CfgPrintApproved = 0;                // 44: configuration: print approved orders (0 or 1)
    int32_t CfgCheckLevel = 0;                   // 48: configuration check level
    TJobDDPrintQueryType QueryType = dpt_Query;  // 52
};
K8_RECORD(TDDQueryCondCond, CurrUser, IncludePrinted, ApprovedOnly, CheckLevel, GYSID, DeptID, StoreID, StartDate,
          EndDate, OrderRwIDs, CfgPrintApproved, CfgCheckLevel, QueryType);

// A record-set job without class identifier, method enumeration or record
// of its own; not registered. Its row IDs are not streamed.
class TCGDDPrintDataJob : public platform::TQELRecordSetJob {
public:
    K8_NOT_REGISTERED(TCGDDPrintDataJob, "no class identifier of its own");
    K8_CLASS(TCGDDPrintDataJob, 0);

    std::vector<int32_t> RwIDs;

    // Appends rwID; value is not kept.
    void AddNewRwID(int32_t rwID, double value);
    void ClearRwIDs() { RwIDs.clear(); }
};

}  // namespace purchase_jobs
