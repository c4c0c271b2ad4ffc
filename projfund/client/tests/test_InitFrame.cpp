// The opening-balance screen: the project tree laid out from the job the
// module service answers, leaf amounts edited in place with the current
// balance and the ancestors' rows following, refresh, save, a failed load,
// the printed lines and the workbook export.

#include <gtest/gtest.h>

#include <filesystem>

#include "K8_Frame_XMZJ_Init.h"
#include "K8_TBLB_XMZJ.h"
#include "XMZJFixture.h"
#include "XMZJTestTables.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/printdoc.h"
#include "platform/testing/tempdir.h"

namespace test_InitFrame {

using namespace projfund_client;
using namespace projfund_jobs;

// Drives the opening-balance frame against a scripted service, so the test alone decides what a
// load returns or whether it fails. The constructor registers the load and save answers before a
// test calls Open, because opening the frame already sends the load. A successful load rebuilds
// the job from the same four projects, so edits live just in the frame's job until a reload
// replaces them. The tests edit cells or run the frame's actions, then compare the grid, the job
// and the last request the service received.
class InitFrameTest : public ::testing::Test {
protected:
    InitFrameTest() {
        f.service.Answer<TK8XMZJInitJob>(jm_it_GetDBDatas, [this](TK8XMZJInitJob& job) {
            // Counted before the failure check, so a load that throws is counted too.
            ++loads;
            // Read through the captured this at each request, so a test can set the text before
            // Open and clear it later to let the next load succeed.
            if (!failure.empty()) throw platform::EQELException(failure);
            // A refresh hands in the job again; without the clear the earlier projects would still
            // be in it when the builder starts.
            job.Clear();
            TK8XMZJTreeBuilder builder(&job);
            // 01 > 0105 > 010501 (three levels), and 02 alone.
            auto projects = xmzjtest::ProjectRecordSet({{1, "01", "主楼工程", "|1|"},
                                                        {2, "0105", "地基", "|1|2|"},
                                                        {4, "010501", "桩基", "|1|2|4|"},
                                                        {3, "02", "附属工程", "|3|"}});
            builder.BuildProjectTree(projects.get(), &platform::TableLabelByID(tbl_JC_Project));
            // The six amounts fill grid columns 3 to 8 in this order, the fourth and fifth landing
            // in the hidden columns. The sixth is the current balance; for project 3 it is 5 + 1 -
            // 2 = 4.
            auto money = xmzjtest::BankRollRecordSet({{1, "主楼工程", {100, 0, 0, 100, 0, 100}},
                                                      {2, "地基", {100, 0, 0, 100, 0, 100}},
                                                      {4, "桩基", {100, 0, 0, 100, 0, 100}},
                                                      {3, "附属工程", {5, 1, 2, 1, 2, 4}}});
            builder.BuildProjectsMoney(money.get(), &platform::TableLabelByID(tbl_JJ_BankRoll));
        });
        // Succeeds and leaves the job as sent, so a test of saving looks at the request itself.
        f.service.Answer<TK8XMZJInitJob>(jm_it_AlterDBDatas, [](TK8XMZJInitJob&) {});
    }
    // Needs the frame to open; the refused opening, where ShowFrame gives null, is tested with a
    // direct call instead. The reference cast throws if another kind of frame comes back.
    TK8XMZJInitFrame& Open() {
        return dynamic_cast<TK8XMZJInitFrame&>(*platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1259001A));
    }
    // Skips column 0, so index 0 of the result is grid column 1: the code is at [0] and the name
    // at [1].
    static std::vector<std::string> Row(const platform::TK8GridView& g, int row) {
        std::vector<std::string> out;
        for (int c = 1; c < g.ColCount(); ++c) out.push_back(g.Cells(c, row));
        return out;
    }

    testkit::TXMZJFixture f;
    std::string failure;
    int loads = 0;
};

