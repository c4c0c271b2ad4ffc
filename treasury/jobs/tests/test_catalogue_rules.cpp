// The rules that hold across the whole catalogue: kinds, the standard
// code-table columns, flags, types, lengths, decimals, references and link
// groups. Each test states a rule and the exact exceptions to it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_test_util.h"

namespace treasury_jobs::test_catalogue_rules {
namespace {

using namespace testing;
using platform::TQELColumnLabelData;
using platform::TQELTableDef;

using ColumnRef = std::pair<std::string, std::string>;  // table, column

// The tests walk the whole catalogue with a predicate, gather what deviates from a rule, and
// compare the result with a literal set or count. Because the sets are compared for equality, a
// new deviation fails and so does the disappearance of a known one; changing a table usually means
// updating the expectation beside the rule. A predicate sees the table and the column, and its
// hits are kept as pairs of names, which order the result and make a mismatch readable. The
// catalogue is only read, so the tests do not depend on each other.
template <class Pred>
std::set<ColumnRef> ColumnsWhere(Pred pred) {
    std::set<ColumnRef> found;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns)
            if (pred(def, c)) found.emplace(def.Table->TableName, c.Name);
    return found;
}

// The table-level counterpart of ColumnsWhere. Results are keyed by table name, so the counts
// checked later are counts of distinct names.
template <class Pred>
std::set<std::string> TablesWhere(Pred pred) {
    std::set<std::string> found;
    for (const auto& def : TreasuryTables())
        if (pred(def)) found.insert(def.Table->TableName);
    return found;
}

// Memo counts as text as well; the length rules depend on this split.
bool IsText(const TQELColumnLabelData& c) {
    return c.DataType == platform::dtString || c.DataType == platform::dtMemo;
}

// The four counts add up to 131 tables. Adding a table raises one of them, and often a count in
// the tests below too.
TEST(CatalogueRules, TablesPerKind) {
    std::map<uint32_t, int> kinds;
    for (const auto& def : TreasuryTables()) ++kinds[def.Table->Kind];
    // operator[] yields 0 for a kind that never occurred, so a vanished kind shows as a wrong
    // count and not as an error.
    EXPECT_EQ(kinds[platform::tkOther], 29);
    EXPECT_EQ(kinds[platform::tkCode], 55);
    EXPECT_EQ(kinds[platform::tkBill], 41);
    EXPECT_EQ(kinds[platform::tkBaseDataBill], 6);
    EXPECT_EQ(TablesWhere([](const TQELTableDef& d) { return d.Table->Kind == platform::tkBaseDataBill; }),
              (std::set<std::string>{"JC_YSXM", "JC_SKZH", "JC_ZFXM", "ZYZJ_BFSJWHB", "JC_ZYZJZJXM", "JC_JYXM"}));
}

// The standard code-table columns, as JC_ZCLX has them.
// clang-format off
const TQELColumnLabelData kStdColumns[] = {
    {"RwID",        "行ID",     "",     "", 0, 0, 0, 1,  0,   0, 0, platform::dtInteger, 0x1b, {}},
    {"StdName",     "名称",     "",     "", 0, 0, 0, 8,  60,  0, 0, platform::dtString,  0x12, {}},
    {"StdCode",     "代码",     "",     "", 0, 0, 0, 6,  50,  0, 0, platform::dtString,  0x12, {}},
    {"PrntCode",    "父码",     "''",   "", 0, 0, 0, 7,  60,  0, 0, platform::dtString,  0x11, {}},
    {"Level",       "级次",     "-1",   "", 0, 0, 0, 9,  0,   0, 0, platform::dtInteger, 0x11, {}},
    {"StartFlag",   "是否启用", "1",    "", 0, 0, 0, 12, 0,   0, 0, platform::dtBoolean, 0x11, {}},
    {"ShrtNm",      "助记码",   "''",   "", 0, 0, 0, 10, 25,  0, 0, platform::dtString,  0x10, {}},
    {"Remark",      "备注",     "",     "", 0, 0, 0, 18, 250, 0, 0, platform::dtString,  0x10, {}},
    {"OrgID",       "组织ID",   "0",    "", 0, 0, 0, 11, 0,   0, 0, platform::dtInteger, 0x11, {}},
    {"ZTYear",      "年度",     "0",    "", 0, 0, 0, 4,  0,   0, 0, platform::dtInteger, 0x13, {}},
    {"RwVrsn",      "行版本",   "0",    "", 0, 0, 0, 3,  0,   0, 0, platform::dtInteger, 0x11, {}},
    {"ObjID",       "ObjID",    "0",    "", 0, 0, 0, 5,  0,   0, 0, platform::dtInteger, 0x11, {}},
    {"OverDueTime", "截止时间", "3000", "", 0, 0, 0, 17, 0,   0, 0, platform::dtInteger, 0x11, {}},
};
// clang-format on

TEST(CatalogueRules, PlainCodeTableHasTheStandardColumns) {
    // JC_ZCLX is compared in every field through Describe, which anchors the template to a real
    // table before other tests build on it. The size is asserted first because the loop indexes
    // both sequences.
    const auto& def = Table("JC_ZCLX");
    ASSERT_EQ(def.Columns.size(), std::size(kStdColumns));
    for (std::size_t i = 0; i < std::size(kStdColumns); ++i) EXPECT_EQ(Describe(def.Columns[i]), Describe(kStdColumns[i]));
}

// Compares only name, ID and order of the leading columns; flags, lengths and defaults may differ,
// and further columns may follow. Tables that are too short are turned away before the indexing.
bool BeginsWithStandardColumns(const TQELTableDef& def) {
    if (def.Columns.size() < std::size(kStdColumns)) return false;
    for (std::size_t i = 0; i < std::size(kStdColumns); ++i)
        if (std::string(def.Columns[i].Name) != kStdColumns[i].Name || def.Columns[i].ColumnID != kStdColumns[i].ColumnID)
            return false;
    return true;
}

TEST(CatalogueRules, FiftyThreeTablesBeginWithTheStandardColumns) {
    // Starts from the 55 code tables, takes away four of another shape and adds two base-data
    // bills that share the layout: 55 - 4 + 2 = 53.
    auto expected = TablesWhere([](const TQELTableDef& d) { return d.Table->Kind == platform::tkCode; });
    for (const char* other : {"JC_ZYZJYHZH", "JC_DQYSPC", "JC_PrintInfo", "JC_HDXM"}) expected.erase(other);
    expected.insert("ZYZJ_BFSJWHB");
    expected.insert("JC_ZYZJZJXM");
    EXPECT_EQ(expected.size(), 53u);
    EXPECT_EQ(TablesWhere(BeginsWithStandardColumns), expected);
}

// Plain code tables: nothing but the standard columns, unchanged, or with the
// code (the name in JC_XMLB) flagged unique.
TEST(CatalogueRules, PlainCodeTablesDifferOnlyInTheUniqueColumn) {
    const std::set<std::string> plain = {
        "JC_ZCLX",  "JC_JJFL",  "JC_JHXZ",  "JC_JHLX",  "JC_SBLX",    "JC_JHZT",     "JC_JHWZ",
        "JC_LSBHZT", "JC_SQFL", "JC_ZJXZ",  "JC_YSLX",  "JC_ZFFS",    "JC_SJZT",     "JC_JZZFZCLX",
        "JC_ZZZT",  "JC_DZZT",  "JC_HDQRZT", "JC_SPZT", "JC_ZGDWYJ",  "JC_DZSBZT",   "JC_DZHZZT",
        "JC_DZHDZT", "JC_FWHFSBZT", "JC_ZCJJFL", "JC_ZCJYLX"};
    const std::set<std::string> uniqueCode = {
        "JC_ZCFL", "JC_YSPC", "JC_YSZT",  "JC_WBLB",  "JC_CGFS",     "JC_KPJY",     "JC_PSFS",    "JC_SBZT",
        "JC_XMSX", "JC_XMZT", "JC_XMK",   "JC_ZDYSZ", "JC_BXLX",     "JC_ZYZJSRLX", "JC_ZYZJZCLX", "JC_ZYZJZJLY",
        "JC_ZYZJZJLX"};
    // A set swallows duplicates, so a name typed twice in the lists above would go unnoticed
    // without these counts.
    ASSERT_EQ(plain.size(), 25u);
    ASSERT_EQ(uniqueCode.size(), 17u);
    // A null uniqueColumn means no deviation is allowed. The size assertion leaves only this
    // lambda when it fails, so the remaining tables are still checked.
    auto check = [&](const std::string& name, const char* uniqueColumn) {
        SCOPED_TRACE(name);
        const auto& def = Table(name);
        EXPECT_EQ(def.Table->Kind, platform::tkCode);
        ASSERT_EQ(def.Columns.size(), std::size(kStdColumns));
        for (std::size_t i = 0; i < std::size(kStdColumns); ++i) {
            // Works on a copy, since kStdColumns is shared by the other tests. The affected column
            // normally has 0x12, and 0x16 adds just the unique bit 0x04; everything else must
            // still match.
            auto expected = kStdColumns[i];
            if (uniqueColumn && std::string(expected.Name) == uniqueColumn) expected.Flags = 0x16;
            EXPECT_EQ(Describe(def.Columns[i]), Describe(expected));
        }
    };
    for (const auto& name : plain) check(name, nullptr);
    for (const auto& name : uniqueCode) check(name, "StdCode");
    check("JC_XMLB", "StdName");
}

// Code trees: PrntCode, Level, StartFlag, OverDueTime, OrgID and ZTYear.
TEST(CatalogueRules, CodeTreeColumnsAndTheirDefaults) {
    // A table counts as a tree by the names of its columns alone. IDs and defaults are checked
    // afterwards, so that a deviating column is reported instead of dropping its table from the
    // set.
    auto trees = TablesWhere([](const TQELTableDef& d) {
        for (const char* name : {"PrntCode", "Level", "StartFlag", "OverDueTime", "OrgID", "ZTYear"})
            if (!FindColumn(d, name)) return false;
        return true;
    });
    // Both kinds together make 55 + 6 = 61 tables, and the three exceptions leave 58. JC_ZYZJYHZH
    // stays in: its columns are ordered differently, but it has all six.
    auto expected = TablesWhere([](const TQELTableDef& d) {
        return d.Table->Kind == platform::tkBaseDataBill || d.Table->Kind == platform::tkCode;
    });
    for (const char* other : {"JC_DQYSPC", "JC_PrintInfo", "JC_HDXM"}) expected.erase(other);
    EXPECT_EQ(trees.size(), 58u);
    EXPECT_EQ(trees, expected);
    // Column name to expected ID and default. The default '' is two quote characters, which
    // differs from an empty default text.
    const std::map<std::string, std::pair<int16_t, std::string>> standard = {
        {"PrntCode", {7, "''"}},     {"Level", {9, "-1"}}, {"StartFlag", {12, "1"}},
        {"OverDueTime", {17, "3000"}}, {"OrgID", {11, "0"}}, {"ZTYear", {4, "0"}}};
    std::set<ColumnRef> deviating;
    for (const auto& name : trees)
        for (const auto& [column, idAndDefault] : standard) {
            const auto& c = Column(name, column);
            if (c.ColumnID != idAndDefault.first || c.DefaultValue != idAndDefault.second)
                deviating.emplace(name, column);
        }
    // The payment projects keep their organisation in an own column 52 without a default.
    EXPECT_EQ(deviating, (std::set<ColumnRef>{{"JC_ZFXM", "OrgID"}}));
}

// Counts required columns that declare no default, so whoever inserts a row must supply the value.
// The whole map is compared, hence such a column of a third data type fails too. A default of ''
// does not count as missing, because its first character is a quote.
TEST(CatalogueRules, RequiredColumnsWithoutDefault) {
    std::map<uint8_t, int> perType;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns)
            if ((c.Flags & platform::cfRequired) && c.DefaultValue[0] == '\0') ++perType[c.DataType];
    EXPECT_EQ(perType, (std::map<uint8_t, int>{{platform::dtInteger, 212}, {platform::dtString, 171}}));
}

