// Treasury tables: direct-payment applications and their queries, reconciliation
// with the finance office, year-end balances and scope division.

#include "K8_TBLB_JZZF_Data.h"

namespace treasury_jobs::tblb {

// Two columns carry flag 0x08 (RWID and SQDBH); the caption of XLH ends with a blank.
constinit const TQELTableLabelData lbl_JZZF_ZJZFSQ =
    TableLabel("JZZF_ZJZFSQ", "直接支付申请表", tbl_JZZF_ZJZFSQ, tkBill);
// Rows are matched by the ID field, not by position: BillType stands second with ID 14, while
// OrgCode stands fifth with ID 33. IDs 52 and 54 have no row. A nonzero Grp ties together the
// columns filled from one referenced record, so DWID, OrgCode, OrgName and DWYQM in group 1
// describe a single tbl_OrgUnit row. SBDWID and SJDWID refer to the same table but stay in group
// 0, because each stands for a different unit. constinit makes the build reject any row that needs
// run-time work, so other static initialisers can read the list whatever their order.
constinit const ColumnList<39> cols_JZZF_ZJZFSQ = Columns({
    // Name      Caption           Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RWID",     "行ID",           "",      "",    0,             0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"BillType", "单据类型",       "0",     "",    0,             0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"RwVrsn",   "行版本",         "0",     "",    0,             0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"DWID",     "单位ID",         "",      "",    tbl_OrgUnit,   col_RwID,    0,    44, 60,  0,   1,   dtInteger,  0x13,  {}},
    {"OrgCode",  "组织机构代码",   "",      "",    tbl_OrgUnit,   col_StdCode, 0,    33, 60,  0,   1,   dtString,   0x30,  {}},
    {"OrgName",  "组织机构名称",   "",      "",    tbl_OrgUnit,   col_StdName, 0,    34, 60,  0,   1,   dtString,   0x30,  {}},
    {"DWYQM",    "单位印签码",     "",      "",    tbl_OrgUnit,   78,          0,    65, 60,  0,   1,   dtString,   0x30,  {}},
    {"SQDBH",    "申请单编号",     "",      "",    0,             0,           0,    35, 60,  0,   0,   dtString,   0x1c,  {}},
    {"ND",       "年度",           "",      "",    0,             0,           0,    36, 4,   0,   0,   dtString,   0x10,  {}},
    {"YF",       "月份",           "",      "",    0,             0,           0,    37, 2,   0,   0,   dtString,   0x10,  {}},
    {"ZCLX_DM",  "支出类型代码",   "",      "",    tbl_JC_ZCLX,   col_StdCode, 0,    38, 60,  0,   2,   dtString,   0x13,  {}},
    {"ZCLX_MC",  "支出类型名称",   "",      "",    tbl_JC_ZCLX,   col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"XLH",      "申请单序列号 ",  "",      "",    0,             0,           0,    40, 60,  0,   0,   dtString,   0x10,  {}},
    {"MC",       "申请单名称",     "",      "",    0,             0,           0,    41, 80,  0,   0,   dtString,   0x10,  {}},
    {"DZZT_DM",  "电子状态代码",   "",      "",    tbl_JC_DZZT,   col_StdCode, 0,    42, 60,  0,   3,   dtString,   0x11,  {}},
    {"DZZT_MC",  "电子状态名称",   "",      "",    tbl_JC_DZZT,   col_StdName, 0,    43, 60,  0,   3,   dtString,   0x30,  {}},
    {"BH_BZ",    "是否已被驳回",   "",      "",    0,             0,           0,    45, 60,  0,   0,   dtBoolean,  0x10,  {}},
    {"ZZZT_DM",  "纸质状态代码",   "",      "",    tbl_JC_ZZZT,   col_StdCode, 0,    46, 60,  0,   4,   dtString,   0x11,  {}},
    {"ZZZT_MC",  "纸质状态名称",   "",      "",    tbl_JC_ZZZT,   col_StdName, 0,    47, 60,  0,   4,   dtString,   0x30,  {}},
    {"SQSJ",     "申请时间",       "",      "",    0,             0,           0,    48, 60,  0,   0,   dtString,   0x10,  {}},
    {"YHZ_BZ",   "是否已汇总",     "",      "",    0,             0,           0,    49, 60,  0,   0,   dtString,   0x10,  {}},
    {"HZ_BZ",    "是否是汇总单",   "",      "",    0,             0,           0,    50, 60,  0,   0,   dtString,   0x10,  {}},
    {"SH_BZ",    "是否审核通过",   "",      "",    0,             0,           0,    51, 60,  0,   0,   dtString,   0x10,  {}},
    {"FSZT_DM",  "审核人复审状态", "",      "",    0,             0,           0,    53, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT1",      "状态1",          "",      "",    0,             0,           0,    55, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",      "状态2",          "",      "",    0,             0,           0,    56, 60,  0,   0,   dtString,   0x10,  {}},
    {"JEDW",     "金额单位",       "",      "",    tbl_JC_JEDWPZ, col_StdName, 0,    57, 60,  0,   0,   dtString,   0x30,  {}},
    {"BillTag",  "单据标识",       "0",     "",    0,             0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编号",       "",      "",    0,             0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期",       "0",     "",    0,             0,           0,    15, 0,   0,   0,   dtDateTime, 0x11,  {}},
    {"ZJXZDM",   "资金性质代码",   "",      "",    tbl_JC_ZJXZ,   col_StdCode, 0,    58, 50,  0,   5,   dtString,   0x11,  {}},
    {"ZJXZMC",   "资金性质名称",   "",      "",    tbl_JC_ZJXZ,   col_StdName, 0,    59, 60,  0,   5,   dtString,   0x30,  {}},
    {"SBDWID",   "上报单位ID",     "",      "",    tbl_OrgUnit,   col_RwID,    0,    60, 60,  0,   0,   dtInteger,  0x11,  {}},
    {"SJDWID",   "上级单位ID",     "",      "",    tbl_OrgUnit,   col_RwID,    0,    61, 60,  0,   0,   dtInteger,  0x11,  {}},
    {"YCX_BZ",   "是否已撤消",     "",      "",    0,             0,           0,    62, 60,  0,   0,   dtString,   0x11,  {}},
    {"BHYY",     "驳回原因",       "",      "",    0,             0,           0,    63, 400, 0,   0,   dtString,   0x10,  {}},
    {"THYY",     "退回原因",       "",      "",    0,             0,           0,    64, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZHZ_BZ",   "是否已转汇总",   "",      "",    0,             0,           0,    66, 60,  0,   0,   dtString,   0x10,  {}},
    {"DYYDM",    "打印用代码",     "",      "",    0,             0,           0,    67, 60,  0,   0,   dtString,   0x10,  {}},
});

// Neither code-table nor bill columns.
constinit const TQELTableLabelData lbl_JZZF_ZJZFSQMX =
    TableLabel("JZZF_ZJZFSQMX", "直接支付申请明细表", tbl_JZZF_ZJZFSQMX, tkOther);
// Groups are numbered per lookup, not per referenced table: 8 and 9 both point to tbl_JC_ZGDWYJ,
// and only the separate numbers keep the supervising unit's opinion apart from the finance
// office's. Members of a group need not be adjacent; YSDWDM belongs to group 11 although HZDBH
// stands between it and YSDWMC. SQDBH and HZDBH are plain text without a reference, so nothing
// here enforces that the application exists. QLYSJE, LJSBJE and SYKBJE are three separate columns
// with no formula between them. SELECT is a reserved word in SQL, so a statement that names the
// Select column has to quote it.
constinit const ColumnList<43> cols_JZZF_ZJZFSQMX = Columns({
    // Name         Caption                 Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RWID",        "行ID",                 "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MXBH",        "申请明细编号",         "",      "",    0,               0,           0,    33, 38,  0,   0,   dtInteger,  0x10,  {}},
    {"ND",          "年度",                 "",      "",    0,               0,           0,    34, 4,   0,   0,   dtString,   0x10,  {}},
    {"JZZFZCLX_DM", "集中支付支出类型代码", "",      "",    tbl_JC_JZZFZCLX, col_StdCode, 0,    36, 60,  0,   7,   dtString,   0x11,  {}},
    {"JZZFZCLX_MC", "集中支付支出类型名称", "",      "",    tbl_JC_JZZFZCLX, col_StdName, 0,    37, 60,  0,   7,   dtString,   0x30,  {}},
    {"ZFFS_DM",     "支付方式代码",         "",      "",    tbl_JC_ZFFS,     col_StdCode, 0,    38, 60,  0,   1,   dtString,   0x11,  {}},
    {"ZFFS_MC",     "支付方式名称",         "",      "",    tbl_JC_ZFFS,     col_StdName, 0,    39, 60,  0,   1,   dtString,   0x30,  {}},
    {"YSZBBH",      "预算指标编号",         "",      "",    tbl_JC_YSZB,     col_StdCode, 0,    40, 60,  0,   2,   dtString,   0x11,  {}},
    {"YSZBMC",      "预算指标名称",         "",      "",    tbl_JC_YSZB,     col_StdName, 0,    41, 60,  0,   2,   dtString,   0x30,  {}},
    {"YSKMBM",      "预算科目编码",         "",      "",    tbl_JC_YSKM,     col_StdCode, 0,    63, 60,  0,   3,   dtString,   0x11,  {}},
    {"YSKMMC",      "预算科目名称",         "",      "",    tbl_JC_YSKM,     col_StdName, 0,    64, 60,  0,   3,   dtString,   0x30,  {}},
    {"JJFLBH",      "经济分类编号",         "",      "",    tbl_JC_JJFL,     col_StdCode, 0,    44, 60,  0,   5,   dtString,   0x11,  {}},
    {"JJFLMC",      "经济分类名称",         "",      "",    tbl_JC_JJFL,     col_StdName, 0,    45, 60,  0,   5,   dtString,   0x30,  {}},
    {"ZHBH",        "账户编号",             "",      "",    tbl_JC_SKZH,     col_StdCode, 0,    46, 60,  0,   6,   dtString,   0x11,  {}},
    {"ZHMC",        "账户名称",             "",      "",    tbl_JC_SKZH,     col_StdName, 0,    47, 60,  0,   6,   dtString,   0x30,  {}},
    {"SKZH",        "收款人账号",           "",      "",    tbl_JC_SKZH,     35,          0,    65, 60,  0,   6,   dtString,   0x30,  {}},
    {"KHYH",        "开户银行",             "",      "",    tbl_JC_SKZH,     36,          0,    66, 60,  0,   6,   dtString,   0x30,  {}},
    {"SQJE",        "申请金额",             "",      "",    0,               0,           0,    48, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"CZPFJE",      "财政批复金额",         "",      "",    0,               0,           0,    49, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"CZBPFJE",     "财专办批复金额",       "",      "",    0,               0,           0,    50, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZGDWYJ_DM",   "主管单位意见代码",     "",      "",    tbl_JC_ZGDWYJ,   col_StdCode, 0,    51, 60,  0,   8,   dtString,   0x11,  {}},
    {"ZGDWYJ_MC",   "主管单位意见名称",     "",      "",    tbl_JC_ZGDWYJ,   col_StdName, 0,    52, 60,  0,   8,   dtString,   0x30,  {}},
    {"CZBYJ_DM",    "财专办意见代码",       "",      "",    tbl_JC_ZGDWYJ,   col_StdCode, 0,    53, 60,  0,   9,   dtString,   0x11,  {}},
    {"CZBYJ_MC",    "财专办意见名称",       "",      "",    tbl_JC_ZGDWYJ,   col_StdName, 0,    54, 60,  0,   9,   dtString,   0x30,  {}},
    {"HDQRZT_DM",   "回单确认状态代码",     "",      "",    tbl_JC_HDQRZT,   col_StdCode, 0,    56, 60,  0,   10,  dtString,   0x11,  {}},
    {"HDQRZT_MC",   "回单确认状态名称",     "",      "",    tbl_JC_HDQRZT,   col_StdName, 0,    57, 60,  0,   10,  dtString,   0x30,  {}},
    {"QRSJ",        "确认时间",             "",      "",    0,               0,           0,    58, 60,  0,   0,   dtString,   0x10,  {}},
    {"SQDBH",       "申请单编号",           "",      "",    0,               0,           0,    59, 60,  0,   0,   dtString,   0x10,  {}},
    {"BZ",          "备注",                 "",      "",    0,               0,           0,    60, 400, 0,   0,   dtString,   0x10,  {}},
    {"ZT1",         "状态1",                "",      "",    0,               0,           0,    61, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",         "状态2",                "",      "",    0,               0,           0,    62, 60,  0,   0,   dtString,   0x10,  {}},
    {"XMBH",        "预算项目编号",         "",      "",    tbl_JC_ZFXM,     col_StdCode, 0,    67, 50,  0,   4,   dtString,   0x11,  {}},
    {"XMMC",        "预算项目名称",         "",      "",    tbl_JC_ZFXM,     col_StdName, 0,    68, 60,  0,   4,   dtString,   0x30,  {}},
    {"YSDWID",      "基层预算单位ID",       "",      "",    tbl_OrgUnit,     col_RwID,    0,    69, 60,  0,   11,  dtInteger,  0x11,  {}},
    {"YSDWMC",      "预算单位名称",         "",      "",    tbl_OrgUnit,     col_StdName, 0,    70, 60,  0,   11,  dtString,   0x30,  {}},
    {"HZDBH",       "汇总单编号",           "",      "",    0,               0,           0,    71, 60,  0,   0,   dtString,   0x11,  {}},
    {"YSDWDM",      "预算单位代码",         "",      "",    tbl_OrgUnit,     col_StdCode, 0,    73, 60,  0,   11,  dtString,   0x30,  {}},
    {"Select",      "选择列",               "",      "",    0,               0,           0,    72, 60,  0,   0,   dtBoolean,  0x10,  {}},
    {"YPF_BZ",      "已批复标志",           "",      "",    0,               0,           0,    74, 60,  0,   0,   dtString,   0x10,  {}},
    {"Purpose",     "用途",                 "",      "",    0,               0,           0,    75, 500, 0,   0,   dtString,   0x10,  {}},
    {"QLYSJE",      "全年预算数",           "",      "",    0,               0,           0,    76, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"LJSBJE",      "累计上报数",           "",      "",    0,               0,           0,    77, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"SYKBJE",      "剩余可报数",           "",      "",    0,               0,           0,    78, 60,  4,   0,   dtCurrency, 0x10,  {}},
});

// Neither code-table nor bill columns.
constinit const TQELTableLabelData lbl_JZZF_ZJZFSQGL =
    TableLabel("JZZF_ZJZFSQGL", "直接支付申请单汇总关联表", tbl_JZZF_ZJZFSQGL, tkOther);
// One row pairs one summary application (SQDBH) with one application it takes in (SQMXBH), so a
// summary of three applications needs three rows with the same SQDBH. By its caption SQMXBH holds
// an application number, not the detail number MXBH of JZZF_ZJZFSQMX. Both are plain text with no
// reference, so the pairing rests on equal strings. SX is text as well: sorted as it stands, 10
// comes before 2 unless the values are padded to one width. IDs are local to a table; SQDBH is 34
// here, 35 in JZZF_ZJZFSQ and 59 in JZZF_ZJZFSQMX.
constinit const ColumnList<5> cols_JZZF_ZJZFSQGL = Columns({
    // Name    Caption             Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RWID",   "行ID",             "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"SQGLBH", "申请关联编号",     "",      "",    0,        0,      0,    33, 60,  0,   0,   dtString,  0x10,  {}},
    {"SQDBH",  "汇总申请单编号",   "",      "",    0,        0,      0,    34, 60,  0,   0,   dtString,  0x10,  {}},
    {"SQMXBH", "被汇总申请单编号", "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString,  0x10,  {}},
    {"SX",     "记录的顺序",       "",      "",    0,        0,      0,    36, 60,  0,   0,   dtString,  0x10,  {}},
});

// Stored in lower case; neither code-table nor bill columns.
constinit const TQELTableLabelData lbl_jzzf_zjzfquery =
    TableLabel("jzzf_zjzfquery", "直接支付查询", tbl_jzzf_zjzfquery, tkOther);
// The list refers to no other table: unit, subject, project and fund type are bare codes without a
// name column, so a reader that wants names must look them up itself. After the row ID the numbers
// run without a gap from 33 to 50, which makes the ID 32 plus the zero-based position; sqje at
// position 12 has 44. A row inserted in the middle ends that match unless later IDs change too,
// and those IDs are what other code may hold. The four amounts default to 0 and keep four
// decimals. ZCLX_dm is the only name with capitals, which matters wherever names are compared
// exactly.
constinit const ColumnList<19> cols_jzzf_zjzfquery = Columns({
    // Name         Caption       Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"rwid",        "行ID",       "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"nd",          "年度",       "",      "",    0,        0,      0,    33, 60,  0,   0,   dtString,   0x10,  {}},
    {"orgcode",     "单位编码",   "",      "",    0,        0,      0,    34, 60,  0,   0,   dtString,   0x10,  {}},
    {"kmdm",        "科目编码",   "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString,   0x10,  {}},
    {"xmdm",        "项目代码",   "",      "",    0,        0,      0,    36, 60,  0,   0,   dtString,   0x10,  {}},
    {"zflx",        "支付类型",   "",      "",    0,        0,      0,    37, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZCLX_dm",     "收支管理",   "",      "",    0,        0,      0,    38, 60,  0,   0,   dtString,   0x10,  {}},
    {"skr",         "收款人",     "",      "",    0,        0,      0,    39, 60,  0,   0,   dtString,   0x10,  {}},
    {"skrbank",     "收款人账户", "",      "",    0,        0,      0,    40, 60,  0,   0,   dtString,   0x10,  {}},
    {"skraccounts", "收款人账号", "",      "",    0,        0,      0,    41, 60,  0,   0,   dtString,   0x10,  {}},
    {"sqdate",      "申请日期",   "",      "",    0,        0,      0,    42, 60,  0,   0,   dtDateTime, 0x10,  {}},
    {"sqh",         "部门申请号", "",      "",    0,        0,      0,    43, 60,  0,   0,   dtString,   0x10,  {}},
    {"sqje",        "申请金额",   "0",     "",    0,        0,      0,    44, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"zfdate",      "支付日期",   "",      "",    0,        0,      0,    45, 60,  0,   0,   dtDateTime, 0x10,  {}},
    {"zflh",        "支付令号",   "",      "",    0,        0,      0,    46, 60,  0,   0,   dtString,   0x10,  {}},
    {"zcje",        "支出金额",   "0",     "",    0,        0,      0,    47, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"qsje",        "清算金额",   "0",     "",    0,        0,      0,    48, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"tpje",        "退票金额",   "0",     "",    0,        0,      0,    49, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"zjxz_dm",     "资金性质",   "",      "",    0,        0,      0,    50, 60,  0,   0,   dtString,   0x10,  {}},
});

// kmdm and kmcode share one caption.
constinit const TQELTableLabelData lbl_JZZF_SQMXQUERY =
    TableLabel("JZZF_SQMXQUERY", "授权明细查询", tbl_JZZF_SQMXQUERY, tkOther);
// The default of rzflag carries its own single quotes, the form of a text literal in SQL, whereas
// the numeric default of SQJE is a bare 0; a new text default needs the same inner quotes. The
// value N fits the length of 1 exactly, so a longer status would need a wider column. SQJE keeps
// two decimals while sqje in jzzf_zjzfquery keeps four, so an amount such as 12.3456 fits there
// but not here, and comparing the two needs a common rounding. kmdm and kmcode can be told apart
// only by name or by their IDs 37 and 38, since the caption is the same.
constinit const ColumnList<24> cols_JZZF_SQMXQUERY = Columns({
    // Name         Caption         Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",        "行ID",         "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"ZFDate",      "支付日期",     "",      "",    0,        0,      0,    33, 60,  0,   0,   dtDateTime, 0x10,  {}},
    {"PZDate",      "授权凭证日期", "",      "",    0,        0,      0,    34, 60,  0,   0,   dtDateTime, 0x10,  {}},
    {"orgcode",     "单位编码",     "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZCLX_dm",     "收支管理",     "",      "",    0,        0,      0,    36, 60,  0,   0,   dtString,   0x10,  {}},
    {"kmdm",        "类款项编码",   "",      "",    0,        0,      0,    37, 60,  0,   0,   dtString,   0x10,  {}},
    {"kmcode",      "类款项编码",   "",      "",    0,        0,      0,    38, 60,  0,   0,   dtString,   0x10,  {}},
    {"JJFL_dm",     "经济分类",     "",      "",    0,        0,      0,    39, 60,  0,   0,   dtString,   0x10,  {}},
    {"SQJE",        "金额",         "0",     "",    0,        0,      0,    40, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"lsh",         "银行流水号",   "",      "",    0,        0,      0,    41, 60,  0,   0,   dtString,   0x10,  {}},
    {"rzflag",      "入账状态",     "'N'",   "",    0,        0,      0,    42, 1,   0,   0,   dtString,   0x10,  {}},
    {"skr",         "收款人",       "",      "",    0,        0,      0,    43, 100, 0,   0,   dtString,   0x10,  {}},
    {"skrbank",     "收款人分支行", "",      "",    0,        0,      0,    44, 100, 0,   0,   dtString,   0x10,  {}},
    {"skraccounts", "收款人账号",   "",      "",    0,        0,      0,    45, 60,  0,   0,   dtString,   0x10,  {}},
    {"jsfs_dm",     "结算方式",     "",      "",    0,        0,      0,    46, 60,  0,   0,   dtString,   0x10,  {}},
    {"zjyt_dm",     "资金用途",     "",      "",    0,        0,      0,    47, 60,  0,   0,   dtString,   0x10,  {}},
    {"kfbank",      "开户银行",     "",      "",    0,        0,      0,    48, 60,  0,   0,   dtString,   0x10,  {}},
    {"zph",         "支票号",       "",      "",    0,        0,      0,    49, 60,  0,   0,   dtString,   0x10,  {}},
    {"yhzh",        "银行账号",     "",      "",    0,        0,      0,    50, 60,  0,   0,   dtString,   0x10,  {}},
    {"zffs_dm",     "支付方式",     "",      "",    0,        0,      0,    51, 60,  0,   0,   dtString,   0x10,  {}},
    {"remark",      "备注",         "",      "",    0,        0,      0,    52, 60,  0,   0,   dtString,   0x10,  {}},
    {"nd",          "年度",         "",      "",    0,        0,      0,    53, 60,  0,   0,   dtString,   0x10,  {}},
    {"zjxz_dm",     "资金性质",     "",      "",    0,        0,      0,    54, 60,  0,   0,   dtString,   0x10,  {}},
    {"xmdm",        "项目编码",     "",      "",    0,        0,      0,    55, 60,  0,   0,   dtString,   0x10,  {}},
});

// The label and the column list are separate objects that share the suffix of the table name;
// renaming one without the other breaks that pairing for a reader. The constant tbl_JZZF_CZDZ is
// also the reference target of CZDZBBH in JZZF_CZDZSJ, so it has to keep standing for this table.
// Among the tables here, tkBill goes with a row-version column RwVrsn, and the tkOther tables have
// none.
constinit const TQELTableLabelData lbl_JZZF_CZDZ =
    TableLabel("JZZF_CZDZ", "财政对账表", tbl_JZZF_CZDZ, tkBill);
// ID 34 (DZBH) must stay as it is, because CZDZBBH in JZZF_CZDZSJ refers to this column by the
// bare number 34. Numbers below 33 keep one role across the tables even when the name differs: 14
// is ModeID here, BillType in JZZF_ZJZFSQ and ModelID in JZZF_NZJYZT. The unit is held as text in
// DWBH, matched to column 33 of tbl_OrgUnit, not to its row ID. Reporting, summary and checking
// states are three independent lookups in groups 1 to 3. YF is an integer, so March is 3, while
// JZZF_ZJZFSQ keeps the month as text, where 3 and 03 differ.
constinit const ColumnList<27> cols_JZZF_CZDZ = Columns({
    // Name       Caption           Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",      "行ID",           "",      "",    0,             0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",    "行版本",         "0",     "",    0,             0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",     "组织ID",         "0",     "",    0,             0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",  "单据编号",       "",      "",    0,             0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"ModeID",    "单据类型",       "0",     "",    0,             0,           0,    14, 0,   0,   0,   dtInteger,  0x13,  {}},
    {"BillTag",   "单据标识",       "0",     "",    0,             0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"DZBH",      "财政对账编号",   "",      "",    0,             0,           0,    34, 60,  0,   0,   dtString,   0x12,  {}},
    {"DWBH",      "单位编号",       "",      "",    tbl_OrgUnit,   33,          0,    35, 60,  0,   4,   dtString,   0x13,  {}},
    {"DWMC",      "单位名称",       "",      "",    tbl_OrgUnit,   col_StdName, 0,    50, 60,  0,   4,   dtString,   0x30,  {}},
    {"DWDM",      "单位代码",       "",      "",    tbl_OrgUnit,   col_StdCode, 0,    51, 60,  0,   4,   dtString,   0x30,  {}},
    {"DWYQM",     "单位印签码",     "",      "",    tbl_OrgUnit,   78,          0,    52, 60,  0,   4,   dtString,   0x30,  {}},
    {"ND",        "年度",           "",      "",    0,             0,           0,    36, 60,  0,   0,   dtString,   0x12,  {}},
    {"YF",        "月份",           "",      "",    0,             0,           0,    37, 0,   0,   0,   dtInteger,  0x12,  {}},
    {"SBZT_DM",   "上报状态代码",   "",      "",    tbl_JC_DZSBZT, col_StdCode, 0,    38, 60,  0,   1,   dtString,   0x11,  {}},
    {"SBZT",      "上报状态",       "",      "",    tbl_JC_DZSBZT, col_StdName, 0,    43, 0,   0,   1,   dtString,   0x30,  {}},
    {"HZZT_DM",   "汇总状态代码",   "",      "",    tbl_JC_DZHZZT, col_StdCode, 0,    39, 60,  0,   2,   dtString,   0x11,  {}},
    {"HZZT",      "汇总状态",       "",      "",    tbl_JC_DZHZZT, col_StdName, 0,    45, 0,   0,   2,   dtString,   0x30,  {}},
    {"HDZT_DM",   "核对状态代码",   "",      "",    tbl_JC_DZHDZT, col_StdCode, 0,    40, 60,  0,   3,   dtString,   0x11,  {}},
    {"HDZT",      "核对状态",       "",      "",    tbl_JC_DZHDZT, col_StdName, 0,    47, 0,   0,   3,   dtString,   0x30,  {}},
    {"SX",        "对账表记录顺序", "",      "",    0,             0,           0,    41, 60,  0,   0,   dtString,   0x10,  {}},
    {"BillDate",  "单据日期",       "0",     "",    0,             0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"BillTitle", "单据标题",       "",      "",    0,             0,           0,    48, 60,  0,   0,   dtString,   0x30,  {}},
    {"JEDW",      "金额单位",       "",      "",    0,             0,           0,    49, 60,  0,   0,   dtString,   0x30,  {}},
    {"BHYY",      "驳回原因",       "",      "",    0,             0,           0,    53, 400, 0,   0,   dtString,   0x11,  {}},
    {"ZJXZ_DM",   "资金性质代码",   "",      "",    tbl_JC_ZJXZ,   col_StdCode, 0,    55, 60,  0,   5,   dtString,   0x11,  {}},
    {"ZJXZ_MC",   "资金性质名称",   "",      "",    tbl_JC_ZJXZ,   col_StdName, 0,    56, 60,  0,   5,   dtString,   0x30,  {}},
    {"SBSJ",      "上报时间",       "",      "",    0,             0,           0,    57, 60,  0,   0,   dtDateTime, 0x11,  {}},
});

// The kind is tkBill although the columns include a master ID and no BillCode, BillTag or
// BillDate. Code that handles tkBill tables therefore can't take those bill columns for granted
// and has to check the column list first.
constinit const TQELTableLabelData lbl_JZZF_CZDZSJ =
    TableLabel("JZZF_CZDZSJ", "财政对账数据表", tbl_JZZF_CZDZSJ, tkBill);
// Two columns point to the reconciliation header: MstrID, which names no reference table, and
// CZDZBBH, which refers to column 34 of JZZF_CZDZ, its DZBH. A row is consistent only when both
// lead to the same header. YSKMCode names no reference and lies outside group 3, so nothing here
// ties it to YSKMBH and YSKMName. CE is a stored amount without a formula, and its sign isn't
// fixed here: 500.00 against 480.00 could be kept as 20.00 or as -20.00. JBJCHJ, PrjHZ and PFED
// have no default, unlike the three amounts before them, so readers should be ready for rows where
// they are unset.
constinit const ColumnList<23> cols_JZZF_CZDZSJ = Columns({
    // Name       Caption             Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",      "行ID",             "",      "",    0,             0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MstrID",    "主表ID",           "",      "",    0,             0,           0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"RwVrsn",    "行版本",           "0",     "",    0,             0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",     "组织ID",           "0",     "",    0,             0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"DZSJBH",    "财政对账数据编号", "",      "",    0,             0,           0,    33, 60,  0,   0,   dtString,   0x10,  {}},
    {"CZDZBBH",   "财政对账编号",     "",      "",    tbl_JZZF_CZDZ, 34,          0,    34, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZFFS_DM",   "支付方式代码",     "",      "",    tbl_JC_ZFFS,   col_StdCode, 0,    35, 60,  0,   1,   dtString,   0x11,  {}},
    {"ZFFS_Name", "支付方式名称",     "",      "",    tbl_JC_ZFFS,   col_StdName, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZCLX_DM",   "支出类型代码",     "",      "",    tbl_JC_ZCLX,   col_StdCode, 0,    37, 60,  0,   2,   dtString,   0x11,  {}},
    {"ZCLX_Name", "支出类型名称",     "",      "",    tbl_JC_ZCLX,   col_StdName, 0,    38, 60,  0,   2,   dtString,   0x30,  {}},
    {"YSKMBH",    "科目唯一编号",     "",      "",    tbl_JC_YSKM,   33,          0,    39, 60,  0,   3,   dtString,   0x11,  {}},
    {"YSKMCode",  "预算科目代码",     "",      "",    0,             0,           0,    40, 60,  0,   0,   dtString,   0x11,  {}},
    {"YSKMName",  "预算科目名称",     "",      "",    tbl_JC_YSKM,   col_StdName, 0,    41, 60,  0,   3,   dtString,   0x30,  {}},
    {"ZCJE",      "支出额度",         "0",     "",    0,             0,           0,    42, 25,  2,   0,   dtCurrency, 0x10,  {}},
    {"CZDRJE",    "财政导入额度",     "0",     "",    0,             0,           0,    43, 25,  2,   0,   dtCurrency, 0x10,  {}},
    {"CE",        "差额",             "0",     "",    0,             0,           0,    44, 25,  2,   0,   dtCurrency, 0x10,  {}},
    {"LRRQ",      "录入日期",         "",      "",    0,             0,           0,    45, 60,  0,   0,   dtString,   0x10,  {}},
    {"SX",        "记录顺序",         "",      "",    0,             0,           0,    46, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT1",       "状态1",            "",      "",    0,             0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",       "状态2",            "",      "",    0,             0,           0,    48, 60,  0,   0,   dtString,   0x10,  {}},
    {"JBJCHJ",    "基本支出额度",     "",      "",    0,             0,           0,    49, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"PrjHZ",     "项目支出额度",     "",      "",    0,             0,           0,    50, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"PFED",      "财政批复额度",     "",      "",    0,             0,           0,    51, 60,  2,   0,   dtCurrency, 0x10,  {}},
});

// This table holds the state of a year-end balance, and the amounts are in JZZF_CZNZJY. Both carry
// the text number JYZTBH, with ID 35 here and 64 there, and neither side declares a reference, so
// a change to the number in one table has to be made in the other as well.
constinit const TQELTableLabelData lbl_JZZF_NZJYZT =
    TableLabel("JZZF_NZJYZT", "年终结余状态表", tbl_JZZF_NZJYZT, tkBill);
// Group 1 takes its state from tbl_JC_DZSBZT, the table that also supplies the reporting state of
// JZZF_CZDZ, so a code altered there changes the meaning of rows in both. In group 3 the fund type
// is marked by its code: ZJXZDM has flags 0x11 while ZJXZID has 0x30, the value also found on the
// looked-up names. JZZF_FWHFZY does the reverse, with 0x13 on the ID and 0x30 on the code. Column
// ORDER bears a reserved word of SQL and must be quoted in statements; being text, it sorts 10
// before 2. ID 33 has no row, and the table's own numbers start at 34.
constinit const ColumnList<30> cols_JZZF_NZJYZT = Columns({
    // Name       Caption           Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",      "行ID",           "",      "",    0,             0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",    "行版本",         "0",     "",    0,             0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",     "组织ID",         "0",     "",    0,             0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",  "单据编号",       "",      "",    0,             0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"ModelID",   "单据类型",       "0",     "",    0,             0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",   "单据标识",       "0",     "",    0,             0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"ND",        "年度",           "",      "",    0,             0,           0,    34, 4,   0,   0,   dtString,   0x10,  {}},
    {"JYZTBH",    "结余状态编号",   "",      "",    0,             0,           0,    35, 50,  0,   0,   dtString,   0x10,  {}},
    {"JY_BZ",     "结转标志",       "",      "",    0,             0,           0,    36, 1,   0,   0,   dtString,   0x10,  {}},
    {"JYZT_DM",   "结余状态代码",   "",      "",    tbl_JC_DZSBZT, col_StdCode, 0,    37, 50,  0,   1,   dtString,   0x11,  {}},
    {"JYZTName",  "结余状态",       "",      "",    tbl_JC_DZSBZT, col_StdName, 0,    38, 50,  0,   1,   dtString,   0x30,  {}},
    {"SBSJ",      "上报时间",       "",      "",    0,             0,           0,    39, 14,  0,   0,   dtDateTime, 0x11,  {}},
    {"HZZTBH",    "汇总状态编号",   "",      "",    0,             0,           0,    40, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZJHZBH",    "总局汇总编号",   "",      "",    0,             0,           0,    41, 50,  0,   0,   dtString,   0x10,  {}},
    {"DWBH",      "单位编号",       "",      "",    tbl_OrgUnit,   33,          0,    42, 50,  0,   2,   dtString,   0x13,  {}},
    {"DWDM",      "单位代码",       "",      "",    tbl_OrgUnit,   col_StdCode, 0,    57, 60,  0,   2,   dtString,   0x30,  {}},
    {"DWMC",      "单位名称",       "",      "",    tbl_OrgUnit,   col_StdName, 0,    52, 60,  0,   2,   dtString,   0x30,  {}},
    {"DWYQM",     "单位印签码",     "",      "",    tbl_OrgUnit,   78,          0,    56, 60,  0,   2,   dtString,   0x30,  {}},
    {"BHYY",      "驳回原因",       "",      "",    0,             0,           0,    43, 400, 0,   0,   dtString,   0x10,  {}},
    {"HZSJ_BZ",   "是否汇总数据",   "",      "",    0,             0,           0,    44, 1,   0,   0,   dtString,   0x10,  {}},
    {"YHZ_BZ",    "是否已汇总",     "",      "",    0,             0,           0,    45, 1,   0,   0,   dtString,   0x10,  {}},
    {"YYD_BZ",    "上级是否已查看", "",      "",    0,             0,           0,    46, 1,   0,   0,   dtString,   0x10,  {}},
    {"ORDER",     "顺序",           "",      "",    0,             0,           0,    47, 10,  0,   0,   dtString,   0x10,  {}},
    {"BillTitle", "单据标题",       "",      "",    0,             0,           0,    50, 50,  0,   0,   dtString,   0x30,  {}},
    {"JEDW",      "金额单位",       "",      "",    0,             0,           0,    51, 20,  0,   0,   dtString,   0x30,  {}},
    {"ZT1",       "状态1",          "",      "",    0,             0,           0,    48, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",       "状态2",          "",      "",    0,             0,           0,    49, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZJXZID",    "资金性质ID",     "",      "",    tbl_JC_ZJXZ,   col_RwID,    0,    53, 0,   0,   3,   dtInteger,  0x30,  {}},
    {"ZJXZDM",    "资金性质代码",   "",      "",    tbl_JC_ZJXZ,   col_StdCode, 0,    54, 50,  0,   3,   dtString,   0x11,  {}},
    {"ZJXZMC",    "资金性质名称",   "",      "",    tbl_JC_ZJXZ,   col_StdName, 0,    55, 50,  0,   3,   dtString,   0x30,  {}},
});

// KMBM/KMMC and ZFXMBM/ZFXMMC refer to code and name without link groups.
constinit const TQELTableLabelData lbl_JZZF_CZNZJY =
    TableLabel("JZZF_CZNZJY", "财政年终结余表", tbl_JZZF_CZNZJY, tkBill);
// The amounts form a regular grid. IDs 39 to 41 hold the full-year budget as total, before the
// pilot and after it. Four blocks of five follow, starting at 42, 47, 52 and 57: total, basic
// direct, basic authorised, project direct, project authorised. Project direct is thus the start
// plus 3, for example 52 + 3 = 55 for ZBJYSXMZJ. Totals are stored, not computed here: parts of
// 100, 50, 30 and 20 call for 200 in the total, and whoever changes a part must update it. Names
// don't follow one pattern (SQJHJBZJ beside SQJZJBSQ), so don't build them from a prefix.
constinit const ColumnList<38> cols_JZZF_CZNZJY = Columns({
    // Name         Caption                                 Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",        "行ID",                                 "",      "",    0,           0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",      "行版本",                               "0",     "",    0,           0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",       "组织ID",                               "0",     "",    0,           0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"JYBH",        "结余编号",                             "",      "",    0,           0,           0,    33, 50,  0,   0,   dtString,   0x10,  {}},
    {"ND",          "年度",                                 "",      "",    0,           0,           0,    34, 4,   0,   0,   dtString,   0x10,  {}},
    {"KMBM",        "科目编码",                             "",      "",    tbl_JC_YSKM, col_StdCode, 0,    35, 50,  0,   0,   dtString,   0x11,  {}},
    {"KMMC",        "科目名称",                             "",      "",    tbl_JC_YSKM, col_StdName, 0,    36, 255, 0,   0,   dtString,   0x30,  {}},
    {"ZFXMBM",      "支付项目编码",                         "",      "",    tbl_JC_ZFXM, col_StdCode, 0,    37, 50,  0,   0,   dtString,   0x11,  {}},
    {"ZFXMMC",      "支付项目名称",                         "",      "",    tbl_JC_ZFXM, col_StdName, 0,    38, 255, 0,   0,   dtString,   0x30,  {}},
    {"QNYSSHJ",     "全年预算数合计",                       "",      "",    0,           0,           0,    39, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNYSSSDQ",    "全年预算数试点前",                     "",      "",    0,           0,           0,    40, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNYSSSDH",    "全年预算数试点后",                     "",      "",    0,           0,           0,    41, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"PFYKJHSHJ",   "已核批试点用款计划数合计",             "",      "",    0,           0,           0,    42, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"PFYKJHSJBZJ", "已核批试点基本支出用款计划数直接支付", "",      "",    0,           0,           0,    43, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"PFYKJHSJBSQ", "已核批试点基本支出用款计划数授权支付", "",      "",    0,           0,           0,    44, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"PFYKJHSXMZJ", "已核批试点项目用款计划数直接支付",     "",      "",    0,           0,           0,    45, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"PFYKJHSXMSQ", "已核批试点项目用款计划数授权支付",     "",      "",    0,           0,           0,    46, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNSJZCSDHXJ", "全年实际支出数试点后小计",             "",      "",    0,           0,           0,    47, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNSJZCJBZJ",  "全年实际基本支出数直接支付",           "",      "",    0,           0,           0,    48, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNSJZCJBSQ",  "全年实际基本支出数授权支付",           "",      "",    0,           0,           0,    49, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNSJZCXMZJ",  "全年实际项目支出数直接支付",           "",      "",    0,           0,           0,    50, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"QNSJZCXMSQ",  "全年实际项目支出数授权支付",           "",      "",    0,           0,           0,    51, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZBJYSHJ",     "指标结余数合计",                       "",      "",    0,           0,           0,    52, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZBJYSHJJBZJ", "指标基本支出结余数财政直接支付",       "",      "",    0,           0,           0,    53, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZBJYSJBSQ",   "指标基本支出结余数财政授权支付",       "",      "",    0,           0,           0,    54, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZBJYSXMZJ",   "指标项目结余数财政直接支付",           "",      "",    0,           0,           0,    55, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZBJYSXMSQ",   "指标项目结余数财政授权支付",           "",      "",    0,           0,           0,    56, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"SQJZHJ",      "申请结转下年使用数合计",               "",      "",    0,           0,           0,    57, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"SQJHJBZJ",    "申请基本支出结转下年使用数直接支付",   "",      "",    0,           0,           0,    58, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"SQJZJBSQ",    "申请基本支出结转下年使用数授权支付",   "",      "",    0,           0,           0,    59, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"SQJZXMZJ",    "申请项目结转下年使用数直接支付",       "",      "",    0,           0,           0,    60, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"SQJZXMSQ",    "申请项目结转下年使用数授权支付",       "",      "",    0,           0,           0,    61, 16,  4,   0,   dtCurrency, 0x10,  {}},
    {"ORDER",       "记录顺序",                             "",      "",    0,           0,           0,    62, 10,  0,   0,   dtString,   0x10,  {}},
    {"HZSJ_BZ",     "是否汇总数据",                         "",      "",    0,           0,           0,    63, 1,   0,   0,   dtString,   0x10,  {}},
    {"JYZTBH",      "结余状态编号",                         "",      "",    0,           0,           0,    64, 50,  0,   0,   dtString,   0x10,  {}},
    {"DWBH",        "单位编号",                             "",      "",    0,           0,           0,    65, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZT1",         "状态1",                                "",      "",    0,           0,           0,    66, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",         "状态2",                                "",      "",    0,           0,           0,    67, 50,  0,   0,   dtString,   0x10,  {}},
});

// The row ID stands at position 5.
constinit const TQELTableLabelData lbl_JZZF_FWHFZY =
    TableLabel("JZZF_FWHFZY", "范围划分摘要表", tbl_JZZF_FWHFZY, tkBill);
// Because RwVrsn comes first and RwID sixth, code that takes the first column for the key works
// with the other lists but not with this one; look for ID 1 instead. ND is an integer here and in
// JZZF_FWHFMX but text in the other tables that have it, so a comparison across them needs a
// conversion. The four lookup groups (unit, batch, reporting state, fund type) are tied by integer
// row IDs, and their names and codes come from the referenced record. BHYY allows 1024 characters
// against 400 in JZZF_CZDZ and JZZF_NZJYZT, so a rejection reason copied there may not fit.
constinit const ColumnList<28> cols_JZZF_FWHFZY = Columns({
    // Name         Caption             Default  Text4  RefTable         RefCol       Dict  ID  Len   Dec  Grp  Type        Flags  Word9
    {"RwVrsn",      "行版本",           "0",     "",    0,               0,           0,    3,  0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillType",    "单据类型",         "0",     "",    0,               0,           0,    14, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",     "单据标识",         "0",     "",    0,               0,           0,    13, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",    "单据编号",         "",      "",    0,               0,           0,    6,  50,   0,   0,   dtString,   0x12,  {}},
    {"BillDate",    "单据日期",         "0",     "",    0,               0,           0,    15, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"RwID",        "行ID",             "",      "",    0,               0,           0,    1,  0,    0,   0,   dtInteger,  0x1b,  {}},
    {"DWID",        "单位ID",           "0",     "",    tbl_OrgUnit,     col_RwID,    0,    33, 0,    0,   1,   dtInteger,  0x13,  {}},
    {"DWMC",        "单位名称",         "",      "",    tbl_OrgUnit,     col_StdName, 0,    34, 60,   0,   1,   dtString,   0x30,  {}},
    {"DWDM",        "单位代码",         "",      "",    tbl_OrgUnit,     col_StdCode, 0,    35, 60,   0,   1,   dtString,   0x30,  {}},
    {"DWYQM",       "单位印签码",       "",      "",    tbl_OrgUnit,     78,          0,    55, 60,   0,   1,   dtString,   0x30,  {}},
    {"FWHFBH",      "范围划分摘要编号", "",      "",    0,               0,           0,    37, 50,   0,   0,   dtString,   0x13,  {}},
    {"ND",          "年度",             "0",     "",    0,               0,           0,    38, 0,    0,   0,   dtInteger,  0x13,  {}},
    {"HFZT",        "划分状态",         "0",     "",    0,               0,           0,    39, 0,    0,   0,   dtInteger,  0x13,  {}},
    {"SBZTID",      "上报状态ID",       "",      "",    tbl_JC_FWHFSBZT, col_RwID,    0,    48, 60,   0,   3,   dtInteger,  0x11,  {}},
    {"SBZTName",    "上报状态名称",     "",      "",    tbl_JC_FWHFSBZT, col_StdName, 0,    49, 60,   0,   3,   dtString,   0x30,  {}},
    {"SBZTCode",    "上报状态代码",     "",      "",    tbl_JC_FWHFSBZT, col_StdCode, 0,    50, 60,   0,   3,   dtString,   0x30,  {}},
    {"SBSJ",        "上报时间",         "''",    "",    0,               0,           0,    40, 14,   0,   0,   dtDateTime, 0x10,  {}},
    {"BZRQ",        "编制日期",         "0",     "",    0,               0,           0,    41, 0,    0,   0,   dtDateTime, 0x13,  {}},
    {"FWHFPCID",    "范围划分批次ID",   "0",     "",    tbl_JC_YSPC,     col_RwID,    0,    42, 0,    0,   2,   dtInteger,  0x13,  {}},
    {"FWHFPCName",  "范围划分批次名称", "",      "",    tbl_JC_YSPC,     col_StdName, 0,    43, 60,   0,   2,   dtString,   0x30,  {}},
    {"FWHFPCCode",  "范围划分批次代码", "",      "",    tbl_JC_YSPC,     col_StdCode, 0,    44, 60,   0,   2,   dtString,   0x30,  {}},
    {"FWHFTZCount", "范围划分调整次数", "0",     "",    0,               0,           0,    45, 0,    0,   0,   dtInteger,  0x13,  {}},
    {"ZT1",         "状态1",            "''",    "",    0,               0,           0,    46, 50,   0,   0,   dtString,   0x10,  {}},
    {"ZT2",         "状态2",            "''",    "",    0,               0,           0,    47, 50,   0,   0,   dtString,   0x10,  {}},
    {"BHYY",        "驳回原因",         "",      "",    0,               0,           0,    51, 1024, 0,   0,   dtString,   0x11,  {}},
    {"ZJXZID",      "资金性质ID",       "",      "",    tbl_JC_ZJXZ,     col_RwID,    0,    52, 60,   0,   4,   dtInteger,  0x13,  {}},
    {"ZJXZName",    "资金性质名称",     "",      "",    tbl_JC_ZJXZ,     col_StdName, 0,    53, 60,   0,   4,   dtString,   0x30,  {}},
    {"ZJXZCode",    "资金性质代码",     "",      "",    tbl_JC_ZJXZ,     col_StdCode, 0,    54, 60,   0,   4,   dtString,   0x30,  {}},
});

// XMName is the one column without flag 0x10; ZCLXID, the ID of group 4, carries 0x30 and the default "''".
constinit const TQELTableLabelData lbl_JZZF_FWHFMX =
    TableLabel("JZZF_FWHFMX", "范围划分明细表", tbl_JZZF_FWHFMX, tkOther);
// MstrID refers to the row ID of JZZF_FWHFZY, so the summary row needs its RwID before details can
// be attached. Unit, year, batch, adjustment count and fund type are repeated from the summary and
// have to agree with it; their IDs may differ, as FWHFPCID is 54 here and 42 there. XMBH refers to
// column 33 of tbl_JC_ZFXM, whereas XMBH in JZZF_ZJZFSQMX refers to the standard code. The two
// can't be compared directly; XMCode is the counterpart here. In group 4 the code ZCLX_DM has
// flags 0x13, while groups 1, 2, 5 and 6 have them on the row ID.
constinit const ColumnList<28> cols_JZZF_FWHFMX = Columns({
    // Name         Caption             Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",        "行ID",             "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"DWID",        "单位ID",           "",      "",    tbl_OrgUnit,     col_RwID,    0,    33, 60,  0,   1,   dtInteger,  0x13,  {}},
    {"DWMC",        "单位名称",         "",      "",    tbl_OrgUnit,     col_StdName, 0,    34, 60,  0,   1,   dtString,   0x30,  {}},
    {"DWDM",        "单位代码",         "",      "",    tbl_OrgUnit,     col_StdCode, 0,    35, 60,  0,   1,   dtString,   0x30,  {}},
    {"MstrID",      "主记录ID",         "",      "",    tbl_JZZF_FWHFZY, col_RwID,    0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"ND",          "年度",             "0",     "",    0,               0,           0,    37, 0,   0,   0,   dtInteger,  0x13,  {}},
    {"KMID",        "预算科目ID",       "",      "",    tbl_JC_YSKM,     col_RwID,    0,    38, 60,  0,   2,   dtInteger,  0x13,  {}},
    {"KMName",      "预算科目名称",     "",      "",    tbl_JC_YSKM,     col_StdName, 0,    47, 60,  0,   2,   dtString,   0x30,  {}},
    {"KMCode",      "预算科目代码",     "",      "",    tbl_JC_YSKM,     col_StdCode, 0,    48, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMBH",        "预算项目编号",     "",      "",    tbl_JC_ZFXM,     33,          0,    39, 60,  0,   3,   dtString,   0x11,  {}},
    {"XMName",      "预算项目名称",     "",      "",    tbl_JC_ZFXM,     col_StdName, 0,    53, 60,  0,   3,   dtString,   0x20,  {}},
    {"XMCode",      "预算项目代码",     "",      "",    tbl_JC_ZFXM,     col_StdCode, 0,    50, 60,  0,   3,   dtString,   0x30,  {}},
    {"XMGS",        "项目个数",         "0",     "",    0,               0,           0,    40, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"YSJE",        "预算金额",         "",      "",    0,               0,           0,    41, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"ZJZCJE",      "直接支出金额",     "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SQZCJE",      "授权支出金额",     "",      "",    0,               0,           0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"ZCLXID",      "支出类型ID",       "''",    "",    tbl_JC_ZCLX,     col_RwID,    0,    44, 60,  0,   4,   dtInteger,  0x30,  {}},
    {"ZCLXName",    "支出类型名称",     "",      "",    tbl_JC_ZCLX,     col_StdName, 0,    51, 60,  0,   4,   dtString,   0x30,  {}},
    {"ZCLX_DM",     "支出类型代码",     "",      "",    tbl_JC_ZCLX,     col_StdCode, 0,    52, 2,   0,   4,   dtString,   0x13,  {}},
    {"FWHFPCID",    "范围划分批次ID",   "0",     "",    tbl_JC_YSPC,     col_RwID,    0,    54, 0,   0,   5,   dtInteger,  0x13,  {}},
    {"FWHFPCName",  "范围划分批次名称", "",      "",    tbl_JC_YSPC,     col_StdName, 0,    55, 0,   0,   5,   dtString,   0x30,  {}},
    {"FWHFPCCode",  "范围划分批次代码", "",      "",    tbl_JC_YSPC,     col_StdCode, 0,    56, 0,   0,   5,   dtString,   0x30,  {}},
    {"FWHFTZCount", "范围划分调整次数", "0",     "",    0,               0,           0,    57, 0,   0,   0,   dtInteger,  0x13,  {}},
    {"ZJXZID",      "资金性质ID",       "",      "",    tbl_JC_ZJXZ,     col_RwID,    0,    58, 60,  0,   6,   dtInteger,  0x13,  {}},
    {"ZJXZCode",    "资金性质代码",     "",      "",    tbl_JC_ZJXZ,     col_StdCode, 0,    59, 60,  0,   6,   dtString,   0x30,  {}},
    {"ZJXZName",    "资金性质名称",     "",      "",    tbl_JC_ZJXZ,     col_StdName, 0,    60, 60,  0,   6,   dtString,   0x30,  {}},
    {"ZT1",         "状态1",            "''",    "",    0,               0,           0,    45, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",         "状态2",            "''",    "",    0,               0,           0,    46, 50,  0,   0,   dtString,   0x10,  {}},
});

}  // namespace treasury_jobs::tblb
