// The data-package engine: collecting bills into packages, task files,
// writing them back once, stage services and the procedure. Table IDs
// 0x7E4xx and class IDs 0x7E41xxxx belong to these tests.
#include "test_util.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack_client.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace test_dpkengine {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

constexpr TQELTableLabelData kCard = {"DK_Card", "卡片", 0x7E400, 0, 0, 0x7E410001, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kCardColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"G_ID", "GUID", "''", "", 0, 0, 0, 2, 38, 0, 0, dtString, 0x12, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位", "0", "", 0, 0, 0, 11, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableLabelData kPart = {"DK_Part", "附属设备", 0x7E401, 0, 0, 0x7E410003, 0, tkOther, 4, 0};
// The MstrID column names table 0x7E400, which ties a part to its card and makes DK_Part the
// detail table of DK_Card.
constexpr TQELColumnLabelData kPartColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "卡片ID", "", "", 0x7E400, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"Name", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
};
constexpr TQELTableDef kTables[] = {{&kCard, kCardColumns}, {&kPart, kPartColumns}};
// Registered at program start, so SetUp can already ask for the labels and create the tables from
// them.
const TTableCatalogueRegistrar kCatalogue(kTables, 1);

// Each test's own folder.
struct TempDir : platform::testing::TTempDir {
    TempDir() : TTempDir("k8dpk-") {}
};

class DpkEngineTest : public ::testing::Test {
protected:
    // The tables are created from the labels, and the inserts name no columns. Their values must
    // therefore follow the column order of kCardColumns and kPartColumns; a column added there
    // needs a value here too.
    void SetUp() override {
        for (uint32_t id : {0x7E400u, 0x7E401u}) db->ExecScript(TableLabelByID(id).CreateTableSql());
        db->ExecScript(
            "insert into DK_Card values (1, 'A1', '办公楼', 7);"
            "insert into DK_Card values (2, 'A2', '车辆', 7);"
            "insert into DK_Card values (3, 'A3', '电脑', 8);"
            "insert into DK_Part values (10, 1, '电梯');"
            "insert into DK_Part values (11, 1, '空调');"
            "insert into DK_Part values (12, 3, '显示器');");
    }
    int Count(const char* sql) { return db->QueryValue(sql).AsInteger(); }

    // One unit package with one bill package per card, as the coding screen
    // exports them.
    void BuildExport(TK8RootDataPackage& root, std::initializer_list<const char*> guids) {
        auto& unit = root.Add<TK8DataPackage>();
        unit.SetGUID(CreateGUID());
        unit.SetCaption("赋码功能");
        for (const char* g : guids) {
            auto& bill = unit.Add<TBillDsgnPackage>();
            bill.SetTables(0x7E400, 0x7E401, 0);
            bill.Data.BillIdentifier = 1501;
            bill.Data.PackageKind = 1;
            bill.RowFilter = std::string(" and G_ID = '") + g + "'";
        }
        root.SetGUID(CreateGUID());
        root.SetCaption("导出数据");
    }

    // The session comes first because db and context are taken from it, and members are
    // initialised in declaration order.
    platform::testing::TTestSession session;
    std::shared_ptr<TSqlDatabase> db = session.Database();
    TK8UIContext* context = &session.Context();
};

}  // namespace

