/*
 * Registers the assessment bills' base model with the platform by its class.
 */
#include "K8_Model_EmpAssessBase.h"

namespace hr_models {

K8_REGISTER_MODELS(TEmpAssessBaseModel);

}  // namespace hr_models
