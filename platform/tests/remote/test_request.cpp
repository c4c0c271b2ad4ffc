// Requests, jobs, typed calls and the fake-service kit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote/request.h"
#include "platform/testing/testkit.h"

namespace test_request {

using namespace platform;

namespace {

constexpr uint32_t kService = 0x7FEE0010;
constexpr uint32_t kOtherService = 0x7FEE0020;
constexpr uint32_t kNobody = 0x7FEE00FF;

// One test adds a TTreeJob with the bare number 2, which is jm_Delete's value, and expects its
// handler to report "tree 2". To a request the method is just a number.
enum TTestJobMethod : uint8_t { jm_Load = 0, jm_Save = 1, jm_Delete = 2 };

// The tests lean on these defaults: a job that never had a Year is expected back with 0, and an
// untouched Text with "", when a failed request restores it.
struct TPlanData {
    std::string Number;
    int32_t Year = 0;
    std::string Text;
    bool IsSucceed = false;
    std::vector<std::string> DelNos;
};
// The macro learns the members from this list alone, so a member added to the struct must be added
// here as well to take part.
K8_RECORD(TPlanData, Number, Year, Text, IsSucceed, DelNos);
K8_RECORDS_DEFINE(TPlanData);

struct TPlanItemData {
    std::string Code;
    double Amount = 0;
};
K8_RECORD(TPlanItemData, Code, Amount);
K8_RECORDS_DEFINE(TPlanItemData);

class TPlanItem : public TQELRecordObj<TQELCollectionItem, TPlanItemData> {
public:
    // The second argument is the class identifier, readable as K8ClassID. The five test classes
    // use 0x7FEE0001 to 0x7FEE0005, no two alike.
    K8_CLASS(TPlanItem, 0x7FEE0001);
};

// Carries no data. It exists to put a row of a second class into a collection, so that an answer
// can hold a different class at the same place.
class TOtherItem : public TQELCollectionItem {
public:
    K8_CLASS(TOtherItem, 0x7FEE0005);
};

// Has both parts an answer can change: the record in Data, and child rows of TPlanItem.
class TPlanJob : public TQELRecordObj<TQELJob, TPlanData> {
public:
    K8_JOB(TPlanJob, 0x7FEE0002, TTestJobMethod, TPlanItem);
    // Const, yet it returns a writable row: handlers change rows through it, and the tests also
    // read the rows of the const job that LastSent returns.
    TPlanItem& Item(int i) const { return ItemAs<TPlanItem>(i); }
};

class TTreeJob : public TQELRecordSetJob {
public:
    K8_JOB(TTreeJob, 0x7FEE0003, TTestJobMethod);
    int32_t OrgID = 0;
    // The base's fields are defined first, then OrgID. OrgID travels because it is named here: one
    // test sends 41 and reads back the 42 its handler made of it.
    void DefineRecord(IQELFilter& f) override {
        TQELRecordSetJob::DefineRecord(f);
        f.DefineField(OrgID);
    }
};

// Not registered, with a hand-written wire order: travels all the same.
class THandWrittenJob : public TQELJob {
public:
    K8_JOB(THandWrittenJob, 0x7FEE0004, TTestJobMethod);
    int32_t ND = 0;
    bool IsDB = false;
    std::string DWBH;
    // One body serves writing and reading, so the two directions cannot disagree on the order. The
    // base part goes first; a new member belongs in this list too, or it stays behind.
    void SaveOrLoad(TQELArchive& s) override {
        TQELJob::SaveOrLoad(s);
        s(ND, IsDB, DWBH);
    }
};

// THandWrittenJob has to stay out of this list, because a test asserts that the registry does not
// contain its identifier.
K8_REGISTER_CLASSES(TPlanItem, TPlanJob, TTreeJob, TOtherItem);

// Key is the question and Enabled the answer, both in one record that a typed call updates.
struct TTestSysOpt {
    bool Enabled = false;
    std::string Key;
};
K8_RECORD(TTestSysOpt, Enabled, Key);
K8_RECORDS_DEFINE(TTestSysOpt);

struct TTestListCall {
    int32_t OrgID = 0;
    std::string Message;
};
K8_RECORD(TTestListCall, OrgID, Message);
K8_RECORDS_DEFINE(TTestListCall);

}  // namespace

// ---- jobs answered in place ----------------------------------------------------

TEST(Request, FakeServiceAnswersRecordAndItemsInPlace) {
    // Must stay in scope until Execute has returned: the fake answers for its identifier only
    // while it lives.
    TFakeService service(kService);
    service.Answer<TPlanJob>(jm_Load, [](TPlanJob& job) {
        EXPECT_EQ(job.Data.Number, "P-01");  // the job as sent
        // ASSERT_EQ returns from the lambda only. With a wrong count the handler ends here,
        // Item(0) is not touched, and the test body still goes on after Execute.
        ASSERT_EQ(job.Count(), 1);
        job.Data.Text = "计划一";
        job.Data.IsSucceed = true;
        job.Item(0).Data.Amount = 12.5;
        // Becomes the caller's second row: one row is sent, two come back.
        auto& row = job.Add<TPlanItem>();
        row.Data.Code = "202";
        row.Data.Amount = 3;
    });

    IQELRequest request(kService);
    EXPECT_EQ(request.State(), rsEmpty);
    auto& job = request.Add<TPlanJob>(jm_Load);
    job.Data.Number = "P-01";
    job.Data.Year = 2024;
    // The reference is kept across Execute; the address check further down depends on it.
    auto& mine = job.Add<TPlanItem>();
    mine.Data.Code = "201";
    EXPECT_EQ(request.State(), rsPrepared);

    request.Execute();

    EXPECT_EQ(request.State(), rsCompleted);
    EXPECT_EQ(job.JobState(), jsSucceeded);
    EXPECT_EQ(job.Data.Text, "计划一");
    EXPECT_TRUE(job.Data.IsSucceed);
    // The handler left Year alone, so it returns with the value that was sent.
    EXPECT_EQ(job.Data.Year, 2024);
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(&job.Item(0), &mine);  // the caller's own row, updated in place
    EXPECT_EQ(mine.Data.Code, "201");
    EXPECT_DOUBLE_EQ(mine.Data.Amount, 12.5);
    EXPECT_EQ(job.Item(1).Data.Code, "202");

    // What was sent is kept as sent, not as answered.
    EXPECT_EQ(service.Calls<TPlanJob>(jm_Load), 1);
    EXPECT_EQ(service.Calls<TPlanJob>(jm_Save), 0);
    // The record of the sent job is separate from the one the handler changed: Text is still empty
    // and there is one row, although the answer has a text and two rows.
    const TPlanJob& sent = service.LastSent<TPlanJob>(jm_Load);
    EXPECT_EQ(sent.Data.Number, "P-01");
    EXPECT_EQ(sent.Data.Text, "");
    EXPECT_EQ(sent.Count(), 1);
    EXPECT_EQ(sent.Method(), jm_Load);
}

TEST(Request, AnswerWithFewerItemsFreesTheSurplusAndReplacesOtherClasses) {
    TFakeService service(kService);
    service.Answer<TTreeJob>(jm_Load, [](TTreeJob& job) {
        ASSERT_EQ(job.Count(), 3);
        // The rows arrive as TOtherItem, "X", unnamed. Deleting 2 leaves TOtherItem and "X";
        // deleting 0 then leaves "X" alone.
        job.Delete(2);
        job.Delete(0);  // the plan row at 1 moves to 0; another class now holds 0's place
    });
    IQELRequest request(kService);
    auto& job = request.Add<TTreeJob>(jm_Load);
    // No reference to this row is kept, since the answer holds a TPlanItem at index 0 and this
    // object cannot be turned into one.
    job.Add<TOtherItem>();
    job.Add<TPlanItem>().Data.Code = "X";
    job.Add<TPlanItem>();
    request.Execute();
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(job.ItemAs<TPlanItem>(0).Data.Code, "X");
}

TEST(Request, SeveralJobsOfSeveralServicesInOneRequest) {
    TFakeService service(kService);
    TFakeService other(kOtherService);
    // Filled by the handlers of both services, so it shows the order in which the jobs ran across
    // the whole request.
    std::vector<std::string> order;
    service.Answer<TPlanJob>(jm_Save, [&](TPlanJob& job, const TQELRequestInfo& info) {
        order.push_back("save " + job.Data.Number);
        EXPECT_EQ(info.ServiceID, kService);
        job.Data.IsSucceed = true;
    });
    // Answers TTreeJob whatever its method; here it receives the method 2 that was added as a bare
    // number.
    service.AnswerAll<TTreeJob>([&](TTreeJob& job) {
        order.push_back("tree " + std::to_string(job.Method()));
        job.OrgID += 1;
    });
    other.Answer<TPlanJob>(jm_Delete, [&](TPlanJob& job, const TQELRequestInfo& info) {
        order.push_back("delete " + job.Data.Number);
        EXPECT_EQ(info.ServiceID, kOtherService);
        // Mode and Hints come from the request's constructor, so a job sent to another service
        // sees the same 6 and 3. Only ServiceID follows the job.
        EXPECT_EQ(info.Mode, 6);
        EXPECT_EQ(info.Hints, 3u);
    });

    IQELRequest request(kService, 6, 3);
    auto& save = request.Add<TPlanJob>(jm_Save);
    save.Data.Number = "A";
    auto& tree = request.Add<TTreeJob>(2);
    tree.OrgID = 41;
    // Sends this one job to a service other than the request's own. It still takes the next index
    // among the jobs, so Jobs(2) is this object.
    auto& del = request.AddFor<TPlanJob>(jm_Delete, kOtherService);
    del.Data.Number = "B";
    EXPECT_EQ(request.JobCount(), 3);
    EXPECT_EQ(&request.Jobs(2), &del);

    request.Execute();

    EXPECT_EQ(order, (std::vector<std::string>{"save A", "tree 2", "delete B"}));
    EXPECT_TRUE(save.Data.IsSucceed);
    EXPECT_EQ(tree.OrgID, 42);
    // Save and tree count here; the delete is counted by the other service alone.
    EXPECT_EQ(service.TotalCalls(), 2);
    EXPECT_EQ(other.Calls<TPlanJob>(), 1);
    EXPECT_EQ(other.LastRequest<TPlanJob>(jm_Delete).Mode, 6);
}

TEST(Request, FailingJobRaisesItsMessageAndStopsTheRest) {
    TFakeService service(kService);
    // Three jobs follow: the load succeeds, the save refuses and the delete is never started. Each
    // ends in a different job state.
    service.Answer<TPlanJob>(jm_Load, [](TPlanJob& job) { job.Data.Text = "loaded"; });
    service.Answer<TPlanJob>(jm_Save, [](TPlanJob& job) {
        job.Data.Text = "half-written";  // changed, then refused: must not reach the caller
        RaiseMsgToUI("计划已上报，不能保存！");
    });

    IQELRequest request(kService);
    auto& first = request.Add<TPlanJob>(jm_Load);
    auto& failing = request.Add<TPlanJob>(jm_Save);
    // Differs from both "loaded" and "half-written", so a text that leaked from a handler would be
    // seen.
    failing.Data.Text = "mine";
    failing.Add<TPlanItem>().Data.Code = "row";
    auto& skipped = request.Add<TPlanJob>(jm_Delete);

    // A try block instead of EXPECT_THROW, because the message matters. FAIL returns from the test
    // when nothing was raised, and an exception of another type passes this catch and is reported
    // by the test framework.
    try {
        request.Execute();
        FAIL() << "no exception";
    } catch (const EQELException& e) {
        EXPECT_EQ(e.Message(), "计划已上报，不能保存！");
    }
    EXPECT_EQ(request.State(), rsFailed);
    // A later failure does not take back an earlier success: the first job keeps both its state
    // and its answer.
    EXPECT_EQ(first.JobState(), jsSucceeded);
    EXPECT_EQ(first.Data.Text, "loaded");
    EXPECT_EQ(failing.JobState(), jsFailed);
    EXPECT_EQ(failing.JobMessage(), "计划已上报，不能保存！");
    EXPECT_EQ(failing.Data.Text, "mine");
    ASSERT_EQ(failing.Count(), 1);  // the caller's rows are still there
    // jsNotExecuted marks a job that came after a failure. It differs from jsNone, the state of a
    // job whose request never began to run jobs.
    EXPECT_EQ(skipped.JobState(), jsNotExecuted);
    EXPECT_EQ(service.Calls<TPlanJob>(jm_Delete), 0);  // never reached the service

    // Clears the state and the message of this one job.
    failing.ResetJobStatue();
    EXPECT_EQ(failing.JobState(), jsNone);
    EXPECT_EQ(failing.JobMessage(), "");
}

namespace {

// A service of this process that takes the caller's jobs as they are: it
// notes each job object it is handed and fails the jobs of method jm_Delete.
class TInPlaceService final : public IQELService {
public:
    explicit TInPlaceService(uint32_t id) : registration_(id, *this) {}
    void ExecuteJob(TQELJob& job, const TQELRequestInfo& info) override {
        // Noted before anything can throw, so a failing job is in the list too. Only the address
        // is kept: compare it, but do not follow it, as a job read from a stream may be gone by
        // then.
        Seen.push_back(&job);
        Infos.push_back(info);
        // A cast to a reference throws std::bad_cast when the job is of another class, so only
        // TPlanJob may be sent to this service.
        auto& plan = dynamic_cast<TPlanJob&>(job);
        // Appends instead of assigning, so the text shows both what the job held before and how
        // often it ran: "mine" becomes "mine+run".
        plan.Data.Text += "+run";
        // Thrown after Text was changed, so a job handed over in place has already been altered
        // when the exception leaves.
        if (job.Method() == jm_Delete) throw EQELException("不能删除：" + plan.Data.Number);
    }
    void ExecuteSimpleCall(TQELSimpleCallContext&) override {}
    // Lets a request pass its own job objects. That happens when the other service of the request
    // says so as well; next to a TFakeService the jobs are copied through a stream.
    bool RunsJobsInPlace() const override { return true; }
    std::vector<const TQELJob*> Seen;
    std::vector<TQELRequestInfo> Infos;

private:
    // Declared last, so it is built after Seen and Infos and destroyed before them. The vectors
    // that ExecuteJob appends to therefore exist for as long as the registration does.
    TQELServiceRegistration registration_;
};

}  // namespace

TEST(Request, ServicesThatRunJobsInPlaceGetTheCallersJobsAndStopAtAFailure) {
    TInPlaceService service(kService);
    TInPlaceService other(kOtherService);
    IQELRequest request(kService, 6, 3);
    auto& load = request.Add<TPlanJob>(jm_Load);
    // Stands between two jobs of kService, so its failure in one service has to stop a job of the
    // other.
    auto& failing = request.AddFor<TPlanJob>(jm_Delete, kOtherService);
    failing.Data.Number = "B";
    auto& skipped = request.Add<TPlanJob>(jm_Save);
    try {
        request.Execute();
        FAIL() << "no exception";
    } catch (const EQELException& e) {
        EXPECT_EQ(e.Message(), "不能删除：B");
    }
    // Equal addresses show that no copy was made. One entry, though two jobs were added for
    // kService: the second came after the failure.
    EXPECT_EQ(service.Seen, (std::vector<const TQELJob*>{&load}));
    EXPECT_EQ(other.Seen, (std::vector<const TQELJob*>{&failing}));
    EXPECT_EQ(other.Infos.at(0).ServiceID, kOtherService);
    EXPECT_EQ(other.Infos.at(0).Mode, 6);
    EXPECT_EQ(request.State(), rsFailed);
    EXPECT_EQ(load.JobState(), jsSucceeded);
    EXPECT_EQ(load.Data.Text, "+run");
    EXPECT_EQ(failing.JobState(), jsFailed);
    EXPECT_EQ(failing.JobMessage(), "不能删除：B");
    EXPECT_EQ(skipped.JobState(), jsNotExecuted);
    EXPECT_EQ(skipped.Data.Text, "");
    EXPECT_THROW(request.Execute(), EQELException);  // executed once
}

TEST(Request, ARequestThatAlsoGoesToAnotherServiceIsStreamed) {
    TInPlaceService service(kService);
    TFakeService fake(kOtherService);
    // The fake is what brings in the stream here: the in-place service on its own would be given
    // the caller's object.
    fake.Answer<TPlanJob>(jm_Save, [](TPlanJob& job) { job.Data.Year = 2026; });
    IQELRequest request(kService);
    auto& load = request.Add<TPlanJob>(jm_Load);
    load.Data.Text = "mine";
    auto& save = request.AddFor<TPlanJob>(jm_Save, kOtherService);
    request.Execute();
    ASSERT_EQ(service.Seen.size(), 1u);
    EXPECT_NE(service.Seen[0], &load);  // a copy read from the stream
    EXPECT_EQ(load.Data.Text, "mine+run");  // the answer read back
    EXPECT_EQ(save.Data.Year, 2026);
    EXPECT_EQ(request.State(), rsCompleted);
}

TEST(Request, FailDeclaredOnTheFakeAndStrictModeForUnansweredJobs) {
    TFakeService service(kService);
    service.Fail<TPlanJob>(jm_Delete, "不能删除。");
    {
        // A request runs only once, so each attempt needs its own.
        IQELRequest request(kService);
        request.Add<TPlanJob>(jm_Delete);
        EXPECT_THROW(request.Execute(), EQELException);
    }
    {
        IQELRequest request(kService);
        request.Add<TPlanJob>(jm_Save);
        EXPECT_NO_THROW(request.Execute());  // unanswered passes unchanged by default
    }
    // From here on a job without an answer raises an error instead of passing unchanged.
    service.SetStrict(true);
    IQELRequest request(kService);
    request.Add<TPlanJob>(jm_Save);
    try {
        request.Execute();
        FAIL() << "no exception";
    } catch (const EQELException& e) {
        // Searches for the class name only, so the rest of the wording may change without breaking
        // the test.
        EXPECT_NE(std::string(e.what()).find("TPlanJob"), std::string::npos) << e.what();
    }
    // Failed, unanswered and strictly refused jobs are all counted: one delete and two saves.
    EXPECT_EQ(service.Calls<TPlanJob>(), 3);
}

TEST(Request, UnregisteredServiceIsNamedAndNothingRuns) {
    TFakeService service(kService);
    IQELRequest request(kService);
    auto& job = request.Add<TPlanJob>(jm_Save);
    job.Data.Text = "kept";
    // The second job names the unknown service, while the first could have run. Only a lookup of
    // the services ahead of the first job leaves TotalCalls at 0.
    request.AddFor<TPlanJob>(jm_Save, kNobody);
    try {
        request.Execute();
        FAIL() << "no exception";
    } catch (const EQELException& e) {
        EXPECT_EQ(e.Message(), "服务（0x7FEE00FF）不存在或未启动。");
    }
    EXPECT_EQ(service.TotalCalls(), 0);
    EXPECT_EQ(request.State(), rsFailed);
    // Not jsNotExecuted: the request failed before any job was started, so the job's state was not
    // touched.
    EXPECT_EQ(job.JobState(), jsNone);

    TTestSysOpt rec;
    // Typed calls refuse an unknown service in the same way.
    EXPECT_THROW(SimpleCall(rec, 0, kNobody), EQELException);
}

TEST(Request, FakeServiceLeavesWithItsScope) {
    // Neither the request nor Add needs the service to exist; it is looked up at Execute.
    IQELRequest request(kService);
    request.Add<TPlanJob>(jm_Load);
    {
        TFakeService service(kService);
        // The braces build a temporary whose constructor must throw while the first fake holds the
        // identifier.
        EXPECT_THROW(TFakeService{kService}, EQELException);  // one service per identifier
    }
    EXPECT_EQ(FindService(kService), nullptr);
    EXPECT_THROW(request.Execute(), EQELException);
}

TEST(Request, ExecutesOnceThenResetAndReuse) {
    TFakeService service(kService);
    int loads = 0;
    // The counter gives each run its own answer: Year is 1 after the first load and 2 after the
    // second.
    service.Answer<TPlanJob>(jm_Load, [&](TPlanJob& job) { job.Data.Year = ++loads; });

    IQELRequest request(kService);
    request.Add<TPlanJob>(jm_Load);
    request.Execute();
    EXPECT_THROW(request.Execute(), EQELException);
    EXPECT_THROW(request.Add<TPlanJob>(jm_Load), EQELException);
    // Still 1: the refused second Execute did not reach the handler.
    EXPECT_EQ(loads, 1);

    // Drops the jobs and takes a new mode and new hints, but keeps the service: the job added next
    // is answered by the same fake. References to the dropped jobs must not be used afterwards.
    request.Reset(3, 1);
    EXPECT_EQ(request.State(), rsEmpty);
    EXPECT_EQ(request.JobCount(), 0);
    EXPECT_EQ(request.Mode(), 3);
    EXPECT_EQ(request.Hints(), 1u);
    auto& again = request.Add<TPlanJob>(jm_Load);
    request.Execute();
    EXPECT_EQ(again.Data.Year, 2);
    EXPECT_EQ(service.LastRequest<TPlanJob>(jm_Load).Mode, 3);

    // A request without jobs is no error; it goes straight to rsCompleted.
    IQELRequest empty(kService);
    EXPECT_NO_THROW(empty.Execute());
    EXPECT_EQ(empty.State(), rsCompleted);
}

TEST(Request, UnregisteredJobClassWithHandWrittenStreamTravels) {
    // Guards the premise: if the class were registered, the test would pass without showing
    // anything about unregistered ones.
    ASSERT_FALSE(BaseRegistry().Contains(THandWrittenJob::K8ClassID));
    TFakeService service(kService);
    service.Answer<THandWrittenJob>(jm_Load, [](THandWrittenJob& job) {
        EXPECT_EQ(job.ND, 2024);
        EXPECT_TRUE(job.IsDB);
        // DWBH was sent empty, so the value read back can only come from the answer.
        job.DWBH = "001002";
    });
    IQELRequest request(kService);
    auto& job = request.Add<THandWrittenJob>(jm_Load);
    job.ND = 2024;
    job.IsDB = true;
    request.Execute();
    EXPECT_EQ(job.DWBH, "001002");
    EXPECT_EQ(service.LastSent<THandWrittenJob>(jm_Load).ND, 2024);  // hand-written fields copied too
}

TEST(Request, RecordSetJobCarriesRecordSetsBack) {
    TFakeService service(kService);
    service.Answer<TTreeJob>(jm_Load, [](TTreeJob& job) {
        TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("yszt", dtString);
        rs.AddField("OrgID", dtInteger);
        // The values follow the order in which the fields were added.
        rs.AppendRow({Variant("已上报"), Variant(int32_t(7))});
        rs.AppendRow({Variant(), Variant(int32_t(8))});
        job.AddRecordSet();  // a second, empty one
    });
    IQELRequest request(kService);
    auto& job = request.Add<TTreeJob>(jm_Load);
    // Before the answer there is no record set: RecordSet gives nullptr and FirstValue a null
    // value, while an index past the end throws, as the last check shows.
    EXPECT_EQ(job.RecordSet(), nullptr);
    EXPECT_TRUE(job.FirstValue().IsNull());
    request.Execute();

    ASSERT_EQ(job.RecordSetCount(), 2);
    // First field of the first row in the first record set.
    EXPECT_EQ(job.FirstValue().AsString(), "已上报");
    IQELRecordSet rs = job.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 2);
    // Field names are matched without regard to case: the field was added as "yszt".
    EXPECT_EQ(rs->FieldByName("YSZT").AsString(), "已上报");
    // A fresh record set stands on its first row, so one step reaches the row with the null and
    // the 8.
    rs->Next();
    EXPECT_TRUE(rs->FieldByName("yszt").IsNull());
    EXPECT_EQ(rs->FieldByName("orgid").AsInteger(), 8);
    EXPECT_EQ(job.RecordSets(1)->FieldCount(), 0);
    EXPECT_THROW(job.RecordSets(2), EQELException);
}

