#include "K8_job_BMJYTranData.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

K8_REGISTER_CLASSES(BMJYTransDataJob, K8_job_BMJYTranData::TransDataJobItem, TYSJYINJob);

}  // namespace treasury_jobs

// The records declared in the header, instantiated here once.
namespace treasury_jobs::K8_job_BMJYTranData {
K8_RECORDS_DEFINE(TDeptCordItemData);
}  // namespace treasury_jobs::K8_job_BMJYTranData

namespace treasury_jobs {
K8_RECORDS_DEFINE(TTransferJobData, TYSJYINJobData);
}  // namespace treasury_jobs