// Splits the unique columns into the regular case, StdCode, and the rest, which is listed in full.
// Of the 20 codes, 17 belong to the plain code tables of the test above.
TEST(CatalogueRules, UniqueColumns) {
    auto found = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return c.Flags & platform::cfUnique; });
    std::set<ColumnRef> codes;
    std::set<ColumnRef> others;
    for (const auto& f : found) (f.second == "StdCode" ? codes : others).insert(f);
    EXPECT_EQ(codes.size(), 20u);
    for (const auto& [table, column] : codes) EXPECT_EQ(Column(table, column).Flags, 0x16) << table;
    EXPECT_EQ(others, (std::set<ColumnRef>{{"JC_XMLB", "StdName"},
                                           {"JC_YSKM", "YSKMBH"},
                                           {"JC_YSXM", "YSXMBH"},
                                           {"JC_JYXM", "YSXMBH"},
                                           {"JC_XTPZ", "WYBH"},
                                           {"JC_JHSBSJPZ", "WYBH"},
                                           {"JC_ZYZJYHZH", "KHZH"},
                                           {"JC_YSZB", "YSZBBH"},
                                           {"JC_SXH", "SXBH"},
                                           {"JZZF_ZJZFSQ", "SQDBH"}}));
    // Uniqueness is the bit 0x04, and it combines freely with the others: 0x14 is stored and
    // unique, while 0x1c carries the row-ID bit 0x08 as well.
    EXPECT_EQ(Column("JC_XMLB", "StdName").Flags, 0x16);
    EXPECT_EQ(Column("JC_YSKM", "YSKMBH").Flags, 0x17);
    EXPECT_EQ(Column("JC_JYXM", "YSXMBH").Flags, 0x17);
    EXPECT_EQ(Column("JC_ZYZJYHZH", "KHZH").Flags, 0x14);
    EXPECT_EQ(Column("JC_SXH", "SXBH").Flags, 0x15);
    EXPECT_EQ(Column("JZZF_ZJZFSQ", "SQDBH").Flags, 0x1c);
}

