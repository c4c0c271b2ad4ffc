// Balance summary on the departmental-budget base frame: the unit tree by
// code, ticking and the tick analysis with force-edit, summary (partial or
// full) and its refusals, batch confirmation and approval, rejection, the
// level's verb, undo of the approval and the exchange export's unit code.
#include <gtest/gtest.h>

#include "K8_Frame_YS_JYHZ.h"
#include "K8_Frame_YSLRZTQuery.h"
#include "platform/sheet/workbook.h"

#include <filesystem>
#include <unistd.h>
#include "budget_screen_fixture.h"

namespace test_balance_summary {

using namespace budgettest;

namespace {

// Adds one record set to the job, with a row per state text; only yszt differs, the unit is 二中 in
// each row. The nine values must keep the order of the field names above them. Meant to be called
// from an Answer handler, so the screen reads the rows as the service's reply.
void AnswerRows(TQELRecordSetJob& job, std::initializer_list<const char*> states) {
    auto& rs = job.AddRecordSet();
    for (const char* f : {"OrgCode", "OrgName", "yszt", "BHYY", "fzr", "lxr", "czr", "tel", "EditTime"})
        rs.AddField(f, dtString, 40);
    for (const char* s : states)
        rs.AppendRow({Variant("001002"), Variant("二中"), Variant(s), Variant(""), Variant(""), Variant(""),
                      Variant(""), Variant(""), Variant("")});
}

class BalanceSummaryTest : public ::testing::Test, public BudgetScreenFixture {
public:
    // The unit tree is kept twice: children feeds the reply of the fake service, Sys_OrgUnit is
    // what the database says. Both must agree on identifiers and levels, so unit 5 is inserted and
    // 二中 is raised to level 2 because it now has a child. The last value of a child is its state
    // code, which StateOf reads back.
    explicit BalanceSummaryTest(int level = 1) : BudgetScreenFixture(level) {
        // 一中 and 三中 are detail units; 二中 has a unit of its own below.
        children = {{2, "001001", "一中", -2, "02"},
                    {3, "001002", "二中", 2, "03"},
                    {5, "001002001", "二中分校", -3, "02"},
                    {4, "001003", "三中", -2, "04"}};
        session.Database()->Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (5, '001002001', '二中分校', -3)");
        session.Database()->Execute("update Sys_OrgUnit set \"LEVEL\" = 2 where RwID = 3");
    }
    TK8FrmJYHZ& OpenSummary() { return Open<TK8FrmJYHZ>(0x13220078); }
    // The node is found by its full text, code in brackets included; a text that matches no node
    // would be dereferenced as null.
    static std::string StateOf(TK8FrmJYHZ& f, const char* node) {
        return TK8FrmYSBase::NodeData(*f.K8TVOrg.FindNode(node))->Str3;
    }
    // The result follows the order of the tree and not the order of the clicks, so expected lists
    // are written in code order.
    static std::vector<std::string> Ticked(TK8FrmJYHZ& f) {
        std::vector<std::string> t;
        for (auto* n : f.K8TVOrg.AllNodes())
            if (TK8FrmYSBase::IsTicked(*n)) t.push_back(n->Text);
        return t;
    }
};

TEST_F(BalanceSummaryTest, TheTreeFollowsTheCodesAndTheRootGetsItsOwnState) {
    // Set before the screen opens, because the root node takes its state while the tree is loaded.
    ownState = "01";
    auto& f = OpenSummary();
    EXPECT_EQ(f.Caption(), "结余汇总");
    EXPECT_TRUE(treasury.Sent<ZFXM::TOrgQueryJob>(ZFXM::jm_JYOrgQuery_Load).front()->QueryFlag4);
    TTreeNode* root = f.K8TVOrg.GetFirstNode();
    // Four children are configured but the root has three: 001002001 hangs under 001002, whose
    // code it extends.
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Item(1)->Count(), 1);
    EXPECT_EQ(root->Item(1)->Item(0)->Text, "(001002001) 二中分校");
    EXPECT_EQ(TK8FrmYSBase::NodeData(*root)->Str3, "01");
    EXPECT_EQ(f.K8TVOrg.Selected(), nullptr);
    EXPECT_TRUE(f.ActZK.Visible());
    EXPECT_EQ(f.pmOrg.FindItem("SelAllOrg")->Caption(), "所有二及单位");
}

// One row names the units ticked in order and the flags expected afterwards. MixedLength is true
// when codes of different length are ticked, as 001001 with 001002001. GroupReported is false only
// in the row with 三中, the unit in state 04; the units in states 02 and 03 leave it true. Force is
// true only for 一中 alone, a detail unit whose group is reported.
struct TickCase {
    std::vector<const char*> Clicks;
    bool AllDetail, Mixed, Group, Force;
};
const TickCase kTicks[] = {
    {{"(001001) 一中"}, true, false, true, true},
    {{"(001001) 一中", "(001003) 三中"}, true, false, false, false},
    {{"(001002) 二中"}, false, false, true, false},
    {{"(001001) 一中", "(001002001) 二中分校"}, true, true, true, false},
};

TEST(BalanceSummaryTicks, AnalysisFlagsAndForceEditOverASmallTree) {
    for (const auto& c : kTicks) {
        SCOPED_TRACE(c.Clicks.back());
        // Each row needs a fresh screen, so the fixture is built inside the loop. A gtest fixture
        // is abstract until TestBody is defined, and the empty override makes it possible to
        // create one by hand.
        struct Fx : BalanceSummaryTest {
            void TestBody() override {}
        } fx;
        auto& f = fx.OpenSummary();
        for (const char* n : c.Clicks) f.Select("K8TVOrg", n);
        EXPECT_EQ(f.AllDetail, c.AllDetail);
        EXPECT_EQ(f.MixedLength, c.Mixed);
        EXPECT_EQ(f.GroupReported, c.Group);
        // The bill is opened only when one unit is ticked, so Force is compared for the
        // single-click rows and has no effect in the others.
        if (c.Clicks.size() == 1) {
            f.Select("K8LVRpt", "01");
            f.DoubleClick("K8LVRpt");
            EXPECT_EQ(f.BillFilter().EditSummary, c.Force);
        }
        EXPECT_EQ(f.ActPLSH.Enabled(), !c.Mixed);
    }
}

TEST_F(BalanceSummaryTest, TickingRulesAndTickAll) {
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001) 教育局");
    // A unit and its superior are not ticked together: ticking 001001 clears 001, and ticking 001
    // again clears 001001.
    f.Select("K8TVOrg", "(001001) 一中");
    EXPECT_EQ(Ticked(f), std::vector<std::string>{"(001001) 一中"});
    f.Select("K8TVOrg", "(001) 教育局");
    EXPECT_EQ(Ticked(f), std::vector<std::string>{"(001) 教育局"});
    // At the top unit only the six-digit units are ticked.
    PopupItem(f.K8TVOrg, "所有二及单位");
    EXPECT_EQ(Ticked(f), (std::vector<std::string>{"(001001) 一中", "(001002) 二中", "(001003) 三中"}));
}

