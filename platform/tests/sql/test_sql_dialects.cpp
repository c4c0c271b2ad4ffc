// Statements that mean something particular in one dialect: "+" on texts,
// dates written in different forms, casts to dates, old outer joins,
// select-list aliases, UPDATE forms, CONVERT, ROWNUM before ORDER BY,
// roll-ups, date parts, the row source, and the integer arguments of the
// functions. Each runs on fixture tables and
// answers what the database servers answer, or is refused naming the
// construct.
#include <gtest/gtest.h>

#include <regex>

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/sql/sqldb.h"

namespace test_sql_dialects {

using namespace platform;

namespace {

// These two markers cover outcomes that a result text cannot express. kNull is compared with what
// Show returns, so a real text "<null>" would look the same as a null. kError is not compared with
// a result at all: Check sees it and expects an exception instead.
constexpr const char* kNull = "<null>";
constexpr const char* kError = "<error>";

// One expression and its outcome. Expr holds just the select-list part; Check puts "select "
// before it and the from clause after it.
struct ValueCase {
    const char* Expr;
    const char* Expected;  // AsString, kNull or kError
};

// googletest builds a new fixture object for each test, so each test starts with its own in-memory
// database. Both connections sit on that one database: a row written through mss is read back
// through ora, and a difference between their answers comes from the SQL type. db has to stay
// declared before ora and mss, because members are initialised in order of declaration and both
// connections take db.
class SqlDialects : public ::testing::Test {
protected:
    // The platform's own tables are left out so that the tests can create small tables under the
    // same names. With the default options Jc_EmpArea already exists, as SqlPlatformTables asserts
    // below, and SqlOuterJoins creates a table of that name itself.
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection ora{db, stOracle};
    TSqlConnection mss{db, stSQLServer};

    // Row 1 is the row most cases read: '001', Qty 2, Amount 100.5. Derived fixtures override
    // SetUp without calling this one, so jc_zc does not exist in their tests.
    void SetUp() override {
        db->ExecScript(
            "create table jc_zc (RwID integer primary key, StdCode varchar(20), StdName varchar(60), Qty integer,"
            " Amount CURRENCY REAL);"
            "insert into jc_zc values (1, '001', '电脑', 2, 100.5), (2, '002', '打印机', 1, null);");
    }

    // The null test comes before AsString so that a null and an empty text stay apart; several
    // cases below expect one and not the other.
    static std::string Show(const Variant& v) { return v.IsNull() ? kNull : v.AsString(); }

    // Runs each expression as a statement of its own. The from text is appended directly to the
    // expression and therefore has to begin with a space. SCOPED_TRACE names the expression in a
    // failure, and the EXPECT macros let the remaining cases run after one has failed.
    void Check(TSqlConnection& conn, std::initializer_list<ValueCase> cases, const char* from = " from dual") {
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(c.Expr);
            const std::string sql = std::string("select ") + c.Expr + from;
            if (std::string(c.Expected) == kError) {
                // An exception of another type than ESqlError fails the case. The message is not
                // looked at here; tests that care about the wording catch the exception
                // themselves.
                EXPECT_THROW(conn.OpenValue(sql), ESqlError);
            } else {
                EXPECT_EQ(Show(conn.OpenValue(sql)), c.Expected);
            }
        }
    }

    // Turns a record set into one text per row, fields joined by "|" and a null shown as "-". A
    // row ('001', null, 3) becomes "001|-|3". A stored text "-" would look like a null, so fixture
    // data should not hold one. The order of the result is the order of the rows, which makes each
    // comparison a check of the sorting too.
    static std::vector<std::string> Rows(const IQELRecordSet& rs) {
        std::vector<std::string> out;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::string row;
            for (int f = 0; f < rs->FieldCount(); ++f) {
                TQELRecordSetField field = rs->Fields(f);
                row += (f ? "|" : "") + (field.IsNull() ? std::string("-") : field.AsString());
            }
            out.push_back(row);
        }
        return out;
    }
};

// ---- + on texts and numbers ------------------------------------------------------------

TEST_F(SqlDialects, PlusJoinsTextsInSqlServerAndAddsNumbers) {
    // The operand types decide what "+" does: two texts join, while a number on either side turns
    // the other operand into a number, or raises an error when it cannot be read as one. A null on
    // either side gives null. The longer chains guard precedence and grouping: 1 + 2 * 3 must stay
    // 7, and 10 - 2 - 3 must be 5, not 10 - (2 - 3) = 11.
    Check(mss, {
                   {"'a' + 'b'", "ab"},
                   {"'1' + '2'", "12"},  // two texts are joined, as the server joins two varchars
                   {"1 + 2", "3"},
                   {"'1' + 2", "3"},     // a text with a number is converted to the number
                   {"1.5 + 1", "2.5"},
                   {"'abc' + 1", kError},
                   {"null + 'a'", kNull},
                   {"'a' + null", kNull},
                   {"'x' + '-' + 'y' + '-' + 'z'", "x-y-z"},
                   {"2 * 3 + 1", "7"},
                   {"1 + 2 * 3", "7"},
                   {"10 - 2 - 3", "5"},
                   {"'a' + (case when 1 = 1 then 'b' else 'c' end)", "ab"},
               });
    // The same rules applied to columns, where the types come from the table and not from
    // literals. Row 1 gives '001' + '-' + '电脑', 2 + 1 = 3 and 100.5 + 2 = 102.5.
    Check(mss, {{"StdCode + '-' + StdName", "001-电脑"}, {"Qty + 1", "3"}, {"Amount + Qty", "102.5"}},
          " from jc_zc where RwID = 1");
}

TEST_F(SqlDialects, PlusOnTextsIsNeverASilentNumberInOracle) {
    // Under Oracle "+" is arithmetic, so a text operand must be readable as a number or a date.
    // '12' + 1 is 13, and '2024-06-30' + 1 counts one day on and gives 2024-07-01. A literal that
    // is neither, such as '%', is an error when the other side is a number.
    Check(ora, {
                   {"'12' + 1", "13"},
                   {"1 + 2", "3"},
                   {"'abc' + 1", kError},
                   {"'a' || 'b'", "ab"},
                   {"1 + '%'", kError},
                   {"'2024-06-30' + 1", "2024-07-01"},
               });
    // The text column is converted row by row: StdCode '001' reads as 1, so adding 1 gives 2,
    // while the name '电脑' has no numeric reading and is refused.
    Check(ora, {{"StdCode + 1", "2"}, {"StdName + 1", kError}, {"Qty - 1", "1"}}, " from jc_zc where RwID = 1");
    // a text written for SQL Server that adds a word to a text (which Oracle
    // would refuse as a number) joins the texts, never gives a number
    Check(ora, {{"StdCode + '%'", "001%"},
                {"StdName + '、' + StdCode + '、' + StdName", "电脑、001、电脑"},
                {"'%' + StdCode", "%001"},
                {"StdCode + '1'", "2"},
                {"Qty + '、'", kError}},
          " from jc_zc where RwID = 1");
    // The cross join yields four pairs. '001' matches the pattern '001%' and '002' matches '002%',
    // while the two mixed pairs do not match, which leaves 2. The pattern must therefore be a
    // joined text even on the Oracle connection.
    EXPECT_EQ(ora.OpenValue("select count(*) from jc_zc p, jc_zc c where c.StdCode like p.StdCode + '%'").AsInteger(), 2);
}

TEST_F(SqlDialects, UpdateThatAppendsToANameKeepsTheName) {
    // ExecuteSQL returns the number of rows changed, so the 1 also shows that the WHERE clause
    // reached just the one row.
    EXPECT_EQ(mss.ExecuteSQL("update jc_zc set StdName = StdName + '（旧）' where RwID = 1"), 1);
    EXPECT_EQ(mss.OpenValue("select StdName from jc_zc where RwID = 1").AsString(), "电脑（旧）");
    // the same text run under Oracle appends the word too
    EXPECT_EQ(ora.ExecuteSQL("update jc_zc set StdName = StdName + '（旧）' where RwID = 2"), 1);
    // Read through ora, the connection that wrote it. The appended word cannot be read as a
    // number, so "+" between two texts joins here as it does on mss.
    EXPECT_EQ(ora.OpenValue("select StdName from jc_zc where RwID = 2").AsString(), "打印机（旧）");
    // a number added to a name stays refused, nothing changed
    EXPECT_THROW(ora.ExecuteSQL("update jc_zc set StdName = StdName + 1 where RwID = 2"), ESqlError);
    // The name still has the form left by the previous update, so the refused statement wrote
    // nothing, not even a null or a 0.
    EXPECT_EQ(ora.OpenValue("select StdName from jc_zc where RwID = 2").AsString(), "打印机（旧）");
}

// ---- dates written in any accepted form -------------------------------------------------

class SqlDates : public SqlDialects {
protected:
    // Each row stores its date in another way: through to_date, as a plain text, as a bound date
    // value, and as a text with slashes and a time. In time order the rows are 4, 1, 2, 3, so an
    // ordering by RwID cannot pass for an ordering by date.
    void SetUp() override {
        ora.ExecuteSQL("create table jxc_bill (RwID integer primary key, BillDate DATETIME, Memo varchar(20))");
        ora.ExecuteSQL("insert into jxc_bill values (1, to_date('2024-06-30', 'yyyy-mm-dd'), 'a')");
        ora.ExecuteSQL("insert into jxc_bill values (2, '2024-07-01', 'b')");
        ora.ExecuteSQL("insert into jxc_bill values (3, ?, 'c')", {Variant::FromDateTime(EncodeDate(2024, 7, 2))});
        ora.ExecuteSQL("insert into jxc_bill values (4, '2024/06/29 08:00', 'd')");
    }

