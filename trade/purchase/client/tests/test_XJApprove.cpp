// The inquiry approval screen in level mode against a fake purchasing
// service: the level's lines, the suppliers in reverse order, the default
// supplier and its participation, the validity rules, the level results of
// "全部确认" and the history query's failure told to the user; in workflow
// mode the node's lines and actions, and confirmed lines moved along the
// action picked, and a failed workflow start leaving the level mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_XJApprove.h"
#include "K8JXC_Job_XJProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/workflow/trackcenter.h"
#include "tradefixture.h"

namespace test_XJApprove {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TXJBillApproveJob;
using purchase_jobs::TXJBillInputJob;

// Both level loads return the same two lines, so any difference between the levels comes from the
// screen. The workflow tests build on this class and add their own save answers.
class XJApproveTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    XJApproveTest() : service(session.Service(0x12010000)) {
        auto lines = [](TXJBillApproveJob& job) {
            // Sent out of order on purpose: row 100 is "0102" with goods 11, row 101 is "0101"
            // with goods 10. On the sorted screen the second one sent stands first.
            const char* codes[] = {"0102", "0101"};
            for (int i = 0; i < 2; ++i) {
                auto& line = TableLabelByID(platform::purchase_tables::tbl_JXC_XJD_P).CreateEmptyCacheItem(job);
                line.FieldByColumnID(1).SetAsInteger(100 + i);
                line.FieldByColumnID(xjpWP).SetAsInteger(11 - i);
                line.FieldByColumnID(xjpWPCode).SetAsString(codes[i]);
                line.FieldByColumnID(xjpWPName).SetAsString(i ? "大米" : "牛奶");
                line.FieldByColumnID(xjpDefGHS).SetAsInteger(2);  // B
            }
        };
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv1, lines);
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv2, lines);
        // Suppliers A, B and C get the IDs 1, 2 and 3. Participation is left unset, so what the
        // screen shows in that column is its own work.
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData, [](TXJBillApproveJob& job) {
            const char* names[] = {"A", "B", "C"};
            const double prices[] = {5, 3, 4};
            for (int i = 0; i < 3; ++i) {
                auto& q = TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(job);
                q.FieldByColumnID(xjtGYS).SetAsInteger(i + 1);
                q.FieldByColumnID(xjtGYSName).SetAsString(names[i]);
                // Returns the goods asked for, so the quotes belong to whichever line is current.
                q.FieldByColumnID(xjtWP).SetAsInteger(job.Data.WPID);
                q.FieldByColumnID(xjtPrice).SetAsFloat(prices[i]);
            }
        });
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryGYSList,
                                        [](TXJBillInputJob& job) { job.Data.GYSName = "A,B,A"; });
        // A level save consists of two jobs, the lines here and the quotes or goods lists in the
        // next; both need an answer for a confirm to succeed.
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove, [](TXJBillApproveJob&) {});
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody, [](TXJBillApproveJob&) {});
    }
    // Closes the screens while the session and the service still exist, as members and bases are
    // destroyed after this body.
    ~XJApproveTest() override { GetFrameMgr().CloseAll(); }
    // The level travels as the last argument of ShowFrame; no workflow parameter is given, so the
    // screen works by level.
    TFrmXJBillApprove& Open(int level) {
        auto* f = dynamic_cast<TFrmXJBillApprove*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_XJBillApprove, nullptr, level));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    TFakeService& service;
};

TEST_F(XJApproveTest, LevelThreeLoadsNothing) {
    auto& f = Open(3);
    EXPECT_EQ(f.Lines().Count(), 0);
    EXPECT_EQ(service.Calls<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv1), 0);
    EXPECT_EQ(service.Calls<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv2), 0);
    // Brings the enabled states up to date before they are read.
    f.UpdateActions();
    EXPECT_FALSE(f.ActAllConfirm.Enabled());
    EXPECT_FALSE(f.GvGYSSel.Enabled());
    // Levels 1 and 2 have results to store; asking for one at level 3 throws.
    EXPECT_THROW(XJLevelResult(3, 1), EQELException);
}

