// The same SQL on the embedded engine and on a PostgreSQL server: the
// engine's calls, the compatibility layer's texts of both SQL types, the
// schema with exact types, transactions and several writers.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sql/copydb.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/postgres.h"

namespace test_pg_engine {

using platform::ESqlError;
using platform::IQELRecordSet;
using platform::TSqlConnection;
using platform::TSqlDatabase;
using platform::Variant;
using platform::testing::TPostgresScratch;

#define K8_NEED_SERVER(pg) \
    if (!(pg).Available()) GTEST_SKIP() << (pg).Absent()

std::shared_ptr<TSqlDatabase> OpenBare(const std::string& url) {
    return TSqlDatabase::Open(url, {.RunSchemaContributors = false});
}

// ---- the engine's own calls ------------------------------------------------------------

TEST(PgEngine, ScriptTypesAreExactOnTheServer) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = OpenBare(pg.Url());
    ASSERT_TRUE(db->IsServer());
    db->ExecScript(
        "create table if not exists Pg_Bill (RwID integer primary key, BillCode varchar(20) not null, "
        "Amount CURRENCY REAL default 0, BillDate DATETIME default 0, Remark MEMO TEXT, Rate decimal(9,3) REAL);"
        "create index if not exists ix_pg_bill on Pg_Bill (BillCode);");
    const auto type = [&](const char* column) {
        return db->QueryValue("SELECT data_type || coalesce('(' || character_maximum_length || ')', '') || "
                              "coalesce('(' || numeric_precision || ',' || numeric_scale || ')', '') "
                              "FROM information_schema.columns WHERE table_name = 'pg_bill' AND column_name = ?",
                              {Variant(std::string(column))})
            .AsString();
    };
    EXPECT_EQ(type("billcode"), "character varying(20)");
    EXPECT_EQ(type("amount"), "numeric(19,4)");
    EXPECT_EQ(type("billdate"), "timestamp without time zone");
    EXPECT_EQ(type("remark"), "text");
    EXPECT_EQ(type("rate"), "numeric(9,3)");
    EXPECT_TRUE(db->TableExists("PG_BILL"));
    EXPECT_TRUE(db->ColumnExists("Pg_Bill", "AMOUNT"));
    EXPECT_FALSE(db->ColumnExists("Pg_Bill", "Nothing"));
    // The date column's number default (no date) is null there.
    db->Execute("insert into Pg_Bill (BillCode, Amount) values (?, ?)", {Variant(std::string("B1")), Variant(0.1)});
    EXPECT_TRUE(db->QueryValue("select BillDate from Pg_Bill").IsNull());
    // A money sum is exact: a thousand times 0.1 is 100.
    for (int i = 0; i < 999; ++i)
        db->Execute("insert into Pg_Bill (BillCode, Amount) values (:code, :amount)",
                    {Variant(std::string("B")), Variant(0.1)});
    EXPECT_EQ(db->QueryValue("select CAST(sum(Amount) AS text) from Pg_Bill").AsString(), "100.0000");
    EXPECT_GT(db->LastInsertRowID(), 999);
}

TEST(PgEngine, RecordSetsPreparedAndKeptStatements) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = OpenBare(pg.Url());
    db->ExecScript("create table T (Id integer, Name varchar(10), Amount CURRENCY REAL, D DATETIME, B BLOB)");
    {
        auto ins = db->PrepareKept("insert into T (Id, Name, Amount, D, B) values (?, ?, ?, ?, ?)");
        ASSERT_EQ(ins.ParameterCount(), 5);
        for (int i = 1; i <= 3; ++i)
            ins.Execute({Variant(i), Variant("名" + std::to_string(i)), Variant(i * 1.25),
                         Variant(std::string("2024-06-2") + char('0' + i)), Variant()});
    }
    IQELRecordSet rs = db->Query("select Id, Name, Amount, D from T where Id >= ? order by Id", {Variant(2)});
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->First();
    EXPECT_EQ(rs->FieldByName("id").AsInteger(), 2);
    EXPECT_EQ(rs->FieldByName("NAME").AsString(), "名2");
    EXPECT_DOUBLE_EQ(rs->FieldByName("Amount").AsFloat(), 2.5);
    EXPECT_EQ(rs->FieldByName("D").AsString(), "2024-06-22");  // a date without a time reads as the embedded engine keeps it
    auto sel = db->Prepare("select Name from T where Id = :id");
    EXPECT_EQ(sel.ParameterName(1), ":id");
    sel.Bind(1, Variant(3));
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(platform::sqlvalue::AsString(sel.Column(0)), "名3");
    EXPECT_FALSE(sel.Step());
    // A wrong number of values is refused, in the system's words.
    try {
        db->Query("select Name from T where Id = ?", {});
        FAIL() << "no refusal";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("个参数"), std::string::npos) << e.what();
    }
}

