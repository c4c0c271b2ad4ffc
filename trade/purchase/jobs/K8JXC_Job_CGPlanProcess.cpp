#include "K8JXC_Job_CGPlanProcess.h"

namespace purchase_jobs {

void TCGPlanAssignJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TCGSelectGYSJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TCGOrderNotifyJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TCGPlanApproveJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TCGPlanAssignJob, TCGSelectGYSJob, TCGOrderNotifyJob, TCGPlanApproveJob);

}  // namespace purchase_jobs
