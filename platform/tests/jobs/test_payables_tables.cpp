// The payables tables: registered for the payables service with their row
// classes, and created on the embedded database.
#include <gtest/gtest.h>

#include "platform/data/tablelabel.h"
#include "platform/jobs/payables_tables.h"
#include "platform/testing/fixture.h"

namespace test_payables_tables {

using namespace platform;
using namespace platform::payables_tables;

TEST(PayablesTables, RegisteredForTheServiceWithTheirRowClassesAndCreated) {
    const auto labels = TableLabelsOfService(PayablesServiceID);
    ASSERT_EQ(labels.size(), PayablesTables().size());
    struct Case {
        uint32_t Table;
        const char* Name;
        ClassID RowClass;
    };
    const Case cases[] = {{tbl_YF_Yfk1, "YF_Yfk1", 0x11c01002},
                          {tbl_YF_Fk1, "YF_Fk1", 0x11c01006},
                          {tbl_YF_Fk2, "YF_Fk2", 0x11c01008},
                          {tbl_YF_CAVCourse, "YF_CAVCourse", 0x11c0100c}};
    platform::testing::TTestSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TQELDBTableLabel* label = TableLabelOfID(c.Table);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->TableName(), c.Name);
        EXPECT_EQ(label->GetCacheItemClass(), c.RowClass);
        EXPECT_EQ(label->ServiceID(), PayablesServiceID);
        auto rs = session.Database()->Query(std::string("select count(*) from ") + c.Name);
        EXPECT_EQ(rs->RecordCount(), 1);
    }
    // The columns the default views and the rule tables name.
    const TQELDBTableLabel& head = *TableLabelOfID(tbl_YF_Yfk1);
    for (const char* name : {"YFYE", "VirYfYe", "CreditKmID", "CostKMID", "CAVLabel", "CreateMode", "HangAccountStatus"})
        EXPECT_NE(head.FindColumnLabelByName(name), nullptr) << name;
    EXPECT_EQ(head.FindColumnLabel(52)->Name(), std::string("YFYE"));
    const TQELDBTableLabel& payment = *TableLabelOfID(tbl_YF_Fk1);
    EXPECT_EQ(payment.FindColumnLabel(61)->Name(), std::string("FkYe"));
    EXPECT_EQ(payment.FindColumnLabel(35)->Name(), std::string("DebitKmID"));
}

}  // namespace test_payables_tables
