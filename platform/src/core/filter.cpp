/*
 * Passes an object to the handlers that registered participants declared for its class.
 * Registration turns a participant's declarations into a node, placed at the top level or under an
 * owner. A dispatch collects the nodes that fit its level and the calling thread's scope while
 * holding the tree's lock, then releases it and runs at most one handler per node, in tree order.
 * All handlers of a dispatch get the same event, whose Result and Handled are returned at the end.
 */
#include "platform/core/filter.h"
#include "platform/core/filterhost.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {

namespace detail {

// One registered participant. The declarations never change after
// registration, so a dispatch may run them without the lock; a node stays
// alive while a dispatch holds it, also after its participant is gone.
struct FilterNode {
    std::vector<TQELObjFilterDefiner::Declaration> Declarations;
    // Read once at registration; a dispatch reaches the nodes whose level is at least its own.
    int Level = 0;
    uint64_t Scope = 0;  // the scope it was registered in (0: the process's)
    // Atomic because a dispatch reads it after releasing the lock.
    std::atomic<bool> Alive{true};
    // FindNode also uses it to tell which node belongs to a participant.
    const TQELFilterParticipant* Participant = nullptr;  // for the trace only
    // A plain pointer, so a hosted node does not keep its owner alive; unregistering the owner
    // redirects it first.
    FilterNode* Owner = nullptr;                       // guarded by the tree's lock
    std::vector<std::shared_ptr<FilterNode>> Hosted;   // guarded by the tree's lock
};

}  // namespace detail

namespace {

using detail::FilterNode;

struct FilterTree {
    std::mutex Mutex;
    std::vector<std::shared_ptr<FilterNode>> TopLevel;
};

// Built on first use, so a participant registered during static initialisation already finds it.
FilterTree& Tree() {
    static FilterTree tree;
    return tree;
}

TQELFilterTrace& Trace() {
    static TQELFilterTrace trace;
    return trace;
}

// 0 means no scope is in use, and then only the process's participants are reached.
thread_local uint64_t t_scope = 0;

// Depth first, an owner before what it hosts; the process's participants
// and those of the scope only.
void Collect(const std::vector<std::shared_ptr<FilterNode>>& nodes, int level, uint64_t scope,
             std::vector<std::shared_ptr<FilterNode>>& out) {
    for (const auto& node : nodes) {
        if (node->Level >= level && (node->Scope == 0 || node->Scope == scope)) out.push_back(node);
        // Descends even when the node itself was left out, so a hosted participant is judged by
        // its own level and scope.
        Collect(node->Hosted, level, scope, out);
    }
}

// The declaration for the most derived class of obj among the node's.
const TQELObjFilterDefiner::Declaration* Select(const FilterNode& node, const TQELBase& obj) {
    const TQELObjFilterDefiner::Declaration* best = nullptr;
    for (const auto& d : node.Declarations) {
        if (!d.Matches(obj)) continue;
        // The order of declarations does not matter for related classes: with one for a base and
        // one for its derived class, a derived object gets the latter. Between unrelated matches
        // the first one stays.
        if (!best || (*d.Type != *best->Type && TypeInheritsFrom(*d.Type, *best->Type))) best = &d;
    }
    return best;
}

TQELFilterResult Dispatch(TQELFilterParticipant* sender, TQELBase& obj, int mode, int level) {
    std::vector<std::shared_ptr<FilterNode>> receivers;
    {
        FilterTree& tree = Tree();
        // Held only while collecting. Handlers run without it, so they can register, unregister or
        // dispatch again; the mutex is not recursive and would block them.
        std::lock_guard lock(tree.Mutex);
        Collect(tree.TopLevel, level, t_scope, receivers);
    }
    TQELFilterEvent event;
    event.Sender = sender;
    event.Mode = mode;
    event.Level = level;
    TQELFilterResult result;
    for (const auto& node : receivers) {
        // An earlier handler may have unregistered this participant after the list was collected.
        if (!node->Alive.load()) continue;
        const auto* declaration = Select(*node, obj);
        if (!declaration) continue;
        event.Flag = declaration->Flag;
        if (const TQELFilterTrace& trace = Trace(); trace && node->Participant) trace(obj, event, *node->Participant);
        declaration->Handler(event, obj);
        // Counts the handlers that were run. Handled does not end the loop, so later receivers
        // still get the object.
        ++result.Receivers;
    }
    result.Result = event.Result;
    result.Handled = event.Handled;
    return result;
}

}  // namespace

void SetFilterTrace(TQELFilterTrace trace) { Trace() = std::move(trace); }

// Remembers the scope before it, so nested uses unwind in reverse order. The value is per thread,
// so the object has to be destroyed on the thread that made it.
TUseFilterScope::TUseFilterScope(uint64_t scope) : previous_(t_scope) { t_scope = scope; }
TUseFilterScope::~TUseFilterScope() { t_scope = previous_; }

