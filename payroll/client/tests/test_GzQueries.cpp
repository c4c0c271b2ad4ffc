// The payroll queries: their texts in both dialects, and the Oracle forms
// run on the embedded database.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/screens/gridview.h"

namespace test_GzQueries {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// A fixture on the payroll tables with a pay-off of March 2026 in category 1
// (departments 办公室 with its group 文秘组, and 财务处), logged in with SQL type sqlType.
struct TGzQueriesFixture : TGzFixture {
    // The query is handed the addresses of grid and frame in Prepare, so both must outlive it. The
    // tests declare the fixture first and the query after it, which destroys the query first.
    platform::TK8GridView grid;
    platform::TQELFilterParticipant frame;
    explicit TGzQueriesFixture() {
        Dm();
        // Row 3 is the same employee one period earlier. It is there to be left out: a query that
        // lost its period bound would total 9900 for F1 instead of 7000, and 9200 for
        // SumOfRealPayOff instead of 6500.
        session.Database()->ExecScript(
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, BMID, GzYear, GzPeriod, GzSerialNo, F1, "
            "SumOfRealPayOff) values (1, 1, 1, 2, 2026, 3, 0, 3000, 2800), (2, 1, 2, 3, 2026, 3, 0, 4000, 3700),"
            "(3, 1, 1, 2, 2026, 2, 0, 2900, 2700)");
    }
    // Wires the query to the screen parts and the session, then loads its default scheme. A test
    // that wants its own columns must therefore replace them after this call, and the category and
    // period are set by the caller.
    void Prepare(TGzQueryBase& query) {
        query.SetUiUtil(&frame);
        query.SetContext(&session.Context());
        query.SetCurrGrid(&grid);
        query.Scheme().DefaultSet();
    }
    void SetSqlType(int sqlType) {
        // The dialect belongs to the connection and not to the query, so one query object can be
        // asked for its text again after a switch. In the expected texts below, 2 gives isnull and
        // + while 1 gives nvl and ||.
        session.Context().Connection().SetSQLType(sqlType);
    }
    // The tax assistant of category 1 for March 2026, refreshed.
    void RefreshTaxAssistant(TGzTaxAsstQuery& query) {
        Prepare(query);
        query.GzLbID = 1;
        query.GzYear = 2026;
        query.GzPeriod = 3;
        // Refresh sends a jm_GzQuery_Open job, so the test must have registered its answer with
        // the service before it calls this helper.
        query.Refresh();
    }
};

// The pay-off table's scheme of the texts below: code (descending), the
// hidden department path, and 基本工资 with the filter "[基本工资] > 100".
void GzPayOffScheme(TGzPayOffQuery& query) {
    auto& fields = query.GetSelFields();
    // Prepare has already filled in the default columns; without the clearing the new ones would
    // be added to them and the expected texts would not match.
    fields.Clear();
    fields.NewSelField(GzLabelEmployeeInfo, "EmployeeCode", true, true, 10, "职员编号");
    // With both flags false the field is still selected in the SQL but takes no grid column. That
    // is why F1 stands in column 3, next to the code in column 2, when the query is run.
    fields.NewSelField(GzLabelEmployeeInfo, "BmPrntCode", false, false, 10, "BmPrntCode");
    fields.NewSelField(GzLabelSalaryDetail, "F1", true, true, 8, "基本工资");
    // NewOrderField hands back the entry inside the scheme, so filling it in place is enough.
    // Label and name together become "E.EmployeeCode", and Descending adds "Desc".
    auto& order = query.GetOrderFields().NewOrderField();
    order.Data.FieldName = "EmployeeCode";
    order.Data.TableLabel = GzLabelEmployeeInfo;
    order.Order.Descending = true;
    // The condition is written with the column's caption, and the built text holds the database
    // field instead: "[基本工资] > 100" becomes "P.F1 > 100".
    query.GetFilter().SetCaption("[基本工资] > 100");
    query.GzYear = 2026;
    query.GzPeriod = 3;
    query.GzLbID = 1;
}

}  // namespace

