// The embedded database and the SQL side of the remote context: opening,
// blocks in one transaction, bound parameters, quoting, GUID texts, schema
// contributors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/sql/sqldb.h"
#include "platform/core/text.h"

namespace test_sql_database {

using namespace platform;

namespace {

// For tests that want an empty database: contributors registered anywhere in the test program do
// not run, so the tables are those the test makes itself.
const TSqlOpenOptions kBare{.RunSchemaContributors = false};

// A scratch directory removed at the end of the test.
struct TempDir {
    std::filesystem::path Path;
    // The process id and the running test's name make the path, so test processes running side by
    // side do not meet. Two of these in one test would share a path, and the second would empty
    // the first. It must be made inside a running test, as current_test_info is null elsewhere.
    // Clearing the path first removes what an earlier process of the same id left.
    TempDir() {
        Path = std::filesystem::temp_directory_path() /
               ("k8_sqltest_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    // Tests declare the directory before the databases in it. Destruction runs in reverse, so the
    // files are closed before they are removed.
    ~TempDir() { std::filesystem::remove_all(Path); }
    std::string File(const char* name) const { return (Path / name).string(); }
};

// Catches ESqlError and nothing else; an exception of another type goes on to the test framework
// and fails the test. When nothing is thrown, the text returned lacks the words the callers look
// for, so their checks fail instead of passing unnoticed.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ESqlError& e) {
        return e.what();
    }
    return "<no error>";
}

// ---- opening -------------------------------------------------------------------------

TEST(SqlDatabase, FileIsOpenedInWalModeAndKeepsItsData) {
    TempDir dir;
    const std::string path = dir.File("k8.db");
    {
        auto db = TSqlDatabase::Open(path, kBare);
        EXPECT_FALSE(db->IsMemory());
        EXPECT_EQ(db->QueryValue("PRAGMA journal_mode").AsString(), "wal");
        db->ExecScript("create table t (a integer); insert into t values (7);");
    }
    // The first database was closed at the brace above, so the value 7 must come from the file and
    // not from a connection still open.
    auto again = TSqlDatabase::Open(path, kBare);
    EXPECT_EQ(again->QueryValue("select a from t").AsInteger(), 7);
}

TEST(SqlDatabase, MemoryDatabaseAndClearErrorsOnBadFiles) {
    auto db = TSqlDatabase::Open(":memory:", kBare);
    EXPECT_TRUE(db->IsMemory());

    TempDir dir;
    // SQLite itself takes an empty name as a request for a temporary database. Here it is an
    // error, so a path left blank cannot lead to data that vanishes on close.
    EXPECT_THROW(TSqlDatabase::Open("", kBare), ESqlError);
    // SQLite creates a missing file but not the directories above it.
    EXPECT_THROW(TSqlDatabase::Open(dir.File("missing/dir/k8.db"), kBare), ESqlError);
    const std::string junk = dir.File("junk.db");
    // The stream is a temporary, so the 4096 bytes are flushed and the file closed at the end of
    // this statement, before the open below reads it. The text does not begin with SQLite's
    // header, so it cannot pass as a database.
    std::ofstream(junk) << std::string(4096, 'x');
    std::string msg = MessageOf([&] { TSqlDatabase::Open(junk, kBare); });
    EXPECT_NE(msg.find("junk.db"), std::string::npos) << msg;
    EXPECT_TRUE(std::filesystem::exists(junk)) << "an existing file is never removed";
}

TEST(SqlDatabase, StatementsScriptsAndPreparedStatements) {
    auto db = TSqlDatabase::Open(":memory:", kBare);
    db->ExecScript("create table t (id integer primary key, name varchar(20)); create table u (x integer);");
    // Tables and columns are found whatever the case of the name: t was created and T is asked
    // for.
    EXPECT_TRUE(db->TableExists("T"));
    EXPECT_TRUE(db->ColumnExists("t", "NAME"));
    EXPECT_FALSE(db->ColumnExists("t", "other"));
    EXPECT_FALSE(db->TableExists("nothing"));
    // The table dual can be queried even in a bare database, where no contributor ran and the test
    // did not create it.
    EXPECT_TRUE(db->TableExists("dual"));

    // Execute returns the number of rows changed, here 1 each time. The ids are assigned by SQLite
    // as 1, 2 and 3, which the next checks rely on.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(db->Execute("insert into t (name) values (?)", {"n" + std::to_string(i)}), 1);
    EXPECT_EQ(db->LastInsertRowID(), 3);
    EXPECT_EQ(db->Execute("update t set name = name || '!' where id > ?", {1}), 2);
    EXPECT_EQ(db->Query("select * from t order by id")->RecordCount(), 3);
    // A query without a row answers null, not an error. A caller cannot tell this from a row whose
    // value is null.
    EXPECT_TRUE(db->QueryValue("select name from t where id = ?", {99}).IsNull());

    // A named placeholder is filled by position like a question mark. With 2 bound, the rows with
    // id 2 and 3 come back, so the third Step returns false.
    TSqlStatement st = db->Prepare("select id, name from t where id >= :low order by id");
    EXPECT_EQ(st.ParameterCount(), 1);
    st.BindAll({2});
    ASSERT_TRUE(st.Step());
    // Columns count from 0, so 1 is the name. Parameters in Bind count from 1.
    EXPECT_EQ(st.ColumnName(1), "name");
    EXPECT_EQ(sqlvalue::AsString(st.Column(1)), "n2!");
    ASSERT_TRUE(st.Step());
    EXPECT_FALSE(st.Step());
    // The same statement runs again with a new value after it was stepped to its end: 3 leaves one
    // row.
    EXPECT_EQ(st.Query({3})->RecordCount(), 1);

    // Execute accepts a single statement; several go through ExecScript.
    EXPECT_THROW(db->Execute("select 1; select 2"), ESqlError);
    // The number of values must match the number of placeholders. SQLite alone would run with an
    // unbound placeholder as null and write a row without a name.
    EXPECT_THROW(db->Execute("insert into t (name) values (?)", {}), ESqlError);
    EXPECT_THROW(db->Execute("insert into t (name) values (?)", {"a", "b"}), ESqlError);
    std::string msg = MessageOf([&] { db->Execute("select * from nowhere"); });
    EXPECT_NE(msg.find("no such table: nowhere"), std::string::npos) << msg;
    // The message carries SQLite's own words and the text of the statement, so a failure can be
    // traced to its SQL.
    EXPECT_NE(msg.find("select * from nowhere"), std::string::npos) << msg;
}

// A kept statement freed goes back to its database, its values unbound, and
// the next PrepareKept of its text takes it (a run after the schema
// changed tells as any run does); one that outlives its database is
// finalized.
TEST(SqlDatabase, KeptStatementsComeBackUnboundAndOutliveTheirDatabase) {
    auto db = TSqlDatabase::Open(":memory:", kBare);
    db->ExecScript("create table t (id integer primary key, name varchar(20))");
    const char* insert = "insert into t (id, name) values (?, ?)";
    {
        TSqlStatement st = db->PrepareKept(insert);
        st.BindAll({1, "一"});
        EXPECT_FALSE(st.Step());
        // Moving hands the statement over, so at the closing brace it has to go back to the
        // database once, from the new holder, and not a second time from the emptied one.
        TSqlStatement moved = std::move(st);
        // Binding again after a finished run must also reset the statement, or it could not take
        // new values and run a second time.
        moved.BindAll({2, "二"});
        EXPECT_FALSE(moved.Step());
    }
    {
        TSqlStatement again = db->PrepareKept(insert);
        again.Bind(1, Variant(3));  // the name left unbound: null, not the last run's
        EXPECT_FALSE(again.Step());
    }
    // Row 3 shows "-" because its name is null. Without coalesce, group_concat would pass over the
    // null and a missing row would look the same as a null name.
    EXPECT_EQ(db->QueryValue("select group_concat(coalesce(name, '-'), ',') from t").AsString(), "一,二,-");
    {
        // This statement is given back in the middle of its rows. It has to be reset on return,
        // because SQLite refuses to drop a table that a running query still reads, and the drop
        // below would fail.
        TSqlStatement scratch = db->PrepareKept("select id from t");
        ASSERT_TRUE(scratch.Step());
    }
    db->Execute("drop table t");
    // The kept text refers to a table that is gone. The check covers both calls, so it holds
    // whether taking the statement or running it reports the error.
    EXPECT_THROW(db->PrepareKept("select id from t").Step(), ESqlError);
    TSqlStatement late = db->PrepareKept("select 1");
    // The test's handle on the database goes away while the statement is still held. The Step
    // after it must still work, so the statement cannot depend on the database object being alive.
    db.reset();
    EXPECT_TRUE(late.Step());
}

// A transaction that ends without Commit is rolled back by its destructor. Nested in another it
// undoes its own work alone, so of the rows 1 and 2 the outer Commit writes just 1.
TEST(SqlDatabase, TransactionsNestAsSavepoints) {
    auto db = TSqlDatabase::Open(":memory:", kBare);
    db->ExecScript("create table t (a integer)");
    {
        TSqlDatabase::Transaction outer(*db);
        db->Execute("insert into t values (1)");
        {
            TSqlDatabase::Transaction inner(*db);
            db->Execute("insert into t values (2)");
        }  // not committed: only the inner work is undone
        // The inner rollback must leave the outer transaction open, or the Commit below would have
        // nothing to commit.
        EXPECT_TRUE(db->InTransaction());
        outer.Commit();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->QueryValue("select group_concat(a) from t").AsString(), "1");
}

// ---- the connection: blocks -------------------------------------------------------------

class SqlConnection : public ::testing::Test {
protected:
    // The order of these two members matters: conn is built from db, and members are initialized
    // as declared. The test framework makes a new fixture object for each test, so each starts
    // with its own memory database.
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:", kBare);
    TSqlConnection conn{db};

