#include "K8JXC_Job_CGFP.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TLoadYSDDataJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TYSDData);

}  // namespace purchase_jobs
