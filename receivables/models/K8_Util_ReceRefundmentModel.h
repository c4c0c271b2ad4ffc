// Refunds (退款单): paid back to a customer, audited in three steps by the
// accountant, the cashier and the supervisor.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_ReceivablesBusinessModel.h"

namespace receivables_models {

// Head columns of a refund (YS_TK1).
enum TRefundColumn : int16_t {
    tcKind = 32,  // changing it empties the detail rows
    tcMoney = 45,
    tcKM = 53,
    tcAccountantAudited = 61,
    tcCashierAudited = 64,
    tcSupervisorAudited = 67,
    tcCAVState = 73,
    tcBankKM = 75,
    tcBalance = 78,
    tcHasDetail = 79,
    tcCancelLocked = 81,
    tcPeriod = 84,
    tcYear = 86,
    tcVoucher = 87,
};

class TReceRefundmentBusinessModel : public TReceivablesBusinessModel {
public:
    K8_BILLMODEL(TReceRefundmentBusinessModel, 0x1183003c, 41);
    std::string ModelDescription() const override { return "应收－退款业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitModBill() override;
    bool BeforeSave() override;
    bool CheckIsAudit(bool all) override;
    bool CheckIsCanCancelAudit() override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { ReceRefundmentDefineActionData(definer); }
    bool CheckIsHaveDetail() override { return HeadField(tcHasDetail).AsBoolean(); }
};

}  // namespace receivables_models
