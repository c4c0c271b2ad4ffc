// The scope-division report conditions: their statements as golden texts
// per case, each also run on the embedded engine against a small fixture
// (the ranked reports through the roll-up of the compatibility layer: the
// grand total, each level's subtotal heading its units, the units ranked),
// and their records streamed and copied.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "K8_Util_JZZFFilterFWHF.h"
#include "platform/analysis/fixfilter.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_scope_division_queries {

using namespace platform;
using namespace treasury_client;

namespace {

// Compares with the golden statement (K8_UPDATE_GOLDEN=1 writes it anew).
void ExpectGolden(const std::string& name, const std::string& sql) {
    const auto file = std::filesystem::path(K8_TESTS_DIR) / "data" / (name + ".sql");
    if (std::getenv("K8_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << sql << "\n";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(sql + "\n", text.str()) << name;
    platform::testing::ExpectOnProductSchema(sql);
}

class ScopeDivisionQueries : public ::testing::Test {
protected:
    ScopeDivisionQueries() {
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
             "(1, '001', '主管局', '|1|', 1, 'G1')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
             "(2, '001001', '主管局本级', '|1|2|', -2, 'G2')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
             "(3, '001002', '分局', '|1|3|', -2, 'G3')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
             "(4, '002', '外局', '|4|', -2, 'G4')");
        Exec("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '2')");
        Exec("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (2, 'JJORGLEVEL', '基金', '1')");
        Exec("insert into jc_zjxz (RwID, StdCode, StdName) values (1, '11', '一般预算')");
        Exec("insert into jc_zjxz (RwID, StdCode, StdName) values (2, '12', '基金预算')");
        Exec("insert into jc_fwhfsbzt (RwID, StdCode, StdName) values (5, '11', '已上报')");
        Exec("insert into jc_fwhfsbzt (RwID, StdCode, StdName) values (6, '01', '未上报')");
        Exec("insert into jc_yskm (RwID, StdCode, StdName) values (9, '2010101', '行政运行')");
        Exec("insert into jc_zfxm (RwID, StdCode, StdName, XMBH, ND) values (1, 'XM1', '办公楼维修', 'B1', 2025)");
        Exec("insert into jc_yspc (RwID, StdCode, StdName) values (3, '01', '一上')");
        // Unit 3: adjustment 0 with both parts, 1 with nothing, 2 with only an
        // authorized part; unit 4 outside the report unit; one unreported division.
        Head(1, 3, 0, 5);
        Head(2, 3, 1, 5);
        Head(3, 3, 2, 5);
        Head(4, 4, 0, 5);
        Head(5, 2, 0, 6);
        Row(1, 3, 0, "'B1'", 1, 2);
        Row(2, 3, 1, "null", 0, 0);
        Row(3, 3, 2, "null", 0, 0.5);
        Row(4, 4, 0, "null", 7, 7);
        Row(5, 2, 0, "null", 9, 9);
        session.Login(EncodeDate(2025, 3, 1), 1);
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    void Head(int id, int unit, int adjustment, int state) {
        Exec("insert into JZZF_FWHFZY (RwID, DWID, ND, FWHFPCID, FWHFTZCount, ZJXZID, SBZTID) values (" +
             std::to_string(id) + ", " + std::to_string(unit) + ", 2025, 3, " + std::to_string(adjustment) + ", 1, " +
             std::to_string(state) + ")");
    }
    void Row(int id, int unit, int adjustment, const char* project, double direct, double authorized) {
        Exec("insert into JZZF_FWHFMX (RwID, DWID, ND, KMID, XMBH, ZCLX_DM, FWHFPCID, FWHFTZCount, ZJXZID, ZJZCJE, "
             "SQZCJE) values (" + std::to_string(id) + ", " + std::to_string(unit) + ", 2025, 9, " + project +
             ", '11', 3, " + std::to_string(adjustment) + ", 1, " + std::to_string(direct) + ", " +
             std::to_string(authorized) + ")");
    }
    // The rows as "unit|project|direct|authorized|batch" lines.
    std::string Run(const std::string& sql) {
        platform::testing::ExpectOnProductSchema(sql);
        auto rs = session.Context().OpenRecordSet(sql);
        std::string out;
        for (rs->First(); !rs->Eof(); rs->Next())
            out += rs->FieldByName("orgcode").AsString() + "|" + rs->FieldByName("xmcode").AsString() + "|" +
                   rs->FieldByName("jbzjzcje").AsString() + "|" + rs->FieldByName("jbsqzcje").AsString() + "|" +
                   rs->FieldByName("pcname").AsString() + "\n";
        return out;
    }
    // The ranked report's rows as "seq|top|level|unit|name|project|total|direct|authorized|project direct|
    // project authorized" lines, "-" for null.
    std::string Ranked(const std::string& sql) {
        platform::testing::ExpectOnProductSchema(sql);
        auto rs = session.Context().OpenRecordSet(sql);
        std::string out;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            bool first = true;
            for (const char* name : {"seq", "top", "dwjc", "orgcode", "orgname", "xm", "ysje", "jbzjzcje", "jbsqzcje",
                                     "xmzjzcje", "xmsqzcje"}) {
                auto field = rs->FieldByName(name);
                out += (first ? "" : "|") + (field.IsNull() ? std::string("-") : field.AsString());
                first = false;
            }
            out += "\n";
        }
        return out;
    }
    template <class A>
    std::unique_ptr<A> Atom(int32_t orgID) {
        auto atom = std::make_unique<A>();
        atom->SetUIContext(&session.Context());
        atom->SetOrgID(orgID);
        return atom;
    }

    platform::testing::TTestSession session;
};

TEST_F(ScopeDivisionQueries, ProposalTablePerCase) {
    auto both = Atom<TFWHFJYBQueryAtom>(1);
    EXPECT_EQ(both->Caption(), "范围划分建议表");
    both->Data.ND = 2025;
    both->Data.FWHFPCID = 3;
    both->Data.FWHFTZCount = 2;
    const std::string bothSql = both->BuildSQL();
    ExpectGolden("fwhf_proposal_both_natures", bothSql);
    // Each fund nature with its own starting level; adjustments up to the number.
    EXPECT_NE(bothSql.find("((org.\"LEVEL\" = 2 or (org.\"LEVEL\" < 0 and abs(org.\"LEVEL\") <= 2)) and lj.zjxzid = "
                           "(select min(rwid) from jc_zjxz where stdcode = '11')) or ((org.\"LEVEL\" = 1 or"),
              std::string::npos);
    EXPECT_NE(bothSql.find("lj.fwhftzcount <= 2"), std::string::npos);
    EXPECT_NE(bothSql.find("org.stdcode like '001%'"), std::string::npos);
    auto one = Atom<TFWHFJYBQueryAtom>(1);
    one->Assign(*both);
    one->Data.ZJXZID = 2;
    one->Data.ZJXZDM = "12";
    const std::string oneSql = one->BuildSQL();
    ExpectGolden("fwhf_proposal_one_nature", oneSql);
    EXPECT_NE(oneSql.find("((org.\"LEVEL\" = 1 or (org.\"LEVEL\" < 0 and abs(org.\"LEVEL\") <= 1)) and lj.zjxzid = 2)"),
              std::string::npos);
    EXPECT_EQ(oneSql.find("stdcode = '11'"), std::string::npos);
    auto unknown = Atom<TFWHFJYBQueryAtom>(99);
    unknown->Data = both->Data;
    const std::string unknownSql = unknown->BuildSQL();
    ExpectGolden("fwhf_proposal_unknown_unit", unknownSql);
    EXPECT_NE(unknownSql.find("org.stdcode like '*%'"), std::string::npos);
}

TEST_F(ScopeDivisionQueries, IndicatorTablePerCase) {
    auto both = Atom<TFWHFZBQryAtom>(1);
    EXPECT_EQ(both->Caption(), "指标查询表");
    both->Data.ND = 2025;
    ExpectGolden("fwhf_indicator_both_natures", both->BuildSQL());
    both->Data.ZJXZID = 1;
    both->Data.ZJXZDM = "11";
    ExpectGolden("fwhf_indicator_one_nature", both->BuildSQL());
}

TEST_F(ScopeDivisionQueries, DetailQueryShowsOnlyTheAdjustmentAsked) {
    auto detail = Atom<TFWHFMXQryAtom>(1);
    EXPECT_EQ(detail->Caption(), "范围划分明细查询");
    detail->Data.ND = 2025;
    detail->Data.FWHFPCID = 3;
    detail->Data.FWHFTZCount = 2;
    ExpectGolden("fwhf_detail_adjustment", detail->BuildSQL());
    // Adjustment 2: one authorized row without project, in 元.
    EXPECT_EQ(Run(detail->BuildSQL()), "001002||0|5000|一上\n");
    detail->Data.FWHFTZCount = 0;
    // Adjustment 0: the direct row with its project and the authorized row;
    // unit 4 is outside, unit 2's division is not reported; the row without
    // project sorts last, as on the server.
    EXPECT_EQ(Run(detail->BuildSQL()), "001002|XM1|10000|0|一上\n001002||0|20000|一上\n");
    detail->Data.KMIDList = {9, 10};
    detail->Data.ZJXZID = 1;
    const std::string listed = detail->BuildSQL();
    ExpectGolden("fwhf_detail_subjects_nature", listed);
    EXPECT_NE(listed.find(" and lj.kmid in ( 9,10) and lj.zjxzid = 1"), std::string::npos);
    EXPECT_EQ(Run(listed), "001002|XM1|10000|0|一上\n001002||0|20000|一上\n");
}

TEST_F(ScopeDivisionQueries, IndicatorDetailWithAndWithoutProject) {
    auto detail = Atom<TFWHFZBMXQryAtom>(1);
    EXPECT_EQ(detail->Caption(), "指标明细查询表");
    detail->Data.ND = 2025;
    detail->Data.OrgCode = "001002";
    detail->Data.ZJXZDM = "11";
    detail->Data.KMBM = "2010101";
    detail->Data.PCMC = "一上";
    ExpectGolden("fwhf_indicator_detail_no_project", detail->BuildSQL());
    // No project asked: the direct rows without project (none here) and every
    // authorized row, adjusted rows named by their adjustment.
    EXPECT_EQ(Run(detail->BuildSQL()), "001002||0|20000|一上\n001002||0|5000|第2次调整\n");
    detail->Data.XMBM = "XM1";
    ExpectGolden("fwhf_indicator_detail_project", detail->BuildSQL());
    EXPECT_EQ(Run(detail->BuildSQL()), "001002|XM1|10000|0|一上\n");
    detail->Data.XMBM = "x' or '1'='1";
    EXPECT_EQ(Run(detail->BuildSQL()), "");
    TFWHFZBMXQryAtom copy;
    copy.Assign(*detail);
    EXPECT_EQ(copy.Data.KMBM, "2010101");
    EXPECT_EQ(copy.Caption(), "指标明细查询表");
}

TEST_F(ScopeDivisionQueries, SavedConditionsKeepTheirRecord) {
    auto detail = Atom<TFWHFMXQryAtom>(1);
    detail->Data.ND = 2025;
    detail->Data.PCMC = "一上";
    detail->Data.KMIDList = {9, 10};
    auto loaded = LoadFixFilterFromText(SaveFixFilterToText(*detail));
    auto* back = dynamic_cast<TFWHFMXQryAtom*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Data.PCMC, "一上");
    EXPECT_EQ(back->Data.KMIDList, (std::vector<int32_t>{9, 10}));
    TFWHFMXQryAtom copy;
    copy.Assign(*detail);
    EXPECT_EQ(copy.Data.KMIDList, (std::vector<int32_t>{9, 10}));
    for (ClassID id : {TFWHFJYBQueryAtom::K8ClassID, TFWHFMXQryAtom::K8ClassID, TFWHFZBQryAtom::K8ClassID})
        EXPECT_NE(CreateFixFilter(id, 0), nullptr) << id;
}

TEST_F(ScopeDivisionQueries, RankedReportsRunWithLevelSubtotals) {
    // A second unit of the second level and the own (本级) unit of the first
    // level, now reported; the own unit counts under its parent's code.
    Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
         "(5, '001003', '二分局', '|1|5|', -2, 'G5')");
    Exec("update JZZF_FWHFZY set SBZTID = 5 where RwID = 5");
    Head(6, 5, 0, 5);
    Row(6, 5, 0, "null", 3, 0);
    auto proposal = Atom<TFWHFJYBQueryAtom>(1);
    proposal->Data.ND = 2025;
    proposal->Data.FWHFPCID = 3;
    proposal->Data.FWHFTZCount = 2;
    // The grand total first, then per level its subtotal and its units in
    // rank order; a unit's name and rank on its first row, the row with a
    // project before the rows without (the server sorts nulls last).
    EXPECT_EQ(Ranked(proposal->BuildSQL()),
              "-|0|0|0|主管局合计| |245000|130000|115000|0|0\n"
              "-|0|1|0|主管局本级合计| |180000|90000|90000|0|0\n"
              "1|1|1|001|主管局|0 |90000|90000|0|0|0\n"
              "-|2|1|001|| |90000|0|90000|0|0\n"
              "-|0|2|0|二级单位合计| |65000|40000|25000|0|0\n"
              "2|1|2|001002|分局|XM1 办公楼维修|10000|10000|0|0|0\n"
              "-|2|2|001002|| |25000|0|25000|0|0\n"
              "3|1|2|001003|二分局|0 |30000|30000|0|0|0\n");
    // Adjustments up to 0 only: unit 3's authorized half from adjustment 2 is gone.
    proposal->Data.FWHFTZCount = 0;
    const std::string firstOnly = Ranked(proposal->BuildSQL());
    EXPECT_NE(firstOnly.find("-|2|2|001002|| |20000|0|20000|0|0\n"), std::string::npos) << firstOnly;
    // An unknown organisation: no rows, the grand total under an empty name.
    auto unknown = Atom<TFWHFJYBQueryAtom>(99);
    unknown->Data = proposal->Data;
    EXPECT_EQ(Ranked(unknown->BuildSQL()), "-|0|0|0|合计| |-|-|-|-|-\n");