TEST_F(BalanceSummaryTest, SummaryFullVersusPartial) {
    treasury.Answer<TJYLRJob>(jm_JYLR_HZ, [](TJYLRJob& job) { job.Data.IsSucceed = true; });
    // The service reports an unconfirmed unit throughout the first part. With a tick the summary
    // is sent all the same, flagged as partial and limited to unit 2; without one the same reply
    // stops it.
    treasury.Answer<TJYLRJob>(jm_JYLR_Query, [](TJYLRJob& job) { AnswerRows(job, {"未确认"}); });
    {
        // Units ticked: partial, sent although units are unconfirmed; the children keep their states.
        auto& f = OpenSummary();
        f.Select("K8TVOrg", "(001001) 一中");
        session.User().ExpectHint("结余已汇总！");
        f.Execute("汇总");
        session.User().Verify();
        const auto& job = treasury.LastSent<TJYLRJob>(jm_JYLR_HZ);
        EXPECT_TRUE(job.Data.IsPart);
        EXPECT_EQ(job.Data.ChildOrgs, std::vector<int32_t>{2});
        EXPECT_EQ(treasury.LastSent<TJYLRJob>(jm_JYLR_Query).Data.QueryKind, qtWSH);
        EXPECT_EQ(StateOf(f, "(001) 教育局"), "01");
        EXPECT_EQ(StateOf(f, "(001001) 一中"), "02");
        EXPECT_EQ(Ticked(f), std::vector<std::string>{"(001) 教育局"});
        // The screen is closed so that the next OpenSummary starts from a newly loaded tree with
        // nothing ticked.
        GetFrameMgr().CloseAll();
    }
    // Nothing ticked: a full summary, refused while units are unconfirmed.
    auto& f = OpenSummary();
    session.User().ExpectAsk("有部分单位结余未确认通过，不能汇总。是否显示详细信息？", false);
    f.Execute("汇总");
    session.User().Verify();
    // Still the one call of the partial summary, which shows that the refused one sent no summary
    // job.
    EXPECT_EQ(treasury.Calls<TJYLRJob>(jm_JYLR_HZ), 1);
    treasury.Answer<TJYLRJob>(jm_JYLR_Query, [](TJYLRJob& job) { AnswerRows(job, {"已汇总"}); });
    session.User().ExpectHint("结余已汇总！");
    f.Execute("汇总");
    session.User().Verify();
    // This reply has no record set at all, unlike the one row before it; both count as nothing
    // unconfirmed, and the summary goes through.
    treasury.Answer<TJYLRJob>(jm_JYLR_Query, [](TJYLRJob&) {});
    session.User().ExpectHint("结余已汇总！");
    f.Execute("汇总");
    session.User().Verify();
    EXPECT_FALSE(treasury.LastSent<TJYLRJob>(jm_JYLR_HZ).Data.IsPart);
    EXPECT_EQ(StateOf(f, "(001) 教育局"), "01");
    // A full summary moves each direct child to 05, whatever it had before (02, 03 and 04 here).
    // The partial one above left 一中 at 02.
    for (const char* child : {"(001001) 一中", "(001002) 二中", "(001003) 三中"}) EXPECT_EQ(StateOf(f, child), "05");
}