TEST(PgEngine, TransactionsAndSavepointsAreAllOrNothing) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = OpenBare(pg.Url());
    db->ExecScript("create table T (Id integer primary key, Name varchar(10))");
    {
        TSqlDatabase::Transaction tx(*db);
        db->Execute("insert into T values (1, 'a')");
        {
            TSqlDatabase::Transaction inner(*db);
            db->Execute("insert into T values (2, 'b')");
        }  // rolled back: only the savepoint
        tx.Commit();
    }
    EXPECT_EQ(db->QueryValue("select count(*) from T").AsInt64(), 1);
    // A failed statement inside a transaction: the whole of it is undone and
    // the commit says so.
    {
        TSqlDatabase::Transaction tx(*db);
        db->Execute("insert into T values (3, 'c')");
        EXPECT_THROW(db->Execute("insert into T values (1, 'dup')"), ESqlError);
        EXPECT_THROW(tx.Commit(), ESqlError);
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->QueryValue("select count(*) from T").AsInt64(), 1);
    // A text of several statements through the connection is one transaction.
    TSqlConnection conn(db);
    EXPECT_THROW(conn.ExecuteSQL("begin insert into T values (4, 'd'); insert into T values (1, 'dup'); end;"), ESqlError);
    EXPECT_EQ(db->QueryValue("select count(*) from T").AsInt64(), 1);
}

