// Rendering of Oracle / SQL Server texts for the embedded engine: rewrites,
// statement splitting, and refusal of what the engine cannot run.
#include <gtest/gtest.h>

#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"

namespace test_sql_rewrite {

using namespace platform;

namespace {

// Turns the list of statements into one string, so a case can state its whole result as a literal
// and a failure prints readably. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? " ;; " : "") + parts[i];
    return out;
}

struct RewriteCase {
    const char* Input;
    const char* Expected;  // statements joined with " ;; "
};

// The placing of a row limit follows the source dialect. TOP counts after sorting, so its LIMIT
// goes behind the ORDER BY. Oracle's ROWNUM counts before sorting, so a query with both takes its
// rows in a materialized WITH and sorts them outside. NULLS FIRST and NULLS LAST are written out
// because Oracle sorts nulls as the highest values and SQLite as the lowest. Bounds become counts:
// rownum < 4 is LIMIT 3, and 10 >= rownum is LIMIT 10.
TEST(SqlRewrite, RendersEachConstructForTheEngine) {
    // Numbers in comparisons become CAST(n AS NUMERIC): in SQLite that gives them numeric
    // affinity, so a text column holding '05' matches 5, where a bare 5 would be compared as the
    // text '5'. Numbers being assigned stay bare. Plus and minus become calls nested from the
    // left: sysdate - 1 - 2 subtracts 1 first. An operand known to be a date, such as sysdate or
    // to_date, selects k8_dateop, while plain columns get k8_add or k8_sub.
    const RewriteCase cases[] = {
        // isnull(a, b) is a function call, the postfix operator stays
        {"select isnull(a, 0) from t", "select ifnull(a, 0) from t"},
        {"select IsNull (a,0) from t where b isnull", "select ifnull (a,0) from t where b isnull"},
        // UPDATE / DELETE with an alias
        {"update JC_YSXM a set a.x = 1 where a.id = 2", "update JC_YSXM AS a set x = 1 where a.id = CAST(2 AS NUMERIC)"},
        {"UPDATE dbo.T1 t SET t.x = 1", "UPDATE T1 AS t SET x = 1"},
        {"update t set x = 1", "update t set x = 1"},
        {"delete from t a where a.x = 1", "delete from t AS a where a.x = CAST(1 AS NUMERIC)"},
        {"delete from t where x = 1", "delete from t where x = CAST(1 AS NUMERIC)"},
        // sysdate
        {"select sysdate from dual", "select sysdate() from dual"},
        {"select t.sysdate, sysdate() from t", "select t.sysdate, sysdate() from t"},
        // TOP
        {"select Top 1 UnitPrice from Jxc_shdb where wpid= 5 order by Rwid  desc ",
         "select UnitPrice from Jxc_shdb where wpid= CAST(5 AS NUMERIC) order by Rwid  desc NULLS FIRST LIMIT 1"},
        {"select top (3) a from t", "select a from t LIMIT 3"},
        {"select distinct top 2 a from t", "select distinct a from t LIMIT 2"},
        {"update JC_ZY set BMID = (select top 1 rwid from jc_bm where stdcode ='01') where RwID=5",
         "update JC_ZY set BMID = (select rwid from jc_bm where stdcode ='01' LIMIT 1) where RwID=CAST(5 AS NUMERIC)"},
        // ROWNUM limits and ROWNUM as a value
        {"select a from t where x = 1 and rownum <= 5 order by a",
         "WITH k8_rows AS MATERIALIZED (select a from t where x = CAST(1 AS NUMERIC) LIMIT 5) SELECT * FROM k8_rows ORDER BY a NULLS LAST"},
        {"select a from t where rownum < 4 and x = 1", "select a from t where x = CAST(1 AS NUMERIC) LIMIT 3"},
        {"select a from t Where  ROWNUM = 1", "select a from t LIMIT 1"},
        {"select a from t where 10 >= rownum", "select a from t LIMIT 10"},
        {"select * from (select a from t where rownum <= 2) v", "select * from (select a from t LIMIT 2) v"},
        {"select nvl(min(nt.n),0) NextBH from (select rownum n from all_objects where rownum < 101) nt",
         "select nvl(min(nt.n),0) NextBH from (select (row_number() over ()) n from all_objects LIMIT 100) nt"},
        // ROWNUM inside arithmetic stays one operand of the rewritten operators
        {"select rownum + 10 n from t", "select k8_add((row_number() over ()), 10) n from t"},
        {"select 1 + rownum n from t", "select k8_add(1, (row_number() over ())) n from t"},
        {"select rownum - 1 n from t", "select k8_sub((row_number() over ()), 1) n from t"},
        {"select (select max(x) from u) + 1 + rownum n from t",
         "select k8_add(k8_add((select max(x) from u), 1), (row_number() over ())) n from t"},
        {"select to_char(100 + rownum) n from t", "select to_char(k8_add(100, (row_number() over ()))) n from t"},
        // dbo. prefixes, brackets, hexadecimal literals
        {"select a from dbo.t join [dbo].u on 1=1", "select a from t join u on CAST(1 AS NUMERIC)=CAST(1 AS NUMERIC)"},
        {"select [year] from [JC_BM]", "select [year] from [JC_BM]"},
        {"select 0x0AFF, 0xabc", "select X'0AFF', X'0ABC'"},
        // date parts of datediff
        {"select DateDiff([day],GetDate(),I.PayDate) from t I", "select DateDiff('DAY',GetDate(),I.PayDate) from t I"},
        {"select datediff(day, a, getdate()) from t", "select datediff('DAY', a, getdate()) from t"},
        // date arithmetic around date-valued calls
        {"select * from t where d < to_date('2024-01-31','yyyy-mm-dd') + 1",
         "select * from t where d < k8_dateop(to_date('2024-01-31','yyyy-mm-dd'), '+', 1) COLLATE k8date"},
        {"select Trunc(sysdate-YSDate) from t", "select Trunc(k8_dateop(sysdate(), '-', YSDate)) from t"},
        {"select nvl(Max(Trunc(t2.YsDate-sysdate)),0) from ys t2",
         "select nvl(Max(Trunc(k8_dateop(t2.YsDate, '-', sysdate()))),0) from ys t2"},
        {"select sysdate - 1 - 2 from dual", "select k8_dateop(k8_dateop(sysdate(), '-', 1), '-', 2) from dual"},
        {"select a - b from t", "select k8_sub(a, b) from t"},
        // texts inside literals, quoted names and comments are never touched
        {"select 'isnull(a,0) top 5 rownum sysdate dbo.x', \"rownum\" from t -- isnull(b,1) top 1",
         "select 'isnull(a,0) top 5 rownum sysdate dbo.x', \"rownum\" from t -- isnull(b,1) top 1"},
        {"select 'O''Brien; update t set a = 1' from t /* update u */",
         "select 'O''Brien; update t set a = 1' from t /* update u */"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.Input);
        // The comparison is exact: spacing and letter case of the untouched parts must survive,
        // and an unexpected extra statement would show up as " ;; ".
        EXPECT_EQ(Joined(SqlToSQLite(c.Input)), c.Expected);
    }
}

// An outer BEGIN ... END is dropped and its statements are returned singly. A semicolon is not
// needed between them: a new UPDATE, DELETE or SELECT ends the statement before it. A SELECT that
// continues a statement, after UNION ALL or INSERT INTO, must not split it, nor may a semicolon or
// the word end inside a literal.
TEST(SqlRewrite, SplitsBlocksAndStatementLists) {
    // The lists in these cases also show how IN with a number is rendered: Pubrelation in ( 1)
    // becomes an equality in parentheses, so the number gets the same cast as in a comparison.
    const RewriteCase cases[] = {
        {"begin\r\n delete from a where x = 1;\r\n update b set y = 2;\r\nend;",
         "delete from a where x = CAST(1 AS NUMERIC) ;; update b set y = 2"},
        {"BEGIN\r\nUpdate GD_BillAudit_H set AuditState=1 where BillGUID = 'x';\r\n"
         "Update GD_BillAudit_H set AuditState=1 where BillGUID = 'y';END;",
         "Update GD_BillAudit_H set AuditState=1 where BillGUID = 'x' ;; "
         "Update GD_BillAudit_H set AuditState=1 where BillGUID = 'y'"},
        // statements joined without a separator
        {" update jxc_cgjhdb set pipestate=8 where Pubrelation in ( 1) update jxc_cgjhdb set pipestate=8 where "
         "Pubrelation in ( 2) delete from jxc_shdb where rwid = 3 ",
         "update jxc_cgjhdb set pipestate=8 where (Pubrelation = CAST(1 AS NUMERIC)) ;; update jxc_cgjhdb set "
         "pipestate=8 where (Pubrelation = CAST(2 AS NUMERIC)) ;; delete from jxc_shdb where rwid = CAST(3 AS NUMERIC)"},
        {"BEGIN\r\nupdate a set x = 1\r\nupdate b set y = 2\r\nEND", "update a set x = 1 ;; update b set y = 2"},
        {"update t set a = 1 select * from t", "update t set a = 1 ;; select * from t"},
        // one statement each
        {"select a from t union all select b from u", "select a from t union all select b from u"},
        {"insert into t (a) select a from u", "insert into t (a) select a from u"},
        {"select 'a;b' from t; select 'end;' from u;", "select 'a;b' from t ;; select 'end;' from u"},
        {"begin end;", ""},
        {"  ;  ; ", ""},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.Input);
        // For an empty block or bare semicolons the expected text is "", which is what Joined
        // returns for no statements at all.
        EXPECT_EQ(Joined(SqlToSQLite(c.Input)), c.Expected);
    }
}

