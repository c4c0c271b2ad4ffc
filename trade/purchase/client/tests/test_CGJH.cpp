// The inquiry plan against a fake purchasing service: decisions to pipe
// states, the lines a save leaves out, the supplier from the inquiry
// history, requisition lines of a plan line and the close question.
#include <gtest/gtest.h>

#include "platform/core/errors.h"

#include <map>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CGJHD.h"
#include "K8JXC_Frame_XJViewer.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Job_XJProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CGJH {

using namespace platform;
using namespace platform::purchase_tables;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TCGSelectGYSJob;
using purchase_jobs::TXJBillApproveJob;

// One plan line as the fake service answers it. Supplier 0 means none is chosen yet, price 0 that
// there is no price; both keep a confirmed line from being saved.
struct Plan {
    const char* code;
    int goods, supplier;
    double price;
};

// The fake service builds its answer from plans on each load and takes no notice of what was
// saved. So all four lines return after a save, which is what the tests on reloading and closing
// rely on. A test opens the screen, edits grid cells, saves, and reads the request back through
// Sent.
class CGJHTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CGJHTest() : service(session.Service(0x12010000)) {
        service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadAssigned, [this](TCGSelectGYSJob& job) {
            ++loads;
            int id = 200;
            for (const Plan& p : plans) {
                auto& line = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
                // Ids run from 201 in the order of plans, not of the codes: 0103 is 201 and 0101
                // is 202.
                line.FieldByColumnID(1).SetAsInteger(++id);
                line.FieldByColumnID(jhbWP).SetAsInteger(p.goods);
                line.FieldByColumnID(jhbWPCode).SetAsString(p.code);
                line.FieldByColumnID(jhbRealQty).SetAsFloat(4);
                line.FieldByColumnID(jhxGYS).SetAsInteger(p.supplier);
                line.FieldByColumnID(jhxGYSName).SetAsString(p.supplier ? "甲公司" : "");
                line.FieldByColumnID(jhxPrice).SetAsFloat(p.price);
                // Each line arrives in state 3, the one a deferred line is saved with, yet the
                // screen starts it as confirmed.
                line.FieldByColumnID(jhbPipeState).SetAsInteger(3);
            }
        });
        // Goods 11 was quoted by two suppliers, the others by one.
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData, [](TXJBillApproveJob& job) {
            // Goods 11 gets suppliers 30 and 31, any other goods just 30. Neither is the 5 used in
            // plans, so taking a supplier over from the history is visible.
            for (int i = 0; i < (job.Data.WPID == 11 ? 2 : 1); ++i) {
                auto& q = TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(job);
                q.FieldByColumnID(xjtGYS).SetAsInteger(30 + i);
                q.FieldByColumnID(xjtGYSCode).SetAsString(i ? "031" : "030");
                q.FieldByColumnID(xjtGYSName).SetAsString(i ? "乙公司" : "丁公司");
                q.FieldByColumnID(xjtJoin).SetAsInteger(1);
            }
        });
        service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult, [](TCGSelectGYSJob&) {});
        service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSomeWPSelResult, [](TCGSelectGYSJob&) {});
    }
    // Runs before the base fixture is torn down, so the screens close while the session they use
    // still exists.
    ~CGJHTest() override { GetFrameMgr().CloseAll(); }
    TK8JXC_Frame_CGJH& Open() {
        auto* f = dynamic_cast<TK8JXC_Frame_CGJH*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020013));
        EXPECT_NE(f, nullptr);
        // The lines belong to a buyer: the load request carries the 7 set here.
        f->SetBuyer(7, "王采购");
        return *f;
    }
    // Pipe states of the last save by goods.
    std::map<int, int> Sent() {
        std::map<int, int> states;
        // The cast is needed because the items are read through the non-const ItemAs; nothing is
        // changed.
        auto& job = const_cast<TCGSelectGYSJob&>(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult));
        for (int i = 0; i < job.Count(); ++i) {
            auto& line = job.ItemAs<TK8CacheItem>(i);
            // Keyed by goods, so the result does not depend on the order sent. This works because
            // no goods occurs twice in plans.
            states[line.FieldByColumnID(jhbWP).AsInteger()] = line.FieldByColumnID(jhbPipeState).AsInteger();
        }
        return states;
    }
    TFakeService& service;
    int loads = 0;
    // One line for each case: 0103 has no supplier, 0101 is complete, 0102 was quoted by two
    // suppliers, 0104 has price 0. They are out of code order on purpose; the grid sorts them, so
    // its rows 1 to 4 are goods 10, 11, 12 and 13.
    std::vector<Plan> plans = {{"0103", 12, 0, 3}, {"0101", 10, 5, 2}, {"0102", 11, 5, 0.5}, {"0104", 13, 5, 0}};
};

