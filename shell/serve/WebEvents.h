// The browser console's events: what a person did on the page, turned into
// the user steps of the screen kit that the shell's frame commands run
// (TControl::UserClick, UserSetValue, UserSelect, UserKey, ... each as one
// RunUserStep; an action is updated and executed when enabled). Events name
// controls and actions by the numbers the renderer gave them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "WebRender.h"

namespace platform {
class TAction;
}

namespace k8shell::serve {

// Numbers for controls and actions, kept while the page may still send
// them; the number of a control that is gone finds nothing (a control is
// looked for among the live controls of the window the event names).
class TControlIds : public TRenderIds {
public:
    int Id(const platform::TComponent& component) override;
    // The control of that number inside the window; nullptr when none is.
    platform::TControl* ControlOf(platform::TForm& form, int id) const;
    // The action of that number in the window's action lists; nullptr when none is.
    platform::TAction* ActionOf(platform::TForm& form, int id) const;
    // Forgets every number once they grow many (a long session of rebuilt
    // screens); the page gets new ones with the next render.
    void TrimIds();

private:
    std::map<const platform::TComponent*, int> ids_;
    std::map<int, const platform::TComponent*> byId_;
    int next_ = 0;
};

struct TEventOutcome {
    int Status = 200;     // 4xx: refused before anything happened
    std::string Refusal;  // why, in the system's words
};

// Applies one event to the window: {"act": n} executes an action; {"ev":
// "close"} is the close box; otherwise {"ctl": n, "ev": ...} with ev one of
// click, dblclick, set {value}, select {item}, check {item}, expand /
// collapse {item}, key {key, shift}, popup {item, cell}, cellselect /
// cellclick / cell {col, row, value} / drag {col, row, toCol, toRow} (grids),
// billset {field, value} (a bill's head field). A bill's grid cell and head
// field go through billSet (the shell's "bill set <words>"). An event on a
// control a person cannot use raises EQELException as the shell's commands
// do; what the step raises is shown by the kit as a message box.
TEventOutcome ApplyEvent(platform::TForm& form, TControlIds& ids, const nlohmann::json& event,
                         const std::function<void(const std::string& words)>& billSet);

// text as one word of a shell command line (SplitCommandLine reads it back).
std::string QuoteWord(const std::string& text);

}  // namespace k8shell::serve
