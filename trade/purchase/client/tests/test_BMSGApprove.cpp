// The department's approval screen against a fake purchasing service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_BMSGApprove.h"
#include "K8JXC_Frame_ViewStockYE.h"
#include "K8JXC_Job_SGProcess.h"
#include "K8JXC_Util_CGDefine.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_BMSGApprove {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TSGBillApproveJob;

// Plays the purchasing service for the approval screen: loading yields three lines, saving is
// accepted without change, and the jobs sent can be read back. Frames are opened through the frame
// manager, as in the program.
class BMSGApproveTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    BMSGApproveTest() : service(session.Service(0x12010000)) {
        service.Answer<TSGBillApproveJob>(purchase_jobs::jm_sgba_LoadSGBill, [this](TSGBillApproveJob& job) {
            ++loads;
            // The kind requested by the screen decides the goods name, 大米 for 0 and 牛奶 otherwise,
            // so a test can tell from the grid which load filled it.
            const int kind = job.Data.LoadKind;
            for (int i = 0; i < 3; ++i) {
                auto& line = TableLabelByID(tbl_JXC_SQDB).CreateEmptyCacheItem(job);
                // The lines get the ids 100, 101 and 102 with the numbers SQ1, SQ2 and SQ3, in
                // this order; the tests rely on it to see the reversal on the screen.
                line.FieldByColumnID(1).SetAsInteger(100 + i);
                line.FieldByColumnID(sqbSQCode).SetAsString("SQ" + std::to_string(i + 1));
                line.FieldByColumnID(sqbWP).SetAsInteger(10);
                line.FieldByColumnID(sqbWPName).SetAsString(kind == 0 ? "大米" : "牛奶");
                // Requested and approved quantity are both 5 with a maximum of 8, which leaves
                // room for an accepted raise such as 6.5 and for a refusal such as 9.
                line.FieldByColumnID(sqbRqrQty).SetAsFloat(5);
                line.FieldByColumnID(sqbApprvQty).SetAsFloat(5);
                line.FieldByColumnID(sqbMaxApprvQty).SetAsFloat(8);
                line.FieldByColumnID(sqbKind).SetAsInteger(kind);
                line.FieldByColumnID(sqbDept).SetAsInteger(3);
                line.FieldByColumnID(sqbPipeState).SetAsInteger(1);
            }
        });
        service.Answer<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove, [](TSGBillApproveJob&) {});
        service.Answer<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance,
                                                            [](purchase_jobs::TCGGetStockBalanceJob&) {});
    }
    // The frames belong to the global frame manager, so they are closed here, before the fixture
    // that answers their requests goes away.
    ~BMSGApproveTest() override { GetFrameMgr().CloseAll(); }
    TFrmBMSGApprove& Open() {
        auto* f = dynamic_cast<TFrmBMSGApprove*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020020));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Lists the ids in the order of the screen's collection. Grid row 1 shows item 0, so row r
    // corresponds to index r - 1.
    std::vector<int32_t> ShownIDs(TFrmBMSGApprove& f) {
        std::vector<int32_t> ids;
        for (int i = 0; i < f.Lines().Count(); ++i) ids.push_back(f.Lines().ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger());
        return ids;
    }
    TFakeService& service;
    int loads = 0;
};

TEST_F(BMSGApproveTest, LinesInReverseWithPurchasePreset) {
    auto& f = Open();
    EXPECT_EQ(f.EdtApproveMan.Text(), "admin");
    EXPECT_EQ(f.DpeApproveDate.Date(), EncodeDate(2026, 3, 15));
    // The service answered 100, 101, 102 and the screen holds them the other way round, so row 1
    // is the line with id 102 and number SQ3.
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{102, 101, 100}));
    EXPECT_EQ(f.GvApprove.Cells(bmaCode, 1), "SQ3");
    // The opinion is already set to purchase on each of the three rows before anyone has touched
    // them.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.GvApprove.Cells(bmaOpinion, r), "采购");
    EXPECT_EQ(service.LastSent<TSGBillApproveJob>(purchase_jobs::jm_sgba_LoadSGBill).Data.LoadKind, 0);
    EXPECT_EQ(f.LayoutKey(), "JXCCG申购审批");
    f.CbbAppType.UserSelect("库房申购");  // a change reloads
    EXPECT_EQ(service.LastSent<TSGBillApproveJob>(purchase_jobs::jm_sgba_LoadSGBill).Data.LoadKind, 1);
    EXPECT_EQ(f.GvApprove.Cells(bmaWPName, 1), "牛奶");
}

