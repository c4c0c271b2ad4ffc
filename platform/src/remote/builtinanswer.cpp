/*
 * Answers jobs and simple calls inside the process through handlers looked up in two maps, jobs by
 * class and method, calls by record type name. Registrars put handlers in and take them out again
 * when destroyed. AnswerBuiltIn finds the handler under the shared lock, runs it after releasing
 * the lock, and returns false when there is none.
 */
#include "platform/remote/builtinanswer.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct TBuiltInAnswers {
    std::mutex Lock;
    std::map<std::pair<ClassID, int32_t>, TBuiltInJobAnswer> Jobs;
    std::map<std::string, TBuiltInCallAnswer, std::less<>> Calls;
};

TBuiltInAnswers& BuiltInAnswers() {
    // Created on first use, so static registrars in other translation units can register at any
    // point of start-up. It is complete before such a registrar's constructor ends and is
    // therefore destroyed after it, which keeps the maps alive for the registrar's destructor.
    static TBuiltInAnswers answers;
    return answers;
}

}  // namespace

void RegisterBuiltInAnswer(ClassID jobClass, int32_t method, TBuiltInJobAnswer handler) {
    auto& a = BuiltInAnswers();
    std::lock_guard lock(a.Lock);
    // Assignment replaces a handler already stored under this key.
    a.Jobs[{jobClass, method}] = std::move(handler);
}

void RegisterBuiltInAnswer(const std::string& recordType, TBuiltInCallAnswer handler) {
    auto& a = BuiltInAnswers();
    std::lock_guard lock(a.Lock);
    a.Calls[recordType] = std::move(handler);
}

bool UnregisterBuiltInAnswer(ClassID jobClass, int32_t method) {
    auto& a = BuiltInAnswers();
    std::lock_guard lock(a.Lock);
    return a.Jobs.erase({jobClass, method}) > 0;
}

bool UnregisterBuiltInAnswer(const std::string& recordType) {
    auto& a = BuiltInAnswers();
    std::lock_guard lock(a.Lock);
    return a.Calls.erase(recordType) > 0;
}

bool HasBuiltInAnswer(ClassID jobClass, int32_t method) {
    auto& a = BuiltInAnswers();
    std::lock_guard lock(a.Lock);
    return a.Jobs.count({jobClass, method}) > 0;
}

bool HasBuiltInAnswer(const std::string& recordType) {
    auto& a = BuiltInAnswers();
    std::lock_guard lock(a.Lock);
    return a.Calls.count(recordType) > 0;
}

bool AnswerBuiltIn(TQELJob& job, const TQELRequestInfo& request) {
    TBuiltInJobAnswer handler;
    {
        auto& a = BuiltInAnswers();
        std::lock_guard lock(a.Lock);
        auto it = a.Jobs.find({job.DefineClassID(), job.Method()});
        if (it == a.Jobs.end()) return false;
        handler = it->second;  // runs outside the lock: it may send requests of its own
    }
    handler(job, request);
    return true;
}

bool AnswerBuiltIn(TQELSimpleCallContext& call) {
    TBuiltInCallAnswer handler;
    {
        auto& a = BuiltInAnswers();
        std::lock_guard lock(a.Lock);
        auto it = a.Calls.find(call.RecordType());
        if (it == a.Calls.end()) return false;
        // Running a copy keeps the handler alive even if another thread unregisters it meanwhile,
        // and lets it call back into these functions without deadlock.
        handler = it->second;
    }
    handler(call);
    return true;
}

TBuiltInAnswerRegistrar::TBuiltInAnswerRegistrar(ClassID jobClass, int32_t method, TBuiltInJobAnswer handler)
    : class_(jobClass), method_(method) {
    RegisterBuiltInAnswer(jobClass, method, std::move(handler));
}

TBuiltInAnswerRegistrar::TBuiltInAnswerRegistrar(std::string recordType, TBuiltInCallAnswer handler)
    : record_(std::move(recordType)) {
    RegisterBuiltInAnswer(record_, std::move(handler));
}

// Registers nothing itself. While active_ is set, the destructor removes whatever handler is
// registered under this name.
TBuiltInAnswerRegistrar::TBuiltInAnswerRegistrar(std::string recordType) : record_(std::move(recordType)) {}

TBuiltInAnswerRegistrar::TBuiltInAnswerRegistrar(TBuiltInAnswerRegistrar&& other) noexcept
    : class_(other.class_), method_(other.method_), record_(std::move(other.record_)), active_(other.active_) {
    // Only the new object may unregister, or the handler would vanish when the moved-from one is
    // destroyed.
    other.active_ = false;
}

TBuiltInAnswerRegistrar::~TBuiltInAnswerRegistrar() {
    // Tested before record_, because a moved-from registrar may have lost its text and would then
    // be taken for a job's.
    if (!active_) return;
    if (record_.empty())
        UnregisterBuiltInAnswer(class_, method_);
    else
        UnregisterBuiltInAnswer(record_);
}

}  // namespace platform