TEST_F(XJApproveTest, LinesSortedSuppliersReversedAndTheLowestPrice) {
    auto& f = Open(1);
    ASSERT_EQ(f.Lines().Count(), 2);
    EXPECT_EQ(f.GvApprove.Cells(xaWPCode, 1), "0101");
    EXPECT_EQ(f.GvApprove.Cells(xaOpinion, 1), "通过");
    const auto& sent = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData);
    // Opening makes the first sorted line current, "0101" with goods 10, and loads its suppliers
    // at once.
    EXPECT_EQ(sent.Data.WPID, 10);
    EXPECT_EQ(sent.Data.Level, 0);  // level - 1
    // The answer came as A, B, C. Reversed, row 1 is C with ID 3, row 2 is B with ID 2 and row 3
    // is A with ID 1; the tests below rely on these positions.
    EXPECT_EQ(f.GvGYSSel.Cells(xsGYS, 1), "C");
    EXPECT_EQ(f.GvGYSSel.Cells(xsGYS, 2), "B");
    EXPECT_EQ(f.GvGYSSel.Cells(xsGYS, 3), "A");
    EXPECT_EQ(f.GvGYSSel.Cells(xsJoin, 2), "参选");  // B is the default supplier
    EXPECT_EQ(f.GvGYSSel.Cells(xsJoin, 1), "不参选");
    // The service sends no default price. The 3 comes from the quotes 5, 3 and 4, being B's price
    // and the lowest.
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(xjpDefPrice).AsFloat(), 3);
    EXPECT_EQ(f.lcbGYSName.Count(), 2);  // "A,B,A": each once
    // Moving to the second line loads its suppliers.
    f.GvApprove.FocusCell(xaOpinion, 2);
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData).Data.WPID, 11);
}

TEST_F(XJApproveTest, TheDefaultSupplierMustTakePart) {
    auto& f = Open(1);
    user.ExpectHint("本供应商被选为默认供应商，您可以把默认供应商改为其他供应商，重试一下。");
    // Row 2 is B, the line's default supplier, so opting out is refused with a hint and the cell
    // goes back.
    f.GvGYSSel.UserEditCell(xsJoin, 2, "不参选");
    user.Verify();
    EXPECT_EQ(f.GvGYSSel.Cells(xsJoin, 2), "参选");
    EXPECT_EQ(f.Suppliers().ItemAs<TK8CacheItem>(1).FieldByColumnID(xjtJoin).AsInteger(), 1);
    // A supplier not taking part cannot become the default; one taking part can.
    f.GvGYSSel.FocusCell(xsGYS, 1);
    // A double click works on the focused row. C does not take part yet, so the default remains
    // supplier 2.
    f.GvGYSSel.UserDblClick();
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(xjpDefGHS).AsInteger(), 2);
    f.GvGYSSel.UserEditCell(xsJoin, 1, "参选");
    f.GvGYSSel.FocusCell(xsGYS, 1);
    f.GvGYSSel.UserDblClick();
    // Once C takes part, the same double click makes it the default.
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(xjpDefGHS).AsInteger(), 3);
    EXPECT_EQ(f.GvApprove.Cells(xaGYS, 1), "C");
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(xjpDefPrice).AsFloat(), 3);  // level mode: price stays
    // C now the default, B opted out: the save is refused when the default does not take part.
    f.GvGYSSel.UserEditCell(xsJoin, 2, "不参选");
    // Written straight to the row, since the grid refuses to opt the default supplier out. This is
    // the state that the check at saving has to catch.
    f.Suppliers().ItemAs<TK8CacheItem>(0).FieldByColumnID(xjtJoin).SetAsInteger(0);
    user.ExpectAsk("您确认数据准确无误，要确认保存吗？", true);
    // The question comes first and is answered yes; the refusal is thrown after it and before
    // anything is sent.
    EXPECT_THROW(f.Confirm(), EQELException);
    user.Verify();
    EXPECT_EQ(service.Calls<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove), 0);
}

