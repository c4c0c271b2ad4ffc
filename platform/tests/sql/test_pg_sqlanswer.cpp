// A list of SQL texts answered on a PostgreSQL server: inserts of one shape
// are written many rows to a statement, and write what their texts write one
// by one; a row the server refuses fails the list with its own words and
// leaves nothing of the list behind.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/local/sqlanswer.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/postgres.h"

namespace test_pg_sqlanswer {

using namespace platform;
using platform::testing::TPostgresScratch;
using platform::testing::TTestSession;

namespace {

constexpr const char* kTable =
    "create table XM_Rows (RwID integer primary key, Code varchar(20), Name varchar(40), Amt decimal(18,2),"
    " Qty integer, BillDate date)";

// The table's rows as "a|b|...;...", in row id order.
std::string TableRows(TSqlConnection& conn) {
    const IQELRecordSet rs =
        conn.OpenRecordSet("select RwID, Code, Name, Amt, Qty, BillDate from XM_Rows order by RwID");
    std::string out;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        if (!out.empty()) out += ";";
        for (int c = 0; c < rs->FieldCount(); ++c)
            out += (c ? "|" : "") + (rs->Fields(c).IsNull() ? std::string("-") : rs->Fields(c).AsString());
    }
    return out;
}

// Texts of a save: many inserts of one shape (a text with a quote, an
// empty text, money, a date in two forms, a new row identifier), a few of
// another shape and an update between them.
std::vector<std::string> SaveTexts(int rows) {
    std::vector<std::string> texts;
    for (int r = 1; r <= rows; ++r) {
        texts.push_back(fmt::format(
            "insert into XM_Rows (RwID, Code, Name, Amt, Qty, BillDate) values (%d, '{:05}', '{}', {}.{:02}, {}, '{}')",
            r, r % 7 == 0 ? "O''Brien 的单据" : (r % 250 == 0 ? "" : "行 " + std::to_string(r)), r * 13, r % 100,
            r % 9 - 4, r % 2 ? "2024-07-01" : "20240702"));
        if (r % 1000 == 0) texts.push_back(fmt::format("update XM_Rows set Qty = 99 where Code = '{:05}'", r - 1));
        if (r % 1500 == 0)
            texts.push_back(fmt::format("insert into XM_Rows (RwID, Code) values (%d, 'x{}')", r));
    }
    return texts;
}

}  // namespace

TEST(PgSqlAnswer, ManyRowsOfOneShapeWriteWhatTheirTextsWriteOneByOne) {
    TPostgresScratch pg;
    if (!pg.Available()) GTEST_SKIP() << pg.Absent();
    for (int sqlType : {stOracle, stSQLServer}) {
        SCOPED_TRACE("SQL type " + std::to_string(sqlType));
        const std::vector<std::string> texts = SaveTexts(3001);
        std::string written[2];
        int64_t changes[2] = {0, 0};
        std::vector<int32_t> ids[2];
        for (int oneList = 0; oneList < 2; ++oneList) {
            auto db = TSqlDatabase::Open(pg.Url());
            TTestSession session(db);
            TK8UIContext& ctx = session.Context();
            ctx.Connection().SetSQLType(sqlType);
            ctx.Connection().ExecuteSQL("drop table if exists XM_Rows");
            ctx.Connection().ExecuteSQL(kTable);
            if (oneList) {
                const TSqlAnswer answer = RunSqlAnswer(ctx, texts, {.NewRowIDs = true});
                changes[1] = answer.Changes;
                ids[1] = answer.NewRowIDs;
            } else {
                for (const std::string& text : texts) {
                    const TSqlAnswer answer = RunSqlAnswer(ctx, {text}, {.NewRowIDs = true});
                    changes[0] += answer.Changes;
                    ids[0].insert(ids[0].end(), answer.NewRowIDs.begin(), answer.NewRowIDs.end());
                }
            }
            written[oneList] = TableRows(ctx.Connection());
        }
        EXPECT_EQ(written[1], written[0]);
        EXPECT_EQ(changes[1], changes[0]);
        EXPECT_EQ(changes[1], int64_t(texts.size()));
        EXPECT_EQ(ids[1], ids[0]);
        EXPECT_EQ(ids[1].size(), 3003u);
        // the quote, the money and both date forms as written
        EXPECT_NE(written[1].find("|00007|O'Brien 的单据|91.07|3|2024-07-01;"), std::string::npos);
        EXPECT_NE(written[1].find("|00999|行 999|12987.99|99|2024-07-01;"), std::string::npos);
        // '' is null under SQL type 1, an empty text under SQL type 2
        EXPECT_NE(written[1].find(sqlType == stOracle ? "|00250|-|" : "|00250||"), std::string::npos);
    }
}

TEST(PgSqlAnswer, AFailingRowAmongManyFailsTheListWithItsOwnWords) {
    TPostgresScratch pg;
    if (!pg.Available()) GTEST_SKIP() << pg.Absent();
    auto db = TSqlDatabase::Open(pg.Url());
    TTestSession session(db);
    TK8UIContext& ctx = session.Context();
    ctx.Connection().SetSQLType(stSQLServer);
    ctx.Connection().ExecuteSQL(kTable);
    ctx.Connection().ExecuteSQL("insert into XM_Rows (RwID, Code) values (1, 'kept')");
    struct Case {
        const char* Name;
        int Row;              // the row of the list that fails
        const char* Bad;      // its text
        const char* Words;    // a part of the failure's message
    };
    const Case cases[] = {
        {"a date that is no date", 700,
         "insert into XM_Rows (RwID, Code, Name, Amt, Qty, BillDate) values (900, 'c', 'n', 1.5, 1, 'abc')", "abc"},
        {"a row id given twice", 1200,
         "insert into XM_Rows (RwID, Code, Name, Amt, Qty, BillDate) values (1, 'c', 'n', 1.5, 1, '2024-07-01')",
         "values (1, 'c'"},
        {"the last row", 1500,
         "insert into XM_Rows (RwID, Code, Name, Amt, Qty, BillDate) values (2000, 'c', 'n', 1.5, 1, '2024-13-01')",
         "2024-13-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> texts;
        for (int r = 1; r <= 1500; ++r)
            texts.push_back(r == c.Row ? std::string(c.Bad)
                                       : fmt::format("insert into XM_Rows (RwID, Code, Name, Amt, Qty, BillDate)"
                                                     " values ({}, 'c{}', 'n', 2.25, {}, '2024-07-01')",
                                                     r + 10, r, r));
        try {
            RunSqlAnswer(ctx, texts);
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.Words), std::string::npos) << message;
            // the failing row's own text, not a statement of many rows
            EXPECT_EQ(message.find("), ("), std::string::npos) << message;
        }
        EXPECT_EQ(TableRows(ctx.Connection()), "1|kept|-|-|-|-");
    }
}

}  // namespace test_pg_sqlanswer
