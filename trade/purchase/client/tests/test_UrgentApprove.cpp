// The urgent approval screen against a fake purchasing service: the lines
// in reverse, the opinion to state per level, and nothing sent when a
// state cannot be worked out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_UrgentSGApprove.h"
#include "K8JXC_Job_UrgentProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_UrgentApprove {

using namespace platform;
using namespace platform::urgent_tables;
using namespace purchase_client;
using purchase_jobs::TUrgentApproveJob;

// The fixture answers both requests of the screen from memory. A load yields three lines with the
// ids 100 to 102, and a save is accepted without doing anything, so a test reads what was sent
// from the service and what is left from the form.
class UrgentApproveTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    UrgentApproveTest() : service(session.Service(0x12010000)) {
        service.Answer<TUrgentApproveJob>(purchase_jobs::jm_ua_LoadSGBill, [](TUrgentApproveJob& job) {
            for (int i = 0; i < 3; ++i) {
                auto& line = TableLabelByID(tbl_JXC_JJSQDB).CreateEmptyCacheItem(job);
                line.FieldByColumnID(1).SetAsInteger(100 + i);
                line.FieldByColumnID(jjbSQCode).SetAsString("JJ" + std::to_string(i + 1));
                line.FieldByColumnID(jjbWP).SetAsInteger(10);
                line.FieldByColumnID(jjbQty).SetAsFloat(5);
                line.FieldByColumnID(jjbDept).SetAsInteger(3);
                // The state follows the level asked for. Lines loaded at level 2 carry state 2,
                // which cannot be mistaken for the 3 or -1 a confirmation sends.
                line.FieldByColumnID(jjbPipeState).SetAsInteger(job.Data.Level);
            }
        });
        service.Answer<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove, [](TUrgentApproveJob&) {});
    }
    // The body of a destructor runs before the bases are destroyed, so the frames close while the
    // session of the trade fixture still exists.
    ~UrgentApproveTest() override { GetFrameMgr().CloseAll(); }
    TFrmUrgentApprove& Open(int level) {
        auto* f = dynamic_cast<TFrmUrgentApprove*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020029, nullptr, level));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Reads the ids in the order the form holds its lines, so one comparison covers both the order
    // and which lines remain.
    std::vector<int32_t> ShownIDs(TFrmUrgentApprove& f) {
        std::vector<int32_t> ids;
        for (int i = 0; i < f.Lines().Count(); ++i) ids.push_back(f.Lines().ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger());
        return ids;
    }
    TFakeService& service;
};

TEST_F(UrgentApproveTest, LinesInReverseWithPurchasePresetAtTheOpeningLevel) {
    auto& f = Open(2);
    EXPECT_EQ(f.Level(), 2);
    EXPECT_EQ(service.LastSent<TUrgentApproveJob>(purchase_jobs::jm_ua_LoadSGBill).Data.Level, 2);
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{102, 101, 100}));
    // Grid rows count from 1 and Lines() from 0: row 1 is item 0 with id 102, whose code was built
    // from i = 2.
    EXPECT_EQ(f.GvApprove.Cells(uaCode, 1), "JJ3");
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.GvApprove.Cells(uaOpinion, r), "采购");
    EXPECT_EQ(f.EdtApproveMan.Text(), "admin");
    EXPECT_EQ(f.LayoutKey(), "JXCCG紧急申购审批");
    f.Action1.Execute();  // the hidden switch reloads at level 1
    EXPECT_EQ(service.LastSent<TUrgentApproveJob>(purchase_jobs::jm_ua_LoadSGBill).Data.Level, 1);
}

TEST_F(UrgentApproveTest, OpinionToStatePerLevel) {
    struct Case {
        int level;
        int opinion;
        int state;  // 0: the "SetPipeState" error
    };
    // Purchase (1) leads to the next level's number, 1 to 2 and 2 to 3, and no purchase (0) gives
    // -1 at each of the three levels. Purchase at level 3 and the unknown opinion 5 have no state.
    const Case cases[] = {{1, 1, 2}, {1, 0, -1}, {2, 1, 3}, {2, 0, -1}, {3, 1, 0}, {3, 0, -1}, {1, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.opinion));
        if (c.state != 0) {
            EXPECT_EQ(UrgentApprovedState(c.opinion, c.level), c.state);
            continue;
        }
        // The message is compared as well as the type, which EXPECT_THROW alone would not do.
        // ADD_FAILURE catches a call that returns a state after all.
        try {
            UrgentApprovedState(c.opinion, c.level);
            ADD_FAILURE() << "no error";
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), "SetPipeState");
        }
    }
    EXPECT_THROW(ApproveResultText(2), EQELException);
    EXPECT_THROW(ApproveResultValue("待定"), EQELException);
}

TEST_F(UrgentApproveTest, ConfirmSendsTheCurrentLineWithItsStateThenAll) {
    auto& f = Open(2);
    // The focused row decides which line is confirmed. Row 2 of the reversed list is id 101.
    f.GvApprove.FocusCell(uaOpinion, 2);
    f.GvApprove.UserEditCell(uaOpinion, 2, "不采购");
    f.GvApprove.UserEditCell(uaRemark, 2, "不急");
    f.ActConfirm.Execute();
    auto sent = service.Sent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]->Count(), 1);
    auto& copy = sent[0]->ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(copy.FieldByColumnID(1).AsInteger(), 101);
    // With the preset opinion level 2 would have given 3, so -1 proves that the edited cell was
    // used.
    EXPECT_EQ(copy.FieldByColumnID(jjbPipeState).AsInteger(), -1);  // not 3
    EXPECT_EQ(copy.FieldByColumnID(jjbApproveRemark).AsString(), "不急");
    EXPECT_EQ(copy.FieldByColumnID(jjbApprover).AsString(), "admin");
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{102, 100}));
    // The two lines left still have the preset opinion, so both go in one request with state 2 + 1
    // = 3.
    f.ActAllConfirm.Execute();
    sent = service.Sent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1]->Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(sent[1]->ItemAs<TK8CacheItem>(i).FieldByColumnID(jjbPipeState).AsInteger(), 3);
    EXPECT_TRUE(f.Lines().IsEmpty());
}

