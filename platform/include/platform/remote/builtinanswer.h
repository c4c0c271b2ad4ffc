// Built-in answers: what the platform (or a package) answers itself inside
// the fake and fixture services, for jobs and typed calls those services
// hold no answer of their own for.
//
// Service registration is exclusive, so an answer that does not depend on
// the service (a statement run on the embedded database, say) cannot be a
// service of its own next to a fixture or a fake of the same identifier.
// It is registered here instead, by record type or by job class and method,
// and the fixture service (local/fixtureservice.h) and the test kit's
// TFakeService hand it whatever they receive without an answer, on any
// service identifier:
//   - their own answers win (a fixture entry, a fake's Answer/AnswerCall);
//   - then the built-in answer, when one is registered;
//   - then the fake's strict mode fails the job or call; otherwise it
//     passes back unchanged.
// The services log the job or call as received either way, so their
// request logs show what was sent (the SQL of a statement, for instance).
//
//     platform::RegisterBuiltInAnswer<TK8SQLRSSmplCallInfo>(
//         [](TK8SQLRSSmplCallInfo& rec, platform::TQELSimpleCallContext& call) { ... });
//     platform::RegisterBuiltInAnswer(TExcuteSqlJob::K8ClassID, jm_ExcuteSql_Open,
//         [](platform::TQELJob& job, const platform::TQELRequestInfo&) { ... });
//
// A unit registers its answers at load time with a static
// TBuiltInAnswerRegistrar (unregistered when the unit unloads). A handler
// fails the job or call by raising EQELException with its message. A
// second registration for the same key replaces the first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/remote/request.h"
#include "platform/remote/service.h"

namespace platform {

using TBuiltInJobAnswer = std::function<void(TQELJob&, const TQELRequestInfo&)>;
using TBuiltInCallAnswer = std::function<void(TQELSimpleCallContext&)>;

// A job class (by identifier) and method.
void RegisterBuiltInAnswer(ClassID jobClass, int32_t method, TBuiltInJobAnswer handler);
// A typed call record (by its type name, "TK8SQLRSSmplCallInfo").
void RegisterBuiltInAnswer(const std::string& recordType, TBuiltInCallAnswer handler);
// The record form with the record read and written back for the handler:
// handler(R&) or handler(R&, TQELSimpleCallContext&).
template <K8Record R, class F>
void RegisterBuiltInAnswer(F&& handler) {
    NoteCallRecordType<R>();
    RegisterBuiltInAnswer(RecordOf<R>().Name(), TBuiltInCallAnswer([h = std::forward<F>(handler)](
                                                                      TQELSimpleCallContext& call) mutable {
        R rec{};
        call.ReadRecord(rec);
        if constexpr (std::is_invocable_v<F&, R&, TQELSimpleCallContext&>)
            h(rec, call);
        else
            h(rec);
        call.AnswerRecord(rec);
    }));
}

// Answer whether an answer was registered and is now removed.
bool UnregisterBuiltInAnswer(ClassID jobClass, int32_t method);
bool UnregisterBuiltInAnswer(const std::string& recordType);

bool HasBuiltInAnswer(ClassID jobClass, int32_t method);
bool HasBuiltInAnswer(const std::string& recordType);

// Run the registered answer on the job (its class and method) or the call
// (its record type); false, leaving them untouched, when none is
// registered. The handler's exception passes on.
bool AnswerBuiltIn(TQELJob& job, const TQELRequestInfo& request);
bool AnswerBuiltIn(TQELSimpleCallContext& call);

// Registers in its constructor, unregisters in its destructor: one static
// object in the unit that owns the answer.
class TBuiltInAnswerRegistrar {
public:
    TBuiltInAnswerRegistrar(ClassID jobClass, int32_t method, TBuiltInJobAnswer handler);
    TBuiltInAnswerRegistrar(std::string recordType, TBuiltInCallAnswer handler);
    // The record form (see RegisterBuiltInAnswer<R>).
    template <K8Record R, class F>
    static TBuiltInAnswerRegistrar ForRecord(F&& handler) {
        RegisterBuiltInAnswer<R>(std::forward<F>(handler));
        return TBuiltInAnswerRegistrar(RecordOf<R>().Name());
    }
    ~TBuiltInAnswerRegistrar();
    TBuiltInAnswerRegistrar(TBuiltInAnswerRegistrar&& other) noexcept;
    TBuiltInAnswerRegistrar(const TBuiltInAnswerRegistrar&) = delete;
    TBuiltInAnswerRegistrar& operator=(const TBuiltInAnswerRegistrar&) = delete;
    TBuiltInAnswerRegistrar& operator=(TBuiltInAnswerRegistrar&&) = delete;

private:
    explicit TBuiltInAnswerRegistrar(std::string recordType);  // already registered
    ClassID class_ = 0;
    int32_t method_ = 0;
    std::string record_;  // empty: a job answer
    bool active_ = true;
};

}  // namespace platform
