// Services of the application server, as this process reaches them.
//
// The application server is outside the system. A request (request.h) is
// streamed, the bytes are handed to the service registered in this process
// under the request's service identifier, and the answer comes back as
// bytes that are read into the caller's objects. The project ships no
// business service: tests register fake ones (the test kit's
// platform/testing/testkit.h); built-in services live in local/.
//
// The server side of the transport (ExecuteRequestStream) reads the request
// into new job objects, runs the jobs in order with their services and
// streams the answers:
//   - a job's class is created through the base registry; a job class that
//     is not registered there is created from the class of the caller's own
//     job (both ends load the same job package), so it travels all the same;
//   - a service fails a job by raising EQELException (any std::exception
//     counts, with its text); the jobs after a failed one are not run
//     (state jsNotExecuted); jobs before it keep their answers.
//
// Request stream: Integer mode, Cardinal hints, Count, then per job Cardinal
// service and the job's object frame.
// Answer stream: Count, then per job byte state, String message and, for a
// job that succeeded, its object frame.
//
// Typed-call stream: String record type, Integer mode, Cardinal service,
// GUID instance, Cardinal flag set, String record bytes. Answer: Boolean
// succeeded, String message, String record bytes, Count and record sets.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/guid.h"
#include "platform/remote/job.h"
#include "platform/core/record.h"

namespace platform {

// "0x13210001".
std::string ServiceIDToStr(uint32_t serviceID);
// Raises EQELException: "服务（0x13210001）不存在或未启动。"
[[noreturn]] void RaiseServiceNotFound(uint32_t serviceID);

// Flag set of a typed call (TQELSRSCFlag values 0..31; bit n = flag n).
// Flag 3 asks for record sets in the answer. {0, 1, 3} has the value 11,
// {0, 1} the value 3.
class TQELSRSCFlags {
public:
    constexpr TQELSRSCFlags() = default;
    constexpr TQELSRSCFlags(std::initializer_list<int> flags) {
        for (int f : flags) bits_ |= uint32_t(1) << (f & 31);
    }
    static constexpr TQELSRSCFlags FromValue(uint32_t value) {
        TQELSRSCFlags s;
        s.bits_ = value;
        return s;
    }
    constexpr uint32_t Value() const { return bits_; }
    constexpr bool Has(int flag) const { return (bits_ >> (flag & 31)) & 1; }
    constexpr bool WantsRecordSets() const { return Has(3); }
    friend constexpr bool operator==(TQELSRSCFlags, TQELSRSCFlags) = default;

private:
    uint32_t bits_ = 0;
};

// What a service knows of the request a job came with.
struct TQELRequestInfo {
    uint32_t ServiceID = 0;  // the service the job was addressed to
    int32_t Mode = 0;        // request mode
    uint32_t Hints = 0;      // request hints
};

// One typed call as a service receives it.
class TQELSimpleCallContext {
public:
    TQELSimpleCallContext(std::string recordType, std::string recordBytes, int32_t mode, uint32_t serviceID,
                          const TGUID& instance, TQELSRSCFlags flags);

    // The record's type name ("TK8JHWZ"): it names the operation.
    const std::string& RecordType() const { return type_; }
    int32_t Mode() const { return mode_; }
    uint32_t ServiceID() const { return service_; }
    const TGUID& Instance() const { return instance_; }
    TQELSRSCFlags Flags() const { return flags_; }

    // The record as sent; raises EStreamError when its bytes are not an R.
    template <K8Record R>
    void ReadRecord(R& record) const {
        ReadRecordBytes(&record, TypeOpsOf<R>(), RecordOf<R>().Name());
    }
    // The record as answered (the caller's record takes it); without an
    // answer the record goes back as it came.
    template <K8Record R>
    void AnswerRecord(const R& record) {
        WriteRecordBytes(&record, TypeOpsOf<R>());
    }
    // Record sets of the answer (the caller receives them when it asked
    // with flag 3).
    TQELRecordSet& AddRecordSet();
    void AddRecordSet(IQELRecordSet recordSet);

    const std::string& RecordBytes() const { return record_; }
    const std::vector<IQELRecordSet>& RecordSets() const { return sets_; }