// The row-ID flag and column ID 1 are two different things. Two columns have the flag under
// another ID, so code looking for the key must not go by the flag alone.
TEST(CatalogueRules, RowIDFlag) {
    auto flagged = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) {
        return (c.Flags & platform::cfRowID) && c.ColumnID != col_RwID;
    });
    EXPECT_EQ(flagged, (std::set<ColumnRef>{{"JZZF_ZJZFSQ", "SQDBH"}, {"YS_YSTZMain", "HZMCID"}}));
    auto rowIDs = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return c.ColumnID == col_RwID; });
    // One fewer than the 131 tables, because JY_YSHDData keeps its row ID in column 33.
    EXPECT_EQ(rowIDs.size(), 130u);
    for (const auto& [table, column] : rowIDs) {
        const auto& c = Column(table, column);
        EXPECT_EQ(c.Flags, 0x1b) << table;
        EXPECT_EQ(c.DataType, platform::dtInteger) << table;
    }
}

// XMName of JZZF_FWHFMX is the single column without the stored flag, so code that handles stored
// columns has to look at the flag and cannot take the whole column list.
TEST(CatalogueRules, StoredFlagOnEveryColumnButOne) {
    auto unflagged = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return !(c.Flags & platform::cfStored); });
    EXPECT_EQ(unflagged, (std::set<ColumnRef>{{"JZZF_FWHFMX", "XMName"}}));
}

