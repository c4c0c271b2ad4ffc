/*
 * Describes the sales tables as compile-time data and hands them to a shared table catalogue. Each
 * table is a label, made by HeadTable or LineTable, and an array of column descriptors put
 * together from local macros and helpers, so that tables of the same shape keep the same columns.
 * kSalesTables pairs the labels with their columns, a registrar object passes that array on at
 * start-up, and SalesTables gives the same array to callers. The sales job classes are registered
 * and their records instantiated here too.
 */
#include "platform/jobs/sales_jobs.h"

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "billcolumns.h"

namespace platform::sales_jobs {

K8_REGISTER_CLASSES(Tk8JXC_XS_DDJob, Tk8JXC_XS_HTJob, Tk8JXC_XS_CHDJob, Tk8JXC_XS_THDJob, TK8JXC_XS_DXDJob,
                    Tk8JXC_XS_BJDJob, Tk8JXC_XS_XS2ysJob, Tk8JXC_XS_VoucherJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TXSRefInfo, TXSBillJobData, TXSBJDJobData, TXS2YSJobData, TXSVoucherJobData);

namespace {

using namespace billcolumns;

// Label n has the class 0x12311000 + 2n, its rows 0x12311001 + 2n.
constexpr uint32_t SalesRowClassOf(int n) { return 0x12311001u + 2u * uint32_t(n); }

// The number n decides the row class, so two tables must not share it: n = 6 gives 0x12311001 + 12
// = 0x1231100D. It also equals the table's place in kSalesTables, counted from 0.
constexpr TQELTableLabelData HeadTable(const char* name, const char* caption, uint32_t id, int n) {
    return {name, caption, id, 0, 0, SalesRowClassOf(n), 0, tkBill, 4, 0};
}
// Differs from HeadTable only in the kind, tkOther. It also serves jxc_xsdata, which has no head
// to belong to.
constexpr TQELTableLabelData LineTable(const char* name, const char* caption, uint32_t id, int n) {
    return {name, caption, id, 0, 0, SalesRowClassOf(n), 0, tkOther, 4, 0};
}

// A base-data reference: identifier, code and name, one link group.
#define K8_XS_REF(prefix, caption, table, column, group)                                                     \
    {prefix "ID", caption, "0", "", table, 1, 0, column, 0, 0, group, dtInteger, 0x10, {}},                   \
    {prefix "Code", caption "代码", "''", "", table, 6, 0, int16_t(column + 1), 60, 0, group, dtString, 0x10, {}}, \
    {prefix "Name", caption "名称", "''", "", table, 8, 0, int16_t(column + 2), 60, 0, group, dtString, 0x10, {}}
// The head columns of every bill table.
#define K8_XS_HEAD(codeCaption, dateCaption)                                                \
    RowIDColumn(), IntColumn(3, "RwVrsn", "版本"), StrColumn(6, "BillCode", codeCaption, 50), \
    IntColumn(13, "BillTag", "单据格式"), DateColumn(15, "BillDate", dateCaption)
// Ties a line to its bill: column ID 2, pointing at column 1 of the head table passed in. The link
// group is 0, so no code or name column goes with it.
#define K8_XS_MASTER(head) {"MstrID", "表头ID", "0", "", head, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}}
// The goods of a line: identifier, code (the lookup), name, model.
#define K8_XS_GOODS                                                                                           \
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, lnWP, 0, 0, 1, dtInteger, 0x10, {}},                          \
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, lnWPCode, 60, 0, 1, dtString, 0x10, {}},               \
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, lnWPName, 60, 0, 1, dtString, 0x10, {}},               \
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, lnWPModel, 60, 0, 1, dtString, 0x10, {}}
// Prices and discounts use these four decimals as well as quantities, so a change here reaches
// them all. Money goes through MoneyColumn instead.
constexpr TQELColumnLabelData QtyColumn(int16_t id, const char* name, const char* caption) {
    return ColumnOf(id, name, caption, dtFloat, 0, 4);
}

