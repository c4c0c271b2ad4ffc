/*
 * Remembers which control of a window is active, in a small component that the window holds and
 * that is made on the first change, and tells the old and new control when it moves.
 */
#include "platform/screens/activecontrol.h"

#include "platform/screens/frames.h"

namespace platform {

namespace {

constexpr char kHolderName[] = "ActiveControlHolder";

// Kept by the window as one of its components.
class TActiveControlHolder : public TComponent {
public:
    using TComponent::TComponent;
    TControl* Control = nullptr;
};

TActiveControlHolder* HolderOf(const TForm& form) {
    return dynamic_cast<TActiveControlHolder*>(form.FindComponent(kHolderName));
}

}  // namespace

TControl* ActiveControlOf(const TForm& form) {
    const TActiveControlHolder* holder = HolderOf(form);
    if (!holder || !holder->Control) return nullptr;
    bool inWindow = false;
    // The remembered pointer is only compared, not followed, until a control of this window is
    // found at that address.
    const_cast<TForm&>(form).ForEachControl([&](TControl& c) { inWindow = inWindow || &c == holder->Control; });
    return inWindow ? holder->Control : nullptr;
}

void SetActiveControl(TForm& form, TControl* control) {
    TControl* old = ActiveControlOf(form);
    if (old == control) return;
    TActiveControlHolder* holder = HolderOf(form);
    if (!holder) holder = &form.Create<TActiveControlHolder>(kHolderName);
    // Stored before the events run, so a handler that asks for the active control gets the new
    // one.
    holder->Control = control;
    if (old && old->OnExit) old->OnExit(*old);
    if (control && control->OnEnter) control->OnEnter(*control);
}

}  // namespace platform
