#include "K8JXC_Job_CGFP.h"

namespace purchase_jobs {

K8_REGISTER_CLASSES(TLoadYSDDataJob);

}  // namespace purchase_jobs