    // Returns the ids of the rows that meet the condition, in ascending order. The where text goes
    // into the statement unchanged; a "?" in it takes its value from p.
    std::vector<std::string> Ids(TSqlConnection& conn, const std::string& where, const TSqlParams& p = {}) {
        std::vector<std::string> out;
        IQELRecordSet rs = conn.OpenRecordSet("select RwID from jxc_bill where " + where + " order by RwID", p);
        for (rs->First(); !rs->Eof(); rs->Next()) out.push_back(rs->Fields(0).AsString());
        return out;
    }
};

TEST_F(SqlDates, ADateComparesAsThatDateWhateverItsForm) {
    using V = std::vector<std::string>;
    // Row 2 was stored as a text and row 3 as a bound value, yet both compare with a to_date
    // result. The lines that follow repeat this with other pairs of stored and written forms.
    EXPECT_EQ(Ids(ora, "BillDate >= to_date('2024-07-01', 'yyyy-mm-dd')"), (V{"2", "3"}));
    EXPECT_EQ(Ids(ora, "BillDate = '2024-06-30'"), (V{"1"}));
    // A literal with a midnight time equals row 3, which was bound as a date without a time. The
    // missing time counts as 00:00:00.
    EXPECT_EQ(Ids(ora, "BillDate = '2024-07-02 00:00:00'"), (V{"3"}));
    EXPECT_EQ(Ids(ora, "BillDate between '2024-06-30' and to_date('2024-07-01', 'yyyy-mm-dd')"), (V{"1", "2"}));
    // Row 4 was written '2024/06/29 08:00'. A comparison of raw texts would miss it, because "/"
    // sorts after "-" and '2024/06/29' would then come after '2024-06-30'.
    EXPECT_EQ(Ids(ora, "BillDate < '2024-06-30'"), (V{"4"}));
    EXPECT_EQ(Ids(ora, "BillDate = ?", {Variant::FromDateTime(EncodeDate(2024, 7, 1))}), (V{"2"}));
    // The IN list mixes a literal with a time and one without; each is matched as a date, giving
    // rows 1 and 3.
    EXPECT_EQ(Ids(mss, "BillDate in ('2024-06-30 00:00', '2024-07-02')"), (V{"1", "3"}));
    // Sorting has to use the date as well: row 4 is the earliest and comes last in descending
    // order, in spite of its slashes.
    EXPECT_EQ(Rows(ora.OpenRecordSet("select RwID from jxc_bill order by BillDate desc")),
              (V{"3", "2", "1", "4"}));
    EXPECT_EQ(ora.OpenValue("select max(BillDate) from jxc_bill").AsString(), "2024-07-02 00:00:00");
    // The four stored moments are all different, so DISTINCT must not merge any of them.
    EXPECT_EQ(ora.OpenValue("select count(distinct BillDate) from jxc_bill").AsInteger(), 4);
}

TEST_F(SqlDates, DatePlusDaysGivesTheDateDaysLater) {
    // Row 2 holds 1 July 2024. A whole number moves the date by days, and 0.5 moves it by twelve
    // hours. Subtracting 1 June from 1 July gives the number 30, not a date. Adding two dates, or
    // subtracting a date from a number, has no meaning and is refused, and so is adding 1 to the
    // Memo text 'b'.
    Check(ora,
          {{"BillDate + 1", "2024-07-02"}, {"BillDate - 1", "2024-06-30"}, {"1 + BillDate", "2024-07-02"},
           {"BillDate + 0.5", "2024-07-01 12:00:00"},
           {"BillDate - to_date('2024-06-01', 'yyyy-mm-dd')", "30"}, {"BillDate + BillDate", kError},
           {"1 - BillDate", kError}, {"Memo + 1", kError}},
          " from jxc_bill where RwID = 2");
    // Row 1 was stored through to_date and its result shows the midnight time, while row 2, stored
    // as a bare date text, gives a bare date above. The form of the stored value carries through
    // the addition.
    Check(ora, {{"BillDate + 1", "2024-07-01 00:00:00"}}, " from jxc_bill where RwID = 1");
    Check(mss, {{"BillDate + 1", "2024-07-02"}}, " from jxc_bill where RwID = 2");
    // 1 July plus 31 days is 1 August. The select that follows finds the row by date, so the
    // computed value was stored in a form that still compares as a date.
    EXPECT_EQ(ora.ExecuteSQL("update jxc_bill set BillDate = BillDate + 31 where RwID = 2"), 1);
    EXPECT_EQ(ora.OpenValue("select RwID from jxc_bill where BillDate = '2024-08-01'").AsInteger(), 2);
}

TEST_F(SqlDates, LiteralsOfBothDialectsFindTheDate) {
    // One date is written out for both dialects. Without the third argument the literal holds the
    // date alone; with true it also holds the time, and the Oracle form then needs the longer
    // format mask.
    const TDateTime d = EncodeDate(2024, 6, 30);
    EXPECT_EQ(DateTimeToSqlStr(stOracle, d), "to_date('2024-06-30','yyyy-mm-dd')");
    EXPECT_EQ(DateTimeToSqlStr(stSQLServer, d), "'2024-06-30'");
    EXPECT_EQ(DateTimeToSqlStr(stOracle, d + EncodeTime(13, 5, 0, 0), true),
              "to_date('2024-06-30 13:05:00','yyyy-mm-dd hh24:mi:ss')");
    EXPECT_EQ(DateTimeToSqlStr(stSQLServer, d + EncodeTime(13, 5, 0, 0), true), "'2024-06-30 13:05:00'");
    // A SQL type that is neither of the two is refused, not given the literal of one of them.
    EXPECT_THROW(DateTimeToSqlStr(3, d), ESqlError);
    // Both literal forms are tried against the same stored row, so each connection must be able to
    // read back what its own DateTimeToSqlStr writes.
    for (TSqlConnection* conn : {&ora, &mss}) {
        SCOPED_TRACE(conn->SQLType());
        EXPECT_EQ(Ids(*conn, "BillDate = " + conn->DateTimeToSqlStr(d)), std::vector<std::string>{"1"});
    }
}

TEST_F(SqlDates, DatePartAndDateAdd) {
    // The part names are bare words that may stand in either case and with a space before the
    // bracket. Weeks begin on Sunday: 6 January 2024 was a Saturday and is still in week 1, the
    // 7th opens week 2. Adding months or years keeps to the end of a shorter month, so 31 January
    // plus one month is 29 February 2024, and 29 February 2024 minus one year is 28 February 2023.
    // An unknown part or a count of 1e30 days is an error.
    Check(mss, {
                   {"DatePart(YY, '2024-06-30 13:05:09')", "2024"},
                   {"DatePart (MM, '2024-06-30')", "6"},
                   {"datepart(dd, '2024-06-30')", "30"},
                   {"datepart(qq, '2024-08-01')", "3"},
                   {"datepart(dw, '2024-06-30')", "1"},  // a Sunday
                   {"datepart(dy, '2024-02-01')", "32"},
                   {"datepart(wk, '2024-01-06')", "1"},
                   {"datepart(wk, '2024-01-07')", "2"},
                   {"datepart(hh, '2024-06-30 13:05:09')", "13"},
                   {"datepart(mi, '2024-06-30 13:05:09')", "5"},
                   {"datepart(ss, '2024-06-30 13:05:09')", "9"},
                   {"datepart(fortnight, '2024-06-30')", kError},
                   {"datepart(yy, null)", kNull},
                   {"dateadd(day, 1, '2024-06-30')", "2024-07-01"},
                   {"dateadd(month, 1, '2024-01-31')", "2024-02-29"},
                   {"dateadd(yy, -1, '2024-02-29 08:00:00')", "2023-02-28 08:00:00"},
                   {"dateadd(hh, 12, '2024-06-30')", "2024-06-30 12:00:00"},
                   {"dateadd(wk, 2, '2024-06-30')", "2024-07-14"},
                   {"dateadd(day, 1e30, '2024-06-30')", kError},
                   {"day('2024-06-30')", "30"},
               });
    // The age statement of the personnel formulas.
    mss.ExecuteSQL("create table Hr_EmpBaseInfo (RwID integer, Birthday DATETIME, Age integer)");
    // The birthdays are counted back from getdate(), because the statement below compares them
    // with the current day and fixed birthdays would give other ages as time passes.
    mss.ExecuteSQL("insert into Hr_EmpBaseInfo values (1, dateadd(yy, -30, getdate()), 0), "
                   "(2, dateadd(dd, -1, dateadd(yy, -30, getdate())), 0)");
    // The year difference is taken as the age if this year's birthday lies before today, otherwise
    // one less. Run on 1 January, the second employee was born on 31 December, 31 calendar years
    // back; the month test fails, and 31 - 1 gives the expected 30.
    mss.ExecuteSQL(
        "Update Hr_EmpBaseInfo Set Age=   CASE WHEN (DatePart(MM,GetDate()) >  DatePart (MM, Birthday)) OR "
        "((DatePart(MM,GetDate()) =  DatePart (MM,Birthday)) AND ( DatePart(DD,GetDate()) >  DatePart (DD,Birthday))) "
        " THEN  DatePart(YY,GetDate())  - DatePart (YY,Birthday) ELSE  DatePart(YY,GetDate()) - DatePart (YY,Birthday) "
        "- 1  END  From Hr_EmpBaseInfo ");
    IQELRecordSet rs = mss.OpenRecordSet("select Age from Hr_EmpBaseInfo order by RwID");
    // born today 30 years ago: the day has not passed yet in the statement's reading (">");
    // born a day earlier: 30
    EXPECT_EQ(Rows(rs), (std::vector<std::string>{"29", "30"}));
}