TEST_F(DpkEngineTest, ATaskFileCarriesTheBillsAndIsImportedOnce) {
    TempDir dir;
    const std::string file = (dir.path / "任务.YVDX").string();
    {
        TDataPackProc proc(*context);
        TDpkFile dpk;
        TK8RootDataPackage root;
        BuildExport(root, {"A1", "A3"});
        dpk.FileName = file;
        root.ResteStage(2);
        // Handling stage 2 collects the rows and puts the package into dpk. PackFile has to
        // follow, as it writes that content and refuses a file object that has none.
        proc.Execute(root, {2}, 19, 3, &dpk, nullptr, false);
        dpk.PackFile(false);
        auto& bill = dynamic_cast<TBillDsgnPackage&>(*root.ItemPackage(0)->ItemPackage(0));
        // The first bill is card A1, so it holds one card row and the two parts 10 and 11.
        EXPECT_EQ(bill.MasterTable.Rows.Count(), 1);
        EXPECT_EQ(bill.DetailTable.Rows.Count(), 2);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The first line-break character is the closing one, so the whole package stands on a single
    // line. The size check above keeps substr within the text.
    EXPECT_EQ(text.find_first_of("\r\n"), text.size() - 2);

    // The receiving side: the cards are gone (or older) there.
    db->ExecScript("delete from DK_Part; delete from DK_Card where RwID <> 2; insert into DK_Part values (13, 3, '旧');");
    // Each run builds its own procedure, file and root, so a second import can know of the first
    // only through the database.
    auto import = [&] {
        TDataPackProc proc(*context);
        TDpkFile dpk;
        TK8RootDataPackage root;
        dpk.FileName = file;
        proc.Execute(root, {3}, 5, 3, &dpk, nullptr, true);
    };
    import();
    // Card 2 was still there, and cards 1 and 3 come from the file. The parts are then 10, 11 and
    // 12.
    EXPECT_EQ(Count("select count(*) from DK_Card"), 3);
    EXPECT_EQ(Count("select count(*) from DK_Part"), 3);  // 13 replaced by 12 under card 3
    EXPECT_EQ(Count("select count(*) from DK_Part where RwID = 13"), 0);
    EXPECT_EQ(db->QueryValue("select StdName from DK_Card where RwID = 3").AsString(), "电脑");
    // The log gets one row for the whole package, not one for each of its two bills.
    EXPECT_EQ(Count("select count(*) from DCT_DataPackLog"), 1);

    db->ExecScript("update DK_Card set StdName = '改过' where RwID = 1");
    // The name was changed after the first import, so a repeated import that wrote anything would
    // put the old name back.
    EXPECT_EQ(ErrorOf(import), "数据包“导出数据”已经处理过，不能重复处理。");
    EXPECT_EQ(db->QueryValue("select StdName from DK_Card where RwID = 1").AsString(), "改过");
    TK8RootDataPackage again;
    TDpkFile dpk;
    dpk.FileName = file;
    // UnpackFile reads the file into dpk and LoadContent then fills the package from it, so the
    // order is fixed.
    dpk.UnpackFile();
    dpk.LoadContent(again);
    EXPECT_FALSE(DataPackNeedHandle(*context, again));
}

TEST_F(DpkEngineTest, AFailingWriteLeavesTheDatabaseAsItWas) {
    TK8RootDataPackage root;
    BuildExport(root, {"A1"});
    // Stage 2 fills root in memory, with no file involved, and the same object is handed to stage
    // 3 below.
    ASSERT_TRUE(HandleDataPackage(*context, root, {2}));
    // A carried detail row that cannot be written (no such table any more).
    db->ExecScript("drop table DK_Part; delete from DK_Card where RwID = 1;");
    // A failed write is reported by false and a result message, not by an exception. Card 1 must
    // be absent afterwards even if its row was written before the part failed.
    EXPECT_FALSE(HandleDataPackage(*context, root, {3}));
    EXPECT_NE(root.GetResultMsg(), "");
    EXPECT_EQ(Count("select count(*) from DK_Card where RwID = 1"), 0);
    EXPECT_EQ(Count("select count(*) from DCT_DataPackLog"), 0);
    // Without a log row the package still counts as unhandled, so it can be tried again.
    EXPECT_TRUE(DataPackNeedHandle(*context, root));
}

TEST_F(DpkEngineTest, StagesThatLeaveTheClientGoToTheirService) {
    TK8DataPackage package;
    package.SetCaption("审批包");
    EXPECT_FALSE(HandleDataPackage(*context, package, {1}));
    EXPECT_EQ(package.GetResultMsg(), "没有处理数据包阶段1的服务。");

    std::vector<int> seen;
    InstallDpkStageService(1, [&](TQELDataPackage& p, TDpkStageContext& c) {
        seen.push_back(c.Stage);
        p.SetResultMsg("上级单位不可用");
        return false;
    });
    InstallDpkStageService(8, [&](TQELDataPackage&, TDpkStageContext& c) {
        seen.push_back(c.Stage);
        return true;
    });
    // The context's own method reaches the same installed services. After the service agrees, the
    // stage state is 1.
    EXPECT_TRUE(context->HandleDataPackage(package, {8}));
    EXPECT_EQ(package.GetStageState(), 1);
    EXPECT_FALSE(HandleDataPackage(*context, package, {1, 8}));  // stops at the first refusal
    EXPECT_EQ(package.GetResultMsg(), "上级单位不可用");
    // The 8 comes from the earlier call and the 1 from the last one. Stage 1 refused, so stage 8
    // was not asked a second time.
    EXPECT_EQ(seen, (std::vector<int>{8, 1}));
    // The caller raises the package's message and keeps its state.
    TDataPackProc proc(*context);
    // Execute turns the refusal into an exception with the package's message, where
    // HandleDataPackage only answers false.
    EXPECT_EQ(ErrorOf([&] { proc.Execute(package, {1}, 14, 3, nullptr, nullptr, true); }), "上级单位不可用");
    // Services are installed for the whole program, not for one context. They hold seen by
    // reference, so they must be removed before this test ends.
    InstallDpkStageService(1, nullptr);
    InstallDpkStageService(8, nullptr);
}

TEST_F(DpkEngineTest, AnInstalledHandlingTakesTheEnginesPlaceUntilRemoved) {
    TK8DataPackage package;
    package.SetCaption("审批包");
    std::vector<TDpkStages> asked;
    // The handler gets the whole set of stages in one call, unlike a stage service, which is
    // called for a single stage. It notes the stages before it may throw, so {3} appears in asked
    // too.
    InstallDataPackageHandler([&](TK8UIContext&, TQELDataPackage& p, const TDpkStages& stages) {
        asked.push_back(stages);
        if (stages.count(3)) throw EQELException("写入失败");
        p.SetResultMsg(stages.count(1) ? "上级单位不可用" : "");
        return !stages.count(1);
    });
    EXPECT_TRUE(HandleDataPackage(*context, package, {2}));
    EXPECT_FALSE(context->HandleDataPackage(package, {1, 2}));
    EXPECT_EQ(package.GetResultMsg(), "上级单位不可用");
    EXPECT_FALSE(HandleDataPackage(*context, package, {3}));  // an exception is a refusal with its text
    EXPECT_EQ(package.GetResultMsg(), "写入失败");
    EXPECT_EQ(asked, (std::vector<TDpkStages>{{2}, {1, 2}, {3}}));
    // Removing the handler brings the engine's own handling back, as its message about the missing
    // service for stage 1 shows.
    InstallDataPackageHandler(nullptr);
    EXPECT_FALSE(HandleDataPackage(*context, package, {1}));
    EXPECT_EQ(package.GetResultMsg(), "没有处理数据包阶段1的服务。");
}

TEST_F(DpkEngineTest, FilesThatAreNoPackagesAreRefused) {
    TempDir dir;
    TDpkFile dpk;
    dpk.FileName = (dir.path / "x.YVD").string();
    EXPECT_EQ(ErrorOf([&] { dpk.UnpackFile(); }), "数据文件“" + dpk.FileName + "”无法打开。");
    std::ofstream(dpk.FileName) << "not a package\r\n";
    EXPECT_EQ(ErrorOf([&] { dpk.UnpackFile(); }), "“" + dpk.FileName + "”不是数据文件。");
    // Hexadecimal digits are enough for UnpackFile, which does not look at what they mean. Only
    // LoadContent finds that the bytes are no package.
    std::ofstream(dpk.FileName, std::ios::trunc) << "0A0B0C\r\n";
    dpk.UnpackFile();
    TK8RootDataPackage root;
    EXPECT_NE(ErrorOf([&] { dpk.LoadContent(root); }).find("无法读取"), std::string::npos);
    // This object has a file name but no content, so PackFile refuses before anything could be
    // written.
    TDpkFile empty;
    empty.FileName = dpk.FileName;
    EXPECT_EQ(ErrorOf([&] { empty.PackFile(false); }), "数据文件“" + dpk.FileName + "”没有内容。");
}

TEST_F(DpkEngineTest, TheFileDialogGivesTheChosenFiles) {
    TScriptedUser user;
    // The answer is set up before the dialog is asked for. On a cancel GetFileName returns false,
    // and Verify at the end checks that the expected dialogs took place.
    user.ExpectSaveFile("/data/exports/a.YVDX");
    std::vector<std::string> files;
    EXPECT_TRUE(GetFileName(true, false, "导出数据", "*.YVDX|*.YVD",
                            "砚舟YV任务数据文件(*.YVDX)|*.YVDX|砚舟YV任务数据文件 兼容格式(*.YVD)|*.YVD", files));
    EXPECT_EQ(files, (std::vector<std::string>{"/data/exports/a.YVDX"}));
    user.ExpectFileDialogCancel(false);
    EXPECT_FALSE(GetFileName(false, true, "导入数据", "*.YVDX|*.YVD", "*.YVDX|*.YVDX", files));
    user.Verify();
}

TEST(DataPackJobs, CarryTheirPackagesAndTables) {
    TCyclePackJob job;
    auto& p = job.Add<TK8DataPackage>();
    p.SetCaption("交换中心周期任务");
    TCyclePackJob copy;
    LoadObjectFromBlob(SaveObjectToBlob(job), copy);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.ItemAs<TK8DataPackage>(0).GetCaption(), "交换中心周期任务");
    TDCstJob cst;
    cst.Data.ServiceID = 0x12620010;
    TDCstJob cstCopy;
    LoadObjectFromBlob(SaveObjectToBlob(cst), cstCopy);
    EXPECT_EQ(cstCopy.Data.ServiceID, 0x12620010);
}

