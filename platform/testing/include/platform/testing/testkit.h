// Fake services for tests: a scripted stand-in for a service of the
// application server, registered in this process while it lives.
//
//     platform::TFakeService service(0x13210001);         // registered until destroyed
//     service.Answer<TYKJHJob>(jm_YKJH_Load, [](TYKJHJob& job) {
//         job.Data.JHText1 = "plan";                      // the job as sent; fill the answer
//         job.Add().Kmbm = "201";                         // answer items
//     });
//     service.Fail<TYKJHJob>(jm_YKJH_SB, "计划已上报。");  // the caller gets EQELException
//     service.AnswerCall<TK8JHWZ>([](TK8JHWZ& rec, platform::TQELSimpleCallContext& call) {
//         rec.JHWZ = "01";
//         call.AddRecordSet();                            // record sets of the answer
//     });
//     ... run the code under test ...
//     EXPECT_EQ(service.Calls<TYKJHJob>(jm_YKJH_Save), 1);
//     EXPECT_EQ(service.LastSent<TYKJHJob>(jm_YKJH_Save).Data.JHZYBH, "P1");
//
// A handler receives the job (or record) exactly as it was streamed to the
// service and leaves the answer in it; it may also take the request's facts
// (Job&, const TQELRequestInfo&) or the call context (R&, TQELSimpleCallContext&).
// Raising EQELException in a handler fails the job or call with its text.
// A job or call with no answer set goes to the built-in answer of its class
// and method or record type (platform/remote/builtinanswer.h: SQL call
// records run on the login context's database, for instance); without one
// it is recorded and answered unchanged, or, in strict mode (SetStrict),
// fails with a message naming it instead.
// Record sets of a record-set job are added to the job itself
// (TQELRecordSetJob::AddRecordSet).
//
// Every job and call is recorded with what was sent (before the handler
// ran), in the order received: a streamed job keeps a share of the bytes it
// was read from and is read from them again only when a test asks for it
// (Sent, LastSent); a job handed over in place is copied.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/remote/request.h"
#include "platform/remote/service.h"

namespace platform {

class TFakeService : public IQELService {
public:
    // Registers the fake under serviceID; raises EQELException when another
    // service holds the identifier.
    explicit TFakeService(uint32_t serviceID);
    // A fake that is not registered in this process (a service of a fake
    // remote server, TFakeRemoteServer).
    struct TUnregistered {};
    TFakeService(uint32_t serviceID, TUnregistered);
    ~TFakeService() override;
    TFakeService(const TFakeService&) = delete;
    TFakeService& operator=(const TFakeService&) = delete;

    uint32_t ServiceID() const { return id_; }
    // Unanswered jobs and calls fail instead of passing unchanged.
    void SetStrict(bool strict) { strict_ = strict; }

    // ---- answers -----------------------------------------------------------------

    // Answer to jobs of class Job with the method; handler(Job&) or
    // handler(Job&, const TQELRequestInfo&). Replaces an earlier answer.
    template <class Job, class M, class F>
    TFakeService& Answer(M method, F&& handler) {
        SetJobHandler(Job::K8ClassID, int32_t(method), WrapJob<Job>(std::forward<F>(handler)));
        return *this;
    }
    // Answer to jobs of class Job with any method that has no answer of its own.
    template <class Job, class F>
    TFakeService& AnswerAll(F&& handler) {
        SetJobHandler(Job::K8ClassID, kAnyMethod, WrapJob<Job>(std::forward<F>(handler)));
        return *this;
    }
    // Fails jobs of class Job with the method, with message.
    template <class Job, class M>
    TFakeService& Fail(M method, std::string message) {
        SetJobHandler(Job::K8ClassID, int32_t(method), FailingJob(std::move(message)));
        return *this;
    }
    // Answer to typed calls of record type R; handler(R&) or
    // handler(R&, TQELSimpleCallContext&).
    template <K8Record R, class F>
    TFakeService& AnswerCall(F&& handler) {
        SetCallHandler(RecordOf<R>().Name(), WrapCall<R>(std::forward<F>(handler)));
        return *this;
    }
    template <K8Record R>
    TFakeService& FailCall(std::string message) {
        SetCallHandler(RecordOf<R>().Name(), FailingCall(std::move(message)));
        return *this;
    }

    // ---- what was sent -----------------------------------------------------------

    // Jobs of class Job received with the method / with any method.
    template <class Job, class M>
    int Calls(M method) const { return CountJobs(Job::K8ClassID, int32_t(method)); }
    template <class Job>
    int Calls() const { return CountJobs(Job::K8ClassID, kAnyMethod); }
    // Copies of those jobs as sent, in the order received.
    template <class Job, class M>
    std::vector<std::shared_ptr<const Job>> Sent(M method) const {
        std::vector<std::shared_ptr<const Job>> out;
        for (const auto& r : jobs_)
            if (r.Class == Job::K8ClassID && r.Method == int32_t(method))
                out.push_back(std::dynamic_pointer_cast<const Job>(CopyOf(r)));
        return out;
    }
    // The last one; raises EQELException when none was sent.
    template <class Job, class M>
    const Job& LastSent(M method) const {
        const TQELJob& job = LastJob(Job::K8ClassID, int32_t(method));
        return dynamic_cast<const Job&>(job);
    }
    // The request facts of the last job of class Job with the method.
    template <class Job, class M>
    const TQELRequestInfo& LastRequest(M method) const { return LastJobRecord(Job::K8ClassID, int32_t(method)).Info; }