TEST_F(UrgentApproveTest, AtLevelThreePurchaseSendsNothingAndNoPurchaseStillGoes) {
    auto& f = Open(3);
    f.GvApprove.FocusCell(uaOpinion, 1);
    // The lines open with the preset purchase, for which level 3 has no state. The action is
    // executed directly here, so the exception reaches the test.
    EXPECT_THROW(f.ActAllConfirm.Execute(), EQELException);
    // Nothing may be sent, not even in part, when a state is missing.
    EXPECT_TRUE(service.Sent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove).empty());
    EXPECT_EQ(f.Lines().Count(), 3);
    // No purchase has a state at level 3 too, so the line that was just refused can now be
    // confirmed by itself.
    f.GvApprove.UserEditCell(uaOpinion, 1, "不采购");
    f.ActConfirm.Execute();
    const auto& sent = service.LastSent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove);
    EXPECT_EQ(sent.ItemAs<TK8CacheItem>(0).FieldByColumnID(jjbPipeState).AsInteger(), -1);
    EXPECT_EQ(f.Lines().Count(), 2);
    // The question is arranged before the call that asks it. Answering no must turn canClose from
    // true to false.
    user.ExpectAsk("还有订单待处理，您确定要退出吗?", false);
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    user.Verify();
}

TEST_F(UrgentApproveTest, TabGoesDateApproverGridAndRoundAgain) {
    auto& f = Open(1);
    f.DpeApproveDate.SetFocus();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // The key goes to whichever control has the focus, so each step starts where the last one
        // ended. The third step has to come back to the date.
        f.PressKey(FocusedControl(f)->Name, VK_TAB);
        names.push_back(FocusedControl(f)->Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"EdtApproveMan", "GvApprove", "DpeApproveDate"}));
}

TEST_F(UrgentApproveTest, SavingMovesTheFocusToTheApproverAndTakesTheCellBeingEdited) {
    auto& f = Open(1);
    // "不采购" picked from the opinion list of the first row, not yet entered.
    f.Select("GvApprove", std::to_string(uaOpinion) + ",1");
    ASSERT_TRUE(f.OpinionEditor.ChooseText("不采购"));
    f.Execute("确认");
    const auto& sent = service.LastSent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove);
    EXPECT_EQ(sent.ItemAs<TK8CacheItem>(0).FieldByColumnID(1).AsInteger(), 102);
    // Had the confirmation read the line before ending the edit, the preset opinion would have
    // gone out as state 2.
    EXPECT_EQ(sent.ItemAs<TK8CacheItem>(0).FieldByColumnID(jjbPipeState).AsInteger(), -1);
    EXPECT_TRUE(f.EdtApproveMan.Focused());
    // A remark typed and not entered goes with "全部确认".
    f.Select("GvApprove", std::to_string(uaRemark) + ",2");
    // The first confirmation removed id 102, so row 2 is now id 100, the second item of the next
    // request.
    f.RemarkEditor.SetEditText("尽快");
    f.Execute("全部确认");
    const auto& all = service.LastSent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove);
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all.ItemAs<TK8CacheItem>(1).FieldByColumnID(jjbApproveRemark).AsString(), "尽快");
    EXPECT_TRUE(f.EdtApproveMan.Focused());
    user.Verify();
}

TEST_F(UrgentApproveTest, AfterAStateThatCannotBeWorkedOutTheFocusIsOnTheApprover) {
    auto& f = Open(3);
    f.Select("GvApprove", std::to_string(uaRemark) + ",1");
    f.RemarkEditor.SetEditText("三级");
    // Run by its caption, the action ends in a message to the user, not in an exception as with a
    // direct Execute. The preset purchase at level 3 is what fails.
    user.ExpectMessage("SetPipeState");
    f.Execute("确认");
    user.Verify();
    EXPECT_TRUE(service.Sent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove).empty());
    EXPECT_TRUE(f.EdtApproveMan.Focused());
    // The remark was taken into the line, which stays.
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(jjbApproveRemark).AsString(), "三级");
    EXPECT_EQ(f.Lines().Count(), 3);
}

TEST_F(UrgentApproveTest, WithTheApproverDisabledConfirmLeavesTheFocusOnTheToolBar) {
    auto& f = Open(1);
    // A disabled control cannot take the focus, so the usual move to the approver is not available
    // here.
    f.EdtApproveMan.SetEnabled(false);
    f.Select("GvApprove", std::to_string(uaRemark) + ",1");
    f.RemarkEditor.SetEditText("先买");
    f.Execute("确认");
    EXPECT_TRUE(f.ToolBar.Focused());
    // The typed remark still reaches the request, so ending the cell edit must not depend on the
    // approver getting the focus.
    EXPECT_EQ(service.LastSent<TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove)
                  .ItemAs<TK8CacheItem>(0).FieldByColumnID(jjbApproveRemark).AsString(),
              "先买");
}

}  // namespace test_UrgentApprove