TEST(GzQueries, PayOffTableTextInBothDialects) {
    TGzQueriesFixture f;
    TGzPayOffQuery query;
    f.Prepare(query);
    GzPayOffScheme(query);
    f.SetSqlType(2);
    // The text is compared character by character, double blanks included, so even a change of
    // spacing in the builder shows up here. GzSerialNo=0 is added by the query itself, as the
    // scheme sets nothing for it.
    EXPECT_EQ(query.BuildSql(),
        " Select 1 as a ,isnull(E.EmployeeCode,0) as EmployeeCode ,isnull(bm.prntcode,0) BmPrntCode ,isnu"
        "ll(P.F1,0) as F1  from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID left join"
        " jc_bm bm on p.bmid = bm.rwid  where 1=1  and (P.F1 > 100 and Gzyear=2026 and GzPeriod=3 and GzS"
        "erialNo=0 and p.GzLbId=1 )  order by E.EmployeeCode Desc");
    f.SetSqlType(1);
    // Only the connection's SQL type has changed since the first comparison, so the scheme must
    // survive a build unaltered and the function names must be chosen anew on each build.
    EXPECT_EQ(query.BuildSql(),
        " Select 1 as a , nvl(E.EmployeeCode,0) as EmployeeCode ,nvl(bm.prntcode,0) BmPrntCode , nvl(P.F1"
        ",0) as F1  from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID left join jc_bm "
        "bm on p.bmid = bm.rwid  where 1=1  and (P.F1 > 100 and Gzyear=2026 and GzPeriod=3 and GzSerialNo"
        "=0 and p.GzLbId=1 )  order by E.EmployeeCode Desc");
    // Without a filter the pay-off still bounds the rows.
    query.GetFilter().SetCaption("");
    // Searching for the where part is enough, as the rest was compared above. The bracket now
    // opens directly on Gzyear: the "and" has to vanish together with the condition, since a
    // leftover "( and Gzyear" would not be valid SQL.
    EXPECT_NE(query.BuildSql().find(" and ( Gzyear=2026 and GzPeriod=3 and GzSerialNo=0 and p.GzLbId=1 )"),
              std::string::npos);
}

TEST(GzQueries, PayOffTableRunsOnTheDatabase) {
    TGzQueriesFixture f;
    TGzPayOffQuery query;
    f.Prepare(query);
    GzPayOffScheme(query);
    query.GetFilter().SetCaption("");
    query.Refresh();
    // Data starts in row 2, and the descending order on the code puts 0002 before 0001.
    EXPECT_EQ(f.grid.Cells(2, 2), "0002");
    EXPECT_EQ(f.grid.Cells(3, 2), "4000.00");
    EXPECT_EQ(f.grid.Cells(2, 3), "0001");
    EXPECT_EQ(f.grid.Cells(1, 4), "总计[2]");
    // 3000 + 4000 of the two March rows; the 2900 of February stays out. The total follows
    // directly on the data, in row 4.
    EXPECT_EQ(f.grid.Cells(3, 4), "7000.00");
}

