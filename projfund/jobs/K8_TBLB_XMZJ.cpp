// The project-funds tables' descriptors and their registration with the
// platform's table catalogue.

#include "K8_TBLB_XMZJ.h"

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/service.h"

namespace projfund_jobs {

namespace {

using platform::TQELColumnLabelData;
using platform::TQELTableDef;
using platform::TQELTableLabelData;
using platform::dtBoolean;
using platform::dtBytes;
using platform::dtDateTime;
using platform::dtFloat;
using platform::dtInteger;
using platform::dtString;

constexpr uint32_t XMZJRowClassOf(int n) { return 0x12571000u + 2u * uint32_t(n) + 1u; }

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.

constexpr TQELTableLabelData kProjectTable = {"JC_Project", "基建项目", tbl_JC_Project, 0, 0, XMZJRowClassOf(0),
                                              0, platform::tkCode, 4, 0};
constexpr TQELColumnLabelData kProjectColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, prj_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "项目编码", "''", "", 0, 0, 0, prj_StdCode, 60, 0, 0, dtString, 0x16, {}},
    {"PrntCode", "上级编码", "''", "", 0, 0, 0, prj_PrntCode, 200, 0, 0, dtString, 0x11, {}},
    {"StdName", "项目名称", "''", "", 0, 0, 0, prj_StdName, 200, 0, 0, dtString, 0x12, {}},
    {"Level", "级次", "1", "", 0, 0, 0, prj_Level, 0, 0, 0, dtInteger, 0x11, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, prj_OrgID, 0, 0, 0, dtInteger, 0x11, {}},
    {"DaoZhangFlag", "到账标志", "0", "", 0, 0, 0, prj_DaoZhangFlag, 0, 0, 0, dtInteger, 0x10, {}},
    {"TotalMoney", "总投资", "0", "", 0, 0, 0, prj_TotalMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"MoneyCtrls", "资金控制", "", "", 0, 0, 0, prj_MoneyCtrls, 0, 0, 0, dtBytes, 0x11, {}},
    {"UnitCode", "单位编码", "''", "", 0, 0, 0, prj_UnitCode, 60, 0, 0, dtString, 0x10, {}},
    {"IsAudit", "参与评审", "0", "", 0, 0, 0, prj_IsAudit, 0, 0, 0, dtBoolean, 0x11, {}},
    {"IsStop", "停用", "0", "", 0, 0, 0, prj_IsStop, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BuildUnitID", "建设单位ID", "0", "", 0, 0, 0, prj_BuildUnitID, 0, 0, 0, dtInteger, 0x11, {}},
    {"BuildUnitCode", "建设单位编码", "''", "", 0, 0, 0, prj_BuildUnitCode, 60, 0, 0, dtString, 0x10, {}},
    {"BuildUnitName", "建设单位", "''", "", 0, 0, 0, prj_BuildUnitName, 200, 0, 0, dtString, 0x10, {}},
    {"FullName", "项目全称", "''", "", 0, 0, 0, prj_FullName, 200, 0, 0, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kPlanHeadTable = {"JJ_ProjPlan_H", "项目概算", tbl_JJ_ProjPlan_H, 0, 0,
                                               XMZJRowClassOf(1), 0, platform::tkBill, 4, 0};
constexpr TQELColumnLabelData kPlanHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"ProjectID", "项目ID", "0", "", tbl_JC_Project, prj_RwID, 0, bh_ProjectID, 0, 0, 1, dtInteger, 0x11, {}},
    {"ProjectCode", "项目编码", "''", "", tbl_JC_Project, prj_StdCode, 0, bh_ProjectCode, 60, 0, 1, dtString, 0x30, {}},
    {"ProjectName", "项目名称", "''", "", tbl_JC_Project, prj_StdName, 0, bh_ProjectName, 200, 0, 1, dtString, 0x30, {}},
    {"OrgCode", "单位编码", "''", "", 0, 0, 0, bh_OrgCode, 50, 0, 0, dtString, 0x10, {}},
    {"OrgName", "单位名称", "''", "", 0, 0, 0, bh_OrgName, 100, 0, 0, dtString, 0x10, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, bh_ConfirmFlag, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, bh_Confirmer, 60, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, bh_ConfirmDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AuditFlag", "审批标志", "0", "", 0, 0, 0, bh_AuditFlag, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Auditor", "审批人", "''", "", 0, 0, 0, bh_Auditor, 60, 0, 0, dtString, 0x10, {}},
    {"AuditDate", "审批日期", "", "", 0, 0, 0, bh_AuditDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AcrisFlag", "附件标志", "0", "", 0, 0, 0, bh_AcrisFlag, 0, 0, 0, dtBoolean, 0x11, {}},
    {"MstrID", "主单ID", "0", "", 0, 0, 0, bh_MstrID, 0, 0, 0, dtInteger, 0x11, {}},
    {"TotalMoney", "概算金额", "0", "", 0, 0, 0, bh_TotalMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"PPModeCode", "方式", "157", "", 0, 0, 0, bh_PPModeCode, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, bh_Remark, 200, 0, 0, dtString, 0x10, {}},
    {"ProjFullName", "项目全称", "''", "", 0, 0, 0, bh_ProjFullName, 200, 0, 0, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kPlanItemTable = {"JJ_ProjPlan_I", "项目概算明细", tbl_JJ_ProjPlan_I, 0, 0,
                                               XMZJRowClassOf(2), 0, platform::tkBill, 4, 0};
constexpr TQELColumnLabelData kPlanItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "主单ID", "0", "", tbl_JJ_ProjPlan_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x11, {}},
    {"IProjectID", "项目ID", "0", "", tbl_JC_Project, prj_RwID, 0, bi_IProjectID, 0, 0, 1, dtInteger, 0x11, {}},
    {"IProjectCode", "项目编码", "''", "", tbl_JC_Project, prj_StdCode, 0, bi_IProjectCode, 60, 0, 1, dtString, 0x30, {}},
    {"IProjectName", "项目名称", "''", "", tbl_JC_Project, prj_StdName, 0, bi_IProjectName, 200, 0, 1, dtString, 0x30, {}},
    {"Money", "金额", "0", "", 0, 0, 0, bi_Money, 0, 2, 0, dtFloat, 0x10, {}},
    {"PPModeCode", "方式", "157", "", 0, 0, 0, bi_PPModeCode, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, bi_Remark, 200, 0, 0, dtString, 0x10, {}},    {"SrcID", "资金来源ID", "0", "", 0, 0, 0, bi_SrcID, 0, 0, 0, dtInteger, 0x11, {}},
    {"SrcCode", "资金来源编码", "''", "", 0, 0, 0, bi_SrcCode, 60, 0, 0, dtString, 0x10, {}},
    {"SrcName", "资金来源", "''", "", 0, 0, 0, bi_SrcName, 200, 0, 0, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kAcsrisTable = {"JJ_ProjAcsris", "项目附件", tbl_JJ_ProjAcsris, 0, 0,
                                             XMZJRowClassOf(3), 0, platform::tkOther, 4, 0};
constexpr TQELColumnLabelData kAcsrisColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, acs_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"TableID", "表ID", "0", "", 0, 0, 0, acs_TableID, 0, 0, 0, dtInteger, 0x11, {}},
    {"TableName", "表名", "''", "", 0, 0, 0, acs_TableName, 60, 0, 0, dtString, 0x11, {}},
    {"TableRwID", "行ID", "0", "", 0, 0, 0, acs_TableRwID, 0, 0, 0, dtInteger, 0x11, {}},
    {"ReMark", "附件说明", "''", "", 0, 0, 0, acs_ReMark, 200, 0, 0, dtString, 0x10, {}},
    {"StdName", "文件名", "''", "", 0, 0, 0, acs_StdName, 200, 0, 0, dtString, 0x10, {}},
    {"ACData", "附件内容", "", "", 0, 0, 0, acs_ACData, 0, 0, 0, dtBytes, 0x10, {}},
};

constexpr TQELTableDef kXMZJTables[] = {
    {&kProjectTable, kProjectColumns},
    {&kPlanHeadTable, kPlanHeadColumns},
    {&kPlanItemTable, kPlanItemColumns},
    {&kAcsrisTable, kAcsrisColumns},
};

const platform::TTableCatalogueRegistrar kXMZJCatalogue(kXMZJTables, XMZJTblbStructVrsn, XMZJServiceID);
const platform::TServiceCaption kXMZJServiceCaption(XMZJServiceID, "项目资金管理");

}  // namespace

std::span<const platform::TQELTableDef> XMZJTableDefs() { return kXMZJTables; }

}  // namespace projfund_jobs