TEST(PgEngine, BadUrlIsRefusedInTheSystemsWords) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    const std::string missing = pg.Url() + "_none";
    try {
        TSqlDatabase::Open(missing);
        FAIL() << "opened";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("连接数据库服务器"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("数据库不存在"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
    }
}

// The server's log of its own texts, in a folder of the test's own; the
// variable as it was given back after.
class TServerLog {
public:
    TServerLog() {
        char pattern[] = "/tmp/k8pglog.XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "";
        if (const char* was = std::getenv("K8_SERVER_LOG")) was_ = was, had_ = true;
        setenv("K8_SERVER_LOG", Path().c_str(), 1);
    }
    ~TServerLog() {
        if (had_) setenv("K8_SERVER_LOG", was_.c_str(), 1);
        else unsetenv("K8_SERVER_LOG");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path() const { return dir_ + "/server.log"; }
    std::string Text() const {
        std::ifstream in(Path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string dir_, was_;
    bool had_ = false;
};

// A message shown to the person: no run of Latin letters left once the
// names between “ and ” and the SQL after it are taken out.
std::string EnglishIn(const std::string& message) {
    std::string shown = message.substr(0, message.find("\nSQL: "));
    for (size_t at; (at = shown.find("SQL ")) != std::string::npos;) shown.erase(at, 4);
    for (size_t open; (open = shown.find("“")) != std::string::npos;) {
        const size_t close = shown.find("”", open);
        if (close == std::string::npos) break;
        shown.erase(open, close + std::string("”").size() - open);
    }
    size_t run = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        run = std::isalpha(static_cast<unsigned char>(shown[i])) ? run + 1 : 0;
        if (run >= 3) return shown;
    }
    return "";
}

struct TErrorCase {
    const char* Sql;
    const char* Doing;  // what the person was doing
    const char* Kind;   // the class of the fault
};

const TErrorCase kErrorCases[] = {
    {"insert into Pg_K (k, s, m) values (1, 'b', 1)", "写入数据时", "数据重复：表“pg_k”中已有相同键值的记录"},
    {"insert into Pg_K (k, s, m) values (2, null, 1)", "写入数据时", "表“pg_k”的列“s”不能为空"},
    {"update Pg_K set s = 'abcdefghijkl' where k = 1", "修改数据时", "文字超出"},
    {"update Pg_K set m = 123456 where k = 1", "修改数据时", "数值超出"},
    {"select no_such_function(k) from Pg_K", "读取数据时", "运算或函数不适用于这些值的类型"},
    {"select k from Pg_Nothing", "读取数据时", "表或视图“pg_nothing”不存在"},
    {"update Pg_K set nothing = 1", "修改数据时", "列“nothing”不存在"},
    {"delete from Pg_K where", "删除数据时", "语法错误"},
    {"create table Pg_K (k integer)", "修改数据库结构时", "“pg_k”已存在"},
};

TEST(PgEngine, ServerErrorsReachThePersonInTheSystemsWords) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    TServerLog log;
    auto db = OpenBare(pg.Url());
    db->ExecScript("create table Pg_K (k integer primary key, s varchar(10) not null, m decimal(5,2));"
                   "insert into Pg_K values (1, 'a', 1)");
    TSqlConnection conn(db, platform::stSQLServer);
    for (const TErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.Sql);
        try {
            conn.ExecuteSQL(c.Sql);
            ADD_FAILURE() << "no failure";
        } catch (const ESqlError& e) {
            const std::string said = e.what();
            EXPECT_EQ(said.rfind(std::string("数据库操作失败：") + c.Doing + "，", 0), 0u) << said;
            EXPECT_NE(said.find(c.Kind), std::string::npos) << said;
            EXPECT_EQ(EnglishIn(said), "") << said;
            EXPECT_NE(said.find(log.Path()), std::string::npos) << said;
        }
    }
    // The server's own texts are kept for whoever looks after it.
    const std::string kept = log.Text();
    EXPECT_NE(kept.find("duplicate key value"), std::string::npos) << kept;
    EXPECT_NE(kept.find("pg_nothing"), std::string::npos) << kept;
    // Nothing of the failures stayed: the first row as it was.
    EXPECT_EQ(conn.OpenValue("select s from Pg_K where k = 1").AsString(), "a");
}

// Statements of a batch go to the server together: each answers as if it
// had run alone (the values a table gave read back, a date given as a day
// count stored as a date), and a failure among them, past the first part
// sent, is said in the system's words, undoes the whole transaction and
// leaves the connection as it was.
TEST(PgEngine, BatchedStatementsAnswerInOrderAndAFailureUndoesAll) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    TServerLog log;
    auto db = OpenBare(pg.Url());
    db->ExecScript("create table Pg_B (k integer primary key, s varchar(10) not null, d DATETIME, "
                   "mark varchar(4) default 'N')");
    constexpr int kRows = 300;
    platform::TSqlStatement insert = db->PrepareKept("insert into Pg_B (k, s, d) values (?, ?, ?) returning mark, k");
    std::vector<std::string> answered;
    {
        TSqlDatabase::Transaction tx(*db);
        platform::TSqlBatch batch(*db);
        for (int k = 1; k <= kRows; ++k) {
            insert.BindAll({Variant(k), Variant("行" + std::to_string(k)), Variant(46000.5 + k)});
            batch.Add(insert, [&answered](platform::TSqlStatement& st) {
                ASSERT_TRUE(st.Step());
                answered.push_back(std::string(st.Column(0).Bytes) + std::to_string(st.Column(1).Int));
                EXPECT_FALSE(st.Step());
            });
        }
        EXPECT_EQ(batch.Waiting(), size_t(kRows));
        EXPECT_TRUE(answered.empty());  // nothing has gone yet
        batch.Run();
        EXPECT_EQ(batch.Waiting(), 0u);
        tx.Commit();
    }
    ASSERT_EQ(answered.size(), size_t(kRows));
    EXPECT_EQ(answered.front(), "N1");
    EXPECT_EQ(answered.back(), "N" + std::to_string(kRows));
    EXPECT_EQ(db->QueryValue("select count(*) from Pg_B").AsInt64(), kRows);
    EXPECT_EQ(db->QueryValue("select CAST(d AS text) from Pg_B where k = 1").AsString(), "2025-12-10 12:00:00");

    // Row 250 repeats a key: the error names it as the server's own would;
    // none of the rows stays, and the next statements run as ever.
    for (const int bad : {250, 1}) {
        SCOPED_TRACE(bad);
        {
            TSqlDatabase::Transaction tx(*db);
            platform::TSqlBatch batch(*db);
            platform::TSqlStatement plain = db->PrepareKept("insert into Pg_B (k, s) values (?, ?)");
            for (int i = 1; i <= kRows; ++i) {
                plain.BindAll({Variant(i == bad ? 7 : kRows + i), Variant(std::string("新"))});
                batch.Add(plain);
            }
            try {
                batch.Run();
                ADD_FAILURE() << "no failure";
            } catch (const ESqlError& e) {
                const std::string said = e.what();
                EXPECT_EQ(said.rfind("数据库操作失败：写入数据时，数据重复：表“pg_b”中已有相同键值的记录", 0), 0u) << said;
                EXPECT_NE(said.find("insert into Pg_B (k, s)"), std::string::npos) << said;
                EXPECT_EQ(EnglishIn(said), "") << said;
            }
            EXPECT_EQ(batch.Waiting(), 0u);
            EXPECT_THROW(tx.Commit(), ESqlError);
        }
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(db->QueryValue("select count(*) from Pg_B").AsInt64(), kRows);
        EXPECT_EQ(db->QueryValue("select s from Pg_B where k = 7").AsString(), "行7");
    }

    // Outside a transaction each runs as it is added.
    platform::TSqlBatch alone(*db);
    platform::TSqlStatement one = db->PrepareKept("insert into Pg_B (k, s) values (?, ?)");
    one.BindAll({Variant(1000), Variant(std::string("单"))});
    alone.Add(one);
    EXPECT_EQ(alone.Waiting(), 0u);
    EXPECT_EQ(db->QueryValue("select count(*) from Pg_B").AsInt64(), kRows + 1);
}

