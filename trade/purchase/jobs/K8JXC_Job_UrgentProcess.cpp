#include "K8JXC_Job_UrgentProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TUrgentApproveJob, TUrgentCheckJob, TUrgentOrderJob);

}  // namespace purchase_jobs
