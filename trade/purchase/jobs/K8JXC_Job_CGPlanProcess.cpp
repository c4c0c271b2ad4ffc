#include "K8JXC_Job_CGPlanProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TCGPlanAssignJob, TCGSelectGYSJob, TCGOrderNotifyJob, TCGPlanApproveJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TCGBillAssignData, TCGSelectGYSData, TCGOrderNotifyGYSRec, TCGOrderNotifyData,
                  TCGPlanApproveData);

}  // namespace purchase_jobs
