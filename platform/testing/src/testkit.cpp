/*
 * Answers jobs and typed calls inside the test program and records them for later questions.
 * TFakeService records a request first, then tries the test's handler, then the built-in answer,
 * and throws in strict mode if neither applies. TFakeRemoteServer replaces the remote transport
 * and runs request streams against services of its own, which are not registered. CountJobs,
 * LastJobRecord and their counterparts for calls read the records until ClearCalls empties them.
 */
#include "platform/testing/testkit.h"

#include "platform/remote/builtinanswer.h"
#include "platform/remote/sentjob.h"

#include <cstring>

#include <fmt/format.h>

namespace platform {

namespace {

// A copy of the job as it travels (its own stream read into a blank object
// of its class), so hand-written wire fields are copied too.
std::shared_ptr<const TQELJob> CopyAsSent(const TQELJob& job) {
    std::unique_ptr<TQELBase> blank = job.NewInstance();
    // A class that gives no blank instance is cloned instead, and the clone is then loaded from
    // the stream.
    if (!blank) blank = job.Clone();
    LoadObjectFromBlob(SaveObjectToBlob(job), *blank);
    auto* copy = dynamic_cast<TQELJob*>(blank.get());
    if (!copy) throw EQELException(fmt::format("作业 {} 无法复制。", job.ClassName()));
    // Released only after the cast has succeeded; until then blank frees the object if the
    // exception above is thrown.
    blank.release();
    return std::shared_ptr<const TQELJob>(copy);
}

}  // namespace

TFakeService::TFakeService(uint32_t serviceID) : id_(serviceID) { registration_.emplace(serviceID, *this); }

// Leaves registration_ empty, so the service is reached only through its owner, as in
// TFakeRemoteServer.
TFakeService::TFakeService(uint32_t serviceID, TUnregistered) : id_(serviceID) {}

TFakeService::~TFakeService() = default;

TFakeService::JobHandler TFakeService::FailingJob(std::string message) {
    return [message = std::move(message)](TQELJob&, const TQELRequestInfo&) { throw EQELException(message); };
}

TFakeService::CallHandler TFakeService::FailingCall(std::string message) {
    return [message = std::move(message)](TQELSimpleCallContext&) { throw EQELException(message); };
}

// A later handler for the same class and method replaces the earlier one. With kAnyMethod it
// serves the methods that have no handler of their own.
void TFakeService::SetJobHandler(ClassID id, int32_t method, JobHandler handler) {
    jobHandlers_[{id, method}] = std::move(handler);
}

void TFakeService::SetCallHandler(std::string type, CallHandler handler) {
    callHandlers_[std::move(type)] = std::move(handler);
}

int TFakeService::CountJobs(ClassID id, int32_t method) const {
    int n = 0;
    for (const auto& r : jobs_)
        if (r.Class == id && (method == kAnyMethod || r.Method == method)) ++n;
    return n;
}

int TFakeService::CountCalls(const std::string& type) const {
    int n = 0;
    for (const auto& c : calls_)
        if (c.RecordType() == type) ++n;
    return n;
}

// Searches from the end for the newest match. The method is compared exactly, without the special
// role kAnyMethod has in CountJobs. The reference is valid at most until ClearCalls.
const TFakeService::JobRecord& TFakeService::LastJobRecord(ClassID id, int32_t method) const {
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
        if (it->Class == id && it->Method == method) return *it;
    throw EQELException(fmt::format("fake service {}: no job of class {} with method {} was sent",
                                    ServiceIDToStr(id_), ClassIDToStr(id), method));
}

const TFakeService::CallRecord& TFakeService::LastCallRecord(const std::string& type) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->RecordType() == type) return *it;
    throw EQELException(fmt::format("fake service {}: no typed call of {} was made", ServiceIDToStr(id_), type));
}

void TFakeService::ClearCalls() {
    jobs_.clear();
    calls_.clear();
}

// Decodes a streamed job on the first request and keeps the result. Blank is given up in doing so,
// and later calls return the stored copy.
const std::shared_ptr<const TQELJob>& TFakeService::CopyOf(const JobRecord& record) {
    if (!record.Copy) {
        TQELReader reader(record.Frame);
        ReadObjectFrame(reader, *record.Blank);
        record.Copy = std::shared_ptr<const TQELJob>(std::move(record.Blank));
    }
    return record.Copy;
}

