// The project-funds tables' descriptors and their registration with the
// platform's table catalogue.

#include "K8_TBLB_XMZJ.h"

#include <memory>

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/service.h"
#include "platform/sql/sqldb.h"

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

// Gives each table its own odd row-class number: n = 0 yields 0x12571001, n = 1 yields 0x12571003
// and n = 12 yields 0x12571019. The tables below use 0 to 12 once each, the separately registered
// bank roll taking 10, so a further table starts at 13, which is 0x1257101B. Reusing an n would
// give two tables the same row class.
constexpr uint32_t XMZJRowClassOf(int n) { return 0x12571000u + 2u * uint32_t(n) + 1u; }

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.

constexpr TQELTableLabelData kProjectTable = {"JC_Project", "基建项目", tbl_JC_Project, 0, 0, XMZJRowClassOf(0),
                                              0, platform::tkCode, 4, 0};
// The project tree depends on these rows in two ways: TK8XMZJInitPjt finds the row identifier by
// column ID 1, but StdCode, StdName and PrntCode by their names, so renaming one of the three
// makes its getter raise. Column IDs do not follow the position in the list: RwVrsn has ID 3 and
// stands after FullName. A new column therefore needs an ID unused in the whole list, not the next
// one after its neighbour. PrntCode holds the path of row identifiers, so its length of 200 limits
// the depth: with five-digit identifiers a level takes 6 characters, and 33 levels plus the
// leading bar take 199.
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
    // The standard code-table columns and the project's own data the
    // master-data screens and the dBASE import write.
    {"RwVrsn", "行版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"ZtYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"ObjID", "ObjID", "0", "", 0, 0, 0, 5, 0, 0, 0, dtInteger, 0x11, {}},
    {"ShrtName", "助记码", "''", "", 0, 0, 0, prj_ShrtName, 25, 0, 0, dtString, 0x10, {}},
    {"StartFlag", "启用", "1", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 18, 250, 0, 0, dtString, 0x10, {}},
    {"SGCode", "手工编号", "''", "", 0, 0, 0, 33, 50, 0, 0, dtString, 0x10, {}},
    {"ProjTypeID", "项目类型ID", "0", "", 0, 0, 0, 37, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjPivotID", "重点项目标识ID", "0", "", 0, 0, 0, 52, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjAreaID", "跨区项目标识ID", "0", "", 0, 0, 0, 55, 0, 0, 0, dtInteger, 0x11, {}},
    {"BuildCtnt", "主要建设内容", "''", "", 0, 0, 0, 58, 250, 0, 0, dtString, 0x10, {}},
    {"BuildAddress", "建设地址", "''", "", 0, 0, 0, 59, 200, 0, 0, dtString, 0x10, {}},
    {"MngRelatID", "隶属关系ID", "0", "", 0, 0, 0, 60, 0, 0, 0, dtInteger, 0x11, {}},
    {"StartDate", "开工日期", "", "", 0, 0, 0, 63, 0, 0, 0, dtDateTime, 0x10, {}},
    {"EndDate", "竣工日期", "", "", 0, 0, 0, 64, 0, 0, 0, dtDateTime, 0x10, {}},
    {"CfrmMark", "立项批复文号", "''", "", 0, 0, 0, 65, 100, 0, 0, dtString, 0x10, {}},
    {"BDETMTMark", "概算批准文号", "''", "", 0, 0, 0, 66, 100, 0, 0, dtString, 0x10, {}},
    {"BuildStatID", "建设状态ID", "0", "", 0, 0, 0, 67, 0, 0, 0, dtInteger, 0x11, {}},
    {"AccountID", "项目账户ID", "0", "", 0, 0, 0, 70, 0, 0, 0, dtInteger, 0x11, {}},
    {"JurdclPerson", "项目负责人", "''", "", 0, 0, 0, 73, 50, 0, 0, dtString, 0x10, {}},
    {"BidFlag", "是否招标", "0", "", 0, 0, 0, 74, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BidNO", "中标编号", "''", "", 0, 0, 0, 75, 50, 0, 0, dtString, 0x10, {}},
    {"BidMoney", "中标金额", "0", "", 0, 0, 0, 76, 0, 2, 0, dtFloat, 0x10, {}},
    {"ProjWayID", "所属行业ID", "0", "", 0, 0, 0, 77, 0, 0, 0, dtInteger, 0x11, {}},
    {"BuildAreaID", "建设地市ID", "0", "", 0, 0, 0, 80, 0, 0, 0, dtInteger, 0x11, {}},
    {"CfmUnitID", "批准单位ID", "0", "", 0, 0, 0, 83, 0, 0, 0, dtInteger, 0x11, {}},
    {"WLUnitID", "乙方单位ID", "0", "", 0, 0, 0, 87, 0, 0, 0, dtInteger, 0x11, {}},
    {"FloorCount", "层数", "0", "", 0, 0, 0, 90, 0, 0, 0, dtInteger, 0x10, {}},
    {"StructType", "结构形式", "''", "", 0, 0, 0, 91, 100, 0, 0, dtString, 0x10, {}},
    {"DesignUnit", "设计单位名称", "''", "", 0, 0, 0, 92, 200, 0, 0, dtString, 0x10, {}},
    {"CstUnit", "施工单位名称", "''", "", 0, 0, 0, 93, 200, 0, 0, dtString, 0x10, {}},
    {"JLUnit", "监理单位", "''", "", 0, 0, 0, 94, 200, 0, 0, dtString, 0x10, {}},
    {"PactArea", "合同面积", "0", "", 0, 0, 0, 95, 0, 2, 0, dtFloat, 0x10, {}},
    {"ActStartDate", "实际开工日期", "", "", 0, 0, 0, 96, 0, 0, 0, dtDateTime, 0x10, {}},
    {"UnitPerson", "单位负责人", "''", "", 0, 0, 0, 97, 50, 0, 0, dtString, 0x10, {}},
    {"CWPerson", "财务负责人", "''", "", 0, 0, 0, 98, 50, 0, 0, dtString, 0x10, {}},
    {"Phone", "联系电话", "''", "", 0, 0, 0, 99, 50, 0, 0, dtString, 0x10, {}},
    // The fields of the editions that show them: the government purchase and
    // completion marks and the budget of one edition, the land, building and
    // acceptance data of another.
    {"IsGovBuy", "是否政府采购", "''", "", 0, 0, 0, 111, 20, 0, 0, dtString, 0x10, {}},
    {"IsFinished", "项目是否完结", "''", "", 0, 0, 0, 114, 20, 0, 0, dtString, 0x10, {}},
    {"ZDArea", "实际征地面积", "0", "", 0, 0, 0, 126, 0, 2, 0, dtFloat, 0x10, {}},
    {"ZDMoney", "实际征地费用", "0", "", 0, 0, 0, 127, 0, 2, 0, dtFloat, 0x10, {}},
    {"FloorArea", "一层占地面积", "0", "", 0, 0, 0, 128, 0, 2, 0, dtFloat, 0x10, {}},
    {"BuildHeight", "建筑高度", "0", "", 0, 0, 0, 129, 0, 2, 0, dtFloat, 0x10, {}},
    {"FloorHeight", "层高", "0", "", 0, 0, 0, 130, 0, 2, 0, dtFloat, 0x10, {}},
    {"LegalPerson", "法定代表人", "''", "", 0, 0, 0, 131, 50, 0, 0, dtString, 0x10, {}},
    {"CheckDate", "验收日期", "", "", 0, 0, 0, 132, 0, 0, 0, dtDateTime, 0x10, {}},
    {"CheckResult", "验收情况", "''", "", 0, 0, 0, 133, 250, 0, 0, dtString, 0x10, {}},
    {"PriceAuditOrg", "审价机构", "''", "", 0, 0, 0, 134, 200, 0, 0, dtString, 0x10, {}},
    {"BudgetMoney", "预算数", "0", "", 0, 0, 0, 136, 0, 2, 0, dtFloat, 0x10, {}},
    // The target project of the finance edition (JC_TargetProj).
    {"TargetProjID", "指标项目ID", "0", "", 0, 0, 0, 106, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjPropID", "项目性质ID", "0", "", 0, 0, 0, prj_ProjPropID, 0, 0, 0, dtInteger, 0x11, {}},
    {"PlanTypeID", "计划类别ID", "0", "", 0, 0, 0, prj_PlanTypeID, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjScaleID", "项目规模ID", "0", "", 0, 0, 0, prj_ProjScaleID, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjUseID", "项目用途ID", "0", "", 0, 0, 0, prj_ProjUseID, 0, 0, 0, dtInteger, 0x11, {}},
    // The budget subject of the finance edition (JC_BudgetKM), before its code and name.
    {"KMID", "预算科目ID", "0", "", 0, 0, 0, 117, 0, 0, 0, dtInteger, 0x11, {}},
    // The project's totals the server keeps: estimate, budget, investment
    // plan, contracts, receipts and payments.
    {"TotalGS", "概算总额", "0", "", 0, 0, 0, 120, 0, 2, 0, dtFloat, 0x10, {}},
    {"TotalBudget", "预算总额", "0", "", 0, 0, 0, 121, 0, 2, 0, dtFloat, 0x10, {}},
    {"TotalPlan", "投资计划总额", "0", "", 0, 0, 0, 122, 0, 2, 0, dtFloat, 0x10, {}},
    {"TotalCtrct", "合同总额", "0", "", 0, 0, 0, 123, 0, 2, 0, dtFloat, 0x10, {}},
    {"TotalRcv", "收款总额", "0", "", 0, 0, 0, 124, 0, 2, 0, dtFloat, 0x10, {}},
    {"TotalPay", "付款总额", "0", "", 0, 0, 0, 125, 0, 2, 0, dtFloat, 0x10, {}},
};

// This head and JJ_ProjPlan_I below form one bill: the lines point back to the head's RwID through
// their MstrID.
constexpr TQELTableLabelData kPlanHeadTable = {"JJ_ProjPlan_H", "项目概算", tbl_JJ_ProjPlan_H, 0, 0,
                                               XMZJRowClassOf(1), 0, platform::tkBill, 4, 0};
// ProjectID, ProjectCode and ProjectName share link group 1 and refer to the identifier, code and
// name of JC_Project, so together they describe one referenced project. A second reference in the
// same table needs another group number, as the money source has in the item table. OrgID also
// refers to a table but stays in group 0, because OrgCode and OrgName carry no reference of their
// own. The columns with bh_ names take their IDs from shared constants, and the literal IDs must
// not collide with those.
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
    {"PlanNoID", "计划批次ID", "0", "", 0, 0, 0, bh_PlanNoID, 0, 0, 0, dtInteger, 0x10, {}},
    {"yss", "预算数", "0", "", 0, 0, 0, bh_YSS, 0, 2, 0, dtFloat, 0x10, {}},
};

