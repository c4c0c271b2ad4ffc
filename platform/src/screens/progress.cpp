/*
 * Passes progress steps to the current user and keeps two states per thread: whether progress is
 * showing, and whether the thread is busy, which holds while the SetBusy flag is on or a
 * TBusyCursor lives, so scopes can nest.
 */
#include "platform/screens/progress.h"

#include "platform/screens/msgbox.h"

namespace platform {

namespace {
thread_local bool showing = false;
}

int K8Progress(const std::string& text, int action) {
    showing = action != ppaClose;
    const bool cancelled = CurrentUser().Progress(text, action);
    // A cancel is reported only for ppaStep, as 1; opening and closing give 0 whatever the user
    // answered.
    return action == ppaStep && cancelled ? 1 : 0;
}

bool ProgressShowing() { return showing; }

namespace {
thread_local bool busyCursorSet = false;
thread_local int busyScopes = 0;
}  // namespace

void SetBusy(bool busy) { busyCursorSet = busy; }

bool IsBusy() { return busyCursorSet || busyScopes > 0; }

TBusyCursor::TBusyCursor() { ++busyScopes; }

TBusyCursor::~TBusyCursor() { --busyScopes; }

}  // namespace platform
