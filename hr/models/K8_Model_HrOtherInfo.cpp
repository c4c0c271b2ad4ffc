/*
 * Registers the model class, whose behaviour is written inline in its header.
 */
#include "K8_Model_HrOtherInfo.h"

namespace hr_models {

K8_REGISTER_BILLMODELS(THROtherInfoModel);

}  // namespace hr_models
