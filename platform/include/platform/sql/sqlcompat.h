// The SQL dialects of the system and how the embedded engine runs them.
//
// The packages write SQL for the connection's SQL type: 1 Oracle, 2 SQL
// Server. The embedded engine (SQLite) runs those texts through a
// compatibility layer:
//   - the Oracle and SQL Server functions the packages use are registered as
//     engine functions (length, upper, lower and instr(s, t) are the
//     engine's own): nvl, nvl2, decode, isnull, rawtohex, hextoraw, len,
//     substr (Oracle: position 0 is 1, an empty result is null),
//     substring, instr (with start and occurrence), trunc and round (numbers
//     with negative digits too, and dates), to_char / to_date (formats built
//     of YYYY YY MM DD HH24 HH MI SS and separators), sysdate, getdate, year,
//     month, space, datediff; "dual" is there. They serve every statement
//     of the engine, the platform's own included;
//   - a text is rewritten token by token, never inside a string literal,
//     quoted identifier or comment: isnull(a, b) -> ifnull(a, b); UPDATE t a
//     SET / DELETE FROM t a -> ... t AS a ...; bare sysdate -> sysdate();
//     SELECT TOP n and Oracle ROWNUM limits (WHERE ... AND ROWNUM <= n, < n,
//     = 1) -> LIMIT; ROWNUM as a value -> row_number() over (); "dbo." is
//     dropped; 0x... hexadecimal literals -> X'...'; the date part of
//     datediff(day, a, b) becomes a text; date arithmetic on to_date /
//     sysdate / getdate (date + n, date - n, date - date) becomes a call,
//     because dates are stored as text; every other "a + b" / "a - b" (not
//     all number literals) becomes k8_add / k8_plus / k8_sub, which decide by
//     the values: in SQL type 2 two texts are joined; a date and n days give
//     the date n days later (in the form the date was written); a text that
//     is neither number nor date fails instead of counting as 0;
//   - select-list aliases "name = expr" -> expr AS name; UPDATE t p SET p.c
//     -> SET c; SQL Server's UPDATE x SET ... FROM t x [INNER] JOIN u ON c
//     -> UPDATE t AS x SET ... FROM u WHERE c; convert(type, v[, style]) ->
//     k8_convert; datepart / dateadd with their part words; Oracle
//     "WHERE ROWNUM <= n ... ORDER BY" takes the first n rows, then sorts;
//     GROUP BY ROLLUP(...) / WITH ROLLUP -> the union of its levels with
//     GROUPING() answered per level, sorted as the servers list a roll-up;
//     in SQL type 1 every ORDER BY term (of a query or a window) without
//     NULLS FIRST / LAST sorts nulls as Oracle does (last ascending, first
//     descending), and a || b becomes k8_concat(a, b), binding as + and -
//     (1 + 2 || 3 is '33', 2 * 3 || 4 is '64'), a null side joined as an
//     empty text (two nulls give null); a window call ("count(*) over ()")
//     is one term of + and -;
//     DATE / DATETIME columns of CREATE TABLE get TEXT affinity ("d DATE
//     TEXT": the engine would make a number of '20240702'), the date
//     collation "k8date", under which every accepted form of a date is that
//     date, and
//     two triggers (AFTER INSERT, AFTER UPDATE OF the column) that keep one
//     stored form of a date: "YYYY-MM-DD" when written without a time,
//     "YYYY-MM-DD HH:MM:SS" with one ("2024-6-30", "20240630" even where the
//     engine made a number of it, "2024/06/30 08:00" are stored so); a value
//     that is no date fails the statement ("<table>.<column>: '...' 不是日期，
//     不能写入日期列"). A table WITHOUT ROWID or named with its schema gets
//     no triggers. A date-valued call (to_date, sysdate, getdate, cast as a
//     date, dateadd, the + and - calls, nvl, isnull, coalesce, decode,
//     trunc, max, min) that is compared (=, <>, <, <=, >, >=, BETWEEN, IN)
//     compares under the same collation, so "d + 1 = to_date(...)" and
//     "nvl(d, sysdate) >= ..." compare dates;
//     decimal(p,s) with places and money columns get REAL affinity (a
//     "REAL" after the type name), so that 7.00 stays 7.0;
//   - division: the divisor of every "/" becomes k8_odivisor(b) in SQL type
//     1 (a true quotient: 7/2 is 3.5) and k8_divisor(b) in SQL type 2
//     (integers divide as integers); a zero divisor fails the statement
//     with "/: 除数为零", as on both servers, where the engine would answer
//     null. A divisor must be one term (number, column, call, parenthesised
//     expression, CASE), else the text is refused;
//   - a number literal compared (<, <=, >, >=, BETWEEN, =, <>, !=; not the
//     "=" of an UPDATE's SET) with something becomes CAST(n AS NUMERIC), so
//     that a text column holding '12' is compared as the number 12 (and
//     equals 12.0; '0101' equals 101), as both servers convert it; x [NOT]
//     IN (n1, n2, ...) of number literals alone (at most 64) becomes
//     [NOT] (x = n1 OR x = n2 ...), since the list would take the text
//     column's affinity;
//   - % : its right operand goes through k8_moddivisor, which fails on zero
//     with "%: 除数为零" as SQL Server does;
//   - SQL type 2: avg(x) -> k8_msavg(x) (also over a window): of integers an
//     integer, cut towards zero (avg of 1 and 2 is 1), else the mean;
//     round(x, n[, f]) -> k8_msround: a third argument other than 0 cuts,
//     an integer rounded beyond bigint fails ("超出 BIGINT 的范围"); a
//     max(...) or min(...) standing as a column of a select gets the date
//     collation, so that a derived table's max(d) compares with '20240703'
//     or '2024-7-3' as a date (texts that are no date compare as before);
//   - SQL type 1: length(x) -> k8_olength(x) (null for ''); nvl and nvl2
//     read '' as null (SQL Server's isnull keeps ''); cast(x AS date) keeps
//     the time of a date that has one (Oracle's DATE holds it); add_months(d,
//     n) keeps the day, or gives the later month's last day when d is the
//     last day of its month or the day is past that month's end;
//   - extract(part FROM x) -> k8_extract('PART', x) (YEAR, MONTH, DAY,
//     HOUR, MINUTE, SECOND);
//   - round / trunc of an integer whose result lies beyond 64 bits answer
//     its exact digits as a text (round(9223372036854775807, -1) is
//     9223372036854775810), as Oracle's numbers hold it;
//   - ALTER TABLE t ADD [COLUMN] c type, and Oracle's ADD (c type, ...):
//     the column gets what it would get in CREATE TABLE (below: dates their
//     affinity, collation and triggers; decimals with places REAL); several
//     columns in parentheses become one statement each;
//   - SQL type 1: x [NOT] LIKE p [ESCAPE e] -> x [NOT] GLOB
//     k8_likeglob(p[, e]): Oracle compares the pattern case-sensitively
//     (SQL type 2 keeps LIKE, which ignores ASCII case as the server's
//     default collation does, and answers it as the server does: % and _
//     as usual, [abc], [a-c] and [^...] one character in or outside the
//     class, so that "[[]" matches a "[" and 'A[1]x' LIKE 'A[[]1%' holds;
//     a "[" without its "]" stands for itself);
//   - cast(x AS int | integer | bigint | smallint | tinyint | decimal(p,s) |
//     numeric | number | money | float | real) -> k8_numcast(x, 'TYPE',
//     sqlType): a text must read as a number as a whole ('12abc' and 'abc'
//     fail: "cast: '12abc' 不能转换为 INT"); SQL type 2 cuts a fraction,
//     refuses a text with one going into an integer type, reads '' as 0
//     for the integer types and checks the type's range; SQL type 1 rounds,
//     reads '' as null; decimal / numeric round to their scale and fail
//     beyond their precision. convert(int | decimal ..., x) reads x as SQL
//     type 2's cast;
//   - cast(x AS datetime | smalldatetime | date), in both SQL types, reads x
//     as to_date(x) without a format does (the forms TryStrToDateTime
//     accepts: "2026-03-01", "2026/3/1 08:30", "20260301", ...) and gives
//     the date text "YYYY-MM-DD HH:MM:SS" ("YYYY-MM-DD" for date); null and
//     the empty text give null; any other value fails the statement with
//     "cast: 无效的日期 '...'" (a number: "cast: '...' 不是日期文本").
//     isdate(x) answers 1 when that cast gives a date, else 0 (null
//     included). Other casts are the engine's own;
//   - SQL Server's old outer joins of a comma join (SQL type 2): FROM a, b
//     WHERE a.x *= b.y keeps every row of a (the side of the "*"; =* keeps
//     the right side) and becomes FROM a LEFT JOIN b ON a.x = b.y. The other
//     conditions on the optional table alone move into its ON, as the server
//     applies them before the join ("ed1.enumfamily=1 and ed1.enumid =*
//     e.sexid"); the kept tables stay in their order, the optional ones
//     follow once the tables their ON names are placed (a chain a *= b,
//     b *= c too). A table is named by its alias, or by its name when it has
//     none; an unqualified column on the kept side is the kept tables'.
//     Refused as before (a form without one reading): an outer comparison
//     under OR or in parentheses, a table optional both ways (a *= b with
//     b *= a, directly or round a chain), an optional table tied to another
//     table by an ordinary condition, FROM items joined with JOIN, an
//     optional side naming no table or several, outer joins outside a
//     SELECT, and the operators in SQL type 1;
//   - "all_objects" answers numbered rows (select rownum n from all_objects);
//   - an anonymous block "begin ... end;" or a list of statements (separated
//     by ";" or simply following each other) becomes a list of statements
//     that the connection runs in one transaction.
// What the engine cannot run is not imitated: CUBE, GROUPING SETS, CONNECT
// BY, cursors, declarations and control flow (PL/SQL, T-SQL), temporary
// tables (#t), T-SQL variables (@v), SELECT ... INTO, old outer joins
// that have no single reading (above) and Oracle's (+), names in another
// database (MASTER..SYSDATABASES) and transaction statements inside a text
// raise ESqlError naming the construct and quoting the SQL.
//
// Not rewritten: Oracle's reading of '' as null beyond nvl, nvl2 and length
// (a stored '' stays a text; "x = ''" compares texts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/sql/datatype.h"

