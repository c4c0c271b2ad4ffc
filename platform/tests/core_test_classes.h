// Sample records and persistent classes shared by the core tests
// (registered once, in test_persist.cpp). Class identifiers 0x7F00xxxx are
// reserved for these tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platcore.h"

namespace coretest {

enum TKind : uint8_t { kNone, kOne, kTwo };
enum class TWide : int32_t { First = 1, Big = 100000 };

struct TSubRec {
    int32_t Code = 0;
    std::string Name;
    friend bool operator==(const TSubRec&, const TSubRec&) = default;
};
K8_RECORD(TSubRec, Code, Name);

// One field of every supported kind.
struct TAllRec {
    std::string Text;
    int32_t Int = 0;
    int64_t Big = 0;
    double Float = 0;
    platform::Currency Money;
    platform::TDateTime When = 0;
    bool Flag = false;
    uint8_t Byte = 0;
    TKind Kind = kNone;
    TWide Wide = TWide::First;
    int16_t Small = 0;
    uint16_t Word = 0;
    uint32_t Card = 0;
    float Single = 0;
    platform::TGUID Guid;
    platform::Variant Var;
    std::array<uint8_t, 5> Block{};
    std::vector<int32_t> Ints;
    std::vector<std::string> Texts;
    std::vector<double> Doubles;
    std::vector<platform::TGUID> Guids;
    std::vector<TSubRec> Subs;
    std::vector<std::vector<std::string>> Grid;
    TSubRec Nested;
};
K8_RECORD(TAllRec, Text, Int, Big, Float, Money, When, Flag, Byte, Kind, Wide, Small, Word, Card, Single, Guid, Var,
          Block, Ints, Texts, Doubles, Guids, Subs, Grid, Nested);

// A record with every field set to something other than its initial value.
TAllRec FilledAllRec();

struct TPlanItemData {
    std::string Kmbm;
    std::string Kmmc;
    double Amount = 0;
    int32_t Month = 0;
};
K8_RECORD(TPlanItemData, Kmbm, Kmmc, Amount, Month);

struct TPlanJobData {
    std::string JHZYBH;
    int32_t ND = 0;
    std::vector<std::string> DelMxBHs;
    bool IsSucceed = false;
    std::string ErrMsg;
};
K8_RECORD(TPlanJobData, JHZYBH, ND, DelMxBHs, IsSucceed, ErrMsg);

// Counts live objects, to see who frees what.
struct LiveCounter {
    static inline int Live = 0;
    LiveCounter() { ++Live; }
    ~LiveCounter() { --Live; }
    LiveCounter(const LiveCounter&) = delete;
};

class TPlanItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TPlanItemData>, public LiveCounter {
public:
    K8_CLASS(TPlanItem, 0x7F000001);
};

// A derived item class, registered, to show polymorphic items.
class TPlanNoteItem : public TPlanItem {
public:
    K8_CLASS(TPlanNoteItem, 0x7F000003);
    std::string Note;
    void DefineRecord(platform::IQELFilter& f) override {
        TPlanItem::DefineRecord(f);
        f.DefineField(Note);
    }
};

// A job: a record and items of TPlanItem.
class TPlanJob : public platform::TQELRecordObj<platform::TQELCollection, TPlanJobData> {
public:
    K8_CLASS(TPlanJob, 0x7F000002);
    K8_ITEM_CLASS(TPlanItem);
    TPlanItem& AddItem(const std::string& code, double amount) {
        auto& item = Add<TPlanItem>();
        item.Data.Kmbm = code;
        item.Data.Amount = amount;
        return item;
    }
};

// Another item class the plan job refuses.
class TOtherItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TOtherItem, 0x7F000004);
    int32_t Value = 0;
    void DefineRecord(platform::IQELFilter& f) override { f.DefineField(Value); }
};

}  // namespace coretest
