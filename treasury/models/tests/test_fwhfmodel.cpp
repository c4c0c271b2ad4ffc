// The scope-division entry model opened and operated by its atoms on the
// bill store of the embedded database, with a fake treasury service that
// builds a unit's rows; and the organisation-unit base-data model.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_FWHFModel.h"
#include "K8_Util_OrgUintModel.h"
#include "K8_job_FWHF.h"
#include "platform/local/billstoreservice.h"
#include "platform/billdesign/billview.h"
#include "platform/sheet/workbook.h"
#include "platform/core/guid.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"
#include "platform/testing/tempdir.h"

namespace test_fwhfmodel {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// Seeds units and built rows by SQL, broadcasts an open filter or an operation filter to the
// models registered under a host, and judges the outcome by model state, stored head rows and
// scripted user boxes. The open filter carries the key of one bill, and the operation filter then
// acts on whatever bill that left open. Expected hints, questions and file choices must be queued
// before the broadcast that raises them, and Verify closes the account afterwards. Organisation
// units are tested on the same session by adding, filling and saving a model directly.
class THost : public TQELFilterParticipant {};
// A hosting control with a caption, as a frame is.
class TCaptionHost : public TPanel, public TQELFilterParticipant {};

class ScopeDivisionTest : public ::testing::Test {
protected:
    // The unit rows go in before Login, which names unit 1, and the host is registered before the
    // model is created on it. The code structure setting gives three segments of three characters,
    // so 001005 is a child of 001.
    ScopeDivisionTest() : session(TAppSettings{{"CodeStructure.0x10227", "3|3|3"}}) {
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
             "(1, '001', '主管局', '|1|', 1, 'G1', 'G1')");
        // Level 2 differs from the starting level 1 that the tests pass for this unit, which is
        // what keeps its opening from starting a build.
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (2, '001001', '分局', '|1|2|', 2)");
        Exec("insert into JC_FWHFSBZT (RwID, StdCode, StdName) values (5, '01', '未上报')");
        session.Login(EncodeDate(2025, 3, 1), 1);
        session.Local().Install<TK8BillStoreService>();
        service = &session.Service(0x13210001);
        host.RegisterObjFilter(nullptr);
        model = CreateBillModel(TFWHF_LRModel::K8ClassID, &host);
    }
    // The model goes before its host is unregistered. Left to member destruction, it would outlive
    // the unregistering, because members die only after this body has run.
    ~ScopeDivisionTest() override {
        model.reset();
        host.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    std::string Stored(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }
    // A built row of the unit for year 2025, batch 3, adjustment 0, fund nature 11.
    void AddRow(int id, int unit) {
        // Year, batch, adjustment and fund nature repeat the key that OpenFor sends; a row
        // differing in one of them would belong to another bill.
        Exec("insert into JZZF_FWHFMX (RwID, DWID, ND, KMID, FWHFPCID, FWHFTZCount, ZJXZID, ZJZCJE) values (" +
             std::to_string(id) + ", " + std::to_string(unit) + ", 2025, 9, 3, 0, 11, 10)");
    }
    // The cast is unchecked and relies on the fixture having created the model with this class id.
    // It must not be called once a test has reset the model.
    TFWHF_LRModel& M() { return static_cast<TFWHF_LRModel&>(*model); }
    // The orgLevel argument is the starting level, not the unit's own: unit 1 with level 1 is the
    // starting unit and gets built, unit 2 with level 1 is not.
    void OpenFor(int unit, int orgLevel, bool force) {
        TOpenFWHFFilter open;
        open.OrgID = unit;
        open.OrgLevel = orgLevel;
        open.ND = 2025;
        open.FWHFPCID = 3;
        open.PCMC = "一上";
        open.PCDM = "01";
        open.ZJXZID = 11;
        open.ForceOpen = force;
        DoFilterObject(open, 5);
    }
    // One filter object serves all calls, so answers of an earlier operation stay in it until the
    // model overwrites them, and the returned reference shows the latest call.
    TFWHFBillOpNotifyFilter& Op(TFWHFBillOpType op) {
        ops.OpType = op;
        DoFilterObject(ops, 5);
        return ops;
    }

    platform::testing::TTestSession session;
    TFakeService* service = nullptr;
    THost host;
    std::unique_ptr<TBizModel> model;
    TFWHFBillOpNotifyFilter ops;
};

TEST_F(ScopeDivisionTest, AUnitAtAnotherLevelOpensWithoutABuild) {
    AddRow(1, 2);
    OpenFor(2, 1, false);
    session.User().Verify();
    EXPECT_EQ(service->Calls<TFWHFJob>(), 0);
    EXPECT_EQ(M().BillDataObj().DetailCount(), 1);
    // A new bill with rows is saved at once, with its unit and level.
    EXPECT_EQ(M().GetState(), bmsBrowsing);
    // Joining the columns checks them in one read: name, code, level 2, then code, name and id of
    // the reporting state. A null in any column would make the whole text null and fail the
    // comparison.
    EXPECT_EQ(Stored("select DWMC || DWDM || HFZT || SBZTCode || SBZTName || SBZTID from JZZF_FWHFZY"),
              "分局001001" "2" "01未上报5");
    EXPECT_EQ(Stored("select count(*) from JZZF_FWHFZY where BZRQ is not null and ZJXZID = 11"), "1");
}

// Without rows the head stays an unsaved new bill and no hint appears, whereas the starting unit
// in the same position gets an error.
TEST_F(ScopeDivisionTest, AnEmptyBillOfAnotherLevelIsNoError) {
    OpenFor(2, 1, false);
    session.User().Verify();
    EXPECT_EQ(M().GetState(), bmsNew);
    EXPECT_EQ(Stored("select count(*) from JZZF_FWHFZY"), "0");
}

struct OpenCase {
    const char* Name;
    bool Force;
    bool BuildSucceeds;
    bool BuildWritesRows;
    int Builds;
    bool Opens;
};

// A build counts as good only if it reports success and leaves rows behind: the third case
// succeeds without rows and is still refused. Forcing skips the build, so the fourth case finds
// nothing even though its handler would have written a row.
TEST_F(ScopeDivisionTest, TheStartingUnitIsBuiltUnlessForced) {
    const OpenCase cases[] = {
        {"built", false, true, true, 1, true},
        {"build failed", false, false, false, 1, false},
        {"build without rows", false, true, false, 1, false},
        {"forced, empty", true, true, true, 0, false},
    };
    // All cases run on one model. The first leaves it browsing, so the idle state expected of the
    // second also shows that a failed opening does not keep the former bill open.
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("delete from JZZF_FWHFMX");
        Exec("delete from JZZF_FWHFZY");
        service->ClearCalls();
        // The handler plays the service's part by writing the row itself. Its checks on the job
        // run only in cases that really call for a build.
        service->Answer<TFWHFJob>(jm_FWHF_BuildHZData, [this, c](TFWHFJob& job) {
            EXPECT_EQ(job.Data.OrgID, 1);
            EXPECT_EQ(job.Data.ZJXZID, 11);
            EXPECT_EQ(job.Data.PCMC, "一上");
            if (c.BuildWritesRows) AddRow(1, 1);
            job.Data.IsSucceed = c.BuildSucceeds;
        });
        if (!c.Opens) session.User().ExpectHint("汇总本单位数据出现错误!");
        OpenFor(1, 1, c.Force);
        session.User().Verify();
        EXPECT_EQ(service->Calls<TFWHFJob>(jm_FWHF_BuildHZData), c.Builds);
        EXPECT_EQ(M().GetState(), c.Opens ? bmsBrowsing : bmsIdle);
        EXPECT_EQ(Stored("select count(*) from JZZF_FWHFZY"), c.Opens ? "1" : "0");
    }
}

