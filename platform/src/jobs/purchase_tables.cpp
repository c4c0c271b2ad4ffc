/*
 * Describes the purchasing tables (budgets, requisitions, internal purchases, plans, acceptance
 * lines, prices, goods templates) as constant label and column arrays and registers them during
 * static initialisation. kPurchaseTables gathers the pairs; the catalogue registrar takes that
 * list, and the schema contributor turns the same list into create statements when it is run with
 * a database. The contributor works in a fixed order: these tables, then those of
 * acceptance_tables, then hand-written SQL that indexes some of them and provides for the purchase
 * return tables.
 */
#include "platform/jobs/purchase_tables.h"

#include "platform/jobs/acceptance_tables.h"

#include "platform/data/codeddicts.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

namespace platform::purchase_tables {
namespace {

// Gives a table its row class number from an ordinal: 0 yields 0x12011001, 10 yields 0x12011015.
// Doubling and adding one keeps the results odd and two apart. Ordinals 0 to 10 are taken here,
// and 11 and 12 by the inquiry tables, which use the same base.
constexpr uint32_t PurchaseRowClassOf(int n) { return 0x12011000u + 2u * uint32_t(n) + 1u; }

// Writes the three columns of a reference: ID, code and name, read from columns 1, 6 and 8 of the
// referenced table and tied together by the group number. They take three successive column
// numbers from the given one, so the next two must be free in that table. With "BM", sqhDept and
// group 1 it yields BMID at sqhDept, BMCode at sqhDept + 1 and BMName at sqhDept + 2. Prefix and
// caption must be string literals, since the suffixes are joined to them by literal concatenation.
#define K8_CG_REF(prefix, caption, table, column, group)                                                    \
    {prefix "ID", caption, "0", "", table, 1, 0, column, 0, 0, group, dtInteger, 0x10, {}},                 \
    {prefix "Code", caption "代码", "''", "", table, 6, 0, int16_t(column + 1), 60, 0, group, dtString, 0x10, {}}, \
    {prefix "Name", caption "名称", "''", "", table, 8, 0, int16_t(column + 2), 60, 0, group, dtString, 0x10, {}}

// Tables marked tkBill in this file have a RwVrsn column in their list, and those marked tkOther
// have none; keep the two in step when adding a table.
constexpr TQELTableLabelData kSQDHTable = {"jxc_sqdh", "申购单", tbl_JXC_SQDH, 0, 0, PurchaseRowClassOf(2), 0, tkBill, 4, 0};
// The group numbers 1, 2 and 3 keep department, store and applicant apart and need to be unique
// within this list only. SQKind is a code from the enum dictionary, selected by dictSQKind, while
// SQKindName beside it is plain text with no reference behind it. The numbers sqhDept,
// sqhSubmitted and sqhKind are used by the internal purchase head as well, so changing one moves a
// column in both tables.
constexpr TQELColumnLabelData kSQDHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"StdCode", "申购单号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "申购日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Remark", "申购说明", "''", "", 0, 0, 0, sqhRemark, 250, 0, 0, dtString, 0x10, {}},
    K8_CG_REF("BM", "部门", tbl_Dept, sqhDept, 1),
    {"RefID", "关联单据", "0", "", 0, 0, 0, sqhRef, 0, 0, 0, dtInteger, 0x10, {}},
    K8_CG_REF("Store", "仓库", tbl_Store, sqhStore, 2),
    K8_CG_REF("ZY", "申请人", tbl_Staff, sqhApplicant, 3),
    {"IsSubmit", "已提交", "0", "", 0, 0, 0, sqhSubmitted, 0, 0, 0, dtInteger, 0x11, {}},
    {"SQKind", "申购类型", "0", "", tbl_EnumDict, enumCode, dictSQKind, sqhKind, 0, 0, 0, dtInteger, 0x11, {}},
    {"SQKindName", "申购类型名称", "''", "", 0, 0, 0, sqhKindName, 60, 0, 0, dtString, 0x10, {}},
    {"Ref2ID", "关联项", "0", "", 0, 0, 0, sqhRef2, 0, 0, 0, dtInteger, 0x10, {}},
    {"PipeState", "流程状态", "0", "", 0, 0, 0, sqhPipeState, 0, 0, 0, dtInteger, 0x11, {}},
};
constexpr TQELTableLabelData kSQDBTable = {"jxc_sqdb", "申购单明细", tbl_JXC_SQDB, 0, 0, PurchaseRowClassOf(3), 0, tkOther, 4, 0};
// Department, store and applicant have no reference table here and no code column, so the name
// sits at the base number plus one: BMName is sqbDept + 1, whereas K8_CG_REF would put it at plus
// two. Swapping the macro in would therefore shift the name and claim a further number. The goods
// columns are written out because WPModel joins their group as a fourth member. StoreID and WPID
// are also named in the index SQL at the end of the file, so a rename has to be made there too.
constexpr TQELColumnLabelData kSQDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_SQDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, sqbWP, 0, 0, 1, dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, sqbWPCode, 60, 0, 1, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, sqbWPName, 60, 0, 1, dtString, 0x10, {}},
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, sqbWPModel, 60, 0, 1, dtString, 0x10, {}},
    {"JLDWName", "单位", "''", "", 0, 0, 0, sqbUnitName, 60, 0, 0, dtString, 0x10, {}},
    {"rqrQty", "申购数量", "0", "", 0, 0, 0, sqbRqrQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"ApprvQty", "审批数量", "0", "", 0, 0, 0, sqbApprvQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"PlanDate", "计划到货日期", "", "", 0, 0, 0, sqbPlanDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"ApprvRemark", "审批意见", "''", "", 0, 0, 0, sqbApprvRemark, 250, 0, 0, dtString, 0x10, {}},
    K8_CG_REF("GYS", "供应商", tbl_Supplier, sqbGYS, 2),
    {"UnitPrice", "单价", "0", "", 0, 0, 0, sqbPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, sqbMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"PipeState", "流程状态", "0", "", 0, 0, 0, sqbPipeState, 0, 0, 0, dtInteger, 0x10, {}},
    {"BMID", "部门", "0", "", 0, 0, 0, sqbDept, 0, 0, 0, dtInteger, 0x10, {}},
    {"BMName", "部门名称", "''", "", 0, 0, 0, int16_t(sqbDept + 1), 60, 0, 0, dtString, 0x10, {}},
    {"StoreID", "仓库", "0", "", 0, 0, 0, sqbStore, 0, 0, 0, dtInteger, 0x10, {}},
    {"StoreName", "仓库名称", "''", "", 0, 0, 0, int16_t(sqbStore + 1), 60, 0, 0, dtString, 0x10, {}},
    {"ZYID", "申请人", "0", "", 0, 0, 0, sqbApplicant, 0, 0, 0, dtInteger, 0x10, {}},
    {"ZYName", "申请人名称", "''", "", 0, 0, 0, int16_t(sqbApplicant + 1), 60, 0, 0, dtString, 0x10, {}},
    {"SQCode", "申购单号", "''", "", 0, 0, 0, sqbSQCode, 50, 0, 0, dtString, 0x10, {}},
    {"SQDate", "申购日期", "", "", 0, 0, 0, sqbSQDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"SQReason", "申购原因", "''", "", 0, 0, 0, sqbReason, 250, 0, 0, dtString, 0x10, {}},
    {"MaxApprvQty", "最大审批数量", "0", "", 0, 0, 0, sqbMaxApprvQty, 0, 4, 0, dtFloat, 0x11, {}},
    {"Remark", "申购说明", "''", "", 0, 0, 0, sqbRemark, 250, 0, 0, dtString, 0x10, {}},
    {"RefID", "关联单据", "0", "", 0, 0, 0, sqbRef, 0, 0, 0, dtInteger, 0x10, {}},
    {"SQKind", "申购类型", "0", "", tbl_EnumDict, enumCode, dictSQKind, sqbKind, 0, 0, 0, dtInteger, 0x10, {}},
    {"Ref2ID", "关联项", "0", "", 0, 0, 0, sqbRef2, 0, 0, 0, dtInteger, 0x10, {}},
    {"LastPrice", "最近进价", "0", "", 0, 0, 0, sqbLastPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"ApprvDate", "审批日期", "", "", 0, 0, 0, sqbApprvDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Approver", "审批人", "''", "", 0, 0, 0, sqbApprover, 60, 0, 0, dtString, 0x10, {}},
    {"PubRelation", "关联", "''", "", 0, 0, 0, sqbPubRelation, 60, 0, 0, dtString, 0x10, {}},
};

