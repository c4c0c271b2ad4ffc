// libFuzzer target for the stream readers: object frames, records, items
// created by class identifier, optional objects, and the hex text form.
// Reading any input must either succeed or raise EStreamError; whatever
// loads must save and load again to the same data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platcore.h"

namespace fuzz {

enum TKind : uint8_t { kA, kB };

struct TSub {
    int32_t Code = 0;
    std::string Name;
};
K8_RECORD(TSub, Code, Name);
K8_RECORDS_DEFINE(TSub);

// One field of each of many shapes (scalars, enum, fixed array, lists, a list of lists, nested
// records), so that loading a single record reaches many different reading paths.
struct TData {
    std::string Text;
    int32_t Int = 0;
    int64_t Big = 0;
    double Float = 0;
    platform::Currency Money;
    bool Flag = false;
    TKind Kind = kA;
    uint16_t Word = 0;
    platform::TGUID Guid;
    platform::Variant Var;
    std::array<uint8_t, 3> Block{};
    std::vector<int32_t> Ints;
    std::vector<std::string> Texts;
    std::vector<TSub> Subs;
    std::vector<std::vector<std::string>> Grid;
    std::vector<platform::Variant> Vars;
    TSub Nested;
};
K8_RECORD(TData, Text, Int, Big, Float, Money, Flag, Kind, Word, Guid, Var, Block, Ints, Texts, Subs, Grid, Vars,
          Nested);
          K8_RECORDS_DEFINE(TData);

class TItem : public platform::TQELRecordObj<platform::TQELCollection, TSub> {  // rows with detail rows
public:
    K8_CLASS(TItem, 0x7D000001);
    K8_ITEM_CLASS(TItem);
};

class TCond : public platform::TQELParameterObj {
public:
    K8_CLASS_VERSION(TCond, 0x7D000002, 1);
    std::string Title;
    int32_t Extra = 0;
    // Extra is read only from streams stored at version 1 or later; a version 0 stream leaves it
    // at its default 0.
    void DefineRecord(platform::IQELFilter& f) override {
        f.DefineField(Title);
        if (f.StoredVersion() >= 1) f.DefineField(Extra);
    }
};

class TJob : public platform::TQELRecordObj<platform::TQELCollection, TData> {
public:
    K8_CLASS_VERSION(TJob, 0x7D000003, 2);
    K8_ITEM_CLASS(TItem);
    // Two int32_t fields leave no padding, so the raw bytes passed to DefineData hold nothing but
    // A and B and can be compared after a round trip.
    struct {
        int32_t A = 0;
        int32_t B = 0;
    } Raw;
    platform::TQELCollectionOf<TItem> Rows;
    std::unique_ptr<TCond> Cond;
    int32_t After = 0;
    void DefineRecord(platform::IQELFilter& f) override {
        TQELRecordObj::DefineRecord(f);
        f.DefineData(&Raw, sizeof Raw);
        if (f.StoredVersion() >= 2) f.DefineObject(Rows);
    }
    // Cond and After travel here and not through DefineRecord, so Assign has to copy them itself;
    // a field added here needs the same line there.
    void SaveOrLoad(platform::TQELArchive& s) override {
        TQELRecordObj::SaveOrLoad(s);
        s.Object(Cond);
        s(After);
    }
    void Assign(const platform::TQELBase& source) override {
        TQELRecordObj::Assign(source);
        if (auto* j = dynamic_cast<const TJob*>(&source)) {
            // The clone is owned by this job alone: release() hands it over and the new unique_ptr
            // takes it. A source without Cond clears the one held here.
            Cond = j->Cond ? std::unique_ptr<TCond>(static_cast<TCond*>(j->Cond->Clone().release())) : nullptr;
            After = j->After;
        }
    }
};

}  // namespace fuzz

K8_REGISTER_CLASSES(fuzz::TItem, fuzz::TCond, fuzz::TJob);

namespace {

// Traps instead of throwing, so a failed check cannot end up in the EStreamError handler and pass
// as a refused input.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// What loaded must stream back to the same data.
void CheckRoundTrip(const fuzz::TJob& job) {
    // The two saves are compared with each other, not with the input, because an input stored at
    // an older version need not match what is saved now.
    const platform::TQELBlob blob = platform::SaveObjectToBlob(job);
    fuzz::TJob again;
    platform::LoadObjectFromBlob(blob, again);
    Check(platform::SaveObjectToBlob(again) == blob);
    Check(again.SameData(job));
}

void Run(uint8_t mode, std::string_view data) {
    // The remainder picks the case, so every mode byte is usable: 7 gives 2, the load into an
    // existing object.
    switch (mode % 5) {
        case 0: {  // persisted text form
            fuzz::TJob job;
            platform::LoadObjectFromBlob(platform::HexStrToBlob(data), job);
            CheckRoundTrip(job);
            break;
        }
        case 1: {  // object of the class named in the stream
            auto object = platform::LoadObjectFromBlob(data);
            Check(object != nullptr);
            // The stream may name another registered class, such as TItem or TCond; the cast then
            // gives null and only the load itself is tested.
            if (auto* job = dynamic_cast<fuzz::TJob*>(object.get())) CheckRoundTrip(*job);
            break;
        }
        case 2: {  // into an existing object
            fuzz::TJob job;
            platform::LoadObjectFromBlob(data, job);
            CheckRoundTrip(job);
            break;
        }
        case 3: {  // a bare record
            fuzz::TData rec;
            platform::TQELReader r(data);
            platform::ReadRecord(r, rec);
            // Booleans may come as any non-zero byte, so compare canonical forms.
            platform::TQELBlob out, again;
            {
                platform::TQELWriter w(out);
                platform::WriteRecord(w, rec);
            }
            fuzz::TData back;
            platform::TQELReader r2(out);
            platform::ReadRecord(r2, back);
            Check(r2.AtEnd() && platform::RecordEquals(rec, back));
            {
                platform::TQELWriter w(again);
                platform::WriteRecord(w, back);
            }
            // The rewritten record is measured against the bytes the reader consumed, not the
            // whole input, since bytes after the record are allowed here.
            Check(again == out && out.size() <= r.Position());
            break;
        }
        case 4: {  // primitives in the order the input asks
            platform::TQELReader r(data);
            // Each pass consumes at least its selector byte, so the loop ends. Bytes 4, 3 select
            // Skip and pass over the next three bytes.
            while (!r.AtEnd()) {
                switch (r.ReadByte() % 6) {
                    case 0: r.ReadString(); break;
                    case 1: r.ReadVariant(); break;
                    case 2: r.ReadCount(8); break;
                    case 3: r.ReadGUID(); break;
                    case 4: r.Skip(r.ReadByte()); break;
                    case 5: platform::ReadNewObjectFrame(r); break;
                }
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Without this, bytes[0] would be read from an empty input and size - 1 would wrap to a huge
    // length.
    if (size == 0) return 0;
    std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    // Only EStreamError counts as a refusal; any other exception leaves the function and stops the
    // run as a finding.
    try {
        Run(bytes[0], data);
    } catch (const platform::EStreamError&) {
        // refused with a clear error: fine
    }
    return 0;
}