TEST_F(XJApproveTest, ValidityInDaysOrAsADate) {
    auto& f = Open(1);
    // The login date, as the error text for the dates names it. Validity is counted from it.
    const double login = EncodeDate(2026, 3, 15);
    auto& line = f.Lines().ItemAs<TK8CacheItem>(0);
    struct Case {
        int col;
        const char* text;
        const char* error;  // "" accepted
        // Days the line holds after the edit. For a refused entry that is the value left by the
        // case before.
        int days;
    };
    // The cases run in order on one line. After 30 is accepted, the refused "0" and the date
    // before login leave 30 standing. The login date itself is accepted and gives 0 days, though 0
    // cannot be typed as days; 2026-04-04 gives 16 + 4 = 20.
    const Case cases[] = {
        {xaDays, "-1", "您所设定的失效天数必须大于0!", 0},
        {xaDays, "abc", "您所设定的失效天数必须大于0!", 0},
        {xaDays, "30", "", 30},
        {xaDays, "0", "您所设定的失效天数必须大于0!", 30},
        {xaDate, "2026-03-14", "您所设定的失效日期必须大于您当前的登录日期2026-03-15!", 30},
        {xaDate, "2026-03-15", "", 0},
        {xaDate, "2026-04-04", "", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // A refused validity leaves UserEditCell as an exception, so its text is caught and
        // compared, with an empty text meaning accepted.
        try {
            f.GvApprove.UserEditCell(c.col, 1, c.text);
        } catch (const EQELException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(line.FieldByColumnID(xjpEffectDays).AsInteger(), c.days);
        if (!*c.error) {
            // Dates are numbers of days, so the expiry date is the login date plus the days,
            // whichever of the two was typed.
            EXPECT_EQ(line.FieldByColumnID(xjpInvalidDate).AsFloat(), login + c.days);
        }
    }
    // A price typed as text is refused and the line keeps its price.
    f.GvApprove.UserEditCell(xaPrice, 1, "三元");
    // Unlike a bad validity, a bad price is dropped without an exception; one thrown here would
    // fail the test.
    EXPECT_EQ(line.FieldByColumnID(xjpDefPrice).AsFloat(), 3);
}

TEST_F(XJApproveTest, AllConfirmSendsLevelResultsAndGoods) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        auto& f = Open(level);
        // Row 2 is "0102" with goods 11; the first line keeps the default "通过".
        f.GvApprove.UserEditCell(xaOpinion, 2, "不通过");
        user.ExpectAsk("您确认数据准确无误，要确认保存吗？", true);
        f.AllConfirm();
        user.Verify();
        auto& save = const_cast<TXJBillApproveJob&>(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove));
        const auto& body = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
        ASSERT_EQ(save.Count(), 2);
        auto& accepted = save.ItemAs<TK8CacheItem>(0);
        auto& rejected = save.ItemAs<TK8CacheItem>(1);
        // Acceptance is stored as 0 at level 1 and as 1 at level 2, while a rejection is -1 at
        // both.
        EXPECT_EQ(accepted.FieldByColumnID(xjpApproveResult).AsInteger(), level == 1 ? 0 : 1);
        EXPECT_EQ(rejected.FieldByColumnID(xjpApproveResult).AsInteger(), -1);
        EXPECT_EQ(body.Data.Level, level);
        // Accepted goods go into NewWpIDs and rejected ones into OldWpIDs.
        EXPECT_EQ(body.Data.NewWpIDs, (std::vector<int32_t>{10}));
        EXPECT_EQ(body.Data.OldWpIDs, (std::vector<int32_t>{11}));
        // Each level writes its date and approver into columns of its own, for accepted and
        // rejected lines alike.
        const int16_t date = level == 1 ? xjpLv1Date : xjpLv2Date;
        const int16_t man = level == 1 ? xjpLv1Man : xjpLv2Man;
        EXPECT_EQ(accepted.FieldByColumnID(date).AsFloat(), EncodeDate(2026, 3, 15));
        EXPECT_EQ(rejected.FieldByColumnID(man).AsString(), "admin");
        // Acceptance at level 2 moves the line on to state 1; at level 1 the state stays 0.
        EXPECT_EQ(accepted.FieldByColumnID(xjpPipeState).AsInteger(), level == 2 ? 1 : 0);
        EXPECT_EQ(f.Lines().Count(), 0);
        EXPECT_EQ(f.Suppliers().Count(), 0);
        // The next level must open a new screen rather than meet the emptied one.
        GetFrameMgr().CloseAll();
    }
}

TEST_F(XJApproveTest, ConfirmSavesTheCurrentLineWithItsSuppliers) {
    auto& f = Open(1);
    user.ExpectAsk("您确认数据准确无误，要确认保存吗？", true);
    f.ActConfirm.Execute();
    user.Verify();
    auto& save = const_cast<TXJBillApproveJob&>(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove));
    ASSERT_EQ(save.Count(), 1);
    EXPECT_EQ(save.ItemAs<TK8CacheItem>(0).FieldByColumnID(xjpWP).AsInteger(), 10);
    // A single confirm sends the three quotes of the current line along with it.
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody).Count(), 3);
    ASSERT_EQ(f.Lines().Count(), 1);
    // The saved line leaves the screen, the remaining one becomes current and its suppliers are
    // loaded without any click.
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData).Data.WPID, 11);
    EXPECT_EQ(f.Suppliers().Count(), 3);
}

