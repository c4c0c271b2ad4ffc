/*
 * Registers the contract bills' base model with the platform by its class.
 */
#include "K8_Model_EmpContractBase.h"

namespace hr_models {

K8_REGISTER_MODELS(TEmpContractBaseModel);

}  // namespace hr_models