// Values a module binds the way it holds them (a login date as a text, a
// day count, a number in a case, an empty text cast to a number) inside a
// transaction: each stored as the embedded engine stores it.
struct TBindCase {
    int SqlType;
    const char* Sql;
    std::vector<Variant> Params;
    const char* Check;  // a query answering the value stored
    const char* Expected;
};

TEST(PgCompat, ValuesBoundAsTheModulesHoldThemOnBothEngines) {
    const std::vector<TBindCase> cases = {
        {1, "update Pg_D set d = case when ? = 1 then null else ? end where k = 1", {Variant(0), Variant("2026-03-15")},
         "select to_char(d, 'yyyy-mm-dd') from Pg_D where k = 1", "2026-03-15"},
        {1, "update Pg_D set t = case :Kind when 1 then 'YS' when 2 then 'DD' else 'CG' end where k = 1", {Variant(2)},
         "select t from Pg_D where k = 1", "DD"},
        {1, "insert into Pg_D (k, y, t) select 2, :Year, :Year || '-' || (nvl(max(k), 0) + 1) from Pg_D", {Variant(2026)},
         "select t || '/' || y from Pg_D where k = 2", "2026-5/2026"},
        {1, "update Pg_D set y = cast(t as integer) where k = 3", {}, "select nvl(y, -1) from Pg_D where k = 3", "-1"},
        {2, "update Pg_D set y = cast(t as int) where k = 3", {}, "select y from Pg_D where k = 3", "0"},
        {1, "update Pg_D set y = 7 where k = 4 and (t = 12 or t = ?)", {Variant("x")}, "select y from Pg_D where k = 4", "7"},
        {2, "update Pg_D set y = 8 where k = 4 and t in (13, 12.0)", {}, "select y from Pg_D where k = 4", "8"},
        // SQL type 1's "x = ''" asks whether x is empty: an empty value given, a
        // column holding no text, and the other way round.
        {1, "update Pg_D set y = 13 where k = 1 and (coalesce(:From, '') = '' or t >= :From)", {Variant("")},
         "select y from Pg_D where k = 1", "13"},
        {1, "update Pg_D set y = 11 where t = '' or '' = t", {}, "select count(*) || '/' || max(k) from Pg_D where y = 11",
         "1/3"},
        {1, "update Pg_D set y = 12 where k = 4 and nvl(t, '') <> ''", {}, "select y from Pg_D where k = 4", "12"},
        {1, "update Pg_D set y = case when t = '' then 15 else y end, t = '' where k = 3", {},
         "select y || '/' || nvl(t, '-') from Pg_D where k = 3", "15/-"},
        {1, "update Pg_D set y = 14 where t = '' || '12'", {}, "select count(*) from Pg_D where y = 14", "1"},
        // nvl of a text column and a whole number answers a text.
        {1, "update Pg_D set y = 16 where k = 3", {}, "select nvl(t, 0) || '/' || nvl(Pg_D.t, -1) from Pg_D where k = 3",
         "0/-1"},
        // Oracle's replace by '' removes what it finds.
        {1, "update Pg_D set y = cast(replace(replace(:Filter, ' and (k=''', ''), ''')', '') as integer) where k = 4",
         {Variant(" and (k='4')")}, "select y from Pg_D where k = 4", "4"},
        // A row id written as null is numbered above the table's others, and
        // the rows inserted without it follow on.
        {1, "insert into Pg_D (k, t) select null, 'n' from dual", {}, "select k from Pg_D where t = 'n'", "5"},
        {1, "insert into Pg_D (t) values ('m')", {}, "select k from Pg_D where t = 'm'", "6"},
    };
    const auto run = [&](const std::shared_ptr<TSqlDatabase>& db, const std::string& engine) {
        db->ExecScript("create table Pg_D (k integer primary key, d date, t varchar(20), y integer);"
                       "insert into Pg_D (k, t) values (1, '12'); insert into Pg_D (k, t) values (3, '');"
                       "insert into Pg_D (k, t) values (4, '12')");
        for (const TBindCase& c : cases) {
            SCOPED_TRACE(engine + ": " + c.Sql);
            TSqlConnection conn(db, c.SqlType);
            try {
                TSqlDatabase::Transaction tx(*db);
                conn.ExecuteSQL(c.Sql, c.Params);
                tx.Commit();
                EXPECT_EQ(conn.OpenValue(c.Check).AsString(), c.Expected);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    };
    run(TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false}), "SQLite");
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto server = OpenBare(pg.Url());
    run(server, "PostgreSQL");
    // A date bound as a day count (whole days since 30 Dec 1899) is a date on the server.
    TSqlConnection conn(server);
    TSqlDatabase::Transaction tx(*server);
    conn.ExecuteSQL("update Pg_D set d = :Day where k = 1", {Variant(46096)});
    tx.Commit();
    EXPECT_EQ(conn.OpenValue("select to_char(d, 'yyyy-mm-dd') from Pg_D where k = 1").AsString(), "2026-03-15");
}

