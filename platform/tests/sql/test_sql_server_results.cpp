// Statements whose result the engine alone would compute otherwise than the
// database servers: dates written in other forms, numeric casts, division,
// comparisons of texts with numbers, Oracle's LIKE and ||, rounding at the
// edge of 64 bits, windows in arithmetic. Each statement runs on a fresh
// fixture and answers the server's rows, or is refused with a message
// naming the construct. The same tables run on a PostgreSQL server
// (test_pg_server_results.cpp) and answer alike there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql/sqldb.h"
#ifdef K8_SERVER_RESULTS_ON_POSTGRES
#include "platform/testing/postgres.h"
#define SqlServerResults PgServerResults
#endif

namespace test_sql_server_results {

using namespace platform;

namespace {

constexpr int kBoth = 0;

struct StatementCase {
    const char* Sql;
    int SqlType;           // stOracle, stSQLServer or kBoth
    const char* Expected;  // rows joined by ";", fields by "|", null as "-"; or the error's words after "!"
};

#ifdef K8_SERVER_RESULTS_ON_POSTGRES
// The statements the PostgreSQL server still answers otherwise than the
// database servers the texts are written for, each with its SQL type: open
// work of the compatibility layer, listed so that nothing else slips and
// each is taken off once it answers alike.
struct OpenCase {
    const char* Sql;
    int SqlType;
};
const OpenCase kOpenOnServer[] = {
    // By kind: Oracle's DATE printed with its time (a cast, to_date,
    // add_months).
    {"select add_months(to_date('2024-01-31', 'YYYY-MM-DD'), 1) from dual", stOracle},
    {"select cast('2024-06-30' as date) from dual", stOracle},
};

bool OpenOnServer(const char* sql, int type) {
    for (const OpenCase& c : kOpenOnServer)
        if (c.SqlType == type && std::string_view(c.Sql) == sql) return true;
    return false;
}
#endif

class SqlServerResults : public ::testing::Test {
protected:
    std::shared_ptr<TSqlDatabase> db;

#ifdef K8_SERVER_RESULTS_ON_POSTGRES
    // One scratch database on the server; each case starts on the fixture
    // made afresh in it.
    platform::testing::TPostgresScratch pg;
    std::shared_ptr<TSqlDatabase> server;
    std::shared_ptr<TSqlDatabase> Fresh() {
        if (!server) server = TSqlDatabase::Open(pg.Url(), {.RunSchemaContributors = false});
        server->Execute("drop table if exists zc_card");
        return server;
    }
    void SetUp() override {
        if (!pg.Available()) GTEST_SKIP() << pg.Absent();
        db = Fresh();
    }
#else
    static std::shared_ptr<TSqlDatabase> Fresh() {
        return TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    }
    void SetUp() override { db = Fresh(); }
#endif

    // A table as a module creates it: a text column holding numbers, a date
    // column, two decimal columns; dates written in several forms.
    void MakeFixture() {
        TSqlConnection ora(db, stOracle), mss(db, stSQLServer);
        mss.ExecuteSQL(
            "create table zc_card (RwID integer primary key, n varchar(10), name varchar(20), d date,"
            " a decimal(18,2), b decimal(18,2))");
        ora.ExecuteSQL("insert into zc_card values (1, '12', 'abc', '2024-6-30', 7.00, 2.00)");
        mss.ExecuteSQL("insert into zc_card values (2, '9', 'ABC', '20240702', 1.50, 0.00)");
        mss.ExecuteSQL("insert into zc_card values (3, '100', 'Abd', '2024-07-01', 10, 4)");
        ora.ExecuteSQL("insert into zc_card values (4, null, null, null, null, null)");
    }

    static std::string Rows(const IQELRecordSet& rs) {
        std::string out;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            if (!out.empty()) out += ";";
            for (int f = 0; f < rs->FieldCount(); ++f) {
                TQELRecordSetField field = rs->Fields(f);
                out += (f ? "|" : "") + (field.IsNull() ? std::string("-") : field.AsString());
            }
        }
        return out;
    }

