// Budget summary on the departmental-budget base frame: ticking, the
// combined view, confirm and reject, summary and its refusals, batch
// confirmation with partial answers, the not-reported query, and the verb
// of the login unit's level in every text.
#include <gtest/gtest.h>

#include "K8_Frame_YS_YSHZ.h"
#include "K8_Frame_YSLRZTQuery.h"
#include "budget_screen_fixture.h"

namespace test_budget_summary {

using namespace budgettest;

namespace {

// Rows of a state query: one "yszt" per row.
void AnswerRows(TQELRecordSetJob& job, std::initializer_list<const char*> states) {
    // Every row describes the same unit; the states alone vary, because the tests using this care
    // about which states occur. Values go in by position, with yszt third.
    auto& rs = job.AddRecordSet();
    for (const char* f : {"OrgCode", "OrgName", "yszt", "BHYY", "fzr", "lxr", "czr", "tel", "EditTime"})
        rs.AddField(f, dtString, 40);
    for (const char* s : states)
        rs.AppendRow({Variant("001002"), Variant("二中"), Variant(s), Variant(""), Variant(""), Variant(""),
                      Variant(""), Variant(""), Variant("")});
}

// Joins the test class with the screen fixture and passes the unit level on to it; the default is
// 2. In the fixture's tree the root has unit number 1 and its three children have 2, 3 and 4, the
// numbers that the jobs below carry.
class BudgetSummaryTest : public ::testing::Test, public BudgetScreenFixture {
protected:
    explicit BudgetSummaryTest(int level = 2) : BudgetScreenFixture(level) {}
    TK8FrmYSHZ& OpenSummary() { return Open<TK8FrmYSHZ>(0x13220046); }
    // Walks the nodes in tree order, so the expected vectors list the units from top to bottom and
    // not in the order of ticking.
    static std::vector<std::string> Ticked(TK8FrmYSHZ& f) {
        std::vector<std::string> t;
        for (auto* n : f.K8TVOrg.AllNodes())
            if (TK8FrmYSBase::IsTicked(*n)) t.push_back(n->Text);
        return t;
    }
    // The state code of a unit is kept in Str3 of its node data. The node must exist, as the
    // result of FindNode is dereferenced directly.
    static std::string StateOf(TK8FrmYSHZ& f, const char* node) {
        return TK8FrmYSBase::NodeData(*f.K8TVOrg.FindNode(node))->Str3;
    }
};

// Selecting a node toggles its tick, and the root and its children exclude each other. MultiOrg is
// true with nothing ticked or with several units; CurZTCode holds a state for a single unit and is
// empty for several, which need not share one.
TEST_F(BudgetSummaryTest, TickingRulesAndTheCombinedView) {
    auto& f = OpenSummary();
    EXPECT_EQ(f.Caption(), "预算汇总");
    EXPECT_TRUE(f.MultiOrg);
    f.Select("K8TVOrg", "(001) 教育局");
    f.Select("K8TVOrg", "(001001) 一中");  // a child unticks the root
    EXPECT_EQ(Ticked(f), std::vector<std::string>{"(001001) 一中"});
    EXPECT_FALSE(f.MultiOrg);
    EXPECT_EQ(f.CurZTCode, "01");
    f.Select("K8TVOrg", "(001002) 二中");
    EXPECT_EQ(Ticked(f).size(), 2u);
    EXPECT_TRUE(f.MultiOrg);
    EXPECT_EQ(f.CurZTCode, "");
    f.Select("K8TVOrg", "(001) 教育局");  // the root unticks every child
    EXPECT_EQ(Ticked(f), std::vector<std::string>{"(001) 教育局"});
    EXPECT_TRUE(f.OwnOrg);
    f.Select("K8TVOrg", "(001) 教育局");
    EXPECT_TRUE(Ticked(f).empty());

    // "所有明细单位" and straight to a bill: the combined view of all children.
    PopupItem(f.K8TVOrg, "所有明细单位");
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    ASSERT_EQ(models.Shown.size(), 1u);
    // The three children are shown together; unit 1, the root, is not among them.
    EXPECT_EQ(models.Shown[0], (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(models.Count("open 4 11 0 1"), 1);
    PopupItem(f.K8TVOrg, "清空选择");
    EXPECT_TRUE(Ticked(f).empty());
}

// Unit 3 gets bill 700 in state 02, so its bill opens by itself with confirm and reject available.
// Unit 2 has none, and the screen falls back to the combined view without creating a bill.
TEST_F(BudgetSummaryTest, OneUnitsBillAndAUnitWithoutABillShowsTheCombinedView) {
    models.Bills[3] = {700, "02"};
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001002) 二中");
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    EXPECT_EQ(models.Count("open 3 11 0 0"), 1);
    EXPECT_EQ(f.CurBillRwID, 700);
    EXPECT_EQ(f.CurZTCode, "02");
    EXPECT_TRUE(f.ActSHTG.Enabled());
    EXPECT_TRUE(f.ActBH.Enabled());
    EXPECT_TRUE(models.Created.empty());  // never created here
    // This second selection unticks the unit. Otherwise two units would be ticked and the combined
    // view would prove nothing.
    f.Select("K8TVOrg", "(001002) 二中");
    f.Select("K8TVOrg", "(001001) 一中");  // no bill of its own
    f.DoubleClick("K8LVRpt");
    EXPECT_TRUE(f.MultiOrg);
}

// The summary first queries the states and stops if a unit is not confirmed. Agreeing to see
// details opens the state list with its heading and the two answered rows, and no summary job is
// sent.
TEST_F(BudgetSummaryTest, SummaryIsRefusedWhileUnitsAreUnconfirmed) {
    treasury.Answer<TYSLRJob>(jm_YSLR_Query, [](TYSLRJob& job) { AnswerRows(job, {"已上报", "未编制"}); });
    auto& f = OpenSummary();
    ASSERT_TRUE(f.ActHZ.Enabled());
    session.User()
        .ExpectAsk("有部分单位预算未确认通过，不能汇总。是否显示详细信息？", true)
        .ExpectModalFrame(0x13220027, [](TQELClientBaseFrame& frame) {
            auto& list = dynamic_cast<TK8YSLRZTFrame&>(frame);
            EXPECT_EQ(list.Caption(), "未确认查询");
            EXPECT_EQ(list.GvReport.RowCount(), 3);
            frame.CloseParentForm();
        });
    f.Execute("汇总");
    session.User().Verify();
    const auto& q = treasury.LastSent<TYSLRJob>(jm_YSLR_Query);
    EXPECT_EQ(q.Data.QueryKind, 1);
    EXPECT_EQ(q.Data.OrgID, 1);
    EXPECT_EQ(q.Data.YSPCID, 6);
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_HZ), 0);
}

// One row says the summary exists and another that a unit has not begun. The first takes
// precedence, so there is a hint and no question.
TEST_F(BudgetSummaryTest, SummaryAlreadyMadeOnlySaysSo) {
    treasury.Answer<TYSLRJob>(jm_YSLR_Query, [](TYSLRJob& job) { AnswerRows(job, {"已汇总", "未编制"}); });
    auto& f = OpenSummary();
    session.User().ExpectHint("预算已汇总。");
    f.Execute("汇总");
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_HZ), 0);
}

