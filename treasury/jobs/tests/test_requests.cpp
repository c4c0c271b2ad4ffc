// Spending-plan jobs against a fake treasury service: a load answered with
// the plan header and rows, a save the service refuses, a typed call.

#include <gtest/gtest.h>

#include <string>

#include "K8_job_DataExport.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZFXM.h"
#include "platform/testing/testkit.h"

namespace treasury_jobs::test_requests {
namespace {

// Each test gets a new fixture object and so its own fake service; the recorded calls of one test
// cannot satisfy the counts of another.
class TreasuryService : public ::testing::Test {
protected:
    platform::TFakeService service{JZZFServiceID};

    void SetUp() override {
        service.Answer<TYKJHJob>(jm_YKJH_Load, [](TYKJHJob& job) {
            job.Data.JHText1 = "2024年1月用款计划";
            job.Data.JHText2 = "基本支出";
            job.Data.JHZT = "01";
            job.Data.JHDH = "20240100001";
            // True only if the caller's JHZYBH arrived as "P1", so a load that loses the key fails
            // the IsSucceed check.
            job.Data.IsSucceed = job.Data.JHZYBH == "P1";
            auto& row = job.Add<TYKJHJobItem>();
            row.SetKmbm("2010101");
            row.SetSQFL_DM("1");
            row.Setkzzb(1200);
            row.Setsb(1, 100);
            row.Data.MXBH1 = "MX-1";
            // The second row fills a different index, 12 instead of 1, so rows answered in the
            // wrong order show up.
            auto& row2 = job.Add<TYKJHJobItem>();
            row2.SetKmbm("2010102");
            row2.Setkz(12, 50);
        });
        service.Fail<TYKJHJob>(jm_YKJH_Save, "计划已上报，不能保存。");
    }
};

TEST_F(TreasuryService, LoadAnswersTheHeaderAndTheRowsInTheCallersJob) {
    auto request = NewJZZFRequest();
    // Add returns a reference to the job held by the request, so the answer is read through the
    // same variable after Execute.
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Load);
    job.Data.JHZYBH = "P1";
    job.Data.ND = 2024;
    job.Data.ZJXZ = "11";
    request.Execute();

    EXPECT_EQ(service.Calls<TYKJHJob>(jm_YKJH_Load), 1);
    EXPECT_EQ(service.LastRequest<TYKJHJob>(jm_YKJH_Load).ServiceID, 0x13210001u);
    const TYKJHJob& sent = service.LastSent<TYKJHJob>(jm_YKJH_Load);
    EXPECT_EQ(sent.Data.JHZYBH, "P1");
    EXPECT_EQ(sent.Data.ND, 2024);
    EXPECT_EQ(sent.Data.ZJXZ, "11");

    EXPECT_TRUE(job.Data.IsSucceed);
    EXPECT_EQ(job.Data.JHText1, "2024年1月用款计划");
    EXPECT_EQ(job.Data.JHZT, "01");
    // ASSERT stops the test here, because the GetItem calls below need both rows.
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(job.GetItem(0).Data.Kmbm, "2010101");
    EXPECT_EQ(job.GetItem(0).sb(1), 100);
    EXPECT_EQ(job.GetItem(0).MXBH(1), "MX-1");
    EXPECT_EQ(job.GetItem(1).kz(12), 50);

    // A screen keeps its own plan job and copies the answer into it.
    TYKJHJob kept;
    kept.AssignSelfAndSub(job);
    EXPECT_EQ(kept.Data.JHDH, "20240100001");
    ASSERT_EQ(kept.Count(), 2);
    EXPECT_EQ(kept.GetItem(1).Data.Kmbm, "2010102");
}

TEST_F(TreasuryService, RefusedSaveRaisesTheServicesMessageAndKeepsTheSentAmounts) {
    auto request = NewJZZFRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Save);
    job.Data.JHZYBH = "P1";
    job.Data.ModifyType = ymtKzs;
    // The last number of each entry is KZS: 90 for MX-1 and 5.5 for MX-2. Both are exact in
    // binary, so plain equality works.
    job.Data.ModifiedMxs = {{"MX-1", 100, 90}, {"MX-2", 0, 5.5}};

