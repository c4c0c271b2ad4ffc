// The plan approval screen against a fake purchasing service: two goods
// groups (rice: lines 201 and 202 and their summary row; milk: line 203 of
// a stock requisition and its summary row). Level mode: what is loaded,
// opinions on summary rows reaching their own group only, confirming a
// group, a line and everything, summary rows leaving with their last line,
// the question of level 2, decimal approved quantities, a failing save
// leaving every line; workflow mode: the node's actions as opinions, the
// stored "滞留" kept, lines moved along their action.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "K8JXC_Frame_DDApproveFilterCondi.h"
#include "K8JXC_Frame_SGPlan_Approve.h"
#include "K8JXC_Frame_ViewStockYE.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGDefine.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/workflow/trackcenter.h"
#include "tradefixture.h"

namespace test_PlanApprove {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TCGPlanApproveJob;

// One row of the load answer. Rows with a group above 0 are summary rows: they carry id 0 and
// price 0, and their quantities are the sums of their group's lines (5 + 3 = 8 for rice).
struct PlanRow {
    int32_t id;
    int32_t wp;
    const char* name;
    double qty, approved, price;
    int32_t group;  // above 0: summary row
    int32_t kind;
    int32_t mark;   // the stored workflow action
};

// The order matters to the tests. Line index n of the screen is grid row n + 1, because grid row 0
// is the heading. So rice is rows 1 and 2 with its summary in row 3 (index 2), and milk is row 4
// with its summary in row 5 (index 4).
const PlanRow kRows[] = {
    {201, 10, "大米", 5, 5, 2, 0, 0, 22},   {202, 10, "大米", 3, 3, 2, 0, 0, 23}, {0, 10, "大米", 8, 8, 0, 1, 0, 0},
    {203, 11, "牛奶", 4, 4, 3, 0, 1, 0},    {0, 11, "牛奶", 4, 4, 0, 1, 0, 0},
};

// Shared set-up for both modes. The fake service answers loads from kRows and remembers the ids of
// saved lines in confirmed, so a load after a save offers just what is left. The tests act through
// the grid and the actions, then look at the screen's lines and at the last request sent.
class PlanApproveTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The answers are installed in the constructor because the screen loads its lines as soon as
    // Open shows it.
    PlanApproveTest() : service(session.Service(0x12010000)) {
        service.Answer<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData, [this](TCGPlanApproveJob& job) {
            for (const PlanRow& r : kRows) {
                // Lines saved earlier in the same test are left out. The id is tested first
                // because summary rows share id 0, so they are sent again on each load.
                if (r.id && confirmed.count(r.id)) continue;
                auto& line = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
                line.FieldByColumnID(1).SetAsInteger(r.id);
                line.FieldByColumnID(jhbWP).SetAsInteger(r.wp);
                line.FieldByColumnID(jhbWPCode).SetAsString(r.wp == 10 ? "0101" : "0102");
                line.FieldByColumnID(jhbWPName).SetAsString(r.name);
                line.FieldByColumnID(jhbUnitName).SetAsString("公斤");
                line.FieldByColumnID(jhbRealQty).SetAsFloat(r.qty);
                line.FieldByColumnID(jhaApprvQty).SetAsFloat(r.approved);
                line.FieldByColumnID(jhbPrice).SetAsFloat(r.price);
                line.FieldByColumnID(jhbMoney).SetAsFloat(r.group ? 16 : r.approved * r.price);
                line.FieldByColumnID(jhaGroup).SetAsInteger(r.group);
                line.FieldByColumnID(jhaSQKind).SetAsInteger(r.kind);
                line.FieldByColumnID(jhbMark).SetAsInteger(r.mark);
                line.FieldByColumnID(jhaVisible).SetAsInteger(1);
                // The lines come back in the state that was asked for. An opinion on the screen
                // therefore starts from the level's own state: 4 at level 1, which is shown as
                // "滞留" until the user picks something else.
                line.FieldByColumnID(jhbPipeState).SetAsInteger(job.Data.PipeState);
                line.FieldByColumnID(jhbDept).SetAsInteger(1);
                line.FieldByColumnID(jhbDeptName).SetAsString("厨房");
                line.FieldByColumnID(jhbGYSName).SetAsString("甲公司");
            }
        });
        // A save just notes the ids from column 1. Nothing is written into the job, so what the
        // tests later read from the last request is what the screen put there.
        service.Answer<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec, [this](TCGPlanApproveJob& job) {
            for (int i = 0; i < job.Count(); ++i) confirmed.insert(job.ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger());
        });
        service.Answer<purchase_jobs::TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryGYSList,
                                                       [](purchase_jobs::TXJBillInputJob& job) { job.Data.GYSName = "甲公司"; });
    }
    // This body runs before the members and the base fixture are destroyed, so the screens close
    // while the service and the answers capturing this object still exist.
    ~PlanApproveTest() override { GetFrameMgr().CloseAll(); }
    // Opens the screen in one of its two modes. Levels 1 to 3 with no object give level mode;
    // level 0 together with a track parameter gives workflow mode. The cast checks that the class
    // id really produced this screen.
    TFrmCGPlanApprove& Open(int level, TQELBase* object = nullptr) {
        auto* f = dynamic_cast<TFrmCGPlanApprove*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1202001D, object, level));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The index counts the screen's lines from 0 and includes summary rows, so it is one less than
    // the grid row. Value(f, 3, ...) reads the milk line shown in grid row 4.
    static int32_t Value(TFrmCGPlanApprove& f, int index, int16_t column) {
        return f.Lines().ItemAs<TK8CacheItem>(index).FieldByColumnID(column).AsInteger();
    }
    // Summary rows appear in the result as 0. {203, 0} therefore means that the milk line and its
    // summary row are left.
    static std::vector<int32_t> IDs(TFrmCGPlanApprove& f) {
        std::vector<int32_t> ids;
        for (int i = 0; i < f.Lines().Count(); ++i) ids.push_back(Value(f, i, 1));
        return ids;
    }
    // Reads the last save request alone. After two confirmations it returns the ids of the second,
    // not the sum of both. The const_cast is there to reach the items for reading; nothing in the
    // job is changed.
    std::vector<int32_t> SentIDs() const {
        auto& job = const_cast<TCGPlanApproveJob&>(service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec));
        std::vector<int32_t> ids;
        for (int i = 0; i < job.Count(); ++i) ids.push_back(job.ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger());
        return ids;
    }
    TFakeService& service;
    std::set<int32_t> confirmed;
};

