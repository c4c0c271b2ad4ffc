// The screens run beside the module's bill models, as the shell loads them:
// the models register the bills' tables and the attribute code tables the
// screens read and pick from, and every test database gets them.
#include <gtest/gtest.h>

#include "K8_TBLB_XMZJBills.h"
#include "platform/data/tablelabel.h"

namespace test_ModelTables {

TEST(ModelTables, TheScreensTablesAreRegistered) {
    EXPECT_FALSE(projfund_models::XMZJBillTableDefs().empty());
    for (const char* table : {"JJ_PactRoll", "JJ_PayApply_H", "JJ_PayApply_I", "JC_ProjectType", "JC_TargetProj"})
        EXPECT_NE(platform::TableLabelOfName(table), nullptr) << table;
}

}  // namespace test_ModelTables
