// The contract screen's bills: the labour contract and four agreements. The
// labour contract shows its employee beside the bill, reckons its end from
// the start and the term (years of 365 days, months of 30), and a new one
// becomes the employee's latest contract in the basic information.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Model_EmpContractBase.h"
#include "K8_Model_EmpInfo.h"
#include "platform/core/datetime.h"
#include "platform/jobs/hr_tables.h"

namespace hr_models {

// Column sets of the contract bills the rules address.
enum THrContractColumn : int16_t {
    hcContractType = 35,
    hcContractStart = 41,
    hcContractYears = 44,
    hcContractYearsText = 45,
    hcContractMonths = 46,
    hcContractMonthsText = 47,
    hcContractEnd = 48,
    hcContractTerm = 50,
    hcContractEmpName = 52,
    hcContractEmpCode = 53,
    hcContractIdCard = 54,
    hcContractPosition = 55,
};

// The years and months of the term's code rows; another code counts 0.
int ContractYears(int32_t code);
int ContractMonths(int32_t code);
// start + 365 × years + 30 × months days.
platform::TDateTime ContractEndDate(platform::TDateTime start, int32_t yearsCode, int32_t monthsCode);

// A contract bill of one table.
template <uint32_t TableID>
using TEmpContractTableModel = TEmpDetailModel<TableID, TEmpContractBaseModel>;

class TEmpContractModel : public TEmpContractTableModel<platform::hr_jobs::tbl_Hr_EmpContract> {
public:
    K8_BILLMODEL(TEmpContractModel, 0x12770021, int32_t(platform::hr_jobs::tbl_Hr_EmpContract));
    std::string ModelDescription() const override { return "人力资源-合同信息表模型"; }
    void AfterAdd() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void EmplChangedNotifier() override;
    void ExtSavedRequest(platform::IQELRequest& request) override;
    // The employee's code, name, identity number and position beside the bill.
    void ShowEmpBaseInfo();

    // The select of the employee's panel and the update of the basic
    // information; values quoted, a GUID that is no GUID refused.
    static std::string EmpBaseInfoSql(const std::string& empGuid);
    static std::string LatestContractSql(int32_t contractType, const std::string& endDate, const std::string& empGuid);
};

// An agreement: nothing of its own but its identity.
#define K8_HR_AGREEMENT_MODEL(T, ID, TABLE, DESCRIPTION)                                  \
    class T : public TEmpContractTableModel<platform::hr_jobs::TABLE> {                   \
    public:                                                                               \
        K8_BILLMODEL(T, ID, int32_t(platform::hr_jobs::TABLE));                           \
        std::string ModelDescription() const override { return DESCRIPTION; }             \
    }

K8_HR_AGREEMENT_MODEL(TEmpPosAgreementModel, 0x12770022, tbl_Hr_EmpPosAgreement, "人力资源-岗位协议信息表模型");
K8_HR_AGREEMENT_MODEL(TEmpTraAgreementModel, 0x12770023, tbl_Hr_EmpTraAgreement, "人力资源-培训协议信息表模型");
K8_HR_AGREEMENT_MODEL(TEmpMedicalAgreementModel, 0x12770024, tbl_Hr_EmpMedicalAgreement, "人力资源-医疗期信息表模型");
K8_HR_AGREEMENT_MODEL(TEmpOtherAgreementModel, 0x12770025, tbl_Hr_EmpOtherAgreement, "人力资源-其它专项信协议模型");

#undef K8_HR_AGREEMENT_MODEL

}  // namespace hr_models