TEST_F(PlanApproveTest, EachLevelLoadsItsPipeStateWithTheFilter) {
    const int levels[] = {1, 2, 3};
    // States asked for by levels 1, 2 and 3, in that order. Level 3 has neither of the two confirm
    // actions checked in the loop, because each of them belongs to a single level.
    const int32_t states[] = {4, 5, -1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(levels[i]);
        auto& f = Open(levels[i]);
        const auto& load = service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData);
        EXPECT_EQ(load.Data.PipeState, states[i]);
        EXPECT_EQ(load.Data.GroupColumnID, 0x20);
        EXPECT_EQ(load.Data.WorkNode, 0);
        EXPECT_EQ(f.ActApprove1S.Visible(), levels[i] == 1);
        EXPECT_EQ(f.ActApprove2M.Visible(), levels[i] == 2);
        EXPECT_FALSE(f.ActPrint.Visible());
        // Each level's screen is closed before the next one opens, so the request read at the top
        // of the loop belongs to the level just opened.
        GetFrameMgr().CloseAll();
    }
    auto& f = Open(1);
    EXPECT_EQ(f.FirstGoods(), 10);
    // The order is part of the contract, since the drop-down list is addressed by position: entry
    // 2, counted from 0, is "重新选择".
    EXPECT_EQ(f.OpinionCaptions(), (std::vector<std::string>{"不再购买", "重新分配", "重新选择", "滞留", "通过"}));
    // A detail row shows everything, a summary row the goods, the quantity, the money and the opinion.
    EXPECT_EQ(f.GvApprove.Cells(paWPCode, 1), "0101");
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 1), "滞留");
    EXPECT_EQ(f.GvApprove.Cells(paSQDept, 1), "厨房");
    EXPECT_EQ(f.GvApprove.Cells(paWPCode, 3), "");
    EXPECT_EQ(f.GvApprove.Cells(paWPName, 3), "大米");
    EXPECT_EQ(f.GvApprove.Cells(paSQQty, 3), "8");
    EXPECT_EQ(f.GvApprove.Cells(paMoney, 3), "16");
    EXPECT_EQ(f.GvApprove.Cells(paApprvQty, 3), "");
    EXPECT_EQ(f.GvApprove.Cells(paGYS, 3), "");
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 3), "滞留");
    EXPECT_EQ(f.GvApprove.CellProp(paOpinion, 3).Color, TColor(0xC0C0C0));
    EXPECT_EQ(f.GvApprove.CellProp(paOpinion, 1).Color, TColor(0xFFFFFF));
    // The filter atom's conditions go with the next load.
    f.Filter().Dept.RwID = 3;
    f.Filter().Buyer.RwID = 9;
    f.Filter().WPLB = {4, "01", "粮油"};
    f.ActRefresh.Execute();
    const auto& load = service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData);
    EXPECT_EQ(load.Data.DeptID, 3);
    EXPECT_EQ(load.Data.CGYID, 9);
    EXPECT_EQ(load.Data.WPCategoryID, 4);
    EXPECT_EQ(load.Data.WPCategoryCode, "01");
}

