// Instantiates the records of core_test_classes.h once.
#include "core_test_classes.h"

// The records declared in the header, instantiated here once.
namespace coretest {
K8_RECORDS_DEFINE(TSubRec, TAllRec, TPlanItemData, TPlanJobData);
}  // namespace coretest
