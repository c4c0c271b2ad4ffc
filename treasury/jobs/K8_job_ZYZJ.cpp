#include "K8_job_ZYZJ.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TZBZJSRJob, TZBZJBKJob, THYTKZJSRJob, THYTKZJZBLRJob, THYTKZJSQJob, THYTKZJBFJob, TNDJZJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TZBZJSRJobData, TZBZJBKJobData, THYTKZJSRJobData, THYTKZJZBLRJobData, THYTKZJSQJobData,
                  THYTKZJBFJobData, TNDJZJobData);

}  // namespace treasury_jobs