// A column taken over from a reference normally belongs to a link group. Among the exceptions,
// KMMC and ZFXMMC do have a reference but group 0; their code columns KMBM and ZFXMBM are absent
// here because they lack the flag.
TEST(CatalogueRules, TakenOverColumnsOutsideLinkGroups) {
    auto outside = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) {
        return (c.Flags & platform::cfReferenced) && c.LinkGroup == 0;
    });
    EXPECT_EQ(outside, (std::set<ColumnRef>{{"JZZF_CZDZ", "BillTitle"},
                                            {"JZZF_CZDZ", "JEDW"},
                                            {"JZZF_NZJYZT", "BillTitle"},
                                            {"JZZF_NZJYZT", "JEDW"},
                                            {"JZZF_ZJZFSQ", "JEDW"},
                                            {"JZZF_CZNZJY", "KMMC"},
                                            {"JZZF_CZNZJY", "ZFXMMC"}}));
}

// The bits can be read off these bytes: 0x10 stored, 0x20 taken over, 0x08 row ID, 0x04 unique.
// Only 0x20 lacks the stored bit, which is the column from the stored-flag test. 0x38 = 0x20 +
// 0x10 + 0x08 belongs to HZMCID, the other column flagged as row ID outside column 1.
TEST(CatalogueRules, FlagBytesThatOccur) {
    std::set<int> bytes;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns) bytes.insert(c.Flags);
    EXPECT_EQ(bytes, (std::set<int>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x1b, 0x1c, 0x20, 0x30, 0x38}));
}

