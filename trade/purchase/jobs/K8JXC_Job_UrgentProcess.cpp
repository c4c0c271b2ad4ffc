#include "K8JXC_Job_UrgentProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TUrgentApproveJob, TUrgentCheckJob, TUrgentOrderJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TUrgentApproveData, TUrgentCheckData, TUrgentOrderData);

}  // namespace purchase_jobs