namespace platform {

// A statement failed in the engine, or a text uses what the engine cannot
// run. The message names the cause and quotes the SQL.
class ESqlError : public EQELException {
public:
    using EQELException::EQELException;
};

// SQL types of a connection.
enum TSqlType : int { stOracle = 1, stSQLServer = 2 };

// A GUID as the text that GUID columns hold and compare with, for the SQL
// type: Oracle (1) the 16 bytes in memory order as 32 upper-case hexadecimal
// digits; SQL Server (2) the braced upper-case text; any other type answers
// `unchanged` (the caller's text stays as it was).
std::string ChangeGuidToStr(int sqlType, const TGUID& guid, const std::string& unchanged = {});

// A GUID as an SQL literal for the SQL type: Oracle HEXTORAW('<32 hex digits>'),
// SQL Server '{...}'. Raises ESqlError for any other type.
std::string GUIDToSqlStr(int sqlType, const TGUID& guid);

// A date as an SQL literal for the SQL type: Oracle
// to_date('2024-06-30','yyyy-mm-dd') (with the time:
// to_date('2024-06-30 13:05:00','yyyy-mm-dd hh24:mi:ss')), SQL Server
// '2024-06-30' ('2024-06-30 13:05:00'). Raises ESqlError for another type.
std::string DateTimeToSqlStr(int sqlType, TDateTime value, bool withTime = false);

// Whether text is a list of plain decimal integers separated by commas
// (blanks around an item allowed, at least one item, at most 18 digits
// each): the only form of an identifier list that may be pasted into SQL.
// Signs, "$1", "0x2", "1 2", empty items and anything else answer false.
bool IsSqlIntegerList(std::string_view text);

// The texts the embedded engine runs for an Oracle / SQL Server text: one
// per statement, in order (empty for a text without statements). Raises
// ESqlError for what the engine cannot run.
std::vector<std::string> SqlToSQLite(std::string_view sql, int sqlType = stOracle);

// The same for a database server (PostgreSQL): the constructs the server
// writes otherwise are rewritten (outer joins, TOP and ROWNUM, decode, nvl,
// sysdate, to_date, convert with its date styles, date arithmetic, Oracle's
// exact quotient and '' as null, SQL Server's #temporary tables and
// case-blind LIKE), the calls it lacks are functions installed in the
// database when it is opened (nvl, datediff, dateadd, year, month, add_months,
// trunc of a date, "+" of two texts, SQL Server's avg, "dual").
std::vector<std::string> SqlToPostgreSQL(std::string_view sql, int sqlType = stOracle);

// Declared column types of the embedded database. SqlDeclTypeOf gives the
// type to write in CREATE TABLE for a column kind (chosen so that the
// engine keeps floats and amounts as floats, texts and GUID texts as text);
// DataTypeOfDecl reads a declared type back (size: the "(n)" length, else 0).
std::string SqlDeclTypeOf(TQELDataType type, int length = 0);
TQELDataType DataTypeOfDecl(std::string_view declared, int* size = nullptr);

// The two triggers (after insert, after update of the column) that keep one
// form of a date in a date column: every accepted form of a date is written
// as "YYYY-MM-DD" (with " HH:MM:SS" when it has a time) and a text that is no
// date is refused. table and column are written as the engine reads them
// (quoted where needed). keepNumbers: a number other than a yyyymmdd one is
// a day count the program wrote (0: no date) and is kept, as the tables the
// program registers hold them; otherwise it is refused too.
std::vector<std::string> DateColumnTriggersSql(std::string_view table, std::string_view column, bool temp,
                                               bool keepNumbers);

}  // namespace platform
