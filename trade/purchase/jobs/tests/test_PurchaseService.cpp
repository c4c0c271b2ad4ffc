// Purchasing jobs sent to a fake purchasing service: what travels there and
// what the caller reads back.
#include <gtest/gtest.h>

#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGDDQuery.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Job_DeptBudget.h"
#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_CGDefine.h"
#include "platform/remote/request.h"
#include "platform/testing/testkit.h"

namespace test_PurchaseService {

using namespace purchase_jobs;

namespace {

// GoogleTest builds a new fixture for each test, so answers and recorded jobs do not carry over.
// The service is declared before the request and therefore exists first and is destroyed last;
// both use the same service ID, which is how the request finds the fake.
struct PurchaseServiceTest : ::testing::Test {
    platform::TFakeService service{PurchaseServiceID};
    platform::IQELRequest request{PurchaseServiceID};
};

// Shows the pattern of most tests here: install an answer, add a job, execute, then read the
// answer from the caller's own job and the input from what the service recorded.
TEST_F(PurchaseServiceTest, NewBillNumberIsAnsweredInTheRecord) {
    service.Answer<TCGGetBillCodeJob>(jm_gbc_GetNewCode, [](TCGGetBillCodeJob& job) {
        // The number is built from the kind that was sent, so kind 2 gives "CG2-0001" and a lost
        // kind would show up in the text.
        job.Data.BillCode = "CG" + std::to_string(job.Data.BillKind) + "-0001";
    });
    // The request keeps the job and hands out a reference, which stays usable after Execute for
    // reading the answer.
    auto& job = request.Add<TCGGetBillCodeJob>(jm_gbc_GetNewCode);
    job.Data.BillKind = 2;
    job.Data.LoginDate = 46000;
    job.Data.CodeColumnID = 6;
    request.Execute();

    EXPECT_EQ(job.Data.BillCode, "CG2-0001");
    const auto& sent = service.LastSent<TCGGetBillCodeJob>(jm_gbc_GetNewCode);
    EXPECT_EQ(sent.Data.LoginDate, 46000);
    EXPECT_EQ(sent.Data.CodeColumnID, 6);
    EXPECT_EQ(service.LastRequest<TCGGetBillCodeJob>(jm_gbc_GetNewCode).ServiceID, PurchaseServiceID);
}

TEST_F(PurchaseServiceTest, AcceptanceRowsAndQuantitiesTravelInPairs) {
    auto& job = request.Add<TLoadYSDDataJob>(jm_jxc_cgfp_UpdateYSDRetNum);
    // Each call appends a row ID and its quantity at the same index: 11 goes with 2.5 and 12 with
    // 4. AddNewPzRwID fills a separate list that has no quantities.
    job.AddNewRwID(11, 2.5);
    job.AddNewRwID(12, 4);
    job.AddNewPzRwID(900);
    job.Data.QueryKind = 3;
    request.Execute();

    const auto& sent = service.LastSent<TLoadYSDDataJob>(jm_jxc_cgfp_UpdateYSDRetNum);
    EXPECT_EQ(sent.Data.RwIDs, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(sent.Data.Qtys, (std::vector<double>{2.5, 4}));
    EXPECT_EQ(sent.Data.PzRwIDs, (std::vector<int32_t>{900}));
    EXPECT_EQ(sent.Data.QueryKind, 3);

    // One call empties all three lists, the PzRwIDs included, so IDs and quantities cannot get out
    // of step.
    job.ClearRwIDs();
    EXPECT_TRUE(job.Data.RwIDs.empty());
    EXPECT_TRUE(job.Data.Qtys.empty());
    EXPECT_TRUE(job.Data.PzRwIDs.empty());
}

TEST_F(PurchaseServiceTest, OrderNotificationAnswersTheSuppliersToOrder) {
    service.Answer<TCGOrderNotifyJob>(jm_cgon_LoadMatchGYS, [](TCGOrderNotifyJob& job) {
        // The job arrives with the caller's "stale" entry. Without this clearing the answer would
        // hold three entries, and index 1 would be supplier 7 instead of 9.
        job.ClearGYSInfos();
        job.AddNewGYSInfo({7, "东方食品"});
        job.AddNewGYSInfo({9, "西山蔬菜"});
    });
    auto& job = request.Add<TCGOrderNotifyJob>(jm_cgon_LoadMatchGYS);
    job.AddNewGYSInfo({1, "stale"});
    job.Data.FromNotifyScreen = true;
    request.Execute();

    // The size is asserted because the next lines index the second entry.
    ASSERT_EQ(job.Data.GYSInfos.size(), 2u);
    EXPECT_EQ(job.Data.GYSInfos[1].GYSID, 9);
    EXPECT_EQ(job.Data.GYSInfos[1].GYSName, "西山蔬菜");
    EXPECT_TRUE(service.LastSent<TCGOrderNotifyJob>(jm_cgon_LoadMatchGYS).Data.FromNotifyScreen);
}

TEST_F(PurchaseServiceTest, ApprovalArraysAndSupplierArraysArriveInOrder) {
    auto& approve = request.Add<TXJBillApproveJob>(jm_xjba_SaveApprove);
    approve.AddNewWpID(1);
    approve.AddNewWpID(2);
    approve.AddOldWpID(3);
    approve.ADDGHSID(40);
    // Only the old list is emptied: 3 disappears, 5 takes its place, and the new IDs 1 and 2 still
    // arrive.
    approve.ClearOldWpIDArr();
    approve.AddOldWpID(5);
    // The second job joins the same request, and the reference to the first stays valid; both are
    // used again after Execute.
    auto& select = request.Add<TCGSelectGYSJob>(jm_cgsg_SaveSelResult);
    select.AddNewGYSID(8);
    select.AddNewUnitPrice(3.25);
    request.Execute();

    const auto& a = service.LastSent<TXJBillApproveJob>(jm_xjba_SaveApprove);
    EXPECT_EQ(a.Data.NewWpIDs, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(a.Data.OldWpIDs, (std::vector<int32_t>{5}));
    EXPECT_EQ(a.Data.GHSIDs, (std::vector<int32_t>{40}));
    const auto& s = service.LastSent<TCGSelectGYSJob>(jm_cgsg_SaveSelResult);
    EXPECT_EQ(s.Data.GYSIDs, (std::vector<int32_t>{8}));
    EXPECT_EQ(s.Data.UnitPrices, (std::vector<double>{3.25}));

    approve.ClearWpIDArr();
    select.ClearGYSIDs();
    select.ClearUnitPrices();
    EXPECT_TRUE(approve.Data.NewWpIDs.empty());
    EXPECT_TRUE(select.Data.GYSIDs.empty() && select.Data.UnitPrices.empty());
}

TEST_F(PurchaseServiceTest, BudgetBalanceIsReadBackFromTheOwnFields) {
    service.Answer<TDeptBudgetJob>(jm_jxc_db_SelectYe, [](TDeptBudgetJob& job) {
        // The amount depends on the goods row ID. With 17 sent the answer is 120.75; if that field
        // were lost on the way, the caller would see 5000.
        job.Amount = job.WPRwID == 0 ? 5000 : 120.75;
        job.BudgetKind = 2;
    });
    auto& job = request.Add<TDeptBudgetJob>(jm_jxc_db_SelectYe);
    job.DeptID = 3;
    job.WPRwID = 17;
    request.Execute();

    EXPECT_EQ(job.Amount, 120.75);
    EXPECT_EQ(job.BudgetKind, 2);
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(jm_jxc_db_SelectYe).DeptID, 3);
}

TEST_F(PurchaseServiceTest, ConfigurationFlagsRoundTripByNumber) {
    service.Answer<TCG2YFDataJob>(jm_jxc_cg2ys_LoadConfigData, [](TCG2YFDataJob& job) {
        // ConfigFlag returns a reference that can be assigned, and its number matches the named
        // member, so ConfigFlag(15) sets ConfigFlag15. Numbering starts at 1 and ends at 18; 0 and
        // 19 throw, as checked below.
        job.Data.ConfigFlag(1) = true;
        job.Data.ConfigFlag(15) = true;
        job.Data.ConfigFlag(18) = true;
        job.Data.ConfigValue = 4;
    });
    auto& job = request.Add<TCG2YFDataJob>(jm_jxc_cg2ys_LoadConfigData);
    request.Execute();
    EXPECT_TRUE(job.Data.ConfigFlag1);
    EXPECT_TRUE(job.Data.ConfigFlag15);
    EXPECT_FALSE(job.Data.ConfigFlag16);
    EXPECT_TRUE(job.Data.ConfigFlag18);
    EXPECT_EQ(job.Data.ConfigValue, 4);
    EXPECT_THROW(job.Data.ConfigFlag(0), platform::EQELException);
    EXPECT_THROW(job.Data.ConfigFlag(19), platform::EQELException);
}

TEST_F(PurchaseServiceTest, LastInquiryValidityFallsBackToThirtyDays) {
    service.Answer<TXJGetLastEffectDaysJob>(jm_xjgled_Query, [](TXJGetLastEffectDaysJob& job) {
        // Both jobs use the same method, and each gets its own answer: supplier 1 receives 0 days,
        // which EffectDaysOrDefault turns into 30, and supplier 2 receives 45, which it returns
        // unchanged.
        job.Data.EffectDays = job.Data.GYSID == 1 ? 0 : 45;
    });
    auto& none = request.Add<TXJGetLastEffectDaysJob>(jm_xjgled_Query);
    none.Data.GYSID = 1;
    auto& some = request.Add<TXJGetLastEffectDaysJob>(jm_xjgled_Query);
    some.Data.GYSID = 2;
    request.Execute();
    EXPECT_EQ(none.EffectDaysOrDefault(), 30);
    EXPECT_EQ(some.EffectDaysOrDefault(), 45);
}

TEST_F(PurchaseServiceTest, RefusedJobRaisesTheServiceMessage) {
    service.Fail<TCGPlanAssignJob>(jm_cgpa_SaveCGAssign, "采购任务已被他人分配。");
    auto& job = request.Add<TCGPlanAssignJob>(jm_cgpa_SaveCGAssign);
    job.Data.GoOnToOrder = true;
    try {
        request.Execute();
        // Reached only if Execute returns normally. FAIL records the failure and leaves the test,
        // so the checks after the catch are not run.
        FAIL() << "the refusal did not reach the caller";
    } catch (const platform::EQELException& e) {
        // Searches for the text instead of comparing the whole message, which allows other words
        // around it.
        EXPECT_NE(std::string(e.what()).find("采购任务已被他人分配。"), std::string::npos);
    }
    // The request outlives the try block, so the job can still be inspected after the exception.
    EXPECT_EQ(job.JobState(), platform::jsFailed);
    EXPECT_TRUE(job.Data.GoOnToOrder);  // the job keeps what the caller set
}

// A plain TEST without the fixture, so no fake service is created here and Execute has nobody to
// answer it.
TEST(PurchaseServiceAbsent, RequestWithoutThePurchasingServiceFailsClearly) {
    platform::IQELRequest request(PurchaseServiceID);
    request.Add<TCGGetBillCodeJob>(jm_gbc_GetNewCode);
    EXPECT_THROW(request.Execute(), platform::EQELException);
}

TEST_F(PurchaseServiceTest, OrderPrintConditionGoesAsATypedCall) {
    // The handler answers by changing the record itself and by adding record sets to the call;
    // even an unfilled set counts as one in the result.
    service.AnswerCall<TDDQueryCondCond>([](TDDQueryCondCond& rec, platform::TQELSimpleCallContext& call) {
        rec.CfgPrintApproved = 1;
        rec.CfgCheckLevel = 2;
        auto& rs = call.AddRecordSet();
        (void)rs;
    });
    TDDQueryCondCond cond;
    cond.CurrUser = "张三";
    cond.QueryType = dpt_QueryCfg;
    cond.OrderRwIDs = {5, 6};
    // No request or job is needed: the call writes the answer back into cond and returns the
    // record sets.
    auto sets = platform::SimpleCall(cond, 0, PurchaseServiceID, {}, {0, 1, 3});

    EXPECT_EQ(cond.CfgPrintApproved, 1);
    EXPECT_EQ(cond.CfgCheckLevel, 2);
    EXPECT_EQ(sets.size(), 1u);
    // Asserted before front() is called, which would be undefined on an empty list.
    ASSERT_EQ(service.CallCount<TDDQueryCondCond>(), 1);
    const TDDQueryCondCond sent = service.SentCalls<TDDQueryCondCond>().front();
    EXPECT_EQ(sent.CurrUser, "张三");
    EXPECT_EQ(sent.QueryType, dpt_QueryCfg);
    EXPECT_EQ(sent.OrderRwIDs, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(service.LastCall<TDDQueryCondCond>().RecordType(), "TDDQueryCondCond");
}

}  // namespace

}  // namespace test_PurchaseService
