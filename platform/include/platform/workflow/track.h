// The workflow engine of the business shell, as far as the approval bills
// use it. A workflow is declared as data: nodes (identifier, kind, mode and
// the actions offered there), and lines leading from node to node. A
// scheduler runs one workflow: each node has a node actor whose bill holder
// keeps the model of the workflow's bill (found through BillManager by the
// workflow's bill number). Objects move only when a screen or a script
// moves them (TWorkStationBillActor::Scheduling, TTrackScheduler::FlowIn);
// every move is told to the listeners of the scheduler's event despatcher.
// Waiters joined to the waitings of TTrackScheduler are attached when a
// scheduler starts and detached when it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/persist.h"
#include "platform/core/registry.h"

namespace platform {
class TBizModel;
class TK8CacheItem;
}  // namespace platform

namespace platform::workflow {

// An action offered at a node: its caption and the line it moves along.
struct TTrackAction {
    int32_t ID = 0;
    std::string Caption;
    int32_t LineID = 0;
};

class TTrackActions {
public:
    std::vector<TTrackAction> Items;
    // The first action with this caption; nullptr when none.
    const TTrackAction* FindByCaption(std::string_view caption) const;
    const TTrackAction* FindByID(int32_t id) const;
};

class TTrackNode {
public:
    int32_t ID = 0;
    std::string Caption;
    int32_t Kind = 0;
    int32_t Mode = 0;
    TTrackActions Actions;