    void SetUp() override {
        db->ExecScript(
            "create table t (id integer primary key, name varchar(40), amount CURRENCY REAL);"
            "insert into t values (1, 'first', 10), (2, 'second', 20);");
    }
    // Gives "1:first,2:second" for the starting rows. The amount is not shown, and a row whose
    // name is null drops out, because || with null gives null and group_concat skips it.
    std::string Rows() { return db->QueryValue("select group_concat(id || ':' || name, ',') from t").AsString(); }
};

// In each block the first two statements are valid and would change the table: the first three
// forms add row 3 and rename row 1, the last renames row 1 and deletes row 2. The third then
// fails, on id 1 given again or on 30 February, so equal rows before and after show that the
// earlier work was taken back.
TEST_F(SqlConnection, ABlockFailingInItsThirdStatementChangesNothing) {
    const std::string before = Rows();
    const char* blocks[] = {
        // anonymous block
        "begin\r\n insert into t (id, name) values (3, 'third');\r\n update t set name = 'changed' where id = 1;\r\n"
        " insert into t (id, name) values (1, 'duplicate');\r\n delete from t where id = 2;\r\nend;",
        // statement list
        "insert into t (id, name) values (3, 'third'); update t set name = 'changed' where id = 1;"
        " insert into t (id, name) values (1, 'duplicate'); delete from t where id = 2",
        // statements joined without separator
        "insert into t (id, name) values (3, 'third') update t set name = 'changed' where id = 1"
        " insert into t (id, name) values (1, 'duplicate') delete from t where id = 2",
        // a failure of a compatibility function in the third statement
        "begin update t set name = 'x' where id = 1; delete from t where id = 2;"
        " update t set name = to_date('2023-02-30', 'YYYY-MM-DD'); end;",
    };
    for (const char* block : blocks) {
        SCOPED_TRACE(block);
        std::string msg = MessageOf([&] { conn.ExecuteSQL(block); });
        EXPECT_NE(msg.find("数据库操作失败"), std::string::npos) << msg;
        EXPECT_EQ(Rows(), before);
        // The failed block must not leave its transaction open, or the next block would run inside
        // it and could be lost with it.
        EXPECT_FALSE(db->InTransaction());
    }
    // Run once more for its message, which must hold both SQLite's reason and the statement that
    // failed. The word 'duplicate' occurs only in the third statement of the block.
    std::string msg = MessageOf([&] { conn.ExecuteSQL(blocks[0]); });
    EXPECT_NE(msg.find("UNIQUE constraint failed: t.id"), std::string::npos) << msg;
    EXPECT_NE(msg.find("'duplicate'"), std::string::npos) << "the failing statement is quoted: " << msg;
}

TEST_F(SqlConnection, ABlockThatSucceedsIsCommittedAndCountsItsChanges) {
    // The counts of the statements are added up: one row by id, then both rows, makes 3. BEGIN
    // here opens a block; it is not SQLite's command to start a transaction.
    EXPECT_EQ(conn.ExecuteSQL("BEGIN\r\nupdate t set name = 'a' where id = 1;\r\nupdate t set name = 'b';\r\nEND;"), 3);
    EXPECT_EQ(Rows(), "1:b,2:b");
    EXPECT_EQ(conn.ExecuteSQL("delete from t where id = 2"), 1);
    // A block without statements is valid and changes 0 rows.
    EXPECT_EQ(conn.ExecuteSQL("begin end;"), 0);
}

TEST_F(SqlConnection, ABlockInsideAnOpenTransactionRollsBackOnlyItself) {
    // With a transaction already open, a failing block goes back to where it began and not to the
    // start of the transaction. Row 2's 'lost' is undone when the second insert meets id 1, while
    // the 'kept' written before the block survives and is committed.
    TSqlDatabase::Transaction tx(*db);
    conn.ExecuteSQL("update t set name = 'kept' where id = 1");
    EXPECT_THROW(conn.ExecuteSQL("update t set name = 'lost' where id = 2; insert into t (id) values (1)"), ESqlError);
    tx.Commit();
    EXPECT_EQ(Rows(), "1:kept,2:second");
}

TEST_F(SqlConnection, RecordSetsValuesAndTheirErrors) {
    // The semicolon and the blank after it do not count as a second, empty statement, which would
    // leave the list without a query at its end.
    IQELRecordSet rs = conn.OpenRecordSet("select id, name from t where id = 1; ");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldByName("NAME").AsString(), "first");
    // the last statement of a list answers the rows; the others run first
    rs = conn.OpenRecordSet("update t set name = 'z' where id = 2; select name from t order by id");
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->Next();
    EXPECT_EQ(rs->Fields(0).AsString(), "z");

