// Shared internals of the screen layer (not a public header).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screens/frames.h"
#include "platform/screens/screendesk.h"

namespace platform {

class TQELFrameMgrImpl;
class TAction;
class TControl;
class TForm;

// A message a frame posted to itself, waiting for delivery.
struct TPostedFrameMessage {
    TQELClientBaseFrame* Frame = nullptr;
    TFrameMessage Message;
};

// What one desk of the screen kit holds (see TScreenDesk).
struct TScreenDesk::TState {
    std::vector<TForm*> Open;                 // the open windows, in the order shown
    int StepDepth = 0;                        // user steps running
    std::deque<TPostedFrameMessage> Posted;   // messages frames posted to themselves
    std::unique_ptr<TQELFrameMgrImpl> Frames; // the frame windows the frame manager keeps
    TState();
    ~TState();
};

namespace screens {

// The calling thread's desk.
TScreenDesk::TState& DeskState();

// Columns a text takes on a terminal (East Asian wide characters count 2).
size_t DisplayWidth(std::string_view utf8);
// Rows of cells as an aligned table, one line per row, cells separated by " | ".
std::vector<std::string> FormatTable(const std::vector<std::vector<std::string>>& rows, const std::string& indent);
// The action with that name, else caption (CaptionMatches), else shortcut
// text; nullptr when none (actions.cpp).
TAction* FindActionByText(const std::vector<TAction*>& actions, std::string_view text);

// Sets a window's modal result (frames.cpp; TForm is not known to controls.cpp).
void SetFormModalResult(TForm& form, int result);
// The open windows (frames.cpp).
void AddOpenForm(TForm* form);
void RemoveOpenForm(TForm* form);
// Frees the non-modal frame windows that closed (framemgr.cpp); only when
// no user step runs.
void ReleaseClosedWindows();
// After a person's key the control's handlers left: Tab (and Enter where EnterMovesFocus holds
// on the control or a parent) moves the focus to the next tab stop (interaction.cpp).
void MoveFocusByKey(TControl& control, uint16_t key, uint8_t shift);
// A person's step on a control moves the focus there first when the control takes it.
void FocusByPerson(TControl& control);

}  // namespace screens
}  // namespace platform
