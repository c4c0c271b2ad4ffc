// The workflow engine: declared nodes, lines and actions; moves told to the
// listeners; waiters attached and detached with the scheduler; faulty
// declarations and unknown actions refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../billdesign/billfixture.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/workflow/track.h"

namespace test_track {

using namespace platform;
using namespace platform::workflow;

// Two nodes: 1 (kind -1, mode 1) offers "同意" to node 2 and "退回" back to itself.
TWorkflowDef TwoNodes() {
    TWorkflowDef def;
    def.ID = 1;
    def.Name = "测试流程";
    // No bill is registered under this number. The schedulers are built all the same, and the
    // refusal test looks for the number in the message.
    def.BillNo = -77;
    TTrackNode first;
    first.ID = 1;
    first.Caption = "审批";
    first.Kind = -1;
    first.Mode = 1;
    first.Actions.Items = {{11, "同意", 101}, {12, "退回", 102}};
    TTrackNode second;
    second.ID = 2;
    second.Caption = "归档";
    def.Nodes = {first, second};
    // A line has an id, the node it starts from and the node it leads to. The last member stays
    // null here: the scheduler fills it with its own node at the start of the line.
    def.Lines = {{101, 1, 2, nullptr}, {102, 1, 1, nullptr}};
    return def;
}

struct Heard {
    int node;
    int lineFrom;  // 0 without a line
};

class Recorder : public ITrackSchedulListener {
public:
    std::vector<Heard> heard;
    void FlowIn(TK8CacheItem&, const TTrackNode& node, const TTrackLine* line) override {
        // A line's Node is where it starts. Both lines of TwoNodes start at node 1, so a move
        // along either is noted with lineFrom 1, and an entry without a line with 0.
        heard.push_back({node.ID, line ? line->Node->ID : 0});
    }
};

// Adds its recorder to each scheduler it is attached to, and counts how often that happens, so
// that a repeated start can be noticed.
class Waiter : public TTrackWaiter {
public:
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    int attached = 0;
    void Attach(TTrackScheduler& s) override {
        ++attached;
        // The waiter's own address is the key for the listener, so Detach can remove it without
        // keeping anything else.
        s.Despatcher().AddListener(this, recorder, -1, nullptr);
    }
    void Detach(TTrackScheduler& s) override { s.Despatcher().RemoveListener(this); }
};

class TrackTest : public ::testing::Test, public billtest::BillFixture {
protected:
    // Base classes are constructed before members, so BillFixture is ready by the time this asks
    // for the table label.
    std::unique_ptr<TK8CacheItem> row = TableLabelByID(billtest::tblHead).CreateEmptyCacheItem();
};

TEST_F(TrackTest, DeclaredNodesActionsAndLines) {
    TTrackScheduler s(TwoNodes());
    ASSERT_EQ(s.Nodes().Count(), 2u);
    const TTrackNode* first = s.Nodes().FindByID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NodeKind(), -1);
    EXPECT_EQ(first->Actions.FindByCaption("退回")->ID, 12);
    // An unknown caption or id gives null in these lookups and raises nothing. Only moves along
    // unknown nodes or actions are refused with an error.
    EXPECT_EQ(first->Actions.FindByCaption("作废"), nullptr);
    EXPECT_EQ(s.Nodes().FindByID(3), nullptr);
    // The declaration left this pointer null, so the scheduler has joined the line to its own copy
    // of node 1.
    EXPECT_EQ(s.Lines().FindByID(101)->Node, first);
    EXPECT_NE(s.NodeActor(2), nullptr);
    EXPECT_EQ(s.NodeActor(3), nullptr);
}

