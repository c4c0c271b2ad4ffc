#include "K8_job_YSLR.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TYSLRFieldItem, TYSLRFieldItems, TYSLRHZInfo, TYSLRJob, TYSSHTJJob, TYSSBB_Job);

}  // namespace treasury_jobs
