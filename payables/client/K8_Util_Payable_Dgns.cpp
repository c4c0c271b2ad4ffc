/*
 * Registers the diagnosis item during static initialization, through a namespace-scope object.
 */
#include "K8_Util_Payable_Dgns.h"

namespace payables_client {

const platform::TDiagnoseItemsRegistrar<TOtherYFKPZWordDgns> kPybDiagnoseItems;

}  // namespace payables_client
