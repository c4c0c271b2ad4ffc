// Requests to the application server, and typed calls.
//
// A request is made for one service (0 is the platform's default service),
// collects jobs, is executed once and can then be reset and used again:
//
//     platform::IQELRequest request(0x13210001);          // mode 0, hints 3
//     auto& job = request.Add<TYKJHJob>(jm_YKJH_Load);    // owned by the request
//     job.Data.JHZYBH = number;
//     request.Execute();        // a failure arrives as EQELException
//     use(job.Data.JHText1, job.Count());                 // the answer, in place
//
// Execute streams every job (class identifier, method, record, items),
// hands the bytes to the services registered in this process (service.h)
// and reads the answers back into the same job objects. The jobs run in the
// order they were added; when the service fails one, the jobs after it are
// not run, the request ends in rsFailed and Execute raises EQELException
// with the service's message (jobs before it keep their answers; the failed
// and the skipped jobs keep their data and only take the state). A service
// nobody registered raises EQELException naming it before anything is sent.
//
// Jobs may go to other services in the same request (AddFor). A job the
// caller owns can be put in for one execution (AddJobObject) and taken out
// again (Detach); Detach also hands over a job the request owned.
//
// Typed calls send one plain record (a K8_RECORD struct) by its type, which
// names the operation, and answer in the same record; with flag 3 the
// answer also carries record sets:
//
//     TK8JHWZ rec;
//     rec.OrgID = org;
//     platform::SimpleCall(rec, 0, 0x13210001);           // flags {0, 1}
//     auto sets = platform::SimpleCall(filter, 0, 0, {}, {0, 1, 3});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/remote/job.h"
#include "platform/remote/service.h"

namespace platform {

enum TQELRequestState : uint8_t {
    rsEmpty = 0,      // new or reset, no job yet
    rsPrepared = 1,   // holds jobs, not executed
    rsExecuting = 2,  // being executed
    rsFailed = 3,     // executed; a job failed or the service could not be reached
    rsCompleted = 4,  // executed; every job succeeded
};

class IQELRequest {
public:
    explicit IQELRequest(uint32_t serviceID = 0, int32_t mode = 0, uint32_t hints = 3);
    ~IQELRequest();
    IQELRequest(IQELRequest&& other) noexcept;
    IQELRequest& operator=(IQELRequest&& other) noexcept;
    IQELRequest(const IQELRequest&) = delete;
    IQELRequest& operator=(const IQELRequest&) = delete;

    uint32_t ServiceID() const { return service_; }
    // A request to another application server (NewSingleRequestFor).
    bool IsRemote() const { return remote_; }
    const std::string& RemoteHost() const { return remoteHost_; }
    int RemotePort() const { return remotePort_; }
    int32_t Mode() const { return mode_; }
    uint32_t Hints() const { return hints_; }
    TQELRequestState State() const { return state_; }
    bool IsCompleted() const { return state_ == rsCompleted; }

    int JobCount() const { return int(jobs_.size()); }
    // The job at index, in the order added; raises EQELException outside.
    TQELJob& Jobs(int index) const;

    // A new job of class T with the method index, owned by the request, for
    // the request's service / for serviceID.
    template <class T, class M>
    T& Add(M method) { return AddFor<T>(method, service_); }
    template <class T, class M>
    T& AddFor(M method, uint32_t serviceID) {
        static_assert(std::is_base_of_v<TQELJob, T>, "a request carries jobs (TQELJob)");
        static_assert(std::is_enum_v<M> || std::is_integral_v<M>, "the method is an enumeration value or index");
        auto job = std::make_unique<T>();
        T& ref = *job;
        AddJob(std::move(job), int32_t(method), serviceID);
        return ref;
    }
    // Takes job over with the method index, for serviceID.
    TQELJob& AddJob(std::unique_ptr<TQELJob> job, int32_t method, uint32_t serviceID);
    TQELJob& AddJob(std::unique_ptr<TQELJob> job, int32_t method) { return AddJob(std::move(job), method, service_); }
    // Puts a job the caller keeps owning into the request (method as set in
    // the job). The job must outlive the request or be detached first.
    TQELJob& AddJobObject(TQELJob& job) { return AddJobObject(job, service_); }
    TQELJob& AddJobObject(TQELJob& job, uint32_t serviceID);
    // Takes job out of the request. Answers it when the request owned it,
    // nullptr when the caller owns it already. Raises EQELException when the
    // job is not in the request.
    std::unique_ptr<TQELJob> Detach(TQELJob& job);
    template <class T>
    std::unique_ptr<T> DetachAs(T& job) {
        return std::unique_ptr<T>(static_cast<T*>(Detach(job).release()));
    }