TEST(GzQueries, DepartmentSummaryTextsForOneYearAndAcrossYears) {
    TGzQueriesFixture f;
    TGzBmCollectQuery query;
    f.Prepare(query);
    query.GzLbID = 1;
    // The test has set nothing but the category, so the range must already be filled with the
    // current period by now. The end stays at 2026/3 in all the cases below.
    EXPECT_EQ(query.Condi.StartYear, 2026);
    EXPECT_EQ(query.Condi.EndPeriod, 3);
    // BuildSql is called directly here, so the preparing step has to be called by hand. The test
    // below that goes straight to Refresh does without it.
    query.BeforeBuildSql();
    struct Case {
        int SqlType;
        int StartYear, StartPeriod;
        const char* Text;
    };
    // Within one year plain bounds on year and period suffice. From 2025/11 to 2026/3 they would
    // not, as no period is both >=11 and <=3, so the text splits the range: 2025/12 meets the
    // first branch, 2026/1 the second, and the third takes whole years in between, of which there
    // are none here. The type 1 texts also drop "as" before table aliases, which Oracle does not
    // accept there.
    const Case cases[] = {
        {2, 2026, 3,
        " select 1 as a ,isnull(B.StdCode,0) as StdCode ,isnull(B.StdName,0) as StdName ,sum(isnull(P.Sum"
        "OfRealPayOff,0)) as SumOfRealPayOff ,B.PrntCode from    jc_bm b      inner join  \t (select     "
        " p.*,b.prntcode    from gz_salarydetail p      inner join jc_bm b on p.bmid=b.rwid              "
        "    and p.Gzyear>=2026 and p.GzYear<=2026                   and p.GzPeriod>=3 and p.GzPeriod<=3 "
        "                  and p.gzlbid=1      inner join gz_emview E on p.employeeid=e.Rwid       where "
        "1=1    ) as p   on p.prntcode like b.prntcode+'%'   left outer join    Gz_Emview as E  on p.Empl"
        "oyeeID=e.Rwid    where abs(b.\"LEVEL\") =1     Group By B.prntCode,  B.StdCode , B.StdName      "},
        {1, 2026, 3,
        " select 1 as a ,nvl(B.StdCode,0) as StdCode ,nvl(B.StdName,0) as StdName ,sum(nvl(P.SumOfRealPay"
        "Off,0)) as SumOfRealPayOff ,B.PrntCode from    jc_bm b      inner join  \t (select      p.*,b.pr"
        "ntcode    from gz_salarydetail p      inner join jc_bm b on p.bmid=b.rwid                  and p"
        ".Gzyear>=2026 and p.GzYear<=2026                   and p.GzPeriod>=3 and p.GzPeriod<=3          "
        "         and p.gzlbid=1      inner join gz_emview  E on p.employeeid=e.Rwid       where 1=1    )"
        "  p   on p.prntcode like b.prntcode || '%'   left outer join    Gz_Emview  E  on p.EmployeeID=e."
        "Rwid    where abs(b.\"LEVEL\") =1     Group By B.prntCode,  B.StdCode , B.StdName      "},
        {2, 2025, 11,
        " select 1 as a ,isnull(B.StdCode,0) as StdCode ,isnull(B.StdName,0) as StdName ,sum(isnull(P.Sum"
        "OfRealPayOff,0)) as SumOfRealPayOff ,B.PrntCode from    jc_bm b      inner join  \t (select     "
        " p.*,b.prntcode    from gz_salarydetail p      inner join jc_bm b on p.bmid=b.rwid              "
        "    and ((p.Gzyear=2025 and p.GzPeriod>=11 )                  Or (p.GzYear=2026 and p.GzPeriod<="
        "3 )                  or (P.GzYear>2025 and P.GzYear<2026))                   and p.gzlbid=1     "
        " inner join gz_emview E on p.employeeid=e.Rwid       where 1=1    ) as p   on p.prntcode like b."
        "prntcode+'%'   left outer join    Gz_Emview as E  on p.EmployeeID=e.Rwid    where abs(b.\"LEVEL"
        "\") =1     Group By B.prntCode,  B.StdCode , B.StdName      "},
        {1, 2025, 11,
        " select 1 as a ,nvl(B.StdCode,0) as StdCode ,nvl(B.StdName,0) as StdName ,sum(nvl(P.SumOfRealPay"
        "Off,0)) as SumOfRealPayOff ,B.PrntCode from    jc_bm b      inner join  \t (select      p.*,b.pr"
        "ntcode    from gz_salarydetail p      inner join jc_bm b on p.bmid=b.rwid                  and ("
        "(p.Gzyear=2025 and p.GzPeriod>=11 )                  Or (p.GzYear=2026 and p.GzPeriod<=3 )      "
        "            or (P.GzYear>2025 and P.GzYear<2026))                   and p.gzlbid=1      inner jo"
        "in gz_emview E on p.employeeid=e.Rwid       where 1=1    )  p   on p.prntcode like b.prntcode||'"
        "%'   left outer join    Gz_Emview  E  on p.EmployeeID=e.Rwid    where abs(b.\"LEVEL\") =1     Gr"
        "oup By B.prntCode,  B.StdCode , B.StdName      "},
    };
    // One query object serves all four cases, so BuildSql must read the range and the SQL type
    // afresh each time and keep nothing from the case before.
    for (const auto& c : cases) {
        f.SetSqlType(c.SqlType);
        query.Condi.StartYear = c.StartYear;
        query.Condi.StartPeriod = c.StartPeriod;
        // The streamed type and start year tell which case failed, since the long texts differ in
        // few places.
        EXPECT_EQ(query.BuildSql(), c.Text) << c.SqlType << " " << c.StartYear;
    }
}

