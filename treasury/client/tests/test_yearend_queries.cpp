// The year-end balance report conditions: their statements as exact texts,
// each also run on the embedded engine against a small fixture (the payment
// approval table's roll-up through the compatibility layer), and the
// module's header of a printed query report.

#include <gtest/gtest.h>

#include <string>

#include "K8_Util_JZZFFilterNZJY.h"
#include "K8_Util_NZJYModel.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/data/uicontext.h"
#include "platform/sheet/printjob.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_yearend_queries {

using namespace platform;
using namespace treasury_client;

namespace {

// Seeds the smallest data that can tell the conditions apart: one unit, two subjects, and two
// projects of which XM1 belongs to 2025 and XM0 to year 0. Both balance rows are of 2025 and of
// unit AA, so the way a statement joins the project table decides whether XM0 gets a name.
class YearEndQueries : public ::testing::Test {
protected:
    YearEndQueries() {
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
             "(1, '001', '主管局', '|1|', 1, 'AA')");
        Exec("insert into jc_yskm (RwID, StdCode, StdName) values (1, '2010101', '行政运行')");
        Exec("insert into jc_yskm (RwID, StdCode, StdName) values (2, '2010102', '一般行政')");
        Exec("insert into jc_zfxm (RwID, StdCode, StdName, XMBH, ND) values (1, 'XM1', '办公楼维修', 'B1', 2025)");
        Exec("insert into jc_zfxm (RwID, StdCode, StdName, XMBH, ND) values (2, 'XM0', '常年项目', 'B0', 0)");
        Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, ZFXMBM, DWBH, QNYSSHJ, SQJZHJ) values "
             "(1, 2025, '2010101', 'XM1', 'AA', 100, 10)");
        Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, ZFXMBM, DWBH, QNYSSHJ, SQJZHJ) values "
             "(2, 2025, '2010102', 'XM0', 'AA', 50, 5)");
        // The login date supplies the year for conditions that have no year of their own:
        // 2025-12-31 gives the "2025" that the balance check test expects.
        session.Login(EncodeDate(2025, 12, 31), 1);
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    // Checks the statement against the product schema before opening it, so a column that exists
    // just in the fixture's tables cannot make a test pass.
    IQELRecordSet Run(const std::string& sql) {
        platform::testing::ExpectOnProductSchema(sql);
        return session.Context().OpenRecordSet(sql);
    }

    // GoogleTest builds a new fixture object for each TEST_F, and with it a new session that runs
    // the seeding constructor again.
    platform::testing::TTestSession session;
};

// The year is never set on the condition. It comes from the context given by SetUIContext, and the
// unit has to be set by the caller before BuildSQL.
TEST_F(YearEndQueries, BalanceCheckIsTheYearEndModelsStatementForTheLoginYear) {
    TNZJYHDBFilter check;
    EXPECT_EQ(check.Caption(), "结余核对表");
    check.SetUIContext(&session.Context());
    EXPECT_THROW(check.BuildSQL(), EQELException);  // no unit
    check.DWBH = "AA";
    EXPECT_EQ(check.BuildSQL(), treasury_models::NZJYBalanceCheckSQL("2025", "AA"));
    TNZJYHDBFilter noContext;
    noContext.DWBH = "AA";
    // EXPECT_THROW would not show the text, so the exception is caught by hand. Without a context
    // the message is the one for an empty DWBH, although DWBH is set here.
    try {
        noContext.BuildSQL();
        FAIL() << "no context";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "查询错误，单位编号(DWBH)不能为空。");
    }
    // The unit has no own balance rows: the finance office's rows give none.
    EXPECT_EQ(Run(check.BuildSQL())->RecordCount(), 0);
}

