#include "K8_job_JYLR.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TJYLRFieldItem, TJYLRFieldItems, TJYLRHZInfo, TJYLRJob, TJYSHTJJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TJYLRJobData, TJYSHTJJobData);

}  // namespace treasury_jobs
