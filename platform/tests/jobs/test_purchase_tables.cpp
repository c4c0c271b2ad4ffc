#include <gtest/gtest.h>

#include <string>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/trade_common_jobs.h"
#include "platform/testing/fixture.h"

namespace test_purchase_tables {

using namespace platform;
using namespace platform::purchase_tables;

// The purchasing tables are in the catalogue of the purchasing service and
// in the database; the returns the stock statements read are working tables.
TEST(PurchaseTables, RegisteredAndInTheDatabase) {
    platform::testing::TTestSession session;
    const auto labels = TableLabelsOfService(PurchaseServiceID);
    for (uint32_t id : {tbl_JXC_XJD_P, tbl_JXC_SQDH, tbl_JXC_SQDB, tbl_JXC_CGJHDB, tbl_JXC_SHDB, tbl_JXC_CommUseWPH,
                        tbl_JXC_CommUseWPB, tbl_JXC_DeptBudget, tbl_JXC_CG2PZ}) {
        const TQELDBTableLabel& label = TableLabelByID(id);
        EXPECT_NE(std::find(labels.begin(), labels.end(), &label), labels.end()) << id;
        session.Database()->Execute("select count(*) from " + std::string(label.TableName()));
    }
    EXPECT_EQ(std::string(TableLabelByID(tbl_JXC_SQDB).TableName()), "jxc_sqdb");
    session.Database()->Execute("insert into cgthdh (rwid, billstate) values (1, 0)");
    session.Database()->Execute("insert into cgthdb (rwid, masterid, Storeid, wpid, ReturnNumber) values (1, 1, 5, 10, 2)");
    // A requisition line of a head: its goods and quantity by the client's columns.
    auto line = TableLabelByID(tbl_JXC_SQDB).CreateEmptyCacheItem();
    line->FieldByColumnID(sqbWP).SetAsInteger(10);
    line->FieldByColumnID(sqbRqrQty).SetAsFloat(2.5);
    EXPECT_EQ(line->FieldByName("rqrQty").AsFloat(), 2.5);
    EXPECT_EQ(line->FieldByName("WPID").AsInteger(), 10);
}

// The configuration flags by their stored positions.
TEST(PurchaseTables, ConfigurationFlagsByPosition) {
    trade_common_jobs::TJXCConfigData data;
    data.FlagAt(4) = true;
    data.FlagAt(18) = true;
    data.FlagAt(26) = true;
    EXPECT_TRUE(data.Flags[0]);
    EXPECT_TRUE(data.Flags[14]);
    EXPECT_TRUE(data.MoreFlags[2]);
    for (int bad : {3, 19, 20, 23, 27}) EXPECT_THROW(data.FlagAt(bad), EQELException) << bad;
}

}  // namespace test_purchase_tables
