// The base of the contract screen's bills (the labour contract and the
// agreements): the personnel file's base without a company and without a
// configuration; the bill is saved directly and always carries its employee.
#pragma once

#include "K8_Model_EmpInfoBase.h"

namespace hr_models {

class TEmpContractBaseModel : public TEmpInfoBaseModel {
public:
    K8_BILLMODEL(TEmpContractBaseModel, 0x12770020, 0);
    TEmpContractBaseModel() : TEmpInfoBaseModel(TWithoutBillCfg{}) {}
    std::string ModelDescription() const override { return "人力资源-合同信息基本模型"; }
};

}  // namespace hr_models
