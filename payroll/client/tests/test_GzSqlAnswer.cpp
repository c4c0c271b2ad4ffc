// The payroll texts run on the embedded database where the service has no
// answer of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GzFixture.h"
#include "platform/remote/request.h"
#include "platform/sql/recordset.h"

namespace test_GzSqlAnswer {

using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Sends payroll jobs through a request and checks what the embedded database makes of their SQL.
// The tests start from a fresh fixture and these three pay-off rows: employees 1 and 2 in period
// 3, and employee 1 again in period 2. A job is added to the request, filled through its Data, and
// has its answer only after Execute. Selects are checked on the job's record set, changes by
// querying the database directly. The expected sums and counts below depend on these rows, so a
// change here has to be carried through to them.
void AddGzPayOffRows(TGzFixture& f) {
    f.session.Database()->ExecScript(
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2) values "
        "(1, 1, 1, 2026, 3, 0, 3000, 100), (2, 1, 2, 2026, 3, 0, 4000, 200), (3, 1, 1, 2026, 2, 0, 2900, 50)");
}

// Gives the answer of a single check job as a bool, copied out before the request that holds the
// job goes. It takes no fixture, but its callers keep a TGzFixture alive around it.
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
    // Period 3 leaves out the third row, so exactly two rows are expected, and the order by makes
    // it certain that 张三 comes before 李四.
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
    // The condition 1=0 means the select can match no row, so the result depends on whether the
    // appended text is valid and not on the data.
    const std::string head = "select 1 from gz_salarydetail p inner join Gz_EmployeeInfo e on E.Rwid=p.Employeeid "
                             "where 1=0 and ";
    EXPECT_TRUE(GzCheck(head + "P.F1 > 100"));
    EXPECT_FALSE(GzCheck(head + "P.NoSuchItem > 100"));
    EXPECT_FALSE(GzCheck("delete from Gz_SalaryDetail"));
    // Here the delete follows a select that would pass by itself, so looking only at how the text
    // begins would not be enough to refuse it.
    EXPECT_FALSE(GzCheck(head + "1=1; delete from Gz_SalaryDetail"));
    // Still three rows: had either delete run, the count would be 0.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Gz_SalaryDetail").AsInteger(), 3);
}

TEST(GzSqlAnswer, PayOffSavesItsOracleBlockInOneGo) {
    TGzFixture f;
    AddGzPayOffRows(f);
    platform::IQELRequest request(pj::GzServiceID);
    auto& save = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    // Two updates wrapped in begin and end travel as one text. They touch different rows, so the
    // two checks below show that both ran: F1 of row 1 goes from 3000 to 3100.5 and F2 of row 2
    // from 200 to 0.
    save.Data.SqlText = " begin  update Gz_SalaryDetail set F1=3100.5 where Rwid=1;\r\n"
                        " update Gz_SalaryDetail set F2=0 where Rwid=2;\r\n end; ";
    request.Execute();
    auto& db = *f.session.Database();
    EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 1").AsDouble(), 3100.5);
    EXPECT_DOUBLE_EQ(db.QueryValue("select F2 from Gz_SalaryDetail where RwID = 2").AsDouble(), 0);

    // The same request is used again for the copy job; `save` is not touched after this.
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
    // Period 3 sums 3000 + 4000 = 7000, or 3000 when the range keeps only 张三. A range of blanks
    // counts as no range: 100 + 200 = 300. The item may be an expression, as in period 2 with 2900
    // + 50 = 2950.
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
        // A row must come back even for period 4, where nothing matches; the amount is then read
        // from that row as 0.
        ASSERT_FALSE(job.RecordSet()->Eof());
        EXPECT_DOUBLE_EQ(job.RecordSet()->Fields(0).AsFloat(), c.Expected);
    }
    // a range naming no column fails with the engine's words
    platform::IQELRequest request(pj::GzServiceID);
    // The other values are ones that worked above, which leaves the unknown column as the only
    // reason to fail.
    auto& job = request.Add<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity);
    job.Data.GzLbID = 1;
    job.Data.GzYear = 2026;
    job.Data.GzPeriod = 3;
    job.Data.Condition = "E.NoSuchColumn = 1";
    job.Data.SumItem = "P.F1";
    EXPECT_THROW(request.Execute(), platform::EQELException);
}

