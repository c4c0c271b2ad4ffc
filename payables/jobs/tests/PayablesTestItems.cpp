#include "PayablesTestItems.h"

namespace payables_jobs {

K8_REGISTER_CLASSES(TTestBillSymbol);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TTestZlAnalyzeConditionData);

}  // namespace payables_jobs
