#include "K8JXC_Job_SGProcess.h"

namespace purchase_jobs {

void TSGBillApproveJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TSGBillApproveJob);

}  // namespace purchase_jobs