// Saves summary settings under the same key as the settings screen and checks that they travel
// with the job. Unit 2 is ticked beforehand, yet the job is for unit 1, and the tick moves to the
// root afterwards.
TEST_F(BudgetSummaryTest, SummaryTicksTheRootInStateOneAndTheChildrenInFive) {
    TYSLRHZInfo info;
    info.AddItem().Data.BillTypeID = 77;
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(312, "1902");
    item.SetObject(info);
    store.SaveItem(item);
    treasury.Answer<TYSLRJob>(jm_YSLR_HZ, [](TYSLRJob& job) { job.Data.IsSucceed = true; });
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001001) 一中");
    session.User().ExpectHint("预算已汇总。");
    f.Execute("汇总");
    session.User().Verify();
    const auto& job = treasury.LastSent<TYSLRJob>(jm_YSLR_HZ);
    EXPECT_EQ(job.Data.OrgID, 1);
    ASSERT_TRUE(job.HZInfo);
    EXPECT_EQ(job.HZInfo->GetYSLRFieldItems(0).Data.BillTypeID, 77);
    EXPECT_EQ(Ticked(f), std::vector<std::string>{"(001) 教育局"});
    EXPECT_EQ(StateOf(f, "(001) 教育局"), "01");
    // One summary changes the whole tree without reloading by hand: the root gets 01 and each
    // child 05. With the root in a state, making the summary is disabled and withdrawing it
    // enabled.
    for (const char* child : {"(001001) 一中", "(001002) 二中", "(001003) 三中"}) EXPECT_EQ(StateOf(f, child), "05");
    EXPECT_EQ(f.CurZTCode, "01");
    EXPECT_TRUE(f.OwnOrg);
    EXPECT_EQ(f.BillFilter().ChildOrgs, std::vector<int32_t>{1});
    EXPECT_FALSE(f.ActHZ.Enabled());  // the root has a state now
    EXPECT_TRUE(f.ActCXHZ.Enabled());
    EXPECT_EQ(session.Context().OpenValue("select LogText from Sys_OperationLog where Caption = '汇总预算'").AsString(),
              "汇总预算【(001) 教育局】成功。");
}

