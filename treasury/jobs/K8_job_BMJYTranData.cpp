#include "K8_job_BMJYTranData.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(BMJYTransDataJob, K8_job_BMJYTranData::TransDataJobItem, TYSJYINJob);

}  // namespace treasury_jobs
