// The base of the assessment screen's bills: the personnel file's base
// without a company and without a configuration; the bill is saved directly
// and always carries its employee.
#pragma once

#include "K8_Model_EmpInfoBase.h"

namespace hr_models {

class TEmpAssessBaseModel : public TEmpInfoBaseModel {
public:
    K8_BILLMODEL(TEmpAssessBaseModel, 0x12770030, 0);
    TEmpAssessBaseModel() : TEmpInfoBaseModel(TWithoutBillCfg{}) {}
    std::string ModelDescription() const override { return "人力资源-考核信息基本模型"; }
};

}  // namespace hr_models
