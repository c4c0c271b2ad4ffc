/*
 * Describes one table, the source rows for purchase vouchers, and registers it under the purchase
 * service. The label and columns are compile-time constants, joined in a one-entry list that the
 * registrar object takes when it is constructed. All of this sits in an unnamed namespace, so the
 * registrar is the only way the description gets out.
 */
#include "platform/jobs/purchase_voucher_tables.h"

#include "platform/data/codeddicts.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"

namespace platform::purchase_voucher_tables {
namespace {

// Builds a column with no referenced table and group 0. The default follows the type: '' for
// dtString, 0 for anything else. CheckDate needs an empty default and is therefore written out in
// full.
#define K8_PZS_COL(name, caption, column, size, decimals, type) \
    {name, caption, (type) == dtString ? "''" : "0", "", 0, 0, 0, column, size, decimals, 0, type, 0x10, {}}

constexpr TQELTableLabelData kSourceTable = {"jxc_cgpzsource", "采购凭证来源", tbl_JXC_CGPZSource, 0, 0, 0x12011081, 0, tkOther, 4, 0};
// Columns filled from the same table share a group number: goods are group 1, departments 2,
// stores 3. Within a group the referenced column is 1 for the ID, 6 for the code and 8 for the
// name.
constexpr TQELColumnLabelData kSourceColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, pzsWP, 0, 0, 1, dtInteger, 0x10, {}},
    {"WPCode", "物品编码", "''", "", tbl_Goods, 6, 0, pzsWPCode, 60, 0, 1, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, pzsWPName, 60, 0, 1, dtString, 0x10, {}},
    K8_PZS_COL("Money", "总金额", pzsMoney, 0, 2, dtFloat),
    {"BMCode", "申购部门代码", "''", "", tbl_Dept, 6, 0, pzsDeptCode, 60, 0, 2, dtString, 0x10, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, pzsDept, 0, 0, 2, dtInteger, 0x10, {}},
    {"BMName", "申购部门", "''", "", tbl_Dept, 8, 0, pzsDeptName, 60, 0, 2, dtString, 0x10, {}},
    {"StoreCode", "申购仓库代码", "''", "", tbl_Store, 6, 0, pzsStoreCode, 60, 0, 3, dtString, 0x10, {}},
    {"StoreID", "仓库", "0", "", tbl_Store, 1, 0, pzsStore, 0, 0, 3, dtInteger, 0x10, {}},
    {"StoreName", "申购仓库", "''", "", tbl_Store, 8, 0, pzsStoreName, 60, 0, 3, dtString, 0x10, {}},
    K8_PZS_COL("TargetKind", "对象类型", pzsTargetKind, 0, 0, dtInteger),
    {"BillKind", "单据类型", "0", "", tbl_EnumDict, enumCode, dictCGBillKind, pzsBillKind, 0, 0, 0, dtInteger, 0x10, {}},
    {"CheckDate", "验收日期", "", "", 0, 0, 0, pzsDate, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_PZS_COL("SHRef", "验收关联", pzsSHRef, 0, 0, dtInteger),
    K8_PZS_COL("PzRef", "凭证关联", pzsPzRef, 0, 0, dtInteger),
    K8_PZS_COL("TextValue", "文本", pzsText, 250, 0, dtString),
    K8_PZS_COL("GYSName", "供应商", pzsGYSName, 60, 0, dtString),
    K8_PZS_COL("Value1", "数值1", pzsValue1, 0, 0, dtInteger),
    K8_PZS_COL("Value2", "数值2", pzsValue2, 0, 0, dtInteger),
};

constexpr TQELTableDef kVoucherTables[] = {{&kSourceTable, kSourceColumns}};
const TTableCatalogueRegistrar kVoucherCatalogue(kVoucherTables, 1, purchase_tables::PurchaseServiceID);

}  // namespace
}  // namespace platform::purchase_voucher_tables
