/*
 * Makes the contract model out of the common receivables model: it names the three tables, gives a
 * new contract its starting flags and reads the audit state from the head.
 */
#include "K8_Util_ReceContactBusinessModel.h"

#include "platform/data/cacheitem.h"

namespace receivables_models {

using namespace platform::receivables_jobs;

// Registered by class only: a contract is opened by its class identifier.
K8_REGISTER_MODELS(TReceContactBusinessModel);

bool TReceContactBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_Contract1;
    detail = tbl_YS_Contract2;
    assist = tbl_YS_Contract3;
    return true;
}

void TReceContactBusinessModel::AfterAdd() {
    TReceivablesBusinessModel::AfterAdd();
    // Set after the base has prepared the new head; column 44 is the flag that CheckIsAudit reads.
    for (int16_t column : {44, 46, 49}) HeadField(column).SetAsBoolean(false);
    RefreshCtrlColumnSets();
}

bool TReceContactBusinessModel::CheckIsAudit(bool) { return HeadField(44).AsBoolean(); }

}  // namespace receivables_models