TEST_F(TrackTest, MovesAreToldToListenersOnlyWhileStarted) {
    auto waiter = std::make_unique<Waiter>();
    // The plain pointer is kept because the unique_ptr is handed over in the next line, while the
    // checks and the removal at the end still need the waiter.
    Waiter* w = waiter.get();
    // Waiters are registered under the type they wait for, and this has to be done before the
    // scheduler starts, or it would have nobody to attach.
    Waitings().JoinWating(typeid(TTrackScheduler), std::move(waiter));
    {
        TTrackScheduler s(TwoNodes());
        s.Move(*row, 5, 1, 11);  // not started: nobody listens
        EXPECT_TRUE(w->recorder->heard.empty());
        EXPECT_EQ(s.WhereIs(5), 2);
        s.Start();
        // The second start does nothing: the waiter is attached once and the despatcher has one
        // listener, so a move isn't told twice.
        s.Start();
        EXPECT_EQ(w->attached, 1);
        EXPECT_EQ(s.Despatcher().Count(), 1u);
        s.FlowIn(*row, 1, nullptr);
        s.Move(*row, 5, 1, 12);
        ASSERT_EQ(w->recorder->heard.size(), 2u);
        EXPECT_EQ(w->recorder->heard[0].node, 1);
        EXPECT_EQ(w->recorder->heard[0].lineFrom, 0);
        EXPECT_EQ(w->recorder->heard[1].node, 1);
        EXPECT_EQ(w->recorder->heard[1].lineFrom, 1);
        EXPECT_EQ(s.WhereIs(5), 1);
        // 0 means that no position is known.
        EXPECT_EQ(s.WhereIs(6), 0);
        s.Stop();
        EXPECT_EQ(s.Despatcher().Count(), 0u);
    }
    // The block above has ended the scheduler first, so its waiter is not taken away while it is
    // still attached.
    Waitings().Remove(w);
}

TEST_F(TrackTest, UnknownActionNodeOrBillIsRefused) {
    TTrackScheduler s(TwoNodes());
    EXPECT_THROW(s.Move(*row, 5, 2, 11), EQELException);  // node 2 offers no actions
    EXPECT_THROW(s.Move(*row, 5, 9, 11), EQELException);
    EXPECT_THROW(s.FlowIn(*row, 9, nullptr), EQELException);
    // The refused moves left no trace: 5 still has no position.
    EXPECT_EQ(s.WhereIs(5), 0);
    try {
        // The missing bill was no obstacle to building the scheduler or its actors. It matters
        // only when the holder is asked for.
        s.NodeActor(1)->GetBillHolder();
        FAIL() << "a workflow without a registered bill gave a holder";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("-77"), std::string::npos) << e.what();
    }
}

TEST_F(TrackTest, FaultyDeclarationsAreRefused) {
    auto lineToNowhere = TwoNodes();
    lineToNowhere.Lines[0].ToNode = 9;
    auto actionWithoutLine = TwoNodes();
    actionWithoutLine.Nodes[0].Actions.Items[0].LineID = 555;
    auto actionOverAnotherNodesLine = TwoNodes();
    actionOverAnotherNodesLine.Nodes[1].Actions.Items = {{21, "同意", 101}};
    auto twiceNode = TwoNodes();
    twiceNode.Nodes[1].ID = 1;
    for (const auto& def : {lineToNowhere, actionWithoutLine, actionOverAnotherNodesLine, twiceNode})
        EXPECT_THROW(TTrackScheduler{def}, EQELException);
}

}  // namespace test_track

#include "platform/workflow/trackcenter.h"

namespace test_track {

TEST_F(TrackTest, CenterStartsWorkAtANodeOfADeclaredWorkflow) {
    TTrackCenter center;
    // The center starts the scheduler itself. The reference s is the center's own scheduler, so
    // the moves made through the actor below show in it.
    auto& s = center.AddWorkflow(TwoNodes());
    EXPECT_TRUE(s.Started());
    // A workflow id can be added only once.
    EXPECT_THROW(center.AddWorkflow(TwoNodes()), EQELException);
    EXPECT_EQ(center.GetWorkActor(), nullptr);
    // StartWork takes the workflow and then the node. It answers 1 for an unknown workflow, 2 for
    // an unknown node and 0 for success, and raises nothing. A refused start leaves no work actor
    // behind.
    EXPECT_EQ(center.StartWork(2, 1), 1);
    EXPECT_EQ(center.StartWork(1, 9), 2);
    EXPECT_EQ(center.GetWorkActor(), nullptr);
    EXPECT_NE(TTrackCenter::TrackErrorMsg(2), TTrackCenter::TrackErrorMsg(1));
    ASSERT_EQ(center.StartWork(1, 1), 0);
    auto* actor = center.GetWorkActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetWorkNode().ID, 1);
    EXPECT_EQ(actor->EnumActions().Items.size(), 2u);
    EXPECT_EQ(TTrackQueryAnalyzer(*actor).QueryStr(), "(TrackID=1 and NodeID=1)");
    actor->Scheduling(8, 11, *row);
    EXPECT_EQ(s.WhereIs(8), 2);
    // Node 1 offers actions 11 and 12 only, so 31 is refused.
    EXPECT_THROW(actor->Scheduling(8, 31, *row), EQELException);
    EXPECT_EQ(IID_TrackContext(), StringToGUID("{10C8D8E9-FA4D-4A04-9C48-F74F0332A19E}"));
}

}  // namespace test_track

