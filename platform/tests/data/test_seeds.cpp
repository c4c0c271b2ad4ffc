// Row-identifier seeds: the seed table and the range of a unit.

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/data/seeds.h"
#include "platform/sql/sqldb.h"

namespace test_seeds {

using namespace platform;

// Checks that a unit's seed is its identifier times the range size, worked out in 64 bits and
// refused for a negative unit or a zero size, and that the seed table keeps one row per group.
TEST(Seeds, RangeOfAUnit) {
    EXPECT_EQ(GetRwIDSeedOfOrgRwID(0, 0x80000), 0);
    EXPECT_EQ(GetRwIDSeedOfOrgRwID(1, 0x80000), 0x80000);
    EXPECT_EQ(GetRwIDSeedOfOrgRwID(5000, 0x80000), int64_t(5000) * 0x80000);  // past 32 bits, no overflow
    EXPECT_THROW(GetRwIDSeedOfOrgRwID(-1, 0x80000), EQELException);
    EXPECT_THROW(GetRwIDSeedOfOrgRwID(1, 0), EQELException);
}

TEST(Seeds, TableRowsByGroup) {
    auto db = TSqlDatabase::Open(":memory:");
    EXPECT_FALSE(ReadSeed(*db, 1).has_value());
    WriteSeed(*db, 1, 700);
    WriteSeed(*db, 2, 5);
    // The second write to group 1 must replace 700 in its row, so the count below stays at 2.
    WriteSeed(*db, 1, 750);
    EXPECT_EQ(ReadSeed(*db, 1), 750);
    EXPECT_EQ(ReadSeed(*db, 2), 5);
    EXPECT_EQ(db->QueryValue("select count(*) from QEL_Seeds").AsInteger(), 2);
}

}  // namespace test_seeds
