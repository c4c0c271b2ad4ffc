// The personnel tables of the personnel service (0x12750010) as far as the
// personnel client and bill models read them: the employees' basic
// information (one row an employee, keyed by EmpGuid), the tables of the
// employee's detail bills (work experience, education, family members,
// rewards, injuries, retirement, stays abroad, redeployments, training,
// professional qualifications), the job titles, the employee categories,
// and the labour contracts and agreements of the contract screen.
//
// Every table but the code tables is a bill table (RwID, RwVrsn, BillCode,
// BillTag); rows of the detail tables belong to their employee by EmpGuid
// and keep the order they were entered in by RwID.
#pragma once

#include <cstdint>
#include <span>

#include "platform/data/tabledesc.h"

namespace platform::hr_jobs {

inline constexpr uint32_t tbl_Hr_EmpBaseInfo = 0x11800;        // 71680: employees' basic information
inline constexpr uint32_t tbl_Hr_EmpWorkExperience = 0x11801;  // 71681: work experience
inline constexpr uint32_t tbl_Hr_Empenducation = 0x11802;      // 71682: education
inline constexpr uint32_t tbl_Hr_EmpFamilyShip = 0x11803;      // 71683: family members
inline constexpr uint32_t tbl_Hr_EmpRewardAndSpunish = 0x11804;  // 71684: rewards and punishments
inline constexpr uint32_t tbl_Hr_EmpPersonLoss = 0x11805;      // 71685: injuries
inline constexpr uint32_t tbl_Hr_EmpRetire = 0x11806;          // 71686: retirement
inline constexpr uint32_t tbl_Hr_EmpGoAbroad = 0x11807;        // 71687: stays abroad
inline constexpr uint32_t tbl_Hr_EmpManoeuvre = 0x11810;       // 71696: redeployments
inline constexpr uint32_t tbl_Hr_EmpTrainingExp = 0x11811;     // 71697: training
inline constexpr uint32_t tbl_Hr_EmpProfessions = 0x11812;     // 71698: professional qualifications
inline constexpr uint32_t tbl_Hr_EmpPosition = 0x11808;        // 职称: job titles (base data)
inline constexpr uint32_t tbl_Hr_EmpType = 0x11815;            // 人员类别: employee categories (base data)
// The contract screen's bills: the labour contract and the four agreements.
inline constexpr uint32_t tbl_Hr_EmpContract = 0x11809;          // 71689: labour contracts
inline constexpr uint32_t tbl_Hr_EmpPosAgreement = 0x1180a;      // 71690: position agreements
inline constexpr uint32_t tbl_Hr_EmpTraAgreement = 0x1180b;      // 71691: training agreements
inline constexpr uint32_t tbl_Hr_EmpMedicalAgreement = 0x1180c;  // 71692: medical periods
inline constexpr uint32_t tbl_Hr_EmpOtherAgreement = 0x1180d;    // 71693: other special agreements

// The dictionary kinds of the employee columns (JC_EnumDict.EnumFamily).
inline constexpr int32_t EnumFamilySex = 1;
inline constexpr int32_t EnumFamilyNation = 59;
inline constexpr int32_t EnumFamilyPolity = 60;
inline constexpr int32_t EnumFamilyMarriage = 62;
inline constexpr int32_t EnumFamilyPosition = 78;

// The tables above, in the catalogue's form.
std::span<const TQELTableDef> HrTables();

}  // namespace platform::hr_jobs
