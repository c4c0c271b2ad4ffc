// Backup and restore of a unit's tables. Table IDs 0x7E5xx and class IDs
// 0x7E51xxxx belong to these tests.
#include "test_util.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/maintenance_client.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace test_bakrstr {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

// Checks that a unit's rows survive a trip through a backup file, and that cancelled or failed
// runs leave the tables alone. The fixture fills three small tables and a tree of units, then
// registers the service so that DoFilterObject can reach it. Tests describe the job in a filter,
// script the user's answers beforehand and compare the names afterwards. Some cases call Backup
// and Restore directly with a path, which needs no dialog.
constexpr TQELTableLabelData kAsset = {"BR_Asset", "资产", 0x7E500, 0, 0, 0x7E510001, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kAssetColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, 11, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableLabelData kKind = {"BR_Kind", "类别", 0x7E501, 0, 0, 0x7E510003, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kKindColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
};
constexpr TQELTableLabelData kOther = {"BR_Other", "其他", 0x7E502, 0, 0, 0x7E510005, 0, tkOther, 4, 0};
// BR_Other borrows BR_Kind's columns; no filter lists it, so its row must stay as it is.
constexpr TQELTableDef kTables[] = {{&kAsset, kAssetColumns}, {&kKind, kKindColumns}, {&kOther, kKindColumns}};
const TTableCatalogueRegistrar kCatalogue(kTables, 1);

// Each test's own folder.
struct TempDir : platform::testing::TTempDir {
    TempDir() : TTempDir("k8bak-") {}
};

class BakRstrTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t id : {0x7E500u, 0x7E501u, 0x7E502u}) db->ExecScript(TableLabelByID(id).CreateTableSql());
        // By its path |7|8|, unit 8 lies under unit 7, while unit 9 stands apart. Each owns one
        // asset, so a backup for unit 7 carries assets 1 and 2 but not 3.
        const struct { int id; const char* code; int level; const char* path; } units[] = {
            {7, "001", 1, "|7|"}, {8, "001001", -2, "|7|8|"}, {9, "002", -1, "|9|"}};
        for (const auto& u : units)
            db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode, OrgGuid) values (?, ?, ?, ?, ?, ?)",
                        {u.id, u.code, u.code, u.level, u.path, GUIDToString(CreateGUID())});
        db->ExecScript(
            "insert into BR_Asset values (1, '办公楼', 7);"
            "insert into BR_Asset values (2, '车辆', 8);"
            "insert into BR_Asset values (3, '外单位', 9);"
            "insert into BR_Kind values (1, '房屋');"
            "insert into BR_Other values (1, '不动');");
        service = std::make_unique<TK8BakRstrService>(*context);
        service->RegisterObjFilter();
    }
    // Joins the names in RwID order, so one string comparison checks values, row count and order.
    std::string Names(const char* table) {
        std::string out;
        auto rs = db->Query(std::string("select StdName from ") + table + " order by RwID");
        for (; !rs->Eof(); rs->Next()) out += (out.empty() ? "" : ",") + rs->Fields(0).AsString();
        return out;
    }
    // Both directions use the same list for unit 7. The last call repeats 0x7E500 with the other
    // flag: a duplicate neither adds an entry nor changes the first, which leaves two tables and
    // BaseOnly false for the assets.
    void Fill(TK8BakRstrFilter& f, int32_t direction) {
        f.Data.Direction = direction;
        f.Data.Switch = 1;
        f.Data.OrgRwID = 7;
        f.AddTblbs(0x7E500);
        f.AddTblbs(0x7E501, true);
        f.AddTblbs(0x7E500, true);  // kept as first added
    }

    // Declared first because the database and context come from it. Members are destroyed in
    // reverse, so the service goes before the session it works on.
    platform::testing::TTestSession session;
    std::shared_ptr<TSqlDatabase> db = session.Database();
    TK8UIContext* context = &session.Context();
    std::unique_ptr<TK8BakRstrService> service;
};

}  // namespace

