// The payables bills (应付款单) with their opening variant, and the other
// payables bills: the head's year, period and balances on save, the first
// payment-plan row kept in step with the head, the other payables bill's
// balance and auxiliary-accounting checks, red reversal, hanging to account
// and the bill's origin.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_PayableBusinessModel.h"

namespace payables_models {

// Head columns of the payables bill (YF_Yfk1).
enum TYfk1Column : int16_t {
    ycRowID = 1,
    ycRowVersion = 3,
    ycYear = 4,
    ycBillCode = 6,
    ycBillDate = 15,
    ycRate = 44,
    ycMoney = 48,
    ycLocalMoney = 49,
    ycSecondBalance = 50,
    ycRemark = 51,
    ycBalance = 52,
    ycRedBlueFlag = 53,  // 0 ordinary, 1 red bill, 2 reversed
    ycBlueBillRwID = 54,
    ycIsCreatePz = 76,
    ycYwDate = 80,
    ycInit = 81,
    ycOperator = 83,
    ycIsAudit = 84,
    ycAuditor = 85,
    ycAccPeriod = 89,
    ycAccYear = 90,
    ycHangAccount = 94,
};

// Columns of a payment-plan row (YF_Yfk3) and of an account row (YF_Yfk2).
enum TYfk3Column : int16_t { ypDate = 32, ypMoney = 33 };
enum TYfk2Column : int16_t {
    yaYear = 4,
    yaAccount = 32,
    yaDirection = 35,
    yaSettleMode = 36,
    yaNoteNo = 37,
    yaProject = 38,
    yaDept = 39,
    yaSupplier = 40,
    yaCustomer = 41,
    yaMoney = 42,
    yaLocalMoney = 43,
    yaPerson = 44,
};
// The direction code of the side opposite to the head amount.
inline constexpr int32_t kOppositeDirection = 501;

// Audit types of the payables bills (bill type in the high 16 bits).
inline constexpr int32_t kAuditPayableBill = 0x380000;
inline constexpr int32_t kAuditOtherPayableBill = 0x1f70000;

// What the payables and other payables bills share: the red flag, red
// reversal, hanging to account and the refusals of audited bills.
class TPayableBillModelBase : public TPayableBusinessModel {
public:
    void Notify(int code) override;
    // A new bill is dated by the login (bill date and business date).
    void AfterAdd() override;
    // The amount in local currency follows the amount and the rate (a rate
    // of 0: the base currency, 1).
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    bool CheckIsAudit(bool) override { return HeadField(ycIsAudit).AsBoolean(); }
    bool CheckIsRed() override { return HeadField(ycRedBlueFlag).AsInteger() == 1; }
    bool CheckIsCanRed() override;
    void BeforeRedLiquidte() override;

    // Hangs the bill to account, or takes it off, through the payables
    // service; reloads it.
    void HangToAccount();

protected:
    // The head columns a red bill negates.
    static bool IsRedHeadColumn(int16_t column);
    // Binds red reversal and hanging to account.
    void BindRedAndHang();
    // The head's year and period from the business date, balances := amount.
    void SetYearPeriodAndBalances();
    platform::TK8CtrlColumnSet* redFlagSet_ = nullptr;
    // The bill shown when the red reversal was asked for.
    int32_t redSourceID_ = 0;
    std::string redSourceCode_;
};

class TPayableInvoiceBusinessModel : public TPayableBillModelBase {
public:
    K8_BILLMODEL(TPayableInvoiceBusinessModel, 0x11c30011, 56);
    std::string ModelDescription() const override { return "应付-应付款业务模型"; }
    int GetHelpContext() const override { return 6020100; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& d) override { DefineYfkActionData(d); }
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool AuditBill(bool audit) override { return SpecialAuditBill(audit, kAuditPayableBill); }
    bool CheckIsCanCancelAudit() override { return true; }
    bool CheckIsRedColumn(uint32_t table, int16_t column) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
};

class TPayableInitInvoiceBusinessModel : public TPayableInvoiceBusinessModel {
public:
    K8_BILLMODEL(TPayableInitInvoiceBusinessModel, 0x11c30012, 56);
    std::string ModelDescription() const override { return "应付-期初应付款业务模型"; }
    int GetHelpContext() const override { return 6010100; }
    void InitModel() override;
    void AfterFind(int32_t rowID) override;
    bool CheckBill() override;
    bool BeforeAdd() override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool CheckIsCanModify() override { return editable_; }
    bool CheckIsCanDelete() override { return editable_; }
    bool BillCanModify() override;
    bool BillCanDelete() override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    void DefineActionData(platform::TActionItemDefiner& d) override { DefineInitYfkActionData(d); }

    // Whether opening bills may be entered, changed or deleted: the module's
    // period-set row is in the current year and either the start-of-use
    // year, or no start of use and the previous year has no ordinary bills.
    // Without the row the module follows the login and is not in use yet.
    bool ComputeEditable();
    bool Editable() const { return editable_; }
    // The accounting year and period of an opening bill's business date.
    void GetAccYearAndPeriodByDate(platform::TDateTime date, int& year, int& period);
    // The first day an opening bill's business date must lie before: the
    // start of use in the current year, else 1 January of the current year.
    platform::TDateTime OpeningLimit() const;

private:
    bool editable_ = false;
};

class TPayableOtherInvoiceBusinessModel : public TPayableBillModelBase {
public:
    K8_BILLMODEL(TPayableOtherInvoiceBusinessModel, 0x11c30018, 503);
    std::string ModelDescription() const override { return "应付-应付款业务(其他)模型"; }
    int GetHelpContext() const override { return 6020200; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& d) override { DefineOtherYfkActionData(d); }
    bool CheckBill() override { return true; }
    bool BeforeAdd() override { return false; }
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool AuditBill(bool audit) override { return SpecialAuditBill(audit, kAuditOtherPayableBill); }
    bool CheckIsRedColumn(uint32_t table, int16_t column) override;
    void CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) override;

    // Row n's account and the references its kind and auxiliary-accounting
    // tags ask for; the first missing one shows its message and answers false.
    bool IsValidFzHsData(int n, platform::TK8CacheItem& row);

protected:
    bool AuditRedFlag() override { return false; }
};

}  // namespace payables_models