// Internal purchase bills: a head like the requisition's and lines with
// goods, quantity and state.
constexpr TQELTableLabelData kNBCGHTable = {"jxc_nbcgh", "采购单", tbl_JXC_NBCGH, 0, 0, PurchaseRowClassOf(9), 0, tkBill, 4, 0};
// Takes its column numbers from the requisition head's constants (sqhDept, sqhSubmitted, sqhKind)
// and also uses the requisition's dictionary, dictSQKind. Of the head's three references the
// department alone is kept here.
constexpr TQELColumnLabelData kNBCGHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"StdCode", "采购单号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "采购日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_CG_REF("BM", "部门", tbl_Dept, sqhDept, 1),
    {"IsSubmit", "已提交", "0", "", 0, 0, 0, sqhSubmitted, 0, 0, 0, dtInteger, 0x11, {}},
    {"SQKind", "申购类型", "0", "", tbl_EnumDict, enumCode, dictSQKind, sqhKind, 0, 0, 0, dtInteger, 0x11, {}},
};
constexpr TQELTableLabelData kNBCGBTable = {"jxc_nbcgb", "采购单明细", tbl_JXC_NBCGB, 0, 0, PurchaseRowClassOf(10), 0, tkOther, 4, 0};
// Reuses the requisition line's numbers, so Qty stands at sqbRqrQty, the place that rqrQty has in
// jxc_sqdb. The macro derives goods code and name as sqbWP + 1 and sqbWP + 2 and does not use
// sqbWPCode or sqbWPName.
constexpr TQELColumnLabelData kNBCGBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_NBCGH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_CG_REF("WP", "物品", tbl_Goods, sqbWP, 1),
    {"Qty", "数量", "0", "", 0, 0, 0, sqbRqrQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"PipeState", "流程状态", "0", "", 0, 0, 0, sqbPipeState, 0, 0, 0, dtInteger, 0x10, {}},
};