// ---- the texts of both SQL types on both engines ----------------------------------------

struct TCase {
    int SqlType;
    const char* Sql;
    const char* Text;  // the answer as text, or
    double Number;     // the answer as a number (when Text is null)
};

const TCase kCases[] = {
    {1, "select nvl(null, 'a') from dual", "a", 0},
    {1, "select nvl('', 'x') from dual", "x", 0},
    {2, "select isnull(null, 5)", nullptr, 5},
    {1, "select decode(2, 1, 'one', 2, 'two', 'other') from dual", "two", 0},
    {1, "select decode(null, null, 'null', 'x') from dual", "null", 0},
    {1, "select decode(9, 1, 'one', 'other') from dual", "other", 0},
    {2, "select top 1 n from (select 3 as n union all select 1 union all select 2) x order by n", nullptr, 1},
    {1, "select n from (select 1 as n from dual union all select 2 from dual union all select 3 from dual) q "
        "where n > 1 and rownum <= 1 order by n", nullptr, 2},
    {1, "select rownum from dual", nullptr, 1},
    {1, "select to_char(to_date('2024-02-28', 'yyyy-mm-dd') + 1, 'yyyy-mm-dd') from dual", "2024-02-29", 0},
    {1, "select to_char(to_date('2024-03-01', 'yyyy-mm-dd') - 1, 'yyyy-mm-dd') from dual", "2024-02-29", 0},
    {1, "select to_date('2024-03-01', 'yyyy-mm-dd') - to_date('2024-02-01', 'yyyy-mm-dd') from dual", nullptr, 29},
    {1, "select to_char(to_date('2024-06-30 13:05:09', 'yyyy-mm-dd hh24:mi:ss'), 'yyyy-mm-dd hh24:mi:ss') from dual",
     "2024-06-30 13:05:09", 0},
    {2, "select convert(varchar(10), convert(datetime, '2024-06-30 08:05:00'), 23)", "2024-06-30", 0},
    {2, "select convert(varchar(8), convert(datetime, '2024-06-30'), 112)", "20240630", 0},
    {2, "select datediff(day, '2024-01-01', '2024-03-01')", nullptr, 60},
    {2, "select year('2024-06-30') * 100 + month('2024-06-30')", nullptr, 202406},
    {1, "select 7 / 2 from dual", nullptr, 3.5},
    {2, "select 7 / 2", nullptr, 3},
    {2, "select avg(n) from (select 1 as n union all select 2) x", nullptr, 1},
    {1, "select avg(n) from (select 1 as n from dual union all select 2 from dual) x", nullptr, 1.5},
    {2, "select 'a' + 'b'", "ab", 0},
    {1, "select 'a' || 'b' from dual", "ab", 0},
    {1, "select count(*) from dual", nullptr, 1},
    {2, "select count(*) from Pg_L a, Pg_R b where a.n *= b.n", nullptr, 3},
    {2, "select count(b.m) from Pg_L a, Pg_R b where a.n *= b.n", nullptr, 1},
    {1, "select count(*) from Pg_L a left join Pg_R b on b.n = a.n where b.m is null", nullptr, 2},
    {2, "update Pg_R set m = 'y' from Pg_R r inner join Pg_L l on l.n = r.n", nullptr, -1},
};