TEST(Request, CallerOwnedJobGoesInAndComesOut) {
    TFakeService service(kService);
    service.Answer<TPlanJob>(jm_Load, [](TPlanJob& job) { job.Data.Text = "answer"; });

    // Declared before the request and so destroyed after it, which matters because the request
    // holds the job without owning it.
    TPlanJob mine;  // the caller keeps it
    // Add takes the method as an argument; a job made by the caller has to be given its method by
    // hand.
    mine.SetMethod(jm_Load);
    IQELRequest request(kService);
    request.AddJobObject(mine);
    // The same object may be in a request only once.
    EXPECT_THROW(request.AddJobObject(mine), EQELException);
    auto& owned = request.Add<TPlanJob>(jm_Load);
    request.Execute();
    EXPECT_EQ(mine.Data.Text, "answer");

    EXPECT_EQ(request.Detach(mine), nullptr);  // was the caller's already
    // Ownership moves to the caller, so the job and its answer may outlive the request. Detach on
    // a job the request does not own gives nullptr, yet it removes that job too, as the count of 0
    // shows.
    std::unique_ptr<TPlanJob> kept = request.DetachAs(owned);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Data.Text, "answer");
    EXPECT_EQ(request.JobCount(), 0);
    // The job has left the request, so a second Detach is an error, not another nullptr.
    EXPECT_THROW(request.Detach(mine), EQELException);
}