// The save's statements run once for each row sent beside them, the values
// bound by name (a text value is a value, never SQL); statements and row
// sets that do not pair, a parameter without a column and a row that fails
// leave every amount as it was.
TEST(GzSqlAnswer, PayOffSaveBindsTheRowsSentBesideItsStatements) {
    // Builds a row set whose column types follow from the names: Rwid an integer, Remark a text,
    // anything else money. The values in a row must stand in the order of the names.
    const auto rowsOf = [](std::vector<std::string> names, std::vector<std::vector<platform::Variant>> rows) {
        auto set = std::make_shared<platform::TQELRecordSet>();
        for (const std::string& name : names)
            set->AddField(name, name == "Rwid" ? platform::dtInteger : name == "Remark" ? platform::dtString : platform::dtCurrency);
        for (const auto& row : rows) set->AppendRow(row);
        return platform::IQELRecordSet(set);
    };
    using V = platform::Variant;
    struct Case {
        const char* what;
        std::string text;
        std::vector<platform::IQELRecordSet> sets;
        const char* message;  // nullptr: saved
    };
    // Sets pair with statements by position. In the first case the second set gives row 2 an F1 of
    // -2 and an F2 of 7.01. In the two failing cases the first statement and its set are sound, so
    // only the second can be at fault.
    const Case cases[] = {
        {"two statements, each with its rows",
         " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid;\r\n update Gz_SalaryDetail set F1=:F1,F2=:F2 where Rwid=:Rwid;\r\n",
         {rowsOf({"F1", "Rwid"}, {{V(3100.56), V(int32_t(1))}}), rowsOf({"F1", "F2", "Rwid"}, {{V(-2.0), V(7.01), V(int32_t(2))}})},
         nullptr},
        {"fewer row sets than statements",
         " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid;\r\n update Gz_SalaryDetail set F2=:F2 where Rwid=:Rwid;\r\n",
         {rowsOf({"F1", "Rwid"}, {{V(1.0), V(int32_t(1))}})},
         "有 2 条语句，却有 1 组数据行：每条语句应有它的一组。"},
        {"a parameter without its column",
         " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid;\r\n update Gz_SalaryDetail set F2=:F2 where Rwid=:Rwid;\r\n",
         {rowsOf({"F1", "Rwid"}, {{V(1.0), V(int32_t(1))}}), rowsOf({"F1", "Rwid"}, {{V(1.0), V(int32_t(2))}})},
         "参数“:F2”在数据行中没有对应的列。"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, because the first one really saves: its 3100.56 would
        // otherwise break the 3000 expected by the cases after it.
        TGzFixture f;
        AddGzPayOffRows(f);
        platform::IQELRequest request(pj::GzServiceID);
        auto& save = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
        save.Data.SqlText = c.text;
        for (const auto& set : c.sets) save.AddRecordSet(set);
        auto& db = *f.session.Database();
        if (c.message) {
            try {
                request.Execute();
                ADD_FAILURE() << c.what;
            } catch (const platform::EQELException& e) {
                // rfind with position 0 tests only whether the message begins with the expected
                // words, so more text may follow them.
                EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << c.what << ": " << e.Message();
            }
            // The sound first statement would have set this amount to 1, so 3000 shows that
            // nothing of a failed save remains, not even the part that could have run.
            EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 1").AsDouble(), 3000) << c.what;
            continue;
        }
        request.Execute();
        EXPECT_EQ(save.RecordSetCount(), 0);  // the rows are not sent back
        EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 1").AsDouble(), 3100.56);
        EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 2").AsDouble(), -2);
        EXPECT_DOUBLE_EQ(db.QueryValue("select F2 from Gz_SalaryDetail where RwID = 2").AsDouble(), 7.01);
        // No set names row 3, so its amount must stay as inserted.
        EXPECT_DOUBLE_EQ(db.QueryValue("select F1 from Gz_SalaryDetail where RwID = 3").AsDouble(), 2900);
    }
}

}  // namespace test_GzSqlAnswer
