// The screen kit's person-driven events: drop-down lists, refusable list changes, disabled items,
// focus and Tab order, resizing, drag and drop, frozen rows, shortcuts, pop-up menus on lists,
// the busy cursor, button edits whose button follows editability, numbered errors and 32-bit
// navigation order values.
#include <gtest/gtest.h>

#include <sstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"
#include "platform/screens/menus.h"
#include "platform/screens/navatoms.h"
#include "platform/screens/progress.h"
#include "platform/testing/scripteduser.h"

namespace test_screenkit_events {

using namespace platform;
using Log = std::vector<std::string>;

// Plays a person's actions on forms built in memory and checks which events fire, in what order,
// and what state the controls are left in. Many tests run a table: a row builds new controls,
// their handlers append to a Log, and the joined log is compared with one string, so a missing,
// extra or misplaced event fails alike. Actions go through the form, through a control's User
// methods or through helpers such as PopupItem and UserDragDrop. A refusal arrives as an
// EQELException or, where a user step turns it into an error box, as a box that a TScriptedUser
// must expect.
std::string Joined(const Log& log) {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : ",") + e;
    return s;
}

// Wraps bare texts as list items for a button edit, whose list is assigned as a whole; the items'
// other fields keep their defaults.
std::vector<TListItemData> Items(std::initializer_list<const char*> texts) {
    std::vector<TListItemData> items;
    for (const char* t : texts) {
        TListItemData item;
        item.Text = t;
        items.push_back(item);
    }
    return items;
}

