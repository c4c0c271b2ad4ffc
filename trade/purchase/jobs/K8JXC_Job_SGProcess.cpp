#include "K8JXC_Job_SGProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TSGBillApproveJob);

}  // namespace purchase_jobs
