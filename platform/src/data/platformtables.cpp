// The platform's tables, defined once: the catalogue tables the packages'
// columns refer to, and the working tables the platform reaches by SQL.

#include "platform/data/platformtables.h"
#include "platform/data/columnlist.h"

#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

namespace platform {

namespace {

// Label class IDs run from 0x11701000 in steps of 2; a row class is its
// label class + 1.
constexpr uint32_t RowClassOf(int n) { return 0x11701000u + 2u * uint32_t(n) + 1u; }

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.

// The dictionary: entries of many kinds in one table; columns refer to an
// entry by its ID (column 1) and show its text (column 8).
constexpr TQELTableLabelData kEnumDictTable = {"JC_EnumDict", "数据字典", tbl_EnumDict, 0, 0, RowClassOf(0), 0, tkCode, 4, 0};
constexpr TQELColumnLabelData kEnumDictColumns[] = {
    {"EnumID", "枚举ID", "", "", 0, 0, 0, enumID, 0, 0, 0, dtInteger, 0x1b, {}},           // the entry's ID
    {"EnumCode", "代码", "''", "", 0, 0, 0, enumCode, 50, 0, 0, dtString, 0x10, {}},        // code within its kind
    {"EnumValue", "名称", "", "", 0, 0, 0, enumValue, 100, 0, 0, dtString, 0x12, {}},       // the text shown
    {"EnumFamily", "枚举类别", "0", "", 0, 0, 0, enumFamily, 0, 0, 0, dtInteger, 0x13, {}}, // dictionary kind
};

// Organisation units. Units form a tree by code: a direct subordinate has the
// absolute level one more than its superior and a code beginning with the
// superior's code. Packages join their unit columns (`DWBH`) to `OrgGuid`.
constexpr TQELTableLabelData kOrgUnitTable = {"Sys_OrgUnit", "组织机构", tbl_OrgUnit, 0, 0, RowClassOf(1), 0, tkCode, 4, 0};
constexpr TQELColumnLabelData kOrgUnitColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, orgRwID, 0, 0, 0, dtInteger, 0x1b, {}},                 // the unit's row ID (login unit)
    {"StdCode", "代码", "", "", 0, 0, 0, orgStdCode, 50, 0, 0, dtString, 0x16, {}},            // unit code; tree by code prefix
    {"StdName", "名称", "", "", 0, 0, 0, orgStdName, 100, 0, 0, dtString, 0x12, {}},           // unit name
    {"PrntCode", "父码", "''", "", 0, 0, 0, orgPrntCode, 255, 0, 0, dtString, 0x11, {}},       // ancestor path "|1|5|9|" (own ID last)
    {"LEVEL", "级次", "-1", "", 0, 0, 0, orgLevel, 0, 0, 0, dtInteger, 0x11, {}},              // depth from 1; negative: no subordinates
    {"OrgGuid", "组织GUID", "''", "", 0, 0, 0, orgGuid, 50, 0, 0, dtString, 0x11, {}},         // GUID text (the connection's form)
    {"OrgParent", "上级组织GUID", "''", "", 0, 0, 0, orgParent, 50, 0, 0, dtString, 0x11, {}}, // superior's OrgGuid; top unit: own
    {"IndustryTypeId", "单位性质ID", "0", "", tbl_IndustryType, 1, 0, 35, 0, 0, 1, dtInteger, 0x11, {}},  // unit nature
    {"IndustryTypeCode", "单位性质代码", "''", "", tbl_IndustryType, 6, 0, 36, 60, 0, 1, dtString, 0x30, {}},
    {"IndustryTypeName", "单位性质名称", "''", "", tbl_IndustryType, 8, 0, 37, 60, 0, 1, dtString, 0x30, {}},
    {"SecrecyLevelID", "单位密级ID", "0", "", tbl_SecrecyLevel, 1, 0, 38, 0, 0, 2, dtInteger, 0x11, {}},  // security level
    {"SecrecyLevelCode", "单位密级代码", "''", "", tbl_SecrecyLevel, 6, 0, 39, 60, 0, 2, dtString, 0x30, {}},
    {"SecrecyLevelName", "单位密级名称", "''", "", tbl_SecrecyLevel, 8, 0, 40, 60, 0, 2, dtString, 0x30, {}},
    {"SecrecyPeriod", "密级期限", "''", "", 0, 0, 0, 41, 60, 0, 0, dtString, 0x10, {}},        // period of the security level
    {"NationalCode", "单位国标码", "''", "", 0, 0, 0, 42, 60, 0, 0, dtString, 0x10, {}},       // national standard unit code
    {"ShoulvCode", "收录代码", "''", "", 0, 0, 0, 43, 50, 0, 0, dtString, 0x10, {}},           // code in budget exports
    {"QinglanCode", "单位识别码", "''", "", 0, 0, 0, 44, 50, 0, 0, dtString, 0x10, {}},        // shown in not-reported lists
    {"OrgManager", "单位负责人", "''", "", 0, 0, 0, 45, 60, 0, 0, dtString, 0x10, {}},         // contact columns of unit lists
    {"HrManager", "联系人", "''", "", 0, 0, 0, 46, 60, 0, 0, dtString, 0x10, {}},
    {"HrSoftManager", "财务负责人", "''", "", 0, 0, 0, 47, 60, 0, 0, dtString, 0x10, {}},
    {"OrgTel", "电话", "''", "", 0, 0, 0, 48, 60, 0, 0, dtString, 0x10, {}},
    {"OrgAddress", "地址", "''", "", 0, 0, 0, 49, 200, 0, 0, dtString, 0x10, {}},
    {"OrgPostalCode", "邮编", "''", "", 0, 0, 0, 50, 20, 0, 0, dtString, 0x10, {}},
    {"OrgEmail", "电子邮件", "''", "", 0, 0, 0, 51, 100, 0, 0, dtString, 0x10, {}},
    {"OrgFax", "传真", "''", "", 0, 0, 0, 52, 60, 0, 0, dtString, 0x10, {}},
    {"Reserved3", "备用3", "''", "", 0, 0, 0, 53, 200, 0, 0, dtString, 0x10, {}},
    {"WorkAreaId", "地区ID", "0", "", 0, 0, 0, 54, 0, 0, 0, dtInteger, 0x10, {}},              // area (Jc_EmpArea row ID)
    {"yqm", "单位印签码", "''", "", 0, 0, 0, orgSealCode, 60, 0, 0, dtString, 0x10, {}},       // seal code
    {"ZiCGLBFID", "资产管理流程", "0", "", 0, 0, 0, orgAssetFlow, 0, 0, 0, dtInteger, 0x10, {}},   // the unit's asset-management flow
    {"IsSumOrg", "汇总帐套单位", "0", "", 0, 0, 0, orgSummary, 0, 0, 0, dtBoolean, 0x10, {}},     // created in a summary account set
};

