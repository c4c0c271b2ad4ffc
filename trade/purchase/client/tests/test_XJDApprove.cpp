// Inquiry price lines in the approval workflow: the outcome SetPipeState
// writes and sends (also through the approval scripts), an unknown node
// refused before anything is written or sent, the lines flowing into nodes
// of kind -1 and of other kinds, and the watch only workflows with a node of
// kind -1 get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
#include "K8_JXC_Util_BM_XJDApprove.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/scriptpack/objectwrapper.h"
#include "tradefixture.h"

namespace test_XJDApprove {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace platform::workflow;
using namespace purchase_client;
using purchase_jobs::TXJBillApproveJob;

// Builds a node from the fields these tests use. The caption is made from the id, so node 3 is
// called "节点3", and the actions are taken by value and moved in, so a node without actions can
// leave them out.
TTrackNode Node(int32_t id, int32_t kind, int32_t mode, std::vector<TTrackAction> actions = {}) {
    TTrackNode n;
    n.ID = id;
    n.Caption = "节点" + std::to_string(id);
    n.Kind = kind;
    n.Mode = mode;
    n.Actions.Items = std::move(actions);
    return n;
}

// Node 1 and 2 of kind -1 (1 is watched), node 3 of kind 0; 1 → 2 ("同意"),
// 1 → 3 ("转办"), 3 → 1 ("退回").
TWorkflowDef Approval() {
    // Returns a fresh definition on each call, so a test can change its own copy, for instance
    // push a node or change the kinds, without affecting the others. There is no node 0 and no
    // node 9: the unknown node test depends on that, and the script test adds node 0 itself.
    TWorkflowDef def;
    def.Name = "询价审批";
    def.BillNo = kXJDApproveBillNo;
    def.Nodes = {Node(1, -1, 1, {{11, "同意", 101}, {12, "转办", 102}}), Node(2, -1, 2),
                 Node(3, 0, 0, {{31, "退回", 103}})};
    def.Lines = {{101, 1, 2, nullptr}, {102, 1, 3, nullptr}, {103, 3, 1, nullptr}};
    return def;
}

// Fixture with a fake purchasing service that accepts both approval methods and one inquiry price
// row for goods 10 and supplier 3. The row starts with approve result 5, a value no test writes as
// an outcome, so reading 5 later shows that the row was left alone.
class XJDApproveTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The service is a reference and has to be bound here in the initializer list. The row has its
    // own initializer below, which runs before this body, so its columns can be filled here.
    XJDApproveTest() : service(session.Service(0x12010000)) {
        // The answers have empty bodies: the jobs succeed without changing anything, and the tests
        // look at what was sent, not at what came back.
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove, [](TXJBillApproveJob&) {});
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody, [](TXJBillApproveJob&) {});
        row->FieldByColumnID(xjpWP).SetAsInteger(10);
        row->FieldByColumnID(xjpDefGHS).SetAsInteger(3);
        row->FieldByColumnID(xjpApproveResult).SetAsInteger(5);
        row->FieldByColumnID(xjpIsInvalid).SetAsInteger(0);
        row->FieldByColumnID(xjpPipeState).SetAsInteger(0);
    }
    // The model of node 1 showing the row.
    TK8JXC_XJDApprove& ModelOf(TTrackScheduler& s, int32_t node = 1) {
        // The row is handed to the node's holder first, then the model is taken from the holder
        // and cast to the approval model. Tests then read the outcome from the model's master
        // item.
        auto& holder = s.NodeActor(node)->GetBillHolder();
        holder.TakeBill(*row);
        auto* m = dynamic_cast<TK8JXC_XJDApprove*>(holder.Model());
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Counts the jobs sent so far for one method. The count runs on through a whole test, so tests
    // with several steps compare it with an earlier count or expect running totals.
    int Sent(purchase_jobs::TJobMethodXJBillApprove method) const {
        return int(service.Sent<TXJBillApproveJob>(method).size());
    }
    // The cast lets const items be passed, as field access is not const; the column is just read.
    int Field(const TK8CacheItem& item, int16_t column) const {
        return const_cast<TK8CacheItem&>(item).FieldByColumnID(column).AsInteger();
    }

    TFakeService& service;
    // Owned by the fixture and shared by all schedulers a test creates. Its layout comes from the
    // price list table, so the xjp columns can be used on it.
    std::unique_ptr<TK8CacheItem> row =
        TableLabelByID(purchase_tables::tbl_JXC_XJD_P).CreateEmptyCacheItem();
};

// The test registers nothing itself, so the entry has to be in place before it runs. The null
// check must be an ASSERT because the next lines dereference the entry.
TEST_F(XJDApproveTest, RegisteredAsBillMinusOne) {
    const TTrackBillEntry* bill = BillManager().Find(-1);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->ScreenClass, 0x1202001Fu);
    EXPECT_EQ(bill->ModelClass, 0x12020039u);
    EXPECT_EQ(bill->Caption, "询价单审批");
}

