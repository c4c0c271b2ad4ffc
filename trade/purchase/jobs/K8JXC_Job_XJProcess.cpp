#include "K8JXC_Job_XJProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TXJBillInputJob, TXJBillApproveJob, TXJGetLastEffectDaysJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TXJBillInputData, TXJBillApproveData, TXJGetLastEffectDaysData);

}  // namespace purchase_jobs