// cast(x as datetime | smalldatetime | date) and isdate(x) read x as
// to_date(x) reads it, in both dialects; other casts stay the engine's.
TEST_F(SqlDates, CastAsDateReadsTheTextAsToDateDoes) {
    // Both connections must give the same answers, apart from the cast to date that keeps or drops
    // the time. An empty text casts to null, but a text that is no full date, such as '2026' or
    // '2026-02-30', raises an error. The digits 20260301 count as a date when they are a text and
    // not when they are a number. isdate answers 0 for what cast refuses, and also for null and
    // the empty text, so it can be used as a guard.
    for (TSqlConnection* conn : {&mss, &ora}) {
        SCOPED_TRACE(conn->SQLType());
        Check(*conn, {
                         {"cast('2026-03-01' as datetime)", "2026-03-01 00:00:00"},
                         {"CAST('2026/3/1 08:30' AS SMALLDATETIME)", "2026-03-01 08:30:00"},
                         {"cast('20260301' as datetime)", "2026-03-01 00:00:00"},
                         // Oracle's DATE keeps the time, SQL Server's date drops it
                         {"cast('2026-03-01 13:05:09' as date)",
                          conn->SQLType() == stOracle ? "2026-03-01 13:05:09" : "2026-03-01"},
                         {"cast(' 2026-03-01 ' as datetime)", "2026-03-01 00:00:00"},
                         {"cast(null as datetime)", kNull},
                         {"cast('' as datetime)", kNull},
                         {"cast('2026-02-30' as datetime)", kError},
                         {"cast('abc' as datetime)", kError},
                         {"cast('2026' as datetime)", kError},
                         {"cast(20260301 as datetime)", kError},
                         {"cast(cast('2026-03-01' as datetime) as date)", "2026-03-01"},
                         {"cast('12' as integer) + 1", "13"},
                         {"cast(2.5 as varchar(10))", "2.5"},
                         {"isdate('2026-03-01')", "1"},
                         {"isdate('19800101')", "1"},
                         {"isdate('2026-02-30')", "0"},
                         {"isdate('abc')", "0"},
                         {"isdate('')", "0"},
                         {"isdate(null)", "0"},
                         {"isdate(20260301)", "0"},
                     });
    }
    // 2026 is not a leap year, so the day after 28 February is 1 March. In the second case the two
    // texts must be joined before the cast reads them: '19' + '800101' is '19800101', whereas a
    // sum would be 800120.
    Check(mss, {{"cast('2026-02-28' as datetime) + 1", "2026-03-01 00:00:00"},
                {"cast('19' + '800101' as datetime)", "1980-01-01 00:00:00"}});
    // The exception is caught by hand because the message matters: it has to quote the text that
    // could not be read. Reaching ADD_FAILURE means that no exception came.
    try {
        mss.OpenValue("select cast('abc' as datetime)");
        ADD_FAILURE() << "accepted";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("无效的日期 'abc'"), std::string::npos) << e.what();
    }
}

TEST_F(SqlDates, FilterOnACastDateKeepsOnlyTheLaterRows) {
    // The sub-fixture's tables stay unused here; jj_pay has one row before, one after and one at
    // the very end of February.
    mss.ExecuteSQL("create table jj_pay (RwID integer, d DATETIME)");
    mss.ExecuteSQL("insert into jj_pay values (1, '2026-01-15'), (2, '2026-03-05 10:00'), (3, '2026-02-28 23:59')");
    // The second query returns nothing. Row 1 is in January, row 2 in March, and row 3 at 23:59 on
    // 28 February is later than cast('2026-02-28' as datetime), which is midnight at the start of
    // that day.
    for (TSqlConnection* conn : {&mss, &ora}) {
        SCOPED_TRACE(conn->SQLType());
        EXPECT_EQ(Rows(conn->OpenRecordSet("select RwID from jj_pay where d >= cast('2026-03-01' as datetime)")),
                  std::vector<std::string>{"2"});
        EXPECT_EQ(Rows(conn->OpenRecordSet("select RwID from jj_pay where d >= cast('2026-02-01' as datetime) "
                                           "and d<=cast('2026-02-28' as datetime) order by RwID")),
                  std::vector<std::string>{});
    }
    // A month 13 in the filter stops the query with an error. Treating it as null would silently
    // return no rows.
    EXPECT_THROW(mss.OpenRecordSet("select RwID from jj_pay where d >= cast('2026-13-01' as datetime)"), ESqlError);
}

// The birthday statement of the personnel batch calculation: only identity
// numbers holding a date give a birthday.
TEST_F(SqlDates, BirthdayFromTheIdentityNumber) {
    // Of the 18-character number, characters 7 to 14 are the date: row 1 gives 19800315. The
    // 15-character number has six digits there, 800316, and gets '19' in front. Row 3 yields
    // 19801340, which is no date, and rows 4 and 5 have neither length, so the CASE gives null.
    mss.ExecuteSQL("create table hr_empbaseinfo (RwID integer, IdCard varchar(18), birthday DATETIME)");
    mss.ExecuteSQL("insert into hr_empbaseinfo values (1, '110101198003150011', null), (2, '110101800316001', null),"
                   " (3, '110101198013400011', null), (4, 'X', null), (5, null, null)");
    // isdate has to keep the bad rows away from the cast: the cast of 19801340 would raise an
    // error and fail the update for all rows. The missing space in ")when" is part of the text
    // being tested.
    mss.ExecuteSQL(
        "Update hr_empbaseinfo set birthday =cast((case when len(IdCard)=15 then '19'+substring(idcard,7,6) when "
        "len(IdCard)=18 then substring(idcard,7,8) end) as datetime) from hr_empbaseinfo where isdate(case when "
        "len(IdCard)=15 then '19'+substring(idcard,7,6)when len(IdCard)=18 then substring(idcard,7,8) end) =1 ");
    // Rows 3 to 5 keep the null they were inserted with, since isdate gave 0 for them.
    EXPECT_EQ(Rows(mss.OpenRecordSet("select RwID, birthday from hr_empbaseinfo order by RwID")),
              (std::vector<std::string>{"1|1980-03-15 00:00:00", "2|1980-03-16 00:00:00", "3|-", "4|-", "5|-"}));
}

// ---- old outer joins ----------------------------------------------------------------------

// SQL Server's old outer joins (*= / =*) in the personnel statements, over
// rows that lack the optional rows.
class SqlOuterJoins : public SqlDialects {
protected:
    // Entry ids in jc_enumdict do not repeat across families, so a statement that joins on EnumID
    // without a family condition still finds at most one entry. The education rows go in with RwID
    // 2 before 1, so that an ORDER BY on RwID has something to do. Table names are written here in
    // other cases than in the statements, which relies on names being matched without regard to
    // case.
    void SetUp() override {
        db->ExecScript(
            "create table hr_empbaseinfo (RwID integer, BillCode varchar(20), EmpName varchar(20),"
            " EverName varchar(20), IdCard varchar(18), SexID integer, MarriageID integer, NationID integer,"
            " PolityStatusId integer, Birthday DATETIME, Photo blob, FamilyAddress varchar(60),"
            " JoinWorkTime DATETIME, AttendMyCompanyTime DATETIME, Email varchar(40), JoinTime DATETIME,"
            " JobTitileId integer, JobTitileDate DATETIME, DeptGuid varchar(38), CorpGuid varchar(38),"
            " Duty varchar(20), PositionId integer, RegisterBookStreet varchar(40), HomeplaceId integer,"
            " EmpGuid varchar(38), EmpStatusID integer, EmpOrderInDept integer);"
            "create table jc_enumdict (EnumFamily integer, EnumID integer, EnumValue varchar(20));"
            "create table jc_EmpArea (RwID integer, StdName varchar(20));"
            "create table hr_empposition (RwID integer, StdName varchar(20));"
            "create table JC_BM (RwID integer, OrgGuid varchar(38), StdCode varchar(20), StdName varchar(20));"
            "create table Hr_EmpType (RwID integer, StdCode varchar(20), StdName varchar(20));"
            "create table Hr_Empenducation (RwID integer, EmpGuid varchar(38), BeginTime varchar(10),"
            " EndTime varchar(10), GraduateSchool varchar(20), Speciality varchar(20), EducationLevelId integer,"
            " DegreeId integer, Remark varchar(20));"
            "insert into jc_enumdict values (1, 1, '男'), (1, 2, '女'), (62, 11, '已婚'), (59, 21, '汉族'),"
            " (60, 31, '党员'), (78, 41, '科长'), (78, 42, '科员'), (80, 51, '本科'), (80, 52, '研究生'),"
            " (81, 61, '学士');"
            "insert into jc_EmpArea values (1, '北京');"
            "insert into hr_empposition values (1, '工程师');"
            "insert into JC_BM values (1, '{D1}', '01', '财务科'), (2, '{C1}', '00', '总公司');"
            "insert into Hr_EmpType values (1, '01', '在职'), (2, '02', '退休');"
            // E1 has every optional row; E2 lacks the department, position, type and most
            // enumerations, its sex (11) is an entry of another family; E3 lacks the company
            // and the position; E4 lacks the department.
            "insert into hr_empbaseinfo (RwID, BillCode, EmpName, IdCard, SexID, MarriageID, NationID,"
            " PolityStatusId, FamilyAddress, Email, JobTitileId, DeptGuid, CorpGuid, Duty, PositionId,"
            " RegisterBookStreet, HomeplaceId, EmpGuid, EmpStatusID, EmpOrderInDept) values"
            " (1, '001', '张三', '110', 1, 11, 21, 99, '北京路1号', 'z@x', 1, '{D1}', '{C1}', '会计', 41, '东街', 1,"
            " '{E1}', 1, 1),"
            " (2, '002', '李四', '220', 11, null, null, null, null, null, null, '{D9}', '{C1}', '出纳', 77, null,"
            " null, '{E2}', 9, 2),"
            " (3, '003', '王五', '330', 2, null, null, null, null, null, null, '{D1}', null, '司机', 77, null, null,"
            " '{E3}', 2, 3),"
            " (4, '004', '赵六', '440', 1, null, null, null, null, null, null, null, '{C1}', null, 42, null, null,"
            " '{E4}', 1, 4);"
            "insert into Hr_Empenducation values (2, '{E1}', '2002-09-01', '2005-07-01', '研究院', '审计', 52, 99,"
            " null), (1, '{E1}', '1998-09-01', '2002-07-01', '大学', '会计', 51, 61, '本科');");
    }
};

