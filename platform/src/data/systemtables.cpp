// More of the platform's own tables. Catalogue tables of the base data the
// business modules share: the departments (JC_BM, 0x10202), the accounts
// (JC_KM, 0x10205), the projects, settlement modes, staff, customers, units of
// measure, goods, suppliers, stores and discount modes (platformtables.h
// lists their identifiers); and the working tables reached by SQL: the stock
// balance (jxc_kcye), the account sets
// (Sys_Accounts), the function resources behind rights (Sys_PurFunRes), the
// table dictionary (jc_tabledict) and the approval-flow configuration
// (yvam_cfgflow, yvam_cfgflowsort, yvam_cfgflowtrade); and the units' level
// and trade (Sys_OrgUnit.OrgLevelID, DanWFLID) and the unit an account set's
// own unit stands for (Sys_OrgUnit.Orgid).

#include "platform/data/codeddicts.h"
#include "platform/data/columnlist.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

#include <string>

namespace platform {

namespace {

// Label classes continue the platform's series (platformtables.cpp uses
// 0x11701000 + 2n for n up to 4).
constexpr uint32_t SystemRowClassOf(int n) { return 0x11701000u + 2u * uint32_t(n) + 1u; }

// Code tables of the personnel organisation's company details.
constexpr uint32_t tbl_EcoIndustry = 0x1022e;  // Jc_EcoIndustry: national-economy industry codes
constexpr uint32_t tbl_CorpType = 0x1022f;     // Jc_CorpType: economic types of companies

// Departments: a code tree; a department names its unit by GUID.
constexpr TQELTableLabelData kDeptTable = {"JC_BM", "部门", tbl_Dept, 0, 0, SystemRowClassOf(5), 0, tkCode, 4, 0};
constexpr auto kDeptColumns = Append(StdCodeColumns, {
    // Name       Caption        Default Text4 RefTable RefCol Dict ID  Len Dec Grp Type       Flags Word9
    {"OrgGuid",   "组织GUID",    "''",   "",   0,       0,     0,   33, 50, 0,  0,  dtString,  0x11, {}},
    {"OrgParent", "上级组织GUID", "''",  "",   0,       0,     0,   34, 50, 0,  0,  dtString,  0x11, {}},
    // The personnel organisation: the unit's kind (4062 company, 4063
    // department), its description and, for a company, its details.
    {"NodeTypeID", "机构类型",   "4063", "",   0,       0,     0,   0x40, 0, 0, 0, dtInteger, 0x10, {}},
    {"Description", "说明",      "''",   "",   0,       0,     0,   0x41, 250, 0, 0, dtString, 0x10, {}},
    {"QinglanCode", "集团单位代码", "''", "",  0,       0,     0,   0x42, 30, 0, 0, dtString,  0x10, {}},
    {"OrgManager", "企业负责人", "''",   "",   0,       0,     0,   0x43, 30, 0, 0, dtString,  0x10, {}},
    {"HrManager", "人力资源部负责人", "''", "", 0,      0,     0,   0x44, 30, 0, 0, dtString,  0x10, {}},
    {"HrSoftManager", "人力资源软件负责人", "''", "", 0, 0,    0,   0x45, 30, 0, 0, dtString,  0x10, {}},
    {"WorkAreaId", "经营所在地区", "0",  "",   tbl_EmpArea, 1, 0,   0x46, 0, 0, 0, dtInteger, 0x10, {}},
    {"TaxAreaId", "纳税所在地",  "0",    "",   tbl_EmpArea, 1, 0,   0x47, 0, 0, 0, dtInteger, 0x10, {}},
    {"EcoIndustryId", "国民经济行业代码", "0", "", tbl_EcoIndustry, 1, 0, 0x48, 0, 0, 0, dtInteger, 0x10, {}},
    {"CorpScaleId", "经营规模",  "0",    "",   tbl_EnumDict, 1, 0,  0x49, 0, 0, 0, dtInteger, 0x10, {}},
    {"EcoTypeID", "经济类型",    "0",    "",   tbl_CorpType, 1, 0,  0x4a, 0, 0, 0, dtInteger, 0x10, {}},
    {"WorkExpId", "工效挂钩识别码", "0", "",   tbl_EnumDict, 1, 0,  0x4b, 0, 0, 0, dtInteger, 0x10, {}},
    {"EstYear",   "成立年份",    "0",    "",   0,       0,     0,   0x4c, 0, 0, 0, dtInteger, 0x10, {}},
    {"IndustryTypeId", "行业类别", "0",  "",   tbl_IndustryType, 1, 0, 0x4d, 0, 0, 0, dtInteger, 0x10, {}},
    {"SuperOrg",  "上级主管单位", "''",  "",   0,       0,     0,   0x4e, 30, 0, 0, dtString,  0x10, {}},
    {"OrgAddress", "通讯地址",   "''",   "",   0,       0,     0,   0x4f, 200, 0, 0, dtString, 0x10, {}},
    {"OrgTel",    "联系电话",    "''",   "",   0,       0,     0,   0x50, 100, 0, 0, dtString, 0x10, {}},
    {"OrgFax",    "传真",        "''",   "",   0,       0,     0,   0x51, 30, 0, 0, dtString,  0x10, {}},
});

// Accounts: a code tree; column 68 holds the account's use category (an
// enumeration ID: 1867 fixed assets, 1868 accumulated depreciation, 44
// receivables, 59 payables, ...); FZHS holds its auxiliary-accounting tags
// ("XM;BM", see ledgertables.h).
// The use categories are the dictionary entries of this family, held by
// their code (the category number); each module installs the categories it
// reads ("销售与应收中间科目" 228, ...), so 科目用途 is chosen by caption.
constexpr int32_t kAccountUseFamily = 68;
// The account kinds (科目类别) likewise: entries of this family held by their
// code, installed by the modules that read them (现金 12, 银行存款 13).
constexpr int32_t kAccountKindFamily = 52;
constexpr TQELTableLabelData kAccountTable = {"JC_KM", "会计科目", tbl_Account, 0, 0, SystemRowClassOf(6), 0, tkCode, 4, 0};
// The cash-flow settings: the account's cash-flow attribute (XJLLSX: 0 cash,
// 1 operating, 2 investing, 3 financing, 4 other on the statement, 5 other
// off it), the cash-flow items a debit and a credit entry flow to and the
// special balance item (JC_XJXM row identifiers, 0 none).
constexpr auto kAccountColumns = Append(StdCodeColumns, {
    {"KMLB",      "科目类别",    "0",    "",   tbl_EnumDict, enumCode, kAccountKindFamily, 52, 0, 0, 0, dtInteger, 0x10, {}},
    {"KMYT",      "科目用途",    "0",    "",   tbl_EnumDict, enumCode, kAccountUseFamily, 68, 0, 0, 0, dtInteger, 0x10, {}},
    // The attribute is the dictionary entry of kind 93 whose code it holds; a
    // new account stays off the statement (表外其它) until a person says it
    // is a cash account or which activity it belongs to.
    {"XJLLSX",    "现金流量属性", "5",   "",   tbl_EnumDict, enumCode, 93, kmXJLLSX, 0, 0, 0, dtInteger, 0x10, {}},
    {"JFXJXMID",  "借方流向项目", "0",   "",   tbl_CashFlowItem, 1, 0, kmDebitItem, 0, 0, 0, dtInteger, 0x10, {}},
    {"DFXJXMID",  "贷方流向项目", "0",   "",   tbl_CashFlowItem, 1, 0, kmCreditItem, 0, 0, 0, dtInteger, 0x10, {}},
    {"TSXJXMID",  "特殊余额项目", "0",   "",   tbl_CashFlowItem, 1, 0, kmSpecialItem, 0, 0, 0, dtInteger, 0x10, {}},
    {"HBID",      "币别",        "0",    "",   tbl_HB,  1,     0,   73, 0,  0,  0,  dtInteger, 0x10, {}},
    {"FZHS",      "辅助核算",    "''",   "",   0,       0,     0,   74, 100, 0, 0,  dtString,  0x10, {}},
    // The default account of its use category (KMYT).
    {"IsDefault", "默认科目",    "0",    "",   0,       0,     0,   75, 0,  0,  0,  dtBoolean, 0x10, {}},
});

// Cash-flow items: the statement's line number (ViewOrder), the item kind
// (column 33) and the direction (1 inflow, -1 outflow).
constexpr TQELTableLabelData kCashFlowItemTable = {"JC_XJXM", "现金流量项目", tbl_CashFlowItem, 0, 0, SystemRowClassOf(19), 0, tkCode, 4, 0};
constexpr auto kCashFlowItemColumns = Append(StdCodeColumns, {
    // The kind is the dictionary entry of kind 92 whose code it holds (经营活动 0, ...).
    {"XMKind",    "项目类别",    "0",    "",   tbl_EnumDict, enumCode, 92, xjKind, 0, 0, 0, dtInteger, 0x10, {}},
    {"ViewOrder", "行次",        "0",    "",   0,       0,     0,   xjViewOrder, 0, 0, 0, dtInteger, 0x10, {}},
    // The direction is the dictionary entry of kind 91 whose code it holds (流入 1, 流出 -1).
    {"Direction", "流向",        "1",    "",   tbl_EnumDict, 6,     91, xjDirection, 0, 0, 0, dtInteger, 0x10, {}},
});

// Row classes of the shared base data continue from n = 10.
constexpr TQELTableLabelData kProjectTable = {"JC_XM", "项目", tbl_Project, 0, 0, SystemRowClassOf(10), 0, tkCode, 4, 0};

// Settlement modes: one row may be marked as the default mode.
constexpr TQELTableLabelData kSettleModeTable = {"JC_JSFS", "结算方式", tbl_SettleMode, 0, 0, SystemRowClassOf(11), 0, tkCode, 4, 0};
constexpr auto kSettleModeColumns = Append(StdCodeColumns, {
    {"IsDefault", "默认",        "0",    "",   0,       0,     0,   33, 0,  0,  0,  dtBoolean, 0x11, {}},
});

// The duties a staff member holds (dictionary family 40): the purchasing
// screens offer buyers, checkers and store keepers by them.
constexpr int32_t kStaffDutyFamily = 40;
const TEnumItemsRegistrar kStaffDuties({{"采购员", 405, kStaffDutyFamily},
                                        {"验货员", 406, kStaffDutyFamily},
                                        {"库管员", 407, kStaffDutyFamily},
                                        {"采购兼验货、库管", 505, kStaffDutyFamily}});

// Staff: each belongs to a department (BMID) and keeps that department's
// code path (FrgnPrntCode) for listing staff under the department tree;
// DutyID is the staff member's duty (405 buyer, 406 checker, 505 both, ...).
constexpr TQELTableLabelData kStaffTable = {"JC_ZY", "职员", tbl_Staff, 0, 0, SystemRowClassOf(12), 0, tkCode, 4, 0};
constexpr auto kStaffColumns = Append(StdCodeColumns, {
    {"BMID",         "部门",     "0",    "",   tbl_Dept, 1,    0,   33, 0,  0,  0,  dtInteger, 0x11, {}},
    {"FrgnPrntCode", "部门父码", "''",   "",   0,       0,     0,   34, 60, 0,  0,  dtString,  0x10, {}},
    {"DutyID",       "职务",     "0",    "",   tbl_EnumDict, 1, kStaffDutyFamily, 35, 0,  0,  0,  dtInteger, 0x10, {}},
});

// Customers: a code tree (detail customers have a negative level) with the
// credit limit (0: none) and the credit period in days (0: none).
constexpr TQELTableLabelData kCustomerTable = {"JC_KH", "客户", tbl_Customer, 0, 0, SystemRowClassOf(13), 0, tkCode, 4, 0};
constexpr auto kCustomerColumns = Append(StdCodeColumns, {
    {"CreditLimit", "信用额度",  "0",    "",   0,       0,     0,   33, 0,  2,  0,  dtFloat,   0x10, {}},
    {"CreditDays",  "信用期限",  "0",    "",   0,       0,     0,   34, 0,  0,  0,  dtInteger, 0x10, {}},
});

constexpr TQELTableLabelData kUnitTable = {"JC_JLDW", "计量单位", tbl_MeasureUnit, 0, 0, SystemRowClassOf(14), 0, tkCode, 4, 0};

// Goods: a tree of categories with goods as leaves. A goods item has its
// base unit (JLDWID) and up to three packing units with their rates in base
// units, a shelf life, its kind, whether it may be chosen on bills, the
// store holding it with its ABC class ("A": kept in that store) and stock
// flag, the stock limits (MaxQty, MinQty, SafeQty) and the over-receipt
// allowance of acceptance (a ratio or a quantity).
constexpr TQELTableLabelData kGoodsTable = {"JC_WP", "物品", tbl_Goods, 0, 0, SystemRowClassOf(15), 0, tkCode, 4, 0};
constexpr auto kGoodsColumns = Append(StdCodeColumns, {
    {"JLDWID",      "计量单位",   "0",   "",   tbl_MeasureUnit, 1, 0,  33, 0,  0,  0,  dtInteger, 0x11, {}},
    {"WPMode",      "规格型号",   "''",  "",   0,       0,     0,   34, 100, 0, 0,  dtString,  0x10, {}},
    {"BZDW1ID",     "包装单位1",  "0",   "",   tbl_MeasureUnit, 1, 0,  35, 0,  0,  0,  dtInteger, 0x10, {}},
    {"BZDW1Rate",   "换算率1",    "0",   "",   0,       0,     0,   36, 0,  4,  0,  dtFloat,   0x10, {}},
    {"BZDW2ID",     "包装单位2",  "0",   "",   tbl_MeasureUnit, 1, 0,  37, 0,  0,  0,  dtInteger, 0x10, {}},
    {"BZDW2Rate",   "换算率2",    "0",   "",   0,       0,     0,   38, 0,  4,  0,  dtFloat,   0x10, {}},
    {"BZDW3ID",     "包装单位3",  "0",   "",   tbl_MeasureUnit, 1, 0,  39, 0,  0,  0,  dtInteger, 0x10, {}},
    {"BZDW3Rate",   "换算率3",    "0",   "",   0,       0,     0,   40, 0,  4,  0,  dtFloat,   0x10, {}},
    {"HasBZQ",      "有保质期",   "0",   "",   0,       0,     0,   41, 0,  0,  0,  dtBoolean, 0x10, {}},
    {"BZQDays",     "保质期天数", "0",   "",   0,       0,     0,   42, 0,  0,  0,  dtInteger, 0x10, {}},
    {"WPKind",      "物品类别",   "0",   "",   0,       0,     0,   43, 0,  0,  0,  dtInteger, 0x10, {}},
    {"IsBatch",     "批次管理",   "0",   "",   0,       0,     0,   44, 0,  0,  0,  dtBoolean, 0x10, {}},
    {"IsSelectable", "可选",      "1",   "",   0,       0,     0,   45, 0,  0,  0,  dtBoolean, 0x11, {}},
    {"StoreID",     "仓库",       "0",   "",   tbl_Store, 1,   0,   46, 0,  0,  0,  dtInteger, 0x10, {}},
    {"ABCClass",    "ABC分类",    "''",  "",   0,       0,     0,   47, 10, 0,  0,  dtString,  0x10, {}},
    {"IsStock",     "库存物品",   "0",   "",   0,       0,     0,   48, 0,  0,  0,  dtBoolean, 0x10, {}},
    {"MaxQty",      "最高库存",   "0",   "",   0,       0,     0,   49, 0,  4,  0,  dtFloat,   0x10, {}},
    {"MinQty",      "最低库存",   "0",   "",   0,       0,     0,   50, 0,  4,  0,  dtFloat,   0x10, {}},
    {"SafeQty",     "安全库存",   "0",   "",   0,       0,     0,   51, 0,  4,  0,  dtFloat,   0x10, {}},
    {"CanOverRcv",  "允许超收",   "0",   "",   0,       0,     0,   52, 0,  0,  0,  dtBoolean, 0x10, {}},
    {"OverRcvIsRate", "超收按比例", "0", "",   0,       0,     0,   53, 0,  0,  0,  dtBoolean, 0x10, {}},
    {"OverRcvQty",  "超收允许量", "0",   "",   0,       0,     0,   54, 0,  4,  0,  dtFloat,   0x10, {}},
});

// Suppliers: contact, the discount rate in percent and the payment term
// (ZQTime in days when ZQUnit is 0, in months when it is 1).
constexpr TQELTableLabelData kSupplierTable = {"JC_GYS", "供应商", tbl_Supplier, 0, 0, SystemRowClassOf(16), 0, tkCode, 4, 0};
constexpr auto kSupplierColumns = Append(StdCodeColumns, {
    {"PhoneNo",     "电话",       "''",  "",   0,       0,     0,   33, 50, 0,  0,  dtString,  0x10, {}},
    {"ConTractMan", "联系人",     "''",  "",   0,       0,     0,   34, 50, 0,  0,  dtString,  0x10, {}},
    {"DiscountRate", "贴现率",    "0",   "",   0,       0,     0,   35, 0,  4,  0,  dtFloat,   0x10, {}},
    {"ZQUnit",      "账期单位",   "0",   "",   0,       0,     0,   36, 0,  0,  0,  dtInteger, 0x10, {}},
    {"ZQTime",      "账期",       "0",   "",   0,       0,     0,   37, 0,  0,  0,  dtInteger, 0x10, {}},
});

// Stores: their kind (0 an ordinary store), the department owning them
// (column 32) and the goods category they keep (column 34).
constexpr TQELTableLabelData kStoreTable = {"jxc_Store", "仓库", tbl_Store, 0, 0, SystemRowClassOf(17), 0, tkCode, 4, 0};
constexpr auto kStoreColumns = Append(StdCodeColumns, {
    {"BMID",        "部门",       "0",   "",   tbl_Dept, 1,    0,   32, 0,  0,  0,  dtInteger, 0x11, {}},
    {"StoreKind",   "仓库类别",   "0",   "",   0,       0,     0,   33, 0,  0,  0,  dtInteger, 0x10, {}},
    {"WPLBID",      "物品类别",   "0",   "",   tbl_Goods, 1,   0,   34, 0,  0,  0,  dtInteger, 0x10, {}},
});

constexpr TQELTableLabelData kDiscountModeTable = {"jc_ZkMode", "折扣方式", tbl_DiscountMode, 0, 0, SystemRowClassOf(18), 0, tkCode, 4, 0};

// Currencies: the conversion to the home currency (5 multiply by the
// rate, 6 divide by it), the rate, whether it is fixed, and the home
// currency's flag. Row class from the top of the series, clear of the
// catalogue tables added before it.
constexpr TQELTableLabelData kCurrencyTable = {"JC_HB", "币别", tbl_HB, 0, 0, SystemRowClassOf(32), 0, tkCode, 4, 0};
constexpr auto kCurrencyColumns = Append(StdCodeColumns, {
    // Name       Caption        Default Text4 RefTable RefCol Dict ID  Len Dec Grp Type       Flags Word9
    {"ZSFS",      "折算方式",    "5",    "",   0,       0,     0,   hbConvertMode, 0, 0, 0, dtInteger, 0x10, {}},
    {"HL",        "汇率",        "1",    "",   0,       0,     0,   hbRate,        0, 6, 0, dtFloat,   0x10, {}},
    {"IsFixHL",   "固定汇率",    "0",    "",   0,       0,     0,   hbFixedRate,   0, 0, 0, dtBoolean, 0x10, {}},
    {"IsBWB",     "本位币",      "0",    "",   0,       0,     0,   hbHome,        0, 0, 0, dtBoolean, 0x10, {}},
});

// The conversion methods a currency's 折算方式 holds: the items of
// enumeration family 3.
const TEnumItemsRegistrar kCurrencyConvertModes({{"乘汇率", 5, 3}, {"除汇率", 6, 3}});

// A bill's red/blue flag, as the receivables and payables bills keep it:
// an ordinary bill, a red bill reversing another, a bill a red one reversed.
const TCodedEnumItemsRegistrar kRedBlueFlags(dictRedBlueFlag, {{"0", "蓝字单据"}, {"1", "红字单据"}, {"2", "已被红冲"}});

constinit const TQELTableDef kSystemTables[] = {
    {&kDeptTable, kDeptColumns},
    {&kAccountTable, kAccountColumns},
    {&kProjectTable, StdCodeColumns},
    {&kSettleModeTable, kSettleModeColumns},
    {&kStaffTable, kStaffColumns},
    {&kCustomerTable, kCustomerColumns},
    {&kUnitTable, StdCodeColumns},
    {&kGoodsTable, kGoodsColumns},
    {&kSupplierTable, kSupplierColumns},
    {&kStoreTable, kStoreColumns},
    {&kDiscountModeTable, StdCodeColumns},
    {&kCurrencyTable, kCurrencyColumns},
    {&kCashFlowItemTable, kCashFlowItemColumns},
};

const TTableCatalogueRegistrar kSystemCatalogue(kSystemTables, 0, PlatformBaseDataServiceID);

constexpr const char* kSystemWorkingTablesSql = R"SQL(
-- The stock balance of each goods item (JC_WP) in each store (jxc_Store):
-- the confirmed balance and the unconfirmed incoming and outgoing quantities.
create table if not exists jxc_kcye (
  StoreID INTEGER NOT NULL DEFAULT 0,
  WPID INTEGER NOT NULL DEFAULT 0,
  YEQty NUMERIC NOT NULL DEFAULT 0,
  YEInQty_U NUMERIC NOT NULL DEFAULT 0,
  YEOutQty_U NUMERIC NOT NULL DEFAULT 0
);
create unique index if not exists jxc_kcye_store_goods on jxc_kcye (StoreID, WPID);

-- The account sets of the installation; ZtOrgid is the set's own unit.
create table if not exists Sys_Accounts (
  RwID INTEGER PRIMARY KEY,
  StdCode VARCHAR(50) NOT NULL DEFAULT '',
  StdName VARCHAR(100) NOT NULL DEFAULT '',
  ZtYear INTEGER NOT NULL DEFAULT 0,              -- the set's year
  ZTCurrPeriod INTEGER NOT NULL DEFAULT 0,        -- its current period
  ZtOrgid INTEGER NOT NULL DEFAULT 0,             -- Sys_OrgUnit.RwID
  ZtUnitName VARCHAR(100) NOT NULL DEFAULT ''     -- that unit's name
);

-- Function resources: a tree by code ("7BT", "7BT01", ...) of the things
-- rights are granted on (menus, toolbar buttons).
create table if not exists Sys_PurFunRes (
  treecode VARCHAR(100) COLLATE NOCASE NOT NULL,
  resID VARCHAR(50) NOT NULL,                     -- resource string
  resTitle VARCHAR(200) NOT NULL DEFAULT ''
);
create index if not exists Sys_PurFunRes_tree on Sys_PurFunRes (treecode);

-- The table dictionary: per table category, whether rows are granted by
-- authorisation.
create table if not exists jc_tabledict (
  categoryid INTEGER PRIMARY KEY,
  TableName VARCHAR(60) NOT NULL DEFAULT '',
  IsAuth INTEGER NOT NULL DEFAULT 0
);

-- Approval flows: a flow per organisation level and business type with its
-- standard amount; the catalogue entries and unit trades it applies to.
create table if not exists yvam_cfgflow (
  cf_guid VARCHAR(38) PRIMARY KEY,
  cf_name VARCHAR(100) NOT NULL DEFAULT '',
  cf_level INTEGER NOT NULL DEFAULT 0,            -- Sys_OrgUnit.OrgLevelID
  cf_bstype INTEGER NOT NULL DEFAULT 0,           -- business type (3: asset standards)
  cf_Unitvalue NUMERIC NOT NULL DEFAULT 0         -- standard amount
);
create table if not exists yvam_cfgflowsort (
  cf_guid VARCHAR(38) NOT NULL,
  cfs_sort INTEGER NOT NULL                       -- catalogue entry (JC_AssetCatalog.RwID)
);
create table if not exists yvam_cfgflowtrade (
  cf_guid VARCHAR(38) NOT NULL,
  cff_unittrade INTEGER NOT NULL                  -- unit trade (Sys_OrgUnit.DanWFLID)
);

-- The year and period each module's service works in, and its start of use
-- (0 until the module is put in use).
create table if not exists JC_PeriodSet (
  ServiceID INTEGER PRIMARY KEY,
  ztYear INTEGER NOT NULL DEFAULT 0,
  CurrPeriod INTEGER NOT NULL DEFAULT 0,
  StartYear INTEGER NOT NULL DEFAULT 0,
  StartPeriod INTEGER NOT NULL DEFAULT 0
);
)SQL";

const TSchemaContributorRegistrar kSystemWorkingTables("platform.systemtables", [](TSqlDatabase& db) {
    db.ExecScript(kSystemWorkingTablesSql);
    // The units' level and trade, which the approval flows are chosen by:
    // columns of the table, not of its label (packages do not exchange them).
    for (const TQELTableDef& def : PlatformTables())
        if (def.Table->TableID == tbl_OrgUnit) db.ExecScript(CreateTableSql(def));
    for (const char* column : {"OrgLevelID", "DanWFLID", "Orgid"})
        if (!db.ColumnExists("Sys_OrgUnit", column))
            db.ExecScript(std::string("alter table Sys_OrgUnit add column ") + column + " INTEGER NOT NULL DEFAULT 0");
});

}  // namespace

}  // namespace platform
