#include "platform/remote/request.h"
#include "platform/remote/sentjob.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>

#include <fmt/format.h>

#include "spareblob.h"

namespace platform {

namespace remote_detail {

namespace {

// A request's stream and its answer: the two largest buffers given back.
constexpr size_t kSpareBlobs = 2;
constexpr size_t kLargestSpareBlob = size_t(256) << 20;
// Blobs below this size are cheap to make afresh and not worth keeping.
constexpr size_t kSmallestSpareBlob = size_t(64) << 10;

// Set once the thread's spares are gone (a share let go of by an object
// destroyed after them, at the end of the thread or of the process).
thread_local bool tSpareBlobsGone = false;

struct SpareBlobs {
    TQELBlob Blobs[kSpareBlobs];
    SpareBlobs() = default;
    SpareBlobs(const SpareBlobs&) = delete;
    SpareBlobs& operator=(const SpareBlobs&) = delete;
    ~SpareBlobs() { tSpareBlobsGone = true; }
};

SpareBlobs& ThreadSpareBlobs() {
    thread_local SpareBlobs spares;
    return spares;
}

}  // namespace

TQELBlob TakeSpareBlob() {
    if (tSpareBlobsGone) return TQELBlob();
    SpareBlobs& spares = ThreadSpareBlobs();
    TQELBlob* largest = &spares.Blobs[0];
    for (TQELBlob& b : spares.Blobs)
        if (b.capacity() > largest->capacity()) largest = &b;
    TQELBlob blob = std::move(*largest);
    *largest = TQELBlob();
    blob.clear();
    return blob;
}

void GiveBackSpareBlob(TQELBlob&& blob) noexcept {
    if (tSpareBlobsGone || blob.capacity() < kSmallestSpareBlob || blob.capacity() > kLargestSpareBlob) return;
    SpareBlobs& spares = ThreadSpareBlobs();
    TQELBlob* smallest = &spares.Blobs[0];
    for (TQELBlob& b : spares.Blobs)
        if (b.capacity() < smallest->capacity()) smallest = &b;
    if (blob.capacity() > smallest->capacity()) std::swap(*smallest, blob);
}

}  // namespace remote_detail

namespace {

TRemoteServerTransport& RemoteTransport() {
    static TRemoteServerTransport transport;
    return transport;
}

[[noreturn]] void RaiseRemoteUnreachable(const std::string& host, int port) {
    throw EQELException(fmt::format("无法连接远程服务器【{}:{}】。", host, port));
}

}  // namespace

void InstallRemoteServerTransport(TRemoteServerTransport transport) { RemoteTransport() = std::move(transport); }

IQELRequest NewSingleRequestFor(const std::string& host, int port, uint32_t serviceID, int32_t mode, uint32_t hints) {
    IQELRequest request(serviceID, mode, hints);
    request.remote_ = true;
    request.remoteHost_ = host;
    request.remotePort_ = port;
    return request;
}

IQELRequest::IQELRequest(uint32_t serviceID, int32_t mode, uint32_t hints)
    : service_(serviceID), mode_(mode), hints_(hints) {}

IQELRequest::~IQELRequest() { FreeJobs(); }

IQELRequest::IQELRequest(IQELRequest&& other) noexcept
    : service_(other.service_),
      mode_(other.mode_),
      hints_(other.hints_),
      state_(other.state_),
      jobs_(std::move(other.jobs_)),
      remote_(other.remote_),
      remoteHost_(std::move(other.remoteHost_)),
      remotePort_(other.remotePort_) {
    other.jobs_.clear();
    other.state_ = rsEmpty;
}

IQELRequest& IQELRequest::operator=(IQELRequest&& other) noexcept {
    if (this != &other) {
        FreeJobs();
        service_ = other.service_;
        mode_ = other.mode_;
        hints_ = other.hints_;
        state_ = other.state_;
        jobs_ = std::move(other.jobs_);
        remote_ = other.remote_;
        remoteHost_ = std::move(other.remoteHost_);
        remotePort_ = other.remotePort_;
        other.jobs_.clear();
        other.state_ = rsEmpty;
    }
    return *this;
}

void IQELRequest::FreeJobs() {
    for (const Entry& e : jobs_)
        if (e.Owned) delete e.Job;
    jobs_.clear();
}

TQELJob& IQELRequest::Jobs(int index) const {
    if (index < 0 || index >= JobCount())
        throw EQELException(fmt::format("请求中没有第 {} 个作业（共 {} 个）。", index + 1, JobCount()));
    return *jobs_[size_t(index)].Job;
}

void IQELRequest::CheckCanAdd() const {
    if (state_ == rsExecuting) throw EQELException("请求正在执行，不能再加入作业。");
    if (state_ == rsFailed || state_ == rsCompleted)
        throw EQELException("请求已经执行，须先复位才能再加入作业。");
}

TQELJob& IQELRequest::Put(TQELJob& job, bool owned, uint32_t serviceID) {
    job.SetServiceID(serviceID);
    jobs_.push_back(Entry{&job, owned, serviceID});
    state_ = rsPrepared;
    return job;
}

TQELJob& IQELRequest::AddJob(std::unique_ptr<TQELJob> job, int32_t method, uint32_t serviceID) {
    CheckObjNotNil(job.get(), "作业");
    CheckCanAdd();
    jobs_.reserve(jobs_.size() + 1);  // Put cannot fail after the job is released
    job->SetMethod(method);
    return Put(*job.release(), true, serviceID);
}

TQELJob& IQELRequest::AddJobObject(TQELJob& job, uint32_t serviceID) {
    CheckCanAdd();
    if (std::any_of(jobs_.begin(), jobs_.end(), [&](const Entry& e) { return e.Job == &job; }))
        throw EQELException("作业已经在请求中。");
    return Put(job, false, serviceID);
}

std::unique_ptr<TQELJob> IQELRequest::Detach(TQELJob& job) {
    if (state_ == rsExecuting) throw EQELException("请求正在执行，不能取出作业。");
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Entry& e) { return e.Job == &job; });
    if (it == jobs_.end()) throw EQELException("作业不在这个请求中。");
    const bool owned = it->Owned;
    jobs_.erase(it);
    if (jobs_.empty() && state_ == rsPrepared) state_ = rsEmpty;
    return owned ? std::unique_ptr<TQELJob>(&job) : nullptr;
}

