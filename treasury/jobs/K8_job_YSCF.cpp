#include "K8_job_YSCF.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

// TSplitableJob is not registered.
K8_REGISTER_CLASSES(TYSCFJob);

}  // namespace treasury_jobs
