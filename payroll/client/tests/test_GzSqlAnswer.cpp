// The payroll texts run on the embedded database where the service has no
// answer of its own.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "platform/remote/request.h"

namespace test_GzSqlAnswer {

using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

void AddGzPayOffRows(TGzFixture& f) {
    f.session.Database()->ExecScript(
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2) values "
        "(1, 1, 1, 2026, 3, 0, 3000, 100), (2, 1, 2, 2026, 3, 0, 4000, 200), (3, 1, 1, 2026, 2, 0, 2900, 50)");
}

bool GzCheck(const std::string& sql) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check);
    job.Data.SqlText = sql;
    request.Execute();
    return job.Data.Result;
}

}  // namespace

TEST(GzSqlAnswer, QueryRunsItsSelectOnTheDatabase) {
    TGzFixture f;
    AddGzPayOffRows(f);
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzQueryJob>(pj::jm_GzQuery_Open);
    job.Data.SqlText = "select E.EmployeeName, P.F1 from Gz_SalaryDetail P inner join Gz_EmployeeInfo E "
                       "on P.EmployeeID = E.RwID where P.GzYear = 2026 and P.GzPeriod = 3 order by P.RwID";
    request.Execute();
    ASSERT_TRUE(job.RecordSet());
    auto rs = job.RecordSet();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).AsString(), "张三");
    EXPECT_DOUBLE_EQ(rs->Fields(1).AsFloat(), 3000);
    rs->Next();
    EXPECT_EQ(rs->Fields(0).AsString(), "李四");
    rs->Next();
    EXPECT_TRUE(rs->Eof());
}

TEST(GzSqlAnswer, CheckPreparesAndNeverRunsAChange) {
    TGzFixture f;
    AddGzPayOffRows(f);
    const std::string head = "select 1 from gz_salarydetail p inner join Gz_EmployeeInfo e on E.Rwid=p.Employeeid "
                             "where 1=0 and ";
    EXPECT_TRUE(GzCheck(head + "P.F1 > 100"));
    EXPECT_FALSE(GzCheck(head + "P.NoSuchItem > 100"));
    EXPECT_FALSE(GzCheck("delete from Gz_SalaryDetail"));
    EXPECT_FALSE(GzCheck(head + "1=1; delete from Gz_SalaryDetail"));
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Gz_SalaryDetail").AsInteger(), 3);
}

TEST(GzSqlAnswer, PayOffSavesItsOracleBlockInOneGo) {
    TGzFixture f;
    AddGzPayOffRows(f);
    platform::IQELRequest request(pj::GzServiceID);
    auto& save = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    save.Data.SqlText = " begin  update Gz_SalaryDetail set F1=3100.5 where Rwid=1;\r\n"
                        " update Gz_SalaryDetail set F2=0 where Rwid=2;\r\n end; ";
    request.Execute();
    auto& db = *f.session.Database();
    EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 1").AsDouble(), 3100.5);
    EXPECT_DOUBLE_EQ(db.QueryValue("select F2 from Gz_SalaryDetail where RwID = 2").AsDouble(), 0);

    request.Reset();
    // An empty copy text runs nothing.
    request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Copy).Data.CopySql = "  ";
    request.Execute();
    EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 3").AsDouble(), 2900);
}

// A voucher line's amount: the summed item of the category's pay-offs of the
// period, over the employees the range keeps.
TEST(GzSqlAnswer, VoucherLineAmountSumsTheItemOfThePeriodWithinTheRange) {
    TGzFixture f;
    AddGzPayOffRows(f);
    struct Case {
        int Period;
        std::string Condition, SumItem;
        double Expected;
    };
    const Case cases[] = {
        {3, "", "P.F1", 7000},
        {3, "E.EmployeeName = '张三'", "P.F1", 3000},
        {3, "  ", "P.F2", 300},
        {2, "", "P.F1 + P.F2", 2950},
        {4, "", "P.F1", 0},  // a period without pay-offs gives 0, not nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Condition + " " + c.SumItem);
        platform::IQELRequest request(pj::GzServiceID);
        auto& job = request.Add<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity);
        job.Data.GzLbID = 1;
        job.Data.GzYear = 2026;
        job.Data.GzPeriod = c.Period;
        job.Data.Condition = c.Condition;
        job.Data.SumItem = c.SumItem;
        request.Execute();
        ASSERT_TRUE(job.RecordSet());
        ASSERT_FALSE(job.RecordSet()->Eof());
        EXPECT_DOUBLE_EQ(job.RecordSet()->Fields(0).AsFloat(), c.Expected);
    }
    // a range naming no column fails with the engine's words
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity);
    job.Data.GzLbID = 1;
    job.Data.GzYear = 2026;
    job.Data.GzPeriod = 3;
    job.Data.Condition = "E.NoSuchColumn = 1";
    job.Data.SumItem = "P.F1";
    EXPECT_THROW(request.Execute(), platform::EQELException);
}

}  // namespace test_GzSqlAnswer
