// Treasury tables: the documents of a budget project (application, feasibility
// report, review report, expenditure details, attachments).

#include "K8_TBLB_JZZF_Data.h"

namespace treasury_jobs::tblb {

// KMName and KMCode are in link group 3 without a reference.
constinit const TQELTableLabelData lbl_BMYS_XMSBS_H =
    TableLabel("BMYS_XMSBS_H", "项目申报书主表", tbl_BMYS_XMSBS_H, tkBill);
// The 34 in the type is the row count and must change when a row is added or removed. ID is
// separate from position: RwVrsn comes after XMJXKPQK (ID 45) but carries ID 3. No ID occurs twice
// in the table, and 56 to 58 are free. Grp ties an id to its name and code: 1 for the project, 2
// for the unit, 3 for KMID. Four topics are present twice, as dtString with IDs 42 to 45 and as
// dtMemo with 60 to 63, so the memo twin is always ID + 18, for example XMZJSSTJ 44 and SSTJtext
// 62.
constinit const ColumnList<34> cols_BMYS_XMSBS_H = Columns({
    // Name              Caption                               Default  Text4  RefTable     RefCol       Dict  ID  Len   Dec  Grp  Type        Flags  Word9
    {"RwID",             "行ID",                               "",      "",    0,           0,           0,    1,  0,    0,   0,   dtInteger,  0x1b,  {}},
    {"XMID",             "项目ID",                             "0",     "",    tbl_JC_YSXM, col_RwID,    0,    33, 0,    0,   1,   dtInteger,  0x11,  {}},
    {"XMName",           "项目名称",                           "",      "",    tbl_JC_YSXM, col_StdName, 0,    34, 60,   0,   1,   dtString,   0x30,  {}},
    {"XMCode",           "项目代码",                           "",      "",    tbl_JC_YSXM, col_StdCode, 0,    35, 60,   0,   1,   dtString,   0x30,  {}},
    {"DWID",             "单位ID",                             "0",     "",    tbl_OrgUnit, col_RwID,    0,    36, 0,    0,   2,   dtInteger,  0x11,  {}},
    {"DWName",           "单位名称",                           "",      "",    tbl_OrgUnit, col_StdName, 0,    37, 60,   0,   2,   dtString,   0x30,  {}},
    {"DWCode",           "单位代码",                           "",      "",    tbl_OrgUnit, col_StdCode, 0,    38, 60,   0,   2,   dtString,   0x30,  {}},
    {"KMID",             "科目ID",                             "0",     "",    0,           0,           0,    39, 0,    0,   3,   dtInteger,  0x11,  {}},
    {"KMName",           "科目名称",                           "",      "",    0,           0,           0,    40, 60,   0,   3,   dtString,   0x30,  {}},
    {"KMCode",           "科目代码",                           "",      "",    0,           0,           0,    41, 60,   0,   3,   dtString,   0x30,  {}},
    {"XM_SQLY_XMZYNR",   "项目申请理由及项目主要内容",         "",      "",    0,           0,           0,    42, 1024, 0,   0,   dtString,   0x10,  {}},
    {"XM_ZTMB_FXJDSSJH", "项目总体目标及分析阶段实施计划",     "",      "",    0,           0,           0,    43, 1024, 0,   0,   dtString,   0x10,  {}},
    {"XMZJSSTJ",         "项目组织实施条件",                   "",      "",    0,           0,           0,    44, 1024, 0,   0,   dtString,   0x10,  {}},
    {"XMJXKPQK",         "项目绩效考评情况",                   "",      "",    0,           0,           0,    45, 1024, 0,   0,   dtString,   0x10,  {}},
    {"RwVrsn",           "行版本",                             "0",     "",    0,           0,           0,    3,  0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillType",         "单据类型",                           "0",     "",    0,           0,           0,    14, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",          "单据标志",                           "0",     "",    0,           0,           0,    13, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",         "单据编号",                           "",      "",    0,           0,           0,    6,  50,   0,   0,   dtString,   0x13,  {}},
    {"BillDate",         "单据日期",                           "0",     "",    0,           0,           0,    15, 0,    0,   0,   dtDateTime, 0x11,  {}},
    {"ZYBMMC",           "中央部门名称",                       "",      "",    0,           0,           0,    46, 60,   0,   0,   dtString,   0x10,  {}},
    {"XMFZR",            "项目负责人",                         "",      "",    0,           0,           0,    47, 60,   0,   0,   dtString,   0x10,  {}},
    {"LXDH",             "联系电话",                           "",      "",    0,           0,           0,    48, 60,   0,   0,   dtString,   0x10,  {}},
    {"DWDZ",             "单位地址",                           "",      "",    0,           0,           0,    49, 60,   0,   0,   dtString,   0x10,  {}},
    {"YZBM",             "邮政编码",                           "",      "",    0,           0,           0,    50, 60,   0,   0,   dtString,   0x10,  {}},
    {"XMLBMC",           "项目类别名称",                       "",      "",    0,           0,           0,    51, 60,   0,   0,   dtString,   0x10,  {}},
    {"XMSXMC",           "项目属性名称",                       "",      "",    0,           0,           0,    52, 60,   0,   0,   dtString,   0x10,  {}},
    {"YSKMLMC",          "预算科目（类）名称",                 "",      "",    0,           0,           0,    53, 60,   0,   0,   dtString,   0x10,  {}},
    {"YSKMKMC",          "预算科目（款）名称",                 "",      "",    0,           0,           0,    54, 60,   0,   0,   dtString,   0x10,  {}},
    {"SJDWName",         "上级单位名称",                       "",      "",    0,           0,           0,    55, 60,   0,   0,   dtString,   0x10,  {}},
    {"CGFSMC",           "采购方式名称",                       "",      "",    0,           0,           0,    59, 60,   0,   0,   dtString,   0x10,  {}},
    {"LYNRtext",         "项目申请理由及项目主要内容1",        "",      "",    0,           0,           0,    60, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"JHtext",           "项目总体目标及分析阶段实施计划内容", "",      "",    0,           0,           0,    61, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"SSTJtext",         "项目组织实施条件",                   "",      "",    0,           0,           0,    62, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"KPQKtext",         "项目绩效考评情况内容",               "",      "",    0,           0,           0,    63, 1024, 0,   0,   dtMemo,     0x10,  {}},
});

// Item lines of the project application. The kind is tkOther because the lines are no document of
// their own; the bill is the header table, which is tkBill. The review report and the expenditure
// details are split into header and lines in the same way. The suffix BMYS_XMSBS_I appears in the
// label, in the column list, in the tbl_ constant and in the string, so a rename has to touch all
// four.
constinit const TQELTableLabelData lbl_BMYS_XMSBS_I =
    TableLabel("BMYS_XMSBS_I", "项目申报书从表", tbl_BMYS_XMSBS_I, tkOther);
// MstrID holds the RwID of the application header, so a header with RwID 7 and three items has
// three rows here with MstrID 7. The lines have no project column: the way to the project is
// MstrID to the header and from there XMID. They also have no version or bill columns, which exist
// on the header alone. TheSL is dtInteger, so a quantity such as 2.5 cannot be kept, while TheJE
// has four decimal places. IDs 33 and 35 are not used in this table.
constinit const ColumnList<5> cols_BMYS_XMSBS_I = Columns({
    // Name    Caption     Default  Text4  RefTable          RefCol    Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",   "行ID",     "",      "",    0,                0,        0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MstrID", "表头ID",   "",      "",    tbl_BMYS_XMSBS_H, col_RwID, 0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"PMName", "品目名称", "",      "",    0,                0,        0,    34, 60,  0,   0,   dtString,   0x10,  {}},
    {"TheSL",  "数量",     "0",     "",    0,                0,        0,    36, 0,   0,   0,   dtInteger,  0x10,  {}},
    {"TheJE",  "金额",     "",      "",    0,                0,        0,    37, 38,  4,   0,   dtCurrency, 0x10,  {}},
});

// The feasibility report is a tkBill table without a line table: no MstrID in these definitions
// points to it. Its whole content therefore sits in one row, next to the link to the project.
constinit const TQELTableLabelData lbl_BMYS_XMKXXBG =
    TableLabel("BMYS_XMKXXBG", "项目可行性报告", tbl_BMYS_XMKXXBG, tkBill);
// The report text has two forms: ten dtString columns, Page1 to Page10, of length 1024 each, and
// the single dtMemo column BGtext. A page's ID is 35 plus its number, so Page1 is 36 and Page10 is
// 45. An eleventh page could not continue that series, because 46 is BGtext and 47 is attach. The
// attach column is dtBoolean, so it records a yes or no and not the attachment's content. BillCode
// and BillDate have other Flags here (0x12, 0x10) than in the application header (0x13, 0x11), so
// those rows are not interchangeable between the tables.
constinit const ColumnList<21> cols_BMYS_XMKXXBG = Columns({
    // Name      Caption     Default  Text4  RefTable     RefCol       Dict  ID  Len   Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",     "",      "",    0,           0,           0,    1,  0,    0,   0,   dtInteger,  0x1b,  {}},
    {"XMID",     "项目ID",   "0",     "",    tbl_JC_YSXM, col_RwID,    0,    33, 0,    0,   1,   dtInteger,  0x11,  {}},
    {"XMName",   "项目名称", "",      "",    tbl_JC_YSXM, col_StdName, 0,    34, 60,   0,   1,   dtString,   0x30,  {}},
    {"XMCode",   "项目代码", "",      "",    tbl_JC_YSXM, col_StdCode, 0,    35, 60,   0,   1,   dtString,   0x30,  {}},
    {"Page1",    "第一页",   "",      "",    0,           0,           0,    36, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page2",    "第二页",   "",      "",    0,           0,           0,    37, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page3",    "第三页",   "",      "",    0,           0,           0,    38, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page4",    "第四页",   "",      "",    0,           0,           0,    39, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page5",    "第五页",   "",      "",    0,           0,           0,    40, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page6",    "第六页",   "",      "",    0,           0,           0,    41, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page7",    "第七页",   "",      "",    0,           0,           0,    42, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page8",    "第八页",   "",      "",    0,           0,           0,    43, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page9",    "第九页",   "",      "",    0,           0,           0,    44, 1024, 0,   0,   dtString,   0x10,  {}},
    {"Page10",   "第十页",   "",      "",    0,           0,           0,    45, 1024, 0,   0,   dtString,   0x10,  {}},
    {"RwVrsn",   "行版本",   "0",     "",    0,           0,           0,    3,  0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型", "0",     "",    0,           0,           0,    14, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识", "0",     "",    0,           0,           0,    13, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码", "",      "",    0,           0,           0,    6,  50,   0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期", "0",     "",    0,           0,           0,    15, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"BGtext",   "报告内容", "",      "",    0,           0,           0,    46, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"attach",   "附件",     "",      "",    0,           0,           0,    47, 1024, 0,   0,   dtBoolean,  0x10,  {}},
});

// Header of the review report and the bill of the pair; the people listed on the report are rows
// of BMYS_XMPSBG_I that point back to it. The link runs from line to header only, so nothing in
// the header's own columns tells how many lines belong to it.
constinit const TQELTableLabelData lbl_BMYS_XMPSBG_H =
    TableLabel("BMYS_XMPSBG_H", "项目评审报告主表", tbl_BMYS_XMPSBG_H, tkBill);
// The project link starts at ID 34 here, while the other bill tables give XMID 33, so an ID taken
// from one table must not be used on another. Ten review topics are present twice: as dtString
// with IDs 39 to 48 and as dtMemo with 60 to 69, in the same order, so the memo twin is ID + 21.
// For example, PSYJ is 47 and PSYJtext is 68. The first string, XMCL_FDSXWBX, has length 60 where
// the other nine have 1024, so a text that fits the others may be too long for it. Of the two
// review times, PSSJ defaults to "0" and PSRQ has an empty default.
constinit const ColumnList<42> cols_BMYS_XMPSBG_H = Columns({
    // Name          Caption                           Default  Text4  RefTable     RefCol       Dict  ID  Len   Dec  Grp  Type        Flags  Word9
    {"RwID",         "行ID",                           "",      "",    0,           0,           0,    1,  0,    0,   0,   dtInteger,  0x1b,  {}},
    {"XMID",         "项目ID",                         "0",     "",    tbl_JC_YSXM, col_RwID,    0,    34, 0,    0,   1,   dtInteger,  0x11,  {}},
    {"XMName",       "项目名称",                       "",      "",    tbl_JC_YSXM, col_StdName, 0,    35, 60,   0,   1,   dtString,   0x30,  {}},
    {"XMCode",       "项目代码",                       "",      "",    tbl_JC_YSXM, col_StdCode, 0,    36, 60,   0,   1,   dtString,   0x30,  {}},
    {"KSSJ",         "项目开始时间",                   "0",     "",    0,           0,           0,    37, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"JSSJ",         "项目结束时间",                   "0",     "",    0,           0,           0,    38, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"XMCL_FDSXWBX", "项目材料及法定手续的完备性",     "",      "",    0,           0,           0,    39, 60,   0,   0,   dtString,   0x10,  {}},
    {"LXYJCFX",      "立项依据的充分性",               "",      "",    0,           0,           0,    40, 1024, 0,   0,   dtString,   0x10,  {}},
    {"MBSZHLX",      "目标设置的合理性",               "",      "",    0,           0,           0,    41, 1024, 0,   0,   dtString,   0x10,  {}},
    {"ZJSSNLYTJ",    "组织实施能力与条件",             "",      "",    0,           0,           0,    42, 1024, 0,   0,   dtString,   0x10,  {}},
    {"YQSHJJXY",     "预期社会经济效益",               "",      "",    0,           0,           0,    43, 1024, 0,   0,   dtString,   0x10,  {}},
    {"JJCCQK",       "奖金筹措情况",                   "",      "",    0,           0,           0,    44, 1024, 0,   0,   dtString,   0x10,  {}},
    {"YSZCHLX",      "预算支出的合理性",               "",      "",    0,           0,           0,    45, 1024, 0,   0,   dtString,   0x10,  {}},
    {"FX_BQDYS",     "风险与不确定因素",               "",      "",    0,           0,           0,    46, 1024, 0,   0,   dtString,   0x10,  {}},
    {"PSYJ",         "评审意见",                       "",      "",    0,           0,           0,    47, 1024, 0,   0,   dtString,   0x10,  {}},
    {"TheJY",        "建议",                           "",      "",    0,           0,           0,    48, 1024, 0,   0,   dtString,   0x10,  {}},
    {"PSJGMC",       "评审机构名称",                   "",      "",    0,           0,           0,    49, 1024, 0,   0,   dtString,   0x10,  {}},
    {"JGFZR",        "机构负责人",                     "",      "",    0,           0,           0,    50, 1024, 0,   0,   dtString,   0x10,  {}},
    {"PSZJZZZ",      "评审专家组组长",                 "",      "",    0,           0,           0,    51, 1024, 0,   0,   dtString,   0x10,  {}},
    {"PSSJ",         "评审时间",                       "0",     "",    0,           0,           0,    52, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"RwVrsn",       "行版本",                         "0",     "",    0,           0,           0,    3,  0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillType",     "单据类型",                       "0",     "",    0,           0,           0,    14, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",      "单据标识",                       "0",     "",    0,           0,           0,    13, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",     "单据编号",                       "",      "",    0,           0,           0,    6,  50,   0,   0,   dtString,   0x12,  {}},
    {"BillDate",     "单据日期",                       "0",     "",    0,           0,           0,    15, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"XMDWMC",       "项目单位名称",                   "",      "",    0,           0,           0,    53, 60,   0,   0,   dtString,   0x10,  {}},
    {"SJDWMC",       "上级单位名称",                   "",      "",    0,           0,           0,    54, 60,   0,   0,   dtString,   0x10,  {}},
    {"ZYBMMC",       "中央部门名称",                   "",      "",    0,           0,           0,    55, 60,   0,   0,   dtString,   0x10,  {}},
    {"PSFSMC",       "评审方式名称",                   "",      "",    0,           0,           0,    56, 60,   0,   0,   dtString,   0x10,  {}},
    {"PSRQ",         "评审日期",                       "",      "",    0,           0,           0,    57, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"XMLBMC",       "项目类别名称",                   "",      "",    0,           0,           0,    58, 60,   0,   0,   dtString,   0x10,  {}},
    {"XMSXMC",       "项目属性名称",                   "",      "",    0,           0,           0,    59, 60,   0,   0,   dtString,   0x10,  {}},
    {"WBXtext",      "项目材料及法定手续的完备性内容", "",      "",    0,           0,           0,    60, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"CFXtext",      "立项依据的充分性内容",           "",      "",    0,           0,           0,    61, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"HLXtext",      "目标设置的合理性内容",           "",      "",    0,           0,           0,    62, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"TJtext",       "组织实施能力与条件内容",         "",      "",    0,           0,           0,    63, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"YQXYtext",     "预期社会经济效益内容",           "",      "",    0,           0,           0,    64, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"CCQKtext",     "奖金筹措情况内容",               "",      "",    0,           0,           0,    65, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"YSZCtext",     "预算支出的合理性",               "",      "",    0,           0,           0,    66, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"FXtext",       "风险与不确定因素",               "",      "",    0,           0,           0,    67, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"PSYJtext",     "评审意见内容",                   "",      "",    0,           0,           0,    68, 1024, 0,   0,   dtMemo,     0x10,  {}},
    {"JYtext",       "建议",                           "",      "",    0,           0,           0,    69, 1024, 0,   0,   dtMemo,     0x10,  {}},
});

// Lines of the review report, one per person, of kind tkOther like the application's item lines. A
// row has meaning only together with its header, since neither the project nor the review date is
// repeated here.
constinit const TQELTableLabelData lbl_BMYS_XMPSBG_I =
    TableLabel("BMYS_XMPSBG_I", "项目评审报告从表", tbl_BMYS_XMPSBG_I, tkOther);
// MstrID refers to the RwID of BMYS_XMPSBG_H and not to the project, so two reports on one project
// keep separate lists of people. TheBH is an ordinary number with default "0"; the row's identity
// is RwID, and nothing in this list makes TheBH unique within a report. The person's name, unit,
// title and signature are free text of length 60 without a reference to another table, so they are
// not tied to any master record, and TheQM holds a signature as text, not as an image.
constinit const ColumnList<7> cols_BMYS_XMPSBG_I = Columns({
    // Name    Caption     Default  Text4  RefTable           RefCol    Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",   "行ID",     "",      "",    0,                 0,        0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"MstrID", "表头ID",   "",      "",    tbl_BMYS_XMPSBG_H, col_RwID, 0,    2,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"TheBH",  "编号",     "0",     "",    0,                 0,        0,    33, 0,   0,   0,   dtInteger, 0x10,  {}},
    {"TheXM",  "姓名",     "",      "",    0,                 0,        0,    34, 60,  0,   0,   dtString,  0x10,  {}},
    {"TheDW",  "单位",     "",      "",    0,                 0,        0,    35, 60,  0,   0,   dtString,  0x10,  {}},
    {"ZCZW",   "职称职务", "",      "",    0,                 0,        0,    36, 60,  0,   0,   dtString,  0x10,  {}},
    {"TheQM",  "签名",     "",      "",    0,                 0,        0,    37, 60,  0,   0,   dtString,  0x10,  {}},
});

// Header of the expenditure budget details. It carries the amounts by source of funds, while the
// single expenditure items are rows of BMYS_XMZCMX_I. Both levels hold money, so a change to the
// items may have to be reflected in the header as well.
constinit const TQELTableLabelData lbl_BMYS_XMZCMX_H =
    TableLabel("BMYS_XMZCMX_H", "项目支出预算明细表主表", tbl_BMYS_XMZCMX_H, tkBill);
// The ten source amounts, IDs 36 to 45, come in pairs: the even ID is the amount applied for and
// the next odd ID the amount approved, for example 40 YSW_ZJSQS and 41 YSW_ZJPFS. The overall
// figures HJSQS (47) and YSPFS (48) stand apart near the end but follow the same order. They are
// columns of their own, and nothing in their rows links them to the ten, so this definition does
// not keep a total in step with its parts. All twelve amounts have an empty default, not "0". The
// calculation basis exists as the string CSYJ_SM (46) and as the memo SMtext (49).
constinit const ColumnList<23> cols_BMYS_XMZCMX_H = Columns({
    // Name          Caption                   Default  Text4  RefTable     RefCol       Dict  ID  Len   Dec  Grp  Type        Flags  Word9
    {"RwID",         "行ID",                   "",      "",    0,           0,           0,    1,  0,    0,   0,   dtInteger,  0x1b,  {}},
    {"XMID",         "项目ID",                 "0",     "",    tbl_JC_YSXM, col_RwID,    0,    33, 0,    0,   1,   dtInteger,  0x11,  {}},
    {"XMName",       "项目名称",               "",      "",    tbl_JC_YSXM, col_StdName, 0,    34, 60,   0,   1,   dtString,   0x30,  {}},
    {"XMCode",       "项目代码",               "",      "",    tbl_JC_YSXM, col_StdCode, 0,    35, 60,   0,   1,   dtString,   0x30,  {}},
    {"CZBK_SQS",     "财政拨款申请数",         "",      "",    0,           0,           0,    36, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"CZBK_PFS",     "财政拨款批复数",         "",      "",    0,           0,           0,    37, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"CZBK_DNSQS",   "财政拨款当年申请数",     "",      "",    0,           0,           0,    38, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"CZBK_DNPFS",   "财政拨款当年批复数",     "",      "",    0,           0,           0,    39, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"YSW_ZJSQS",    "预算外资金申请数",       "",      "",    0,           0,           0,    40, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"YSW_ZJPFS",    "预算外资金批复数",       "",      "",    0,           0,           0,    41, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"QTZJ_SQS",     "其它资金申请数",         "",      "",    0,           0,           0,    42, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"QTZJ_PFS",     "其它资金批复数",         "",      "",    0,           0,           0,    43, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"QTZJ_CZJYSQS", "其它资金财政结余申请数", "",      "",    0,           0,           0,    44, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"QTZJ_CZJYPFS", "其它资金财政结余批复数", "",      "",    0,           0,           0,    45, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"CSYJ_SM",      "测算依据及说明",         "",      "",    0,           0,           0,    46, 1024, 0,   0,   dtString,   0x10,  {}},
    {"RwVrsn",       "行版本",                 "0",     "",    0,           0,           0,    3,  0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillType",     "单据类型",               "0",     "",    0,           0,           0,    14, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",      "单据标识",               "0",     "",    0,           0,           0,    13, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillCode",     "单据编号",               "",      "",    0,           0,           0,    6,  50,   0,   0,   dtString,   0x12,  {}},
    {"BillDate",     "单据日期",               "0",     "",    0,           0,           0,    15, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"HJSQS",        "合计申请数",             "",      "",    0,           0,           0,    47, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"YSPFS",        "预算批复数",             "",      "",    0,           0,           0,    48, 38,   4,   0,   dtCurrency, 0x10,  {}},
    {"SMtext",       "测算依据及说明内容",     "",      "",    0,           0,           0,    49, 1024, 0,   0,   dtMemo,     0x10,  {}},
});

// Expenditure items under the budget details header. As tkOther rows they have no bill code or
// date; both are found on the header that MstrID names.
constinit const TQELTableLabelData lbl_BMYS_XMZCMX_I =
    TableLabel("BMYS_XMZCMX_I", "项目支出预算明细表从表", tbl_BMYS_XMZCMX_I, tkOther);
// One item is a text and an amount. MXZCXM is free text of length 60 with no reference, so the
// same item can be spelled differently in two rows, and sums grouped by it would then split. TheJE
// has ID 34 here but 37 in the application's lines: the name is shared, the number is not, so a
// column has to be looked up within its own table. The ID 34 also belongs to XMName in the header
// of this very pair.
constinit const ColumnList<4> cols_BMYS_XMZCMX_I = Columns({
    // Name    Caption         Default  Text4  RefTable           RefCol    Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"RwID",   "行ID",         "",      "",    0,                 0,        0,    1,  0,   0,   0,   dtInteger,  0x1b,  {}},
    {"MstrID", "表头ID",       "",      "",    tbl_BMYS_XMZCMX_H, col_RwID, 0,    2,  0,   0,   0,   dtInteger,  0x11,  {}},
    {"MXZCXM", "明细支出项目", "",      "",    0,                 0,        0,    33, 60,  0,   0,   dtString,   0x10,  {}},
    {"TheJE",  "金额",         "",      "",    0,                 0,        0,    34, 38,  4,   0,   dtCurrency, 0x10,  {}},
});

// Attachment record of a project, a tkBill table of its own with no line table. It refers to the
// project directly through XMID and not to the application or the reports, so these columns do not
// show which of those documents an attachment belongs to.
constinit const TQELTableLabelData lbl_BMYS_XMWBFJ =
    TableLabel("BMYS_XMWBFJ", "项目文本附件", tbl_BMYS_XMWBFJ, tkBill);
// Apart from attach, the list is just the common frame of the bill tables: RwID 1, RwVrsn 3,
// BillCode 6, BillTag 13, BillType 14 and BillDate 15, plus the project link in Grp 1. These six
// numbers are the same in all five bill tables, and the columns particular to a table start at 33
// or above, so a new column should stay clear of the low range. The attach column has ID 47 as in
// the feasibility report, which leaves 36 to 46 unused here. It is dtBoolean, so the row says
// whether there is an attachment and has no column for a file name or content.
constinit const ColumnList<10> cols_BMYS_XMWBFJ = Columns({
    // Name      Caption     Default  Text4  RefTable     RefCol       Dict  ID  Len   Dec  Grp  Type        Flags  Word9
    {"RwID",     "行ID",     "",      "",    0,           0,           0,    1,  0,    0,   0,   dtInteger,  0x1b,  {}},
    {"XMID",     "项目ID",   "0",     "",    tbl_JC_YSXM, col_RwID,    0,    33, 0,    0,   1,   dtInteger,  0x11,  {}},
    {"XMName",   "项目名称", "",      "",    tbl_JC_YSXM, col_StdName, 0,    34, 60,   0,   1,   dtString,   0x30,  {}},
    {"XMCode",   "项目代码", "",      "",    tbl_JC_YSXM, col_StdCode, 0,    35, 60,   0,   1,   dtString,   0x30,  {}},
    {"RwVrsn",   "行版本",   "0",     "",    0,           0,           0,    3,  0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillType", "单据类型", "0",     "",    0,           0,           0,    14, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillTag",  "单据标识", "0",     "",    0,           0,           0,    13, 0,    0,   0,   dtInteger,  0x11,  {}},
    {"BillCode", "单据编码", "",      "",    0,           0,           0,    6,  50,   0,   0,   dtString,   0x12,  {}},
    {"BillDate", "单据日期", "0",     "",    0,           0,           0,    15, 0,    0,   0,   dtDateTime, 0x10,  {}},
    {"attach",   "附件",     "",      "",    0,           0,           0,    47, 1024, 0,   0,   dtBoolean,  0x10,  {}},
});

}  // namespace treasury_jobs::tblb
