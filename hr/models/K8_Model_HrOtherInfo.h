// The model of the other personnel bills: everything the bill designer's
// full-function model does, under the personnel service.
#pragma once

#include <string>

#include "platform/billdesign/bizmodel.h"
#include "platform/jobs/hr_jobs.h"

namespace hr_models {

class THROtherInfoModel : public platform::TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(THROtherInfoModel, 0x12770029, 25);
    std::string ModelDescription() const override { return "人力资源－其它相关模型"; }
    uint32_t GetDefaultSvcID() const override { return platform::hr_jobs::HrServiceID; }
    void InitModel() override { platform::TBillBusinessModel::InitModel(); }
};

}  // namespace hr_models
