// The cash-flow SQL job answered on the embedded database: a single insert
// reports its new row identifier, a list runs in one transaction (all or
// nothing), a select answers its rows; and the flat voucher-entry view.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"

namespace test_cashflow_jobs {

using namespace platform;
using namespace platform::cashflow_jobs;
using platform::testing::TTestSession;

namespace {

// Gives each test that builds it a logged-in session and a probe table seeded with one row. The
// service is selected before the probe table is created, and both the table and Count() go through
// the session context's database, so the tests look at the data the executed job worked on.
struct CashFlowJobSession {
    TTestSession session;
    CashFlowJobSession() {
        session.Database()->ExecScript("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位')");
        session.Login(EncodeDate(2026, 3, 31));
        session.Service(XJLLServiceID);
        // The seeded identifier 7 keeps "next identifier" apart from "number of rows plus one":
        // the next insert must get 8, while a count would suggest 2.
        session.Context().Database().ExecScript(
            "create table XJ_Probe (RwID integer primary key, Name varchar(20));"
            "insert into XJ_Probe values (7, 'seven');");
    }
    // Adds one job to the caller's request, fills it, executes the request and returns the job
    // that now holds the answer. The caller owns the request and keeps it in scope while reading
    // that job. With list false just the first text is sent, so texts must not be empty. A failing
    // statement leaves Send as an exception from Execute.
    TK8_XJLL_Job& Send(IQELRequest& request, const std::vector<std::string>& texts, bool list) {
        auto& job = request.Add<TK8_XJLL_Job>(jm_XJLL_Execute);
        if (list) {
            job.ClearSQLList();
            for (const auto& t : texts) job.AddOneSQL(t);
        } else {
            job.SetSingleSQL(texts.front());
        }
        request.Execute();
        return job;
    }
    int64_t Count() { return session.Context().Database().QueryValue("select count(*) from XJ_Probe").AsInt64(); }
};

}  // namespace

TEST(CashFlowJob, ASingleInsertGetsTheNextRowIdentifierAndReportsIt) {
    CashFlowJobSession f;
    IQELRequest request(XJLLServiceID, 0, 3);
    // The text holds %d twice. The one inside the literal is data and stays, the one outside
    // becomes 8, and the doubled quote is stored as a single one, giving the name a'%d.
    auto& job = f.Send(request, {"Insert Into XJ_Probe(Name, RwID) Values('a''%d', %d)"}, false);
    EXPECT_EQ(job.GetNewRwID(), 8);
    EXPECT_EQ(f.session.Context().Database().QueryValue("select Name from XJ_Probe where RwID = 8").AsString(),
              "a'%d");
}

TEST(CashFlowJob, ASelectAnswersItsRowsAndAResetForgetsThem) {
    CashFlowJobSession f;
    IQELRequest request(XJLLServiceID, 0, 3);
    auto& job = f.Send(request, {"Select Name From XJ_Probe Where RwID = 7"}, false);
    EXPECT_EQ(job.FirstValue().AsString(), "seven");
    // After the reset the record set pointer is null and the new identifier reads 0, so values
    // needed later have to be taken out before this call.
    job.ResetJobStatue();
    EXPECT_EQ(job.RecordSet(), nullptr);
    EXPECT_EQ(job.GetNewRwID(), 0);
}

TEST(CashFlowJob, AListRunsInOrderWithDistinctIdentifiersAndAFailureKeepsNothing) {
    CashFlowJobSession f;
    {
        IQELRequest request(XJLLServiceID, 0, 3);
        // The two inserts get 8 and 9 after the seeded 7. The update then finds the 'b' inserted
        // before it; run any earlier it would match no row and the name would stay lower case.
        f.Send(request, {"Insert Into XJ_Probe(Name, RwID) Values('b', %d)", "Insert Into XJ_Probe(Name, RwID) Values('c', %d)",
                         "Update XJ_Probe Set Name = 'B' Where Name = 'b'"},
               true);
        EXPECT_EQ(f.Count(), 3);
        EXPECT_EQ(f.session.Context().Database().QueryValue("select group_concat(Name, ',') from "
                                                            "(select Name from XJ_Probe order by RwID)").AsString(),
                  "seven,B,c");
    }
    IQELRequest request(XJLLServiceID, 0, 3);
    // The insert of 'd' is valid by itself, and the missing table in the second statement makes
    // the job fail. The count below must still be 3; 4 would mean that the insert outlived the
    // failure.
    EXPECT_THROW(f.Send(request, {"Insert Into XJ_Probe(Name, RwID) Values('d', %d)", "Delete From NoSuchTable"}, true),
                 EQELException);
    EXPECT_EQ(f.Count(), 3);
}

TEST(CashFlowJob, TheJobTravelsWithItsTextsAndAnswer) {
    TK8_XJLL_Job job;
    job.ClearSQLList();
    job.AddOneSQL("Delete From XJ_Probe");
    job.AddOneSQL("Select 1 From dual");
    EXPECT_EQ(job.Texts(), (std::vector<std::string>{"Delete From XJ_Probe", "Select 1 From dual"}));
    // Setting a single text replaces the two collected above instead of adding a third.
    job.SetSingleSQL("Select 2 From dual");
    EXPECT_EQ(job.Texts(), std::vector<std::string>{"Select 2 From dual"});
}

TEST(VoucherEntryView, ShowsEveryEntryWithItsAccountCodeAndVoucher) {
    TTestSession session;
    session.Database()->ExecScript("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位')");
    session.Login(EncodeDate(2026, 3, 31));
    auto& db = session.Context().Database();
    db.ExecScript(
        "insert into JC_KM (RwID, StdCode, StdName) values (1, '1001', '库存现金'), (2, '6001', '收入');"
        "insert into ZW_AcctVchr (RwID, ZTYear, Period, PzGroupID, Number, PostMask) values (5, 2026, 3, 1, 1, 1);"
        "insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Debit, Credit) values (1, 5, 1, 100, 0), (2, 5, 2, 0, 100);");
    // The view joins each entry to its account and voucher: KMID 1 gives code 1001, and MstrID 5
    // gives year 2026, period 3 and PzMainID 5. The amounts went in as 100 and 0 but must come out
    // as 100.0 and 0.0, so the expected text depends on their being held as floating-point values.
    EXPECT_EQ(db.QueryValue("select group_concat(KmCode || ':' || ZTYear || ':' || VchrPeriod || ':' || PzMainID || ':' "
                            "|| Debit || ':' || Credit, ',') from (select * from zw_vchr_view order by KmCode)")
                  .AsString(),
              "1001:2026:3:5:100.0:0.0,6001:2026:3:5:0.0:100.0");
}

}  // namespace test_cashflow_jobs
