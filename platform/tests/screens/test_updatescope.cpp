// Update brackets of trees and grids by scope.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/screens/controls.h"
#include "platform/screens/gridview.h"

namespace test_updatescope {

using namespace platform;

// Both controls live outside the try block, so their state can still be checked after unwinding
// has destroyed the scopes.
TEST(UpdateScope, EndsTheBracketAlsoWhenTheScopeThrows) {
    TTreeView tree;
    TK8GridView grid;
    try {
        TUpdateScope treeUpdate(tree);
        TUpdateScope gridUpdate(grid);
        EXPECT_TRUE(tree.Updating());
        EXPECT_TRUE(grid.Updating());
        throw EQELException("中断");
    } catch (const EQELException&) {
    }
    EXPECT_FALSE(tree.Updating());
    EXPECT_FALSE(grid.Updating());
    {
        // The inner scope ends first and must leave the outer bracket open; a plain on/off flag
        // would already read false here.
        TUpdateScope outer(tree);
        { TUpdateScope inner(tree); }
        EXPECT_TRUE(tree.Updating()) << "brackets nest";
    }
    EXPECT_FALSE(tree.Updating());
}

}  // namespace test_updatescope
