/*
 * Describes seven purchasing tables to the platform's table catalogue: acceptance bills, the
 * sources of payables, purchase invoices and purchase returns. The content is constant data:
 * kAcceptanceTables pairs a table label with its column descriptors, and a registrar object hands
 * the whole array over under the purchase service. AcceptanceTables lets callers read the same
 * array. Descriptors carry explicit column IDs, so their order in an array does not set the ID,
 * and the detail tables point back to row ID column 1 of their head tables.
 */
#include "platform/jobs/acceptance_tables.h"

#include "platform/data/codeddicts.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"

namespace platform::acceptance_tables {
namespace {

// One use expands to three descriptors and takes three consecutive column IDs. With prefix "GYS"
// and column shhGYS it gives GYSID at shhGYS, GYSCode at shhGYS + 1 and GYSName at shhGYS + 2,
// referring to columns 1, 6 and 8 of the given table. The two IDs after the one passed must stay
// free in that table, and prefix and caption must be string literals, because they are joined to
// the suffixes by adjacency.
#define K8_SH_REF(prefix, caption, table, column)                                                           \
    {prefix "ID", caption, "0", "", table, 1, 0, column, 0, 0, 0, dtInteger, 0x10, {}},                     \
    {prefix "Code", caption "代码", "''", "", table, 6, 0, int16_t(column + 1), 60, 0, 0, dtString, 0x10, {}}, \
    {prefix "Name", caption "名称", "''", "", table, 8, 0, int16_t(column + 2), 60, 0, 0, dtString, 0x10, {}}
// A column without a reference. The default follows the type: '' for dtString and 0 for anything
// else. A date column needs an empty default, so dates are written out in full below.
#define K8_SH_COL(name, caption, column, size, decimals, type) \
    {name, caption, (type) == dtString ? "''" : "0", "", 0, 0, 0, column, size, decimals, 0, type, 0x10, {}}

constexpr TQELTableLabelData kSHDHTable = {"Jxc_shdh", "验收单", tbl_JXC_SHDH, 0, 0, 0x12011051, 0, tkBill, 4, 0};
// The supplier and the inspector are references and fill three columns each, while maker and
// auditor are plain text with no link to the staff table. CheckDate and BillDate are separate
// dates with their own IDs.
constexpr TQELColumnLabelData kSHDHColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    K8_SH_COL("BillCode", "验收单号", 6, 50, 0, dtString),
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"CheckDate", "验收日期", "", "", 0, 0, 0, shhDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_SH_REF("GYS", "供应商", tbl_Supplier, shhGYS),
    K8_SH_COL("Maker", "制单人", shhMaker, 60, 0, dtString),
    K8_SH_COL("Auditor", "审核人", shhAuditor, 60, 0, dtString),
    K8_SH_COL("NoYF", "不生成应付", shhNoYF, 0, 0, dtInteger),
    {"BillDate", "单据日期", "", "", 0, 0, 0, shhDate2, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_SH_REF("YHY", "验货员", tbl_Staff, shhYHY),
    K8_SH_COL("PipeState", "审核状态", shhPipeState, 0, 0, dtInteger),
};

constexpr TQELTableLabelData kCG2YSTable = {"jxc_cg2ys", "采购应付来源单", tbl_JXC_CG2YS, 0, 0, 0x12011053, 0, tkBill, 4, 0};
// Supplier and buyer have ID, code and name columns here too, but they are plain columns without a
// reference table, so each has its own ID constant. BillKind is the exception: it refers to the
// dictionary entries of kind dictCGBillKind.
constexpr TQELColumnLabelData kCG2YSColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    K8_SH_COL("BillCode", "引用单号", ysBillCode, 50, 0, dtString),
    K8_SH_COL("GYSID", "供应商ID", ysGYS, 0, 0, dtInteger),
    K8_SH_COL("GYSCode", "供应商代码", ysGYSCode, 60, 0, dtString),
    K8_SH_COL("GYSName", "供应商", ysGYSName, 60, 0, dtString),
    K8_SH_COL("Money", "金额", ysMoney, 0, 2, dtFloat),
    K8_SH_COL("CGYID", "采购员ID", ysCGY, 0, 0, dtInteger),
    K8_SH_COL("CGYCode", "采购员代码", ysCGYCode, 60, 0, dtString),
    K8_SH_COL("CGYName", "采购员", ysCGYName, 60, 0, dtString),
    K8_SH_COL("YFBillID", "应付单据", ysYFBill, 0, 0, dtInteger),
    {"BillKind", "单据类型", "0", "", tbl_EnumDict, enumCode, dictCGBillKind, ysBillKind, 0, 0, 0, dtInteger, 0x10, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, ysDate, 0, 0, 0, dtDateTime, 0x10, {}},
};

constexpr TQELTableLabelData kCG2YSBTable = {"jxc_cg2ysb", "采购应付来源明细", tbl_JXC_CG2YSB, 0, 0, 0x12011055, 0, tkOther, 4, 0};
// MstrID ties a detail row to its head through column 1, the row ID, of tbl_JXC_CG2YS. BillKind
// uses the same dictionary kind as in the head, so a code reads the same in both tables.
constexpr TQELColumnLabelData kCG2YSBColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_CG2YS, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_SH_COL("WPID", "物品", ysbWP, 0, 0, dtInteger),
    {"HappenDate", "验收日期", "", "", 0, 0, 0, ysbDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_SH_COL("TargetKind", "对象类型", ysbTargetKind, 0, 0, dtInteger),
    K8_SH_COL("BMID", "部门", ysbDept, 0, 0, dtInteger),
    K8_SH_COL("StoreID", "仓库", ysbStore, 0, 0, dtInteger),
    K8_SH_COL("Money", "金额", ysbMoney, 0, 2, dtFloat),
    {"BillKind", "单据类型", "0", "", tbl_EnumDict, enumCode, dictCGBillKind, ysbBillKind, 0, 0, 0, dtInteger, 0x10, {}},
    K8_SH_COL("SourceRwID", "来源行", ysbSourceRow, 0, 0, dtInteger),
};

constexpr TQELTableLabelData kCGFPHTable = {"jxc_cgfph", "采购发票", tbl_JXC_CGFPH, 0, 0, 0x12011057, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kCGFPHColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    K8_SH_COL("BillCode", "发票号", 6, 50, 0, dtString),
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "开票日期", "", "", 0, 0, 0, fphDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_SH_REF("GYS", "供应商", tbl_Supplier, fphGYS),
};

constexpr TQELTableLabelData kCGFPBTable = {"jxc_cgfpb", "采购发票明细", tbl_JXC_CGFPB, 0, 0, 0x12011059, 0, tkOther, 4, 0};
// Quantity and unit price keep four decimals but the amount two, so a product such as 3 x 1.2345 =
// 3.7035 does not fit Money without rounding to 3.70.
constexpr TQELColumnLabelData kCGFPBColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_CGFPH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_SH_COL("WPID", "物品", fpbWP, 0, 0, dtInteger),
    K8_SH_COL("WPCode", "物品代码", fpbWPCode, 60, 0, dtString),
    K8_SH_COL("WPName", "物品名称", fpbWPName, 60, 0, dtString),
    K8_SH_COL("WPMode", "型号规格", fpbWPModel, 60, 0, dtString),
    K8_SH_COL("JLDWID", "单位", fpbDW, 0, 0, dtInteger),
    K8_SH_COL("JLDWCode", "单位代码", fpbDWCode, 60, 0, dtString),
    K8_SH_COL("JLDWName", "单位名称", fpbDWName, 60, 0, dtString),
    K8_SH_COL("Qty", "数量", fpbQty, 0, 4, dtFloat),
    K8_SH_COL("UnitPrice", "单价", fpbPrice, 0, 4, dtFloat),
    K8_SH_COL("Money", "金额", fpbMoney, 0, 2, dtFloat),
    K8_SH_COL("SHRwID", "验收明细", fpbSHRow, 0, 0, dtInteger),
};

