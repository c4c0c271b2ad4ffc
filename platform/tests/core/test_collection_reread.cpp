// A collection read into again keeps its items where the stream holds the
// same class: the result equals a read into a new collection, whatever the
// items held before, and nothing stays of what they held.
#include <gtest/gtest.h>

#include "core_test_classes.h"
#include "platform/core/collection.h"

namespace test_collection_reread {

using namespace platform;
using coretest::LiveCounter;
using coretest::TPlanItem;
using coretest::TPlanJob;
using coretest::TPlanNoteItem;

namespace {

TQELBlob JobBlob(const std::vector<std::pair<std::string, double>>& items, bool noteAt1 = false) {
    TPlanJob job;
    job.Data.JHZYBH = "JH-" + std::to_string(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (noteAt1 && i == 1) {
            auto& note = job.Add<TPlanNoteItem>();
            note.Data.Kmbm = items[i].first;
            note.Note = "注记";
        } else {
            job.AddItem(items[i].first, items[i].second).Data.Kmmc = "科目名称很长的一段文字" + items[i].first;
        }
    }
    return SaveObjectToBlob(job);
}

}  // namespace

TEST(CollectionReread, ReadingAgainEqualsAFreshRead) {
    const std::vector<std::vector<std::pair<std::string, double>>> shapes = {
        {{"a", 1}, {"b", 2}, {"c", 3}},
        {{"x", 9}},                                      // fewer items
        {{"p", 1}, {"q", 2}, {"r", 3}, {"s", 4}, {"t", 5}},  // more items
        {},
        {{"long code of more than sixteen bytes", 7.5}, {"", 0}},
    };
    TPlanJob reused;
    for (size_t k = 0; k < shapes.size(); ++k) {
        SCOPED_TRACE(k);
        const TQELBlob blob = JobBlob(shapes[k], k == 2);
        LoadObjectFromBlob(blob, reused);
        TPlanJob fresh;
        LoadObjectFromBlob(blob, fresh);
        EXPECT_EQ(SaveObjectToBlob(reused), blob);
        ASSERT_EQ(reused.Count(), fresh.Count());
        for (int i = 0; i < reused.Count(); ++i) {
            const auto& again = *reused.Items(i);
            const auto& first = *fresh.Items(i);
            EXPECT_EQ(typeid(again), typeid(first));
            EXPECT_EQ(reused.Items(i)->Collection(), &reused);
        }
    }
}

TEST(CollectionReread, KeepsItemsOfTheSameClassAndReplacesOthers) {
    TPlanJob job;
    LoadObjectFromBlob(JobBlob({{"a", 1}, {"b", 2}, {"c", 3}}), job);
    TQELBase* first = job.Items(0);
    TQELBase* second = job.Items(1);
    const int live = LiveCounter::Live;
    LoadObjectFromBlob(JobBlob({{"d", 4}, {"e", 5}, {"f", 6}}, true), job);
    EXPECT_EQ(job.Items(0), first);    // the same class: read into again
    EXPECT_NE(job.Items(1), second);   // a note item now: made anew
    EXPECT_NE(dynamic_cast<TPlanNoteItem*>(job.Items(1)), nullptr);
    EXPECT_EQ(job.ItemAs<TPlanItem>(0).Data.Kmbm, "d");
    EXPECT_EQ(LiveCounter::Live, live);  // one freed, one made
    LoadObjectFromBlob(JobBlob({{"g", 7}}), job);
    EXPECT_EQ(job.Count(), 1);
    EXPECT_EQ(LiveCounter::Live, live - 2);  // the rest freed
}

// Written under the plan job's identifier, with an item the plan job refuses.
class TLooseJob : public TQELRecordObj<TQELCollection, coretest::TPlanJobData> {
public:
    K8_CLASS(TLooseJob, TPlanJob::K8ClassID);
};

TEST(CollectionReread, AFailedReadKeepsOnlyTheItemsReadSoFar) {
    TPlanJob job;
    LoadObjectFromBlob(JobBlob({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}), job);
    const int live = LiveCounter::Live;
    TLooseJob loose;
    for (const char* code : {"w", "x"}) loose.Add<TPlanItem>().Data.Kmbm = code;
    loose.Add<coretest::TOtherItem>();
    loose.Add<TPlanItem>().Data.Kmbm = "z";
    const TQELBlob blob = SaveObjectToBlob(loose);
    TQELReader reader(blob);
    EXPECT_THROW(ReadObjectFrame(reader, job), EStreamError);
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(job.ItemAs<TPlanItem>(0).Data.Kmbm, "w");
    EXPECT_EQ(job.ItemAs<TPlanItem>(1).Data.Kmbm, "x");
    for (int i = 0; i < job.Count(); ++i) EXPECT_EQ(job.Items(i)->Collection(), &job);
    EXPECT_EQ(LiveCounter::Live, live + 3 - 2);  // the job's last two freed; the loose job holds three
}

}  // namespace test_collection_reread
