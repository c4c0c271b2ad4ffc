// The balance data export: the folder after a run, the chosen-unit mode,
// the year of the spin edit, the question before overwriting, failures.
#include <gtest/gtest.h>

#include "K8_Frame_YS_YSJETran.h"
#include "K8_job_BMJYTranData.h"
#include "bmys_exchange_fixture.h"
#include "platform/core/text.h"
#include "platform/data/dbftable.h"
#include "platform/screens/framemgr.h"

namespace test_balance_export {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using namespace bmystest;
namespace BMJY = treasury_jobs::K8_job_BMJYTranData;

namespace {

// Holds the filter, the selected ids and the work folder for as long as the screen may use them,
// since the screen receives the filter by address.
struct BalanceExportFixture {
    platform::testing::TTestSession session;
    TFakeService& treasury;
    TPrivateWorkFolder work;
    TYSLRFilter filter;
    std::vector<std::string> selected;
    TBMYSCoder Coder() const { return BoundCoder(); }

    explicit BalanceExportFixture(TAppSettings settings = ExchangeSettings())
        : session(std::move(settings)), treasury(session.Service(JZZFServiceID)) {
        session.Database()->Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '140', '教育局', 1)");
        session.Login(EncodeDate(2010, 3, 1), 1);
        filter.Year = 2009;
        filter.GetSelStdCode = "140";
        filter.GetStdName = "教育局";
        // The service sends two tables: jy_qc with two lines, the last without a line break, and
        // jy_xm with no text. This covers both the line ending and the empty file.
        treasury.Answer<BMJYTransDataJob>(jm_TransData_JYData, [](BMJYTransDataJob& job) {
            for (auto [name, text] : {std::pair{"jy_qc", "1\t2\r\n3\t4"}, std::pair{"jy_xm", ""}}) {
                auto& item = static_cast<BMJY::TransDataJobItem&>(job.Add());
                item.Data.FileName = name;
                item.Data.FileContent = text;
            }
        });
    }
    // The screen holds a pointer to the filter, so it is closed before the members go.
    ~BalanceExportFixture() { GetFrameMgr().CloseAll(); }
    std::string Folder() const { return work.Path().string(); }
    // Returns null when no window is left, which is the normal outcome of a successful export,
    // because the screen closes itself. Tests that go on using the screen must check the pointer.
    TK8FrmYSJETran* Open() {
        GetFrameMgr().ShowFrame(nullptr, nullptr, TK8FrmYSJETran::K8ClassID, &filter);
        auto windows = GetFrameMgr().FrameWindows();
        if (windows.empty()) return nullptr;
        return dynamic_cast<TK8FrmYSJETran*>(windows.back()->HostedFrame());
    }
};

// The whole run for the top unit: the files written, their content, the job sent and the closing
// of the screen.
TEST(BalanceExport, TopUnitExportWritesCodedTablesMarkerAndReportListAndCloses) {
    BalanceExportFixture f;
    // Opening the screen asks for the folder straight away, and a chosen folder starts the export
    // without a click. The whole script therefore has to be ready before Open.
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("预算结余数据导出成功!");
    f.Open();
    f.session.User().Verify();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    // The text files are named by year, unit code and table, as in 2009 + 140 + jy_qc; the marker
    // and the report list carry the unit code alone.
    EXPECT_EQ(Names(f.work.Path()),
              (std::vector<std::string>{"140DATA.VAL", "140bmsbwj.dbf", "2009140jy_qc.tx_", "2009140jy_xm.tx_"}));
    EXPECT_EQ(ReadAll(f.work.Path() / "140DATA.VAL"), "010\r\n");
    // The last line gains the line break it lacked, while the empty table stays empty and does not
    // become a blank line.
    EXPECT_EQ(Decoded(f.Coder(), f.work.Path() / "2009140jy_qc.tx_"), "1\t2\r\n3\t4\r\n");
    EXPECT_EQ(Decoded(f.Coder(), f.work.Path() / "2009140jy_xm.tx_"), "");
    const auto& sent = f.treasury.LastSent<BMJYTransDataJob>(jm_TransData_JYData);
    EXPECT_EQ(sent.Data.ND, 2009);
    EXPECT_EQ(sent.Data.OrgID, 1);
    EXPECT_TRUE(sent.Data.IsTopOrg);
    auto list = TDbfTable::Load(f.work.Path() / "140bmsbwj.dbf");
    EXPECT_EQ(list.Value(0, "DWMC").AsString(), "教育局");
    // The name of the third report carries the year before the export year: 2009 gives JY2008SNZC.
    EXPECT_EQ(list.Value(2, "RPT_MC").AsString(), "JY2008SNZC");
}

// With a chosen unit, its own code replaces the top unit's in the file names and goes to the
// service as the export code.
TEST(BalanceExport, ChosenUnitTakesItsExportCode) {
    BalanceExportFixture f;
    f.selected = {"7"};
    // The list is passed by address and belongs to the fixture, so it outlives the screen.
    f.filter.SetSelectedUnitIDs(&f.selected);
    f.filter.GetSelStdCode = "005";
    f.filter.GetStdName = "第五中学";
    f.filter.OrgLevel = -2;
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("预算结余数据导出成功!");
    f.Open();
    f.session.User().Verify();
    EXPECT_EQ(Names(f.work.Path()),
              (std::vector<std::string>{"005DATA.VAL", "005bmsbwj.dbf", "2009005jy_qc.tx_", "2009005jy_xm.tx_"}));
    const auto& sent = f.treasury.LastSent<BMJYTransDataJob>(jm_TransData_JYData);
    // The id comes from the selected entry "7", turned into a number.
    EXPECT_EQ(sent.Data.OrgID, 7);
    EXPECT_EQ(sent.Data.ExportCode, "005");
    EXPECT_FALSE(sent.Data.IsTopOrg);
}

TEST(BalanceExport, TheSpinEditsYearGoesIntoJobNamesAndReportList) {
    BalanceExportFixture f;
    // Cancelling the folder dialog keeps the screen open without exporting, which leaves time to
    // change the year.
    f.session.User().ExpectFolderCancel();
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ND.Value(), 2009);
    frame->ND.SetValue(2010);
    // The first click is made with no folder set and must end in the hint; the second one, with
    // the folder entered, exports.
    f.session.User().ExpectHint("请先选择导出文件存放的目录!");
    frame->BuIn.Click();
    frame->VExcel.SetText(f.Folder());
    f.session.User().ExpectHint("预算结余数据导出成功!");
    frame->BuIn.Click();
    f.session.User().Verify();
    // The new year has to reach all three places: the file names, the job and the report list,
    // where the prior year moves along from 2008 to 2009.
    EXPECT_TRUE(fs::exists(f.work.Path() / "2010140jy_qc.tx_"));
    EXPECT_EQ(f.treasury.LastSent<BMJYTransDataJob>(jm_TransData_JYData).Data.ND, 2010);
    auto list = TDbfTable::Load(f.work.Path() / "140bmsbwj.dbf");
    EXPECT_EQ(list.Value(0, "YSNF").AsInteger(), 2010);
    EXPECT_EQ(list.Value(2, "RPT_MC").AsString(), "JY2009SNZC");
}

