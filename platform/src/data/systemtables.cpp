// More of the platform's own tables, those the fixed-asset client reads: the
// departments (JC_BM, 0x10202) and the accounts (JC_KM, 0x10205) as
// catalogue tables, and the working tables reached by SQL: the account sets
// (Sys_Accounts), the function resources behind rights (Sys_PurFunRes), the
// table dictionary (jc_tabledict) and the approval-flow configuration
// (yvam_cfgflow, yvam_cfgflowsort, yvam_cfgflowtrade); and the units' level
// and trade (Sys_OrgUnit.OrgLevelID, DanWFLID) and the unit an account set's
// own unit stands for (Sys_OrgUnit.Orgid).

#include "platform/data/columnlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

#include <string>

namespace platform {

namespace {

// Label classes continue the platform's series (platformtables.cpp uses
// 0x11701000 + 2n for n up to 4).
constexpr uint32_t SystemRowClassOf(int n) { return 0x11701000u + 2u * uint32_t(n) + 1u; }

// Departments: a code tree; a department names its unit by GUID.
constexpr TQELTableLabelData kDeptTable = {"JC_BM", "部门", 0x10202, 0, 0, SystemRowClassOf(5), 0, tkCode, 4, 0};
constexpr auto kDeptColumns = Append(StdCodeColumns, {
    // Name       Caption        Default Text4 RefTable RefCol Dict ID  Len Dec Grp Type       Flags Word9
    {"OrgGuid",   "组织GUID",    "''",   "",   0,       0,     0,   33, 50, 0,  0,  dtString,  0x11, {}},
    {"OrgParent", "上级组织GUID", "''",  "",   0,       0,     0,   34, 50, 0,  0,  dtString,  0x11, {}},
});

// Accounts: a code tree; column 68 holds the account's use category (an
// enumeration ID: 1867 fixed assets, 1868 accumulated depreciation, 44
// receivables, 59 payables, ...).
constexpr TQELTableLabelData kAccountTable = {"JC_KM", "会计科目", 0x10205, 0, 0, SystemRowClassOf(6), 0, tkCode, 4, 0};
constexpr auto kAccountColumns = Append(StdCodeColumns, {
    {"KMYT",      "科目用途",    "0",    "",   0,       0,     0,   68, 0,  0,  0,  dtInteger, 0x10, {}},
});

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

constinit const TQELTableDef kSystemTables[] = {
    {&kDeptTable, kDeptColumns},
    {&kAccountTable, kAccountColumns},
    {&kCurrencyTable, kCurrencyColumns},
};

const TTableCatalogueRegistrar kSystemCatalogue(kSystemTables, 0, PlatformBaseDataServiceID);

constexpr const char* kSystemWorkingTablesSql = R"SQL(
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
