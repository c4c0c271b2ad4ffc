#include "K8_job_FWHF.h"

#include "platform/core/registry.h"

namespace treasury_jobs::K8_job_FWHF {

K8_REGISTER_CLASSES(TFWHFJob, TOrgZTJobItem);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TOrgZTItemData, TFWHFJobData);

}  // namespace treasury_jobs::K8_job_FWHF