// A statement with the rows it must give, in order, in the notation of Rows.
struct JoinCase {
    std::string Sql;
    std::vector<std::string> Expected;
    // Left empty, it means that Expected holds for Oracle too; the loop below falls back to it.
    std::vector<std::string> OracleExpected = {};  // where Oracle orders otherwise (nulls last)
};

// In "a *= b" the table of a keeps its rows, in "a =* b" the table of b does. Where no partner is
// found, the columns of the other table are null. A plain "=" in the same WHERE clause still drops
// rows without a partner, and the cases mix both kinds.
TEST_F(SqlOuterJoins, PersonnelStatementsKeepTheRowsWithoutTheirOptionalRows) {
    // Twenty columns over one employee and eight optional tables, five of which are jc_enumdict
    // under different names, each tied to its own family. The text ends after "e.EmpGuid = ", so a
    // case adds the quoted id. The department, duty and position are joined with "+", and one
    // missing part makes the whole text null, as for E2.
    const std::string fields =
        "select empname \"现名\",evername \"曾用名\",ed1.EnumValue \"性别\",ed2.EnumValue \"婚姻状况\", ed3.EnumValue "
        "\"民族\",ed4.EnumValue \"政治面貌\",e.birthday \"出生日\",e.Photo \"照片\", e.FamilyAddress \"家庭住址\",IdCard "
        "\"身份证号\",JoinWorkTime \"参加工作时间\",e.BillCode \"员工编号\", e.AttendMyCompanyTime \"进入本单位时间\",Email "
        "\"Email\",JoinTime \"加入组织时间\", p.stdname \"专业技术职称\",JobTitileDate \"职称评审时间\", "
        "d.stdname+'、'+duty+'、'+ed5.enumValue \"部门、岗位、职务\", RegisterBookStreet \"户口所在地街道\",Area.StdName "
        "\"原籍\" from hr_empbaseinfo e,jc_enumdict ed1,jc_enumdict ed2,jc_EmpArea Area, jc_enumdict "
        "ed3,jc_enumdict ed4,jc_enumdict ed5,hr_empposition p,jc_bm d where ed1.enumfamily=1 and ed1.enumid =* "
        "e.sexid and ed2.enumfamily=62 and ed2.enumid =* e.MarriageID and ed3.enumfamily=59 and ed3.enumid =* "
        "e.nationID and ed4.enumfamily=60 and ed4.enumid =* e.PolityStatusId and d.orgguid=*e.deptguid and "
        "Area.rwid =* e.HomeplaceId and ed5.enumfamily=78 and ed5.enumid =* e.PositionId and p.rwid=*e.JobTitileId "
        "and e.EmpGuid = ";
    // Stops at WHERE so that each case supplies its own joins and filter. DeptGuid is taken from
    // the department table and not from the employee, so it is null for E2 although that employee
    // carries '{D9}'.
    const std::string selector =
        "SELECT D2.StdName CorpName,e.EmpGuid,D1.StdName DeptName,e.EmpName EmpName, D1.Orgguid "
        "DeptGuid,EmpOrderInDept FROM Hr_EmpBaseInfo e,JC_BM d1,JC_BM d2,Hr_EmpType WHERE ";
    // Two NOT IN cases both leave E2 alone, for different reasons. Status 9 is the one status
    // missing from Hr_EmpType. By department, '{D9}' is missing from JC_BM, while E4 has a null
    // department, and null NOT IN a list is unknown, so E4 drops out. In the chained case the
    // second join uses a computed key: position 41 - 40 finds type 1 and 42 - 40 finds type 2. For
    // E2 and E3 position 77 has no entry, the key is null and the type stays null as well.
    const JoinCase cases[] = {
        {" select BillCode,EmpName,IdCard,d.EnumValue from hr_empbaseinfo e,Jc_EnumDict d  where e.PositionId *= "
         "d.EnumId and e.EmpGuid='{E1}'",
         {"001|张三|110|科长"}},
        {" select BillCode,EmpName,IdCard,d.EnumValue from hr_empbaseinfo e,Jc_EnumDict d  where e.PositionId *= "
         "d.EnumId and e.EmpGuid='{E2}'",
         {"002|李四|220|-"}},
        {fields + "'{E1}'", {"张三|-|男|已婚|汉族|-|-|-|北京路1号|110|-|001|-|z@x|-|工程师|-|财务科、会计、科长|东街|北京"}},
        // the family conditions hold before the join: sex 11 is no entry of family 1
        {fields + "'{E2}'", {"李四|-|-|-|-|-|-|-|-|220|-|002|-|-|-|-|-|-|-|-"}},
        {"select begintime,endtime,GraduateSchool,Speciality,ed1.enumvalue, ed2.enumvalue,edu.remark from "
         "Hr_Empenducation edu ,jc_enumdict ed1,jc_enumdict ed2 where ed1.enumid=*edu.EducationLevelId and "
         "ed2.enumid=*edu.degreeid and edu.EmpGuid = '{E1}' Order by rwid",
         {"1998-09-01|2002-07-01|大学|会计|本科|学士|本科", "2002-09-01|2005-07-01|研究院|审计|研究生|-|-"}},
        {selector + "e.DeptGuid *= d1.OrgGuid and e.CorpGuid *= d2.OrgGuid AND EmpStatusID *= HR_EmpType.Rwid AND "
                    "EmpStatusID not in (Select rwid from hr_EmpType) ORDER BY e.EmpOrderInDept,e.EmpName ",
         {"总公司|{E2}|-|李四|-|2"}},
        {selector + "e.DeptGuid *= d1.OrgGuid and e.CorpGuid *= d2.OrgGuid AND EmpStatusID *= HR_EmpType.Rwid AND "
                    "e.DeptGuid not in (Select OrgGuid from JC_BM) ORDER BY e.EmpOrderInDept,e.EmpName ",
         {"总公司|{E2}|-|李四|-|2"}},
        {selector + "e.DeptGuid = d1.OrgGuid and e.CorpGuid *= d2.OrgGuid AND EmpStatusID = HR_EmpType.Rwid AND "
                    "Hr_EmpType.StdCode Like '0%' and e.DeptGuid In ( '{D1}' ) ORDER BY e.EmpOrderInDept,e.EmpName ",
         {"总公司|{E1}|财务科|张三|{D1}|1", "-|{E3}|财务科|王五|{D1}|3"}},
        {"select JC_BM.STDNAME,EmpName,Duty,JC_ENUMDICT.ENUMVALUE,AttendmyCompanyTime From  HR_EMPBASEINFO "
         "e,JC_BM,JC_ENUMDICT  WHERE  e.DeptGuid = JC_BM.OrgGuid  AND E.POSITIONID*=JC_ENUMDICT.ENUMID AND "
         "E.EMPGUID = '{E3}'",
         {"财务科|王五|司机|-|-"}},
        {"select e.billcode,e.empname,JC_BM.stdname,Hr_EmpType.StdName EmpTypeName,e.EmpGuid from hr_empbaseinfo "
         "e,JC_BM,  Hr_EmpType where e.deptguid *= JC_BM.orgguid and e.empstatusid=Hr_EmpType.RwID    And e.EmpGuid "
         "In ('{E1}','{E2}','{E4}')  Order By billcode",
         {"001|张三|财务科|在职|{E1}", "004|赵六|-|在职|{E4}"}},
        {"select JC_BM.STDNAME,EmpName,Duty,JC_ENUMDICT.ENUMVALUE,AttendmyCompanyTime,HR_EmpType.StdName,"
         "JC_BM.ORGGUID From  HR_EMPBASEINFO e,JC_BM,JC_ENUMDICT,HR_EmpType  WHERE  e.DeptGuid = JC_BM.OrgGuid AND "
         "e.EmpStatusId *= HR_EmpType.RwID  AND E.POSITIONID*=JC_ENUMDICT.ENUMID AND E.EMPGUID = '{E3}'",
         {"财务科|王五|司机|-|-|退休|{D1}"}},
        {"select e.billcode,e.empname,d.stdname,enum.ENUMVALUE,e.EmpGuid from hr_empbaseinfo e,JC_BM d,  "
         "JC_ENUMDICT enum where e.deptguid *= d.orgguid and e.empstatusid=enum.ENUMID    And e.EmpGuid In "
         "('{E1}','{E4}')  Order By StdName,EmpName",
         {"004|赵六|-|男|{E4}", "001|张三|财务科|男|{E1}"},
         {"001|张三|财务科|男|{E1}", "004|赵六|-|男|{E4}"}},
        // a chain: the position is optional towards the employee, its type towards the position
        {"select e.BillCode, d.EnumValue, t.StdName from hr_empbaseinfo e, jc_enumdict d, Hr_EmpType t "
         "where e.PositionId *= d.EnumID and d.EnumFamily = 78 and d.EnumID - 40 *= t.RwID order by e.BillCode",
         {"001|科长|在职", "002|-|-", "003|-|-", "004|科员|退休"}},
    };
    // the personnel texts are written for SQL Server; on a connection of the
    // other SQL type they answer the same rows
    for (TSqlConnection* conn : {&mss, &ora})
        for (const JoinCase& c : cases) {
            // The same text runs twice, so the trace also says which connection failed.
            SCOPED_TRACE(c.Sql + (conn == &ora ? " (Oracle)" : ""));
            // Only a case with its own Oracle rows differs: sorted by StdName, E4 without a
            // department comes first in SQL Server and last in Oracle.
            EXPECT_EQ(Rows(conn->OpenRecordSet(c.Sql)),
                      conn == &ora && !c.OracleExpected.empty() ? c.OracleExpected : c.Expected);
        }
}