constexpr TQELTableLabelData kDDH = HeadTable("jxc_xsddh", "销售订单", tbl_XS_DDH, 0);
// Each K8_XS_REF takes three column IDs in a row: ddhYWY for the identifier, ddhYWY + 1 for the
// code and ddhYWY + 2 for the name, which come from columns 1, 6 and 8 of tbl_Staff. The two
// following IDs must stay free for it. The last argument joins the three and has to be unique
// within the table, here 1 to 4.
constexpr TQELColumnLabelData kDDHColumns[] = {
    K8_XS_HEAD("单据编号", "订单日期"),
    K8_XS_REF("YWY", "业务员", tbl_Staff, ddhYWY, 1),
    K8_XS_REF("BM", "部门", tbl_Dept, ddhBM, 2),
    K8_XS_REF("KH", "客户", tbl_Customer, ddhKH, 3),
    IntColumn(ddhRate, "RateID", "税率"),
    IntColumn(ddhSubmit, "IsSubmit", "已提交"),
    K8_XS_REF("Store", "仓库", tbl_Store, ddhStore, 4),
    IntColumn(ddhSuspend, "IsSuspend", "已挂起"),
    StrColumn(ddhDDCode, "DDCode", "订单编号", 50),
    IntColumn(ddhHTID, "HTID", "合同"),
    StrColumn(ddhHTCode, "HTCode", "合同编号", 50),
    MoneyColumn(ddhMoney, "Money", "金额"),
};
// Order and delivery lines share their layout.
#define K8_XS_LINE_COLUMNS(head)                                                                   \
    RowIDColumn(), K8_XS_MASTER(head), IntColumn(3, "RwVrsn", "版本"), K8_XS_GOODS,                 \
    {"DWID", "单位", "0", "", tbl_MeasureUnit, 1, 0, lnDW, 0, 0, 2, dtInteger, 0x10, {}},          \
    {"DWCode", "单位代码", "''", "", tbl_MeasureUnit, 6, 0, lnDWCode, 60, 0, 2, dtString, 0x10, {}}, \
    {"DWName", "单位名称", "''", "", tbl_MeasureUnit, 8, 0, lnDWName, 60, 0, 2, dtString, 0x10, {}}, \
    QtyColumn(lnQty, "Qty", "数量"), QtyColumn(lnPrice, "Price", "单价"), MoneyColumn(lnMoney, "Money", "金额"), \
    IntColumn(lnRef, "RefID", "引用行"), QtyColumn(lnRefQty, "RefQty", "已引用数量"),                  \
    QtyColumn(lnBase, "BaseValue", "基数"), QtyColumn(lnCalc, "CalcValue", "计算值")
constexpr TQELTableLabelData kDDB = LineTable("jxc_xsddb", "销售订单明细", tbl_XS_DDB, 1);
// Deliveries are built from the same macro and the same ln IDs, so a column changed there changes
// both tables; only the head table behind MstrID differs.
constexpr TQELColumnLabelData kDDBColumns[] = {K8_XS_LINE_COLUMNS(tbl_XS_DDH)};

constexpr TQELTableLabelData kHTH = HeadTable("jxc_xshth", "销售合同", tbl_XS_HTH, 2);
// Link groups count afresh in each table: the customer is group 2 here but group 3 on the order
// head. The money column is called HTMoney, not Money.
constexpr TQELColumnLabelData kHTHColumns[] = {
    K8_XS_HEAD("单据编号", "合同日期"),
    K8_XS_REF("YWY", "业务员", tbl_Staff, hthYWY, 1),
    K8_XS_REF("KH", "客户", tbl_Customer, hthKH, 2),
    K8_XS_REF("BM", "部门", tbl_Dept, hthBM, 3),
    K8_XS_REF("Store", "仓库", tbl_Store, hthStore, 4),
    IntColumn(hthSubmit, "IsSubmit", "已提交"),
    MoneyColumn(hthMoney, "HTMoney", "合同金额"),
    DateColumn(hthValue1, "BeginDate", "开始日期"),
    DateColumn(hthValue2, "EndDate", "结束日期"),
    StrColumn(hthHTCode, "HTCode", "合同编号", 50),
    IntColumn(hthSuspend, "IsSuspend", "已挂起"),
    IntColumn(hthAcsris, "AcsrisRwID", "附件"),
};
constexpr TQELTableLabelData kHTB = LineTable("jxc_xshtb", "销售合同明细", tbl_XS_HTB, 3);
// The goods keep the ln IDs, while unit, quantity and amounts have htb IDs of their own. The
// RefQty, BaseValue and CalcValue of order lines are absent; a percentage discount, a net price
// and a period are added. RefID is, by its caption, a quotation line.
constexpr TQELColumnLabelData kHTBColumns[] = {
    RowIDColumn(), K8_XS_MASTER(tbl_XS_HTH), IntColumn(3, "RwVrsn", "版本"), K8_XS_GOODS,
    QtyColumn(htbQty, "Qty", "数量"), QtyColumn(htbPrice, "Price", "单价"), QtyColumn(htbDiscount, "Discount", "折扣(%)"),
    QtyColumn(htbNetPrice, "NetPrice", "净价"), MoneyColumn(htbMoney, "Money", "金额"),
    {"DWID", "单位", "0", "", tbl_MeasureUnit, 1, 0, htbDW, 0, 0, 2, dtInteger, 0x10, {}},
    {"DWCode", "单位代码", "''", "", tbl_MeasureUnit, 6, 0, htbDWCode, 60, 0, 2, dtString, 0x10, {}},
    {"DWName", "单位名称", "''", "", tbl_MeasureUnit, 8, 0, htbDWName, 60, 0, 2, dtString, 0x10, {}},
    DateColumn(htbValue1, "BeginDate", "开始日期"), DateColumn(htbValue2, "EndDate", "结束日期"),
    IntColumn(htbRef, "RefID", "报价行"),
};
// Contract and order clauses share these columns and the third IDs, so only the table itself and
// its head tell them apart.
#define K8_XS_THIRD(head)                                                                                   \
    RowIDColumn(), K8_XS_MASTER(head), IntColumn(3, "RwVrsn", "版本"), DateColumn(thirdDate, "TermDate", "日期"), \
    StrColumn(thirdText, "Term", "条款", 200), MoneyColumn(thirdMoney, "Money", "金额")
