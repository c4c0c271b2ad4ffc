// Wire checks of job contracts: an object's own stream, a job's head, the
// bytes of a count, and the check of a job whose data is one declared
// record (documented layout, stream in the documented order, registration,
// read back).
//
//     std::vector<RecordJobCase> cases = {Case<TYFDetailsQueryJob>(jm_qysd_LoadYFYE, 1, {8, false, {...}})};
//     CheckRecordJob(cases[0]);
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"
#include "platform/core/stream.h"
#include "platform/remote/job.h"
#include "platform/testing/recordlayout.h"

namespace platform::testing {

// The bytes of a record, written field by field from the documented kinds
// (each value read from the record as its documented kind; arrays as the
// record's own values), independently of the record's declaration.
TQELBlob ExpectedRecordBytes(const void* rec, const RecordDesc& desc, const TDocumentedLayout& layout);

// ---- streams ---------------------------------------------------------------------------

// An object's own stream (SaveOrLoad), without its frame.
inline platform::TQELBlob OwnStream(platform::TQELBase& object) {
    platform::TQELBlob out;
    {
        platform::TQELWriter w(out);
        platform::TQELArchive archive(w, object.ClassVersion());
        object.SaveOrLoad(archive);
    }
    return out;
}

// The stream of a job's own part before its declarations: method, state, message.
inline platform::TQELBlob JobHead(const platform::TQELJob& job) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    w.WriteInteger(job.Method());
    w.WriteByte(uint8_t(job.JobState()));
    w.WriteString(job.JobMessage());
    w.Flush();
    return out;
}

// A count as the stream writes it.
inline platform::TQELBlob CountBytes(size_t n) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    w.WriteCount(n);
    w.Flush();
    return out;
}

// Bytes written by f(writer).
template <class F>
platform::TQELBlob Bytes(F&& f) {
    platform::TQELBlob out;
    platform::TQELWriter w(out);
    f(w);
    w.Flush();
    return out;
}

// Hex text of bytes, for readable failure messages.
inline std::string Hex(const platform::TQELBlob& b) { return platform::BlobToHexStr(b); }

// ---- one job with a declared record ---------------------------------------------------

struct RecordJobCase {
    const char* Name;
    platform::ClassID ID;
    int MethodCount;          // ordinal of the last method + 1
    int ExpectedMethodCount;  // as documented
    std::unique_ptr<platform::TQELJob> (*Make)();
    void* (*Record)(platform::TQELJob&);
    const platform::RecordDesc& (*Desc)();
    TDocumentedLayout Layout;
};

inline void PrintTo(const RecordJobCase& c, std::ostream* os) { *os << c.Name; }

// The case of job class J, whose record is its member Data.
template <class J, class M>
RecordJobCase Case(M lastMethod, int methodCount, TDocumentedLayout layout) {
    using R = decltype(J::Data);
    return RecordJobCase{J::K8ClassName,
                         J::K8ClassID,
                         int(lastMethod) + 1,
                         methodCount,
                         [] { return std::unique_ptr<platform::TQELJob>(new J()); },
                         [](platform::TQELJob& j) -> void* { return &dynamic_cast<J&>(j).Data; },
                         &platform::RecordOf<R>,
                         std::move(layout)};
}

// The job's record has the documented layout; the job streams its head, the
// record field by field, no items (and no record sets); it is registered
// and reads back from its stream into an equal job.
void CheckRecordJob(const RecordJobCase& c);

}  // namespace platform::testing