TEST_F(XJApproveTest, AFailingHistoryQueryIsToldAndTheScreenGoesOn) {
    // Set before opening: the lines still load, because the history is not asked for until the
    // query button is clicked.
    service.Fail<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryDataForApprov, "历史数据不可用。");
    auto& f = Open(1);
    f.CbHistory.UserClick();
    EXPECT_TRUE(f.HistoryPanel.Visible());
    user.ExpectWarning("历史价格查询失败：历史数据不可用。");
    f.BtnQuery.UserClick();
    user.Verify();
    EXPECT_EQ(f.Lines().Count(), 2);
    // Replaces the failure, so the same button on the same screen now gets its prices.
    service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryDataForApprov, [](TXJBillInputJob& job) {
        job.Data.PriceStat1 = Currency::FromDouble(5);
        job.Data.PriceStat2 = Currency::FromDouble(3);
        job.Data.PriceStat3 = Currency::FromDouble(4);
    });
    f.BtnQuery.UserClick();
    EXPECT_EQ(f.EdtLowest.Text(), "3");
    EXPECT_EQ(f.EdtHighest.Text(), "5");
    // The query goes by the code of the current line, which is the first one after sorting.
    EXPECT_EQ(service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryDataForApprov).Data.Code, "0101");
}

// A workflow of the inquiry approval bill: node 1 offers "同意" (to node 2)
// and "退回" (to node 3).
class XJApproveWorkflowTest : public XJApproveTest {
protected:
    // The base constructor has already set up the loads and level saves; this adds the workflow
    // and the two workflow saves.
    XJApproveWorkflowTest() {
        workflow::TWorkflowDef def;
        def.ID = 5;
        def.Name = "询价审批";
        def.BillNo = -1;
        workflow::TTrackNode first;
        first.ID = 1;
        first.Mode = 2;
        first.Actions.Items = {{11, "同意", 101}, {12, "退回", 102}};
        workflow::TTrackNode second;
        second.ID = 2;
        workflow::TTrackNode third;
        third.ID = 3;
        def.Nodes = {first, second, third};
        // A line gives its ID, then the node it leaves and the node it reaches. These IDs are
        // separate from the bill rows 100 and 101 that WhereIs is asked about below.
        def.Lines = {{101, 1, 2, nullptr}, {102, 1, 3, nullptr}};
        // Points into center, which keeps the workflow; it is used to ask where a bill row stands.
        scheduler = &center->AddWorkflow(def);
        // Must happen before the screen opens, as the screen looks for the workflow while it
        // opens.
        session.Context().Interfaces().Register<workflow::ITrackContext>(workflow::IID_TrackContext(), center);
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveApprove, [](TXJBillApproveJob&) {});
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveXJDT, [](TXJBillApproveJob&) {});
    }
    // Passing a workflow parameter is what asks for workflow mode; level is what the screen falls
    // back on when the start fails.
    TFrmXJBillApprove& OpenAt(workflow::TTrackParameter& parameter, int level = 0) {
        auto* f = dynamic_cast<TFrmXJBillApprove*>(
            GetFrameMgr().ShowFrame(nullptr, nullptr, cls_XJBillApprove, &parameter, level));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Built by its initializer before the constructor body adds the workflow to it.
    std::shared_ptr<workflow::TTrackCenter> center = std::make_shared<workflow::TTrackCenter>();
    workflow::TTrackScheduler* scheduler = nullptr;
};

TEST_F(XJApproveWorkflowTest, TheNodesLinesMoveAlongThePickedActions) {
    workflow::TTrackParameter at(5, 1);
    auto& f = OpenAt(at);
    ASSERT_NE(f.WorkActor(), nullptr);
    EXPECT_EQ(f.NodeID(), 1);
    EXPECT_EQ(f.NodeMode(), 2);
    // Node mode 2 takes the load of level 2, with the node and mode added and the query limited to
    // workflow 5, node 1.
    const auto& load = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv2);
    EXPECT_EQ(load.Data.DecideNode, 1);
    EXPECT_EQ(load.Data.NodeMode, 2);
    EXPECT_EQ(load.Data.QueryText, "(TrackID=5 and NodeID=1)");
    EXPECT_EQ(service.Calls<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv1), 0);
    ASSERT_EQ(f.Lines().Count(), 2);
    // A line without a choice starts with the node's first action, where level mode starts with
    // "通过".
    EXPECT_EQ(f.GvApprove.Cells(xaOpinion, 1), "同意");
    const auto& quotes = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData);
    EXPECT_EQ(quotes.Data.DecideNode, 1);
    // One less than the node mode, in the same way as level mode sends level - 1.
    EXPECT_EQ(quotes.Data.Level, 1);
    EXPECT_EQ(quotes.Data.NodeMode, 2);
    // A caption the node does not offer stores -1; "退回" its action.
    f.GvApprove.UserEditCell(xaOpinion, 2, "作废");
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(1).FieldByColumnID(xjpAction).AsInteger(), -1);
    f.GvApprove.UserEditCell(xaOpinion, 2, "退回");
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(1).FieldByColumnID(xjpAction).AsInteger(), 12);
    EXPECT_EQ(f.GvApprove.Cells(xaOpinion, 2), "退回");
    user.ExpectAsk("您确认数据准确无误，要确认保存吗？", true);
    f.ActAllConfirm.Execute();
    user.Verify();
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveApprove).Count(), 2);
    // Confirming everything still sends the quote job, but with no quotes in it; confirming one
    // line sends that line's three.
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveXJDT).Count(), 0);
    EXPECT_EQ(service.Calls<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove), 0);
    // Row 101 is on the first screen row and kept action 11, whose line leads to node 2.
    EXPECT_EQ(scheduler->WhereIs(101), 2);  // "0101", 同意
    EXPECT_EQ(scheduler->WhereIs(100), 3);  // "0102", 退回
    EXPECT_EQ(f.Lines().Count(), 0);
}

