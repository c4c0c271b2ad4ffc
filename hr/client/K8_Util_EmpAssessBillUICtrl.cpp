/*
 * Registers the assessment bill entry, its list and its controller with the platform.
 */
#include "K8_Util_EmpAssessBillUICtrl.h"

namespace hr_client {

K8_REGISTER_CLASSES(TEmpAssessBillItem, TEmpAssessBillItems);
K8_REGISTER_MODELS(TEmpAssessBillUtil);

}  // namespace hr_client
