// Receivables contracts (应收合同): head with goods and receipt terms.
#pragma once

#include <string>

#include "K8_Util_ReceivablesBusinessModel.h"

namespace receivables_models {

// Supplies the tables, their relation and the audit test as overrides; the base model calls them
// when it needs them.
class TReceContactBusinessModel : public TReceivablesBusinessModel {
public:
    K8_BILLMODEL(TReceContactBusinessModel, 0x11830034, 36);
    std::string ModelDescription() const override { return "应收－合同业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 2;
        return true;
    }
    void AfterAdd() override;
    // One flag in the head decides, so the result is the same for either value of all.
    bool CheckIsAudit(bool all) override;
};

}  // namespace receivables_models
