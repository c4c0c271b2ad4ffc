/*
 * Runs requests that arrive as byte streams against services found by numeric ID, and writes the
 * outcome as an answer stream. A process-wide table under a mutex maps IDs to service pointers it
 * does not own; a second table holds captions. A job request is decoded whole and its services
 * looked up, then the jobs run in order until one fails, and the answer gives each job's state and
 * message. A simple call carries one typed record and may return record sets. A std::exception
 * from a service becomes a failure in the answer, while malformed input or an absent service
 * throws to the caller.
 */
#include "platform/remote/service.h"
#include "platform/remote/sentjob.h"

#include <map>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/setuphint.h"
#include "spareblob.h"

namespace platform {

// Pads to eight upper-case hex digits, so 0x2f1 reads 0x000002F1.
std::string ServiceIDToStr(uint32_t serviceID) { return fmt::format("0x{:08X}", serviceID); }

void RaiseServiceNotFound(uint32_t serviceID) {
    // Where the servers are stood in for by the modules' setup, the message
    // names the command that installs them.
    const std::string id = ServiceIDToStr(serviceID);
    throw EQELException(fmt::format("服务（{}）不存在或未启动。{}", id, SetupHint("", "service", id)));
}

// ---- typed-call context -------------------------------------------------------

TQELSimpleCallContext::TQELSimpleCallContext(std::string recordType, std::string recordBytes, int32_t mode,
                                             uint32_t serviceID, const TGUID& instance, TQELSRSCFlags flags)
    : type_(std::move(recordType)),
      record_(std::move(recordBytes)),
      mode_(mode),
      service_(serviceID),
      instance_(instance),
      flags_(flags) {}

void TQELSimpleCallContext::ReadRecordBytes(void* record, const TypeOps& type, const char* name) const {
    // The bytes are decoded by the layout in type, so the name must agree first; another record's
    // bytes could otherwise be read as plausible but wrong values.
    if (type_ != name)
        throw EStreamError(fmt::format("调用记录类型不符：收到 {}，按 {} 读取。", type_, name));
    TQELReader reader(record_);
    ReadValue(reader, record, type);
    // Bytes left over mean that sender and reader disagree on the record's layout, even though
    // each field could be read.
    if (!reader.AtEnd()) reader.Corrupt(fmt::format("调用记录 {} 之后还有 {} 字节", type_, reader.Remaining()));
}

void TQELSimpleCallContext::WriteRecordBytes(const void* record, const TypeOps& type) {
    // The record is built aside and moved in last, so a WriteValue that throws leaves the old
    // record_ in place. The inner scope ends the writer before its blob is moved from.
    TQELBlob bytes;
    {
        TQELWriter writer(bytes);
        WriteValue(writer, record, type);
    }
    record_ = std::move(bytes);
}

TQELRecordSet& TQELSimpleCallContext::AddRecordSet() {
    sets_.push_back(TQELRecordSet::Create());
    // The reference is to the set itself, not to the slot in sets_, so adding more sets does not
    // invalidate it.
    return *sets_.back();
}

void TQELSimpleCallContext::AddRecordSet(IQELRecordSet recordSet) {
    // Nil is refused here because ExecuteSimpleCallStream dereferences each set when it writes the
    // answer.
    CheckObjNotNil(recordSet.get(), "记录集");
    sets_.push_back(std::move(recordSet));
}

// ---- registry of services ----------------------------------------------------

namespace {

// The pointers are borrowed: a service must outlive its entry, which TQELServiceRegistration ties
// to its own lifetime.
struct ServiceTable {
    std::mutex Mutex;
    std::map<uint32_t, IQELService*> Services;
};

ServiceTable& Services() {
    // Built on first use, so static objects in other source files can register before main. A
    // static object that registers in its constructor is also destroyed before the table, so its
    // destructor can still unregister.
    static ServiceTable table;
    return table;
}

// The message of a failure a service raised.
template <class F>
bool RunGuarded(F&& run, std::string& message) {
    // Only std::exception and its descendants are turned into a message; anything else thrown
    // passes through. An empty what() gets a general text, so a failure does not reach the client
    // without words.
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        message = e.what();
        if (message.empty()) message = "服务执行失败。";
        return false;
    }
}

}  // namespace

void RegisterService(uint32_t serviceID, IQELService& service) {
    auto& table = Services();
    std::lock_guard lock(table.Mutex);
    // emplace leaves an existing entry alone. Registering the same service twice is therefore
    // harmless, but entries are not counted: one UnregisterService removes it.
    auto [it, inserted] = table.Services.emplace(serviceID, &service);
    if (!inserted && it->second != &service)
        throw EQELException(fmt::format("服务（{}）已经注册，不能再注册另一个服务。", ServiceIDToStr(serviceID)));
}

