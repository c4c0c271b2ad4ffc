// The balance report-table query of the departmental budget: the balance
// report and its approval table. Its mark, record and method enumeration
// are K8_job_YSJY::TSBBMark, TYSSBBDataRec and TJobMethod_YSSBB (the budget
// report has its own in K8_job_YSLR).
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"

namespace treasury_jobs {
namespace K8_job_YSJY {

enum TSBBMark : uint8_t {
    sbbm_CZBKJYB = 0,  // balance report table
    SBPF_CZBKJYB = 1,  // balance approval table
};

struct TYSSBBDataRec {
    std::string SQLText;   // answer: the SQL that selects the table's rows
    TSBBMark Mark = sbbm_CZBKJYB;
    std::string Text1;
    int32_t OrgID = 0;
    std::string Text2;
    int32_t ND = 0;
    bool IsDetail = false;
};
K8_RECORD(TYSSBBDataRec, SQLText, Mark, Text1, OrgID, Text2, ND, IsDetail);

enum TJobMethod_YSSBB : uint8_t {
    jm_SBBQuery,
    jm_YSPFQry,
};

}  // namespace K8_job_YSJY

class TYSJYSB_Job : public platform::TQELRecordObj<platform::TQELRecordSetJob, K8_job_YSJY::TYSSBBDataRec> {
public:
    K8_JOB(TYSJYSB_Job, 0x13200053, K8_job_YSJY::TJobMethod_YSSBB);
};

using enum K8_job_YSJY::TSBBMark;

}  // namespace treasury_jobs
