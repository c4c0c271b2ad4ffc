#include "K8_job_YSJY.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TYSJYSB_Job);

}  // namespace treasury_jobs

// The records declared in the header, instantiated here once.
namespace treasury_jobs::K8_job_YSJY {
K8_RECORDS_DEFINE(TYSSBBDataRec);
}  // namespace treasury_jobs::K8_job_YSJY