    // The indicator table over the payment indicators of the year.
    Exec("update jc_yskm set YSKMBH = 'K9' where RwID = 9");
    Exec("insert into jc_yszb (RwID, YSZBBH, ZCLX_DM, YSKMBH, YSXMBH) values (1, 'Z1', '11', 'K9', 'B1')");
    Exec("insert into jc_yszb (RwID, YSZBBH, ZCLX_DM, YSKMBH, YSXMBH) values (2, 'Z2', '12', 'K9', null)");
    const char* indicators[] = {"(1, 2025, 'Z1', 'G3', 3, 1, '10', 100)", "(2, 2025, 'Z2', 'G3', 3, 1, '20', 50)",
                                "(3, 2025, 'Z1', 'G2', 3, 1, '10', 7)", "(4, 2025, 'Z1', 'G4', 3, 1, '10', 1000)",
                                "(5, 2024, 'Z1', 'G3', 3, 1, '10', 1)"};
    for (const char* values : indicators)
        Exec(std::string("insert into JZZF_ZFZBLJ (RwID, ND, YSZBBH, DWBH, PCID, ZJXZID, ZFFS_DM, ZFJE) values ") +
             values);
    auto indicator = Atom<TFWHFZBQryAtom>(1);
    indicator->Data.ND = 2025;
    EXPECT_EQ(Ranked(indicator->BuildSQL()),
              "-|0|0|0|主管局合计| |157|107|0|0|50\n"
              "-|0|1|0|主管局本级合计| |7|7|0|0|0\n"
              "1|1|1|001|主管局|XM1 办公楼维修|7|7|0|0|0\n"
              "-|0|2|0|二级单位合计| |150|100|0|0|50\n"
              "2|1|2|001002|分局|XM1 办公楼维修|100|100|0|0|0\n"
              "-|2|2|001002|| |50|0|0|0|50\n");
}

}  // namespace

}  // namespace test_scope_division_queries