// Purchase plan lines: the real quantity on its way to the store while the
// state is 0 to 8; a buyer and a decision given at task assignment, with
// the requisition line behind it by the relation key.
constexpr TQELTableLabelData kCGJHDBTable = {"jxc_cgjhdb", "采购计划明细", tbl_JXC_CGJHDB, 0, 0, PurchaseRowClassOf(4), 0, tkOther, 4, 0};
// There is no MstrID: a line stands alone, and the order it later belongs to is held in its own
// OrderDate and OrderNo. Columns with a jhb name and columns with a bare hex number share one
// number space, so check both before adding one; the supplier group, for instance, fills 0x32 to
// 0x34. SQRemark and SQLineRemark have the same caption but are separate columns, so tell them
// apart by name or number. RowVisible and Rate default to 1, where the other numeric columns here
// default to 0.
constexpr TQELColumnLabelData kCGJHDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, jhbWP, 0, 0, 1, dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, jhbWPCode, 60, 0, 1, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, jhbWPName, 60, 0, 1, dtString, 0x10, {}},
    {"WPModel", "规格型号", "''", "", 0, 0, 0, jhbWPModel, 60, 0, 0, dtString, 0x10, {}},
    {"JLDWName", "计量单位", "''", "", 0, 0, 0, jhbUnitName, 60, 0, 0, dtString, 0x10, {}},
    {"Mark", "标记", "0", "", 0, 0, 0, jhbMark, 0, 0, 0, dtInteger, 0x10, {}},
    {"RealQty", "采购数量", "0", "", 0, 0, 0, jhbRealQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"StoreID", "仓库", "0", "", 0, 0, 0, jhbStore, 0, 0, 0, dtInteger, 0x10, {}},
    {"PipeState", "流程状态", "0", "", tbl_EnumDict, enumCode, dictCGPipeState, jhbPipeState, 0, 0, 0, dtInteger, 0x10, {}},
    {"CGYID", "采购员", "0", "", tbl_Staff, 1, 0, jhbBuyer, 0, 0, 2, dtInteger, 0x10, {}},
    {"CGYName", "采购员名称", "''", "", tbl_Staff, 8, 0, jhbBuyerName, 60, 0, 2, dtString, 0x10, {}},
    {"ApproveRemark", "审批备注", "''", "", 0, 0, 0, jhbApproveRemark, 250, 0, 0, dtString, 0x10, {}},
    {"SQRemark", "申购备注", "''", "", 0, 0, 0, jhbSQRemark, 250, 0, 0, dtString, 0x10, {}},
    {"BusiYear", "业务年度", "0", "", 0, 0, 0, jhbYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, jhbOrg, 0, 0, 0, dtInteger, 0x10, {}},
    {"Executor", "执行人", "''", "", 0, 0, 0, jhbExecutor, 60, 0, 0, dtString, 0x10, {}},
    {"AssignDate", "分配日期", "", "", 0, 0, 0, jhbAssignDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"PubRelation", "关联", "''", "", 0, 0, 0, jhbPubRelation, 60, 0, 0, dtString, 0x10, {}},
    // The supplier choice (purchase_inquiry_tables.h).
    {"GYSID", "供货商", "0", "", tbl_Supplier, 1, 0, 0x32, 0, 0, 3, dtInteger, 0x10, {}},
    {"GYSCode", "供货商代码", "''", "", tbl_Supplier, 6, 0, 0x33, 60, 0, 3, dtString, 0x10, {}},
    {"GYSName", "供货商名称", "''", "", tbl_Supplier, 8, 0, 0x34, 60, 0, 3, dtString, 0x10, {}},
    {"UnitPrice", "单价", "0", "", 0, 0, 0, 0x35, 0, 4, 0, dtFloat, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, 0x36, 0, 2, 0, dtFloat, 0x10, {}},
    {"MakeDate", "制单日期", "", "", 0, 0, 0, 0x46, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Maker", "制单人", "''", "", 0, 0, 0, 0x47, 60, 0, 0, dtString, 0x10, {}},
    {"Uncheckednum", "未验收数量", "0", "", 0, 0, 0, 0x5A, 0, 4, 0, dtFloat, 0x10, {}},
    {"SQCode", "申购单号", "''", "", 0, 0, 0, 0x5F, 50, 0, 0, dtString, 0x10, {}},
    {"SQDate", "申购日期", "", "", 0, 0, 0, 0x60, 0, 0, 0, dtDateTime, 0x10, {}},
    {"SQBMCode", "申购部门代码", "''", "", 0, 0, 0, 0x62, 60, 0, 0, dtString, 0x10, {}},
    {"SQBMName", "申购部门", "''", "", 0, 0, 0, 0x63, 60, 0, 0, dtString, 0x10, {}},
    {"SQStoreCode", "申购仓库代码", "''", "", 0, 0, 0, 0x65, 60, 0, 0, dtString, 0x10, {}},
    {"SQStoreName", "申购仓库", "''", "", 0, 0, 0, 0x66, 60, 0, 0, dtString, 0x10, {}},
    {"SQMan", "申购人", "''", "", 0, 0, 0, 0x67, 60, 0, 0, dtString, 0x10, {}},
    {"SQLineRemark", "申购备注", "''", "", 0, 0, 0, 0x68, 250, 0, 0, dtString, 0x10, {}},
    {"GroupCount", "分组行数", "0", "", 0, 0, 0, 0x69, 0, 0, 0, dtInteger, 0x10, {}},
    {"RowVisible", "显示", "1", "", 0, 0, 0, 0x6A, 0, 0, 0, dtInteger, 0x10, {}},
    // The order a line belongs to once notified, and what acceptance takes
    // from it (purchase_tables.h).
    {"OrderDate", "订单日期", "", "", 0, 0, 0, jhbOrderDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"OrderNo", "订单号", "''", "", 0, 0, 0, jhbOrderCode, 50, 0, 0, dtString, 0x10, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, jhbDept, 0, 0, 0, dtInteger, 0x10, {}},
    {"DWName2", "验收单位", "''", "", 0, 0, 0, jhbUnitName2, 60, 0, 0, dtString, 0x10, {}},
    {"CGType", "采购类型", "0", "", 0, 0, 0, jhbCGType, 0, 0, 0, dtInteger, 0x10, {}},
    {"Rate", "换算率", "1", "", 0, 0, 0, jhbRate, 0, 4, 0, dtFloat, 0x10, {}},
    {"BatchArrive", "分批到货", "0", "", 0, 0, 0, jhbBatchArrive, 0, 0, 0, dtInteger, 0x10, {}},
    // The date the line passed order approval.
    {"DDApproveDate", "订单审批日期", "", "", 0, 0, 0, 0x4E, 0, 0, 0, dtDateTime, 0x10, {}},
    // What the plan approval reads and writes: the approved quantity, the
    // latest purchase price, the two approval levels and the kind of the
    // requisition the line comes from (0 department, 1 stock).
    {"ApprvQty", "批准数量", "0", "", 0, 0, 0, 0x7A, 0, 4, 0, dtFloat, 0x10, {}},
    {"LastPrice", "最近采购价格", "0", "", 0, 0, 0, 0x6C, 0, 4, 0, dtFloat, 0x10, {}},
    {"Lv1Date", "一级审批日期", "", "", 0, 0, 0, 0x7B, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Lv1Man", "一级审批人", "''", "", 0, 0, 0, 0x7C, 60, 0, 0, dtString, 0x10, {}},
    {"Lv2Date", "二级审批日期", "", "", 0, 0, 0, 0x7D, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Lv2Man", "二级审批人", "''", "", 0, 0, 0, 0x7E, 60, 0, 0, dtString, 0x10, {}},
    {"SQKind", "申购类型", "0", "", tbl_EnumDict, enumCode, dictSQKind, 0x7F, 0, 0, 0, dtInteger, 0x10, {}},
    // What the order notification shows of a line besides.
    {"HandCode", "手工单号", "''", "", 0, 0, 0, 0x80, 50, 0, 0, dtString, 0x10, {}},
    {"ArriveDate", "到货日期", "", "", 0, 0, 0, 0x6D, 0, 0, 0, dtDateTime, 0x10, {}},
};

// Acceptance lines (columns in acceptance_tables.h): the checked
// quantity is on its way while the state is 0 to 5; state 6 is a confirmed
// acceptance.
constexpr TQELTableLabelData kSHDBTable = {"Jxc_shdb", "验收单明细", tbl_JXC_SHDB, 0, 0, PurchaseRowClassOf(5), 0, tkOther, 4, 0};
// Shortens a plain column with no reference and no group. The default follows from the type:
// quoted empty text for dtString and 0 for anything else. A dtDateTime passed through it would
// thus get 0 instead of the blank default that date columns have in these lists, which is why
// CheckDate below is spelled out in full.
#define K8_SH_COL(name, caption, column, size, decimals, type) \
    {name, caption, (type) == dtString ? "''" : "0", "", 0, 0, 0, column, size, decimals, 0, type, 0x10, {}}
// Numbers are decimal here, and a K8_CG_REF entry silently takes two more than it shows: the
// supplier at 58 fills 58 to 60, so the department can start at 61 and the store at 64. Before
// giving a new column a number, count these hidden ones as well; 34 and 35, for example, belong to
// the goods item at 33. MstrID points at a head table that is described in acceptance_tables, not
// in this file.
constexpr TQELColumnLabelData kSHDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", acceptance_tables::tbl_JXC_SHDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_SH_COL("BillCode", "验收单号", 32, 50, 0, dtString),
    K8_CG_REF("WP", "物品", tbl_Goods, 33, 1),
    K8_SH_COL("DWName", "计量单位", 37, 60, 0, dtString),
    K8_SH_COL("WPMode", "型号规格", 38, 60, 0, dtString),
    K8_SH_COL("ConvRate", "换算率", 39, 0, 4, dtFloat),
    K8_SH_COL("OrderNum", "订单数量", 46, 0, 4, dtFloat),
    K8_SH_COL("checknum", "实收数量", 47, 0, 4, dtFloat),
    K8_SH_COL("GiftNum", "赠品数量", 48, 0, 4, dtFloat),
    K8_SH_COL("TotalNum", "总数量", 49, 0, 4, dtFloat),
    K8_SH_COL("UnitPrice", "单价", 50, 0, 4, dtFloat),
    K8_SH_COL("Money", "总金额", 51, 0, 2, dtFloat),
    K8_CG_REF("JLDW", "验收单位", tbl_MeasureUnit, 52, 2),
    {"CheckDate", "验收日期", "", "", 0, 0, 0, 57, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_CG_REF("GYS", "供应商", tbl_Supplier, 58, 3),
    K8_CG_REF("BM", "部门", tbl_Dept, 61, 4),
    K8_CG_REF("Store", "仓库", tbl_Store, 64, 5),
    K8_CG_REF("YHY", "验货员", tbl_Staff, 67, 6),
    K8_SH_COL("Memo", "备注", 73, 250, 0, dtString),
    K8_SH_COL("OrderDWName", "订单单位", 79, 60, 0, dtString),
    K8_SH_COL("CGType", "采购类型", 88, 0, 0, dtInteger),
    K8_SH_COL("PlanNum", "应收数量", 89, 0, 4, dtFloat),
    K8_SH_COL("OrderDWID", "订单单位ID", 90, 0, 0, dtInteger),
    K8_SH_COL("OrderDWCode", "订单单位代码", 91, 60, 0, dtString),
    K8_SH_COL("BusiYear", "业务年度", 93, 0, 0, dtInteger),
    K8_SH_COL("Pubrelation", "关联", 94, 0, 0, dtInteger),
    K8_SH_COL("PipeState", "流程状态", 95, 0, 0, dtInteger),
    K8_SH_COL("CheckKind", "验收类型", 96, 0, 0, dtInteger),
    K8_SH_COL("CGYID", "采购员", 97, 0, 0, dtInteger),
    K8_SH_COL("IsChecked", "已验货", 98, 0, 0, dtInteger),
    K8_SH_COL("PlanState", "计划状态", 99, 0, 0, dtInteger),
    K8_SH_COL("Maker", "制单人", 100, 60, 0, dtString),
    K8_SH_COL("Auditor", "审核人", 101, 60, 0, dtString),
    K8_SH_COL("IsBatchArrive", "分批到货", 102, 0, 0, dtInteger),
    K8_SH_COL("NoYF", "不生成应付", 103, 0, 0, dtInteger),
    K8_SH_COL("AddMoney", "附加金额", 104, 0, 2, dtFloat),
    K8_SH_COL("ReturnNum", "已退数量", 106, 0, 4, dtFloat),
    K8_SH_COL("CheckCode", "验货单号", 107, 50, 0, dtString),
};

// The price list: the default supplier and price of a goods item while
// valid (not invalid, the invalid date not passed, approved: PipeState 1,
// ApproveResult -1).
constexpr TQELTableLabelData kXJDPTable = {"jxc_xjd_p", "物品价格表", tbl_JXC_XJD_P, 0, 0, PurchaseRowClassOf(6), 0, tkOther, 4, 0};
// Column numbers are meaningful within one table only: 0x32 is the business year here but the
// supplier in the plan lines. The order of the list is not the order of the numbers, as the state
// columns at the end run 0x39, 0x3F, 0x2F, 0x3A, 0x2E, so take the number from the entry and never
// from its position. The supplier columns point at tbl_Supplier under the prefix DefGHS, while
// other lists here use GYS.
constexpr TQELColumnLabelData kXJDPColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, 0x21, 0, 0, 1, dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, 0x22, 60, 0, 1, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, 0x23, 60, 0, 1, dtString, 0x10, {}},
    {"WPModel", "规格型号", "''", "", 0, 0, 0, 0x24, 60, 0, 0, dtString, 0x10, {}},
    {"JLDWID", "计量单位", "0", "", 0, 0, 0, 0x25, 0, 0, 0, dtInteger, 0x10, {}},
    {"JLDWCode", "计量单位代码", "''", "", 0, 0, 0, 0x26, 60, 0, 0, dtString, 0x10, {}},
    {"JLDWName", "计量单位名称", "''", "", 0, 0, 0, 0x27, 60, 0, 0, dtString, 0x10, {}},
    {"DefGHSID", "默认供应商", "0", "", tbl_Supplier, 1, 0, 0x28, 0, 0, 2, dtInteger, 0x10, {}},
    {"DefGHSCode", "默认供应商代码", "''", "", tbl_Supplier, 6, 0, 0x29, 60, 0, 2, dtString, 0x10, {}},
    {"DefGHSName", "默认供应商名称", "''", "", tbl_Supplier, 8, 0, 0x2A, 60, 0, 2, dtString, 0x10, {}},
    {"DefPrice", "默认价格", "0", "", 0, 0, 0, 0x2B, 0, 4, 0, dtFloat, 0x10, {}},
    {"Memo", "备注", "''", "", 0, 0, 0, 0x2C, 250, 0, 0, dtString, 0x10, {}},
    {"InvalidDate", "失效日期", "", "", 0, 0, 0, 0x2D, 0, 0, 0, dtDateTime, 0x10, {}},
    {"EffectDays", "失效天数", "0", "", 0, 0, 0, 0x30, 0, 0, 0, dtInteger, 0x10, {}},
    {"EntryTime", "录入时间", "", "", 0, 0, 0, 0x31, 0, 0, 0, dtDateTime, 0x10, {}},
    {"BusiYear", "业务年度", "0", "", 0, 0, 0, 0x32, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, 0x33, 0, 0, 0, dtInteger, 0x10, {}},
    {"ApproveRemark", "审批备注", "''", "", 0, 0, 0, 0x34, 250, 0, 0, dtString, 0x10, {}},
    {"Lv1Date", "一级审批日期", "", "", 0, 0, 0, 0x35, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Lv1Man", "一级审批人", "''", "", 0, 0, 0, 0x36, 60, 0, 0, dtString, 0x10, {}},
    {"Lv2Date", "二级审批日期", "", "", 0, 0, 0, 0x37, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Lv2Man", "二级审批人", "''", "", 0, 0, 0, 0x38, 60, 0, 0, dtString, 0x10, {}},
    {"TrackAction", "流程动作", "0", "", 0, 0, 0, 0x3B, 0, 0, 0, dtInteger, 0x10, {}},
    {"XJBillCode", "询价单号", "''", "", 0, 0, 0, 0x3C, 50, 0, 0, dtString, 0x10, {}},
    {"Remark", "询价备注", "''", "", 0, 0, 0, 0x3D, 250, 0, 0, dtString, 0x10, {}},
    {"CGYID", "采购员ID", "0", "", 0, 0, 0, 0x3E, 0, 0, 0, dtInteger, 0x10, {}},
    {"CGYName", "采购员", "''", "", 0, 0, 0, 0x40, 60, 0, 0, dtString, 0x10, {}},
    // The five state values in their order.
    {"IsValid", "有效", "0", "", 0, 0, 0, 0x39, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsInvalid", "已失效", "0", "", 0, 0, 0, 0x3F, 0, 0, 0, dtInteger, 0x10, {}},
    {"PipeState", "流程状态", "0", "", 0, 0, 0, 0x2F, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsApproved", "已审批", "0", "", 0, 0, 0, 0x3A, 0, 0, 0, dtInteger, 0x10, {}},
    {"ApproveResult", "审批意见", "0", "", 0, 0, 0, 0x2E, 0, 0, 0, dtInteger, 0x10, {}},
};

constexpr TQELTableLabelData kCommUseWPHTable = {"jxc_commusewpH", "常用物品模板", tbl_JXC_CommUseWPH, 0, 0,
                                                PurchaseRowClassOf(7), 0, tkBill, 4, 0};
// Store and department are each full references, so cuhStore and cuhDept must lie at least three
// apart for their ID, code and name columns not to collide.
constexpr TQELColumnLabelData kCommUseWPHColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"StdCode", "模板编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillName", "模板名称", "''", "", 0, 0, 0, cuhName, 100, 0, 0, dtString, 0x10, {}},
    K8_CG_REF("Store", "仓库", tbl_Store, cuhStore, 1),
    K8_CG_REF("BM", "部门", tbl_Dept, cuhDept, 2),
    {"Maker", "制单人", "''", "", 0, 0, 0, cuhMaker, 60, 0, 0, dtString, 0x10, {}},
    {"MakeDate", "制单日期", "", "", 0, 0, 0, cuhMakeDate, 0, 0, 0, dtDateTime, 0x10, {}},
};
constexpr TQELTableLabelData kCommUseWPBTable = {"jxc_commuseWpB", "常用物品模板明细", tbl_JXC_CommUseWPB, 0, 0,
                                                PurchaseRowClassOf(8), 0, tkOther, 4, 0};
// A template line holds a goods reference and a quantity with four decimals, and MstrID ties it to
// RwID of the template head. The macro ends after this list, so later lists write their references
// out.
constexpr TQELColumnLabelData kCommUseWPBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_CommUseWPH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_CG_REF("WP", "物品", tbl_Goods, cubWP, 1),
    {"Qty", "数量", "0", "", 0, 0, 0, cubQty, 0, 4, 0, dtFloat, 0x10, {}},
};
#undef K8_CG_REF

constexpr TQELTableLabelData kDeptBudgetTable = {"jxc_deptbudget", "部门预算", tbl_JXC_DeptBudget, 0, 0,
                                                 PurchaseRowClassOf(0), 0, tkOther, 4, 0};
// The department is a lone ID in group 0, with no code or name stored beside it. The goods
// category points at tbl_Goods, the same table as goods items elsewhere, and its code has size 50
// where K8_CG_REF would give 60. Amount and balance are separate columns with two decimals, so
// code that changes one has to keep the other in step itself.
constexpr TQELColumnLabelData kDeptBudgetColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, dbDept, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, dbOrg, 0, 0, 0, dtInteger, 0x10, {}},
    {"BudgetType", "预算方式", "0", "", 0, 0, 0, dbBudgetType, 0, 0, 0, dtInteger, 0x10, {}},
    {"WPLBID", "物品类别", "0", "", tbl_Goods, 1, 0, dbWPLB, 0, 0, 1, dtInteger, 0x10, {}},
    {"WPLBCode", "物品类别代码", "''", "", tbl_Goods, 6, 0, dbWPLBCode, 50, 0, 1, dtString, 0x10, {}},
    {"WPLBName", "物品类别名称", "''", "", tbl_Goods, 8, 0, dbWPLBName, 60, 0, 1, dtString, 0x10, {}},
    {"ZTKind", "账套类型", "0", "", 0, 0, 0, dbZTKind, 0, 0, 0, dtInteger, 0x10, {}},
    {"BudgetMoney", "预算金额", "0", "", 0, 0, 0, dbAmount, 0, 2, 0, dtFloat, 0x10, {}},
    {"YEMoney", "预算余额", "0", "", 0, 0, 0, dbBalance, 0, 2, 0, dtFloat, 0x11, {}},
};

