// A desk of the screen kit: the open windows, the user step running, the
// messages frames posted and the frame windows the frame manager keeps. A
// thread works on the process's desk unless it uses one of its own
// (TUseScreenDesk): the browser console gives each session a desk, a user
// and a thread, so that the windows, steps and waits of one session never
// meet another's (nor do its frames and models hear another's object
// filters: the desk is their scope). Close a desk's windows on its thread before it goes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/filter.h"

namespace platform {

class IK8UserInteraction;

class TScreenDesk {
public:
    TScreenDesk();
    ~TScreenDesk();
    TScreenDesk(const TScreenDesk&) = delete;
    TScreenDesk& operator=(const TScreenDesk&) = delete;
    struct TState;
    TState& State() { return *state_; }
    // The desk's scope of the object-filter dispatch.
    uint64_t FilterScope() const { return filterScope_; }

private:
    std::unique_ptr<TState> state_;
    uint64_t filterScope_;
};

// The calling thread works on desk while it lives.
class TUseScreenDesk {
public:
    explicit TUseScreenDesk(TScreenDesk& desk);
    ~TUseScreenDesk();
    TUseScreenDesk(const TUseScreenDesk&) = delete;
    TUseScreenDesk& operator=(const TUseScreenDesk&) = delete;

private:
    TScreenDesk* previous_;
    TUseFilterScope filters_;
};

// The user of the calling thread alone, answered by CurrentUser instead of
// the process's while set (nullptr: none); answers the previous one.
IK8UserInteraction* SetThreadUser(IK8UserInteraction* user);

}  // namespace platform
