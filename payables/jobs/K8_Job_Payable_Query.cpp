#include "K8_Job_Payable_Query.h"

namespace payables_jobs {

K8_REGISTER_CLASSES(TYFDetailsQueryJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TYFDetailsQuerySetData);

}  // namespace payables_jobs
