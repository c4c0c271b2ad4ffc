// The progress display of long operations: a text, a step, and a button
// with which the user stops the operation.
//
//     K8Progress("开始复制...", ppaOpen);
//     for (int i = 1; i < n; ++i) {
//         if (K8Progress(Format("正在复制第[%0:d]...", {i}), ppaStep) == 1) break;   // cancelled
//         ...
//     }
//     K8Progress("结束复制...", ppaClose);
//
// The display belongs to the current user (msgbox.h): a test's scripted
// user records each text and cancels where the script says, the shell's
// console user prints the texts. Only a step can be cancelled.
#pragma once

#include <string>

namespace platform {

// Actions of the display.
enum : int {
    ppaOpen = 0,    // shows the display with a first text
    ppaBegin = 1,   // a stage begins
    ppaStep = 2,    // one step; the user may cancel here
    ppaClose = 5,   // the operation ended (also after an error): the display closes
};

// Shows text; answers 1 when the user cancelled (a step), else 0.
int K8Progress(const std::string& text, int action);
// Whether the display is showing (between ppaOpen / ppaBegin and ppaClose).
bool ProgressShowing();

// The hourglass (busy) cursor a long operation sets and clears: SetBusy(true) / SetBusy(false) as
// the run time's screen cursor; a TBusyCursor shows it while it lives (nested ones count, and an
// exception leaving the scope clears it).
void SetBusy(bool busy);
bool IsBusy();
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace platform