void IQELRequest::Reset(int32_t mode, uint32_t hints) {
    if (state_ == rsExecuting) throw EQELException("请求正在执行，不能复位。");
    FreeJobs();
    mode_ = mode;
    hints_ = hints;
    state_ = rsEmpty;
}

void IQELRequest::Execute() {
    if (state_ == rsExecuting) throw EQELException("请求正在执行，不能再次执行。");
    if (state_ == rsFailed || state_ == rsCompleted) throw EQELException("请求已经执行，不能再次执行。");
    if (jobs_.empty()) {
        state_ = rsCompleted;
        return;
    }

    // Every service must be there before anything is sent (another server
    // answers for its own services).
    std::vector<IQELService*> services;
    services.reserve(jobs_.size());
    if (remote_ && !RemoteTransport()) {
        state_ = rsFailed;
        RaiseRemoteUnreachable(remoteHost_, remotePort_);
    }
    for (const Entry& e : jobs_) {
        if (remote_) break;
        IQELService* service = FindService(e.Service);
        if (!service) {
            state_ = rsFailed;
            RaiseServiceNotFound(e.Service);
        }
        services.push_back(service);
    }
    if (!remote_ &&
        std::all_of(services.begin(), services.end(), [](const IQELService* s) { return s->RunsJobsInPlace(); })) {
        // The jobs run as they are, in order, as the server side runs the
        // jobs it reads: the jobs after a failed one are not run.
        state_ = rsExecuting;
        TQELRequestInfo info;
        info.Mode = mode_;
        info.Hints = hints_;
        const std::string* failure = nullptr;
        try {
            for (size_t i = 0; i < jobs_.size(); ++i) {
                TQELJob& job = *jobs_[i].Job;
                if (failure) {
                    job.SetJobState(jsNotExecuted);
                    continue;
                }
                info.ServiceID = jobs_[i].Service;
                if (!RunServiceJob(*services[i], job, info)) failure = &job.JobMessage();
            }
        } catch (...) {
            state_ = rsFailed;
            throw;
        }
        state_ = failure ? rsFailed : rsCompleted;
        if (failure) throw EQELException(*failure);
        return;
    }

    // The request stream is shared with the services that keep a record of
    // what they were sent (the test kit's fakes), so nothing is copied for them.
    // Whoever lets go of it last (this request, or a fake service clearing
    // its records) gives its buffer back to that thread's spares.
    std::shared_ptr<TQELBlob> stream(new TQELBlob(remote_detail::TakeSpareBlob()), [](TQELBlob* blob) {
        remote_detail::GiveBackSpareBlob(std::move(*blob));
        delete blob;
    });
    // The answer's buffer goes back to the spares too.
    struct GiveBack {
        TQELBlob& Answer;
        ~GiveBack() { remote_detail::GiveBackSpareBlob(std::move(Answer)); }
    };
    std::vector<std::pair<size_t, size_t>> sentFrames(jobs_.size());  // each job's frame: start, length
    {
        TQELWriter w(*stream);
        w.WriteInteger(mode_);
        w.WriteCardinal(hints_);
        w.WriteCount(jobs_.size());
        for (size_t i = 0; i < jobs_.size(); ++i) {
            w.WriteCardinal(jobs_[i].Service);
            const size_t start = w.Position();
            WriteObjectFrame(w, *jobs_[i].Job);
            sentFrames[i] = {start, w.Position() - start};
        }
    }

    // The server side creates a job class the base registry does not know
    // from the class of the caller's own job.
    auto unregistered = [this](ClassID id) -> std::unique_ptr<TQELJob> {
        for (const Entry& e : jobs_) {
            if (e.Job->DefineClassID() != id) continue;
            std::unique_ptr<TQELBase> blank = e.Job->NewInstance();
            if (auto* job = dynamic_cast<TQELJob*>(blank.get())) {
                blank.release();
                return std::unique_ptr<TQELJob>(job);
            }
        }
        return nullptr;
    };

    state_ = rsExecuting;
    TQELBlob answer;
    const GiveBack giveBack{answer};
    struct Outcome {
        TQELJobState State = jsNone;
        std::string Message;
        std::string_view Frame;  // the answered job (succeeded jobs only)
    };
    std::vector<Outcome> outcomes(jobs_.size());
    try {
        answer = remote_ ? RemoteTransport()(remoteHost_, remotePort_, *stream)
                         : ExecuteRequestStream(std::shared_ptr<const TQELBlob>(stream), unregistered,
                                                [](uint32_t id) { return FindService(id); });

        // The answer's outline (states, messages, the extent of each frame)
        // is read before any caller object changes.
        TQELReader r(answer);
        if (r.ReadCount(5) != jobs_.size()) r.Corrupt("应答的作业数与请求不符");
        for (size_t i = 0; i < jobs_.size(); ++i) {
            Outcome& o = outcomes[i];
            const uint8_t state = r.ReadByte();
            if (state == jsNone || state > jsNotExecuted) r.Corrupt(fmt::format("作业状态 {} 无效", state));
            o.State = TQELJobState(state);
            r.ReadString(o.Message);
            if (o.State != jsSucceeded) continue;
            const size_t start = r.Position();
            ReadObjectFrameWith(r, [](const TQELObjectHeader&) -> TQELBase* { return nullptr; });
            o.Frame = std::string_view(answer).substr(start, r.Position() - start);
        }
        if (!r.AtEnd()) r.Corrupt("应答之后还有多余的数据");
    } catch (...) {
        state_ = rsFailed;
        throw;
    }

    // Each answered job is read once, straight into the caller's job. When
    // an answer's content turns out malformed, every job read so far is put
    // back from the frame it was sent with, so a malformed answer leaves the
    // caller's jobs as they were sent.
    const std::string* failure = nullptr;
    size_t reading = 0;
    try {
        for (; reading < jobs_.size(); ++reading) {
            TQELJob& job = *jobs_[reading].Job;
            const Outcome& o = outcomes[reading];
            if (o.State == jsSucceeded) {
                TQELReader frame(o.Frame);
                ReadObjectFrame(frame, job);
                if (!frame.AtEnd()) frame.Corrupt("应答的作业之后还有多余的数据");
            }
        }
    } catch (...) {
        state_ = rsFailed;
        for (size_t i = 0; i <= reading && i < jobs_.size(); ++i) {
            if (outcomes[i].State != jsSucceeded) continue;
            TQELReader sent(std::string_view(*stream).substr(sentFrames[i].first, sentFrames[i].second));
            ReadObjectFrame(sent, *jobs_[i].Job);
        }
        throw;
    }
    for (size_t i = 0; i < jobs_.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (o.State == jsSucceeded) continue;
        jobs_[i].Job->SetJobState(o.State, o.Message);
        if (o.State == jsFailed && !failure) failure = &o.Message;
    }
    if (failure) {
        state_ = rsFailed;
        throw EQELException(*failure);
    }
    state_ = rsCompleted;
}

