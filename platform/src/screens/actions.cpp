// Actions, action lists and shortcut texts.
#include <algorithm>

#include "platform/screens/controls.h"
#include "platform/core/text.h"
#include "platform/rightskit/rightnames.h"
#include "platform/screens/frames.h"
#include "screens/screens_internal.h"

namespace platform {

// ---- shortcuts ---------------------------------------------------------------------

namespace {

struct KeyName {
    const char* Name;
    uint16_t Key;
};

// The first name of a key is the one ShortCutToText writes.
const KeyName kKeyNames[] = {
    {"BkSp", VK_BACK}, {"Backspace", VK_BACK}, {"Tab", VK_TAB}, {"Enter", VK_RETURN}, {"Return", VK_RETURN},
    {"Esc", VK_ESCAPE}, {"Escape", VK_ESCAPE}, {"Space", VK_SPACE}, {"PgUp", VK_PRIOR}, {"PageUp", VK_PRIOR},
    {"PgDn", VK_NEXT}, {"PageDown", VK_NEXT}, {"End", VK_END}, {"Home", VK_HOME}, {"Left", VK_LEFT},
    {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN}, {"Ins", VK_INSERT}, {"Insert", VK_INSERT},
    {"Del", VK_DELETE}, {"Delete", VK_DELETE},
};

// Returns the virtual-key code, or 0 for a name that is no key. The name must not be empty, since
// its first character is read below; TextToShortCut keeps to that.
uint16_t KeyOfName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // Letters and digits have virtual-key codes equal to their upper-case ASCII codes, so s
        // becomes 'S', 0x53.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return uint16_t(c);
        return 0;
    }
    for (const KeyName& k : kKeyNames)
        if (SameText(k.Name, name)) return k.Key;
    // F with one or two digits: F5 gives n = 5 and VK_F1 + 4, while F13 is turned down by the
    // range. A lone F was taken as a letter above.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        if (TryStrToInt(std::string(name.substr(1)), n) && n >= 1 && n <= 12) return uint16_t(VK_F1 + n - 1);
    }
    return 0;
}

}  // namespace

// Peels modifiers off the front until no plus is left, then reads the rest as the key:
// Ctrl+Shift+S sets two flags and leaves S. An unknown modifier or key makes the whole text 0.
TShortCut TextToShortCut(std::string_view text) {
    std::string t = Trim(text);
    if (t.empty()) return 0;
    TShortCut mods = 0;
    std::string_view rest = t;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus at the very end parts nothing, so the rest passed to KeyOfName is never empty.
        if (plus == std::string_view::npos || plus + 1 >= rest.size()) break;
        std::string_view mod = rest.substr(0, plus);
        if (SameText(mod, "Ctrl"))
            mods |= scCtrl;
        else if (SameText(mod, "Shift"))
            mods |= scShift;
        else if (SameText(mod, "Alt"))
            mods |= scAlt;
        else
            return 0;
        rest = rest.substr(plus + 1);
    }
    uint16_t key = KeyOfName(rest);
    return key ? TShortCut(mods | key) : 0;
}

// Writes the modifiers in one fixed order, so Ctrl+Shift+S comes back as Shift+Ctrl+S. A key
// without a name gives empty text even when modifiers are set.
std::string ShortCutToText(TShortCut shortCut) {
    uint16_t key = shortCut & 0x0FFF;
    if (key == 0) return {};
    std::string name;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        name = std::string(1, char(key));
    } else if (key >= VK_F1 && key <= VK_F12) {
        name = "F" + std::to_string(key - VK_F1 + 1);
    } else {
        for (const KeyName& k : kKeyNames)
            if (k.Key == key) {
                name = k.Name;
                break;
            }
        if (name.empty()) return {};
    }
    std::string text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + name;
}

// ---- actions -----------------------------------------------------------------------

TAction::TAction(TComponent* actionList, std::string name, std::string caption)
    : TComponent(actionList, std::move(name)), caption_(std::move(caption)) {}

// Buttons may outlive the action, so their pointer back to it is cleared here.
TAction::~TAction() {
    for (TControl* c : clients_)
        if (auto* b = dynamic_cast<TButton*>(c)) b->action_ = nullptr;
}

TActionList* TAction::ActionList() const { return dynamic_cast<TActionList*>(Owner()); }

void TAction::Changed() {
    for (TControl* c : clients_) c->ActionChanged(*this);
}

void TAction::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Changed();
}

void TAction::SetHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    Changed();
}

void TAction::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Changed();
}

void TAction::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed();
}

void TAction::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void TAction::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed();
}

// The list's handler goes first and can set handled to keep the action's own from running.
void TAction::Update() {
    bool handled = false;
    TActionList* list = ActionList();
    if (list && list->OnUpdate) list->OnUpdate(*this, handled);
    if (!handled && OnUpdate) OnUpdate(*this);
}

// Refreshes the state first, so the enabled test does not rest on an old value. Answers whether a
// handler took the action, not whether it succeeded.
bool TAction::Execute() {
    Update();
    if (!enabled_) return false;
    // Toggled before the handlers, which therefore see the new checked state.
    if (AutoCheck) SetChecked(!checked_);
    bool handled = false;
    TActionList* list = ActionList();
    {
        // The step is this function of this window, for a right it may lack.
        std::string window;
        // Climbs the owners to the nearest control; its form gives the window title, which stays
        // empty when there is no form.
        for (TComponent* o = list ? list->Owner() : Owner(); o; o = o->Owner())
            if (auto* c = dynamic_cast<TControl*>(o)) {
                if (TForm* f = c->ParentForm()) window = f->Caption();
                break;
            }
        rightskit::NameRightsStep(window, Caption());
    }
    if (list && list->OnExecute) list->OnExecute(*this, handled);
    if (handled) return true;
    if (!OnExecute) return false;
    OnExecute(*this);
    return true;
}

std::vector<TAction*> TActionList::Actions() const {
    std::vector<TAction*> out;
    for (TComponent* c : Components())
        if (auto* a = dynamic_cast<TAction*>(c)) out.push_back(a);
    return out;
}

TAction& TActionList::AddAction(std::string name, std::string caption) {
    return Create<TAction>(std::move(name), std::move(caption));
}

// Three full passes, so a name anywhere in the list beats a caption, and a caption beats a
// shortcut.
TAction* screens::FindActionByText(const std::vector<TAction*>& actions, std::string_view text) {
    for (TAction* a : actions)
        if (SameText(a->Name, text)) return a;
    for (TAction* a : actions)
        if (CaptionMatches(a->Caption(), text)) return a;
    // Text that is no shortcut gives 0 and skips this pass; otherwise it would match an action
    // whose shortcut is 0.
    if (TShortCut sc = TextToShortCut(text))
        for (TAction* a : actions)
            if (a->ShortCut() == sc) return a;
    return nullptr;
}

TAction* TActionList::Find(std::string_view nameOrCaption) const {
    return screens::FindActionByText(Actions(), nameOrCaption);
}

// Actions() hands out a separate vector, so a handler that adds an action does not disturb this
// loop.
void TActionList::UpdateActions() {
    for (TAction* a : Actions()) a->Update();
}

// Destroyed here, once, rather than in every unit that destroys one.
TActionList::~TActionList() = default;

}  // namespace platform
