/*
 * Registers the contract bill entry, its list and its controller with the platform.
 */
#include "K8_Util_EmpContractBillUICtrl.h"

namespace hr_client {

K8_REGISTER_CLASSES(TEmpContractBillItem, TEmpContractBillItems);
K8_REGISTER_MODELS(TEmpContractBillUtil);

}  // namespace hr_client