TEST_F(ScopeDivisionTest, TheCaptionIsTheHostingFramesText) {
    EXPECT_EQ(M().GetCaption(), "");
    M().SetCaption("范围划分");  // without a frame: nothing to set
    // This host is a panel and so has a caption to set. It is local, hence the hosted model is
    // released and the frame unregistered by hand before the test ends.
    TCaptionHost frame;
    frame.RegisterObjFilter(nullptr);
    auto hosted = CreateBillModel(TFWHF_LRModel::K8ClassID, &frame);
    auto& m = static_cast<TFWHF_LRModel&>(*hosted);
    m.SetCaption("范围划分录入");
    EXPECT_EQ(frame.Caption(), "范围划分录入");
    EXPECT_EQ(m.GetCaption(), "范围划分录入");
    hosted.reset();
    frame.UnregisterObjFilter();
}

TEST_F(ScopeDivisionTest, AnUnknownUnitOpensNothing) {
    session.User().ExpectHint("未知单位级次!");
    OpenFor(99, 1, false);
    session.User().Verify();
    EXPECT_EQ(service->Calls<TFWHFJob>(), 0);
}

TEST_F(ScopeDivisionTest, ReportedBillsAreReadOnly) {
    AddRow(1, 2);
    OpenFor(2, 1, false);
    // The first opening has saved the head, so there is one row to change behind the model's back;
    // the second opening is needed to load the new state.
    Exec("update JZZF_FWHFZY set SBZTCode = '11'");
    OpenFor(2, 1, false);
    session.User().ExpectHint("数据已上报，无法修改！");
    EXPECT_FALSE(Op(fbotMod).Succeed);
    session.User().Verify();
}

