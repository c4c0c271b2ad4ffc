// The browser console's events arrive at a window as the kit's user steps:
// typing, clicks, choices, keys, grid cells and actions fire the screen's
// handlers; a value the screen refuses is told and the old one kept; an
// event naming a control the window does not hold is refused with nothing
// changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebEvents.h"
#include "platform/core/errors.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/testing/scripteduser.h"

namespace test_serve_events {

using namespace platform;
using namespace k8shell::serve;
using json = nlohmann::json;

namespace {

// A grid listener refusing letters in column 2, as an amount column does.
class TAmountColumn : public IGridDataEvent {
public:
    // Runs before the grid stores the text, so throwing here keeps the old value in the cell. The
    // check is by character, not by number: "250.5" passes, "十二" throws, and an empty text passes
    // because nothing in it falls outside the set.
    void BeforeDataChange(TK8GridView&, int col, int, std::string& text, bool&) override {
        if (col == 2 && text.find_first_not_of("0123456789.-") != std::string::npos)
            throw EQELException("“" + text + "”不是金额。");
    }
    // The count separates an accepted change from a refused one: a typed value that
    // BeforeDataChange lets through raises it by one, while a throw leaves it as it was.
    void AfterDataChange(TK8GridView&, int, int) override { ++Changes; }
    int Changes = 0;
};

// One window holding a control for each kind of event under test. Form has to stay the first
// member, since the references below it are initialised by calling Form.Create. The screen's
// handlers write to Heard, and Ids links the numbers given at rendering to the events sent later.
struct TWindow {
    TForm Form{nullptr, "frmT", "测试窗口"};
    TEdit& Edit = Form.Create<TEdit>("edName");
    TButton& Button = Form.Create<TButton>("btnGo", "执行");
    TButton& Off = Form.Create<TButton>("btnOff", "停用");
    TCheckBox& Check = Form.Create<TCheckBox>("cbAll", "全部");
    TComboBox& Combo = Form.Create<TComboBox>("cbKind");
    TTreeView& Tree = Form.Create<TTreeView>("tv");
    TK8GridView& Grid = Form.Create<TK8GridView>("gv");
    TActionList& Actions = Form.Create<TActionList>("al");
    TAction& Save = Actions.AddAction("actSave", "保存");
    TAction& Locked = Actions.AddAction("actLock", "固定");
    TAction& Void = Actions.AddAction("actVoid", "作废");  // hidden after the page is drawn
    TAmountColumn Amounts;
    std::vector<std::string> Heard;
    TControlIds Ids;

