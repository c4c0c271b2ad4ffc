// The budget export of the budget summary: the folder after a run, the
// coding stop of 2008 named in the message, checks first, the question
// before overwriting, a year without source folder refused.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "K8_Frame_YS_YSHZ.h"
#include "K8_job_TransferData.h"
#include "bmys_exchange_fixture.h"
#include "budget_screen_fixture.h"
#include "platform/core/text.h"

namespace test_budget_export {

using namespace budgettest;
using namespace bmystest;
namespace TD = treasury_jobs::K8_job_TransferData;

namespace {

// Sets up a level 1 login in budget year 2009 and answers the transfer job with numbered tables
// t00, t01 and so on, each with one line of text. A test changes the batch or the number of tables
// before it runs the export.
class BudgetExportTest : public ::testing::Test, public BudgetScreenFixture {
protected:
    TPrivateWorkFolder work;
    // Read when the job is answered, not when the answer is registered, since the lambda captures
    // this; a test can therefore set it after construction.
    int items = 3;
    BudgetExportTest() : BudgetScreenFixture(1) {
        environment.Batch.YSND = 2009;
        treasury.Answer<TransferDataJob>(jm_TransData_TransData, [this](TransferDataJob& job) {
            for (int i = 0; i < items; ++i) {
                auto& item = static_cast<TD::TransDataJobItem&>(job.Add());
                item.Data.FileName = fmt::format("t{:02d}", i);
                item.Data.FileContent = fmt::format("行{}", i);
            }
        });
    }
    std::string Folder() const { return work.Path().string(); }
    TK8FrmYSHZ& OpenSummary() { return Open<TK8FrmYSHZ>(0x13220046); }
};

TEST_F(BudgetExportTest, ReportToFinanceLeavesCodedTablesMarkersAndVersionFiles) {
    auto& frame = OpenSummary();
    EXPECT_TRUE(frame.ActExport.Visible());
    session.User().ExpectFolder(Folder()).ExpectHint("部门预算数据导出成功!");
    frame.ActExport.Execute();
    session.User().Verify();
    // Table files are named by year, 140 and table name, while the others start with 140. The
    // three tables, the completion marker and the version file end in tx_ or db_; DATA.VAL and the
    // dbf keep a normal extension.
    EXPECT_EQ(Names(work.Path()),
              (std::vector<std::string>{"140DATA.VAL", "140bmsbwj.dbf", "140export_ok.tx_", "140ver.db_",
                                        "2009140t00.tx_", "2009140t01.tx_", "2009140t02.tx_"}));
    // The table text 行1 comes back in GBK with a line end added, so the check covers the character
    // set as well as the coding.
    EXPECT_EQ(Decoded(frame.Coder(), work.Path() / "2009140t01.tx_"), toGbk("行1\r\n"));
    const auto& sent = treasury.LastSent<TransferDataJob>(jm_TransData_TransData);
    EXPECT_EQ(sent.Data.YSND, 2009);
    EXPECT_EQ(sent.Data.YSPCID, 6);
    EXPECT_EQ(sent.Data.OrgID, 1);
    EXPECT_EQ(treasury.Calls<TransferDataJob>(jm_TransData_CheckXmSame), 1);
    EXPECT_EQ(treasury.Calls<TransferDataJob>(jm_TransData_CheckXm), 1);
}

TEST_F(BudgetExportTest, The2008StopCodes47TablesAndNamesTheRest) {
    environment.Batch.YSND = 2008;
    environment.Batch.SBPCID = 2;
    items = 50;
    auto& frame = OpenSummary();
    // 51 text files (the completion marker first): 47 coded, 4 named
    std::vector<std::string> rest;
    // Of the 47 coded files one is the marker, which leaves 46 tables, t00 to t45; t46 to t49 are
    // the four named in the message.
    for (int i = 46; i < 50; ++i) rest.push_back(fmt::format("2008140t{:02d}.txt", i));
    session.User().ExpectFolder(Folder()).ExpectHint("部门预算数据导出成功!" + UncodedNote(rest));
    frame.ActExport.Execute();
    session.User().Verify();
    std::vector<std::string> coded, plain;
    GetFileList(coded, Folder() + "/*.tx_");
    GetFileList(plain, Folder() + "/*.txt");
    EXPECT_EQ(coded.size(), 47u);
    EXPECT_TRUE(plain.empty());
    EXPECT_TRUE(fs::exists(work.Path() / "140ver.db_"));
}

TEST_F(BudgetExportTest, AYearWithoutSourceFolderIsRefusedBeforeWriting) {
    environment.Batch.YSND = 2026;
    auto& frame = OpenSummary();
    session.User().ExpectFolder(Folder()).ExpectHint("没有设置2026年度部门预算数据的来源目录，不能导出！");
    frame.ActExport.Execute();
    session.User().Verify();
    // The folder has been chosen by then, so it must still be empty after the refusal, and no
    // transfer job may have gone out.
    EXPECT_TRUE(Names(work.Path()).empty());
    EXPECT_EQ(treasury.Calls<TransferDataJob>(jm_TransData_TransData), 0);
}

TEST_F(BudgetExportTest, AFailingProjectCheckOrAnsweredNoWritesNothing) {
    auto& frame = OpenSummary();
    treasury.Answer<TransferDataJob>(jm_TransData_CheckXm, [](TransferDataJob& job) { job.Data.ErrMsg = "2050201"; });
    session.User().ExpectFolder(Folder()).ExpectHint("有科目2050201下的排序号不连续，请重新排序!");
    frame.ActExport.Execute();
    session.User().Verify();
    EXPECT_TRUE(Names(work.Path()).empty());

    // The new answer leaves ErrMsg empty, so the check passes and the second run gets as far as
    // the question about the existing file. The zero job count at the end covers both runs.
    treasury.Answer<TransferDataJob>(jm_TransData_CheckXm, [](TransferDataJob&) {});
    WriteAll(work.Path() / "old.tx_", "x");
    session.User().ExpectFolder(Folder()).ExpectAsk("文件已存在，是否覆盖?", false);
    frame.ActExport.Execute();
    session.User().Verify();
    EXPECT_EQ(Names(work.Path()), std::vector<std::string>{"old.tx_"});
    EXPECT_EQ(treasury.Calls<TransferDataJob>(jm_TransData_TransData), 0);
}

}  // namespace

namespace {

TEST_F(BudgetExportTest, ExportOfAChosenUnitRunsOnlyWhenTheSelectionAnswersOk) {
    auto& frame = OpenSummary();
    // the unit-selection screen exports by itself and hands no unit back
    session.User().ExpectModalFrame(0x13220110, [](TQELClientBaseFrame& d) { d.Execute("退出(&E)"); });
    frame.ActExportCust.Execute();
    session.User().Verify();
    // Counted over all modes of the job, so not even the checks before an export may have run.
    EXPECT_EQ(treasury.Calls<TransferDataJob>(), 0);
    EXPECT_TRUE(Names(work.Path()).empty());
}

}  // namespace

}  // namespace test_budget_export