    // Typed calls of record type R received, and copies of their records as sent.
    template <K8Record R>
    int CallCount() const { return CountCalls(RecordOf<R>().Name()); }
    template <K8Record R>
    std::vector<R> SentCalls() const {
        std::vector<R> out;
        for (const auto& c : calls_)
            if (c.RecordType() == RecordOf<R>().Name()) {
                R rec{};
                c.ReadRecord(rec);
                out.push_back(std::move(rec));
            }
        return out;
    }
    // The call facts (mode, flags, instance) of the last call of record type R.
    template <K8Record R>
    const TQELSimpleCallContext& LastCall() const { return LastCallRecord(RecordOf<R>().Name()); }

    // Jobs plus calls received.
    int TotalCalls() const { return int(jobs_.size() + calls_.size()); }
    // Forgets what was sent (the answers stay).
    void ClearCalls();

    // IQELService
    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;

private:
    static constexpr int32_t kAnyMethod = std::numeric_limits<int32_t>::min();
    using JobHandler = std::function<void(TQELJob&, const TQELRequestInfo&)>;
    using CallHandler = std::function<void(TQELSimpleCallContext&)>;

    struct JobRecord {
        ClassID Class;
        int32_t Method;
        TQELRequestInfo Info;
        // The bytes the job was sent in (a share of the request stream, or a
        // copy of the job's frame): read into Blank on first use.
        std::string_view Frame;
        std::shared_ptr<const std::string> Bytes;
        mutable std::shared_ptr<const TQELJob> Copy;
        mutable std::unique_ptr<TQELJob> Blank;
    };
    // The job of the record as it was sent.
    static const std::shared_ptr<const TQELJob>& CopyOf(const JobRecord& record);
    using CallRecord = TQELSimpleCallContext;  // as received, before the handler ran

    template <class Job, class F>
    static JobHandler WrapJob(F&& handler) {
        static_assert(std::is_base_of_v<TQELJob, Job>);
        return [h = std::forward<F>(handler)](TQELJob& job, const TQELRequestInfo& info) mutable {
            Job& typed = dynamic_cast<Job&>(job);
            if constexpr (std::is_invocable_v<F&, Job&, const TQELRequestInfo&>)
                h(typed, info);
            else
                h(typed);
        };
    }
    template <K8Record R, class F>
    static CallHandler WrapCall(F&& handler) {
        return [h = std::forward<F>(handler)](TQELSimpleCallContext& call) mutable {
            R rec{};
            call.ReadRecord(rec);
            if constexpr (std::is_invocable_v<F&, R&, TQELSimpleCallContext&>)
                h(rec, call);
            else
                h(rec);
            call.AnswerRecord(rec);
        };
    }
    static JobHandler FailingJob(std::string message);
    static CallHandler FailingCall(std::string message);

    void SetJobHandler(ClassID id, int32_t method, JobHandler handler);
    void SetCallHandler(std::string type, CallHandler handler);
    int CountJobs(ClassID id, int32_t method) const;
    int CountCalls(const std::string& type) const;
    const JobRecord& LastJobRecord(ClassID id, int32_t method) const;
    const TQELJob& LastJob(ClassID id, int32_t method) const { return *CopyOf(LastJobRecord(id, method)); }
    const CallRecord& LastCallRecord(const std::string& type) const;

    uint32_t id_;
    bool strict_ = false;
    std::map<std::pair<ClassID, int32_t>, JobHandler> jobHandlers_;
    std::map<std::string, CallHandler> callHandlers_;
    std::vector<JobRecord> jobs_;
    std::vector<CallRecord> calls_;
    std::optional<TQELServiceRegistration> registration_;  // last: registered once the fake is complete
};

// Another application server for requests made with NewSingleRequestFor:
// while it lives, requests to its host and port run with its own fake
// services (not those of this process); requests to any other address are
// refused as unreachable. One at a time.
//
//     platform::TFakeRemoteServer remote("10.0.0.8", 9750);
//     remote.Service(0x11310010).Answer<TK8TransportDataJob>(1, [](auto& job) { ... });
class TFakeRemoteServer {
public:
    TFakeRemoteServer(std::string host, int port);
    ~TFakeRemoteServer();
    TFakeRemoteServer(const TFakeRemoteServer&) = delete;
    TFakeRemoteServer& operator=(const TFakeRemoteServer&) = delete;

    // The server's fake service of that identifier, made on first use.
    TFakeService& Service(uint32_t serviceID);
    // Requests that reached the server.
    int Requests() const { return requests_; }

private:
    std::string host_;
    int port_;
    int requests_ = 0;
    std::map<uint32_t, std::unique_ptr<TFakeService>> services_;
};

}  // namespace platform
