// The ODBC connection to another system's database, through Debian's SQLite
// ODBC driver on a small SQLite file: bound values and their types, GBK and
// UTF-8 texts, a failing statement, a driver that is missing, and a closed
// connection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/sql/foreigndb.h"
#include "test_util.h"

namespace test_foreigndb {

using namespace platform;
using platform::testing::ErrorOf;

// Each test gets a fresh folder and database, so rows written by one are not seen by another.
// SetUp fills the file through SQLite itself rather than ODBC, which puts known bytes in Legacy
// whatever the tested connection does with encodings.
class ForeignDB : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        // SQLite stores these bytes unchecked: 8 in GBK, where UTF-8 would take 12. The second
        // byte of a GBK character is 0x40 or above, so none can be read as the quote that ends the
        // literal.
        const std::string gbk = toGbk("资产卡片");
        const std::string sql =
            "create table Cards (RwID integer, StdName varchar(60), Price double, BuyDate datetime, Used bit);"
            "create table Legacy (StdName varchar(60));"
            "insert into Legacy values ('" + gbk + "');";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // SQLite3 is the name under which the driver must be registered with the ODBC driver manager.
    std::string Connection() const { return "Driver=SQLite3;Database=" + file.string(); }

    platform::testing::TTempDir dir{"k8odbc-"};
    // Built from dir.path, so it must stay declared after dir: members are initialised in the
    // order of declaration.
    std::filesystem::path file = dir.path / "census.db";
};

TEST_F(ForeignDB, BindsValuesAndReadsThemBackByTheirTypes) {
    TK8ForeignDB db;
    db.Open(Connection());
    ASSERT_TRUE(db.Connected());
    // Execute returns the number of rows affected, here the one inserted.
    EXPECT_EQ(db.Execute("insert into Cards values (?, ?, ?, ?, ?)",
                         {Variant(7), Variant("显微镜 'A'"), Variant(1200.5), Variant("2024-06-30 00:00:00"), Variant(1)}),
              1);
    EXPECT_EQ(db.Execute("insert into Cards (RwID, StdName) values (?, ?)", {Variant(int64_t(8)), Variant()}), 1);
    auto rs = db.OpenRecordSet("select RwID, StdName, Price, BuyDate, Used from Cards where RwID >= ? order by RwID",
                               {Variant(7)});
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldName(1), "StdName");
    EXPECT_EQ(rs->Fields(0).AsInteger(), 7);
    EXPECT_EQ(rs->Fields(1).AsString(), "显微镜 'A'");  // the quote went in bound, as a value
    EXPECT_DOUBLE_EQ(rs->Fields(2).AsFloat(), 1200.5);
    // SQLite has no date type in storage; the value went in as text, and the type comes from the
    // column's declaration as datetime.
    EXPECT_EQ(rs->FieldType(3), dtDateTime);
    EXPECT_EQ(rs->Fields(3).AsDateTime(), EncodeDate(2024, 6, 30));
    EXPECT_TRUE(rs->Fields(4).AsBoolean());
    rs->Next();
    // StdName was bound as an empty Variant, while Price was left out of the insert; both read
    // back as null.
    EXPECT_TRUE(rs->Fields(1).IsNull());
    EXPECT_TRUE(rs->Fields(2).IsNull());
    EXPECT_EQ(db.OpenValue("select count(*) from Cards").AsInteger(), 2);
    // No row gives a null value, not an error.
    EXPECT_TRUE(db.OpenValue("select RwID from Cards where RwID = 99").IsNull());
    // a text in a number column of a typeless database comes back as it is
    db.Execute("insert into Cards (RwID, Price) values (9, 'n/a')");
    EXPECT_EQ(db.OpenValue("select Price from Cards where RwID = 9").AsString(), "n/a");
}

TEST_F(ForeignDB, ReadsAndWritesGbkTextsOfAGbkDatabase) {
    TK8ForeignDB db;
    db.Encoding = feGBK;
    db.Open(Connection());
    EXPECT_EQ(db.OpenValue("select StdName from Legacy").AsString(), "资产卡片");
    db.Execute("insert into Legacy values (?)", {Variant("领用人")});
    // This match alone would also hold if both texts had gone out as UTF-8; the count of 0 below
    // rules that out.
    EXPECT_EQ(db.OpenValue("select count(*) from Legacy where StdName = ?", {Variant("领用人")}).AsInteger(), 1);
    // Changed while the connection is open, and it applies to the next statement: 领用人 is now bound
    // as 9 bytes of UTF-8, which do not equal the 6 bytes stored.
    db.Encoding = feUTF8;  // the bytes stored are GBK
    EXPECT_EQ(db.OpenValue("select count(*) from Legacy where StdName = ?", {Variant("领用人")}).AsInteger(), 0);
}

TEST_F(ForeignDB, FailuresAreClearAndLeaveTheConnectionUsable) {
    TK8ForeignDB db;
    EXPECT_EQ(ErrorOf([&] { db.Execute("select 1"); }), "数据库连接未打开。");
    // A failed Open leaves the object closed but reusable, as the Open on the same db below shows.
    EXPECT_EQ(ErrorOf([&] { db.Open("Driver=NoSuchDriver;Database=x"); }).rfind("数据库连接失败：", 0), 0u);
    EXPECT_FALSE(db.Connected());
    db.Open(Connection());
    const std::string error = ErrorOf([&] { db.OpenRecordSet("select * from NoSuchTable"); });
    EXPECT_EQ(error.rfind("执行语句失败：", 0), 0u) << error;
    EXPECT_NE(error.find("NoSuchTable"), std::string::npos) << error;
    // The 1 is the row from SetUp, read over the same connection after the failed statement,
    // without reopening.
    EXPECT_EQ(db.OpenValue("select count(*) from Legacy").AsInteger(), 1);
    db.Close();
    EXPECT_FALSE(db.Connected());
    // After Close the message is the same as for a connection that was never opened.
    EXPECT_EQ(ErrorOf([&] { db.OpenValue("select count(*) from Legacy"); }), "数据库连接未打开。");
}

}  // namespace test_foreigndb