// ---- typed calls ---------------------------------------------------------------

TEST(Request, TypedCallAnswersInPlace) {
    TFakeService service(kService);
    // Enabled turns true only if Key arrived intact, so one check covers both directions.
    service.AnswerCall<TTestSysOpt>([](TTestSysOpt& rec) { rec.Enabled = rec.Key == "FJHQYZT"; });

    TTestSysOpt rec;
    rec.Key = "FJHQYZT";
    auto sets = SimpleCall(rec, 0, kService);
    EXPECT_TRUE(rec.Enabled);
    EXPECT_TRUE(sets.empty());
    ASSERT_EQ(service.CallCount<TTestSysOpt>(), 1);
    // The record was stored before the handler set Enabled.
    EXPECT_FALSE(service.SentCalls<TTestSysOpt>()[0].Enabled);  // as sent
    // The call named no flags, so these are the defaults.
    EXPECT_EQ(service.LastCall<TTestSysOpt>().Flags(), (TQELSRSCFlags{0, 1}));
    EXPECT_EQ(service.LastCall<TTestSysOpt>().RecordType(), "TTestSysOpt");
}

TEST(Request, TypedCallRecordSetsOnlyWithFlagThree) {
    // Matches the 0 that SimpleCall is given as its service.
    TFakeService service(0);  // the platform's default service
    service.AnswerCall<TTestListCall>([](TTestListCall& rec, TQELSimpleCallContext& call) {
        EXPECT_EQ(call.Mode(), 7);
        TQELRecordSet& rs = call.AddRecordSet();
        rs.AddField("RwID", dtInteger);
        rs.AppendRow({Variant(int32_t(rec.OrgID))});
        // Emptying the text shows that an empty value travels back as well and replaces "pending".
        rec.Message = "";
    });
    TTestListCall rec;
    rec.OrgID = 5;
    rec.Message = "pending";
    auto sets = SimpleCall(rec, 7, 0, {}, {0, 1, 3});
    // Each flag number is a bit position: 0, 1 and 3 give 1 + 2 + 8 = 11.
    EXPECT_EQ(TQELSRSCFlags({0, 1, 3}).Value(), 11u);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->FieldByName("RwID").AsInteger(), 5);
    EXPECT_EQ(rec.Message, "");

    // The value 3 is flags 0 and 1 without flag 3. The handler adds a record set as before, but
    // the caller gets none.
    EXPECT_TRUE(SimpleCall(rec, 7, 0, {}, TQELSRSCFlags::FromValue(3)).empty());
}

