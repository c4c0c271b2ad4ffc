#include "K8JXC_Job_SHProcess.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TSHInputJob, TUpdateCGJHDJob);

}  // namespace purchase_jobs