// ---- statements of another meaning ------------------------------------------------------

TEST_F(SqlDialects, SelectListAliasWithEquals) {
    // At the top of a select item "name = expression" names the column and is not a comparison;
    // otherwise the fields would show truth values. The name may be plain, Chinese or in square
    // brackets, and the brackets are not part of it. The last item has no alias and shows that a
    // plain column among them still works.
    IQELRecordSet rs = mss.OpenRecordSet(
        "select Code = StdCode, 名称 = StdName + '', [Count] = Qty * 2, StdCode from jc_zc order by RwID");
    // ASSERT, because the calls to FieldName below need these fields to exist.
    ASSERT_EQ(rs->FieldCount(), 4);
    EXPECT_EQ(rs->FieldName(0), "Code");
    EXPECT_EQ(rs->FieldName(1), "名称");
    EXPECT_EQ(rs->FieldName(2), "Count");
    EXPECT_EQ(Rows(rs), (std::vector<std::string>{"001|电脑|4|001", "002|打印机|2|002"}));
    // a comparison elsewhere stays a comparison
    EXPECT_EQ(mss.OpenValue("select count(*) from jc_zc where StdCode = '001'").AsInteger(), 1);
}

TEST_F(SqlDialects, UpdateWithAliasAndQualifiedTargets) {
    // The alias stands before the table's columns on both sides of "=" in SET. Qty goes from 2 to
    // 3, and the row count of 1 shows that p.RwID in the WHERE clause was resolved too.
    EXPECT_EQ(ora.ExecuteSQL("update jc_zc p set p.StdName = p.StdName || '*', p.Qty = p.Qty + 1 where p.RwID = 1"), 1);
    EXPECT_EQ(Rows(ora.OpenRecordSet("select StdName, Qty from jc_zc where RwID = 1")),
              std::vector<std::string>{"电脑*|3"});
}

TEST_F(SqlDialects, UpdateAliasFromJoinUpdatesTheJoinedRows) {
    // Only code '002' has a partner in jc_zc; '009' matches nothing and must neither add a row nor
    // change one.
    db->ExecScript(
        "create table jc_zc_new (Code varchar(20), NewName varchar(60));"
        "insert into jc_zc_new values ('002', '复印机'), ('009', '无');");
    // UPDATE names the alias a, and the real table appears in FROM. Row 1 meets Qty > 0 but has no
    // partner in the join, so it keeps its name and one row is changed.
    EXPECT_EQ(mss.ExecuteSQL("update a set a.StdName = b.NewName from jc_zc a inner join jc_zc_new b on "
                             "a.StdCode = b.Code where a.Qty > 0"),
              1);
    EXPECT_EQ(Rows(mss.OpenRecordSet("select StdName from jc_zc order by RwID")),
              (std::vector<std::string>{"电脑", "复印机"}));
    // Here the target goes by its own name in FROM and the set column is unqualified. Row 2 is
    // again the one that joins.
    EXPECT_EQ(mss.ExecuteSQL("update jc_zc set Qty = 7 from jc_zc join jc_zc_new n on jc_zc.StdCode = n.Code"), 1);
    EXPECT_EQ(mss.OpenValue("select Qty from jc_zc where RwID = 2").AsInteger(), 7);
    // The table named by UPDATE and aliased in FROM: only the joined rows change.
    EXPECT_EQ(mss.ExecuteSQL("update jc_zc set Qty = 5 from jc_zc z inner join jc_zc_new n on z.StdCode = n.Code "
                             "where n.NewName = '复印机'"),
              1);
    // Row 1 still holds 2. If jc_zc z in FROM were taken as a second copy unrelated to the target,
    // the update would have reached row 1 as well.
    EXPECT_EQ(Rows(mss.OpenRecordSet("select Qty from jc_zc order by RwID")), (std::vector<std::string>{"2", "5"}));
    // Puts row 2 back to 7, so the quantities are 2 and 7 before the refused statements run.
    EXPECT_EQ(mss.ExecuteSQL("update jc_zc set Qty = 7 from jc_zc z inner join jc_zc_new n on z.StdCode = n.Code"), 1);
    // Two forms are refused: a left join, and a FROM whose first table is not the target. The
    // message has to name the construct.
    for (const char* sql :
         {"update a set a.Qty = 0 from jc_zc a left join jc_zc_new b on a.StdCode = b.Code",
          "update a set a.Qty = 0 from jc_zc_new b join jc_zc a on a.StdCode = b.Code"}) {
        SCOPED_TRACE(sql);
        try {
            mss.ExecuteSQL(sql);
            ADD_FAILURE() << "accepted";
        } catch (const ESqlError& e) {
            EXPECT_NE(std::string(e.what()).find("UPDATE … FROM"), std::string::npos) << e.what();
        }
    }
    // 2 + 7 = 9, so neither refused statement set a quantity to 0 before it was stopped.
    EXPECT_EQ(mss.OpenValue("select sum(Qty) from jc_zc").AsInteger(), 9);
}

TEST_F(SqlDialects, UpdateFromItsOwnTargetIsAPlainUpdate) {
    // FROM naming only the table being updated: each row takes its own
    // values, as the server reads it, not those of a self join.
    for (const char* sql : {"update jc_zc set Qty = RwID * 10 from jc_zc where StdCode <> ''",
                            "Update JC_ZC Set Qty = RwID * 10 From jc_zc  Where StdCode <> '' And RwID In (1, 2)",
                            "update jc_zc set Qty = RwID * 10 from jc_zc"}) {
        SCOPED_TRACE(sql);
        // Resets the quantities directly on the database, so that each of the three spellings has
        // to produce 10 and 20 itself and cannot pass on the result of the one before.
        db->Execute("update jc_zc set Qty = 0");
        EXPECT_EQ(mss.ExecuteSQL(sql), 2);
        EXPECT_EQ(Rows(mss.OpenRecordSet("select Qty from jc_zc order by RwID")), (std::vector<std::string>{"10", "20"}));
    }
    // With a condition on one row, row 1 keeps the 10 from the loop. The update must not spread to
    // rows outside the WHERE clause.
    EXPECT_EQ(mss.ExecuteSQL("update jc_zc set Qty = 3 from jc_zc where RwID = 2"), 1);
    EXPECT_EQ(Rows(mss.OpenRecordSet("select Qty from jc_zc order by RwID")), (std::vector<std::string>{"10", "3"}));
}