// The unit natures and security levels are plain code tables (columnlist.h).
constexpr TQELTableLabelData kIndustryTypeTable = {"Jc_IndustryType", "单位性质", tbl_IndustryType, 0, 0, RowClassOf(2), 0, tkCode, 4, 0};
constexpr TQELTableLabelData kSecrecyLevelTable = {"JC_SecrecyLevel", "单位密级", tbl_SecrecyLevel, 0, 0, RowClassOf(3), 0, tkCode, 4, 0};
// Areas: a code tree (PrntCode, Level) of the standard code-table columns.
constexpr TQELTableLabelData kEmpAreaTable = {"Jc_EmpArea", "区域", tbl_EmpArea, 0, 0, RowClassOf(4), 0, tkCode, 4, 0};

constinit const TQELTableDef kPlatformTables[] = {
    {&kEnumDictTable, kEnumDictColumns},
    {&kOrgUnitTable, kOrgUnitColumns},
    {&kIndustryTypeTable, StdCodeColumns},
    {&kSecrecyLevelTable, StdCodeColumns},
    {&kEmpAreaTable, StdCodeColumns},
};

const TTableCatalogueRegistrar kPlatformCatalogue(kPlatformTables, 0, PlatformBaseDataServiceID);

// The working tables.
constexpr const char* kWorkingTablesSql = R"SQL(
-- Row-identifier counters: the last identifier handed out per table and
-- identifier column. Names are kept in upper case and compared without
-- regard to case (callers write 'RWID' and 'RwID').
create table if not exists qel_ids (
  TableName VARCHAR(60) COLLATE NOCASE NOT NULL,
  IDColumn VARCHAR(60) COLLATE NOCASE NOT NULL,
  id INTEGER NOT NULL DEFAULT 0,
  primary key (TableName, IDColumn)
);

