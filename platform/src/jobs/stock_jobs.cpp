/*
 * Holds the fixed data of the stock module: the list of stock bill kinds and the column
 * descriptions of the stock tables. JXC_KC_FindModelDec searches the kinds by model and returns
 * the row with their group, class, caption, flags and resource numbers. The tables are built at
 * compile time as a label plus an array of columns, with macros for the parts that several tables
 * share; kStockTables joins the pairs and a registrar object hands them to the table catalogue at
 * start-up. GetIfSingleUseKC stands apart and only asks the caller's context whether one service
 * node is absent.
 */
#include "platform/jobs/stock_jobs.h"

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace platform::stock_jobs {

// Instantiates the records of the stock jobs in this one source file, as the sales file does for
// its own.
K8_RECORDS_DEFINE(TK8JXCWPPrice, TK8SCRcrd_WPPrices, TK8JXCRKDProcessFilterCondi,
                  TK8JXCRKDBillProcessInfo, TK8JXCCKDBillProcessInfo, TK8JXCCRKDPostInfo, TK8SCRcrd_WPInfo,
                  TK8JXCKCPCSelectCondi, TK8JXCRKDataSelectCondi, TK8JXCCKDataSelectCondi,
                  TK8JXCSLDProcessFilterCondi, TK8JXCBMSLDBillProcessInfo, TK8JXCBMSLDPostInfo,
                  TK8JXCSLDataSelectCondi, TK8SCRcrd_SLDRefQuery, TK8JXCKJDBDProcessFilterCondi,
                  TK8JXCKJDBDBillProcessInfo, TK8JXCKJDBDPostInfo, TK8JXCPDDProcessFilterCondi,
                  TK8JXCPDDBillProcessInfo, TK8JXCPDDPostInfo, TK8JXCPDWPInit, TK8SCRcrd_UPPYPriceItem,
                  TK8SCRcrd_GetUPPYPrice, TK8SCRcrd_SLDSPQuery, TK8SCRcrd_SLDAAPItem, TK8SCRcrd_SLDAAP,
                  TK8JXCBCPJGDProcessFilterCondi, TK8JXCBCPJGDBillProcessInfo, TK8JXCBCPJGDPostInfo,
                  TK8JXCBCPFJGDProcessFilterCondi, TK8JXCBCPFJGDBillProcessInfo, TK8JXCBCPFJGDPostInfo,
                  TK8JXCBCPJGDDataSelectCondi, TK8SCRcrd_KCYJ, TK8SCRcrd_KCQY);

namespace {
// Short names that keep the rows below on one line each. They are constexpr, so a combination such
// as kM | kA | kV is still a constant expression and the list needs no code at start-up to work
// out its flags.
constexpr uint8_t kM = kmdModifiable, kA = kmdAudit, kV = kmdVoucher, kVS = kmdVoucherSingleUse;
// Right resources: editing 21000 + n, auditing 22000 + n, vouchers 23000 + n
// (n the row); help contexts 11010000 + 100 n.
#define K8_KC_ROW(n, group, model, cls, caption, flags) \
    {group, model, cls, caption, flags, 21000 + (n), 22000 + (n), 23000 + (n), 11010000 + 100 * (n)}
}  // namespace

// n is written out in each row, not taken from the position, and fixes the row's resources: sales
// stock-out, n = 24, gets 21024, 22024, 23024 and help context 11012400. Giving an existing kind
// another n would move its rights. Voucher numbers are computed even for kinds without kV, so only
// the flags tell whether a kind has vouchers. Rows 0 to 14 share group 0x110f and rows 15 to 26
// group 0x111f; the others use their own model as group. More rows than the count do not compile,
// while fewer would leave blank rows at the end.
const TK8JXCKCModelDec K8_JXC_KC_ModelDec_List[K8_JXC_KC_ModelDec_Count] = {
    // Stock-in kinds. Purchases and direct purchases get their vouchers
    // from purchasing when both modules run; stocktaking surplus and
    // transfers are made by processing, never by hand.
    K8_KC_ROW(0, 0x110f, 0x1100, 0x12120010, "库存-采购入库单", kM | kA | kV | kVS),
    K8_KC_ROW(1, 0x110f, 0x1101, 0x12120011, "库存-领用退库入库单", kM | kA | kV),
    K8_KC_ROW(2, 0x110f, 0x1102, 0x12120012, "库存-盘盈入库单", kA | kV),
    K8_KC_ROW(3, 0x110f, 0x1103, 0x12120013, "库存-调拨入库单", kA | kV),
    K8_KC_ROW(4, 0x110f, 0x1104, 0x12120014, "库存-库存初始单", kM | kA | kV),
    K8_KC_ROW(5, 0x110f, 0x1105, 0x12120016, "库存-金额调整单", kM | kA | kV),
    K8_KC_ROW(6, 0x110f, 0x1106, 0x12120018, "库存-直购入库单", kM | kA | kV | kVS),
    K8_KC_ROW(7, 0x110f, 0x1107, 0x12120017, "库存-报益入库单", kM | kA | kV),
    K8_KC_ROW(8, 0x110f, 0x1108, 0x12120019, "库存-直购退库单", kM | kA | kV | kVS),
    K8_KC_ROW(9, 0x110f, 0x1109, 0x1212001c, "库存-实地库入库单", kM | kA | kV),
    K8_KC_ROW(10, 0x110f, 0x110a, 0x12120015, "库存-其他入库单", kM | kA | kV),
    K8_KC_ROW(11, 0x110f, 0x110b, 0x12120071, "库存-销售退库单", kM | kA | kV),
    K8_KC_ROW(12, 0x110f, 0x110c, 0x12120077, "库存-半成品入库单", kM | kA | kV),
    K8_KC_ROW(13, 0x110f, 0x110d, 0x1212007a, "库存-原材料退库单", kM | kA | kV),
    K8_KC_ROW(14, 0x110f, 0x1151, 0x12120072, "库存-销售代销入库单", kM | kA | kV),
    // Stock-out kinds.
    K8_KC_ROW(15, 0x111f, 0x1110, 0x12120020, "库存-领用出库单", kM | kA | kV),
    K8_KC_ROW(16, 0x111f, 0x1111, 0x12120021, "库存-盘亏出库单", kA | kV),
    K8_KC_ROW(17, 0x111f, 0x1112, 0x12120022, "库存-调拨出库单", kA | kV),
    K8_KC_ROW(18, 0x111f, 0x1113, 0x12120023, "库存-退货出库单", kM | kA | kV),
    K8_KC_ROW(19, 0x111f, 0x1114, 0x12120026, "库存-仓库报损单", kM | kA | kV),
    K8_KC_ROW(20, 0x111f, 0x1115, 0x12120027, "库存-部门直购单", kM | kA | kV | kVS),
    K8_KC_ROW(21, 0x111f, 0x1116, 0x12120028, "库存-直购退货单", kM | kA | kV | kVS),
    K8_KC_ROW(22, 0x111f, 0x1117, 0x1212002c, "库存-实地库耗用单", kM | kA | kV),
    K8_KC_ROW(23, 0x111f, 0x1118, 0x1212002d, "库存-实地库退大库单", kM | kA | kV),
    K8_KC_ROW(24, 0x111f, 0x1119, 0x12120070, "库存-销售出库单", kM | kA | kV),
    K8_KC_ROW(25, 0x111f, 0x111a, 0x12120025, "库存-其他出库单", kM | kA | kV),
    K8_KC_ROW(26, 0x111f, 0x111b, 0x12120076, "库存-原材料出库单", kM | kA | kV),
    // Requisition, transfer, stocktaking, semi-finished ratio and processing.
    K8_KC_ROW(27, 0x1150, 0x1150, 0x12120038, "库存-部门申领单", kM | kA),
    K8_KC_ROW(28, 0x1130, 0x1130, 0x12120035, "进销存-仓库调拨单", kM | kA),
    K8_KC_ROW(29, 0x1120, 0x1120, 0x12120034, "进销存-盘点单", kM | kA),
    K8_KC_ROW(30, 0x1153, 0x1153, 0x1212003b, "库存-半成品配比单", kM),
    K8_KC_ROW(31, 0x1154, 0x1154, 0x1212003c, "库存-半成品加工单", kM | kA),
    K8_KC_ROW(32, 0x1155, 0x1155, 0x1212007c, "库存-撤销半成品加工单", kM | kA),
};
#undef K8_KC_ROW

// Walks the list from the top and returns the first row with this model, as a pointer into the
// static list that stays valid for the whole run and must not be freed. 0x1151, for example, stops
// at row 14, a stock-in kind, although its number lies outside the run 0x1100 to 0x110d of the
// other stock-in kinds. The group therefore has to be read from the row and cannot be worked out
// from the model number.
const TK8JXCKCModelDec* JXC_KC_FindModelDec(int32_t modelID) {
    for (const auto& row : K8_JXC_KC_ModelDec_List)
        if (row.ModelID == modelID) return &row;
    // Callers have to test for null. The group numbers 0x110f and 0x111f end up here, as no row
    // has them as its model, whereas 0x1150 is found because it serves as both.
    return nullptr;
}

// ---- the stock-in and stock-out tables ---------------------------------------------------

namespace {
// Neighbouring tables are two apart and the result is always odd: n = 0 gives 0x12111001 and n =
// 15 gives 0x1211101F. A number used twice would give two tables the same row class.
constexpr uint32_t StockRowClassOf(int n) { return 0x12111000u + 2u * uint32_t(n) + 1u; }

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.
//
// A reference is three columns: the row ID, the code and the name.
#define K8_KC_REF(prefix, caption, table, column, group)                                                    \
    {prefix "ID", caption, "0", "", table, 1, 0, column, 0, 0, group, dtInteger, 0x10, {}},                 \
    {prefix "Code", caption "代码", "''", "", table, 6, 0, int16_t(column + 1), 60, 0, group, dtString, 0x10, {}}, \
    {prefix "Name", caption "名称", "''", "", table, 8, 0, int16_t(column + 2), 60, 0, group, dtString, 0x10, {}}
// Opens the stock-in and stock-out heads. The column IDs are fixed and have gaps: 1, 3, 6, 13 and
// 15, with 2 being the ID that the line tables use for MstrID. The bill heads further down repeat
// the same five entries instead of using this macro, so a change here has to be made there as
// well.
#define K8_KC_HEAD_COLUMNS                                                                              \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},                                 \
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},                              \
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},                       \
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},                        \
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}}
// The stock labels are written out in full, without a helper like the sales HeadTable. The kind is
// what separates them: tkBill for a head, tkOther for lines.
constexpr TQELTableLabelData kRKDHTable = {"JXC_RKDH", "入库单", tbl_JXC_RKDH, 0, 0, StockRowClassOf(0), 0, tkBill, 4, 0};
// Three of the six references lead to tbl_Staff, for the inspector, the store keeper and the
// handler; separate IDs and link groups keep them apart. K8_KC_REF uses the ID it is given and the
// next two, so rkdhInspector + 1 and rkdhInspector + 2 belong to YHYCode and YHYName and must not
// be given to another column.
constexpr TQELColumnLabelData kRKDHColumns[] = {
    K8_KC_HEAD_COLUMNS,
    K8_KC_REF("YHY", "验货员", tbl_Staff, rkdhInspector, 1),
    K8_KC_REF("GYS", "供应商", tbl_Supplier, rkdhSupplier, 2),
    K8_KC_REF("KGY", "库管员", tbl_Staff, rkdhKeeper, 3),
    K8_KC_REF("Store", "仓库", tbl_Store, rkdhStore, 4),
    K8_KC_REF("BM", "部门", tbl_Dept, rkdhDept, 5),
    K8_KC_REF("ZY", "经办人", tbl_Staff, rkdhMan, 6),
    {"BillStatus", "单据状态", "0", "", 0, 0, 0, rkdhStatus, 0, 0, 0, dtInteger, 0x11, {}},
    {"PZID", "凭证", "0", "", 0, 0, 0, rkdhVoucher, 0, 0, 0, dtInteger, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, rkdhRemark, 250, 0, 0, dtString, 0x10, {}},
};
constexpr TQELTableLabelData kCKDHTable = {"JXC_CKDH", "出库单", tbl_JXC_CKDH, 0, 0, StockRowClassOf(1), 0, tkBill, 4, 0};
// The store keeper is link group 1 here but group 3 on the stock-in head, so group numbers cannot
// be carried over between the two. The requisition is kept as ID, number and date in three plain
// columns without a reference table; nothing in this description derives SLDCode or SLDDate from
// SLDID.
constexpr TQELColumnLabelData kCKDHColumns[] = {
    K8_KC_HEAD_COLUMNS,
    K8_KC_REF("KGY", "库管员", tbl_Staff, ckdhKeeper, 1),
    K8_KC_REF("Store", "仓库", tbl_Store, ckdhStore, 2),
    K8_KC_REF("ZY", "领用人", tbl_Staff, ckdhMan, 3),
    K8_KC_REF("BM", "部门", tbl_Dept, ckdhDept, 4),
    K8_KC_REF("GYS", "供应商", tbl_Supplier, ckdhSupplier, 5),
    {"PZID", "凭证", "0", "", 0, 0, 0, ckdhVoucher, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillStatus", "单据状态", "0", "", 0, 0, 0, ckdhStatus, 0, 0, 0, dtInteger, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, ckdhRemark, 250, 0, 0, dtString, 0x10, {}},
    {"SLDID", "申领单", "0", "", 0, 0, 0, ckdhSLD, 0, 0, 0, dtInteger, 0x10, {}},
    {"SLDCode", "申领单号", "''", "", 0, 0, 0, ckdhSLDCode, 50, 0, 0, dtString, 0x10, {}},
    {"SLDDate", "申领日期", "", "", 0, 0, 0, ckdhSLDDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"MNum", "手工单号", "''", "", 0, 0, 0, ckdhMNum, 50, 0, 0, dtString, 0x10, {}},
};
#undef K8_KC_HEAD_COLUMNS
// What the lines of both share: goods, batch number, dates, storage
// location and unit.
#define K8_KC_LINE_COLUMNS(head, prefix)                                                                 \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},                                 \
    {"MstrID", "表头ID", "0", "", head, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},                         \
    K8_KC_REF("WP", "物品", tbl_Goods, prefix##bWP, 1),                                                   \
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, prefix##bWPModel, 60, 0, 1, dtString, 0x10, {}}, \
    {"PH", "批号", "''", "", 0, 0, 0, prefix##bPH, 50, 0, 0, dtString, 0x10, {}},                        \
    {"SCRQ", "生产日期", "", "", 0, 0, 0, prefix##bSCRQ, 0, 0, 0, dtDateTime, 0x10, {}},                 \
    {"SXRQ", "失效日期", "", "", 0, 0, 0, prefix##bSXRQ, 0, 0, 0, dtDateTime, 0x10, {}},                 \
    K8_KC_REF("Store", "货位", tbl_Store, prefix##bStore, 3),                                             \
    {"BZQty", "包装数量", "0", "", 0, 0, 0, prefix##bBZQty, 0, 4, 0, dtFloat, 0x10, {}},                 \
    {"BZL", "包装率", "1", "", 0, 0, 0, prefix##bBZL, 0, 4, 0, dtFloat, 0x10, {}},                       \
    {"LSQty", "零散数量", "0", "", 0, 0, 0, prefix##bLSQty, 0, 4, 0, dtFloat, 0x10, {}},                 \
    K8_KC_REF("JLDW", "单位", tbl_MeasureUnit, prefix##bUnit, 2),                                         \
    {"Qty", "数量", "0", "", 0, 0, 0, prefix##bQty, 0, 4, 0, dtFloat, 0x10, {}},                         \
    {"Price", "单价", "0", "", 0, 0, 0, prefix##bPrice, 0, 4, 0, dtFloat, 0x10, {}},                     \
    {"Money", "金额", "0", "", 0, 0, 0, prefix##bMoney, 0, 2, 0, dtFloat, 0x10, {}},                     \
    {"CBPrice", "成本单价", "0", "", 0, 0, 0, prefix##bCBPrice, 0, 4, 0, dtFloat, 0x11, {}},             \
    {"CBMoney", "成本金额", "0", "", 0, 0, 0, prefix##bCBMoney, 0, 2, 0, dtFloat, 0x11, {}},             \
    {"Remark", "备注", "''", "", 0, 0, 0, prefix##bRemark, 250, 0, 0, dtString, 0x10, {}}
constexpr TQELTableLabelData kRKDBTable = {"JXC_RKDB", "入库单明细", tbl_JXC_RKDB, 0, 0, StockRowClassOf(2), 0, tkOther, 4, 0};
// The macro pastes its second argument in front of the column name: rkd and bWP become rkdbWP,
// while ckd gives ckdbWP. Both families must therefore define the same set of names, and one that
// is missing stops compilation. Goods are link group 1, the unit 2 and the storage location 3,
// although the location is listed before the unit. The packing rate defaults to 1, where the
// quantities default to 0.
constexpr TQELColumnLabelData kRKDBColumns[] = {
    K8_KC_LINE_COLUMNS(tbl_JXC_RKDH, rkd),
    {"CKDBID", "出库单明细", "0", "", 0, 0, 0, rkdbSource, 0, 0, 0, dtInteger, 0x10, {}},
    {"PCID", "批次", "0", "", 0, 0, 0, rkdbPCID, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableLabelData kCKDBTable = {"JXC_CKDB", "出库单明细", tbl_JXC_CKDB, 0, 0, StockRowClassOf(3), 0, tkOther, 4, 0};
// SLDBID and RKDBID are, by their captions, a requisition line and a stock-in line. They are plain
// integers without a reference table, so the catalogue is not told which tables they lead to. The
// return price has four decimals and the return money two, the same as Price and Money in the
// shared part.
constexpr TQELColumnLabelData kCKDBColumns[] = {
    K8_KC_LINE_COLUMNS(tbl_JXC_CKDH, ckd),
    {"SLDBID", "申领单明细", "0", "", 0, 0, 0, ckdbSLDB, 0, 0, 0, dtInteger, 0x10, {}},
    {"RKDBID", "入库单明细", "0", "", 0, 0, 0, ckdbRKDB, 0, 0, 0, dtInteger, 0x10, {}},
    {"SQQty", "申领数量", "0", "", 0, 0, 0, ckdbSQQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"PCID", "批次", "0", "", 0, 0, 0, ckdbPCID, 0, 0, 0, dtInteger, 0x10, {}},
    {"THPrice", "退货单价", "0", "", 0, 0, 0, ckdbTHPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"THMoney", "退货金额", "0", "", 0, 0, 0, ckdbTHMoney, 0, 2, 0, dtFloat, 0x10, {}},
};
#undef K8_KC_LINE_COLUMNS

// Department requisitions: the head with its store, person and department,
// the store keeper asked for, and the status (0 new, 16 audited, 32
// executed, 48 closed) and approval level the service writes; the lines
// with the quantity asked, approved and already issued.
constexpr TQELTableLabelData kSLDHTable = {"jxc_sldh", "部门申领单", tbl_JXC_SLDH, 0, 0, StockRowClassOf(4), 0, tkBill, 4, 0};
// The default 0 of BillStatus is the status of a new bill. ZY is the applicant here, the recipient
// on stock-out heads and the handler on stock-in heads, so the column name alone does not give the
// person's role.
constexpr TQELColumnLabelData kSLDHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_KC_REF("Store", "仓库", tbl_Store, sldhStore, 1),
    K8_KC_REF("ZY", "申领人", tbl_Staff, sldhMan, 2),
    K8_KC_REF("BM", "申领部门", tbl_Dept, sldhDept, 3),
    {"MNum", "手工单号", "''", "", 0, 0, 0, sldhMNum, 50, 0, 0, dtString, 0x10, {}},
    K8_KC_REF("KGY", "库管员", tbl_Staff, sldhKeeper, 4),
    {"BillStatus", "单据状态", "0", "", 0, 0, 0, sldhStatus, 0, 0, 0, dtInteger, 0x11, {}},
    {"ApprvLevel", "审批级次", "0", "", 0, 0, 0, sldhApprvLevel, 0, 0, 0, dtInteger, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, sldhRemark, 250, 0, 0, dtString, 0x10, {}},
};
constexpr TQELTableLabelData kSLDBTable = {"jxc_sldb", "部门申领单明细", tbl_JXC_SLDB, 0, 0, StockRowClassOf(5), 0, tkOther, 4, 0};
// What is still to be issued has no column of its own and has to be worked out from the quantities
// stored here. The requested quantity is called rqrQty in the table but has the ID sldbQty. A line
// can name a batch number, but there are no production or expiry dates and no price or money.
constexpr TQELColumnLabelData kSLDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_SLDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_KC_REF("WP", "物品", tbl_Goods, sldbWP, 1),
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, sldbWPModel, 60, 0, 1, dtString, 0x10, {}},
    {"PH", "批号", "''", "", 0, 0, 0, sldbPH, 50, 0, 0, dtString, 0x10, {}},
    {"rqrQty", "申领数量", "0", "", 0, 0, 0, sldbQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"ApprvQty", "审批数量", "0", "", 0, 0, 0, sldbApprvQty, 0, 4, 0, dtFloat, 0x10, {}},
    K8_KC_REF("JLDW", "单位", tbl_MeasureUnit, sldbUnit, 2),
    {"CKQty", "已出库数量", "0", "", 0, 0, 0, sldbCKQty, 0, 4, 0, dtFloat, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, sldbRemark, 250, 0, 0, dtString, 0x10, {}},
};

// Store transfers: the head with out store and in store and their keepers,
// the status (0 new, 16 audited, 32 completed) and what audit and
// generation write; the lines with goods, batch, the storage locations of
// both stores, quantities, price, money and the cost the generation writes.
constexpr TQELTableLabelData kKJDBDHTable = {"jxc_kjdbdh", "仓库调拨单", tbl_JXC_KJDBDH, 0, 0, StockRowClassOf(6), 0, tkBill, 4, 0};
// The auditor is held in two plain columns without a link group, so AuditorName is not declared as
// a lookup of AuditorID, unlike the names in the four references above it. RKDID and CKDID are
// single columns: a transfer can name one stock-in and one stock-out bill, and 0 is their default.
constexpr TQELColumnLabelData kKJDBDHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_KC_REF("OutStore", "调出仓库", tbl_Store, kjdbdhOutStore, 1),
    K8_KC_REF("InStore", "调入仓库", tbl_Store, kjdbdhInStore, 2),
    K8_KC_REF("InKGY", "调入库管员", tbl_Staff, kjdbdhInKeeper, 3),
    K8_KC_REF("OutKGY", "调出库管员", tbl_Staff, kjdbdhOutKeeper, 4),
    {"BillStatus", "单据状态", "0", "", 0, 0, 0, kjdbdhStatus, 0, 0, 0, dtInteger, 0x11, {}},
    {"AuditDate", "审核日期", "", "", 0, 0, 0, kjdbdhAuditDate, 0, 0, 0, dtDateTime, 0x11, {}},
    {"AuditorID", "审核人", "0", "", 0, 0, 0, kjdbdhAuditor, 0, 0, 0, dtInteger, 0x11, {}},
    {"RKDID", "调拨入库单", "0", "", 0, 0, 0, kjdbdhRKD, 0, 0, 0, dtInteger, 0x11, {}},
    {"CKDID", "调拨出库单", "0", "", 0, 0, 0, kjdbdhCKD, 0, 0, 0, dtInteger, 0x11, {}},
    {"AuditorName", "审核人名称", "''", "", 0, 0, 0, kjdbdhAuditorName, 60, 0, 0, dtString, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, kjdbdhRemark, 250, 0, 0, dtString, 0x10, {}},
};
constexpr TQELTableLabelData kKJDBDBTable = {"jxc_kjdbdb", "仓库调拨单明细", tbl_JXC_KJDBDB, 0, 0, StockRowClassOf(7), 0, tkOther, 4, 0};
// The out location has an ID and a code but no name, so it is spelled out; K8_KC_REF would add a
// third column under kjdbdbOutStore + 2. Both locations point to tbl_Store, the same table as the
// stores on the head, and differ by link group: 2 for the in location, 3 for the out location.
// Goods are group 1 and the unit is group 4.
constexpr TQELColumnLabelData kKJDBDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_KJDBDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_KC_REF("WP", "物品", tbl_Goods, kjdbdbWP, 1),
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, kjdbdbWPModel, 60, 0, 1, dtString, 0x10, {}},
    {"PH", "批号", "''", "", 0, 0, 0, kjdbdbPH, 50, 0, 0, dtString, 0x10, {}},
    {"SCRQ", "生产日期", "", "", 0, 0, 0, kjdbdbSCRQ, 0, 0, 0, dtDateTime, 0x10, {}},
    {"SXRQ", "失效日期", "", "", 0, 0, 0, kjdbdbSXRQ, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_KC_REF("InStore", "调入货位", tbl_Store, kjdbdbInStore, 2),
    {"OutStoreID", "调出货位", "0", "", tbl_Store, 1, 0, kjdbdbOutStore, 0, 0, 3, dtInteger, 0x10, {}},
    {"OutStoreCode", "调出货位代码", "''", "", tbl_Store, 6, 0, int16_t(kjdbdbOutStore + 1), 60, 0, 3, dtString, 0x10, {}},
    {"BZQty", "包装数量", "0", "", 0, 0, 0, kjdbdbBZQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"BZL", "包装率", "1", "", 0, 0, 0, kjdbdbBZL, 0, 4, 0, dtFloat, 0x10, {}},
    K8_KC_REF("JLDW", "单位", tbl_MeasureUnit, kjdbdbUnit, 4),
    {"LSQty", "零散数量", "0", "", 0, 0, 0, kjdbdbLSQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"Qty", "数量", "0", "", 0, 0, 0, kjdbdbQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, kjdbdbMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"Price", "单价", "0", "", 0, 0, 0, kjdbdbPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"CBPrice", "成本单价", "0", "", 0, 0, 0, kjdbdbCBPrice, 0, 4, 0, dtFloat, 0x11, {}},
    {"CBMoney", "成本金额", "0", "", 0, 0, 0, kjdbdbCBMoney, 0, 2, 0, dtFloat, 0x11, {}},
    {"PCID", "批次", "0", "", 0, 0, 0, kjdbdbPCID, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, kjdbdbRemark, 250, 0, 0, dtString, 0x10, {}},
};

// Stocktakings: the head with the store and the person in charge, the
// status (0 new, 16 counting, 32 ended, 48 done) and what processing
// writes; the lines with goods, storage location, book and counted
// quantities, the difference, the surplus unit price and the stock lines
// generated from them.
constexpr TQELTableLabelData kPDDHTable = {"jxc_pddh", "盘点单", tbl_JXC_PDDH, 0, 0, StockRowClassOf(8), 0, tkBill, 4, 0};
// A single count can turn up surpluses on some lines and shortages on others. That is why the head
// has room for two generated bills, PYRKDID for the surplus stock-in and PKCKDID for the shortage
// stock-out.
constexpr TQELColumnLabelData kPDDHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_KC_REF("FZR", "盘点负责人", tbl_Staff, pddhFZR, 1),
    K8_KC_REF("Store", "仓库", tbl_Store, pddhStore, 2),
    {"BillStatus", "单据状态", "0", "", 0, 0, 0, pddhStatus, 0, 0, 0, dtInteger, 0x11, {}},
    {"AuditDate", "审核日期", "", "", 0, 0, 0, pddhAuditDate, 0, 0, 0, dtDateTime, 0x11, {}},
    {"AuditorID", "审核人", "0", "", 0, 0, 0, pddhAuditor, 0, 0, 0, dtInteger, 0x11, {}},
    {"PYRKDID", "盘盈入库单", "0", "", 0, 0, 0, pddhPYRKD, 0, 0, 0, dtInteger, 0x11, {}},
    {"PKCKDID", "盘亏出库单", "0", "", 0, 0, 0, pddhPKCKD, 0, 0, 0, dtInteger, 0x11, {}},
    {"AuditorName", "审核人名称", "''", "", 0, 0, 0, pddhAuditorName, 60, 0, 0, dtString, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, pddhRemark, 250, 0, 0, dtString, 0x10, {}},
};
constexpr TQELTableLabelData kPDDBTable = {"jxc_pddb", "盘点单明细", tbl_JXC_PDDB, 0, 0, StockRowClassOf(9), 0, tkOther, 4, 0};
// Qty is the counted quantity and ZMQty the one in the books; YKQty holds the difference. A line
// counted at 12 against 10 in the books is a surplus of 2, and by the captions its generated line
// belongs in RKDBID; a count of 8 would be a shortage and belong in CKDBID. PCID is the batch of
// the line itself, while YKPCID is the batch of the difference, so the two must not be swapped.
constexpr TQELColumnLabelData kPDDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_PDDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_KC_REF("WP", "物品", tbl_Goods, pddbWP, 1),
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, pddbWPModel, 60, 0, 1, dtString, 0x10, {}},
    K8_KC_REF("Store", "货位", tbl_Store, pddbStore, 2),
    {"ZMQty", "账面数量", "0", "", 0, 0, 0, pddbZMQty, 0, 4, 0, dtFloat, 0x11, {}},
    {"BZQty", "包装数量", "0", "", 0, 0, 0, pddbBZQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"BZL", "包装率", "1", "", 0, 0, 0, pddbBZL, 0, 4, 0, dtFloat, 0x10, {}},
    K8_KC_REF("JLDW", "单位", tbl_MeasureUnit, pddbUnit, 3),
    {"LSQty", "零散数量", "0", "", 0, 0, 0, pddbLSQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"Qty", "盘点数量", "0", "", 0, 0, 0, pddbQty, 0, 4, 0, dtFloat, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, pddbMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"PH", "批号", "''", "", 0, 0, 0, pddbPH, 50, 0, 0, dtString, 0x10, {}},
    {"SCRQ", "生产日期", "", "", 0, 0, 0, pddbSCRQ, 0, 0, 0, dtDateTime, 0x10, {}},
    {"SXRQ", "失效日期", "", "", 0, 0, 0, pddbSXRQ, 0, 0, 0, dtDateTime, 0x10, {}},
    {"PCID", "批次", "0", "", 0, 0, 0, pddbPCID, 0, 0, 0, dtInteger, 0x10, {}},
    {"YKQty", "盈亏数量", "0", "", 0, 0, 0, pddbYKQty, 0, 4, 0, dtFloat, 0x11, {}},
    {"PYPrice", "盘盈单价", "0", "", 0, 0, 0, pddbPYPrice, 0, 4, 0, dtFloat, 0x11, {}},
    {"RKDBID", "盘盈入库单明细", "0", "", 0, 0, 0, pddbRKDB, 0, 0, 0, dtInteger, 0x11, {}},
    {"CKDBID", "盘亏出库单明细", "0", "", 0, 0, 0, pddbCKDB, 0, 0, 0, dtInteger, 0x11, {}},
    {"YKPCID", "盈亏批次", "0", "", 0, 0, 0, pddbYKPCID, 0, 0, 0, dtInteger, 0x11, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, pddbRemark, 250, 0, 0, dtString, 0x10, {}},
};

// Semi-finished product ratios: the semi-finished store and product on the
// head; the raw materials with yield rate and ratio amount on the lines.
constexpr TQELTableLabelData kPBDHTable = {"jxc_pbdh", "半成品配比单", tbl_JXC_PBDH, 0, 0, StockRowClassOf(10), 0, tkBill, 4, 0};
// This head has no status, auditor or generated bill, which agrees with the ratio's row in the
// model list: it has kM alone, without audit or vouchers. The product points to tbl_Goods, the
// same table as the raw materials on the lines.
constexpr TQELColumnLabelData kPBDHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},
    K8_KC_REF("Store", "半成品仓库", tbl_Store, pbdhStore, 1),
    {"Remark", "备注", "''", "", 0, 0, 0, pbdhRemark, 250, 0, 0, dtString, 0x10, {}},
    K8_KC_REF("BCP", "半成品", tbl_Goods, pbdhProduct, 2),
};
constexpr TQELTableLabelData kPBDBTable = {"jxc_pbdb", "半成品配比单明细", tbl_JXC_PBDB, 0, 0, StockRowClassOf(11), 0, tkOther, 4, 0};
// Yield rate and ratio amount are declared without a default, whereas an identifier such as WPID
// has 0, so a writer should supply both. They have four decimals, as quantities do. The unit is
// link group 2, next to the material in group 1.
constexpr TQELColumnLabelData kPBDBColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_PBDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    K8_KC_REF("WP", "原材料", tbl_Goods, pbdbWP, 1),
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, pbdbWPModel, 60, 0, 1, dtString, 0x10, {}},
    {"CCL", "出成率", "", "", 0, 0, 0, pbdbCCL, 0, 4, 0, dtFloat, 0x10, {}},
    {"PBE", "配比额", "", "", 0, 0, 0, pbdbPBE, 0, 4, 0, dtFloat, 0x10, {}},
    K8_KC_REF("JLDW", "单位", tbl_MeasureUnit, pbdbUnit, 2),
    {"Remark", "备注", "''", "", 0, 0, 0, pbdbRemark, 250, 0, 0, dtString, 0x10, {}},
};

// Semi-finished processing and its reversal: the same layout, the reverse
// lines naming the processing line they undo.
#define K8_JGD_HEAD_COLUMNS                                                                                  \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},                                     \
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},                                  \
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x10, {}},                           \
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},                            \
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}},                           \
    K8_KC_REF("Store", "半成品仓库", tbl_Store, jgdhStore, 1),                                               \
    K8_KC_REF("KGY", "半成品仓库库管员", tbl_Staff, jgdhKeeper2, 2),                                         \
    K8_KC_REF("JGKGY", "加工库管员", tbl_Staff, jgdhKeeper, 3),                                              \
    {"BillStatus", "单据状态", "0", "", 0, 0, 0, jgdhStatus, 0, 0, 0, dtInteger, 0x11, {}},                 \
    {"AuditDate", "审核日期", "", "", 0, 0, 0, jgdhAuditDate, 0, 0, 0, dtDateTime, 0x11, {}},               \
    {"AuditorID", "审核人", "0", "", 0, 0, 0, jgdhAuditor, 0, 0, 0, dtInteger, 0x11, {}},                  \
    {"RKDID", "半成品入库单", "0", "", 0, 0, 0, jgdhRKD, 0, 0, 0, dtInteger, 0x11, {}},                     \
    {"CKDID", "原材料出库单", "0", "", 0, 0, 0, jgdhCKD, 0, 0, 0, dtInteger, 0x11, {}},                     \
    {"AuditorName", "审核人名称", "''", "", 0, 0, 0, jgdhAuditorName, 60, 0, 0, dtString, 0x11, {}},        \
    {"Remark", "备注", "''", "", 0, 0, 0, jgdhRemark, 250, 0, 0, dtString, 0x10, {}}
// Processing lines and reversal lines both come from this macro and both use the jgdb IDs, so a
// change here alters two tables; only the head table behind MstrID is an argument. Goods,
// semi-finished location, processing location and unit are link groups 1 to 4. The processing
// location has no name column and is therefore not written with K8_KC_REF. Qty is declared without
// a default, while BZQty and LSQty default to 0.
#define K8_JGD_LINE_COLUMNS(head)                                                                            \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},                                     \
    {"MstrID", "表头ID", "0", "", head, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},                             \
    K8_KC_REF("WP", "物品", tbl_Goods, jgdbWP, 1),                                                           \
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, jgdbWPModel, 60, 0, 1, dtString, 0x10, {}},     \
    {"PH", "批号", "''", "", 0, 0, 0, jgdbPH, 50, 0, 0, dtString, 0x10, {}},                                \
    {"SCRQ", "生产日期", "", "", 0, 0, 0, jgdbSCRQ, 0, 0, 0, dtDateTime, 0x10, {}},                         \
    {"SXRQ", "失效日期", "", "", 0, 0, 0, jgdbSXRQ, 0, 0, 0, dtDateTime, 0x10, {}},                         \
    K8_KC_REF("Store2", "半成品货位", tbl_Store, jgdbStore2, 2),                                              \
    {"StoreID", "加工货位", "0", "", tbl_Store, 1, 0, jgdbStore, 0, 0, 3, dtInteger, 0x10, {}},             \
    {"StoreCode", "加工货位代码", "''", "", tbl_Store, 6, 0, int16_t(jgdbStore + 1), 60, 0, 3, dtString, 0x10, {}}, \
    {"BZQty", "包装数量", "0", "", 0, 0, 0, jgdbBZQty, 0, 4, 0, dtFloat, 0x10, {}},                        \
    {"BZL", "包装率", "1", "", 0, 0, 0, jgdbBZL, 0, 4, 0, dtFloat, 0x10, {}},                              \
    K8_KC_REF("JLDW", "单位", tbl_MeasureUnit, jgdbUnit, 4),                                                 \
    {"LSQty", "零散数量", "0", "", 0, 0, 0, jgdbLSQty, 0, 4, 0, dtFloat, 0x10, {}},                        \
    {"Qty", "数量", "", "", 0, 0, 0, jgdbQty, 0, 4, 0, dtFloat, 0x10, {}},                                  \
    {"Money", "金额", "0", "", 0, 0, 0, jgdbMoney, 0, 2, 0, dtFloat, 0x10, {}},                            \
    {"Price", "单价", "0", "", 0, 0, 0, jgdbPrice, 0, 4, 0, dtFloat, 0x10, {}},                            \
    {"RKDBID", "半成品入库单明细", "0", "", 0, 0, 0, jgdbRKDB, 0, 0, 0, dtInteger, 0x11, {}},               \
    {"CKDBID", "原材料出库单明细", "0", "", 0, 0, 0, jgdbCKDB, 0, 0, 0, dtInteger, 0x11, {}},               \
    {"PCID", "批次", "0", "", 0, 0, 0, jgdbPCID, 0, 0, 0, dtInteger, 0x10, {}},                            \
    {"SynRKDBID", "关联入库单明细", "0", "", 0, 0, 0, jgdbSynRKDB, 0, 0, 0, dtInteger, 0x11, {}},           \
    {"Remark", "备注", "''", "", 0, 0, 0, jgdbRemark, 250, 0, 0, dtString, 0x10, {}}