// The answer of a case, as the connection gives it.
void ExpectCase(TSqlConnection& conn, const TCase& c, const std::string& engine) {
    SCOPED_TRACE(engine + " / SQL 类型 " + std::to_string(c.SqlType) + ": " + c.Sql);
    conn.SetSQLType(c.SqlType);
    if (c.Number == -1) {
        EXPECT_EQ(conn.ExecuteSQL(c.Sql), 1);
        return;
    }
    Variant v;
    try {
        v = conn.OpenValue(c.Sql);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return;
    }
    if (c.Text) EXPECT_EQ(v.AsString(), c.Text);
    else EXPECT_NEAR(v.AsDouble(), c.Number, 1e-9);
}

void MakeCaseTables(TSqlDatabase& db) {
    db.ExecScript("create table Pg_L (n integer); create table Pg_R (n integer, m varchar(10));"
                  "insert into Pg_L values (1); insert into Pg_L values (2); insert into Pg_L values (3);"
                  "insert into Pg_R values (2, 'x');");
}

TEST(PgCompat, CasesAnswerAlikeOnTheEmbeddedEngine) {
    auto db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    MakeCaseTables(*db);
    TSqlConnection conn(db);
    for (const TCase& c : kCases) ExpectCase(conn, c, "SQLite");
}

TEST(PgCompat, CasesAnswerAlikeOnTheServer) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = OpenBare(pg.Url());
    MakeCaseTables(*db);
    TSqlConnection conn(db);
    for (const TCase& c : kCases) ExpectCase(conn, c, "PostgreSQL");
}

TEST(PgCompat, ServerRunsTemporaryTablesAndSelectInto) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = OpenBare(pg.Url());
    MakeCaseTables(*db);
    TSqlConnection conn(db, platform::stSQLServer);
    conn.ExecuteSQL("select n into #t from Pg_L where n > 1");
    EXPECT_EQ(conn.OpenValue("select sum(n) from #t").AsInt64(), 5);
    conn.ExecuteSQL("create table #u (k int)");
    conn.ExecuteSQL("insert into #u values (7)");
    EXPECT_EQ(conn.OpenValue("select k from #u").AsInt64(), 7);
    // Oracle's '' is null: an empty text given as a value is stored as null.
    conn.SetSQLType(platform::stOracle);
    conn.ExecuteSQL("insert into Pg_R (n, m) values (?, ?)", {Variant(9), Variant(std::string())});
    EXPECT_EQ(conn.OpenValue("select count(*) from Pg_R where n = 9 and m is null").AsInt64(), 1);
    // A zero divisor fails as on both servers, in the system's words.
    try {
        conn.OpenValue("select 1 / 0 from dual");
        FAIL() << "no failure";
    } catch (const ESqlError& e) {
        EXPECT_NE(std::string(e.what()).find("除数为零"), std::string::npos) << e.what();
    }
}