TEST_F(BakRstrTest, RestoreReturnsTheListedRowsOfTheUnitAndLeavesTheRest) {
    TempDir dir;
    const std::string file = (dir.path / "传出数据.k8b").string();
    TScriptedUser user;
    user.ExpectSaveFile(file).ExpectHint("数据传出完成！");
    TK8BakRstrFilter backup;
    Fill(backup, bdBackup);
    ASSERT_EQ(backup.Tables().size(), 2u);
    EXPECT_FALSE(backup.Tables()[0].BaseOnly);
    const auto answer = DoFilterObject(backup, 0);
    EXPECT_TRUE(answer.Handled && answer.Result);
    ASSERT_TRUE(fs::exists(file));
    // A single entry shows that the backup left no side file next to its result.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    // Assets 1 to 3 are renamed, asset 4 is new in unit 8 and the kinds are replaced. Restoring
    // must therefore remove asset 4 as well as bring back the old names, while asset 3 keeps 改.
    db->ExecScript(
        "update BR_Asset set StdName = '改' ;"
        "insert into BR_Asset values (4, '新增', 8);"
        "delete from BR_Kind; insert into BR_Kind values (2, '土地');"
        "update BR_Other set StdName = '改';");
    user.ExpectOpenFile(file).ExpectHint("数据接收完成！");
    TK8BakRstrFilter restore;
    Fill(restore, bdRestore);
    EXPECT_TRUE(DoFilterObject(restore, 0).Result);
    EXPECT_EQ(Names("BR_Asset"), "办公楼,车辆,改");  // unit 9's row is not the unit's
    EXPECT_EQ(Names("BR_Kind"), "房屋");             // base-only: every row
    EXPECT_EQ(Names("BR_Other"), "改");              // not listed
    user.Verify();
}

TEST_F(BakRstrTest, ACancelledDialogOrABadFileChangesNothing) {
    TempDir dir;
    TScriptedUser user;
    user.ExpectFileDialogCancel(true);
    TK8BakRstrFilter backup;
    Fill(backup, bdBackup);
    const auto answer = DoFilterObject(backup, 0);
    // A cancelled dialog still counts as handled; Result alone tells the caller that no backup was
    // made.
    EXPECT_TRUE(answer.Handled);
    EXPECT_FALSE(answer.Result);
    EXPECT_TRUE(fs::is_empty(dir.path));

    TK8BakRstrFilter restore;
    Fill(restore, bdRestore);
    const std::string bad = (dir.path / "bad.k8b").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Restore opens the file.
    std::ofstream(bad) << "no database";
    EXPECT_NE(ErrorOf([&] { service->Restore(restore, bad); }), "(no error)");
    EXPECT_EQ(Names("BR_Asset"), "办公楼,车辆,外单位");

    // A backup that lacks a listed table restores nothing.
    const std::string part = (dir.path / "part.k8b").string();
    TK8BakRstrFilter only;
    only.Data.OrgRwID = 7;
    only.AddTblbs(0x7E501, true);
    service->Backup(only, part);
    // The backup holds 房屋 for this row, so a restore that reached BR_Kind would show by undoing 改.
    db->ExecScript("update BR_Kind set StdName = '改'");
    EXPECT_EQ(ErrorOf([&] { service->Restore(restore, part); }), "备份文件中没有表BR_Asset的数据。");
    EXPECT_EQ(Names("BR_Kind"), "改");
    EXPECT_EQ(ErrorOf([&] { service->Restore(restore, (dir.path / "none.k8b").string()); }),
              "备份文件“" + (dir.path / "none.k8b").string() + "”不存在。");
    // 0x7E5FF is not in kTables, so Backup must refuse it and name the number.
    EXPECT_EQ(ErrorOf([&] {
                  TK8BakRstrFilter f;
                  f.AddTblbs(0x7E5FF);
                  service->Backup(f, part);
              }),
              "表0x7e5ff没有注册，无法备份或恢复。");
    user.Verify();
}

}  // namespace test_bakrstr
