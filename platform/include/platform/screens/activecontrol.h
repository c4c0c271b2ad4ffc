// The control of a window that has the focus. Nothing draws, so nothing
// moves the focus by itself: code, the shell and tests set it, and the
// screens ask it (actions enabled only while a grid has the focus, a beep
// on entering a field).
//
//     platform::SetActiveControl(form, &grid);      // OnExit of the old one, OnEnter of grid
//     if (dynamic_cast<TK8GridView*>(platform::ActiveControlOf(form))) ...
#pragma once

namespace platform {

class TControl;
class TForm;

// nullptr when none, or when the control has left the window since.
TControl* ActiveControlOf(const TForm& form);
// Moves the focus: OnExit of the control that had it, then OnEnter of control.
void SetActiveControl(TForm& form, TControl* control);

}  // namespace platform
