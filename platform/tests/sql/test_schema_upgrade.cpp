// A database file of an earlier build is brought up to this build's schema:
// the copy kept beside it, every row kept, what was missing added with the
// date columns' rules; a file that cannot be reconciled is left untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sql/schemaupgrade.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/tempdir.h"
#include "test_util.h"

namespace test_schema_upgrade {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as stored, which the byte-for-byte comparisons below rest
// on. A stream that could not open the file yields an empty text, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The database an earlier build made, as its dump is kept.
std::string EarlierBuildSql() { return ReadFile(fs::path(K8_TESTS_DIR) / "sql/fixtures/earlier_build.sql"); }

// Makes the file from SQL as the earlier build left it (a rollback journal,
// as a file copied while closed reads).
void MakeFile(const std::string& file, const std::string& sql) {
    // Schema contributors stay off, so the file holds what the given SQL makes. With them the open
    // would add tables of this build, and the plan would find less missing than an old file lacks.
    auto db = TSqlDatabase::Open(file, {.RunSchemaContributors = false});
    // A plain open switches the file to WAL mode. Going back to DELETE mode before the script runs
    // leaves the content in the one file, so ReadFile sees it whole and a later "-wal" beside it
    // can come only from the code under test.
    db->QueryValue("PRAGMA journal_mode=DELETE");
    db->ExecScript(sql);
}

// Writes rows in the order the query gives them, ";" between rows and "|" between fields, with
// null as "-". Rows (1, null) and (2, 'x') read "1|-;2|x". A null and a stored "-" look the same
// here, and a result without rows gives an empty text.
std::string Rows(const IQELRecordSet& rs) {
    std::string out;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        if (!out.empty()) out += ";";
        for (int f = 0; f < rs->FieldCount(); ++f)
            out += (f ? "|" : "") + (rs->Fields(f).IsNull() ? std::string("-") : rs->Fields(f).AsString());
    }
    return out;
}

// Runs the query on the database itself, not through a TSqlConnection, so the text reaches it
// without the connection's SQL type playing a part.
std::string Rows(TSqlDatabase& db, const std::string& sql) { return Rows(db.Query(sql)); }

// Every row of the earlier tables, in the columns the earlier build gave them.
const char* const kEarlierRows[][2] = {
    {"select EnumID, EnumCode, EnumValue, EnumFamily from JC_EnumDict order by EnumID",
     "1|1|男|1;2|2|女|1;5|5|乘汇率|3"},
    {"select RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, SecrecyLevelID, Orgid from Sys_OrgUnit order by RwID",
     "1|001|本单位|\\|1\\||1|A1B2C3D4E5F60718293A4B5C6D7E8F90|0|0;"
     "2|001001|下属单位|\\|1\\|2\\||2|0F1E2D3C4B5A69788796A5B4C3D2E1F0|1|0"},
    {"select RwID, StdName, StdCode, Level from JC_SecrecyLevel", "1|内部|01|-1"},
    {"select RwID, BillCode, BillDate, GysName, AllYfMoney, YFYE, YwDate, AuditDate, IsAudit, AccYear from YF_Yfk1 "
     "order by RwID",
     "1|YF-0001|2025-06-10|甲供应商|1200.5|1200.5|2025-06-10|-|0|2025;"
     "2|YF-0002|2025-06-12 09:30:00|甲供应商|300|0|2025-06-12|2025-06-13|1|2025"},
};

// Drops the backslashes that mark a bar as data in kEarlierRows. The written \|1\||1 becomes
// |1||1: the value |1|, then the separating bar, then 1. The marks serve the reader of the table;
// the comparison itself sees plain bars.
std::string Unescaped(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p != '\\') out += *p;
    return out;
}

// Looks up the names under one kind in the plan, where the kinds are the Chinese words for column,
// table, view and trigger. A kind the plan does not have gives an empty list, so an EXPECT_FALSE
// on Holds also passes when nothing of that kind is to be added.
std::vector<std::string> Names(const TSchemaUpgradePlan& plan, const std::string& kind) {
    for (const auto& [k, names] : plan.Added)
        if (k == kind) return names;
    return {};
}