TEST(CatalogueRules, DataTypes) {
    std::map<int, int> types;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns) ++types[c.DataType];
    // The codes are copied out before types is indexed again, since operator[] adds a zero entry
    // for a missing type and would hide its absence.
    std::set<int> codes;
    for (const auto& [code, count] : types) codes.insert(code);
    EXPECT_EQ(codes, (std::set<int>{platform::dtBoolean, platform::dtInteger, platform::dtDateTime, platform::dtFloat,
                                    platform::dtCurrency, platform::dtString, platform::dtMemo}));
    EXPECT_EQ(types[platform::dtMemo], 17);
    // Floating-point columns are confined to two tables; a new one elsewhere, for example for an
    // amount, fails here.
    auto floats = TablesWhere([](const TQELTableDef& d) {
        for (const auto& c : d.Columns)
            if (c.DataType == platform::dtFloat) return true;
        return false;
    });
    EXPECT_EQ(floats, (std::set<std::string>{"YSLR13_ZCCLQK", "YSLR14_XZZCPZ"}));
}

// Lengths of text and other columns are gathered separately because a length is also stored for
// types such as integer, where it is usually not the size of a text. A new length has to be added
// to the matching set.
TEST(CatalogueRules, Lengths) {
    std::set<int> textLengths, otherWidths;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns) (IsText(c) ? textLengths : otherWidths).insert(c.Length);
    // 4000: the option text of jc_xtpz, which holds whole organisation conversion lists.
    EXPECT_EQ(textLengths, (std::set<int>{0, 1, 2, 4, 10, 14, 15, 20, 25, 30, 32, 50, 60, 80, 100, 200, 250, 255, 400,
                                          500, 1024, 4000}));
    EXPECT_EQ(otherWidths, (std::set<int>{0, 6, 10, 14, 15, 16, 25, 38, 60, 1024}));
    // Texts of length 0: eight code and name columns of reference groups.
    auto emptyTexts = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return IsText(c) && c.Length == 0; });
    // A text length of 0 is accepted only for columns taken over within a link group, as the loop
    // demands: group not 0 and flags 0x30. Code that sizes a buffer or field from Length must
    // allow for this.
    EXPECT_EQ(emptyTexts.size(), 8u);
    for (const auto& [table, column] : emptyTexts) {
        const auto& c = Column(table, column);
        EXPECT_NE(c.LinkGroup, 0) << table << "." << column;
        EXPECT_EQ(c.Flags, 0x30) << table << "." << column;
    }
    // The two attachment columns have the length 1024 but are not of a text type.
    auto wide = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return !IsText(c) && c.Length == 1024; });
    EXPECT_EQ(wide, (std::set<ColumnRef>{{"BMYS_XMKXXBG", "attach"}, {"BMYS_XMWBFJ", "attach"}}));
}

TEST(CatalogueRules, Decimals) {
    std::map<int, int> decimals;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns) ++decimals[c.Decimals];
    // The size is taken before the lookups below, because operator[] would add missing keys. The
    // four values are 0, 2, 4 and 18, the last of them in a single column.
    EXPECT_EQ(decimals.size(), 4u);
    EXPECT_EQ(decimals[18], 1);
    EXPECT_GT(decimals[2], 0);
    EXPECT_GT(decimals[4], 0);
    EXPECT_EQ(Column("ZYZJ_HYTKZJSQ", "KSQJE").Decimals, 18);
}

