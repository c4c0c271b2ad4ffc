/*
 * Describes an urgent purchase request header and its detail lines as constant table and column
 * labels, and registers both with the table catalogue. Two macros write the repetitive column
 * entries; those with other defaults, flags or links are spelled out. The labels feed
 * kUrgentTables, which serves both the registrar, run during static initialization, and
 * UrgentTables().
 */
#include "platform/jobs/urgent_tables.h"

#include "platform/data/codeddicts.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"

namespace platform::urgent_tables {
namespace {

// Expands to ID, Code and Name entries that point at the same table and take column, column + 1
// and column + 2, so the two numbers after the given one must stay free. Prefix and caption have
// to be string literals, because adjacent literals are joined: "BM" yields BMID, BMCode and
// BMName. The trailing comma is left to the place of use.
#define K8_JJ_REF(prefix, caption, table, column)                                                           \
    {prefix "ID", caption, "0", "", table, 1, 0, column, 0, 0, 0, dtInteger, 0x10, {}},                     \
    {prefix "Code", caption "代码", "''", "", table, 6, 0, int16_t(column + 1), 60, 0, 0, dtString, 0x10, {}}, \
    {prefix "Name", caption "名称", "''", "", table, 8, 0, int16_t(column + 2), 60, 0, 0, dtString, 0x10, {}}
// The type picks the default: quoted '' for dtString, 0 for everything else. A date would get 0
// here, so the date columns are written out with an empty default.
#define K8_JJ_COL(name, caption, column, size, decimals, type) \
    {name, caption, (type) == dtString ? "''" : "0", "", 0, 0, 0, column, size, decimals, 0, type, 0x10, {}}

constexpr TQELTableLabelData kJJSQDHTable = {"jxc_jjsqdh", "紧急申购单", tbl_JXC_JJSQDH, 0, 0, 0x12011091, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kJJSQDHColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    K8_JJ_COL("BillCode", "申购单号", 6, 50, 0, dtString),
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "申购日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_JJ_REF("BM", "申购部门", tbl_Dept, jjhDept),
    K8_JJ_COL("RefID", "关联", jjhRef, 0, 0, dtInteger),
    K8_JJ_REF("Store", "仓库", tbl_Store, jjhStore),
    K8_JJ_REF("SQR", "申请人", tbl_Staff, jjhApplicant),
    K8_JJ_COL("IsSubmit", "已提交", jjhSubmitted, 0, 0, dtInteger),
    K8_JJ_COL("BillState", "单据状态", jjhState, 0, 0, dtInteger),
    K8_JJ_COL("KindName", "申购类别", jjhKindName, 60, 0, dtString),
};

constexpr TQELTableLabelData kJJSQDBTable = {"jxc_jjsqdb", "紧急申购单明细", tbl_JXC_JJSQDB, 0, 0, 0x12011093, 0, tkOther, 4, 0};
// MstrID ties a line to its header by naming tbl_JXC_JJSQDH and 1, the column number of rwid
// there. Department, store and applicant are plain ID and name pairs without a table link, unlike
// in the header. PipeState is written out because it names an enum dictionary, which K8_JJ_COL
// cannot express.
constexpr TQELColumnLabelData kJJSQDBColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_JJSQDH, 1, 0, jjbMaster, 0, 0, 0, dtInteger, 0x13, {}},
    K8_JJ_REF("WP", "物品", tbl_Goods, jjbWP),
    K8_JJ_COL("WPMode", "规格型号", jjbWPModel, 60, 0, dtString),
    K8_JJ_COL("JLDWName", "物品单位", jjbUnitName, 60, 0, dtString),
    K8_JJ_COL("Qty", "申购数量", jjbQty, 0, 4, dtFloat),
    K8_JJ_COL("ApproveMemo", "审批备注", jjbApproveRemark, 250, 0, dtString),
    K8_JJ_COL("GYSID", "供应商ID", jjbGYS, 0, 0, dtInteger),
    K8_JJ_COL("GYSName", "供应商", jjbGYSName, 60, 0, dtString),
    K8_JJ_COL("UnitPrice", "单价", jjbPrice, 0, 6, dtFloat),
    {"PipeState", "紧急流程状态", "0", "", tbl_EnumDict, enumCode, dictUrgentPipeState, jjbPipeState, 0, 0, 0, dtInteger, 0x10, {}},
    K8_JJ_COL("IsSubmit", "已提交", jjbSubmitted, 0, 0, dtInteger),
    K8_JJ_COL("BMID", "申购部门ID", jjbDept, 0, 0, dtInteger),
    K8_JJ_COL("BMName", "申购部门", jjbDeptName, 60, 0, dtString),
    K8_JJ_COL("StoreID", "仓库ID", jjbStore, 0, 0, dtInteger),
    K8_JJ_COL("StoreName", "仓库", jjbStoreName, 60, 0, dtString),
    K8_JJ_COL("RefID", "关联", jjbRef, 0, 0, dtInteger),
    K8_JJ_COL("SQRID", "申请人员ID", jjbApplicant, 0, 0, dtInteger),
    K8_JJ_COL("SQRName", "申请人员", jjbApplicantName, 60, 0, dtString),
    K8_JJ_COL("SQCode", "申购单号", jjbSQCode, 50, 0, dtString),
    {"SQDate", "申购日期", "", "", 0, 0, 0, jjbSQDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_JJ_COL("Reason", "申购原因", jjbReason, 250, 0, dtString),
    K8_JJ_COL("MaxMoney", "最大限额", jjbMaxMoney, 0, 2, dtFloat),
    K8_JJ_COL("HasChecked", "已验收", jjbChecked, 0, 0, dtInteger),
    K8_JJ_COL("RealNum", "实收数量", jjbRealQty, 0, 4, dtFloat),
    K8_JJ_COL("PresentNum", "赠品数量", jjbGiftQty, 0, 4, dtFloat),
    K8_JJ_COL("TotalNum", "总数量", jjbTotalQty, 0, 4, dtFloat),
    K8_JJ_COL("Money", "金额", jjbMoney, 0, 2, dtFloat),
    K8_JJ_COL("Memo", "备注", jjbMemo, 250, 0, dtString),
    K8_JJ_COL("CheckCode", "验收单号", jjbCheckCode, 50, 0, dtString),
    {"CheckDate", "验货日期", "", "", 0, 0, 0, jjbCheckDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_JJ_REF("YHY", "验货员", tbl_Staff, jjbYHY),
    K8_JJ_COL("CGYID", "采购员ID", jjbCGY, 0, 0, dtInteger),
    K8_JJ_COL("CGYName", "采购员", jjbCGYName, 60, 0, dtString),
    K8_JJ_COL("OrderCode", "紧急订单号", jjbOrderCode, 50, 0, dtString),
    K8_JJ_COL("OrderMaker", "订单制单人", jjbOrderMaker, 60, 0, dtString),
    {"OrderDate", "订单制单日期", "", "", 0, 0, 0, jjbOrderDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_JJ_COL("CGType", "采购类型", jjbCGType, 0, 0, dtInteger),
    K8_JJ_COL("AddMoney", "附加金额", jjbAddMoney, 0, 2, dtFloat),
    K8_JJ_COL("JLDWID", "计量单位ID", jjbDW, 0, 0, dtInteger),
    K8_JJ_COL("GYSText", "供应商文本", jjbGYSText, 60, 0, dtString),
    K8_JJ_COL("CheckMaker", "验收制单人", jjbCheckMaker, 60, 0, dtString),
    K8_JJ_COL("BusiYear", "业务年度", jjbYear, 0, 0, dtInteger),
    {"ApproveDate", "审批日期", "", "", 0, 0, 0, jjbApproveDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_JJ_COL("Approver", "审批人", jjbApprover, 60, 0, dtString),
};

constexpr TQELTableDef kUrgentTables[] = {{&kJJSQDHTable, kJJSQDHColumns}, {&kJJSQDBTable, kJJSQDBColumns}};
// The arrays above are constexpr, so they are ready before this constructor runs, whatever the
// initialization order of other files.
const TTableCatalogueRegistrar kUrgentCatalogue(kUrgentTables, 1, purchase_tables::PurchaseServiceID);

}  // namespace

// The span views static storage, so it stays valid without a copy.
std::span<const TQELTableDef> UrgentTables() { return kUrgentTables; }

}  // namespace platform::urgent_tables
