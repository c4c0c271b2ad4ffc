// The personal salary ledger: one employee's salary totals of one year,
// period by period, the employee chosen from a department's list, and the
// ledgers of many employees printed in one run.
#pragma once

#include "K8_Frame_GzQueryResult.h"

namespace payroll_client {

class TK8FrmPersonalSalary : public TK8FrmQueryResult {
public:
    K8_CLASS(TK8FrmPersonalSalary, 0x12420051);
    TK8FrmPersonalSalary();

    void CustomizeFrame() override;
    bool DefineShowBmTree() override { return true; }
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    void TvBmInfoChange(platform::TTreeNode* node) override;

    // The employees of the category in the department and the departments
    // whose codes begin with its code; the first one's ledger, or an empty
    // ledger when there is none.
    void LoadEmployees(const std::string& deptCode);
    // The ledger of the employee (-1: the selected one, 0 when none) in the spin's year.
    void LoadLedger(int32_t employeeID = -1);
    // The ledgers of the selected employee and of every one after it.
    void BatchPrint();
    // The text that lists the employees of the department code.
    static std::string EmployeeListSql(int32_t gzLbID, const std::string& deptCode);

    TGzPersonalSalaryQuery& LedgerQuery() const { return static_cast<TGzPersonalSalaryQuery&>(Query()); }

    platform::TLabel LblYear{&PnlTop, "LblYear", "年度"};
    platform::TSpinEdit SpnYear{&PnlTop, "SpnYear"};
    platform::TListView LvEmployee{&PnlLeft, "LvEmployee"};

private:
    int32_t SelectedEmployee() const;
};

}  // namespace payroll_client
