// The pooled blocks of persistent objects: blocks never overlap, freed
// blocks come back for objects of the same size, and objects may be freed
// on another thread than the one that made them.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "core/pooling.h"
#include "platform/core/collection.h"

namespace test_objpool {

using namespace platform;

namespace {

// Objects of several sizes, each filled with a pattern of its own.
template <size_t N>
class TPadded : public TQELCollectionItem {
public:
    explicit TPadded(uint8_t mark = 0) { Bytes.fill(mark); }
    std::array<uint8_t, N> Bytes{};
    bool Intact(uint8_t mark) const {
        for (uint8_t b : Bytes)
            if (b != mark) return false;
        return true;
    }
};

TEST(ObjectPool, BlocksOfLiveObjectsNeverOverlap) {
    std::vector<std::unique_ptr<TPadded<40>>> small;
    std::vector<std::unique_ptr<TPadded<1000>>> large;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) {
            small.push_back(std::make_unique<TPadded<40>>(uint8_t(i)));
            large.push_back(std::make_unique<TPadded<1000>>(uint8_t(i * 7)));
        }
        // Free every other one, then make as many again: the freed blocks are reused.
        for (size_t i = 0; i < small.size(); i += 2) small[i].reset(), large[i].reset();
        for (size_t i = 0; i < small.size(); i += 2) {
            small[i] = std::make_unique<TPadded<40>>(uint8_t(i));
            large[i] = std::make_unique<TPadded<1000>>(uint8_t(i * 7));
        }
        for (size_t i = 0; i < small.size(); ++i) {
            ASSERT_TRUE(small[i]->Intact(uint8_t(i))) << i;
            ASSERT_TRUE(large[i]->Intact(uint8_t(i * 7))) << i;
        }
        small.clear();
        large.clear();
    }
}

// With the address sanitizer every object has a block of its own.
const bool kPooled = platform::detail::ObjectPoolOn();

TEST(ObjectPool, FreedBlockServesTheNextObjectOfItsSize) {
    if (!kPooled) GTEST_SKIP() << "objects are not pooled under the address sanitizer";
    auto first = std::make_unique<TPadded<200>>();
    const void* where = first.get();
    first.reset();
    auto second = std::make_unique<TPadded<200>>();
    EXPECT_EQ(second.get(), where);
}

TEST(ObjectPool, LargeObjectsAndCollectionsOfThem) {
    TQELCollectionOf<TPadded<10000>> big;  // above the pooled sizes: the global allocator
    for (int i = 0; i < 50; ++i) big.Add<TPadded<10000>>(uint8_t(i));
    for (int i = 0; i < big.Count(); ++i) EXPECT_TRUE(big[i].Intact(uint8_t(i)));
    big.Clear();
    EXPECT_EQ(big.Count(), 0);
}

TEST(ObjectPool, ObjectsCrossThreads) {
    // Made on a worker, freed here; made here, freed on a worker; and the
    // blocks of workers that ended serve the objects made afterwards.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<TPadded<64>>> made;
        std::thread worker([&] {
            for (int i = 0; i < 2000; ++i) made.push_back(std::make_unique<TPadded<64>>(uint8_t(i)));
            std::vector<std::unique_ptr<TPadded<64>>> own;
            for (int i = 0; i < 2000; ++i) own.push_back(std::make_unique<TPadded<64>>(uint8_t(i + 1)));
        });
        worker.join();
        for (size_t i = 0; i < made.size(); ++i) ASSERT_TRUE(made[i]->Intact(uint8_t(i)));
        std::thread freer([&] { made.clear(); });
        freer.join();
        std::vector<std::unique_ptr<TPadded<64>>> again;
        for (int i = 0; i < 5000; ++i) again.push_back(std::make_unique<TPadded<64>>(uint8_t(i)));
        for (size_t i = 0; i < again.size(); ++i) ASSERT_TRUE(again[i]->Intact(uint8_t(i)));
    }
}

}  // namespace

}  // namespace test_objpool
