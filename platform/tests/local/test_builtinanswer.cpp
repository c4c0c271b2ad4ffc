// Built-in answers inside fake and fixture services: the service's own
// answer first, then the built-in one, then strict mode or the unchanged job.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/remote/builtinanswer.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/request.h"
#include "platform/testing/testkit.h"

namespace test_builtinanswer {

using namespace platform;
using namespace platform::hr_jobs;

namespace {

constexpr uint32_t kAnyService = 0x7E510001;

struct TBuiltInProbe {
    int32_t Value = 0;
    std::string Text;
};
K8_RECORD(TBuiltInProbe, Value, Text);
K8_RECORDS_DEFINE(TBuiltInProbe);

// A call record with arrays: of values and of records.
struct TArrayProbeItem {
    int32_t ID = 0;
    std::string Name;
};
K8_RECORD(TArrayProbeItem, ID, Name);
K8_RECORDS_DEFINE(TArrayProbeItem);
struct TArrayProbe {
    std::vector<std::string> Captions;
    std::vector<TArrayProbeItem> Items;
    std::string Msg;
};
K8_RECORD(TArrayProbe, Captions, Items, Msg);
K8_RECORDS_DEFINE(TArrayProbe);

// Executes a TQueryOrgJob of the method; answers its Found, or the failure's text.
std::string RunOrgJob(uint32_t service, int32_t method) {
    IQELRequest request(service);
    auto& job = request.Add<TQueryOrgJob>(method);
    try {
        request.Execute();
    } catch (const EQELException& e) {
        return std::string("failed: ") + e.what();
    }
    return job.Data.Found ? "found" : "unchanged";
}

}  // namespace

TEST(BuiltInAnswer, FakeOwnAnswerThenBuiltInThenStrictMode) {
    TFakeService service(kAnyService);
    {
        TBuiltInAnswerRegistrar answer(TQueryOrgJob::K8ClassID, jm_QueryOrg_Load,
                                       [](TQELJob& job, const TQELRequestInfo& info) {
                                           EXPECT_EQ(info.ServiceID, kAnyService);
                                           dynamic_cast<TQueryOrgJob&>(job).Data.Found = true;
                                       });
        EXPECT_TRUE(HasBuiltInAnswer(TQueryOrgJob::K8ClassID, jm_QueryOrg_Load));
        EXPECT_EQ(RunOrgJob(kAnyService, jm_QueryOrg_Load), "found");
        EXPECT_EQ(RunOrgJob(kAnyService, 7), "unchanged");  // another method: no built-in answer
        service.SetStrict(true);
        EXPECT_EQ(RunOrgJob(kAnyService, jm_QueryOrg_Load), "found");
        EXPECT_NE(RunOrgJob(kAnyService, 7).find("failed: "), std::string::npos);
        service.Answer<TQueryOrgJob>(jm_QueryOrg_Load, [](TQueryOrgJob& job) { job.Data.Found = false; });
        EXPECT_EQ(RunOrgJob(kAnyService, jm_QueryOrg_Load), "unchanged");
        EXPECT_EQ(service.Calls<TQueryOrgJob>(), 5);
    }
    EXPECT_FALSE(HasBuiltInAnswer(TQueryOrgJob::K8ClassID, jm_QueryOrg_Load));
}

TEST(BuiltInAnswer, FixtureHandsOverWhatItHasNoEntryFor) {
    TBuiltInAnswerRegistrar answer = TBuiltInAnswerRegistrar::ForRecord<TBuiltInProbe>(
        [](TBuiltInProbe& rec, TQELSimpleCallContext& call) {
            if (rec.Value < 0) throw EQELException("值不能为负。");
            rec.Text = "built-in " + ServiceIDToStr(call.ServiceID());
        });
    auto fixture = TFixtureService::FromText(R"({"service": "0x7E510002",
        "calls": [{"record": "TBuiltInProbe", "times": 1, "fields": {"Text": "fixture"}}]})", "probe.json");
    fixture->Install();

    TBuiltInProbe rec;
    rec.Value = 1;
    SimpleCall(rec, 0, 0x7E510002);
    EXPECT_EQ(rec.Text, "fixture");  // its own entry first
    SimpleCall(rec, 0, 0x7E510002);
    EXPECT_EQ(rec.Text, "built-in 0x7E510002");
    EXPECT_NE(fixture->LastRequestText().find("Value=1"), std::string::npos);

    rec.Value = -1;
    EXPECT_THROW(SimpleCall(rec, 0, 0x7E510002), EQELException);
    EXPECT_TRUE(fixture->Requests().back().Failed);
    EXPECT_EQ(fixture->Requests().back().Message, "值不能为负。");
}

