// A1 cell references counted from an explicit origin.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/cellref.h"

namespace test_cellref {

using namespace platform;

TEST(CellRef, WritesAndReadsFromEitherOrigin) {
    struct Case {
        const char* ref;
        int col, row;  // from the sheet origin (A1 = 0, 0)
    };
    // Column letters count in base 26 without a zero digit: AB is 1*26 + 2 = 28, less one for the
    // origin gives 27. XFD is 24*676 + 6*26 + 4 = 16384, so 16383 is the last column.
    const Case cases[] = {{"A1", 0, 0}, {"B3", 1, 2}, {"Z9", 25, 8}, {"AA10", 26, 9}, {"AB12", 27, 11}, {"XFD1048576", 16383, 1048575}};
    for (const Case& c : cases) {
        EXPECT_EQ(CellRef(c.col, c.row, kSheetOrigin), c.ref);
        EXPECT_EQ(CellRef(c.col + 1, c.row + 1, kGridOrigin), c.ref);
        int col = -1, row = -1;
        ASSERT_TRUE(ParseCellRef(c.ref, kSheetOrigin, col, row)) << c.ref;
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        ASSERT_TRUE(ParseCellRef(c.ref, kGridOrigin, col, row)) << c.ref;
        EXPECT_EQ(col, c.col + 1);
        EXPECT_EQ(row, c.row + 1);
    }
    int col = 0, row = 0;
    ASSERT_TRUE(ParseCellRef("ab12", kSheetOrigin, col, row));
    EXPECT_EQ(col, 27);
}

TEST(CellRef, RefusesWhatIsNotACellWithinTheLimits) {
    // XFE1 and A1048577 lie one column and one row past the limits. The 7 put in beforehand shows
    // that a refused reference leaves the caller's column untouched.
    for (const char* bad : {"", "A", "12", "A0", "A-1", "A1B", "1A", "A 1", "XFE1", "A1048577"}) {
        int col = 7, row = 7;
        EXPECT_FALSE(ParseCellRef(bad, kSheetOrigin, col, row)) << bad;
        EXPECT_EQ(col, 7) << bad;
    }
    int col = 0, row = 0;
    // The limits are counts, not last indexes: with 3 columns D (index 3) is out, while C10 is the
    // last cell allowed.
    EXPECT_FALSE(ParseCellRef("D1", kSheetOrigin, col, row, 3, 10));
    EXPECT_TRUE(ParseCellRef("C10", kSheetOrigin, col, row, 3, 10));
}

}  // namespace test_cellref