// A text that must be refused, with the words its error has to contain so that a reader of the
// message knows which construct to change.
struct RefusedCase {
    const char* Input;
    const char* Named;  // what the message names
};

TEST(SqlRewrite, RefusesWhatTheEngineCannotRun) {
    // Several of these could be turned into SQL that runs but answers something else, which is why
    // they are refused. With count(*) or DISTINCT, a LIMIT would cut the finished result and not
    // the rows going into it. After a UNION, a LIMIT would apply to the whole union instead of the
    // first SELECT. In Oracle, rownum > 5 is never true, so no limit can express it.
    const RefusedCase cases[] = {
        {"select id from t start with pid = 0 connect by prior id = pid", "CONNECT BY"},
        {"select a, sum(b) from t group by cube(a)", "CUBE"},
        {"select a, sum(b) from t group by a with cube", "CUBE"},
        {"select a, sum(b) from t group by rollup(a), rollup(b)", "ROLLUP"},
        {"select a, sum(b) from t group by rollup(a) union select 1, 2 from u", "ROLLUP"},
        {"select a, grouping_id(a) from t group by rollup(a)", "GROUPING_ID"},
        {"select a from t group by grouping sets ((a), ())", "GROUPING SETS"},
        {"select * from a, b where a.id = b.id(+)", "(+)"},
        {"select * into #tmp from t", "INTO"},
        {"insert into #TZJHSB select * from t", "#TZJHSB"},
        {"select @@FETCH_STATUS", "@@FETCH_STATUS"},
        {"declare @x int; set @x = 1", "DECLARE"},
        {"declare ExistCount Number(10); begin select count(*) into ExistCount from t; end;", "DECLARE"},
        {"begin if 1 = 1 then update t set a = 1; end if; end;", "IF"},
        {"exec Proc_AssetWarn 1", "EXEC"},
        {"Begin Tran update t set a=1 RollBack", "BEGIN TRANSACTION"},
        {"update t set a = 1; commit;", "COMMIT"},
        {"begin update t set a = 1; begin update u set b = 2; end; end;", "BEGIN"},
        {"select top 1 a from t union select b from u", "UNION"},
        {"select top 10 percent a from t", "PERCENT"},
        {"select count(*) from t where rownum <= 5", "ROWNUM"},
        {"select distinct a from t where rownum <= 5", "ROWNUM"},
        {"select a from t where x = 1 or rownum <= 5", "OR"},
        {"select a from t where (rownum < 5)", "ROWNUM"},
        {"select a from t where rownum > 5", "ROWNUM"},
        {"update t set n = rownum", "ROWNUM"},
        {"select a * sysdate - 1 from t", "日期运算"},
        {"select sysdate - a * 2 from t", "日期运算"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.Input);
        try {
            // The result is ignored: what counts is that the call throws. If it returns, the next
            // line records a failure and the loop goes on to the remaining cases.
            SqlToSQLite(c.Input);
            ADD_FAILURE() << "accepted";
        } catch (const ESqlError& e) {
            // The message has to name the construct and also quote the SQL in full, so that a
            // failing text can be found from the error alone.
            std::string text = e.what();
            EXPECT_NE(text.find(c.Named), std::string::npos) << text;
            EXPECT_NE(text.find(c.Input), std::string::npos) << "the message quotes the SQL: " << text;
        }
    }
}

