#include "K8_job_YSLR.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(TYSLRFieldItem, TYSLRFieldItems, TYSLRHZInfo, TYSLRJob, TYSSHTJJob, TYSSBB_Job);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TYSLRFieldData, TYSLRFieldsData, TYSLRJobData, TYSSHTJJobData);

}  // namespace treasury_jobs

namespace treasury_jobs::K8_job_YSLR {
K8_RECORDS_DEFINE(TYSSBBDataRec);
}  // namespace treasury_jobs::K8_job_YSLR
