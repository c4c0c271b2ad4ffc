#include "platform/screens/progress.h"

#include "platform/screens/msgbox.h"

namespace platform {

namespace {
thread_local bool showing = false;
}

int K8Progress(const std::string& text, int action) {
    showing = action != ppaClose;
    const bool cancelled = CurrentUser().Progress(text, action);
    return action == ppaStep && cancelled ? 1 : 0;
}

bool ProgressShowing() { return showing; }

}  // namespace platform