// The money sources (JC_FinacSrc), labelled with the bills' tables.
constexpr uint32_t kFinacSrcTable = 70412;

// The row class follows the head's: n = 2 gives 0x12571005.
constexpr TQELTableLabelData kPlanItemTable = {"JJ_ProjPlan_I", "项目概算明细", tbl_JJ_ProjPlan_I, 0, 0,
                                               XMZJRowClassOf(2), 0, platform::tkBill, 4, 0};
// Two references live side by side here: group 1 ties the IProject columns to JC_Project, group 2
// ties the Src columns to the money sources. The latter use the literal column IDs 1, 6 and 8, the
// same numbers that RwID, StdCode and StdName have in the code-table layout below. MoneySrcID is
// not part of group 2: its caption speaks of project content and it has no reference table. The
// investment plan lines have a column of the same name captioned as the money source, so the two
// must not be matched by name.
constexpr TQELColumnLabelData kPlanItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "主单ID", "0", "", tbl_JJ_ProjPlan_H, 1, 0, 2, 0, 0, 0, dtInteger, 0x11, {}},
    {"IProjectID", "项目ID", "0", "", tbl_JC_Project, prj_RwID, 0, bi_IProjectID, 0, 0, 1, dtInteger, 0x11, {}},
    {"IProjectCode", "项目编码", "''", "", tbl_JC_Project, prj_StdCode, 0, bi_IProjectCode, 60, 0, 1, dtString, 0x30, {}},
    {"IProjectName", "项目名称", "''", "", tbl_JC_Project, prj_StdName, 0, bi_IProjectName, 200, 0, 1, dtString, 0x30, {}},
    {"Money", "金额", "0", "", 0, 0, 0, bi_Money, 0, 2, 0, dtFloat, 0x10, {}},
    {"PPModeCode", "方式", "157", "", 0, 0, 0, bi_PPModeCode, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, bi_Remark, 200, 0, 0, dtString, 0x10, {}},
    // The money source of the row, looked up in 资金来源 by its code.
    {"SrcID", "资金来源ID", "0", "", kFinacSrcTable, 1, 0, bi_SrcID, 0, 0, 2, dtInteger, 0x11, {}},
    {"SrcCode", "资金来源编码", "''", "", kFinacSrcTable, 6, 0, bi_SrcCode, 60, 0, 2, dtString, 0x30, {}},
    {"SrcName", "资金来源", "''", "", kFinacSrcTable, 8, 0, bi_SrcName, 200, 0, 2, dtString, 0x30, {}},
    {"MoneySrcID", "项目内容ID", "0", "", 0, 0, 0, 41, 0, 0, 0, dtInteger, 0x11, {}},
};

