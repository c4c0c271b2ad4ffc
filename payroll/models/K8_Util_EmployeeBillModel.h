// The payroll employee record as a bill: one row of Gz_EmployeeInfo. The
// payroll employee list embeds the model under its grid and drives it with
// TEmployeeModelOpFilterAtom (mode 5): add (pre-filled from the department
// the list has selected), modify, delete and browse. A successful save is
// reported back with TEmployeeInfoEditAtom, and it moves the salary rows of
// the current period to the employee's department.
//
// Where the values go: the department's row ID into BMID (the department
// the payroll queries read), the category into GzLbID, the time of entry
// into InputTime; a change of the identity paper's kind (CertType, its row
// in CertTypeID) bounds the identity number (IDCardNum) to the length the
// kind gives in Gz_CertType.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_GzFilter.h"
#include "platform/billdesign/bizmodel.h"

namespace payroll_models {

// The save action of the list's save button.
inline constexpr int GzEmployeeSaveActionID = 4097;

class TEmployeeInfoModel : public platform::TBaseFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TEmployeeInfoModel, 0x12430001, 1031);
    std::string ModelDescription() const override { return "工资-职员信息模型"; }
    uint32_t GetDefaultSvcID() const override;
    int GetFilterLevel() const override { return 0; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    // The save item the list's save button runs.
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void FilterModelOpAtom(platform::TQELFilterEvent& e, payroll_client::TEmployeeModelOpFilterAtom& atom);
    void ActionSaveBill(platform::TQELUIActionInfo& info, int mode);

    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind, std::string& text,
                             bool& handled) override;
    void AfterSave() override;
    bool BeforeDelete() override;

    // The text AfterSave runs for a saved row, per SQL type (2: SQL Server,
    // else Oracle-like).
    static std::string MoveSalaryRowsSql(int sqlType, int32_t bmID, int32_t employeeID, int32_t year, int32_t period);

    payroll_client::TOperatorState Operation() const { return operation_; }
    int32_t GzYear() const { return year_; }
    int32_t GzPeriod() const { return period_; }

private:
    payroll_client::TOperatorState operation_ = payroll_client::oBrowse;
    int32_t year_ = 0;
    int32_t period_ = 0;
};

}  // namespace payroll_models
