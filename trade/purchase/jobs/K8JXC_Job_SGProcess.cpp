#include "K8JXC_Job_SGProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TSGBillApproveJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TSGBillApproveData);

}  // namespace purchase_jobs
