// The Oracle / SQL Server functions of the embedded engine, each against a
// table of cases with nulls, run through the connection as the packages run
// them.
#include <gtest/gtest.h>

#include <regex>

#include "platform/core/datetime.h"
#include "platform/sql/sqldb.h"

namespace test_sql_functions {

using namespace platform;

namespace {

// Evaluates SQL expressions against an in-memory database and compares the text of each result
// with what the table expects. Most tests pass a list of cases to RunCases, which sends each
// expression through Eval and checks either the returned text or the raised ESqlError. Two marker
// texts stand for outcomes that no plain text can express, so a null stays distinct from an empty
// text. The tests after the date arithmetic go round the table where a clock, several columns or
// the wording of an error matters. GoogleTest builds a fresh fixture for each test.
constexpr const char* kNull = "<null>";
// Only RunCases interprets this marker: it selects the throwing check and is never compared with a
// value.
constexpr const char* kError = "<error>";

struct FnCase {
    const char* Expr;
    const char* Expected;  // AsString of the value, kNull, or kError
};

// Wraps the expression as the single column of a one-row select, so the value comes back alone. An
// ESqlError is not caught here; RunCases and ErrorNamesTheFunction depend on it passing through.
std::string Eval(TSqlConnection& conn, const std::string& expr) {
    Variant v = conn.OpenValue("select " + expr + " from dual");
    // Null is tested before the text is taken, which keeps space(0), an empty text, apart from
    // space(-1), a null.
    return v.IsNull() ? kNull : v.AsString();
}

class SqlFunctions : public ::testing::Test {
protected:
    // Must stay declared above conn: members are initialised in declaration order, and conn is
    // built from db.
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection conn{db};

