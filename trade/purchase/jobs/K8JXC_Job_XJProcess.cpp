#include "K8JXC_Job_XJProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TXJBillInputJob, TXJBillApproveJob, TXJGetLastEffectDaysJob);

}  // namespace purchase_jobs
