#include "K8JXC_Job_UrgentProcess.h"

namespace purchase_jobs {

void TUrgentApproveJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TUrgentCheckJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TUrgentOrderJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TUrgentApproveJob, TUrgentCheckJob, TUrgentOrderJob);

}  // namespace purchase_jobs