    void RunCases(std::initializer_list<FnCase> cases) {
        for (const FnCase& c : cases) {
            // A failing check prints the expression with it; the EXPECT macros then let the
            // remaining cases run.
            SCOPED_TRACE(c.Expr);
            // The conversion to std::string makes this a comparison of contents; two const char
            // pointers would be compared by address.
            if (std::string(c.Expected) == kError) {
                EXPECT_THROW(Eval(conn, c.Expr), ESqlError);
            } else {
                EXPECT_EQ(Eval(conn, c.Expr), c.Expected);
            }
        }
    }
};

// The null test is not a truth test: nvl2(0, 1, 2) takes the first branch because 0 is a value.
// The chosen branch may itself be null, as in nvl2(null, 1, null).
TEST_F(SqlFunctions, NullHandling) {
    RunCases({
        {"nvl(null, 5)", "5"},
        {"nvl(3, 5)", "3"},
        {"nvl(null, null)", kNull},
        {"nvl('', 'x')", "x"},  // Oracle holds no empty text: '' is null
        {"isnull(null, 'a')", "a"},
        {"IsNull(1, 2)", "1"},
        {"ISNULL(null, null)", kNull},
        {"nvl2(null, 1, 2)", "2"},
        {"nvl2(0, 1, 2)", "1"},
        {"nvl2(null, 1, null)", kNull},
    });
}

// After the first argument come search and result pairs, and a last argument without a partner is
// the default; with no default, decode(9, 1, 'one') is null. Unlike the = operator, a null search
// value matches a null. Number and numeric text match, while letter case counts.
TEST_F(SqlFunctions, Decode) {
    RunCases({
        {"decode(2, 1, 'one', 2, 'two', 'other')", "two"},
        {"decode(9, 1, 'one', 'other')", "other"},
        {"decode(9, 1, 'one')", kNull},
        {"decode(null, 1, 'one', null, 'none', 'other')", "none"},
        {"decode(1, null, 'none', 'other')", "other"},
        {"decode('2', 2, 'num', 'x')", "num"},
        {"decode(1.0, 1, 'eq', 'ne')", "eq"},
        {"decode('a', 'A', 'upper', 'a', 'lower')", "lower"},
        {"decode(1, 2)", kError},
    });
}

// Text given to rawtohex is read as hex digits, not encoded byte by byte: 'ab12' gives AB12, not
// 61623132. An odd number of digits is padded on the left, so 'abc' becomes 0ABC. The last case
// needs hextoraw to yield something that equals plain text.
TEST_F(SqlFunctions, RawAndHex) {
    RunCases({
        {"rawtohex(x'0aff')", "0AFF"},
        {"rawtohex('ab12')", "AB12"},
        {"rawtohex(null)", kNull},
        {"rawtohex('')", kNull},
        {"rawtohex('xyz')", kError},
        {"hextoraw('abc')", "0ABC"},
        {"hextoraw('ff19966f')", "FF19966F"},
        {"hextoraw(null)", kNull},
        {"hextoraw('zz')", kError},
        {"hextoraw('AB') = 'AB'", "1"},
    });
}

// Lengths count characters, not bytes: '中文' is 2 although UTF-8 uses six bytes. len drops trailing
// blanks but keeps leading ones. Here '' has length 0, whereas nvl treats it as null.
TEST_F(SqlFunctions, Lengths) {
    RunCases({
        {"len('ab  ')", "2"},
        {"len('  ab')", "4"},
        {"len('中文')", "2"},
        {"len('')", "0"},
        {"len(12345)", "5"},
        {"len(null)", kNull},
        {"length('中文a')", "3"},
        {"length(null)", kNull},
        {"space(3)", "   "},
        {"space(0)", ""},
        {"space(-1)", kNull},
        {"space(null)", kNull},
        {"'a' || space(2) || 'b'", "a  b"},
    });
}

// Start 0 acts as 1, and a negative start counts back from the end: -3 in 'abcdef' lands on d, so
// two characters give de. A start outside the text or a length below 1 gives null, not an empty
// text. A fractional length is cut, so 2.9 takes two characters.
TEST_F(SqlFunctions, SubstrOracle) {
    RunCases({
        {"substr('abcdef', 0, 2)", "ab"},
        {"substr('abcdef', 1, 2)", "ab"},
        {"substr('abcdef', 3)", "cdef"},
        {"substr('abcdef', -2)", "ef"},
        {"substr('abcdef', -3, 2)", "de"},
        {"substr('abcdef', -7)", kNull},
        {"substr('abcdef', 7)", kNull},
        {"substr('abcdef', 2, 0)", kNull},
        {"substr('abcdef', 2, -1)", kNull},
        {"substr('abcdef', 5, 10)", "ef"},
        {"substr('abcdef', 2, 2.9)", "bc"},
        {"substr('中文字符', 2, 2)", "文字"},
        {"substr(12345, 2, 2)", "23"},
        {"substr(null, 1)", kNull},
        {"substr('abc', null)", kNull},
        {"substr('abc', 1, null)", kNull},
        {"substr('abc', 'x')", kError},
    });
}

// The start may lie before the text, and the positions there still use up length: start 0 with
// length 2 covers positions 0 and 1, leaving only a. In contrast to substr, a start past the end
// gives an empty text, and a negative length raises.
TEST_F(SqlFunctions, SubstringSqlServer) {
    RunCases({
        {"substring('abcdef', 2, 3)", "bcd"},
        {"substring('abcdef', 0, 2)", "a"},
        {"substring('abcdef', -1, 3)", "a"},
        {"substring('abc', 5, 2)", ""},
        {"substring('中文字', 2, 5)", "文字"},
        {"substring(null, 1, 1)", kNull},
        {"substring('abc', 1, null)", kNull},
        {"substring('abc', 1, -1)", kError},
    });
}

// A negative start searches backwards, yet the answer still counts from the front. For 'abcabc',
// -3 starts at position 4 and finds the b at 2. Start 0 finds nothing and gives 0, while
// occurrence 0 raises.
TEST_F(SqlFunctions, Instr) {
    RunCases({
        {"instr('abcabc', 'c')", "3"},
        {"instr('abcabc', 'b', 3)", "5"},
        {"instr('abcabc', 'b', 1, 2)", "5"},
        {"instr('abcabc', 'b', 1, 3)", "0"},
        {"instr('abcabc', 'b', -1)", "5"},
        {"instr('abcabc', 'b', -3)", "2"},
        {"instr('abcabc', 'b', -1, 2)", "2"},
        {"instr('中文中文', '文', 3)", "4"},
        {"instr('abc', 'z', 1)", "0"},
        {"instr('abc', 'a', 0)", "0"},
        {"instr(null, 'a', 1)", kNull},
        {"instr('abc', null, 1)", kNull},
        {"instr('abc', 'a', 1, 0)", kError},
    });
}

// trunc cuts towards zero and round takes halves away from zero, judged on the decimal digits as
// written: the double nearest 2.675 lies just below it, yet 2.68 is expected. Negative digits work
// left of the point. Numeric text is rounded as a number and date text as a date, where noon
// already moves to the next day.
TEST_F(SqlFunctions, TruncAndRound) {
    RunCases({
        {"trunc(12.345, 2)", "12.34"},
        {"trunc(-12.345, 1)", "-12.3"},
        {"trunc(12.9)", "12"},
        {"trunc(1234, -2)", "1200"},
        {"trunc(1299.99, -2)", "1200"},
        {"trunc('2024-03-15 13:45:10')", "2024-03-15 00:00:00"},
        {"trunc('2024-03-15 13:45:10', 'MM')", "2024-03-01 00:00:00"},
        {"trunc('2024-03-15 13:45:10', 'yyyy')", "2024-01-01 00:00:00"},
        {"trunc(null)", kNull},
        {"trunc(1.5, null)", kNull},
        {"trunc('abc')", kError},
        {"round(2.675, 2)", "2.68"},
        {"round(1.005, 2)", "1.01"},
        {"round(0.125, 2)", "0.13"},
        {"round(-2.5)", "-3"},
        {"round(2.5)", "3"},
        {"round(2.4)", "2"},
        {"round(1250, -2)", "1300"},
        {"round(1249, -2)", "1200"},
        {"round(-1250, -2)", "-1300"},
        {"round(999.96, 1)", "1000"},
        {"round(123.456, -1)", "120"},
        {"round(null, 2)", kNull},
        {"round('2.675', 2)", "2.68"},
        {"round('2024-03-15 12:00:00')", "2024-03-16 00:00:00"},
        {"round('2024-03-15 11:59:59')", "2024-03-15 00:00:00"},
    });
}

// Numbers lose a leading zero and a trailing .0, so the computed 25 joins as 25%, and 1e20 is
// written out in full. In a date format, quoted parts are copied and hh is the 12-hour clock.
// to_date accepts other separators and single digits, as in 2024/3/5, but rejects leftover text
// and days the calendar lacks.
TEST_F(SqlFunctions, ToCharAndToDate) {
    RunCases({
        {"to_char(12.5)", "12.5"},
        {"to_char(0.5)", ".5"},
        {"to_char(-0.25)", "-.25"},
        {"to_char(3)", "3"},
        {"to_char(3.0)", "3"},
        {"to_char(1e20)", "100000000000000000000"},
        {"to_char(round((10 / 8.0 - 1) * 100, 2)) || '%'", "25%"},
        {"to_char('text')", "text"},
        {"to_char(null)", kNull},
        {"to_char('2024-03-05 08:07:09', 'yyyy-mm-dd')", "2024-03-05"},
        {"To_CHAR('2024-03-05 18:07:09', 'YYYYMMDD HH24:MI:SS')", "20240305 18:07:09"},
        {"to_char('2024-03-05 18:07:09', 'YYYY\"年\"MM\"月\"')", "2024年03月"},
        {"to_char('2024-03-05 18:07:09', 'hh:mi')", "06:07"},
        {"to_char('2024-03-05', null)", kNull},
        {"to_char(5, '999')", kError},
        {"to_char('not a date', 'yyyy')", kError},
        {"to_char('2024-03-05', 'Q')", kError},
        {"to_date('2024-03-05', 'YYYY-MM-DD')", "2024-03-05 00:00:00"},
        {"to_date('2024/3/5', 'yyyy-mm-dd')", "2024-03-05 00:00:00"},
        {"to_date('20240305', 'YYYYMMDD')", "2024-03-05 00:00:00"},
        {"to_date('2024-03-05 10:11:12', 'YYYY-MM-DD HH24:MI:SS')", "2024-03-05 10:11:12"},
        {"to_date('2024-03-05 10:11:12')", "2024-03-05 10:11:12"},
        {"TO_DATE('2024-02-29', 'YYYY-MM-DD')", "2024-02-29 00:00:00"},
        {"to_date('2023-02-29', 'YYYY-MM-DD')", kError},
        {"to_date('2024-03-05x', 'YYYY-MM-DD')", kError},
        {"to_date('05.03.2024', 'YYYY-MM-DD')", kError},
        {"to_date(null, 'YYYY-MM-DD')", kNull},
        {"to_date('', 'YYYY-MM-DD')", kNull},
        {"to_date('2024-03-05', null)", kNull},
    });
}

// Blanks around the number are ignored, but a blank inside it raises. The max case shows that the
// results compare as numbers; as texts, '9' would sort above '10'.
TEST_F(SqlFunctions, ToNumber) {
    RunCases({
        {"to_number('12')", "12"},
        {"to_number(' 12 ')", "12"},
        {"to_number('-3.25')", "-3.25"},
        {"to_number('140000') + 1", "140001"},
        {"to_number(7)", "7"},
        {"to_number(2.5)", "2.5"},
        {"to_number('1e3')", "1000"},
        {"to_number('')", kNull},
        {"to_number(null)", kNull},
        {"to_number('12a')", kError},
        {"to_number('a12')", kError},
        {"to_number('1 2')", kError},
        {"to_number('-')", kError},
        {"max(to_number('9'), to_number('10'))", "10"},
    });
}

// datediff counts the boundaries crossed, not the time elapsed: 23:00 to 01:00 is two hours but
// one day, and 10:59 to 11:00 is one hour. Weeks turn on Sunday. An earlier end date gives a
// negative count.
TEST_F(SqlFunctions, YearMonthAndDateDiff) {
    RunCases({
        {"year('2024-03-05 00:00:00')", "2024"},
        {"month('2024-03-05')", "3"},
        {"Year(null)", kNull},
        {"month(null)", kNull},
        {"year('abc')", kError},
        {"datediff(day, '2024-03-01 23:00:00', '2024-03-02 01:00:00')", "1"},
        {"DateDiff([day], '2024-03-05', '2024-03-01')", "-4"},
        {"datediff(DAY, '2024-03-05 10:00:00', '2024-03-05 23:00:00')", "0"},
        {"datediff(month, '2024-01-31', '2024-02-01')", "1"},
        {"datediff(year, '2023-12-31', '2024-01-01')", "1"},
        {"datediff(hour, '2024-01-01 10:59:00', '2024-01-01 11:00:00')", "1"},
        {"datediff(week, '2024-03-09', '2024-03-10')", "1"},  // Saturday to Sunday
        {"datediff(week, '2024-03-10', '2024-03-16')", "0"},
        {"datediff(day, null, '2024-01-01')", kNull},
        {"datediff(day, '2024-01-01', null)", kNull},
        {"datediff(fortnight, '2024-01-01', '2024-01-02')", kError},
    });
}

// Adding or subtracting a number moves a date by days, and the result remains a date, so - 1 - 1
// can be chained. The difference of two dates is a number of days with a fraction: noon on the 5th
// less midnight on the 1st is 4.5. The sysdate case needs both readings in one statement to agree.
TEST_F(SqlFunctions, DateArithmeticOnDateCalls) {
    RunCases({
        {"to_date('2024-03-05', 'YYYY-MM-DD') + 1", "2024-03-06 00:00:00"},
        {"to_date('2024-03-01', 'YYYY-MM-DD') - 1", "2024-02-29 00:00:00"},
        {"to_date('2024-03-05', 'YYYY-MM-DD') + 0.5", "2024-03-05 12:00:00"},
        {"'2024-03-05 12:00:00' - to_date('2024-03-01', 'yyyy-mm-dd')", "4.5"},
        {"trunc('2024-03-05 12:00:00' - to_date('2024-03-01', 'yyyy-mm-dd'))", "4"},
        {"to_date('2024-03-05', 'YYYY-MM-DD') - 1 - 1", "2024-03-03 00:00:00"},
        {"sysdate - sysdate", "0"},
        {"to_date(null, 'YYYY-MM-DD') + 1", kNull},
    });
}

TEST_F(SqlFunctions, SysdateAndGetdateAnswerTheTimeAsText) {
    const std::regex iso(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    for (const char* expr : {"sysdate", "SYSDATE()", "getdate()", "GetDate()"}) {
        SCOPED_TRACE(expr);
        std::string text = Eval(conn, expr);
        // regex_match must cover the whole text, so a fraction of a second or a zone suffix would
        // fail.
        EXPECT_TRUE(std::regex_match(text, iso)) << text;
        // Date values count in days, so 2.0 / 86400 is two seconds, which leaves room for the
        // text's dropped fraction and the time between the two readings.
        EXPECT_NEAR(StrToDateTime(text), Now(), 2.0 / 86400);
    }
}

TEST_F(SqlFunctions, DualHasOneRow) {
    IQELRecordSet rs = conn.OpenRecordSet("select * from dual");
    // ASSERT stops the test here, before a field is read from a set of the wrong size.
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldByName("dummy").AsString(), "X");
    EXPECT_EQ(conn.OpenValue("select count(*) from DUAL").AsInteger(), 1);
}

// Row 1 has values in each column and row 2 only its key, so each function meets a value and a
// null in the same query.
TEST_F(SqlFunctions, WorkOnColumnsWithNulls) {
    conn.ExecuteSQL("create table jc_ysxm (RwID integer, StdCode varchar(20), Amount CURRENCY REAL, ND varchar(4))");
    conn.ExecuteSQL("insert into jc_ysxm values (1, '2024001001', 10.5, '2024'), (2, null, null, null)");
    IQELRecordSet rs = conn.OpenRecordSet(
        "select RwID, nvl(Amount, 0) A, substr(StdCode, 8, 3) N, isnull(ND, '-') Y, decode(ND, null, 'none', ND) D "
        "from jc_ysxm order by RwID");
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldByName("A").AsFloat(), 10.5);
    // Characters 8 to 10 of '2024001001' are 001, which reads as the integer 1.
    EXPECT_EQ(rs->FieldByName("N").AsInteger(), 1);
    EXPECT_EQ(rs->FieldByName("Y").AsString(), "2024");
    EXPECT_EQ(rs->FieldByName("D").AsString(), "2024");
    // The order by RwID guarantees that this step lands on the row of nulls.
    rs->Next();
    EXPECT_EQ(rs->FieldByName("A").AsFloat(), 0);
    EXPECT_TRUE(rs->FieldByName("N").IsNull());
    EXPECT_EQ(rs->FieldByName("Y").AsString(), "-");
    EXPECT_EQ(rs->FieldByName("D").AsString(), "none");
}

TEST_F(SqlFunctions, ErrorNamesTheFunction) {
    try {
        Eval(conn, "to_date('2023-02-29', 'YYYY-MM-DD')");
        // FAIL records the failure and returns from the test, so it does not pass through the
        // catch below.
        FAIL() << "no error";
    } catch (const ESqlError& e) {
        std::string text = e.what();
        // The search is case-sensitive, so the message must hold the function's name in lower
        // case.
        EXPECT_NE(text.find("to_date"), std::string::npos) << text;
        EXPECT_NE(text.find("2023-02-29"), std::string::npos) << text;
    }
}

}  // namespace

}  // namespace test_sql_functions
