#include "K8JXC_Job_SHProcess.h"

namespace purchase_jobs {

void TSHInputJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TSHInputJob, TUpdateCGJHDJob);

}  // namespace purchase_jobs
