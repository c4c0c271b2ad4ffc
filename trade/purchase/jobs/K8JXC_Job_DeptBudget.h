// Department budget job: save, delete and select budgets, the budget kind of
// a department, and the budget balance with its booking.
#pragma once

#include <cstdint>

#include "platform/remote/job.h"

namespace purchase_jobs {

enum TJobMethodDeptBudget : uint8_t {
    jm_jxc_db_Save,
    jm_jxc_db_Delete,
    jm_jxc_db_Select,
    jm_jxc_db_SelectType,
    jm_jxc_db_SelectYe,
    jm_jxc_db_UpdateYe,
};

// The fields of the department budget job, named for fixtures and request
// logs.
struct TDeptBudgetJobFields {
    int32_t DeptID = 0;
    int32_t RwID = 0;
    int32_t BudgetKind = 0;
    double Amount = 0;
    int32_t WPRwID = 0;
};
K8_RECORD(TDeptBudgetJobFields, DeptID, RwID, BudgetKind, Amount, WPRwID);

// Streams its own fields after the job's data, in this order: department,
// row ID, budget kind, amount, goods row ID.
class TDeptBudgetJob : public platform::TQELJob {
public:
    K8_JOB(TDeptBudgetJob, 0x12000020, TJobMethodDeptBudget);

    // The fields travel in the hand-written order above; the record only
    // names them.
    TDeptBudgetJobFields Fields;
    int32_t& DeptID = Fields.DeptID;          // jm_jxc_db_SelectType, jm_jxc_db_SelectYe, jm_jxc_db_UpdateYe
    int32_t& RwID = Fields.RwID;              // jm_jxc_db_Delete
    int32_t& BudgetKind = Fields.BudgetKind;  // out of jm_jxc_db_SelectType: 0 none, 1 one amount per department,
                                              // 2 amounts per department and goods category
    double& Amount = Fields.Amount;  // out of jm_jxc_db_SelectYe: the balance; in of jm_jxc_db_UpdateYe: the amount to book
    int32_t& WPRwID = Fields.WPRwID;  // jm_jxc_db_SelectYe: goods row ID; 0 asks for a department budget

    void DefineNamedFields(platform::IQELFilter& filter) override {
        TQELJob::DefineNamedFields(filter);
        filter.DefineRecordData(Fields);
    }
    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;

    // Item index of the job's collection.
    platform::TQELBase* GetBudgetItems(int index) const { return Items(index); }
};

}  // namespace purchase_jobs
