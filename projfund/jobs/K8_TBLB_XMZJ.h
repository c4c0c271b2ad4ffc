// The project-funds tables the bill models and the client work on, as
// constant descriptors of the platform's table catalogue: the projects
// (JC_Project), the estimate bill's head and detail (JJ_ProjPlan_H,
// JJ_ProjPlan_I) and the attachments of any project-funds row
// (JJ_ProjAcsris).
//
// Only the columns the models and screens read or write are described;
// every database opened while the package is loaded gets the tables. Label
// class n has the ID 0x12571000 + 2n, its row class the label's ID + 1.
#pragma once

#include <cstdint>
#include <span>

#include "K8_Const_XMZJ.h"
#include "platform/data/tabledesc.h"

namespace projfund_jobs {

// Structure version of the catalogue.
inline constexpr uint32_t XMZJTblbStructVrsn = 1;

inline constexpr uint32_t tbl_JJ_ProjPlan_H = 70415;
inline constexpr uint32_t tbl_JJ_ProjPlan_I = 70416;
inline constexpr uint32_t tbl_JJ_ProjAcsris = 70495;

// Column IDs of JC_Project.
enum TXMZJProjectColumn : int16_t {
    prj_RwID = 1,
    prj_StdCode = 6,
    prj_PrntCode = 7,
    prj_StdName = 8,
    prj_Level = 9,
    prj_OrgID = 11,
    prj_DaoZhangFlag = 40,
    prj_TotalMoney = 41,
    prj_MoneyCtrls = 42,
    prj_UnitCode = 43,   // begins with the code of the unit owning the project
    prj_IsAudit = 44,    // takes part in project reviews ("参与")
    prj_IsStop = 45,     // kept out of every bill of the sector edition
    prj_BuildUnitID = 46,  // the build unit (JC_BuildUnit) with its code and name
    prj_BuildUnitCode = 47,
    prj_BuildUnitName = 48,
    prj_FullName = 49,     // the project's full name
    prj_ShrtName = 10,     // mnemonic
    // Attribute identifiers whose usual places hold the columns above.
    prj_ProjPropID = 140,
    prj_PlanTypeID = 141,
    prj_ProjScaleID = 142,
    prj_ProjUseID = 143,
};

// Column IDs of a project-funds bill head (JJ_ProjPlan_H) beyond the
// designer's standard ones (RwID 1, year 4, code 6, organisation 11, format
// 13, bill date 15).
enum TXMZJBillHeadColumn : int16_t {
    bh_ProjectID = 32,
    bh_ProjectCode = 34,
    bh_ProjectName = 35,
    bh_OrgCode = 36,
    bh_OrgName = 37,
    bh_ConfirmFlag = 38,
    bh_Confirmer = 39,
    bh_ConfirmDate = 40,
    bh_ProjFullName = 41,  // the project's full name, shown by the total investment
    bh_Auditor = 42,
    bh_AuditDate = 43,
    bh_AcrisFlag = 44,
    bh_MstrID = 45,
    bh_TotalMoney = 46,
    bh_PPModeCode = 47,
    bh_Remark = 48,
    bh_AuditFlag = 49,
    bh_PlanNoID = 50,  // the estimate's plan batch (JC_PlanNum)
    bh_YSS = 51,       // the estimate's budget of the year, read by the fund status report
};

// Column IDs of a project-funds bill detail (JJ_ProjPlan_I) beyond RwID 1
// and the head link MstrID 2.
enum TXMZJBillItemColumn : int16_t {
    bi_IProjectID = 32,
    bi_IProjectCode = 33,
    bi_IProjectName = 34,
    bi_Money = 35,
    bi_SrcName = 36,  // the name of a total-investment row's money source (SrcID 38, code 39)
    bi_Remark = 37,
    bi_SrcID = 38,    // the money source of a total-investment row, with its code and name
    bi_SrcCode = 39,
    bi_PPModeCode = 40,  // the row's mode (157 normal, 159 counts negative)
};

// Column IDs of JJ_ProjAcsris.
enum TXMZJAcsrisColumn : int16_t {
    acs_RwID = 1,
    acs_TableID = 32,
    acs_TableName = 33,
    acs_TableRwID = 34,
    acs_ReMark = 35,
    acs_StdName = 36,
    acs_ACData = 37,
};

// The catalogue, in registration order.
std::span<const platform::TQELTableDef> XMZJTableDefs();
// The projects' bank roll (JJ_BankRoll), kept by the service: registered
// while the package is loaded; false withdraws it, as when the service's
// tables are not there, and true brings it back.
void XMZJBankRollRegistered(bool on);

}  // namespace projfund_jobs
