// The columns the asset queries read, added to tables an earlier database
// has without them: a table holding rows keeps them, an empty one keeps its
// indexes and triggers.

#include <gtest/gtest.h>

#include "platform/sql/sqldb.h"
#include "platform/testing/tempdir.h"

namespace test_QueryTables {

// Builds a database file whose two tables lack columns the queries need, reopens it with the
// default options, and checks what the second open added and what it kept. One table holds a row
// and the other is empty but carries an index and a trigger, so both cases are covered in one
// file.
TEST(QueryTables, ColumnsAddedToEarlierTablesKeepRowsIndexesAndTriggers) {
    platform::testing::TTempDir dir("k8querytables-");
    const std::string path = (dir.path / "earlier.db").string();
    {
        // Contributors are off so that this open does not add the columns itself. The handle ends
        // with the inner scope, and the second open finds only what is in the file.
        auto db = platform::TSqlDatabase::Open(path, {.RunSchemaContributors = false});
        db->ExecScript(
            "create table GD_AssetDispose_H (RwID INTEGER PRIMARY KEY, BillCode VARCHAR(50));"
            "insert into GD_AssetDispose_H (RwID, BillCode) values (7, 'CZ-7');"
            "create table GD_AssetDispose_I (RwID INTEGER PRIMARY KEY, Remark VARCHAR(250));"
            "create index GD_AssetDispose_I_Remark on GD_AssetDispose_I (Remark);"
            "create trigger GD_AssetDispose_I_Kept after insert on GD_AssetDispose_I "
            "begin update GD_AssetDispose_H set BillCode = 'touched' where RwID = 7; end;");
    }
    auto db = platform::TSqlDatabase::Open(path);
    for (const char* column : {"BillDate", "OrgID"}) EXPECT_TRUE(db->ColumnExists("GD_AssetDispose_H", column)) << column;
    for (const char* column : {"MstrID", "CardID"}) EXPECT_TRUE(db->ColumnExists("GD_AssetDispose_I", column)) << column;
    EXPECT_EQ(db->QueryValue("select BillCode from GD_AssetDispose_H where RwID = 7").AsString(), "CZ-7");
    // Indexes and triggers both have their row in sqlite_master, so 2 means neither was lost.
    EXPECT_EQ(db->QueryValue("select count(*) from sqlite_master where name in "
                             "('GD_AssetDispose_I_Remark', 'GD_AssetDispose_I_Kept')")
                  .AsInteger(),
              2);
    // The insert fails unless both added columns exist, and it fires the trigger, which turns CZ-7
    // into touched.
    db->Execute("insert into GD_AssetDispose_I (MstrID, CardID, Remark) values (7, 1, 'x')");
    EXPECT_EQ(db->QueryValue("select BillCode from GD_AssetDispose_H where RwID = 7").AsString(), "touched");
    EXPECT_EQ(db->QueryValue("PRAGMA integrity_check").AsString(), "ok");
}

}  // namespace test_QueryTables
