/*
 * Saves and audits advance receipts, which live in one head table without detail rows. On save the
 * entered amounts are copied, rounded, into the amount and balance columns, and the business date
 * is split into month and year. The accountant's and cashier's buttons go through the base model's
 * audit step, and the flags on the head then decide what may be cancelled.
 */
#include "K8_Util_RecePreGatherBusinessModel.h"

#include "platform/core/currency.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace receivables_models {

using namespace platform::receivables_jobs;
using platform::Currency;

K8_REGISTER_BILLMODELS(TReceivablePreGatherBillModal);

bool TReceivablePreGatherBillModal::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_PreGatheringBill;
    detail = 0;
    assist = 0;
    return true;
}

void TReceivablePreGatherBillModal::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TReceivablesBusinessModel::DefineObjFilter(definer);
    // An advance receipt is not reversed: its red action stays disabled.
    BindAction(raRedGathering, [](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Mode 1 asks for the button's state and mode 2 is the click; the click is not answered
        // here.
        if (mode == 1) info.Enabled = false;
    });
    BindAuditStepAction(raGatherAccountant, rakAccountant, pcAccountantAudited);
    BindAuditStepAction(raGatherCashier, rakCashier, pcCashierAudited);
}

bool TReceivablePreGatherBillModal::BeforeSave() {
    // Outside the working year this throws, so nothing below is written.
    CheckHistoricalYear("历史年度不能进行单据录入！");
    platform::TK8CacheItem& head = Head();
    // Currency values: four decimals, ties to even.
    const Currency money = Currency::FromDouble(head.FieldByColumnID(pcMoney).AsFloat());
    const Currency local = Currency::FromDouble(head.FieldByColumnID(pcLocalMoney).AsFloat());
    head.FieldByColumnID(pcMoneyRounded).SetAsCurrency(money);
    // The balance starts as the whole amount: 12.34567 gives 12.3457 in both columns.
    head.FieldByColumnID(pcBalance).SetAsCurrency(money);
    head.FieldByColumnID(pcLocalRounded).SetAsCurrency(local);
    head.FieldByColumnID(pcLocalBalance).SetAsCurrency(local);
    const platform::DateParts date = platform::DecodeDate(head.FieldByColumnID(pcBusinessDate).AsDateTime());
    // This is the calendar month of the business date, not a period looked up in the context.
    head.FieldByColumnID(pcMonth).SetAsInteger(date.Month);
    head.FieldByColumnID(pcYear).SetAsInteger(date.Year);
    head.FieldByColumnID(pcYear2).SetAsInteger(date.Year);
    RefreshCtrlColumnSets();
    return true;
}

// The argument is ignored: the accountant's flag alone decides, whatever the cashier has done.
bool TReceivablePreGatherBillModal::CheckIsAudit(bool) { return HeadField(pcAccountantAudited).AsBoolean(); }

// Either flag on its own blocks the cancelling.
bool TReceivablePreGatherBillModal::CheckIsCanCancelAudit() {
    return !HeadField(pcCancelLocked).AsBoolean() && !HeadField(pcUsed).AsBoolean();
}

bool TReceivablePreGatherBillModal::CheckIsRed() { return HeadField(pcRedBlueFlag).AsInteger() == 1; }

// Nothing of the advance receipt used: its amount is still all open.
bool TReceivablePreGatherBillModal::CheckIsCanRed() {
    return HeadField(pcMoney).AsCurrency() == HeadField(pcMoneyRounded).AsCurrency();
}

void TReceivablePreGatherBillModal::DefineActionData(platform::TActionItemDefiner& d) {
    PreGatherDefineActionData(d);
}

}  // namespace receivables_models
