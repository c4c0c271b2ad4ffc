#include "K8JXC_Job_CGPlanProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TCGPlanAssignJob, TCGSelectGYSJob, TCGOrderNotifyJob, TCGPlanApproveJob);

}  // namespace purchase_jobs