// A structure job's table copy carries every column of the label and the
// columns added to it, and comes back whole from the stream.
TEST(DataPackJobs, StructureJobCarriesAddedColumns) {
    const auto& label = TableLabelByID(tbl_OrgUnit);
    TDCstJob job;
    auto& table = job.Tables.Add<TDCstTable>();
    // AssignLabel fills the table's name and its columns in the label's order, so equal indexes
    // mean the same column.
    table.AssignLabel(label);
    ASSERT_EQ(table.ColumnCount(), label.ColumnCount());
    EXPECT_EQ(table.Data.TableName, label.TableName());
    EXPECT_EQ(table.Column(1).Data.Name, label.Columns(1).Name());
    EXPECT_EQ(table.Column(1).Data.ColumnID, label.Columns(1).ColumnID());
    auto& added = table.AddColumn();
    added.Data.Name = "NewCol";
    added.Data.DefaultValue = "''";
    // One above the highest group in use, so the new column shares its group with no other.
    // MaxLinkGroup on the loaded copy must then answer this very number.
    added.Data.LinkGroup = table.MaxLinkGroup() + 1;
    TDCstJob copy;
    LoadObjectFromBlob(SaveObjectToBlob(job), copy);
    ASSERT_EQ(copy.Tables.Count(), 1);
    const auto& t = copy.Tables.ItemAs<TDCstTable>(0);
    ASSERT_EQ(t.ColumnCount(), label.ColumnCount() + 1);
    EXPECT_EQ(t.Data.TableID, int32_t(tbl_OrgUnit));
    // AddColumn appends, so the new column is found at the last index, behind the label's own
    // columns.
    EXPECT_EQ(t.Column(t.ColumnCount() - 1).Data.Name, "NewCol");
    EXPECT_EQ(t.Column(t.ColumnCount() - 1).Data.DefaultValue, "''");
    EXPECT_EQ(t.MaxLinkGroup(), added.Data.LinkGroup);
}

}  // namespace test_dpkengine