TEST_F(BalanceSummaryTest, BatchConfirmTwoOfThreeAndTheLevelCheckAtTheTop) {
    // The service answers by overwriting ChildOrgs with the units it did confirm. Three are ticked
    // and 2 and 4 come back, so 一中 and 三中 are listed by name, and 二中 falls under the other units
    // whose details the user may open.
    treasury.Answer<TJYLRJob>(jm_JYLR_PLSH, [](TJYLRJob& job) { job.Data.ChildOrgs = {2, 4}; });
    treasury.Answer<TJYLRJob>(jm_JYLR_Query, [](TJYLRJob& job) { AnswerRows(job, {"已上报"}); });
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001001) 一中");
    f.Select("K8TVOrg", "(001002) 二中");
    f.Select("K8TVOrg", "(001003) 三中");
    session.User()
        .ExpectAsk("是否确认选中的单位？", true)
        .ExpectAsk("以下单位确认通过：\n\r(001001) 一中\n\r(001003) 三中\n\r其它单位状态不符，不能确认通过。是否查看详细情况？",
                   true)
        .ExpectModalFrame(0x13220027, [](TQELClientBaseFrame& frame) {
            EXPECT_EQ(frame.Caption(), "未确认查询");
            frame.CloseParentForm();
        });
    f.Execute("批量确认");
    session.User().Verify();
    EXPECT_EQ(StateOf(f, "(001001) 一中"), "03");
    EXPECT_EQ(StateOf(f, "(001003) 三中"), "03");
    EXPECT_EQ(StateOf(f, "(001002) 二中"), "03");  // as it was
    EXPECT_EQ(session.Context().OpenValue("select LogText from Sys_OperationLog where Caption = '批量确认结余'").AsString(),
              "批量确认结余【(001001) 一中,(001003) 三中】成功。");

    // A unit whose absolute level is not 2 blocks the batch before any job.
    const int before = treasury.Calls<TJYLRJob>(jm_JYLR_PLSH);
    // The three ticks survive the confirmation, so clicking those units again removes them and
    // only the last click adds one. Had the ticks been cleared, 一中 and 三中 would now be ticked as
    // well, which the assertion below excludes.
    for (const char* n : {"(001001) 一中", "(001002) 二中", "(001003) 三中", "(001002001) 二中分校"})
        f.Select("K8TVOrg", n);
    ASSERT_EQ(Ticked(f), std::vector<std::string>{"(001002001) 二中分校"});
    // 二中分校 is stored with level -3, whose absolute value is 3, so the hint comes after the
    // question and before any approval job.
    session.User().ExpectAsk("是否批复选中的单位？", true).ExpectHint("只能批复直接下级单位的结余。");
    f.Execute("批量批复");
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TJYLRJob>(jm_JYLR_PLPF), 0);
    EXPECT_EQ(treasury.Calls<TJYLRJob>(jm_JYLR_PLSH), before);
}

