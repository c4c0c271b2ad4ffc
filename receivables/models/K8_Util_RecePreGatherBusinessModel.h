// Advance receipts (预收款单): amounts rounded to four decimals on save, the
// accountant's and cashier's audit steps.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_ReceivablesBusinessModel.h"

namespace receivables_models {

// Head columns of an advance receipt (YS_PreGatheringBill).
enum TPreGatherColumn : int16_t {
    pcRedBlueFlag = 34,
    pcMoney = 43,
    pcAccountantAudited = 44,
    pcUsed = 47,
    pcCashierAudited = 75,
    pcLocalMoney = 78,
    pcMoneyRounded = 79,
    pcLocalRounded = 80,
    pcBalance = 81,
    pcLocalBalance = 82,
    pcBusinessDate = 83,
    pcCancelLocked = 94,
    pcHasDetail = 95,
    pcYear2 = 99,
    pcMonth = 101,
    pcYear = 102,
};

class TReceivablePreGatherBillModal : public TReceivablesBusinessModel {
public:
    K8_BILLMODEL(TReceivablePreGatherBillModal, 0x1183003b, 40);
    std::string ModelDescription() const override { return "应收－预收业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool BeforeSave() override;
    bool CheckIsAudit(bool all) override;
    bool CheckIsCanCancelAudit() override;
    bool CheckIsRed() override;
    bool CheckIsCanRed() override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    bool CheckIsHaveDetail() override { return HeadField(pcHasDetail).AsBoolean(); }
};

// The advance receipt entered as an opening bill: the same behaviour.
class TReceivableInitPreGatherBillModal : public TReceivablePreGatherBillModal {};

}  // namespace receivables_models
