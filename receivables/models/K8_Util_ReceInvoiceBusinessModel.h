// The receivables bills (应收款单) and other receivables bills with their
// opening variants: the head's year, period and balances on save, the
// customer's credit limit and credit period against the module's options,
// the first receipt-plan row kept in step with the head, and red bills.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_ReceivablesBusinessModel.h"

namespace receivables_models {

// Head columns of the receivables bill (YS_ReceAcco1).
enum TReceAccoColumn : int16_t {
    rcRedBlueFlag = 32,   // 0 ordinary, 1 red bill, 2 reversed
    rcRedSource = 33,     // the bill a red bill reverses
    rcCustomerText = 34,
    rcRate = 38,
    rcMoney = 44,
    rcBalance = 45,
    rcLocalBalance = 46,
    rcAudited = 47,
    rcAuditMan = 48,
    rcOperator = 49,
    rcCancelLocked = 50,
    rcCustomer = 56,
    rcLocalMoney = 71,
    rcOpenBalance = 72,
    rcLocalOpenBalance = 73,
    rcBusinessDate = 74,
    rcInit = 90,
    rcPeriod = 101,
    rcYear = 102,
    rcCAVState = 103,
    rcAuditDate = 104,
};

// Columns of a receipt-plan row (YS_ReceAcco3).
enum TReceAcco3Column : int16_t { rpDate = 32, rpMoney = 33 };

class TReceInvoiceBusinessModel : public TReceivablesBusinessModel {
public:
    K8_BILLMODEL(TReceInvoiceBusinessModel, 0x11830035, 1028);
    std::string ModelDescription() const override { return "应收－应收单业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void Notify(int code) override;

    // A new bill is dated by the login (bill date and business date).
    void AfterAdd() override;
    // The amount in local currency follows the amount and the rate.
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    bool BeforeSave() override;
    bool CheckIsAudit(bool all) override;
    bool CheckIsCanCancelAudit() override;
    bool CheckIsRedColumn(uint32_t table, int16_t column) override;
    bool CheckIsRed() override;
    bool CheckIsCanRed() override;
    void BeforeRedLiquidte() override;

    // The credit limit and period of the bill's customer against the
    // options: true when the save may go on.
    bool CheckCredit();
};

class TReceAffirmBusinessModel : public TReceInvoiceBusinessModel {
public:
    K8_BILLMODEL(TReceAffirmBusinessModel, 0x11830038, 37);
    std::string ModelDescription() const override { return "应收－应收款业务模型"; }
    bool BeforeSave() override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { ReceAffirmDefineActionData(definer); }

protected:
    // The receivables bill's own steps (the opening variants run them before theirs).
    bool AffirmBeforeSave();
};

class TReceOtherBusinessModel : public TReceAffirmBusinessModel {
public:
    K8_BILLMODEL(TReceOtherBusinessModel, 0x11830039, 38);
    std::string ModelDescription() const override { return "应收－其他应收款业务模型"; }
};

// The opening rules shared by both opening variants.
template <class Base>
class TReceInitRules : public Base {
public:
    bool CheckBill() override {
        if (this->RefusedAfterStartOfUse("应收系统已经启用，不允许录入期初单据！")) return false;
        return Base::CheckBill();
    }
    bool BillCanModify() override {
        if (this->RefusedAfterStartOfUse("应收系统已经启用，此期初单据不允许修改！")) return false;
        return Base::BillCanModify();
    }
    bool BillCanDelete() override {
        if (this->RefusedAfterStartOfUse("应收系统已经启用，此期初单据不允许删除！")) return false;
        return Base::BillCanDelete();
    }
    bool BeforeSave() override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { this->InitYskDefineActionData(definer); }
};

class TReceInitAffirmBusinessModel : public TReceInitRules<TReceAffirmBusinessModel> {
public:
    K8_BILLMODEL(TReceInitAffirmBusinessModel, 0x1183003e, 37);
    std::string ModelDescription() const override { return "应收－期初应收款业务模型"; }
    bool BeforeAdd() override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
};

class TReceInitOtherBusinessModel : public TReceInitRules<TReceOtherBusinessModel> {
public:
    K8_BILLMODEL(TReceInitOtherBusinessModel, 0x1183003f, 38);
    std::string ModelDescription() const override { return "应收－期初其他应收款业务模型"; }
};

}  // namespace receivables_models