// SQL Server's old outer joins: the optional table becomes a LEFT JOIN with
// its own conditions in its ON; forms without one reading are refused.
TEST(SqlRewrite, OldOuterJoinsBecomeLeftJoins) {
    // With *= the left table keeps all its rows, and with =* the right one does, so c.id =* d.id
    // puts d first. The optional table's own condition, b.k = 1, belongs in the ON: in the WHERE
    // it would remove the rows where b found no match. Conditions on the kept table stay in the
    // WHERE. The AND inside a BETWEEN does not separate conditions, and a subquery is rewritten by
    // itself.
    const RewriteCase cases[] = {
        {"select * from a, b where a.id *= b.id and b.k = 1 and a.x = 2 order by a.id",
         "select * from a LEFT JOIN b ON a.id = b.id AND b.k = CAST(1 AS NUMERIC) WHERE a.x = CAST(2 AS NUMERIC) order by a.id"},
        {"select * from t1 x, dbo.t2 as y where y.id =* x.id", "select * from t1 x LEFT JOIN t2 as y ON y.id = x.id"},
        {"select n from (select a.n from a, b where a.id *= b.id) v where v.n between 1 and 2",
         "select n from (select a.n from a LEFT JOIN b ON a.id = b.id) v where v.n between CAST(1 AS NUMERIC) and "
         "CAST(2 AS NUMERIC)"},
        {"select * from a, b where a.id *= b.id and a.k in (select c.k from c, d where c.id =* d.id)",
         "select * from a LEFT JOIN b ON a.id = b.id WHERE a.k in (select c.k from d LEFT JOIN c ON c.id = d.id)"},
        {"insert into t (n, m) select a.n, b.m from a, b where a.id *= b.id",
         "insert into t (n, m) select a.n, b.m from a LEFT JOIN b ON a.id = b.id"},
        {"select * from a, b where id *= b.id and a.d between 1 and 2",
         "select * from a LEFT JOIN b ON id = b.id WHERE a.d between CAST(1 AS NUMERIC) and CAST(2 AS NUMERIC)"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.Input);
        // The exact text is checked for SQL Server alone; for Oracle, the next check just looks
        // for the LEFT JOIN.
        EXPECT_EQ(Joined(SqlToSQLite(c.Input, stSQLServer)), c.Expected);
        // a SQL Server text run under Oracle joins the same way
        EXPECT_NE(Joined(SqlToSQLite(c.Input, stOracle)).find("LEFT JOIN"), std::string::npos);
    }
    for (const char* sql : {
             "select * from a, b where a.id *= b.id or a.x = 1",                            // under OR
             "select * from a, b where (a.id *= b.id or a.x = 1)",                          // in parentheses
             "select * from a, b where a.id *= b.id and a.y =* b.y",                        // optional both ways
             "select * from a, b, c where a.id *= b.id and b.id *= c.id and c.id *= a.id",  // round a chain
             "select * from a, b, c where a.id *= b.id and b.x = c.x",  // the optional table tied to another
             "select * from a join b on a.id = b.id, c where a.id *= c.id",  // a join written out
             "select * from a, b, c where a.id *= id",                      // no optional table named
             "update a set x = 1 from a, b where a.id *= b.id",             // not a query
             "select a.k from a, b where a.id = 1 group by a.k having max(a.x) *= max(b.x)",
         }) {
        // The try block is the loop body, so a refusal under one dialect does not skip the other.
        for (int sqlType : {stSQLServer, stOracle}) try {
            // This trace ends with the try block and is gone inside the catch, so the checks there
            // print the message, which is expected to quote the SQL.
            SCOPED_TRACE(std::string(sql) + " " + std::to_string(sqlType));
            SqlToSQLite(sql, sqlType);
            ADD_FAILURE() << "accepted";
        } catch (const ESqlError& e) {
            std::string text = e.what();
            EXPECT_NE(text.find("旧式外连接 (*= / =*)"), std::string::npos) << text;
            EXPECT_NE(text.find(sql), std::string::npos) << "the message quotes the SQL: " << text;
        }
    }
}

