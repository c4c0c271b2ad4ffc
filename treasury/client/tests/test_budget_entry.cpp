// Budget entry on the departmental-budget base frame: the unit tree and
// ticking, opening bills, the formula audit and its result grid, the jump
// to the wrong row, the layout settings, the unit nature, saving,
// reporting and the copy of "一上".
#include <gtest/gtest.h>

#include "K8_Frame_YS_YSLR.h"
#include "budget_screen_fixture.h"

namespace test_budget_entry {

using namespace budgettest;

namespace {

// Joins the gtest fixture to BudgetScreenFixture, whose session, treasury, formulas and models let
// a test script the user, the server and the bills. Scripted data is set before the step that
// reads it, and user expectations are queued before the action that triggers them, with Verify
// afterwards. The default arguments give level 2 and batch 二上; a derived class passes another
// level.
class BudgetEntryTest : public ::testing::Test, public BudgetScreenFixture {
protected:
    explicit BudgetEntryTest(int level = 2, std::string batch = "二上") : BudgetScreenFixture(level, std::move(batch)) {}
    TK8FrmYSLR& OpenEntry() { return Open<TK8FrmYSLR>(0x13220041); }
    // Ticks a unit and opens the bill of the list row.
    void OpenBillOf(TK8FrmYSLR& f, const char* unit, const char* row) {
        // Selecting in the tree toggles the tick, so calling this twice for the same unit would
        // untick it and leave no unit for the bill.
        f.Select("K8TVOrg", unit);
        f.Select("K8LVRpt", row);
        f.DoubleClick("K8LVRpt");
    }
    const TK8GridView& Grid(TK8FrmYSLR& f) { return f.K8GridView_SHJG; }
};

TEST_F(BudgetEntryTest, TreeOfTheUnitsBelowWithTheRootUntickable) {
    auto& f = OpenEntry();
    EXPECT_EQ(f.Caption(), "预算录入");
    ASSERT_NE(f.K8TVOrg.GetFirstNode(), nullptr);
    EXPECT_EQ(f.K8TVOrg.GetFirstNode()->Text, "(001) 教育局");
    EXPECT_EQ(f.K8TVOrg.GetFirstNode()->Count(), 3);
    const auto& sent = treasury.LastSent<ZFXM::TOrgQueryJob>(ZFXM::jm_YSOrgQuery_Load);
    EXPECT_EQ(sent.OrgParent, 1);
    EXPECT_EQ(sent.YSYear, 2026);
    EXPECT_EQ(sent.YsPcID, 6);
    EXPECT_TRUE(sent.IsLR);
    EXPECT_EQ(f.K8LVRpt.Items.size(), 2u);

    f.Select("K8TVOrg", "(001) 教育局");
    EXPECT_EQ(f.GetCurOrgID(), -1);
    f.Select("K8TVOrg", "(001002) 二中");
    EXPECT_EQ(f.CurOrgID, 3);
    EXPECT_EQ(f.CurZTCode, "02");
    f.Select("K8TVOrg", "(001001) 一中");  // only one unit at a time
    EXPECT_EQ(f.CurOrgID, 2);
    EXPECT_EQ(f.GetSHDWList(), "2\r\n");
    f.Select("K8TVOrg", "(001001) 一中");  // again: unticked
    EXPECT_EQ(f.CurOrgID, -1);
    f.Select("K8LVRpt", "01");
    // no unit: no bill, and the hint says where a bill is entered
    session.User().ExpectHint(
        "预算单据在明细单位（没有下级的单位）录入：请在“选择单位”中勾选一个下级单位，或以明细单位登录。");
    f.DoubleClick("K8LVRpt");
    session.User().Verify();
    EXPECT_EQ(f.PageControlMain.PageCount(), 0);
}

TEST_F(BudgetEntryTest, TheBillListShowsNumberAndNameOnlyAndTheKeyStaysWithoutAButton) {
    auto& f = OpenEntry();
    ASSERT_EQ(f.K8LVRpt.Columns.size(), 2u);
    EXPECT_EQ(f.K8LVRpt.Columns[0].Caption, "编号");
    EXPECT_EQ(f.K8LVRpt.Columns[1].Caption, "报表");
    // The caption of an item fills the first column and its sub-items the others, so two columns
    // mean one sub-item.
    for (const auto& item : f.K8LVRpt.Items) EXPECT_EQ(item.SubItems.size(), 1u) << item.Caption;
    // the format and detail table stay with the row
    EXPECT_EQ(f.GetBillTagByTableName("YSLR02_JBZC"), 12);
    // The two lookups are chained: table YSLR02_JBZC gives tag 12, and tag 12 gives the name 基本支出.
    std::string name;
    f.GetBillNameByBillId(12, name);
    EXPECT_EQ(name, "基本支出");
    // no caption: no button, the key still reaches it
    EXPECT_FALSE(f.ActSetBilllist.Visible());
    EXPECT_EQ(f.ActSetBilllist.ShortCut(), platform::TextToShortCut("Ctrl+Alt+B"));
}

TEST_F(BudgetEntryTest, ABillIsCreatedOnFirstOpeningAndReopeningOnlyActivatesItsTab) {
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    ASSERT_EQ(f.PageControlMain.PageCount(), 1);
    EXPECT_EQ(f.PageControlMain.ActivePage()->Caption(), "收入预算");  // the bill's name, not its number
    EXPECT_TRUE(f.PageControlMain.ActivePage()->Visible());
    EXPECT_EQ(models.Created, std::vector<int32_t>{2});
    EXPECT_EQ(f.CurBillRwID, 900);
    EXPECT_EQ(f.CurZTCode, "01");
    EXPECT_EQ(f.LoadedOrgID, 2);
    // In the trace text the unit id comes first and the bill tag second, here unit 2 and bill 11.
    // A shorter text such as "open" counts the longer entries too.
    EXPECT_EQ(models.Count("open 2 11 1 0"), 1);
    f.DoubleClick("K8LVRpt");
    EXPECT_EQ(f.PageControlMain.PageCount(), 1);
    EXPECT_EQ(models.Created.size(), 1u);  // loaded again, not created again
    EXPECT_EQ(models.Count("open"), 2);
    // Closing the last tab forgets the bill.
    f.Execute("关闭当前页签");
    EXPECT_EQ(f.PageControlMain.PageCount(), 0);
    EXPECT_EQ(f.CurZTCode, "");
    EXPECT_EQ(f.CurBillRwID, 0);
    EXPECT_EQ(models.Count("op 7 11"), 1);  // the bill was asked to exit
}

struct EnablingCase {
    const char* Batch;
    const char* State;
    // Copied to models.CanOptRow; false switches off adding and deleting items while saving and
    // reporting stay on.
    bool CanOptRow;
    // AddItem is checked against two actions, adding and deleting, which are expected to switch
    // together. Copy and CopyVisible are separate because the action can be enabled while hidden,
    // as in the row for 一上.
    bool AddItem, Save, Report, Reason, Copy, CopyVisible;
};
// State 02 switches off every action checked here, and the reason action is on just in state 04.
// In 二下 a bill in state 01 can still be reported, though adding and saving are off even with
// CanOptRow true. The copy action shows in 二上 and in neither of the other batches. The two 二上 rows
// in state 04 differ in CanOptRow alone, which isolates its effect on AddItem.
const EnablingCase kEnabling[] = {
    {"二上", "01", true, true, true, true, false, true, true},
    {"二上", "04", true, true, true, true, true, true, true},
    {"二上", "04", false, false, true, true, true, true, true},
    {"二上", "02", true, false, false, false, false, false, true},
    {"一上", "01", true, true, true, true, false, true, false},
    {"二下", "01", true, false, false, true, false, true, false},
    {"二下", "03", true, false, false, false, false, false, false},
};

// A plain TEST rather than TEST_F, because the batch is a constructor argument of the fixture and
// changes from row to row.
TEST(BudgetEntryEnabling, FollowsTheStateAndTheBatch) {
    for (const auto& c : kEnabling) {
        SCOPED_TRACE(std::string(c.Batch) + " " + c.State);
        BudgetScreenFixture fx(2, c.Batch);
        fx.models.CanOptRow = c.CanOptRow;
        // Unit 2 gets an existing bill with id 500 in the wanted state, so opening it brings that
        // state to the screen. It has to be in place before the double-click.
        fx.models.Bills[2] = {500, c.State};
        auto& f = fx.Open<TK8FrmYSLR>(0x13220041);
        f.Select("K8TVOrg", "(001001) 一中");
        f.Select("K8LVRpt", "01");
        f.DoubleClick("K8LVRpt");
        EXPECT_EQ(f.ActAddItem.Enabled(), c.AddItem);
        EXPECT_EQ(f.ActDelItem.Enabled(), c.AddItem);
        EXPECT_EQ(f.ActSave.Enabled(), c.Save);
        EXPECT_EQ(f.ActSB.Enabled(), c.Report);
        EXPECT_EQ(f.ActBHYY.Enabled(), c.Reason);
        EXPECT_EQ(f.ActGetYSData.Enabled(), c.Copy);
        EXPECT_EQ(f.ActGetYSData.Visible(), c.CopyVisible);
    }
}

// Expected grid by row: 1 and 2 title of the first formula, 3 header, 4 and 5 its failures, 6 and
// 7 title of the second, 8 header, 9 its failure. The passing instance gets no row, and the
// failures of one formula share a block.
TEST_F(BudgetEntryTest, TwoFailuresOfOneFormulaGiveOneTitleOneHeaderAndTwoRows) {
    formulas->Tables = {"YSLR01_SR", "YSLR02_JBZC"};
    // The arguments are the formula name, its message, the left and right value and the key ids:
    // unit, subject and, in the last Fail call, project. Ids 2 and 31 come out as 一中 and 2050201
    // in the grid.
    formulas->Fail("收支平衡", "收入合计应等于支出合计", 100, 90.5, {"2", "31"});
    formulas->Fail("收支平衡", "收入合计应等于支出合计", 7, 9, {"3", "31"});
    formulas->Pass("收支平衡", {"4", "31"});
    formulas->Fail("项目非负", "项目支出不得为负", -5, 0, {"2", "31", "71"}).LeftText = "SqlValue(\":YSXM\")";
    auto& f = OpenEntry();
    f.Select("K8TVOrg", "(001001) 一中");
    f.Execute("审核");
    session.User().Verify();
    EXPECT_TRUE(f.PnlSHJG.Visible());
    const auto& g = Grid(f);
    // (1) title over two merged rows, the header, two rows; then (2).
    EXPECT_EQ(g.Cells(1, 1), "(1)收入合计应等于支出合计");
    ASSERT_TRUE(g.MergeAt(5, 2).has_value());
    EXPECT_EQ(*g.MergeAt(5, 2), (TGridRect{1, 1, 9, 2}));
    EXPECT_EQ(g.Cells(1, 3), "相关表名");
    EXPECT_EQ(g.Cells(6, 3), "科目代码");
    EXPECT_EQ(g.Cells(9, 3), "差额");
    EXPECT_EQ(g.Cells(1, 4), "YSLR01_SR\r\nYSLR02_JBZC\r\n");
    EXPECT_EQ(g.Cells(2, 4), "2");
    EXPECT_EQ(g.Cells(3, 4), "事业单位");
    EXPECT_EQ(g.Cells(4, 4), "001001");
    EXPECT_EQ(g.Cells(5, 4), "一中");
    EXPECT_EQ(g.Cells(6, 4), "2050201");
    EXPECT_EQ(g.Cells(7, 4), "100");
    EXPECT_EQ(g.Cells(8, 4), "90.5");
    // 100 - 90.5 = 9.50, with two decimals. The next row has 7 against 9 and shows 2.00, so the
    // difference is given without its sign.
    EXPECT_EQ(g.Cells(9, 4), "9.50");
    // Column 10 lies outside the merged title and holds the field name by which a double-click
    // locates the row in the bill, as the "locate KMCode" entries of the jump test show.
    EXPECT_EQ(g.Cells(10, 4), "KMCode");
    EXPECT_EQ(g.Cells(5, 5), "二中");
    EXPECT_EQ(g.Cells(9, 5), "2.00");
    EXPECT_EQ(g.Cells(1, 6), "(2)项目支出不得为负");
    EXPECT_EQ(g.Cells(6, 8), "项目代码");
    EXPECT_EQ(g.Cells(6, 9), "XM071");
    EXPECT_EQ(g.Cells(10, 9), "XMCode");
    // The rows after the last one are gone.
    EXPECT_EQ(g.RowCount(), 10);
    EXPECT_EQ(formulas->LastCategory, 1);
    const auto& job = treasury.LastSent<TYSSHTJJob>(jm_YSSH_GetYSLRSHTJ);
    EXPECT_EQ(job.Data.DWList, "2\r\n");
    EXPECT_EQ(job.Data.ND, 2026);
    // The statistics job carries batch id 5, while the unit query and the status update of a
    // report carry 6.
    EXPECT_EQ(job.Data.YSPCID, 5);
    EXPECT_EQ(job.Data.GLTables, "YSLR01_SR\r\nYSLR02_JBZC\r\n");
}

TEST_F(BudgetEntryTest, ASecondAuditStartsFromAClearGrid) {
    formulas->Fail("甲", "甲平衡", 1, 2, {"2", "31"});
    formulas->Fail("乙", "乙平衡", 1, 2, {"2", "31"});
    auto& f = OpenEntry();
    f.Select("K8TVOrg", "(001001) 一中");
    f.Execute("审核");
    ASSERT_EQ(f.K8GridView_SHJG.Cells(1, 5), "(2)乙平衡");
    // Drops 乙, so the next result is shorter than the one on the screen. RowCount 5 is row 0 plus
    // rows 1 to 4; a leftover of 乙 would show as more rows or a second merge.
    formulas->Instances.pop_back();
    f.Execute("审核");
    const auto& g = Grid(f);
    EXPECT_EQ(g.Cells(1, 1), "(1)甲平衡");
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Merges().size(), 1u);
    formulas->Instances.clear();
    formulas->Pass("甲");
    session.User().ExpectHint("审核通过！");
    f.Execute("审核");
    session.User().Verify();
    EXPECT_FALSE(f.PnlSHJG.Visible());
    EXPECT_TRUE(g.Merges().empty());
    EXPECT_EQ(g.Cells(1, 1), "");
}

TEST_F(BudgetEntryTest, AFailingStatisticsJobFailsTheAuditWithItsMessage) {
    formulas->Pass("收支平衡");
    treasury.Answer<TYSSHTJJob>(jm_YSSH_GetYSLRSHTJ, [](TYSSHTJJob& job) { job.Data.IsSucceed = false; });
    auto& f = OpenEntry();
    f.Select("K8TVOrg", "(001001) 一中");
    session.User().ExpectHint("审核失败：未能取得需要审核的单位及科目。");
    f.Execute("审核");
    session.User().Verify();
    EXPECT_FALSE(f.AuditPassed);
    // The queued hint proves that the failure message came; this loop proves that no pass message
    // came beside it.
    for (const auto& line : session.User().History()) EXPECT_EQ(line.find("审核通过"), std::string::npos) << line;

    // Reporting stops there too.
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    session.User()
        .ExpectAsk("是否上报单位(001001) 一中的预算？", true)
        .ExpectHint("审核失败：未能取得需要审核的单位及科目。")
        .ExpectHint("审核不通过，请检查数据");
    f.Execute("上报");
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_Update), 0);
}