uint64_t TUseFilterScope::NewScope() {
    static std::atomic<uint64_t> last{0};
    // The first scope is 1, which leaves 0 to the process.
    return ++last;
}

// ---- definer --------------------------------------------------------------------

void TQELObjFilterDefiner::Add(Declaration d) {
    // Keeps one declaration per type: a later one replaces the earlier in its place.
    auto same = std::find_if(declarations_.begin(), declarations_.end(),
                             [&](const Declaration& x) { return *x.Type == *d.Type; });
    if (same != declarations_.end())
        *same = std::move(d);
    else
        declarations_.push_back(std::move(d));
}

// ---- participant ----------------------------------------------------------------

TQELFilterParticipant::~TQELFilterParticipant() { UnregisterObjFilter(); }

// Declares nothing by default, so such a participant can host others but receives no objects
// itself.
void TQELFilterParticipant::DefineObjFilter(TQELObjFilterDefiner&) {}

bool TQELFilterParticipant::IsObjFilterRegistered() const { return node_ != nullptr; }

namespace {
// The caller must hold the tree's lock, also while it uses the node returned.
const FilterNode* FindNode(const std::vector<std::shared_ptr<FilterNode>>& nodes, const TQELFilterParticipant* p) {
    for (const auto& n : nodes) {
        if (n->Participant == p) return n.get();
        if (const FilterNode* found = FindNode(n->Hosted, p)) return found;
    }
    return nullptr;
}
}  // namespace

TQELFilterParticipant* FilterHostOf(const TQELFilterParticipant& participant) {
    FilterTree& tree = Tree();
    std::lock_guard lock(tree.Mutex);
    const FilterNode* node = FindNode(tree.TopLevel, &participant);
    // Null both for a top-level participant and for one that is not registered.
    return node && node->Owner ? const_cast<TQELFilterParticipant*>(node->Owner->Participant) : nullptr;
}

void TQELFilterParticipant::RegisterObjFilter(TQELFilterParticipant* owner) {
    if (node_) throw EQELException("对象已经登记了过滤处理，不能重复登记。");
    if (owner == this) throw EQELException("对象不能做自己的宿主。");
    // The owner needs a node of its own, as the new one is hung beneath it.
    if (owner && !owner->node_) throw EQELException("宿主对象没有登记过滤处理。");

    TQELObjFilterDefiner definer;
    DefineObjFilter(definer);
    // Filled in completely before it enters the tree, so a dispatch on another thread cannot see
    // it half built.
    auto node = std::make_shared<FilterNode>();
    node->Declarations = definer.Declarations();
    node->Level = GetFilterLevel();
    // The scope of the registering thread at this moment; later changes do not move the node.
    node->Scope = t_scope;
    node->Participant = this;

    FilterTree& tree = Tree();
    std::lock_guard lock(tree.Mutex);
    if (owner) {
        node->Owner = owner->node_.get();
        owner->node_->Hosted.push_back(node);
    } else {
        tree.TopLevel.push_back(node);
    }
    node_ = std::move(node);
}

void TQELFilterParticipant::UnregisterObjFilter() {
    // Makes a second call harmless, which the destructor relies on after an explicit
    // unregistration.
    if (!node_) return;
    FilterTree& tree = Tree();
    {
        std::lock_guard lock(tree.Mutex);
        FilterNode& node = *node_;
        // Stops dispatches that have already collected this node but not yet reached it.
        node.Alive.store(false);
        auto& siblings = node.Owner ? node.Owner->Hosted : tree.TopLevel;
        auto it = std::find(siblings.begin(), siblings.end(), node_);
        // Hosted participants stay registered and move up to this node's owner, or to the top
        // level when there is none.
        for (const auto& hosted : node.Hosted) hosted->Owner = node.Owner;
        if (it != siblings.end()) {
            it = siblings.erase(it);
            // They take the node's old position, which keeps the dispatch order: X, A, Y with A
            // hosting B and C becomes X, B, C, Y.
            siblings.insert(it, node.Hosted.begin(), node.Hosted.end());
        }
        node.Hosted.clear();
        node.Owner = nullptr;
    }
    // Released last, because node above refers to the object that node_ keeps alive.
    node_.reset();
}

TQELFilterResult TQELFilterParticipant::DoFilterObject(TQELBase& obj, int mode, int level) {
    return Dispatch(this, obj, mode, level);
}

// Dispatches without a sender, so handlers see a null Sender.
TQELFilterResult DoFilterObject(TQELBase& obj, int mode, int level) { return Dispatch(nullptr, obj, mode, level); }

}  // namespace platform