TEST_F(YearEndQueries, ApplicationTableTakesOnlyProjectsOfTheYearAndShowsNothingUntilAsked) {
    TNZJYSQBFilter application;
    EXPECT_EQ(application.Caption(), "鸿川总局结余申报表");
    // The quote in the unit code shows that the value is escaped: x'y has to appear as 'x''y' in
    // the where clause below.
    application.DWBH = "x'y";
    application.ND = 2025;
    // ShowData has not been set, so the text carries "and 1 = 0". The statement stays valid and
    // returns its columns but no rows.
    EXPECT_EQ(application.BuildSQL(),
              "select substr(jy.kmbm,1,3) as KMBML, substr(jy.kmbm,4,2) as KMBMK, substr(jy.kmbm,6,2) as KMBMX, "
              "km.stdname as KMMC, nvl(jy.zfxmbm,'') || '  ' || nvl(xm.stdname,'') as XMBMMC, jy.QNYSSHJ as QNYS, "
              "jy.PFYKJHSHJ as YKJHSHJ, jy.PFYKJHSJBZJ as YKJHSJBZJ, jy.PFYKJHSJBSQ as YKJHSJBSQ, "
              "jy.PFYKJHSXMZJ as YKJHSXMZJ, jy.PFYKJHSXMSQ as YKJHSXMSQ, jy.QNSJZCSDHXJ as SJZFSHJ, "
              "jy.QNSJZCJBZJ as SJZFSJBZJ, jy.QNSJZCJBSQ as SJZFSJBSQ, jy.QNSJZCXMZJ as SJZFSXMZJ, "
              "jy.QNSJZCXMSQ as SJZFSXMSQ, jy.ZBJYSHJ as ZBJYSHJ, jy.ZBJYSHJJBZJ as ZBJYSJBZJ, "
              "jy.ZBJYSJBSQ as ZBJYSJBSQ, jy.ZBJYSXMZJ as ZBJYSXMZJ, jy.ZBJYSXMSQ as ZBJYSXMSQ, "
              "jy.SQJZHJ as JZXNSHJ, jy.SQJHJBZJ as JZXNSJBZJ, jy.SQJZJBSQ as JZXNSJBSQ, "
              "jy.SQJZXMZJ as JZXNSXMZJ, jy.SQJZXMSQ as JZXNSXMSQ "
              "from jzzf_cznzjy jy inner join jc_yskm km on km.stdcode = jy.kmbm "
              "left join jc_zfxm xm on xm.stdcode = jy.zfxmbm and xm.nd = jy.nd "
              "where jy.dwbh = 'x''y' and jy.nd = 2025 and 1 = 0  order by jy.kmbm, jy.zfxmbm");
    application.DWBH = "AA";
    auto empty = Run(application.BuildSQL());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_NO_THROW(empty->FieldByName("JZXNSXMSQ"));  // the layout is there
    // With ShowData set, the same condition returns both balance rows of unit AA.
    application.ShowData = true;
    auto rows = Run(application.BuildSQL());
    ASSERT_EQ(rows->RecordCount(), 2);
    rows->First();
    // The subject code is cut into parts of 3, 2 and 2 characters, so 2010101 becomes 201, 01 and
    // 01.
    EXPECT_EQ(rows->FieldByName("KMBML").AsString() + "|" + rows->FieldByName("KMBMK").AsString() + "|" +
                  rows->FieldByName("KMBMX").AsString(),
              "201|01|01");
    EXPECT_EQ(rows->FieldByName("XMBMMC").AsString(), "XM1  办公楼维修");
    rows->Next();
    // The join asks for xm.nd = jy.nd. XM0 has year 0 and the row 2025, so the left join finds no
    // name and nvl leaves the code followed by the two separating blanks.
    EXPECT_EQ(rows->FieldByName("XMBMMC").AsString(), "XM0  ");  // a project of year 0 is not the year's
}

// Same data as the application table, but this join also accepts projects of year 0, so the second
// row shows the name of XM0 where the other table leaves it blank.
TEST_F(YearEndQueries, ApprovalTableListsProjectsOfYearZeroWithTheHalfYearBudget) {
    TSQBExportFilter approval;
    EXPECT_EQ(approval.Caption(), "财政国库管理制度实施单位年终预算结余资金申报核定表");
    approval.DWBH = "AA";
    approval.ND = 2025;
    const std::string sql = approval.BuildSQL();
    // Just the parts that differ from the application table are compared as text: the three budget
    // columns and the wider project join.
    EXPECT_NE(sql.find("jy.QNYSSHJ as QNYSHJ, jy.QNYSSSDQ as QNYSQ, jy.QNYSSSDH as QNYSH, "), std::string::npos);
    EXPECT_NE(sql.find("and (xm.nd = jy.nd or xm.nd = 0) where jy.dwbh = 'AA' and jy.nd = 2025 order by"),
              std::string::npos);
    auto rows = Run(sql);
    ASSERT_EQ(rows->RecordCount(), 2);
    // The set stands on its first row after opening, so one step reaches subject 2010102 with
    // project XM0.
    rows->Next();
    EXPECT_EQ(rows->FieldByName("XMBMMC").AsString(), "XM0  常年项目");
}