// Extra holds four small values that are all zero almost everywhere. The map is keyed by table and
// column, so both an additional entry and a changed position of the 1 are caught.
TEST(CatalogueRules, Word9IsZeroButInFiveColumns) {
    std::map<ColumnRef, std::vector<int>> nonZero;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns)
            if (c.Extra[0] || c.Extra[1] || c.Extra[2] || c.Extra[3])
                nonZero[{def.Table->TableName, c.Name}] = {c.Extra[0], c.Extra[1], c.Extra[2], c.Extra[3]};
    // The 1 stands at index 2, counted from 0; XMName has it at index 1 instead.
    const std::vector<int> byte2 = {0, 0, 1, 0};
    EXPECT_EQ(nonZero, (std::map<ColumnRef, std::vector<int>>{{{"JC_HZBS", "StdCode"}, byte2},
                                                              {{"JC_HZBS", "ZTYear"}, byte2},
                                                              {{"JC_HZMC", "StdCode"}, byte2},
                                                              {{"JC_HZMC", "ZTYear"}, byte2},
                                                              {{"YS_YSCFMain", "XMName"}, {0, 1, 0, 0}}}));
}

// Sorts each column into one of three cases: no reference, a reference inside the catalogue, or a
// reference to a platform table. A column has to satisfy the conditions of its case.
TEST(CatalogueRules, ReferencesResolve) {
    // These tables are not in the catalogue, so their columns cannot be looked up. The map lists
    // the column IDs that may be referred to, and a reference to a further platform column has to
    // be entered here.
    const std::map<uint32_t, std::set<int>> platformColumns = {
        {tbl_Dictionary, {1, 8}}, {tbl_OrgUnit, {1, 6, 8, 9, 33, 78}}, {tbl_UnitNature, {1, 6, 8}}, {tbl_UnitSecurityLevel, {1, 6, 8}}};
    std::set<int> dictKinds;
    for (const auto& def : TreasuryTables())
        for (const auto& c : def.Columns) {
            // Without a target table the column and dictionary parts must be zero too, so testing
            // RefTableID alone is enough to know whether there is a reference.
            if (c.RefTableID == 0) {
                EXPECT_EQ(c.RefColumnID, 0);
                EXPECT_EQ(c.RefDictKind, 0);
                continue;
            }
            SCOPED_TRACE(std::string(def.Table->TableName) + "." + c.Name);
            // The target column must exist in the target table, which catches a reference left
            // behind when a column is removed or given another ID.
            if (const auto* target = FindTreasuryTable(c.RefTableID)) {
                EXPECT_NE(FindColumnByID(*target, static_cast<int16_t>(c.RefColumnID)), nullptr);
                EXPECT_EQ(c.RefDictKind, 0);
                continue;
            }
            auto platformTable = platformColumns.find(c.RefTableID);
            // An assertion and not an expectation, because the next line dereferences the
            // iterator. An unknown target table ends the whole test here.
            ASSERT_NE(platformTable, platformColumns.end());
            EXPECT_TRUE(platformTable->second.count(c.RefColumnID));
            // Demands both directions: a reference to the dictionary names a dictionary kind, and
            // a reference to another platform table names none.
            EXPECT_EQ(c.RefDictKind != 0, c.RefTableID == tbl_Dictionary);
            if (c.RefDictKind) dictKinds.insert(c.RefDictKind);
        }
    EXPECT_EQ(dictKinds, (std::set<int>{dk_YesNo, dk_FundIndicator, dk_ProjectType}));
}

// The columns of a link group are filled from one referenced row, so within a table a group may
// have just one target. The same group number in another table is unrelated, which is why the map
// is created anew for each table.
TEST(CatalogueRules, LinkGroupsReferToOneTable) {
    for (const auto& def : TreasuryTables()) {
        std::map<int, std::set<uint32_t>> targets;
        for (const auto& c : def.Columns) {
            EXPECT_LE(c.LinkGroup, 15);
            // Group 0 means no group. Grouped columns without a reference, such as PZLX_DM in
            // JC_XTPZ, are passed over; counting their target 0 would make a mixed group look like
            // two targets.
            if (c.LinkGroup && c.RefTableID) targets[c.LinkGroup].insert(c.RefTableID);
        }
        for (const auto& [group, tables] : targets)
            EXPECT_EQ(tables.size(), 1u) << def.Table->TableName << " group " << group;
    }
}

