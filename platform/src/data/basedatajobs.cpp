// Instantiates the records of basedatajobs.h and batchdatajob.h once.
#include "platform/data/basedatajobs.h"
#include "platform/data/batchdatajob.h"

// The records declared in the header, instantiated here once.
namespace platform {
K8_RECORDS_DEFINE(TBaseDataSaveJobData);
K8_RECORDS_DEFINE(TBatchDataOperationJobData);
}  // namespace platform