TEST(Request, FailedTypedCallLeavesTheRecordAsItWas) {
    TFakeService service(kService);
    service.AnswerCall<TTestListCall>([](TTestListCall& rec) {
        // Changes the record before raising; the caller's record must not show it.
        rec.Message = "changed";
        RaiseMsgToUI("没有符合条件的数据。");
    });
    TTestListCall rec;
    rec.Message = "mine";
    try {
        SimpleCall(rec, 0, kService);
        FAIL() << "no exception";
    } catch (const EQELException& e) {
        EXPECT_EQ(e.Message(), "没有符合条件的数据。");
    }
    EXPECT_EQ(rec.Message, "mine");

    // Declares a failure for another record type on the same service, where the first type keeps
    // its own handler.
    service.FailCall<TTestSysOpt>("选项不存在。");
    TTestSysOpt opt;
    EXPECT_THROW(SimpleCall(opt, 0, kService), EQELException);
}

// ---- record sets on the wire ------------------------------------------------------

TEST(RequestStream, RecordSetRoundTripsAndEveryTruncationIsRejected) {
    TQELRecordSet rs;
    rs.AddField("Name", dtString, 40);
    rs.AddField("Amount", dtCurrency);
    rs.AddField("Rate", dtFloat);
    rs.AddField("Data", dtBytes);
    // The length is passed because the first byte is zero; without it the constructor would stop
    // there and give an empty string.
    const std::string blob("\x00\x01\xff", 3);
    std::vector<TSqlValueRef> row(4);
    row[0] = TSqlValueRef{TSqlValueKind::Text, 0, 0, "张三"};
    // Too large for 32 bits, so a cell cut to that size would be noticed.
    row[1] = TSqlValueRef{TSqlValueKind::Integer, -12345678901LL, 0, {}};
    row[2] = TSqlValueRef{TSqlValueKind::Float, 0, 0.25, {}};
    row[3] = TSqlValueRef{TSqlValueKind::Blob, 0, 0, blob};
    rs.AppendRow(row);
    // A default TSqlValueRef is of kind Null.
    rs.AppendRow(std::vector<TSqlValueRef>(4));  // all null

    TQELBlob bytes;
    {
        // The inner scope ends the writer before its bytes are read.
        TQELWriter w(bytes);
        WriteRecordSet(w, rs);
    }
    TQELReader r(bytes);
    IQELRecordSet back = ReadRecordSet(r);
    // Bytes left over would mean that writing and reading disagree on the layout.
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back->FieldCount(), 4);
    EXPECT_EQ(back->FieldSize(0), 40);
    EXPECT_EQ(back->FieldType(1), dtCurrency);
    ASSERT_EQ(back->RecordCount(), 2);
    EXPECT_EQ(back->FieldByName("name").AsString(), "张三");
    EXPECT_EQ(back->Cell(0, 1).Int, -12345678901LL);
    EXPECT_DOUBLE_EQ(back->Cell(0, 2).Float, 0.25);
    EXPECT_EQ(back->Cell(0, 3).Bytes, blob);
    EXPECT_EQ(back->Cell(0, 3).Kind, TSqlValueKind::Blob);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(back->Cell(1, c).Kind, TSqlValueKind::Null);

    // Runs through the proper prefixes, from empty to one byte short; the full length is left out
    // because it is valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
        TQELReader cut(std::string_view(bytes).substr(0, n));
        EXPECT_THROW(ReadRecordSet(cut), EStreamError) << "prefix " << n;
    }
    std::string bad = bytes;
    // The offset is fixed at 12 bytes, so it holds only while what the stream writes ahead of this
    // type keeps its length.
    bad[4 + 4 + 4] = char(99);  // the first field's data type
    TQELReader corrupt(bad);
    EXPECT_THROW(ReadRecordSet(corrupt), EStreamError);
}