TEST_F(InitFrameTest, TreeLaidOutWithTitlesLeafRulesAndHiddenCumulativeColumns) {
    auto& fr = Open();
    auto& g = fr.Grid;
    EXPECT_EQ(fr.Caption(), "项目资金初始");
    EXPECT_STREQ(fr.TitlePicture(), "TopBarBmpRes");  // the title bar picture
    // The test sets none of these values, so the frame has to fill them in before it sends the
    // load.
    const auto& sent = f.service.LastSent<TK8XMZJInitJob>(jm_it_GetDBDatas);
    EXPECT_EQ(sent.Data.Year, 2026);
    EXPECT_EQ(sent.Data.Period, 3);
    EXPECT_EQ(sent.Data.OrgRwID, 1);
    EXPECT_EQ(f.service.LastRequest<TK8XMZJInitJob>(jm_it_GetDBDatas).Mode, 0);

    // Row 0 is hidden and the titles stand in row 1, so project rows start at 2.
    EXPECT_FALSE(g.RowVisible(0));
    EXPECT_EQ(g.RowHeight(1), 2 * g.RowHeight(0));
    EXPECT_EQ(g.Cells(8, 1), platform::TableLabelByID(tbl_JJ_BankRoll).FindColumnLabel(41)->Caption());
    EXPECT_FALSE(g.Columns(6).Visible);
    EXPECT_FALSE(g.Columns(7).Visible);
    // Two title rows plus four projects.
    ASSERT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Row(), 2);
    // Depth first: a project, then its children.
    EXPECT_EQ(Row(g, 2)[0], "01");
    EXPECT_EQ(Row(g, 3)[0], "0105");
    EXPECT_EQ(Row(g, 4), (std::vector<std::string>{"010501", "桩基", "100.00", "0.00", "0.00", "100.00", "0.00",
                                                   "100.00"}));
    EXPECT_EQ(Row(g, 5)[1], "附属工程");

    // Parents locked and coloured as the grid's parent; leaves white with the
    // text columns and the current balance locked.
    EXPECT_FALSE(g.CanEdit(3, 2));
    // 0105 is a child and a parent at once; having a child of its own is what locks it.
    EXPECT_FALSE(g.CanEdit(4, 3));
    EXPECT_NE(g.Cell(3, 3).Color, platform::TColor(0xFFFFFF));
    EXPECT_EQ(g.Cell(3, 4).Color, platform::TColor(0xFFFFFF));
    EXPECT_TRUE(g.CanEdit(3, 4));
    EXPECT_TRUE(g.CanEdit(5, 5));
    EXPECT_FALSE(g.CanEdit(1, 4));
    EXPECT_FALSE(g.CanEdit(2, 4));
    EXPECT_FALSE(g.CanEdit(8, 4));
    EXPECT_THROW(g.UserEditCell(4, 2, "1"), platform::EQELException);
    EXPECT_EQ(g.Cell(4, 4).Alignment, 2);
}

TEST_F(InitFrameTest, EditRoundedToTwoDecimalsRecomputesBalanceAndRewritesAncestors) {
    auto& fr = Open();
    auto& g = fr.Grid;
    TK8XMZJInitJob& job = fr.Util()->Job();
    // What a parent row shows is its data, written again after a child's edit.
    job.FindProject(1)->SetAmount(iaInitRcv, 7);
    job.FindProject(2)->SetAmount(iaInitRcv, 8);
    // Changing the job directly does not repaint the grid, so the old text still stands here.
    EXPECT_EQ(g.Cells(4, 2), "0.00");

    // The thousands separator is accepted and 1234.567 is rounded to 1234.57 before it is stored;
    // the balance becomes 100 + 1234.57 - 0 = 1334.57.
    g.UserEditCell(4, 4, "1,234.567");
    EXPECT_DOUBLE_EQ(job.FindProject(4)->GetAmount(iaInitRcv), 1234.57);
    EXPECT_DOUBLE_EQ(job.FindProject(4)->GetAmount(iaCurBalance), 1334.57);
    EXPECT_EQ(g.Cells(4, 4), "1,234.57");
    EXPECT_EQ(g.Cells(8, 4), "1,334.57");
    // Were the parents summed from their children, both would read 1,234.57 instead of the 8 and 7
    // put into the job above.
    EXPECT_EQ(g.Cells(4, 3), "8.00");
    EXPECT_EQ(g.Cells(4, 2), "7.00");
    // Parents are not summed: their current balance stays as sent.
    EXPECT_EQ(g.Cells(8, 3), "100.00");
    EXPECT_EQ(g.Cells(4, 5), "1.00");  // the other tree untouched

    // Text that is no number stores 0; payments lower the balance.
    g.UserEditCell(5, 5, "abc");
    EXPECT_EQ(job.FindProject(3)->GetAmount(iaInitPay), 0);
    // 5 + 1 - 0 = 6, the payment having become 0.
    EXPECT_EQ(g.Cells(8, 5), "6.00");
    g.UserEditCell(5, 5, "2.004");
    EXPECT_EQ(g.Cells(5, 5), "2.00");
    EXPECT_EQ(g.Cells(8, 5), "4.00");

    fr.SaveAction.Execute();
    const auto& saved = f.service.LastSent<TK8XMZJInitJob>(jm_it_AlterDBDatas);
    EXPECT_DOUBLE_EQ(saved.FindProject(4)->GetAmount(iaInitRcv), 1234.57);
    EXPECT_DOUBLE_EQ(saved.FindProject(4)->GetAmount(iaCurBalance), 1334.57);
    EXPECT_EQ(job.Count(), 2);  // the job is the utility's again after the request
}

TEST_F(InitFrameTest, LeavingACellShowsTheStoredValue) {
    auto& fr = Open();
    auto& g = fr.Grid;
    g.FocusCell(3, 4);
    // Sets the text without committing an edit, so the job still holds 100 and moving the focus
    // writes that back.
    g.Cell(3, 4).Text = "999";
    g.FocusCell(4, 4);
    EXPECT_EQ(g.Cells(3, 4), "100.00");
}

