// Simple filters written as SQL over a query utility's columns, and run.
#include <gtest/gtest.h>

#include "platform/data/platformtables.h"
#include "platform/data/queryfilter.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"
#include "test_util.h"

namespace test_queryfilter {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

TEST(QueryFilter, ItemsBecomeQuotedSqlOverTheQueryColumns) {
    TQELQueryUtil util;
    util.AddTableColumns(*TableLabelOfID(tbl_OrgUnit));
    ASSERT_NE(util.FindColumn("stdcode"), nullptr);
    EXPECT_EQ(util.FindColumn("LEVEL"), nullptr);  // a system column is not offered

    TQELSimpleFilter filter;
    EXPECT_EQ(filter.BuildFilter(util), "");
    filter.AddItem("StdCode", "00", "00", true);
    filter.AddItem("StdName", "", "", true);  // nothing entered: no condition
    filter.AddItem("WorkAreaId", "-2", "1", false);
    EXPECT_EQ(filter.BuildFilter(util),
              "(tsa1.StdCode like '%00%' escape '\\' AND tsa1.WorkAreaId >= -2 and tsa1.WorkAreaId <= 1)");

    auto db = TSqlDatabase::Open(":memory:");
    db->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, WorkAreaId) values (1, '001', 'a', 1), (2, '100', 'b%', -2),"
        " (3, '200', 'c', 2), (4, '0010', 'd', -5);");
    TSqlConnection conn(db);
    auto count = [&](const TQELSimpleFilter& f) {
        return conn.OpenValue("select count(*) from Sys_OrgUnit tsa1 where " + f.BuildFilter(util)).AsInteger();
    };
    EXPECT_EQ(count(filter), 2);  // 001 and 100; 0010's area is below -2

    // Input that looks like SQL or a wildcard is a value.
    TQELSimpleFilter hostile;
    hostile.AddItem("StdName", "%", "", true);
    EXPECT_EQ(count(hostile), 1);
    hostile.AddItem("StdCode", "x' or '1'='1", "", false, " OR ");
    EXPECT_EQ(count(hostile), 1);

    TQELSimpleFilter bad;
    bad.AddItem("WorkAreaId", "one", "", false);
    EXPECT_NE(ErrorOf([&] { bad.BuildFilter(util); }).find("不是数值"), std::string::npos);
    TQELSimpleFilter unknown;
    unknown.AddItem("NoSuch", "1", "", false);
    EXPECT_NE(ErrorOf([&] { unknown.BuildFilter(util); }).find("不在查询中"), std::string::npos);
}

}  // namespace

}  // namespace test_queryfilter