constexpr TQELTableLabelData kHTC = LineTable("jxc_xshtc", "销售合同条款", tbl_XS_HTC, 4);
constexpr TQELColumnLabelData kHTCColumns[] = {K8_XS_THIRD(tbl_XS_HTH)};
constexpr TQELTableLabelData kDDC = LineTable("jxc_xsddc", "销售订单条款", tbl_XS_DDC, 5);
constexpr TQELColumnLabelData kDDCColumns[] = {K8_XS_THIRD(tbl_XS_DDH)};

constexpr TQELTableLabelData kCHDH = HeadTable("jxc_xschdh", "销售提货单", tbl_XS_CHDH, 6);
// The rate takes chdhRate and the two IDs after it, in link group 5, just as K8_XS_REF lays out a
// reference. DDID and DDCode are plain columns without a link group, so nothing here ties the
// order number to the order's identifier.
constexpr TQELColumnLabelData kCHDHColumns[] = {
    K8_XS_HEAD("提货单编号", "提货日期"),
    K8_XS_REF("Store", "仓库", tbl_Store, chdhStore, 1),
    K8_XS_REF("YWY", "业务员", tbl_Staff, chdhYWY, 2),
    K8_XS_REF("BM", "部门", tbl_Dept, chdhBM, 3),
    K8_XS_REF("KH", "客户", tbl_Customer, chdhKH, 4),
    {"RateID", "折算率", "0", "", tbl_DiscountMode, 1, 0, chdhRate, 0, 0, 5, dtInteger, 0x10, {}},
    {"RateCode", "折算率代码", "''", "", tbl_DiscountMode, 6, 0, int16_t(chdhRate + 1), 60, 0, 5, dtString, 0x10, {}},
    {"RateName", "折算率名称", "''", "", tbl_DiscountMode, 8, 0, int16_t(chdhRate + 2), 60, 0, 5, dtString, 0x10, {}},
    StrColumn(chdhDDCode, "DDCode", "订单编号", 50),
    StrColumn(chdhHTCode, "HTCode", "合同编号", 50),
    IntColumn(chdhDDID, "DDID", "订单"),
    MoneyColumn(chdhMoney, "Money", "金额"),
    IntColumn(chdhSubmit, "IsSubmit", "已提交"),
};
constexpr TQELTableLabelData kCHDB = LineTable("jxc_xschdb", "销售提货单明细", tbl_XS_CHDB, 7);
constexpr TQELColumnLabelData kCHDBColumns[] = {K8_XS_LINE_COLUMNS(tbl_XS_CHDH)};