TEST_F(BudgetEntryTest, AnAuditWithoutATickedUnitAsksForOne) {
    auto& f = OpenEntry();
    session.User().ExpectHint("请选择需要审核的单位。");
    f.Execute("审核");
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TYSSHTJJob>(), 0);
    EXPECT_EQ(formulas->Runs, 0);
    EXPECT_TRUE(f.actYSSH.Enabled());
}

// The result row names two tables, so the jump goes to bill 11, then 12, then back to 11. Three
// clicks are the fewest that show the wrap-around, and they leave two tabs.
TEST_F(BudgetEntryTest, RepeatedDoubleClicksOnARowVisitEachRelatedBillInTurn) {
    formulas->Tables = {"YSLR01_SR", "YSLR02_JBZC"};
    formulas->Fail("收支平衡", "收入合计应等于支出合计", 100, 90, {"3", "31"});
    auto& f = OpenEntry();
    f.Select("K8TVOrg", "(001002) 二中");
    f.Execute("审核");
    auto& g = f.K8GridView_SHJG;
    ASSERT_EQ(g.Cells(2, 4), "3");
    std::vector<int32_t> visited;
    for (int i = 0; i < 3; ++i) {
        g.FocusCell(5, 4);
        f.DoubleClick("K8GridView_SHJG");
        visited.push_back(f.GetCurBillTag());
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{11, 12, 11}));
    EXPECT_EQ(f.PageControlMain.PageCount(), 2);
    EXPECT_EQ(f.PageControlMain.Pages(1)->Caption(), "基本支出");
    EXPECT_EQ(models.Count("locate KMCode 2050201 11"), 2);
    EXPECT_EQ(models.Count("locate KMCode 2050201 12"), 1);
    EXPECT_EQ(models.Count("open 3 12 1 0"), 1);
    // A header row is no unit: nothing happens.
    g.FocusCell(5, 3);
    f.DoubleClick("K8GridView_SHJG");
    EXPECT_EQ(models.Count("locate"), 3);
}