TEST_F(PlanApproveTest, AnOpinionOnASummaryRowReachesOnlyItsGroup) {
    auto& f = Open(1);
    // Row 3 is the rice summary. The edit has to change indexes 0 and 1 and the summary's own line
    // at index 2, and stop before index 3, which is milk.
    f.GvApprove.UserEditCell(paOpinion, 3, "通过");
    EXPECT_EQ(Value(f, 0, jhbPipeState), 5);
    EXPECT_EQ(Value(f, 1, jhbPipeState), 5);
    EXPECT_EQ(Value(f, 2, jhbPipeState), 5);
    EXPECT_EQ(Value(f, 3, jhbPipeState), 4);  // milk stays
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 2), "通过");
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 4), "滞留");
    // The milk group's summary reaches milk only; a detail row only itself.
    f.GvApprove.UserEditCell(paOpinion, 5, "不再购买");
    EXPECT_EQ(Value(f, 3, jhbPipeState), -1);
    EXPECT_EQ(Value(f, 1, jhbPipeState), 5);
    f.GvApprove.UserEditCell(paOpinion, 1, "重新选择");
    EXPECT_EQ(Value(f, 0, jhbPipeState), 2);
    EXPECT_EQ(Value(f, 1, jhbPipeState), 5);
    // The drop-down list offers the level's opinions.
    f.GvApprove.UserSelect("Q2");
    // An assertion rather than an expectation, because choosing an entry makes sense only while
    // the list is open on the selected cell.
    ASSERT_TRUE(f.OpinionList.Editing());
    ASSERT_EQ(f.OpinionList.Items().size(), 5u);
    // Position 2 counted from 0 is "重新选择", which the level stores as state 2. The selected cell Q2
    // is in grid row 2, so the change lands on line index 1.
    f.OpinionList.Choose(2);
    EXPECT_TRUE(f.OpinionList.Commit());
    EXPECT_EQ(Value(f, 1, jhbPipeState), 2);
    // The selection leaves row 2 and comes back, so the typed caption is tried on a newly selected
    // cell and not on the edit committed just before.
    f.GvApprove.UserSelect("Q1");
    f.GvApprove.UserSelect("Q2");
    f.OpinionList.EnterText("通过");
    f.OpinionList.Commit();
    EXPECT_EQ(Value(f, 1, jhbPipeState), 5);
    // A caption the list does not offer is refused.
    f.GvApprove.UserEditCell(paOpinion, 2, "作废");
    EXPECT_EQ(Value(f, 1, jhbPipeState), 5);
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 2), "通过");
}