bool UnregisterService(uint32_t serviceID, const IQELService& service) {
    auto& table = Services();
    std::lock_guard lock(table.Mutex);
    auto it = table.Services.find(serviceID);
    // The address must match too, so a service cannot remove an entry that belongs to another
    // under the same ID.
    if (it == table.Services.end() || it->second != &service) return false;
    table.Services.erase(it);
    return true;
}

// The lock covers the lookup only. The caller uses the pointer after it is released, so a service
// must stay alive until calls on it have ended.
IQELService* FindService(uint32_t serviceID) {
    auto& table = Services();
    std::lock_guard lock(table.Mutex);
    auto it = table.Services.find(serviceID);
    return it == table.Services.end() ? nullptr : it->second;
}

std::vector<uint32_t> RegisteredServiceIDs() {
    auto& table = Services();
    std::lock_guard lock(table.Mutex);
    std::vector<uint32_t> ids;
    ids.reserve(table.Services.size());
    // The map is ordered, so the IDs come out ascending.
    for (const auto& [id, service] : table.Services) ids.push_back(id);
    return ids;
}

namespace {

struct ServiceCaptionTable {
    std::mutex Mutex;
    std::map<uint32_t, std::string> Captions;
};

ServiceCaptionTable& ServiceCaptions() {
    static ServiceCaptionTable table;
    return table;
}

}  // namespace

std::string ServiceCaption(uint32_t serviceID) {
    auto& table = ServiceCaptions();
    std::lock_guard lock(table.Mutex);
    auto it = table.Captions.find(serviceID);
    // The caption is copied while the lock is held; an ID without one gives an empty string.
    return it == table.Captions.end() ? std::string() : it->second;
}

TServiceCaption::TServiceCaption(uint32_t serviceID, std::string caption) : id_(serviceID) {
    auto& table = ServiceCaptions();
    std::lock_guard lock(table.Mutex);
    table.Captions[serviceID] = std::move(caption);
}

TServiceCaption::~TServiceCaption() {
    auto& table = ServiceCaptions();
    std::lock_guard lock(table.Mutex);
    table.Captions.erase(id_);
}

TQELServiceRegistration::TQELServiceRegistration(uint32_t serviceID, IQELService& service)
    : id_(serviceID), service_(&service) {
    // If this throws, the constructor has not finished and the destructor will not run, so the
    // entry of the service already there stays.
    RegisterService(serviceID, service);
}

TQELServiceRegistration::~TQELServiceRegistration() { UnregisterService(id_, *service_); }

// ---- server side of the transport ---------------------------------------------

bool RunServiceJob(IQELService& service, TQELJob& job, const TQELRequestInfo& request) {
    // The state is reset before the run and set after ExecuteJob returns or throws, so the outcome
    // is decided here and not by the service.
    job.ResetJobStatue();
    std::string message;
    if (RunGuarded([&] { service.ExecuteJob(job, request); }, message)) {
        job.SetJobState(jsSucceeded);
        return true;
    }
    job.SetJobState(jsFailed, std::move(message));
    return false;
}

TQELBlob ExecuteRequestStream(std::string_view request, const TQELJobClassResolver& unregistered) {
    return ExecuteRequestStream(request, unregistered, [](uint32_t id) { return FindService(id); });
}

namespace {

// Null while the thread runs no job; each thread sees only its own.
thread_local const TQELSentJob* tCurrentSentJob = nullptr;

// Names the job being run for its service (CurrentSentJob) for a scope.
class TSentJobScope {
public:
    // The former pointer is kept and put back, so a service that runs another request on the same
    // thread finds its own job current again afterwards.
    explicit TSentJobScope(const TQELSentJob& job) : previous_(tCurrentSentJob) { tCurrentSentJob = &job; }
    ~TSentJobScope() { tCurrentSentJob = previous_; }
    TSentJobScope(const TSentJobScope&) = delete;
    TSentJobScope& operator=(const TSentJobScope&) = delete;

private:
    const TQELSentJob* previous_;
};

// owner is null when the caller gave only a view; then the frame in TQELSentJob is valid no longer
// than the caller's buffer. With a shared request, owner goes along with the frame so its bytes
// can be kept alive.
TQELBlob RunRequestStream(std::string_view request, const std::shared_ptr<const std::string>& owner,
                          const TQELJobClassResolver& unregistered, const TQELServiceFinder& findService) {
    struct Entry {
        uint32_t Service;
        std::unique_ptr<TQELJob> Job;
        std::string_view Frame;  // the bytes the job was read from
    };
    TQELRequestInfo info;
    std::vector<Entry> jobs;

    // Read the whole request first: a malformed one runs nothing.
    TQELReader reader(request);
    info.Mode = reader.ReadInteger();
    info.Hints = reader.ReadCardinal();
    const size_t count = reader.ReadCount(16);
    jobs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Entry entry{reader.ReadCardinal(), nullptr, {}};
        // Taken after the service ID has been read, so Frame covers the object alone: a start of
        // 16 and a position of 56 afterwards give the 40 bytes from 16.
        const size_t frameStart = reader.Position();
        // The registry is asked first and the caller's resolver only for classes it cannot create.
        // The entry owns the job; the frame reader just gets a pointer to fill it through.
        ReadObjectFrameWith(reader, [&](const TQELObjectHeader& header) -> TQELBase* {
            if (auto created = BaseRegistry().TryCreateAs<TQELJob>(header.ID))
                entry.Job = std::move(created);
            else if (unregistered)
                entry.Job = unregistered(header.ID);
            if (!entry.Job)
                reader.Corrupt(fmt::format("请求中的作业类 {} 不能创建", ClassIDToStr(header.ID)));
            return entry.Job.get();
        });
        entry.Frame = request.substr(frameStart, reader.Position() - frameStart);
        jobs.push_back(std::move(entry));
    }
    if (!reader.AtEnd()) reader.Corrupt("请求之后还有多余的数据");

