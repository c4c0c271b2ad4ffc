#include "K8_Job_Payable_Query.h"

namespace payables_jobs {

K8_REGISTER_CLASSES(TYFDetailsQueryJob);

}  // namespace payables_jobs