// Registered as tkOther, neither a code table nor a bill, since an attachment only accompanies a
// row of another table.
constexpr TQELTableLabelData kAcsrisTable = {"JJ_ProjAcsris", "项目附件", tbl_JJ_ProjAcsris, 0, 0,
                                             XMZJRowClassOf(3), 0, platform::tkOther, 4, 0};
// The owner of an attachment is given by a pair of values, TableID for the table and TableRwID for
// the row in it. The table varies from row to row, so neither column can name a fixed reference
// table and both leave it at 0. TableRwID alone is ambiguous: row 5 of one table and row 5 of
// another differ only in TableID.
constexpr TQELColumnLabelData kAcsrisColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, acs_RwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"TableID", "表ID", "0", "", 0, 0, 0, acs_TableID, 0, 0, 0, dtInteger, 0x11, {}},
    {"TableName", "表名", "''", "", 0, 0, 0, acs_TableName, 60, 0, 0, dtString, 0x11, {}},
    {"TableRwID", "行ID", "0", "", 0, 0, 0, acs_TableRwID, 0, 0, 0, dtInteger, 0x11, {}},
    {"ReMark", "附件说明", "''", "", 0, 0, 0, acs_ReMark, 200, 0, 0, dtString, 0x10, {}},
    {"StdName", "文件名", "''", "", 0, 0, 0, acs_StdName, 200, 0, 0, dtString, 0x10, {}},
    {"ACData", "附件内容", "", "", 0, 0, 0, acs_ACData, 0, 0, 0, dtBytes, 0x10, {}},
};

