// The payables contract: a bill kind without tables of its own.
#pragma once

#include "K8_Util_PayableBusinessModel.h"

namespace payables_models {

// Answers a payables model's table questions for a bill that stores nothing: all three table IDs
// come back as 0, yet both queries answer true, so a caller has to look at the IDs, not the
// result.
class TPayableContactBusinessModel : public TPayableBusinessModel {
public:
    K8_NOT_REGISTERED(TPayableContactBusinessModel, "a bill kind without tables; no window opens it");
    K8_BILLMODEL(TPayableContactBusinessModel, 0, 0);
    std::string ModelDescription() const override { return "应付合同业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = detail = assist = 0;
        return true;
    }
    bool DefDefTableRelation(int& relation) const override {
        relation = 2;
        return true;
    }
};

}  // namespace payables_models