// Sends units 2, 3 and 4 and gets back 2 and 3. The message and the log name just those two, and
// they alone turn to 03.
TEST_F(BudgetSummaryTest, BatchConfirmationWithTwoOfThreeAnswered) {
    treasury.Answer<TYSLRJob>(jm_YSLR_PLSH, [](TYSLRJob& job) { job.Data.ChildOrgs = {2, 3}; });
    treasury.Answer<TYSLRJob>(jm_YSLR_Query, [](TYSLRJob& job) { AnswerRows(job, {"已上报"}); });
    auto& f = OpenSummary();
    PopupItem(f.K8TVOrg, "所有明细单位");
    session.User()
        .ExpectAsk("是否批量确认选中的单位？", true)
        .ExpectAsk("以下单位确认通过：\n\r(001001) 一中\n\r(001002) 二中\n\r其它单位状态不符，不能确认通过。是否查看详细情况？",
                   false);
    f.Execute("批量确认");
    session.User().Verify();
    // LastSent keeps what was sent, so the shorter answer does not show here.
    EXPECT_EQ(treasury.LastSent<TYSLRJob>(jm_YSLR_PLSH).Data.ChildOrgs, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(treasury.LastSent<TYSLRJob>(jm_YSLR_PLSH).Data.YSPCID, 5);
    EXPECT_EQ(StateOf(f, "(001001) 一中"), "03");
    EXPECT_EQ(StateOf(f, "(001002) 二中"), "03");
    EXPECT_EQ(StateOf(f, "(001003) 三中"), "04");
    EXPECT_EQ(session.Context().OpenValue("select LogText from Sys_OperationLog where Caption = '批量确认预算'").AsString(),
              "批量确认预算【(001001) 一中,(001002) 二中】成功。");

    // All answered: one message, every ticked unit confirmed.
    treasury.Answer<TYSLRJob>(jm_YSLR_PLSH, [](TYSLRJob&) {});
    // The empty handler leaves ChildOrgs as sent, so all three units count as confirmed and the
    // short message replaces the listing.
    session.User().ExpectAsk("是否批量确认选中的单位？", true).ExpectHint("预算确认通过。");
    f.Execute("批量确认");
    session.User().Verify();
    EXPECT_EQ(StateOf(f, "(001003) 三中"), "03");
}

// The refusal comes after the question but before a job is sent.
TEST_F(BudgetSummaryTest, BatchConfirmationOfTheOwnUnitIsRefusedBeforeAnyJob) {
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001) 教育局");
    // Set on the node directly, since selecting it would untick the root and the mixed state could
    // not arise.
    f.K8TVOrg.FindNode("(001001) 一中")->ImageIndex = kImgTicked;  // ticked besides, as the menu leaves it
    f.OwnOrg = false;
    session.User().ExpectAsk("是否批量确认选中的单位？", true).ExpectHint("不能确认通过本单位((001) 教育局)的预算。");
    // Calls the handler itself and not Execute, so the check inside it is reached whether or not
    // the action is enabled.
    f.FindAction("ActPLSH")->OnExecute(f.ActPLSH);
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_PLSH), 0);
}

// Rejecting takes a yes and then a reason. Cancelling the reason dialog sends no update and leaves
// the bill open, so the second attempt starts from the same state. The typed text arrives in BHYY,
// and both the node and the current state become 04.
TEST_F(BudgetSummaryTest, ACancelledRejectionSendsNothingAndAnAcceptedOneSendsTheReason) {
    models.Bills[3] = {700, "02"};
    auto& f = OpenSummary();
    f.Select("K8TVOrg", "(001002) 二中");
    f.Select("K8LVRpt", "01");
    f.DoubleClick("K8LVRpt");
    session.User().ExpectAsk("是否驳回单位(001002) 二中的预算？", true).ExpectModalFrame(0x13220012, [](TQELClientBaseFrame& d) {
        d.Execute("取消(&C)");
    });
    f.Execute("驳回");
    session.User().Verify();
    EXPECT_EQ(treasury.Calls<TYSLRJob>(jm_YSLR_Update), 0);

    session.User()
        .ExpectAsk("是否驳回单位(001002) 二中的预算？", true)
        .ExpectModalFrame(0x13220012,
                          [](TQELClientBaseFrame& d) {
                              d.SetValue("K8Memo1", "数据不全");
                              d.Execute("确定(&O)");
                          })
        .ExpectHint("预算已驳回。");
    f.Execute("驳回");
    session.User().Verify();
    const auto& job = treasury.LastSent<TYSLRJob>(jm_YSLR_Update);
    EXPECT_EQ(job.Data.YSZT, "04");
    EXPECT_EQ(job.Data.BHYY, "数据不全");
    EXPECT_EQ(job.Data.OrgID, 3);
    EXPECT_EQ(StateOf(f, "(001002) 二中"), "04");
    EXPECT_EQ(f.CurZTCode, "04");
}