// The code tables of the project attributes the dBASE import fills, and the
// contractors: a code tree (PrntCode "|id|...|", Level negative on leaves).
#define XMZJ_CODE_TABLE_COLUMNS                                                              \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},                       \
    {"RwVrsn", "行版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},                  \
    {"ZtYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},                    \
    {"ObjID", "ObjID", "0", "", 0, 0, 0, 5, 0, 0, 0, dtInteger, 0x11, {}},                    \
    {"StdCode", "代码", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x16, {}},                  \
    {"PrntCode", "上级编码", "''", "", 0, 0, 0, 7, 200, 0, 0, dtString, 0x11, {}},            \
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 200, 0, 0, dtString, 0x12, {}},                 \
    {"Level", "级次", "-1", "", 0, 0, 0, 9, 0, 0, 0, dtInteger, 0x11, {}},                    \
    {"ShrtName", "助记码", "''", "", 0, 0, 0, 10, 25, 0, 0, dtString, 0x10, {}},              \
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}}, \
    {"StartFlag", "启用", "1", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},                \
    {"Remark", "备注", "''", "", 0, 0, 0, 18, 250, 0, 0, dtString, 0x10, {}}

// One array of twelve columns serves four tables: building units, project properties, plan types
// and project uses. A change to the macro reaches all four and the contractors as well, so a
// column meant for a single table belongs in an array of its own.
constexpr TQELColumnLabelData kCodeTableColumns[] = {XMZJ_CODE_TABLE_COLUMNS};
// The macro leaves out the comma after its last row, so the list can be continued here. The
// contractors get the twelve shared columns plus two of their own, fourteen in all. Their IDs 33
// and 34 lie above 18, the highest shared ID; a column added to the macro must avoid both.
constexpr TQELColumnLabelData kWLUnitColumns[] = {
    XMZJ_CODE_TABLE_COLUMNS,
    {"Aptitude", "资质", "''", "", 0, 0, 0, 33, 200, 0, 0, dtString, 0x10, {}},
    {"RunRange", "经营范围", "''", "", 0, 0, 0, 34, 200, 0, 0, dtString, 0x10, {}},
};
#undef XMZJ_CODE_TABLE_COLUMNS

// JC_Project keeps the identifier, code and name of its building unit in three columns without a
// reference table, so the descriptors do not link them to this table. Code that changes a
// project's building unit has to set the three together.
constexpr TQELTableLabelData kBuildUnitTable = {"JC_BuildUnit", "建设单位", tbl_JC_BuildUnit, 0, 0,
                                                XMZJRowClassOf(4), 0, platform::tkCode, 4, 0};
// Uses the shared code-table columns without additions. The project's ProjPropID is the matching
// identifier, again with no reference declared.
constexpr TQELTableLabelData kProjectPropTable = {"JC_ProjectProp", "项目性质", tbl_JC_ProjectProp, 0, 0,
                                                  XMZJRowClassOf(5), 0, platform::tkCode, 4, 0};
// Matches the project's PlanTypeID. The table has the same columns as the other code tables and is
// told apart by its name, table ID and row class.
constexpr TQELTableLabelData kPlanTypeTable = {"JC_PlanType", "计划类别", tbl_JC_PlanType, 0, 0,
                                               XMZJRowClassOf(6), 0, platform::tkCode, 4, 0};
// Matches the project's ProjUseID, and is the last of the four tables that share
// kCodeTableColumns.
constexpr TQELTableLabelData kProjectUseTable = {"JC_ProjectUse", "项目用途", tbl_JC_ProjectUse, 0, 0,
                                                 XMZJRowClassOf(7), 0, platform::tkCode, 4, 0};
// The contractors need kWLUnitColumns; paired with the plain code-table columns in kXMZJTables,
// the table would lose Aptitude and RunRange.
constexpr TQELTableLabelData kWLUnitTable = {"JC_WLUnit", "乙方单位", tbl_JC_WLUnit, 0, 0,
                                             XMZJRowClassOf(8), 0, platform::tkCode, 4, 0};
// The coding structure of a code table ("3|3|3"), by table label.
constexpr TQELTableLabelData kCodeJCSetTable = {"JC_CodeJCSet", "编码结构", tbl_JC_CodeJCSet, 0, 0,
                                                XMZJRowClassOf(9), 0, platform::tkOther, 4, 0};