TEST_F(BudgetEntryTest, TheAuditGridGrowsPastItsFirstRowsWithoutLosingRows) {
    // All instances belong to one formula and form a single block: three rows of title and header,
    // then the failures from row 4. The last one, i = 10049, stands in row 10053, and RowCount is
    // 10054.
    for (int i = 0; i < 10050; ++i) formulas->Fail("收支平衡", "平衡", i, 0, {"2", "31"});
    auto& f = OpenEntry();
    f.Select("K8TVOrg", "(001001) 一中");
    f.Execute("审核");
    const auto& g = Grid(f);
    EXPECT_EQ(g.RowCount(), 4 + 10050);
    EXPECT_EQ(g.Cells(7, 4 + 10049), "10049");
}

TEST_F(BudgetEntryTest, TheLayoutIsSavedForTheUserOnlyWhileTheOrganisationPanelShows) {
    {
        auto& f = OpenEntry();
        f.plLeft.SetWidth(333);
        f.plOrg.SetHeight(222);
        f.K8LVRpt.Columns[0].Width = 44;
        // Closing the frame is what writes the layout, so the store is read after this point.
        GetFrameMgr().CloseAll();
    }
    // The key is 1903 followed by the user name; the bare key 1903 must stay empty, or users would
    // share one layout.
    auto item = session.Context().GetAppOptInfoProvider().FindItem(311, "1903admin");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->Description, "预算录入基类窗体系统设置");
    EXPECT_FALSE(session.Context().GetAppOptInfoProvider().FindItem(311, "1903").has_value());
    TYSBaseFrmSysOption saved;
    item->LoadObject(saved);
    EXPECT_EQ(saved.Data.LeftPanelWidth, 333);
    EXPECT_EQ(saved.Data.OrgPanelHeight, 222);
    EXPECT_EQ(saved.Data.ListCol1Width, 44);
    {
        auto& f = OpenEntry();
        EXPECT_EQ(f.plLeft.Width(), 333);
        EXPECT_EQ(f.K8LVRpt.Columns[0].Width, 44);
        f.plOrg.SetVisible(false);  // hidden: what was loaded is saved again
        f.plLeft.SetWidth(999);
        GetFrameMgr().CloseAll();
    }
    item = session.Context().GetAppOptInfoProvider().FindItem(311, "1903admin");
    item->LoadObject(saved);
    // 333 comes from the first round: 999 was set while the organisation panel was hidden and did
    // not reach the store.
    EXPECT_EQ(saved.Data.LeftPanelWidth, 333);
}