// A list that fills only when it opens: a pick works because the drop-down ran first.
TEST(ScreenKitDropDown, TheListFillsWhenOpenedBeforeThePick) {
    struct Case {
        const char* name;
        int control;  // 0 combo list, 1 combo with typing, 2 button edit
        int how;      // 0 SetValue, 1 Select, 2 UserPick
        const char* text;
        const char* events;
        const char* value;
    };
    // Picking opens the list, typing does not. SetValue on the list-only combo counts as a pick
    // and logs the drop-down first, while the same call on the typing combo takes 丙丁, a text in no
    // list, and logs just the change.
    const Case cases[] = {
        {"list combo, value", 0, 0, "乙", "dropdown,change", "乙"},
        {"typing combo, pick", 1, 1, "乙", "dropdown,change", "乙"},
        {"typing combo, typed text opens nothing", 1, 0, "丙丁", "change", "丙丁"},
        {"button edit, pick", 2, 2, "乙", "dropdown,change", "乙"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& combo = form.Create<TComboBox>("cbx");
        combo.Style = c.control == 0 ? csDropDownList : csDropDown;
        auto& edit = form.Create<TButtonEdit>("bed");
        Log log;
        combo.OnDropDown = [&](TComponent&) {
            log.push_back("dropdown");
            // Cleared first because the handler runs whenever the list opens and would otherwise
            // add the same items again.
            combo.Clear();
            for (const char* t : {"甲", "乙"}) combo.AddItem(t);
        };
        edit.OnDropDown = [&](TComponent&) {
            log.push_back("dropdown");
            edit.Items = Items({"甲", "乙"});
        };
        // Both controls share one log; a row acts on only one of them, so the entries need no
        // control name.
        combo.OnChange = edit.OnChange = [&](TComponent&) { log.push_back("change"); };
        TControl& target = c.control == 2 ? static_cast<TControl&>(edit) : combo;
        // UserPick is called on the control itself, so it is wrapped in RunUserStep to run as a
        // person's step.
        if (c.how == 0) form.SetValue(target.Name, c.text);
        else if (c.how == 1) form.Select(target.Name, c.text);
        else RunUserStep([&] { edit.UserPick(c.text); });
        EXPECT_EQ(Joined(log), c.events) << c.name;
        EXPECT_EQ(target.ValueText(), c.value) << c.name;
    }
}

TEST(ScreenKitDropDown, AReadOnlyButtonEditOpensNoListAndAnAbsentItemIsRefused) {
    TButtonEdit edit(nullptr, "bed");
    int opened = 0;
    edit.OnDropDown = [&](TComponent&) { ++opened; };
    edit.Items = Items({"甲"});
    // The list opens before the text is looked up, so the refused pick still counts one opening.
    // The read-only edit below is refused before its handler runs, and the count stays at 1.
    EXPECT_THROW(edit.UserPick("乙"), EQELException);
    EXPECT_EQ(opened, 1);
    edit.ReadOnly = true;
    EXPECT_THROW(edit.UserDropDown(), EQELException);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(edit.Text(), "");
}

// While the handler refuses, neither code nor a person moves the list's current item.
TEST(ScreenKitListView, OnChangingKeepsTheItemWhenRefused) {
    struct Case {
        const char* name;
        bool allow;
        int how;  // 0 code, 1 person's select, 2 person's tick
        int index;
        const char* events;
        bool ticked;
    };
    // When allowed, the question comes first, then the old item goes off, the new one goes on, and
    // a person's step ends with a click. When refused, the log stops after the question, so no
    // click is raised either.
    const Case cases[] = {
        {"code, allowed", true, 0, 1, "changing 1,select 0 off,select 1 on", false},
        {"code, refused", false, 0, 0, "changing 1", false},
        {"person, allowed", true, 1, 1, "changing 1,select 0 off,select 1 on,click", false},
        {"person, refused", false, 1, 0, "changing 1", false},
        {"tick, refused", false, 2, 0, "changing 1", false},
        {"tick, allowed", true, 2, 1, "changing 1,select 0 off,select 1 on,click", true},
    };
    for (const Case& c : cases) {
        TListView lv(nullptr, "lvEmployees");
        lv.CheckBoxes = true;
        lv.AddItem("张三");
        lv.AddItem("李四");
        // Done before the handlers are attached, so this first move leaves nothing in the log.
        lv.SetItemIndex(0);
        Log log;
        lv.OnChanging = [&](TListView&, int item, bool& allow) {
            log.push_back("changing " + std::to_string(item));
            allow = c.allow;
        };
        lv.OnSelectItem = [&](TListView&, int item, bool on) {
            log.push_back("select " + std::to_string(item) + (on ? " on" : " off"));
        };
        lv.OnClick = [&](TComponent&) { log.push_back("click"); };
        // Code learns of a refusal from the result of SetItemIndex; for the two user calls the
        // refusal is seen in the item index below.
        if (c.how == 0) EXPECT_EQ(lv.SetItemIndex(1), c.allow) << c.name;
        else if (c.how == 1) lv.UserSelect("李四");
        else lv.UserCheck("李四");
        EXPECT_EQ(lv.ItemIndex(), c.index) << c.name;
        EXPECT_EQ(Joined(log), c.events) << c.name;
        // Ticking a row selects it first, so a refused selection must leave the box unticked as
        // well.
        EXPECT_EQ(lv.Items[1].Checked, c.ticked) << c.name;
        EXPECT_FALSE(lv.Items[0].Checked) << c.name;
    }
}

// A disabled item is listed but cannot be picked or ticked; its neighbours can.
TEST(ScreenKitDisabledItems, APersonCannotPickOrTickADisabledItem) {
    struct Case {
        const char* command;
        const char* error;  // "" when the step goes through
    };
    // Check lists and list boxes report a disabled item as 不可用, the combo as 不可选. The two rows
    // without an error show that the enabled neighbours still work.
    const Case cases[] = {
        {"check clbItems 人事档案数据", "控件“clbItems”的“人事档案数据”不可用。"},
        {"check clbItems 员工照片", ""},
        {"select clbItems 人事档案数据", "控件“clbItems”的“人事档案数据”不可用。"},
        {"select lbItems 乙", "控件“lbItems”的“乙”不可用。"},
        {"select lbItems 甲", ""},
        {"set cbItems 乙", "控件“cbItems”的“乙”不可选。"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& clb = form.Create<TCheckListBox>("clbItems");
        clb.AddItem("员工照片");
        clb.AddItem("人事档案数据");
        clb.SetItemEnabled(1, false);
        auto& lb = form.Create<TListBox>("lbItems");
        lb.AddItem("甲");
        lb.AddItem("乙");
        lb.SetItemEnabled(1, false);
        auto& cb = form.Create<TComboBox>("cbItems");
        cb.AddItem("甲");
        cb.AddItem("乙");
        // The flag is set on the combo's item directly; the other two lists go through
        // SetItemEnabled.
        cb.ItemList()[1].Enabled = false;
        TScriptedUser user;
        // An empty text means that no box is expected. The user is installed all the same, so a
        // box that does appear fails the row.
        if (*c.error) user.ExpectError(c.error);
        std::ostringstream out;
        ExecuteFormCommand(form, c.command, out);
        user.Verify();
        EXPECT_FALSE(clb.Checked(1)) << c.command;
        EXPECT_NE(lb.ItemIndex(), 1) << c.command;
        EXPECT_NE(cb.ItemIndex(), 1) << c.command;
        // Only the second command may tick 员工照片; the other five must leave it alone.
        EXPECT_EQ(clb.Checked(0), std::string(c.command) == "check clbItems 员工照片") << c.command;
        EXPECT_FALSE(clb.ItemEnabled(1));
    }
    // Menus: a disabled item of a pop-up menu cannot be chosen either.
    TForm form(nullptr, "Form1");
    form.Show();
    auto& lb = form.Create<TListBox>("lbItems");
    TPopupMenu menu(&form, "pm");
    int ran = 0;
    menu.AddItem("miDel", "删除").OnClick = [&](TComponent&) { ++ran; };
    menu.FindItem("删除")->SetEnabled(false);
    lb.PopupMenu = &menu;
    // PopupItem is not wrapped in a user step, so the refusal comes out as an exception and not as
    // a box.
    EXPECT_THROW(PopupItem(lb, "删除"), EQELException);
    EXPECT_EQ(ran, 0);
}

// A list view with a check box per row (the applications to summarise) is
// ticked by what a row shows, as in a check list; a second tick clears it.
TEST(ScreenKitListView, APersonTicksARowOfACheckBoxListView) {
    struct Case {
        std::vector<const char*> commands;
        std::vector<bool> ticked;  // rows 0 and 1 after the commands
        const char* error;         // "" when every step goes through
    };
    // A row is found by its first column or by a later one: 002 stands in the first, 甲申请 in the
    // second. Ticking 乙申请 twice ends unticked but still raises two events.
    const Case cases[] = {
        {{"check lvBills 甲申请"}, {true, false}, ""},
        {{"check lvBills 002"}, {false, true}, ""},
        {{"check lvBills 甲申请", "check lvBills 乙申请"}, {true, true}, ""},
        {{"check lvBills 乙申请", "check lvBills 乙申请"}, {false, false}, ""},
        {{"check lvBills 丙申请"}, {false, false}, "控件“lvBills”中没有“丙申请”。"},
        {{"check lvPlain 甲申请"}, {false, false}, "控件“lvPlain”没有复选框。"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& view = form.Create<TListView>("lvBills");
        view.Columns = {{"序列号", 60}, {"申请单名称", 160}};
        view.CheckBoxes = true;
        view.AddItem("001", {"甲申请"});
        view.AddItem("002", {"乙申请"});
        Log log;
        view.OnItemChecked = [&](TListView& v, int i) {
            log.push_back(std::to_string(i) + (v.Items[size_t(i)].Checked ? " on" : " off"));
        };
        // Holds the same first row but has no check boxes, for the last case.
        auto& plain = form.Create<TListView>("lvPlain");
        plain.Columns = {{"序列号", 60}, {"申请单名称", 160}};
        plain.AddItem("001", {"甲申请"});
        TScriptedUser user;
        if (*c.error) user.ExpectError(c.error);
        std::ostringstream out;
        for (const char* command : c.commands) ExecuteFormCommand(form, command, out);
        user.Verify();
        EXPECT_EQ(view.Items[0].Checked, c.ticked[0]) << c.commands[0];
        EXPECT_EQ(view.Items[1].Checked, c.ticked[1]) << c.commands[0];
        // Ticking and clearing each raise OnItemChecked once, so the log is as long as the list of
        // commands; a refused command raises nothing.
        EXPECT_EQ(log.size(), *c.error ? 0u : c.commands.size()) << c.commands[0];
        EXPECT_FALSE(plain.Items[0].Checked);
    }
    // A disabled list is not ticked.
    TForm form(nullptr, "Form1");
    form.Show();
    auto& view = form.Create<TListView>("lvBills");
    view.CheckBoxes = true;
    view.AddItem("甲申请");
    view.SetEnabled(false);
    std::ostringstream out;
    // For a disabled control the exception leaves ExecuteFormCommand itself, whereas the missing
    // item above was shown as a box. No user is installed here to answer one.
    EXPECT_THROW(ExecuteFormCommand(form, "check lvBills 甲申请", out), EQELException);
    EXPECT_FALSE(view.Items[0].Checked);
}

// Tab order: by TabOrder among siblings, containers walked in place, hidden, disabled and label
// controls skipped, wrapping round; Enter moves only where the screen asks for it.
TEST(ScreenKitFocus, TabAndEnterMoveTheFocusInTabOrder) {
    struct Case {
        const char* name;
        const char* from;
        const char* key;
        bool enterMoves;
        const char* to;
    };
    // With the orders set below, the walk is edtB (1), edtA (2), into the panel (3) for edtInner,
    // then btnOk (4) and round to edtB again. Each row makes one step from its starting control.
    const Case cases[] = {
        {"tab follows the order, not creation", "edtB", "Tab", false, "edtA"},
        {"into a panel", "edtA", "Tab", false, "edtInner"},
        {"skips the disabled edit and the label", "edtInner", "Tab", false, "btnOk"},
        {"wraps round", "btnOk", "Tab", false, "edtB"},
        {"shift+tab goes back", "edtA", "Shift+Tab", false, "edtB"},
        {"enter stays without the switch", "edtB", "Enter", false, "edtB"},
        {"enter moves with the switch", "edtB", "Enter", true, "edtA"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        form.EnterMovesFocus = c.enterMoves;
        auto& a = form.Create<TEdit>("edtA");
        auto& b = form.Create<TEdit>("edtB");
        auto& panel = form.Create<TPanel>("pnl");
        auto& inner = panel.Create<TEdit>("edtInner");
        auto& off = panel.Create<TEdit>("edtOff");
        panel.Create<TLabel>("lbl", "说明");
        auto& ok = form.Create<TButton>("btnOk", "确定");
        // edtB comes before edtA although it was created later, so a walk in creation order would
        // fail the first row.
        a.TabOrder = 2, b.TabOrder = 1, panel.TabOrder = 3, ok.TabOrder = 4;
        off.SetEnabled(false);
        (void)inner;
        Log log;
        // Attached to each control the form walks over, not just the two that a row names, so a
        // stop on the way would show as an extra entry.
        form.ForEachControl([&](TControl& x) {
            x.OnEnter = [&log](TComponent& y) { log.push_back("enter " + y.Name); };
            x.OnExit = [&log](TComponent& y) { log.push_back("exit " + y.Name); };
        });
        form.FindControl(c.from)->SetFocus();
        // Focusing the starting control logs an entry of its own; only what the key causes is
        // compared.
        log.clear();
        const TShortCut sc = TextToShortCut(c.key);
        // The shortcut value holds the key in its low bits and the modifiers above them. Masking
        // with 0x1FFF leaves the key, and shift is passed separately: Shift+Tab becomes the Tab
        // key with ssShift.
        form.PressKey(c.from, uint16_t(sc & 0x1FFF), (sc & scShift) ? ssShift : 0);
        ASSERT_NE(FocusedControl(form), nullptr) << c.name;
        EXPECT_EQ(FocusedControl(form)->Name, c.to) << c.name;
        const std::string moved = std::string("exit ") + c.from + ",enter " + c.to;
        // A focus that stays put must log nothing, not an exit and a new entry of the same
        // control.
        EXPECT_EQ(Joined(log), std::string(c.from) == c.to ? "" : moved) << c.name;
    }
}

TEST(ScreenKitFocus, APersonsStepFocusesTheControlAndARefusingExitKeepsTheFocus) {
    TScriptedUser user;
    TForm form(nullptr, "Form1");
    form.Show();
    auto& frame = form.Create<TPanel>("host");
    auto& a = frame.Create<TEdit>("edtA");
    auto& b = form.Create<TEdit>("edtB");
    Log log;
    // A control refuses to give up the focus by throwing from its exit handler, here for as long
    // as its text is empty.
    a.OnExit = [&](TComponent&) {
        log.push_back("exit edtA");
        if (a.Text().empty()) throw EQELException("请输入名称。");
    };
    b.OnEnter = [&](TComponent&) { log.push_back("enter edtB"); };
    // Setting even an empty text is a person's step, and so it brings the focus to edtA.
    form.SetValue("edtA", "");
    EXPECT_TRUE(a.Focused());
    // Typing into B first moves the focus: A's exit refuses, B keeps its text.
    user.ExpectError("请输入名称。");
    form.SetValue("edtB", "x");
    EXPECT_TRUE(a.Focused());
    EXPECT_EQ(b.Text(), "");
    form.SetValue("edtA", "名称");
    form.SetValue("edtB", "x");
    EXPECT_TRUE(b.Focused());
    // edtA logs two exits, the refused attempt and the later one that went through. edtB is
    // entered once, so its handler did not run during the refusal.
    EXPECT_EQ(Joined(log), "exit edtA,exit edtA,enter edtB");
    user.Verify();
    // Code moves it as a person does; a hidden control cannot take it.
    a.SetFocus();
    EXPECT_EQ(FocusedControl(form), &a);
    b.SetVisible(false);
    EXPECT_THROW(b.SetFocus(), EQELException);
}

TEST(ScreenKitFocus, LeavingAGridTakesTheCellBeingEditedOrKeepsTheFocusWhenItIsRefused) {
    struct Case {
        const char* name;
        const char* typed;
        bool refused;
        const char* cell;     // the cell's text afterwards
        const char* focused;  // the control holding the focus afterwards
    };
    const Case cases[] = {
        {"a typed text is taken as the focus leaves", "12", false, "12", "edtNext"},
        // The edit handler runs once the cell holds the text; its refusal keeps the focus in the
        // grid, on the cell, for the person to put right.
        {"a text the edit handler refuses keeps the focus in the grid", "x", true, "x", "grid"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& grid = form.Create<TK8GridView>("grid");
        auto& next = form.Create<TEdit>("edtNext");
        grid.SetColCount(3);
        grid.SetRowCount(3);
        grid.Options |= goEditing;
        grid.SetCells(1, 1, "5");
        grid.OnSetEditText = [](TK8GridView&, int, int, const std::string& text) {
            if (text == "x") throw EQELException("数量应为数字。");
        };
        TGridInplaceEditor editor(grid);
        editor.AddRange({1, 1, 2, 2});
        grid.SetFocus();
        ASSERT_TRUE(editor.BeginEdit(1, 1)) << c.name;
        // The edit is left open here. The SetFocus that follows has to finish it, by putting the
        // text into the cell and calling the grid's edit handler.
        editor.SetEditText(c.typed);
        // Called from code with no user step around it, so the refusal reaches the caller as an
        // exception.
        if (c.refused)
            EXPECT_THROW(next.SetFocus(), EQELException) << c.name;
        else
            next.SetFocus();
        EXPECT_EQ(grid.Cells(1, 1), c.cell) << c.name;
        ASSERT_NE(FocusedControl(form), nullptr) << c.name;
        EXPECT_EQ(FocusedControl(form)->Name, c.focused) << c.name;
        // An accepted text must have closed the editor; for the refused row nothing is demanded of
        // it.
        EXPECT_FALSE(editor.Editing() && !c.refused) << c.name;
    }
}

TEST(ScreenKitFocus, EachFrameKeepsItsCurrentControl) {
    TForm form(nullptr, "Form1");
    form.Show();
    // Declared after the form, so the frames are destroyed before the parent they are attached to.
    TQELClientBaseFrame left, right;
    left.SetParent(&form);
    right.SetParent(&form);
    auto& l1 = left.Create<TEdit>("edtL1");
    auto& r1 = right.Create<TEdit>("edtR1");
    l1.SetFocus();
    r1.SetFocus();
    EXPECT_EQ(FocusedControl(form), &r1);
    EXPECT_EQ(FocusedControl(right), &r1);
    EXPECT_EQ(FocusedControl(left), &l1);  // where the focus goes back to
    // Freeing the remembered control has to clear the frame's record of it, or FocusedControl
    // would hand out a pointer to a dead object.
    left.FreeComponent(l1);
    EXPECT_EQ(FocusedControl(left), nullptr);
}

TEST(ScreenKitResize, OnResizeFollowsEverySizeChange) {
    struct Case {
        const char* name;
        int width, height;
        int panelEvents;  // the client-aligned panel inside follows
    };
    // The panel fills the form, so its events match the form's one for one. The middle row repeats
    // the starting size of 400 by 300 and must raise nothing.
    const Case cases[] = {
        {"wider", 500, 300, 1},
        {"same size", 400, 300, 0},
        {"taller", 400, 350, 1},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        // The starting size is set before the handlers are attached and so is not counted.
        form.SetBounds(0, 0, 400, 300);
        auto& panel = form.Create<TPanel>("plClient");
        panel.SetAlign(alClient);
        auto& centre = panel.Create<TPanel>("plCentre");
        centre.SetBounds(0, 0, 200, 100);
        int formEvents = 0, panelEvents = 0;
        form.OnResize = [&](TComponent&) { ++formEvents; };
        panel.OnResize = [&](TComponent&) {
            ++panelEvents;
            // Centres the inner panel again from the new width: at 500 its left edge goes to (500
            // - 200) / 2 = 150.
            centre.SetLeft((panel.Width() - centre.Width()) / 2);
        };
        RunUserStep([&] { form.UserResize(c.width, c.height); });
        EXPECT_EQ(formEvents, c.panelEvents) << c.name;
        EXPECT_EQ(panelEvents, c.panelEvents) << c.name;
        // Without a resize the handler does not run and the inner panel is not centred, so the
        // position is checked only where events are expected.
        if (c.panelEvents) {
            EXPECT_EQ(centre.Left(), (c.width - 200) / 2) << c.name;
        }
    }
    TForm form(nullptr, "Form1");
    form.Show();
    // A width of 0 is refused with an exception and not adjusted to some smallest size.
    EXPECT_THROW(form.UserResize(0, 10), EQELException);
}

TEST(ScreenKitDragDrop, StartOverDropAndEnd) {
    struct Case {
        const char* name;
        const char* source;
        const char* sourceItem;
        const char* target;
        const char* targetItem;
        bool acceptOver;
        bool dropped;
        const char* events;
    };
    // The source reports the start and the end, the target the over and the drop; the end carries
    // 1 if something was dropped and 0 if not. Cells are named as in a spreadsheet but logged as
    // column and row, so B4 appears as 2,4. If the target refuses in the over event, no drop
    // follows and the drag ends with 0.
    const Case cases[] = {
        {"within a grid", "grid", "B2", "grid", "B4", true, true, "start B2 2,2|over grid 2,4|drop grid|end 1"},
        {"list to tree node", "lvFields", "金额", "tvItems", "收入/税收", true, true,
         "start 金额 1|over tvItems 税收|drop tvItems|end 1"},
        {"tree to list", "tvItems", "收入", "lvFields", "名称", true, true, "start 收入 收入|over lvFields 0|drop lvFields|end 1"},
        {"refused over", "grid", "B2", "tvItems", "收入", false, false, "start B2 2,2|over tvItems 收入|end 0"},
        {"target without handler", "grid", "B2", "edtExpr", "", true, false, "start B2 2,2|end 0"},
        {"start refused", "lvFields", "名称", "grid", "B3", true, false, "start 名称 0 refused"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& grid = form.Create<TK8GridView>("grid");
        grid.SetColCount(3), grid.SetRowCount(6);
        auto& lv = form.Create<TListView>("lvFields");
        lv.AddItem("名称"), lv.AddItem("金额");
        auto& tv = form.Create<TTreeView>("tvItems");
        tv.AddChild(&tv.AddChild(nullptr, "收入"), "税收");
        auto& edit = form.Create<TEdit>("edtExpr");
        Log log;
        for (TControl* x : std::initializer_list<TControl*>{&grid, &lv, &tv, &edit}) {
            x->DragMode = TControl::dmAutomatic;
            x->OnStartDrag = [&log](TControl&, TDragDrop& d, bool& allow) {
                // A tree source gives a node, a grid a cell and a list an index. The node is
                // tested first, then a column below zero means that there is no cell and the index
                // counts.
                std::string at = d.SourceNode ? d.SourceNode->Text
                                 : d.SourceCol >= 0 ? std::to_string(d.SourceCol) + "," + std::to_string(d.SourceRow)
                                                    : std::to_string(d.SourceIndex);
                // Refusing at the start stops everything: the row that drags 名称 logs neither an
                // over nor an end event.
                allow = d.SourceItem != "名称";
                log.push_back("start " + d.SourceItem + " " + at + (allow ? "" : " refused"));
            };
            x->OnEndDrag = [&log](TControl&, TDragDrop&, bool dropped) { log.push_back("end " + std::to_string(dropped)); };
            // The edit gets no over or drop handler. As a target it therefore accepts nothing, and
            // its row goes from the start straight to an end with 0.
            if (x == &edit) continue;
            x->OnDragOver = [&log, &c](TControl& t, TDragDrop& d, bool& accept) {
                std::string at = d.TargetNode ? d.TargetNode->Text
                                 : d.TargetCol >= 0 ? std::to_string(d.TargetCol) + "," + std::to_string(d.TargetRow)
                                                    : std::to_string(d.TargetIndex);
                log.push_back("over " + t.Name + " " + at);
                accept = c.acceptOver;
            };
            x->OnDragDrop = [&log](TControl& t, TDragDrop&) { log.push_back("drop " + t.Name); };
        }
        std::string events;
        // A tree node is addressed by its path, 收入/税收, while the log shows only the node's own
        // text, 税收.
        const bool dropped = UserDragDrop(*form.FindControl(c.source), c.sourceItem, *form.FindControl(c.target),
                                          c.targetItem);
        for (const auto& e : log) events += (events.empty() ? "" : "|") + e;
        EXPECT_EQ(dropped, c.dropped) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
    }
}

TEST(ScreenKitDragDrop, ADragNeedsADraggableSourceAndItemsThatExist) {
    TForm form(nullptr, "Form1");
    form.Show();
    auto& grid = form.Create<TK8GridView>("grid");
    auto& tv = form.Create<TTreeView>("tv");
    tv.AddChild(nullptr, "收入");
    // The empty handler leaves the accept flag as it was handed in. The successful drag at the end
    // shows that it starts out true, so a handler has to refuse explicitly.
    tv.OnDragOver = [](TControl&, TDragDrop&, bool&) {};
    EXPECT_THROW(UserDragDrop(grid, "B2", tv, "收入"), EQELException);  // dmManual
    grid.DragMode = TControl::dmAutomatic;
    EXPECT_THROW(UserDragDrop(grid, "Z99", tv, "收入"), EQELException);
    EXPECT_THROW(UserDragDrop(grid, "B2", tv, "支出"), EQELException);
    EXPECT_TRUE(UserDragDrop(grid, "B2", tv, "收入"));
}

// Frozen rows stay on screen under the fixed row while the rest scrolls.
TEST(ScreenKitGrid, FrozenRowsStayWhileTheRestScrolls) {
    struct Case {
        int frozen;
        int top;
        int row;
        bool shown;
        int rowTop;
    };
    // The expected tops come from rows 24 high. With 3 frozen, rows 0 to 2 stay, so row 2 is at 2
    // * 24 = 48 and top row 5 follows at 72. Row 4 lies between the frozen part and the top row
    // and is not shown; with nothing frozen, row 2 has scrolled away too.
    const Case cases[] = {
        {0, 5, 2, false, 0}, {3, 5, 2, true, 48}, {3, 5, 4, false, 0}, {3, 5, 5, true, 72}, {3, 0, 3, true, 72},
    };
    for (const Case& c : cases) {
        TK8GridView grid(nullptr, "grid");
        grid.SetColCount(3), grid.SetRowCount(20);
        grid.FrozenRow = c.frozen;
        grid.SetTopRow(c.top);
        const TGridRect r = grid.CellRect(1, c.row);
        // A row that is off screen gives an empty rectangle, one whose right edge is not beyond
        // its left.
        EXPECT_EQ(r.Right > r.Left, c.shown) << c.frozen << " " << c.top << " " << c.row;
        if (c.shown) {
            EXPECT_EQ(r.Top, c.rowTop) << c.frozen << " " << c.top << " " << c.row;
            // The way back from a point just inside the row must lead to the same row, so that a
            // click hits what is drawn there and not a row scrolled away.
            EXPECT_EQ(grid.MouseToCell(70, r.Top + 2).Y, c.row);
        }
    }
    TK8GridView grid(nullptr, "grid");
    grid.SetRowCount(10);
    grid.FrozenRow = 3;
    // Changes inside the frozen part move its limit along: two rows inserted at 1 give 3 + 2 = 5,
    // and four deleted from 1 leave 5 - 4 = 1.
    grid.InsertRows(1, 2);
    EXPECT_EQ(grid.FrozenRow, 5);
    grid.DeleteRows(1, 4);
    EXPECT_EQ(grid.FrozenRow, 1);
}

// A key that is an enabled action's shortcut runs the action (hidden ones too) before the control.
TEST(ScreenKitKeys, AShortcutKeyRunsTheWindowsAction) {
    struct Case {
        bool enabled;
        const char* events;
    };
    // Key 115 is F4, VK_F1 (112) plus 3. While the action is enabled it takes the key and the
    // grid's handler does not see it; once disabled, it lets the key go on to the grid.
    for (const Case& c : {Case{true, "grid entry"}, Case{false, "key 115"}}) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& grid = form.Create<TK8GridView>("grid");
        auto& list = form.Create<TActionList>("ActionList1");
        auto& act = list.AddAction("GridInputAction", "表格录入");
        act.SetShortCut("F4");
        act.SetVisible(false);
        act.SetEnabled(c.enabled);
        Log log;
        act.OnExecute = [&](TComponent&) { log.push_back("grid entry"); };
        grid.OnKeyDown = [&](TComponent&, uint16_t& key, TShiftState) { log.push_back("key " + std::to_string(key)); };
        form.PressKey("grid", VK_F1 + 3);
        EXPECT_EQ(Joined(log), c.events);
    }
}

// A right click on a list item selects it; the menu enables its items for that item.
TEST(ScreenKitPopup, ARightClickOnAListSelectsTheItemAndTheMenuEnablesItsItems) {
    struct Case {
        const char* item;
        bool deleted;
    };
    for (const Case& c : {Case{"已传出", false}, Case{"未传出", true}}) {
        TForm form(nullptr, "Form1");
        form.Show();
        auto& lv = form.Create<TListView>("lvLog");
        lv.AddItem("已传出"), lv.AddItem("未传出");
        TPopupMenu menu(&form, "pmLog");
        auto& del = menu.AddItem("miDelete", "删除");
        // Relies on the click having selected the item before OnPopup runs. The other way round,
        // the menu would be judged by the row that was selected earlier.
        menu.OnPopup = [&](TComponent&) { del.SetEnabled(lv.ValueText() == "未传出"); };
        bool deleted = false;
        del.OnClick = [&](TComponent&) { deleted = true; };
        lv.PopupMenu = &menu;
        if (c.deleted) PopupItem(lv, "删除", c.item);
        else EXPECT_THROW(PopupItem(lv, "删除", c.item), EQELException);
        EXPECT_EQ(lv.ValueText(), c.item);
        EXPECT_EQ(deleted, c.deleted);
    }
}

TEST(ScreenKitButtonEdit, TheButtonShowsOnlyWhileTheFieldIsEditable) {
    struct Case {
        bool onlyEditable, enabled, readOnly, visible;
    };
    // Without the switch the button stays even on a read-only field. With it, the field has to be
    // both enabled and not read-only, and failing either one hides the button.
    const Case cases[] = {
        {false, true, true, true}, {true, true, false, true}, {true, true, true, false}, {true, false, false, false},
    };
    for (const Case& c : cases) {
        TButtonEdit edit(nullptr, "edtDept");
        edit.ButtonOnlyWhenEditable = c.onlyEditable;
        edit.SetEnabled(c.enabled);
        edit.ReadOnly = c.readOnly;
        int pressed = 0;
        edit.OnButtonClick = [&](TComponent&) { ++pressed; };
        EXPECT_EQ(edit.ButtonVisible(), c.visible);
        // Clicking a hidden button raises an exception and must not reach the handler, so the
        // count stays at 0.
        if (c.visible) edit.UserClick();
        else EXPECT_THROW(edit.UserClick(), EQELException);
        EXPECT_EQ(pressed, c.visible ? 1 : 0);
        EXPECT_EQ(edit.DumpFacts(), c.visible ? "" : "按钮隐藏");
    }
}

TEST(ScreenKitBusy, TheHourglassShowsWhileAnOperationRuns) {
    EXPECT_FALSE(IsBusy());
    try {
        // Busy scopes nest: the end of the inner one must not switch off the outer one's
        // hourglass. The throw then destroys the outer scope while unwinding, so a failed
        // operation does not leave the cursor busy.
        TBusyCursor busy;
        {
            TBusyCursor inner;
        }
        EXPECT_TRUE(IsBusy());
        throw EQELException("失败");
    } catch (const EQELException&) {
    }
    EXPECT_FALSE(IsBusy());
    // SetBusy works on the same state without a scope, so code using it has to pair the two calls
    // itself, on its error paths as well.
    SetBusy(true);
    EXPECT_TRUE(IsBusy());
    SetBusy(false);
    EXPECT_FALSE(IsBusy());
}

TEST(ScreenKitErrors, ANumberedErrorIsShownWithItsNumberAndText) {
    TScriptedUser user;
    // The box joins number and text into one line, while the exception keeps the two apart, as the
    // second half checks.
    user.ExpectError("错误 1587：读取科目信息时出错,详细信息:连接断开");
    TQELClientBaseFrame frame;
    RunUserStep([&] { frame.RaiseFrameError(1587, "读取科目信息时出错,详细信息:连接断开"); });
    user.Verify();
    // No user step surrounds this call, so the exception itself arrives here with its type intact
    // and shows no box.
    try {
        frame.RaiseFrameError(12, "x");
    } catch (const EK8NumberedError& e) {
        EXPECT_EQ(e.Number(), 12);
        EXPECT_EQ(e.Text(), "x");
    }
}

TEST(ScreenKitNavigation, OrderValuesKeepThirtyTwoBits) {
    // 0x10000 and 0x20000 have only zeros in their lower 16 bits, so a 16-bit field anywhere on
    // the way from registration to notice would turn them into 0. The other two are the largest
    // value and a negative one.
    for (int32_t order : {0x10000, 0x20000, 0x7FFFFFFF, -1}) {
        TQELUINvgtRegFilterAtom reg;
        TQELUINvgtInfoRec rec;
        rec.Order = order;
        reg.RegNvgtInfo(rec, nullptr, 1);
        TQELUINvgtNotifyFilterAtom notice;
        TQELUINvgtNotifyFilterAtom::FromEntry(reg.Entries().front(), notice);
        EXPECT_EQ(notice.Entry.Order, order);
    }
}

}  // namespace test_screenkit_events