TEST_F(BalanceSummaryTest, BatchApproveAndItsUndo) {
    // Gives both units the level 2 that the batch approval demands of a direct subordinate.
    session.Database()->Execute("update Sys_OrgUnit set \"LEVEL\" = 2 where RwID in (2, 4)");
    treasury.Answer<TJYLRJob>(jm_JYLR_PLPF, [](TJYLRJob&) {});
    treasury.Answer<TJYLRJob>(jm_JYLR_CXPF, [](TJYLRJob&) {});
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001001) 一中");
    session.User().ExpectAsk("是否批复选中的单位？", true).ExpectHint("结余批复通过。");
    f.Execute("批量批复");
    session.User().Verify();
    EXPECT_EQ(StateOf(f, "(001001) 一中"), "06");
    const auto& job = treasury.LastSent<TJYLRJob>(jm_JYLR_PLPF);
    EXPECT_EQ(job.Data.PFOrgID, 1);
    EXPECT_EQ(job.Data.ChildOrgs, std::vector<int32_t>{2});

    // The outcome of the undo is read from ErrMsg: a text is shown as the hint and the unit stays
    // at 06, an empty one lets it fall back to 05. Setting an answer again replaces the earlier
    // one for that job kind.
    treasury.Answer<TJYLRJob>(jm_JYLR_CXPF, [](TJYLRJob& j) { j.Data.ErrMsg = "已上报财政，不能撤消。"; });
    session.User().ExpectAsk("是否撤消批复？", true).ExpectHint("已上报财政，不能撤消。");
    f.Execute("Ctrl+Alt+R");
    session.User().Verify();
    EXPECT_EQ(StateOf(f, "(001001) 一中"), "06");
    treasury.Answer<TJYLRJob>(jm_JYLR_CXPF, [](TJYLRJob&) {});
    session.User().ExpectAsk("是否撤消批复？", true).ExpectHint("结余已撤消批复。");
    f.Execute("Ctrl+Alt+R");
    session.User().Verify();
    EXPECT_EQ(StateOf(f, "(001001) 一中"), "05");
    EXPECT_EQ(session.Context().OpenValue("select LogText from Sys_OperationLog where Caption = '撤消批复结余'").AsString(),
              "撤消批复结余【总局】成功。");
}

TEST_F(BalanceSummaryTest, ACancelledRejectionSendsNothing) {
    // Gives unit 2 a bill in state 02; it has to be opened by the double click below before the
    // rejection is checked.
    models.Bills[2] = {800, "02"};
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001001) 一中");
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    ASSERT_TRUE(f.ActBH.Enabled());
    session.User().ExpectAsk("是否驳回单位(001001) 一中的结余？", true).ExpectModalFrame(0x13220012, [](TQELClientBaseFrame& d) {
        d.Execute("取消(&C)");
    });
    f.Execute("驳回");
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TJYLRJob>(jm_JYLR_Update), 0);
}

struct VerbCaseT {
    int Level;
    const char* Verb;
};
const VerbCaseT kBalanceVerbs[] = {{1, "确认"}, {2, "上报"}};

// Runs each level with a successful and a failed update. The level is a constructor argument of
// the fixture, so every combination builds its own screen. Declining to see the details does not
// cancel the operation: the update still runs and its IsSucceed picks the closing hint. The log
// entry is checked on success only.
TEST(BalanceSummaryVerb, TheLevelsVerbInEveryText) {
    for (const auto& c : kBalanceVerbs) {
        SCOPED_TRACE(c.Verb);
        const std::string verb = c.Verb;
        for (bool succeed : {true, false}) {
            BudgetScreenFixture fx(c.Level);
            fx.ownState = "01";
            fx.treasury.Answer<TJYLRJob>(jm_JYLR_Update, [succeed](TJYLRJob& job) { job.Data.IsSucceed = succeed; });
            // Units not summarized; the user declines to see them and goes on.
            fx.treasury.Answer<TJYLRJob>(jm_JYLR_Query, [](TJYLRJob& job) { AnswerRows(job, {"未汇总"}); });
            auto& f = fx.Open<TK8FrmJYHZ>(0x13220078);
            f.Select("K8TVOrg", "(001) 教育局");
            ASSERT_TRUE(f.ActSB.Enabled());
            EXPECT_EQ(f.ActSB.Caption(), verb);
            fx.session.User()
                .ExpectAsk("是否" + verb + "单位(001) 教育局的结余？", true)
                .ExpectAsk("单位状态不符，不能" + verb + "通过。是否查看详细情况？", false)
                .ExpectHint(succeed ? "结余已" + verb + "。" : "结余" + verb + "失败。");
            f.Execute("ActSB");
            fx.session.User().Verify();
            EXPECT_EQ(fx.treasury.LastSent<TJYLRJob>(jm_JYLR_Query).Data.QueryKind, qtWHZ);
            EXPECT_EQ(fx.formulas->Runs, 1);
            if (succeed) {
                EXPECT_EQ(fx.session.Context()
                              .OpenValue("select LogText from Sys_OperationLog where Caption = ?", {verb + "结余"})
                              .AsString(),
                          verb + "结余【(001) 教育局】成功。");
            }
        }
    }
}