constexpr TQELTableLabelData kCGTHDHTable = {"cgthdh", "退货单", tbl_JXC_CGTHDH, 0, 0, 0x1201105B, 0, tkBill, 4, 0};
// SourceCode holds the acceptance bill's number as text, with the same length of 50 as BillCode in
// kSHDHColumns; lengthening one calls for lengthening the other. It is not a reference to that
// table.
constexpr TQELColumnLabelData kCGTHDHColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    K8_SH_COL("BillCode", "退货单号", 6, 50, 0, dtString),
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "退货日期", "", "", 0, 0, 0, thhDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_SH_COL("SourceCode", "验收单号", thhSourceCode, 50, 0, dtString),
    K8_SH_REF("GYS", "供应商", tbl_Supplier, thhGYS),
    K8_SH_REF("Store", "仓库", tbl_Store, thhStore),
    K8_SH_REF("YHY", "验货员", tbl_Staff, thhYHY),
    K8_SH_COL("billstate", "审核", thhAudited, 0, 0, dtInteger),
    K8_SH_COL("TotalMoney", "总金额", thhTotal, 0, 2, dtFloat),
    K8_SH_COL("BMID", "部门", thhDept, 0, 0, dtInteger),
    K8_SH_REF("CGY", "采购员", tbl_Staff, thhCGY),
    K8_SH_COL("Auditor", "审核人", thhAuditor, 60, 0, dtString),
    K8_SH_COL("Maker", "制单人", thhMaker, 60, 0, dtString),
    K8_SH_COL("BusiYear", "业务年度", thhYear, 0, 0, dtInteger),
    K8_SH_COL("BusiYear2", "业务期间", thhYear2, 0, 0, dtInteger),
    K8_SH_COL("NoYF", "不生成应付", thhNoYF, 0, 0, dtInteger),
};

