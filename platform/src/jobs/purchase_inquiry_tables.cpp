/*
 * Describes the price inquiry bill and its lines as constant label and column arrays, then hands
 * both to two registrars. The arrays are constant-initialised, so they are ready when the
 * registrars' constructors run during static initialisation. One registrar takes the descriptions
 * for the catalogue, the other takes a lambda that builds the tables on the database it is given.
 * Both work from kInquiryTables, so catalogue and schema cannot drift apart.
 */
#include "platform/jobs/purchase_inquiry_tables.h"

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/sql/sqldb.h"

namespace platform::purchase_inquiry {
namespace {

// Turns a table's ordinal into an odd row class number: 11 gives 0x12011017 and 12 gives
// 0x12011019. purchase_tables.cpp uses the same formula for 0 to 10, so a new table in either file
// needs an ordinal that neither has used.
constexpr uint32_t InquiryRowClassOf(int n) { return 0x12011000u + 2u * uint32_t(n) + 1u; }

constexpr TQELTableLabelData kXJDHTable = {"jxc_xjdh", "询价单", tbl_JXC_XJDH, 0, 0, InquiryRowClassOf(11), 0, tkBill, 4, 0};
// Columns with the same non-zero group number belong to one reference: 1 is the buyer, 2 the
// supplier, 3 the goods item. In such a group the ID, code and name point at columns 1, 6 and 8 of
// the referenced table.
constexpr TQELColumnLabelData kXJDHColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BusiYear", "业务年度", "0", "", 0, 0, 0, xjhYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"StdCode", "询价单号", "''", "", 0, 0, 0, xjhCode, 50, 0, 0, dtString, 0x10, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, xjhOrg, 0, 0, 0, dtInteger, 0x10, {}},
    {"BillTag", "单据格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillDate", "登记日期", "", "", 0, 0, 0, xjhDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"CGYID", "采购员", "0", "", tbl_Staff, 1, 0, xjhBuyer, 0, 0, 1, dtInteger, 0x10, {}},
    {"CGYCode", "采购员代码", "''", "", tbl_Staff, 6, 0, xjhBuyerCode, 60, 0, 1, dtString, 0x10, {}},
    {"CGYName", "采购员名称", "''", "", tbl_Staff, 8, 0, xjhBuyerName, 60, 0, 1, dtString, 0x10, {}},
    {"Maker", "制单人", "''", "", 0, 0, 0, xjhMaker, 60, 0, 0, dtString, 0x10, {}},
    {"GYSID", "供应商", "0", "", tbl_Supplier, 1, 0, xjhGYS, 0, 0, 2, dtInteger, 0x10, {}},
    {"GYSCode", "供应商代码", "''", "", tbl_Supplier, 6, 0, xjhGYSCode, 60, 0, 2, dtString, 0x10, {}},
    {"GYSName", "供应商名称", "''", "", tbl_Supplier, 8, 0, xjhGYSName, 60, 0, 2, dtString, 0x10, {}},
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, xjhWP, 0, 0, 3, dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, xjhWPCode, 60, 0, 3, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, xjhWPName, 60, 0, 3, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kXJDTTable = {"jxc_xjdt", "询价单明细", tbl_JXC_XJDT, 0, 0, InquiryRowClassOf(12), 0, tkOther, 4, 0};
// MstrID points at column 1 of the head table, its RwID, which ties a line to its bill. Group 2
// has a fourth member, the model, taken from the goods column wpMode. The buyer columns have no
// reference table here, unlike those of the head, and IsJoin is the one column whose default is 1.
constexpr TQELColumnLabelData kXJDTColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tbl_JXC_XJDH, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"ShowInvalidDate", "当前失效日期", "", "", 0, 0, 0, xjtShownInvalidDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"GYSID", "供应商", "0", "", tbl_Supplier, 1, 0, xjtGYS, 0, 0, 1, dtInteger, 0x10, {}},
    {"GYSCode", "供应商代码", "''", "", tbl_Supplier, 6, 0, xjtGYSCode, 60, 0, 1, dtString, 0x10, {}},
    {"GYSName", "供应商名称", "''", "", tbl_Supplier, 8, 0, xjtGYSName, 60, 0, 1, dtString, 0x10, {}},
    {"WPID", "物品", "0", "", tbl_Goods, 1, 0, xjtWP, 0, 0, 2, dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", tbl_Goods, 6, 0, xjtWPCode, 60, 0, 2, dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", tbl_Goods, 8, 0, xjtWPName, 60, 0, 2, dtString, 0x10, {}},
    {"WPModel", "规格型号", "''", "", tbl_Goods, wpMode, 0, xjtModel, 60, 0, 2, dtString, 0x10, {}},
    {"JLDWID", "计量单位", "0", "", tbl_MeasureUnit, 1, 0, xjtUnit, 0, 0, 3, dtInteger, 0x10, {}},
    {"JLDWCode", "计量单位代码", "''", "", tbl_MeasureUnit, 6, 0, xjtUnitCode, 60, 0, 3, dtString, 0x10, {}},
    {"JLDWName", "计量单位名称", "''", "", tbl_MeasureUnit, 8, 0, xjtUnitName, 60, 0, 3, dtString, 0x10, {}},
    {"Price", "单价", "0", "", 0, 0, 0, xjtPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"IsJoin", "是否参选", "1", "", 0, 0, 0, xjtJoin, 0, 0, 0, dtInteger, 0x10, {}},
    {"BusiYear", "业务年度", "0", "", 0, 0, 0, xjtYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, xjtOrg, 0, 0, 0, dtInteger, 0x10, {}},
    {"CGYID", "采购员ID", "0", "", 0, 0, 0, xjtBuyerID, 0, 0, 0, dtInteger, 0x10, {}},
    {"Flag2", "标记", "0", "", 0, 0, 0, xjtFlag2, 0, 0, 0, dtInteger, 0x10, {}},
    {"CGYName", "采购员", "''", "", 0, 0, 0, xjtBuyer, 60, 0, 0, dtString, 0x10, {}},
    {"DefGYSName", "当前默认供应商", "''", "", 0, 0, 0, xjtDefGYSName, 60, 0, 0, dtString, 0x10, {}},
    {"InvalidDate", "失效日期", "", "", 0, 0, 0, xjtInvalidDate, 0, 0, 0, dtDateTime, 0x10, {}},
    {"LowPrice", "最低价", "0", "", 0, 0, 0, xjtLowPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"HighPrice", "最高价", "0", "", 0, 0, 0, xjtHighPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"AvgPrice", "平均价", "0", "", 0, 0, 0, xjtAvgPrice, 0, 4, 0, dtFloat, 0x10, {}},
    {"Remark", "询价备注", "''", "", 0, 0, 0, xjtRemark, 250, 0, 0, dtString, 0x10, {}},
};

// Pairs a label with its columns. The schema loop below follows this order, so the head table is
// created before the lines that refer to it.
constexpr TQELTableDef kInquiryTables[] = {{&kXJDHTable, kXJDHColumns}, {&kXJDTTable, kXJDTColumns}};
const TTableCatalogueRegistrar kInquiryCatalogue(kInquiryTables, 1, purchase_tables::PurchaseServiceID);
// The bills are kept on the embedded database like the other purchasing bills.
const TSchemaContributorRegistrar kInquirySchema("purchase.inquiry", [](TSqlDatabase& db) {
    // The SQL is generated from the column arrays, so a column added there reaches both the
    // catalogue and the create statement.
    for (const TQELTableDef& def : kInquiryTables) db.ExecScript(CreateTableSql(def));
});

}  // namespace
}  // namespace platform::purchase_inquiry
