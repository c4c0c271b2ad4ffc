// Payables jobs and typed calls sent to a fake payables service.
#include <gtest/gtest.h>

#include "K8_Job_PayableBill.h"
#include "K8_Job_Payable_BillProcess.h"
#include "PayablesTestItems.h"
#include "platform/remote/request.h"
#include "platform/testing/testkit.h"

namespace test_PayablesService {

using namespace payables_jobs;

namespace {

// Gives each test a fake service and a request addressed to the same service identifier. A test
// sets its answers on service, adds jobs to request and calls Execute. It then reads the reply
// from its own job and what arrived from service. The service is declared first, so it exists
// before the request and outlives it.
struct PayablesServiceTest : ::testing::Test {
    platform::TFakeService service{PayablesServiceID};
    platform::IQELRequest request{PayablesServiceID};
};

TEST_F(PayablesServiceTest, PlanFindSendsConditionPeriodAndYearAndReadsTheRecordSet) {
    // The answer returns the supplier number it received as RwID, so 41 in the reply proves that
    // the condition made the whole way there and back.
    service.Answer<TPaymentPlanFindJob>(jm_pfp_Find, [](TPaymentPlanFindJob& job) {
        auto& rs = job.AddRecordSet();
        rs.AddField("RwID", platform::dtInteger, 4);
        rs.AppendRow({platform::Variant(int32_t(job.Condition.Data.GysIDFrom))});
    });
    // The job belongs to the request, and the reference is used again after Execute to read the
    // reply.
    auto& job = request.Add<TPaymentPlanFindJob>(jm_pfp_Find);
    job.Condition.Data.GysIDFrom = 41;
    job.Condition.Data.Date = 46010;
    job.Period = 12;
    job.Year = 2025;
    request.Execute();

    ASSERT_TRUE(job.RecordSet());
    EXPECT_EQ(job.FirstValue().AsInteger(), 41);
    const auto& sent = service.LastSent<TPaymentPlanFindJob>(jm_pfp_Find);
    EXPECT_EQ(sent.Condition.Data.Date, 46010);
    // Never set by the test: the default true has to reach the service as well.
    EXPECT_TRUE(sent.Condition.Data.IsUsePrompt);
    EXPECT_EQ(sent.Period, 12);
    EXPECT_EQ(sent.Year, 2025);
}

TEST_F(PayablesServiceTest, SupplierSaveSendsRowsAndReadsTheRuleBack) {
    service.Answer<TPaymentPlanZSaveJob>(jm_psp_ZSave, [](TPaymentPlanZSaveJob& job) {
        job.ApportionRule = 1;
        // The service clears the Changed flags in its reply, and the caller's rows are expected to
        // take that over.
        for (int i = 0; i < job.Count(); ++i) job.GetPaymentPlanDataItem(i).SetChanged(false);
    });
    auto& job = request.Add<TPaymentPlanZSaveJob>(jm_psp_ZSave);
    auto& row = job.Add<TPaymentPlanDataItem>();
    row.SetKey(7);
    row.SetCurrPlanMoney(300);
    row.BillFlag = 3;
    // RowCount is a field of its own that the caller fills; here it is taken from the rows just
    // added.
    job.RowCount = job.Count();
    request.Execute();

    EXPECT_EQ(job.ApportionRule, 1);
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(&job.GetPaymentPlanDataItem(0), &row);  // the caller's row, answered in place
    EXPECT_FALSE(row.Changed());
    EXPECT_EQ(row.BillFlag, 3);                        // not streamed, kept by the caller's row
    const auto& sent = service.LastSent<TPaymentPlanZSaveJob>(jm_psp_ZSave);
    EXPECT_EQ(sent.RowCount, 1);
    EXPECT_EQ(sent.GetPaymentPlanDataItem(0).Key(), 7);
    // LastSent shows the job as it arrived, before the answer changed it, so this flag is still
    // true although the caller's row is already false.
    EXPECT_TRUE(sent.GetPaymentPlanDataItem(0).Changed());
}

// Neither class is in the registry, yet both go out in one request and arrive with their text.
TEST_F(PayablesServiceTest, UnregisteredJobsTravelAllTheSame) {
    auto& hang = request.Add<THangToAccountJob>(jmhHang);
    hang.BillRwIDs = "5,6";
    auto& discount = request.Add<TDiscountRateFindJob>(jm_drf_FindByYfRwIDs);
    discount.YfRwIDs = "5";
    request.Execute();

    EXPECT_EQ(service.LastSent<THangToAccountJob>(jmhHang).BillRwIDs, "5,6");
    EXPECT_EQ(service.LastSent<TDiscountRateFindJob>(jm_drf_FindByYfRwIDs).YfRwIDs, "5");
    // Calls are counted per method: the job was sent as jmhHang, so its counterpart stays at 0.
    EXPECT_EQ(service.Calls<THangToAccountJob>(jmhUnHang), 0);
}

// Uses two fake services in place of the fixture, because the point is which of them gets which
// job.
TEST(PayablesServiceFor, BillDeletionGoesToThePayablesServiceInsideAnotherRequest) {
    platform::TFakeService purchasing(0x12010000);
    platform::TFakeService payables(PayablesServiceID);
    platform::IQELRequest request(0x12010000);
    request.Add<TCAVCourseJob>(jmccSave);  // a job of the request's own service
    // AddFor names a service for this one job; the other job goes to the service the request was
    // made for.
    auto& edit = request.AddFor<TPayableBillEditJob>(jmpbeDelete, PayablesServiceID);
    edit.Data.BillRwIDs = "101,102";
    request.Execute();

    EXPECT_EQ(purchasing.Calls<TCAVCourseJob>(jmccSave), 1);
    EXPECT_EQ(payables.Calls<TPayableBillEditJob>(jmpbeDelete), 1);
    EXPECT_EQ(payables.LastSent<TPayableBillEditJob>(jmpbeDelete).Data.BillRwIDs, "101,102");
    // The payables service sees a request under its own identifier and not under that of the
    // enclosing request.
    EXPECT_EQ(payables.LastRequest<TPayableBillEditJob>(jmpbeDelete).ServiceID, PayablesServiceID);
}

// No answer is set up for either job: the fake service takes them and records them all the same.
TEST_F(PayablesServiceTest, MatchingSaveSendsResultsThenCourseRows) {
    auto& result = request.Add<TCAVResultJob>(jmcrSavePre);
    result.Add<TTestBillSymbol>(56, 1);
    result.Add<TTestBillSymbol>(58, 2);
    auto& course = request.Add<TCAVCourseJob>(jmccSave);
    course.Add<TTestBillSymbol>(56, 1);
    request.Execute();

    const auto& sent = service.LastSent<TCAVResultJob>(jmcrSavePre);
    // Has to hold before the second row is read.
    ASSERT_EQ(sent.Count(), 2);
    EXPECT_EQ(sent.ItemAs<TTestBillSymbol>(1).BillType, 58);
    EXPECT_EQ(service.Calls<TCAVCourseJob>(jmccSave), 1);
}

TEST_F(PayablesServiceTest, RefusedUndoRaisesTheServiceMessageAndKeepsTheLists) {
    // The failure is set for this job class and method and has to be in place before Execute.
    service.Fail<TUnCAVWithBillJob>(jmucwbUnCAV, "单据已经生成凭证");
    auto& job = request.Add<TUnCAVWithBillJob>(jmucwbUnCAV);
    job.PayableList.Add<TTestBillSymbol>(56, 9);
    EXPECT_THROW(request.Execute(), platform::EQELException);
    // The exception does not take the outcome from the job: the state and message stay readable on
    // it afterwards.
    EXPECT_EQ(job.JobState(), platform::jsFailed);
    // Searched for within the message, so other text may stand around it.
    EXPECT_NE(job.JobMessage().find("单据已经生成凭证"), std::string::npos);
    // The refused job keeps its list, so the caller still knows which bills it asked for.
    EXPECT_EQ(job.PayableList.Count(), 1);
}

TEST_F(PayablesServiceTest, AgeingAnalysisSendsConditionAndGroupings) {
    // Must come before the job is added, since the ageing job needs its condition class registered
    // to be streamed.
    TestZlAnalyzeConditionRegistration registration;
    service.Answer<TPybZlAnalyzeJob>(jmzaAnalyze, [](TPybZlAnalyzeJob& job) {
        auto& rs = job.AddRecordSet();
        rs.AddField("Groups", platform::dtInteger, 4);
        // Replies with the number of groupings received, so 2 below shows that both of them
        // arrived.
        rs.AppendRow({platform::Variant(int32_t(job.Groupings().Count()))});
    });
    auto& job = request.Add<TPybZlAnalyzeJob>(jmzaAnalyze);
    job.Groupings().Add<TTestBillSymbol>(1, 0);
    job.Groupings().Add<TTestBillSymbol>(2, 0);
    request.Execute();
    EXPECT_EQ(job.FirstValue().AsInteger(), 2);
}

TEST_F(PayablesServiceTest, TypedCallsFindPayablesBillsAndTheOriginOfABill) {
    // This form of answer also gets the call context, which it needs to return a record set; the
    // second answer needs just the record.
    service.AnswerCall<TFindYFdForCreaeFkdInfo>(
        [](TFindYFdForCreaeFkdInfo& rec, platform::TQELSimpleCallContext& call) {
            auto& rs = call.AddRecordSet();
            rs.AddField("Key", platform::dtInteger, 4);
            rs.AppendRow({platform::Variant(rec.Key)});
        });
    service.AnswerCall<TYFBillOriginFindInfo>([](TYFBillOriginFindInfo& rec) { rec.Text = "来源"; });

    TFindYFdForCreaeFkdInfo find;
    find.KmID = 2202;
    find.Key = 15;
    find.Year = 2025;
    find.CutOffDate = 46020;
    // The options in the last argument are bit positions: 0, 1 and 3 give 1 + 2 + 8 = 11, the
    // value checked below.
    auto sets = platform::SimpleCall(find, 0, PayablesServiceID, {}, {0, 1, 3});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(service.LastCall<TFindYFdForCreaeFkdInfo>().Flags().Value(), 11u);
    const auto sent = service.SentCalls<TFindYFdForCreaeFkdInfo>().front();
    EXPECT_EQ(sent.KmID, 2202);
    EXPECT_EQ(sent.Year, 2025);
    EXPECT_EQ(sent.CutOffDate, 46020);

    TYFBillOriginFindInfo origin;
    origin.BillRwID = 77;
    platform::SimpleCall(origin, 0, PayablesServiceID);
    // The record is input and output at once: the call writes the service's text back into the
    // caller's origin.
    EXPECT_EQ(origin.Text, "来源");
    EXPECT_EQ(service.SentCalls<TYFBillOriginFindInfo>().front().BillRwID, 77);
}

}  // namespace

}  // namespace test_PayablesService
