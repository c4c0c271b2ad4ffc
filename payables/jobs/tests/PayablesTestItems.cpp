#include "PayablesTestItems.h"

namespace payables_jobs {

K8_REGISTER_CLASSES(TTestBillSymbol);

}  // namespace payables_jobs
