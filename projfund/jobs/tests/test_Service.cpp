// The opening-balance job and the call records on their way to the
// project-funds service (a fake of the platform's test kit).
#include <gtest/gtest.h>

#include <string>

#include "K8_Job_XMZJBill.h"
#include "XMZJTestTables.h"
#include "platform/remote/request.h"
#include "platform/testing/testkit.h"

namespace test_Service {

using namespace projfund_jobs;
using platform::EQELException;

namespace {

// A fresh fixture is built for each test, so call counts and recorded calls start empty and no
// test sees what another one sent.
class XMZJServiceTest : public ::testing::Test {
protected:
    // Declared before service_, so it is constructed first and destroyed last.
    xmzjtest::XMZJTables tables_;
    platform::TFakeService service_{XMZJServiceID};

    XMZJServiceTest() {
        // The service answers a load with the tree of the year and organisation.
        service_.Answer<TK8XMZJInitJob>(jm_it_GetDBDatas, [](TK8XMZJInitJob& job) {
            // Only 2024 with organisation 77 is answered. The failing load asks for 2023 and is
            // refused here, before the job is cleared or filled; the period is not looked at.
            if (job.Data.Year != 2024 || job.Data.OrgRwID != 77) throw EQELException("没有该单位的项目。");
            job.Clear();
            TK8XMZJTreeBuilder builder(&job);
            // The rows are out of code order, 02 before 01 and 0102 before 0101, while the load
            // test expects 01 and 一号甲 first. The last field is the path of row IDs from the root:
            // |2|21| puts 21 under 2.
            auto projects = xmzjtest::ProjectRecordSet({{1, "02", "二号", "|1|"},
                                                        {2, "01", "一号", "|2|"},
                                                        {22, "0102", "一号乙", "|2|22|"},
                                                        {21, "0101", "一号甲", "|2|21|"}});
            builder.BuildProjectTree(projects.get(), &platform::TableLabelByID(tbl_JC_Project));
            // Only the two leaves get amounts; the sixth is read back as iaCurBalance, 120 for
            // project 21. The names here differ from those in the tree, and the balance message is
            // expected to use these.
            auto money = xmzjtest::BankRollRecordSet({{21, "一号甲工程", {100, 50, 30, 200, 80, 120}},
                                                      {22, "一号乙工程", {10, 0, 0, 10, 0, 10}}});
            // Comes after the tree, since the amounts go to projects that must already be in it.
            builder.BuildProjectsMoney(money.get(), &platform::TableLabelByID(tbl_JJ_BankRoll));
        });
    }

