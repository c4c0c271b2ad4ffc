// Object-filter dispatch: handing an object (a filter atom or any other
// object of the object model) to the live parties that declared a handler
// for its class.
//
// A participant (frame, data module, model, utility) derives from
// TQELFilterParticipant, declares its handlers in DefineObjFilter, one per
// object class, and joins the dispatch with RegisterObjFilter once it is
// fully constructed; it leaves on UnregisterObjFilter or destruction:
//
//     class TMyFrame : public platform::TQELBase, public platform::TQELFilterParticipant {
//         void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
//             TQELFilterParticipant::DefineObjFilter(d);          // the inherited declarations
//             d.Define(this, &TMyFrame::FilterTabs);              // definer flag 0
//             d.Define(this, &TMyFrame::FilterInput, 1);          // definer flag 1
//         }
//         void FilterTabs(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
//             if (e.Mode != 3 || e.Sender == this) return;
//             ...;
//             e.Handled = true;
//         }
//     };
//     frame.RegisterObjFilter(&ownerFrame);                       // hosted by ownerFrame
//
//     TK8AssetTabsFilter msg;                                     // the creator owns the object
//     if (frame.DoFilterObject(msg, 3)) ...                       // true when handled
//
// Delivery rules:
//   - Receivers: every registered participant that declared a handler for
//     the object's class or for a class it derives from, and whose filter
//     level (GetFilterLevel at registration) is at least the level of the
//     dispatch (level 0 reaches everyone; level 3 only data modules and
//     others of level 3 or more). The dispatching participant itself is
//     among them; handlers that must ignore their own broadcasts compare
//     e.Sender with themselves.
//   - Per receiver one handler runs: the one declared for the most derived
//     of the matching classes (the first declared among equally derived
//     ones). Declaring a class twice keeps the later handler.
//   - Order: participants form a tree by owner (RegisterObjFilter(owner));
//     delivery walks it depth first, an owner before the participants it
//     hosts, participants of the same owner (and top-level ones) in the
//     order they registered. Without owners this is registration order.
//     So a hosting frame sees a broadcast before what it hosts, and
//     everything hosted by an earlier sibling (say, the frames on a page
//     control created first) before a later sibling and its hosted frames.
//   - The mode and the level reach the handler unchanged; which modes a
//     handler acts on is the handler's business.
//   - Out-flags: Result and Handled start false and pass from handler to
//     handler (each sees what the earlier ones set; the last write wins);
//     DoFilterObject answers their final values.
//   - Reentrancy: a handler may dispatch again (the nested broadcast runs
//     to its end first). A participant destroyed or unregistered during a
//     dispatch receives nothing more from it; one registered during a
//     dispatch is reached from the next dispatch on.
//   - The dispatch never takes ownership of the object: its creator frees it.
// A class that dispatches from its own destructor calls UnregisterObjFilter
// first, so that no handler of a half-destroyed object runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/persist.h"

