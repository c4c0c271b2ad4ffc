// Base-data synchronisation between two code tables (projects into
// suppliers): only the codes the target lacks are added, interactive and
// automatic mode, the rows given, the refusal without the base-data
// service; the rows of a table as a collection.
#include <gtest/gtest.h>

#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/basedatasync.h"
#include "platform/testing/fixture.h"

namespace test_basedatasync {

using namespace platform;

// Seeds three projects, codes 01 to 03, and one supplier, code 02, so two project codes are
// missing from the target when SynchronizeBaseData runs. The tests check both the count it returns
// and the supplier rows read back afterwards, so a wrong number and a wrong write show up
// separately. The fixture holds no TBaseDataService: a test that needs one creates it first, and
// one test relies on its absence. Expected questions and hints are queued on session.User() before
// the call that raises them.
class BaseDataSyncTest : public ::testing::Test {
protected:
    BaseDataSyncTest() {
        auto& db = *session.Database();
        db.Execute("insert into JC_XM (RwID, StdCode, StdName, PrntCode, Level, StartFlag, ShrtNm) values"
                   " (1, '01', '主楼', '|1|', -1, 1, 'ZL'), (2, '02', '附楼', '|2|', -1, 1, 'FL'),"
                   " (3, '03', '车库', '|3|', -1, 0, 'CK')");
        // Shares code 02 with a project but has its own name and phone and no short name, so
        // overwriting it would show in Suppliers().
        db.Execute("insert into JC_GYS (RwID, StdCode, StdName, PrntCode, Level, PhoneNo) values"
                   " (7, '02', '供应商二', '|7|', -1, '123')");
    }
    std::vector<std::string> Suppliers() {
        std::vector<std::string> out;
        auto rs = session.Context().OpenRecordSet(
            "select StdCode, StdName, ShrtNm, StartFlag, PhoneNo from JC_GYS order by StdCode");
        for (rs->First(); !rs->Eof(); rs->Next())
            out.push_back(rs->Fields(0).AsString() + "|" + rs->Fields(1).AsString() + "|" + rs->Fields(2).AsString() +
                          "|" + rs->Fields(3).AsString() + "|" + rs->Fields(4).AsString());
        return out;
    }

    platform::testing::TTestSession session;
    TBaseDataPicker picker;
};

TEST_F(BaseDataSyncTest, WithoutTheBaseDataServiceNothingChanges) {
    const auto before = Suppliers();
    // Automatic mode silences the question and the result, but not this refusal, so the hint has
    // to be expected here too.
    session.User().ExpectHint("当前实例不存在或者不支持基础数据模块。");
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmAutomatic), 0);
    session.User().Verify();
    EXPECT_EQ(Suppliers(), before);
}

TEST_F(BaseDataSyncTest, AutomaticModeAddsOnlyTheMissingCodesSilently) {
    TBaseDataService service;
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmAutomatic), 2);
    session.User().Verify();  // nothing asked, nothing said
    // The new rows take name, short name and start flag from the project; 02 keeps its own values.
    EXPECT_EQ(Suppliers(), (std::vector<std::string>{"01|主楼|ZL|1|", "02|供应商二||1|123", "03|车库|CK|0|"}));
    // the provider of the target sees the new rows
    EXPECT_EQ(session.Context().GetBaseDataProvider(tbl_Supplier).Count(), 3);
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmAutomatic), 0);  // nothing left to do
    EXPECT_EQ(Suppliers().size(), 3u);
}

TEST_F(BaseDataSyncTest, InteractiveModeAsksAndTells) {
    TBaseDataService service;
    // The question comes before any write: answering no returns 0 and leaves the single seeded
    // supplier.
    session.User().ExpectAsk("确实要同步2条数据吗？", false);
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmInteractive), 0);
    EXPECT_EQ(Suppliers().size(), 1u);
    session.User().ExpectAsk("确实要同步2条数据吗？", true).ExpectHint("同步完成，共同步2条数据。");
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmInteractive), 2);
    session.User().ExpectHint("没有可以同步的数据！");
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmInteractive), 0);
    session.User().Verify();
}

TEST_F(BaseDataSyncTest, OnlyTheRowsGivenAndTheRowsOfATableAsACollection) {
    TBaseDataService service;
    TQELCollection projects;
    EXPECT_EQ(GetCatchItems(tbl_Project, projects), 3);
    ASSERT_EQ(projects.Count(), 3);
    std::vector<TK8CacheItem*> rows;
    for (int i = 0; i < projects.Count(); ++i) {
        // The reference cast throws on an item of another type, so the test fails instead of using
        // a null pointer.
        auto& row = dynamic_cast<TK8CacheItem&>(*projects.Items(i));
        if (row.FieldByName("StdCode").AsString() != "01") rows.push_back(&row);
    }
    // Of the given 02 and 03 only 03 is new. 01 is missing from the suppliers as well, but stays
    // out because it is not among the rows.
    EXPECT_EQ(SynchronizeBaseData(tbl_Project, tbl_Supplier, bsmAutomatic, &rows), 1);  // 02 is there already
    EXPECT_EQ(Suppliers(), (std::vector<std::string>{"02|供应商二||1|123", "03|车库|CK|0|"}));
}

}  // namespace test_basedatasync