// The opinion cell's drop-down list, filled as it opens: the node's action captions at a workflow node,
// "通过" / "不通过" by level; the person's pick is stored as the line's action or level opinion.
TEST_F(XJApproveWorkflowTest, TheOpinionListOffersTheNodesActions) {
    // An opinion has two homes: column names the field that the pick is written to in the given
    // mode, and stored the value expected there.
    struct Case {
        bool workflow;
        std::vector<std::string> items;
        const char* pick;
        int16_t column;
        int32_t stored;
    };
    // On the screen a level rejection is held as 0; the -1 appears in the job when it is saved.
    // The 0 sent for an acceptance at level 1 therefore means something else.
    const Case cases[] = {{true, {"同意", "退回"}, "退回", xjpAction, 12},
                          {false, {"通过", "不通过"}, "不通过", xjpApproveResult, 0}};
    for (const Case& c : cases) {
        workflow::TTrackParameter at(5, 1);
        auto& f = c.workflow ? OpenAt(at) : Open(1);
        ASSERT_EQ(f.Lines().Count(), 2);
        f.Select("GvApprove", "9,2");  // the opinion of the second line
        // The list has to be in editing on the selected cell before it can drop down, so the case
        // stops here otherwise.
        ASSERT_TRUE(f.OpinionList.Editing());
        EXPECT_TRUE(f.OpinionList.Items().empty());  // filled when it opens
        f.OpinionList.DropDown();
        std::vector<std::string> items;
        for (const auto& item : f.OpinionList.Items()) items.push_back(item.Text);
        EXPECT_EQ(items, c.items);
        // Picks the caption the way a person would, so the step from caption to stored number is
        // covered too.
        f.SetValue("GvApprove", c.pick);
        EXPECT_EQ(f.GvApprove.Cells(xaOpinion, 2), c.pick);
        EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(1).FieldByColumnID(c.column).AsInteger(), c.stored);
        GetFrameMgr().CloseAll();
    }
}

TEST_F(XJApproveWorkflowTest, ConfirmSendsTheLineWithItsQuotesAndMovesIt) {
    workflow::TTrackParameter at(5, 1);
    auto& f = OpenAt(at);
    user.ExpectAsk("您确认数据准确无误，要确认保存吗？", true);
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveApprove).Count(), 1);
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveXJDT).Count(), 3);
    EXPECT_EQ(scheduler->WhereIs(101), 2);
    // Row 100 was not confirmed and has no place in the workflow yet, which WhereIs tells as 0.
    EXPECT_EQ(scheduler->WhereIs(100), 0);
    EXPECT_EQ(f.Lines().Count(), 1);
}

TEST_F(XJApproveWorkflowTest, AFailedStartShowsTheWorkflowsTextAndLeavesLevelMode) {
    // The center knows workflow 5 alone, so starting 9 fails.
    workflow::TTrackParameter unknown(9, 1);
    // Expected before the screen opens, because the warning appears during opening. Taking the
    // text from the center keeps the test free of its wording.
    user.ExpectWarning(workflow::TTrackCenter::TrackErrorMsg(1));
    auto& f = OpenAt(unknown, 1);
    user.Verify();
    EXPECT_EQ(f.WorkActor(), nullptr);
    // The screen goes on with level 1, the level passed beside the parameter, and loads that
    // level's lines once.
    EXPECT_EQ(service.Calls<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv1), 1);
    ASSERT_EQ(f.Lines().Count(), 2);
    EXPECT_EQ(f.GvApprove.Cells(xaOpinion, 1), "通过");
}

}  // namespace test_XJApprove
