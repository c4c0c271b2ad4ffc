#include "K8JXC_Job_XJProcess.h"

namespace purchase_jobs {

void TXJBillInputJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TXJBillApproveJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TXJGetLastEffectDaysJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TXJBillInputJob, TXJBillApproveJob, TXJGetLastEffectDaysJob);

}  // namespace purchase_jobs