TEST_F(PlanApproveTest, ConfirmOnASummaryRowConfirmsItsGroup) {
    auto& f = Open(1);
    // Approves 4 of the 5 requested. The request below must then carry 4 as its quantity and 4 × 2
    // = 8 as its money, instead of the loaded 5 and 10.
    f.GvApprove.UserEditCell(paApprvQty, 1, "4");
    f.GvApprove.FocusCell(paOpinion, 3);
    f.ActApprove1S.Execute();  // level 1 asks nothing
    EXPECT_EQ(SentIDs(), (std::vector<int32_t>{201, 202}));
    auto& job = const_cast<TCGPlanApproveJob&>(service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec));
    auto& first = job.ItemAs<TK8CacheItem>(0);
    // The approved quantity travels in the requisition quantity's column. The screen's own line is
    // not to be altered by this, which AFailingSaveLeavesEveryLine checks.
    EXPECT_EQ(first.FieldByColumnID(jhbRealQty).AsFloat(), 4);
    EXPECT_EQ(first.FieldByColumnID(jhbMoney).AsFloat(), 8);
    // Compared as a plain number: the stamp is the date without a time of day. The level 2 stamp
    // stays empty, because a level fills in its own approver and date only.
    EXPECT_EQ(first.FieldByColumnID(jhaLv1Date).AsFloat(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(first.FieldByColumnID(jhaLv1Man).AsString(), "admin");
    EXPECT_EQ(first.FieldByColumnID(jhaLv2Man).AsString(), "");
    // The group and its summary row have left; milk remains.
    EXPECT_EQ(IDs(f), (std::vector<int32_t>{203, 0}));
    EXPECT_EQ(f.GvApprove.Cells(paWPName, 1), "牛奶");
}

TEST_F(PlanApproveTest, ConfirmOnADetailRowConfirmsItAndTheLastOneTakesItsSummaryAlong) {
    auto& f = Open(1);
    f.GvApprove.FocusCell(paOpinion, 1);
    f.ActApprove1S.Execute();
    EXPECT_EQ(SentIDs(), (std::vector<int32_t>{201}));
    EXPECT_EQ(IDs(f), (std::vector<int32_t>{202, 0, 203, 0}));
    EXPECT_EQ(f.GvApprove.Row(), 1);
    f.ActApprove1S.Execute();
    EXPECT_EQ(SentIDs(), (std::vector<int32_t>{202}));
    EXPECT_EQ(IDs(f), (std::vector<int32_t>{203, 0}));
    // "全部确认" sends every detail row, never a summary row.
    f.ActApprove1M.Execute();
    EXPECT_EQ(SentIDs(), (std::vector<int32_t>{203}));
    EXPECT_EQ(f.Lines().Count(), 0);
}

TEST_F(PlanApproveTest, LevelTwoAsksBeforeSaving) {
    auto& f = Open(2);
    // The answer is scripted before the action runs, since the question is put while Execute is
    // working. Verify then fails if it was not asked. A refusal must send nothing and keep all
    // five lines.
    user.ExpectAsk("您确认数据准确无误，要确认保存吗？", false);
    f.ActApprove2M.Execute();
    user.Verify();
    EXPECT_EQ(service.Calls<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec), 0);
    EXPECT_EQ(f.Lines().Count(), 5);
    user.ExpectAsk("您确认数据准确无误，要确认保存吗？", true);
    f.ActApprove2M.Execute();
    user.Verify();
    EXPECT_EQ(SentIDs(), (std::vector<int32_t>{201, 202, 203}));
    auto& job = const_cast<TCGPlanApproveJob&>(service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec));
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(2).FieldByColumnID(jhaLv2Man).AsString(), "admin");
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(2).FieldByColumnID(jhaLv2Date).AsFloat(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(2).FieldByColumnID(jhaLv1Man).AsString(), "");
    EXPECT_EQ(f.Lines().Count(), 0);
}

TEST_F(PlanApproveTest, TheApprovedQuantityIsADecimalAboveZeroUpToTheRequisition) {
    auto& f = Open(1);
    // The reference is kept across all the cases, so each edit has to change this same line in
    // place for the checks to see it.
    auto& line = f.Lines().ItemAs<TK8CacheItem>(0);
    struct Case {
        const char* text;
        const char* error;  // "" accepted
        double approved;
    };
    // The cases run in order on one line, so a refused text must leave the value accepted before
    // it: 2.5 survives the four refusals. Text that is no number is refused like 0. Going from 0.5
    // back to 5 shows that the bound is the requisition quantity and not the last approved one.
    const Case cases[] = {
        {"2.5", "", 2.5},
        {"0", "您所批准的数量不能小于0", 2.5},
        {"-1", "您所批准的数量不能小于0", 2.5},
        {"三", "您所批准的数量不能小于0", 2.5},
        {"5.5", "您所批准的数量不能大于5.00", 2.5},
        {"0.5", "", 0.5},
        {"5", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop, so it is empty again for each text. An accepted edit throws
        // nothing and therefore compares equal to "".
        std::string error;
        try {
            f.GvApprove.UserEditCell(paApprvQty, 1, c.text);
        } catch (const EQELException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(jhaApprvQty).AsFloat(), c.approved);
        // Money follows the approved quantity at the price of 2, so 2.5 gives 5 and 0.5 gives 1.
        // After a refusal it must still match the old quantity.
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(jhbMoney).AsFloat(), c.approved * 2);
        EXPECT_EQ(f.GvApprove.Cells(paApprvQty, 1), FloatToStr(c.approved));
        EXPECT_EQ(f.GvApprove.Cells(paMoney, 1), FloatToStr(c.approved * 2));
    }
    // A summary row's quantity and remark cannot be edited.
    EXPECT_THROW(f.GvApprove.UserEditCell(paApprvQty, 3, "1"), EQELException);
    EXPECT_THROW(f.GvApprove.UserEditCell(paRemark, 3, "x"), EQELException);
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(2).FieldByColumnID(jhaApprvQty).AsFloat(), 8);
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(2).FieldByColumnID(jhbApproveRemark).AsString(), "");
    // 2.5 is what goes out.
    f.GvApprove.UserEditCell(paApprvQty, 1, "2.5");
    f.GvApprove.FocusCell(paOpinion, 1);
    f.ActApprove1S.Execute();
    auto& job = const_cast<TCGPlanApproveJob&>(service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec));
    EXPECT_DOUBLE_EQ(job.ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbRealQty).AsFloat(), 2.5);
}