TEST(SqlRewrite, MalformedTextsGetAClearError) {
    // Literals, names, brackets and comments left open, parentheses that do not pair, and a BEGIN
    // without END. Each has to raise ESqlError itself, since EXPECT_THROW fails on an exception of
    // an unrelated type.
    for (const char* sql : {"select 'abc", "select \"abc from t", "select [abc from t", "select a /* from t",
                            "select (a from t", "select a) from t", "begin update t set a = 1;"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(SqlToSQLite(sql), ESqlError);
    }
    // The length 12 carries the zero byte into the string. Without it the text would stop at
    // "select 'a" and be refused for its open literal, which is already tested above.
    EXPECT_THROW(SqlToSQLite(std::string("select 'a\0b'", 12)), ESqlError);
}

// The rendered texts run: the batch-row query of the treasury data module in
// both dialects answers the one row.
TEST(SqlRewrite, BothDialectFormsOfTheBatchRowQueryRun) {
    // This test has no fixture, so it opens its own database; the schema contributors are switched
    // off and the script below creates the tables it needs.
    auto db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection conn(db);
    // Two batch rows are inserted so that a lost row limit shows up as a count of 2. They agree in
    // the columns read below, so it does not matter which one the limit keeps, as the query has no
    // ORDER BY.
    db->ExecScript(
        "create table JC_DQYSPC (ysnd varchar(4), yspcid integer, sbpcid integer, pcqr varchar(1), zjnd varchar(4),"
        " fwhfpcid integer, fwhftzcount integer, tzcount integer, tzqr varchar(1), jynd varchar(4), jyqr varchar(1));"
        "create table jc_yspc (rwid integer, stdname varchar(40), stdcode varchar(10));"
        "insert into JC_DQYSPC values ('2024', 1, 0, 'Y', '2024', 2, 0, 3, 'N', '2024', 'N');"
        "insert into JC_DQYSPC values ('2023', 1, 0, 'Y', '2023', 2, 0, 3, 'N', '2023', 'N');"
        "insert into jc_yspc values (1, '二下', '02'), (2, '一上', '01');");
    // The same table is joined twice under two names: ys follows yspcid 1 to '二下', and fw follows
    // fwhfpcid 2 to '一上'. Mixing up the two joins would therefore change yspcname.
    const std::string selectList =
        "    pc.ysnd, pc.yspcid,  ys.stdname yspcname,   ys.stdcode yspccode,   pc.sbpcid,      pc.pcqr,\r\n"
        "    pc.zjnd, pc.fwhfpcid,fw.stdname fwhfpcname, fw.stdcode fwhfpccode, pc.fwhftzcount, pc.tzcount, "
        "pc.tzqr,pc.jynd,pc.jyqr \r\n"
        "From JC_DQYSPC pc \r\n"
        "    left join jc_yspc ys on ys.rwid = pc.yspcid\r\n"
        "    left join jc_yspc fw on fw.rwid = pc.fwhfpcid ";
    // The limit is written at opposite ends of the text, as a trailing ROWNUM condition and as a
    // leading TOP, and both must leave one row.
    for (const std::string& sql : {"Select \r\n" + selectList + "\r\nWhere  ROWNUM = 1", "Select Top 1 " + selectList}) {
        SCOPED_TRACE(sql);
        IQELRecordSet rs = conn.OpenRecordSet(sql);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->FieldByName("yspcname").AsString(), "二下");
        EXPECT_EQ(rs->FieldByName("TZCount").AsInteger(), 3);
    }
}

