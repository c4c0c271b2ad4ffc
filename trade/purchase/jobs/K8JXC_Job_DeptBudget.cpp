/*
 * Streams, copies and resets the department budget job, running the TQELJob step first each time.
 * The names used here are references into Fields, so each assignment writes the record itself.
 */
#include "K8JXC_Job_DeptBudget.h"

namespace purchase_jobs {

void TDeptBudgetJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    archive(DeptID, RwID, BudgetKind, Amount, WPRwID);
}

void TDeptBudgetJob::Assign(const platform::TQELBase& source) {
    TQELJob::Assign(source);
    // A source of another type leaves these five fields unchanged.
    if (const auto* other = dynamic_cast<const TDeptBudgetJob*>(&source)) {
        DeptID = other->DeptID;
        RwID = other->RwID;
        BudgetKind = other->BudgetKind;
        Amount = other->Amount;
        WPRwID = other->WPRwID;
    }
}

void TDeptBudgetJob::ClearData() {
    TQELJob::ClearData();
    DeptID = RwID = BudgetKind = WPRwID = 0;
    Amount = 0;
}

K8_RECORDS_DEFINE(TDeptBudgetJobFields);
K8_REGISTER_CLASSES(TDeptBudgetJob);

}  // namespace purchase_jobs
