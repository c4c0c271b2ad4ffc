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
    // The columns come from the label of the unit table and are written with the alias tsa1, so
    // the queries below must give the table that same alias.
    util.AddTableColumns(*TableLabelOfID(tbl_OrgUnit));
    ASSERT_NE(util.FindColumn("stdcode"), nullptr);
    EXPECT_EQ(util.FindColumn("LEVEL"), nullptr);  // a system column is not offered

    TQELSimpleFilter filter;
    EXPECT_EQ(filter.BuildFilter(util), "");
    // The last argument chooses the form: true searches for the text anywhere in the column, false
    // takes the two values as lower and upper bound. With only a lower bound entered, the upper
    // condition is left out.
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
    // The percent sign is escaped, so it matches only the name 'b%'. As a wildcard it would match
    // all four rows.
    hostile.AddItem("StdName", "%", "", true);
    EXPECT_EQ(count(hostile), 1);
    // The quotes are doubled, so the whole input stays one string. No code reaches it, since they
    // all start with a digit and sort before 'x', and the OR adds no row to the one already found.
    // Had the quote ended the string, '1'='1' would bring in every row.
    hostile.AddItem("StdCode", "x' or '1'='1", "", false, " OR ");
    EXPECT_EQ(count(hostile), 1);

    TQELSimpleFilter bad;
    bad.AddItem("WorkAreaId", "one", "", false);
    // AddItem accepts the item; value and column name are checked only when the SQL is built.
    EXPECT_NE(ErrorOf([&] { bad.BuildFilter(util); }).find("不是数值"), std::string::npos);
    TQELSimpleFilter unknown;
    unknown.AddItem("NoSuch", "1", "", false);
    EXPECT_NE(ErrorOf([&] { unknown.BuildFilter(util); }).find("不在查询中"), std::string::npos);
}

// A saved scheme is read back as it was stored: its connectors are only the
// two the screen offers, and a date column's values are dates whatever form
// they were typed in.
TEST(QueryFilter, ConnectorsAndDatesOfASavedScheme) {
    TQELQueryUtil util;
    util.AddColumn("RwID", "序号", dtInteger);
    util.AddColumn("BillDate", "日期", dtDateTime);
    // The test needs just its own table, so the database is opened without the schema
    // contributors.
    auto db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection conn(db);
    conn.ExecuteSQL("create table jxc_bill (RwID integer, BillDate DATETIME)");
    conn.ExecuteSQL("insert into jxc_bill values (1, '2024-06-29'), (2, '2024-06-30 10:00'), (3, '2024-07-01'),"
                    " (4, '2024-07-02')");
    // Joins the IDs found into one text, "34" for rows 3 and 4. This stays unambiguous only while
    // the IDs have one digit.
    auto ids = [&](const TQELSimpleFilter& f) {
        std::string out;
        IQELRecordSet rs = conn.OpenRecordSet("select RwID from jxc_bill tsa1 where " + f.BuildFilter(util) +
                                              " order by RwID");
        for (rs->First(); !rs->Eof(); rs->Next()) out += rs->Fields(0).AsString();
        return out;
    };
    struct DateCase {
        const char* Low;
        const char* High;
        const char* Ids;
    };
    // An upper bound without a time means the start of that day: up to 20240630 finds row 1 but
    // not row 2, which is from 10:00 on the 30th. With times given, 09:00 to 23:59 finds just row
    // 2.
    for (const DateCase& c : {DateCase{"20240701", "", "34"}, DateCase{"2024-7-1", "2024/7/1", "3"},
                              DateCase{"", "20240630", "1"}, DateCase{"2024-06-30 09:00", "2024-6-30 23:59", "2"}}) {
        SCOPED_TRACE(std::string(c.Low) + " .. " + c.High);
        TQELSimpleFilter filter;
        filter.AddItem("BillDate", c.Low, c.High, false);
        EXPECT_EQ(ids(filter), c.Ids);
    }
    TQELSimpleFilter typed;
    typed.AddItem("BillDate", "2024-7-1", "", false);
    // The dates are stored as text and compared character by character, so the month and day need
    // their leading zeros: '2024-7-1' would sort after '2024-07-02' and miss both July rows.
    EXPECT_EQ(typed.BuildFilter(util), "(tsa1.BillDate >= '2024-07-01')");
    TQELSimpleFilter notADate;
    notADate.AddItem("BillDate", "7月1日", "", false);
    EXPECT_NE(ErrorOf([&] { notADate.BuildFilter(util); }).find("不是日期"), std::string::npos);

    // Case and surrounding blanks don't matter. Joined by AND, the two conditions would exclude
    // each other and find nothing; "14" shows that OR was used.
    for (const char* connector : {" or ", "OR", " Or "}) {
        TQELSimpleFilter either;
        either.AddItem("RwID", "1", "1", false);
        either.AddItem("RwID", "4", "", false, connector);
        EXPECT_EQ(ids(either), "14") << connector;
    }
    for (const char* connector : {") ; drop table jxc_bill ; select (1", " AND 1=1 OR ", "或者", " XOR "}) {
        TQELSimpleFilter hostile;
        hostile.AddItem("RwID", "1", "", false, connector);  // the first item's connector is checked too
        hostile.AddItem("RwID", "2", "", false);
        EXPECT_NE(ErrorOf([&] { hostile.BuildFilter(util); }).find("连接词"), std::string::npos) << connector;
    }
    // All four rows are still there: the connectors were refused before any SQL ran.
    EXPECT_EQ(conn.OpenValue("select count(*) from jxc_bill").AsInteger(), 4);
}

}  // namespace

}  // namespace test_queryfilter