    EXPECT_EQ(conn.OpenValue("select max(amount) from t").AsDouble(), 20.0);
    EXPECT_TRUE(conn.OpenValue("select name from t where id = 0").IsNull());
    // The last statement has to be one that returns rows; an update is refused, as is an empty
    // text.
    EXPECT_THROW(conn.OpenRecordSet("update t set name = 'q'"), ESqlError);
    EXPECT_THROW(conn.OpenRecordSet(""), ESqlError);
    // Oracle's CONNECT BY is not run here, and the error names the construct so that its user
    // knows what to rewrite.
    std::string msg = MessageOf([&] { conn.OpenRecordSet("select id from t connect by prior id = name"); });
    EXPECT_NE(msg.find("CONNECT BY"), std::string::npos) << msg;
}

// ---- bound parameters and quoting ---------------------------------------------------------

TEST_F(SqlConnection, BoundParametersOfEveryKind) {
    db->ExecScript("create table p (b BOOLEAN, i INTEGER, l BIGINT, f FLOAT, c CURRENCY REAL, d DATETIME, s VARCHAR(20))");
    // Whole seconds, as the column keeps the date as text down to the second and the test reads
    // the value back.
    const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(8, 9, 10, 0);
    // The values are chosen to show a loss: 1 shifted by 40 does not fit in 32 bits, and the
    // currency is given by its raw integer so that it can be compared exactly after being stored
    // as a real.
    conn.ExecuteSQL("insert into p values (?, ?, ?, ?, ?, ?, ?)",
                    {true, int32_t(-7), int64_t(1) << 40, 2.5, Currency::FromRaw(123456789), Variant::FromDateTime(when),
                     "文本"});
    conn.ExecuteSQL("insert into p values (?, ?, ?, ?, ?, ?, ?)", {Variant(), Variant(), Variant(), Variant(), Variant(),
                                                                   Variant(), Variant()});
    // The three type names are joined into one text: a boolean is stored as integer, a currency as
    // real, a date and time as text. The limit picks the first row, as the second holds nulls.
    EXPECT_EQ(db->QueryValue("select typeof(b) || typeof(c) || typeof(d) from p limit 1").AsString(), "integerrealtext");
    EXPECT_EQ(db->QueryValue("select d from p limit 1").AsString(), "2024-03-05 08:09:10");

    // The names :i and :s do not matter for the binding; the values are taken in the order in
    // which the placeholders appear.
    IQELRecordSet rs = conn.OpenRecordSet("select * from p where i = :i and s = :s", {-7, "文本"});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->FieldByName("b").AsBoolean());
    EXPECT_EQ(rs->FieldByName("l").AsInt64(), int64_t(1) << 40);
    EXPECT_EQ(rs->FieldByName("c").AsCurrency(), Currency::FromRaw(123456789));
    EXPECT_DOUBLE_EQ(rs->FieldByName("d").AsDateTime(), when);
    EXPECT_EQ(conn.OpenValue("select count(*) from p where i is null").AsInteger(), 1);