// Runs each outcome on a new scheduler and model, checks the model's master item, then the two
// jobs sent: the save with the changed row and the update with the goods and supplier lists.
TEST_F(XJDApproveTest, SetPipeStateWritesAndSendsTheOutcome) {
    // One expected outcome. The cancelled value is compared with xjpIsApproved; accepted and
    // dropped with NewWpIDs and OldWpIDs of the update job.
    struct Case {
        int state, node;
        int approveResult, isInvalid, pipeState, cancelled;
        std::vector<int32_t> accepted, dropped, suppliers;
        bool scriptFlag;
    };
    // With -1, goods 10 is listed as new along with supplier 3 and the pipe state becomes 1. With
    // -2, the same goods is listed as old, no supplier is sent, and both the invalid mark and
    // xjpIsApproved become 1. The 7 expects zeros again after these two, so it also relies on
    // their writes staying in their own model and not reaching the shared row.
    const Case cases[] = {
        {-1, 1, -1, 0, 1, 0, {10}, {}, {3}, true},
        {-2, 2, -2, 1, 0, 1, {}, {10}, {}, false},
        {7, 1, 7, 0, 0, 0, {}, {}, {}, true},  // written as it is, nothing else changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TTrackScheduler s(Approval());
        auto& m = ModelOf(s);
        // The service keeps the jobs of the earlier cases, so one save per call is checked against
        // the count taken just before it.
        const int before = Sent(purchase_jobs::jm_xjba_SaveApprove);
        m.SetPipeState(c.state, c.node);
        auto& head = *m.GetMasterCacheItem();
        EXPECT_EQ(m.GetBillState(), 2);
        EXPECT_EQ(Field(head, xjpApproveResult), c.approveResult);
        EXPECT_EQ(Field(head, xjpIsInvalid), c.isInvalid);
        EXPECT_EQ(Field(head, xjpPipeState), c.pipeState);
        EXPECT_EQ(Field(head, xjpIsApproved), c.cancelled);
        ASSERT_EQ(Sent(purchase_jobs::jm_xjba_SaveApprove), before + 1);
        // The job carries one row, and that row already holds the new result. This shows that the
        // columns are written before the save is sent; sending first would deliver the old 5.
        const auto& save = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove);
        EXPECT_EQ(save.Data.DecideNode, c.node);
        ASSERT_EQ(save.Count(), 1);
        EXPECT_EQ(Field(const_cast<TXJBillApproveJob&>(save).ItemAs<TK8CacheItem>(0), xjpApproveResult), c.approveResult);
        const auto& update = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
        EXPECT_EQ(update.Data.State, c.state);
        EXPECT_EQ(update.Data.DecideNode, c.node);
        EXPECT_EQ(update.Data.ScriptFlag, c.scriptFlag);
        EXPECT_EQ(update.Data.NewWpIDs, c.accepted);
        EXPECT_EQ(update.Data.OldWpIDs, c.dropped);
        EXPECT_EQ(update.Data.GHSIDs, c.suppliers);
    }
}

TEST_F(XJDApproveTest, ScriptsCallSetPipeStateWithNodeZeroByDefault) {
    auto def = Approval();
    // A script that leaves out the node gets node 0, and a node missing from the workflow is
    // refused, so node 0 is added here to let the call through.
    def.Nodes.push_back(Node(0, 0, 0));
    TTrackScheduler s(def);
    auto& m = ModelOf(s);
    scriptpack::TScriptHost host;
    const Variant approve = host.Constant(&m, "PipeSate_Approve").value();
    EXPECT_EQ(approve.AsInteger(), -1);
    EXPECT_EQ(host.Constant(&m, "PipeSate_Cancel").value().AsInteger(), -2);
    // One argument, hence the default node: the update job must name node 0 as the deciding node.
    host.Call(&m, "SetPipeState", {approve});
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody).Data.DecideNode, 0);
    EXPECT_EQ(Field(*m.GetMasterCacheItem(), xjpApproveResult), -1);
    // The name in lower case reaches the same method, so script calls do not depend on case. Here
    // the node is given and replaces the default.
    host.Call(&m, "setpipestate", {Variant(-2), Variant(2)});
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove).Data.DecideNode, 2);
    EXPECT_EQ(Field(*m.GetMasterCacheItem(), xjpApproveResult), -2);
}

// Tries a missing node in two ways: 9 by a direct call, and 0 through a script that relies on the
// default. Both must raise an error that names the node.
TEST_F(XJDApproveTest, UnknownNodeIsNamedAndNothingIsWrittenOrSent) {
    TTrackScheduler s(Approval());  // no node 0, no node 9
    auto& m = ModelOf(s);
    scriptpack::TScriptHost host;
    for (int node : {9, 0}) {
        try {
            if (node == 0)
                host.Call(&m, "SetPipeState", {Variant(-1)});
            else
                m.SetPipeState(-1, node);
            // FAIL returns from the test and does not throw, so the handler below cannot swallow
            // it.
            FAIL() << "node " << node << " accepted";
        } catch (const EQELException& e) {
            EXPECT_NE(std::string(e.what()).find("标识为 " + std::to_string(node) + " 的节点"), std::string::npos)
                << e.what();
        }
    }
    // Both counts are 0 and the row still has result 5 and pipe state 0, so the node is looked up
    // before the first column is written and before the first job goes out.
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_SaveApprove), 0);
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_UpdateXjBody), 0);
    EXPECT_EQ(Field(*m.GetMasterCacheItem(), xjpApproveResult), 5);
    EXPECT_EQ(Field(*m.GetMasterCacheItem(), xjpPipeState), 0);
}