// The match is exact, case included, so a column must be written as the plan writes it: table,
// dot, column.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Finds the copies kept beside a file: for old.db, names that begin with "old.db." and end in
// ".bak". Journal files such as old.db-wal do not match because a dash follows the name. Directory
// order is unspecified, so the caller checks the count before it takes the first.
std::vector<fs::path> CopiesOf(const std::string& file) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
        if (e.path().filename().string().starts_with(fs::path(file).filename().string() + ".") &&
            e.path().extension() == ".bak")
            found.push_back(e.path());
    return found;
}

}  // namespace

// Goes through a whole upgrade in the order the two calls need: plan on a read-only probe, close
// it, upgrade with that plan, then compare both the upgraded file and its copy with the same
// expected rows.
TEST(SchemaUpgrade, AnEarlierBuildsFileGetsWhatItLacksAndKeepsEveryRow) {
    platform::testing::TTempDir dir("k8_upgrade_");
    const std::string file = (dir.path / "old.db").string();
    MakeFile(file, EarlierBuildSql());
    const std::string before = ReadFile(file);

    TSchemaUpgradePlan plan;
    {
        // The probe lives in its own scope, so it is closed before the bytes are read again and
        // before UpgradeSchema opens the file. The plan is declared outside because it is used
        // after the probe is gone.
        auto probe = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
        EXPECT_FALSE(HasCurrentSchemaVersion(*probe));
        plan = PlanSchemaUpgrade(*probe);
    }
    EXPECT_EQ(ReadFile(file), before) << "looking changed the file";
    // A conflict or an empty plan would make the rest of the test meaningless, so these two stop
    // it, while the checks on single names let it go on.
    ASSERT_EQ(plan.Conflict, "");
    ASSERT_TRUE(plan.Needed());
    const auto columns = Names(plan, "列");
    EXPECT_TRUE(Holds(columns, "YF_Yfk1.PlanFkMoney") && Holds(columns, "YF_Yfk1.IsPlanFkAll")) << plan.Describe();
    EXPECT_TRUE(Holds(Names(plan, "表"), "Jc_EmpArea")) << plan.Describe();
    // YF_Yfk1 is in the file already. It must gain columns and not be listed as a table to create,
    // which would endanger its rows.
    EXPECT_FALSE(Holds(Names(plan, "表"), "YF_Yfk1")) << plan.Describe();
    EXPECT_TRUE(Holds(Names(plan, "视图"), "gz_taxInfoView")) << plan.Describe();
    EXPECT_FALSE(Holds(Names(plan, "触发器"), "k8date_YF_Yfk1_BillDate_i")) << "the file has it";
    EXPECT_NE(plan.Describe().find("个列（"), std::string::npos) << plan.Describe();

    // The result carries the open, upgraded database and the path of the copy made beside the
    // file.
    TSchemaUpgradeResult up = UpgradeSchema(file, plan);
    TSqlDatabase& db = *up.Database;
    // The queries name their columns, so columns the upgrade added do not disturb the comparison
    // with the old rows.
    for (const auto& [sql, rows] : kEarlierRows) EXPECT_EQ(Rows(db, sql), Unescaped(rows)) << sql;
    // Rows that were there before read 0 in the added columns, not null, which Rows would show as
    // "-".
    EXPECT_EQ(Rows(db, "select RwID, PlanFkMoney, IsPlanFkAll from YF_Yfk1 order by RwID"), "1|0|0;2|0|0");
    // SQLite resolves a view's tables and columns when it is queried, so even a count of 0 shows
    // that the view can run on the upgraded schema.
    EXPECT_EQ(Rows(db, "select count(*) from gz_taxInfoView"), "0");
    EXPECT_TRUE(HasCurrentSchemaVersion(db));
    // the date rules hold on the kept table and on a table that was added
    db.Execute("update YF_Yfk1 set AuditDate = '2025/7/3' where RwID = 1");
    // The update wrote 2025/7/3 and the search gives 2025-7-3, yet the row is found and reads
    // 2025-07-03. One form is stored, and an unpadded literal still compares equal to it.
    EXPECT_EQ(Rows(TSqlConnection(up.Database).OpenRecordSet("select AuditDate from YF_Yfk1 where AuditDate = '2025-7-3'")),
              "2025-07-03");
    db.Execute("insert into YF_Fk1 (RwID, BillDate) values (1, '2025/7/4')");
    EXPECT_EQ(Rows(db, "select BillDate from YF_Fk1"), "2025-07-04");
    // nothing more to add now
    EXPECT_FALSE(PlanSchemaUpgrade(db).Needed()) << PlanSchemaUpgrade(db).Describe();
    // Lets go of the upgraded database before the copy is examined. The reference db points into
    // it and must not be used from here on.
    up.Database.reset();

    // The copy beside the file is the earlier file, rows and form.
    ASSERT_EQ(CopiesOf(file).size(), 1u);
    // The path reported to the caller has to be that of the one copy found on disk.
    EXPECT_EQ(fs::path(up.Copy), CopiesOf(file)[0]);
    auto copy = TSqlDatabase::Open(up.Copy, {.RunSchemaContributors = false, .ReadOnly = true});
    for (const auto& [sql, rows] : kEarlierRows) EXPECT_EQ(Rows(*copy, sql), Unescaped(rows)) << sql;
    // The added column and table are absent from the copy, so it was taken from the file's state
    // before the upgrade.
    EXPECT_FALSE(copy->ColumnExists("YF_Yfk1", "PlanFkMoney"));
    EXPECT_FALSE(copy->TableExists("Jc_EmpArea"));
}