TEST_F(ScopeDivisionTest, ColumnLockAndExit) {
    AddRow(1, 2);
    OpenFor(2, 1, false);
    TYSDetailGrid& grid = M().DetailGrid();
    // Locking at the last column is refused and leaves the frozen count at its resting value of 1.
    grid.CurrentCol = grid.ColCount - 1;
    session.User().ExpectHint("锁定列无效。");
    Op(fbotLock);
    session.User().Verify();
    EXPECT_EQ(grid.FrozenCol, 1);
    // The lock includes the current column: column 2 counted from 0 gives 3 frozen columns.
    // Locking again at the same place releases it back to 1.
    grid.CurrentCol = 2;
    Op(fbotLock);
    EXPECT_EQ(grid.FrozenCol, 3);
    EXPECT_TRUE(Op(fbotQuery).LockAtCurCol);
    EXPECT_FALSE(ops.CanOptRow);
    Op(fbotLock);
    EXPECT_EQ(grid.FrozenCol, 1);
    // Cleared by hand because the filter is shared; otherwise a success left from an earlier
    // operation could pass for the answer to the exit.
    ops.Succeed = false;
    EXPECT_TRUE(Op(fbotExit).Succeed);  // nothing changed: no question
    EXPECT_TRUE(Op(fbotMod).Succeed);
    EXPECT_TRUE(Op(fbotQuery).CanOptRow);
    M().GetMasterCacheItem()->FieldByName("DWYQM").SetAsString("改");
    // Answering no to the save question makes the exit fail, so the caller must not close on it.
    session.User().ExpectAsk("数据已经改变，是否保存吗？", false);
    EXPECT_FALSE(Op(fbotExit).Succeed);
    session.User().Verify();
}

TEST_F(ScopeDivisionTest, ExportWritesTheDetailGridAndAsksBeforeAddingToAFile) {
    AddRow(1, 2);
    // The view gets a model of its own on the same host. With the fixture's model still there, two
    // models would receive each filter. The view is local and so dies before the fixture
    // unregisters the host.
    model.reset();
    TBillView view;
    view.SetModel(CreateBillModel(TFWHF_LRModel::K8ClassID, &host));
    OpenFor(2, 1, false);
    platform::testing::TTempDir dir("k8_fwhf_export_");
    const auto file = dir.path / "export.xlsx";
    session.User().ExpectSaveFile(file.string());
    Op(fbotExport);
    ASSERT_TRUE(std::filesystem::exists(file));
    const TSheetData sheet = ReadWorkbookSheet(file.string(), 0);
    EXPECT_NE(sheet.CellText(0, 0), "");
    // Into an existing file only after the question.
    session.User().ExpectSaveFile(file.string());
    session.User().ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", false);
    Op(fbotExport);
    session.User().ExpectSaveFile(file.string());
    session.User().ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", true);
    Op(fbotExport);
    session.User().Verify();
    // Sheet index 1 exists only if the confirmed export added a second sheet to the file.
    EXPECT_NO_THROW(ReadWorkbookSheet(file.string(), 1));
}

// ---- organisation units ---------------------------------------------------------------------

class OrgUnitTest : public ScopeDivisionTest {
protected:
    // Adds one unit through a fresh model and returns its guid and its parent's guid joined by
    // '>'. The flag is the expected result of Save; for a refused code the result is empty and
    // nothing is read back.
    std::string SaveNew(const std::string& code, bool saves) {
        auto org = CreateBillModel(TOrgUintModel::K8ClassID, &host);
        EXPECT_TRUE(org->Add());
        auto& head = *org->GetMasterCacheItem();
        head.FieldByName("StdCode").SetAsString(code);
        head.FieldByName("StdName").SetAsString("新单位" + code);
        EXPECT_EQ(org->Save(), saves);
        return saves ? Stored("select OrgGuid || '>' || OrgParent from Sys_OrgUnit where StdCode = '" + code + "'")
                     : std::string();
    }
};

TEST_F(OrgUnitTest, RegisteredForTheOrganisationTable) {
    EXPECT_EQ(TBaseDataModelManager::Instance().ModelOfTable(0x10227), TOrgUintModel::K8ClassID);
}

TEST_F(OrgUnitTest, ANewTopUnitIsItsOwnParentAChildGetsItsParentsGuid) {
    const std::string top = SaveNew("002", true);
    const auto arrow = top.find('>');
    ASSERT_NE(arrow, std::string::npos);
    // Both halves must be equally long: 32 + 1 + 32 = 65 characters for an arrow at 32.
    EXPECT_EQ(top.size(), 2 * arrow + 1);
    EXPECT_EQ(top.substr(0, arrow), top.substr(arrow + 1));
    EXPECT_EQ(top.substr(0, arrow).size(), 32u);
    const std::string child = SaveNew("001005", true);
    EXPECT_EQ(child.substr(child.find('>') + 1), "G1");
    session.User().ExpectHint("单位代码错误或无法取得上级单位！");
    // The code is well formed, but its parent 009 has no row.
    SaveNew("009001", false);
    session.User().ExpectHint("单位代码错误或无法取得上级单位！");
    // Four characters end inside the second segment, so no parent code can be cut from it; the
    // message is the same.
    SaveNew("0011", false);
    session.User().Verify();
}

}  // namespace

}  // namespace test_fwhfmodel