    // What a case answers otherwise than the servers; empty when it answers as they do.
    std::string Difference(TSqlConnection& conn, const StatementCase& c) {
        const std::string expected = c.Expected;
        try {
            if (expected.starts_with("!")) {
                try {
                    conn.ExecuteSQL(c.Sql);
                    return "accepted";
                } catch (const ESqlError& e) {
                    if (std::string(e.what()).find(expected.substr(1)) == std::string::npos) return e.what();
                }
                // nothing of a refused statement stays
                const std::string kept = Rows(conn.OpenRecordSet("select RwID, n, d, a from zc_card order by RwID"));
                if (kept != "1|12|2024-06-30|7;2|9|2024-07-02|1.5;3|100|2024-07-01|10;4|-|-|-") return "kept: " + kept;
                return {};
            }
            const std::string rows = Rows(conn.OpenRecordSet(c.Sql));
            return rows == expected ? std::string() : "answered \"" + rows + "\"";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    void Run(std::initializer_list<StatementCase> cases) {
        for (const StatementCase& c : cases) {
            for (int type : {stOracle, stSQLServer}) {
                if (c.SqlType != kBoth && c.SqlType != type) continue;
                SCOPED_TRACE(std::string(c.Sql) + " / SQL type " + std::to_string(type));
                db = Fresh();
                MakeFixture();
                TSqlConnection conn(db, type);
                const std::string difference = Difference(conn, c);
#ifdef K8_SERVER_RESULTS_ON_POSTGRES
                // The cases the server still answers otherwise are listed
                // (kOpenOnServer): any other difference fails, and a listed
                // case that answers as the servers do must leave the list.
                if (OpenOnServer(c.Sql, type)) {
                    EXPECT_FALSE(difference.empty()) << "answers as the servers now: take it off kOpenOnServer";
                    if (!difference.empty()) ++openCases;
                    continue;
                }
#endif
                EXPECT_TRUE(difference.empty()) << "expected \"" << c.Expected << "\": " << difference;
            }
        }
    }
    int openCases = 0;
};

TEST_F(SqlServerResults, DatesAreOneDateInEveryForm) {
    Run({
        {"select d from zc_card order by RwID", kBoth, "2024-06-30;2024-07-02;2024-07-01;-"},
        {"select RwID from zc_card where d >= '2024-07-01' order by RwID", kBoth, "2;3"},
        {"select RwID from zc_card where d >= to_date('2024-07-01','YYYY-MM-DD') order by RwID", stOracle, "2;3"},
        {"select RwID from zc_card where d < '2024-7-1'", kBoth, "1"},
        {"select RwID from zc_card where d = '20240702'", kBoth, "2"},
        {"select RwID from zc_card order by d, RwID", stOracle, "1;3;2;4"},
        {"select RwID from zc_card order by d, RwID", stSQLServer, "4;1;3;2"},
        {"select to_char(d, 'YYYY-MM-DD') from zc_card where RwID = 1", stOracle, "2024-06-30"},
        {"select max(d) from zc_card", kBoth, "2024-07-02"},
        {"select RwID from zc_card where d + 1 = to_date('2024-07-01', 'YYYY-MM-DD')", stOracle, "1"},
        {"select RwID from zc_card where d + 1 = cast('2024-07-01' as datetime)", stSQLServer, "1"},
        {"select RwID from zc_card where nvl(d, sysdate) >= to_date('2024-07-01', 'YYYY-MM-DD') order by RwID",
         stOracle, "2;3;4"},
        {"select RwID from zc_card where isnull(d, getdate()) >= cast('2024-07-01' as datetime) order by RwID",
         stSQLServer, "2;3;4"},
        {"select RwID from zc_card where nvl(d, '2024-07-02') = to_date('2024-07-02', 'YYYY-MM-DD') order by RwID",
         stOracle, "2;4"},
        {"update zc_card set d = '2024/7/3 08:00' where RwID = 4; select d from zc_card where RwID = 4", kBoth,
         "2024-07-03 08:00:00"},
        {"update zc_card set d = '20240704' where RwID = 4; select d from zc_card where d > '2024-07-03'", kBoth,
         "2024-07-04"},
        {"insert into zc_card (RwID, d) values (5, 'abc')", kBoth, "!'abc' 不是日期，不能写入日期列"},
        {"update zc_card set d = '2024-13-01' where RwID = 1", kBoth, "!zc_card.d"},
        {"update zc_card set d = 45000.5 where RwID = 1", kBoth, "!不是日期"},
    });
}

TEST_F(SqlServerResults, NumericCastsFailOnWhatIsNoNumber) {
    Run({
        {"select cast('12abc' as int) from dual", kBoth, "!cast: '12abc' 不能转换为 INT"},
        {"select cast('abc' as integer) from dual", kBoth, "!不能转换为 INTEGER"},
        {"select cast(name as int) from zc_card where RwID = 1", kBoth, "!'abc' 不能转换为 INT"},
        {"select cast(' 12 ' as int), cast(n as int) + 1 from zc_card where RwID = 1", kBoth, "12|13"},
        {"select cast('12.7' as int) from dual", stOracle, "13"},
        {"select cast('12.7' as int) from dual", stSQLServer, "!不能转换为 INT"},
        {"select cast(12.7 as int), cast(-12.7 as int) from dual", stOracle, "13|-13"},
        {"select cast(12.7 as int), cast(-12.7 as int) from dual", stSQLServer, "12|-12"},
        {"select cast(3000000000 as int) from dual", stSQLServer, "!超出 INT 的范围"},
        {"select cast('' as int) from dual", stOracle, "-"},
        {"select cast('' as int) from dual", stSQLServer, "0"},
        {"select cast('2.675' as decimal(10, 2)), cast(2.5 as decimal) from dual", kBoth, "2.68|3"},
        {"select cast(2.5 as number), cast('2.5' as number(5)) from dual", stOracle, "2.5|3"},
        {"select cast(123.4 as decimal(3,1)) from dual", kBoth, "!超出 DECIMAL(3,1) 的精度"},
        {"select cast('1e3' as float) from dual", kBoth, "1000"},
        {"select cast(null as int) from dual", kBoth, "-"},
    });
}

TEST_F(SqlServerResults, DivisionGivesTheServersQuotientAndFailsOnZero) {
    Run({
        {"select 7/2, -7/2, 6/2 from dual", stOracle, "3.5|-3.5|3"},
        {"select 7/2, -7/2, 7.0/2 from dual", stSQLServer, "3|-3|3.5"},
        {"select a/b, 10/b/5, (a + 1) / (b * 2) from zc_card where RwID = 1", kBoth, "3.5|1|2"},
        {"select a/b from zc_card where RwID = 3", kBoth, "2.5"},
        {"select sum(a) / count(*) over () from zc_card where RwID = 1", kBoth, "7"},
        {"select a / null from zc_card where RwID = 1", kBoth, "-"},
        {"select 1/0 from dual", kBoth, "!除数为零"},
        {"select 1/(2-2) from dual", kBoth, "!除数为零"},
        {"select a / b from zc_card where RwID = 2", kBoth, "!除数为零"},
        {"update zc_card set a = a / 0 where RwID = 1", kBoth, "!除数为零"},
        {"update zc_card set a = a / b", kBoth, "!除数为零"},
    });
}

TEST_F(SqlServerResults, ComparisonsAndOperatorsAsTheServerReadsThem) {
    Run({
        // a text column against a number compares numbers
        {"select RwID from zc_card where n > 9 order by RwID", kBoth, "1;3"},
        {"select RwID from zc_card where 10 <= n order by RwID", kBoth, "1;3"},
        {"select RwID from zc_card where n between 10 and 99 order by RwID", kBoth, "1"},
        {"select RwID from zc_card where n < -1", kBoth, ""},
        {"select RwID from zc_card where n = '9'", kBoth, "2"},
        // Oracle's LIKE tells cases apart, the SQL Server's default collation does not
        {"select RwID from zc_card where name like 'A%' order by RwID", stOracle, "2;3"},
        {"select RwID from zc_card where name like 'A%' order by RwID", stSQLServer, "1;2;3"},
        {"select RwID from zc_card where name not like 'a%' order by RwID", stOracle, "2;3"},
        {"select RwID from zc_card where name like'A%' order by RwID", stOracle, "2;3"},
        {"select RwID from zc_card where name like'A%' order by RwID", stSQLServer, "1;2;3"},
        {"select RwID from zc_card where name like 'A_' || 'C' order by RwID", stOracle, "2"},
        {"select case when 'a_c' like 'a\\_c' escape '\\' then 1 else 0 end,"
         " case when 'abc' like 'a\\_c' escape '\\' then 1 else 0 end,"
         " case when 'a*[?' like 'a*[?' then 1 else 0 end from dual",
         stOracle, "1|0|1"},
        // || binds as + and - in Oracle, after * and /
        {"select 1 + 2 || 3, 2 * 3 || 4, 1 || 2 + 3 from dual", stOracle, "33|64|15"},
        // Oracle's numbers hold the rounded value exactly; SQL Server's bigint overflows
        {"select round(9223372036854775807, -1), round(-9223372036854775807, -1) from dual", stOracle,
         "9223372036854775810|-9223372036854775810"},
        {"select round(9223372036854775807, -1) from dual", stSQLServer, "!超出 BIGINT 的范围"},
        {"select round(9223372036854775807, -2, 1), round(1234, -2), round(1250, -2) from dual", stSQLServer,
         "9223372036854775800|1200|1300"},
        {"select round(9223372036854775807, -2), trunc(9223372036854775807, -1) from dual", kBoth,
         "9223372036854775800|9223372036854775800"},
        {"select count(*) over () + 1, 1 + count(*) over (order by RwID) from zc_card where RwID < 3 order by RwID",
         kBoth, "3|2;3|3"},
    });
}

TEST_F(SqlServerResults, TextColumnsEqualNumbersAsNumbers) {
    Run({
        {"select RwID from zc_card where n = 12.0", kBoth, "1"},
        {"select RwID from zc_card where 12.0 = n", kBoth, "1"},
        {"select RwID from zc_card where n <> 12.0 order by RwID", kBoth, "2;3"},
        {"select RwID from zc_card where n != 9.0 order by RwID", kBoth, "1;3"},
        {"select RwID from zc_card where n = 12", kBoth, "1"},
        {"update zc_card set n = '0101' where RwID = 3; select RwID from zc_card where n in (101)", kBoth, "3"},
        {"update zc_card set n = '0101' where RwID = 3; select RwID from zc_card where n = 101", kBoth, "3"},
        {"select RwID from zc_card where n not in (9, 12.0) order by RwID", kBoth, "3"},
        {"select RwID from zc_card where n in ('9', '12') order by RwID", kBoth, "1;2"},
        // an assignment is no comparison: the number is written as it is
        {"update zc_card set a = 12.5 where RwID = 4; select a from zc_card where RwID = 4", kBoth, "12.5"},
    });
}

TEST_F(SqlServerResults, AggregatesAsEachServerAnswersThem) {
    Run({
        // a derived table's max of a date column is a date to the server
        {"select x.m from (select max(d) as m from zc_card) x where x.m >= '20240702'", stSQLServer, "2024-07-02"},
        {"select x.m from (select max(d) m from zc_card) x where x.m > '2024-7-1'", stSQLServer, "2024-07-02"},
        {"select x.m from (select max(d) m from zc_card) x where x.m = '2024-7-2'", stSQLServer, "2024-07-02"},
        {"select x.m from (select min(d) m, max(name) t from zc_card) x where x.m < '20240701' and x.t = 'abc'",
         stSQLServer, "2024-06-30"},
        // SQL Server's avg of integers is an integer, cut towards zero
        {"select avg(RwID), avg(-RwID) from zc_card where RwID < 3", stSQLServer, "1|-1"},
        {"select avg(RwID) from zc_card where RwID < 3", stOracle, "1.5"},
        {"select avg(a), avg(distinct RwID) from zc_card where RwID < 3", stOracle, "4.25|1.5"},
        {"select avg(a), avg(distinct RwID) from zc_card where RwID < 3", stSQLServer, "4.25|1"},
        {"select avg(RwID) over () from zc_card where RwID < 3", stOracle, "1.5;1.5"},
        {"select avg(RwID) over (order by RwID rows between 1 preceding and current row) from zc_card"
         " where RwID < 4 order by RwID",
         stSQLServer, "1;1;2"},
        {"select avg(RwID) from zc_card where RwID > 9", kBoth, "-"},
    });
}

TEST_F(SqlServerResults, OracleDatesAndEmptyTexts) {
    Run({
        // Oracle's DATE keeps its time through a cast; SQL Server's date drops it
        {"update zc_card set d = '2024-07-03 08:30:00' where RwID = 4; select cast(d as date) from zc_card where RwID = 4",
         stOracle, "2024-07-03 08:30:00"},
        {"update zc_card set d = '2024-07-03 08:30:00' where RwID = 4; select cast(d as date) from zc_card where RwID = 4",
         stSQLServer, "2024-07-03"},
        {"select cast(d as date) from zc_card where RwID = 1", kBoth, "2024-06-30"},
        // a text cast to Oracle's DATE is a date-time, printed with its time
        {"select cast('2024-06-30' as date) from dual", stOracle, "2024-06-30 00:00:00"},
        {"select cast( '2024-6-30 08:05' as date ) from dual", stOracle, "2024-06-30 08:05:00"},
        {"select cast('2024-06-30' as date) from dual", stSQLServer, "2024-06-30"},
        {"select RwID from zc_card where d = cast('2024-06-30' as date)", kBoth, "1"},
        // add_months: the month's last day stays the last day
        {"select add_months(d, 1), add_months(d, -4) from zc_card where RwID = 1", stOracle, "2024-07-31|2024-02-29"},
        {"select add_months(d, 1), add_months(d, -1) from zc_card where RwID = 2", stOracle, "2024-08-02|2024-06-02"},
        {"select add_months(to_date('2024-01-31', 'YYYY-MM-DD'), 1) from dual", stOracle, "2024-02-29 00:00:00"},
        {"update zc_card set d = '2024-07-03 08:30:00' where RwID = 4; select add_months(d, 12) from zc_card where RwID = 4",
         stOracle, "2025-07-03 08:30:00"},
        {"select add_months(d, 1) from zc_card where RwID = 4", stOracle, "-"},
        {"select extract(year from d), extract(MONTH from d), extract(day from d) from zc_card where RwID = 2", stOracle,
         "2024|7|2"},
        {"select RwID from zc_card where extract(month from d) = 7 order by RwID", stOracle, "2;3"},
        // Oracle holds no empty text: '' is null
        {"select nvl('', 'x'), length(''), length('ab'), nvl2('', 1, 2), nvl(name, '') from zc_card where RwID = 4",
         stOracle, "x|-|2|2|"},
        // nvl answers in the type of its first value: a text column read as nvl(c, 0) stays text
        {"select nvl('', 0), typeof(nvl('', 0)), typeof(nvl(null, 0)) from zc_card where RwID = 4", stOracle,
         "0|text|integer"},
        // a number's nvl reads its second value as a number: a word there is
        // refused (the embedded engine knows a column's type only from a
        // value, so there a null row's nvl(a, 'x') still answers 'x')
        {"select typeof(nvl(RwID, 'x')) from zc_card where RwID = 4", stOracle, "!'x' 不能转换为"},
        {"select nvl(a, 'none') from zc_card where RwID = 1", stOracle, "!'none' 不能转换为"},
        {"select nvl(a, '0.5') from zc_card order by RwID", stOracle, "7;1.5;10;0.5"},
        {"select isnull('', 'x'), len('') from dual", stSQLServer, "|0"},
        // nvl(x, '') answers '' for a null text, which the texts compare and join
        {"select nvl(n, '') || 'x', nvl('', ''), nvl(name, 'none') from zc_card where RwID = 4", stOracle, "x||none"},
        {"update zc_card set a = 1 where nvl(name, '') <> 'abc'; select RwID from zc_card where a = 1 order by RwID",
         stOracle, "2;3;4"},
        {"select RwID from zc_card where nvl(name, '') = '' order by RwID", stOracle, "4"},
        {"select ifnull(name, 'none'), ifnull(a, 0) from zc_card where RwID = 4", kBoth, "none|0"},
    });
}

TEST_F(SqlServerResults, ModuloByZeroAndColumnsAddedLater) {
    Run({
        {"select 7 % 2, -7 % 2, RwID % 2 from zc_card where RwID = 3", stSQLServer, "1|-1|1"},
        {"select RwID % 0 from zc_card", stSQLServer, "!除数为零"},
        {"select 7 % (RwID - 1) from zc_card where RwID = 1", stSQLServer, "!除数为零"},
        // a date column added later keeps the date rules of one created with the table
        {"alter table zc_card add d2 date; update zc_card set d2 = '2024/7/3' where RwID = 1;"
         " select d2 from zc_card where d2 = '20240703'",
         kBoth, "2024-07-03"},
        {"alter table zc_card add column d2 datetime; update zc_card set d2 = 'abc' where RwID = 1", kBoth,
         "!'abc' 不是日期，不能写入日期列"},
        {"alter table zc_card add (d3 date, c decimal(18,2)); update zc_card set d3 = '20240705', c = 7.00 where RwID = 2;"
         " select d3, c from zc_card where d3 > '2024-7-4'",
         stOracle, "2024-07-05|7"},
    });
}

// A date column keeps a text already in its stored form as it is, and
// refuses one that names no day, as it does every other form: each value
// written as given and after a blank (the long way) is stored alike, or
// refused alike.
#ifndef K8_SERVER_RESULTS_ON_POSTGRES  // open on the server: its refusals of some forms name no value
TEST_F(SqlServerResults, DatesInTheirStoredFormAreKeptAsTheOtherFormsAre) {
    MakeFixture();
    TSqlConnection mss(db, stSQLServer);
    const char* const forms[] = {"2024-06-30", "2024-02-29", "2023-02-28", "2000-02-29", "0001-01-01", "9999-12-31",
                                 "1999-12-31", "0999-05-04", "2024-6-30",  "2024-06-30 08:00:00",
                                 // no day, or no date at all
                                 "2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-01-00",
                                 "0000-01-01", "2024-01-32", "2024-1a-01", "2024/06/30", "20240630", "2024-06-3 ",
                                 "-024-06-30", "2024-06-30x"};
    int id = 100;
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        std::string stored[2];
        for (int way = 0; way < 2; ++way) {
            const std::string value = (way ? " " : "") + std::string(form);
            try {
                mss.ExecuteSQL("insert into zc_card (RwID, d) values (" + std::to_string(++id) + ", '" + value + "')");
                stored[way] = mss.OpenValue("select d from zc_card where RwID = " + std::to_string(id)).AsString();
                mss.ExecuteSQL("update zc_card set d = '" + value + "' where RwID = 1");
                EXPECT_EQ(mss.OpenValue("select d from zc_card where RwID = 1").AsString(), stored[way]);
            } catch (const ESqlError& e) {
                const std::string message = e.what();  // the value's words, without the text run
                stored[way] = "!" + message.substr(message.find("不是日期"), message.find('\n') - message.find("不是日期"));
            }
        }
        EXPECT_EQ(stored[0], stored[1]);
    }
    EXPECT_EQ(mss.OpenValue("select d from zc_card where RwID = 101").AsString(), "2024-06-30");
    // the first ten forms, "2024/06/30", "20240630" and "2024-06-3 ", each written both ways
    EXPECT_EQ(mss.OpenValue("select count(*) from zc_card where RwID > 100").AsInteger(), 26);
}

#endif

TEST_F(SqlServerResults, WrittenRowsAreCountedOnce) {
    MakeFixture();
    TSqlConnection mss(db, stSQLServer);
    // a date written in another form is rewritten by the column, not counted again
    EXPECT_EQ(mss.ExecuteSQL("insert into zc_card (RwID, d) values (5, '2024/7/5'), (6, '20240706')"), 2);
    EXPECT_EQ(mss.ExecuteSQL("update zc_card set d = '2024-7-7' where RwID >= 5"), 2);
    EXPECT_EQ(Rows(mss.OpenRecordSet("select d from zc_card where RwID >= 5 order by RwID")),
              "2024-07-07;2024-07-07");
}

}  // namespace

}  // namespace test_sql_server_results