// Row numbers in arithmetic run and number the rows: a numbered insert as the
// modules write it (largest id + 1 + row number, codes from to_number).
TEST(SqlRewrite, RowNumbersInArithmeticRun) {
    auto db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection conn(db);
    // The code 'abc' is there as a trap for to_number; the insert below has to filter it out by
    // asking for '140004'.
    db->ExecScript(
        "create table src (name varchar(10));"
        "create table dst (rwid integer, stdcode varchar(10), name varchar(10));"
        "insert into src values ('a'), ('b'), ('c');"
        "insert into dst values (7, '140004', 'x'), (3, 'abc', 'y');");
    // The largest id is 7, so the new ids are 7 + 1 + 1 = 9, then 10 and 11, and the codes are
    // 140004 + 1 = 140005 and so on. The insert reads the table it writes to: the maximum has to
    // stay at its value from before the insert, or the second row would not get 10.
    conn.ExecuteSQL(
        "insert into dst (rwid, stdcode, name) "
        "select (select nvl(max(rwid), 0) from dst) + 1 + rownum, "
        "to_char((select nvl(max(to_number(stdcode)), 140000) from dst where stdcode = '140004') + rownum), name "
        "from src");
    struct Row { int id; const char* code; const char* name; };
    // In order of id, as the query below sorts them. The two rows that were there before are
    // listed as well, to show that the insert leaves them alone.
    const Row expected[] = {{3, "abc", "y"}, {7, "140004", "x"}, {9, "140005", "a"}, {10, "140006", "b"},
                            {11, "140007", "c"}};
    IQELRecordSet rs = conn.OpenRecordSet("select rwid, stdcode, name from dst order by rwid");
    // Stops the test on a wrong count, since the loop reads one record for each expected row and
    // would run past the end.
    ASSERT_EQ(rs->RecordCount(), int(std::size(expected)));
    for (const Row& r : expected) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(rs->FieldByName("rwid").AsInteger(), r.id);
        EXPECT_EQ(rs->FieldByName("stdcode").AsString(), r.code);
        EXPECT_EQ(rs->FieldByName("name").AsString(), r.name);
        rs->Next();
    }
    // Rows are numbered after the WHERE: 'b' is the second row of src but the first that passes,
    // so the result is 1 * 2 + 1 = 3. Numbering before the filter would give 5.
    EXPECT_EQ(conn.OpenValue("select rownum * 2 + 1 n from src where name = 'b'").AsInteger(), 3);
}

}  // namespace

}  // namespace test_sql_rewrite