constexpr TQELTableLabelData kTHDH = HeadTable("jxc_xsthdh", "销售退货单", tbl_XS_THDH, 8);
constexpr TQELColumnLabelData kTHDHColumns[] = {
    K8_XS_HEAD("退货单编号", "退货日期"),
    K8_XS_REF("Store", "仓库", tbl_Store, thdhStore, 1),
    K8_XS_REF("YWY", "业务员", tbl_Staff, thdhYWY, 2),
    K8_XS_REF("BM", "部门", tbl_Dept, thdhBM, 3),
    K8_XS_REF("KH", "客户", tbl_Customer, thdhKH, 4),
    IntColumn(thdhCHDID, "CHDID", "提货单"),
    IntColumn(thdhSubmit, "IsSubmit", "已提交"),
};
constexpr TQELTableLabelData kTHDB = LineTable("jxc_xsthdb", "销售退货单明细", tbl_XS_THDB, 9);
// Two quantities stand side by side: by the captions, Qty is what was delivered and THQty what
// comes back. With 10 delivered and 3 returned, the row holds Qty 10 and THQty 3, so code that
// takes Qty for the returned amount gets 10.
constexpr TQELColumnLabelData kTHDBColumns[] = {
    RowIDColumn(), K8_XS_MASTER(tbl_XS_THDH), IntColumn(3, "RwVrsn", "版本"), K8_XS_GOODS,
    {"DWID", "单位", "0", "", tbl_MeasureUnit, 1, 0, lnDW, 0, 0, 2, dtInteger, 0x10, {}},
    {"DWCode", "单位代码", "''", "", tbl_MeasureUnit, 6, 0, lnDWCode, 60, 0, 2, dtString, 0x10, {}},
    {"DWName", "单位名称", "''", "", tbl_MeasureUnit, 8, 0, lnDWName, 60, 0, 2, dtString, 0x10, {}},
    QtyColumn(thdbQty, "Qty", "提货数量"), QtyColumn(thdbQty2, "THQty", "退货数量"), QtyColumn(thdbPrice, "Price", "单价"),
    MoneyColumn(thdbMoney, "Money", "金额"), IntColumn(thdbRef, "RefID", "提货行"),
};

