/*
 * Describes the five cash-flow tables as constant data and registers them with the platform,
 * together with a script for their indexes. Each table is a label paired with a column list, and
 * kXJLLTables joins the pairs for the catalogue. The three voucher tables start from the same
 * shared columns and append their own, while the other two spell out their full lists.
 * Registration happens through two namespace-scope objects, so nothing in this code has to be
 * called by hand.
 */
#include "K8_TBLB_XJLL.h"

#include "platform/data/columnlist.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/sql/sqldb.h"

namespace cashflow_client {

namespace {

using platform::dtDateTime;
using platform::dtFloat;
using platform::dtInteger;
using platform::dtString;
using platform::TQELColumnLabelData;
using platform::TQELTableLabelData;

// Gives each table its own odd number, two apart: n = 0 yields 0x11e21001 and n = 4 yields
// 0x11e21009. Two tables must not use the same n, or their row classes would coincide.
constexpr uint32_t XJLLRowClassOf(int n) { return 0x11e21000u + 2u * uint32_t(n) + 1u; }

// The voucher columns the three voucher tables share.
constexpr auto kVchrColumns = platform::Columns({
    // Name       Caption       Default Text4 RefTable RefCol Dict ID  Len  Dec Grp Type        Flags Word9
    {"ZTYear",     "年度",       "0",   "",   0,       0,     0,   4,  0,   0,  0,  dtInteger,  0x10, {}},
    {"OrgID",      "组织ID",     "0",   "",   0,       0,     0,   11, 0,   0,  0,  dtInteger,  0x10, {}},
    {"HsCombID",   "辅助核算",   "0",   "",   0,       0,     0,   33, 0,   0,  0,  dtInteger,  0x10, {}},
    {"TrgtOrgID",  "对方单位",   "0",   "",   0,       0,     0,   34, 0,   0,  0,  dtInteger,  0x10, {}},
    {"VchrID",     "凭证ID",     "0",   "",   0,       0,     0,   35, 0,   0,  0,  dtInteger,  0x10, {}},
    {"VChrItemID", "分录ID",     "0",   "",   0,       0,     0,   36, 0,   0,  0,  dtInteger,  0x10, {}},
    {"Period",     "期间",       "0",   "",   0,       0,     0,   37, 0,   0,  0,  dtInteger,  0x10, {}},
    {"FDate",      "日期",       "",    "",   0,       0,     0,   38, 0,   0,  0,  dtDateTime, 0x10, {}},
    {"FGroup",     "凭证字",     "''",  "",   0,       0,     0,   39, 20,  0,  0,  dtString,   0x10, {}},
    {"Num",        "凭证号",     "0",   "",   0,       0,     0,   40, 0,   0,  0,  dtInteger,  0x10, {}},
    {"KMCode",     "科目代码",   "''",  "",   0,       0,     0,   41, 50,  0,  0,  dtString,   0x10, {}},
    {"KMName",     "科目名称",   "''",  "",   0,       0,     0,   42, 100, 0,  0,  dtString,   0x10, {}},
    {"KMOrient",   "方向",       "1",   "",   0,       0,     0,   43, 0,   0,  0,  dtInteger,  0x10, {}},
    {"Digest",     "摘要",       "''",  "",   0,       0,     0,   44, 200, 0,  0,  dtString,   0x10, {}},
    {"Price",      "金额",       "0",   "",   0,       0,     0,   45, 0,   2,  0,  dtFloat,    0x10, {}},
    {"XJLLSX",     "现金流量属性", "0", "",   0,       0,     0,   46, 0,   0,  0,  dtInteger,  0x10, {}},
    {"HasAnaled",  "已分析",     "0",   "",   0,       0,     0,   47, 0,   0,  0,  dtInteger,  0x10, {}},
});
// Closes the column list of all five tables, so a change here reaches every one of them. Its
// position differs from table to table because the lists before it differ in length.
constexpr TQELColumnLabelData kRwIDColumn = {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}};

constexpr TQELTableLabelData kZBTable = {"XJLL_ZBVchrItem", "现金流量主表凭证", tbl_XJLL_ZBVchrItem, 0, 0, XJLLRowClassOf(0), 0, platform::tkOther, 4, 0};
// The shared columns end at Dict ID 47, so the table's own begin at 48. A column added to the
// shared list with the next number, 48, would repeat one already used in each of the three voucher
// tables, whose own columns would then have to move up.
constexpr auto kZBColumns = platform::Append(kVchrColumns, {
    {"IsDJDD",     "多借多贷",   "0",   "",   0,       0,     0,   48, 0,   0,  0,  dtInteger,  0x10, {}},
    {"XJXMID",     "流向项目",   "0",   "",   0,       0,     0,   49, 0,   0,  0,  dtInteger,  0x10, {}},
    {"AnalPrice",  "分析金额",   "0",   "",   0,       0,     0,   50, 0,   2,  0,  dtFloat,    0x10, {}},
    kRwIDColumn,
});

constexpr TQELTableLabelData kDJDDTable = {"XJLL_DJDDVchrItem", "现金流量抵减凭证", tbl_XJLL_DJDDVchrItem, 0, 0, XJLLRowClassOf(1), 0, platform::tkOther, 4, 0};
// SplitMark has Dict ID 48 here but 52 in the special voucher table: the numbers run within one
// table, and the same column name does not imply the same number.
constexpr auto kDJDDColumns = platform::Append(kVchrColumns, {
    {"SplitMark",  "参与抵减",   "0",   "",   0,       0,     0,   48, 0,   0,  0,  dtInteger,  0x10, {}},
    kRwIDColumn,
});

constexpr TQELTableLabelData kTSTable = {"XJLL_TSVchrItem", "现金流量特殊凭证", tbl_XJLL_TSVchrItem, 0, 0, XJLLRowClassOf(2), 0, platform::tkOther, 4, 0};
// Own columns take 48 to 52. The two added amounts have two decimals like the shared Price, and
// all five default to 0, so a row created from the defaults carries no item, amount or mark.
constexpr auto kTSColumns = platform::Append(kVchrColumns, {
    {"FBXJXMID",   "附表项目",   "0",   "",   0,       0,     0,   48, 0,   0,  0,  dtInteger,  0x10, {}},
    {"SplitPrice", "抵减金额",   "0",   "",   0,       0,     0,   49, 0,   2,  0,  dtFloat,    0x10, {}},
    {"IsInfected", "影响",       "0",   "",   0,       0,     0,   50, 0,   0,  0,  dtInteger,  0x10, {}},
    {"InfectPrice", "影响金额",  "0",   "",   0,       0,     0,   51, 0,   2,  0,  dtFloat,    0x10, {}},
    {"SplitMark",  "参与抵减",   "0",   "",   0,       0,     0,   52, 0,   0,  0,  dtInteger,  0x10, {}},
    kRwIDColumn,
});

constexpr TQELTableLabelData kFBXMQSSZTable = {"XJLL_FBXMQSSZ", "附表项目取数设置", tbl_XJLL_FBXMQSSZ, 0, 0, XJLLRowClassOf(3), 0, platform::tkOther, 4, 0};
// The rows are settings, not voucher entries, so the shared voucher columns are left out. ZTYear
// and OrgID still keep the Dict IDs 4 and 11 they have in the voucher tables, and the table's own
// columns start at 33. The default of a string column includes its own quotes: PriceType gets the
// character '0', while KMID gets the number 0.
constexpr TQELColumnLabelData kFBXMQSSZColumns[] = {
    {"ZTYear",     "年度",       "0",   "",   0,       0,     0,   4,  0,   0,  0,  dtInteger,  0x10, {}},
    {"OrgID",      "组织ID",     "0",   "",   0,       0,     0,   11, 0,   0,  0,  dtInteger,  0x10, {}},
    {"FBXJXMID",   "附表项目",   "0",   "",   0,       0,     0,   33, 0,   0,  0,  dtInteger,  0x10, {}},
    {"KMID",       "科目",       "0",   "",   0,       0,     0,   34, 0,   0,  0,  dtInteger,  0x10, {}},
    {"PriceType",  "取数类型",   "'0'", "",   0,       0,     0,   35, 1,   0,  0,  dtString,   0x10, {}},
    {"JZOrient",   "反映方式",   "1",   "",   0,       0,     0,   36, 0,   0,  0,  dtInteger,  0x10, {}},
    {"DFKMID",     "对方科目",   "0",   "",   0,       0,     0,   37, 0,   0,  0,  dtInteger,  0x10, {}},
    kRwIDColumn,
};

constexpr TQELTableLabelData kReportTable = {"XJLL_Report", "现金流量表", tbl_XJLL_Report, 0, 0, XJLLRowClassOf(4), 0, platform::tkOther, 4, 0};
// A row holds the amounts of one item for one period of a year, the current and the accumulated
// one side by side, both with two decimals.
constexpr TQELColumnLabelData kReportColumns[] = {
    {"ZTYear",     "年度",       "0",   "",   0,       0,     0,   4,  0,   0,  0,  dtInteger,  0x10, {}},
    {"OrgID",      "组织ID",     "0",   "",   0,       0,     0,   11, 0,   0,  0,  dtInteger,  0x10, {}},
    {"Period",     "期间",       "0",   "",   0,       0,     0,   33, 0,   0,  0,  dtInteger,  0x10, {}},
    {"XJXMID",     "项目",       "0",   "",   0,       0,     0,   34, 0,   0,  0,  dtInteger,  0x10, {}},
    {"CurrPrice",  "本期金额",   "0",   "",   0,       0,     0,   35, 0,   2,  0,  dtFloat,    0x10, {}},
    {"AccuPrice",  "累计金额",   "0",   "",   0,       0,     0,   36, 0,   2,  0,  dtFloat,    0x10, {}},
    kRwIDColumn,
};

// Each label must stand beside its own column list, as nothing else here links the two. A new
// table has to be added to this array to be registered; its row class comes from the label, so its
// place in the array does not alter that number.
constexpr platform::TQELTableDef kXJLLTables[] = {
    {&kZBTable, kZBColumns},         {&kDJDDTable, kDJDDColumns},     {&kTSTable, kTSColumns},
    {&kFBXMQSSZTable, kFBXMQSSZColumns}, {&kReportTable, kReportColumns},
};
// The array is constant data, so it is ready before this object is constructed, whatever the order
// of static initialisation. The service ID is the one the cash-flow screens return as their
// default.
const platform::TTableCatalogueRegistrar kXJLLCatalogue(kXJLLTables, 1, platform::cashflow_jobs::XJLLServiceID);

// The engine addresses the rows of one voucher by (VchrID, VChrItemID), reads
// the work tables by period in voucher order and the ledger's entries
// voucher by voucher in the order of their amounts: without these indexes
// every one of those statements would read a whole table, and each reading
// of a month would sort all its rows. The period indexes and the entries'
// index hold the order the readings ask for, so that the rows come out of
// the index as they are wanted (an index of an earlier make, by period or
// by voucher alone, gives way to them). Registered after the platform's
// catalogue, so the tables exist.
const platform::TSchemaContributorRegistrar kXJLLIndexes("cashflow_client.indexes", [](platform::TSqlDatabase& db) {
    // The script can run repeatedly, as it drops only what exists and creates only what is absent.
    // For the same reason, editing the columns of an index under its present name changes nothing
    // in a database that already has it: give it a new name and drop the old one, as the first
    // four statements do. The equality columns come first and the sort columns follow in reading
    // order. The index on abs(Credit) serves only statements that use that same expression;
    // amounts of -50 and 20 come out as 20, then -50.
    db.ExecScript(
        "drop index if exists XJLL_ZBVchrItem_Period;"
        "drop index if exists XJLL_DJDDVchrItem_Period;"
        "drop index if exists XJLL_TSVchrItem_Period;"
        "drop index if exists ZW_AcctVchrItem_MstrID;"
        "create index if not exists XJLL_ZBVchrItem_Vchr on XJLL_ZBVchrItem (VchrID, VChrItemID);"
        "create index if not exists XJLL_ZBVchrItem_PeriodOrder on XJLL_ZBVchrItem (ZTYear, Period, VchrID, KMOrient DESC, VChrItemID);"
        "create index if not exists XJLL_DJDDVchrItem_Vchr on XJLL_DJDDVchrItem (VchrID, VChrItemID);"
        "create index if not exists XJLL_DJDDVchrItem_PeriodOrder on XJLL_DJDDVchrItem (ZTYear, Period, VchrID, KMOrient DESC, VChrItemID);"
        "create index if not exists XJLL_TSVchrItem_Vchr on XJLL_TSVchrItem (VchrID, VChrItemID);"
        "create index if not exists XJLL_TSVchrItem_PeriodOrder on XJLL_TSVchrItem (ZTYear, Period, VchrID, KMOrient DESC, VChrItemID);"
        "create index if not exists ZW_AcctVchrItem_MstrOrder on ZW_AcctVchrItem (MstrID, abs(Credit), OrderID);"
        "create index if not exists ZW_AcctVchr_PeriodOrder on ZW_AcctVchr (ZTYear, Period, PzGroupID, Number);");
});

}  // namespace

}  // namespace cashflow_client
