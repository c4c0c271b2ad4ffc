// The focus of a window: moving it fires OnExit and OnEnter in that order,
// and a control that has left the window is no longer the active one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screens/activecontrol.h"
#include "platform/screens/frames.h"

namespace test_activecontrol {

using namespace platform;

TEST(ActiveControl, MovingTheFocusExitsTheOldControlAndEntersTheNew) {
    TForm form(nullptr, "Form1");
    auto& a = form.Create<TEdit>("EdtA");
    auto& b = form.Create<TEdit>("EdtB");
    std::vector<std::string> events;
    for (TEdit* e : {&a, &b}) {
        e->OnEnter = [&events](TComponent& c) { events.push_back("enter " + c.Name); };
        e->OnExit = [&events](TComponent& c) { events.push_back("exit " + c.Name); };
    }
    EXPECT_EQ(ActiveControlOf(form), nullptr);
    SetActiveControl(form, &a);
    SetActiveControl(form, &a);  // already there: nothing
    SetActiveControl(form, &b);
    EXPECT_EQ(ActiveControlOf(form), &b);
    EXPECT_EQ(events, (std::vector<std::string>{"enter EdtA", "exit EdtA", "enter EdtB"}));
    // Gone from the window: no longer active, and no exit is fired for it.
    form.FreeComponent(b);
    EXPECT_EQ(ActiveControlOf(form), nullptr);
    SetActiveControl(form, &a);
    EXPECT_EQ(events.back(), "enter EdtA");
    EXPECT_EQ(events.size(), 4u);
}

}  // namespace test_activecontrol