// A long record set is written with room reckoned from its first rows:
// rows far longer than those (the room runs out), far shorter, and nulls
// all come back as written, after what the stream held before them.
TEST(RequestStream, LongRecordSetRoundTripsWhateverItsLaterRowsHold) {
    struct Case {
        const char* what;
        size_t firstText;  // the texts of the first 100 rows
        size_t laterText;  // the texts of the rows after them
        // Overrides laterText: in such a row both fields are null and its text is not used.
        bool laterNull;
    };
    // In the first case 100 rows hold 1 byte of text each and the other 4900 hold 3000, some 14.7
    // million bytes in all, so an estimate from the first rows falls far short.
    for (const Case& c : {Case{"later rows longer", 1, 3000, false}, Case{"later rows shorter", 500, 0, false},
                          Case{"later rows null", 20, 0, true}}) {
        SCOPED_TRACE(c.what);
        TQELRecordSet rs;
        rs.AddField("ID", dtInteger);
        rs.AddField("Name", dtString, 4000);
        constexpr int kRows = 5000;
        // Kept for the whole case: the rows are built from these texts and later compared with
        // them. The letter changes from row to row, so a non-empty text that slipped by one row
        // would be noticed.
        std::vector<std::string> texts;
        for (int i = 0; i < kRows; ++i)
            texts.push_back(std::string(i < 100 ? c.firstText : c.laterText, char('a' + i % 26)));
        // One buffer is refilled for each row, so AppendRow has to take over the values before it
        // returns.
        std::vector<TSqlValueRef> row(2);
        for (int i = 0; i < kRows; ++i) {
            const bool null = c.laterNull && i >= 100;
            row[0] = null ? TSqlValueRef{} : TSqlValueRef{TSqlValueKind::Integer, i, 0, {}};
            row[1] = null ? TSqlValueRef{} : TSqlValueRef{TSqlValueKind::Text, 0, 0, texts[size_t(i)]};
            rs.AppendRow(row);
        }
        // Filled beforehand to show that the writer appends. The text is 11 bytes long, which is
        // where the 11 below comes from.
        TQELBlob bytes = "held before";
        {
            TQELWriter w(bytes);
            WriteRecordSet(w, rs);
        }
        ASSERT_EQ(bytes.substr(0, 11), "held before");
        TQELReader r(std::string_view(bytes).substr(11));
        IQELRecordSet back = ReadRecordSet(r);
        EXPECT_TRUE(r.AtEnd());
        ASSERT_EQ(back->RecordCount(), kRows);
        for (int i = 0; i < kRows; ++i) {
            // The same condition as when the rows were built; the two must be changed together.
            if (c.laterNull && i >= 100) {
                ASSERT_EQ(back->Cell(i, 0).Kind, TSqlValueKind::Null) << i;
                ASSERT_EQ(back->Cell(i, 1).Kind, TSqlValueKind::Null) << i;
                continue;
            }
            // ASSERT stops at the first wrong row instead of reporting thousands.
            ASSERT_EQ(back->Cell(i, 0).Int, i);
            ASSERT_EQ(back->Cell(i, 1).Bytes, texts[size_t(i)]) << i;
        }
    }
}

