// The scope-division job: report up, mark read, revoke, summarise, revoke
// the summary, reject, build summary data, refresh states, check reports,
// build the link table. Its organisation-state item is
// K8_job_FWHF::TOrgZTJobItem (the reconciliation one is
// K8_job_JZZF::TOrgZTJobItem).
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"
#include "platform/core/datetime.h"

namespace treasury_jobs {
namespace K8_job_FWHF {

struct TOrgZTItemData {
    int32_t OrgID = 0;
    std::string OrgName;
    std::string OrgCode;
    std::string SBZTCode;          // report state, a code of JC_FWHFSBZT
    platform::TDateTime CZSJ = 0;  // time of the last state change
    std::string BHYY;              // reject reason
    int32_t Reserved = 0;
};
K8_RECORD(TOrgZTItemData, OrgID, OrgName, OrgCode, SBZTCode, CZSJ, BHYY, Reserved);

class TOrgZTJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TOrgZTItemData> {
public:
    K8_CLASS(TOrgZTJobItem, 0x13200031);
};

// Filled from the scope-division condition the screen was opened with.
struct TFWHFJobData {
    int32_t ZJXZID = 0;       // fund nature
    int32_t OrgID = 0;        // unit acted on
    int32_t LoginOrgID = 0;   // login unit
    int32_t OrgLevel = 0;     // organisation level of the screen's unit
    int32_t ND = 0;           // budget year
    int32_t FWHFPCID = 0;     // batch
    std::string PCMC;         // batch name
    std::string PCDM;         // batch code
    int32_t FWHFTZCount = 0;  // adjustment number
    std::string BHYY;         // reject reason
    std::string ErrMsg;
    bool IsSucceed = false;
};
K8_RECORD(TFWHFJobData, ZJXZID, OrgID, LoginOrgID, OrgLevel, ND, FWHFPCID, PCMC, PCDM, FWHFTZCount, BHYY, ErrMsg,
          IsSucceed);

enum TJobMethodFWHF : uint8_t {
    jm_FWHF_SB,
    jm_FWHF_YY,
    jm_FWHF_CXSB,
    jm_FWHF_HZ,
    jm_FWHF_CXHZ,
    jm_FWHF_BH,
    jm_FWHF_BuildHZData,
    jm_FWHF_SXOrgZT,
    jm_FWHF_CheckFWHFSBOver,
    jm_FWHF_BuildFWHFLJB,
};

class TFWHFJob : public platform::TQELRecordObj<platform::TQELJob, TFWHFJobData> {
public:
    K8_JOB(TFWHFJob, 0x13200030, TJobMethodFWHF, TOrgZTJobItem);
    TOrgZTJobItem& GetItem(int index) const { return ItemAs<TOrgZTJobItem>(index); }
};

}  // namespace K8_job_FWHF

// The names that no other unit uses, also in the package's namespace.
using K8_job_FWHF::TFWHFJob;
using K8_job_FWHF::TFWHFJobData;
using K8_job_FWHF::TJobMethodFWHF;
using enum K8_job_FWHF::TJobMethodFWHF;

}  // namespace treasury_jobs