    // Every service must be present before any job runs.
    std::vector<IQELService*> services;
    services.reserve(jobs.size());
    for (const auto& e : jobs) {
        IQELService* service = findService(e.Service);
        if (!service) RaiseServiceNotFound(e.Service);
        // Kept in step with jobs: services[i] runs jobs[i].
        services.push_back(service);
    }

    // The first failure stops the rest: if the second of three jobs fails, the states are
    // succeeded, failed and not executed. Nothing here undoes what the first job did.
    bool failed = false;
    for (size_t i = 0; i < jobs.size(); ++i) {
        TQELJob& job = *jobs[i].Job;
        if (failed) {
            job.SetJobState(jsNotExecuted);
            continue;
        }
        // Copied for each job, since the service ID differs while mode and hints are shared by the
        // request.
        TQELRequestInfo jobInfo = info;
        jobInfo.ServiceID = jobs[i].Service;
        const TQELSentJob sent{jobs[i].Frame, owner};
        // Declared after sent, so it is destroyed first and the thread's pointer never outlasts
        // the object it names.
        const TSentJobScope scope(sent);
        failed = !RunServiceJob(*services[i], job, jobInfo);
    }

    TQELBlob answer = remote_detail::TakeSpareBlob();
    {
        TQELWriter w(answer);
        // An answer is mostly the jobs as they came: room for that at once
        // (only what is written is touched).
        w.Reserve(request.size());
        w.WriteCount(jobs.size());
        for (const auto& e : jobs) {
            w.WriteByte(e.Job->JobState());
            w.WriteString(e.Job->JobMessage());
            // Only a succeeded job is followed by its object, so a reader must look at the state
            // byte before it expects a frame.
            if (e.Job->JobState() == jsSucceeded) WriteObjectFrame(w, *e.Job);
        }
    }
    return answer;
}

}  // namespace

const TQELSentJob* CurrentSentJob() { return tCurrentSentJob; }

TQELBlob ExecuteRequestStream(std::string_view request, const TQELJobClassResolver& unregistered,
                              const TQELServiceFinder& findService) {
    return RunRequestStream(request, nullptr, unregistered, findService);
}

TQELBlob ExecuteRequestStream(std::shared_ptr<const std::string> request, const TQELJobClassResolver& unregistered,
                              const TQELServiceFinder& findService) {
    // Checked before the dereference below, which makes the view; the same pointer is passed on as
    // its owner.
    CheckObjNotNil(request.get(), "请求数据流");
    return RunRequestStream(*request, request, unregistered, findService);
}

TQELBlob ExecuteSimpleCallStream(std::string_view call) {
    TQELReader reader(call);
    // The fields have no tags, so this order is the format and the sender must write them in the
    // same one.
    std::string type = reader.ReadString();
    const int32_t mode = reader.ReadInteger();
    const uint32_t serviceID = reader.ReadCardinal();
    const TGUID instance = reader.ReadGUID();
    const auto flags = TQELSRSCFlags::FromValue(reader.ReadCardinal());
    std::string record = reader.ReadString();
    if (!reader.AtEnd()) reader.Corrupt("调用之后还有多余的数据");

    IQELService* service = FindService(serviceID);
    if (!service) RaiseServiceNotFound(serviceID);

    TQELSimpleCallContext context(std::move(type), std::move(record), mode, serviceID, instance, flags);
    std::string message;
    // From here on a failure is answered, not thrown; a malformed call or an absent service has
    // already thrown above.
    const bool ok = RunGuarded([&] { service->ExecuteSimpleCall(context); }, message);

    TQELBlob answer;
    {
        TQELWriter w(answer);
        w.WriteBoolean(ok);
        w.WriteString(message);
        // A failed call keeps the same layout: false, the message, an empty record and a count of
        // 0. Records or sets the service left before it failed are not sent.
        w.WriteString(ok ? context.RecordBytes() : std::string());
        const auto& sets = context.RecordSets();
        w.WriteCount(ok ? sets.size() : 0);
        if (ok)
            for (const auto& rs : sets) WriteRecordSet(w, *rs);
    }
    return answer;
}

}  // namespace platform