// A date column the file lacks comes with its rules: the date collation and
// the triggers that keep one form of a date and refuse what is no date.
TEST(SchemaUpgrade, AnAddedDateColumnGetsTheDateRules) {
    platform::testing::TTempDir dir("k8_upgrade_date_");
    const std::string file = (dir.path / "old.db").string();
    // The triggers go first because SQLite refuses to drop a column that a trigger still uses. The
    // file then lacks the column and both of its triggers, and the plan has to bring back all
    // three.
    MakeFile(file, EarlierBuildSql() +
                       "DROP TRIGGER k8date_YF_Yfk1_AuditDate_i; DROP TRIGGER k8date_YF_Yfk1_AuditDate_u;"
                       "ALTER TABLE YF_Yfk1 DROP COLUMN AuditDate;");
    TSchemaUpgradePlan plan;
    {
        auto probe = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
        plan = PlanSchemaUpgrade(*probe);
    }
    ASSERT_EQ(plan.Conflict, "");
    EXPECT_TRUE(Holds(Names(plan, "列"), "YF_Yfk1.AuditDate")) << plan.Describe();
    EXPECT_TRUE(Holds(Names(plan, "触发器"), "k8date_YF_Yfk1_AuditDate_u")) << plan.Describe();
    auto db = UpgradeSchema(file, plan).Database;
    TSqlConnection conn(db);
    // Two input forms end in one: 20250701 is stored as 2025-07-01, and 2025/7/2 08:00 as
    // 2025-07-02 08:00:00, with the month and day padded and the seconds filled in.
    conn.ExecuteSQL("update YF_Yfk1 set AuditDate = '20250701' where RwID = 1");
    conn.ExecuteSQL("update YF_Yfk1 set AuditDate = '2025/7/2 08:00' where RwID = 2");
    EXPECT_EQ(Rows(*db, "select AuditDate from YF_Yfk1 order by RwID"), "2025-07-01;2025-07-02 08:00:00");
    // Row 1 holds 2025-07-01 and is found by the unpadded 2025-7-1, which a plain text comparison
    // would miss.
    EXPECT_EQ(Rows(*db, "select RwID from YF_Yfk1 where AuditDate = '2025-7-1'"), "1");
    // The refusal names table and column and quotes the value, so a user can tell which entry was
    // wrong.
    EXPECT_NE(platform::testing::ErrorOf([&] { conn.ExecuteSQL("update YF_Yfk1 set AuditDate = 'abc' where RwID = 1"); })
                  .find("YF_Yfk1.AuditDate: 'abc' 不是日期"),
              std::string::npos);
}

