// Matching one payables bill with one prepayment of the same supplier and
// currency from the payment plan detail ("核销"): the two picked rows are
// checked, their heads read from the finance service, the matched amount
// and the new open balances computed, a prepay-with-payable bill (504)
// saved through its bill model, then the changed heads and one course row
// saved through the payables service in one request.
//
//     std::vector<TPlanCAVRow> rows = ...;           // the plan grid's data rows
//     TPlanCAVAction action(PybModuleContext());
//     if (action.Execute(rows, condition.CutOffDate)) ReloadList();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/condition.h"

namespace platform {
class TK8UIContext;
class TAbstractBillBusinessModel;
}  // namespace platform

namespace payables_client {

// One data row of the plan detail as the matching reads it.
struct TPlanCAVRow {
    bool Picked = false;          // "选择" (column 17)
    double PrepayBalance = 0;     // "预付余额" (column 9)
    double OpenAmount = 0;        // "未付金额" (column 10): not 0 for a payables bill
    int32_t RwID = 0;             // the bill of the row
    int32_t BillFlag = 0;
};

// A bill-head condition that keeps the extra where text it was given (the
// plain condition builds its own, none).
class TPybHeadByRowCondition : public platform::TBillHeadQueryCondition {
public:
    K8_CLASS(TPybHeadByRowCondition, 0x11c20233);
    using TBillHeadQueryCondition::TBillHeadQueryCondition;

protected:
    std::string BuildExtraWhereSql() override { return Cond.ExtraWhere; }
};

inline constexpr const char* PlanCAVPickText = "核销时一次只能选择一张应付款单和一张预付款单进行核销.";
inline constexpr const char* PlanCAVSameText = "进行核销的应付款单和预付款单的供应商和币别必须相同!";
inline constexpr const char* PlanCAVNoModelText = "系统中不存在预付冲应付款单据，无法生成";

class TPlanCAVAction {
public:
    explicit TPlanCAVAction(platform::TK8UIContext& context);
    ~TPlanCAVAction();

    // The bill model of the prepay-with-payable bill (0x11c30019).
    uint32_t ModelClassID;

    // Runs the steps up to the first that fails; answers true when the
    // matching was saved (the caller then reloads the list). A matching
    // request failing after the bill was saved raises a message naming the
    // saved bill; the caller's reload runs first.
    bool Execute(const std::vector<TPlanCAVRow>& rows, platform::TDateTime cutOff,
                 const std::function<void()>& reload = {});

    // Step 1: exactly two picked rows, with open amounts and prepayment
    // balances that do not add up to 0.
    bool CheckCAVData(const std::vector<TPlanCAVRow>& rows);
    // Step 2: the payable (item 0) and the prepayment (item 1) heads.
    void CAVBill(const std::vector<TPlanCAVRow>& rows);
    // Steps 3 and 4: the matched amount (0 when refused) and the new
    // balances and states of both heads.
    platform::Currency ComputeCAV();
    // Step 6: false when the bill was not saved.
    bool CreatePrePayWithPayableBill(platform::Currency matched, platform::TDateTime cutOff);
    // Step 7.
    void SaveCAVResultAndCourse(platform::Currency matched, platform::TDateTime cutOff);

    platform::TK8CacheItem* Payable() const;
    platform::TK8CacheItem* Prepayment() const;
    // The code of the bill saved in step 6.
    const std::string& SavedBillCode() const { return savedCode_; }

private:
    platform::TK8UIContext& context_;
    platform::TQELCollection heads_;   // payable, prepayment
    std::string savedCode_;
};

}  // namespace payables_client
