#include "K8_job_OverCarrying.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TOverCarryingJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TOverCarryingJobData);

}  // namespace treasury_jobs
