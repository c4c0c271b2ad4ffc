// The base of the receivables bill models: the action lists of every
// receivables bill window, the audit request to the receivables service,
// the audit-step and red-reversal actions, the reference-data filters of
// the accounts, the account-currency check and the period helpers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/billdesign/billactions.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/jobs/receivables_jobs.h"

namespace platform {
class TK8UIContext;
}

namespace receivables_models {

// Actions of the receivables bill windows beyond the designer's standard ones.
enum TRcvActionID : int {
    raAuditDropDown = 0,
    raRedReceivables = 2049,
    raNoteEndorse = 2050,
    raNoteDiscount = 2051,
    raNoteCollect = 2052,
    raNoteInterest = 2054,
    raGatherAccountant = 2055,
    raGatherCashier = 2056,
    raRefundAccountant = 2057,
    raRefundCashier = 2058,
    raRefundSupervisor = 2059,
    raRedGathering = 2060,
};

// Columns of the accounts (JC_KM, 0x10205) the models read.
inline constexpr int16_t kRcvAccountKindColumn = 52;
inline constexpr int16_t kRcvAccountUseColumn = 68;
inline constexpr int16_t kRcvAccountCurrencyColumn = 73;

class TReceivablesBusinessModel : public platform::TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TReceivablesBusinessModel, 0x11830033, 1027);
    std::string ModelDescription() const override { return "应收－应收业务模型"; }
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }

    // Bills of types 36 to 44 are audited by the receivables service, the
    // others by the platform.
    bool AuditBill(bool audit) override;
    // A new bill is in the home currency at rate 1; a currency chosen later
    // brings its own rate.
    void AfterAdd() override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;

    // ---- the action lists of the receivables bills
    void InitYskDefineActionData(platform::TActionItemDefiner& d);
    void ReceAffirmDefineActionData(platform::TActionItemDefiner& d);
    void GatheringDefineActionData(platform::TActionItemDefiner& d);
    void PrepGatheringDefineActionData(platform::TActionItemDefiner& d);
    void InitGatheringDefineActionData(platform::TActionItemDefiner& d);
    void ReceRefundmentDefineActionData(platform::TActionItemDefiner& d);
    // The own lists of the advance receipt and of the note.
    void PreGatherDefineActionData(platform::TActionItemDefiner& d);
    void NoteDefineActionData(platform::TActionItemDefiner& d);

    // The accountant's (0), cashier's (1) or supervisor's (2) audit, or its
    // cancellation.
    bool SpecialAuditBill(bool audit, uint8_t auditKind);

    // Periods and years of the head's dates.
    int GetPeriodByBillDate();
    int GetPeriodByYwDate(int16_t columnID);
    int GetAccYearByYwDate(int16_t columnID);

    // Whether the accounts up to the high index that exist share one currency.
    static bool IsKmHBSame(platform::TK8UIContext& context, const std::vector<int32_t>& accountIDs, int high);

    // A bill saved without a number takes the next one of its format; a
    // number is used once a year by the bills of one table (refused naming
    // the number, the save rolled back).
    bool CanSave() override;
    bool CheckSavedBill() override;

    // The receivables module's context (years, start of use).
    platform::TK8UIContext& RcvContext() const;
    // The bill's row ID (head column 1).
    int32_t BillRowID();

    // The head row of the bill.
    platform::TK8CacheItem& Head();
    platform::TQELPrmtrObjFld HeadField(int16_t columnID) { return Head().FieldByColumnID(columnID); }
    // The red bill's source: the row ID of the bill shown when the red
    // reversal was asked for.
    int32_t RedSourceID() const { return redSourceID_; }

protected:
    // In a historical year the save is refused with the message and ends silently.
    void CheckHistoricalYear(const std::string& message);
    // While the module is started for use the opening bill's operation is
    // refused with the message: answers true when refused.
    bool RefusedAfterStartOfUse(const std::string& message);
    // The accounts of the head columns (those above 0) must share one
    // currency; otherwise "科目的币别必须相同!" and false.
    bool CheckAccountsCurrency(std::initializer_list<int16_t> columns);
    // Finds the head column set of the red/blue flag; a column set bound to
    // another field than "RedBlueBillFlag" raises the format's fault.
    void FindRedFlagColumnSet(int16_t columnID);
    platform::TK8CtrlColumnSet* RedFlagColumnSet() const { return redFlagSet_; }
    // Head dates left empty take the login date.
    void FillLoginDates(std::initializer_list<int16_t> columns);
    // The head's local amount := amount x rate (a rate of 0: the base
    // currency, 1).
    void KeepLocalAmount(int16_t money, int16_t rate, int16_t local);
    // Empties the detail rows (the grid's extra data, the cursor, the rows).
    void ClearDetailRows();
    // An audit-step action: enabled while the step can be done or undone,
    // checked when done; executing audits or cancels the step.
    void BindAuditStepAction(int actionID, uint8_t auditKind, int16_t flagColumn);
    // The plain audit button (审核): enabled for a stored bill shown in the
    // window, and for an audited one only while its audit may be cancelled;
    // checked when audited; executing audits or cancels the audit.
    void BindAuditAction();
    // A red-reversal action: enabled for an audited bill that may be
    // reversed; executing prepares the red bill.
    void BindRedAction(int actionID);
    // The bill type the model writes.
    int32_t RcvBillType() const { return ModelId(); }

private:
    platform::TK8CtrlColumnSet* redFlagSet_ = nullptr;
    int32_t redSourceID_ = 0;
    bool SendAudit(bool audit, uint8_t auditKind);
    bool HeadFlag(int16_t columnID);
    void AddRcvNavigation(platform::TActionItemDefiner& d);
    void AddRcvEditItems(platform::TActionItemDefiner& d, int print, bool auditButton);
    void AddGatherEditItems(platform::TActionItemDefiner& d, int print, int redImage);
    bool InWorkingYear() const;
};

}  // namespace receivables_models