TEST(GzQueries, DepartmentSummaryRunsAndADepartmentlessSchemeIsReset) {
    TGzQueriesFixture f;
    TGzBmCollectQuery query;
    f.Prepare(query);
    query.GzLbID = 1;
    // A scheme without the department columns gets the default one back.
    query.GetSelFields().Clear();
    // This leaves a scheme with a wage item alone, which gives the summary nothing to name its
    // rows by.
    query.GetSelFields().NewSelField(GzLabelSalaryDetail, "F1", true, true, 8, "基本工资");
    query.Refresh();
    // The cells below are read by the column positions of the default scheme, so the test stops
    // here if that scheme did not come back.
    ASSERT_NE(query.GetSelFields().FieldByName("StdCode"), nullptr);
    // Level-1 departments, each with the rows of the departments below it.
    EXPECT_EQ(f.grid.Cells(2, 2), "01");
    // The March pay-off of employee 1 is booked on BMID 2, yet it counts under code 01, because
    // the join matches every department whose path begins with that of the level-1 department.
    // February's 2700 would have made it 5500.00.
    EXPECT_EQ(f.grid.Cells(4, 2), "2800.00");
    EXPECT_EQ(f.grid.Cells(2, 3), "02");
    EXPECT_EQ(f.grid.Cells(4, 3), "3700.00");
    EXPECT_EQ(f.grid.Cells(1, 4), "总计[2]");
}

TEST(GzQueries, MonthSummaryTakesTheDepartmentsAndItsPeriod) {
    TGzQueriesFixture f;
    TGzMonthCollectQuery query;
    f.Prepare(query);
    query.GzLbID = 1;
    query.GzYear = 2026;
    query.GzPeriod = 3;
    query.GetSelFields().Clear();
    // DepartMentName is no column of the employee view in the built text: it becomes bm.stdname
    // and is also what the rows are grouped by, while the wage item beside it is wrapped in sum().
    query.GetSelFields().NewSelField(GzLabelEmployeeInfo, "DepartMentName", true, true, 10, "部门");
    query.GetSelFields().NewSelField(GzLabelSalaryDetail, "SumOfRealPayOff", true, true, 8, "实发合计");
    // Needed before the direct BuildSql calls, as in the department summary.
    query.BeforeBuildSql();
    f.SetSqlType(2);
    EXPECT_EQ(query.BuildSql(),
        " Select  isnull(bm.stdname,0) as DepartMentName ,sum(isnull(P.SumOfRealPayOff,0)) as SumOfRealPa"
        "yOff from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID   left join jc_bm bm o"
        "n P.BMid = bm.rwid where p.GzLbId=1  and ( p.gzyear=2026 and p.gzperiod=3)   Group By  bm.StdNam"
        "e  ");
    f.SetSqlType(1);
    EXPECT_EQ(query.BuildSql(),
        " Select  nvl(bm.stdname,0) as DepartMentName ,sum(nvl(P.SumOfRealPayOff,0)) as SumOfRealPayOff f"
        "rom Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID   left join jc_bm bm on P.BM"
        "id = bm.rwid where p.GzLbId=1  and ( p.gzyear=2026 and p.gzperiod=3)   Group By  bm.StdName  ");
    // The SQL type is still 1 from the last comparison, so it is the nvl form that runs on the
    // embedded database here.
    query.Refresh();
    EXPECT_EQ(f.grid.Cells(1, 4), "总计[2]");
    // 2800 + 3700, the two March rows, each in a department of its own; hence the total's count of
    // 2.
    EXPECT_EQ(f.grid.Cells(3, 4), "6500.00");
}

