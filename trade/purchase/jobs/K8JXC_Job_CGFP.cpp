#include "K8JXC_Job_CGFP.h"

namespace purchase_jobs {

void TLoadYSDDataJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

K8_REGISTER_CLASSES(TLoadYSDDataJob);

}  // namespace purchase_jobs
