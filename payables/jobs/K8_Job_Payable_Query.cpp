#include "K8_Job_Payable_Query.h"

namespace payables_jobs {

void TYFDetailsQueryJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TYFDetailsQueryJob);

}  // namespace payables_jobs
