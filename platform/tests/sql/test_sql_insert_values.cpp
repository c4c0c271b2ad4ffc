// Inserts whose values are written into the text: rows of one table written
// one text each store exactly what each text says (the values of one text
// never leak into the next), in both dialects, and a failing insert is
// reported with its own text. Updates of number values likewise change
// exactly the rows and values their texts say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/format.h"
#include "platform/sql/sqldb.h"

namespace test_sql_insert_values {

using namespace platform;

namespace {

class InsertValues : public ::testing::Test {
protected:
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection ora{db, stOracle};
    TSqlConnection mss{db, stSQLServer};

    void SetUp() override {
        // V has no declared type: it keeps each value as the text gives it.
        db->ExecScript(
            "create table iv_row (RwID integer primary key, V, Code varchar(20), Amount CURRENCY REAL, Made DATETIME);");
    }

    // Every value of row id with its type, as the database holds it.
    std::string Stored(int id) {
        auto rs = db->Query(
            "select typeof(V) || ':' || ifnull(quote(V), '') || '|' || typeof(Code) || ':' || ifnull(quote(Code), '') ||"
            " '|' || typeof(Amount) || ':' || ifnull(quote(Amount), '') || '|' || typeof(Made) || ':' ||"
            " ifnull(quote(Made), '') from iv_row where RwID = ?",
            {Variant(id)});
        return rs->RecordCount() ? rs->Fields(0).AsString() : "<no row>";
    }
};

}  // namespace

// Rows written one text each, the values as literals: each row holds what
// the same text holds when run as given (the comment after it keeps it as
// it is), row after row of the same shape, in both dialects.
TEST_F(InsertValues, EachRowStoresWhatItsTextSays) {
    const char* const values[] = {
        "1, 'a', 12.5, '2026-03-01'",
        "-20, 12, '7', '2026-03-01 10:20:30'",
        "+7, '0012', -3, null",
        "0, 1.5, '1e2', ''",
        "100.000000, 'O''Brien', -20.500000, '2026-03-31'",
        "1e3, '%d', 1, 2",
        "2.5E-2, 'it''s ''quoted''', 0, 0",
        "12345678901234, '中文 摘要', 9223372036854775807, 1",
        "9223372036854775808, '?', -9223372036854775808, 3",
        "'text', ':Name', 1.0, 'x'",
        "'', ' , ) ', null, null",
        "null, '', 0.000000, '2026-02-30'",
        "'-5', '+5', '5.', 4",
    };
    for (TSqlConnection* conn : {&ora, &mss}) {
        db->ExecScript("delete from iv_row");
        int id = 0;
        for (const char* v : values) {
            SCOPED_TRACE(std::string(conn == &ora ? "Oracle: " : "SQL Server: ") + v);
            ++id;
            const std::string head = "insert into iv_row (RwID, V, Code, Amount, Made) values (";
            EXPECT_EQ(conn->ExecuteSQL(head + std::to_string(id) + ", " + v + ")"), 1);
            EXPECT_EQ(conn->ExecuteSQL(head + std::to_string(1000 + id) + ", " + v + ") /* as given */"), 1);
            EXPECT_EQ(Stored(id), Stored(1000 + id));
        }
        EXPECT_EQ(Stored(1), "integer:1|text:'a'|real:12.5|text:'2026-03-01'");
        EXPECT_EQ(Stored(5).substr(0, 37), "real:100.0|text:'O''Brien'|real:-20.5");
    }
}

// A failing insert tells its own values, and nothing of it stays.
TEST_F(InsertValues, AFailingInsertIsReportedWithItsOwnText) {
    ora.ExecuteSQL("insert into iv_row (RwID, V) values (1, 'first')");
    try {
        ora.ExecuteSQL("insert into iv_row (RwID, V) values (1, 'second')");
        ADD_FAILURE() << "no failure";
    } catch (const ESqlError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("UNIQUE"), std::string::npos) << message;
        EXPECT_NE(message.find("values (1, 'second')"), std::string::npos) << message;
    }
    try {
        ora.ExecuteSQL("insert into iv_row (RwID, Nope) values (2, 'x')");
        ADD_FAILURE() << "no failure";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("values (2, 'x')"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db->QueryValue("select count(*) from iv_row").AsInt64(), 1);
    EXPECT_EQ(db->QueryValue("select V from iv_row").AsString(), "first");
}

// Texts that are not a single row of lone literals keep running as given:
// expressions, several rows, parameters of their own, a select, names in
// brackets.
TEST_F(InsertValues, OtherInsertsRunAsGiven) {
    ora.ExecuteSQL("insert into iv_row (RwID, V) values (1, 2 * 3)");
    ora.ExecuteSQL("insert into iv_row (RwID, V) values (2, upper('ab') || 'c')");
    ora.ExecuteSQL("insert into iv_row (RwID, V) values (3, 'a'), (4, 'b')");
    ora.ExecuteSQL("insert into iv_row (RwID, V) values (?, ?)", {Variant(5), Variant("p")});
    ora.ExecuteSQL("insert into iv_row (RwID, V) select 6, V || '!' from iv_row where RwID = 5");
    mss.ExecuteSQL("insert into [iv_row] ([RwID], [V])values(7, '宽')");
    const char* const expected[] = {"integer:6", "text:'ABc'", "text:'a'", "text:'b'", "text:'p'", "text:'p!'", "text:'宽'"};
    for (int id = 1; id <= 7; ++id) {
        const std::string stored = Stored(id);
        EXPECT_EQ(stored.substr(0, stored.find('|')), expected[id - 1]) << id;
    }
}

// Updates whose values and conditions are number literals, one text each:
// every text changes the same rows to the same values as the text run as
// given (the comment after it keeps it as it is), a number compared with a
// text column still compares as a number, in both dialects.
TEST_F(InsertValues, EachUpdateChangesWhatItsTextSays) {
    const char* const updates[] = {
        "update %s set V = 5 where RwID = 1",
        "update %s set Amount = 100.000000, V = -2.5 where Code = 12",
        "Update %s Set V = 1e3 Where Amount = 20 And RwID = 3",
        "update %s set V = 7 where Code = 12.0 and V = 1e3",
        "UPDATE %s SET V = +3 WHERE RwID = -1",
        "update %s set V = 9, Code = 44 where V = 5",
        "update %s set Amount = 0.1 where RwID = 2 and Amount = 100",
        "update %s set V = 1 where Code = 'x12'",
        "update %s set V = 2 where RwID = 4 or RwID = 5",
        "update %s set V = V + 1 where RwID = 4",
    };
    for (TSqlConnection* conn : {&ora, &mss}) {
        SCOPED_TRACE(conn == &ora ? "Oracle" : "SQL Server");
        for (const char* table : {"uv_given", "uv_each"})
            db->ExecScript(std::string("drop table if exists ") + table + "; create table " + table +
                           " (RwID integer primary key, V, Code varchar(20), Amount CURRENCY REAL);"
                           "insert into " + table + " values (1, 1, '0012', 20), (2, 'a', '12', 20), (3, 2, 'x12', 20),"
                           " (4, 4, '12.0', 1), (5, null, null, null);");
        for (const char* text : updates) {
            SCOPED_TRACE(text);
            const auto format = [text](const char* table) {
                std::string out = text;
                out.replace(out.find("%s"), 2, table);
                return out;
            };
            EXPECT_EQ(conn->ExecuteSQL(format("uv_each")), conn->ExecuteSQL(format("uv_given") + " /* as given */"));
            const char* dump = "select group_concat(RwID || ':' || typeof(V) || ':' || ifnull(quote(V), '') || ':' ||"
                               " ifnull(quote(Code), '') || ':' || ifnull(quote(Amount), ''), '|') from (select * from %s order by RwID)";
            EXPECT_EQ(db->QueryValue(Format(dump, {"uv_each"})).AsString(), db->QueryValue(Format(dump, {"uv_given"})).AsString());
        }
        EXPECT_EQ(db->QueryValue("select V from uv_each where RwID = 2").AsString(), "-2.5");
    }
}

// Long IN lists of literal values (the keys of a package's rows): a delete
// or a select with one removes or reads the same rows as the text run as
// given (the comment after it keeps it as it is), whatever the column's
// type and the items' kinds, a doubled quote and a NOT IN included, in both
// dialects; lists of other items keep running as given.
TEST_F(InsertValues, LongInListsChooseWhatTheirTextSays) {
    // 64 items and more: the keys 0..n-1 in the form each case gives.
    const auto list = [](int n, const std::function<std::string(int)>& item) {
        std::string out;
        for (int k = 0; k < n; ++k) out += (k ? ", " : "") + item(k);
        return out;
    };
    const auto text = [](int k) { return "'" + std::string(k % 7 == 3 ? "O''B" : "") + std::to_string(k) + "'"; };
    const auto number = [](int k) { return (k % 9 == 1 ? "+00" : k % 9 == 2 ? "-" : "") + std::to_string(k); };
    const std::vector<std::string> conditions = {
        "Code in (" + list(80, text) + ")",
        "Code in (" + list(64, text) + ", '中文')",
        "Code not in (" + list(70, text) + ")",
        "Code IN(" + list(100, number) + ")",
        "RwID in (" + list(90, number) + ") and V is not null",
        "RwID in (" + list(75, text) + ")",
        "V in (" + list(66, number) + ")",
        "V in (" + list(66, text) + ") or V in (" + list(65, number) + ")",
        "Amount in (" + list(70, number) + ")",
        "Code in (" + list(63, text) + ")",
        "Code in (" + list(70, text) + ", null)",
        "Code not in (" + list(70, text) + ", '')",
        "Code in (" + list(70, number) + ", 1.5)",
    };
    for (TSqlConnection* conn : {&ora, &mss}) {
        SCOPED_TRACE(conn == &ora ? "Oracle" : "SQL Server");
        int64_t removedAll = 0;
        for (const char* table : {"il_given", "il_each"}) {
            db->ExecScript(std::string("drop table if exists ") + table + "; create table " + table +
                           " (RwID integer primary key, V, Code varchar(20), Amount CURRENCY REAL);");
            for (int k = -3; k < 120; ++k)
                db->Execute(std::string("insert into ") + table + " values (?, ?, ?, ?)",
                            {Variant(k), k % 4 ? Variant(k % 3 ? std::to_string(k) : "O'B" + std::to_string(k)) : Variant(k),
                             k % 5 ? Variant(k % 2 ? std::to_string(k) : "0" + std::to_string(k)) : Variant("中文"),
                             Variant(k % 6 ? double(k) : k + 0.5)});
        }
        for (const std::string& condition : conditions) {
            SCOPED_TRACE(condition.substr(0, 40));
            const std::string dump = "select group_concat(RwID, ',') from (select RwID from %s where " + condition +
                                     " order by RwID)";
            const std::string read = conn->OpenValue(Format(dump, {"il_each"})).AsString();
            EXPECT_EQ(read, conn->OpenValue(Format(dump, {"il_given"}) + " /* as given */").AsString());
            const int64_t removed = conn->ExecuteSQL("delete from il_each where " + condition);
            EXPECT_EQ(removed, conn->ExecuteSQL("delete from il_given where " + condition + " /* as given */"));
            removedAll += removed;
            EXPECT_EQ(db->QueryValue("select group_concat(RwID, ',') from il_each").AsString(),
                      db->QueryValue("select group_concat(RwID, ',') from il_given").AsString());
        }
        EXPECT_GT(removedAll, 100);
    }
}

}  // namespace test_sql_insert_values