constexpr TQELTableLabelData kCGTHDBTable = {"cgthdb", "退货单明细", tbl_JXC_CGTHDB, 0, 0, 0x1201105D, 0, tkOther, 4, 0};
// The link to the head is named masterid here, not MstrID as in the other detail tables, but it
// has the same column ID 2 and also refers to the head's column 1.
constexpr TQELColumnLabelData kCGTHDBColumns[] = {
    {"rwid", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"masterid", "表头ID", "0", "", tbl_JXC_CGTHDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_SH_REF("wp", "物品", tbl_Goods, thbWP),
    K8_SH_COL("WPMode", "型号规格", thbWPModel, 60, 0, dtString),
    K8_SH_REF("JLDW", "单位", tbl_MeasureUnit, thbDW),
    K8_SH_COL("UnitPrice", "单价", thbPrice, 0, 4, dtFloat),
    K8_SH_COL("Money", "金额", thbMoney, 0, 2, dtFloat),
    K8_SH_COL("CheckNum", "验收数量", thbCheckQty, 0, 4, dtFloat),
    K8_SH_COL("ReturnNumber", "退货数量", thbQty, 0, 4, dtFloat),
    K8_SH_COL("ReturnedNum", "已退数量", thbReturned, 0, 4, dtFloat),
    K8_SH_COL("SHRwID", "验收明细", thbSHRow, 0, 0, dtInteger),
    K8_SH_REF("BM", "部门", tbl_Dept, thbDept),
    K8_SH_REF("Store", "仓库", tbl_Store, thbStore),
    K8_SH_COL("KindValue", "类别", thbKind, 0, 0, dtInteger),
    K8_SH_COL("TextValue", "文本", thbText, 250, 0, dtString),
    K8_SH_COL("NoYF", "不生成应付", thbNoYF, 0, 0, dtInteger),
};

// A table is catalogued by its entry here, so a new label and column array have no effect until
// they are paired in this list.
constexpr TQELTableDef kAcceptanceTables[] = {
    {&kCGTHDHTable, kCGTHDHColumns}, {&kCGTHDBTable, kCGTHDBColumns},
    {&kSHDHTable, kSHDHColumns},   {&kCG2YSTable, kCG2YSColumns},   {&kCG2YSBTable, kCG2YSBColumns},
    {&kCGFPHTable, kCGFPHColumns}, {&kCGFPBTable, kCGFPBColumns}};
// Nothing uses this object by name; constructing it is what registers the tables. The array is
// constexpr and therefore complete before any dynamic initialization runs.
const TTableCatalogueRegistrar kAcceptanceCatalogue(kAcceptanceTables, 1, purchase_tables::PurchaseServiceID);

}  // namespace

// The span is a view of static data: it stays valid for the whole run and the caller owns nothing.
std::span<const TQELTableDef> AcceptanceTables() { return kAcceptanceTables; }

}  // namespace platform::acceptance_tables
