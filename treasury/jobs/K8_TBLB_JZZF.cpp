// The treasury table catalogue: every table's descriptor and columns, in
// ascending table ID, and the lookups by ID and name.

#include "K8_TBLB_JZZF.h"

#include <algorithm>

#include "K8_TBLB_JZZF_Data.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace treasury_jobs {

namespace {

using namespace tblb;

// The position of an entry is its identity: no ID is written here, and FindTreasuryTable turns an
// ID into an index. JC_XTPZ has ID 0x12010, so it must stay entry 16. An entry inserted or removed
// in the middle shifts every later table to a wrong ID, so the order has to follow the tbl_
// constants in the header. Many code tables share StdCodeColumns or StdCodeColumnsUniqueCode, and
// a change to either list reaches every table that names it. Because of constinit the array is
// ready before any dynamic initializer runs, including the registrar below.
constinit const platform::TQELTableDef TreasuryTableDefs[] = {
    {&lbl_JC_ZCLX, StdCodeColumns},
    {&lbl_JC_JJFL, StdCodeColumns},
    {&lbl_JC_YSKM, cols_JC_YSKM},
    {&lbl_JC_YSXM, cols_JC_YSXM},
    {&lbl_JC_YSZB, cols_JC_YSZB},
    {&lbl_JC_JHXZ, StdCodeColumns},
    {&lbl_JC_JHLX, StdCodeColumns},
    {&lbl_JC_SBLX, StdCodeColumns},
    {&lbl_JC_JHZT, StdCodeColumns},
    {&lbl_JC_JHWZ, StdCodeColumns},
    {&lbl_JC_LSBHZT, StdCodeColumns},
    {&lbl_JC_SQFL, StdCodeColumns},
    {&lbl_JC_ZJXZ, StdCodeColumns},
    {&lbl_JC_YSLX, StdCodeColumns},
    {&lbl_JC_ZFFS, StdCodeColumns},
    {&lbl_JC_SJZT, StdCodeColumns},
    {&lbl_JC_XTPZ, cols_JC_XTPZ},
    {&lbl_JC_JHSBSJPZ, cols_JC_JHSBSJPZ},
    {&lbl_JZZF_ZFZBLJ, cols_JZZF_ZFZBLJ},
    {&lbl_JZZF_YKJHZY, cols_JZZF_YKJHZY},
    {&lbl_JC_SKZH, cols_JC_SKZH},
    {&lbl_JZZF_XVYKJH, cols_JZZF_XVYKJH},
    {&lbl_JZZF_QVNZJY, cols_JZZF_QVNZJY},
    {&lbl_JC_JEDWPZ, cols_JC_JEDWPZ},
    {&lbl_JC_ZFXM, cols_JC_ZFXM},
    {&lbl_JC_SXH, cols_JC_SXH},
    {&lbl_JC_ZCFL, StdCodeColumnsUniqueCode},
    {&lbl_JC_PM, cols_JC_PM},
    {&lbl_JC_YSPC, StdCodeColumnsUniqueCode},
    {&lbl_JC_YSZT, StdCodeColumnsUniqueCode},
    {&lbl_JC_XMLB, cols_JC_XMLB},
    {&lbl_JC_WBLB, StdCodeColumnsUniqueCode},
    {&lbl_JC_CGFS, StdCodeColumnsUniqueCode},
    {&lbl_JC_KPJY, StdCodeColumnsUniqueCode},
    {&lbl_JC_PSFS, StdCodeColumnsUniqueCode},
    {&lbl_JC_SBZT, StdCodeColumnsUniqueCode},
    {&lbl_JC_XMSX, StdCodeColumnsUniqueCode},
    {&lbl_JC_XMZT, StdCodeColumnsUniqueCode},
    {&lbl_JC_XMK, StdCodeColumnsUniqueCode},
    {&lbl_YSLR_ZY, cols_YSLR_ZY},
    {&lbl_YSLR01_SR, cols_YSLR01_SR},
    {&lbl_YSLR02_JBZC, cols_YSLR02_JBZC},
    {&lbl_YSLR03_XMZC, cols_YSLR03_XMZC},
    {&lbl_YSLR04_WLZC, cols_YSLR04_WLZC},
    {&lbl_YSLR05_YSWSR, cols_YSLR05_YSWSR},
    {&lbl_YSLR06_JJSR, cols_YSLR06_JJSR},
    {&lbl_YSLR07_JJZC, cols_YSLR07_JJZC},
    {&lbl_YSLR08_ZFCG, cols_YSLR08_ZFCG},
    {&lbl_YSLR09_RY, cols_YSLR09_RY},
    {&lbl_YSLR10_SFSR, cols_YSLR10_SFSR},
    {&lbl_YSLR11_JJYJKMTZ, cols_YSLR11_JJYJKMTZ},
    {&lbl_YSLR12_ZFZC, cols_YSLR12_ZFZC},
    {&lbl_JC_JZZFZCLX, StdCodeColumns},
    {&lbl_JC_ZZZT, StdCodeColumns},
    {&lbl_JC_DZZT, StdCodeColumns},
    {&lbl_JC_HDQRZT, StdCodeColumns},
    {&lbl_JC_SPZT, StdCodeColumns},
    {&lbl_JC_ZGDWYJ, StdCodeColumns},
    {&lbl_JZZF_CZDZ, cols_JZZF_CZDZ},
    {&lbl_JZZF_CZDZSJ, cols_JZZF_CZDZSJ},
    {&lbl_JC_HZBS, cols_JC_HZBS},
    {&lbl_YS_YSCFMain, cols_YS_YSCFMain},
    {&lbl_YS_YSCFDetail, cols_YS_YSCFDetail},
    {&lbl_JC_DQYSPC, cols_JC_DQYSPC},
    {&lbl_YS_YSYE, cols_YS_YSYE},
    {&lbl_YS_YSTZMain, cols_YS_YSTZMain},
    {&lbl_YS_YSTZDetail, cols_YS_YSTZDetail},
    {&lbl_JC_DZSBZT, StdCodeColumns},
    {&lbl_JC_DZHZZT, StdCodeColumns},
    {&lbl_JC_DZHDZT, StdCodeColumns},
    {&lbl_JZZF_NZJYZT, cols_JZZF_NZJYZT},
    {&lbl_JZZF_CZNZJY, cols_JZZF_CZNZJY},
    {&lbl_JC_ZDYSZ, StdCodeColumnsUniqueCode},
    {&lbl_JZZF_ZJZFSQ, cols_JZZF_ZJZFSQ},
    {&lbl_JZZF_ZJZFSQGL, cols_JZZF_ZJZFSQGL},
    {&lbl_JZZF_ZJZFSQMX, cols_JZZF_ZJZFSQMX},
    {&lbl_JC_FWHFSBZT, StdCodeColumns},
    {&lbl_JC_HZMC, cols_JC_HZMC},
    {&lbl_BMYS_XMKXXBG, cols_BMYS_XMKXXBG},
    {&lbl_BMYS_XMPSBG_I, cols_BMYS_XMPSBG_I},
    {&lbl_BMYS_XMPSBG_H, cols_BMYS_XMPSBG_H},
    {&lbl_BMYS_XMSBS_I, cols_BMYS_XMSBS_I},
    {&lbl_BMYS_XMSBS_H, cols_BMYS_XMSBS_H},
    {&lbl_BMYS_XMZCMX_I, cols_BMYS_XMZCMX_I},
    {&lbl_BMYS_XMZCMX_H, cols_BMYS_XMZCMX_H},
    {&lbl_JC_BXLX, StdCodeColumnsUniqueCode},
    {&lbl_YSLR13_BXQK, cols_YSLR13_BXQK},
    {&lbl_YSLR14_QJJC, cols_YSLR14_QJJC},
    {&lbl_YSLR15_KGZJYS, cols_YSLR15_KGZJYS},
    {&lbl_JC_PrintInfo, cols_JC_PrintInfo},
    {&lbl_BMYS_XMWBFJ, cols_BMYS_XMWBFJ},
    {&lbl_JZZF_FWHFZY, cols_JZZF_FWHFZY},
    {&lbl_JZZF_FWHFMX, cols_JZZF_FWHFMX},
    {&lbl_ZYZJ_BFSJWHB, cols_ZYZJ_BFSJWHB},
    {&lbl_ZYZJ_BFSJTZB_H, cols_ZYZJ_BFSJTZB_H},
    {&lbl_ZYZJ_ZJQKB, cols_ZYZJ_ZJQKB},
    {&lbl_ZYZJ_ZJBKB, cols_ZYZJ_ZJBKB},
    {&lbl_JC_ZYZJSRLX, StdCodeColumnsUniqueCode},
    {&lbl_JC_ZYZJZCLX, StdCodeColumnsUniqueCode},
    {&lbl_JC_ZYZJZJLY, StdCodeColumnsUniqueCode},
    {&lbl_JC_ZYZJYHZH, cols_JC_ZYZJYHZH},
    {&lbl_ZYZJ_BFMXB, cols_ZYZJ_BFMXB},
    {&lbl_ZYZJ_BFSJTZB_I, cols_ZYZJ_BFSJTZB_I},
    {&lbl_JC_ZYZJZJLX, StdCodeColumnsUniqueCode},
    {&lbl_JC_ZYZJZJXM, cols_JC_ZYZJZJXM},
    {&lbl_ZYZJ_ZBZJSR, cols_ZYZJ_ZBZJSR},
    {&lbl_YSLR13_ZCCLQK, cols_YSLR13_ZCCLQK},
    {&lbl_YSLR14_XZZCPZ, cols_YSLR14_XZZCPZ},
    {&lbl_JZZF_SQMXQUERY, cols_JZZF_SQMXQUERY},
    {&lbl_ZYZJ_ZBZJBK_Main, cols_ZYZJ_ZBZJBK_Main},
    {&lbl_ZYZJ_ZBZJBK_Sub, cols_ZYZJ_ZBZJBK_Sub},
    {&lbl_ZYZJ_HYTKZJYE, cols_ZYZJ_HYTKZJYE},
    {&lbl_ZYZJ_ZBZJYE, cols_ZYZJ_ZBZJYE},
    {&lbl_ZYZJ_NDJZ, cols_ZYZJ_NDJZ},
    {&lbl_jzzf_zjzfquery, cols_jzzf_zjzfquery},
    {&lbl_ZYZJ_HYTKZJSR, cols_ZYZJ_HYTKZJSR},
    {&lbl_ZYZJ_HYTKZJZBLR_Main, cols_ZYZJ_HYTKZJZBLR_Main},
    {&lbl_ZYZJ_HYTKZJZBLR_Sub, cols_ZYZJ_HYTKZJZBLR_Sub},
    {&lbl_ZYZJ_HYTKZJSQ, cols_ZYZJ_HYTKZJSQ},
    {&lbl_ZYZJ_HYTKZJBF_Main, cols_ZYZJ_HYTKZJBF_Main},
    {&lbl_ZYZJ_HYTKZJBF_Sub, cols_ZYZJ_HYTKZJBF_Sub},
    {&lbl_JC_ZCJJFL, StdCodeColumns},
    {&lbl_JC_ZCJYLX, StdCodeColumns},
    {&lbl_JYLR_ZY, cols_JYLR_ZY},
    {&lbl_JYLR01_JBZC, cols_JYLR01_JBZC},
    {&lbl_JYLR02_XMZC, cols_JYLR02_XMZC},
    {&lbl_JYLR03_SNZC, cols_JYLR03_SNZC},
    {&lbl_JY_HDQC, cols_JY_HDQC},
    {&lbl_JY_YSHDData, cols_JY_YSHDData},
    {&lbl_JC_HDXM, cols_JC_HDXM},
    {&lbl_JC_JYXM, cols_JC_JYXM},
};

// IsTreasuryTableID checks against TreasuryTableCount, not against the array, so this equality is
// what keeps an accepted ID inside the array. With fewer entries the highest IDs would index past
// the end; with more, the extra tables could be found by name but not by ID. Only the number is
// checked: two swapped entries still compile and answer to each other's IDs.
static_assert(std::size(TreasuryTableDefs) == TreasuryTableCount);

// The unit's initialization: declares the structure version and registers
// the label and row class of every table, tables in ascending identifier,
// for the treasury service; databases opened afterwards get the tables.
const platform::TTableCatalogueRegistrar TreasuryCatalogueRegistrar(TreasuryTableDefs, TblbStructVrsn,
                                                                    0x13210001);

}  // namespace