// Several columns added by one statement, in SQL Server's form (ADD a t, b t)
// and Oracle's (ADD (a t, b t)): each a column of the server's exact type.
TEST(PgCompat, ColumnsAddedTogetherEachGetTheirType) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = OpenBare(pg.Url());
    MakeCaseTables(*db);
    TSqlConnection conn(db, platform::stSQLServer);
    conn.ExecuteSQL("alter table Pg_L add c1 int, c2 date");
    conn.SetSQLType(platform::stOracle);
    conn.ExecuteSQL("alter table Pg_L add (c3 varchar(5), c4 decimal(18,2) default 0)");
    const auto type = [&](const char* column) {
        return db->QueryValue("SELECT data_type || coalesce('(' || character_maximum_length || ')', '') || "
                              "coalesce('(' || numeric_precision || ',' || numeric_scale || ')', '') "
                              "FROM information_schema.columns WHERE table_name = 'pg_l' AND column_name = ?",
                              {Variant(std::string(column))})
            .AsString();
    };
    EXPECT_EQ(type("c1"), "bigint(64,0)");
    EXPECT_EQ(type("c2"), "timestamp without time zone");
    EXPECT_EQ(type("c3"), "character varying(5)");
    EXPECT_EQ(type("c4"), "numeric(18,2)");
    EXPECT_EQ(conn.OpenValue("select sum(c4) from Pg_L").AsString(), "0");
}

// ---- the registered schema on the server ------------------------------------------------

TEST(PgSchema, RegisteredSchemaIsMadeAndOpensAgain) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto db = TSqlDatabase::Open(pg.Url());
    EXPECT_TRUE(db->TableExists("Sys_OrgUnit"));
    EXPECT_TRUE(db->TableExists("qel_ids"));
    const int64_t tables =
        db->QueryValue("select count(*) from information_schema.tables where table_schema = 'public'").AsInt64();
    db.reset();
    // Opening again (a second process, an upgrade) makes nothing twice and loses nothing.
    auto again = TSqlDatabase::Open(pg.Url());
    EXPECT_EQ(again->QueryValue("select count(*) from information_schema.tables where table_schema = 'public'").AsInt64(),
              tables);
}

// ---- several writers ----------------------------------------------------------------------

// Writers in processes of their own, each taking row ids from the counter
// table under its row lock and writing a head and its lines in one
// transaction: no id twice, no line lost.
TEST(PgWriters, SeveralProcessesTakeDistinctIdsAndLoseNoLine) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    {
        auto db = OpenBare(pg.Url());
        db->ExecScript("create table W_Head (RwID integer primary key, Writer integer, Total CURRENCY REAL);"
                       "create table W_Line (RwID integer primary key, MstrID integer, Amount CURRENCY REAL);"
                       "create table W_Ids (TableName varchar(60) primary key, id bigint not null);"
                       "insert into W_Ids values ('W_Head', 0); insert into W_Ids values ('W_Line', 0);");
    }
    constexpr int kWriters = 4, kBills = 25, kLines = 4;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                auto db = OpenBare(pg.Url());
                const auto take = [&](const char* table, int count) {
                    const int64_t last = db->QueryValue("select id from W_Ids where TableName = ? for update",
                                                        {Variant(std::string(table))})
                                             .AsInt64();
                    db->Execute("update W_Ids set id = ? where TableName = ?",
                                {Variant(last + count), Variant(std::string(table))});
                    return last + 1;
                };
                for (int b = 0; b < kBills; ++b) {
                    TSqlDatabase::Transaction tx(*db);
                    const int64_t head = take("W_Head", 1);
                    const int64_t line = take("W_Line", kLines);
                    db->Execute("insert into W_Head values (?, ?, ?)", {Variant(head), Variant(w), Variant(10.4)});
                    for (int l = 0; l < kLines; ++l)
                        db->Execute("insert into W_Line values (?, ?, ?)", {Variant(line + l), Variant(head), Variant(2.6)});
                    tx.Commit();
                }
            } catch (const std::exception&) {
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto db = OpenBare(pg.Url());
    EXPECT_EQ(db->QueryValue("select count(*) from W_Head").AsInt64(), kWriters * kBills);
    EXPECT_EQ(db->QueryValue("select count(*) from W_Line").AsInt64(), kWriters * kBills * kLines);
    EXPECT_EQ(db->QueryValue("select count(*) from W_Line l join W_Head h on h.RwID = l.MstrID").AsInt64(),
              kWriters * kBills * kLines);
    EXPECT_EQ(db->QueryValue("select CAST(sum(Amount) AS text) from W_Line").AsString(), "1040.0000");
}