// Types values into the first row and compares the cell, the approved quantity and the pipe state
// after each entry, for accepted and refused values.
TEST_F(BMSGApproveTest, QuantityAndOpinionEntriesAsATable) {
    auto& f = Open();
    struct Case {
        int col;
        const char* typed;
        const char* error;  // "" accepted
        double qty;         // the line's approved quantity after
        int state;          // the line's pipe state after
    };
    // The cases build on one another: 6.5 stays through the refusals until 0.25 replaces it. The
    // text "1,2" is read as 12, which is above the maximum of 8. Changing the opinion moves the
    // state to -1 and back to 2 without touching the quantity.
    const Case cases[] = {
        {bmaApprvQty, "6.5", "", 6.5, 2},
        {bmaApprvQty, "1,2", "您所设定的批准数量12.00不得大于8.00", 6.5, 2},
        {bmaApprvQty, "0", "您所设定的批准数量必须大于0!", 6.5, 2},
        {bmaApprvQty, "-1", "您所设定的批准数量必须大于0!", 6.5, 2},
        {bmaApprvQty, "abc", "您所设定的批准数量必须大于0!", 6.5, 2},  // no number: refused, kept
        {bmaApprvQty, "0.25", "", 0.25, 2},  // a fraction
        {bmaOpinion, "不采购", "", 0.25, -1},
        {bmaOpinion, "采购", "", 0.25, 2},
    };
    auto& line = f.Lines().ItemAs<TK8CacheItem>(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cell's text is kept to show that a refused entry leaves the grid as it was.
        const std::string before = f.GvApprove.Cells(c.col, 1);
        if (*c.error) {
            try {
                f.GvApprove.UserEditCell(c.col, 1, c.typed);
                // Reached just when the entry was not refused, since a refusal leaves the try
                // block by an exception.
                ADD_FAILURE() << "accepted";
            } catch (const EQELException& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
            EXPECT_EQ(f.GvApprove.Cells(c.col, 1), before);
        } else {
            f.GvApprove.UserEditCell(c.col, 1, c.typed);
        }
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(sqbApprvQty).AsFloat(), c.qty);
        EXPECT_EQ(line.FieldByColumnID(sqbPipeState).AsInteger(), c.state);
    }
    f.GvApprove.UserEditCell(bmaRemark, 1, "数量减半");
    EXPECT_EQ(line.FieldByColumnID(sqbApprvRemark).AsString(), "数量减半");
}

TEST_F(BMSGApproveTest, ConfirmSendsACopyOfTheCurrentLineOrAll) {
    auto& f = Open();
    // The focused row decides which line is confirmed. Row 2 is item 1, the line with id 101.
    f.GvApprove.FocusCell(bmaApprvQty, 2);
    f.GvApprove.UserEditCell(bmaOpinion, 2, "不采购");
    f.ActConfirm.Execute();
    auto sent = service.Sent<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]->Count(), 1);
    auto& copy = sent[0]->ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(copy.FieldByColumnID(1).AsInteger(), 101);
    EXPECT_EQ(copy.FieldByColumnID(sqbPipeState).AsInteger(), -1);
    // Approver and date were not on the loaded line; the confirmation fills them in from the
    // values shown at the top of the screen.
    EXPECT_EQ(copy.FieldByColumnID(sqbApprover).AsString(), "admin");
    EXPECT_EQ(copy.FieldByColumnID(sqbApprvDate).AsFloat(), EncodeDate(2026, 3, 15));
    // The confirmed line leaves the screen and the other two keep their order.
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{102, 100}));
    f.ActAllConfirm.Execute();
    sent = service.Sent<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove);
    // Sent returns the earlier jobs too, so the second confirmation is the element at index 1,
    // with the two lines that were left.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]->Count(), 2);
    EXPECT_TRUE(f.Lines().IsEmpty());
    // The enabled state is worked out by Update, so it has to run before the flag is read.
    f.ActConfirm.Update();
    EXPECT_FALSE(f.ActConfirm.Enabled());
    // An empty screen closes without asking.
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    EXPECT_TRUE(canClose);
}

// The lines may leave the screen just after a successful save. When the service fails, the
// exception reaches the caller and the three lines stay, so closing has unfinished work to ask
// about.
TEST_F(BMSGApproveTest, AFailedConfirmationKeepsTheLinesAndClosingAsks) {
    auto& f = Open();
    service.Fail<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove, "审批保存失败。");
    EXPECT_THROW(f.ActAllConfirm.Execute(), EQELException);
    EXPECT_EQ(f.Lines().Count(), 3);
    user.ExpectAsk("还有申购单待处理，您确定要退出吗?", false);
    // Starts as true, so a false afterwards can only come from the answer no.
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    user.Verify();
}

TEST_F(BMSGApproveTest, StockOfAStockRequisitionLineWithoutAStore) {
    auto& f = Open();
    f.CbbAppType.UserSelect("库房申购");
    f.GvApprove.FocusCell(bmaApprvQty, 1);
    // The modal frame opens inside Execute, so its handling is arranged beforehand; the handler
    // closes it with result 1.
    user.ExpectModalFrame(TFrmViewStockYE::K8ClassID, [](TQELClientBaseFrame& d) { d.SetModalResult(1); });
    f.ActBudget.Execute();
    user.Verify();
    const auto& sent = service.LastSent<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance);
    // The service's lines carry no store, so the balance is requested with store 0 for goods 10.
    EXPECT_EQ(sent.Data.StoreID, 0);
    EXPECT_EQ(sent.Data.WPID, 10);
}