// The double brackets in rollup make the four grouping columns one unit, so the roll-up adds a
// single grand total and no subtotals per column. In that row grouping(jy.kmbm) is 1, and decode
// puts "合计" in place of the subject name.
TEST_F(YearEndQueries, PaymentApprovalTableSumsWithAGrandTotal) {
    THPBExportFilter approval;
    EXPECT_EQ(approval.Caption(), "集中支付年终结余资金申报核定表");
    approval.DWBH = "AA";
    approval.ND = 2025;
    EXPECT_EQ(approval.BuildSQL(),
              "select jy.kmbm as KMBM, decode(grouping(jy.kmbm),1,'合计',km.stdname) as KMMC, xm.stdcode as xmbm, "
              "xm.stdname as XMMC, sum(nvl(jy.QNYSSHJ,0)) as QNYSHJ, sum(nvl(jy.SQJZHJ,0)) as JZHJ, "
              "sum(nvl(jy.SQJHJBZJ,0)) as JZJBZJ, sum(nvl(jy.SQJZJBSQ,0)) as JZJBSQ, sum(nvl(jy.SQJZXMZJ,0)) as "
              "JZXMZJ, sum(nvl(jy.SQJZXMSQ,0)) as JZXMSQ, 0.00 as PFHJ, 0.00 as PFJBZJ, 0.00 as PFJBSQ, 0.00 as "
              "PFXMZJ, 0.00 as PFXMSQ from jzzf_cznzjy jy inner join jc_yskm km on km.stdcode = jy.kmbm left join "
              "jc_zfxm xm on xm.stdcode = jy.zfxmbm and (xm.nd = jy.nd or xm.nd = 0) where jy.dwbh = 'AA' and "
              "jy.nd = 2025 group by rollup((jy.kmbm, km.stdname, xm.stdcode, xm.stdname)) order by jy.kmbm");
    // Run through the roll-up of the compatibility layer: the unit's rows of
    // the year per subject, the grand total "合计" last (the server sorts its
    // null subject last); another unit's and another year's rows stay out.
    Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, ZFXMBM, DWBH, QNYSSHJ, SQJZHJ) values "
         "(3, 2025, '2010101', 'XM1', 'BB', 999, 99)");
    // Each stray row matches in all but one respect: row 3 has another unit, row 4 another year.
    // Their amounts would show in the sums: with row 4 let in, 2010101 would read 107 instead of
    // 100.
    Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, ZFXMBM, DWBH, QNYSSHJ, SQJZHJ, SQJHJBZJ) values "
         "(4, 2024, '2010101', 'XM1', 'AA', 7, 7, 7)");
    // Gives one detail column a value in row 1 while row 2 keeps null there. The sums then have to
    // be 4, 0 and 4, which shows that nvl turns the null into 0.
    Exec("update JZZF_CZNZJY set SQJHJBZJ = 4 where RwID = 1");
    auto rows = Run(approval.BuildSQL());
    std::string shown;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Nulls are written as "-" to keep them apart from empty texts and zeros. The total row
        // must have null subject and project fields but real amounts: 100 + 50 = 150 and 10 + 5 =
        // 15.
        for (const char* name : {"KMBM", "KMMC", "xmbm", "XMMC", "QNYSHJ", "JZHJ", "JZJBZJ", "JZJBSQ", "PFHJ"}) {
            auto field = rows->FieldByName(name);
            shown += (field.IsNull() ? std::string("-") : field.AsString()) + "|";
        }
        shown += "\n";
    }
    EXPECT_EQ(shown,
              "2010101|行政运行|XM1|办公楼维修|100|10|4|0|0|\n"
              "2010102|一般行政|XM0|常年项目|50|5|0|0|0|\n"
              "-|合计|-|-|150|15|4|0|0|\n");
}

// One way of naming the unit for the header: by row id, or by name when OrgID is 0. SignLine asks
// for the fifth line with the signatures, and Second is the text expected in the second line.
struct HeaderCase {
    const char* Name;
    int32_t OrgID;
    const char* OrgName;
    bool SignLine;
    const char* Second;
};

// An unknown unit name is no error: both labels are still printed, with nothing after them.
TEST_F(YearEndQueries, ReportHeaderLines) {
    const HeaderCase cases[] = {
        {"by row", 1, "", true, "组织机构代码：001\r\n申报单位（盖章）：主管局"},
        {"by name", 0, "主管局", false, "组织机构代码：001\r\n申报单位（盖章）：主管局"},
        {"unknown name", 0, "无此单位", false, "组织机构代码：\r\n申报单位（盖章）："},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TK8QAlysPrinter printer;
        // Starts from a non-zero value so that the check for 0 below proves the call resets the
        // options.
        printer.Options = 1;
        FixQAlysPreparePrint(session.Context(), printer, c.OrgID, c.OrgName, c.SignLine, "结余核对表");
        EXPECT_EQ(printer.Options, 0u);
        const auto& lines = printer.AppendStrings();
        ASSERT_EQ(lines.size(), c.SignLine ? 5u : 4u);
        EXPECT_EQ(lines[0].Text, "结余核对表");
        EXPECT_EQ(lines[0].Placement, 1);
        EXPECT_EQ(lines[0].FontSize, 18);
        EXPECT_EQ(lines[0].Style, fsBold);
        EXPECT_EQ(lines[1].Text, c.Second);
        EXPECT_EQ(lines[1].Placement, 3);
        // The date is the login date of the fixture, not the clock of the machine, so the text is
        // stable.
        EXPECT_EQ(lines[2].Text, "制表日期：2025-12-31");
        EXPECT_EQ(lines[2].Placement, 4);
        EXPECT_EQ(lines[3].Text, "单位：元");
        EXPECT_EQ(lines[3].Placement, 5);
        if (c.SignLine) {
            EXPECT_EQ(lines[4].Text,
                      "单位负责人：           财务负责人：            编制人：            联系电话：            ");
            EXPECT_EQ(lines[4].Placement, 6);
        }
    }
}

}  // namespace

}  // namespace test_yearend_queries