    // The untyped forms of ReadRecord and AnswerRecord (a record known by
    // its descriptor only).
    void ReadRecordBytes(void* record, const TypeOps& type, const char* name) const;
    void WriteRecordBytes(const void* record, const TypeOps& type);

private:

    std::string type_;
    std::string record_;
    int32_t mode_;
    uint32_t service_;
    TGUID instance_;
    TQELSRSCFlags flags_;
    std::vector<IQELRecordSet> sets_;
};

class IQELService {
public:
    virtual ~IQELService() = default;
    // Runs one job, leaving the answer in it (record, items, record sets).
    // Raising EQELException fails the job with the exception's message.
    virtual void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) = 0;
    // Answers one typed call (call.AnswerRecord, call.AddRecordSet).
    // Raising EQELException fails the call with the exception's message.
    virtual void ExecuteSimpleCall(TQELSimpleCallContext& call) = 0;
    // Whether the service may run the caller's own job objects. A request
    // whose every job goes to such a service of this process hands them
    // over as they are, without streaming them there and back; a job the
    // service fails then keeps what the service left in it.
    virtual bool RunsJobsInPlace() const { return false; }
};

// ---- the services of this process ------------------------------------------

// Registers service under serviceID; raises EQELException when another
// service holds the identifier.
void RegisterService(uint32_t serviceID, IQELService& service);
// Removes the registration when serviceID is held by service; answers whether it was.
bool UnregisterService(uint32_t serviceID, const IQELService& service);
// The service registered under serviceID; nullptr when none.
IQELService* FindService(uint32_t serviceID);

// The identifiers of the services registered in this process (built-in,
// fixture and fake services alike), ascending.
std::vector<uint32_t> RegisteredServiceIDs();

// ---- captions of services --------------------------------------------------------

// The caption a package declares for a service it answers or reaches (the
// module's name: "固定资产管理"); "" when none is declared. Declaring a
// service again replaces its caption.
std::string ServiceCaption(uint32_t serviceID);

// Declares a caption for as long as the object lives (a package declares
// its services with a constant in its source, so the caption goes when the
// package is unloaded):
//
//     const platform::TServiceCaption kAssetCaption(AssetServiceID, "固定资产管理");
class TServiceCaption {
public:
    TServiceCaption(uint32_t serviceID, std::string caption);
    ~TServiceCaption();
    TServiceCaption(const TServiceCaption&) = delete;
    TServiceCaption& operator=(const TServiceCaption&) = delete;

private:
    uint32_t id_;
};

// Registers a service for its lifetime.
class TQELServiceRegistration {
public:
    TQELServiceRegistration(uint32_t serviceID, IQELService& service);
    ~TQELServiceRegistration();
    TQELServiceRegistration(const TQELServiceRegistration&) = delete;
    TQELServiceRegistration& operator=(const TQELServiceRegistration&) = delete;
    uint32_t ServiceID() const { return id_; }

private:
    uint32_t id_;
    IQELService* service_;
};

// ---- the server side of the transport ----------------------------------------

// Creates a job object of a class the base registry does not know; nullptr
// when it cannot.
using TQELJobClassResolver = std::function<std::unique_ptr<TQELJob>(ClassID)>;

// Runs a streamed request with the services of this process and answers the
// answer stream (formats above). Raises EStreamError on a malformed request
// (then no job runs) and EQELException naming a service nobody registered.
TQELBlob ExecuteRequestStream(std::string_view request, const TQELJobClassResolver& unregistered = {});
// The same with the services that findService answers (a server of its own,
// as a fake remote server has) in place of this process's registrations.
using TQELServiceFinder = std::function<IQELService*(uint32_t serviceID)>;
TQELBlob ExecuteRequestStream(std::string_view request, const TQELJobClassResolver& unregistered,
                              const TQELServiceFinder& findService);
// Runs one job with service as the server side runs every job: its state
// is reset, then set to succeeded, or to failed with the message of what
// the service raised; answers whether it succeeded.
bool RunServiceJob(IQELService& service, TQELJob& job, const TQELRequestInfo& request);
// Runs a streamed typed call and answers its answer stream.
TQELBlob ExecuteSimpleCallStream(std::string_view call);

}  // namespace platform