// What cannot be reconciled is named, and the file stays as it was: no
// copy, no journal, not a byte changed.
TEST(SchemaUpgrade, WhatCannotBeReconciledLeavesTheFileUntouched) {
    platform::testing::TTempDir dir("k8_upgrade_conflict_");
    const std::string earlier = EarlierBuildSql();
    std::string typed = earlier;
    const std::string code = "StdCode VARCHAR(50),\n  StdName VARCHAR(100)";
    // If the fixture's wording changes, this stops the test with a clear failure. Otherwise
    // replace would get npos as its position and throw.
    ASSERT_NE(typed.find(code), std::string::npos);
    typed.replace(typed.find(code), code.size(), "StdCode INTEGER,\n  StdName VARCHAR(100)");
    // Each case adds one conflict to the same earlier file: another column type, a view in a
    // table's place, a missing key column, and a trigger of this system's name on a foreign table.
    // SQLite cannot add a primary key column to an existing table, so a missing key is no ordinary
    // missing column. In the last case the trigger ending in _x also sits on JC_PeriodSet, but the
    // expected words name only the one ending in _i.
    struct Case {
        const char* Name;
        std::string Sql;
        const char* Says;
    } cases[] = {
        {"typed.db", typed, "表 Sys_OrgUnit 的列 StdCode 在文件中为 INTEGER 类型，本系统为 VARCHAR(50) 类型"},
        {"view.db", earlier + "CREATE VIEW Jc_EmpArea AS SELECT 1 AS RwID;", "本系统的表 Jc_EmpArea 在文件中是视图"},
        {"keyless.db", earlier + "CREATE TABLE JC_PeriodSet (ztYear INTEGER);",
         "本系统的表 JC_PeriodSet 在文件中缺少键列 ServiceID"},
        {"index.db", earlier + "CREATE TABLE JC_PeriodSet (ServiceID INTEGER PRIMARY KEY, ztYear INTEGER);"
                               "CREATE TRIGGER k8date_YF_Yfk1_BillDate_x AFTER INSERT ON JC_PeriodSet BEGIN SELECT 1; END;"
                               "DROP TRIGGER k8date_YF_Yfk1_BillDate_i;"
                               "CREATE TRIGGER k8date_YF_Yfk1_BillDate_i AFTER INSERT ON JC_PeriodSet BEGIN SELECT 1; END;",
         "本系统的触发器 k8date_YF_Yfk1_BillDate_i 在文件中属于表 JC_PeriodSet，不属于表 YF_Yfk1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = (dir.path / c.Name).string();
        MakeFile(file, c.Sql);
        const std::string before = ReadFile(file);
        TSchemaUpgradePlan plan;
        {
            auto probe = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
            plan = PlanSchemaUpgrade(*probe);
        }
        EXPECT_EQ(plan.Conflict, c.Says);
        // UpgradeSchema itself refuses a plan that holds a conflict, so a caller that did not look
        // at Conflict still cannot run it. The message sets the conflict's words between the
        // file's name and a full stop.
        EXPECT_EQ(platform::testing::ErrorOf([&] { UpgradeSchema(file, plan); }),
                  "数据库文件“" + file + "”不能升级：" + c.Says + "。");
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both database files in full on
        // a failure.
        EXPECT_TRUE(ReadFile(file) == before) << "the file was changed";
        EXPECT_FALSE(fs::exists(file + "-wal"));
        EXPECT_TRUE(CopiesOf(file).empty());
    }
}

// A statement of the upgrade that fails takes back every other one; the
// copy is kept.
TEST(SchemaUpgrade, AFailingUpgradeLeavesNothingOfItself) {
    platform::testing::TTempDir dir("k8_upgrade_fail_");
    const std::string file = (dir.path / "old.db").string();
    MakeFile(file, EarlierBuildSql());
    TSchemaUpgradePlan plan;
    {
        auto probe = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
        plan = PlanSchemaUpgrade(*probe);
    }
    ASSERT_TRUE(plan.Needed());
    // Appended after the plan's real statements. BillCode exists already, so SQLite refuses the
    // duplicate column and the earlier additions have to be undone.
    plan.Statements.push_back("ALTER TABLE YF_Yfk1 ADD COLUMN BillCode INTEGER");  // already there
    const std::string before = ReadFile(file);
    EXPECT_NE(platform::testing::ErrorOf([&] { UpgradeSchema(file, plan); }).find("升级数据库文件“" + file + "”失败，文件未改动"),
              std::string::npos);
    // Opened read-only so that looking at the result does not itself switch the journal mode and
    // change the bytes compared below.
    auto db = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
    EXPECT_FALSE(db->ColumnExists("YF_Yfk1", "PlanFkMoney"));
    EXPECT_FALSE(db->TableExists("Jc_EmpArea"));
    EXPECT_FALSE(HasCurrentSchemaVersion(*db));
    for (const auto& [sql, rows] : kEarlierRows) EXPECT_EQ(Rows(*db, sql), Unescaped(rows)) << sql;
    // The connection must be closed before the bytes and the side files are checked, since an open
    // one can account for journal files of its own.
    db.reset();
    EXPECT_TRUE(ReadFile(file) == before) << "the refused file was changed";
    // After a failed upgrade no .bak file stays beside the database; a copy would suggest an
    // upgrade that took place.
    EXPECT_TRUE(CopiesOf(file).empty()) << "a copy of an upgrade that did not happen";
    EXPECT_FALSE(fs::exists(file + "-wal") || fs::exists(file + "-journal"));
}

// A damaged file is refused before anything is written: its bytes, header
// included, stay as they were, and no copy is left beside it.
TEST(SchemaUpgrade, ADamagedFileIsRefusedAndStaysByteForByte) {
    platform::testing::TTempDir dir("k8_upgrade_damaged_");
    const std::string file = (dir.path / "old.db").string();
    MakeFile(file, EarlierBuildSql());
    int64_t root = 0, pageSize = 0;
    {
        auto db = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
        // rootpage is the number of the page where the table's tree begins, counted from 1. The
        // test needs it and the page size to damage this one table and leave the schema readable.
        root = db->QueryValue("select rootpage from sqlite_master where name = 'YF_Yfk1'").AsInt64();
        pageSize = db->QueryValue("PRAGMA page_size").AsInt64();
    }
    // Page 1 holds the file header and the schema table. Damage there would already stop the
    // probe, and the upgrade's own check would not be reached.
    ASSERT_GT(root, 1);
    std::string bytes = ReadFile(file);
    // Pages count from 1 and bytes from 0: with root 5 and a page size of 4096 the byte changed is
    // at 16384, the first of that page, where SQLite keeps the kind of the page.
    bytes[size_t((root - 1) * pageSize)] = '\x01';  // no page type
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    TSchemaUpgradePlan plan;
    {
        auto probe = TSqlDatabase::Open(file, {.RunSchemaContributors = false, .ReadOnly = true});
        plan = PlanSchemaUpgrade(*probe);
    }
    // Planning succeeds on the damaged file and asks for the usual additions, so it is
    // UpgradeSchema that has to notice the damage before it writes.
    ASSERT_TRUE(plan.Needed());
    const std::string error = platform::testing::ErrorOf([&] { UpgradeSchema(file, plan); });
    // rfind with position 0 matches at the start alone, so this checks how the message begins.
    // What stands in the brackets after it is left open.
    EXPECT_EQ(error.rfind("数据库文件“" + file + "”已损坏（", 0), 0u) << error;
    EXPECT_NE(error.find("未升级，文件未改动。"), std::string::npos) << error;
    EXPECT_TRUE(ReadFile(file) == bytes) << "the refused file was changed";
    EXPECT_TRUE(CopiesOf(file).empty());
    // The damage has to be found without leaving a WAL, a rollback journal or a shared-memory file
    // next to the database.
    EXPECT_FALSE(fs::exists(file + "-wal") || fs::exists(file + "-journal") || fs::exists(file + "-shm"));
}

}  // namespace test_schema_upgrade