// The names of the controls the focus visits, pressing Tab from the date on.
std::vector<std::string> TabWalk(TControl& frame, const char* from, int presses) {
    std::vector<std::string> names;
    frame.FindControl(from)->SetFocus();
    for (int i = 0; i < presses; ++i) {
        // The key goes to the control that has the focus at that moment, so the walk follows the
        // frame's own tab order. The starting control is not in the result unless the walk comes
        // back to it.
        frame.PressKey(FocusedControl(frame)->Name, VK_TAB);
        names.push_back(FocusedControl(frame)->Name);
    }
    return names;
}

TEST_F(BMSGApproveTest, TabGoesDateApproverKindGridAndRoundAgain) {
    auto& f = Open();
    EXPECT_EQ(TabWalk(f, "DpeApproveDate", 4),
              (std::vector<std::string>{"EdtApproveMan", "CbbAppType", "GvApprove", "DpeApproveDate"}));
}

// Confirms twice with an entry still open in the grid, once a typed quantity and once a chosen
// opinion, and checks that the sent job holds the new value.
TEST_F(BMSGApproveTest, ConfirmTakesTheCellBeingEditedAsTheFocusLeavesTheGrid) {
    auto& f = Open();
    // The approved quantity of the second row typed, not yet entered: Ctrl+S in the grid sends it.
    f.Select("GvApprove", std::to_string(bmaApprvQty) + ",2");
    ASSERT_TRUE(f.TextEditor.Editing());
    f.TextEditor.SetEditText("6");
    f.PressKey("GvApprove", 'S', ssCtrl);
    auto sent = service.Sent<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->ItemAs<TK8CacheItem>(0).FieldByColumnID(1).AsInteger(), 101);
    EXPECT_DOUBLE_EQ(sent[0]->ItemAs<TK8CacheItem>(0).FieldByColumnID(sqbApprvQty).AsFloat(), 6);
    // Focus has moved from the grid to the tool bar; that move is what enters the 6 into the line
    // before it is sent.
    EXPECT_TRUE(f.ToolBar.Focused());
    // The opinion picked from its list and not yet entered: "全部确认" from the tool bar sends it.
    f.Select("GvApprove", std::to_string(bmaOpinion) + ",1");
    ASSERT_TRUE(f.OpinionEditor.Editing());
    ASSERT_TRUE(f.OpinionEditor.ChooseText("不采购"));
    f.Execute("BtnAllConfirm");
    sent = service.Sent<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1]->Count(), 2);
    EXPECT_EQ(sent[1]->ItemAs<TK8CacheItem>(0).FieldByColumnID(sqbPipeState).AsInteger(), -1);
    // The second line was not edited. Its state is 2, not the 1 it was loaded with, because the
    // preset purchase opinion counts as a decision.
    EXPECT_EQ(sent[1]->ItemAs<TK8CacheItem>(1).FieldByColumnID(sqbPipeState).AsInteger(), 2);
    EXPECT_TRUE(f.Lines().IsEmpty());
    user.Verify();
}

// An open entry that fails its check must stop the confirmation: nothing is sent and the three
// lines remain.
TEST_F(BMSGApproveTest, AQuantityRefusedAsTheFocusLeavesStopsTheConfirmationInTheGrid) {
    auto& f = Open();
    struct Case {
        const char* typed;
        const char* error;
    };
    const Case cases[] = {{"0", "您所设定的批准数量必须大于0!"}, {"9", "您所设定的批准数量9.00不得大于8.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f.Select("GvApprove", std::to_string(bmaApprvQty) + ",1");
        f.TextEditor.SetEditText(c.typed);
        // Here the refusal arrives as a message to the user, unlike a direct cell edit, where the
        // test catches the exception itself.
        user.ExpectMessage(c.error);
        f.Execute("确认");
        user.Verify();
        EXPECT_TRUE(service.Sent<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove).empty());
        EXPECT_TRUE(f.GvApprove.Focused());  // the person corrects the cell where it is
        EXPECT_EQ(f.GvApprove.Row(), 1);
        // The cell and the line are back at 5, which also gives the second case the same starting
        // point as the first.
        EXPECT_EQ(f.GvApprove.Cells(bmaApprvQty, 1), "5");
        EXPECT_DOUBLE_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(sqbApprvQty).AsFloat(), 5);
        EXPECT_EQ(f.Lines().Count(), 3);
    }
}

TEST_F(BMSGApproveTest, ARefreshDropsTheCellBeingEdited) {
    auto& f = Open();
    f.Select("GvApprove", std::to_string(bmaRemark) + ",1");
    f.TextEditor.SetEditText("旧行的备注");
    f.Execute("刷新");
    EXPECT_FALSE(f.TextEditor.Editing());
    // Leaving the grid would enter an edit that was still open. Moving the focus away therefore
    // shows that the old remark was dropped and not merely hidden.
    f.DpeApproveDate.SetFocus();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.GvApprove.Cells(bmaRemark, r), "");
}

}  // namespace test_BMSGApprove