TEST(RequestStream, MalformedRequestStreamRunsNothing) {
    TFakeService service(kService);
    IQELRequest request(kService);
    request.Add<TPlanJob>(jm_Load);
    // A request stream cut short: the server reads everything before it runs a job.
    TQELBlob stream;
    {
        TQELWriter w(stream);
        w.WriteInteger(0);
        w.WriteCardinal(3);
        // Promises two jobs, but only one service identifier and one job follow.
        w.WriteCount(2);
        w.WriteCardinal(kService);
        TPlanJob job;
        // A complete job: a server that ran jobs as it read them would have run this one before
        // noticing the missing second.
        WriteObjectFrame(w, job);
    }
    EXPECT_THROW(ExecuteRequestStream(stream), EStreamError);
    EXPECT_EQ(service.TotalCalls(), 0);
}

// ---- requests to another server ----------------------------------------------

TEST(RemoteRequest, RunsWithTheRemoteServersServicesNotThisProcesss) {
    // Registered under the same identifier as the remote service but with another text, so the
    // answer tells which of the two ran.
    TFakeService local(kService);
    local.Answer<TPlanJob>(jm_Load, [](TPlanJob& job) { job.Data.Text = "本机"; });
    TFakeRemoteServer remote("remote.example", 9750);
    remote.Service(kService).Answer<TPlanJob>(jm_Load, [](TPlanJob& job) {
        job.Data.Text = "远程";
        job.Add<TPlanItem>().Data.Code = "R1";
    });
    // Host and port must equal those of the fake server, since they decide which server is
    // reached.
    IQELRequest request = NewSingleRequestFor("remote.example", 9750, kService);
    EXPECT_TRUE(request.IsRemote());
    auto& job = request.Add<TPlanJob>(jm_Load);
    request.Execute();
    EXPECT_EQ(job.Data.Text, "远程");
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(job.Item(0).Data.Code, "R1");
    EXPECT_EQ(remote.Requests(), 1);
    // The local service was registered and could have answered, but a remote request passes it by.
    EXPECT_EQ(local.Calls<TPlanJob>(jm_Load), 0);
}

