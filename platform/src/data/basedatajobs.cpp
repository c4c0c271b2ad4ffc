// Instantiates the records of basedatajobs.h once.
#include "platform/data/basedatajobs.h"

// The records declared in the header, instantiated here once.
namespace platform {
K8_RECORDS_DEFINE(TBaseDataSaveJobData);
}  // namespace platform