// No answer is set up for the first query, so it finds no units and a hint is enough. With one row
// answered the list opens. QueryKind is 0 here and 1 for the query made before a summary.
TEST_F(BudgetSummaryTest, TheNotReportedQuery) {
    auto& f = OpenSummary();
    session.User().ExpectHint("预算全部上报。");
    f.Execute("未上报查询");
    treasury.Answer<TYSLRJob>(jm_YSLR_Query, [](TYSLRJob& job) { AnswerRows(job, {"未编制"}); });
    session.User().ExpectModalFrame(0x13220027, [](TQELClientBaseFrame& frame) {
        EXPECT_EQ(frame.Caption(), "未上报查询");
        frame.CloseParentForm();
    });
    f.Execute("未上报查询");
    session.User().Verify();
    EXPECT_EQ(treasury.LastSent<TYSLRJob>(jm_YSLR_Query).Data.QueryKind, 0);
}

struct VerbCase {
    int Level;
    const char* Verb;
};
// The caption of the same action depends on the level of the login unit.
const VerbCase kVerbs[] = {{1, "确认"}, {2, "上报"}};

// A plain TEST, because the level is fixed when the fixture is built: each of the four runs, two
// levels by two outcomes, makes its own. The verb has to appear in the caption, the question, the
// hint and the log.
TEST(BudgetSummaryVerb, TheLevelsVerbInEveryText) {
    for (const auto& c : kVerbs) {
        SCOPED_TRACE(c.Verb);
        const std::string verb = c.Verb;
        for (bool succeed : {true, false}) {
            BudgetScreenFixture fx(c.Level);
            // Set before the screen opens, so that the root starts in state 01 and the action is
            // available.
            fx.ownState = "01";
            fx.treasury.Answer<TYSLRJob>(jm_YSLR_Update, [succeed](TYSLRJob& job) { job.Data.IsSucceed = succeed; });
            auto& f = fx.Open<TK8FrmYSHZ>(0x13220046);
            f.Select("K8TVOrg", "(001) 教育局");
            ASSERT_TRUE(f.ActSB.Enabled());
            EXPECT_EQ(f.ActSB.Caption(), verb);
            EXPECT_EQ(f.ActCXSB.Visible(), c.Level == 1);
            fx.session.User()
                .ExpectAsk("是否" + verb + "单位(001) 教育局的预算？", true)
                .ExpectHint(succeed ? "预算已" + verb + "。" : "预算" + verb + "失败。");
            f.Execute(verb);
            fx.session.User().Verify();
            if (succeed) {
                EXPECT_EQ(fx.session.Context()
                              .OpenValue("select LogText from Sys_OperationLog where Caption = ?", {verb + "预算"})
                              .AsString(),
                          verb + "预算【(001) 教育局】成功。");
                // Success moves the state from 01 to 02; a failed job leaves 01, as the other
                // branch checks.
                EXPECT_EQ(f.CurZTCode, "02");
            } else {
                EXPECT_EQ(f.CurZTCode, "01");
            }
        }
    }
}

// Reuses the fixture with level -2, which stands for a unit without units below it.
class DetailUnitSummaryTest : public BudgetSummaryTest {
protected:
    DetailUnitSummaryTest() : BudgetSummaryTest(-2) {}
};

TEST_F(DetailUnitSummaryTest, ADetailUnitIsSentAway) {
    session.User().ExpectHint("基层单位不能使用预算汇总功能");
    // Opened directly and not through OpenSummary, which would go on to use a frame that is not
    // expected to stay open.
    GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220046);
    session.User().Verify();
    // Lets pending messages run so that the window has closed before the check. The test for an
    // empty list comes first, because back() needs at least one window.
    ProcessMessages();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty() || !GetFrameMgr().FrameWindows().back()->IsOpen());
}

}  // namespace

}  // namespace test_budget_summary