TEST(GzQueries, TaxAssistantShowsRatesInPerCent) {
    TGzQueriesFixture f;
    f.service.Answer<pj::TGzQueryJob>(pj::jm_GzQuery_Open, [](pj::TGzQueryJob& job) {
        // Category, year and period set by the helper must all arrive in the text the service is
        // asked to run. The check sits in the handler because the job is visible there.
        EXPECT_EQ(job.Data.SqlText, " select * from gz_taxInfoView  where Gzlbid=1 and GzYear=2026  and GzPeriod=3 ");
        platform::TQELRecordSet& rs = job.AddRecordSet();
        // The order of the fields is the order of the values in AppendRow: four texts first, then
        // five numbers. A field added here needs its value at the same place there.
        for (const char* name : {"EmployeeName", "IDCardNum", "XmTitle", "PfPeriod"}) rs.AddField(name, platform::dtString, 60);
        for (const char* name : {"sumofShouldpayoff", "DkMoney", "ShouldTaxIncome", "TaxRate", "Tax"})
            rs.AddField(name, platform::dtFloat);
        // The rate travels as a fraction: 0.2 in the row must appear as "20.00" in the grid.
        rs.AppendRow({platform::Variant("张三"), platform::Variant("110"), platform::Variant("工资"),
                      platform::Variant("2026-03"), platform::Variant(9000.0), platform::Variant(5000.0),
                      platform::Variant(4000.0), platform::Variant(0.2), platform::Variant(555.0)});
    });
    TGzTaxAsstQuery query;
    f.RefreshTaxAssistant(query);
    // The column is looked up through the scheme after Refresh, so the test does not depend on
    // where the default scheme places the rate. A missing field gives -1 and fails the next check
    // instead of following a null pointer.
    const int rateColumn = query.GetSelFields().FieldByName("TaxRate") ? 
        static_cast<TSelFieldItem*>(query.GetSelFields().FieldByName("TaxRate"))->Sel.GridColumn : -1;
    ASSERT_GT(rateColumn, 0);
    EXPECT_EQ(f.grid.Cells(rateColumn, 2), "20.00");
    EXPECT_EQ(f.grid.Cells(2, 2), "张三");
}

TEST(GzQueries, TaxAssistantReadsTheTaxViewOfTheProduct) {
    TGzQueriesFixture f;
    // The February row differs in all its amounts, so a view or a condition that mixed up the
    // periods would show 8000 and 90 in place of 9000 and 190.
    f.session.Database()->ExecScript(
        "update Gz_GzLB set DkMoney = 5000 where RwID = 1;"
        "delete from Gz_EmployeeInfo;"
        "insert into Gz_EmployeeInfo (RwID, GzLbID, EmployeeCode, EmployeeName, IDCardNum) values"
        " (1, 1, '0001', '张三', '110105198704010039');"
        "insert into Gz_SalarySum (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, SumOfShouldPayOff,"
        " ShouldTaxIncome, TaxRate, Tax) values (1, 1, 1, 2026, 3, 0, 9000, 4000, 0.1, 190),"
        " (2, 1, 1, 2026, 2, 0, 8000, 3000, 0.1, 90)");
    // Unlike the test above, the answer is not made up: the query's own text runs on the embedded
    // database, so gz_taxInfoView itself is put to the test.
    f.service.Answer<pj::TGzQueryJob>(pj::jm_GzQuery_Open, [&f](pj::TGzQueryJob& job) {
        job.AddRecordSet(f.session.Database()->Query(job.Data.SqlText));
    });
    TGzTaxAsstQuery query;
    f.RefreshTaxAssistant(query);
    EXPECT_EQ(f.grid.Cells(2, 2), "张三");
    std::string line;
    // Joining the cells of the first data row with a closing "|" lets the checks find values
    // without fixed column numbers, and a failing check can print the whole row.
    for (int c = 1; c < f.grid.ColCount(); ++c) line += f.grid.Cells(c, 2) + "|";
    EXPECT_NE(line.find("110105198704010039|"), std::string::npos) << line;
    EXPECT_NE(line.find("2026-03|"), std::string::npos) << line;
    // One search for five neighbouring cells also fixes their order. The 5000 comes from the
    // category's DkMoney, and the stored rate 0.1 is shown as 10.00.
    EXPECT_NE(line.find("9000.00|5000.00|4000.00|10.00|190.00|"), std::string::npos) << line;
}

