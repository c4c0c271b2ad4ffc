// SQL run for a service's caller on the login context's database: texts and
// lists in one transaction, new row identifiers, checking without running,
// and the SQL call record answered inside fake and fixture services.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/testing/fixture.h"

namespace test_sqlanswer {

using namespace platform;
using platform::testing::TTestSession;

namespace {

constexpr uint32_t kProjectService = 0x12580010;

// Rows as "a|b;c|d".
std::string RowsText(const IQELRecordSet& rs) {
    std::string out;
    if (!rs) return "<none>";
    for (int r = 0; r < rs->RecordCount(); ++r) {
        rs->MoveTo(r);
        if (r) out += ";";
        for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + rs->Fields(c).AsString();
    }
    return out;
}

void SeedTable(TK8UIContext& ctx) {
    ctx.Database().ExecScript(
        "create table XM_Pay (RwID integer primary key, Code varchar(10), Amt integer);"
        "insert into XM_Pay values (1, '01', 10), (2, '02', 20);");
}

struct SqlCase {
    const char* Name;
    int SqlType;
    std::vector<std::string> Texts;
    TSqlAnswerOptions Options;
    std::vector<std::string> Sets;  // the rows of each record set answered
    const char* Error;              // a part of the failure's message; nullptr: succeeds
    const char* After;              // count and sum of XM_Pay afterwards
};

const SqlCase kCases[] = {
    {"rows", 1, {"select Code, Amt from XM_Pay order by Code"}, {}, {"01|10;02|20"}, nullptr, "2|30"},
    {"no rows", 1, {"select Code from XM_Pay where Code = '99'"}, {}, {""}, nullptr, "2|30"},
    {"insert then select", 1,
     {"insert into XM_Pay (RwID, Code, Amt) values (3, '03', 30)", "select Code from XM_Pay where RwID = 3"}, {},
     {"03"}, nullptr, "3|60"},
    {"a failure", 1, {"select Nope from XM_Pay"}, {}, {}, "no such column: Nope", "2|30"},
    {"the third of three fails", 1,
     {"insert into XM_Pay (RwID, Code, Amt) values (3, '03', 30)", "update XM_Pay set Amt = 0",
      "insert into XM_Pay (RwID, Code, Amt) values (1, 'dup', 1)"},
     {}, {}, "UNIQUE constraint failed", "2|30"},
    {"two new row identifiers", 1,
     {"insert into XM_Pay (RwID, Code, Amt) values (%d, 'rate %d', 5)",
      "insert into dbo.XM_Pay (RwID, Code, Amt) values (%d, 'b', 6)",
      "select RwID, Code from XM_Pay where Amt in (5, 6) order by RwID"},
     {.NewRowIDs = true}, {"3|rate %d;4|b"}, nullptr, "4|41"},
    {"a new row identifier only for an insert", 1, {"update XM_Pay set Amt = %d"}, {.NewRowIDs = true}, {},
     "只有插入语句可以用“%d”取新行ID", "2|30"},
    {"check holding an update", 1, {"update XM_Pay set Amt = 0"}, {.CheckOnly = true}, {},
     "只检查不执行时，只能给出一条查询语句。", "2|30"},
    {"check of two statements", 1, {"select 1 from dual; select 2 from dual"}, {.CheckOnly = true}, {},
     "只检查不执行时，只能给出一条查询语句。", "2|30"},
    {"check of a query", 2, {"select top 1 Code from XM_Pay"}, {.CheckOnly = true}, {}, nullptr, "2|30"},
    {"check of a bad query", 1, {"select Nope from XM_Pay"}, {.CheckOnly = true}, {}, "no such column: Nope", "2|30"},
    {"SQL type 1", 1, {"select Code || null from XM_Pay where RwID = 1"}, {}, {"01"}, nullptr, "2|30"},
    {"SQL type 2", 2, {"select top 1 Code + 'x' from XM_Pay order by Code desc"}, {}, {"02x"}, nullptr, "2|30"},
    // Oracle reads texts that read as numbers as numbers; a word added to a
    // text can only be SQL Server's join, and joins
    {"SQL type 2 text in type 1", 1, {"select Code + Code from XM_Pay where RwID = 1"}, {}, {"2"}, nullptr, "2|30"},
    {"SQL type 2 join in type 1", 1, {"select Code + 'x' from XM_Pay where RwID = 1"}, {}, {"01x"}, nullptr, "2|30"},
    {"a number added to a word in type 1", 1, {"select Amt + 'x' from XM_Pay where RwID = 1"}, {}, {},
     "'x' 不是数字", "2|30"},
};

// The answer to texts run as one list, or to each text run as a list of its
// own (changes and new row identifiers added up): what a list writes is
// what its texts write one by one.
TSqlAnswer RunAsOneListOrEach(TK8UIContext& ctx, const std::vector<std::string>& texts, bool oneList,
                              const TSqlAnswerOptions& options = {}) {
    if (oneList) return RunSqlAnswer(ctx, texts, options);
    TSqlAnswer answer;
    for (const std::string& text : texts) {
        TSqlAnswer one = RunSqlAnswer(ctx, {text}, options);
        answer.Changes += one.Changes;
        answer.NewRowIDs.insert(answer.NewRowIDs.end(), one.NewRowIDs.begin(), one.NewRowIDs.end());
    }
    return answer;
}

}  // namespace

TEST(SqlAnswer, TextsRunInOneTransactionAndAnswerTheirRows) {
    for (const SqlCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        TTestSession session;
        TK8UIContext& ctx = session.Context();
        ctx.Connection().SetSQLType(c.SqlType);
        SeedTable(ctx);
        if (c.Error) {
            try {
                RunSqlAnswer(ctx, c.Texts, c.Options);
                ADD_FAILURE() << "no failure";
            } catch (const EQELException& e) {
                EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
            }
        } else {
            const TSqlAnswer answer = RunSqlAnswer(ctx, c.Texts, c.Options);
            std::vector<std::string> sets;
            for (const auto& rs : answer.RecordSets) sets.push_back(RowsText(rs));
            EXPECT_EQ(sets, c.Sets);
        }
        EXPECT_FALSE(ctx.Database().InTransaction());
        EXPECT_EQ(RowsText(ctx.Database().Query("select count(*), sum(Amt) from XM_Pay")), c.After);
    }
}

TEST(SqlAnswer, NewRowIdentifiersOfACatalogueTableComeFromItsCounter) {
    TTestSession session;
    TK8UIContext& ctx = session.Context();
    const TQELDBTableLabel* units = TableLabelOfName("Sys_OrgUnit");
    ASSERT_NE(units, nullptr);
    const int32_t next = units->NewRowID(ctx.Database());  // handed out: never given again
    const TSqlAnswer answer = RunSqlAnswer(
        ctx, {"insert into Sys_OrgUnit (RwID, StdCode, StdName) values (%d, '901', 'a')",
              "insert into Sys_OrgUnit (RwID, StdCode, StdName) values (%d, '902', 'b')"},
        {.NewRowIDs = true});
    EXPECT_EQ(answer.NewRowIDs, (std::vector<int32_t>{next + 1, next + 2}));
    EXPECT_EQ(RowsText(ctx.OpenRecordSet("select RwID from Sys_OrgUnit where StdCode in ('901', '902') order by RwID")),
              std::to_string(next + 1) + ";" + std::to_string(next + 2));
}

// The inserts of one list into one table share its counter however they
// spell its name; a placeholder inside a literal (quotes doubled in it) is data.
TEST(SqlAnswer, NewRowIdentifiersOfATableWhateverItsSpelling) {
    TTestSession session;
    TK8UIContext& ctx = session.Context();
    SeedTable(ctx);
    const int32_t next = TableLabelOfName("Sys_OrgUnit")->NewRowID(ctx.Database());
    const TSqlAnswer answer = RunSqlAnswer(
        ctx, {"insert into Sys_OrgUnit (RwID, StdCode, StdName) values (%d, '901', 'it''s %d')",
              "insert into XM_Pay (RwID, Code, Amt) values (%d, '%d''', 7)",
              "INSERT INTO SYS_ORGUNIT (RwID, StdCode, StdName) values (%d, '902', 'b')",
              "insert into dbo.sys_orgunit(RwID,StdCode,StdName)values(%d,'903','''%d''')"},
        {.NewRowIDs = true});
    EXPECT_EQ(answer.NewRowIDs, (std::vector<int32_t>{next + 1, 3, next + 2, next + 3}));
    EXPECT_EQ(RowsText(ctx.OpenRecordSet("select RwID, StdName from Sys_OrgUnit where StdCode in ('901', '902', '903')"
                                         " order by RwID")),
              fmt::format("{}|it's %d;{}|b;{}|'%d'", next + 1, next + 2, next + 3));
    EXPECT_EQ(RowsText(ctx.OpenRecordSet("select Code from XM_Pay where RwID = 3")), "%d'");
}

// A long list repeats a few texts with other values; such rows run as one
// prepared statement per shape. What they write is what the same texts
// write one list each, where no shape comes twice: dates in their stored
// form, quotes doubled, empty texts, signs, decimals, a number compared with
// a text column, texts of other forms between them.
TEST(SqlAnswer, RowsOfOneShapeWriteWhatTheirTextsWriteOneByOne) {
    const std::vector<std::string> texts = {
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-3-5', 'it''s', -12.50, 1)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-03-06', '', 7, -2)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-03-07 00:00:00', '%d', +3.25, 3)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-03-08', 'a''''b', 0.005, 4)",
        "INSERT INTO XM_Vchr (RwID, VDate, Memo, Amt, Kind) VALUES (%d, '2026-03-09', 'x', 1e2, 5)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-03-10', 'n' || 'm', 1, 6)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-03-11', 'y', 2, 7)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (%d, '2026-03-12', 'z', 3, 8)",
        "insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (100, '2026-03-13', 'fixed', 4, 9)",
        "update XM_Vchr set Amt = 11.5, Kind = 10 where Kind = 1",
        "update XM_Vchr set Amt = -1 where Kind = 5 and Amt = 100",
        "update XM_Vchr set Amt = 2 where Kind = 3 And RwID = 99",
        "update XM_Vchr set Kind = 20 where Memo = 1",
        "update XM_Vchr set Kind = 21 where Memo = 2",
        "update XM_Vchr set Amt = 9 where Kind = 8",
    };
    const auto run = [&](bool oneList) {
        TTestSession session;
        TK8UIContext& ctx = session.Context();
        ctx.Connection().ExecuteSQL(
            "create table XM_Vchr (RwID integer primary key, VDate date, Memo varchar(20), Amt decimal(18,2), Kind integer)");
        ctx.Connection().ExecuteSQL("insert into XM_Vchr (RwID, VDate, Memo, Amt, Kind) values (1, '2026-03-01', '1', 0, 0)");
        const TSqlAnswer answer = RunAsOneListOrEach(ctx, texts, oneList, {.NewRowIDs = true});
        return fmt::format("{} changes, ids {}: {}", answer.Changes, fmt::join(answer.NewRowIDs, ","),
                           RowsText(ctx.Database().Query("select RwID, VDate, Memo, typeof(Memo), Amt, typeof(Amt),"
                                                         " Kind from XM_Vchr order by RwID")));
    };
    const std::string oneByOne = run(false);
    EXPECT_EQ(run(true), oneByOne);
    EXPECT_NE(oneByOne.find("2|2026-03-05|it's|text|11.5|real|10"), std::string::npos) << oneByOne;
    EXPECT_NE(oneByOne.find("3|2026-03-06||text|7|real|-2"), std::string::npos) << oneByOne;
    EXPECT_NE(oneByOne.find("1|2026-03-01|1|text|0|real|20"), std::string::npos) << oneByOne;
}

// The numbers of a repeated shape are the numbers their texts name, as the
// texts run one by one store them: integers within 64 bits, floats, the
// forms the shape leaves to the engine (no digit before the point, a whole
// number beyond 64 bits), in inserts and in updates.
TEST(SqlAnswer, NumbersOfARepeatedShapeAreTheNumbersOfTheirTexts) {
    const char* const forms[] = {"12", "-12", "+7", "0012", "-0", "1.5", "5.", ".5", "-.5", "+.5", "1e3", "2.5E-2",
                                 "-1E+2", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                 "0.000000", "100.000000"};
    std::vector<std::string> texts;
    int id = 0;
    for (const char* form : forms) {
        texts.push_back(fmt::format("insert into XM_Num (RwID, V, Amt) values ({}, {}, 1)", ++id, form));
        texts.push_back(fmt::format("update XM_Num set Amt = {} where RwID = {}", form, id));
    }
    const auto run = [&](bool oneList) {
        TTestSession session;
        TK8UIContext& ctx = session.Context();
        ctx.Connection().ExecuteSQL("create table XM_Num (RwID integer primary key, V, Amt decimal(18,2))");
        RunAsOneListOrEach(ctx, texts, oneList);
        return RowsText(ctx.Database().Query("select RwID, typeof(V), V, typeof(Amt), Amt from XM_Num order by RwID"));
    };
    const std::string oneByOne = run(false);
    EXPECT_EQ(run(true), oneByOne);
    EXPECT_NE(oneByOne.find("1|integer|12|real|12"), std::string::npos) << oneByOne;
    EXPECT_NE(oneByOne.find("8|real|0.5|real|0.5"), std::string::npos) << oneByOne;
    EXPECT_NE(oneByOne.find("15|real|"), std::string::npos) << oneByOne;
}

// A number a list's rows write is the number the engine reads from the same
// literal, to the bit: whole numbers and decimals of up to 15 digits (read
// by the shapes directly) and longer ones, signs, zeros, a fixed-seed sweep.
TEST(SqlAnswer, NumbersOfManyRowsAreTheNumbersTheEngineReads) {
    std::vector<std::string> forms = {"0",      "-0",        "0.0",        "-0.0",     "0.000000",       "100.000000",
                                      "0.1",    "0.3",       "2.675",      "1.005",    "999999999999999", "9999999999999999",
                                      "123456789012.345", "1234567890.123456", "00012.50", "5.", "-7", "+7.25",
                                      "4503599627370497.5", "0.000000000000001", "12345.678901234"};
    uint64_t seed = 20261216;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (int k = 0; k < 3000; ++k) {
        const int places = int(next() % 10);
        std::string digits = std::to_string(next() % 1000000000ull) + std::to_string(next() % 1000000);
        digits = digits.substr(0, 1 + next() % digits.size());
        if (places > 0) digits += "." + std::to_string(1000000000ull + next() % 1000000000ull).substr(1, size_t(places));
        forms.push_back((next() % 3 == 0 ? "-" : "") + digits);
    }
    TTestSession session;
    TK8UIContext& ctx = session.Context();
    ctx.Database().ExecScript("create table XM_Num (RwID integer primary key, V); create table XM_Num2 (RwID integer primary key, V)");
    std::vector<std::string> texts;
    std::string script;
    for (size_t k = 0; k < forms.size(); ++k) {
        texts.push_back(fmt::format("insert into XM_Num2 (RwID, V) values ({}, {})", k, forms[k]));
        script += fmt::format("insert into XM_Num (RwID, V) values ({}, {});", k, forms[k]);
    }
    ctx.Database().ExecScript(script);  // the engine's own reading
    RunSqlAnswer(ctx, texts);
    EXPECT_EQ(RowsText(ctx.Database().Query("select count(*) from XM_Num a join XM_Num2 b using (RwID)")),
              std::to_string(forms.size()));
    EXPECT_EQ(RowsText(ctx.Database().Query(
                  "select group_concat(a.RwID) from XM_Num a join XM_Num2 b using (RwID)"
                  " where typeof(a.V) <> typeof(b.V) or a.V <> b.V or printf('%!.20e', a.V) <> printf('%!.20e', b.V)")),
              "");
}

// Rows of one insert shape that follow one another are written many at a
// time: the rows, their identifiers (from a table's counter, or one above
// the rows a table holds) and the count of rows written are those of the
// texts run one by one, across the blocks and their ends.
TEST(SqlAnswer, ManyRowsOfOneShapeWriteWhatTheirTextsWriteOneByOne) {
    std::vector<std::string> texts;
    for (int k = 1; k <= 70; ++k)
        texts.push_back(fmt::format("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (%d, 'U{:02}', 'n''{}')", k, k));
    for (int k = 1; k <= 40; ++k)
        texts.push_back(fmt::format("insert into XM_Pay (RwID, Code, Amt) values (%d, 'P{}', {})", k, k));
    texts.push_back("update XM_Pay set Amt = 0 where Amt = 7");
    for (int k = 71; k <= 73; ++k)
        texts.push_back(fmt::format("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (%d, 'U{:02}', '')", k));
    const auto run = [&](bool oneList) {
        TTestSession session;
        TK8UIContext& ctx = session.Context();
        SeedTable(ctx);
        const TSqlAnswer answer = RunAsOneListOrEach(ctx, texts, oneList, {.NewRowIDs = true});
        return fmt::format("{} changes, ids {}: {} / {}", answer.Changes, fmt::join(answer.NewRowIDs, ","),
                           RowsText(ctx.Database().Query(
                               "select RwID, StdCode, StdName from Sys_OrgUnit where StdCode like 'U%' order by RwID")),
                           RowsText(ctx.Database().Query("select RwID, Code, Amt from XM_Pay order by RwID")));
    };
    const std::string oneByOne = run(false);
    EXPECT_EQ(run(true), oneByOne);
    EXPECT_NE(oneByOne.find("114 changes"), std::string::npos) << oneByOne;
    EXPECT_NE(oneByOne.find("|U33|n'33;"), std::string::npos) << oneByOne;
    EXPECT_NE(oneByOne.find(";42|P40|40"), std::string::npos) << oneByOne;
}

// Blocks of rows one after another hold the same values at some places and
// others at the rest: each row holds its own, whether a value repeats the
// one at its place in the block before (integers, floats, -0 and 0, 1 and
// 1.0, texts with quotes doubled or not) or not.
TEST(SqlAnswer, BlocksOfRowsHoldTheirOwnValuesWhereTheBlockBeforeHadTheSame) {
    const char* const texts[] = {"'a'", "'a'", "'it''s'", "'b'"};
    const char* const numbers[] = {"1", "1.0", "-0.0", "0.0", "2.5"};
    std::vector<std::string> list;
    for (int k = 0; k < 101; ++k)
        list.push_back(fmt::format("insert into XM_Rows (RwID, Same, Block, Odd, Text, Num) values ({}, 7, {}, {}, {}, {})", k,
                                   k % 32, k % 31, texts[(k / 32 + k) % 4], numbers[(k / 32) % 5]));
    const auto run = [&](bool oneList) {
        TTestSession session;
        TK8UIContext& ctx = session.Context();
        ctx.Connection().ExecuteSQL(
            "create table XM_Rows (RwID integer primary key, Same integer, Block integer, Odd integer, Text varchar(10), Num)");
        RunAsOneListOrEach(ctx, list, oneList);
        return RowsText(ctx.Database().Query(
            "select RwID, Same, Block, Odd, Text, typeof(Num), Num, 1 / Num from XM_Rows order by RwID"));
    };
    const std::string oneByOne = run(false);
    EXPECT_EQ(run(true), oneByOne);
    EXPECT_NE(oneByOne.find(";31|7|31|0|b|integer|1|1;32|7|0|1|a|real|1|1;33|7|1|2|it's|real|1|1;"), std::string::npos)
        << oneByOne;
    EXPECT_NE(oneByOne.find(";64|7|0|2|it's|real|0|;"), std::string::npos) << oneByOne;
}

// A row of a repeated shape that fails fails the list with the engine's
// words, and nothing of the list stays.
TEST(SqlAnswer, AFailingRowOfARepeatedShapeUndoesTheList) {
    TTestSession session;
    TK8UIContext& ctx = session.Context();
    SeedTable(ctx);
    std::vector<std::string> texts;
    // The failing row stands inside the second block of rows written at once.
    for (int i = 3; i <= 42; ++i) texts.push_back(fmt::format("insert into XM_Pay (RwID, Code, Amt) values ({}, 'c', 1)", i));
    texts.push_back("insert into XM_Pay (RwID, Code, Amt) values (2, 'dup', 1)");
    for (int i = 43; i <= 80; ++i) texts.push_back(fmt::format("insert into XM_Pay (RwID, Code, Amt) values ({}, 'c', 1)", i));
    try {
        RunSqlAnswer(ctx, texts);
        ADD_FAILURE() << "no failure";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("UNIQUE constraint failed"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("values (2, 'dup', 1)"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(ctx.Database().InTransaction());
    EXPECT_EQ(RowsText(ctx.Database().Query("select count(*), sum(Amt) from XM_Pay")), "2|30");
}

namespace {

// Whether the connection runs triggers.
bool TriggersOn(TK8UIContext& ctx) {
    int on = 0;
    sqlite3_db_config(ctx.Database().Handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &on);
    return on != 0;
}

// Inserts of many rows with a date each into a table the program registers
// and into one made by SQL, k from first to last; some dates come in other
// forms than the one the columns keep.
std::vector<std::string> DatedInserts(int first, int last) {
    std::vector<std::string> texts;
    const auto date = [](int k) {
        return k == 40 ? std::string("2026-3-5") : k == 77 ? std::string("20260306")
               : k == 90 ? std::string("2026/03/07 08:30") : fmt::format("2026-03-{:02}", k % 28 + 1);
    };
    for (int k = first; k <= last; ++k)
        texts.push_back(fmt::format("insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number)"
                                    " values (%d, 2026, 3, '{}', 1, {})", date(k), k));
    for (int k = first; k <= last; ++k)
        texts.push_back(fmt::format("insert into XM_Vchr (RwID, VDate, Memo) values ({}, '{}', 'm{}')", k, date(k), k));
    return texts;
}

void MakeDatedTable(TK8UIContext& ctx) {
    ctx.Connection().ExecuteSQL("create table XM_Vchr (RwID integer primary key, VDate date, Memo varchar(20))");
}

}  // namespace

// Rows of one shape whose dates are all in the form their column keeps are
// written without the date columns' triggers (which would leave them as
// they are); a list still writes what its texts write one by one: a date of
// another form inside a block of rows is put in the kept form, in a table
// the program registers and in one made by SQL, and the triggers run again
// for what follows the list.
TEST(SqlAnswer, DatesOfManyRowsAreWhatTheirColumnsTriggersMakeThem) {
    const std::vector<std::string> texts = DatedInserts(1, 100);
    const auto run = [&](bool oneList) {
        TTestSession session;
        TK8UIContext& ctx = session.Context();
        MakeDatedTable(ctx);
        const TSqlAnswer answer = RunAsOneListOrEach(ctx, texts, oneList, {.NewRowIDs = true});
        EXPECT_TRUE(TriggersOn(ctx));
        RunSqlAnswer(ctx, {"insert into XM_Vchr (RwID, VDate, Memo) values (999, '2026-4-1', 'after')"});
        return fmt::format("{} changes: {} / {}", answer.Changes,
                           RowsText(ctx.Database().Query(
                               "select Number, VchrDate from ZW_AcctVchr where Period = 3 order by Number")),
                           RowsText(ctx.Database().Query("select RwID, VDate, Memo from XM_Vchr order by RwID")));
    };
    const std::string oneByOne = run(false);
    EXPECT_EQ(run(true), oneByOne);
    for (const char* row : {"200 changes", ";39|2026-03-12;40|2026-03-05;41|2026-03-14;", ";77|2026-03-06;",
                            ";90|2026-03-07 08:30:00;", ";40|2026-03-05|m40;", ";999|2026-04-01|after"})
        EXPECT_NE(oneByOne.find(row), std::string::npos) << row << " in " << oneByOne;
}

// A value no date column takes fails the list with the column's words among
// rows written without triggers; nothing of the list stays and the triggers
// run again.
TEST(SqlAnswer, ANonDateAmongManyDatedRowsUndoesTheList) {
    TTestSession session;
    TK8UIContext& ctx = session.Context();
    MakeDatedTable(ctx);
    std::vector<std::string> texts;
    for (int k = 1; k <= 80; ++k)
        texts.push_back(fmt::format("insert into XM_Vchr (RwID, VDate, Memo) values ({}, '{}', 'm')", k,
                                    k == 70 ? "yesterday" : "2026-03-01"));
    try {
        RunSqlAnswer(ctx, texts);
        ADD_FAILURE() << "no failure";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("'yesterday' 不是日期，不能写入日期列"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(TriggersOn(ctx));
    EXPECT_FALSE(ctx.Database().InTransaction());
    EXPECT_EQ(RowsText(ctx.Database().Query("select count(*) from XM_Vchr")), "0");
}

// A table with a trigger of its own besides its date columns' has every
// trigger run for every row; a statement running while a list is answered
// runs on to its end.
TEST(SqlAnswer, ATableWithATriggerOfItsOwnRunsItForEveryRow) {
    TTestSession session;
    TK8UIContext& ctx = session.Context();
    MakeDatedTable(ctx);
    SeedTable(ctx);
    ctx.Database().ExecScript(
        "create table XM_Log (RwID integer);"
        "create trigger XM_Vchr_Log after insert on XM_Vchr begin insert into XM_Log values (NEW.RwID); end;");
    sqlite3_stmt* outer = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(ctx.Database().Handle(), "select Code from XM_Pay order by RwID", -1, &outer, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(outer), SQLITE_ROW);
    std::vector<std::string> texts;
    for (int k = 1; k <= 70; ++k)
        texts.push_back(fmt::format("insert into XM_Vchr (RwID, VDate, Memo) values ({}, '2026-03-01', 'm')", k));
    RunSqlAnswer(ctx, texts);
    EXPECT_EQ(sqlite3_step(outer), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(outer, 0))), "02");
    EXPECT_EQ(sqlite3_step(outer), SQLITE_DONE);
    sqlite3_finalize(outer);
    EXPECT_EQ(RowsText(ctx.Database().Query("select count(*), sum(RwID) from XM_Log")), "70|2485");
    // The same rows once the outer statement is done: the other trigger still runs.
    for (std::string& text : texts) text.replace(text.find("values ("), 8, "values (1000 + ");
    RunSqlAnswer(ctx, texts);
    EXPECT_EQ(RowsText(ctx.Database().Query("select count(*) from XM_Log")), "140");
}

namespace {

// Counts the statements the engine starts (a trigger's own program not
// counted).
int CountStartedStatements(unsigned type, void* count, void*, void* text) {
    if (type == SQLITE_TRACE_STMT && std::string_view(static_cast<const char*>(text)).substr(0, 2) != "--")
        ++*static_cast<int*>(count);
    return 0;
}

}  // namespace

// Inserts whose columns are named in brackets (as a data package's import
// writes them), bare or mixed, with a name of blanks and other characters:
// a long list of them is written a block of rows at a time, as with bare
// names, and writes what its texts write one by one (a date of another form
// put in the kept form among them).
TEST(SqlAnswer, RowsWithColumnsInBracketsAreWrittenABlockAtATime) {
    const char* const columnLists[] = {"RwID, VDate, Memo", "[RwID],[VDate],[Memo]", " [RwID] , VDate,[Memo]",
                                       "[RwID], [VDate], [备 注]"};
    for (const char* columns : columnLists) {
        SCOPED_TRACE(columns);
        std::vector<std::string> texts;
        for (int k = 1; k <= 70; ++k)
            texts.push_back(fmt::format("Insert into XM_Vchr({})Values({}, '{}', 'm''{}')", columns, k,
                                        k == 40 ? "2026-3-5" : fmt::format("2026-03-{:02}", k % 28 + 1), k));
        int started = 0;
        const auto run = [&](bool oneList) {
            TTestSession session;
            TK8UIContext& ctx = session.Context();
            ctx.Connection().ExecuteSQL(
                "create table XM_Vchr (RwID integer primary key, VDate date, Memo varchar(20), [备 注] varchar(20))");
            sqlite3_trace_v2(ctx.Database().Handle(), SQLITE_TRACE_STMT, CountStartedStatements, &started);
            started = 0;
            const TSqlAnswer answer = RunAsOneListOrEach(ctx, texts, oneList);
            sqlite3_trace_v2(ctx.Database().Handle(), 0, nullptr, nullptr);
            return fmt::format("{} changes: {}", answer.Changes,
                               RowsText(ctx.Database().Query(
                                   "select RwID, VDate, typeof(VDate), Memo, [备 注] from XM_Vchr order by RwID")));
        };
        const std::string oneByOne = run(false);
        const std::string asList = run(true);
        EXPECT_EQ(asList, oneByOne);
        EXPECT_LT(started, 35) << "statements started for 70 rows";
        EXPECT_NE(oneByOne.find("70 changes"), std::string::npos) << oneByOne;
        EXPECT_NE(oneByOne.find(";40|2026-03-05|text|"), std::string::npos) << oneByOne;
    }
}

TEST(SqlAnswer, InsertTargetTableIsTheTableAnInsertNames) {
    EXPECT_EQ(InsertTargetTable(" Insert Into JJ_Pay (RwID) values (%d)"), "JJ_Pay");
    EXPECT_EQ(InsertTargetTable("insert dbo.JJ_Pay values (%d)"), "JJ_Pay");
    EXPECT_EQ(InsertTargetTable("update JJ_Pay set A = 1"), "");
    EXPECT_EQ(InsertTargetTable("insert into ; drop table x"), "");
}

// The SQL call record, sent to a service that holds no answer for it, runs
// on the login context's database.
TEST(SqlCallRecord, AFakeWithoutAnAnswerRunsTheStatementOnTheDatabase) {
    TTestSession session;
    SeedTable(session.Context());
    TFakeService& service = session.Service(kProjectService);
    service.SetStrict(true);  // the built-in answer is an answer

    TK8SQLRSSmplCallInfo call;
    call.SQL = "select Code from XM_Pay order by Code";
    call.NeedRecordSet = true;
    auto sets = SimpleCall(call, 0, kProjectService, {}, {0, 1, 3});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(RowsText(sets[0]), "01;02");
    EXPECT_EQ(call.Msg, "");
    ASSERT_EQ(service.CallCount<TK8SQLRSSmplCallInfo>(), 1);
    EXPECT_EQ(service.SentCalls<TK8SQLRSSmplCallInfo>()[0].SQL, "select Code from XM_Pay order by Code");

    // A failure answers the engine's message; nothing of the text stays.
    call.SQL = "update XM_Pay set Amt = 0; insert into XM_Pay (RwID) values (1)";
    call.NeedRecordSet = false;
    sets = SimpleCall(call, 0, kProjectService, {}, {0, 1, 3});
    EXPECT_TRUE(sets.empty());
    EXPECT_NE(call.Msg.find("UNIQUE constraint failed"), std::string::npos) << call.Msg;
    EXPECT_EQ(RowsText(session.Database()->Query("select sum(Amt) from XM_Pay")), "30");

    // The fake's own answer wins.
    service.AnswerCall<TK8SQLRSSmplCallInfo>([](TK8SQLRSSmplCallInfo& rec) { rec.Msg = "由测试回答"; });
    SimpleCall(call, 0, kProjectService, {}, {0, 1, 3});
    EXPECT_EQ(call.Msg, "由测试回答");
}

// A fixture answers a job from its JSON and, in the same request, a job and
// the call record it holds no entry for from the database; its log shows the SQL.
TEST(SqlCallRecord, AFixtureAnswersFromJsonAndFromTheDatabase) {
    using namespace platform::hr_jobs;
    TTestSession session;
    SeedTable(session.Context());
    // The personnel package's answer to its select job, as it registers it.
    TBuiltInAnswerRegistrar selectJob(TExcuteSqlJob::K8ClassID, jm_ExcuteSql_Open,
                                      [](TQELJob& job, const TQELRequestInfo&) {
                                          auto& sqlJob = dynamic_cast<TExcuteSqlJob&>(job);
                                          TSqlAnswer answer = RunSqlAnswer(SqlAnswerContext(), {sqlJob.Data.SqlText});
                                          sqlJob.ClearRecordSets();
                                          for (auto& rs : answer.RecordSets) sqlJob.AddRecordSet(rs);
                                          sqlJob.Data.Success = true;
                                      });
    auto fixture = TFixtureService::FromText(R"({"service": "0x12750010",
        "jobs": [{"class": "TQueryOrgJob", "method": 1, "fields": {"Found": true}}]})", "hr.json");
    fixture->Install();

    IQELRequest request(HrServiceID);
    auto& orgJob = request.Add<TQueryOrgJob>(jm_QueryOrg_Load);
    auto& sqlJob = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Open);
    sqlJob.Data.SqlText = "select Amt from XM_Pay where Code = '02'";
    request.Execute();
    EXPECT_TRUE(orgJob.Data.Found);
    EXPECT_TRUE(sqlJob.Data.Success);
    EXPECT_EQ(RowsText(sqlJob.RecordSet()), "20");

    TK8SQLRSSmplCallInfo call;
    call.SQL = "select count(*) from XM_Pay";
    call.NeedRecordSet = true;
    const auto sets = SimpleCall(call, 0, HrServiceID, {}, {0, 1, 3});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(RowsText(sets[0]), "2");

    ASSERT_EQ(fixture->Requests().size(), 3u);
    EXPECT_NE(fixture->Requests()[1].Sent.find("SqlText=select Amt from XM_Pay where Code = '02'"), std::string::npos);
    EXPECT_NE(fixture->LastRequestText().find("SQL=select count(*) from XM_Pay"), std::string::npos)
        << fixture->LastRequestText();

    // A failing statement of a job fails the job with the engine's message, in the log too.
    IQELRequest failing(HrServiceID);
    failing.Add<TExcuteSqlJob>(jm_ExcuteSql_Open).Data.SqlText = "select Nope from XM_Pay";
    EXPECT_THROW(failing.Execute(), EQELException);
    EXPECT_TRUE(fixture->Requests().back().Failed);
    EXPECT_NE(fixture->Requests().back().Message.find("no such column: Nope"), std::string::npos);
}

}  // namespace test_sqlanswer