TEST_F(SqlDialects, ARolledBackTransactionRunsItsStatementsAndKeepsNothing) {
    // The returned count is that of the rows the statements touched before they were undone: 2 for
    // the update here, and 2 updated plus 2 deleted = 4 for the next text.
    EXPECT_EQ(mss.ExecuteSQL("Begin Tran Update jc_zc Set Qty= Qty * 2 From jc_zc RollBack "), 2);
    EXPECT_EQ(mss.ExecuteSQL("begin transaction update jc_zc set Qty = 1; delete from jc_zc; rollback tran;"), 4);
    // The quantities of SetUp, and both rows still there after the delete.
    EXPECT_EQ(Rows(mss.OpenRecordSet("select Qty from jc_zc order by RwID")), (std::vector<std::string>{"2", "1"}));
    {
        // Inside a transaction of the caller: only the checked statements are undone.
        TSqlDatabase::Transaction outer(*db);
        // This change belongs to the caller's transaction and has to survive the rollback written
        // in the next statement. If that rollback undid everything, Qty would be back at 2 and not
        // 9.
        mss.ExecuteSQL("update jc_zc set Qty = 9 where RwID = 1");
        mss.ExecuteSQL("Begin Tran Update jc_zc Set Qty= 0 From jc_zc RollBack");
        outer.Commit();
    }
    EXPECT_EQ(Rows(mss.OpenRecordSet("select Qty from jc_zc order by RwID")), (std::vector<std::string>{"9", "1"}));
    // A statement the engine refuses fails the check with its message.
    EXPECT_THROW(mss.ExecuteSQL("Begin Tran Update jc_zc Set NoSuchColumn= 1 From jc_zc RollBack"), ESqlError);
    // Texts that start a transaction but do not fit the accepted form of begin, statements and a
    // final rollback on SQL Server. Each must be refused with a message that names the transaction
    // statement.
    const std::pair<TSqlConnection*, const char*> refused[] = {
        {&mss, "Begin Tran update jc_zc set Qty = 0 Commit"},              // kept: not a check
        {&mss, "Begin Tran update jc_zc set Qty = 0 commit RollBack"},     // a second transaction statement
        {&mss, "Begin Tran update jc_zc set Qty = 0"},                     // never rolled back
        {&ora, "Begin Tran update jc_zc set Qty = 0 RollBack"},            // SQL Server only
    };
    for (const auto& [conn, sql] : refused) {
        SCOPED_TRACE(sql);
        try {
            conn->ExecuteSQL(sql);
            ADD_FAILURE() << "accepted";
        } catch (const ESqlError& e) {
            EXPECT_NE(std::string(e.what()).find("事务语句"), std::string::npos) << e.what();
        }
    }
    // The form is accepted by ExecuteSQL alone; opening it as a record set is an error.
    EXPECT_THROW(mss.OpenRecordSet("Begin Tran select Qty from jc_zc RollBack"), ESqlError);
    // Same rows as before the refused texts, so none of them left a 0 behind, including those
    // without a rollback.
    EXPECT_EQ(Rows(mss.OpenRecordSet("select Qty from jc_zc order by RwID")), (std::vector<std::string>{"9", "1"}));
}

TEST_F(SqlDialects, TheServersDatabaseListIsRefusedByName) {
    // The message has to repeat the table name as the statement wrote it, so that a reader of the
    // error can find the place.
    try {
        mss.OpenRecordSet("select NAME from MASTER..SYSDATABASES");
        FAIL() << "accepted";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("MASTER..SYSDATABASES"), std::string::npos) << e.what();
    }
}

