// Instantiates the records of K8_job_DeleteBaseData.h once.
#include "K8_job_DeleteBaseData.h"

// The records declared in the header, instantiated here once.
namespace treasury_jobs {
K8_RECORDS_DEFINE(TDeleteBaseDataJobData);
}  // namespace treasury_jobs