    // parameters are taken by the statements of a list in order
    conn.ExecuteSQL("update t set name = ? where id = ?; update t set amount = ? where id = ?", {"x", 1, 99.5, 2});
    EXPECT_EQ(Rows(), "1:x,2:second");
    EXPECT_EQ(conn.OpenValue("select amount from t where id = ?", {2}).AsDouble(), 99.5);
    // a count that does not fit is refused before anything runs
    EXPECT_THROW(conn.ExecuteSQL("update t set name = ? where id = ?", {"y"}), ESqlError);
    EXPECT_THROW(conn.ExecuteSQL("update t set name = ? where id = 1", {"y", 5}), ESqlError);
    // The values are counted against the whole list before its first statement runs. That
    // statement has no placeholder and would succeed alone, so the unchanged rows checked below
    // show that it did not run.
    EXPECT_THROW(conn.ExecuteSQL("update t set name = 'y' where id = 1; update t set name = ? where id = 2", {"y", 5}),
                 ESqlError);
    EXPECT_EQ(Rows(), "1:x,2:second");
    // a text that still holds a placeholder does not run with a silent null
    EXPECT_THROW(conn.OpenRecordSet("select * from t where id = :CurOrgID"), ESqlError);
}

TEST_F(SqlConnection, UserTextWithQuotesAndCommentsGoesInUnchangedAndChangesNothingElse) {
    // Each text holds something that could end a literal or start new SQL: a quote, a semicolon, a
    // comment sign, or a whole statement. The code that splits a list into statements must pass
    // over all of these while inside quotes.
    const std::string texts[] = {
        "O'Brien -- said \"hi\"",
        "x'; delete from t; --",
        "a' or '1'='1",
        "'; update t set name = 'pwned' where '1'='1",
        "/* c */ -- ' ;",
        "中文'引号'",
    };
    // Three ways of writing are tried for each text, and each time the text must come back the
    // same, row 2 must read 'second' and the table must hold 2 rows. A text that broke out of its
    // literal would show in one of these.
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // through the quoting helper
        conn.ExecuteSQL("update t set name = " + QuotedStr(text) + " where id = 1");
        EXPECT_EQ(conn.OpenValue("select name from t where id = 1").AsString(), text);
        EXPECT_EQ(conn.OpenValue("select count(*) from t where name = " + QuotedStr(text)).AsInteger(), 1);
        EXPECT_EQ(conn.OpenValue("select name from t where id = 2").AsString(), "second");
        EXPECT_EQ(conn.OpenValue("select count(*) from t").AsInteger(), 2);
        // inside a block
        conn.ExecuteSQL("begin update t set name = 'reset' where id = 1; update t set name = " + QuotedStr(text) +
                        " where id = 1; end;");
        // The block set the name to 'reset' first, so reading the text back proves that its second
        // update ran, and not that an earlier value was left standing.
        EXPECT_EQ(conn.OpenValue("select name from t where id = 1").AsString(), text);
        // through binding
        conn.ExecuteSQL("update t set name = ? where id = 1", {"other"});
        conn.ExecuteSQL("update t set name = ? where id = 1", {text});
        EXPECT_EQ(conn.OpenValue("select name from t where id = ?", {1}).AsString(), text);
        // The bound text is used for searching as well as writing; one row shows that it was
        // compared as a value.
        EXPECT_EQ(conn.OpenRecordSet("select id from t where name = ?", {text})->RecordCount(), 1);
        EXPECT_EQ(conn.OpenValue("select name from t where id = 2").AsString(), "second");
        EXPECT_EQ(conn.OpenValue("select count(*) from t").AsInteger(), 2);
    }
}

