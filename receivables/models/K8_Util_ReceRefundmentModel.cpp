/*
 * Saves and audits refunds, a head table with detail rows. Saving checks the year and the two
 * accounts' currency, then derives year, period, balance and the has-detail flag. That stored flag
 * later decides which head columns are locked when the bill is modified. Three independent audit
 * steps each set their own flag, and changing the kind during entry empties the rows.
 */
#include "K8_Util_ReceRefundmentModel.h"

#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace receivables_models {

using namespace platform::receivables_jobs;

K8_REGISTER_BILLMODELS(TReceRefundmentBusinessModel);

bool TReceRefundmentBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_TK1;
    detail = tbl_YS_TK2;
    assist = 0;
    return true;
}

void TReceRefundmentBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TReceivablesBusinessModel::DefineObjFilter(definer);
    BindAuditStepAction(raRefundAccountant, rakAccountant, tcAccountantAudited);
    BindAuditStepAction(raRefundCashier, rakCashier, tcCashierAudited);
    BindAuditStepAction(raRefundSupervisor, rakSupervisor, tcSupervisorAudited);
}

// A refund saved without detail rows stays fully editable.
void TReceRefundmentBusinessModel::InitModBill() {
    if (!HeadField(tcHasDetail).AsBoolean()) return;
    for (int16_t column : {33, 54, 76})
        if (platform::TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet(column))
            cs->SetOptions(cs->Options() | platform::ccoReadOnly | platform::ccoMarker800);
}

bool TReceRefundmentBusinessModel::BeforeSave() {
    CheckHistoricalYear("历史年度不能进行单据录入！");
    if (!TReceivablesBusinessModel::BeforeSave()) return false;
    // Unfilled accounts are left out, so a refund with only one of the two accounts passes.
    if (!CheckAccountsCurrency({tcBankKM, tcKM})) return false;
    // An idle model has nothing to derive, so the head stays untouched.
    if (GetState() == platform::bmsIdle) return true;
    platform::TK8CacheItem& head = Head();
    const int year = GetK8Context().GetCurrYear();
    head.FieldByColumnID(4).SetAsInteger(year);
    head.FieldByColumnID(tcYear).SetAsInteger(year);
    // The period follows the bill date, while the year above is the context's current one.
    head.FieldByColumnID(tcPeriod).SetAsInteger(GetPeriodByBillDate());
    const bool hasDetail = BillDataObj().DetailCount() > 0;
    // With rows the head keeps no balance of its own; without rows a refund of 500 leaves 500
    // open.
    if (hasDetail)
        head.FieldByColumnID(tcBalance).SetAsCurrency(platform::Currency());
    else
        head.FieldByColumnID(tcBalance).SetAsCurrency(head.FieldByColumnID(tcMoney).AsCurrency());
    head.FieldByColumnID(tcHasDetail).SetAsBoolean(hasDetail);
    RefreshCtrlColumnSets();
    return true;
}

bool TReceRefundmentBusinessModel::CheckIsAudit(bool all) {
    const bool a = HeadField(tcAccountantAudited).AsBoolean();
    const bool c = HeadField(tcCashierAudited).AsBoolean();
    const bool s = HeadField(tcSupervisorAudited).AsBoolean();
    // With only the accountant's step done, all=true gives false and all=false gives true.
    return all ? a && c && s : a || c || s;
}

bool TReceRefundmentBusinessModel::CheckIsCanCancelAudit() {
    // The CAV state counts only for a refund without detail rows.
    if (BillDataObj().DetailCount() == 0 && HeadField(tcCAVState).AsInteger() != 0) return false;
    if (HeadField(tcCancelLocked).AsBoolean()) return false;
    return HeadField(tcVoucher).AsInteger() == 0;
}

void TReceRefundmentBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                          platform::TK8CtrlColumnSet& field) {
    TReceivablesBusinessModel::FieldValueChangedEvent(sets, field);
    const uint8_t state = GetBillState();
    // Only a change made during entry may clear rows, not one that comes from loading a bill.
    if ((state != platform::bsNew && state != platform::bsEditing) || Reinited()) return;
    if (sets.TableIndex() != 0 || field.ColumnID() != tcKind || BillDataObj().DetailCount() == 0) return;
    ClearDetailRows();
}

}  // namespace receivables_models
