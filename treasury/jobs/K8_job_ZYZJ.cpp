#include "K8_job_ZYZJ.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TZBZJSRJob, TZBZJBKJob, THYTKZJSRJob, THYTKZJZBLRJob, THYTKZJSQJob, THYTKZJBFJob, TNDJZJob);

}  // namespace treasury_jobs