    virtual ~TTrackNode() = default;
    virtual int32_t NodeKind() const { return Kind; }
};

// A line from one node to another; Node is the node it leaves.
struct TTrackLine {
    int32_t ID = 0;
    int32_t FromNode = 0;
    int32_t ToNode = 0;
    const TTrackNode* Node = nullptr;
};

// Items found by identifier, kept in declaration order.
template <class T>
class TCluster {
public:
    T& Add(T item) { return items_.emplace_back(std::move(item)); }
    T* FindByID(int32_t id) {
        for (T& t : items_)
            if (t.ID == id) return &t;
        return nullptr;
    }
    const T* FindByID(int32_t id) const { return const_cast<TCluster*>(this)->FindByID(id); }
    std::size_t Count() const { return items_.size(); }
    T& operator[](std::size_t i) { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // Identifiers stay valid: items are never removed, and the cluster is
    // filled before anyone keeps a pointer.
    void Reserve(std::size_t n) { items_.reserve(n); }

private:
    std::vector<T> items_;
};

// A workflow as declared: its bill number, nodes and lines.
struct TWorkflowDef {
    int32_t ID = 0;
    std::string Name;
    int32_t BillNo = 0;
    std::vector<TTrackNode> Nodes;
    std::vector<TTrackLine> Lines;
};

// ---- bills of the workflow ----------------------------------------------------------

struct TTrackBillEntry {
    int32_t BillNo = 0;
    ClassID ScreenClass = 0;
    ClassID ModelClass = 0;
    std::string Caption;
    std::string Text2;
    int32_t Flag = 0;
};

class TBillManager {
public:
    // A later registration of the same bill number replaces the earlier one.
    void AddBillByClassID(int32_t billNo, ClassID screenClass, ClassID modelClass, std::string caption,
                          std::string text2, int32_t flag);
    const TTrackBillEntry* Find(int32_t billNo) const;

private:
    std::map<int32_t, TTrackBillEntry> bills_;
};
TBillManager& BillManager();

class TTrackScheduler;
class TTrackNodeActor;

// Models of workflow bills derive from this too: the bill holder tells them
// the node actor they work for.
class TTrackBillLink {
public:
    virtual ~TTrackBillLink() = default;
    TTrackNodeActor* TrackActor = nullptr;
};

// Keeps a node's bill model; the object taken is the bill's head row.
class TBillHolder {
public:
    TBillHolder(std::unique_ptr<TBizModel> model, TTrackNodeActor* actor);
    ~TBillHolder();
    TBizModel* Model() const { return model_.get(); }
    // The model shows the row as its bill.
    void TakeBill(TK8CacheItem& row);
    // The row takes back what the model changed.
    void GiveBack(TK8CacheItem& row);

private:
    std::unique_ptr<TBizModel> model_;
};

class TTrackNodeActor {
public:
    TTrackNodeActor(TTrackScheduler& scheduler, const TTrackNode& node);
    ~TTrackNodeActor();
    TTrackScheduler& Scheduler() const { return scheduler_; }
    const TTrackNode& Node() const { return node_; }
    // The holder of the workflow's bill model; raises EQELException when
    // the workflow's bill number has no registered bill.
    TBillHolder& GetBillHolder();

private:
    TTrackScheduler& scheduler_;
    const TTrackNode& node_;
    std::unique_ptr<TBillHolder> holder_;
};

// ---- listeners and waiters ------------------------------------------------------

// {3AC1D3EA-CB2B-4560-B76B-A817023418F3}
class ITrackSchedulListener {
public:
    virtual ~ITrackSchedulListener() = default;
    // obj flowed into node; line is the line it came over (nullptr when it
    // entered the workflow there).
    virtual void FlowIn(TK8CacheItem& obj, const TTrackNode& node, const TTrackLine* line) = 0;
};

class TTrackEventDespatcher {
public:
    void AddListener(const void* owner, std::shared_ptr<ITrackSchedulListener> listener, int32_t kind,
                     void* data);
    // Removes every listener the owner added.
    void RemoveListener(const void* owner);
    std::size_t Count() const { return listeners_.size(); }
    void NotifyFlowIn(TK8CacheItem& obj, const TTrackNode& node, const TTrackLine* line);

private:
    struct Entry {
        const void* Owner;
        std::shared_ptr<ITrackSchedulListener> Listener;
        int32_t Kind;
    };
    std::vector<Entry> listeners_;
};

class TTrackWaiter {
public:
    virtual ~TTrackWaiter() = default;
    virtual void Attach(TTrackScheduler& scheduler) = 0;
    virtual void Detach(TTrackScheduler& scheduler) = 0;
};

class TTrackWaitings {
public:
    // The waiter is attached to every scheduler of the class that starts.
    void JoinWating(const std::type_info& cls, std::unique_ptr<TTrackWaiter> waiter);
    void Remove(const TTrackWaiter* waiter);
    void Attach(TTrackScheduler& scheduler);
    void Detach(TTrackScheduler& scheduler);

private:
    std::vector<std::pair<const std::type_info*, std::unique_ptr<TTrackWaiter>>> waiters_;
};
TTrackWaitings& Waitings();

// ---- the scheduler --------------------------------------------------------------

class TTrackScheduler {
public:
    // Raises EQELException when a line or an action names a node or line
    // the workflow does not declare.
    explicit TTrackScheduler(const TWorkflowDef& def);
    virtual ~TTrackScheduler();

    const TWorkflowDef& Def() const { return def_; }
    TCluster<TTrackNode>& Nodes() { return nodes_; }
    TCluster<TTrackLine>& Lines() { return lines_; }
    TTrackEventDespatcher& Despatcher() { return despatcher_; }
    // nullptr for a node the workflow does not carry.
    TTrackNodeActor* NodeActor(int32_t nodeID);

    // Attaches the waiters (once); Stop detaches them (once).
    void Start();
    void Stop();
    bool Started() const { return started_; }

    // obj enters the node, over line (nullptr: entering the workflow);
    // the listeners are told.
    void FlowIn(TK8CacheItem& obj, int32_t nodeID, const TTrackLine* line);
    // Moves row along the line of the node's action: raises EQELException
    // for an action the node does not offer.
    void Move(TK8CacheItem& obj, int32_t rowID, int32_t fromNode, int32_t actionID);
    // The node the row was last moved into; 0 when never moved.
    int32_t WhereIs(int32_t rowID) const;

private:
    TWorkflowDef def_;
    TCluster<TTrackNode> nodes_;
    TCluster<TTrackLine> lines_;
    std::vector<std::unique_ptr<TTrackNodeActor>> actors_;
    TTrackEventDespatcher despatcher_;
    std::map<int32_t, int32_t> places_;
    bool started_ = false;
};

}  // namespace platform::workflow