#include "platform/workflow/trackfile.h"

namespace test_track {

TEST(TrackFileTest, ReadsDeclaredWorkflows) {
    // The second node gives nothing but its id, which is the only thing a node must have here. Its
    // kind is then 0.
    const auto defs = WorkflowsFromText(R"({"workflows": [{"id": 3, "name": "询价审批", "bill": -1,
        "nodes": [{"id": 1, "caption": "审批", "kind": -1, "mode": 1,
                   "actions": [{"id": 11, "caption": "同意", "line": 101}]},
                  {"id": 2}],
        "lines": [{"id": 101, "from": 1, "to": 2}]}]})",
                                        "w.json");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].ID, 3);
    EXPECT_EQ(defs[0].BillNo, -1);
    ASSERT_EQ(defs[0].Nodes.size(), 2u);
    EXPECT_EQ(defs[0].Nodes[0].Kind, -1);
    EXPECT_EQ(defs[0].Nodes[0].Actions.FindByCaption("同意")->LineID, 101);
    EXPECT_EQ(defs[0].Nodes[1].Kind, 0);
    EXPECT_EQ(defs[0].Lines[0].ToNode, 2);
}

TEST(TrackFileTest, BadFilesAreNamedWithWhatIsWrong) {
    // The numbers in the later cases are chosen so that cutting them to 32 bits would give a valid
    // file: 4294967297 would become 1, 4294967298 would become 2, and -4294967291 would become 5.
    // The largest one, 18446744073709551615, doesn't fit a signed 64-bit integer either and would
    // turn into the bill number -1.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "不是有效的 JSON"},
        {"[]", "应是一个对象"},
        {R"({"workflows": [{"id": 1, "nodes": []}]})", "缺少“bill”"},
        {R"({"workflows": [{"id": 1, "bill": -1, "nodes": [{"id": "a"}]}]})", "不是整数"},
        {R"({"workflows": [{"id": 1, "bill": -1, "nodes": [{"id": 1}], "lines": [{"id": 5, "from": 1, "to": 7}]}]})",
         "连线 5"},
        // Numbers beyond 32 bits would wrap onto other nodes, lines and workflows.
        {R"({"workflows": [{"id": 1, "bill": -1, "nodes": [{"id": 1}, {"id": 4294967297}]}]})", "“id”4294967297超出整数范围"},
        {R"({"workflows": [{"id": 1, "bill": -1, "nodes": [{"id": 1}, {"id": 2}],
            "lines": [{"id": 5, "from": 1, "to": 4294967298}]}]})", "“to”4294967298超出整数范围"},
        {R"({"workflows": [{"id": 1, "bill": -1, "nodes": [{"id": 1, "actions": [{"id": 1, "line": -4294967291}]}]}]})",
         "“line”-4294967291超出整数范围"},
        {R"({"workflows": [{"id": 2147483648, "bill": -1, "nodes": [{"id": 1}]}]})", "“id”2147483648超出整数范围"},
        {R"({"workflows": [{"id": 1, "bill": 18446744073709551615, "nodes": [{"id": 1}]}]})", "超出整数范围"},
    };
    for (auto [text, expected] : cases) {
        try {
            WorkflowsFromText(text, "w.json");
            // A text that is wrongly accepted is recorded as a failure, and the loop goes on with
            // the other cases.
            ADD_FAILURE() << text;
        } catch (const EQELException& e) {
            // The second argument of WorkflowsFromText is only the name used in messages. The text
            // itself comes from the first, so no such file is needed.
            EXPECT_NE(std::string(e.what()).find("w.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(WorkflowsFromFile("/nonexistent/w.json"), EQELException);
    // The ends of the range are ids like any other.
    const auto ends = WorkflowsFromText(R"({"workflows": [{"id": 2147483647, "bill": -2147483648,
        "nodes": [{"id": 2147483647}, {"id": -2147483648}], "lines": [{"id": 1, "from": 2147483647, "to": -2147483648}]}]})",
                                        "w.json");
    ASSERT_EQ(ends.size(), 1u);
    // 2147483647 and -2147483648 are the ends of a signed 32-bit integer, so the range check has
    // to let both through unchanged.
    EXPECT_EQ(ends[0].Lines[0].FromNode, 2147483647);
    EXPECT_EQ(ends[0].Lines[0].ToNode, -2147483648);
}

}  // namespace test_track