constexpr TQELTableLabelData kJGDHTable = {"jxc_bcpjgdh", "半成品加工单", tbl_JXC_BCPJGDH, 0, 0, StockRowClassOf(12), 0, tkBill, 4, 0};
// The head macro takes no argument, unlike the one for the lines, because a head has no MstrID
// that would have to name another table.
constexpr TQELColumnLabelData kJGDHColumns[] = {K8_JGD_HEAD_COLUMNS};
constexpr TQELTableLabelData kJGDBTable = {"jxc_bcpjgdb", "半成品加工单明细", tbl_JXC_BCPJGDB, 0, 0, StockRowClassOf(13), 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kJGDBColumns[] = {K8_JGD_LINE_COLUMNS(tbl_JXC_BCPJGDH)};
constexpr TQELTableLabelData kFJGDHTable = {"jxc_bcpfjgdh", "撤销半成品加工单", tbl_JXC_BCPFJGDH, 0, 0, StockRowClassOf(14), 0, tkBill, 4, 0};
// The reversal head has the same columns and the same jgdh IDs as the processing head, so a column
// ID does not tell which of the two a row came from; the table does.
constexpr TQELColumnLabelData kFJGDHColumns[] = {K8_JGD_HEAD_COLUMNS};
constexpr TQELTableLabelData kFJGDBTable = {"jxc_bcpfjgdb", "撤销半成品加工单明细", tbl_JXC_BCPFJGDB, 0, 0, StockRowClassOf(15), 0, tkOther, 4, 0};
// JGDBID exists only on reversal lines, after the shared columns, and names the processing line
// that is undone. MstrID on the same row points to the reversal's own head, so the two links lead
// to different bills.
constexpr TQELColumnLabelData kFJGDBColumns[] = {
    K8_JGD_LINE_COLUMNS(tbl_JXC_BCPFJGDH),
    {"JGDBID", "半成品加工单明细", "0", "", 0, 0, 0, jgdbSrcLine, 0, 0, 0, dtInteger, 0x10, {}},
};
#undef K8_JGD_HEAD_COLUMNS
#undef K8_JGD_LINE_COLUMNS
#undef K8_KC_REF

// The order follows the numbers given to StockRowClassOf, 0 to 15, so a new table belongs at the
// end with number 16. A table that is described above but left out of this array would not reach
// the catalogue. Being constexpr, the array is complete before the registrar's constructor runs.
constexpr TQELTableDef kStockTables[] = {
    {&kRKDHTable, kRKDHColumns}, {&kCKDHTable, kCKDHColumns}, {&kRKDBTable, kRKDBColumns}, {&kCKDBTable, kCKDBColumns},
    {&kSLDHTable, kSLDHColumns}, {&kSLDBTable, kSLDBColumns}, {&kKJDBDHTable, kKJDBDHColumns},
    {&kKJDBDBTable, kKJDBDBColumns}, {&kPDDHTable, kPDDHColumns}, {&kPDDBTable, kPDDBColumns},
    {&kPBDHTable, kPBDHColumns}, {&kPBDBTable, kPBDBColumns},
    {&kJGDHTable, kJGDHColumns}, {&kJGDBTable, kJGDBColumns}, {&kFJGDHTable, kFJGDHColumns}, {&kFJGDBTable, kFJGDBColumns}};
// kStockTables cannot be named from other source files, and this object's constructor is what
// passes it on, so the object has to stay although nothing refers to it. It gives 1 where the
// sales registrar gives 0, along with the ID of the stock service.
const TTableCatalogueRegistrar kStockCatalogue(kStockTables, 1, StockServiceID);
}  // namespace

// The test is negated: a context that has service node 0x12010000 gives false, and one without it
// gives true. The context is asked on each call and nothing is remembered, so the answer can
// differ from one context to the next. The kVS flag of the model list is not consulted here.
bool GetIfSingleUseKC(const TK8UIContext& context) { return !context.HasSvcNode(0x12010000); }

}  // namespace platform::stock_jobs