constexpr TQELTableLabelData kCG2PZTable = {"jxc_cg2pz", "采购数据表", tbl_JXC_CG2PZ, 0, 0, PurchaseRowClassOf(1), 0,
                                            tkBill, 4, 0};
// Department, store and supplier are plain integers here with no reference table, so the catalogue
// gives no way from them to a code or name. Although the table is marked tkBill, it has the
// version column but neither the StdCode nor the BillTag that the other bill heads in this file
// have.
constexpr TQELColumnLabelData kCG2PZColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"Money", "金额", "0", "", 0, 0, 0, cpMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"HappenDate", "验收日期", "", "", 0, 0, 0, cpHappenDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"BMID", "部门", "0", "", 0, 0, 0, cpDept, 0, 0, 0, dtInteger, 0x10, {}},
    {"StoreID", "仓库", "0", "", 0, 0, 0, cpStore, 0, 0, 0, dtInteger, 0x10, {}},
    {"TargetKind", "对象类型", "0", "", 0, 0, 0, cpTargetKind, 0, 0, 0, dtInteger, 0x10, {}},
    {"Value1", "数值1", "0", "", 0, 0, 0, cpValue1, 0, 0, 0, dtInteger, 0x10, {}},
    {"Value2", "数值2", "0", "", 0, 0, 0, cpValue2, 0, 0, 0, dtInteger, 0x10, {}},
    {"Value3", "数值3", "0", "", 0, 0, 0, cpZero, 0, 0, 0, dtInteger, 0x10, {}},
    {"GYSID", "供应商", "0", "", 0, 0, 0, cpGYS, 0, 0, 0, dtInteger, 0x10, {}},
    {"TextValue", "文本", "''", "", 0, 0, 0, cpText, 250, 0, 0, dtString, 0x10, {}},
};

