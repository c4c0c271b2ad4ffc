// The irregular tables and columns of the catalogue. Stored databases and the
// peers of the module rely on them exactly as they are.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue_test_util.h"

namespace treasury_jobs::test_anomalies {
namespace {

using namespace testing;
using platform::TQELTableDef;

// These tests pin, value by value, the places where the treasury catalogue departs from its usual
// patterns, reading the static descriptors through the shared lookup helpers. Table and Column
// throw when a name is missing, so a renamed entry fails its test with an exception, while
// FindColumn and FindColumnByID return null and serve to prove absence. The tests share no state
// and can run in any order. The helper here lists column names in column order, so index 0 is the
// first column of the table.
std::vector<std::string> ColumnNames(const TQELTableDef& def) {
    std::vector<std::string> names;
    for (const auto& c : def.Columns) names.emplace_back(c.Name);
    return names;
}

// The row ID of this table sits in column ID 33 instead of col_RwID, so a lookup by the standard
// ID finds nothing although RWID stands first. Its flags 0x13 also lack the bit 0x08 that regular
// row IDs carry in 0x1b.
TEST(TreasuryAnomalies, TableWithoutColumnOne) {
    const auto& def = Table("JY_YSHDData");
    EXPECT_EQ(FindColumnByID(def, col_RwID), nullptr);
    const auto& rwid = Column("JY_YSHDData", "RWID");
    EXPECT_EQ(rwid.ColumnID, 33);
    EXPECT_EQ(rwid.Flags, 0x13);
    EXPECT_EQ(PositionOf(def, "RWID"), 0);
    for (const auto& c : def.Columns) EXPECT_EQ(c.Flags, 0x13) << c.Name;
    // These four code columns refer to another table yet belong to no link group. ZCJJCoDE below
    // has no reference at all, so the set cannot be extended by analogy.
    for (const char* column : {"ZCJFCODE", "KMCode", "XMCODE", "ORGCode"}) {
        EXPECT_NE(Column("JY_YSHDData", column).RefTableID, 0u) << column;
        EXPECT_EQ(Column("JY_YSHDData", column).LinkGroup, 0) << column;
    }
    EXPECT_EQ(Column("JY_YSHDData", "ZCJJCoDE").RefTableID, 0u);
}

// Each column here is either the row ID or an own column from 33 upwards; none of the standard IDs
// 2 to 18 is used. JY_YSHDData passes on the second condition alone, since its row ID is 33.
TEST(TreasuryAnomalies, TablesWithoutCodeTableOrBillColumns) {
    for (const char* table : {"JZZF_ZJZFSQGL", "JZZF_ZJZFSQMX", "jzzf_zjzfquery", "JY_HDQC", "JY_YSHDData"}) {
        SCOPED_TRACE(table);
        for (const auto& c : Table(table).Columns) EXPECT_TRUE(c.ColumnID == col_RwID || c.ColumnID >= 33) << c.Name;
    }
}

// Collects the tables without a single string or memo column. The comparison is with the whole
// set, so giving one of the two balance tables a text column fails just as a third text-free table
// would.
TEST(TreasuryAnomalies, TextFreeRows) {
    std::set<std::string> textFree;
    for (const auto& def : TreasuryTables()) {
        bool hasText = false;
        for (const auto& c : def.Columns)
            hasText |= c.DataType == platform::dtString || c.DataType == platform::dtMemo;
        if (!hasText) textFree.insert(def.Table->TableName);
    }
    EXPECT_EQ(textFree, (std::set<std::string>{"ZYZJ_HYTKZJYE", "ZYZJ_ZBZJYE"}));
}

// The three sub tables hold their head's row in column col_MstrID but declare no reference for it,
// so code that follows RefTableID from detail to head gets 0 here. Position 1 is zero-based: the
// column stands second.
TEST(TreasuryAnomalies, SubTablesWithoutMaster) {
    for (const char* table : {"ZYZJ_ZBZJBK_Sub", "ZYZJ_HYTKZJZBLR_Sub", "ZYZJ_HYTKZJBF_Sub"}) {
        SCOPED_TRACE(table);
        const auto& def = Table(table);
        EXPECT_EQ(def.Table->Kind, platform::tkBill);
        EXPECT_EQ(PositionOf(def, "MasterID"), 1);
        const auto& master = Column(table, "MasterID");
        EXPECT_EQ(master.ColumnID, col_MstrID);
        EXPECT_EQ(master.RefTableID, 0u);
        EXPECT_STREQ(master.Caption, "主表ID");
    }
    // The same gap under the other spelling of the column name.
    EXPECT_EQ(Column("JZZF_QVNZJY", "MstrID").RefTableID, 0u);
}

// The names do not tell which head a detail belongs to: JYLR03_SNZC points to YSLR_ZY, while
// JYLR01 and JYLR02 point to JYLR_ZY.
TEST(TreasuryAnomalies, MasterReferencesAcrossTheEntryBills) {
    EXPECT_EQ(Column("JYLR03_SNZC", "MstrID").RefTableID, tbl_YSLR_ZY);
    EXPECT_EQ(Column("JYLR01_JBZC", "MstrID").RefTableID, tbl_JYLR_ZY);
    EXPECT_EQ(Column("JYLR02_XMZC", "MstrID").RefTableID, tbl_JYLR_ZY);
    for (const char* head : {"YSLR_ZY", "JYLR_ZY"}) {
        SCOPED_TRACE(head);
        // In the head tables MstrID is an own column, 44, that refers to a row of YSLR_ZY, which
        // for YSLR_ZY means a row of the same table. Looking up by name finds it, looking up by
        // col_MstrID does not, so the two lookups are not interchangeable.
        const auto& own = Column(head, "MstrID");
        EXPECT_EQ(own.ColumnID, 44);
        EXPECT_STREQ(own.Caption, "汇总ID");
        EXPECT_EQ(own.RefTableID, tbl_YSLR_ZY);
        EXPECT_EQ(own.RefColumnID, col_RwID);
        EXPECT_EQ(FindColumnByID(Table(head), col_MstrID), nullptr);
    }
}

// JC_JYXM must repeat the 97 columns of JC_YSXM in the same order and add one at the end. A change
// to either table therefore has to be made in both.
TEST(TreasuryAnomalies, BalanceProjectsTwinTheBudgetProjects) {
    const auto& ysxm = Table("JC_YSXM");
    const auto& jyxm = Table("JC_JYXM");
    // The sizes are asserted before the loop because it indexes both tables with one counter.
    ASSERT_EQ(ysxm.Columns.size(), 97u);
    ASSERT_EQ(jyxm.Columns.size(), 98u);
    for (std::size_t i = 0; i < ysxm.Columns.size(); ++i) {
        // A copy, not a reference, so that the one permitted difference, StdName with 250 instead
        // of 60, can be levelled before the full descriptors are compared.
        auto twin = jyxm.Columns[i];
        if (std::string(twin.Name) == "StdName") {
            EXPECT_EQ(ysxm.Columns[i].Length, 60);
            EXPECT_EQ(twin.Length, 250);
            twin.Length = 60;
        }
        EXPECT_EQ(Describe(twin), Describe(ysxm.Columns[i]));
    }
    // Index 97 is the 98th and last column, the one without a twin.
    const auto& imFlag = jyxm.Columns[97];
    EXPECT_STREQ(imFlag.Name, "ImFlag");
    EXPECT_EQ(imFlag.ColumnID, 116);
    EXPECT_EQ(imFlag.DataType, platform::dtBoolean);
    EXPECT_STREQ(imFlag.Caption, "导入");
    const auto& xfsj = Column("JC_YSXM", "xfsj");
    EXPECT_STREQ(xfsj.Caption, "未知列");
    EXPECT_STREQ(xfsj.DefaultValue, "0");
}

// The names and contents are crossed: BJDWName takes the referenced code and BJDWCode the
// referenced name, and the captions agree with the references, not with the column names. Code
// that trusts the column names would show the two values the wrong way round.
TEST(TreasuryAnomalies, SwappedOrganisationCodeAndName) {
    const auto& name = Column("YSLR05_YSWSR", "BJDWName");
    const auto& code = Column("YSLR05_YSWSR", "BJDWCode");
    EXPECT_EQ(name.RefColumnID, col_StdCode);
    EXPECT_STREQ(name.Caption, "编辑单位代码");
    EXPECT_EQ(code.RefColumnID, col_StdName);
    EXPECT_STREQ(code.Caption, "编辑单位名称");
    EXPECT_LT(PositionOf(Table("YSLR05_YSWSR"), "BJDWName"), PositionOf(Table("YSLR05_YSWSR"), "BJDWCode"));
}

// The stored spelling is compared exactly, including case, whatever the table lookup itself
// accepts. The row ID alone occurs as rwid, Rwid and RWID, and FindColumn matches case exactly, so
// callers must use the spelling of the table at hand.
TEST(TreasuryAnomalies, NamesKeepTheirStoredCase) {
    for (const char* name : {"jzzf_zjzfquery", "JC_PrintInfo", "JY_YSHDData", "YS_YSCFMain", "YS_YSCFDetail",
                             "YS_YSTZMain", "YS_YSTZDetail", "ZYZJ_ZBZJBK_Main", "ZYZJ_HYTKZJBF_Sub"})
        EXPECT_STREQ(Table(name).Table->TableName, name);
    EXPECT_EQ(ColumnNames(Table("jzzf_zjzfquery"))[0], "rwid");
    EXPECT_EQ(ColumnNames(Table("ZYZJ_BFMXB"))[0], "Rwid");
    EXPECT_EQ(ColumnNames(Table("JZZF_ZJZFSQ"))[0], "RWID");
    EXPECT_NE(FindColumn(Table("JY_YSHDData"), "ZCJJCoDE"), nullptr);
    EXPECT_NE(FindColumn(Table("JZZF_CZDZ"), "ModeID"), nullptr);
    EXPECT_EQ(Column("JZZF_CZDZ", "ModeID").ColumnID, col_BillType);
}

// OrgID has ID 5 here, which the standard code-table columns give to ObjID, so a search by
// col_OrgID comes back empty. PrintType has 32, just below the range of own columns.
TEST(TreasuryAnomalies, PrintInfoHasItsOwnColumnIDs) {
    const auto& def = Table("JC_PrintInfo");
    EXPECT_EQ(def.Table->Kind, platform::tkCode);
    EXPECT_EQ(ColumnNames(def), (std::vector<std::string>{"RwID", "PrintType", "PrintInfoName", "PrintInfo", "IsDefault",
                                                          "ZTYear", "OrgID", "IsTemplate"}));
    EXPECT_EQ(Column("JC_PrintInfo", "PrintType").ColumnID, 32);
    EXPECT_EQ(Column("JC_PrintInfo", "OrgID").ColumnID, 5);
    EXPECT_EQ(FindColumnByID(def, col_OrgID), nullptr);
}

// Column order and column ID are independent: the row ID may stand second or sixth. Code must find
// it by ID or name and not assume position 0.
TEST(TreasuryAnomalies, ColumnOrderOddities) {
    EXPECT_EQ(PositionOf(Table("JZZF_XVYKJH"), "JHBH"), 0);
    EXPECT_EQ(PositionOf(Table("JZZF_XVYKJH"), "RwID"), 1);
    EXPECT_EQ(PositionOf(Table("JZZF_FWHFZY"), "RwID"), 5);
    // The bank account table moves its organisation into a group behind its own columns.
    const auto& orgID = Column("JC_ZYZJYHZH", "OrgID");
    EXPECT_EQ(PositionOf(Table("JC_ZYZJYHZH"), "OrgID"), 14);
    EXPECT_EQ(orgID.ColumnID, col_OrgID);
    EXPECT_EQ(orgID.LinkGroup, 1);
    EXPECT_EQ(orgID.RefTableID, tbl_OrgUnit);
    EXPECT_EQ(PositionOf(Table("JC_ZYZJYHZH"), "ZTYear"), 8);
}

// Captions are not unique within a table and sometimes merely repeat a column name, so they cannot
// serve as keys. The comparison is exact; the trailing blank in the caption of XLH is part of the
// stored text.
TEST(TreasuryAnomalies, SharedAndOddCaptions) {
    EXPECT_STREQ(Column("JZZF_YKJHZY", "LSBHZT_DM").Caption, "临时驳回状态");
    EXPECT_STREQ(Column("JZZF_YKJHZY", "LSBHZT_MC").Caption, "临时驳回状态");
    EXPECT_STREQ(Column("JZZF_SQMXQUERY", "kmdm").Caption, "类款项编码");
    EXPECT_STREQ(Column("JZZF_SQMXQUERY", "kmcode").Caption, "类款项编码");
    EXPECT_STREQ(Column("YS_YSCFMain", "BY2").Caption, "YSSLZJ");
    EXPECT_STREQ(Column("YSLR14_XZZCPZ", "lydm").Caption, "lydm");
    EXPECT_STREQ(Column("JC_HDXM", "RwID").Caption, "RwID");
    EXPECT_STREQ(Column("JZZF_ZJZFSQ", "XLH").Caption, "申请单序列号 ");
    EXPECT_STREQ(Column("JC_SKZH", "BillDate").Caption, "单据时间");
}

// YS_YSCFMain ends the name in SL and captions it as income, its three companions end it in ZC and
// caption it as expenditure. A statement written for one of them cannot be reused for YS_YSCFMain
// unchanged.
TEST(TreasuryAnomalies, SplitTablesNameTheOperatingColumnDifferently) {
    EXPECT_NE(FindColumn(Table("YS_YSCFMain"), "SYDWJYSL"), nullptr);
    EXPECT_STREQ(Column("YS_YSCFMain", "SYDWJYSL").Caption, "事业单位经营收入");
    for (const char* table : {"YS_YSCFDetail", "YS_YSTZMain", "YS_YSTZDetail"}) {
        EXPECT_EQ(FindColumn(Table(table), "SYDWJYSL"), nullptr) << table;
        EXPECT_STREQ(Column(table, "SYDWJYZC").Caption, "事业单位经营支出") << table;
    }
}

// A reference and a link group are separate properties, and either can occur without the other.
// The loop covers references with group 0, the lines after it groups with reference 0.
TEST(TreasuryAnomalies, ReferencesWithoutLinkGroups) {
    struct Ref {
        const char* column;
        uint32_t table;
        uint16_t columnID;
    };
    for (const Ref& r : {Ref{"KMBM", tbl_JC_YSKM, col_StdCode}, Ref{"KMMC", tbl_JC_YSKM, col_StdName},
                         Ref{"ZFXMBM", tbl_JC_ZFXM, col_StdCode}, Ref{"ZFXMMC", tbl_JC_ZFXM, col_StdName}}) {
        const auto& c = Column("JZZF_CZNZJY", r.column);
        EXPECT_EQ(c.RefTableID, r.table) << r.column;
        EXPECT_EQ(c.RefColumnID, r.columnID) << r.column;
        EXPECT_EQ(c.LinkGroup, 0) << r.column;
    }
    // Link groups without a reference.
    EXPECT_EQ(Column("JC_XTPZ", "PZLX_DM").LinkGroup, 1);
    EXPECT_EQ(Column("JC_XTPZ", "PZLX_DM").RefTableID, 0u);
    EXPECT_EQ(Column("JC_JHSBSJPZ", "DWJC_DM").LinkGroup, 3);
    EXPECT_EQ(Column("JC_JHSBSJPZ", "DWJC_DM").RefTableID, 0u);
    // FSZT_DM refers to the code of the temporary rejection states in a group of its own.
    const auto& fszt = Column("JZZF_YKJHZY", "FSZT_DM");
    EXPECT_EQ(fszt.RefTableID, tbl_JC_LSBHZT);
    EXPECT_EQ(fszt.LinkGroup, 9);
    // The quotes belong to the default text itself, so it is four characters long.
    EXPECT_STREQ(fszt.DefaultValue, "'01'");
}

TEST(TreasuryAnomalies, CodeTablesOfTheirOwnShape) {
    // JC_HDXM: a code table with none of the code-table columns but the row ID.
    for (const auto& c : Table("JC_HDXM").Columns) EXPECT_TRUE(c.ColumnID == col_RwID || c.ColumnID >= 33) << c.Name;
    // JC_DQYSPC: code and name, none of the tree columns.
    const auto& dq = Table("JC_DQYSPC");
    EXPECT_NE(FindColumnByID(dq, col_StdCode), nullptr);
    EXPECT_NE(FindColumnByID(dq, col_StdName), nullptr);
    // None of these may be assumed for a table merely because its kind is tkCode.
    for (int16_t id : {col_PrntCode, col_Level, col_StartFlag, col_OverDueTime, col_OrgID, col_ZTYear})
        EXPECT_EQ(FindColumnByID(dq, id), nullptr) << id;
}

// The year is not tied to one name, type or ID. JC_SXH keeps it as text in the standard year
// column, ZYZJ_NDJZ as own column 34, and the last two tables use the standard ID under other
// names.
TEST(TreasuryAnomalies, YearColumnsOutsideColumnFour) {
    const auto& nd = Column("JC_SXH", "ND");
    EXPECT_EQ(nd.ColumnID, col_ZTYear);
    EXPECT_EQ(nd.DataType, platform::dtString);
    EXPECT_EQ(nd.Length, 4);
    EXPECT_EQ(Column("ZYZJ_NDJZ", "ZtYear").ColumnID, 34);
    EXPECT_EQ(FindColumnByID(Table("ZYZJ_NDJZ"), col_ZTYear), nullptr);
    EXPECT_EQ(Column("ZYZJ_ZJQKB", "ZYYear").ColumnID, col_ZTYear);
    EXPECT_EQ(Column("YS_YSCFMain", "DWND").ColumnID, col_ZTYear);
}

// ORDER and SELECT are reserved words in SQL, so statements naming these columns have to quote
// them.
TEST(TreasuryAnomalies, ColumnsNamedLikeSqlWords) {
    EXPECT_EQ(Column("JZZF_QVNZJY", "ORDER").ColumnID, 53);
    EXPECT_EQ(Column("JZZF_ZJZFSQMX", "Select").ColumnID, 72);
}

}  // namespace
}  // namespace treasury_jobs