// A fixture answers the array fields of a call record: arrays of values and
// arrays of records (objects), replacing what was sent; a field that is no
// such array is named.
TEST(BuiltInAnswer, FixtureAnswersArraysOfCallRecords) {
    auto fixture = TFixtureService::FromText(R"({"service": "0x7E510003",
        "calls": [{"record": "TArrayProbe", "times": 1,
                   "fields": {"Msg": "一张未审核", "Captions": ["", "单据编号"],
                              "Items": [{"ID": 102, "Name": "RK002"}]}},
                  {"record": "TArrayProbe", "fields": {"Msg": ["x"]}}]})", "arrays.json");
    fixture->Install();
    TArrayProbe rec;
    rec.Items = {{101, "RK001"}, {102, "RK002"}, {103, "RK003"}};
    SimpleCall(rec, 0, 0x7E510003);
    EXPECT_EQ(rec.Msg, "一张未审核");
    EXPECT_EQ(rec.Captions, (std::vector<std::string>{"", "单据编号"}));
    ASSERT_EQ(rec.Items.size(), 1u);
    EXPECT_EQ(rec.Items[0].ID, 102);
    EXPECT_EQ(rec.Items[0].Name, "RK002");
    try {
        SimpleCall(rec, 0, 0x7E510003);
        FAIL();
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("不是这样的数组"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rec.Msg, "一张未审核");  // a failed call leaves the record
}

// A fixture keeps a bounded record of what it was sent: the last requests,
// each described up to a length with a note where it was cut, the rows of
// the record sets sent with a job among what it shows.
TEST(BuiltInAnswer, FixtureKeepsABoundedRecordOfWhatItWasSent) {
    using platform::cashflow_jobs::TK8_XJLL_Job;
    auto fixture = TFixtureService::FromText(R"({"service": "0x7E510005",
        "jobs": [{"class": "TK8_XJLL_Job", "fields": {}}]})", "bounded.json");
    fixture->Install();
    const auto send = [](const std::function<void(TK8_XJLL_Job&)>& fill) {
        IQELRequest request(0x7E510005);
        fill(request.Add<TK8_XJLL_Job>(platform::cashflow_jobs::jm_XJLL_Execute));
        request.Execute();
    };
    const size_t sent = TFixtureService::kKeptRequests + 50;
    for (size_t i = 1; i <= sent; ++i) send([i](TK8_XJLL_Job& job) { job.SetSingleSQL("select " + std::to_string(i)); });
    ASSERT_EQ(fixture->Requests().size(), TFixtureService::kKeptRequests);
    EXPECT_NE(fixture->Requests().front().Sent.find("SingleSQL=select 51\n"), std::string::npos);
    EXPECT_NE(fixture->LastRequestText().find("SingleSQL=select " + std::to_string(sent) + "\n"), std::string::npos);

    // A list of 20,000 statements: the beginning and the count, not the whole.
    send([](TK8_XJLL_Job& job) {
        std::vector<std::string> list(20000, "insert into T (A) values ('一段不短的文字')");
        job.SetSQLList(std::move(list));
    });
    const std::string& cut = fixture->Requests().back().Sent;
    EXPECT_LT(cut.size(), TFixtureService::kSentBytes + 1024);
    EXPECT_NE(cut.find("SQLList=[insert into T (A) values ('一段不短的文字'),insert"), std::string::npos);
    EXPECT_NE(cut.find(",…（共 20000 项）]"), std::string::npos);
    EXPECT_EQ(cut.substr(cut.size() - 40), std::string("  ……（请求较长，其余部分没有记下）\n").substr(
                                               std::string("  ……（请求较长，其余部分没有记下）\n").size() - 40));

    // The rows sent with a job are shown.
    send([](TK8_XJLL_Job& job) {
        auto rows = std::make_shared<TQELRecordSet>();
        rows->AddField("F1", dtCurrency);
        rows->AddField("Rwid", dtInteger);
        rows->AppendRow({Variant(3100.5), Variant(int32_t(1))});
        rows->AppendRow({Variant(-2.0), Variant(int32_t(2))});
        job.SetSingleSQL("update T set F1=:F1 where Rwid=:Rwid");
        job.AddRecordSet(IQELRecordSet(rows));
    });
    EXPECT_NE(fixture->LastRequestText().find("  记录集 1（2 行）：\n    F1|Rwid\n    3100.5|1\n    -2|2\n"), std::string::npos)
        << fixture->LastRequestText();
}

}  // namespace test_builtinanswer
