#include "K8JXC_Job_SHProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TSHInputJob, TUpdateCGJHDJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TSHInputData);

}  // namespace purchase_jobs