TEST(RemoteRequest, UnreachableServerIsRefusedNamingItAndChangesNothing) {
    const std::string kRefused = "无法连接远程服务器【10.1.2.3:9750】。";
    {
        IQELRequest request = NewSingleRequestFor("10.1.2.3", 9750, kService);  // no transport at all
        auto& job = request.Add<TPlanJob>(jm_Load);
        job.Data.Text = "原样";
        try {
            request.Execute();
            FAIL() << "no error";
        } catch (const EQELException& e) {
            // The message names the host and port from the request.
            EXPECT_EQ(std::string(e.what()), kRefused);
        }
        EXPECT_EQ(request.State(), rsFailed);
        EXPECT_EQ(job.Data.Text, "原样");
    }
    // A server exists now, but at another address; it must not answer for this one.
    TFakeRemoteServer remote("10.9.9.9", 9750);
    IQELRequest request = NewSingleRequestFor("10.1.2.3", 9750, kService);  // another address
    request.Add<TPlanJob>(jm_Load);
    EXPECT_THROW(request.Execute(), EQELException);
    // A service the remote server does not have.
    IQELRequest other = NewSingleRequestFor("10.9.9.9", 9750, kOtherService);
    // The server is reached here, but its services were never given this identifier.
    other.Add<TPlanJob>(jm_Load);
    EXPECT_THROW(other.Execute(), EQELException);
}