    try {
        request.Execute();
        // Reached only when Execute returns normally. FAIL records the failure and returns from
        // the test, so the catch below does not see it.
        FAIL() << "a refused save must raise";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "计划已上报，不能保存。");
    }
    EXPECT_EQ(request.State(), platform::rsFailed);
    EXPECT_EQ(job.JobState(), platform::jsFailed);
    ASSERT_EQ(job.Data.ModifiedMxs.size(), 2u);
    EXPECT_EQ(job.Data.ModifiedMxs[1].KZS, 5.5);

    const TYKJHJob& sent = service.LastSent<TYKJHJob>(jm_YKJH_Save);
    EXPECT_EQ(sent.Data.ModifyType, ymtKzs);
    ASSERT_EQ(sent.Data.ModifiedMxs.size(), 2u);
    EXPECT_EQ(sent.Data.ModifiedMxs[0].MXBH, "MX-1");
    EXPECT_EQ(sent.Data.ModifiedMxs[0].KZS, 90);
}

TEST_F(TreasuryService, UnregisteredHeaderUpdateJobTravelsAllTheSame) {
    service.Answer<TYKJHUpdateJob>(jm_ykjh_Update, [](TYKJHUpdateJob& job) {
        // A failing ASSERT leaves only this lambda, which keeps the element reads below within
        // range; the test body still carries on.
        ASSERT_EQ(job.Data.Updates.size(), 2u);
        EXPECT_EQ(job.Data.Updates[0].FieldName, "JHZT_DM");
        EXPECT_EQ(job.Data.Updates[0].Value, platform::Variant("03"));
    });
    auto request = NewJZZFRequest();
    auto& job = request.Add<TYKJHUpdateJob>(jm_ykjh_Update);
    job.Data.JHZYBH = "P1";
    job.AddUpdate("JHZT_DM", "03");
    job.AddUpdate("ZT1", "02");
    request.Execute();
    // The expectations inside the answer run only if the service is reached, so the count proves
    // that they were checked.
    EXPECT_EQ(service.Calls<TYKJHUpdateJob>(jm_ykjh_Update), 1);
}

TEST_F(TreasuryService, PlanPositionTypedCallAnswersInTheRecord) {
    // Only OrgID 42 gives "03". The answer therefore shows that the ID reached the service and
    // that the result came back into the caller's record.
    service.AnswerCall<TK8JHWZ>([](TK8JHWZ& rec) { rec.JHWZ = rec.OrgID == 42 ? "03" : "01"; });
    TK8JHWZ rec;
    rec.OrgID = 42;
    platform::SimpleCall(rec, 0, JZZFServiceID);
    EXPECT_EQ(rec.JHWZ, "03");
    EXPECT_EQ(service.CallCount<TK8JHWZ>(), 1);
    EXPECT_EQ(service.LastCall<TK8JHWZ>().Flags(), platform::TQELSRSCFlags({0, 1}));
}

TEST_F(TreasuryService, RefusedTypedCallLeavesTheRecordAsItWas) {
    service.FailCall<TK8HZSH_SHZT>("计划状态已改变。");
    TK8HZSH_SHZT rec{"P1", "04", "金额有误"};
    EXPECT_THROW(platform::SimpleCall(rec, 0, JZZFServiceID), platform::EQELException);
    EXPECT_EQ(rec.FSZT, "04");
    // The refused call must still have been recorded: at(0) throws on an empty list.
    EXPECT_EQ(service.SentCalls<TK8HZSH_SHZT>().at(0).Reason, "金额有误");
}

}  // namespace
}  // namespace treasury_jobs
