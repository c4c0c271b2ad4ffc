// Catalogue of the treasury module's 131 database tables.
//
// Every table is described once, as constant data: its descriptor and its
// columns in column order (platform::TQELTableDef). Table n (0 to 130) has
// the ID 0x12000 + n, its label class the ID 0x13201000 + 2n and its row
// class the label's ID + 1. Models and screens name tables by these IDs and
// columns by column ID or name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/data/tabledesc.h"

namespace treasury_jobs {

// Structure version of the catalogue, declared to the platform before the
// catalogue's classes are registered.
inline constexpr uint32_t TblbStructVrsn = 70052306;

inline constexpr uint32_t TreasuryFirstTableID = 0x12000;
inline constexpr uint32_t TreasuryTableCount = 131;
inline constexpr uint32_t TreasuryFirstLabelClassID = 0x13201000;

constexpr bool IsTreasuryTableID(uint32_t tableID) {
    return tableID >= TreasuryFirstTableID && tableID < TreasuryFirstTableID + TreasuryTableCount;
}
// Class ID of the table label class of a treasury table.
constexpr uint32_t LabelClassIDOf(uint32_t tableID) {
    return TreasuryFirstLabelClassID + 2 * (tableID - TreasuryFirstTableID);
}
// Class ID of the row class of a treasury table (the label's ID + 1).
constexpr uint32_t RowClassIDOf(uint32_t tableID) { return LabelClassIDOf(tableID) + 1; }

// Table IDs, in ascending order.
inline constexpr uint32_t tbl_JC_ZCLX = 0x12000;              // 支出类型
inline constexpr uint32_t tbl_JC_JJFL = 0x12001;              // 经济分类
inline constexpr uint32_t tbl_JC_YSKM = 0x12002;              // 预算科目
inline constexpr uint32_t tbl_JC_YSXM = 0x12003;              // 预算项目
inline constexpr uint32_t tbl_JC_YSZB = 0x12004;              // 预算指标
inline constexpr uint32_t tbl_JC_JHXZ = 0x12005;              // 计划性质
inline constexpr uint32_t tbl_JC_JHLX = 0x12006;              // 计划类型
inline constexpr uint32_t tbl_JC_SBLX = 0x12007;              // 上报类型
inline constexpr uint32_t tbl_JC_JHZT = 0x12008;              // 计划状态
inline constexpr uint32_t tbl_JC_JHWZ = 0x12009;              // 计划位置
inline constexpr uint32_t tbl_JC_LSBHZT = 0x1200a;            // 临时驳回状态
inline constexpr uint32_t tbl_JC_SQFL = 0x1200b;              // 时期分类
inline constexpr uint32_t tbl_JC_ZJXZ = 0x1200c;              // 资金性质
inline constexpr uint32_t tbl_JC_YSLX = 0x1200d;              // 预算类型
inline constexpr uint32_t tbl_JC_ZFFS = 0x1200e;              // 支付方式
inline constexpr uint32_t tbl_JC_SJZT = 0x1200f;              // 数据状态
inline constexpr uint32_t tbl_JC_XTPZ = 0x12010;              // 系统配置
inline constexpr uint32_t tbl_JC_JHSBSJPZ = 0x12011;          // 计划上报时间设置
inline constexpr uint32_t tbl_JZZF_ZFZBLJ = 0x12012;          // 支付指标表
inline constexpr uint32_t tbl_JZZF_YKJHZY = 0x12013;          // 用款计划摘要
inline constexpr uint32_t tbl_JC_SKZH = 0x12014;              // 收款账户
inline constexpr uint32_t tbl_JZZF_XVYKJH = 0x12015;          // 琅峰局用款计划表
inline constexpr uint32_t tbl_JZZF_QVNZJY = 0x12016;          // 琅峰年终结余表
inline constexpr uint32_t tbl_JC_JEDWPZ = 0x12017;            // 金额单位配置
inline constexpr uint32_t tbl_JC_ZFXM = 0x12018;              // 支付项目
inline constexpr uint32_t tbl_JC_SXH = 0x12019;               // 顺序号
inline constexpr uint32_t tbl_JC_ZCFL = 0x1201a;              // 支出分类
inline constexpr uint32_t tbl_JC_PM = 0x1201b;                // 品目
inline constexpr uint32_t tbl_JC_YSPC = 0x1201c;              // 预算批次
inline constexpr uint32_t tbl_JC_YSZT = 0x1201d;              // 预算状态
inline constexpr uint32_t tbl_JC_XMLB = 0x1201e;              // 项目类别
inline constexpr uint32_t tbl_JC_WBLB = 0x1201f;              // 文本类别
inline constexpr uint32_t tbl_JC_CGFS = 0x12020;              // 采购方式
inline constexpr uint32_t tbl_JC_KPJY = 0x12021;              // 考评建议
inline constexpr uint32_t tbl_JC_PSFS = 0x12022;              // 评审方式
inline constexpr uint32_t tbl_JC_SBZT = 0x12023;              // 上报状态
inline constexpr uint32_t tbl_JC_XMSX = 0x12024;              // 项目属性
inline constexpr uint32_t tbl_JC_XMZT = 0x12025;              // 项目状态
inline constexpr uint32_t tbl_JC_XMK = 0x12026;               // 项目库
inline constexpr uint32_t tbl_YSLR_ZY = 0x12027;              // 预算录入摘要表
inline constexpr uint32_t tbl_YSLR01_SR = 0x12028;            // 收入预算录入表
inline constexpr uint32_t tbl_YSLR02_JBZC = 0x12029;          // 基本支出预算录入表
inline constexpr uint32_t tbl_YSLR03_XMZC = 0x1202a;          // 项目支出预算录入表
inline constexpr uint32_t tbl_YSLR04_WLZC = 0x1202b;          // 经营及往来支出预算录入表
inline constexpr uint32_t tbl_YSLR05_YSWSR = 0x1202c;         // 预算外资金收入预算录入表
inline constexpr uint32_t tbl_YSLR06_JJSR = 0x1202d;          // 政府性基金收入预算录入表
inline constexpr uint32_t tbl_YSLR07_JJZC = 0x1202e;          // 政府性基金支出预算录入表
inline constexpr uint32_t tbl_YSLR08_ZFCG = 0x1202f;          // 政府采购预算录入表
inline constexpr uint32_t tbl_YSLR09_RY = 0x12030;            // 单位人员情况基本数字录入表
inline constexpr uint32_t tbl_YSLR10_SFSR = 0x12031;          // 预算内行政事业性收费收入预算录入表
inline constexpr uint32_t tbl_YSLR11_JJYJKMTZ = 0x12032;      // 净结余资金来源及科目调整情况录入表
inline constexpr uint32_t tbl_YSLR12_ZFZC = 0x12033;          // 中央行政事业单位住房改革支出预算录入表
inline constexpr uint32_t tbl_JC_JZZFZCLX = 0x12034;          // 集中支付支出类型
inline constexpr uint32_t tbl_JC_ZZZT = 0x12035;              // 纸质状态
inline constexpr uint32_t tbl_JC_DZZT = 0x12036;              // 电子状态
inline constexpr uint32_t tbl_JC_HDQRZT = 0x12037;            // 回单确认状态
inline constexpr uint32_t tbl_JC_SPZT = 0x12038;              // 审批状态
inline constexpr uint32_t tbl_JC_ZGDWYJ = 0x12039;            // 主管单位意见代码
inline constexpr uint32_t tbl_JZZF_CZDZ = 0x1203a;            // 财政对账表
inline constexpr uint32_t tbl_JZZF_CZDZSJ = 0x1203b;          // 财政对账数据表
inline constexpr uint32_t tbl_JC_HZBS = 0x1203c;              // 汇总标识
inline constexpr uint32_t tbl_YS_YSCFMain = 0x1203d;          // 预算拆分主表
inline constexpr uint32_t tbl_YS_YSCFDetail = 0x1203e;        // 预算拆分从表
inline constexpr uint32_t tbl_JC_DQYSPC = 0x1203f;            // 当前预算批次表
inline constexpr uint32_t tbl_YS_YSYE = 0x12040;              // 预算余额表
inline constexpr uint32_t tbl_YS_YSTZMain = 0x12041;          // 预算调整主表
inline constexpr uint32_t tbl_YS_YSTZDetail = 0x12042;        // 预算调整从表
inline constexpr uint32_t tbl_JC_DZSBZT = 0x12043;            // 对账上报状态
inline constexpr uint32_t tbl_JC_DZHZZT = 0x12044;            // 对账汇总状态
inline constexpr uint32_t tbl_JC_DZHDZT = 0x12045;            // 对账核对状态
inline constexpr uint32_t tbl_JZZF_NZJYZT = 0x12046;          // 年终结余状态表
inline constexpr uint32_t tbl_JZZF_CZNZJY = 0x12047;          // 财政年终结余表
inline constexpr uint32_t tbl_JC_ZDYSZ = 0x12048;             // 自定义设置
inline constexpr uint32_t tbl_JZZF_ZJZFSQ = 0x12049;          // 直接支付申请表
inline constexpr uint32_t tbl_JZZF_ZJZFSQGL = 0x1204a;        // 直接支付申请单汇总关联表
inline constexpr uint32_t tbl_JZZF_ZJZFSQMX = 0x1204b;        // 直接支付申请明细表
inline constexpr uint32_t tbl_JC_FWHFSBZT = 0x1204c;          // 范围划分上报状态
inline constexpr uint32_t tbl_JC_HZMC = 0x1204d;              // 汇总名称
inline constexpr uint32_t tbl_BMYS_XMKXXBG = 0x1204e;         // 项目可行性报告
inline constexpr uint32_t tbl_BMYS_XMPSBG_I = 0x1204f;        // 项目评审报告从表
inline constexpr uint32_t tbl_BMYS_XMPSBG_H = 0x12050;        // 项目评审报告主表
inline constexpr uint32_t tbl_BMYS_XMSBS_I = 0x12051;         // 项目申报书从表
inline constexpr uint32_t tbl_BMYS_XMSBS_H = 0x12052;         // 项目申报书主表
inline constexpr uint32_t tbl_BMYS_XMZCMX_I = 0x12053;        // 项目支出预算明细表从表
inline constexpr uint32_t tbl_BMYS_XMZCMX_H = 0x12054;        // 项目支出预算明细表主表
inline constexpr uint32_t tbl_JC_BXLX = 0x12055;              // 保险类型
inline constexpr uint32_t tbl_YSLR13_BXQK = 0x12056;          // 保险情况表
inline constexpr uint32_t tbl_YSLR14_QJJC = 0x12057;          // 起降架次情况表
inline constexpr uint32_t tbl_YSLR15_KGZJYS = 0x12058;        // 空管折旧预算支出表
inline constexpr uint32_t tbl_JC_PrintInfo = 0x12059;         // 打印设置格式
inline constexpr uint32_t tbl_BMYS_XMWBFJ = 0x1205a;          // 项目文本附件
inline constexpr uint32_t tbl_JZZF_FWHFZY = 0x1205b;          // 范围划分摘要表
inline constexpr uint32_t tbl_JZZF_FWHFMX = 0x1205c;          // 范围划分明细表
inline constexpr uint32_t tbl_ZYZJ_BFSJWHB = 0x1205d;         // 拨付数据维护表
inline constexpr uint32_t tbl_ZYZJ_BFSJTZB_H = 0x1205e;       // 拨付数据调整主表
inline constexpr uint32_t tbl_ZYZJ_ZJQKB = 0x1205f;           // 资金请款表
inline constexpr uint32_t tbl_ZYZJ_ZJBKB = 0x12060;           // 资金拨款表
inline constexpr uint32_t tbl_JC_ZYZJSRLX = 0x12061;          // 自有资金收入类型
inline constexpr uint32_t tbl_JC_ZYZJZCLX = 0x12062;          // 自有资金支出类型
inline constexpr uint32_t tbl_JC_ZYZJZJLY = 0x12063;          // 自有资金资金来源
inline constexpr uint32_t tbl_JC_ZYZJYHZH = 0x12064;          // 自有资金银行账户
inline constexpr uint32_t tbl_ZYZJ_BFMXB = 0x12065;           // 自有资金拨付明细表
inline constexpr uint32_t tbl_ZYZJ_BFSJTZB_I = 0x12066;       // 拨款数据调整从表
inline constexpr uint32_t tbl_JC_ZYZJZJLX = 0x12067;          // 自有资金资金类型
inline constexpr uint32_t tbl_JC_ZYZJZJXM = 0x12068;          // 自有资金项目
inline constexpr uint32_t tbl_ZYZJ_ZBZJSR = 0x12069;          // 转拨资金收入表
inline constexpr uint32_t tbl_YSLR13_ZCCLQK = 0x1206a;        // 中央行政事业单位资产存量情况录入表
inline constexpr uint32_t tbl_YSLR14_XZZCPZ = 0x1206b;        // 中央行政事业单位新增资产配置录入表
inline constexpr uint32_t tbl_JZZF_SQMXQUERY = 0x1206c;       // 授权明细查询
inline constexpr uint32_t tbl_ZYZJ_ZBZJBK_Main = 0x1206d;     // 转拨资金拨款主表
inline constexpr uint32_t tbl_ZYZJ_ZBZJBK_Sub = 0x1206e;      // 转拨资金拨款子表
inline constexpr uint32_t tbl_ZYZJ_HYTKZJYE = 0x1206f;        // 行业调控资金余额表
inline constexpr uint32_t tbl_ZYZJ_ZBZJYE = 0x12070;          // 转拨资金余额表
inline constexpr uint32_t tbl_ZYZJ_NDJZ = 0x12071;            // 自有资金年结表
inline constexpr uint32_t tbl_jzzf_zjzfquery = 0x12072;       // 直接支付查询
inline constexpr uint32_t tbl_ZYZJ_HYTKZJSR = 0x12073;        // 行业调控资金收入表
inline constexpr uint32_t tbl_ZYZJ_HYTKZJZBLR_Main = 0x12074; // 行业调控资金指标录入主表
inline constexpr uint32_t tbl_ZYZJ_HYTKZJZBLR_Sub = 0x12075;  // 行业调控资金指标录入子表
inline constexpr uint32_t tbl_ZYZJ_HYTKZJSQ = 0x12076;        // 行业调控资金申请表
inline constexpr uint32_t tbl_ZYZJ_HYTKZJBF_Main = 0x12077;   // 行业调控资金拨款主表
inline constexpr uint32_t tbl_ZYZJ_HYTKZJBF_Sub = 0x12078;    // 行业调控资金拨款子表
inline constexpr uint32_t tbl_JC_ZCJJFL = 0x12079;            // 支出经济分类
inline constexpr uint32_t tbl_JC_ZCJYLX = 0x1207a;            // 支出结余类型
inline constexpr uint32_t tbl_JYLR_ZY = 0x1207b;              // 结余录入摘要表
inline constexpr uint32_t tbl_JYLR01_JBZC = 0x1207c;          // 基本支出结余录入表
inline constexpr uint32_t tbl_JYLR02_XMZC = 0x1207d;          // 项目支出结余录入表
inline constexpr uint32_t tbl_JYLR03_SNZC = 0x1207e;          // 上年支出结余总数录入表
inline constexpr uint32_t tbl_JY_HDQC = 0x1207f;              // 预算结余核对初始表
inline constexpr uint32_t tbl_JY_YSHDData = 0x12080;          // 预算结余核对数据表
inline constexpr uint32_t tbl_JC_HDXM = 0x12081;              // 项目核对表
inline constexpr uint32_t tbl_JC_JYXM = 0x12082;              // 结余项目

// Tables of the platform that treasury columns refer to.
inline constexpr uint32_t tbl_Dictionary = 0x10211;         // dictionary entries (by entry kind)
inline constexpr uint32_t tbl_OrgUnit = 0x10227;            // organisation units
inline constexpr uint32_t tbl_UnitNature = 0x10230;         // unit natures
inline constexpr uint32_t tbl_UnitSecurityLevel = 0x10240;  // unit security levels

// Dictionary entry kinds referred to (RefDictKind of a reference to tbl_Dictionary).
inline constexpr uint16_t dk_YesNo = 0x39;
inline constexpr uint16_t dk_FundIndicator = 0x212;
inline constexpr uint16_t dk_ProjectType = 0x213;

// Standard column IDs: the same in every table that has the column (names
// vary slightly between tables). A table's own columns are numbered from 33.
enum TreasuryStdColumn : int16_t {
    col_RwID = 1,
    col_MstrID = 2,
    col_RwVrsn = 3,
    col_ZTYear = 4,
    col_ObjID = 5,
    col_StdCode = 6,  // BillCode in bill tables
    col_PrntCode = 7,
    col_StdName = 8,
    col_Level = 9,
    col_ShrtNm = 10,
    col_OrgID = 11,
    col_StartFlag = 12,
    col_BillTag = 13,
    col_BillType = 14,  // ModelID in some bill tables
    col_BillDate = 15,
    col_FrgnPrntCode = 16,
    col_OverDueTime = 17,
    col_Remark = 18,
};

// All treasury tables, in ascending table ID (entry n is table 0x12000 + n).
std::span<const platform::TQELTableDef> TreasuryTables();

// The table with this ID; nullptr when it is not a treasury table.
const platform::TQELTableDef* FindTreasuryTable(uint32_t tableID);

// The table with this name, compared without regard to ASCII case as the
// database does; nullptr when there is none.
const platform::TQELTableDef* FindTreasuryTableByName(std::string_view tableName);

}  // namespace treasury_jobs
