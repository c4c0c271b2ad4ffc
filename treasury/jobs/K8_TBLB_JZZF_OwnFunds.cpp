// Treasury tables: own funds, transferred funds and sector regulation funds
// (requests, allocations, balances, year-end closing).

#include "K8_TBLB_JZZF_Data.h"

namespace treasury_jobs::tblb {

// Head table of the funding request: each row of ZYZJ_BFMXB points at a row here through its
// MstrID. The kind is tkBill for the head and tkOther for the detail, so the two are told apart by
// their descriptors as well as by name.
constinit const TQELTableLabelData lbl_ZYZJ_ZJQKB =
    TableLabel("ZYZJ_ZJQKB", "资金请款表", tbl_ZYZJ_ZJQKB, tkBill);
// All eight columns use IDs below 33, so the head has no own columns; project, account and amounts
// are in the detail table. Column 4, the year, is named ZYYear here, while ZYZJ_ZJBKB names the
// same ID ZTYear, so a lookup by name must use this table's spelling. OrgID has no reference table
// and no code or name column next to it; the detail rows carry their own linked OrgID.
constinit const ColumnList<8> cols_ZYZJ_ZJQKB = Columns({
    // Name      Caption       Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",       "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",     "0",     "",    0,        0,      0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型",   "0",     "",    0,        0,      0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识",   "0",     "",    0,        0,      0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码",   "",      "",    0,        0,      0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期",   "0",     "",    0,        0,      0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZYYear",   "年度",       "0",     "",    0,        0,      0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"OrgID",    "组织机构ID", "0",     "",    0,        0,      0,    11, 0,   0,   0,   dtInteger,  0x11,  {}},
});

// The row ID is spelled Rwid.
constinit const TQELTableLabelData lbl_ZYZJ_BFMXB =
    TableLabel("ZYZJ_BFMXB", "自有资金拨付明细表", tbl_ZYZJ_BFMXB, tkOther);
// Three links are in play: group 1 for the project, group 2 for the bank account, group 3 for the
// unit. Membership follows the group number and not the position, since YHZHCode and YHZHName
// belong to group 2 although amounts and remark stand between them and YHZHID. RefCol 37, 33 and
// 34 are the payee, bank and account number columns of JC_ZYZJYHZH. MstrID refers to the request
// head but is in group 0, as it brings no further columns along. ID 37 is unused in this table.
constinit const ColumnList<18> cols_ZYZJ_BFMXB = Columns({
    // Name      Caption         Default  Text4  RefTable          RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"Rwid",     "行ID",         "",      "",    0,                0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MstrID",   "表头ID",       "",      "",    tbl_ZYZJ_ZJQKB,   col_RwID,    0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"XMID",     "项目ID",       "",      "",    tbl_ZYZJ_BFSJWHB, col_RwID,    0,    33, 60,  0,   1,   dtInteger,  0x11,  {}},
    {"XMCode",   "项目代码",     "",      "",    tbl_ZYZJ_BFSJWHB, col_StdCode, 0,    34, 60,  0,   1,   dtString,   0x30,  {}},
    {"XMName",   "项目名称",     "",      "",    tbl_ZYZJ_BFSJWHB, col_StdName, 0,    35, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHZHID",   "银行账户ID",   "",      "",    tbl_JC_ZYZJYHZH,  col_RwID,    0,    36, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"SKRQC",    "收款人全称",   "",      "",    tbl_JC_ZYZJYHZH,  37,          0,    38, 60,  0,   2,   dtString,   0x30,  {}},
    {"KHYH",     "开户银行",     "",      "",    tbl_JC_ZYZJYHZH,  33,          0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"KHZH",     "开户账号",     "",      "",    tbl_JC_ZYZJYHZH,  34,          0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"SQJE",     "申请金额",     "",      "",    0,                0,           0,    41, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BFJE",     "拨付金额",     "",      "",    0,                0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark",   "备注",         "",      "",    0,                0,           0,    18, 250, 0,   0,   dtString,   0x10,  {}},
    {"IsBF",     "是否拨付",     "0",     "",    0,                0,           0,    43, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"YHZHCode", "银行账户代码", "",      "",    tbl_JC_ZYZJYHZH,  col_StdCode, 0,    44, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHZHName", "银行账户名称", "",      "",    tbl_JC_ZYZJYHZH,  col_StdName, 0,    45, 60,  0,   2,   dtString,   0x30,  {}},
    {"OrgID",    "所属单位ID",   "",      "",    tbl_OrgUnit,      col_RwID,    0,    46, 60,  0,   3,   dtInteger,  0x11,  {}},
    {"OrgCode",  "所属单位代码", "",      "",    tbl_OrgUnit,      col_StdCode, 0,    47, 60,  0,   3,   dtString,   0x30,  {}},
    {"OrgName",  "所属单位名称", "",      "",    tbl_OrgUnit,      col_StdName, 0,    48, 60,  0,   3,   dtString,   0x30,  {}},
});

// JYJE is an integer with 2 decimals declared.
constinit const TQELTableLabelData lbl_ZYZJ_ZJBKB =
    TableLabel("ZYZJ_ZJBKB", "资金拨款表", tbl_ZYZJ_ZJBKB, tkBill);
// ID and RefCol are separate number ranges: KHYH has ID 37 here but reads column 33 of the account
// table, while SKRQC has ID 43 and reads column 37 there. Confusing the two would show the wrong
// account detail. Unlike the request, project and account are columns of this bill itself, so one
// row covers one project and one account. LJJE, BFJE and JYJE are separate columns with no formula
// in the descriptor, so whatever writes the row has to keep them consistent. ID 42 is unused.
constinit const ColumnList<19> cols_ZYZJ_ZJBKB = Columns({
    // Name      Caption         Default  Text4  RefTable          RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",         "",      "",    0,                0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",       "0",     "",    0,                0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型",     "0",     "",    0,                0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识",     "0",     "",    0,                0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码",     "",      "",    0,                0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期",     "0",     "",    0,                0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"XMID",     "项目ID",       "",      "",    tbl_ZYZJ_BFSJWHB, col_RwID,    0,    33, 60,  0,   1,   dtInteger,  0x11,  {}},
    {"XMCode",   "项目代码",     "",      "",    tbl_ZYZJ_BFSJWHB, col_StdCode, 0,    34, 60,  0,   1,   dtString,   0x30,  {}},
    {"XMName",   "项目名称",     "",      "",    tbl_ZYZJ_BFSJWHB, col_StdName, 0,    35, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHZHID",   "银行账户ID",   "",      "",    tbl_JC_ZYZJYHZH,  col_RwID,    0,    36, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"KHYH",     "开户银行",     "",      "",    tbl_JC_ZYZJYHZH,  33,          0,    37, 60,  0,   2,   dtString,   0x30,  {}},
    {"KHZH",     "开户账号",     "",      "",    tbl_JC_ZYZJYHZH,  34,          0,    38, 60,  0,   2,   dtString,   0x30,  {}},
    {"LJJE",     "累计金额",     "",      "",    0,                0,           0,    39, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BFJE",     "拨付金额",     "",      "",    0,                0,           0,    40, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"JYJE",     "结余金额",     "",      "",    0,                0,           0,    41, 60,  2,   0,   dtInteger,  0x10,  {}},
    {"ZTYear",   "年度",         "0",     "",    0,                0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"SKRQC",    "收款人全称",   "",      "",    tbl_JC_ZYZJYHZH,  37,          0,    43, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHZHCode", "银行账户代码", "",      "",    tbl_JC_ZYZJYHZH,  col_StdCode, 0,    44, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHZHName", "银行账户名称", "",      "",    tbl_JC_ZYZJYHZH,  col_StdName, 0,    45, 60,  0,   2,   dtString,   0x30,  {}},
});

// Head of the adjustment bill. It holds only the bill's identity; the project and the amounts
// before and after the change are in ZYZJ_BFSJTZB_I, one project per row.
constinit const TQELTableLabelData lbl_ZYZJ_BFSJTZB_H =
    TableLabel("ZYZJ_BFSJTZB_H", "拨付数据调整主表", tbl_ZYZJ_BFSJTZB_H, tkBill);
// These six columns recur with the same IDs, 1, 3, 14, 13, 6 and 15, at the start of the other
// bill heads in this file. Here they are the whole table. There is no year column with ID 4, so
// code that filters bills by year cannot treat this table like ZYZJ_ZJBKB. BillDate is the only
// date on the record.
constinit const ColumnList<6> cols_ZYZJ_BFSJTZB_H = Columns({
    // Name      Caption     Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",     "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",   "0",     "",    0,        0,      0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型", "0",     "",    0,        0,      0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识", "0",     "",    0,        0,      0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码", "",      "",    0,        0,      0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期", "0",     "",    0,        0,      0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
});

// Detail half of the adjustment bill, with kind tkOther like ZYZJ_BFMXB. The sub tables of the
// transferred and sector funds are tkBill instead, so the kind alone does not tell a detail table
// from a head.
constinit const TQELTableLabelData lbl_ZYZJ_BFSJTZB_I =
    TableLabel("ZYZJ_BFSJTZB_I", "拨款数据调整从表", tbl_ZYZJ_BFSJTZB_I, tkOther);
// MstrID takes the row ID of the head, and XMID starts the project link in group 1. The three
// amounts are listed in reading order, before, change and after, but their IDs are 37, 36 and 38;
// anything that sorts by ID would put the change first. The descriptor does not compute the
// result: with 100 before and a change of 20, the writer has to store 120 itself. Remark is own
// column 39 here, not column 18 as in ZYZJ_BFMXB.
constinit const ColumnList<9> cols_ZYZJ_BFSJTZB_I = Columns({
    // Name    Caption       Default  Text4  RefTable            RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",   "行ID",       "",      "",    0,                  0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MstrID", "表头ID",     "",      "",    tbl_ZYZJ_BFSJTZB_H, col_RwID,    0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"XMID",   "项目ID",     "",      "",    tbl_ZYZJ_BFSJWHB,   col_RwID,    0,    33, 60,  0,   1,   dtInteger,  0x11,  {}},
    {"XMCode", "项目代码",   "",      "",    tbl_ZYZJ_BFSJWHB,   col_StdCode, 0,    34, 60,  0,   1,   dtString,   0x30,  {}},
    {"XMName", "项目名称",   "",      "",    tbl_ZYZJ_BFSJWHB,   col_StdName, 0,    35, 60,  0,   1,   dtString,   0x30,  {}},
    {"TZQJE",  "调整前金额", "",      "",    0,                  0,           0,    37, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"TZJE",   "调整金额",   "",      "",    0,                  0,           0,    36, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"TZHJE",  "调整后金额", "",      "",    0,                  0,           0,    38, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark", "备注",       "",      "",    0,                  0,           0,    39, 250, 0,   0,   dtString,   0x10,  {}},
});

// Income side of the transferred funds; the matching payments are in ZYZJ_ZBZJBK_Main and its sub
// table. Both sides take their project from JC_ZYZJZJXM, so a project ID can be compared between
// them directly.
constinit const TQELTableLabelData lbl_ZYZJ_ZBZJSR =
    TableLabel("ZYZJ_ZBZJSR", "转拨资金收入表", tbl_ZYZJ_ZBZJSR, tkBill);
// Groups 1 and 2 are lookups, for the project and the type of funds. Group 3 contains two flag
// columns with no reference table, so a non-zero group number does not always mean a lookup; test
// RefTable before following it. The keys ZJXMID and ZJLXID carry flags 0x13, whereas the row ID
// links of ZYZJ_ZJBKB carry 0x11, so copying a row from there changes more than the names. XTSCBZ
// has ID 46 and stands before 42. The 7 common bill columns and 15 own ones make 22.
constinit const ColumnList<22> cols_ZYZJ_ZBZJSR = Columns({
    // Name       Caption               Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",      "行ID",               "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",    "行版本",             "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType",  "单据类型",           "0",     "",    0,               0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",   "单据标识",           "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",  "单据编码",           "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate",  "单据日期",           "0",     "",    0,               0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZTYear",    "年度",               "0",     "",    0,               0,           0,    4,  60,  0,   0,   dtInteger,  0x13,  {}},
    {"ZBZJSRNum", "转拨资金收入表编号", "",      "",    0,               0,           0,    33, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZJLY",      "资金来源",           "",      "",    0,               0,           0,    34, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZJXMID",    "项目ID",             "",      "",    tbl_JC_ZYZJZJXM, col_RwID,    0,    35, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"ZJXMCode",  "项目代码",           "",      "",    tbl_JC_ZYZJZJXM, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJXMMC",    "项目名称",           "",      "",    tbl_JC_ZYZJZJXM, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJLXID",    "资金类型ID",         "",      "",    tbl_JC_ZYZJZJLX, col_RwID,    0,    38, 10,  0,   2,   dtInteger,  0x13,  {}},
    {"ZJLXMC",    "资金类型名称",       "",      "",    tbl_JC_ZYZJZJLX, col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"ZJLXCode",  "资金类型代码",       "",      "",    tbl_JC_ZYZJZJLX, col_StdCode, 0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"QCBZ",      "期初标志",           "",      "",    0,               0,           0,    41, 60,  0,   3,   dtString,   0x10,  {}},
    {"XTSCBZ",    "系统生成标志",       "",      "",    0,               0,           0,    46, 60,  0,   3,   dtString,   0x10,  {}},
    {"TZQJE",     "调整前金额",         "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SRJE",      "金额",               "",      "",    0,               0,           0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"TZHJE",     "调整后金额",         "",      "",    0,               0,           0,    44, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark",    "备注",               "",      "",    0,               0,           0,    45, 100, 0,   0,   dtString,   0x10,  {}},
    {"Maker",     "制单人",             "",      "",    0,               0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
});

// Head of the transferred funds payment. It has an account link of its own in addition to the one
// on each row of the sub table, so an account read from the head is not necessarily that of a
// given sub row.
constinit const TQELTableLabelData lbl_ZYZJ_ZBZJBK_Main =
    TableLabel("ZYZJ_ZBZJBK_Main", "转拨资金拨款主表", tbl_ZYZJ_ZBZJBK_Main, tkBill);
// SKRQC and YHZH are bound to StdName and StdCode of the account table here, not to its columns 37
// and 34 as in ZYZJ_BFMXB. The same column name can therefore show a different field of the same
// account in the two tables. YHMC reads column 33 in both cases, though it is called KHYH there.
// The total, paid and payable amounts, IDs 42 to 44, are plain stored values. IDs 34 and 41 are
// unused, which gives 7 common and 13 own columns.
constinit const ColumnList<20> cols_ZYZJ_ZBZJBK_Main = Columns({
    // Name       Caption               Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",      "行ID",               "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",    "行版本",             "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType",  "单据类型",           "0",     "",    0,               0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",   "单据标识",           "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",  "单据编码",           "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate",  "单据日期",           "0",     "",    0,               0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZTYear",    "年度",               "0",     "",    0,               0,           0,    4,  60,  0,   0,   dtInteger,  0x13,  {}},
    {"ZBZJBKNum", "转拨资金拨款表编号", "",      "",    0,               0,           0,    33, 60,  0,   0,   dtString,   0x10,  {}},
    {"ZJXMID",    "项目ID",             "",      "",    tbl_JC_ZYZJZJXM, col_RwID,    0,    35, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"ZJXMCode",  "项目代码",           "",      "",    tbl_JC_ZYZJZJXM, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJXMMC",    "项目名称",           "",      "",    tbl_JC_ZYZJZJXM, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHID",      "银行ID",             "",      "",    tbl_JC_ZYZJYHZH, col_RwID,    0,    38, 10,  0,   2,   dtInteger,  0x13,  {}},
    {"SKRQC",     "收款人全称",         "",      "",    tbl_JC_ZYZJYHZH, col_StdName, 0,    46, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHZH",      "银行账号",           "",      "",    tbl_JC_ZYZJYHZH, col_StdCode, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHMC",      "开户银行",           "",      "",    tbl_JC_ZYZJYHZH, 33,          0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMZJE",     "项目总金额",         "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YBFJE",     "已拨付金额",         "",      "",    0,               0,           0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KBFJE",     "可拨付金额",         "",      "",    0,               0,           0,    44, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BKBZ",      "拨款标志",           "",      "",    0,               0,           0,    45, 60,  0,   0,   dtString,   0x10,  {}},
    {"Maker",     "制单人",             "",      "",    0,               0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
});

// MasterID refers to no table.
constinit const TQELTableLabelData lbl_ZYZJ_ZBZJBK_Sub =
    TableLabel("ZYZJ_ZBZJBK_Sub", "转拨资金拨款子表", tbl_ZYZJ_ZBZJBK_Sub, tkBill);
// The account columns keep the IDs they have in the main table, 38, 46, 39 and 40, but belong to
// group 1 here and group 2 there, because this table has no project link. Do not carry a group
// number from one half to the other. ID 42 is the amount of this payment, while in the main table
// it is the project total. The list has no row version and no bill columns, so a sub row is
// identified by RwID and MasterID alone.
constinit const ColumnList<9> cols_ZYZJ_ZBZJBK_Sub = Columns({
    // Name      Caption       Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",       "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MasterID", "主表ID",     "",      "",    0,               0,           0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "年度",       "0",     "",    0,               0,           0,    4,  60,  0,   0,   dtInteger,  0x13,  {}},
    {"YHID",     "银行ID",     "",      "",    tbl_JC_ZYZJYHZH, col_RwID,    0,    38, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"SKRQC",    "收款人全称", "",      "",    tbl_JC_ZYZJYHZH, col_StdName, 0,    46, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHZH",     "银行账号",   "",      "",    tbl_JC_ZYZJYHZH, col_StdCode, 0,    39, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHMC",     "开户银行",   "",      "",    tbl_JC_ZYZJYHZH, 33,          0,    40, 60,  0,   1,   dtString,   0x30,  {}},
    {"BKJE",     "拨款金额",   "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark",   "备注",       "",      "",    0,               0,           0,    45, 100, 0,   0,   dtString,   0x10,  {}},
});

// No text column.
constinit const TQELTableLabelData lbl_ZYZJ_ZBZJYE =
    TableLabel("ZYZJ_ZBZJYE", "转拨资金余额表", tbl_ZYZJ_ZBZJYE, tkOther);
// Balance per year and project. XMID is a bare integer without a reference, so the project's code
// and name have to be fetched separately. The year is own column 34 and there is no column 4. The
// IDs line up with ZYZJ_HYTKZJYE: 34, 36, 37, 41 and 43 mean the same in both tables. The gaps at
// 35, 40 and 42 are columns that only the other table has, and 44, the opening amount, exists only
// here.
constinit const ColumnList<7> cols_ZYZJ_ZBZJYE = Columns({
    // Name   Caption       Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",  "行ID",       "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"ND",    "年度",       "",      "",    0,        0,      0,    34, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"XMID",  "项目ID",     "",      "",    0,        0,      0,    36, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"XMZJE", "项目总金额", "",      "",    0,        0,      0,    37, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YBFJE", "已拨付金额", "",      "",    0,        0,      0,    41, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KBFJE", "可拨付金额", "",      "",    0,        0,      0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"QCJE",  "期初金额",   "",      "",    0,        0,      0,    44, 60,  2,   0,   dtCurrency, 0x10,  {}},
});

// Income side of the sector regulation funds. In contrast to ZYZJ_ZBZJSR it has no project link,
// only a name of its own, so income here cannot be matched to a project through the descriptor.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJSR =
    TableLabel("ZYZJ_HYTKZJSR", "行业调控资金收入表", tbl_ZYZJ_HYTKZJSR, tkBill);
// The only link is numbered group 2 and there is no group 1, so code walking the groups must not
// stop at the first missing number. IDs 42 to 45 have the same meaning as in ZYZJ_ZBZJSR, but
// others do not: the opening flag QCBZ is 47 here and 41 there, and Maker is 48 here and 47 there.
// Look up the ID in the list of the table at hand. IDs 33 to 37 and 41 are unused.
constinit const ColumnList<17> cols_ZYZJ_HYTKZJSR = Columns({
    // Name      Caption         Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",         "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",       "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型",     "0",     "",    0,               0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识",     "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码",     "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期",     "0",     "",    0,               0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZTYear",   "年度",         "0",     "",    0,               0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"MC",       "名称",         "",      "",    0,               0,           0,    46, 60,  0,   0,   dtString,   0x10,  {}},
    {"SRLXID",   "收入类型ID",   "",      "",    tbl_JC_ZYZJSRLX, col_RwID,    0,    38, 10,  0,   2,   dtInteger,  0x13,  {}},
    {"SRLXMC",   "收入类型名称", "",      "",    tbl_JC_ZYZJSRLX, col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"SRLXCode", "收入类型代码", "",      "",    tbl_JC_ZYZJSRLX, col_StdCode, 0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"QCBZ",     "期初标志",     "",      "",    0,               0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
    {"TZQJE",    "调整前金额",   "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SRJE",     "金额",         "",      "",    0,               0,           0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"TZHJE",    "调整后金额",   "",      "",    0,               0,           0,    44, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark",   "备注",         "",      "",    0,               0,           0,    45, 100, 0,   0,   dtString,   0x10,  {}},
    {"Maker",    "制单人",       "",      "",    0,               0,           0,    48, 60,  0,   0,   dtString,   0x10,  {}},
});

// Head of the indicator entry for sector regulation funds. It classifies the project total along
// several code tables, while the sub table splits an amount over units, one unit per row.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJZBLR_Main =
    TableLabel("ZYZJ_HYTKZJZBLR_Main", "行业调控资金指标录入主表", tbl_ZYZJ_HYTKZJZBLR_Main, tkBill);
// Five links, each a row ID with code and name: project, budget subject, own funds expenditure
// class, nature of funds and expenditure type. Group 2 reaches JC_YSKM by row ID, whereas JC_YSZB
// reaches it by subject number in column 33, so the two keys cannot be compared. The keys of
// groups 1 and 2 have flags 0x13 and length 10, those of groups 3 to 5 flags 0x11 and length 60.
// ID 45 is the confirmation flag QRBZ here, so Remark has 56 rather than the 45 it has in most
// bills of this file.
constinit const ColumnList<26> cols_ZYZJ_HYTKZJZBLR_Main = Columns({
    // Name        Caption                 Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",       "行ID",                 "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",     "行版本",               "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType",   "单据类型",             "0",     "",    0,               0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",    "单据标识",             "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",   "单据编码",             "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate",   "单据日期",             "0",     "",    0,               0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZTYear",     "年度",                 "0",     "",    0,               0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"ZJXMID",     "项目ID",               "",      "",    tbl_JC_ZYZJZJXM, col_RwID,    0,    35, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"ZJXMCode",   "项目代码",             "",      "",    tbl_JC_ZYZJZJXM, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJXMMC",     "项目名称",             "",      "",    tbl_JC_ZYZJZJXM, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJKMID",     "科目ID",               "",      "",    tbl_JC_YSKM,     col_RwID,    0,    38, 10,  0,   2,   dtInteger,  0x13,  {}},
    {"ZJKMCode",   "科目代码",             "",      "",    tbl_JC_YSKM,     col_StdCode, 0,    46, 60,  0,   2,   dtString,   0x30,  {}},
    {"ZJKMMC",     "科目名称",             "",      "",    tbl_JC_YSKM,     col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"ZJZCLBID",   "自有资金支出类别ID",   "",      "",    tbl_JC_ZYZJZCLX, col_RwID,    0,    47, 60,  0,   3,   dtInteger,  0x11,  {}},
    {"ZJZCLBCode", "自有资金支出类别代码", "",      "",    tbl_JC_ZYZJZCLX, col_StdCode, 0,    48, 60,  0,   3,   dtString,   0x30,  {}},
    {"ZJZCLBMC",   "自有资金支出类别名称", "",      "",    tbl_JC_ZYZJZCLX, col_StdName, 0,    49, 60,  0,   3,   dtString,   0x30,  {}},
    {"ZJXZID",     "资金性质ID",           "",      "",    tbl_JC_ZJXZ,     col_RwID,    0,    50, 60,  0,   4,   dtInteger,  0x11,  {}},
    {"ZJXZCode",   "资金性质代码",         "",      "",    tbl_JC_ZJXZ,     col_StdCode, 0,    51, 60,  0,   4,   dtString,   0x30,  {}},
    {"ZJXZMC",     "资金性质名称",         "",      "",    tbl_JC_ZJXZ,     col_StdName, 0,    52, 60,  0,   4,   dtString,   0x30,  {}},
    {"ZJZCLXID",   "支出类型ID",           "",      "",    tbl_JC_ZCLX,     col_RwID,    0,    53, 60,  0,   5,   dtInteger,  0x11,  {}},
    {"ZJZCLXCode", "支出类型代码",         "",      "",    tbl_JC_ZCLX,     col_StdCode, 0,    54, 60,  0,   5,   dtString,   0x30,  {}},
    {"ZJZCLXMC",   "支出类型名称",         "",      "",    tbl_JC_ZCLX,     col_StdName, 0,    55, 60,  0,   5,   dtString,   0x30,  {}},
    {"ZBZJE",      "项目总金额",           "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"QRBZ",       "确认标志",             "",      "",    0,               0,           0,    45, 60,  0,   0,   dtString,   0x10,  {}},
    {"Remark",     "备注",                 "",      "",    0,               0,           0,    56, 100, 0,   0,   dtString,   0x10,  {}},
    {"Maker",      "制单人",               "",      "",    0,               0,           0,    57, 60,  0,   0,   dtString,   0x10,  {}},
});

// MasterID refers to no table.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJZBLR_Sub =
    TableLabel("ZYZJ_HYTKZJZBLR_Sub", "行业调控资金指标录入子表", tbl_ZYZJ_HYTKZJZBLR_Sub, tkBill);
// IDs are local to a table: 38, 46 and 39 are the unit's ID, code and name here, but the budget
// subject's in the main table. ID 42 is the unit's share here and the project total there. Nothing
// in the descriptor makes the shares add up to that total: for a total of 100 split 60 and 40, the
// code that saves the bill has to check the sum.
constinit const ColumnList<7> cols_ZYZJ_HYTKZJZBLR_Sub = Columns({
    // Name      Caption     Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",     "",      "",    0,           0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MasterID", "主表ID",   "",      "",    0,           0,           0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "年度",     "0",     "",    0,           0,           0,    4,  60,  0,   0,   dtInteger,  0x13,  {}},
    {"OrgID",    "单位ID",   "",      "",    tbl_OrgUnit, col_RwID,    0,    38, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"OrgCode",  "单位代码", "",      "",    tbl_OrgUnit, col_StdCode, 0,    46, 60,  0,   1,   dtString,   0x30,  {}},
    {"OrgName",  "单位名称", "",      "",    tbl_OrgUnit, col_StdName, 0,    39, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZBJE",     "金额",     "",      "",    0,           0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
});

// KSQJE declares 18 decimals.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJSQ =
    TableLabel("ZYZJ_HYTKZJSQ", "行业调控资金申请表", tbl_ZYZJ_HYTKZJSQ, tkBill);
// Groups 1 to 3 link the project, the requesting unit and the account. The account key YHID
// carries flags 0x11, while the project and unit keys carry 0x13, so the three are not declared
// alike. OrgName comes before OrgCode and has the lower ID, 39 against 40, the reverse of the
// order in ZYZJ_BFMXB. BillState is an integer and ZTMC a text for the state, with no reference
// between them, so both must be written when the state changes. IDs 33, 34 and 41 are unused.
constinit const ColumnList<27> cols_ZYZJ_HYTKZJSQ = Columns({
    // Name       Caption       Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",      "行ID",       "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",    "行版本",     "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType",  "单据类型",   "0",     "",    0,               0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",   "单据标识",   "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",  "单据编码",   "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate",  "单据日期",   "0",     "",    0,               0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZTYear",    "年度",       "0",     "",    0,               0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"ZJXMID",    "项目ID",     "",      "",    tbl_JC_ZYZJZJXM, col_RwID,    0,    35, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"ZJXMCode",  "项目代码",   "",      "",    tbl_JC_ZYZJZJXM, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJXMMC",    "项目名称",   "",      "",    tbl_JC_ZYZJZJXM, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"OrgID",     "组织ID",     "",      "",    tbl_OrgUnit,     col_RwID,    0,    38, 10,  0,   2,   dtInteger,  0x13,  {}},
    {"OrgName",   "单位名称",   "",      "",    tbl_OrgUnit,     col_StdName, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"OrgCode",   "单位代码",   "",      "",    tbl_OrgUnit,     col_StdCode, 0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHID",      "银行ID",     "",      "",    tbl_JC_ZYZJYHZH, col_RwID,    0,    46, 60,  0,   3,   dtInteger,  0x11,  {}},
    {"YHZH",      "银行账号",   "",      "",    tbl_JC_ZYZJYHZH, col_StdCode, 0,    47, 60,  0,   3,   dtString,   0x30,  {}},
    {"YHMC",      "开户银行",   "",      "",    tbl_JC_ZYZJYHZH, 33,          0,    48, 60,  0,   3,   dtString,   0x30,  {}},
    {"SKRQC",     "收款人全称", "",      "",    tbl_JC_ZYZJYHZH, col_StdName, 0,    49, 60,  0,   3,   dtString,   0x30,  {}},
    {"XMZJE",     "项目总金额", "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YQKJE",     "已请款金额", "",      "",    0,               0,           0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YBFJE",     "总局已拨额", "",      "",    0,               0,           0,    44, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KSQJE",     "可申请金额", "",      "",    0,               0,           0,    50, 60,  18,  0,   dtCurrency, 0x10,  {}},
    {"SQJE",      "申请金额",   "",      "",    0,               0,           0,    51, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"QKBZ",      "请款标志",   "",      "",    0,               0,           0,    52, 60,  0,   0,   dtString,   0x10,  {}},
    {"BillState", "单据状态",   "",      "",    0,               0,           0,    53, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"ZTMC",      "状态名称",   "",      "",    0,               0,           0,    55, 60,  0,   0,   dtString,   0x10,  {}},
    {"Remark",    "备注",       "",      "",    0,               0,           0,    45, 100, 0,   0,   dtString,   0x10,  {}},
    {"Maker",     "制单人",     "",      "",    0,               0,           0,    54, 60,  0,   0,   dtString,   0x10,  {}},
});

// Head of the sector funds payment. The sub table repeats the account link and adds the unit, so
// the rows below one head can go to different units and accounts.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJBF_Main =
    TableLabel("ZYZJ_HYTKZJBF_Main", "行业调控资金拨款主表", tbl_ZYZJ_HYTKZJBF_Main, tkBill);
// Same shape as ZYZJ_ZBZJBK_Main without its number column 33, hence 19 columns and not 20. The
// IDs agree but some names do not: 43 and 44 are YBFZJE and KBFZJE here against YBFJE and KBFJE
// there, and the flag 45 is BFBZ against BKBZ. Code shared by both tables should address these
// columns by ID. As in that table, payee and account number are bound to StdName and StdCode of
// the account.
constinit const ColumnList<19> cols_ZYZJ_HYTKZJBF_Main = Columns({
    // Name      Caption         Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",         "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"RwVrsn",   "行版本",       "0",     "",    0,               0,           0,    3,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型",     "0",     "",    0,               0,           0,    14, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识",     "0",     "",    0,               0,           0,    13, 0,   0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码",     "",      "",    0,               0,           0,    6,  50,  0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期",     "0",     "",    0,               0,           0,    15, 0,   0,   0,   dtDateTime, 0x10,  {}},
    {"ZTYear",   "年度",         "0",     "",    0,               0,           0,    4,  0,   0,   0,   dtInteger,  0x13,  {}},
    {"ZJXMID",   "项目ID",       "",      "",    tbl_JC_ZYZJZJXM, col_RwID,    0,    35, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"ZJXMCode", "项目代码",     "",      "",    tbl_JC_ZYZJZJXM, col_StdCode, 0,    36, 60,  0,   1,   dtString,   0x30,  {}},
    {"ZJXMMC",   "项目名称",     "",      "",    tbl_JC_ZYZJZJXM, col_StdName, 0,    37, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHID",     "银行ID",       "",      "",    tbl_JC_ZYZJYHZH, col_RwID,    0,    38, 10,  0,   2,   dtInteger,  0x13,  {}},
    {"SKRQC",    "收款人全称",   "",      "",    tbl_JC_ZYZJYHZH, col_StdName, 0,    46, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHZH",     "银行账号",     "",      "",    tbl_JC_ZYZJYHZH, col_StdCode, 0,    39, 60,  0,   2,   dtString,   0x30,  {}},
    {"YHMC",     "开户银行",     "",      "",    tbl_JC_ZYZJYHZH, 33,          0,    40, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMZJE",    "项目总金额",   "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YBFZJE",   "已拨付总金额", "",      "",    0,               0,           0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KBFZJE",   "可拨付总金额", "",      "",    0,               0,           0,    44, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BFBZ",     "拨付标志",     "",      "",    0,               0,           0,    45, 60,  0,   0,   dtString,   0x10,  {}},
    {"Maker",    "制单人",       "",      "",    0,               0,           0,    47, 60,  0,   0,   dtString,   0x10,  {}},
});

// MasterID refers to no table.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJBF_Sub =
    TableLabel("ZYZJ_HYTKZJBF_Sub", "行业调控资金拨款子表", tbl_ZYZJ_HYTKZJBF_Sub, tkBill);
// SKRQC and YHZH read columns 37 and 34 of the account table here, while the main table binds the
// same names and the same IDs 46 and 39 to StdName and StdCode. For one account the two halves can
// therefore show different text. Group 2 adds the unit, in IDs 47 to 49. The amounts are listed as
// project, paid, payable, requested and now paid, with IDs 42, 53, 50, 51 and 52, so list order
// and ID order differ. ID 41 is unused.
constinit const ColumnList<16> cols_ZYZJ_HYTKZJBF_Sub = Columns({
    // Name      Caption       Default  Text4  RefTable         RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",       "",      "",    0,               0,           0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MasterID", "主表ID",     "",      "",    0,               0,           0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"ZTYear",   "年度",       "0",     "",    0,               0,           0,    4,  60,  0,   0,   dtInteger,  0x13,  {}},
    {"YHID",     "银行ID",     "",      "",    tbl_JC_ZYZJYHZH, col_RwID,    0,    38, 10,  0,   1,   dtInteger,  0x13,  {}},
    {"SKRQC",    "收款人全称", "",      "",    tbl_JC_ZYZJYHZH, 37,          0,    46, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHZH",     "银行账号",   "",      "",    tbl_JC_ZYZJYHZH, 34,          0,    39, 60,  0,   1,   dtString,   0x30,  {}},
    {"YHMC",     "开户银行",   "",      "",    tbl_JC_ZYZJYHZH, 33,          0,    40, 60,  0,   1,   dtString,   0x30,  {}},
    {"OrgID",    "组织ID",     "",      "",    tbl_OrgUnit,     col_RwID,    0,    47, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"OrgCode",  "单位代码",   "",      "",    tbl_OrgUnit,     col_StdCode, 0,    48, 60,  0,   2,   dtString,   0x30,  {}},
    {"OrgName",  "单位名称",   "",      "",    tbl_OrgUnit,     col_StdName, 0,    49, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMJE",     "项目金额",   "",      "",    0,               0,           0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YBFJE",    "已拨付金额", "",      "",    0,               0,           0,    53, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KBFJE",    "可拨付金额", "",      "",    0,               0,           0,    50, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"SQJE",     "申请金额",   "",      "",    0,               0,           0,    51, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"BFJE",     "付款金额",   "",      "",    0,               0,           0,    52, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"Remark",   "备注",       "",      "",    0,               0,           0,    45, 100, 0,   0,   dtString,   0x10,  {}},
});

// No text column.
constinit const TQELTableLabelData lbl_ZYZJ_HYTKZJYE =
    TableLabel("ZYZJ_HYTKZJYE", "行业调控资金余额表", tbl_ZYZJ_HYTKZJYE, tkOther);
// Balance per year, unit and project, one key column more than ZYZJ_ZBZJYE. All three are plain
// integers without references, so names must be looked up elsewhere. YQKWBFJE holds what has been
// requested but not yet paid, apart from YBFJE, the amount already paid; a payment thus concerns
// both columns. Nothing here declares the three keys unique together, and IDs 38 and 39 are
// unused.
constinit const ColumnList<9> cols_ZYZJ_HYTKZJYE = Columns({
    // Name      Caption             Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",             "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"ND",       "年度",             "",      "",    0,        0,      0,    34, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"OrgID",    "组织ID",           "",      "",    0,        0,      0,    35, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"XMID",     "项目ID",           "",      "",    0,        0,      0,    36, 60,  0,   0,   dtInteger,  0x10,  {}},
    {"XMZJE",    "项目总金额",       "",      "",    0,        0,      0,    37, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YQKWBFJE", "已请款未拨付金额", "",      "",    0,        0,      0,    40, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"YBFJE",    "已拨付金额",       "",      "",    0,        0,      0,    41, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KSQJE",    "可申请金额",       "",      "",    0,        0,      0,    42, 60,  2,   0,   dtCurrency, 0x10,  {}},
    {"KBFJE",    "可拨付金额",       "",      "",    0,        0,      0,    43, 60,  2,   0,   dtCurrency, 0x10,  {}},
});

// The year is an own column 34 ZtYear, not column 4.
constinit const TQELTableLabelData lbl_ZYZJ_NDJZ =
    TableLabel("ZYZJ_NDJZ", "自有资金年结表", tbl_ZYZJ_NDJZ, tkOther);
// One row records the closing state of a subsystem for a year: ZtYear and ZXT say which, NJZT and
// DQNDBZ hold the state. State and current-year flag are text columns of length 60, not booleans,
// so comparisons must use the exact stored string. No column has a default, so a new row needs its
// values set explicitly. The name ZtYear differs in case from the ZTYear of the bills, which
// matters to any case-sensitive lookup.
constinit const ColumnList<5> cols_ZYZJ_NDJZ = Columns({
    // Name    Caption         Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",   "行ID",         "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"ZtYear", "年度",         "",      "",    0,        0,      0,    34, 60,  0,   0,   dtInteger, 0x10,  {}},
    {"ZXT",    "子系统",       "",      "",    0,        0,      0,    35, 60,  0,   0,   dtString,  0x10,  {}},
    {"NJZT",   "年结状态",     "",      "",    0,        0,      0,    36, 60,  0,   0,   dtString,  0x10,  {}},
    {"DQNDBZ", "当前年度标志", "",      "",    0,        0,      0,    37, 60,  0,   0,   dtString,  0x10,  {}},
});

}  // namespace treasury_jobs::tblb