    // The handlers capture this, so a window must stay where it was built and not be copied or
    // moved.
    TWindow() {
        Edit.OnChange = [this](TComponent&) { Heard.push_back("edit:" + Edit.Text()); };
        Button.OnClick = [this](TComponent&) { Heard.push_back("click"); };
        // The handler is set although the button is disabled: if a click ever got through, "off"
        // would turn up in Heard.
        Off.OnClick = [this](TComponent&) { Heard.push_back("off"); };
        Off.SetEnabled(false);
        // As a drop-down list the combo takes its value by item number, so "#1" in an event means
        // 追加计划, the second item added.
        Combo.Style = csDropDownList;
        Combo.AddItem("月度计划");
        Combo.AddItem("追加计划");
        Combo.OnChange = [this](TComponent&) { Heard.push_back("combo:" + Combo.Text()); };
        // Tree items are addressed by number in events: "#0" is this root and "#1" the node below
        // it.
        auto& root = Tree.AddChild(nullptr, "全部");
        Tree.AddChild(&root, "001 本单位");
        // The node may be null when nothing is selected, hence the test before its text is read.
        Tree.OnChange = [this](TTreeView&, TTreeNode* n) { Heard.push_back("tree:" + (n ? n->Text : "")); };
        Grid.SetColCount(3);
        Grid.SetRowCount(3);
        Grid.Options |= goEditing;
        // Set before the listener is attached, so this starting value cannot count as a change.
        // The refusal test expects to find it again.
        Grid.SetCells(2, 1, "100");
        Grid.SetDataEvent(&Amounts);
        Save.OnExecute = [this](TComponent&) { Heard.push_back("save"); };
        Locked.OnExecute = [this](TComponent&) { Heard.push_back("lock"); };
        // The action is enabled until its update handler runs, so a refusal of it shows that its
        // update was asked first and not just the state left by the setup.
        Locked.OnUpdate = [this](TComponent&) { Locked.SetEnabled(false); };
        Void.OnExecute = [this](TComponent&) { Heard.push_back("void"); };
        Form.Show();
        // Rendering comes last, when each control and action exists, because it is what fills Ids.
        // The result itself is not needed. A control hidden after this point keeps its number, as
        // on a page that was drawn a moment earlier.
        TRendered r = RenderForm(Form, Ids);  // the page's numbers
        (void)r;
    }
    json On(const TControl& c, const char* ev) { return json{{"ctl", Ids.Id(c)}, {"ev", ev}}; }
    // Hands the event to the console with this window's form and numbers. The callback fails the
    // test if it is ever called; FAIL() returns from the function it stands in, which works here
    // because the lambda returns void.
    TEventOutcome Apply(const json& e) {
        return ApplyEvent(Form, Ids, e, [](const std::string&) { FAIL() << "no bill here"; });
    }
};

}  // namespace

// All cases run on one window in the order listed, and a later case may build on what an earlier
// one left behind.
TEST(ServeEvents, EventsFireTheScreensHandlers) {
    TScriptedUser user;
    TWindow w;
    // Event is a function, not a ready value, because the control numbers come from the window the
    // case runs on. An empty Heard means that no handler of this window may report anything.
    struct Case {
        const char* Name;
        std::function<json(TWindow&)> Event;
        std::string Heard;
        std::function<bool(TWindow&)> Check;
    };
    // The order matters for the grid: typing into column 2, row 2 leaves the cursor on row 2, and
    // the arrow key case then expects row 1. Moving or removing the typing case would break the
    // one after it.
    const std::vector<Case> cases = {
        {"typing commits into the edit", [](TWindow& w) { return json{{"ctl", w.Ids.Id(w.Edit)}, {"ev", "set"}, {"value", "张三"}}; },
         "edit:张三", [](TWindow& w) { return w.Edit.Text() == "张三"; }},
        {"a click on a button", [](TWindow& w) { return w.On(w.Button, "click"); }, "click", [](TWindow&) { return true; }},
        {"a click ticks the check box", [](TWindow& w) { return w.On(w.Check, "click"); }, "",
         [](TWindow& w) { return w.Check.Checked(); }},
        {"choosing an item of a drop-down list",
         [](TWindow& w) { return json{{"ctl", w.Ids.Id(w.Combo)}, {"ev", "set"}, {"value", "#1"}}; }, "combo:追加计划",
         [](TWindow& w) { return w.Combo.ItemIndex() == 1; }},
        {"selecting a tree node", [](TWindow& w) { return json{{"ctl", w.Ids.Id(w.Tree)}, {"ev", "expand"}, {"item", "#0"}}; },
         "", [](TWindow& w) { return w.Tree.Root(0)->Expanded(); }},
        {"selecting a node below", [](TWindow& w) { return json{{"ctl", w.Ids.Id(w.Tree)}, {"ev", "select"}, {"item", "#1"}}; },
         "tree:001 本单位", [](TWindow& w) { return w.Tree.Selected() && w.Tree.Selected()->Text == "001 本单位"; }},
        {"typing into a grid cell",
         [](TWindow& w) { return json{{"ctl", w.Ids.Id(w.Grid)}, {"ev", "cell"}, {"col", 2}, {"row", 2}, {"value", "250.5"}}; },
         "", [](TWindow& w) { return w.Grid.Cells(2, 2) == "250.5" && w.Grid.Row() == 2 && w.Amounts.Changes == 1; }},
        {"the arrow key moves the current cell",
         [](TWindow& w) { return json{{"ctl", w.Ids.Id(w.Grid)}, {"ev", "key"}, {"key", VK_UP}}; }, "",
         [](TWindow& w) { return w.Grid.Row() == 1; }},
        {"an action runs", [](TWindow& w) { return json{{"act", w.Ids.Id(w.Save)}}; }, "save", [](TWindow&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so the comparison below sees just what this event caused.
        w.Heard.clear();
        const TEventOutcome out = w.Apply(c.Event(w));
        EXPECT_EQ(out.Status, 200) << out.Refusal;
        // An empty expectation is compared with an empty list, not with a list holding one empty
        // string. Comparing whole lists also catches a handler that fires twice.
        EXPECT_EQ(c.Heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Heard}, w.Heard);
        EXPECT_TRUE(c.Check(w));
    }
    user.Verify();
}

// A click on the cell the cursor stands on is a click all the same: a tick
// box clicked twice ticks and unticks (a choice window's 选择 cell).
TEST(ServeEvents, AClickOnTheCurrentCellClicksItAgain) {
    // Declared before the window, so it is in place when the window is shown and is destroyed
    // after it.
    TScriptedUser user;
    TWindow w;
    int clicks = 0;
    w.Grid.OnClick = [&clicks](TComponent&) { ++clicks; };
    // Both rounds send the same cell. In the second the cursor already stands there, so a click
    // tied to the cursor moving would leave the count at 1.
    for (int i = 1; i <= 2; ++i) {
        const TEventOutcome out =
            w.Apply(json{{"ctl", w.Ids.Id(w.Grid)}, {"ev", "cellselect"}, {"col", 1}, {"row", 2}});
        EXPECT_EQ(out.Status, 200) << out.Refusal;
        // Exactly one click for each event: the first round must not count both the move and the
        // click.
        EXPECT_EQ(clicks, i);
        EXPECT_EQ(w.Grid.Row(), 2);
    }
    user.Verify();
}

TEST(ServeEvents, RefusedValueIsToldAndTheOldOneKept) {
    TScriptedUser user;
    TWindow w;
    // Announced before the event is applied, because the message comes up while Apply is still
    // running.
    user.ExpectError("“十二”不是金额。");
    const TEventOutcome out = w.Apply(json{{"ctl", w.Ids.Id(w.Grid)}, {"ev", "cell"}, {"col", 2}, {"row", 1}, {"value", "十二"}});
    // A value the screen refuses is not a refused event: the control was reachable and the event
    // was handled, so the status stays 200 and the person learns of it from the message.
    EXPECT_EQ(out.Status, 200);
    EXPECT_EQ(w.Grid.Cells(2, 1), "100");
    EXPECT_EQ(w.Amounts.Changes, 0);
    user.Verify();
}

// Refusals come in two forms. An event that does not fit the window gives an outcome with a status
// and words, and one aimed at something disabled, hidden or out of range raises an exception.
// Case.Status tells the loop which to expect.
TEST(ServeEvents, WhatAPersonCannotReachIsRefusedAndNothingChanges) {
    TScriptedUser user;
    TWindow w;
    TForm other(nullptr, "frmOther", "另一个窗口");
    auto& foreign = other.Create<TEdit>("edForeign", "不动");
    other.Show();
    const int foreignId = w.Ids.Id(foreign);  // numbered, but not in w's window
    // Hidden after rendering, so its number is still known. The event therefore gets past the
    // lookup and is refused for not being shown, not with the 403 that the unknown number 999
    // gets.
    w.Void.SetVisible(false);  // its button was on the page a moment ago
    struct Case {
        const char* Name;
        json Event;
        int Status;  // 0: raised as the shell's commands raise
        std::string Words;
    };
    // Words is the whole text for cases with a status, but may be a part of it for the raised
    // ones: "不可用" is looked for inside the message.
    const std::vector<Case> cases = {
        {"a number no control has", json{{"ctl", 999}, {"ev", "click"}}, 403, "窗口中没有这个控件。"},
        {"a control of another window", json{{"ctl", foreignId}, {"ev", "set"}, {"value", "改了"}}, 403, "窗口中没有这个控件。"},
        {"a number no action has", json{{"act", 999}}, 403, "窗口中没有这个操作。"},
        {"an event the console does not know", json{{"ctl", w.Ids.Id(w.Edit)}, {"ev", "paste"}}, 400, "不认识的事件“paste”。"},
        {"a disabled button", json{{"ctl", w.Ids.Id(w.Off)}, {"ev", "click"}}, 0, "不可用"},
        {"an action its update disables", json{{"act", w.Ids.Id(w.Locked)}}, 0, "“固定”当前不可用。"},
        {"an action the window hides", json{{"act", w.Ids.Id(w.Void)}}, 0, "“作废”没有显示在窗口“测试窗口”上，不能执行。"},
        {"a key code out of range", json{{"ctl", w.Ids.Id(w.Edit)}, {"ev", "key"}, {"key", 70000}}, 0, "按键代码不对。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        w.Heard.clear();
        if (c.Status) {
            const TEventOutcome out = w.Apply(c.Event);
            EXPECT_EQ(out.Status, c.Status);
            EXPECT_EQ(out.Refusal, c.Words);
        } else {
            try {
                w.Apply(c.Event);
                // Reached when nothing was raised. ADD_FAILURE notes the failure without leaving
                // the test, so the remaining cases still run.
                ADD_FAILURE() << "not refused";
            } catch (const EQELException& e) {
                EXPECT_NE(std::string(e.what()).find(c.Words), std::string::npos) << e.what();
            }
        }
        EXPECT_TRUE(w.Heard.empty());
        // Checked after each case, not just the one aimed at the foreign edit, so a stray write by
        // another event shows up too.
        EXPECT_EQ(foreign.Text(), "不动");
    }
    user.Verify();
}

// A close event names neither a control nor an action. The flag shows that the window's own close
// query was asked before it closed, so a screen still has its chance to object.
TEST(ServeEvents, CloseBoxClosesTheWindow) {
    TScriptedUser user;
    TWindow w;
    bool asked = false;
    w.Form.OnCloseQuery = [&](TForm&, bool& canClose) {
        asked = true;
        canClose = true;
    };
    EXPECT_EQ(w.Apply(json{{"ev", "close"}}).Status, 200);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(w.Form.IsOpen());
    user.Verify();
}

}  // namespace test_serve_events
