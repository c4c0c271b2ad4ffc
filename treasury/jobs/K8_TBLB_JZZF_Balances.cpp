// Treasury tables: the balance-entry bill (head JYLR_ZY and its forms) and the
// balance-check tables.

#include "K8_TBLB_JZZF_Data.h"

namespace treasury_jobs::tblb {

// MstrID (ID 44, not 2) refers to YSLR_ZY.
constinit const TQELTableLabelData lbl_JYLR_ZY =
    TableLabel("JYLR_ZY", "结余录入摘要表", tbl_JYLR_ZY, tkBill);
// Fields in a row are positional, so a value in the wrong slot changes its meaning and has no
// field name to catch it; keep to the order of the heading. Rows with the same nonzero Grp belong
// to one reference: group 1 ties OrgID, OrgName and OrgCode to the row ID, name and code of
// tbl_OrgUnit. OrgCode stands apart from its partners with ID 48, so only Grp shows that they
// belong together. Group 3 has no ID column: JYZTCode carries 0x11, as the ID columns of other
// groups may, and JYZTName carries 0x30. The 25 is the row count and must change with the list.
constinit const ColumnList<25> cols_JYLR_ZY = Columns({
    // Name      Caption         Default  Text4  RefTable               RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",         "",      "",    0,                     0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"JYYear",   "结余年度",     "",      "",    0,                     0,           0,    34, 60,  0,   0,   dtInteger,  0x12,  {}},
    {"OrgID",    "单位ID",       "",      "",    tbl_OrgUnit,           col_RwID,    0,    35, 60,  0,   1,   dtInteger,  0x13,  {}},
    {"OrgName",  "单位名称",     "",      "",    tbl_OrgUnit,           col_StdName, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"JYZTCode", "结余状态代码", "",      "",    tbl_JC_YSZT,           col_StdCode, 0,    40, 60,  0,   3,   dtString,   0x11,  {}},
    {"JYZTName", "结余状态名称", "",      "",    tbl_JC_YSZT,           col_StdName, 0,    41, 60,  0,   3,   dtString,   0x30,  {}},
    {"JYWZ",     "结余位置",     "",      "",    0,                     0,           0,    42, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"IsHZ",     "是否汇总",     "",      "",    0,                     0,           0,    43, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"MstrID",   "汇总ID",       "",      "",    tbl_YSLR_ZY,           col_RwID,    0,    44, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"BHYY",     "驳回原因",     "",      "",    0,                     0,           0,    45, 400, 0,   0,   dtString,   0x10,  {}},
    {"BY1",      "备用1",        "",      "",    0,                     0,           0,    46, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"BY2",      "备用2",        "",      "",    0,                     0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
    {"BillCode", "单据编号",     "",      "",    0,                     0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期",     "0",     "",    0,                     0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ModelID",  "单据类型",     "0",     "",    0,                     0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识",     "0",     "",    0,                     0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "年度标识",     "0",     "",    0,                     0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"RwVrsn",   "行版本",       "0",     "",    0,                     0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"OrgCode",  "单位代码",     "",      "",    tbl_OrgUnit,           col_StdCode, 0,    48, 60,  0,   1,   dtString,   0x30,  {}},
    {"DWGBM",    "单位国标码",   "",      "",    0,                     0,           0,    49, 60,  0,   0,   dtString,   0x10,  {}},
    {"EditTime", "修改日期",     "",      "",    0,                     0,           0,    50, 60,  0,   0,   dtDateTime, 0x10,  {}},
    {"DWMJID",   "单位密级ID",   "",      "",    tbl_UnitSecurityLevel, col_RwID,    0,    51, 60,  0,   4,   dtInteger,  0x11,  {}},
    {"DWMJCode", "单位密级代码", "",      "",    tbl_UnitSecurityLevel, col_StdCode, 0,    52, 60,  0,   4,   dtString,   0x30,  {}},
    {"DWMJName", "单位密级名称", "",      "",    tbl_UnitSecurityLevel, col_StdName, 0,    53, 60,  0,   4,   dtString,   0x30,  {}},
    {"MJQX",     "密集期限",     "",      "",    0,                     0,           0,    54, 60,  0,   0,   dtString,   0x10,  {}},
});

// Detail form for basic expenditure, registered as tkBill like its head. A row belongs to the
// JYLR_ZY row whose RwID stands in MstrID, so the head's row ID has to be known before a detail
// row can refer to it, and removing a head while its details remain leaves MstrID values that
// match nothing. The table name, the tbl_ constant and the suffix of the cols_ list spell the same
// table three times. Change them together, because the label call does not mention the column list
// and cannot show that the two have drifted apart.
constinit const TQELTableLabelData lbl_JYLR01_JBZC =
    TableLabel("JYLR01_JBZC", "基本支出结余录入表", tbl_JYLR01_JBZC, tkBill);
// IDs are local to a table, so one taken from the head must not be reused here: the year is 34 in
// JYLR_ZY but 33 in this form, and OrgID is 35 there but 37 here. The amounts keep two decimals.
// By its caption SJZC_HJ is the total of the actual spending that SJZC_BNBK and SJZC_YQZC split
// up, yet it is a column of its own and nothing in this list derives it. With parts 70.00 and
// 30.00 and a total of 100.00, raising the first part to 80.00 leaves 100.00 in place until the
// writer of the row updates it too.
constinit const ColumnList<26> cols_JYLR01_JBZC = Columns({
    // Name        Caption                                    Default  Text4  RefTable        RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",       "行ID",                                    "",      "",    0,              0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"JYYear",     "结余年度",                                "",      "",    0,              0,           0,    33, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"MstrID",     "表头ID",                                  "",      "",    tbl_JYLR_ZY,    col_RwID,    0,    2,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"KMID",       "科目ID",                                  "",      "",    tbl_JC_YSKM,    col_RwID,    0,    34, 60,  0,   1,   dtInteger,  0x13,  {}},
    {"KMCode",     "科目代码",                                "",      "",    tbl_JC_YSKM,    col_StdCode, 0,    35, 60,  0,   1,   dtString,   0x30,  {}},
    {"KMName",     "科目名称",                                "",      "",    tbl_JC_YSKM,    col_StdName, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"OrgID",      "单位ID",                                  "",      "",    tbl_OrgUnit,    col_RwID,    0,    37, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"OrgCode",    "单位代码",                                "",      "",    tbl_OrgUnit,    col_StdCode, 0,    38, 60,  0,   2,   dtString,   0x30,  {}},
    {"OrgName",    "单位名称",                                "",      "",    tbl_OrgUnit,    col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"ZCJJFLID",   "支出经济分类ID",                          "",      "",    tbl_JC_ZCJJFL,  col_RwID,    0,    51, 60,  0,   3,   dtInteger,  0x11,  {}},
    {"ZCJJFLCode", "支出经济分类代码",                        "",      "",    tbl_JC_ZCJJFL,  col_StdCode, 0,    52, 60,  0,   3,   dtString,   0x30,  {}},
    {"ZCJJFLName", "支出经济分类名称",                        "",      "",    tbl_JC_ZCJJFL,  col_StdName, 0,    53, 60,  0,   3,   dtString,   0x30,  {}},
    {"JZSNJY",     "截止上年年底累计结余",                    "",      "",    0,              0,           0,    54, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BNYS",       "本年预算数",                              "",      "",    0,              0,           0,    55, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_HJ",    "本年实际支出数_合计",                     "",      "",    0,              0,           0,    56, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_BNBK",  "本年实际支出数_本年财政拨款支出数",       "",      "",    0,              0,           0,    57, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_YQZC",  "本年实际支出数_使用以前年度基本支出结余", "",      "",    0,              0,           0,    58, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BNJY_JE",    "本年结余数_金额",                         "",      "",    0,              0,           0,    59, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"DWXZID",     "单位性质ID",                              "0",     "",    tbl_UnitNature, col_RwID,    0,    60, 60,  0,   4,   dtInteger,  0x11,  {}},
    {"DWXZCode",   "单位性质代码",                            "",      "",    tbl_UnitNature, col_StdCode, 0,    61, 60,  0,   4,   dtString,   0x30,  {}},
    {"DWXZName",   "单位性质名称",                            "",      "",    tbl_UnitNature, col_StdName, 0,    62, 60,  0,   4,   dtString,   0x30,  {}},
    {"BJDWID",     "编辑单位ID",                              "0",     "",    0,              0,           0,    64, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"BNJY_ZFK",   "本年结余数_其中：暂付款",                 "",      "",    0,              0,           0,    65, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JZBNJY_JE",  "截止本年底累计结余_金额",                 "",      "",    0,              0,           0,    66, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JZBNJY_ZFK", "截止本年底累计结余_其中：暂付款",         "",      "",    0,              0,           0,    67, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark",     "备注",                                    "",      "",    0,              0,           0,    68, 200, 0,   0,   dtString,   0x10,  {}},
});

// Detail form for project expenditure, under the same JYLR_ZY head as the basic form. The first
// nine columns, from RwID to OrgName, have the same IDs, references and flags in both forms, so
// code can treat them alike. From ID 51 on the forms part: 51 to 53 hold the project here and the
// economic class there, and 54 is IsZJXZ here but JZSNJY there. That moves the opening amounts up
// by one, JZSNJY from 54 to 55 and BNYS from 55 to 56, so an amount ID copied from one form reads
// a different column in the other.
constinit const TQELTableLabelData lbl_JYLR02_XMZC =
    TableLabel("JYLR02_XMZC", "项目支出结余录入表", tbl_JYLR02_XMZC, tkBill);
// Spending by source has two levels here, going by the captions: SJZC_ZXJY and SJZC_JJY split
// SJZC_YQZC, which is itself a part of BNZC_HJ. Summing the whole block counts the earlier
// balances twice: with SJZC_BNBK 60.00, SJZC_ZXJY 25.00 and SJZC_JJY 15.00, SJZC_YQZC is 40.00 and
// the total 100.00, while adding all four parts gives 140.00. IsZJXZ and IsZJXZName refer to the
// shared tbl_Dictionary, so both need dk_YesNo to say which kind of entry is meant. They form
// group 6 although their IDs, 54 and 93, and their rows lie far apart.
constinit const ColumnList<34> cols_JYLR02_XMZC = Columns({
    // Name        Caption                                             Default  Text4  RefTable        RefCol       Dict      ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",       "行ID",                                             "",      "",    0,              0,           0,        1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"JYYear",     "结余年度",                                         "",      "",    0,              0,           0,        33, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"MstrID",     "表头ID",                                           "",      "",    tbl_JYLR_ZY,    col_RwID,    0,        2,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"KMID",       "科目ID",                                           "",      "",    tbl_JC_YSKM,    col_RwID,    0,        34, 60,  0,   1,   dtInteger,  0x13,  {}},
    {"KMCode",     "科目代码",                                         "",      "",    tbl_JC_YSKM,    col_StdCode, 0,        35, 60,  0,   1,   dtString,   0x30,  {}},
    {"KMName",     "科目名称",                                         "",      "",    tbl_JC_YSKM,    col_StdName, 0,        36, 60,  0,   1,   dtString,   0x30,  {}},
    {"OrgID",      "单位ID",                                           "",      "",    tbl_OrgUnit,    col_RwID,    0,        37, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"OrgCode",    "单位代码",                                         "",      "",    tbl_OrgUnit,    col_StdCode, 0,        38, 60,  0,   2,   dtString,   0x30,  {}},
    {"OrgName",    "单位名称",                                         "",      "",    tbl_OrgUnit,    col_StdName, 0,        39, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMID",       "项目ID",                                           "",      "",    tbl_JC_JYXM,    col_RwID,    0,        51, 60,  0,   3,   dtInteger,  0x11,  {}},
    {"XMCode",     "项目代码",                                         "",      "",    tbl_JC_JYXM,    col_StdCode, 0,        52, 60,  0,   3,   dtString,   0x30,  {}},
    {"XMName",     "项目名称",                                         "",      "",    tbl_JC_JYXM,    col_StdName, 0,        53, 60,  0,   3,   dtString,   0x30,  {}},
    {"IsZJXZ",     "是否建设性资金",                                   "",      "",    tbl_Dictionary, col_RwID,    dk_YesNo, 54, 60,  0,   6,   dtInteger,  0x11,  {}},
    {"JZSNJY",     "截止上年年底累计结余",                             "",      "",    0,              0,           0,        55, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BNYS",       "本年预算数",                                       "",      "",    0,              0,           0,        56, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BNZC_HJ",    "本年实际支出数_合计",                              "",      "",    0,              0,           0,        57, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_BNBK",  "本年实际支出数_当年财政拨款支出数",                "",      "",    0,              0,           0,        58, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_YQZC",  "本年实际支出数_使用以前年度项目支出结余_合计",     "",      "",    0,              0,           0,        59, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_ZXJY",  "本年实际支出数_使用以前年度项目支出结余_专项结余", "",      "",    0,              0,           0,        60, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SJZC_JJY",   "本年实际支出数_使用以前年度项目支出结余_净结余",   "",      "",    0,              0,           0,        61, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BNJY_JE",    "本年结余数_金额",                                  "",      "",    0,              0,           0,        62, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BNJY_ZFK",   "当年结余数_其中：暂付款",                          "",      "",    0,              0,           0,        63, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JZBNJY_JE",  "截止本年累计结余_金额",                            "",      "",    0,              0,           0,        64, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JZBNJY_ZFK", "截止本年累计结余_其中：暂付款",                    "",      "",    0,              0,           0,        65, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"DWXZID",     "单位性质ID",                                       "0",     "",    tbl_UnitNature, col_RwID,    0,        80, 60,  0,   4,   dtInteger,  0x11,  {}},
    {"DWXZCode",   "单位性质代码",                                     "",      "",    tbl_UnitNature, col_StdCode, 0,        81, 60,  0,   4,   dtString,   0x30,  {}},
    {"DWXZName",   "单位性质名称",                                     "",      "",    tbl_UnitNature, col_StdName, 0,        82, 60,  0,   4,   dtString,   0x30,  {}},
    {"JYLXID",     "结余类型ID",                                       "",      "",    tbl_JC_ZCJYLX,  col_RwID,    0,        87, 60,  0,   5,   dtInteger,  0x11,  {}},
    {"JYLXCode",   "结余类型代码",                                     "",      "",    tbl_JC_ZCJYLX,  col_StdCode, 0,        88, 60,  0,   5,   dtString,   0x30,  {}},
    {"JYLXName",   "结余类型名称",                                     "",      "",    tbl_JC_ZCJYLX,  col_StdName, 0,        89, 60,  0,   5,   dtString,   0x30,  {}},
    {"PFYear",     "预算批复年份",                                     "",      "",    0,              0,           0,        91, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"BJDWID",     "编辑单位ID",                                       "0",     "",    0,              0,           0,        92, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"IsZJXZName", "是否建设性资金名称",                               "",      "",    tbl_Dictionary, col_StdName, dk_YesNo, 93, 60,  0,   6,   dtString,   0x30,  {}},
    {"Remark",     "备注",                                             "",      "",    0,              0,           0,        94, 200, 0,   0,   dtString,   0x10,  {}},
});

// MstrID refers to YSLR_ZY, not to JYLR_ZY.
constinit const TQELTableLabelData lbl_JYLR03_SNZC =
    TableLabel("JYLR03_SNZC", "上年支出结余总数录入表", tbl_JYLR03_SNZC, tkBill);
// MstrID has the same ID, caption and flags as in the two other entry forms, so just its RefTable
// shows that the head is a different table. Code that joins details to heads has to read that
// field: a MstrID of 7 looked up in JYLR_ZY could find an unrelated row 7 and raise no error. The
// unit columns keep IDs 37 to 39 and group 2, and the unit nature keeps 80 to 82 and group 4, as
// in JYLR02_XMZC. The likeness ends there for some others: 62 is JZBNJY_JJY here but BNJY_JE
// there, and 93 is Remark here but IsZJXZName there.
constinit const ColumnList<14> cols_JYLR03_SNZC = Columns({
    // Name        Caption                          Default  Text4  RefTable        RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",       "行ID",                          "",      "",    0,              0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"JYYear",     "结余年度",                      "",      "",    0,              0,           0,    33, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"MstrID",     "表头ID",                        "",      "",    tbl_YSLR_ZY,    col_RwID,    0,    2,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"OrgID",      "单位ID",                        "",      "",    tbl_OrgUnit,    col_RwID,    0,    37, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"OrgCode",    "单位代码",                      "",      "",    tbl_OrgUnit,    col_StdCode, 0,    38, 60,  0,   2,   dtString,   0x30,  {}},
    {"OrgName",    "单位名称",                      "",      "",    tbl_OrgUnit,    col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"HJ",         "合计",                          "",      "",    0,              0,           0,    55, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JZBNJY_ZX",  "截止本年年底累计结余_专项结余", "",      "",    0,              0,           0,    56, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JZBNJY_JJY", "截止本年年底累计结余_净结余",   "",      "",    0,              0,           0,    62, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"DWXZID",     "单位性质ID",                    "0",     "",    tbl_UnitNature, col_RwID,    0,    80, 60,  0,   4,   dtInteger,  0x11,  {}},
    {"DWXZCode",   "单位性质代码",                  "",      "",    tbl_UnitNature, col_StdCode, 0,    81, 60,  0,   4,   dtString,   0x30,  {}},
    {"DWXZName",   "单位性质名称",                  "",      "",    tbl_UnitNature, col_StdName, 0,    82, 60,  0,   4,   dtString,   0x30,  {}},
    {"BJDWID",     "编辑单位ID",                    "0",     "",    0,              0,           0,    92, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"Remark",     "备注",                          "",      "",    0,              0,           0,    93, 200, 0,   0,   dtString,   0x10,  {}},
});

// Neither code-table nor bill columns.
constinit const TQELTableLabelData lbl_JY_HDQC =
    TableLabel("JY_HDQC", "预算结余核对初始表", tbl_JY_HDQC, tkBill);
// There is no MstrID, so a row hangs on no bill head and is placed by year, unit code and economic
// class code. The two references go to col_StdCode and have Grp 0, with no ID or name column
// beside them; a row therefore holds the code itself, and a code changed in the referenced table
// no longer matches the old rows. JZSNJY keeps four decimals while the entry forms keep two:
// 1234.5678 here against 1234.57 there differs by 0.0022, so an exact comparison of the two fails
// unless both are first rounded alike.
constinit const ColumnList<5> cols_JY_HDQC = Columns({
    // Name      Caption             Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RWID",     "行ID",             "",      "",    0,             0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"JYND",     "结余年度",         "",      "",    0,             0,           0,    33, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"ORGCode",  "组织机构编码",     "",      "",    tbl_OrgUnit,   col_StdCode, 0,    34, 60,  0,   0,   dtString,   0x13,  {}},
    {"JYFFCode", "支出经济分类编码", "",      "",    tbl_JC_ZCJJFL, col_StdCode, 0,    35, 60,  0,   0,   dtString,   0x13,  {}},
    {"JZSNJY",   "截止上年结余金额", "0.00",  "",    0,             0,           0,    36, 60,  4,   0,   dtCurrency, 0x13,  {}},
});

// No column with ID 1: the row ID RWID is column 33.
constinit const TQELTableLabelData lbl_JY_YSHDData =
    TableLabel("JY_YSHDData", "预算结余核对数据表", tbl_JY_YSHDData, tkBill);
// RWID also differs from other row IDs in its flags, 0x13 instead of 0x1b, and in its length of
// 60, so a search by those marks misses it. Row order is not ID order: DWXZID stands third with ID
// 44, and ZCJFCODE with 38 comes before ZCJJCoDE with 37. Those two names are easy to swap, but
// just the first refers to tbl_JC_ZCJJFL; keep their mixed case as written. By the captions the
// amounts form two pairs, FZXJY with SNZXJY and JJY with SNJJY. For 500.00 against 480.00 the row
// keeps both values and has no column for the difference of 20.00.
constinit const ColumnList<12> cols_JY_YSHDData = Columns({
    // Name      Caption             Default  Text4  RefTable       RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RWID",     "行ID",             "",      "",    0,             0,           0,    33, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"JYND",     "结余年度",         "",      "",    0,             0,           0,    34, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"DWXZID",   "单位性质ID",       "",      "",    0,             0,           0,    44, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"ORGCode",  "组织机构编码",     "",      "",    tbl_OrgUnit,   col_StdCode, 0,    35, 60,  0,   0,   dtString,   0x13,  {}},
    {"KMCode",   "科目编码",         "",      "",    tbl_JC_YSKM,   col_StdCode, 0,    36, 60,  0,   0,   dtString,   0x13,  {}},
    {"ZCJFCODE", "支出经济类型编码", "",      "",    tbl_JC_ZCJJFL, col_StdCode, 0,    38, 60,  0,   0,   dtString,   0x13,  {}},
    {"ZCJJCoDE", "支出结余类型编码", "",      "",    0,             0,           0,    37, 60,  0,   0,   dtString,   0x13,  {}},
    {"XMCODE",   "项目编码",         "",      "",    tbl_JC_JYXM,   col_StdCode, 0,    39, 60,  0,   0,   dtString,   0x13,  {}},
    {"FZXJY",    "03表专项结余",     "0.00",  "",    0,             0,           0,    40, 60,  4,   0,   dtCurrency, 0x13,  {}},
    {"SNZXJY",   "上年专项结余",     "0.00",  "",    0,             0,           0,    41, 60,  4,   0,   dtCurrency, 0x13,  {}},
    {"JJY",      "录入03表净结余",   "0.00",  "",    0,             0,           0,    42, 60,  4,   0,   dtCurrency, 0x13,  {}},
    {"SNJJY",    "上年批复的净结余", "0.00",  "",    0,             0,           0,    43, 60,  4,   0,   dtCurrency, 0x13,  {}},
});

// A code table with none of the code-table columns but the row ID.
constinit const TQELTableLabelData lbl_JC_HDXM =
    TableLabel("JC_HDXM", "项目核对表", tbl_JC_HDXM, tkCode);
// No column has a RefTable, so OrgCode, KMCode and XMCode are plain text here, though columns of
// these names refer to other tables elsewhere. XMName is likewise a value of its own, and a
// project renamed in tbl_JC_JYXM is not renamed here through any link in this list. XMBZ has the
// default "1", whereas the other identifying columns have an empty one and need a value from the
// writer. The nine columns from ND to XMName carry 0x13, but the three amounts carry 0x11, without
// the 0x02 bit that the amounts of JY_HDQC and JY_YSHDData have. ND comes second yet has the
// highest ID, 44.
constinit const ColumnList<13> cols_JC_HDXM = Columns({
    // Name      Caption                 Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "RwID",                 "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"ND",       "结余年度",             "",      "",    0,        0,      0,    44, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"XMBZ",     "项目标识",             "1",     "",    0,        0,      0,    33, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"DWXZID",   "单位性质ID",           "",      "",    0,        0,      0,    34, 60,  0,   0,   dtInteger,  0x13,  {}},
    {"OrgCode",  "单位编号",             "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString,   0x13,  {}},
    {"KMCode",   "科目代码",             "",      "",    0,        0,      0,    36, 60,  0,   0,   dtString,   0x13,  {}},
    {"ZZJJCode", "资金性质编号",         "",      "",    0,        0,      0,    37, 60,  0,   0,   dtString,   0x13,  {}},
    {"OldCode",  "旧科目代码",           "",      "",    0,        0,      0,    38, 60,  0,   0,   dtString,   0x13,  {}},
    {"XMCode",   "项目编码",             "",      "",    0,        0,      0,    39, 60,  0,   0,   dtString,   0x13,  {}},
    {"XMName",   "项目名称",             "",      "",    0,        0,      0,    40, 60,  0,   0,   dtString,   0x13,  {}},
    {"YSS",      "当年预算数",           "0.00",  "",    0,        0,      0,    41, 60,  4,   0,   dtCurrency, 0x11,  {}},
    {"BMYSS",    "部门上报预算数",       "0.00",  "",    0,        0,      0,    42, 60,  4,   0,   dtCurrency, 0x11,  {}},
    {"LJJY",     "截止去年年底累计结余", "0.00",  "",    0,        0,      0,    43, 60,  4,   0,   dtCurrency, 0x11,  {}},
});

}  // namespace treasury_jobs::tblb