TEST_F(InitFrameTest, RefreshDiscardsUnsavedEdits) {
    auto& fr = Open();
    auto& g = fr.Grid;
    g.UserEditCell(3, 5, "50");
    // 50 + 1 - 2 = 49, which the refresh must undo.
    EXPECT_EQ(g.Cells(8, 5), "49.00");
    fr.RefreshAction.Execute();
    // One load from opening and one from the refresh.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(f.service.Calls<TK8XMZJInitJob>(jm_it_AlterDBDatas), 0);
    ASSERT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(3, 5), "5.00");
    EXPECT_EQ(g.Cells(8, 5), "4.00");
    EXPECT_EQ(fr.Util()->Job().FindProject(3)->GetAmount(iaInitBalance), 5);
}

TEST_F(InitFrameTest, AFailedLoadIsReportedAndNothingCanBeSavedOverTheStoredBalances) {
    failure = "项目资金服务未启动。";
    // The warning must be expected before Open, since the load fails while the frame is being
    // opened.
    f.session.User().ExpectWarning("项目资金服务未启动。");
    auto& fr = Open();
    f.session.User().Verify();
    // Two title rows and one blank row that belongs to no project.
    EXPECT_EQ(fr.Grid.RowCount(), 3);
    EXPECT_EQ(fr.RowProject(2), nullptr);
    EXPECT_FALSE(fr.SaveAction.Enabled());
    // Save is called past the disabled action to show that it refuses by itself and sends no
    // request.
    EXPECT_THROW(fr.Save(), platform::EQELException);
    EXPECT_EQ(f.service.Calls<TK8XMZJInitJob>(jm_it_AlterDBDatas), 0);

    // The service back: a refresh loads and the save is offered again.
    failure.clear();
    fr.RefreshAction.Execute();
    EXPECT_EQ(fr.Grid.RowCount(), 6);
    EXPECT_TRUE(fr.SaveAction.Enabled());
}

TEST_F(InitFrameTest, PrintAddsTheFourLinesEveryRunAndExportWritesTheWorkbook) {
    auto& fr = Open();
    platform::TScopedPrintSink sink;
    fr.PrintAction.Execute();
    fr.PreviewAction.Execute();
    // Two runs give two separate jobs of four lines; lines left over from the first run would make
    // the second longer.
    ASSERT_EQ(sink.Jobs().size(), 2u);
    for (const auto& job : sink.Jobs()) {
        ASSERT_EQ(job.Lines.size(), 4u);
        EXPECT_EQ(job.Lines[0].Text, "项目资金初始");
        EXPECT_EQ(job.Lines[0].Placement, 1);
        EXPECT_EQ(job.Lines[0].FontSize, 30);
        EXPECT_EQ(job.Lines[0].Style, 5);
        EXPECT_EQ(job.Lines[1].Name, "PrintPageNumber");
        EXPECT_EQ(job.Lines[1].Placement, 10);
        EXPECT_EQ(job.Lines[2].Name, "PrintDate");
        EXPECT_EQ(job.Lines[2].Placement, 8);
        EXPECT_EQ(job.Lines[3].Placement, 6);
    }
    EXPECT_EQ(sink.Jobs()[0].Mode, platform::TPrintMode::Print);
    EXPECT_EQ(sink.Jobs()[1].Mode, platform::TPrintMode::Preview);

    platform::testing::TTempDir dir("xmzj_init_export_");
    const std::string path = (dir.path / "init.xlsx").string();
    // The export asks the user for a file name, so the answer has to be ready before the action
    // runs.
    f.session.User().ExpectSaveFile(path);
    fr.ExportAction.Execute();
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A plain test without the class above, because the registration must be off before the fixture
// and the frame exist.
TEST(InitFrameWithoutBankRoll, OpeningAsksForTheProjectFundsService) {
    projfund_jobs::XMZJBankRollRegistered(false);  // the service's bank roll is not there
    // The registration outlives this test, so the destructor turns it on again however the test
    // ends. Declared before the fixture, it runs after the fixture is gone.
    struct Restore {
        ~Restore() { projfund_jobs::XMZJBankRollRegistered(true); }
    } restore;
    testkit::TXMZJFixture f;
    f.session.User().ExpectError("请加载项目资金服务");
    EXPECT_EQ(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1259001A), nullptr);
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TK8XMZJInitJob>(jm_it_GetDBDatas), 0);
}

TEST_F(InitFrameTest, UtilityNeedsAFrame) {
    try {
        TK8XMZJInitUtil util(nullptr);
        ADD_FAILURE() << "created without a frame";
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "TK8XMZJInitUtil.Create(AFrame: TK8ClientBaseFrame) AFrame不能为空");
    }
}

}  // namespace test_InitFrame