    // Sends the jobs and reads the answers (see above). Executes once:
    // raises EQELException when the request was executed already (Reset it
    // first).
    void Execute();
    // Frees the jobs the request owns, forgets the others and makes the
    // request new again with the given mode and hints.
    void Reset(int32_t mode = 0, uint32_t hints = 3);

private:
    friend IQELRequest NewSingleRequestFor(const std::string&, int, uint32_t, int32_t, uint32_t);
    struct Entry {
        TQELJob* Job;
        bool Owned;
        uint32_t Service;
    };
    void CheckCanAdd() const;
    TQELJob& Put(TQELJob& job, bool owned, uint32_t serviceID);
    void FreeJobs();

    uint32_t service_;
    int32_t mode_;
    uint32_t hints_;
    TQELRequestState state_ = rsEmpty;
    std::vector<Entry> jobs_;
    bool remote_ = false;
    std::string remoteHost_;
    int remotePort_ = 0;
};

// A request for serviceID.
inline IQELRequest NewRequestFor(uint32_t serviceID, int32_t mode = 0, uint32_t hints = 3) {
    return IQELRequest(serviceID, mode, hints);
}

// ---- requests to another application server -------------------------------------

// A request for serviceID of the application server at host and port (a
// server of another unit). It is streamed as every request is and handed
// to the connection layer's remote transport, which answers the answer
// stream; without a transport, or when the transport cannot reach the
// server, Execute raises EQELException naming host and port and nothing
// is changed.
IQELRequest NewSingleRequestFor(const std::string& host, int port, uint32_t serviceID, int32_t mode = 0,
                                uint32_t hints = 3);

// The connection layer's way to another server: answers the answer stream
// of a request stream (service.h), or raises EQELException when the server
// cannot be reached. The shell and tests install it (the test kit's
// TFakeRemoteServer); an empty one removes it.
using TRemoteServerTransport =
    std::function<TQELBlob(const std::string& host, int port, std::string_view requestStream)>;
void InstallRemoteServerTransport(TRemoteServerTransport transport);

// ---- typed calls ------------------------------------------------------------------

struct TQELSimpleCallAnswer {
    std::string RecordBytes;
    std::vector<IQELRecordSet> RecordSets;
};

// Record types of typed calls, noted as calls are made, so that a service
// that knows no C++ type (a fixture) can read and answer a record by its
// type name.
struct TCallRecordType {
    const RecordDesc* Desc = nullptr;
    const TypeOps* Type = nullptr;
    std::shared_ptr<void> (*Make)() = nullptr;  // a new value-initialised record
};
void NoteCallRecordType(const TCallRecordType& type);
const TCallRecordType* FindCallRecordType(std::string_view name);
template <K8Record R>
void NoteCallRecordType() {
    [[maybe_unused]] static const bool noted = [] {
        NoteCallRecordType(TCallRecordType{&RecordOf<R>(), &TypeOpsOf<R>(),
                                           [] { return std::shared_ptr<void>(std::make_shared<R>()); }});
        return true;
    }();
}

// The untyped core of SimpleCall: sends the record's bytes, raises
// EQELException with the service's message on failure.
TQELSimpleCallAnswer SimpleCallBytes(const char* recordType, std::string recordBytes, int32_t requestMode,
                                     uint32_t serviceID, const TGUID& instance, TQELSRSCFlags flags);
// Reads an answered record (exactly its bytes) into record.
void ReadSimpleCallRecord(const std::string& bytes, void* record, const TypeOps& type, const char* recordType);

// Sends record to the service (0: the platform's default service); the
// answer fills record in place. Answers the record sets of the answer when
// flags hold flag 3, else none. On failure record is left as it was.
template <K8Record R>
std::vector<IQELRecordSet> SimpleCall(R& record, int32_t requestMode = 0, uint32_t serviceID = 0,
                                      const TGUID& instance = {}, TQELSRSCFlags flags = {0, 1}) {
    const TypeOps& type = TypeOpsOf<R>();
    TQELBlob bytes;
    {
        TQELWriter writer(bytes);
        WriteValue(writer, &record, type);
    }
    const char* name = RecordOf<R>().Name();
    NoteCallRecordType<R>();
    TQELSimpleCallAnswer answer =
        SimpleCallBytes(name, std::move(bytes), requestMode, serviceID, instance, flags);
    R answered = record;
    ReadSimpleCallRecord(answer.RecordBytes, &answered, type, name);
    record = std::move(answered);
    return std::move(answer.RecordSets);
}

}  // namespace platform
