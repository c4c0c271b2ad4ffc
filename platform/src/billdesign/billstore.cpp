// Instantiates the records of billstore.h once.
#include "platform/billdesign/billstore.h"

// The records declared in the header, instantiated here once.
namespace platform {
K8_RECORDS_DEFINE(TBillInputDataAccessData);
}  // namespace platform