TEST_F(PlanApproveTest, AFailingSaveLeavesEveryLine) {
    // Just the save is made to fail; loading keeps its answer, so the screen opens with its five
    // lines. Both ways of confirming, the focused group and everything, must pass the failure on
    // to the caller.
    service.Fail<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec, "计划行已被他人审批。");
    auto& f = Open(1);
    f.GvApprove.UserEditCell(paApprvQty, 1, "2.5");
    f.GvApprove.FocusCell(paOpinion, 3);
    EXPECT_THROW(f.ActApprove1S.Execute(), EQELException);
    EXPECT_THROW(f.ActApprove1M.Execute(), EQELException);
    EXPECT_EQ(IDs(f), (std::vector<int32_t>{201, 202, 0, 203, 0}));
    // The lines keep their requisition quantity.
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbRealQty).AsFloat(), 5);
    EXPECT_EQ(f.GvApprove.Cells(paApprvQty, 1), "2.5");
}

TEST_F(PlanApproveTest, BudgetOnlyOnDetailRowsAndHistoryFailuresAreTold) {
    auto& f = Open(1);
    f.GvApprove.FocusCell(paOpinion, 3);
    try {
        f.ActBudget.Execute();
        // Reached when no exception came. The explicit try is used because the message text is
        // checked as well as the type.
        ADD_FAILURE() << "no message";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "只有明细数据记录可以查看相关预算或库存余额!");
    }
    f.GvApprove.FocusCell(paOpinion, 1);
    EXPECT_EQ(f.leWPName.Text(), "大米");
    EXPECT_EQ(f.lcbGYSName.Count(), 1);
    // The history query fails after the focus has already filled the goods name and the supplier
    // list. The failure reaches the user as a warning with the service's text appended, not as an
    // exception, and the plan lines stay as they were.
    service.Fail<purchase_jobs::TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryDataForApprov, "历史数据不可用。");
    user.ExpectWarning("历史价格查询失败：历史数据不可用。");
    f.btnQry.UserClick();
    user.Verify();
    EXPECT_EQ(f.Lines().Count(), 5);
}

TEST_F(PlanApproveTest, DetailsHideAndShowByGroupOrAll) {
    auto& f = Open(1);
    f.ActExchange.Execute();
    // Rows 1 and 4 are detail rows of different groups, so the action works on all groups at once.
    // Summary row 3 stays visible, which leaves something to double-click to bring a group back.
    EXPECT_FALSE(f.GvApprove.RowVisible(1));
    EXPECT_FALSE(f.GvApprove.RowVisible(4));
    EXPECT_TRUE(f.GvApprove.RowVisible(3));
    // Double-clicking the rice summary shows rice only.
    f.GvApprove.FocusCell(paWPName, 3);
    f.GvApprove.UserDblClick();
    EXPECT_TRUE(f.GvApprove.RowVisible(1));
    EXPECT_TRUE(f.GvApprove.RowVisible(2));
    EXPECT_FALSE(f.GvApprove.RowVisible(4));
}

