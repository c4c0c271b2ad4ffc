// Server jobs: what a request carries to a service of the application server.
//
// A job is a collection (its items) with a declared data record and a method
// index (the ordinal of the job's method enumeration). The caller adds it to
// a request (request.h) by class and method, fills the record and the items,
// executes the request and reads the answer from the same object: the
// service's answer is read back into the job in place.
//
//     class TYKJHJob : public platform::TQELJob {
//     public:
//         K8_JOB(TYKJHJob, 0x13200002, TJobMethodYKJH, TYKJHJobItem);
//         TYKJHJobData Data;
//         void DefineRecord(platform::IQELFilter& f) override {
//             TQELJob::DefineRecord(f);
//             f.DefineRecordData(Data);
//         }
//     };
//
// K8_JOB(T, ID, MethodEnum[, ItemClass]) gives the class identity (K8_CLASS),
// the method enumeration (T::MethodType) and, with an item class, the item
// filter (ValidateItem accepts only that class and classes derived from it;
// Add() creates one).
//
// Stream form of a job (after the object frame, persist.h): Integer method,
// byte job state, String job message, the declarations (DefineRecord), Count
// and the item frames; a record-set job then adds Count and each record set.
// A job with a hand-written wire order overrides SaveOrLoad, calls the
// inherited one first and then streams its own fields.
//
// Reading a job's stream into an existing job keeps the items it already
// holds where the stream has an item of the same class at the same position
// (the item objects stay the same, their data is read in place), creates
// the others and frees surplus ones. So a caller that put its own row into a
// job finds the very same row, updated, after the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/collection.h"
#include "platform/sql/recordset.h"

namespace platform {

// The outcome of a job as the service reported it.
enum TQELJobState : uint8_t {
    jsNone = 0,         // not executed (new, or after ResetJobStatue)
    jsSucceeded = 1,    // the service ran it
    jsFailed = 2,       // the service refused it; JobMessage() says why
    jsNotExecuted = 3,  // an earlier job of the same request failed, so this one was not run
};

class TQELJob : public TQELCollection {
public:
    // Method index: the ordinal of the job's method enumeration.
    int32_t Method() const { return method_; }
    void SetMethod(int32_t method) { method_ = method; }
    template <class E>
        requires std::is_enum_v<E>
    void SetMethod(E method) { method_ = int32_t(method); }

    TQELJobState JobState() const { return state_; }
    const std::string& JobMessage() const { return message_; }
    bool IsExecuted() const { return state_ == jsSucceeded; }
    // Back to "not executed" with no message, before the job is sent again.
    void ResetJobStatue() {
        state_ = jsNone;
        message_.clear();
    }
    // Marks the outcome (the service side, and the transport).
    void SetJobState(TQELJobState state, std::string message = {}) {
        state_ = state;
        message_ = std::move(message);
    }

    // The service the job goes to: 0 means the service of its request.
    // Set by the request (AddFor); not part of the job's stream.
    uint32_t ServiceID() const { return service_; }
    void SetServiceID(uint32_t service) { service_ = service; }

    // Method, state, message, declarations and items (see the stream form above).
    void SaveOrLoad(TQELArchive& archive) override;
    // Clears the record and the items and resets the state; the method stays.
    void ClearData() override;

private:
    int32_t method_ = 0;
    TQELJobState state_ = jsNone;
    std::string message_;
    uint32_t service_ = 0;
};

// A job whose answer also carries record sets (rows the service selected).
class TQELRecordSetJob : public TQELJob {
public:
    int RecordSetCount() const { return int(recordSets_.size()); }
    // The record set at index; raises EQELException when there is none.
    const IQELRecordSet& RecordSets(int index) const;
    // The first record set; nullptr when the answer carried none.
    IQELRecordSet RecordSet() const { return recordSets_.empty() ? nullptr : recordSets_.front(); }
    // The first field of the first row of the first record set; null when
    // there is no record set, no field or no row.
    Variant FirstValue() const;

    // The service side (and tests) add the answer's record sets.
    TQELRecordSet& AddRecordSet();
    void AddRecordSet(IQELRecordSet recordSet);
    void ClearRecordSets() { recordSets_.clear(); }

    // The job's stream, then Count and each record set.
    void SaveOrLoad(TQELArchive& archive) override;
    void ClearData() override;

private:
    std::vector<IQELRecordSet> recordSets_;
};

// Stream form of a record set (also used for the record sets of typed
// calls): Count fields, each String name, byte data type, Integer size;
// Count rows; every cell as a byte kind (TSqlValueKind) and its value
// (Int64, Double, or String bytes for text and blob; nothing for null).
void WriteRecordSet(TQELWriter& writer, const TQELRecordSet& recordSet);
IQELRecordSet ReadRecordSet(TQELReader& reader);

}  // namespace platform

#define K8_JOB_3_(T, ID, M)   \
    K8_CLASS(T, ID);          \
    using MethodType = M;     \
    static_assert(true, "K8_JOB")
#define K8_JOB_4_(T, ID, M, ITEM) \
    K8_JOB_3_(T, ID, M);          \
    K8_ITEM_CLASS(ITEM)
#define K8_JOB_SELECT_(_1, _2, _3, _4, NAME, ...) NAME

// Identity of a job class, inside its class body: K8_JOB(T, ID, MethodEnum)
// or K8_JOB(T, ID, MethodEnum, ItemClass).
#define K8_JOB(...) K8_JOB_SELECT_(__VA_ARGS__, K8_JOB_4_, K8_JOB_3_, , )(__VA_ARGS__)