TEST_F(SqlDialects, ConvertWithStyles) {
    // Style 120 gives date and time, and varchar(10) cuts it after the day: ten characters, as in
    // 2024-06-30. The pattern is checked first, then the value against the platform's own Date().
    const std::string today = mss.OpenValue("select convert(varchar(10), getdate(), 120)").AsString();
    EXPECT_TRUE(std::regex_match(today, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << today;
    EXPECT_EQ(today, DateToStr(Date()));
    // The style number sets the form of the text and the length then cuts it. Converting to int
    // drops the fraction, so 12.7 becomes 12. 2.675 must round to 2.68, although the nearest
    // binary double lies just under 2.675 and rounding that value would give 2.67. Unknown styles
    // and types are errors, while a null stays null whatever the style.
    Check(mss, {
                   {"convert(varchar(19), '2024-06-30 13:05:09', 120)", "2024-06-30 13:05:09"},
                   {"convert(varchar(8), '2024-06-30', 112)", "20240630"},
                   {"convert(varchar(10), '2024-06-30', 111)", "2024/06/30"},
                   {"convert(char(10), '2024-06-30', 23)", "2024-06-30"},
                   {"convert(varchar(10), '2024-06-30 13:05:09', 108)", "13:05:09"},
                   {"convert(varchar, 12)", "12"},
                   {"convert(varchar(3), 'abcdef')", "abc"},
                   {"convert(int, '12')", "12"},
                   {"convert(int, 12.7)", "12"},
                   {"convert(int, 'x')", kError},
                   {"convert(numeric(10,2), 2.675)", "2.68"},
                   {"convert(datetime, '20240630')", "2024-06-30 00:00:00"},
                   {"convert(date, '2024-06-30 13:05:09')", "2024-06-30"},
                   {"convert(varchar(10), '2024-06-30', 999)", kError},
                   {"convert(varchar(10), null, 120)", kNull},
                   {"convert(xml, 'a')", kError},
               });
}

TEST_F(SqlDialects, RownumLimitsBeforeItSorts) {
    // The rows go in as c, a, b, so "the first two rows" (c, a) and "the two smallest" (a, b) are
    // different sets. The expected answers count on rows being numbered in the order they were
    // inserted.
    db->ExecScript("create table t_code (Code varchar(10), Name varchar(10));"
                   "insert into t_code values ('c', 'C'), ('a', 'A'), ('b', 'B');");
    using V = std::vector<std::string>;
    // Oracle takes the first two rows (c, a), then sorts them.
    EXPECT_EQ(Rows(ora.OpenRecordSet("select Code from t_code where rownum <= 2 order by Code")), (V{"a", "c"}));
    // The sort column is written with the table alias, one select item is renamed, and the order
    // is descending. The limit must still pick c and a before the sort.
    EXPECT_EQ(Rows(ora.OpenRecordSet("select t.Code, t.Name N from t_code t where rownum < 3 order by t.Code desc")),
              (V{"c|C", "a|A"}));
    // With "*" the sort column has to be found among the columns of the table; in the next
    // statement it is given by its position, 2 for Name.
    EXPECT_EQ(Rows(ora.OpenRecordSet("select * from t_code where rownum <= 2 order by Name")), (V{"a|A", "c|C"}));
    EXPECT_EQ(Rows(ora.OpenRecordSet("select Code, Name from t_code where rownum <= 2 order by 2 desc")),
              (V{"c|C", "a|A"}));
    // TOP sorts first, as the server does
    EXPECT_EQ(Rows(mss.OpenRecordSet("select top 2 Code from t_code order by Code")), (V{"a", "b"}));
    try {
        // The sort key is an expression over a column that the select list does not hold. It is
        // refused with a message naming ROWNUM, and not answered with rows in a doubtful order.
        ora.OpenRecordSet("select Code from t_code where rownum <= 2 order by upper(Name)");
        FAIL() << "accepted";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("ROWNUM"), std::string::npos) << e.what();
    }
}

TEST_F(SqlDialects, IntegerArgumentsOutOfRangeAreHeld) {
    // 1e30 is far beyond a 64-bit integer, whose limit is about 9.2e18, and converting such a
    // double directly is undefined in C++. A start beyond the text gives null, a length beyond it
    // gives the rest, and a rounding position far to the left gives 0. space(1e30) is an error, as
    // no such text can be built.
    Check(ora, {
                   {"substr('abc', 1e30)", kNull},
                   {"substr('abc', -1e30)", kNull},
                   {"substr('abc', 2, 1e30)", "bc"},
                   {"substr('abc', 1e300, -1e300)", kNull},
                   {"space(1e30)", kError},
                   {"space(-1e30)", kNull},
                   {"instr('abc', 'b', 1e30)", "0"},
                   {"instr('abc', 'b', -1e30)", "0"},
                   {"instr('abc', 'b', 1, 1e30)", "0"},
                   {"round(1.25, 1e30)", "1.25"},
                   {"round(125, -1e30)", "0"},
                   {"trunc(1.25, -1e30)", "0"},
               });
    // SQL Server's substring gives an empty text where Oracle's substr gives null. A start of
    // -1e30 with a length of 1e30 ends before the first character, so nothing is returned. The
    // last case starts at the smallest 64-bit integer, where subtracting even 1 would overflow.
    Check(mss, {
                   {"substring('abc', 1, 1e30)", "abc"},
                   {"substring('abc', -1e30, 1e30)", ""},
                   {"substring('abc', 1e30, 1)", ""},
                   {"substring('abc', -9223372036854775808, 0)", ""},
               });
}

// ---- roll-ups ---------------------------------------------------------------------------------

class SqlRollup : public SqlDialects {
protected:
    // The amounts are powers of two, so a sum tells which rows went into it: 7 is 1 + 2 + 4, the
    // three rows of region N, and 63 is all six. Some rows have a real null as city or region,
    // which only grouping() can tell from the null of a subtotal row.
    void SetUp() override {
        db->ExecScript(
            "create table sales (Region varchar(10), City varchar(10), Shop varchar(10), Amount integer);"
            "insert into sales values ('N', 'A', 's1', 1), ('N', 'A', 's2', 2), ('N', 'B', 's1', 4),"
            " ('S', 'C', 's1', 8), ('S', null, 's1', 16), (null, null, 's9', 32);");
    }
};

TEST_F(SqlRollup, LevelsAndMarkersAsTheServersGiveThem) {
    using V = std::vector<std::string>;
    // In the first case "S|-|16|0|0" is the shop without a city and "S|-|24|0|1" the subtotal 8 +
    // 16. "-|-|32|0|1" is the subtotal of the null region, and "-|-|63|1|1" the grand total. A
    // composite element such as (City, Shop) is rolled up in one step and gives no subtotal per
    // city. With Region outside the roll-up there is no grand total either.
    const struct {
        const char* Sql;
        V Rows;
    } cases[] = {
        // two columns: each city, its region's subtotal after it, the grand total last
        {"select Region, City, sum(Amount) S, grouping(Region) GR, grouping(City) GC from sales "
         "group by rollup(Region, City)",
         {"N|A|3|0|0", "N|B|4|0|0", "N|-|7|0|1", "S|C|8|0|0", "S|-|16|0|0", "S|-|24|0|1", "-|-|32|0|0",
          "-|-|32|0|1", "-|-|63|1|1"}},
        // the same ordered by region (Oracle sorts nulls last)
        {"select Region, sum(Amount) S, grouping(City) GC from sales group by rollup(Region, City) "
         "order by Region, 3, 2",
         {"N|3|0", "N|4|0", "N|7|1", "S|8|0", "S|16|0", "S|24|1", "-|32|0", "-|32|1", "-|63|1"}},
        // three columns
        {"select Region, City, Shop, sum(Amount) from sales where Region = 'N' group by rollup(Region, City, Shop)",
         {"N|A|s1|1", "N|A|s2|2", "N|A|-|3", "N|B|s1|4", "N|B|-|4", "N|-|-|7", "-|-|-|7"}},
        // a column kept in every level, a composite element, decode on the marker
        {"select Region, decode(grouping(City), 1, '小计', City) City, count(*) N from sales "
         "where Region is not null group by Region, rollup((City, Shop)) order by Region, grouping(City), City",
         {"N|A|1", "N|A|1", "N|B|1", "N|小计|3", "S|C|1", "S|-|1", "S|小计|2"}},
        // HAVING sees the level's markers
        {"select Region, sum(Amount) from sales group by rollup(Region) having grouping(Region) = 1 or sum(Amount) > 10",
         {"S|24", "-|32", "-|63"}},
        // in a sub-query
        {"select count(*) from (select Region, sum(Amount) s from sales group by rollup(Region)) v", {"4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        // Rows are compared in order, so the statements without ORDER BY also fix where a subtotal
        // stands: after the rows it sums up.
        EXPECT_EQ(Rows(ora.OpenRecordSet(c.Sql)), c.Rows);
    }
    // SQL Server: WITH ROLLUP, nulls first when sorting
    EXPECT_EQ(Rows(mss.OpenRecordSet("select Region, sum(Amount) from sales group by Region with rollup "
                                     "order by Region, 2")),
              (V{"-|32", "-|63", "N|7", "S|24"}));
}

TEST_F(SqlRollup, ColumnNamesAndTheYearEndTotalRow) {
    db->ExecScript(
        "create table jzzf_cznzjy (dwbh varchar(40), nd integer, kmbm varchar(10), zfxmbm varchar(10),"
        " QNYSSHJ CURRENCY REAL, SQJZHJ CURRENCY REAL);"
        "create table jc_yskm (stdcode varchar(10), stdname varchar(40));"
        "create table jc_zfxm (stdcode varchar(10), stdname varchar(40), nd integer);"
        "insert into jc_yskm values ('2010101', '行政运行'), ('2010102', '一般行政管理事务');"
        "insert into jc_zfxm values ('P1', '项目一', 0), ('P2', '项目二', 2024);"
        "insert into jzzf_cznzjy values ('U1', 2024, '2010102', 'P2', 50, 5), ('U1', 2024, '2010101', 'P1', 100, 10),"
        " ('U1', 2024, '2010101', null, 30, 3), ('U2', 2024, '2010101', 'P1', 999, 99);");
    // The four columns sit in a double bracket, so they form one level and the result has a single
    // total row. decode puts '合计' where the subject's name would be null. The left join keeps the
    // entry without a project, and a project with nd 0 fits any year.
    const std::string sql =
        "select km.stdcode KMBM, decode(grouping(km.stdcode), 1, '合计', km.stdname) KMMC, xm.stdcode xmbm, "
        "xm.stdname XMMC, sum(jy.QNYSSHJ) QNYSHJ, sum(jy.SQJZHJ) JZHJ, 0.00 PFHJ "
        "from jzzf_cznzjy jy inner join jc_yskm km on km.stdcode = jy.kmbm "
        "left join jc_zfxm xm on xm.stdcode = jy.zfxmbm and (xm.nd = jy.nd or xm.nd = 0) "
        "where jy.dwbh = 'U1' and jy.nd = 2024 "
        "group by rollup((km.stdcode, km.stdname, xm.stdcode, xm.stdname)) order by kmbm, xmbm";
    IQELRecordSet rs = ora.OpenRecordSet(sql);
    ASSERT_EQ(rs->FieldCount(), 7);
    // Field names keep the case of the alias, KMBM and xmbm, although ORDER BY writes the first
    // one in lower case.
    EXPECT_EQ(rs->FieldName(0), "KMBM");
    EXPECT_EQ(rs->FieldName(1), "KMMC");
    EXPECT_EQ(rs->FieldName(2), "xmbm");
    // Totals over unit U1: 100 + 30 + 50 = 180 and 10 + 3 + 5 = 18; the 999 of U2 stays out.
    // Oracle sorts nulls last, which puts the row without a project after P1 and the total row at
    // the end.
    EXPECT_EQ(Rows(rs), (std::vector<std::string>{"2010101|行政运行|P1|项目一|100|10|0",
                                                  "2010101|行政运行|-|-|30|3|0",
                                                  "2010102|一般行政管理事务|P2|项目二|50|5|0", "-|合计|-|-|180|18|0"}));
}

TEST_F(SqlRollup, ExpenditureTypeSubtotalsOfThePlanComparison) {
    // roll-up first over the type name, then over (subject, project, type):
    // a row without subject shows the type's name, the grand total "合计".
    db->ExecScript(
        "create table v_plan (zclxmc varchar(20), kmdm varchar(10), kmmc varchar(20), YSJE integer, ljSB integer);"
        "insert into v_plan values ('基本支出', '201', '行政', 100, 40), ('基本支出', '202', '事务', 50, 0),"
        " ('项目支出', '201', '行政', 30, 30);");
    // Three kinds of row share the first column. A detail row has kmmc and shows it; in a type's
    // subtotal kmmc is null and nvl falls back to zclxmc; in the grand total zclxmc is null too,
    // so grouping() has to be asked first. The last column works on sums: 150 - 40 = 110 for the
    // first type.
    const std::string sql =
        "select decode(grouping(zclxmc), 1, '合计', nvl(kmmc, zclxmc)) KMMC, kmdm, sum(YSJE) YSJE, sum(ljSB) ljSB, "
        "sum(YSJE) - sum(ljSB) SY from v_plan group by rollup(zclxmc, (kmdm, kmmc))";
    EXPECT_EQ(Rows(ora.OpenRecordSet(sql)),
              (std::vector<std::string>{"行政|201|100|40|60", "事务|202|50|0|50", "基本支出|-|150|40|110",
                                        "行政|201|30|30|0", "项目支出|-|30|30|0", "合计|-|180|70|110"}));
}

TEST_F(SqlRollup, WhatCannotBeMappedIsRefused) {
    // Three statements with no clear mapping: a sort by an expression over a column that is not
    // grouped, "*" in a grouped select, and grouping() of a column outside the roll-up.
    for (const char* sql : {"select Region, sum(Amount) from sales group by rollup(Region) order by upper(City)",
                            "select * from sales group by rollup(Region)",
                            "select grouping(City) from sales group by rollup(Region)"}) {
        SCOPED_TRACE(sql);
        try {
            ora.OpenRecordSet(sql);
            ADD_FAILURE() << "accepted";
        } catch (const ESqlError& e) {
            // The prefix shows that the refusal comes with the platform's own message form.
            EXPECT_NE(std::string(e.what()).find("SQL: "), std::string::npos) << e.what();
        }
    }
}

// ---- the row source and the area table ---------------------------------------------------

TEST_F(SqlDialects, NumberedRowsFromTheSystemView) {
    // Under the prefix 2024001 the numbers 1, 2 and 4 are taken. '2024002003' has another prefix:
    // if its 003 were counted, 3 would seem taken and the answer would be 5.
    db->ExecScript("create table jc_ysxm (stdcode varchar(10));"
                   "insert into jc_ysxm values ('2024001001'), ('2024001002'), ('2024001004'), ('2024002003');");
    // Numbers 1 to 100 come from a row source, those in use are removed, and the smallest one left
    // is the next number. "+ 0" turns '001' into 1 so that it compares with n as a number. If all
    // 100 were in use, min would be null and nvl would give 0.
    const std::string text =
        "select nvl(min(nt.n),0) NextBH from (select rownum n from all_objects where rownum < 101) nt "
        "where nt.n not in (select substr(stdcode, 8, 3) + 0 from jc_ysxm "
        "where substr(stdcode, 1, 7) = '2024001' and length(stdcode) = 10)";
    EXPECT_EQ(ora.OpenValue(text).AsInteger(), 3);
    // all_objects must supply 100 rows although the test database has only a few tables, otherwise
    // the search above would run out of numbers early.
    EXPECT_EQ(ora.OpenValue("select count(*) from (select rownum n from all_objects where rownum < 101) nt")
                  .AsInteger(),
              100);
}

TEST(SqlPlatformTables, TheUnitQueryOfTheExportRunsOverTheAreaTable) {
    // Opened with the default options, unlike the fixture, so the platform's own tables are
    // present. The rows below go into three of them without creating them.
    auto db = TSqlDatabase::Open(":memory:");
    TSqlConnection conn(db);
    ASSERT_TRUE(db->TableExists("Jc_EmpArea"));
    // jc_dqyspc holds one row, as the statement reads it with a sub-query in the select list that
    // should give a single value. The unit's ids 3 and 7 point to the industry type and the area
    // inserted just before it.
    db->ExecScript(
        "create table jc_dqyspc (ysnd varchar(4));"
        "insert into jc_dqyspc values ('2009');"
        "insert into Jc_IndustryType (RwID, StdName, StdCode) values (3, '行政单位', '21');"
        "insert into Jc_EmpArea (RwID, StdName, StdCode) values (7, '东城区', '110101');"
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", IndustryTypeId, WorkAreaId, OrgManager) "
        "values (5, '140001', '某单位', -2, 3, 7, '张三');");
    // Format puts 5, the RwID of the unit, in place of %d. LEVEL is quoted throughout because it
    // is a word of Oracle's own SQL.
    const std::string text = Format(
        "SELECT (select ysnd from jc_dqyspc) as YSNF,sys_orgunit.shoulvcode as DWDM0,Jc_IndustryType.Stdcode  as "
        "DWLX,sys_orgunit.stdcode as DWDM, sys_orgunit.stdname as DWMC,'140' as DWDM1J,sys_orgunit.orgaddress as "
        "DWADDR,sys_orgunit.orgtel as DWTEL,sys_orgunit.orgfax as DWCZ,sys_orgunit.orgpostalcode as DWYB,'' as DWPASS, "
        "sys_orgunit.orgmanager as DWFZR,sys_orgunit.hrsoftmanager as DWCWFZR,sys_orgunit.hrmanager as DWLXR,'' as "
        "BY1,'' as BY2,(case when sys_orgunit.\"LEVEL\"=2 then '' when sys_orgunit.\"LEVEL\"=3 then '' else '底层单位' "
        "end) as BY3,(case when sys_orgunit.\"LEVEL\"=1 then '10' when sys_orgunit.\"LEVEL\"=2 then '11' when "
        "sys_orgunit.\"LEVEL\"=-2 then '01' when sys_orgunit.\"LEVEL\"=3 then '11'  when sys_orgunit.\"LEVEL\"=-3 then "
        "'01' when sys_orgunit.\"LEVEL\"=-4 then '01' else '' end) as BY4,'110101' as DWDQ,'' as XFBZ,"
        "sys_orgunit.\"LEVEL\" as DWJC  from sys_orgunit left outer join Jc_IndustryType on "
        "sys_orgunit.industrytypeid=Jc_IndustryType.Rwid left outer join Jc_EmpArea on sys_orgunit.WorkAreaId = "
        "Jc_EmpArea.Rwid where sys_orgunit.rwid=%d",
        {5});
    IQELRecordSet rs = conn.OpenRecordSet(text);
    // One unit and at most one partner in each left join give one record. ASSERT stops here, as
    // the field checks below need that record.
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldByName("YSNF").AsString(), "2009");
    EXPECT_EQ(rs->FieldByName("DWLX").AsString(), "21");
    EXPECT_EQ(rs->FieldByName("DWMC").AsString(), "某单位");
    // The unit has level -2. The first CASE names only 2 and 3, so it falls to its ELSE branch,
    // and the second maps -2 to '01'.
    EXPECT_EQ(rs->FieldByName("BY3").AsString(), "底层单位");
    EXPECT_EQ(rs->FieldByName("BY4").AsString(), "01");
    EXPECT_EQ(rs->FieldByName("DWJC").AsInteger(), -2);
    EXPECT_EQ(rs->FieldByName("DWFZR").AsString(), "张三");
    // The long statement joins the area table but selects no column of it, so the link through
    // WorkAreaId is checked here on its own.
    EXPECT_EQ(conn.OpenValue("select a.StdName from Sys_OrgUnit o join Jc_EmpArea a on a.RwID = o.WorkAreaId")
                  .AsString(),
              "东城区");
}

TEST(SqlIntegerLists, OnlyPlainDecimalIntegers) {
    // Blanks around a number are accepted, and so is a list of one.
    for (const char* good : {"1", "1,2,3", " 1 , 22 ,333 ", "0"}) EXPECT_TRUE(IsSqlIntegerList(good)) << good;
    // A list needs a number on both sides of each comma, and signs, fractions, exponents and
    // hexadecimal forms are refused. "1 2" fails although blanks are allowed elsewhere, as a blank
    // does not separate numbers. The last entry has 19 digits: it would still fit a 64-bit
    // integer, but the accepted length is shorter.
    for (const char* bad : {"", " ", ",", "1,", ",1", "1,,2", "$1", "$FF", "0x2", "1 2", "-1", "+1", "1.5", "1e3",
                            "1) or (1=1", "1;drop table t", "1234567890123456789"})
        EXPECT_FALSE(IsSqlIntegerList(bad)) << bad;
}

}  // namespace

}  // namespace test_sql_dialects