// Answers the budget questions in place of the purchasing data module.
class BudgetQueries : public TQELFilterParticipant {
public:
    std::vector<TBudgetItem> Items;
    BudgetQueries() { RegisterObjFilter(); }
    // The object lives on a test's stack and must leave the filter list before it is gone, or
    // later events would reach a destroyed participant.
    ~BudgetQueries() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        definer.Define<TBudgetFilterAtom>([this](TQELFilterEvent& e, TBudgetFilterAtom& a) {
            // Other budget actions are left unhandled. The question's items are copied, so the
            // test can look at them after the event is over, and Handled tells the asker that
            // somebody answered.
            if (a.Action != baQuery) return;
            Items = *a.Items;
            e.Handled = true;
        });
    }
};

TEST_F(PlanApproveTest, BudgetOfADepartmentLineStockOfAStockLine) {
    service.Answer<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance,
                                                        [](purchase_jobs::TCGGetStockBalanceJob&) {});
    auto& f = Open(1);
    // Has to exist before the budget action runs, as it is what answers the question. The screen
    // asks with one item, built from the focused line's department and goods.
    BudgetQueries budget;
    f.GvApprove.FocusCell(paOpinion, 1);
    f.ActBudget.Execute();
    ASSERT_EQ(budget.Items.size(), 1u);
    EXPECT_EQ(budget.Items[0].DeptID, 1);
    EXPECT_EQ(budget.Items[0].WPID, 10);
    // Row 4 is the milk line with kind 1, a stock requisition. The same action therefore opens the
    // stock balance for goods 11 and asks no budget question.
    f.GvApprove.FocusCell(paOpinion, 4);
    user.ExpectModalFrame(TFrmViewStockYE::K8ClassID, [](TQELClientBaseFrame& d) { d.SetModalResult(1); });
    f.ActBudget.Execute();
    user.Verify();
    EXPECT_EQ(service.LastSent<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance).Data.WPID, 11);
    // A detail row's double-click shows the inquiry history of its goods, in level mode with 0.
    user.ExpectModalFrame(cls_XJViewer, [&f](TQELClientBaseFrame& d) {
        // The cast to the interface matters: the viewer holds an interface pointer, so the
        // screen's address has to be converted to that base before the two are compared.
        EXPECT_EQ(dynamic_cast<TFrmXJViewer&>(d).Opener(), static_cast<IXJViewerIntf*>(&f));
        d.SetModalResult(2);
    });
    f.GvApprove.FocusCell(paWPName, 4);
    f.GvApprove.UserDblClick();
    user.Verify();
    EXPECT_EQ(f.GetDisplayWpID(), 11);
}

TEST_F(PlanApproveTest, TheFilterReloadsOnlyOnOKAndClosingWithLinesAsks) {
    auto& f = Open(1);
    // Opening has already loaded once, so the later checks count from here: cancelling the filter
    // adds no load and OK adds exactly one.
    const int loads = service.Calls<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData);
    user.ExpectModalFrame(TK8DDApproveFilterCondi::K8ClassID, [](TQELClientBaseFrame& d) { d.Execute("取消(C)"); });
    f.Act_Filter.Execute();
    user.Verify();
    EXPECT_EQ(service.Calls<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData), loads);
    f.Filter().Store.RwID = 5;
    user.ExpectModalFrame(TK8DDApproveFilterCondi::K8ClassID, [](TQELClientBaseFrame& d) { d.Execute("确定(&O)"); });
    f.Act_Filter.Execute();
    user.Verify();
    EXPECT_EQ(service.Calls<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData), loads + 1);
    EXPECT_EQ(service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData).Data.StoreID, 5);
    user.ExpectAsk("还有订单待处理，您确定要退出吗?", false);
    // Starts as true, so the final check passes only if the close query itself turned it to false
    // after the user answered no.
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_FALSE(canClose);
}