TEST_F(BudgetEntryTest, AReportedBillRefusesAnotherUnitNatureAndSendsNothing) {
    models.Bills[3] = {501, "02"};
    auto& f = OpenEntry();
    OpenBillOf(f, "(001002) 二中", "01");
    ASSERT_EQ(f.CurZTCode, "02");
    session.User().ExpectHint("预算已上报，不可修改。");
    PopupItem(f.PageControlMain, "行政单位");
    session.User().Verify();
    // In the op entries the first number is the operation and the second the bill tag, so this
    // covers operation 11 on any bill.
    EXPECT_EQ(models.Count("op 11"), 0);
    // Open: asked, then sent with the nature.
    OpenBillOf(f, "(001001) 一中", "01");
    session.User().ExpectAsk("是否确定将单位性质改为:其他单位", true);
    PopupItem(f.PageControlMain, "其他单位");
    session.User().Verify();
    EXPECT_EQ(models.Count("op 11 11"), 1);
    EXPECT_EQ(f.Host().GetOpFilter().DWXZID, 3);
}

// The steps run in a fixed order: question, save, audit, status update, log entry. A failure in
// one of them stops the later ones, as the next two tests show.
TEST_F(BudgetEntryTest, ReportingSavesAuditsReportsAndLogs) {
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    formulas->Pass("收支平衡");
    session.User().ExpectAsk("是否上报单位(001001) 一中的预算？", true).ExpectHint("预算已上报。");
    f.Execute("上报");
    session.User().Verify();
    EXPECT_EQ(models.Count("op 1 11"), 1);  // saved first
    const auto& job = treasury.LastSent<TYSLRJob>(jm_YSLR_Update);
    EXPECT_TRUE(job.Data.IsUpdateZT);
    EXPECT_EQ(job.Data.YSZT, "02");
    EXPECT_EQ(job.Data.OrgID, 2);
    EXPECT_EQ(job.Data.YSPCID, 6);
    EXPECT_EQ(f.CurZTCode, "02");
    EXPECT_EQ(TK8FrmYSBase::NodeData(*f.K8TVOrg.FindNode("(001001) 一中"))->Str3, "02");
    EXPECT_EQ(session.Context().OpenValue("select LogText from Sys_OperationLog where Caption = '上报预算'").AsString(),
              "上报预算【(001001) 一中】成功。");
}

