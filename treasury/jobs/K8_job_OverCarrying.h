// The carry-over job: build and rebuild the budget indicators, validate and
// confirm budget and adjustment batches and balances, and move the batch,
// the budget year, the adjustment count and the balance year on.
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

// Filled from the current budget batch and the login unit.
struct TOverCarryingJobData {
    int32_t OrgID = 0;        // login unit
    int32_t YSND = 0;         // budget year
    int32_t YSPCID = 0;       // budget batch
    std::string PCMC;         // batch name
    std::string PCDM;         // batch code
    int32_t SBPCID = 0;       // report batch
    bool IsPCQR = false;      // batch confirmed
    bool IsJYQR = false;      // balance confirmed
    int32_t JYND = 0;         // balance year
    int32_t ZJND = 0;         // fund year
    int32_t Int11 = 0;
    std::string Text12;
    std::string Text13;
    int32_t Int14 = 0;
    int32_t TZCount = 0;      // adjustment count
    bool IsTZQR = false;      // adjustment confirmed
    int32_t OrgLevel11 = 0;   // organisation level of fund nature "11"
    int32_t OrgLevel12 = 0;   // organisation level of fund nature "12"
    std::string ErrMsg;
    bool IsSucceed = false;
};
K8_RECORD(TOverCarryingJobData, OrgID, YSND, YSPCID, PCMC, PCDM, SBPCID, IsPCQR, IsJYQR, JYND, ZJND, Int11, Text12,
          Text13, Int14, TZCount, IsTZQR, OrgLevel11, OrgLevel12, ErrMsg, IsSucceed);

enum TJobMethodOverCarrying : uint8_t {
    jm_OverCarrying_BuildYE,
    jm_OverCarrying_CFValidate,
    jm_OverCarrying_CheckSBOver,
    jm_OverCarrying_PCQR,
    jm_OverCarrying_SetNextYSPC,
    jm_OverCarrying_SetNextYSND,
    jm_OverCarrying_ForceSetYSPC,
    jm_OverCarrying_ReBuildYE,
    jm_OverCarrying_TZValidate,
    jm_OverCarrying_TZQR,
    jm_OverCarrying_SetNextTzCount,
    jm_OverCarrying_JYQR,
    jm_OverCarrying_SetNextJYND,
    jm_OverCarrying_CXJZ,
};

class TOverCarryingJob : public platform::TQELRecordObj<platform::TQELJob, TOverCarryingJobData> {
public:
    K8_JOB(TOverCarryingJob, 0x1320002b, TJobMethodOverCarrying);
};

}  // namespace treasury_jobs