TEST_F(PlanApproveTest, PrintShownOnRequestCarriesTheTitleDateAndApprover) {
    TPrintInfoService printInfo;  // the print schemes of the screen
    auto& f = Open(1);
    EXPECT_FALSE(f.ActPrint.Visible());
    f.ActShowPrint.Execute();
    EXPECT_TRUE(f.ActPrint.Visible());
    f.ActPrint.Execute();
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    const TPrintJob& job = session.Printed().Jobs()[0];
    EXPECT_EQ(job.Mode, TPrintMode::Print);
    std::vector<std::pair<std::string, int>> lines;
    for (const TPrintTextLine& l : job.Lines) lines.emplace_back(l.Text, l.Placement);
    // Text and placement are compared together and in order. The date is the session's day, the
    // same 2026-03-15 that the confirmations stamp.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
                         {"审批采购订单", 1}, {"审批日期:2026-03-15", 3}, {"审批人:__________", 5}}));
    bool milk = false;
    // Searches the whole printed table, so the test does not depend on where the goods column or
    // the milk row ends up.
    for (int r = 0; r < job.Cells.RowCount(); ++r)
        for (int c = 0; c < job.Cells.ColCount(); ++c) milk = milk || job.Cells.CellText(c, r) == "牛奶";
    EXPECT_TRUE(milk);
}

// The order approval workflow: node 1 offers "通过" (to node 2), "滞留"
// (stays) and "退回" (to node 3).
class PlanApproveWorkflowTest : public PlanApproveTest {
protected:
    // The base constructor has installed the service answers and the member initializer has
    // created the center by the time this body runs. Registering the center here makes it
    // available before a test opens the screen.
    PlanApproveWorkflowTest() {
        workflow::TWorkflowDef def;
        def.ID = 6;
        def.Name = "订单审批";
        def.BillNo = -2;
        workflow::TTrackNode first;
        first.ID = 1;
        first.Actions.Items = {{21, "通过", 201}, {22, "滞留", 202}, {23, "退回", 203}};
        workflow::TTrackNode second;
        second.ID = 2;
        workflow::TTrackNode third;
        third.ID = 3;
        def.Nodes = {first, second, third};
        def.Lines = {{201, 1, 2, nullptr}, {202, 1, 1, nullptr}, {203, 1, 3, nullptr}};
        scheduler = &center->AddWorkflow(def);
        session.Context().Interfaces().Register<workflow::ITrackContext>(workflow::IID_TrackContext(), center);
    }
    std::shared_ptr<workflow::TTrackCenter> center = std::make_shared<workflow::TTrackCenter>();
    workflow::TTrackScheduler* scheduler = nullptr;
};

TEST_F(PlanApproveWorkflowTest, LinesKeepOnlyAStoredHoldAndMoveAlongTheirAction) {
    // Workflow 6, node 1. Both numbers come back in the query text of the load request, which
    // restricts the plan lines to those waiting at this node.
    workflow::TTrackParameter at(6, 1);
    auto& f = Open(0, &at);
    ASSERT_NE(f.WorkActor(), nullptr);
    EXPECT_EQ(f.NodeID(), 1);
    const auto& load = service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData);
    EXPECT_EQ(load.Data.PipeState, 4);
    EXPECT_EQ(load.Data.WorkNode, 1);
    EXPECT_EQ(load.Data.QueryText, "(TrackID=6 and NodeID=1)");
    // 201 stored "滞留" and keeps it; 202 stored "退回" and the rest nothing: the first action.
    EXPECT_EQ(Value(f, 0, jhbMark), 22);
    // The stored 23 is replaced by 21, the node's first action. Keeping it would send the line
    // back without anybody having chosen that today.
    EXPECT_EQ(Value(f, 1, jhbMark), 21);
    EXPECT_EQ(Value(f, 3, jhbMark), 21);
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 1), "滞留");
    EXPECT_EQ(f.GvApprove.Cells(paOpinion, 2), "通过");
    EXPECT_EQ(f.OpinionCaptions(), (std::vector<std::string>{"通过", "滞留", "退回"}));
    EXPECT_TRUE(f.ActApprove1S.Visible());
    // "退回" on the milk summary reaches milk.
    f.GvApprove.UserEditCell(paOpinion, 5, "退回");
    EXPECT_EQ(Value(f, 3, jhbMark), 23);
    EXPECT_EQ(Value(f, 1, jhbMark), 21);
    f.ActApprove1M.Execute();  // no question in workflow mode
    EXPECT_EQ(SentIDs(), (std::vector<int32_t>{201, 202, 203}));
    EXPECT_EQ(scheduler->WhereIs(201), 1);
    EXPECT_EQ(scheduler->WhereIs(202), 2);
    EXPECT_EQ(scheduler->WhereIs(203), 3);
    // Loaded again after the confirmation.
    EXPECT_EQ(service.Calls<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData), 2);
}

}  // namespace test_PlanApprove