TEST(CGJHDecision, DecisionsToPipeStates) {
    // The last pair is no known decision: such a value is passed through unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{jhdCancel, -1}, {jhdReassign, 1}, {jhdDefer, 3}, {jhdConfirm, 4}, {7, 7}};
    for (auto [decision, state] : cases) EXPECT_EQ(SupplierDecisionPipeState(decision), state) << decision;
    EXPECT_STREQ(SupplierDecisionCaption(jhdReassign), "重新分配");
}

TEST_F(CGJHTest, LinesStartConfirmedAndASaveLeavesOutWhatMayNotGo) {
    auto& f = Open();
    ASSERT_EQ(f.Lines().Count(), 4);
    EXPECT_EQ(f.K8GridView.Cells(jhWPCode, 1), "  0101");
    EXPECT_EQ(f.K8GridView.Cells(jhDecision, 1), "确认采购");
    EXPECT_EQ(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadAssigned).Data.CGYID, 7);
    // Modified straight after loading, without an edit, because confirmed lines are already
    // waiting to be saved.
    EXPECT_TRUE(f.Modified());
    f.K8GridView.UserEditCell(jhDecision, 4, "取消采购");  // 0104, price 0: cancelled lines go
    // "no": the goods quoted by two suppliers stays behind too; 0103 has no supplier.
    user.ExpectQuery("请确认是否要保存一物品多供应商的结果？\r\n注：没有确定供应商或单价为0的物品将不会保存。", mrNo);
    f.SaveAction.Execute();
    user.Verify();
    // Goods 10 is complete and goes as 4, goods 13 is cancelled and goes as -1 in spite of its
    // price 0. Goods 11 is held back by the "no", goods 12 by the missing supplier.
    EXPECT_EQ(Sent(), (std::map<int, int>{{10, 4}, {13, -1}}));
    auto& job = const_cast<TCGSelectGYSJob&>(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult));
    auto& first = job.ItemAs<TK8CacheItem>(0);
    // Quantity 4 at price 2 gives 8. The maker checked next is the user logged in, not the buyer
    // 7.
    EXPECT_EQ(first.FieldByColumnID(jhxMoney).AsFloat(), 8);
    EXPECT_EQ(first.FieldByColumnID(jhxMaker).AsString(), "admin");
    EXPECT_EQ(first.FieldByColumnID(jhbYear).AsInteger(), 2026);
    EXPECT_EQ(job.Data.CGYID, 7);
    EXPECT_EQ(loads, 2);  // loaded again: the lines left out are back
    EXPECT_EQ(f.Lines().Count(), 4);
    // "yes" sends the goods with two suppliers as well.
    f.K8GridView.UserEditCell(jhDecision, 3, "暂缓采购");  // 0103 without supplier, deferred: it goes
    user.ExpectQuery("请确认是否要保存一物品多供应商的结果？\r\n注：没有确定供应商或单价为0的物品将不会保存。", mrYes);
    f.SaveAction.Execute();
    // Goods 13 is missing now: the reload turned its cancellation back into a confirmation, and a
    // confirmed line with price 0 is not sent.
    EXPECT_EQ(Sent(), (std::map<int, int>{{10, 4}, {11, 4}, {12, 3}}));
    // Cancel sends nothing.
    user.ExpectQuery("请确认是否要保存一物品多供应商的结果？\r\n注：没有确定供应商或单价为0的物品将不会保存。", mrCancel);
    f.SaveAction.Execute();
    user.Verify();
    // The two saves above; the cancelled one adds none.
    EXPECT_EQ(service.Calls<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult), 2);
}

// A save whose request failed, tried again: the lines keep their
// decisions, so a deferred line goes as deferred (3), not as confirmed.
TEST_F(CGJHTest, ASaveTriedAgainAfterAFailedRequestSendsTheSame) {
    auto& f = Open();
    f.K8GridView.UserEditCell(jhDecision, 1, "暂缓采购");  // 0101
    // The single save works on the focused line, so the edit alone would not choose it.
    f.K8GridView.FocusCell(jhDecision, 1);
    service.Fail<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult, "保存失败。");
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    // The error of the service must reach the caller instead of being swallowed by the screen.
    EXPECT_THROW(f.SaveOneAction.Execute(), EQELException);
    user.Verify();
    EXPECT_EQ(f.K8GridView.Cells(jhDecision, 1), "暂缓采购");
    // Replaces the scripted failure, so the second attempt goes through.
    service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult, [](TCGSelectGYSJob&) {});
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.SaveOneAction.Execute();
    user.Verify();
    EXPECT_EQ(Sent(), (std::map<int, int>{{10, 3}}));
}

TEST_F(CGJHTest, SingleSaveSendsTheCurrentLineOnly) {
    auto& f = Open();
    f.K8GridView.FocusCell(jhDecision, 4);  // 0104: confirmed with price 0
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.SaveOneAction.Execute();
    // The question is asked all the same, but the line is then dropped and no request is made.
    EXPECT_EQ(service.Calls<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult), 0);
    f.K8GridView.FocusCell(jhDecision, 2);
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.SaveOneAction.Execute();
    user.Verify();
    // Row 2 is goods 11 with its two suppliers. The single save sends it without the question
    // about several suppliers that the full save asks.
    EXPECT_EQ(Sent(), (std::map<int, int>{{11, 4}}));
}

