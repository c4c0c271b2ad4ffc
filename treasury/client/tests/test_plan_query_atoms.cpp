// The spending-plan query atoms: their statements (golden texts), run on the
// embedded engine against a small plan fixture, and copying by Assign.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YKJHFilter.h"
#include "platform/data/tablelabel.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_plan_query_atoms {

using namespace platform;
using namespace treasury_client;

namespace {

// Checks the SQL that four plan query atoms build, both as text and by its results. A test sets
// the unit and the Data fields of an atom, compares BuildSQL with a stored golden file, then runs
// the statement through the session and compares chosen columns row by row. Both paths also check
// the statement against the product schema. The fixture's amounts are picked so that a line of
// another unit, an unapproved plan or a budget counted twice shows up in the totals. The last test
// needs no database and covers captions, copying and the text form.
void ExpectGolden(const std::string& name, const std::string& sql) {
    const auto file = std::filesystem::path(K8_TESTS_DIR) / "data" / (name + ".sql");
    // With K8_UPDATE_GOLDEN set, the file is rewritten before it is read, so the comparison below
    // then agrees with whatever was just built. Look through the changed files after such a run.
    if (std::getenv("K8_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << sql << "\n";
    std::ifstream in(file, std::ios::binary);
    // A missing golden file ends this helper but not the calling test, which goes on to run its
    // statement.
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    // The file ends with one newline that the statement lacks, so it is added here as it was when
    // writing. Binary mode on both sides keeps line ends unchanged.
    EXPECT_EQ(sql + "\n", text.str()) << name;
    platform::testing::ExpectOnProductSchema(sql);
}

// Unit 1 (G1) has plan JH1 with three lines of indicator ZB1 (months 1, 2
// and 10) and one line of ZB2 (month 3, authorised payment); plan JH2 of the
// same unit is still in entry; unit 2 has a plan of its own.
class PlanQueryAtoms : public ::testing::Test {
protected:
    // Builds the whole data set before each test: tables first, then units, code tables, budget
    // amounts, plans and plan lines, and the login last. Expected values in the tests are sums
    // over these rows, so a changed amount here means new totals in several of them.
    PlanQueryAtoms() {
        auto& db = *session.Database();
        for (const char* t : {"JZZF_YKJHZY", "JZZF_XVYKJH", "JC_YSZB", "JC_YSKM", "JC_YSXM", "JZZF_ZFZBLJ", "JC_ZJXZ",
                              "JC_ZCLX", "JC_ZFFS", "JC_JHZT", "JC_SBLX", "JC_JHLX", "JZZF_QVNZJY", "JC_ZFXM"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        // The units are tied to plans and budgets by OrgGuid (G1, G2), while SetOrgID(1) in the
        // tests gives the RwID.
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (1, '001', '主管局', 1, 'G1'),"
             " (2, '002', '分局', -2, 'G2')");
        Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (7, '11', '一般预算'), (8, '12', '基金预算')");
        // These three code tables take their rows from the shipped setup file, so the tests depend
        // on its content as well.
        platform::testing::InstallShippedRows(db, K8_TESTS_DIR "/../setup/treasury.setup.json", {"JC_ZCLX", "JC_ZFFS", "JC_JHZT"});
        Exec("insert into JC_SBLX (RwID, StdCode, StdName) values (1, '01', '正式上报')");
        Exec("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '101', '月度计划')");
        Exec("insert into JC_YSKM (RwID, YSKMBH, StdCode, StdName) values (1, 'K1', '2010101', '行政运行'),"
             " (2, 'K2', '2010102', '一般行政管理事务')");
        Exec("insert into JC_YSXM (RwID, YSXMBH, StdCode, StdName) values (1, 'X1', 'XM01', '办公')");
        // ZB1 carries expenditure type 11 and ZB2 type 12, which puts them under different
        // subtotals in the results.
        Exec("insert into JC_YSZB (RwID, YSZBBH, YSKMBH, YSXMBH, ZCLX_DM) values (1, 'ZB1', 'K1', 'X1', '11'),"
             " (2, 'ZB2', 'K2', 'X1', '12')");
        // Unit 1 has budgets of 1000 for ZB1 and 500 for ZB2. The 9000 of G2 sits on the same
        // indicator ZB1, so a query that forgets the unit is seen at once.
        Exec("insert into JZZF_ZFZBLJ (RwID, DWBH, ND, YSZBBH, ZJXZID, ZFFS_DM, ZFJE) values"
             " (1, 'G1', '2026', 'ZB1', 7, '10', 1000), (2, 'G1', '2026', 'ZB2', 7, '20', 500),"
             " (3, 'G2', '2026', 'ZB1', 7, '10', 9000)");
        // JH1 and JH3 have status 05, JH2 has 01. Approved amounts for unit 1 may therefore come
        // from JH1 alone.
        Exec("insert into JZZF_YKJHZY (RwID, JHZYBH, JHDH, ND, JHZT_DM, SBLX_DM, JHLX_DM, DWBH) values"
             " (1, 'H1', 'JH1', '2026', '05', '01', '101', 'G1'), (2, 'H2', 'JH2', '2026', '01', '01', '101', 'G1'),"
             " (3, 'H3', 'JH3', '2026', '05', '01', '101', 'G2')");
        Line(1, "H1", "ZB1", "10", 1, 100, 10);
        Line(2, "H1", "ZB1", "10", 2, 200, 20);
        Line(3, "H1", "ZB1", "10", 10, 300, 30);
        Line(4, "H1", "ZB2", "20", 3, 50, 5);
        Line(5, "H2", "ZB1", "10", 4, 70, 0);
        Line(6, "H3", "ZB1", "10", 1, 999, 0, "G2");
        session.Login(EncodeDate(2026, 5, 20), 1);
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    // Adds one plan line with reported amount sb and control amount kz. Year 2026 and fund kind 11
    // are fixed, and the line number is made from the id, so ids must differ.
    void Line(int id, const char* plan, const char* zb, const char* zffs, int month, double sb, double kz,
              const char* unit = "G1") {
        session.Database()->Execute(
            "insert into JZZF_XVYKJH (RwID, JHZYBH, YSZBBH, ZFFS_DM, ZJXZ_DM, DWBH, ND, YF, SBJE, KZJE, LSBH) values "
            "(?, ?, ?, ?, '11', ?, '2026', ?, ?, ?, ?)",
            {id, std::string(plan), std::string(zb), std::string(zffs), std::string(unit), month, sb, kz,
             "L" + std::to_string(id)});
    }
    // Every row of the statement as "name=value" texts of the columns asked for.
    std::vector<std::string> Rows(const std::string& sql, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        // Checks the statement against the product schema before the embedded engine runs it, so
        // each result test covers both.
        platform::testing::ExpectOnProductSchema(sql);
        auto rs = session.Context().OpenRecordSet(sql);
        for (; !rs->Eof(); rs->Next()) {
            std::string row;
            for (const auto& f : fields) {
                if (!row.empty()) row += " ";
                const auto& v = rs->FieldByName(f);
                // A null is written as the word null, which keeps it apart from an empty text or a
                // zero in the expected rows.
                row += f + "=" + (v.IsNull() ? std::string("null") : v.AsString());
            }
            out.push_back(row);
        }
        return out;
    }

    platform::testing::TTestSession session;
};

TEST_F(PlanQueryAtoms, PlanInMonthsCountsOctoberAndEachIndicatorOnce) {
    TYKJHQueryAtom atom;
    atom.SetOrgID(1);
    // The trailing blanks are deliberate: the number must still find plan JH1.
    atom.Data.JHDH = "JH1  ";
    const std::string sql = atom.BuildSQL();
    ExpectGolden("plan_query_plan_months", sql);
    // ZB1 has lines of 100, 200 and 300, so 600 is reported and 1000 - 600 = 400 remains. Its
    // budget stays 1000, not 3000, although three lines join to it. The 50 of ZB2 falls in March,
    // so it appears in the sums but in none of the month columns asked for.
    EXPECT_EQ(Rows(sql, {"KMMC", "kzzb", "ljSB", "hjkzs", "YIYUESBS", "eryuesbs", "shiyuesbs", "shiyueKZS", "SY"}),
              (std::vector<std::string>{
                  "KMMC=行政运行 kzzb=1000 ljSB=600 hjkzs=60 YIYUESBS=100 eryuesbs=200 shiyuesbs=300 shiyueKZS=30 SY=400",
                  "KMMC=一般行政管理事务 kzzb=500 ljSB=50 hjkzs=5 YIYUESBS=0 eryuesbs=0 shiyuesbs=0 shiyueKZS=0 SY=450",
                  "KMMC=合计 kzzb=1500 ljSB=650 hjkzs=65 YIYUESBS=100 eryuesbs=200 shiyuesbs=300 shiyueKZS=30 SY=850",
              }));
}

TEST_F(PlanQueryAtoms, BudgetAgainstApprovedPlans) {
    TYKJHQueryAtom atom;
    atom.SetOrgID(1);
    atom.Data.ND = 2026;
    // Kind 1 makes the same atom compare the budget with approved plans; the test before leaves
    // the field at its default and queries one plan.
    atom.Data.QueryKind = 1;
    ExpectGolden("plan_query_budget_all", atom.BuildSQL());
    // No restriction: the budget counts every plan's indicators once, the
    // approved column only plan JH1.
    EXPECT_EQ(Rows(atom.BuildSQL(), {"KMMC", "YSJE", "ljSB", "SY"}),
              (std::vector<std::string>{"KMMC=行政运行 YSJE=1000 ljSB=600 SY=400", "KMMC=基本支出 YSJE=1000 ljSB=600 SY=400",
                                        "KMMC=一般行政管理事务 YSJE=500 ljSB=50 SY=450",
                                        "KMMC=项目支出 YSJE=500 ljSB=50 SY=450", "KMMC=合计 YSJE=1500 ljSB=650 SY=850"}));
    atom.Data.JHZTID = 1;  // plans in entry only: the approved column is empty
    atom.Data.SBLXID = 1;
    atom.Data.JHLXID = 1;
    ExpectGolden("plan_query_budget_restricted", atom.BuildSQL());
    // JH2 has one line, on ZB1. So the budget shows 1000, the ZB2 rows disappear and the total
    // drops from 1500 to 1000.
    EXPECT_EQ(Rows(atom.BuildSQL(), {"KMMC", "YSJE", "ljSB"}),
              (std::vector<std::string>{"KMMC=行政运行 YSJE=1000 ljSB=0", "KMMC=基本支出 YSJE=1000 ljSB=0",
                                        "KMMC=合计 YSJE=1000 ljSB=0"}));
}

TEST_F(PlanQueryAtoms, PlansBySubject) {
    TYKJHKMQueryAtom atom;
    atom.SetOrgID(1);
    atom.Data.ND = 2026;
    // The filters take RwID values, not codes: subject 1 is K1, which leaves out the ZB2 line of
    // 50.
    atom.Data.YSKMID = 1;
    atom.Data.ZFFSID = 1;
    const std::string sql = atom.BuildSQL();
    ExpectGolden("plan_query_by_subject", sql);
    // This query does not ask for approval, so JH2 appears with its 70 in April. The yearly budget
    // is shown per plan, and the total row adds it up: 1000 + 1000 = 2000.
    EXPECT_EQ(Rows(sql, {"JHDH", "qnys", "lj", "yiyue", "siyue", "shiyue"}),
              (std::vector<std::string>{"JHDH=JH1 qnys=1000 lj=600 yiyue=100 siyue=0 shiyue=300",
                                        "JHDH=JH2 qnys=1000 lj=70 yiyue=0 siyue=70 shiyue=0",
                                        "JHDH=合计 qnys=2000 lj=670 yiyue=100 siyue=70 shiyue=300"}));
}

TEST_F(PlanQueryAtoms, QuotaOfAMonth) {
    TYKJHEDQueryAtom atom;
    atom.SetOrgID(1);
    atom.Data.ND = 2026;
    atom.Data.YF = 10;
    ExpectGolden("plan_query_quota", atom.BuildSQL());
    // For October, the month's approved amount is 300 and the earlier months give 100 + 200 = 300.
    // The remaining quota takes off the earlier months but not October itself: 1000 - 300 = 700.
    // JH2's 70 in April is not approved, so the earlier sum is not 370. The total is 1500 - 350 =
    // 1150.
    EXPECT_EQ(Rows(atom.BuildSQL(), {"KMMC", "ysjezj", "ysjesq", "bypfjehj", "ljpfjezj", "ljpfjesq", "syedhj"}),
              (std::vector<std::string>{
                  "KMMC=行政运行 ysjezj=1000 ysjesq=0 bypfjehj=300 ljpfjezj=300 ljpfjesq=0 syedhj=700",
                  "KMMC=基本支出 ysjezj=1000 ysjesq=0 bypfjehj=300 ljpfjezj=300 ljpfjesq=0 syedhj=700",
                  "KMMC=一般行政管理事务 ysjezj=0 ysjesq=500 bypfjehj=0 ljpfjezj=0 ljpfjesq=50 syedhj=450",
                  "KMMC=项目支出 ysjezj=0 ysjesq=500 bypfjehj=0 ljpfjezj=0 ljpfjesq=50 syedhj=450",
                  "KMMC=合计 ysjezj=1000 ysjesq=500 bypfjehj=300 ljpfjezj=300 ljpfjesq=50 syedhj=1150",
              }));
    atom.Data.YF = 1;  // no earlier month
    for (const auto& row : Rows(atom.BuildSQL(), {"ljpfjezj", "ljpfjesq", "ljpfjehj"}))
        EXPECT_EQ(row, "ljpfjezj=0 ljpfjesq=0 ljpfjehj=0");
}

TEST_F(PlanQueryAtoms, PreviousYearBalances) {
    // The balance rows name their project by code, while the filter further down uses an id; this
    // row links id 3 to XM01.
    Exec("insert into JC_ZFXM (RwID, StdCode, StdName) values (3, 'XM01', '办公')");
    // Rows 1 to 3 share fund kind and subject and must fold into one result row. They differ in
    // payment method and expenditure type, which decide the column each amount lands in. Row 5
    // belongs to G2 and must stay out.
    Exec("insert into JZZF_QVNZJY (RwID, ND, DWBH, ZJXZDM, YSKMDM, YSXMDM, ZFFS_DM, ZCLXDM, QVSNJYJE) values"
         " (1, '2026', 'G1', '11', '2010101', 'XM01', '10', '11', 10),"
         " (2, '2026', 'G1', '11', '2010101', 'XM01', '20', '11', 20),"
         " (3, '2026', 'G1', '11', '2010101', 'XM01', '10', '12', 40),"
         " (4, '2026', 'G1', '12', '2010102', 'XM01', '20', '12', 80),"
         " (5, '2026', 'G2', '11', '2010101', 'XM01', '10', '11', 1000)");
    TSNJYQueryAtom atom;
    atom.SetOrgID(1);
    atom.Data.ND = 2026;
    ExpectGolden("plan_query_balances_all", atom.BuildSQL());
    // The first row is 10 + 20 + 40 = 70, the second is 80, and the total is 150. The total row
    // has null in the name columns, so callers cannot expect a label there.
    EXPECT_EQ(Rows(atom.BuildSQL(), {"ZJXZMC", "KMBM", "HJ", "JBZJ", "JBSQ", "XMZJ", "XMSQ"}),
              (std::vector<std::string>{
                  "ZJXZMC=一般预算 KMBM=2010101 HJ=70 JBZJ=10 JBSQ=20 XMZJ=40 XMSQ=0",
                  "ZJXZMC=基金预算 KMBM=2010102 HJ=80 JBZJ=0 JBSQ=0 XMZJ=0 XMSQ=80",
                  "ZJXZMC=null KMBM=null HJ=150 JBZJ=10 JBSQ=20 XMZJ=40 XMSQ=80",
              }));
    // Id 8 is the fund kind with code 12. Together with project 3 it leaves balance row 4, so the
    // single row and the total are both 80.
    atom.Data.ZJXZID = 8;
    atom.Data.ZFXMID = 3;
    ExpectGolden("plan_query_balances_restricted", atom.BuildSQL());
    EXPECT_EQ(Rows(atom.BuildSQL(), {"KMBM", "HJ"}),
              (std::vector<std::string>{"KMBM=2010102 HJ=80", "KMBM=null HJ=80"}));
}

TEST(PlanQueryAtomObjects, TitlesAssignAndStream) {
    TYKJHQueryAtom a;
    EXPECT_EQ(a.Caption(), "用款计划表(计划)");
    EXPECT_EQ(TYKJHKMQueryAtom().Caption(), "用款计划表(科目)");
    EXPECT_EQ(TYKJHEDQueryAtom().Caption(), "用款计划表(额度)");
    EXPECT_EQ(TSNJYQueryAtom().Caption(), "上年结余");
    a.SetOrgID(4);
    a.Data.JHDH = "JH9";
    a.Data.QueryKind = 1;
    a.Data.JHLXID = 3;
    TYKJHQueryAtom b;
    // Assign has to carry the unit as well as the Data fields, since the unit is set through
    // SetOrgID and not in Data.
    b.Assign(a);
    EXPECT_EQ(b.OrgID(), 4);
    EXPECT_EQ(b.Data.JHDH, "JH9");
    EXPECT_EQ(b.Data.JHLXID, 3);
    TSNJYQueryAtom other;
    other.Data.ND = 2025;
    b.Assign(other);  // another class: its own fields stay
    EXPECT_EQ(b.Data.JHDH, "JH9");
    // Saves the atom as text and loads it back. The loader hands out a base object, so the cast
    // also proves that the text restores the right class.
    auto loaded = LoadFixFilterFromText(SaveFixFilterToText(a));
    auto* copy = dynamic_cast<TYKJHQueryAtom*>(loaded.get());
    // Ends the test before a null pointer would be used below.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Data.JHDH, "JH9");
    EXPECT_EQ(copy->Data.QueryKind, 1);
}

}  // namespace

}  // namespace test_plan_query_atoms