namespace test_sql_dialects {

// SQL Server's LIKE in SQL type 2: bracket classes, the escaped bracket a
// text gets for a literal "[", % and _ as usual, ASCII case ignored; SQL
// type 1 keeps Oracle's case-sensitive LIKE without classes.
TEST_F(SqlDialects, LikeHonoursSqlServerBracketClasses) {
    // "[[]" is a class that holds just the opening bracket, so 'A[[]1%' asks for "A[1" at the
    // start: 'A[1]x' fits, while 'A1]x' and 'A[[]1' do not. A closing bracket outside a class
    // stands for itself, and so does an opening one that is never closed. A null operand makes the
    // comparison unknown, and the CASE then takes its ELSE branch.
    Check(mss, {{"case when 'A[1]x' like 'A[[]1%' then 1 else 0 end", "1"},
                {"case when 'A1]x' like 'A[[]1%' then 1 else 0 end", "0"},
                {"case when 'A[[]1' like 'A[[]1%' then 1 else 0 end", "0"},
                {"case when 'B7' like '[a-c]_' then 1 else 0 end", "1"},
                {"case when 'd7' like '[a-c]_' then 1 else 0 end", "0"},
                {"case when 'd7' like '[^a-c]7' then 1 else 0 end", "1"},
                {"case when '50%' like '50[%]' then 1 else 0 end", "1"},
                {"case when '500' like '50[%]' then 1 else 0 end", "0"},
                {"case when '项目[一]' like '项目[[]_]' then 1 else 0 end", "1"},
                {"case when 'a_b' like 'a!_b' escape '!' then 1 else 0 end", "1"},
                {"case when 'axb' like 'a!_b' escape '!' then 1 else 0 end", "0"},
                {"case when 'A[' like 'A[' then 1 else 0 end", "1"},
                {"case when 'abc' like 'A%C' then 1 else 0 end", "1"},
                {"case when null like 'a%' then 1 else 0 end", "0"}});
    // For Oracle the brackets are plain characters, so 'A[1]%' fits 'A[1]x' directly, and 'abc'
    // does not fit 'A%' because of the case.
    Check(ora, {{"case when 'A[1]x' like 'A[1]%' then 1 else 0 end", "1"},
                {"case when 'abc' like 'A%' then 1 else 0 end", "0"}});
    // The stored codes serve both as texts and as patterns. Used as patterns against 'A102',
    // 'A[1]%' reads as A1 and anything after it, 'A1%' fits directly, and 'A[1]02%' reads as A102,
    // so all three rows are found.
    db->ExecScript("insert into jc_zc (RwID, StdCode, StdName) values (3, 'A[1]', '甲'), (4, 'A1', '乙'),"
                   " (5, 'A[1]02', '丙');");
    // With the bracket escaped, the pattern asks for the literal text "A[1]". Row 4 holds 'A1' and
    // is left out.
    EXPECT_EQ(Rows(mss.OpenRecordSet("select StdName from jc_zc where StdCode like 'A[[]1]%' order by RwID")),
              (std::vector<std::string>{"甲", "丙"}));
    // A column holding the pattern is read as one too: A[1] is "A1".
    EXPECT_EQ(Rows(mss.OpenRecordSet("select StdName from jc_zc where 'A102' like StdCode+'%' order by RwID")),
              (std::vector<std::string>{"甲", "乙", "丙"}));
}

// SQL Server's empty binary literal.
TEST_F(SqlDialects, EmptyBinaryLiteral) {
    // "0x" with no digits is a value of length zero, not a syntax error and not null.
    EXPECT_EQ(mss.OpenValue("select length(0x)").AsInteger(), 0);
    // The digits may be in either case; hex() writes the two bytes back in capitals.
    EXPECT_EQ(mss.OpenValue("select hex(0x0aFF)").AsString(), "0AFF");
}

}  // namespace test_sql_dialects