// TableID holds the label of the table being described as plain data, which is why it names no
// reference table. JCRelation has room for 100 characters: with one-digit parts, n levels take 2n
// - 1 characters, so "3|3|3" takes 5 and 50 levels take 99.
constexpr TQELColumnLabelData kCodeJCSetColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"TableID", "表ID", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x11, {}},
    {"JCRelation", "编码结构", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
};

// The bank roll of the projects: a row per project and year with its
// opening, received, paid and current money, kept by the service.
constexpr TQELTableLabelData kBankRollTable = {"JJ_BankRoll", "项目资金", tbl_JJ_BankRoll, 0, 0,
                                               XMZJRowClassOf(10), 0, platform::tkOther, 4, 0};
// The order of the dtFloat rows is a contract with BankRollAmountColumns, which takes the first
// six floating-point columns as the six amounts: XM_NCYE, XM_NCSK and XM_NCFK are the opening
// balance, receipts and payments, XM_JF and XM_DF the cumulative receipts and payments, XM_YE the
// current balance. A float column inserted before XM_YE would shift the amounts behind it without
// raising anything, so new ones go after it, like XM_Other. ProjectID and ProjectName are found by
// name: the first assigns a money row to its project, the second names the project in balance
// messages.
constexpr TQELColumnLabelData kBankRollColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"ZtYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjectID", "项目ID", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjectCode", "项目编码", "''", "", 0, 0, 0, 33, 60, 0, 0, dtString, 0x10, {}},
    {"ProjectName", "项目名称", "''", "", 0, 0, 0, 34, 200, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 35, 250, 0, 0, dtString, 0x10, {}},
    {"XM_NCYE", "年初余额", "0", "", 0, 0, 0, 36, 0, 2, 0, dtFloat, 0x10, {}},
    {"XM_NCSK", "年初收款", "0", "", 0, 0, 0, 37, 0, 2, 0, dtFloat, 0x10, {}},
    {"XM_NCFK", "年初付款", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
    {"XM_JF", "累计收款", "0", "", 0, 0, 0, 39, 0, 2, 0, dtFloat, 0x10, {}},
    {"XM_DF", "累计付款", "0", "", 0, 0, 0, 40, 0, 2, 0, dtFloat, 0x10, {}},
    {"XM_YE", "当前余额", "0", "", 0, 0, 0, 41, 0, 2, 0, dtFloat, 0x10, {}},
    {"XM_Other", "其他", "0", "", 0, 0, 0, 42, 0, 2, 0, dtFloat, 0x10, {}},
};

// The investment plans of the projects: the bill models keep them, the
// dBASE import of the projects writes a year's plan of each project.
constexpr TQELTableLabelData kIvstPlanHeadTable = {"JJ_ProjIvstPlan_H", "项目投资计划", tbl_JJ_ProjIvstPlan_H, 0, 0,
                                                   XMZJRowClassOf(11), 0, platform::tkBill, 4, 0};