-- The application-option store: one item per information type, key
-- (StdCode) and owning user (UserID; the empty GUID for items shared by all
-- users). Packages delete items by SQL on InfoType and StdCode.
create table if not exists jc_sysoptinfo (
  RwID INTEGER PRIMARY KEY,                       -- the item's ID
  InfoType INTEGER NOT NULL,                      -- information type
  StdCode VARCHAR(255) NOT NULL,                  -- key
  UserID VARCHAR(38) NOT NULL DEFAULT '00000000-0000-0000-0000-000000000000',
  StdName VARCHAR(255) NOT NULL DEFAULT '',       -- caption
  Remark VARCHAR(500) NOT NULL DEFAULT '',        -- description
  TextValue TEXT NOT NULL DEFAULT '',             -- text value
  IntValue INTEGER NOT NULL DEFAULT 0,            -- 64-bit value
  BlobValue TEXT NOT NULL DEFAULT '',             -- persisted option object (hex text)
  State INTEGER NOT NULL DEFAULT 1,               -- 1: in force
  UserName VARCHAR(60) NOT NULL DEFAULT '',       -- who saved it last
  ModifyTime VARCHAR(19) NOT NULL DEFAULT ''      -- when ("YYYY-MM-DD HH:MM:SS")
);
create unique index if not exists jc_sysoptinfo_key on jc_sysoptinfo (InfoType, StdCode, UserID);

-- Bill formats: one row per format of a bill model; a bill's BillTag is its
-- format's RwID.
create table if not exists jc_billformat (
  RwID INTEGER PRIMARY KEY,                       -- format ID
  StdCode VARCHAR(50) NOT NULL DEFAULT '',        -- format code
  BillName VARCHAR(100) NOT NULL DEFAULT '',      -- format name
  ModelClassID INTEGER NOT NULL DEFAULT 0,        -- class ID of the bill model
  ModelID INTEGER NOT NULL DEFAULT 0,             -- bill-model number
  BillType INTEGER NOT NULL DEFAULT 1,            -- 1: an entered bill
  MasterTableID INTEGER NOT NULL DEFAULT 0,       -- head table ID
  DetialTableID INTEGER NOT NULL DEFAULT 0,       -- detail table ID
  AssistTableID INTEGER NOT NULL DEFAULT 0,       -- third table ID
  TableRelation INTEGER NOT NULL DEFAULT 0,       -- head/detail relation of the model
  CanInput INTEGER NOT NULL DEFAULT 1,            -- offered for entry
  SvcID INTEGER NOT NULL DEFAULT 0                -- default service of the model
);

-- The fields a bill format makes required: a bill of the format is not
-- saved while a field named here (a column of its head or detail table) is
-- empty, and the refusal names the row and the field. Required 0 lifts the
-- column's own required flag for the format. A module's setup file fills it:
--   {"table": "jc_billformatfield", "columns": ["FormatID", "FieldName"],
--    "rows": [[4389, "KHID"], [4389, "WPID"]]}
create table if not exists jc_billformatfield (
  FormatID INTEGER NOT NULL,                      -- jc_billformat.RwID
  FieldName VARCHAR(60) NOT NULL,                 -- column name in the bill's head or detail table
  Required INTEGER NOT NULL DEFAULT 1,            -- 1: a value is required; 0: not required
  primary key (FormatID, FieldName)
);

-- The operation log (LogMsg): who did what, when, in which unit.
create table if not exists Sys_OperationLog (
  RwID INTEGER PRIMARY KEY,
  LogTime VARCHAR(19) NOT NULL,                   -- "YYYY-MM-DD HH:MM:SS"
  UserName VARCHAR(60) NOT NULL DEFAULT '',
  OrgID INTEGER NOT NULL DEFAULT 0,               -- login unit
  Caption VARCHAR(100) NOT NULL DEFAULT '',       -- operation word
  LogText TEXT NOT NULL DEFAULT ''                -- what was done
);

-- The report store: one stored report per name, with its title.
create table if not exists sys_blobreport (
  rep_name VARCHAR(60) NOT NULL PRIMARY KEY,      -- the report's identifier
  rep_title VARCHAR(200) NOT NULL DEFAULT '',     -- the report's title
  rep_data BLOB                                   -- the stored report
);
)SQL";

const TSchemaContributorRegistrar kWorkingTables("platform.tables",
                                                 [](TSqlDatabase& db) { db.ExecScript(kWorkingTablesSql); });

}  // namespace

std::span<const TQELTableDef> PlatformTables() { return kPlatformTables; }

}  // namespace platform
