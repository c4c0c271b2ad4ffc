// Large blocks for stores that grow by whole huge pages: aligned and rounded
// up, told apart from other addresses, and, where freed memory is kept,
// handed back to the next store as they were left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/pooling.h"
#include "platform/core/heap.h"
#include "platform/sql/recordset.h"

namespace test_largeblocks {

using namespace platform;

constexpr size_t kUnit = size_t(2) << 20;

TEST(LargeBlocks, AlignedRoundedUpAndToldApartFromOtherAddresses) {
    char* small = static_cast<char*>(AllocateLargeBlock(1));
    char* large = static_cast<char*>(AllocateLargeBlock(kUnit + 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % kUnit, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % kUnit, 0u);
    // Every byte up to the rounded size is the caller's.
    small[kUnit - 1] = 'a';
    large[2 * kUnit - 1] = 'b';
    EXPECT_EQ(small[kUnit - 1], 'a');

    void* other = std::malloc(64);
    EXPECT_FALSE(FreeLargeBlock(other));
    EXPECT_FALSE(FreeLargeBlock(nullptr));
    std::free(other);
    EXPECT_TRUE(FreeLargeBlock(small));
    EXPECT_TRUE(FreeLargeBlock(large));
}

// Freed blocks are kept only where the product pools (not under the
// address sanitizer).
TEST(LargeBlocks, KeptBlocksGoToTheNextStoreOfTheirSizeOnce) {
    if (!detail::ObjectPoolOn()) GTEST_SKIP() << "freed blocks are not kept under the address sanitizer";
    KeepFreedMemory();
    KeepFreedItems(false);  // only the blocks matter here

    char* a = static_cast<char*>(AllocateLargeBlock(3 * kUnit));
    std::memset(a, 'x', 3 * kUnit);
    ASSERT_TRUE(FreeLargeBlock(a));
    EXPECT_TRUE(FreeLargeBlock(a));  // a second free leaves it on the shelf once

    char* other = static_cast<char*>(AllocateLargeBlock(kUnit));  // another size: a new block
    EXPECT_NE(other, a);
    char* again = static_cast<char*>(AllocateLargeBlock(3 * kUnit - 5));
    EXPECT_EQ(again, a);
    EXPECT_EQ(again[3 * kUnit - 1], 'x');  // as it was left: no clearing paid again
    char* fresh = static_cast<char*>(AllocateLargeBlock(3 * kUnit));
    EXPECT_NE(fresh, a);  // it was on the shelf once only
    for (char* p : {other, again, fresh}) EXPECT_TRUE(FreeLargeBlock(p));
}

TEST(LargeBlocks, ARecordSetReadAfterAFreedOneHoldsOnlyItsOwnValues) {
    if (!detail::ObjectPoolOn()) GTEST_SKIP() << "freed blocks are not kept under the address sanitizer";
    KeepFreedMemory();
    KeepFreedItems(false);
    auto fill = [](TQELRecordSet& rs, int rows, int64_t base) {
        rs.AddField("N", dtInteger);
        rs.AddField("T", dtString);
        for (int r = 0; r < rows; ++r)
            rs.AppendRow({Variant(base + r), Variant(std::string(r % 7 == 0 ? "" : "text") + std::to_string(r))});
    };
    constexpr int kRows = 300000;  // past the growing blocks, into whole large blocks
    { TQELRecordSet first; fill(first, kRows, 1000000); }
    TQELRecordSet second;
    fill(second, kRows, 0);
    for (int r = 0; r < kRows; r += 997) {
        EXPECT_EQ(second.Cell(r, 0).Int, r);
        EXPECT_EQ(std::string(second.Cell(r, 1).Bytes), std::string(r % 7 == 0 ? "" : "text") + std::to_string(r));
    }
}

}  // namespace test_largeblocks