constexpr TQELTableLabelData kXS2YSB = LineTable("Jxc_Xs2YSB", "销售传应收明细", tbl_XS_XS2YSB, 10);
// Goods, customer, department and salesperson are bare identifiers without a reference table, so
// their names have to come from elsewhere. Unlike the other line tables that have a head, this one
// has no RwVrsn.
constexpr TQELColumnLabelData kXS2YSBColumns[] = {
    RowIDColumn(), K8_XS_MASTER(tbl_XS_XS2YSH), IntColumn(ysbWP, "WPID", "物品"), QtyColumn(ysbQty, "Qty", "数量"),
    QtyColumn(ysbPrice, "Price", "单价"), MoneyColumn(ysbMoney, "Money", "金额"), IntColumn(ysbLineKey, "LineID", "单据行"),
    IntColumn(ysbKH, "KHID", "客户"), IntColumn(ysbBM, "BMID", "部门"), IntColumn(ysbYWY, "YWYID", "业务员"),
    DateColumn(ysbDate, "BillDate", "单据日期"),
};
// The lines were numbered first here, 10 against 11 for the head, so an even number does not mark
// a head.
constexpr TQELTableLabelData kXS2YSH = HeadTable("Jxc_XS2YSH", "销售传应收", tbl_XS_XS2YSH, 11);
// Code and name have IDs of their own, such as ysKHCode, rather than the identifier's ID plus 1
// and plus 2, so K8_XS_REF does not fit. KHName closes the list but belongs to link group 1 with
// KHID: the group joins a reference, not the position.
constexpr TQELColumnLabelData kXS2YSHColumns[] = {
    K8_XS_HEAD("单据编号", "单据日期"),
    StrColumn(ysRefCode, "RefBillCode", "引用单号", 50),
    IntColumn(ysKind, "SrcKind", "来源"),
    MoneyColumn(ysMoney, "Money", "金额"),
    {"KHID", "客户", "0", "", tbl_Customer, 1, 0, ysKH, 0, 0, 1, dtInteger, 0x10, {}},
    {"KHCode", "客户", "''", "", tbl_Customer, 6, 0, ysKHCode, 60, 0, 1, dtString, 0x10, {}},
    {"YWYID", "业务员", "0", "", tbl_Staff, 1, 0, ysYWY, 0, 0, 2, dtInteger, 0x10, {}},
    {"YWYName", "业务员名称", "''", "", tbl_Staff, 8, 0, ysYWYName, 60, 0, 2, dtString, 0x10, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, ysBM, 0, 0, 3, dtInteger, 0x10, {}},
    {"BMName", "部门名称", "''", "", tbl_Dept, 8, 0, ysBMName, 60, 0, 3, dtString, 0x10, {}},
    {"StoreID", "仓库", "0", "", tbl_Store, 1, 0, ysStore, 0, 0, 4, dtInteger, 0x10, {}},
    {"StoreName", "仓库名称", "''", "", tbl_Store, 8, 0, ysStoreName, 60, 0, 4, dtString, 0x10, {}},
    StrColumn(ysHTCode, "HTCode", "引用合同号", 50),
    StrColumn(ysDDCode, "DDCode", "引用订单号", 50),
    StrColumn(ysRemark, "Remark", "摘要", 200),
    IntColumn(ysYSBillID, "YSBillID", "应收单"),
    {"KHName", "客户名称", "''", "", tbl_Customer, 8, 0, ysKHName, 60, 0, 1, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kData = LineTable("jxc_xsdata", "销售数据表", tbl_XS_Data, 12);
// Source bill, its line and the customer are plain integers under sdSrc1 to sdSrc3. Goods,
// department and store are linked references, and of these only the goods have a code column.
constexpr TQELColumnLabelData kDataColumns[] = {
    RowIDColumn(), DateColumn(15, "BillDate", "日期"), IntColumn(sdYWY, "YWYID", "业务员"),
    IntColumn(sdSrc1, "BillID", "单据"), IntColumn(sdSrc2, "LineID", "单据行"), IntColumn(sdSrc3, "KHID", "客户"),
    QtyColumn(sdQty, "Qty", "数量"), QtyColumn(sdPrice, "Price", "单价"), MoneyColumn(sdMoney, "Money", "总金额"),
    MoneyColumn(sdCost, "CostMoney", "成本金额"), IntColumn(sdMiddleID, "PZMiddleID", "凭证中间行"),
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, sdWP, 0, 0, 1, dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, sdWPCode, 60, 0, 1, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, sdWPName, 60, 0, 1, dtString, 0x10, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, sdBM, 0, 0, 2, dtInteger, 0x10, {}},
    {"BMName", "部门", "''", "", tbl_Dept, 8, 0, sdBMName, 60, 0, 2, dtString, 0x10, {}},
    {"StoreID", "仓库", "0", "", tbl_Store, 1, 0, sdStore, 0, 0, 3, dtInteger, 0x10, {}},
    {"StoreName", "仓库", "''", "", tbl_Store, 8, 0, sdStoreName, 60, 0, 3, dtString, 0x10, {}},
};
constexpr TQELTableLabelData kXS2PZ = HeadTable("Jxc_XS2PZ", "销售数据表", tbl_XS_XS2PZ, 13);
// The IDs pzValue1 to pzValue4 do not tell what they hold; this list assigns them to quantity,
// price, money and cost, in that order.
constexpr TQELColumnLabelData kXS2PZColumns[] = {
    RowIDColumn(), IntColumn(3, "RwVrsn", "版本"), IntColumn(pzSrc1, "BillID", "单据"), IntColumn(pzSrc2, "LineID", "单据行"),
    IntColumn(pzSrc3, "KHID", "客户"), QtyColumn(pzValue1, "Qty", "数量"), QtyColumn(pzValue2, "Price", "单价"),
    MoneyColumn(pzValue3, "Money", "金额"), MoneyColumn(pzValue4, "CostMoney", "成本金额"), IntColumn(pzZero, "Reserved", "保留"),
};

constexpr TQELTableLabelData kDXDH = HeadTable("jxc_xsdxdh", "销售代销单", tbl_XS_DXDH, 14);
// Both stores point to tbl_Store. Only their prefixes, column IDs and link groups 1 and 2 keep the
// two apart.
constexpr TQELColumnLabelData kDXDHColumns[] = {
    K8_XS_HEAD("单据编号", "单据日期"),
    K8_XS_REF("OutStore", "调出仓库", tbl_Store, dxdhOutStore, 1),
    K8_XS_REF("InStore", "调入仓库", tbl_Store, dxdhInStore, 2),
    {"RateID", "折算率", "0", "", tbl_DiscountMode, 1, 0, dxdhRate, 0, 0, 3, dtInteger, 0x10, {}},
    {"RateCode", "折算率代码", "''", "", tbl_DiscountMode, 6, 0, int16_t(dxdhRate + 1), 60, 0, 3, dtString, 0x10, {}},
    {"RateName", "折算率名称", "''", "", tbl_DiscountMode, 8, 0, int16_t(dxdhRate + 2), 60, 0, 3, dtString, 0x10, {}},
    K8_XS_REF("KH", "客户", tbl_Customer, dxdhKH, 4),
    IntColumn(dxdhSubmit, "IsSubmit", "已提交"),
};
constexpr TQELTableLabelData kDXDB = LineTable("jxc_xsdxdb", "销售代销单明细", tbl_XS_DXDB, 15);
constexpr TQELColumnLabelData kDXDBColumns[] = {
    RowIDColumn(), K8_XS_MASTER(tbl_XS_DXDH), IntColumn(3, "RwVrsn", "版本"), K8_XS_GOODS,
    QtyColumn(dxdbQty, "Qty", "数量"), QtyColumn(dxdbBase, "BaseValue", "基数"), QtyColumn(dxdbCalc, "CalcValue", "计算值"),
};

constexpr TQELTableLabelData kBJDH = HeadTable("jxc_xsbjdh", "销售报价单", tbl_XS_BJDH, 16);
constexpr TQELColumnLabelData kBJDHColumns[] = {
    K8_XS_HEAD("报价单号", "报价日期"),
    K8_XS_REF("YWY", "业务员", tbl_Staff, bjdhYWY, 1),
    K8_XS_REF("BM", "部门", tbl_Dept, bjdhBM, 2),
    K8_XS_REF("KH", "客户", tbl_Customer, bjdhKH, 3),
    IntColumn(bjdhClosed, "IsClosed", "已关闭"),
};
constexpr TQELTableLabelData kBJDB = LineTable("jxc_xsbjdb", "销售报价单明细", tbl_XS_BJDB, 17);
// The unit is a text of length 60 under the literal ID 37, with no DWID and no link to
// tbl_MeasureUnit. There is no quantity column: a line quotes a price and a discount.
constexpr TQELColumnLabelData kBJDBColumns[] = {
    RowIDColumn(), K8_XS_MASTER(tbl_XS_BJDH), IntColumn(3, "RwVrsn", "版本"), K8_XS_GOODS,
    StrColumn(37, "DWName", "单位", 60), QtyColumn(bjdbPrice, "Price", "单价"),
    QtyColumn(bjdbDiscount, "Discount", "折扣(%)"), StrColumn(bjdbCode, "BJDCode", "报价单号", 50),
};
#undef K8_XS_REF
#undef K8_XS_HEAD
#undef K8_XS_MASTER
#undef K8_XS_GOODS
#undef K8_XS_LINE_COLUMNS
#undef K8_XS_THIRD

// constinit makes the compiler reject the array unless it is built at compile time, so it is
// complete before any start-up constructor can read it. Positions match the label numbers 0 to 17;
// a new table goes at the end with number 18.
constinit const TQELTableDef kSalesTables[] = {
    {&kDDH, kDDHColumns},       {&kDDB, kDDBColumns},   {&kHTH, kHTHColumns},   {&kHTB, kHTBColumns},
    {&kHTC, kHTCColumns},       {&kDDC, kDDCColumns},   {&kCHDH, kCHDHColumns}, {&kCHDB, kCHDBColumns},
    {&kTHDH, kTHDHColumns},     {&kTHDB, kTHDBColumns}, {&kXS2YSB, kXS2YSBColumns}, {&kXS2YSH, kXS2YSHColumns},
    {&kData, kDataColumns},     {&kXS2PZ, kXS2PZColumns}, {&kDXDH, kDXDHColumns}, {&kDXDB, kDXDBColumns},
    {&kBJDH, kBJDHColumns},     {&kBJDB, kBJDBColumns},
};

// Registration happens in this object's constructor, so the object must stay although nothing
// refers to it by name. The order of such constructors across source files is not fixed, so other
// start-up code cannot count on the sales tables being in the catalogue yet.
const TTableCatalogueRegistrar kSalesCatalogue(kSalesTables, 0, SalesServiceID);

}  // namespace

// The span covers the static array itself and stays valid for the whole run. It does not go
// through the catalogue, so it works before registration too.
std::span<const TQELTableDef> SalesTables() { return kSalesTables; }

}  // namespace platform::sales_jobs