    // As the opening-balance screen sends its job: owned by the caller, put
    // into a request for one execution and taken out again.
    void Send(TK8XMZJInitJob& job, TJobMethodXMZJInit method) {
        platform::IQELRequest request(XMZJServiceID);
        // The load test sends one job twice, so the state left by the first execution is reset
        // before the second.
        job.ResetJobStatue();
        job.SetMethod(method);
        request.AddJobObject(job);
        try {
            request.Execute();
        } catch (...) {
            // A failed execution must release the job too, because the request goes out of scope
            // while the caller goes on using the job.
            request.Detach(job);
            throw;
        }
        request.Detach(job);
    }
};

TEST_F(XMZJServiceTest, LoadAnswersTheTreeAndSaveSendsTheEditedAmounts) {
    TK8XMZJInitJob job;
    job.Data = {2024, 6, 77, ""};
    Send(job, jm_it_GetDBDatas);

    EXPECT_EQ(service_.Calls<TK8XMZJInitJob>(jm_it_GetDBDatas), 1);
    EXPECT_EQ(service_.LastRequest<TK8XMZJInitJob>(jm_it_GetDBDatas).Mode, 0);
    EXPECT_EQ(service_.LastSent<TK8XMZJInitJob>(jm_it_GetDBDatas).Data.Period, 6);
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(job.GetItems(0).StdCode(), "01");
    ASSERT_EQ(job.GetItems(0).Count(), 2);
    EXPECT_EQ(job.GetItems(0).GetItems(0).StdName(), "一号甲");
    EXPECT_EQ(job.FindProject(21)->GetAmount(iaCurBalance), 120);
    std::string message;
    EXPECT_TRUE(job.CheckBlance(message));

    // An edit of a leaf, its current balance recomputed, then saved.
    TK8XMZJInitPjt& leaf = *job.FindProject(22);
    leaf.SetAmount(iaInitRcv, 5);
    // The opening receipt of 5 raises the current balance from 10 to 15, the figure looked for in
    // the saved job below.
    job.ChangeInitPjt(&leaf);
    EXPECT_FALSE(job.CheckBlance(message));
    EXPECT_NE(message.find("项目[一号乙工程]"), std::string::npos);
    Send(job, jm_it_AlterDBDatas);

    // This is the job as the service received it, not the caller's copy, so the checks below cover
    // the transport of amounts and parent links.
    const TK8XMZJInitJob& saved = service_.LastSent<TK8XMZJInitJob>(jm_it_AlterDBDatas);
    ASSERT_NE(saved.FindProject(22), nullptr);
    EXPECT_EQ(saved.FindProject(22)->GetAmount(iaInitRcv), 5);
    EXPECT_EQ(saved.FindProject(22)->GetAmount(iaCurBalance), 15);
    EXPECT_EQ(saved.FindProject(22)->ParentProject()->RwID(), 2);
    EXPECT_EQ(job.Count(), 2);  // the answer of the save keeps the tree
}

TEST_F(XMZJServiceTest, AFailedLoadArrivesAsTheServicesMessage) {
    TK8XMZJInitJob job;
    job.Data = {2023, 1, 77, ""};
    try {
        Send(job, jm_it_GetDBDatas);
        ADD_FAILURE() << "the load did not fail";
    } catch (const EQELException& e) {
        // Searched for instead of compared, so the message may arrive with other text around it.
        EXPECT_NE(std::string(e.what()).find("没有该单位的项目。"), std::string::npos);
    }
    EXPECT_EQ(job.Count(), 0);
}

TEST_F(XMZJServiceTest, ConfirmRecordIsAnsweredInPlace) {
    service_.AnswerCall<TK8XMZJConfirmSPCData>([](TK8XMZJConfirmSPCData& rec) {
        if (rec.BillIDs != std::vector<int32_t>{501} || rec.Undo) {
            rec.Message = "单据不存在。";
            return;
        }
        rec.UserName = "审核员";
        rec.OpDate = 45300;
    });
    TK8XMZJConfirmSPCData rec;
    rec.BillType = 234;
    rec.BillIDs = {501};
    rec.MstrIDs = {0};
    rec.OrgIDs = {77};
    rec.UserName = "张三";
    rec.OpDate = 45299;
    platform::SimpleCall(rec, 0, XMZJServiceID, {}, XMZJCallFlags);
    EXPECT_EQ(rec.Message, "");
    EXPECT_EQ(rec.UserName, "审核员");
    EXPECT_EQ(rec.OpDate, 45300);
    EXPECT_EQ(service_.LastCall<TK8XMZJConfirmSPCData>().Flags().Value(), 11u);
    // The answer has overwritten the caller's record, so the name that was sent can only be read
    // from the service's own log.
    EXPECT_EQ(service_.SentCalls<TK8XMZJConfirmSPCData>().front().UserName, "张三");

    // The bill list is still {501}, so the undo flag alone leads to the refusal.
    rec.Undo = true;
    platform::SimpleCall(rec, 0, XMZJServiceID, {}, XMZJCallFlags);
    EXPECT_EQ(rec.Message, "单据不存在。");
}

TEST_F(XMZJServiceTest, VoucherBillListComesBackAsTheFirstRecordSet) {
    service_.AnswerCall<TK8XMZJGRTVchrSPCData>(
        [](TK8XMZJGRTVchrSPCData& rec, platform::TQELSimpleCallContext& call) {
            // The single cell repeats the bill type received, so reading 234 back shows both
            // directions of the call.
            auto& rs = call.AddRecordSet();
            rs.AddField("RwID", platform::dtInteger);
            rs.AppendRow({platform::Variant(rec.BillType)});
        });
    TK8XMZJGRTVchrSPCData rec;
    rec.TableID = 70456;
    rec.BillType = 234;
    auto sets = platform::SimpleCall(rec, 0, XMZJServiceID, {}, XMZJCallFlags);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->RecordCount(), 1);
    EXPECT_EQ(sets[0]->Cell(0, 0).Int, 234);
}

}  // namespace

}  // namespace test_Service