// A table has to be listed here to be both catalogued and created. The order matches the row class
// ordinals 0 to 10 and is also the order of creation, which puts the requisition, template and
// internal purchase heads before their lines. Entries hold the address of a label, so labels must
// stay objects with static lifetime, as the constants above are.
constexpr TQELTableDef kPurchaseTables[] = {
    {&kDeptBudgetTable, kDeptBudgetColumns}, {&kCG2PZTable, kCG2PZColumns},   {&kSQDHTable, kSQDHColumns},
    {&kSQDBTable, kSQDBColumns},             {&kCGJHDBTable, kCGJHDBColumns}, {&kSHDBTable, kSHDBColumns},
    {&kXJDPTable, kXJDPColumns},             {&kCommUseWPHTable, kCommUseWPHColumns},
    {&kCommUseWPBTable, kCommUseWPBColumns}, {&kNBCGHTable, kNBCGHColumns}, {&kNBCGBTable, kNBCGBColumns}};
// Nothing refers to this object by name; constructing it is what registers the tables. It has
// internal linkage, so this source file must itself be linked into the program for that to happen.
const TTableCatalogueRegistrar kPurchaseCatalogue(kPurchaseTables, 1, PurchaseServiceID);

// Purchase returns: a return line's quantity leaves the store while its
// bill is not confirmed (billstate at most 0). The lines the stock warning
// sums per store and goods are indexed so (the catalogue's tables are made
// here first, whichever contributor runs first).
const TSchemaContributorRegistrar kPurchaseWorkingTables("purchase.returns", [](TSqlDatabase& db) {
    // Has to run before the index statements below, which name jxc_sqdb, jxc_cgjhdb and Jxc_shdb
    // and would fail if those tables did not exist yet.
    for (const TQELTableDef& def : kPurchaseTables) db.ExecScript(CreateTableSql(def));
    // The returns' own tables (cgthdh, cgthdb) come before the statements below.
    for (const TQELTableDef& def : acceptance_tables::AcceptanceTables()) db.ExecScript(CreateTableSql(def));
    // With "if not exists", the two create table statements do nothing once cgthdh and cgthdb are
    // there, so a column added to them here would not reach an existing table. The last index
    // needs Storeid and wpid in cgthdb whichever definition created it. A return head inserted
    // without a billstate gets 0 and so counts as not confirmed. The indexes lead with the store:
    // they serve a search by store, or by store and goods, but help little with goods alone.
    db.ExecScript(R"SQL(
create index if not exists jxc_sqdb_store_goods on jxc_sqdb (StoreID, WPID);
create index if not exists jxc_cgjhdb_store_goods on jxc_cgjhdb (StoreID, WPID);
create index if not exists Jxc_shdb_store_goods on Jxc_shdb (StoreID, WPID);
create table if not exists cgthdh (
  rwid INTEGER PRIMARY KEY,
  billstate INTEGER NOT NULL DEFAULT 0
);
create table if not exists cgthdb (
  rwid INTEGER PRIMARY KEY,
  masterid INTEGER NOT NULL DEFAULT 0,
  Storeid INTEGER NOT NULL DEFAULT 0,
  wpid INTEGER NOT NULL DEFAULT 0,
  ReturnNumber NUMERIC NOT NULL DEFAULT 0
);
create index if not exists cgthdb_store_goods on cgthdb (Storeid, wpid);
)SQL");
});

}  // namespace
}  // namespace platform::purchase_tables