// A detail table is recognised by column 2 with a reference to a row ID. 27 tables qualify, and
// with the five exceptions 32 tables have the column.
TEST(CatalogueRules, DetailTablesReferToTheirMaster) {
    auto details = TablesWhere([](const TQELTableDef& d) {
        const auto* c = FindColumnByID(d, col_MstrID);
        return c && c->RefTableID != 0 && c->RefColumnID == col_RwID;
    });
    EXPECT_EQ(details.size(), 27u);
    auto withColumn2 = TablesWhere([](const TQELTableDef& d) { return FindColumnByID(d, col_MstrID) != nullptr; });
    std::set<std::string> withoutMaster;
    for (const auto& t : withColumn2)
        if (!details.count(t)) withoutMaster.insert(t);
    // A column 2 without a reference: the reconciliation data reach their head by its number CZDZBBH.
    EXPECT_EQ(withoutMaster, (std::set<std::string>{"JZZF_QVNZJY", "JZZF_CZDZSJ", "ZYZJ_ZBZJBK_Sub", "ZYZJ_HYTKZJZBLR_Sub",
                                                    "ZYZJ_HYTKZJBF_Sub"}));
}

// Three tables break the rule for two reasons: in JZZF_XVYKJH and JZZF_FWHFZY the row ID comes
// later, at positions 1 and 5, while JY_YSHDData begins with a row ID whose column ID is 33. The
// access to Columns[0] relies on each table having at least one column.
TEST(CatalogueRules, RowIDStandsFirst) {
    auto notFirst = TablesWhere([](const TQELTableDef& d) { return d.Columns[0].ColumnID != col_RwID; });
    EXPECT_EQ(notFirst, (std::set<std::string>{"JZZF_XVYKJH", "JZZF_FWHFZY", "JY_YSHDData"}));
}

TEST(CatalogueRules, StandardAndOwnColumnIDs) {
    // IDs 1 to 18 are the standard columns with their types; own columns start at 33.
    const std::map<int, uint8_t> standardTypes = {
        {1, platform::dtInteger},  {2, platform::dtInteger},  {3, platform::dtInteger}, {4, platform::dtInteger},
        {5, platform::dtInteger},  {6, platform::dtString},   {7, platform::dtString},  {8, platform::dtString},
        {9, platform::dtInteger},  {10, platform::dtString},  {11, platform::dtInteger}, {12, platform::dtBoolean},
        {13, platform::dtInteger}, {14, platform::dtInteger}, {15, platform::dtDateTime}, {16, platform::dtString},
        {17, platform::dtInteger}, {18, platform::dtString}};
    // IDs 19 to 32 are left free between the two ranges, with one known exception. A new own
    // column should take an ID from 33 upwards.
    auto between = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return c.ColumnID > 18 && c.ColumnID < 33; });
    EXPECT_EQ(between, (std::set<ColumnRef>{{"JC_PrintInfo", "PrintType"}}));
    auto otherType = ColumnsWhere([&](const TQELTableDef&, const TQELColumnLabelData& c) {
        // The comparison with 18 must come first, because at() throws for an ID that is not in the
        // map, such as 33.
        return c.ColumnID <= 18 && standardTypes.at(c.ColumnID) != c.DataType;
    });
    // JC_SXH keeps its year as a four-character text in column 4.
    EXPECT_EQ(otherType, (std::set<ColumnRef>{{"JC_SXH", "ND"}}));
    EXPECT_EQ(ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) { return c.ColumnID <= 0; }).size(), 0u);
}

// Decimals are expected on currency and float columns. The four others are kept as they are, so
// code must decide by DataType whether a value is an amount, and not by Decimals being non-zero.
TEST(CatalogueRules, DecimalsOnlyOnCurrencyBeyondTheKnownFew) {
    auto odd = ColumnsWhere([](const TQELTableDef&, const TQELColumnLabelData& c) {
        return c.Decimals && c.DataType != platform::dtCurrency && c.DataType != platform::dtFloat;
    });
    EXPECT_EQ(odd, (std::set<ColumnRef>{{"YSLR14_QJJC", "QJJC"},
                                        {"YSLR14_QJJC", "FYJC"},
                                        {"YS_YSCFDetail", "BJDWID"},
                                        {"ZYZJ_ZJBKB", "JYJE"}}));
}

}  // namespace
}  // namespace treasury_jobs