TEST(GzQueries, EmployeeListNeedsItsCategory) {
    TGzQueriesFixture f;
    f.service.Answer<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_List, [&f](pj::TGetEmployeeInfoJob& job) {
        job.AddRecordSet(f.session.Database()->Query("select * from Gz_EmployeeInfo where GzLbID = ? order by RwID",
                                                     {job.Data.GzLbID}));
    });
    TEmployeeInfoQuery query;
    f.Prepare(query);
    // GzLbID has not been set yet, and loading must refuse that instead of showing an empty list.
    EXPECT_THROW(query.LoadInfo(), platform::EQELException);  // "未指定工资类别"
    query.GzLbID = 1;
    query.Refresh();
    EXPECT_EQ(query.EmployeeRows().Count(), 2);
    // Row 3 is the second employee, as data starts in row 2 and the handler sorts by RwID.
    EXPECT_EQ(f.grid.Cell(1, 3).Tag, 2);  // the employee's RwID
}

// The list shows references by name (a department, a sex; nothing for
// none) and flags as 是/否, never the numbers the rows hold.
TEST(GzQueries, EmployeeListShowsReferencesByName) {
    TGzQueriesFixture f;
    // Employee 1 gets a sex and the stop flag, employee 2 neither, so one list shows both a found
    // reference and an empty one.
    f.session.Database()->ExecScript(
        "insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (1, '1', '女', 1), (2, '2', '男', 1);"
        "update Gz_EmployeeInfo set SexID = 2, IsStopPay = 1 where RwID = 1;");
    f.service.Answer<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_List, [&f](pj::TGetEmployeeInfoJob& job) {
        job.AddRecordSet(f.session.Database()->Query("select * from Gz_EmployeeInfo where GzLbID = ? order by RwID",
                                                     {job.Data.GzLbID}));
    });
    TEmployeeInfoQuery query;
    f.Prepare(query);
    query.GzLbID = 1;
    query.Refresh();
    // Finds a column by its heading, so the cases do not depend on the column order. The result is
    // -1 if no heading matches.
    const auto column = [&f](const std::string& caption) {
        for (int c = 0; c < f.grid.ColCount(); ++c)
            if (f.grid.Cells(c, GzHeadRow) == caption) return c;
        return -1;
    };
    struct Case {
        const char* Caption;
        const char* First;
        const char* Second;
    };
    for (const Case& c : {Case{"部门", "办公室", "财务处"}, Case{"性别", "男", ""}, Case{"停发", "是", "否"},
                          Case{"员工姓名", "张三", "李四"}}) {
        const int col = column(c.Caption);
        // Stops the test before a column of -1 is used to read cells; the caption names the case.
        ASSERT_GE(col, 0) << c.Caption;
        EXPECT_EQ(f.grid.Cells(col, 2), c.First) << c.Caption;
        EXPECT_EQ(f.grid.Cells(col, 3), c.Second) << c.Caption;
    }
}

TEST(GzQueries, PersonalLedgerText) {
    TGzQueriesFixture f;
    TGzPersonalSalaryQuery query;
    f.Prepare(query);
    query.GzLbID = 1;
    query.GzYear = 2026;
    query.EmployeeID = 7;
    // The ledger reads Gz_SalarySum and bounds only the year, so all periods of one employee
    // follow one another in order. Since the text is built and not run, employee 7 need not exist.
    EXPECT_EQ(query.BuildSql(),
              " Select isnull(P.GzPeriod,0) as GzPeriod ,isnull(E.EmployeeCode,0) as EmployeeCode ,"
              "isnull(E.EmployeeName,0) as EmployeeName ,isnull(P.SumOfRealPayOff,0) as SumOfRealPayOff  from "
              "Gz_SalarySum p inner join Gz_EmView E on p.Employeeid=E.RwID  where P.EmployeeId=7 and p.GzLbId=1 and "
              "P.GzYear=2026 order by p.GzPeriod ");
}

}  // namespace test_GzQueries
