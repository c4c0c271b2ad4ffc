#include "K8_job_FWHF.h"

#include "platform/core/registry.h"

namespace treasury_jobs::K8_job_FWHF {

K8_REGISTER_CLASSES(TFWHFJob, TOrgZTJobItem);

}  // namespace treasury_jobs::K8_job_FWHF
