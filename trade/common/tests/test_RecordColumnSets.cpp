// A record set shown in a grid with as many columns as its owner asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Util_RecordColumnSets.h"
#include "platform/screens/listcolumnsets.h"

namespace test_RecordColumnSets {

using namespace platform;
using trade_common_client::TJXCRecordColumnSet;
using trade_common_client::TJXCRecordColumnSets;

// Five fields a row: "r<row>f<field>".
IQELRecordSet FiveFields(int rows) {
    auto rs = TQELRecordSet::Create();
    for (int f = 0; f < 5; ++f) rs->AddField("f" + std::to_string(f), TQELDataType::dtString);
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant> row;
        for (int f = 0; f < 5; ++f) row.push_back(Variant("r" + std::to_string(r) + "f" + std::to_string(f)));
        rs->AppendRow(row);
    }
    return rs;
}

TEST(JXCRecordColumnSets, TheGridGetsTheColumnsAskedForEachOnItsField) {
    // The record set has five fields each time, so 1 and 3 show that the column count follows the
    // number asked for and 5 covers the full width.
    for (int count : {1, 3, 5}) {
        SCOPED_TRACE(count);
        TJXCRecordColumnSets sets(count);
        EXPECT_EQ(sets.GetCount(), count);
        TColumnSetGrid grid;
        // The grid is connected before any data arrives, so its columns must be right once the
        // record set is assigned.
        sets.ConnectToCtrl(&grid, 0);
        sets.SetRecordSet(FiveFields(2));
        ASSERT_EQ(grid.ColCount(), count);
        EXPECT_EQ(sets.MadeCount(), count);
        EXPECT_EQ(sets.FindColumnSet(count), nullptr);  // no column past the last one
        // Starting from false, a true afterwards can only have been set by Moving.
        bool accept = false;
        // Moving to row 1 makes it the current row, so column 2 must then read "r1f2".
        sets.Moving(nullptr, 1, 0, accept);
        ASSERT_TRUE(accept);
        for (int c = 0; c < count; ++c) {
            auto* set = dynamic_cast<TJXCRecordColumnSet*>(grid.BoundColumn(c));
            // The cast gives null for a missing column as well as for one of another type;
            // stopping here protects the CtrlGetText call.
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set, sets.FindColumnSet(c));
            EXPECT_EQ(set->CtrlGetText(), "r1f" + std::to_string(c));
        }
    }
}

}  // namespace test_RecordColumnSets
