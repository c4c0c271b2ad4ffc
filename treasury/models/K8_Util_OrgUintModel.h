// The base-data model of the organisation table (0x10227), registered with
// the base-data model manager: a new organisation unit gets its GUID and the
// GUID of the unit its code says is its parent; a top unit is its own
// parent.
#pragma once

#include "platform/billdesign/bizmodel.h"

namespace treasury_models {

class TOrgUintModel : public platform::TBaseDataModel {
public:
    K8_BILLMODEL(TOrgUintModel, 0x13230026, 2510);
    std::string ModelDescription() const override { return "基础数据-组织机构"; }
    uint32_t BaseDataTableID() const override { return 0x10227; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
    bool CanSave() override;
};

}  // namespace treasury_models
