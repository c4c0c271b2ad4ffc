#include "K8_job_YSCF.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

// TSplitableJob is not registered.
K8_REGISTER_CLASSES(TYSCFJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TSplitableJobData, TYSCFJobData);

}  // namespace treasury_jobs