// Column ID 4 is Year in this table, while ZTYear is a separate column with ID 60; in
// JJ_ProjPlan_H the name ZTYear belongs to ID 4. Code that carries values between the two heads
// must therefore decide whether it matches by name or by ID. The IDs do not rise with the
// position: PlanNoCode has 56 and the PlanNoName after it 50, BuildUnitCode has 55 and
// BuildUnitName 57. Each is used once, and 33 and 49 are free. The project link is written with
// the literal IDs 1, 6 and 8 of JC_Project.
constexpr TQELColumnLabelData kIvstPlanHeadColumns[] = {
    {"RwID", "行ID", "0", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "行版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"Year", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 200, 0, 0, dtString, 0x10, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"OrgCode", "单位编码", "''", "", 0, 0, 0, 100, 200, 0, 0, dtString, 0x10, {}},
    {"OrgName", "单位名称", "''", "", 0, 0, 0, 101, 200, 0, 0, dtString, 0x10, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 102, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Confirmer", "确认人", "''", "", 0, 0, 0, 103, 200, 0, 0, dtString, 0x10, {}},
    {"ConfirmDate", "确认日期", "", "", 0, 0, 0, 104, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AuditFlag", "审批标志", "0", "", 0, 0, 0, 105, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Auditor", "审批人", "''", "", 0, 0, 0, 106, 200, 0, 0, dtString, 0x10, {}},
    {"AuditDate", "审批日期", "", "", 0, 0, 0, 107, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AcrisFlag", "附件标志", "0", "", 0, 0, 0, 108, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 109, 200, 0, 0, dtString, 0x10, {}},
    {"ProjectID", "项目ID", "0", "", tbl_JC_Project, 1, 0, 32, 0, 0, 1, dtInteger, 0x11, {}},
    {"ProjectCode", "项目编码", "''", "", tbl_JC_Project, 6, 0, 34, 200, 0, 1, dtString, 0x10, {}},
    {"ProjectName", "项目名称", "''", "", tbl_JC_Project, 8, 0, 35, 200, 0, 1, dtString, 0x10, {}},
    {"TotalMoney", "金额", "0", "", 0, 0, 0, 46, 0, 2, 0, dtFloat, 0x10, {}},
    {"PPModeCode", "方式", "0", "", 0, 0, 0, 47, 0, 0, 0, dtInteger, 0x11, {}},
    {"PlanNoID", "计划批次ID", "0", "", 0, 0, 0, 48, 0, 0, 0, dtInteger, 0x11, {}},
    {"PlanNoCode", "计划批次编码", "''", "", 0, 0, 0, 56, 200, 0, 0, dtString, 0x10, {}},
    {"PlanNoName", "计划批次", "''", "", 0, 0, 0, 50, 200, 0, 0, dtString, 0x10, {}},
    {"UnApplyMoney", "未申请金额", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"QKTotalMoney", "请款合计", "0", "", 0, 0, 0, 52, 0, 2, 0, dtFloat, 0x10, {}},
    {"QKSavedMoney", "已存请款合计", "0", "", 0, 0, 0, 53, 0, 2, 0, dtFloat, 0x10, {}},
    {"BuildUnitID", "建设单位ID", "0", "", 0, 0, 0, 54, 0, 0, 0, dtInteger, 0x11, {}},
    {"BuildUnitCode", "建设单位编码", "''", "", 0, 0, 0, 55, 200, 0, 0, dtString, 0x10, {}},
    {"BuildUnitName", "建设单位", "''", "", 0, 0, 0, 57, 200, 0, 0, dtString, 0x10, {}},
    {"ProjOrgID", "项目单位ID", "0", "", 0, 0, 0, 58, 0, 0, 0, dtInteger, 0x11, {}},
    {"ProjFullName", "项目全称", "''", "", 0, 0, 0, 59, 200, 0, 0, dtString, 0x10, {}},
    {"ZTYear", "账套年度", "0", "", 0, 0, 0, 60, 0, 0, 0, dtInteger, 0x11, {}},
    {"ModelID", "模型ID", "0", "", 0, 0, 0, 61, 0, 0, 0, dtInteger, 0x11, {}},
    {"SGCode", "手工编号", "''", "", 0, 0, 0, 62, 200, 0, 0, dtString, 0x10, {}},
    {"Operator", "制单人", "''", "", 0, 0, 0, 63, 200, 0, 0, dtString, 0x10, {}},
    {"FileCode", "文号", "''", "", 0, 0, 0, 64, 200, 0, 0, dtString, 0x10, {}},
    {"SupFileCode", "上级文号", "''", "", 0, 0, 0, 65, 200, 0, 0, dtString, 0x10, {}},
    {"NCTotalMoney", "新建合计", "0", "", 0, 0, 0, 66, 0, 2, 0, dtFloat, 0x10, {}},
    {"CHGTotalMoney", "调整合计", "0", "", 0, 0, 0, 67, 0, 2, 0, dtFloat, 0x10, {}},
    {"TNCTotalMoney", "本年合计", "0", "", 0, 0, 0, 68, 0, 2, 0, dtFloat, 0x10, {}},
    {"TCHGTotalMoney", "本年调整合计", "0", "", 0, 0, 0, 69, 0, 2, 0, dtFloat, 0x10, {}},
};
// Takes the highest number in use, n = 12. Its rows belong to JJ_ProjIvstPlan_H through MstrID.
constexpr TQELTableLabelData kIvstPlanItemTable = {"JJ_ProjIvstPlan_I", "项目投资计划明细", tbl_JJ_ProjIvstPlan_I, 0, 0,
                                                   XMZJRowClassOf(12), 0, platform::tkBill, 4, 0};
// Unlike kPlanItemColumns, these rows declare neither a reference table nor a link group for the
// head, the project or the money source; OrgID alone refers to another table. The identifier, code
// and name of a project or money source are thus unrelated columns to the descriptors, and a
// writer has to fill them consistently. IDs again do not follow the position: BCQKMoney has 53
// between 45 and 47, and RwVrsn, ZtYear and OrgID return to 3, 4 and 11 near the end.
constexpr TQELColumnLabelData kIvstPlanItemColumns[] = {
    {"RwID", "行ID", "0", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "主单ID", "0", "", 0, 0, 0, 2, 0, 0, 0, dtInteger, 0x11, {}},
    {"IProjectID", "项目ID", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x11, {}},
    {"IProjectCode", "项目编码", "''", "", 0, 0, 0, 33, 200, 0, 0, dtString, 0x10, {}},
    {"IProjectName", "项目名称", "''", "", 0, 0, 0, 34, 200, 0, 0, dtString, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, 35, 0, 2, 0, dtFloat, 0x10, {}},
    {"PPModeCode", "方式", "0", "", 0, 0, 0, 36, 0, 0, 0, dtInteger, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 37, 200, 0, 0, dtString, 0x10, {}},
    {"MoneySrcID", "资金来源ID", "0", "", 0, 0, 0, 40, 0, 0, 0, dtInteger, 0x11, {}},
    {"MoneySrcCode", "资金来源编码", "''", "", 0, 0, 0, 41, 200, 0, 0, dtString, 0x10, {}},
    {"MoneySrcName", "资金来源", "''", "", 0, 0, 0, 42, 200, 0, 0, dtString, 0x10, {}},
    {"TotalMoney", "总投资", "0", "", 0, 0, 0, 43, 0, 2, 0, dtFloat, 0x10, {}},
    {"BPQKLJMoney", "以前批次累计请款", "0", "", 0, 0, 0, 44, 0, 2, 0, dtFloat, 0x10, {}},
    {"BPQKMoney", "本批次已请款", "0", "", 0, 0, 0, 45, 0, 2, 0, dtFloat, 0x10, {}},
    {"BCQKMoney", "本次请款", "0", "", 0, 0, 0, 53, 0, 2, 0, dtFloat, 0x10, {}},
    {"UnApplyMoney", "未申请金额", "0", "", 0, 0, 0, 47, 0, 2, 0, dtFloat, 0x10, {}},
    {"PlanMoney", "累计计划", "0", "", 0, 0, 0, 48, 0, 2, 0, dtFloat, 0x10, {}},
    {"RestPlanMoney", "未计划金额", "0", "", 0, 0, 0, 49, 0, 2, 0, dtFloat, 0x10, {}},
    {"LJPlanMoney", "本批次计划", "0", "", 0, 0, 0, 50, 0, 2, 0, dtFloat, 0x10, {}},
    {"LJQKMoney", "其他批次累计请款", "0", "", 0, 0, 0, 51, 0, 2, 0, dtFloat, 0x10, {}},
    {"RestQKMoney", "未请款金额", "0", "", 0, 0, 0, 52, 0, 2, 0, dtFloat, 0x10, {}},
    {"RwVrsn", "行版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"ZtYear", "账套年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x11, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"PlanYear", "计划年度", "0", "", 0, 0, 0, 54, 0, 0, 0, dtInteger, 0x11, {}},
    {"APRTMoney", "已拨金额", "0", "", 0, 0, 0, 55, 0, 2, 0, dtFloat, 0x10, {}},
    {"UnAPRTMoney", "未拨金额", "0", "", 0, 0, 0, 56, 0, 2, 0, dtFloat, 0x10, {}},
    {"HBID", "合并ID", "0", "", 0, 0, 0, 57, 0, 0, 0, dtInteger, 0x11, {}},
    {"CHGMoney", "调整金额", "0", "", 0, 0, 0, 58, 0, 2, 0, dtFloat, 0x10, {}},
    {"TNCMoney", "本年金额", "0", "", 0, 0, 0, 59, 0, 2, 0, dtFloat, 0x10, {}},
    {"TCHGMoney", "本年调整金额", "0", "", 0, 0, 0, 60, 0, 2, 0, dtFloat, 0x10, {}},
};

// Pairs each table with its columns; a descriptor that is not listed here or in kBankRollTables is
// not registered by this code. The bank roll is left out on purpose, because it has a registrar of
// its own that can be switched off. Adding it here as well would register it twice and leave it in
// the catalogue after the switch.
constexpr TQELTableDef kXMZJTables[] = {
    {&kProjectTable, kProjectColumns},
    {&kPlanHeadTable, kPlanHeadColumns},
    {&kPlanItemTable, kPlanItemColumns},
    {&kAcsrisTable, kAcsrisColumns},
    {&kBuildUnitTable, kCodeTableColumns},
    {&kProjectPropTable, kCodeTableColumns},
    {&kPlanTypeTable, kCodeTableColumns},
    {&kProjectUseTable, kCodeTableColumns},
    {&kWLUnitTable, kWLUnitColumns},
    {&kCodeJCSetTable, kCodeJCSetColumns},
    {&kIvstPlanHeadTable, kIvstPlanHeadColumns},
    {&kIvstPlanItemTable, kIvstPlanItemColumns},
};
// A list of one, so that the bank roll can be registered and dropped without touching the other
// twelve tables.
constexpr TQELTableDef kBankRollTables[] = {{&kBankRollTable, kBankRollColumns}};

// Holds the bank roll's registrar in a function-local static, which is created on the first call.
// XMZJBankRollRegistered can therefore be called while other static objects are still being set
// up, whatever order their files are initialised in. A namespace-scope variable would not give
// that guarantee to callers in other files once its initialisation needed code to run.
std::unique_ptr<platform::TTableCatalogueRegistrar>& BankRollRegistrar() {
    // Empty means not registered, so the pointer itself is the on/off state and no separate flag
    // can disagree with it.
    static std::unique_ptr<platform::TTableCatalogueRegistrar> registrar;
    return registrar;
}

// Constructed during static initialisation, so the twelve tables are registered without a call
// from anywhere. Objects at namespace scope in one file are initialised in the order they are
// written, so these tables come before the bank roll. When the code is linked from a static
// library, this object file is pulled in only if something refers to a symbol it defines.
const platform::TTableCatalogueRegistrar kXMZJCatalogue(kXMZJTables, XMZJTblbStructVrsn, XMZJServiceID);
// The function returns void, so the comma expression supplies the true that the constant needs;
// the value has no other use. Its initialisation is what registers the bank roll at start, and
// deleting the seemingly idle constant would leave JJ_BankRoll unregistered until someone calls
// XMZJBankRollRegistered(true).
const bool kXMZJBankRoll = (XMZJBankRollRegistered(true), true);
const platform::TServiceCaption kXMZJServiceCaption(XMZJServiceID, "项目资金管理");

// Indexes of the look-ups the imports run once a row: codes of the code
// tables and projects, a project's plan of a year, the lines of a plan
// (each only where the table and column are there).
const platform::TSchemaContributorRegistrar kXMZJIndexes("projfund.indexes", [](platform::TSqlDatabase& db) {
    // Columns must hold a single column name despite its plural. It is passed whole to
    // ColumnExists, so a list such as "StdCode,OrgID" would be looked up as one column of that
    // name, and the index would be skipped without a message.
    struct Index {
        const char* Name;
        const char* Table;
        const char* Columns;
    };
    // Index names must stay distinct, and a changed definition needs a new name: "if not exists"
    // compares the name alone, so a database that already has ix_JC_Project_StdCode keeps its old
    // index even when the column given here is another. The RwVrsn entries cover the projects and
    // the plan heads; the ProjectID and MstrID entries lead from a project to its plans and from a
    // plan to its lines.
    static const Index indexes[] = {
        {"ix_JC_Project_StdCode", "JC_Project", "StdCode"},
        {"ix_JC_BuildUnit_StdCode", "JC_BuildUnit", "StdCode"},
        {"ix_JC_ProjectProp_StdCode", "JC_ProjectProp", "StdCode"},
        {"ix_JC_PlanType_StdCode", "JC_PlanType", "StdCode"},
        {"ix_JC_ProjectUse_StdCode", "JC_ProjectUse", "StdCode"},
        {"ix_JC_WLUnit_StdCode", "JC_WLUnit", "StdCode"},
        {"ix_JC_Project_RwVrsn", "JC_Project", "RwVrsn"},
        {"ix_JJ_ProjIvstPlan_H_Project", "JJ_ProjIvstPlan_H", "ProjectID"},
        {"ix_JJ_ProjIvstPlan_H_RwVrsn", "JJ_ProjIvstPlan_H", "RwVrsn"},
        {"ix_JJ_ProjIvstPlan_I_MstrID", "JJ_ProjIvstPlan_I", "MstrID"},
    };
    for (const Index& ix : indexes) {
        const std::string table = ix.Table;
        // A missing table or column skips just this index and the loop goes on, so a database
        // holding only some of these tables still gets the others. The table is tested first, and
        // the column is asked for only when the table exists.
        if (!db.TableExists(table) || !db.ColumnExists(table, ix.Columns)) continue;
        // For the contractors this runs "create index if not exists ix_JC_WLUnit_StdCode on
        // JC_WLUnit (StdCode)". Names of tables and columns cannot be bound as SQL parameters, so
        // the text is put together from the fixed strings above; nothing from outside enters it.
        // Repeating it on the same database changes nothing.
        db.Execute(std::string("create index if not exists ") + ix.Name + " on " + table + " (" + ix.Columns + ")");
    }
});

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it. It lists the
// twelve tables of the main catalogue and leaves out JJ_BankRoll, whether or not that is
// registered at the moment.
std::span<const platform::TQELTableDef> XMZJTableDefs() { return kXMZJTables; }

// Switches the bank roll's registration and may be repeated: a second true keeps the existing
// registrar, and a second false resets a pointer that is already empty. Projects depend on the
// outcome, because the TK8XMZJInitPjt constructor asks for the JJ_BankRoll label and raises when
// the platform has none. The registration uses the same structure version and service ID as the
// main catalogue, so both move together when those constants change.
void XMZJBankRollRegistered(bool on) {
    auto& registrar = BankRollRegistrar();
    // Off destroys the registrar object, and a later true builds a new one from kBankRollTables.
    if (!on) registrar.reset();
    else if (!registrar)
        registrar = std::make_unique<platform::TTableCatalogueRegistrar>(kBankRollTables, XMZJTblbStructVrsn, XMZJServiceID);
}

}  // namespace projfund_jobs