// ---- SQL type and GUID texts ---------------------------------------------------------------

TEST(SqlGuid, TextsAndLiteralsPerSqlType) {
    const TGUID g = StringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    // The form for stOracle has no braces or dashes, and the bytes of the first three groups are
    // reversed: 6F9619FF becomes FF19966F, 8B86 becomes 868B, D011 becomes 11D0. The last two
    // groups, B42D and 00C04FC964FF, stay as they are.
    EXPECT_EQ(ChangeGuidToStr(stOracle, g), "FF19966F868B11D0B42D00C04FC964FF");
    EXPECT_EQ(ChangeGuidToStr(stSQLServer, g), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    // For an SQL type it does not know, ChangeGuidToStr returns the text the caller gave, while
    // GUIDToSqlStr has no such way out and throws.
    EXPECT_EQ(ChangeGuidToStr(3, g, "as given"), "as given");
    EXPECT_EQ(GUIDToSqlStr(stOracle, g), "HEXTORAW('FF19966F868B11D0B42D00C04FC964FF')");
    EXPECT_EQ(GUIDToSqlStr(stSQLServer, g), "'{6F9619FF-8B86-D011-B42D-00C04FC964FF}'");
    EXPECT_THROW(GUIDToSqlStr(3, g), ESqlError);
}

TEST(SqlGuid, ConnectionSqlTypeDecidesHowGuidColumnsAreWrittenAndFound) {
    auto db = TSqlDatabase::Open(":memory:", kBare);
    TSqlConnection conn(db);
    // A connection starts as stOracle unless told otherwise. Unknown types are refused both by the
    // setter and by the constructor, so a connection cannot hold one.
    EXPECT_EQ(conn.SQLType(), stOracle);
    EXPECT_THROW(conn.SetSQLType(3), ESqlError);
    EXPECT_THROW(TSqlConnection(db, 0), ESqlError);
    db->ExecScript("create table Sys_OrgUnit (RwID integer, OrgGuid GUID TEXT, OrgParent GUID TEXT)");
    const TGUID unit = StringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const TGUID parent = StringToGUID("{00000000-0000-0000-0000-000000001234}");
    // Writes and finds the same row under both types. OrgGuid is looked up with a ready literal,
    // OrgParent with the bare text put in quotes, so both ways of building a condition must agree
    // with what was bound on insert.
    for (int type : {int(stOracle), int(stSQLServer)}) {
        SCOPED_TRACE(type);
        conn.SetSQLType(type);
        conn.ExecuteSQL("delete from Sys_OrgUnit");
        conn.ExecuteSQL("insert into Sys_OrgUnit values (1, ?, ?)",
                        {conn.ChangeGuidToStr(unit), conn.ChangeGuidToStr(parent)});
        IQELRecordSet rs = conn.OpenRecordSet("select RwID, OrgGuid from Sys_OrgUnit where OrgGuid = " +
                                              conn.GUIDToSqlStr(unit) + " and OrgParent = '" +
                                              conn.ChangeGuidToStr(parent) + "'");
        ASSERT_EQ(rs->RecordCount(), 1);
        // Reading gives back the same GUID under either type, though the texts written differ in
        // form and byte order.
        EXPECT_EQ(rs->FieldByName("OrgGuid").AsGUID(), unit);
    }
    conn.SetSQLType(stOracle);
    conn.ExecuteSQL("update Sys_OrgUnit set OrgGuid = ?", {ChangeGuidToStr(stOracle, unit)});
    // RawToHex answers with the reversed, dashless form that was written, and the names are found
    // in lower case.
    EXPECT_EQ(conn.OpenValue("select RawToHex(orgguid) from sys_orgunit").AsString(), "FF19966F868B11D0B42D00C04FC964FF");
}

// ---- schema contributors ------------------------------------------------------------------

TEST(SqlSchema, ContributorsCreateTheirTablesInOrderWhenADatabaseOpens) {
    // Declared before the registrars because their functions write to it by reference; it must
    // still exist while either can run.
    std::vector<std::string> calls;
    TSchemaContributorRegistrar first("test.first", [&](TSqlDatabase& db) {
        calls.push_back("first");
        db.ExecScript("create table if not exists sch_a (id integer primary key, name varchar(10))");
    });
    TSchemaContributorRegistrar second("test.second", [&](TSqlDatabase& db) {
        calls.push_back("second");
        // Contributors run in the order they were registered, so a later one may refer to the
        // tables of an earlier one, as sch_b does with sch_a.
        EXPECT_TRUE(db.TableExists("sch_a"));  // registration order
        // A contributor runs again each time the database is opened, so it must cope with its
        // table being there already, by such a check or by "if not exists".
        if (!db.TableExists("sch_b")) db.ExecScript("create table sch_b (a_id integer references sch_a(id))");
    });
    auto names = SchemaContributorNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "test.first"), names.end());
    // A name can be registered once; the second attempt throws and the first contributor stays in
    // place.
    EXPECT_THROW(RegisterSchemaContributor("test.first", [](TSqlDatabase&) {}), EQELException);

    TempDir dir;
    const std::string path = dir.File("schema.db");
    {
        auto db = TSqlDatabase::Open(path);
        EXPECT_TRUE(db->TableExists("sch_a") && db->TableExists("sch_b"));
        db->Execute("insert into sch_a values (1, 'kept')");
    }
    auto db = TSqlDatabase::Open(path);  // absent tables only: the data stays
    EXPECT_EQ(db->QueryValue("select name from sch_a").AsString(), "kept");
    // The file was opened twice with contributors on, which makes 2 calls. This is checked before
    // EnsureSchema below adds another.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first"), 2);

    auto bare = TSqlDatabase::Open(":memory:", kBare);
    EXPECT_FALSE(bare->TableExists("sch_a"));
    // A database opened without contributors can have them run later by this call.
    bare->EnsureSchema();
    EXPECT_TRUE(bare->TableExists("sch_b"));
}