// Walks one row through the workflow with running counts, so the steps depend on their order:
// first the moves that send nothing, then 1 to 2, then an entry without a line.
TEST_F(XJDApproveTest, FlowInOverKindMinusOneAndOtherKinds) {
    TTrackScheduler s(Approval());
    s.Start();
    // Two nodes are of kind -1, yet starting adds one watch.
    ASSERT_EQ(s.Despatcher().Count(), 1u);
    // Into node 3 (kind 0) and back from it to node 1: nothing is sent.
    s.Move(*row, 1, 1, 12);
    s.Move(*row, 1, 3, 31);
    s.FlowIn(*row, 3, nullptr);
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_SaveApprove), 0);
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_UpdateXjBody), 0);
    EXPECT_EQ(Field(*row, xjpApproveResult), 5);
    // From node 1 into node 2, both of kind -1: the line records node 2.
    s.Move(*row, 1, 1, 11);
    ASSERT_EQ(Sent(purchase_jobs::jm_xjba_SaveApprove), 1);
    const auto& save = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove);
    EXPECT_EQ(save.Data.DecideNode, 1);
    EXPECT_EQ(save.Data.FlowInNode, 2);
    EXPECT_EQ(Field(const_cast<TXJBillApproveJob&>(save).ItemAs<TK8CacheItem>(0), xjpApproveResult), 2);
    const auto& update = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
    // State 0 marks this update apart from the outcomes of SetPipeState, which sends the state it
    // was given.
    EXPECT_EQ(update.Data.State, 0);
    EXPECT_EQ(update.Data.DecideNode, 1);
    EXPECT_EQ(update.Data.FlowInNode, 2);
    EXPECT_FALSE(update.Data.ScriptFlag);
    EXPECT_EQ(update.Data.NewWpIDs, std::vector<int32_t>{10});
    EXPECT_EQ(Field(*row, xjpApproveResult), 2);  // handed back to the row
    // Entering node 1 without a line: method 4 alone, the row unchanged.
    row->FieldByColumnID(xjpApproveResult).SetAsInteger(5);
    s.FlowIn(*row, 1, nullptr);
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_SaveApprove), 1);
    ASSERT_EQ(Sent(purchase_jobs::jm_xjba_UpdateXjBody), 2);
    const auto& entered = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
    // Without a line there is no node the row came from, so the deciding node is 0 and just the
    // entered node is filled.
    EXPECT_EQ(entered.Data.DecideNode, 0);
    EXPECT_EQ(entered.Data.FlowInNode, 1);
    EXPECT_TRUE(entered.Data.ScriptFlag);
    EXPECT_EQ(entered.Data.NewWpIDs, std::vector<int32_t>{10});
    EXPECT_EQ(Field(*row, xjpApproveResult), 5);
    s.Stop();
    // Stopping must take the watch away again, leaving the dispatcher as it was before the start.
    EXPECT_EQ(s.Despatcher().Count(), 0u);
}

TEST_F(XJDApproveTest, OnlyWorkflowsWithAKindMinusOneNodeAreWatched) {
    auto none = Approval();
    for (auto& n : none.Nodes) n.Kind = 4;
    TTrackScheduler plain(none);
    plain.Start();
    EXPECT_EQ(plain.Despatcher().Count(), 0u);
    plain.Move(*row, 1, 1, 11);
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_UpdateXjBody), 0);
    TTrackScheduler watched(Approval());
    watched.Start();
    EXPECT_EQ(watched.Despatcher().Count(), 1u);  // only the first node of kind -1
}

// The node kinds stay -1, so the workflow is still watched; what differs is the model behind bill
// -63. Starting goes through, and the error comes when a row flows into node 1, before an update
// is sent.
TEST_F(XJDApproveTest, AnotherModelBehindTheWatchedNodeIsRefused) {
    // A workflow whose bill is the inquiry bill model, not the approval model.
    BillManager().AddBillByClassID(-63, kXJBillApproveFrame, 0x12020027, "询价单", "", 0);
    auto def = Approval();
    def.BillNo = -63;
    TTrackScheduler s(def);
    s.Start();
    try {
        s.FlowIn(*row, 1, nullptr);
        FAIL() << "another model took the line";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("不是询价单审批"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Sent(purchase_jobs::jm_xjba_UpdateXjBody), 0);
}

}  // namespace test_XJDApprove