void TFakeService::ExecuteJob(TQELJob& job, const TQELRequestInfo& request) {
    const ClassID id = job.DefineClassID();
    // A streamed job is recorded by the bytes it came in (shared with the
    // request, or copied when the stream is not shared); a blank job of its
    // class is read from them when a test asks. Anything else is copied now.
    JobRecord record{id, job.Method(), request, {}, nullptr, nullptr, nullptr};
    const TQELSentJob* sent = CurrentSentJob();
    // The bytes are this job's (a frame starts with its class identifier).
    const bool streamed = sent && sent->Frame.size() >= sizeof(ClassID) &&
                          [&] {
                              ClassID framed = 0;
                              // Copied by bytes because the frame need not be aligned for a
                              // ClassID.
                              std::memcpy(&framed, sent->Frame.data(), sizeof framed);
                              return framed == id;
                          }();
    // Without a streamed frame or a blank instance the cast below yields null, and the job is
    // copied at once.
    std::unique_ptr<TQELBase> blank = streamed ? job.NewInstance() : nullptr;
    if (auto* blankJob = dynamic_cast<TQELJob*>(blank.get())) {
        blank.release();
        record.Blank.reset(blankJob);
        // A small job is copied, so that it does not hold a large stream
        // buffer (which the request would otherwise reuse) until the
        // records are cleared.
        constexpr size_t kSharedFrom = size_t(64) << 10;
        // The limit is 65536 bytes: a frame of 1000 bytes is copied, while one of 65536 shares the
        // stream if there is one.
        if (!sent->Stream || sent->Frame.size() < kSharedFrom) {
            auto bytes = std::make_shared<const std::string>(sent->Frame);
            // Frame refers to the characters and Bytes keeps them alive, so the two must be set
            // together.
            record.Frame = *bytes;
            record.Bytes = std::move(bytes);
        } else {
            record.Frame = sent->Frame;
            record.Bytes = sent->Stream;
        }
    } else {
        record.Copy = CopyAsSent(job);
    }
    // Stored before the handler runs, so a job that is changed or refused with an exception is
    // still recorded as it arrived.
    jobs_.push_back(std::move(record));

    auto it = jobHandlers_.find({id, job.Method()});
    // The handler for the exact method comes first, the one for the whole class second.
    if (it == jobHandlers_.end()) it = jobHandlers_.find({id, kAnyMethod});
    if (it != jobHandlers_.end()) {
        it->second(job, request);
        return;
    }
    if (AnswerBuiltIn(job, request)) return;
    // Outside strict mode an unanswered job returns normally, just as it came.
    if (strict_)
        throw EQELException(fmt::format("fake service {} has no answer for job {} ({}) method {}",
                                        ServiceIDToStr(id_), job.ClassName(), ClassIDToStr(id), job.Method()));
}

void TFakeService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    // Recorded before it is answered, so a call whose handler throws is counted too.
    calls_.push_back(call);

    auto it = callHandlers_.find(call.RecordType());
    if (it != callHandlers_.end()) {
        it->second(call);
        return;
    }
    if (AnswerBuiltIn(call)) return;
    if (strict_)
        throw EQELException(fmt::format("fake service {} has no answer for typed call {}", ServiceIDToStr(id_),
                                        call.RecordType()));
}

// ---- TFakeRemoteServer ------------------------------------------------------

TFakeRemoteServer::TFakeRemoteServer(std::string host, int port) : host_(std::move(host)), port_(port) {
    // The transport holds this pointer, so it must not outlive the object; the destructor installs
    // an empty one in its place.
    InstallRemoteServerTransport([this](const std::string& host, int port, std::string_view request) {
        // Another host or port is treated like a server that cannot be reached and is not counted
        // in requests_.
        if (host != host_ || port != port_)
            throw EQELException(fmt::format("无法连接远程服务器【{}:{}】。", host, port));
        ++requests_;
        return ExecuteRequestStream(request, {}, [this](uint32_t id) -> IQELService* {
            // Looks up without creating: a service the test has not asked for through Service()
            // stays unknown to the request.
            auto it = services_.find(id);
            return it == services_.end() ? nullptr : it->second.get();
        });
    });
}

TFakeRemoteServer::~TFakeRemoteServer() { InstallRemoteServerTransport({}); }

// Creates the service on first use and returns the same one afterwards. Since the map holds
// pointers, the reference stays valid when more services are added.
TFakeService& TFakeRemoteServer::Service(uint32_t serviceID) {
    auto& service = services_[serviceID];
    if (!service) service = std::make_unique<TFakeService>(serviceID, TFakeService::TUnregistered{});
    return *service;
}

}  // namespace platform
