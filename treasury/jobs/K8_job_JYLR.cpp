#include "K8_job_JYLR.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TJYLRFieldItem, TJYLRFieldItems, TJYLRHZInfo, TJYLRJob, TJYSHTJJob);

}  // namespace treasury_jobs