namespace platform {

class TQELFilterParticipant;

// The base of filter atoms: a small persistent object that carries a
// question or a notice; its descendants declare their data like any other
// parameter object.
//
// Declaring the data of atoms, jobs and messages, one rule:
//  - data that is a record: a K8_RECORD struct held by the record-object
//    template, TQELRecordObj<Base, TData> (persist.h);
//  - an atom that carries pointers (a caller's list, an owner's object)
//    keeps plain fields and an Assign of its own, with a comment saying
//    what the pointer is and why it is not copied or owned;
//  - a class deliberately not registered says so with K8_NOT_REGISTERED
//    (registry.h) and the reason.
class TQELFilterAtom : public TQELParameterObj {};

// What a handler receives beside the object.
struct TQELFilterEvent {
    TQELFilterParticipant* Sender = nullptr;  // the dispatching participant; nullptr when dispatched by DoFilterObject()
    int Flag = 0;     // the definer flag of the declaration that matched
    int Mode = 0;     // filter mode of the dispatch
    int Level = 0;    // filter level (tags) of the dispatch
    bool Result = false;   // first out-flag
    bool Handled = false;  // second out-flag: the object was answered
};

// Final out-flags of a dispatch; true when handled.
struct TQELFilterResult {
    bool Result = false;
    bool Handled = false;
    int Receivers = 0;  // handlers that ran
    explicit operator bool() const { return Handled; }
};

// Collects the declarations of one participant (DefineObjFilter).
class TQELObjFilterDefiner {
public:
    // A member handler for objects of class A (and classes derived from A).
    template <class A, class S, class C>
    void Define(S* self, void (C::*handler)(TQELFilterEvent&, A&), int flag = 0) {
        static_assert(std::is_base_of_v<C, S>, "the handler belongs to another class");
        C* target = self;
        Define<A>([target, handler](TQELFilterEvent& e, A& a) { (target->*handler)(e, a); }, flag);
    }
    // Any callable taking (TQELFilterEvent&, A&).
    template <class A>
    void Define(std::function<void(TQELFilterEvent&, A&)> handler, int flag = 0) {
        static_assert(std::is_base_of_v<TQELBase, A>, "objects of the object model are dispatched (TQELBase)");
        Add(Declaration{
            &typeid(A),
            [](const TQELBase& o) { return dynamic_cast<const A*>(&o) != nullptr; },
            [h = std::move(handler)](TQELFilterEvent& e, TQELBase& o) { h(e, dynamic_cast<A&>(o)); },
            flag});
    }

    struct Declaration {
        const std::type_info* Type;
        bool (*Matches)(const TQELBase&);
        std::function<void(TQELFilterEvent&, TQELBase&)> Handler;
        int Flag;
    };
    const std::vector<Declaration>& Declarations() const { return declarations_; }

private:
    void Add(Declaration d);
    std::vector<Declaration> declarations_;
};

namespace detail {
struct FilterNode;
}

class TQELFilterParticipant {
public:
    TQELFilterParticipant() = default;
    virtual ~TQELFilterParticipant();
    TQELFilterParticipant(const TQELFilterParticipant&) = delete;
    TQELFilterParticipant& operator=(const TQELFilterParticipant&) = delete;

    // Declares the handlers: call the inherited DefineObjFilter first.
    virtual void DefineObjFilter(TQELObjFilterDefiner& definer);
    // The participant's filter level (data modules answer 3).
    virtual int GetFilterLevel() const { return 0; }

    // Joins the dispatch: collects DefineObjFilter and GetFilterLevel and
    // places the participant after the others hosted by owner (nullptr: top
    // level). Raises EQELException when already registered or when owner is
    // not registered.
    void RegisterObjFilter(TQELFilterParticipant* owner = nullptr);
    // Leaves the dispatch; participants it hosted move up to its owner, in
    // its place. Does nothing when not registered.
    void UnregisterObjFilter();
    bool IsObjFilterRegistered() const;

    // Dispatches obj with this participant as the sender.
    TQELFilterResult DoFilterObject(TQELBase& obj, int mode, int level = 0);

private:
    std::shared_ptr<detail::FilterNode> node_;
};

// Dispatches obj without a sending participant.
TQELFilterResult DoFilterObject(TQELBase& obj, int mode, int level = 0);

// Watches the dispatch (tests record who receives what, in order): called
// on the dispatching thread before each receiver's handler runs. An empty
// function stops watching.
using TQELFilterTrace =
    std::function<void(const TQELBase& obj, const TQELFilterEvent& event, const TQELFilterParticipant& receiver)>;
void SetFilterTrace(TQELFilterTrace trace);

// The participants of one person's screens. A participant registered while
// the thread works in a scope (a console session's desk uses one) receives
// only what is dispatched in that scope; one registered outside any scope
// (the process's data modules) receives from every scope. So one person's
// screens never answer, or act on, what another person's screens send.
class TUseFilterScope {
public:
    explicit TUseFilterScope(uint64_t scope);  // 0: the process's own
    ~TUseFilterScope();
    TUseFilterScope(const TUseFilterScope&) = delete;
    TUseFilterScope& operator=(const TUseFilterScope&) = delete;
    // A scope no other has.
    static uint64_t NewScope();

private:
    uint64_t previous_;
};

}  // namespace platform
