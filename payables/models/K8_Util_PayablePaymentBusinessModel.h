// Money paid out: prepayments (预付款单), payments (付款单) settling payables
// bills with cash discounts, their opening variants, and the prepay-with-
// payable bill (预付冲应付款单) that sets a prepayment against a payables
// bill. The amounts are converted into the home currency on save, the
// accountant and the cashier audit in two steps, a voucher-made bill can be
// reversed by a red bill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_PayableBusinessModel.h"
#include "platform/ledgerops/discountterms.h"

namespace payables_models {

// Head columns of the payment bills (YF_Fk1).
enum TFk1Column : int16_t {
    fcRowID = 1,
    fcYear = 4,
    fcBillCode = 6,
    fcBillDate = 15,
    fcSupplier = 32,
    fcSupplierCode = 33,
    fcAccount = 35,  // the prepayment account
    fcAccountCode = 36,
    fcMoney = 44,
    fcCurrency = 45,
    fcRate = 48,
    fcPreMoney = 49,
    fcLocalPreMoney = 50,
    fcRemark = 51,
    fcLocalMoney = 56,
    fcDiscount = 57,
    fcLocalDiscount = 58,
    fcTotal = 59,
    fcLocalTotal = 60,
    fcBalance = 61,
    fcSecondBalance = 62,
    fcInit = 72,
    fcRedBlueFlag = 73,
    fcBlueBillRwID = 74,
    fcIsCreatePz = 75,
    fcYwDate = 79,
    fcHasDetail = 81,
    fcKJIsAudit = 82,
    fcKJAuditor = 83,
    fcKJAuditDate = 84,
    fcZGIsAudit = 85,
    fcZGAuditor = 86,
    fcZGAuditDate = 87,
    fcCNIsAudit = 88,
    fcCNAuditor = 89,
    fcCNAuditDate = 90,
    fcOperator = 91,
    fcAccPeriod = 94,
    fcAccYear = 95,
    fcUndoCAV = 96,  // 1: deleting the transfer bill undoes the matching of its source bills
};

// Detail columns of the payment bills (YF_Fk2).
enum TFk2Column : int16_t {
    fdBill = 32,  // the settled (or set-against) bill
    fdSrcBillType = 33,
    fdSrcBillCode = 34,
    fdSettled = 35,  // the amount settled or set against
    fdPaid = 36,
    fdDiscount = 37,
    fdMl = 38,  // rounding off allowed
    fdMlMoney = 39,
    fdMatched = 40,
    fdLocalPaid = 41,
    fdDate = 51,
    fdSrcMoney = 52,
    fdSrcOpen = 54,  // the settled bill's open amount when the row was made
};

// Audit types of the payment bills (bill type in the high 16 bits).
inline constexpr int32_t kAuditPaymentCashier = 0x390001;
inline constexpr int32_t kAuditPaymentAccountant = 0x390002;
inline constexpr int32_t kAuditPrepayCashier = 0x3a0001;
inline constexpr int32_t kAuditPrepayAccountant = 0x3a0002;
inline constexpr int32_t kAuditPrePayWithPayable = 0x1f80000;

// The discount terms of the settled payables bills.
using TDiscountItem = platform::TDiscountTermItem;
using TDiscount = platform::TDiscountTerm;
using TDiscounts = platform::TDiscountTerms;

class TAPPrepaymentBusinessModel : public TPayableBusinessModel {
public:
    K8_BILLMODEL(TAPPrepaymentBusinessModel, 0x11c30016, 58);
    std::string ModelDescription() const override { return "应付-预付款业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& d) override { DefineYufkdActionData(d); }
    // A new bill is dated and booked by the login: 单据日期 and 业务日期 the
    // login date, 会计年度 and 期间 its year and period (an opening bill's
    // dates are the person's: they lie before the first period).
    void AfterAdd() override;
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool CheckIsAudit(bool all) override;
    bool CheckIsCanCancelAudit() override;
    bool CheckIsRedColumn(uint32_t table, int16_t column) override;
    bool CheckIsRed() override { return HeadField(fcRedBlueFlag).AsInteger() == 1; }
    bool CheckIsCanRed() override;
    void BeforeRedLiquidte() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;

    // The conversion method of the last save (5 multiply, 6 divide, -1 none)
    // and its exchange rate.
    int ConvertMode() const { return convertMode_; }
    double Rate() const { return rate_; }

protected:
    // Binds an audit step: enabled to audit a browsed bill or to undo an
    // audit that may be undone; checked while the step's flag is set.
    void BindAuditStep(int actionID, int32_t auditType, int16_t flagColumn);
    // The bill shown when the red reversal was asked for.
    int32_t redSourceID_ = 0;
    std::string redSourceCode_;

private:
    int convertMode_ = -1;
    double rate_ = 0;
};

class TAPPaymentBusinessModel : public TAPPrepaymentBusinessModel {
public:
    K8_BILLMODEL(TAPPaymentBusinessModel, 0x11c30013, 57);
    ~TAPPaymentBusinessModel() override;
    std::string ModelDescription() const override { return "应付-付款业务模型"; }
    int GetHelpContext() const override { return 6020300; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& d) override { DefineFkdActionData(d); }
    void Notify(int code) override;
    void InitModBill() override;
    bool BeforeSave() override;
    bool CheckIsRedColumn(uint32_t table, int16_t column) override;
    void BeforeRedLiquidte() override;
    void BillStateChange(uint8_t oldState, uint8_t newState) override;
    // A line's 付款金额 typed by hand: the head's 付款金额 follows the lines.
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index, int mode,
                                   bool& refuse) override;
    bool CheckIsHaveDetail() override { return HeadField(fcHasDetail).AsBoolean(); }
    void FinalModel() override;
    // Lines added or deleted: the head's 付款金额 follows the lines.
    void DoItemsChanged() override;