// An answer whose outline is sound but whose second job holds a text
// running past its frame: the first job has been read by then, and both
// are put back as they were sent; the server's record of what it was sent
// is as sent, read from the request's bytes after the request is gone.
TEST(RemoteRequest, AnAnswerMalformedInsideAJobLeavesEveryJobAsItWasSent) {
    TFakeService service(kService);
    service.AnswerAll<TPlanJob>([](TPlanJob& job) {
        // Only the second job gets the text that the transport searches for, so the first job's
        // answer stays intact.
        job.Data.Text = job.Method() == jm_Load ? "改过" : "坏的文本";
        job.Data.Year = 2030;
        job.Add<TPlanItem>().Data.Code = "新";
    });
    // Stands in for the network: it runs the request in this process and then spoils the finished
    // answer. Host and port are ignored.
    InstallRemoteServerTransport([](const std::string&, int, std::string_view request) {
        TQELBlob answer = ExecuteRequestStream(request);
        const std::string marker = "坏的文本";
        const size_t at = answer.find(marker);
        // Keeps at - 4 from wrapping around below zero. This exception is not an EStreamError, so
        // the check further down fails if the marker is missing.
        if (at == std::string::npos || at < 4) throw EQELException("no marker");
        const uint32_t tooLong = 0x7FFFFFF0u;
        // Overwrites the four bytes ahead of the text, its length, with more than two billion. The
        // answer keeps its size, so the damage shows only when the second job's text is read.
        std::memcpy(answer.data() + at - 4, &tooLong, 4);
        return answer;
    });
    // Removes the transport on any way out of the test, a failed ASSERT included, so later tests
    // do not meet it.
    struct Uninstall {
        ~Uninstall() { InstallRemoteServerTransport({}); }
    } uninstall;
    IQELRequest request = NewSingleRequestFor("h", 1, kService);
    auto& first = request.Add<TPlanJob>(jm_Load);
    first.Data.Text = "原样";
    first.Data.Year = 2026;
    first.Add<TPlanItem>().Data.Code = "A1";
    auto& second = request.Add<TPlanJob>(jm_Save);
    second.Data.Text = "第二";
    EXPECT_THROW(request.Execute(), EStreamError);
    EXPECT_EQ(request.State(), rsFailed);
    for (auto* job : {&first, &second}) {
        // The server ran both jobs, but their states are put back along with their data.
        EXPECT_EQ(job->JobState(), jsNone);
        // 2026 was set on the first job, and 0 is the second's default; the handler's 2030 must
        // remain in neither.
        EXPECT_EQ(job->Data.Year, job == &first ? 2026 : 0);
    }
    EXPECT_EQ(first.Data.Text, "原样");
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.Item(0).Data.Code, "A1");
    EXPECT_EQ(second.Data.Text, "第二");
    // The handler added a row to this job too; none may be left.
    EXPECT_EQ(second.Count(), 0);
    const TPlanJob& sent = service.LastSent<TPlanJob>(jm_Load);
    EXPECT_EQ(sent.Data.Text, "原样");
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_EQ(sent.Item(0).Data.Code, "A1");
    EXPECT_EQ(service.LastSent<TPlanJob>(jm_Save).Data.Text, "第二");
}

TEST(RemoteRequest, AFailedRemoteJobRaisesItsMessage) {
    TFakeRemoteServer remote("h", 1);
    // A service of the fake remote server takes the same declarations as a local fake.
    remote.Service(kService).Fail<TPlanJob>(jm_Save, "写入失败");
    IQELRequest request = NewSingleRequestFor("h", 1, kService);
    request.Add<TPlanJob>(jm_Save);
    try {
        request.Execute();
        FAIL() << "no error";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "写入失败");
    }
}

}  // namespace test_request
