/*
 * Moves bills through a workflow of nodes, lines and actions, and tells listeners about each
 * arrival. A TTrackScheduler takes its own copy of a definition's nodes and lines, refuses a
 * definition whose parts do not fit together, and makes one actor per node. Start attaches the
 * process-wide waiters and Stop detaches them. Move resolves an action to its line, announces the
 * arrival through FlowIn and then records the new node for WhereIs. An actor creates its bill
 * model on first use, from the class registered with BillManager().
 */
#include "platform/workflow/track.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"

namespace platform::workflow {

// The caption must match exactly; the first of several equal ones wins, and null means none
// matched.
const TTrackAction* TTrackActions::FindByCaption(std::string_view caption) const {
    for (const TTrackAction& a : Items)
        if (a.Caption == caption) return &a;
    return nullptr;
}

const TTrackAction* TTrackActions::FindByID(int32_t id) const {
    for (const TTrackAction& a : Items)
        if (a.ID == id) return &a;
    return nullptr;
}

// ---- bills ----------------------------------------------------------------------------

void TBillManager::AddBillByClassID(int32_t billNo, ClassID screenClass, ClassID modelClass, std::string caption,
                                    std::string text2, int32_t flag) {
    // Assigning by key lets a later registration under the same number replace the earlier one.
    bills_[billNo] = TTrackBillEntry{billNo, screenClass, modelClass, std::move(caption), std::move(text2), flag};
}

const TTrackBillEntry* TBillManager::Find(int32_t billNo) const {
    auto it = bills_.find(billNo);
    return it == bills_.end() ? nullptr : &it->second;
}

TBillManager& BillManager() {
    static TBillManager manager;
    return manager;
}

TBillHolder::TBillHolder(std::unique_ptr<TBizModel> model, TTrackNodeActor* actor) : model_(std::move(model)) {
    // Only a model that is also a TTrackBillLink learns its actor; for other models the cast gives
    // null and actor goes unused.
    if (auto* link = dynamic_cast<TTrackBillLink*>(model_.get())) link->TrackActor = actor;
}

TBillHolder::~TBillHolder() = default;

void TBillHolder::TakeBill(TK8CacheItem& row) { model_->AssignBillData(row); }

void TBillHolder::GiveBack(TK8CacheItem& row) {
    // Without a master item the row keeps what it had.
    if (TK8CacheItem* head = model_->GetMasterCacheItem()) row.Assign(*head);
}

TTrackNodeActor::TTrackNodeActor(TTrackScheduler& scheduler, const TTrackNode& node)
    : scheduler_(scheduler), node_(node) {}

TTrackNodeActor::~TTrackNodeActor() = default;

TBillHolder& TTrackNodeActor::GetBillHolder() {
    // The holder is made once and then reused. If the lookup throws, holder_ stays empty, so a
    // later call looks the bill up again.
    if (!holder_) {
        const TTrackBillEntry* bill = BillManager().Find(scheduler_.Def().BillNo);
        if (!bill)
            throw EQELException(fmt::format("工作流“{}”的单据 {} 没有注册。", scheduler_.Def().Name,
                                            scheduler_.Def().BillNo));
        holder_ = std::make_unique<TBillHolder>(CreateBillModel(bill->ModelClass), this);
    }
    return *holder_;
}

// ---- listeners and waiters ------------------------------------------------------

void TTrackEventDespatcher::AddListener(const void* owner, std::shared_ptr<ITrackSchedulListener> listener,
                                        int32_t kind, void* data) {
    (void)data;
    listeners_.push_back(Entry{owner, std::move(listener), kind});
}

void TTrackEventDespatcher::RemoveListener(const void* owner) {
    std::erase_if(listeners_, [owner](const Entry& e) { return e.Owner == owner; });
}

void TTrackEventDespatcher::NotifyFlowIn(TK8CacheItem& obj, const TTrackNode& node, const TTrackLine* line) {
    // A copy: a listener may add or remove listeners while being told.
    auto listeners = listeners_;
    // The copied shared_ptrs keep the listeners alive through the loop, so one removed meanwhile
    // is still told. An exception from a listener ends the round.
    for (const Entry& e : listeners) e.Listener->FlowIn(obj, node, line);
}

void TTrackWaitings::JoinWating(const std::type_info& cls, std::unique_ptr<TTrackWaiter> waiter) {
    // Joining only stores the waiter: schedulers that have already started are not visited.
    // Keeping the address of cls is enough because type_info objects last until the program ends.
    waiters_.emplace_back(&cls, std::move(waiter));
}

void TTrackWaitings::Remove(const TTrackWaiter* waiter) {
    std::erase_if(waiters_, [waiter](const auto& w) { return w.second.get() == waiter; });
}

void TTrackWaitings::Attach(TTrackScheduler& scheduler) {
    for (auto& [cls, waiter] : waiters_)
        if (*cls == typeid(TTrackScheduler)) waiter->Attach(scheduler);
}

void TTrackWaitings::Detach(TTrackScheduler& scheduler) {
    for (auto& [cls, waiter] : waiters_)
        if (*cls == typeid(TTrackScheduler)) waiter->Detach(scheduler);
}

TTrackWaitings& Waitings() {
    static TTrackWaitings waitings;
    return waitings;
}

// ---- the scheduler --------------------------------------------------------------

TTrackScheduler::TTrackScheduler(const TWorkflowDef& def) : def_(def) {
    nodes_.Reserve(def.Nodes.size());
    for (const TTrackNode& n : def.Nodes) {
        if (nodes_.FindByID(n.ID))
            throw EQELException(fmt::format("工作流“{}”的节点 {} 重复。", def.Name, n.ID));
        nodes_.Add(n);
    }
    lines_.Reserve(def.Lines.size());
    for (TTrackLine l : def.Lines) {
        // Points at this scheduler's own node, not the one in def, so nodes_ has to be filled
        // before the lines are read.
        l.Node = nodes_.FindByID(l.FromNode);
        if (!l.Node || !nodes_.FindByID(l.ToNode))
            throw EQELException(fmt::format("工作流“{}”的连线 {} 连接的节点不存在。", def.Name, l.ID));
        lines_.Add(l);
    }
    for (TTrackNode& n : nodes_) {
        for (const TTrackAction& a : n.Actions.Items) {
            const TTrackLine* l = lines_.FindByID(a.LineID);
            if (!l || l->FromNode != n.ID)
                throw EQELException(fmt::format("工作流“{}”节点 {} 的动作“{}”没有出发的连线。", def.Name, n.ID,
                                                a.Caption));
        }
        actors_.push_back(std::make_unique<TTrackNodeActor>(*this, n));
    }
}

// Stopping in the destructor body lets waiters detach while the scheduler's members still exist.
TTrackScheduler::~TTrackScheduler() { Stop(); }

TTrackNodeActor* TTrackScheduler::NodeActor(int32_t nodeID) {
    for (auto& a : actors_)
        if (a->Node().ID == nodeID) return a.get();
    return nullptr;
}

void TTrackScheduler::Start() {
    if (started_) return;
    // Set before attaching, so a nested Start returns at once and Stop still detaches if a waiter
    // throws.
    started_ = true;
    Waitings().Attach(*this);
}

void TTrackScheduler::Stop() {
    if (!started_) return;
    started_ = false;
    Waitings().Detach(*this);
}

void TTrackScheduler::FlowIn(TK8CacheItem& obj, int32_t nodeID, const TTrackLine* line) {
    const TTrackNode* node = nodes_.FindByID(nodeID);
    if (!node) throw EQELException(fmt::format("工作流“{}”没有节点 {}。", def_.Name, nodeID));
    // Announces the arrival only; places_ is written by Move, so a direct FlowIn leaves WhereIs
    // unchanged.
    despatcher_.NotifyFlowIn(obj, *node, line);
}

void TTrackScheduler::Move(TK8CacheItem& obj, int32_t rowID, int32_t fromNode, int32_t actionID) {
    const TTrackNode* node = nodes_.FindByID(fromNode);
    const TTrackAction* action = node ? node->Actions.FindByID(actionID) : nullptr;
    if (!action)
        throw EQELException(fmt::format("工作流“{}”的节点 {} 没有动作 {}。", def_.Name, fromNode, actionID));
    const TTrackLine* line = lines_.FindByID(action->LineID);
    // Listeners run before the place is recorded, so an exception from one leaves the row where it
    // was. If row 42 takes a line from node 1 to node 2, listeners are told node 2 first, and
    // WhereIs(42) gives 2 only afterwards.
    FlowIn(obj, line->ToNode, line);
    places_[rowID] = line->ToNode;
}

int32_t TTrackScheduler::WhereIs(int32_t rowID) const {
    auto it = places_.find(rowID);
    // 0 stands for a row that Move has not placed yet.
    return it == places_.end() ? 0 : it->second;
}

}  // namespace platform::workflow