TEST_F(BudgetEntryTest, ReportingWithAFailedAuditStopsAndShowsTheResult) {
    formulas->Fail("收支平衡", "平衡", 1, 2, {"2", "31"});
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    session.User().ExpectAsk("是否上报单位(001001) 一中的预算？", true).ExpectHint("审核不通过，请检查数据");
    f.Execute("上报");
    session.User().Verify();
    EXPECT_TRUE(f.PnlSHJG.Visible());
    EXPECT_EQ(models.Count("op 0 11"), 1);  // back into editing
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_Update), 0);
    EXPECT_EQ(f.CurZTCode, "01");
}

TEST_F(BudgetEntryTest, AFailedSaveBeforeReportingStopsTheReport) {
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    // The model refuses the save. The audit must then not run at all, as it would check figures
    // that were not saved.
    models.OpAnswers[eibotSave] = false;
    session.User().ExpectAsk("是否上报单位(001001) 一中的预算？", true);
    f.Execute("上报");
    session.User().Verify();
    EXPECT_EQ(formulas->Runs, 0);
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_Update), 0);
}

TEST_F(BudgetEntryTest, CopyOfTheFirstBatchSendsTheSummarySettings) {
    TYSLRHZInfo info;
    info.AddItem().Data.BillTypeID = 501;
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(312, "1902");
    item.SetObject(info);
    store.SaveItem(item);
    treasury.Answer<TYSLRJob>(jm_YSLR_Copy, [](TYSLRJob& job) { job.Data.IsSucceed = true; });
    auto& f = OpenEntry();
    OpenBillOf(f, "(001001) 一中", "01");
    session.User().ExpectAsk("提取一上数据将覆盖现有二上数据，是否提取？", true).ExpectHint("数据提取完成。");
    f.Execute("提取");
    session.User().Verify();
    const auto& job = treasury.LastSent<TYSLRJob>(jm_YSLR_Copy);
    EXPECT_EQ(job.Data.BillRwID, 900);
    EXPECT_EQ(job.Data.YSPCID, 5);
    ASSERT_TRUE(job.HZInfo);
    EXPECT_EQ(job.HZInfo->GetYSLRFieldItems(0).Data.BillTypeID, 501);
}

class DetailUnitEntryTest : public BudgetEntryTest {
protected:
    // A negative level marks a unit with no units below it; the batch stays at the default 二上.
    DetailUnitEntryTest() : BudgetEntryTest(-2) {}
};

TEST_F(DetailUnitEntryTest, ADetailUnitSeesOnlyItselfTickedAndAuditsItself) {
    ownState = "04";
    auto& f = OpenEntry();
    EXPECT_FALSE(f.plOrg.Visible());
    ASSERT_EQ(f.K8TVOrg.Count(), 1);
    EXPECT_TRUE(TK8FrmYSBase::IsTicked(*f.K8TVOrg.GetFirstNode()));
    EXPECT_EQ(f.CurOrgID, 1);
    EXPECT_EQ(f.CurZTCode, "04");
    EXPECT_TRUE(treasury.LastSent<ZFXM::TOrgQueryJob>(ZFXM::jm_YSOrgQuery_Load).IsBJ);
    EXPECT_EQ(f.GetSHDWList(), "1\r\n");
    session.User().ExpectHint("审核通过！");
    f.Execute("审核");
    session.User().Verify();
}

}  // namespace

}  // namespace test_budget_entry
