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

}  // namespace test_GzSqlAnswer