TEST(SqlSchema, AFailingContributorLeavesNothingBehind) {
    TSchemaContributorRegistrar good("test.good", [](TSqlDatabase& db) {
        db.ExecScript("create table if not exists sch_good (id integer)");
    });
    // The statement stops after the bracket, so the contributor fails on a syntax error after the
    // good one has done its work.
    TSchemaContributorRegistrar bad("test.bad", [](TSqlDatabase& db) { db.ExecScript("create table broken ("); });
    TempDir dir;
    const std::string path = dir.File("fails.db");
    std::string msg = MessageOf([&] { TSqlDatabase::Open(path); });
    // The message names the contributor, without which a failed open would not tell whose SQL was
    // at fault.
    EXPECT_NE(msg.find("test.bad"), std::string::npos) << msg;
    EXPECT_FALSE(std::filesystem::exists(path)) << "a database file made by the failed open is removed";

    auto db = TSqlDatabase::Open(":memory:", kBare);
    EXPECT_THROW(db->EnsureSchema(), ESqlError);
    // The good contributor ran first and succeeded, yet its table is gone as well: the
    // contributors succeed or fail together.
    EXPECT_FALSE(db->TableExists("sch_good"));
}

TEST(SqlSchema, AnUnregisteredContributorNoLongerRuns) {
    {
        // The registrar's destructor takes the contributor out at the closing brace. The open
        // below runs with contributors on, so the table would be there if this one were still
        // registered.
        TSchemaContributorRegistrar gone("test.gone", [](TSqlDatabase& db) { db.ExecScript("create table sch_gone (a)"); });
    }
    auto db = TSqlDatabase::Open(":memory:");
    EXPECT_FALSE(db->TableExists("sch_gone"));
}

}  // namespace

}  // namespace test_sql_database
