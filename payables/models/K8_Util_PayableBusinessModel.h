// The base of the payables bill models: the action lists of every payables
// bill window, the audit request through the finance engine's bill audit,
// the reference-data filters of the accounts, the year filter of the bill
// browser and the period of a business date.
#pragma once

#include <cstdint>
#include <string>

#include "platform/billdesign/billactions.h"
#include "platform/core/datetime.h"
#include "platform/billdesign/billnumber.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/jobs/payables_tables.h"

namespace platform {
class TK8UIContext;
}

namespace payables_models {

// Actions of the payables bill windows beyond the designer's standard ones.
enum TPybActionID : int {
    paAuditDropDown = 0,
    paRedPayable = 3073,        // 红冲 of payables and other payables bills
    paRedPayment = 3074,        // 红冲 of payments
    paPaymentAccountant = 3075,
    paPaymentCashier = 3077,
    paPrepayAccountant = 3078,
    paPrepayCashier = 3080,
    paBillOrigin = 3081,        // 验货单
    paHangAccount = 3083,       // 挂账 / 取消挂账
};

// The purchasing service: its presence in the instance offers "验货单".
inline constexpr uint32_t PurchaseServiceID = 0x12010000;

// Audit direction by the audit Boolean: false cancels (1), true audits (0).
extern const uint8_t AuditDirection[2];

// The first day of a period of a year, made from the numbers (no date text
// whose format could shift it).
inline platform::TDateTime FirstDayOfPeriod(int year, int period) { return platform::EncodeDate(year, period, 1); }

// Columns of the accounts (JC_KM, 0x10205) the models read.
inline constexpr int16_t kPybAccountKindColumn = 52;
inline constexpr int16_t kPybAccountTagsColumn = 74;

class TPayableBusinessModel : public platform::TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TPayableBusinessModel, 0x11c30010, 1034);
    std::string ModelDescription() const override { return "应付-应付业务模型"; }
    uint32_t GetDefaultSvcID() const override { return platform::payables_tables::PayablesServiceID; }
    bool CheckIsHaveDetail() override { return false; }
    // A new bill is of its model's bill type and of the login's year, by
    // which the consoles list a module's bills, dated on the login date and
    // in the home currency at rate 1; a currency chosen later brings its own
    // rate.
    void AfterAdd() override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;

    // ---- the action lists of the payables bills
    void DefineYfkActionData(platform::TActionItemDefiner& d);
    void DefineInitYfkActionData(platform::TActionItemDefiner& d);
    void DefineFkdActionData(platform::TActionItemDefiner& d);
    void DefineYufkdActionData(platform::TActionItemDefiner& d);
    void DefineInitFkdActionData(platform::TActionItemDefiner& d);
    void DefinePrePayWithPayableActionData(platform::TActionItemDefiner& d);
    // The other payables bill's own list.
    void DefineOtherYfkActionData(platform::TActionItemDefiner& d);

    // Audits (or cancels the audit of) the bill with the audit type through
    // the finance engine's bill audit on the payables service, then reloads it.
    bool SpecialAuditBill(bool audit, int32_t auditType);

    // The period of a head date: a date outside the start-of-use year to
    // the current year is moved by whole years into the current year first.
    int GetPeriodByYwDate(int16_t columnID);
    // The accounting year of a head date.
    int GetYearByYwDate(int16_t columnID);

    platform::TK8UIContext& PybContext() const;
    int32_t BillRowID();
    platform::TK8CacheItem& Head();
    platform::TQELPrmtrObjFld HeadField(int16_t columnID) { return Head().FieldByColumnID(columnID); }

protected:
    // The red flag sent with an audit (the other payables bill sends false).
    virtual bool AuditRedFlag() { return CheckIsRed(); }
    // Whether the login year is the module's year; otherwise the message
    // shows and the answer is false.
    bool CheckHistoricalYear();
    // While the module is in use the message shows: answers true when refused.
    bool RefusedWhenStarted(const std::string& message);
    // Red reversal needs a voucher and a bill not reversed yet (flag 0);
    // the first reason against it shows.
    bool CanRedByColumns(int16_t voucherColumn, int16_t flagColumn);
    // Binds an action whose handler is disabled while the model is read-only.
    void BindPybAction(int actionID, std::function<void(platform::TQELUIActionInfo&, int)> handler);
    // A bill saved without a number takes the next one of its format.
    bool CanSave() override;
    // A bill number is used once in a year by the bills of one type: the
    // saved bill is refused (and the save rolled back) naming the number.
    bool CheckSavedBill() override;
    static const platform::TBillNumberScope& NumberScope();
    // A window that opened its bill read-only (shown from a console or a
    // ledger) stays read-only: 刷新 and paging show bills, they never
    // make one editable.
    void DoStateChanged() override;

private:
    bool viewOnly_ = false;
};

}  // namespace payables_models