    // Fetches the discount terms of the settled payables bills.
    void GetDiscounts();
    // Each row's cash discount at the date by its bill's terms.
    void CalculateDiscount(platform::TDateTime date);
    // The terms fetched last (nullptr before the first fetch).
    const TDiscounts* Discounts() const { return discounts_.get(); }
    // 引用: the supplier's audited payables bills in the payment's currency
    // that are still open and not yet on a line become lines: each settles
    // its open amount, or what is left of the payment's amount when one was
    // typed (the amount is then the lines' sum otherwise). Answers the
    // number of lines added; with none, the person is told why.
    int PullOpenPayables();

private:
    bool HeadIsEditable() const;
    // A payment with lines pays what its lines pay: the head's 付款金额
    // becomes the sum of the lines' 付款金额 less the head's 现金折扣
    // (nothing without lines).
    void HeadFollowsLines();
    platform::TK8CtrlColumnSet* redFlagSet_ = nullptr;
    std::unique_ptr<TDiscounts> discounts_;
};

class TAPPrepaymentInitBusinessModel : public TAPPrepaymentBusinessModel {
public:
    K8_BILLMODEL(TAPPrepaymentInitBusinessModel, 0x11c30017, 58);
    std::string ModelDescription() const override { return "应付-期初预付款业务模型"; }
    void DefineActionData(platform::TActionItemDefiner& d) override { DefineInitFkdActionData(d); }
    bool CheckBill() override;
    bool BeforeAdd() override;
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
};

class TAPPaymentInitBusinessModel : public TAPPrepaymentInitBusinessModel {
public:
    K8_BILLMODEL(TAPPaymentInitBusinessModel, 0x11c30014, 57);
    std::string ModelDescription() const override { return "应付-期初付款业务模型"; }
};

class TPayableWithPrePayBusinessModel : public TPayableBusinessModel {
public:
    K8_BILLMODEL(TPayableWithPrePayBusinessModel, 0x11c30019, 504);
    std::string ModelDescription() const override { return "应付-预付冲应付款单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineActionData(platform::TActionItemDefiner& d) override { DefinePrePayWithPayableActionData(d); }
    bool BeforeSave() override;
    bool BeforeDelete() override;
    bool AuditBill(bool audit) override { return SpecialAuditBill(audit, kAuditPrePayWithPayable); }
    bool CheckIsAudit(bool) override { return HeadField(fcKJIsAudit).AsBoolean(); }
    bool CheckIsCanCancelAudit() override;

protected:
    bool AuditRedFlag() override { return false; }
};

// The payables refund: a bill kind without tables of its own.
class TPayableFundmentBusinessModel : public TPayableBusinessModel {
public:
    K8_BILLMODEL(TPayableFundmentBusinessModel, 0x11c30015, 1038);
    std::string ModelDescription() const override { return "应付-退款业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = detail = assist = 0;
        return true;
    }
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
};

}  // namespace payables_models
