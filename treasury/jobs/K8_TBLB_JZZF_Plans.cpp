// Treasury tables: spending plans (head and monthly lines), payment-indicator totals,
// year-end balances of the plans, and the module's option, running-number and
// print-format tables.

#include "K8_TBLB_JZZF_Data.h"

namespace treasury_jobs::tblb {

// LSBHZT_DM and LSBHZT_MC share one caption; FSZT_DM refers to the code of JC_LSBHZT in a group of its own.
constinit const TQELTableLabelData lbl_JZZF_YKJHZY =
    TableLabel("JZZF_YKJHZY", "用款计划摘要", tbl_JZZF_YKJHZY, tkBill);
// Grp ties a link column to the names read through it: ZJXZ_DM and ZJXZName both carry group 1 and
// point at tbl_JC_ZJXZ, one at col_StdCode, the other at col_StdName. A new name column must
// therefore repeat the table and group of its code column. FSZT_DM and LSBHZT_DM point at the same
// table, and the groups 9 and 8 keep the two codes apart. Column IDs follow neither the row order
// nor a gapless sequence, as YSLX_DM with 80 between 39 and 42 shows, so a new row needs an unused
// one. String defaults carry their own quotes here, integer defaults do not.
constinit const ColumnList<46> cols_JZZF_YKJHZY = Columns({
    // Name       Caption             Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",      "行ID",             "",      "",    0,             0,           0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"RwVrsn",    "行版本",           "0",     "",    0,             0,           0,    3,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"OrgID",     "组织ID",           "0",     "",    0,             0,           0,    11, 0,   0,   0,   dtInteger, 0x11,  {}},
    {"BillTag",   "单据标识",         "0",     "",    0,             0,           0,    13, 0,   0,   0,   dtInteger, 0x11,  {}},
    {"ZTYear",    "账套年度",         "0",     "",    0,             0,           0,    4,  0,   0,   0,   dtInteger, 0x13,  {}},
    {"BillCode",  "单据编号",         "",      "",    0,             0,           0,    6,  50,  0,   0,   dtString,  0x13,  {}},
    {"JHZYBH",    "计划摘要编号",     "",      "",    0,             0,           0,    33, 50,  0,   0,   dtString,  0x10,  {}},
    {"JHDH",      "计划单号",         "",      "",    0,             0,           0,    34, 50,  0,   0,   dtString,  0x10,  {}},
    {"ND",        "年度",             "",      "",    0,             0,           0,    35, 4,   0,   0,   dtString,  0x10,  {}},
    {"JHMC",      "计划名称",         "",      "",    0,             0,           0,    36, 50,  0,   0,   dtString,  0x10,  {}},
    {"ZJXZ_DM",   "资金性质代码",     "'11'",  "",    tbl_JC_ZJXZ,   col_StdCode, 0,    38, 60,  0,   1,   dtString,  0x10,  {}},
    {"ZJXZName",  "资金性质名称",     "",      "",    tbl_JC_ZJXZ,   col_StdName, 0,    39, 60,  0,   1,   dtString,  0x30,  {}},
    {"YSLX_DM",   "预算类型代码",     "'11'",  "",    tbl_JC_YSLX,   col_StdCode, 0,    80, 60,  0,   2,   dtString,  0x10,  {}},
    {"YSLXName",  "预算类型名称",     "",      "",    tbl_JC_YSLX,   col_StdName, 0,    42, 60,  0,   2,   dtString,  0x30,  {}},
    {"JHXZ_DM",   "计划性质代码",     "",      "",    tbl_JC_JHXZ,   col_StdCode, 0,    44, 60,  0,   3,   dtString,  0x10,  {}},
    {"JHXZName",  "计划性质名称",     "",      "",    tbl_JC_JHXZ,   col_StdName, 0,    45, 60,  0,   3,   dtString,  0x30,  {}},
    {"JHLX_DM",   "计划类型代码",     "",      "",    tbl_JC_JHLX,   col_StdCode, 0,    47, 60,  0,   4,   dtString,  0x10,  {}},
    {"JHLXName",  "计划类型名称",     "",      "",    tbl_JC_JHLX,   col_StdName, 0,    48, 60,  0,   4,   dtString,  0x30,  {}},
    {"SBLX_DM",   "上报类型代码",     "",      "",    tbl_JC_SBLX,   col_StdCode, 0,    50, 60,  0,   5,   dtString,  0x10,  {}},
    {"SBLXName",  "上报类型名称",     "",      "",    tbl_JC_SBLX,   col_StdName, 0,    51, 60,  0,   5,   dtString,  0x30,  {}},
    {"JHZT_DM",   "计划状态代码",     "",      "",    tbl_JC_JHZT,   col_StdCode, 0,    53, 60,  0,   6,   dtString,  0x10,  {}},
    {"JHZTName",  "计划状态名称",     "",      "",    tbl_JC_JHZT,   col_StdName, 0,    54, 60,  0,   6,   dtString,  0x30,  {}},
    {"JHWZ_DM",   "计划位置代码",     "",      "",    tbl_JC_JHWZ,   col_StdCode, 0,    56, 60,  0,   7,   dtString,  0x10,  {}},
    {"JHWZName",  "计划位置名称",     "",      "",    tbl_JC_JHWZ,   col_StdName, 0,    57, 60,  0,   7,   dtString,  0x30,  {}},
    {"SBSJ",      "上报时间",         "",      "",    0,             0,           0,    58, 60,  0,   0,   dtString,  0x10,  {}},
    {"HZJHBH",    "汇总计划编号",     "",      "",    0,             0,           0,    59, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZJHZBH",    "总局汇总编号",     "",      "",    0,             0,           0,    60, 50,  0,   0,   dtString,  0x10,  {}},
    {"DWBH",      "单位编号",         "",      "",    tbl_OrgUnit,   33,          0,    61, 60,  0,   10,  dtString,  0x11,  {}},
    {"DWMC",      "单位名称",         "",      "",    tbl_OrgUnit,   col_StdName, 0,    85, 60,  0,   10,  dtString,  0x30,  {}},
    {"SJDWBH",    "上级单位编号",     "",      "",    0,             0,           0,    84, 60,  0,   0,   dtString,  0x11,  {}},
    {"DBJH_BZ",   "是否代报计划",     "'Y'",   "",    0,             0,           0,    62, 1,   0,   0,   dtString,  0x10,  {}},
    {"DBDWBH",    "代报单位编号",     "",      "",    0,             0,           0,    63, 50,  0,   0,   dtString,  0x10,  {}},
    {"BHYY",      "驳回原因",         "",      "",    0,             0,           0,    64, 400, 0,   0,   dtString,  0x10,  {}},
    {"LSBHZT_DM", "临时驳回状态",     "",      "",    tbl_JC_LSBHZT, col_StdCode, 0,    66, 60,  0,   8,   dtString,  0x10,  {}},
    {"LSBHZT_MC", "临时驳回状态",     "",      "",    tbl_JC_LSBHZT, col_StdName, 0,    67, 60,  0,   8,   dtString,  0x30,  {}},
    {"HZJH_BZ",   "是否汇总计划",     "'N'",   "",    0,             0,           0,    68, 1,   0,   0,   dtString,  0x10,  {}},
    {"YHZ_BZ",    "是否已汇总",       "'N'",   "",    0,             0,           0,    69, 1,   0,   0,   dtString,  0x10,  {}},
    {"CZJH_BZ",   "是否已转财政格式", "'N'",   "",    0,             0,           0,    70, 1,   0,   0,   dtString,  0x10,  {}},
    {"SBCZ_BZ",   "是否曾经上报财政", "'N'",   "",    0,             0,           0,    71, 1,   0,   0,   dtString,  0x10,  {}},
    {"ZKZS_BZ",   "是否已置控制数",   "'N'",   "",    0,             0,           0,    72, 1,   0,   0,   dtString,  0x10,  {}},
    {"YYD_BZ",    "上级是否已查看",   "'N'",   "",    0,             0,           0,    73, 1,   0,   0,   dtString,  0x10,  {}},
    {"FSZT_DM",   "审核人复审状态",   "'01'",  "",    tbl_JC_LSBHZT, col_StdCode, 0,    75, 60,  0,   9,   dtString,  0x10,  {}},
    {"ZT1",       "状态一(驳回类型)", "",      "",    0,             0,           0,    78, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT2",       "状态2",            "",      "",    0,             0,           0,    81, 60,  0,   0,   dtString,  0x10,  {}},
    {"YSB_BZ",    "是否已上报",       "'N'",   "",    0,             0,           0,    82, 1,   0,   0,   dtString,  0x10,  {}},
    {"DCFlag",    "导出标识",         "1",     "",    0,             0,           0,    83, 60,  0,   0,   dtInteger, 0x10,  {}},
});

// JHBH stands before the row ID.
constinit const TQELTableLabelData lbl_JZZF_XVYKJH =
    TableLabel("JZZF_XVYKJH", "琅峰局用款计划表", tbl_JZZF_XVYKJH, tkBill);
// A line is tied to its head in two ways. MasterID refers to the head's row ID and has group 0;
// JHZYBH refers to the same table by column ID 33, which in cols_JZZF_YKJHZY is JHZYBH, and has
// group 7. The 33 is a bare number, so renumbering that head column would break the reference
// without any name to search for. YSZBBH and XMBH also link by a column 33 and bring code and name
// along in groups 5 and 6. YSLX_DM defaults to 21 here and to 11 in the head, so a line created
// without an explicit value does not follow its head.
constinit const ColumnList<39> cols_JZZF_XVYKJH = Columns({
    // Name      Caption         Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"JHBH",     "计划编号",     "",      "",    0,               0,           0,    63, 50,  0,   0,   dtString,   0x10,  {}},
    {"RwID",     "行ID",         "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",       "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"MasterID", "表头ID",       "",      "",    tbl_JZZF_YKJHZY, col_RwID,    0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",    "OrgID",        "0",     "",    0,               0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "账套年度",     "0",     "",    0,               0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"BillTag",  "单据标识",     "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编号",     "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"ND",       "年度",         "",      "",    0,               0,           0,    33, 4,   0,   0,   dtString,   0x10,  {}},
    {"LSBH",     "流水编号",     "",      "",    0,               0,           0,    64, 10,  0,   0,   dtString,   0x10,  {}},
    {"HZBH",     "汇总编号",     "",      "",    0,               0,           0,    65, 50,  0,   0,   dtString,   0x10,  {}},
    {"YF",       "月份",         "",      "",    0,               0,           0,    62, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"SQFL_DM",  "时期分类代码", "",      "",    tbl_JC_SQFL,     col_StdCode, 0,    35, 60,  0,   1,   dtString,   0x10,  {}},
    {"SQFLName", "时期分类名称", "",      "",    tbl_JC_SQFL,     col_StdName, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJXZ_DM",  "资金性质代码", "'11'",  "",    tbl_JC_ZJXZ,     col_StdCode, 0,    38, 60,  0,   2,   dtString,   0x10,  {}},
    {"ZJXZName", "资金性质名称", "",      "",    tbl_JC_ZJXZ,     col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"YSLX_DM",  "预算类型代码", "'21'",  "",    tbl_JC_YSLX,     col_StdCode, 0,    41, 60,  0,   3,   dtString,   0x10,  {}},
    {"YSLXName", "预算类型名称", "",      "",    tbl_JC_YSLX,     col_StdName, 0,    42, 60,  0,   3,   dtString,   0x30,  {}},
    {"ZFFS_DM",  "支付方式代码", "",      "",    tbl_JC_ZFFS,     col_StdCode, 0,    44, 60,  0,   4,   dtString,   0x10,  {}},
    {"ZFFSName", "支付方式名称", "",      "",    tbl_JC_ZFFS,     col_StdName, 0,    45, 60,  0,   4,   dtString,   0x30,  {}},
    {"YSZBBH",   "预算指标ID",   "",      "",    tbl_JC_YSZB,     33,          0,    46, 32,  0,   5,   dtString,   0x11,  {}},
    {"YSZBCode", "预算指标代码", "",      "",    tbl_JC_YSZB,     col_StdCode, 0,    47, 60,  0,   5,   dtString,   0x30,  {}},
    {"YSZBName", "预算指标名称", "",      "",    tbl_JC_YSZB,     col_StdName, 0,    48, 60,  0,   5,   dtString,   0x30,  {}},
    {"XMBH",     "支付项目ID",   "",      "",    tbl_JC_ZFXM,     33,          0,    49, 32,  0,   6,   dtString,   0x11,  {}},
    {"ZFXMBM",   "支付项目代码", "",      "",    tbl_JC_ZFXM,     col_StdCode, 0,    50, 60,  0,   6,   dtString,   0x30,  {}},
    {"ZFXMMC",   "支付项目名称", "",      "",    tbl_JC_ZFXM,     col_StdName, 0,    51, 200, 0,   6,   dtString,   0x30,  {}},
    {"SBJE",     "上报金额",     "",      "",    0,               0,           0,    52, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"KZJE",     "控制金额",     "",      "",    0,               0,           0,    53, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"SJZT_BZ",  "数据状态",     "",      "",    0,               0,           0,    54, 1,   0,   0,   dtString,   0x10,  {}},
    {"LRSJ",     "录入时间",     "",      "",    0,               0,           0,    55, 14,  0,   0,   dtString,   0x10,  {}},
    {"DWBH",     "单位编号",     "",      "",    0,               0,           0,    56, 50,  0,   0,   dtString,   0x10,  {}},
    {"DBJH_BZ",  "是否代报计划", "'Y'",   "",    0,               0,           0,    57, 1,   0,   0,   dtString,   0x10,  {}},
    {"XTJH_BZ",  "是否系统计划", "",      "",    0,               0,           0,    58, 1,   0,   0,   dtString,   0x10,  {}},
    {"JHZYBH",   "计划摘要编号", "",      "",    tbl_JZZF_YKJHZY, 33,          0,    59, 60,  0,   7,   dtString,   0x10,  {}},
    {"ZT1",      "状态1",        "",      "",    0,               0,           0,    60, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",      "状态2",        "",      "",    0,               0,           0,    61, 50,  0,   0,   dtString,   0x10,  {}},
    {"YSB_BZ",   "是否已上报",   "'N'",   "",    0,               0,           0,    66, 1,   0,   0,   dtString,   0x10,  {}},
    {"DCFlag",   "导出标识",     "1",     "",    0,               0,           0,    67, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"PFRQ",     "批复日期",     "",      "",    0,               0,           0,    68, 60,  0,   0,   dtString,   0x11,  {}},
});

// The kind is tkOther, whereas the plan tables above are tkBill, and the list below has no
// BillTag, BillCode or master link. The kind alone does not tell which columns exist, though:
// JZZF_QVNZJY is tkBill and has no BillTag or BillCode either, so code that works on tables by
// kind has to check for a column before using it. The name in the first argument is also the
// suffix of the tbl_, lbl_ and cols_ identifiers, and a rename has to change all of them together.
constinit const TQELTableLabelData lbl_JZZF_ZFZBLJ =
    TableLabel("JZZF_ZFZBLJ", "支付指标表", tbl_JZZF_ZFZBLJ, tkOther);
// ZJXZ is linked by row ID here, while the plan tables store its code. Matching against a plan
// line therefore goes through ZJXZCode in group 4; comparing ZJXZID with ZJXZ_DM would set an
// integer row ID against a code string such as 11. ZFFS_DM, YSZBBH and XMBH use the same reference
// columns as in the plan lines and can be matched directly. ZFJE and JYJE have two decimals
// against four for SBJE and KZJE in the plan lines, so 10.1234 there has no exact counterpart
// here, and a comparison across the tables needs a common rounding first.
constinit const ColumnList<26> cols_JZZF_ZFZBLJ = Columns({
    // Name      Caption         Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",         "",      "",    0,           0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",       "0",     "",    0,           0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",    "组织ID",       "0",     "",    0,           0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "账套年度",     "0",     "",    0,           0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"LJBH",     "累计编号",     "",      "",    0,           0,           0,    33, 50,  0,   0,   dtString,   0x10,  {}},
    {"ND",       "年度",         "",      "",    0,           0,           0,    34, 4,   0,   0,   dtString,   0x10,  {}},
    {"ZJXZID",   "资金性质ID",   "0",     "",    tbl_JC_ZJXZ, col_RwID,    0,    50, 0,   0,   4,   dtInteger,  0x11,  {}},
    {"ZJXZName", "资金性质名称", "",      "",    tbl_JC_ZJXZ, col_StdName, 0,    51, 0,   0,   4,   dtString,   0x30,  {}},
    {"ZJXZCode", "资金性质代码", "",      "",    tbl_JC_ZJXZ, col_StdCode, 0,    52, 0,   0,   4,   dtString,   0x30,  {}},
    {"ZFFS_DM",  "支付方式代码", "",      "",    tbl_JC_ZFFS, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x10,  {}},
    {"ZFFSName", "支付方式名称", "",      "",    tbl_JC_ZFFS, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"YSZBBH",   "预算指标编号", "",      "",    tbl_JC_YSZB, 33,          0,    38, 32,  0,   2,   dtString,   0x11,  {}},
    {"YSZBCode", "预算指标代码", "",      "",    tbl_JC_YSZB, col_StdCode, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"YSZBName", "预算指标名称", "",      "",    tbl_JC_YSZB, col_StdName, 0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMBH",     "项目ID",       "",      "",    tbl_JC_ZFXM, 33,          0,    41, 32,  0,   3,   dtString,   0x11,  {}},
    {"XMCode",   "项目代码",     "",      "",    tbl_JC_ZFXM, col_StdCode, 0,    42, 60,  0,   3,   dtString,   0x30,  {}},
    {"XMName",   "项目名称",     "",      "",    tbl_JC_ZFXM, col_StdName, 0,    43, 60,  0,   3,   dtString,   0x30,  {}},
    {"ZFJE",     "支付金额",     "",      "",    0,           0,           0,    45, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JYJE",     "结余金额",     "",      "",    0,           0,           0,    49, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"DWBH",     "单位编号",     "",      "",    0,           0,           0,    46, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT1",      "状态1",        "",      "",    0,           0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",      "状态2",        "",      "",    0,           0,           0,    48, 60,  0,   0,   dtString,   0x10,  {}},
    {"PCID",     "批次ID",       "",      "",    tbl_JC_YSPC, col_RwID,    0,    53, 60,  0,   5,   dtInteger,  0x11,  {}},
    {"PCName",   "批次名称",     "",      "",    tbl_JC_YSPC, col_StdName, 0,    54, 60,  0,   5,   dtString,   0x30,  {}},
    {"PCCode",   "批次代码",     "",      "",    tbl_JC_YSPC, col_StdCode, 0,    55, 60,  0,   5,   dtString,   0x30,  {}},
    {"TZCount",  "调整次数",     "",      "",    0,           0,           0,    56, 60,  0,   0,   dtInteger,  0x11,  {}},
});

// MstrID refers to no table; ORDER is a column name.
constinit const TQELTableLabelData lbl_JZZF_QVNZJY =
    TableLabel("JZZF_QVNZJY", "琅峰年终结余表", tbl_JZZF_QVNZJY, tkBill);
// The names in groups 4 and 6 come through YSKMID and YSXMID, but the codes YSKMDM and YSXMDM have
// neither reference nor group. Nothing in this list keeps code and ID in step, so whoever writes
// one must write the other. ORDER is a reserved word in SQL and needs quoting in handwritten
// statements; as a string it sorts 10 before 2 unless the values are padded to one width. YSJE has
// two decimals, the other amounts four. YSJE, JHPFJE and DNDZED default to 0, while the remaining
// four amounts have an empty default and should be set before a balance is calculated from them.
constinit const ColumnList<37> cols_JZZF_QVNZJY = Columns({
    // Name      Caption             Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",             "",      "",    0,           0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MstrID",   "主表ID",           "",      "",    0,           0,           0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"RwVrsn",   "行版本",           "0",     "",    0,           0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgID",    "组织ID",           "0",     "",    0,           0,           0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "账套年度",         "0",     "",    0,           0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"JYBH",     "结余编号",         "",      "",    0,           0,           0,    33, 50,  0,   0,   dtString,   0x10,  {}},
    {"ND",       "年度",             "",      "",    0,           0,           0,    34, 4,   0,   0,   dtString,   0x10,  {}},
    {"YSKMID",   "预算科目ID",       "",      "",    tbl_JC_YSKM, col_RwID,    0,    64, 60,  0,   4,   dtInteger,  0x11,  {}},
    {"YSKMDM",   "预算科目代码",     "",      "",    0,           0,           0,    56, 60,  0,   0,   dtString,   0x10,  {}},
    {"YSKMMC",   "预算科目名称",     "",      "",    tbl_JC_YSKM, col_StdName, 0,    57, 60,  0,   4,   dtString,   0x30,  {}},
    {"YSXMID",   "预算项目ID",       "",      "",    tbl_JC_YSXM, col_RwID,    0,    65, 60,  0,   6,   dtInteger,  0x11,  {}},
    {"YSXMDM",   "预算项目代码",     "",      "",    0,           0,           0,    60, 60,  0,   0,   dtString,   0x10,  {}},
    {"YSXMMC",   "预算项目名称",     "",      "",    tbl_JC_YSXM, col_StdName, 0,    61, 60,  0,   6,   dtString,   0x30,  {}},
    {"ZCLXDM",   "支出类型代码",     "",      "",    tbl_JC_ZCLX, col_StdCode, 0,    59, 60,  0,   5,   dtString,   0x10,  {}},
    {"ZCLXMC",   "支出类型名称",     "",      "",    tbl_JC_ZCLX, col_StdName, 0,    58, 60,  0,   5,   dtString,   0x30,  {}},
    {"ZFFS_DM",  "支付方式代码",     "",      "",    tbl_JC_ZFFS, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x10,  {}},
    {"ZFFSName", "支付方式名称",     "",      "",    tbl_JC_ZFFS, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"YSZBBH",   "预算指标编号",     "",      "",    tbl_JC_YSZB, 33,          0,    38, 32,  0,   2,   dtString,   0x11,  {}},
    {"YSZBCode", "预算指标代码",     "",      "",    tbl_JC_YSZB, col_StdCode, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"YSZBName", "预算指标名称",     "",      "",    tbl_JC_YSZB, col_StdName, 0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMBH",     "支出项目编号",     "",      "",    tbl_JC_ZFXM, 33,          0,    41, 32,  0,   3,   dtString,   0x11,  {}},
    {"XMCode",   "支出项目代码",     "",      "",    tbl_JC_ZFXM, col_StdCode, 0,    42, 60,  0,   3,   dtString,   0x30,  {}},
    {"XMName",   "支出项目名称",     "",      "",    tbl_JC_ZFXM, col_StdName, 0,    43, 60,  0,   3,   dtString,   0x30,  {}},
    {"YSJE",     "预算金额",         "0",     "",    0,           0,           0,    62, 16,  2,   0,   dtCurrency, 0x10,  {}},
    {"ZFJE",     "支出金额",         "",      "",    0,           0,           0,    45, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"JHPFJE",   "计划批复金额",     "0",     "",    0,           0,           0,    49, 25,  4,   0,   dtCurrency, 0x10,  {}},
    {"QVSNJYJE", "琅峰上年结余额度", "",      "",    0,           0,           0,    50, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"QVJYJE",   "琅峰结余额度",     "",      "",    0,           0,           0,    51, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"QVJZXNJE", "琅峰结转下年额度", "",      "",    0,           0,           0,    52, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"DNDZED",   "当年到账额度",     "0",     "",    0,           0,           0,    63, 25,  4,   0,   dtCurrency, 0x10,  {}},
    {"ZJXZDM",   "资金性质代码",     "",      "",    0,           0,           0,    66, 60,  0,   0,   dtString,   0x10,  {}},
    {"DWBH",     "单位编号",         "",      "",    0,           0,           0,    46, 60,  0,   0,   dtString,   0x10,  {}},
    {"ORDER",    "记录顺序",         "",      "",    0,           0,           0,    53, 10,  0,   0,   dtString,   0x10,  {}},
    {"HZSJ_BZ",  "是否汇总数据",     "",      "",    0,           0,           0,    54, 1,   0,   0,   dtString,   0x10,  {}},
    {"JYZTBH",   "结余状态编号",     "",      "",    0,           0,           0,    55, 50,  0,   0,   dtString,   0x10,  {}},
    {"ZT1",      "状态1",            "",      "",    0,           0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZT2",      "状态2",            "",      "",    0,           0,           0,    48, 60,  0,   0,   dtString,   0x10,  {}},
});

// PZLX_DM carries a link group without a reference.
constinit const TQELTableLabelData lbl_JC_XTPZ =
    TableLabel("JC_XTPZ", "系统配置", tbl_JC_XTPZ, tkCode);
// Six rows follow the shared StdCodeColumns, and the total of 19 leaves 13 for the shared part, so
// adding a column there changes the count here and in the two other lists built with Append. A new
// row also needs an ID that the shared columns do not use; the ones here lie between 35 and 41.
// PZCS takes the setting as text of up to 4000, the largest length written in these lists, so its
// reader has to interpret it. QY_BZ is 60 long with an empty default, unlike the one-character Y
// and N flags of the plan head, so an entry without it is neither on nor off.
constinit const ColumnList<19> cols_JC_XTPZ = Append(StdCodeColumns, {
    // Name     Caption         Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type      Flags  Word9
    {"PZLX_DM", "配置类型代码", "",      "",    0,        0,      0,    35, 60,  0,   1,   dtString, 0x10,  {}},
    {"QY_BZ",   "启用标志",     "",      "",    0,        0,      0,    40, 60,  0,   0,   dtString, 0x10,  {}},
    {"PZCS",    "配置参数",     "",      "",    0,        0,      0,    37, 4000, 0,  0,   dtString, 0x10,  {}},
    {"ZT1",     "状态1",        "",      "",    0,        0,      0,    38, 60,  0,   0,   dtString, 0x10,  {}},
    {"ZT2",     "状态2",        "",      "",    0,        0,      0,    39, 60,  0,   0,   dtString, 0x10,  {}},
    {"WYBH",    "唯一编号",     "",      "",    0,        0,      0,    41, 32,  0,   0,   dtString, 0x14,  {}},
});

// KZZT_DM and DWJC_DM carry link groups without a reference.
constinit const TQELTableLabelData lbl_JC_JHSBSJPZ =
    TableLabel("JC_JHSBSJPZ", "计划上报时间设置", tbl_JC_JHSBSJPZ, tkCode);
// JHXZ_DM has the same reference as JHXZ_DM in the plan head, so a setting can be matched to a
// head by that code. The month needs more care: YF is a string here and an integer in
// cols_JZZF_XVYKJH, so 3 and 03 are one month there but two different texts here, and they must be
// converted before comparing. No name column shares group 2 of KZZT_DM or group 3 of DWJC_DM, so
// this list yields the bare codes. DWBH is a plain string without the link to tbl_OrgUnit that the
// plan head has, so no unit name comes with it. Nine rows and the 13 shared ones make 22.
constinit const ColumnList<22> cols_JC_JHSBSJPZ = Append(StdCodeColumns, {
    // Name      Caption         Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type      Flags  Word9
    {"JHXZ_DM",  "计划性质代码", "",      "",    tbl_JC_JHXZ, col_StdCode, 0,    35, 60,  0,   1,   dtString, 0x10,  {}},
    {"JHXZName", "计划性质名称", "",      "",    tbl_JC_JHXZ, col_StdName, 0,    36, 60,  0,   1,   dtString, 0x30,  {}},
    {"YF",       "月份",         "",      "",    0,           0,           0,    37, 15,  0,   0,   dtString, 0x12,  {}},
    {"KZZT_DM",  "控制状态代码", "",      "",    0,           0,           0,    39, 60,  0,   2,   dtString, 0x10,  {}},
    {"DWJC_DM",  "单位级次代码", "",      "",    0,           0,           0,    42, 60,  0,   3,   dtString, 0x10,  {}},
    {"DWBH",     "单位编号",     "",      "",    0,           0,           0,    44, 60,  0,   0,   dtString, 0x10,  {}},
    {"ZT1",      "状态1",        "",      "",    0,           0,           0,    46, 60,  0,   0,   dtString, 0x10,  {}},
    {"ZT2",      "状态2",        "",      "",    0,           0,           0,    47, 60,  0,   0,   dtString, 0x10,  {}},
    {"WYBH",     "唯一编号",     "",      "",    0,           0,           0,    45, 32,  0,   0,   dtString, 0x14,  {}},
});

// Rows of this table do not reach the column lists themselves. The lists are const and initialised
// at compile time, so the decimals of an amount column stay at the 2 or 4 written there, whatever
// unit or digit count is configured. A setting can only steer code that reads it at run time, and
// a change of the stored precision has to be made in the Dec value of the column concerned.
constinit const TQELTableLabelData lbl_JC_JEDWPZ =
    TableLabel("JC_JEDWPZ", "金额单位配置", tbl_JC_JEDWPZ, tkCode);
// JEDW_BZ and XSWCD are strings with an empty default, so a reader has to deal with an empty or
// non-numeric text before using XSWCD as a digit count. A 2, for example, arrives as text and must
// be converted before it can serve to round 10.1234 to 10.12. ND and MKBS let settings differ by
// year and module; ND is a four-character string, while ZTYear in the bill tables is an integer,
// so the two need converting as well. The appended IDs begin at 33, lower than the 35 of the two
// lists above, and any column added to StdCodeColumns has to stay clear of them.
constinit const ColumnList<20> cols_JC_JEDWPZ = Append(StdCodeColumns, {
    // Name     Caption         Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type      Flags  Word9
    {"PZBH",    "配置编号",     "",      "",    0,        0,      0,    33, 32,  0,   0,   dtString, 0x10,  {}},
    {"ND",      "年度",         "",      "",    0,        0,      0,    34, 4,   0,   0,   dtString, 0x10,  {}},
    {"MKBS",    "模块标识",     "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString, 0x10,  {}},
    {"JEDW_BZ", "金额单位标志", "",      "",    0,        0,      0,    36, 2,   0,   0,   dtString, 0x10,  {}},
    {"XSWCD",   "小数位长度",   "",      "",    0,        0,      0,    37, 50,  0,   0,   dtString, 0x10,  {}},
    {"ZT1",     "状态1",        "",      "",    0,        0,      0,    38, 60,  0,   0,   dtString, 0x10,  {}},
    {"ZT2",     "状态2",        "",      "",    0,        0,      0,    39, 60,  0,   0,   dtString, 0x10,  {}},
});

// The kind is tkOther although the name starts with JC_ like those of the tkCode tables around it,
// so the prefix is no guide to the kind; go by the last argument. The list below is written out
// with Columns and not built on StdCodeColumns, which means that routines relying on the shared
// code-table columns cannot be used on it. SXH is both the end of the table name and the name of a
// column, and the two share one caption, so a search for either finds both.
constinit const TQELTableLabelData lbl_JC_SXH =
    TableLabel("JC_SXH", "顺序号", tbl_JC_SXH, tkOther);
// ND takes the place of ZTYear: it has ID 4, which the other lists written with Columns give to
// ZTYear, but it is a four-character string and not an integer. Code that reaches the year by ID
// must allow for both types. SXH is a string too, and as text 9 ranks above 10, so the highest
// number has to be found by value or kept at a fixed width, as in 0009 and 0010. There is no
// RwVrsn column, so a caller that reads a number and writes back the next cannot notice a
// competing change by row version and needs a lock or a single updating statement.
constinit const ColumnList<13> cols_JC_SXH = Columns({
    // Name     Caption     Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",    "行ID",     "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"ND",      "年度",     "0",     "",    0,        0,      0,    4,  4,   0,   0,   dtString,  0x13,  {}},
    {"SXBH",    "顺序编号", "",      "",    0,        0,      0,    33, 50,  0,   0,   dtString,  0x15,  {}},
    {"DWBH",    "单位编号", "",      "",    0,        0,      0,    34, 50,  0,   0,   dtString,  0x10,  {}},
    {"SXLX_DM", "顺序类型", "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString,  0x10,  {}},
    {"FZLX_DM", "辅助类型", "",      "",    0,        0,      0,    36, 60,  0,   0,   dtString,  0x10,  {}},
    {"SXH",     "顺序号",   "",      "",    0,        0,      0,    37, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT1",     "状态1",    "",      "",    0,        0,      0,    38, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT2",     "状态2",    "",      "",    0,        0,      0,    39, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT3",     "状态3",    "",      "",    0,        0,      0,    40, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT4",     "状态4",    "",      "",    0,        0,      0,    41, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT5",     "状态5",    "",      "",    0,        0,      0,    42, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZT6",     "状态6",    "",      "",    0,        0,      0,    43, 60,  0,   0,   dtString,  0x10,  {}},
});

// A code table of its own shape: PrintType has the column ID 32 and OrgID the ID 5.
constinit const TQELTableLabelData lbl_JC_PrintInfo =
    TableLabel("JC_PrintInfo", "打印设置格式", tbl_JC_PrintInfo, tkCode);
// The kind is tkCode, yet the list does not start from StdCodeColumns as the three other tkCode
// tables here do, so generic code-table handling must not expect the shared columns. The lists
// above that write out OrgID give it ID 11; a lookup by that fixed number misses the column in
// this table. PrintInfo is a memo, and its Len of 15 also stands in the integer and boolean rows,
// so it is no measure of how long the text may be. IsDefault and IsTemplate start at 0. The list
// does not couple IsDefault to PrintType, so code looking for the default format should not assume
// exactly one match.
constinit const ColumnList<8> cols_JC_PrintInfo = Columns({
    // Name           Caption         Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",          "行ID",         "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"PrintType",     "打印格式类别", "",      "",    0,        0,      0,    32, 15,  0,   0,   dtInteger, 0x13,  {}},
    {"PrintInfoName", "打印格式名称", "",      "",    0,        0,      0,    33, 50,  0,   0,   dtString,  0x13,  {}},
    {"PrintInfo",     "打印格式内容", "",      "",    0,        0,      0,    34, 15,  0,   0,   dtMemo,    0x11,  {}},
    {"IsDefault",     "是否缺省格式", "0",     "",    0,        0,      0,    35, 15,  0,   0,   dtBoolean, 0x11,  {}},
    {"ZTYear",        "年度",         "0",     "",    0,        0,      0,    4,  0,   0,   0,   dtInteger, 0x13,  {}},
    {"OrgID",         "组织ID",       "0",     "",    0,        0,      0,    5,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"IsTemplate",    "是否打印模板", "0",     "",    0,        0,      0,    36, 15,  0,   0,   dtBoolean, 0x13,  {}},
});

}  // namespace treasury_jobs::tblb
