// Column descriptors field by field: a sample of every data type, and the
// members, references and link groups of reference groups across the catalogue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_test_util.h"

namespace treasury_jobs::test_columns {
namespace {

using namespace testing;
using platform::dtBoolean;
using platform::dtCurrency;
using platform::dtDateTime;
using platform::dtFloat;
using platform::dtInteger;
using platform::dtMemo;
using platform::dtString;

// One expected descriptor together with the table that owns it. The values in each row are
// positional, so they must follow the field order of TQELColumnLabelData: two neighbouring numbers
// swapped by mistake still compile and only show up as a mismatch. Table and column name identify
// a case together, since BillDate occurs in both JC_YSXM (flags 0x12) and JC_SKZH (flags 0x10).
struct ColumnCase {
    const char* table;
    // Its Name doubles as the lookup key in the test, so a wrong name fails as a missing column
    // and not as a differing field. Empty braces at the end of a row leave the last member at its
    // defaults, while StdCode of JC_HZMC spells out {0, 0, 1, 0}.
    platform::TQELColumnLabelData column;
};

// clang-format off
const ColumnCase kColumns[] = {
    // Boolean
    {"JC_ZCLX", {"StartFlag", "是否启用", "1", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}}},
    {"JC_PrintInfo", {"IsTemplate", "是否打印模板", "0", "", 0, 0, 0, 36, 15, 0, 0, dtBoolean, 0x13, {}}},
    {"BMYS_XMKXXBG", {"attach", "附件", "", "", 0, 0, 0, 47, 1024, 0, 0, dtBoolean, 0x10, {}}},
    // Integer
    {"JZZF_XVYKJH", {"MasterID", "表头ID", "", "", tbl_JZZF_YKJHZY, 1, 0, 2, 0, 0, 0, dtInteger, 0x11, {}}},
    {"JC_ZYZJZJXM", {"XMLX", "项目类型", "", "", tbl_Dictionary, 1, dk_ProjectType, 33, 10, 0, 1, dtInteger, 0x13, {}}},
    {"YS_YSCFDetail", {"BJDWID", "编辑单位ID", "", "", 0, 0, 0, 48, 0, 4, 0, dtInteger, 0x10, {}}},
    {"JZZF_YKJHZY", {"DCFlag", "导出标识", "1", "", 0, 0, 0, 83, 60, 0, 0, dtInteger, 0x10, {}}},
    {"YS_YSTZMain", {"HZMCID", "汇总名称ID", "", "", tbl_JC_YSXM, 86, 0, 58, 0, 0, 5, dtInteger, 0x38, {}}},
    {"JZZF_FWHFMX", {"ZCLXID", "支出类型ID", "''", "", tbl_JC_ZCLX, 1, 0, 44, 60, 0, 4, dtInteger, 0x30, {}}},
    // Date and time
    {"JC_YSXM", {"PFRQ", "批复日期", "", "", 0, 0, 0, 70, 60, 0, 0, dtDateTime, 0x10, {}}},
    {"JC_YSXM", {"BillDate", "单据日期", "0", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x12, {}}},
    {"JC_SKZH", {"BillDate", "单据时间", "0", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x10, {}}},
    {"JZZF_FWHFZY", {"SBSJ", "上报时间", "''", "", 0, 0, 0, 40, 14, 0, 0, dtDateTime, 0x10, {}}},
    // Floating point
    {"YSLR13_ZCCLQK", {"XZ_CL_SL", "行政_车辆_数量", "", "", 0, 0, 0, 73, 60, 2, 0, dtFloat, 0x10, {}}},
    {"YSLR14_XZZCPZ", {"SB_SL", "设备_数量", "", "", 0, 0, 0, 92, 60, 2, 0, dtFloat, 0x10, {}}},
    // Currency
    {"JZZF_XVYKJH", {"SBJE", "上报金额", "", "", 0, 0, 0, 52, 60, 4, 0, dtCurrency, 0x10, {}}},
    {"ZYZJ_HYTKZJSQ", {"KSQJE", "可申请金额", "", "", 0, 0, 0, 50, 60, 18, 0, dtCurrency, 0x10, {}}},
    {"JY_HDQC", {"JZSNJY", "截止上年结余金额", "0.00", "", 0, 0, 0, 36, 60, 4, 0, dtCurrency, 0x13, {}}},
    {"JZZF_QVNZJY", {"YSJE", "预算金额", "0", "", 0, 0, 0, 62, 16, 2, 0, dtCurrency, 0x10, {}}},
    // Text
    {"JZZF_YKJHZY", {"ZJXZ_DM", "资金性质代码", "'11'", "", tbl_JC_ZJXZ, 6, 0, 38, 60, 0, 1, dtString, 0x10, {}}},
    {"JZZF_XVYKJH", {"YSLX_DM", "预算类型代码", "'21'", "", tbl_JC_YSLX, 6, 0, 41, 60, 0, 3, dtString, 0x10, {}}},
    {"JZZF_ZJZFSQ", {"DWYQM", "单位印签码", "", "", tbl_OrgUnit, 78, 0, 65, 60, 0, 1, dtString, 0x30, {}}},
    {"JZZF_ZJZFSQ", {"XLH", "申请单序列号 ", "", "", 0, 0, 0, 40, 60, 0, 0, dtString, 0x10, {}}},
    {"JC_HZMC", {"StdCode", "代码", "", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x12, {0, 0, 1, 0}}},
    {"YS_YSCFMain", {"XMName", "项目名称", "", "", tbl_JC_YSXM, 8, 0, 57, 60, 0, 5, dtString, 0x30, {0, 1, 0, 0}}},
    {"JZZF_ZFZBLJ", {"ZJXZName", "资金性质名称", "", "", tbl_JC_ZJXZ, 8, 0, 51, 0, 0, 4, dtString, 0x30, {}}},
    {"JZZF_SQMXQUERY", {"rzflag", "入账状态", "'N'", "", 0, 0, 0, 42, 1, 0, 0, dtString, 0x10, {}}},
    {"JZZF_FWHFMX", {"XMName", "预算项目名称", "", "", tbl_JC_ZFXM, 8, 0, 53, 60, 0, 3, dtString, 0x20, {}}},
    // Long text
    {"JC_PrintInfo", {"PrintInfo", "打印格式内容", "", "", 0, 0, 0, 34, 15, 0, 0, dtMemo, 0x11, {}}},
    {"BMYS_XMPSBG_H", {"JYtext", "建议", "", "", 0, 0, 0, 69, 1024, 0, 0, dtMemo, 0x10, {}}},
};
// clang-format on

TEST(TreasuryColumns, DescriptorFields) {
    for (const auto& e : kColumns) {
        const auto* c = FindColumn(Table(e.table), e.column.Name);
        // A fatal check, because the next line dereferences c. It leaves the whole test, so rows
        // after a missing column are not looked at in that run, whereas a differing descriptor is
        // recorded and the loop goes on.
        ASSERT_NE(c, nullptr) << e.table << "." << e.column.Name;
        // Both sides pass through Describe, so the comparison covers what Describe writes out: a
        // field added to the descriptor is checked here once it appears in that result too.
        EXPECT_EQ(Describe(*c), Describe(e.column)) << e.table;
    }
}

// A reference group: its members in column order, each with what it refers to.
struct Member {
    // Must not be null, as the comparison builds a std::string from it.
    const char* column;
    uint32_t refTable;
    uint16_t refColumn;
    // Rows that refer to tbl_Dictionary give the kind, because several kinds share that table and
    // column 1 or 8 alone would not tell them apart. The other rows leave it out and expect 0:
    // IsCG expects dk_YesNo, DWBH expects 0.
    uint16_t dictKind = 0;
    // Needed by EXPECT_EQ on the two vectors. Names are compared as text, since == on two char
    // pointers compares addresses, and equal literals from different source files need not share
    // one. The reference counts as much as the name: XMID pointing to tbl_JC_YSXM differs from
    // XMID pointing to tbl_JC_JYXM.
    bool operator==(const Member& o) const {
        return std::string(column) == o.column && refTable == o.refTable && refColumn == o.refColumn && dictKind == o.dictKind;
    }
};
// GoogleTest finds this function through the namespace of its argument and prints the members of a
// failed comparison with it; without it they would appear as raw bytes. std::hex stays in force on
// the stream, so std::dec has to follow the table number: DWYQM ends in ".78(0)" and would
// otherwise end in ".4e(0)".
void PrintTo(const Member& m, std::ostream* os) {
    *os << m.column << "->" << std::hex << m.refTable << "." << std::dec << m.refColumn << "(" << m.dictKind << ")";
}

// Group numbers have a meaning only inside one table: group 1 links the unit in JZZF_ZJZFSQ but
// the project type in JC_ZYZJZJXM.
struct GroupCase {
    const char* table;
    uint8_t group;
    // Must hold at least one member, as IDColumnOfAGroupIsAKey calls front() on it. The order is
    // that of the columns in the table, not of the numbers referred to: group 11 of JZZF_ZJZFSQMX
    // runs 1, 8, 6. The key test looks for the ID column in first place.
    std::vector<Member> members;
};

// clang-format off
const GroupCase kGroups[] = {
    // Spending plans and options
    {"JZZF_YKJHZY", 10, {{"DWBH", tbl_OrgUnit, 33}, {"DWMC", tbl_OrgUnit, 8}}},
    {"JZZF_YKJHZY", 9, {{"FSZT_DM", tbl_JC_LSBHZT, 6}}},
    {"JZZF_XVYKJH", 5, {{"YSZBBH", tbl_JC_YSZB, 33}, {"YSZBCode", tbl_JC_YSZB, 6}, {"YSZBName", tbl_JC_YSZB, 8}}},
    {"JZZF_XVYKJH", 7, {{"JHZYBH", tbl_JZZF_YKJHZY, 33}}},
    {"JC_JHSBSJPZ", 2, {{"KZZT_DM", 0, 0}}},
    // Payments
    {"JZZF_ZJZFSQ", 1, {{"DWID", tbl_OrgUnit, 1}, {"OrgCode", tbl_OrgUnit, 6}, {"OrgName", tbl_OrgUnit, 8}, {"DWYQM", tbl_OrgUnit, 78}}},
    {"JZZF_ZJZFSQMX", 6, {{"ZHBH", tbl_JC_SKZH, 6}, {"ZHMC", tbl_JC_SKZH, 8}, {"SKZH", tbl_JC_SKZH, 35}, {"KHYH", tbl_JC_SKZH, 36}}},
    {"JZZF_ZJZFSQMX", 11, {{"YSDWID", tbl_OrgUnit, 1}, {"YSDWMC", tbl_OrgUnit, 8}, {"YSDWDM", tbl_OrgUnit, 6}}},
    // Code tables
    {"JC_ZYZJYHZH", 1, {{"OrgID", tbl_OrgUnit, 1}, {"OrgCode", tbl_OrgUnit, 6}, {"OrgName", tbl_OrgUnit, 8}}},
    {"JC_DQYSPC", 4, {{"FWHFPCID", tbl_JC_YSPC, 1}, {"FWHFPCName", tbl_JC_YSPC, 8}, {"FWHFPCCode", tbl_JC_YSPC, 6}}},
    {"JC_HZMC", 1, {{"HZBSID", tbl_JC_HZBS, 1}, {"HZBSCode", tbl_JC_HZBS, 6}, {"HZBSName", tbl_JC_HZBS, 8}}},
    // Base-data bills
    {"JC_YSXM", 13, {{"MCID", tbl_JC_HZMC, 1}, {"MCCode", tbl_JC_HZMC, 6}, {"MCName", tbl_JC_HZMC, 8}}},
    {"JC_YSXM", 14, {{"SNXMID", tbl_JC_YSXM, 1}, {"SNXMCode", tbl_JC_YSXM, 6}, {"SNXMName", tbl_JC_YSXM, 8}}},
    {"JC_JYXM", 14, {{"SNXMID", tbl_JC_YSXM, 1}, {"SNXMCode", tbl_JC_YSXM, 6}, {"SNXMName", tbl_JC_YSXM, 8}}},
    {"JC_ZYZJZJXM", 1, {{"XMLX", tbl_Dictionary, 1, dk_ProjectType}, {"XMLXMC", tbl_Dictionary, 8, dk_ProjectType}}},
    {"ZYZJ_BFSJWHB", 4, {{"ZJZBCode", tbl_Dictionary, 1, dk_FundIndicator}, {"ZJZBName", tbl_Dictionary, 8, dk_FundIndicator}}},
    // Budget entry
    {"YSLR_ZY", 1, {{"OrgID", tbl_OrgUnit, 1}, {"OrgName", tbl_OrgUnit, 8}, {"OrgCode", tbl_OrgUnit, 6}}},
    {"YSLR_ZY", 4, {{"DWMJID", tbl_UnitSecurityLevel, 1}, {"DWMJCode", tbl_UnitSecurityLevel, 6}, {"DWMJName", tbl_UnitSecurityLevel, 8}}},
    {"YSLR03_XMZC", 6, {{"IsCG", tbl_Dictionary, 1, dk_YesNo}, {"IsCGName", tbl_Dictionary, 8, dk_YesNo}}},
    {"YSLR05_YSWSR", 5, {{"BJDWID", tbl_OrgUnit, 1}, {"BJDWName", tbl_OrgUnit, 6}, {"BJDWCode", tbl_OrgUnit, 8}}},
    {"YSLR09_RY", 3, {{"DWXZID", tbl_UnitNature, 1}, {"DWXZCode", tbl_UnitNature, 6}, {"DWXZName", tbl_UnitNature, 8}}},
    {"YSLR13_ZCCLQK", 4, {{"XZ_CL_SFBJ", tbl_Dictionary, 1, dk_YesNo}, {"XZ_CL_SFBJMC", tbl_Dictionary, 8, dk_YesNo}}},
    // Balance entry
    {"JYLR_ZY", 3, {{"JYZTCode", tbl_JC_YSZT, 6}, {"JYZTName", tbl_JC_YSZT, 8}}},
    {"JYLR02_XMZC", 3, {{"XMID", tbl_JC_JYXM, 1}, {"XMCode", tbl_JC_JYXM, 6}, {"XMName", tbl_JC_JYXM, 8}}},
    {"JYLR02_XMZC", 6, {{"IsZJXZ", tbl_Dictionary, 1, dk_YesNo}, {"IsZJXZName", tbl_Dictionary, 8, dk_YesNo}}},
    // Split and adjustment
    {"YS_YSCFDetail", 1, {{"OrgID", tbl_OrgUnit, 1}, {"OrgName", tbl_OrgUnit, 8}, {"OrgCode", tbl_OrgUnit, 6}, {"OrgLevel", tbl_OrgUnit, 9}}},
    {"YS_YSCFDetail", 6, {{"XMID", tbl_JC_YSXM, 1}, {"XMName", tbl_JC_YSXM, 8}, {"XMCode", tbl_JC_YSXM, 6}, {"XMOrgID", tbl_JC_YSXM, 11}, {"HZMCID", tbl_JC_YSXM, 86}}},
    {"YS_YSTZMain", 5, {{"XMID", tbl_JC_YSXM, 1}, {"XMName", tbl_JC_YSXM, 8}, {"XMCode", tbl_JC_YSXM, 6}, {"HZMCID", tbl_JC_YSXM, 86}}},
    // Project texts
    {"BMYS_XMSBS_H", 2, {{"DWID", tbl_OrgUnit, 1}, {"DWName", tbl_OrgUnit, 8}, {"DWCode", tbl_OrgUnit, 6}}},
    {"BMYS_XMSBS_H", 3, {{"KMID", 0, 0}, {"KMName", 0, 0}, {"KMCode", 0, 0}}},
    // Own funds
    {"ZYZJ_BFMXB", 1, {{"XMID", tbl_ZYZJ_BFSJWHB, 1}, {"XMCode", tbl_ZYZJ_BFSJWHB, 6}, {"XMName", tbl_ZYZJ_BFSJWHB, 8}}},
    {"ZYZJ_BFMXB", 2, {{"YHZHID", tbl_JC_ZYZJYHZH, 1}, {"SKRQC", tbl_JC_ZYZJYHZH, 37}, {"KHYH", tbl_JC_ZYZJYHZH, 33}, {"KHZH", tbl_JC_ZYZJYHZH, 34},
                          {"YHZHCode", tbl_JC_ZYZJYHZH, 6}, {"YHZHName", tbl_JC_ZYZJYHZH, 8}}},
    {"ZYZJ_HYTKZJBF_Sub", 1, {{"YHID", tbl_JC_ZYZJYHZH, 1}, {"SKRQC", tbl_JC_ZYZJYHZH, 37}, {"YHZH", tbl_JC_ZYZJYHZH, 34}, {"YHMC", tbl_JC_ZYZJYHZH, 33}}},
    {"ZYZJ_ZBZJSR", 3, {{"QCBZ", 0, 0}, {"XTSCBZ", 0, 0}}},
};
// clang-format on

TEST(TreasuryColumns, ReferenceGroups) {
    for (const auto& e : kGroups) {
        // std::to_string takes the uint8_t as a number; written straight to a stream it would be a
        // character, and group 10 a line feed.
        SCOPED_TRACE(std::string(e.table) + " group " + std::to_string(e.group));
        std::vector<Member> members;
        // Goes through the whole table instead of looking up the expected names, so a column that
        // joins the group unexpectedly is caught as well as one that left it. A group number
        // unknown to the table gives an empty list, which matches no row of kGroups.
        for (const auto& c : Table(e.table).Columns)
            if (c.LinkGroup == e.group) members.push_back({c.Name, c.RefTableID, c.RefColumnID, c.RefDictKind});
        // Vectors are equal when their sizes and each position agree, so the same members in
        // another order fail.
        EXPECT_EQ(members, e.members);
    }
}

// In a reference group the column that carries the ID is a key; the columns
// taken over from the referenced row carry flag 0x20.
TEST(TreasuryColumns, IDColumnOfAGroupIsAKey) {
    // Takes the member names from kGroups again, but reads the references from the live
    // descriptors.
    for (const auto& e : kGroups) {
        const auto& first = Column(e.table, e.members.front().column);
        // Passes over groups with no ID to check: KZZT_DM in JC_JHSBSJPZ refers to no table at
        // all, and other groups begin with a different column of the referenced row.
        if (first.RefTableID == 0 || first.RefColumnID != col_RwID) continue;
        // Lives to the end of this pass, so it labels failures in the inner loop too.
        SCOPED_TRACE(std::string(e.table) + "." + first.Name);
        // Flags combines several bits, so the mask asks for one and ignores the rest. DWYQM, with
        // 0x30 in kColumns, passes the check for 0x20 below although 0x10 is set as well.
        EXPECT_TRUE(first.Flags & platform::cfKey);
        // Starts at 1 because member 0 is the ID column just checked. The names come from the
        // expected list, so this test relies on ReferenceGroups to show that the list is complete.
        for (std::size_t i = 1; i < e.members.size(); ++i)
            EXPECT_TRUE(Column(e.table, e.members[i].column).Flags & platform::cfReferenced) << e.members[i].column;
    }
}

}  // namespace
}  // namespace treasury_jobs
