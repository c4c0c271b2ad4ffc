// Treasury tables: the coded base data (code tables). Plain code tables share the
// standard column lists; the others list their own columns after the standard block.

#include "K8_TBLB_JZZF_Data.h"

namespace treasury_jobs::tblb {

// The standard columns with the year captioned "账套年度".
constexpr ColumnList<StdCodeColumnCount> StdCodeColumnsBookYear = WithCaption(StdCodeColumns, posZTYear, "账套年度");

// The standard columns with byte 2 of word 9 set on the code and the year.
constexpr ColumnList<StdCodeColumnCount> StdCodeColumnsWord9 =
    WithWord9Byte(WithWord9Byte(StdCodeColumns, posStdCode, 2, 1), posZTYear, 2, 1);

// Code tables with the standard columns only (StdCodeColumns).
constinit const TQELTableLabelData lbl_JC_ZCLX = TableLabel("JC_ZCLX", "支出类型", tbl_JC_ZCLX, tkCode);
// The header declares this label extern before it is defined here, which gives the const object
// external linkage. Without that earlier declaration a const at namespace scope would be private
// to this file, and code elsewhere that uses it would fail to link. constinit makes the build fail
// if TableLabel cannot be evaluated at compile time, so the label is complete before any dynamic
// initialisation runs. A new plain table needs its tbl_ ID, the extern line and a line of this
// form, with variable, name string and ID all agreeing.
constinit const TQELTableLabelData lbl_JC_JJFL = TableLabel("JC_JJFL", "经济分类", tbl_JC_JJFL, tkCode);
constinit const TQELTableLabelData lbl_JC_JHXZ = TableLabel("JC_JHXZ", "计划性质", tbl_JC_JHXZ, tkCode);
constinit const TQELTableLabelData lbl_JC_JHLX = TableLabel("JC_JHLX", "计划类型", tbl_JC_JHLX, tkCode);
constinit const TQELTableLabelData lbl_JC_SBLX = TableLabel("JC_SBLX", "上报类型", tbl_JC_SBLX, tkCode);
constinit const TQELTableLabelData lbl_JC_JHZT = TableLabel("JC_JHZT", "计划状态", tbl_JC_JHZT, tkCode);
constinit const TQELTableLabelData lbl_JC_JHWZ = TableLabel("JC_JHWZ", "计划位置", tbl_JC_JHWZ, tkCode);
constinit const TQELTableLabelData lbl_JC_LSBHZT = TableLabel("JC_LSBHZT", "临时驳回状态", tbl_JC_LSBHZT, tkCode);
constinit const TQELTableLabelData lbl_JC_SQFL = TableLabel("JC_SQFL", "时期分类", tbl_JC_SQFL, tkCode);
// ZYZJ_HYTKZJZBLR_Main links to this table in its group 4: ZJXZID points at RwID, ZJXZCode at
// StdCode and ZJXZMC at StdName. Those three standard columns therefore have to stay in whatever
// column list this table is given.
constinit const TQELTableLabelData lbl_JC_ZJXZ = TableLabel("JC_ZJXZ", "资金性质", tbl_JC_ZJXZ, tkCode);
constinit const TQELTableLabelData lbl_JC_YSLX = TableLabel("JC_YSLX", "预算类型", tbl_JC_YSLX, tkCode);
constinit const TQELTableLabelData lbl_JC_ZFFS = TableLabel("JC_ZFFS", "支付方式", tbl_JC_ZFFS, tkCode);
constinit const TQELTableLabelData lbl_JC_SJZT = TableLabel("JC_SJZT", "数据状态", tbl_JC_SJZT, tkCode);
// This is a separate table from JC_ZCLX, with its own ID. The expenditure type columns of JC_YSZB
// and ZYZJ_HYTKZJZBLR_Main refer to tbl_JC_ZCLX, so a code added here does not become a valid type
// there.
constinit const TQELTableLabelData lbl_JC_JZZFZCLX = TableLabel("JC_JZZFZCLX", "集中支付支出类型", tbl_JC_JZZFZCLX, tkCode);
constinit const TQELTableLabelData lbl_JC_ZZZT = TableLabel("JC_ZZZT", "纸质状态", tbl_JC_ZZZT, tkCode);
constinit const TQELTableLabelData lbl_JC_DZZT = TableLabel("JC_DZZT", "电子状态", tbl_JC_DZZT, tkCode);
constinit const TQELTableLabelData lbl_JC_HDQRZT = TableLabel("JC_HDQRZT", "回单确认状态", tbl_JC_HDQRZT, tkCode);
constinit const TQELTableLabelData lbl_JC_SPZT = TableLabel("JC_SPZT", "审批状态", tbl_JC_SPZT, tkCode);
constinit const TQELTableLabelData lbl_JC_ZGDWYJ = TableLabel("JC_ZGDWYJ", "主管单位意见代码", tbl_JC_ZGDWYJ, tkCode);
constinit const TQELTableLabelData lbl_JC_DZSBZT = TableLabel("JC_DZSBZT", "对账上报状态", tbl_JC_DZSBZT, tkCode);
constinit const TQELTableLabelData lbl_JC_DZHZZT = TableLabel("JC_DZHZZT", "对账汇总状态", tbl_JC_DZHZZT, tkCode);
constinit const TQELTableLabelData lbl_JC_DZHDZT = TableLabel("JC_DZHDZT", "对账核对状态", tbl_JC_DZHDZT, tkCode);
constinit const TQELTableLabelData lbl_JC_FWHFSBZT = TableLabel("JC_FWHFSBZT", "范围划分上报状态", tbl_JC_FWHFSBZT, tkCode);
// Distinct from JC_JJFL above despite the similar caption: the two have different table IDs, so
// their row IDs must not be mixed.
constinit const TQELTableLabelData lbl_JC_ZCJJFL = TableLabel("JC_ZCJJFL", "支出经济分类", tbl_JC_ZCJJFL, tkCode);
constinit const TQELTableLabelData lbl_JC_ZCJYLX = TableLabel("JC_ZCJYLX", "支出结余类型", tbl_JC_ZCJYLX, tkCode);
// Code tables with the standard columns and a code that must not repeat
// (StdCodeColumnsUniqueCode).
constinit const TQELTableLabelData lbl_JC_ZCFL = TableLabel("JC_ZCFL", "支出分类", tbl_JC_ZCFL, tkCode);
// A label holds no reference to a column list, so placing a line in this block does not by itself
// make the code unique; the table must also be given StdCodeColumnsUniqueCode where labels and
// lists are paired. JC_DQYSPC points at this table from three of its columns, YSPCID, SBPCID and
// FWHFPCID, each holding a row ID.
constinit const TQELTableLabelData lbl_JC_YSPC = TableLabel("JC_YSPC", "预算批次", tbl_JC_YSPC, tkCode);
constinit const TQELTableLabelData lbl_JC_YSZT = TableLabel("JC_YSZT", "预算状态", tbl_JC_YSZT, tkCode);
constinit const TQELTableLabelData lbl_JC_WBLB = TableLabel("JC_WBLB", "文本类别", tbl_JC_WBLB, tkCode);
constinit const TQELTableLabelData lbl_JC_CGFS = TableLabel("JC_CGFS", "采购方式", tbl_JC_CGFS, tkCode);
constinit const TQELTableLabelData lbl_JC_KPJY = TableLabel("JC_KPJY", "考评建议", tbl_JC_KPJY, tkCode);
constinit const TQELTableLabelData lbl_JC_PSFS = TableLabel("JC_PSFS", "评审方式", tbl_JC_PSFS, tkCode);
constinit const TQELTableLabelData lbl_JC_SBZT = TableLabel("JC_SBZT", "上报状态", tbl_JC_SBZT, tkCode);
constinit const TQELTableLabelData lbl_JC_XMSX = TableLabel("JC_XMSX", "项目属性", tbl_JC_XMSX, tkCode);
constinit const TQELTableLabelData lbl_JC_XMZT = TableLabel("JC_XMZT", "项目状态", tbl_JC_XMZT, tkCode);
constinit const TQELTableLabelData lbl_JC_XMK = TableLabel("JC_XMK", "项目库", tbl_JC_XMK, tkCode);
constinit const TQELTableLabelData lbl_JC_ZDYSZ = TableLabel("JC_ZDYSZ", "自定义设置", tbl_JC_ZDYSZ, tkCode);
constinit const TQELTableLabelData lbl_JC_BXLX = TableLabel("JC_BXLX", "保险类型", tbl_JC_BXLX, tkCode);
// Target of the income type link in ZYZJ_HYTKZJSR, which takes the row ID, code and name from
// here.
constinit const TQELTableLabelData lbl_JC_ZYZJSRLX = TableLabel("JC_ZYZJSRLX", "自有资金收入类型", tbl_JC_ZYZJSRLX, tkCode);
// Target of link group 3 in ZYZJ_HYTKZJZBLR_Main, whose key ZJZCLBID holds a row ID of this table
// and not its code.
constinit const TQELTableLabelData lbl_JC_ZYZJZCLX = TableLabel("JC_ZYZJZCLX", "自有资金支出类型", tbl_JC_ZYZJZCLX, tkCode);
constinit const TQELTableLabelData lbl_JC_ZYZJZJLY = TableLabel("JC_ZYZJZJLY", "自有资金资金来源", tbl_JC_ZYZJZJLY, tkCode);
// Target of link group 2 in ZYZJ_ZBZJSR. The name differs from JC_ZYZJZJLY by its last letter
// only, and that table is the source of funds, not their type, so check the ID when adding a
// reference.
constinit const TQELTableLabelData lbl_JC_ZYZJZJLX = TableLabel("JC_ZYZJZJLX", "自有资金资金类型", tbl_JC_ZYZJZJLX, tkCode);

// The name, not the code, must not repeat.
constinit const TQELTableLabelData lbl_JC_XMLB =
    TableLabel("JC_XMLB", "项目类别", tbl_JC_XMLB, tkCode);
// Only the entry at posStdName gets flags 0x16; StdCode keeps the flags it has in StdCodeColumns.
// The column count stays 13 because a flag change adds no row. posStdName is a position in the
// standard list and not a column ID, so it must not be replaced by col_StdName.
constinit const ColumnList<13> cols_JC_XMLB = WithFlags(StdCodeColumns, posStdName, 0x16);

// Other tables link here in two ways: JC_YSZB through column 33, the subject number, while JC_HZBS
// and ZYZJ_HYTKZJZBLR_Main go through the row ID. Both identifiers must stay stable for existing
// rows.
constinit const TQELTableLabelData lbl_JC_YSKM =
    TableLabel("JC_YSKM", "预算科目", tbl_JC_YSKM, tkCode);
// The 13 standard columns plus the 8 rows below give 21, which must match the extern declaration.
// The base list captions ZTYear as 账套年度, which keeps it apart from the own column ND, captioned
// 年度. YSKMBH stands last but has ID 33, and JC_YSZB refers to it by that bare number, so
// renumbering it would silently redirect that link. A text default carries its own quotes inside
// the string, as in 'N'.
constinit const ColumnList<21> cols_JC_YSKM = Append(StdCodeColumnsBookYear, {
    // Name     Caption         Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type      Flags  Word9
    {"ND",      "年度",         "",      "",    0,        0,      0,    34, 4,   0,   0,   dtString, 0x10,  {}},
    {"JJKM_BZ", "是否基建科目", "'N'",   "",    0,        0,      0,    35, 1,   0,   0,   dtString, 0x10,  {}},
    {"SJKMBM",  "上级科目编码", "",      "",    0,        0,      0,    36, 32,  0,   0,   dtString, 0x10,  {}},
    {"YZJD_BZ", "是否叶子节点", "",      "",    0,        0,      0,    37, 1,   0,   0,   dtString, 0x10,  {}},
    {"KMZT_BZ", "科目状态",     "",      "",    0,        0,      0,    38, 1,   0,   0,   dtString, 0x10,  {}},
    {"ZT1",     "状态1",        "",      "",    0,        0,      0,    39, 50,  0,   0,   dtString, 0x10,  {}},
    {"ZT2",     "状态2",        "",      "",    0,        0,      0,    40, 50,  0,   0,   dtString, 0x10,  {}},
    {"YSKMBH",  "预算科目编号", "",      "",    0,        0,      0,    33, 32,  0,   0,   dtString, 0x17,  {}},
});

// The row for the budget indicator itself is identified by YSZBBH, column 33, and SJWYBH holds the
// number of the parent indicator. SJWYBH names no reference table, so nothing in the descriptor
// ties a child to its parent.
constinit const TQELTableLabelData lbl_JC_YSZB =
    TableLabel("JC_YSZB", "预算指标", tbl_JC_YSZB, tkCode);
// 13 standard columns and 15 own ones make 28. Columns with the same link group belong to one
// looked-up row: in group 1, YSKMBH matches column 33 of JC_YSKM, and YSKMCode and YSKMMC take the
// code and name of that row. Group 2 does the same with JC_YSXM. Group 3 differs, since its key
// ZCLX_DM matches the StdCode of JC_ZCLX and not a number or row ID. ID 41 is unused, so the IDs
// run 33 to 40 and 42 to 48.
constinit const ColumnList<28> cols_JC_YSZB = Append(StdCodeColumnsBookYear, {
    // Name      Caption                 Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type      Flags  Word9
    {"SJWYBH",   "上级预算指标唯一编号", "",      "",    0,           0,           0,    34, 32,  0,   0,   dtString, 0x10,  {}},
    {"YSKMBH",   "预算科目唯一编号",     "",      "",    tbl_JC_YSKM, 33,          0,    35, 32,  0,   1,   dtString, 0x11,  {}},
    {"YSKMCode", "预算科目编码",         "",      "",    tbl_JC_YSKM, col_StdCode, 0,    36, 60,  0,   1,   dtString, 0x30,  {}},
    {"YSKMMC",   "预算科目名称",         "",      "",    tbl_JC_YSKM, col_StdName, 0,    37, 60,  0,   1,   dtString, 0x30,  {}},
    {"YSXMBH",   "预算项目唯一编号",     "",      "",    tbl_JC_YSXM, 33,          0,    38, 32,  0,   2,   dtString, 0x11,  {}},
    {"YSXMCode", "预算项目编码",         "",      "",    tbl_JC_YSXM, col_StdCode, 0,    39, 60,  0,   2,   dtString, 0x30,  {}},
    {"YSXMMC",   "预算项目名称",         "",      "",    tbl_JC_YSXM, col_StdName, 0,    40, 60,  0,   2,   dtString, 0x30,  {}},
    {"ZCLX_DM",  "支出类型编码",         "",      "",    tbl_JC_ZCLX, col_StdCode, 0,    42, 60,  0,   3,   dtString, 0x10,  {}},
    {"ZCLXName", "支出类型名称",         "",      "",    tbl_JC_ZCLX, col_StdName, 0,    43, 60,  0,   3,   dtString, 0x30,  {}},
    {"ND",       "年度",                 "",      "",    0,           0,           0,    44, 4,   0,   0,   dtString, 0x10,  {}},
    {"ZBZT_BZ",  "预算指标状态",         "",      "",    0,           0,           0,    45, 1,   0,   0,   dtString, 0x10,  {}},
    {"YZJD_BZ",  "是否叶子节点",         "",      "",    0,           0,           0,    46, 1,   0,   0,   dtString, 0x10,  {}},
    {"ZT1",      "状态1",                "",      "",    0,           0,           0,    47, 50,  0,   0,   dtString, 0x10,  {}},
    {"ZT2",      "状态2",                "",      "",    0,           0,           0,    48, 50,  0,   0,   dtString, 0x10,  {}},
    {"YSZBBH",   "预算指标编号",         "",      "",    0,           0,           0,    33, 32,  0,   0,   dtString, 0x15,  {}},
});

constinit const TQELTableLabelData lbl_JC_PM =
    TableLabel("JC_PM", "品目", tbl_JC_PM, tkCode);
// The base list already has the code marked as not repeating, so only the unit of measure is
// added: 13 + 1 = 14 columns. Own columns start at ID 33 here as in the neighbouring tables.
constinit const ColumnList<14> cols_JC_PM = Append(StdCodeColumnsUniqueCode, {
    // Name  Caption     Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type      Flags  Word9
    {"JLDW", "计量单位", "",      "",    0,        0,      0,    33, 60,  0,   0,   dtString, 0x10,  {}},
});

// Word 9 byte 2 is set on StdCode and ZTYear.
constinit const TQELTableLabelData lbl_JC_HZBS =
    TableLabel("JC_HZBS", "汇总标识", tbl_JC_HZBS, tkCode);
// Two links use row IDs: KMID with KMCode and KMName for a row of JC_YSKM, and XMLBID with its
// code and name for a row of JC_XMLB. The 8 own columns take IDs 33 to 40 and bring the total to
// 21. JYS declares 4 decimals, while the amounts in JC_HZBS's sibling lists of own funds mostly
// declare 2, so do not assume a common scale.
constinit const ColumnList<21> cols_JC_HZBS = Append(StdCodeColumnsWord9, {
    // Name      Caption         Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type        Flags  Word9
    {"KMID",     "科目ID",       "",      "",    tbl_JC_YSKM, col_RwID,    0,    33, 60,  0,   1,   dtInteger,  0x11,  {}},
    {"KMCode",   "科目代码",     "",      "",    tbl_JC_YSKM, col_StdCode, 0,    34, 60,  0,   1,   dtString,   0x30,  {}},
    {"KMName",   "科目名称",     "",      "",    tbl_JC_YSKM, col_StdName, 0,    35, 60,  0,   1,   dtString,   0x30,  {}},
    {"XMLBID",   "项目类别ID",   "",      "",    tbl_JC_XMLB, col_RwID,    0,    36, 60,  0,   2,   dtInteger,  0x11,  {}},
    {"XMLBCode", "项目类别代码", "",      "",    tbl_JC_XMLB, col_StdCode, 0,    37, 60,  0,   2,   dtString,   0x30,  {}},
    {"XMLBName", "项目类别名称", "",      "",    tbl_JC_XMLB, col_StdName, 0,    38, 60,  0,   2,   dtString,   0x30,  {}},
    {"JYS",      "建议数",       "",      "",    0,           0,           0,    39, 60,  4,   0,   dtCurrency, 0x10,  {}},
    {"IsImport", "是否导入",     "0",     "",    0,           0,           0,    40, 60,  0,   0,   dtInteger,  0x10,  {}},
});

// Code and name, but none of the tree columns.
constinit const TQELTableLabelData lbl_JC_DQYSPC =
    TableLabel("JC_DQYSPC", "当前预算批次表", tbl_JC_DQYSPC, tkCode);
// The list is written out in full because Append would bring in all the standard columns. The pos
// constants describe places in the standard list and do not apply here: StdCode is the second
// entry and YSND the fourth. Entries are not in ID order, PCQR having ID 44 between 36 and 37.
// Groups 1 and 4 both look into JC_YSPC, and the separate group numbers keep the two batches
// apart. SBPCID also refers to JC_YSPC but is in group 0, with no code or name column beside it.
constinit const ColumnList<19> cols_JC_DQYSPC = Columns({
    // Name         Caption             Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",        "行ID",             "",      "",    0,           0,           0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"StdCode",     "代码",             "",      "",    0,           0,           0,    6,  50,  0,   0,   dtString,  0x12,  {}},
    {"StdName",     "名称",             "",      "",    0,           0,           0,    8,  60,  0,   0,   dtString,  0x12,  {}},
    {"YSND",        "预算年度",         "",      "",    0,           0,           0,    33, 0,   0,   0,   dtInteger, 0x12,  {}},
    {"YSPCID",      "预算批次ID",       "",      "",    tbl_JC_YSPC, col_RwID,    0,    34, 60,  0,   1,   dtInteger, 0x13,  {}},
    {"YSPCName",    "预算批次名称",     "",      "",    tbl_JC_YSPC, col_StdName, 0,    35, 60,  0,   1,   dtString,  0x30,  {}},
    {"YSPCCode",    "预算批次代码",     "",      "",    tbl_JC_YSPC, col_StdCode, 0,    36, 60,  0,   1,   dtString,  0x30,  {}},
    {"PCQR",        "批次确认",         "",      "",    0,           0,           0,    44, 60,  0,   0,   dtBoolean, 0x11,  {}},
    {"SBPCID",      "上报批次ID",       "",      "",    tbl_JC_YSPC, col_RwID,    0,    37, 60,  0,   0,   dtInteger, 0x10,  {}},
    {"OldSBPCID",   "前次上报批次ID",   "",      "",    0,           0,           0,    38, 60,  0,   0,   dtInteger, 0x10,  {}},
    {"ZJND",        "资金年度",         "",      "",    0,           0,           0,    45, 60,  0,   0,   dtInteger, 0x12,  {}},
    {"TZCount",     "调整次数",         "0",     "",    0,           0,           0,    39, 60,  0,   0,   dtInteger, 0x12,  {}},
    {"TZQR",        "调整确认",         "",      "",    0,           0,           0,    46, 60,  0,   0,   dtBoolean, 0x10,  {}},
    {"FWHFPCID",    "范围划分批次ID",   "",      "",    tbl_JC_YSPC, col_RwID,    0,    40, 60,  0,   4,   dtInteger, 0x11,  {}},
    {"FWHFPCName",  "范围划分批次名称", "",      "",    tbl_JC_YSPC, col_StdName, 0,    41, 60,  0,   4,   dtString,  0x30,  {}},
    {"FWHFPCCode",  "范围划分批次代码", "",      "",    tbl_JC_YSPC, col_StdCode, 0,    42, 60,  0,   4,   dtString,  0x30,  {}},
    {"FWHFTZCount", "范围划分调整次数", "",      "",    0,           0,           0,    43, 60,  0,   0,   dtString,  0x10,  {}},
    {"JYND",        "结余年度",         "",      "",    0,           0,           0,    47, 0,   0,   0,   dtInteger, 0x10,  {}},
    {"JYQR",        "结余确认",         "",      "",    0,           0,           0,    48, 60,  0,   0,   dtBoolean, 0x11,  {}},
});

// Word 9 byte 2 is set on StdCode and ZTYear.
constinit const TQELTableLabelData lbl_JC_HZMC =
    TableLabel("JC_HZMC", "汇总名称", tbl_JC_HZMC, tkCode);
// The three own columns form one link: HZBSID holds the row ID of a JC_HZBS row, and the other two
// show its code and name. With the 13 standard columns that makes 16.
constinit const ColumnList<16> cols_JC_HZMC = Append(StdCodeColumnsWord9, {
    // Name      Caption         Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"HZBSID",   "汇总标识ID",   "",      "",    tbl_JC_HZBS, col_RwID,    0,    33, 60,  0,   1,   dtInteger, 0x11,  {}},
    {"HZBSCode", "汇总标识代码", "",      "",    tbl_JC_HZBS, col_StdCode, 0,    34, 60,  0,   1,   dtString,  0x30,  {}},
    {"HZBSName", "汇总标识名称", "",      "",    tbl_JC_HZBS, col_StdName, 0,    35, 60,  0,   1,   dtString,  0x30,  {}},
});

// OrgID joins OrgCode and OrgName in reference group 1, behind the own columns.
constinit const TQELTableLabelData lbl_JC_ZYZJYHZH =
    TableLabel("JC_ZYZJYHZH", "自有资金银行账户", tbl_JC_ZYZJYHZH, tkCode);
// Fourteen columns use IDs below 33 and five are own, 33 to 37, which makes 19. The own funds
// tables refer to columns 33 (KHYH), 34 (KHZH) and 37 (SKRQC) by bare number, so these IDs must
// not be reassigned. StdName comes before StdCode in the list although its ID is higher; look
// columns up by ID or name, not by place.
constinit const ColumnList<19> cols_JC_ZYZJYHZH = Columns({
    // Name          Caption       Default  Text4  RefTable     RefCol       Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",         "行ID",       "",      "",    0,           0,           0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"StdName",      "名称",       "",      "",    0,           0,           0,    8,  60,  0,   0,   dtString,  0x12,  {}},
    {"StdCode",      "代码",       "",      "",    0,           0,           0,    6,  50,  0,   0,   dtString,  0x16,  {}},
    {"PrntCode",     "父码",       "''",    "",    0,           0,           0,    7,  60,  0,   0,   dtString,  0x11,  {}},
    {"Level",        "级次",       "-1",    "",    0,           0,           0,    9,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"StartFlag",    "是否启用",   "1",     "",    0,           0,           0,    12, 0,   0,   0,   dtBoolean, 0x11,  {}},
    {"ShrtNm",       "助记码",     "''",    "",    0,           0,           0,    10, 25,  0,   0,   dtString,  0x10,  {}},
    {"Remark",       "备注",       "",      "",    0,           0,           0,    18, 250, 0,   0,   dtString,  0x10,  {}},
    {"ZTYear",       "年度",       "0",     "",    0,           0,           0,    4,  0,   0,   0,   dtInteger, 0x13,  {}},
    {"RwVrsn",       "行版本",     "0",     "",    0,           0,           0,    3,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"ObjID",        "ObjID",      "0",     "",    0,           0,           0,    5,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"OverDueTime",  "截止时间",   "3000",  "",    0,           0,           0,    17, 0,   0,   0,   dtInteger, 0x11,  {}},
    {"KHYH",         "开户银行",   "",      "",    0,           0,           0,    33, 60,  0,   0,   dtString,  0x10,  {}},
    {"KHZH",         "开户账号",   "",      "",    0,           0,           0,    34, 60,  0,   0,   dtString,  0x14,  {}},
    {"OrgID",        "单位ID",     "0",     "",    tbl_OrgUnit, col_RwID,    0,    11, 0,   0,   1,   dtInteger, 0x11,  {}},
    {"OrgCode",      "单位代码",   "",      "",    tbl_OrgUnit, col_StdCode, 0,    35, 60,  0,   1,   dtString,  0x30,  {}},
    {"OrgName",      "单位名称",   "",      "",    tbl_OrgUnit, col_StdName, 0,    36, 60,  0,   1,   dtString,  0x30,  {}},
    {"SKRQC",        "收款人全称", "",      "",    0,           0,           0,    37, 60,  0,   0,   dtString,  0x10,  {}},
    {"FrgnPrntCode", "外父码",     "''",    "",    0,           0,           0,    16, 60,  0,   0,   dtString,  0x11,  {}},
});

}  // namespace treasury_jobs::tblb
