// Items a collection frees, kept for the next read where the process keeps
// freed items: a read into kept items equals a read into new ones, only
// bare record items are kept, nothing of a kept item's undeclared state can
// reach a later read, and kept items are freed when their thread ends or
// keeping is turned off.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/pooling.h"
#include "platform/core/collection.h"
#include "platform/core/heap.h"

namespace test_keptitems {

using namespace platform;

namespace {

struct TLineData {
    std::string Code;
    std::string Name;
    double Amount = 0;
    int32_t Month = 3;  // not zero, so that a value left from before shows
    std::vector<std::string> Notes;
    Variant Extra;
    bool Flag = false;
};
K8_RECORD(TLineData, Code, Name, Amount, Month, Notes, Extra, Flag);
K8_RECORDS_DEFINE(TLineData);

class TLine : public TQELRecordObj<TQELCollectionItem, TLineData> {
public:
    K8_CLASS(TLine, 0x7F000060);
};

class TLines : public TQELCollection {
public:
    K8_CLASS(TLines, 0x7F000061);
    K8_ITEM_CLASS(TLine);
};

// A record item with state of its own beyond the record.
class TMarkedLine : public TQELRecordObj<TQELCollectionItem, TLineData> {
public:
    K8_CLASS(TMarkedLine, 0x7F000062);
    int32_t Mark = 0;
};

class TMarkedLines : public TQELCollection {
public:
    K8_CLASS(TMarkedLines, 0x7F000063);
    K8_ITEM_CLASS(TMarkedLine);
};

// Derived from a bare item without a class declaration of its own.
class TUndeclaredLine : public TLine {
public:
    std::string Scratch;
};

struct TByteData {
    uint8_t Value = 0;
};
K8_RECORD(TByteData, Value);
K8_RECORDS_DEFINE(TByteData);

class TByteItem : public TQELRecordObj<TQELCollectionItem, TByteData> {
public:
    K8_CLASS(TByteItem, 0x7F000064);
};

class TLineJob : public TQELRecordObj<TQELCollection, TLineData> {
public:
    K8_CLASS(TLineJob, 0x7F000065);
    K8_ITEM_CLASS(TLine);
};

// Counts its destructions (a bare record item still: the base is empty).
struct TDestructions {
    static inline std::atomic<int> Count{0};
    ~TDestructions() { ++Count; }
};

class TCountedLine : public TQELRecordObj<TQELCollectionItem, TLineData>, public TDestructions {
public:
    K8_CLASS(TCountedLine, 0x7F000066);
};

class TCountedLines : public TQELCollection {
public:
    K8_CLASS(TCountedLines, 0x7F000067);
    K8_ITEM_CLASS(TCountedLine);
};

// Another class under the bare line's identifier.
class TCountedTwin : public TQELRecordObj<TQELCollectionItem, TLineData>, public TDestructions {
public:
    K8_CLASS(TCountedTwin, TLine::K8ClassID);
};

// Kept items exist only in builds with the object pool (not under the
// address sanitizer, where every item is deleted).
const bool kKept = platform::detail::ObjectPoolOn();

// Keeps freed items for the test's length.
struct KeepingItems {
    KeepingItems() { KeepFreedItems(true); }
    ~KeepingItems() { KeepFreedItems(false); }
};

template <class Items>
TQELBlob LinesBlob(int count, const std::string& tag, bool full) {
    Items lines;
    for (int i = 0; i < count; ++i) {
        auto& d = static_cast<TQELRecordObj<TQELCollectionItem, TLineData>&>(lines.Add()).Data;
        d.Code = tag + std::to_string(i);
        if (!full) continue;  // the rest at their initial values
        d.Name = "一个比内联缓冲区长得多的名称" + tag + std::to_string(i);
        d.Amount = 1.5 * i;
        d.Month = i % 12 + 1;
        d.Notes = {"第一条说明文字比较长", tag};
        d.Extra = Variant(int32_t(i));
        d.Flag = true;
    }
    return SaveObjectToBlob(lines);
}

// One read of the frame (LoadObjectFromBlob would read twice: a trial first).
void Read(const TQELBlob& blob, TQELBase& into) {
    TQELReader reader(blob);
    ReadObjectFrame(reader, into);
}

std::set<const TQELBase*> ItemsOf(const TQELCollection& c) { return {c.begin(), c.end()}; }

TEST(KeptItems, ReadingIntoKeptItemsEqualsReadingIntoNewOnes) {
    KeepingItems keeping;
    // Full items freed, then items at their initial values read in (and the
    // other way round, and with more items than were kept).
    const std::vector<std::pair<TQELBlob, TQELBlob>> cases = {
        {LinesBlob<TLines>(40, "甲", true), LinesBlob<TLines>(40, "乙", false)},
        {LinesBlob<TLines>(40, "甲", false), LinesBlob<TLines>(40, "一个很长的标签文字", true)},
        {LinesBlob<TLines>(5, "a", true), LinesBlob<TLines>(50, "b", true)},
        {LinesBlob<TLines>(50, "c", true), LinesBlob<TLines>(0, "d", true)},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        std::set<const TQELBase*> freed;
        {
            TLines first;
            Read(cases[k].first, first);
            freed = ItemsOf(first);
        }
        TLines second;
        Read(cases[k].second, second);
        EXPECT_EQ(SaveObjectToBlob(second), cases[k].second);
        for (const TQELBase* item : second) EXPECT_EQ(item->Collection(), &second);
        if (kKept) {
            size_t reused = 0;
            for (const TQELBase* item : second) reused += freed.count(item);
            EXPECT_EQ(reused, std::min(freed.size(), size_t(second.Count())));
        }
    }
}

TEST(KeptItems, ItemsFreedOneByOneAndJobItemsAreKeptToo) {
    KeepingItems keeping;
    TLines lines;
    Read(LinesBlob<TLines>(3, "x", true), lines);
    const TQELBase* deleted = lines.Items(0);
    lines.Delete(0);
    TLineJob job;
    job.Data.Code = "job";
    job.Add<TLine>().Data.Code = "y";
    const TQELBlob blob = SaveObjectToBlob(job);
    TLineJob read;
    Read(blob, read);
    EXPECT_EQ(SaveObjectToBlob(read), blob);
    if (kKept) {
        EXPECT_EQ(read.Items(0), deleted);
    }
}

TEST(KeptItems, AReadFailingWithinAKeptItemLeavesNothingOfItsLastUse) {
    KeepingItems keeping;
    { TLines old; Read(LinesBlob<TLines>(3, "旧", true), old); }
    // Three lines; the third's name claims more bytes than the stream holds,
    // after its code has been read.
    TLines source;
    for (const char* code : {"p", "q", "r"}) source.Add<TLine>().Data.Code = code;
    source.ItemAs<TLine>(2).Data.Name = "NAME";
    TQELBlob blob = SaveObjectToBlob(source);
    const size_t at = blob.rfind("NAME");
    ASSERT_NE(at, std::string::npos);
    blob[at - 1] = '\x7f';  // the length's high byte
    TLines read;
    TQELReader reader(blob);
    EXPECT_THROW(ReadObjectFrame(reader, read), EStreamError);
    ASSERT_EQ(read.Count(), kKept ? 2 : 3);  // a new item stays as far as it was read
    for (int i = 0; i < read.Count(); ++i) {
        const TLineData& d = read.ItemAs<TLine>(i).Data;
        EXPECT_EQ(d.Code, std::string(1, char('p' + i)));
        EXPECT_EQ(d.Name, "");
        EXPECT_EQ(d.Month, 3);
        EXPECT_FALSE(d.Flag);
    }
}

TEST(KeptItems, OnlyBareRecordItemsAreKept) {
    const TLine line;
    const TMarkedLine marked;
    const TUndeclaredLine undeclared;
    const TByteItem byteItem;
    const TLines lines;
    const TCountedLine counted;
    const struct {
        const TQELBase* Item;
        size_t Size;
    } cases[] = {
        {&line, sizeof(TLine)},
        {&counted, sizeof(TCountedLine)},
        {&marked, 0},      // a member of its own
        {&undeclared, 0},  // not the class its declaration names
        {&byteItem, 0},    // a record whose tail padding a member could take
        {&lines, 0},       // a collection
    };
    for (const auto& c : cases) EXPECT_EQ(c.Item->ReusableSize(), c.Size) << c.Item->ClassName();
}

TEST(KeptItems, StateBeyondTheRecordNeverReachesALaterRead) {
    KeepingItems keeping;
    const TQELBlob blob = LinesBlob<TMarkedLines>(10, "m", true);
    {
        TMarkedLines first;
        Read(blob, first);
        for (int i = 0; i < first.Count(); ++i) first.ItemAs<TMarkedLine>(i).Mark = 7;
    }
    TMarkedLines second;
    Read(blob, second);
    for (int i = 0; i < second.Count(); ++i) EXPECT_EQ(second.ItemAs<TMarkedLine>(i).Mark, 0) << i;
}

TEST(KeptItems, OtherVersionsAndClosedPackagesTakeNothing) {
    if (!kKept) GTEST_SKIP() << "items are not kept under the address sanitizer";
    KeepingItems keeping;
    { TLines lines; Read(LinesBlob<TLines>(4, "v", true), lines); }
    EXPECT_EQ(detail::TakeKeptItem(TLine::K8ClassID, TLine::K8ClassVersion + 1), nullptr);
    EXPECT_EQ(detail::TakeKeptItem(0, 0), nullptr);
    std::unique_ptr<TQELBase> taken(detail::TakeKeptItem(TLine::K8ClassID, TLine::K8ClassVersion));
    EXPECT_NE(dynamic_cast<TLine*>(taken.get()), nullptr);
    // After a package is closed the kept items are dropped untouched (their
    // code may be gone); this leaves the three left behind on purpose.
    detail::ForgetKeptItems();
    EXPECT_EQ(detail::TakeKeptItem(TLine::K8ClassID, TLine::K8ClassVersion), nullptr);
}

TEST(KeptItems, AnIdentifierKeepsItemsOfOneClassOnly) {
    if (!kKept) GTEST_SKIP() << "items are not kept under the address sanitizer";
    KeepingItems keeping;
    TQELCollection items;
    items.Add<TLine>();
    items.Add<TCountedTwin>();
    const int before = TDestructions::Count;
    items.Clear();  // the twin first (freed from the last): kept; the line then is not
    EXPECT_EQ(TDestructions::Count, before);
    std::unique_ptr<TQELBase> taken(detail::TakeKeptItem(TLine::K8ClassID, TLine::K8ClassVersion));
    EXPECT_NE(dynamic_cast<TCountedTwin*>(taken.get()), nullptr);
    EXPECT_EQ(detail::TakeKeptItem(TLine::K8ClassID, TLine::K8ClassVersion), nullptr);
}

TEST(KeptItems, KeptItemsAreFreedWhenTheirThreadEndsOrKeepingStops) {
    const TQELBlob blob = LinesBlob<TCountedLines>(100, "t", true);
    KeepingItems keeping;
    const int before = TDestructions::Count;
    std::thread worker([&] {
        TCountedLines lines;
        Read(blob, lines);
        lines.Clear();
        if (kKept) {
            EXPECT_EQ(TDestructions::Count, before);  // kept, not destroyed
        }
    });
    worker.join();
    EXPECT_EQ(TDestructions::Count, before + 100);

    // Turning keeping off frees this thread's kept items.
    { TCountedLines lines; Read(blob, lines); }
    KeepFreedItems(false);
    EXPECT_EQ(TDestructions::Count, before + 200);
}

}  // namespace

}  // namespace test_keptitems
