#include "K8_job_OverCarrying.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TOverCarryingJob);

}  // namespace treasury_jobs