TEST_F(CGJHTest, TheSupplierComesFromTheInquiryHistory) {
    auto& f = Open();
    // The focused cell decides what the double click does: the supplier column opens the inquiry
    // history for the goods of that row.
    f.K8GridView.FocusCell(jhGYS, 1);
    user.ExpectModalFrame(cls_XJViewer, [](TQELClientBaseFrame& d) {
        auto& viewer = dynamic_cast<TFrmXJViewer&>(d);
        // Goods 10 was quoted once, so one row is listed.
        EXPECT_EQ(viewer.Lines().Count(), 1);
        viewer.GvXJViewer.FocusCell(xjvGYS, 1);
        viewer.ActOK.Execute();
    });
    f.K8GridView.UserDblClick();
    user.Verify();
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData).Data.WPID, 10);
    auto& line = f.Lines().ItemAs<TK8CacheItem>(0);
    // The plan line had supplier 5 and takes 30 from the chosen quote.
    EXPECT_EQ(line.FieldByColumnID(jhxGYS).AsInteger(), 30);
    EXPECT_EQ(line.FieldByColumnID(jhxPrice).AsFloat(), 2);  // the price is not taken over
    EXPECT_EQ(f.K8GridView.Cells(jhGYS, 1), "丁公司");
}

TEST_F(CGJHTest, PickedRequisitionLinesGoWithTheirOwnQuantities) {
    auto& f = Open();
    f.K8GridView.FocusCell(jhDecision, 1);
    // Owns the requisition lines; the list below holds just pointers into it, so it has to outlive
    // both calls that use the list.
    TQELCollection chosen;
    int n = 0;
    for (const char* key : {"R1", "R2", "R3"}) {
        auto& sq = TableLabelByID(tbl_JXC_SQDB).CreateEmptyCacheItem(chosen);
        sq.FieldByColumnID(sqbPubRelation).SetAsString(key);
        // Quantities 1, 2 and 3, all different from each other and from the plan line's 4.
        sq.FieldByColumnID(sqbRqrQty).SetAsFloat(++n);
    }
    trade_common_client::TQELList list;
    for (int i = 0; i < 3; ++i) list.push_back(&chosen.ItemAs<TK8CacheItem>(i));
    // Supplier and price come from the focused plan line, the 3 from the number of picked lines.
    user.ExpectAsk("请确认是否将这[3]项数据分配给“甲公司”，单价为 ￥2.00？", true);
    f.FeedBackSelectedList(list);
    user.Verify();
    auto& job = const_cast<TCGSelectGYSJob&>(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSomeWPSelResult));
    ASSERT_EQ(job.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto& row = job.ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(row.FieldByColumnID(jhbRealQty).AsFloat(), i + 1);
        // The plan line's price times the picked line's own quantity: 2, 4 and 6. Using the plan
        // line's quantity would give 8 each time.
        EXPECT_EQ(row.FieldByColumnID(jhxMoney).AsFloat(), 2.0 * (i + 1));
        EXPECT_EQ(row.FieldByColumnID(jhbPipeState).AsInteger(), 4);
    }
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(2).FieldByColumnID(jhbPubRelation).AsString(), "R3");
    // A confirmed line with price 0 applies nothing.
    f.K8GridView.FocusCell(jhDecision, 4);
    f.FeedBackSelectedList(list);
    EXPECT_EQ(service.Calls<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSomeWPSelResult), 1);
    // A date of 0 stands for no date and is shown as an empty cell, not as the day it would
    // convert to.
    EXPECT_EQ(f.GetFormatedString(DateToStr(0), sqbPlanDate), "");
}

TEST_F(CGJHTest, ClosingAskedYesStaysOpenWhileTheReloadBringsLines) {
    auto& f = Open();
    // Set to true before each close, because the query only reports a refusal by setting it to
    // false; a value left from the previous step would hide the result.
    bool canClose = true;
    user.ExpectQuery("有数据修改，是否保存修改数据？", mrCancel);
    f.FrameCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    canClose = true;
    user.ExpectQuery("有数据修改，是否保存修改数据？", mrYes);
    f.FrameCloseQuery(canClose);
    // The save went through, but the reload brought the four lines back as confirmed, so the
    // screen is modified again and stays open.
    EXPECT_FALSE(canClose);
    EXPECT_EQ(Sent(), (std::map<int, int>{{10, 4}}));  // without the question: goods with two suppliers dropped
    canClose = true;
    user.ExpectQuery("有数据修改，是否保存修改数据？", mrNo);
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_TRUE(canClose);
    // "No" gives the changes up and clears the flag as well, so the close does not ask again.
    EXPECT_FALSE(f.Modified());
}

}  // namespace test_CGJH