// ---- typed calls ------------------------------------------------------------------

TQELSimpleCallAnswer SimpleCallBytes(const char* recordType, std::string recordBytes, int32_t requestMode,
                                     uint32_t serviceID, const TGUID& instance, TQELSRSCFlags flags) {
    if (!FindService(serviceID)) RaiseServiceNotFound(serviceID);
    TQELBlob call;
    {
        TQELWriter w(call);
        w.WriteString(recordType);
        w.WriteInteger(requestMode);
        w.WriteCardinal(serviceID);
        w.WriteGUID(instance);
        w.WriteCardinal(flags.Value());
        w.WriteString(recordBytes);
    }
    const TQELBlob answer = ExecuteSimpleCallStream(call);

    TQELReader r(answer);
    const bool ok = r.ReadBoolean();
    std::string message = r.ReadString();
    TQELSimpleCallAnswer result;
    r.ReadString(result.RecordBytes);
    const size_t sets = r.ReadCount(8);
    result.RecordSets.reserve(sets);
    for (size_t i = 0; i < sets; ++i) result.RecordSets.push_back(ReadRecordSet(r));
    if (!r.AtEnd()) r.Corrupt("应答之后还有多余的数据");
    if (!ok) throw EQELException(message);
    if (!flags.WantsRecordSets()) result.RecordSets.clear();
    return result;
}

void ReadSimpleCallRecord(const std::string& bytes, void* record, const TypeOps& type, const char* recordType) {
    TQELReader r(bytes);
    ReadValue(r, record, type);
    if (!r.AtEnd()) r.Corrupt(fmt::format("应答的调用记录 {} 之后还有 {} 字节", recordType, r.Remaining()));
}

}  // namespace platform

namespace platform {

namespace {

struct CallRecordTypes {
    std::mutex Lock;
    std::map<std::string, TCallRecordType, std::less<>> Types;
};

CallRecordTypes& RecordTypes() {
    static CallRecordTypes types;
    return types;
}

}  // namespace

void NoteCallRecordType(const TCallRecordType& type) {
    auto& t = RecordTypes();
    std::lock_guard lock(t.Lock);
    t.Types.emplace(type.Desc->Name(), type);
}

const TCallRecordType* FindCallRecordType(std::string_view name) {
    auto& t = RecordTypes();
    std::lock_guard lock(t.Lock);
    auto it = t.Types.find(name);
    return it == t.Types.end() ? nullptr : &it->second;
}

}  // namespace platform