// Answering no must leave the folder exactly as it was and must not trouble the service.
TEST(BalanceExport, AFolderWithCodedFilesAsksFirst) {
    BalanceExportFixture f;
    // The name is not one this export would write, so the extension alone is enough to bring up
    // the question.
    WriteAll(f.work.Path() / "old.tx_", "x");
    f.session.User().ExpectFolder(f.Folder()).ExpectAsk("文件已存在，是否覆盖?", false);
    f.Open();
    f.session.User().Verify();
    EXPECT_EQ(Names(f.work.Path()), std::vector<std::string>{"old.tx_"});
    EXPECT_EQ(f.treasury.Calls<BMJYTransDataJob>(), 0);
}

// The service refuses the data. The folder stays empty, without even the marker or the report
// list.
TEST(BalanceExport, FailuresLeaveNoTextFiles) {
    BalanceExportFixture f;
    f.treasury.Fail<BMJYTransDataJob>(jm_TransData_JYData, "服务器错误");
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("导出文件失败!");
    f.Open();
    f.session.User().Verify();
    EXPECT_TRUE(Names(f.work.Path()).empty());
    // After a failure the screen stays open, unlike after a success.
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);

}

// The library path does not exist, so the data arrives but cannot be coded.
TEST(BalanceExport, WithoutCoderTheTextFilesGoAndTheExportFails) {
    BalanceExportFixture f(TAppSettings{{"BMYSCoderLibrary", "/nowhere/x.so"},
                                        {"BMYSFolder", std::string(K8_TESTS_DIR) + "/../BMYS"}});
    // The missing library is reported before the folder is asked for, and the export still goes on
    // until the coding fails.
    f.session.User().ExpectHint("未找到指定的dll：/nowhere/x.so").ExpectFolder(f.Folder()).ExpectHint("导出文件失败!");
    f.Open();
    f.session.User().Verify();
    // The marker remains, but no text file may be left, coded or not, and the report list is
    // missing too.
    EXPECT_EQ(Names(f.work.Path()), std::vector<std::string>{"140DATA.VAL"});
}

}  // namespace

namespace {

// A modal call returns only when the screen has closed, so reaching the checks below shows that
// the export closed it.
TEST(BalanceExport, OpenedModallyTheScreenClosesAfterItsExport) {
    BalanceExportFixture f;
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("预算结余数据导出成功!");
    GetFrameMgr().ShowModalFrame(nullptr, TK8FrmYSJETran::K8ClassID, &f.filter);
    f.session.User().Verify();
    EXPECT_TRUE(fs::exists(f.work.Path() / "140DATA.VAL"));
}

}  // namespace

}  // namespace test_balance_export
