// Acceptance jobs: orders to accept, acceptance records, confirmation,
// closing orders, acceptance without order, time prices; and the update of
// plan lines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/currency.h"
#include "platform/remote/job.h"

namespace purchase_jobs {

enum TJobMethodSHInput : uint8_t {
    jm_shi_LoadOrderData,
    jm_shi_SaveNewSHRec,
    jm_shi_ConfirmCheck,
    jm_shi_RestoreYF,
    jm_shi_CloseOrder,
    jm_shi_NoOrderAccept,
    jm_shi_LoadTimePrice,
    jm_shi_SaveCheck,
    jm_shi_DelCurrent,
};

struct TSHInputData {
    std::string Reserved0;     // 0: not set
    double StartDate = 0;      // 4: start date (method 0) or price date (method 6)
    double EndDate = 0;        // 12
    int32_t GYSID = 0;         // 20: supplier (in 0; out 6) or head row ID (in 8)
    std::string GYSCode;       // 24: out 6
    std::string GYSName;       // 28: out 6
    int32_t WPID = 0;          // 32: goods (in 6), row ID (in 8), or -1 (in 0)
    platform::Currency Price;  // 36: out 6
    bool CloseList = false;    // 44: true for the list of orders to close (method 0)
    std::string CurrUser;      // 45: current user (method 4)
};
K8_RECORD(TSHInputData, Reserved0, StartDate, EndDate, GYSID, GYSCode, GYSName, WPID, Price, CloseList, CurrUser);

class TSHInputJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TSHInputData> {
public:
    K8_JOB(TSHInputJob, 0x12000009, TJobMethodSHInput);
};

enum TUpdateCGJHDJobMethod : uint8_t { jm_Update_UpdateCGJHD };

// Carries the plan lines to update as its items; no record.
class TUpdateCGJHDJob : public platform::TQELRecordSetJob {
public:
    K8_JOB(TUpdateCGJHDJob, 0x12000013, TUpdateCGJHDJobMethod);
};

}  // namespace purchase_jobs