// Two writers change one row at once: the row-version check holds across
// connections, the loser changes nothing.
TEST(PgWriters, ConflictingVersionChangesNothing) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto a = OpenBare(pg.Url());
    auto b = OpenBare(pg.Url());
    a->ExecScript("create table V (RwID integer primary key, RwVrsn integer, Name varchar(10)); insert into V values (1, 0, 'x')");
    TSqlDatabase::Transaction ta(*a);
    EXPECT_EQ(a->Execute("update V set Name = 'a', RwVrsn = RwVrsn + 1 where RwID = 1 and RwVrsn = 0"), 1);
    ta.Commit();
    TSqlDatabase::Transaction tb(*b);
    EXPECT_EQ(b->Execute("update V set Name = 'b', RwVrsn = RwVrsn + 1 where RwID = 1 and RwVrsn = 0"), 0);
    tb.Rollback();
    EXPECT_EQ(a->QueryValue("select Name from V").AsString(), "a");
}

// ---- an embedded database's data onto the server -----------------------------------------

TEST(PgCopy, EveryTableRowsAndRowIdsKeptAndChecked) {
    TPostgresScratch pg;
    K8_NEED_SERVER(pg);
    auto file = TSqlDatabase::Open(":memory:");
    file->ExecScript(
        "create table Cp_Bill (RwID integer primary key, BillCode varchar(20), Amount CURRENCY REAL, BillDate DATETIME, "
        "Flag BOOLEAN);"
        "insert into Cp_Bill values (7, 'A', 10.25, '2024-06-30', 1);"
        "insert into Cp_Bill values (9, 'B', 0.1, 0, 0);"
        "insert into Cp_Bill values (12, '单据', 1234567.89, '2024-07-01 08:30:00', 1);"
        "insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位');");
    auto server = TSqlDatabase::Open(pg.Url());
    const platform::TCopyDatabaseResult copied = platform::CopyDatabase(*file, *server);
    EXPECT_GE(copied.Tables, 2);
    EXPECT_EQ(server->QueryValue("select count(*) from Cp_Bill").AsInt64(), 3);
    EXPECT_EQ(server->QueryValue("select CAST(sum(Amount) AS text) from Cp_Bill").AsString(), "1234578.2400");
    EXPECT_EQ(server->QueryValue("select BillCode from Cp_Bill where RwID = 12").AsString(), "单据");
    EXPECT_EQ(server->QueryValue("select BillDate from Cp_Bill where RwID = 7").AsString(), "2024-06-30");
    EXPECT_TRUE(server->QueryValue("select BillDate from Cp_Bill where RwID = 9").IsNull());  // 0: no date
    EXPECT_EQ(server->QueryValue("select StdName from Sys_OrgUnit where RwID = 1").AsString(), "本单位");
    // A second copy onto tables holding rows is refused, and changes nothing.
    EXPECT_THROW(platform::CopyDatabase(*file, *server), ESqlError);
    EXPECT_EQ(server->QueryValue("select count(*) from Cp_Bill").AsInt64(), 3);
}

}  // namespace test_pg_engine