TEST_F(BalanceSummaryTest, TheExchangeExportNeedsABalanceYearAndCtrlAltBOffersTheBalanceBillList) {
    // The table is created without rows, so there is no balance year to export.
    session.Database()->ExecScript(CreateTableSql(*FindTreasuryTableByName("JC_DQYSPC")));
    auto& f = OpenSummary();
    session.User().ExpectHint("导出失败！原因：没有结余年度！");
    f.Execute("财政");
    session.User().Verify();
    session.User().ExpectModalFrame(0x13220042, [](TQELClientBaseFrame& d) { d.Execute("确定(&O)"); });
    f.Execute("Ctrl+Alt+B");
    session.User().Verify();
    EXPECT_EQ(f.K8LVRpt.Items.size(), 2u);  // the stored balance list, confirmed as it was
    auto stored = session.Context().GetAppOptInfoProvider().FindItem(311, "1907", session.Context().GetCurrUserGUID());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Description, "结余录入单据列表信息");
}

TEST_F(BalanceSummaryTest, ExpandShowsTheEditingActions) {
    auto& f = OpenSummary();
    EXPECT_FALSE(f.ActSave.Visible());
    f.Execute("展开");
    EXPECT_EQ(f.ActZK.Caption(), "收缩");
    EXPECT_TRUE(f.ActSave.Visible());
    EXPECT_TRUE(f.ActExExcel.Visible());
    f.Execute("收缩");
    EXPECT_FALSE(f.ActCXSB.Visible());
}

TEST_F(BalanceSummaryTest, TheGridExportWritesTheBillGridAndAddsASheetToAnExistingWorkbook) {
    models.Bills[2] = {800, "02"};
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001001) 一中");
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    // The bill view's grid on the tab (the fake model builds no view).
    auto& grid = f.PageControlMain.ActivePage()->Create<TK8GridView>("grid");
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetCells(1, 1, "结余合计");
    // Expanding makes the editing actions visible, the grid export among them.
    f.Execute("展开");
    // The process identifier in the name keeps parallel runs apart. A leftover file is deleted
    // first, because an existing one would bring up the question about a new sheet already at the
    // first export.
    const auto file = std::filesystem::temp_directory_path() / ("k8_jyhz_" + std::to_string(::getpid()) + ".xls");
    std::filesystem::remove(file);
    session.User().ExpectSaveFile(file.string());
    f.Execute("导出全部");
    ASSERT_EQ(WorkbookSheetNames(file.string()).size(), 1u);
    session.User()
        .ExpectSaveFile(file.string())
        .ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", true);
    f.Execute("导出全部");
    session.User().Verify();
    EXPECT_EQ(WorkbookSheetNames(file.string()).size(), 2u);
    std::filesystem::remove(file);
}

TEST_F(BalanceSummaryTest, UnitNatureOnlyWhileRowsMayBeEdited) {
    models.Bills[2] = {800, "02"};
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001001) 一中");  // a detail unit, its group reported: force-edit
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    ASSERT_TRUE(f.BillFilter().EditSummary);
    session.User().ExpectAsk("是否确定将单位性质改为:其他单位", true);
    PopupItem(f.PageControlMain, "其他单位");
    session.User().Verify();
    EXPECT_EQ(f.Host().GetOpFilter().DWXZID, 3);
    models.CanOptRow = false;
    // CanOptRow is changed behind the screen's back, so the actions must be refreshed before the
    // second menu choice. That choice ends in the hint, and the model has seen operation 11 just
    // once.
    f.UpdateActions();
    session.User().ExpectHint("结余不可修改。");
    PopupItem(f.PageControlMain, "行政单位");
    session.User().Verify();
    EXPECT_EQ(models.Count("op 11"), 1);
}

// The export code is the last three digits of the root's code: 001002 gives 002, and 01, being
// shorter than three, gives an empty text.
TEST(BalanceSummaryExport, TheRootCodeGivesTheExportCode) {
    EXPECT_EQ(TK8FrmJYHZ::ExportCode("01"), "");
    EXPECT_EQ(TK8FrmJYHZ::ExportCode("001"), "001");
    EXPECT_EQ(TK8FrmJYHZ::ExportCode("001002"), "002");
}

}  // namespace

}  // namespace test_balance_summary