// The span views the static array and copies nothing, so it and pointers to its entries stay valid
// for the whole run. Index n in it is table 0x12000 + n.
std::span<const platform::TQELTableDef> TreasuryTables() { return TreasuryTableDefs; }

// Constant-time lookup that relies on the array order instead of comparing IDs. Callers must
// handle the null result, which platform tables such as tbl_OrgUnit (0x10227) also get.
const platform::TQELTableDef* FindTreasuryTable(uint32_t tableID) {
    // The range check has to come before the subtraction: the IDs are unsigned, so one below
    // 0x12000 would wrap to a huge index. The last ID accepted is 0x12082, and 0x12083 is refused.
    if (!IsTreasuryTableID(tableID)) return nullptr;
    // For example, 0x12043 gives index 67, the entry of JC_DZSBZT.
    return &TreasuryTableDefs[tableID - TreasuryFirstTableID];
}

// Scans the entries in order, up to 131 comparisons a call, so code that already has the ID does
// better with FindTreasuryTable. If two tables had names differing only in case, the one with the
// lower ID would be returned.
const platform::TQELTableDef* FindTreasuryTableByName(std::string_view tableName) {
    // def must stay a reference: the function returns its address, and with a copy that pointer
    // would dangle once the loop moved on.
    for (const auto& def : TreasuryTableDefs)
        if (platform::SameText(def.Table->TableName, tableName)) return &def;
    return nullptr;
}

}  // namespace treasury_jobs
