// Controls as data: the headless user interface.
//
// Screens are C++ objects that hold their controls as members. Nothing is
// drawn: a control is its state (name, parent, caption or value, visible,
// enabled, position and size) plus the events the screen's code hooks. A
// control is created with its parent and its name; the parent must be
// declared (constructed) before its children:
//
//     class TMyFrame : public platform::TK8ClientBaseFrame {
//         platform::TPanel     plMain{this, "plMain"};
//         platform::TTreeView  tv1{&plMain, "tv1"};
//         platform::TButton    btnOk{&plMain, "btnOk", "确定(&O)"};
//         platform::TActionList ActionList1{this, "ActionList1"};
//         platform::TAction    Close{&ActionList1, "Close", "退出"};
//     public:
//         TMyFrame() {
//             tv1.OnChange = [this](platform::TTreeView&, platform::TTreeNode* n) { ShowNode(n); };
//             Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
//         }
//     };
//
// Controls made at run time are owned by their parent: parent.Create<TPanel>("p1").
//
// Two kinds of change exist, as in the run time:
//   - code writes (SetText, SetChecked, SetSelected, SetTabIndex, ...) fire
//     the events the run time fires for them (noted per method);
//   - the user's steps (UserClick, UserSetValue, UserSelect, ...) act like a
//     person: they fire every event a person's action fires. Scripts reach
//     them by name through TControl::Execute / SetValue / Select (below),
//     which wrap each one as a user step (see frames.h).
//
// Layout: children with an alignment fill their parent's client area in
// creation order (top, bottom, left, right, then client); others keep the
// bounds they were given.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/datetime.h"

namespace platform {

// ---- keys, shortcuts (colours: core/color.h) ------------------------------------------------------

// Shift state of a key or mouse event.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

// Virtual key codes the screens use.
enum : uint16_t {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32,
    VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F12 = 123,
};

// A shortcut: key code with scShift / scCtrl / scAlt.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// "Ctrl+S", "Shift+F5", "Ctrl+Alt+Del", "Enter", "F2" (modifier and key
// names in any case). 0 when the text names no key (also for "").
TShortCut TextToShortCut(std::string_view text);
// "Ctrl+S"; "" for 0.
std::string ShortCutToText(TShortCut shortCut);

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

class TComponent;
class TControl;
struct TDragDrop;
class TTreeNode;
class TForm;
class TAction;
class TActionList;
class TPopupMenu;

using TNotifyEvent = std::function<void(TComponent& sender)>;
using TKeyEvent = std::function<void(TComponent& sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TComponent& sender, char& key)>;

// Whether a control's caption answers to text: the same text, the text
// without "&" accelerators, or without a trailing "(&X)" ("确定(&O)"
// answers to "确定(&O)", "确定(O)" and "确定").
bool CaptionMatches(std::string_view caption, std::string_view text);

// ---- components and controls --------------------------------------------------------

// Anything with a name that lives in an owner: controls, action lists,
// actions. The owner lists its components in creation order; components
// created with Create<T>() or handed over with Own() are destroyed with it.
class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr, std::string name = {});
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int Tag = 0;

    // A short kind for dumps and the shell: "Button", "TreeView", ...
    virtual const char* Kind() const { return "Component"; }

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // A direct component by name (ASCII case-insensitive); nullptr when none.
    TComponent* FindComponent(std::string_view name) const;

    // A new component owned by this one: Create<TPanel>("p1", ...).
    template <class T, class... A>
    T& Create(std::string name, A&&... args) {
        auto p = std::make_unique<T>(this, std::move(name), std::forward<A>(args)...);
        T& ref = *p;
        Own(std::unique_ptr<TComponent>(p.release()));
        return ref;
    }
    // Takes over a component (moving it here when it has another owner).
    TComponent& Own(std::unique_ptr<TComponent> component);
    // Destroys a component this one owns (BeforeDestruction first); raises
    // EQELException when it is not owned here.
    void FreeComponent(TComponent& component);
    bool OwnsComponent(const TComponent& component) const;

    // Runs before an owner destroys this component, while everything is
    // still whole: passes to every component it holds (frames finish here).
    virtual void BeforeDestruction();

protected:
    // Moves this component to another owner (nullptr: none); the list
    // position is the end. Ownership (Own) moves with it; an owned component
    // cannot leave for no owner (EQELException).
    void ChangeOwner(TComponent* owner);
    // After the owner changed.
    virtual void OwnerChanged(TComponent* oldOwner) { (void)oldOwner; }

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

class TControl : public TComponent {
public:
    // parent: the control that holds this one (nullptr: none yet).
    explicit TControl(TComponent* parent = nullptr, std::string name = {});
    ~TControl() override;

    const char* Kind() const override { return "Control"; }

    // The holding control (the owner when it is a control).
    TControl* Parent() const;
    // Moves the control into another parent (nullptr: none).
    void SetParent(TControl* parent);
    // The controls inside, in creation order.
    std::vector<TControl*> Controls() const;
    // The window holding this control; nullptr when it is in none.
    TForm* ParentForm() const;

    // ---- appearance
    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(std::string caption);
    std::string Hint;
    TColor Color = clBtnFace;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Visible here and in every parent (a tab sheet only while active).
    bool IsShowing() const;
    // Showing and enabled here and in every parent: a person can use it.
    bool IsUsable() const;

    // ---- position and size
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // ---- events the screens hook
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    // The context menu (menus.h); nullptr when none.
    TPopupMenu* PopupMenu = nullptr;
    // After the control's width or height changed, by code, alignment or a person (UserResize).
    TNotifyEvent OnResize;

    // ---- focus: one focused control per top control (window or free frame)
    // Whether Tab and Enter stop here: by default controls holding a value and buttons.
    bool TabStop() const;
    void SetTabStop(bool tabStop) { tabStop_ = tabStop ? 1 : 0; }
    // Place among its siblings in the Tab order (lower first; equal ones in creation order).
    int TabOrder = 0;
    // Moves the focus here (OnExit of the focused control, then OnEnter of this one, also from code);
    // raises EQELException when the control is hidden or disabled.
    void SetFocus();
    bool Focused() const;
    // A person's Tab (Shift+Tab: backwards) and, where EnterMovesFocus holds, Enter move the focus
    // to the next usable tab stop of the top control, wrapping round (see SelectNext).
    bool EnterMovesFocus = false;

    // ---- drag and drop (see TDragDrop below)
    enum TDragMode : uint8_t { dmManual, dmAutomatic };
    // dmAutomatic: a person may start a drag here.
    TDragMode DragMode = dmManual;
    // On the source when a person starts the drag; allow false refuses it.
    std::function<void(TControl& sender, TDragDrop& drag, bool& allow)> OnStartDrag;
    // On the control under the mouse; accept starts true; a control without the handler refuses.
    std::function<void(TControl& sender, TDragDrop& drag, bool& accept)> OnDragOver;
    // On the target after it accepted.
    std::function<void(TControl& sender, TDragDrop& drag)> OnDragDrop;
    // On the source at the end, dropped or not.
    std::function<void(TControl& sender, TDragDrop& drag, bool dropped)> OnEndDrag;
    // Fills drag's point on this control from an item a person names (a grid cell "B3", a tree
    // node's path, a list item); "" or "-": the control itself. Raises EQELException when absent.
    virtual void LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const;

    // Docking (dock.h): before the control leaves for a dock host, and after
    // it arrived in target (nullptr: it floats).
    virtual void DoStartDock() {}
    virtual void DoEndDock(TControl* target) { (void)target; }
    // After SetVisible changed the control's visibility.
    virtual void VisibleChanged() {}

    // Fires OnClick (the run time's Click from code).
    virtual void Click();

    // ---- generic surface (the shell and the dumps)
    // Whether the control holds a value a person can set (edits, boxes, ...).
    virtual bool HasValue() const { return false; }
    // The value as text ("" when none).
    virtual std::string ValueText() const { return {}; }
    // Sets the value from text as code does (raises EQELException when the
    // control holds no value or the text does not fit it).
    virtual void SetValueText(const std::string& text);
    // One-line facts beyond kind, name, caption and value ("rows=3 cols=4").
    virtual std::string DumpFacts() const { return {}; }
    // Lines below the control's own line (tree nodes, grid table, items).
    virtual void DumpDetails(std::vector<std::string>& lines) const { (void)lines; }

    // ---- a person's actions on this control (one step each; see frames.h)
    virtual void UserClick();
    virtual void UserDblClick();
    // Types or picks a value ("" allowed); raises EQELException when the
    // control takes none or the text does not fit it.
    virtual void UserSetValue(const std::string& text);
    // Selects an item: a tree node, tab, page, grid cell, list item.
    virtual void UserSelect(const std::string& item);
    // Key down, key press (for a character key), key up.
    virtual void UserKey(uint16_t key, TShiftState shift = 0);

    // ---- by name or caption, below this control (embedded frames included)
    // The control with that name, else the first whose caption answers to
    // the text (CaptionMatches); nullptr when none.
    TControl* FindControl(std::string_view nameOrCaption) const;
    // The control a person means when giving a value or choosing an item:
    // as FindControl, but a group box, panel or page (or a label with no
    // field beside it) found by its caption means the one grid, tree or
    // list inside it, and the window's caption or the word "表格" means its
    // only grid.
    TControl* FindValueControl(std::string_view nameOrCaption) const;
    // An action of an action list below this control, by name, caption or
    // shortcut text; nullptr when none.
    TAction* FindAction(std::string_view nameOrCaption) const;
    // Every action list below this control.
    std::vector<TActionList*> ActionLists() const;
    // Calls fn for this control and every control below it, depth first.
    void ForEachControl(const std::function<void(TControl&)>& fn);

    // The user's steps by name (implemented in frames.cpp): each finds its
    // target (EQELException "找不到..." when none, "...不可用" when it is
    // hidden or disabled), then runs one user step: an exception the step
    // raises is shown to the user as a message box, afterwards the actions
    // are updated and a window whose modal result was set closes.
    // Execute: an action (run when enabled), else a control (clicked).
    void Execute(std::string_view actionOrControl);
    void SetValue(std::string_view control, const std::string& text);
    void Select(std::string_view control, const std::string& item);
    void DoubleClick(std::string_view control);
    void PressKey(std::string_view control, uint16_t key, TShiftState shift = 0);
    // Text dump of this control and everything below it, then its actions.
    std::string Dump() const;

    // Lays out the aligned children again (called by the setters).
    void Realign();
    // A person drags the control's (window's) edge to the new size: OnResize follows.
    void UserResize(int width, int height);

protected:
    // Whether this control itself shows (tab sheets: only the active one).
    virtual bool SelfShowing() const { return visible_; }
public:
    // Raises EQELException naming the control unless a person can use it.
    void CheckUsable() const;

protected:
    // The action changed: linked controls take its caption, state, ...
    friend class TAction;
    virtual void ActionChanged(const TAction&) {}

private:
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool aligning_ = false;
    int8_t tabStop_ = -1;  // -1: by kind
};

// A drag from a source control to a target, as its events see it. Points name what is under the
// mouse: the item text as given, and for grids the cell, for trees the node, for lists the index.
struct TDragDrop {
    TControl* Source = nullptr;
    TControl* Target = nullptr;
    std::string SourceItem, TargetItem;
    int SourceCol = -1, SourceRow = -1, TargetCol = -1, TargetRow = -1;  // grids
    TTreeNode* SourceNode = nullptr;  // trees
    TTreeNode* TargetNode = nullptr;
    int SourceIndex = -1, TargetIndex = -1;  // list views, list boxes
    std::any Data;                          // what the source's OnStartDrag hands over
};

// A person's drag from sourceItem on source to targetItem on target (the same control for a drag
// within it), one user step: OnStartDrag, OnDragOver, OnDragDrop when accepted, OnEndDrag. Answers
// whether it was dropped; raises EQELException when a control is not usable, the source does not
// drag (DragMode) or an item is absent.
bool UserDragDrop(TControl& source, const std::string& sourceItem, TControl& target, const std::string& targetItem);

// The next usable tab stop after from (nullptr: the first) under root, in Tab order; nullptr when none.
TControl* FindNextTabStop(TControl& root, TControl* from, bool forward = true);
// The focused control under root (the top control: a window or a frame in none); nullptr when none.
TControl* FocusedControl(const TControl& root);
// Moves the focus to the next tab stop after the focused control (the run time's SelectNext).
void SelectNext(TControl& root, bool forward = true);

// Raises EQELException: the control takes no such input.
[[noreturn]] void RaiseControlInput(const TControl& control, const std::string& what);

// ---- containers and static controls ------------------------------------------------

class TPanel : public TControl {
public:
    TPanel(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "Panel"; }
};
using TK8Panel = TPanel;

class TGroupBox : public TControl {
public:
    TGroupBox(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "GroupBox"; }
};

class TBevel : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "Bevel"; }
};

class TLabel : public TControl {
public:
    TLabel(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "Label"; }
};

class TToolBar : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "ToolBar"; }
    int ButtonWidth = 23;
    int ButtonHeight = 22;
    bool ShowCaptions = false;
    bool List = false;  // captions beside the images
};

// A push button; also tool and speed buttons. With an action it shows the
// action's caption, hint, image and states, and a click executes the action.
// A button with a modal result sets its window's modal result when clicked
// (before OnClick).
class TButton : public TControl {
public:
    TButton(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    ~TButton() override;
    const char* Kind() const override { return "Button"; }

    int ModalResult = 0;
    bool Default = false;  // Enter presses it
    bool Cancel = false;   // Escape presses it
    int ImageIndex = -1;

    TAction* Action() const { return action_; }
    void SetAction(TAction* action);

    void Click() override;
    void UserClick() override;
    std::string DumpFacts() const override;

protected:
    void ActionChanged(const TAction& action) override;

private:
    friend class TAction;
    TAction* action_ = nullptr;
};
using TK8Button = TButton;
using TSpeedButton = TButton;

class TToolButton : public TButton {
public:
    using TButton::TButton;
    const char* Kind() const override { return "ToolButton"; }
    bool Separator = false;
};

// Moves the edge between the control aligned before it on the same side
// and the rest. A person drags it (UserSetValue with the new size of that
// control); OnMoved follows.
class TSplitter : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "Splitter"; }
    int MinSize = 30;
    bool Beveled = false;
    TNotifyEvent OnMoved;
    // The control whose size the splitter changes; nullptr when none.
    TControl* ResizeControl() const;
    bool HasValue() const override { return true; }
    std::string ValueText() const override;
    void UserSetValue(const std::string& text) override;
};

class TProgressBar : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "ProgressBar"; }
    int Min = 0;
    int Max = 100;
    int Step = 10;
    int Position() const { return position_; }
    void SetPosition(int position);  // kept within Min..Max
    void StepIt() { SetPosition(position_ + Step); }
    bool HasValue() const override { return true; }
    std::string ValueText() const override;

private:
    int position_ = 0;
};

// Items of a list-like control: text and an object.
struct TListItemData {
    std::string Text;
    std::any Object;
    bool Checked = false;  // check list boxes
    bool Enabled = true;   // a disabled item shows but a person cannot pick or tick it
};

// ---- edits -----------------------------------------------------------------------------

// One-line text. SetText fires OnChange when the text changes (as the run
// time does for code writes too); a person's typing fires OnChange, then
// OnKeyUp (key 0).
class TEdit : public TControl {
public:
    ~TEdit() override;
    TEdit(TComponent* parent = nullptr, std::string name = {}, std::string text = {});
    const char* Kind() const override { return "Edit"; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    bool ReadOnly = false;
    int MaxLength = 0;  // characters; 0 = no limit
    char PasswordChar = 0;
    TNotifyEvent OnChange;

    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // masked when PasswordChar is set
    void SetValueText(const std::string& text) override { SetText(text); }
    void UserSetValue(const std::string& text) override;

protected:
    // Checks and converts a typed text; raises EQELException to refuse it.
    virtual std::string AcceptTyped(const std::string& text) const;

private:
    std::string text_;
};
using TK8Edit = TEdit;

// Several lines; Text() joins them with "\n".
class TMemo : public TEdit {
public:
    ~TMemo() override;
    using TEdit::TEdit;
    const char* Kind() const override { return "Memo"; }
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    std::string ValueText() const override { return Text(); }
};

// An edit with a button beside it (a lookup edit). Its button fires
// OnButtonClick; a person's click on a button edit presses the button (the
// text has nothing else to click). A person's typing goes to OnTextEntered
// when it is set: the handler takes the text (looks a code up, shows what it
// found) or raises to refuse it, the edit unchanged; without one the text is
// taken as by TEdit.
class TButtonEdit : public TEdit {
public:
    ~TButtonEdit() override;
    using TEdit::TEdit;
    const char* Kind() const override { return "ButtonEdit"; }
    TNotifyEvent OnButtonClick;
    std::function<void(TButtonEdit& sender, const std::string& text)> OnTextEntered;
    // When the drop-down list opens (from code by DropDown, or a person's UserDropDown / UserPick), before a pick.
    TNotifyEvent OnDropDown;
    // The drop-down list; a picked item goes in as its text typed.
    std::vector<TListItemData> Items;
    // The button shows only while the edit is editable (enabled and not read-only).
    bool ButtonOnlyWhenEditable = false;
    bool ButtonVisible() const;

    // Presses the button (the run time's ButtonClick from code).
    void ButtonClick();
    // Opens the list: OnDropDown.
    void DropDown();
    void UserClick() override;
    void UserSetValue(const std::string& text) override;
    // A person opens the list and picks an item (FindItemIndex): a disabled or absent one is refused.
    void UserDropDown();
    void UserPick(const std::string& item);
    std::string DumpFacts() const override;
    void DumpDetails(std::vector<std::string>& lines) const override;
};
using TK8ButtonEdit = TButtonEdit;

// Whole numbers within MinValue..MaxValue (no limit when both are 0).
class TSpinEdit : public TEdit {
public:
    TSpinEdit(TComponent* parent = nullptr, std::string name = {}, int value = 0);
    const char* Kind() const override { return "SpinEdit"; }
    int MinValue = 0;
    int MaxValue = 0;
    int Value() const;  // 0 when the text is no number
    void SetValue(int value);

protected:
    std::string AcceptTyped(const std::string& text) const override;
};

// A date. SetDate does not fire OnChange (as the run time); a person's
// choice does. Text form "YYYY-MM-DD".
class TDateEdit : public TControl {
public:
    TDateEdit(TComponent* parent = nullptr, std::string name = {}, TDateTime date = 0);
    const char* Kind() const override { return "DateEdit"; }
    TDateTime Date() const { return date_; }
    void SetDate(TDateTime date) { date_ = date; }
    bool ShowCheckbox = false;
    bool Checked = true;
    TNotifyEvent OnChange;
    bool HasValue() const override { return true; }
    std::string ValueText() const override;
    void SetValueText(const std::string& text) override;
    void UserSetValue(const std::string& text) override;

private:
    TDateTime date_ = 0;
};
using TDateTimePicker = TDateEdit;

// An amount with a fixed number of decimals. SetValue fires OnChange when
// the value changes; typed text may carry thousands separators ("1,234.5").
class TAmountEdit : public TControl {
public:
    TAmountEdit(TComponent* parent = nullptr, std::string name = {}, int decimals = 2);
    const char* Kind() const override { return "AmountEdit"; }
    double Value() const { return value_; }
    void SetValue(double value);
    int Decimals;
    bool ReadOnly = false;
    TNotifyEvent OnChange;
    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // "1234.50"
    void SetValueText(const std::string& text) override;
    void UserSetValue(const std::string& text) override;

private:
    double value_ = 0;
};

// ---- choices ---------------------------------------------------------------------------

// A check box. SetChecked fires OnClick when the state changes (as the run
// time does); a person's click toggles it. Text form "1" / "0" (also
// "true"/"false", "是"/"否" when set).
class TCheckBox : public TControl {
public:
    TCheckBox(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "CheckBox"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void UserClick() override { SetChecked(!checked_); }
    bool HasValue() const override { return true; }
    std::string ValueText() const override { return checked_ ? "1" : "0"; }
    void SetValueText(const std::string& text) override;
    void UserSetValue(const std::string& text) override;

private:
    bool checked_ = false;
};
using TK8CheckBox = TCheckBox;

// Reads "1", "true", "yes", "y", "是" as true and "0", "false", "no", "n",
// "否", "" as false; anything else raises EQELException.
bool TextToBool(const std::string& text);

// A radio button: checking it unchecks the radio buttons beside it (same
// parent). SetChecked fires OnClick when it becomes checked.
class TRadioButton : public TControl {
public:
    TRadioButton(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "RadioButton"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void UserClick() override { SetChecked(true); }
    bool HasValue() const override { return true; }
    std::string ValueText() const override { return checked_ ? "1" : "0"; }
    void SetValueText(const std::string& text) override { SetChecked(TextToBool(text)); }
    void UserSetValue(const std::string& text) override { SetValueText(text); }

private:
    bool checked_ = false;
};


// Finds an item: by its exact text, else "#n" (the item n, from 0), else
// the first item whose text starts with text; -1 when none. Every list-like
// control (combo, list, radio group, tabs, pages, list view) picks items so.
int FindItemIndex(const std::vector<TListItemData>& items, std::string_view text);

// A group of radio buttons: ItemIndex picks one. SetItemIndex fires OnClick
// when it changes (as the run time does).
class TRadioGroup : public TControl {
public:
    TRadioGroup(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "RadioGroup"; }
    std::vector<std::string> Items;
    int Columns = 1;
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);  // -1 .. Items.size()-1, else EQELException
    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // the chosen item's text
    void SetValueText(const std::string& text) override;
    void UserSetValue(const std::string& text) override { SetValueText(text); }
    void UserSelect(const std::string& item) override { SetValueText(item); }
    void DumpDetails(std::vector<std::string>& lines) const override;

private:
    int itemIndex_ = -1;
};

enum TComboBoxStyle : uint8_t { csDropDown, csDropDownList };

// A combo box. Code writes (SetItemIndex, SetText) fire nothing; a person's
// choice of an item fires OnChange, then OnClick; typing (csDropDown)
// fires OnChange.
class TComboBox : public TControl {
public:
    ~TComboBox() override;
    TComboBox(TComponent* parent = nullptr, std::string name = {});
    const char* Kind() const override { return "ComboBox"; }
    TComboBoxStyle Style = csDropDown;
    TNotifyEvent OnChange;
    // When the list opens (DropDown from code; a person's pick opens it first), so it can fill then.
    TNotifyEvent OnDropDown;
    void DropDown();

    int Count() const { return int(items_.size()); }
    void AddItem(std::string text, std::any object = {});
    void Clear();  // items and text
    const TListItemData& Items(int index) const;
    std::vector<TListItemData>& ItemList() { return items_; }
    const std::vector<TListItemData>& ItemList() const { return items_; }
    int IndexOf(std::string_view text) const;

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);  // -1 .. Count()-1 (text follows), else EQELException
    const std::string& Text() const { return text_; }
    void SetText(std::string text);  // the item of that text becomes current (-1 when none)
    // The object of the current item; empty when none.
    const std::any& SelectedObject() const;

    bool HasValue() const override { return true; }
    std::string ValueText() const override { return text_; }
    void SetValueText(const std::string& text) override;
    void UserSetValue(const std::string& text) override;
    // Opens the list and picks the item (a csDropDownList combo's UserSetValue does the same).
    void UserSelect(const std::string& item) override;
    void UserDropDown() { DropDown(); }
    void DumpDetails(std::vector<std::string>& lines) const override;

private:
    void Pick(const std::string& text);
    std::vector<TListItemData> items_;
    int itemIndex_ = -1;
    std::string text_;
};
using TK8ComboBox = TComboBox;

// A list box; a check list box when CheckBoxes is set. SetItemIndex fires
// nothing; a person's selection fires OnClick; ticking an item (UserCheck)
// fires OnClickCheck.
class TListBox : public TControl {
public:
    ~TListBox() override;
    TListBox(TComponent* parent = nullptr, std::string name = {});
    const char* Kind() const override { return checkBoxes_ ? "CheckListBox" : "ListBox"; }
    std::vector<TListItemData> Items;
    TNotifyEvent OnClickCheck;
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);  // -1 .. size-1, else EQELException
    int AddItem(std::string text, std::any object = {});
    void Clear();
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // A disabled item stays listed; a person can neither select nor tick it.
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    // Selects the item and toggles its tick (check list boxes).
    void UserCheck(const std::string& item);
    bool HasValue() const override { return true; }
    std::string ValueText() const override;
    void SetValueText(const std::string& text) override;
    // A check list box also takes "[x] item" / "[ ] item": the person ticks
    // or clears the item (as UserCheck, only when its tick differs).
    void UserSetValue(const std::string& text) override;
    void UserSelect(const std::string& item) override;
    void DumpDetails(std::vector<std::string>& lines) const override;
    void LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const override;

protected:
    bool checkBoxes_ = false;

private:
    int itemIndex_ = -1;
};

class TCheckListBox : public TListBox {
public:
    TCheckListBox(TComponent* parent = nullptr, std::string name = {});
};

// ---- trees -----------------------------------------------------------------------------

class TTreeView;

// A node of a tree view: text, a key object, image indexes, children.
class TTreeNode {
public:
    std::string Text;
    std::any Data;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    int StateIndex = -1;
    TColor FontColor = clDefault;
    // Shows an expand button before the children are loaded (lazy trees).
    bool HasChildren = false;

    TTreeView& TreeView() const { return *tree_; }
    TTreeNode* Parent() const { return parent_; }
    int Count() const { return int(children_.size()); }
    TTreeNode* Item(int index) const;  // raises EQELException outside
    int Index() const;                 // among its siblings
    int Level() const;                 // 0 for a root node
    int AbsoluteIndex() const;         // depth-first position in the tree
    bool IsSelected() const;

    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node depth first (children, then siblings, then up).
    TTreeNode* GetNext() const;
    bool HasAsParent(const TTreeNode* node) const;  // node is an ancestor

    bool Expanded() const { return expanded_; }
    // Fires OnExpanding (refusable) / OnCollapsing (refusable), then
    // OnExpanded / OnCollapsed; answers whether it changed.
    bool Expand(bool recurse = false);
    bool Collapse(bool recurse = false);

    // Texts from the root down, joined with "/".
    std::string Path() const;
    void DeleteChildren();

private:
    friend class TTreeView;
    TTreeView* tree_ = nullptr;
    TTreeNode* parent_ = nullptr;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

// A tree view. SetSelected fires OnChanging (refusable) and OnChange, from
// code as from a person (as the run time does); a person's selection then
// fires OnClick. Deleting nodes fires OnDeletion per node; deleting the
// selected node (or its ancestor) leaves no selection and fires OnChange.
class TTreeView : public TControl {
public:
    TTreeView(TComponent* parent = nullptr, std::string name = {});
    ~TTreeView() override;
    const char* Kind() const override { return "TreeView"; }

    bool ReadOnly = false;
    bool CheckBoxes = false;  // state images as ticks
    std::function<void(TTreeView&, TTreeNode* node, bool& allowChange)> OnChanging;
    std::function<void(TTreeView&, TTreeNode* node)> OnChange;
    std::function<void(TTreeView&, TTreeNode& node, bool& allowExpansion)> OnExpanding;
    std::function<void(TTreeView&, TTreeNode& node, bool& allowCollapse)> OnCollapsing;
    std::function<void(TTreeView&, TTreeNode& node)> OnExpanded;
    std::function<void(TTreeView&, TTreeNode& node)> OnCollapsed;
    std::function<void(TTreeView&, TTreeNode& node)> OnDeletion;

    // A new last child of parent (nullptr: a new root node).
    TTreeNode& AddChild(TTreeNode* parent, std::string text, std::any data = {});
    // A new node before sibling, at its level.
    TTreeNode& Insert(TTreeNode& sibling, std::string text, std::any data = {});
    void Delete(TTreeNode& node);
    void Clear();  // every node; no selection afterwards

    int RootCount() const { return int(roots_.size()); }
    TTreeNode* Root(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    int Count() const;  // every node
    // Every node depth first.
    std::vector<TTreeNode*> AllNodes() const;

    TTreeNode* Selected() const { return selected_; }
    // Answers whether the selection is now node (false when refused).
    bool SetSelected(TTreeNode* node);

    // By path ("a/b/c", texts from the root), else the first node whose
    // text equals item depth first, else by absolute index ("#3"); nullptr
    // when none.
    TTreeNode* FindNode(std::string_view item) const;

    void BeginUpdate() { ++updating_; }
    void EndUpdate() { if (updating_ > 0) --updating_; }
    bool Updating() const { return updating_ > 0; }

    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // the selected node's path
    void SetValueText(const std::string& text) override;
    void UserSelect(const std::string& item) override;
    void UserSetValue(const std::string& text) override { UserSelect(text); }
    // Expands or collapses the node (by FindNode).
    void UserExpand(const std::string& item, bool expand = true);
    void DumpDetails(std::vector<std::string>& lines) const override;
    void LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const override;

private:
    friend class TTreeNode;
    void DeleteNode(TTreeNode& node, bool notifySelection);
    void NotifyDeletion(TTreeNode& node);
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    TTreeNode* selected_ = nullptr;
    int updating_ = 0;
};
using TK8TreeView = TTreeView;

// ---- tabs and pages --------------------------------------------------------------------

struct TTabItem {
    std::string Caption;
    std::any Object;
    TColor FontColor = clDefault;  // the tab's own font colour and weight
    bool Bold = false;
};

// A tab set. SetTabIndex fires OnChange (refusable, with the new tab) when
// the index changes, from code as from a person; a person's choice then
// fires OnClick.
class TTabSet : public TControl {
public:
    TTabSet(TComponent* parent = nullptr, std::string name = {});
    const char* Kind() const override { return "TabSet"; }
    TColor BackgroundColor = clBtnFace;
    TColor UnselectedColor = clBtnFace;
    TColor SelectedColor = clWindow;
    std::function<void(TTabSet&, int newTab, bool& allowChange)> OnChange;

    int TabCount() const { return int(tabs_.size()); }
    const TTabItem& Tabs(int index) const;
    int AddTab(std::string caption, std::any object = {});
    void InsertTab(int index, std::string caption, std::any object = {});
    void DeleteTab(int index);  // the index stays within the tabs, no event
    void ClearTabs();           // no tab selected afterwards, no event
    int IndexOfTab(std::string_view caption) const;
    // The font of one tab (EQELException outside the tabs).
    void SetTabFont(int index, TColor color, bool bold);

    int TabIndex() const { return tabIndex_; }
    // Answers whether the index is now index (false when refused).
    bool SetTabIndex(int index);

    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // the selected tab's caption
    void SetValueText(const std::string& text) override;
    void UserSelect(const std::string& item) override;
    void UserSetValue(const std::string& text) override { UserSelect(text); }
    void DumpDetails(std::vector<std::string>& lines) const override;

private:
    int Resolve(const std::string& item) const;
    std::vector<TTabItem> tabs_;
    int tabIndex_ = -1;
};

class TPageControl;

// A page of a page control; its parent must be the page control.
class TTabSheet : public TControl {
public:
    TTabSheet(TComponent* parent = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "TabSheet"; }
    bool TabVisible = true;
    int ImageIndex = -1;
    ~TTabSheet() override;
    TPageControl* PageControl() const;
    int PageIndex() const;  // -1 when not on a page control

protected:
    bool SelfShowing() const override;
    void OwnerChanged(TComponent* oldOwner) override;
};

// A page control. Changing the active page fires OnChanging (refusable)
// and OnChange, from code as from a person (the platform announces code
// changes like a user's). The first page added becomes active without events.
class TPageControl : public TControl {
public:
    TPageControl(TComponent* parent = nullptr, std::string name = {});
    const char* Kind() const override { return "PageControl"; }
    std::function<void(TPageControl&, bool& allowChange)> OnChanging;
    TNotifyEvent OnChange;

    int PageCount() const;
    TTabSheet* Pages(int index) const;  // raises EQELException outside
    TTabSheet* ActivePage() const { return active_; }
    int ActivePageIndex() const;
    // Answers whether page is now active (false when refused).
    bool SetActivePage(TTabSheet* page);
    bool SetActivePageIndex(int index);
    // A new page owned by the control; DeletePage frees it with everything
    // on it (frames finish first); ClearPages frees them all. No events.
    TTabSheet& AddPage(std::string caption, std::string name = {});
    void DeletePage(TTabSheet& page);
    void ClearPages();
    TTabSheet* FindPage(std::string_view nameOrCaption) const;

    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // the active page's caption
    void SetValueText(const std::string& text) override;
    void UserSelect(const std::string& item) override;
    void UserSetValue(const std::string& text) override { UserSelect(text); }
    std::string DumpFacts() const override;

private:
    friend class TTabSheet;
    void PageAdded(TTabSheet& page);
    void PageLeaving(TTabSheet& page);
    TTabSheet* Resolve(const std::string& item) const;
    TTabSheet* active_ = nullptr;
};

// ---- list views ------------------------------------------------------------------------

struct TListColumn {
    std::string Caption;
    int Width = 50;
};

struct TListViewItem {
    std::string Caption;
    std::vector<std::string> SubItems;
    std::any Data;
    bool Checked = false;
    // Selected besides the focused item (ItemIndex) in a MultiSelect list.
    bool Selected = false;
    int ImageIndex = -1;
    TColor Color = clDefault;
};

// A list view in report style. SetItemIndex fires OnSelectItem for the item
// left and the item chosen (as the run time does); a person's selection
// then fires OnClick.
class TListView : public TControl {
public:
    ~TListView() override;
    TListView(TComponent* parent = nullptr, std::string name = {});
    const char* Kind() const override { return "ListView"; }
    std::vector<TListColumn> Columns;
    std::vector<TListViewItem> Items;
    bool CheckBoxes = false;
    bool RowSelect = true;
    bool ReadOnly = true;
    bool MultiSelect = false;
    // Before the current item changes (code or person): allowChange false keeps it.
    std::function<void(TListView&, int item, bool& allowChange)> OnChanging;
    std::function<void(TListView&, int item, bool selected)> OnSelectItem;
    std::function<void(TListView&, int column)> OnColumnClick;
    std::function<void(TListView&, int item)> OnItemChecked;

    TListViewItem& AddItem(std::string caption, std::vector<std::string> subItems = {}, std::any data = {});
    void Clear();  // items only; no selection afterwards
    int ItemIndex() const { return itemIndex_; }
    // -1 .. size-1, else EQELException; OnChanging first: answers whether index is now current.
    bool SetItemIndex(int index);
    // The text in a column: 0 the caption, 1.. the sub-items ("" when absent).
    std::string CellText(int item, int column) const;
    // By caption, else by number ("3").
    int FindItem(std::string_view text) const;
    void UserCheck(const std::string& item);

    bool HasValue() const override { return true; }
    std::string ValueText() const override;
    void SetValueText(const std::string& text) override;
    void UserSelect(const std::string& item) override;
    void UserSetValue(const std::string& text) override { UserSelect(text); }
    void DumpDetails(std::vector<std::string>& lines) const override;
    void LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const override;

private:
    int itemIndex_ = -1;
};

// ---- actions ---------------------------------------------------------------------------

// An action: caption, shortcut, image, states and handlers; buttons linked
// to it follow its caption and states. Execute runs the update handlers,
// then OnExecute when the action is enabled.
class TAction : public TComponent {
public:
    TAction(TComponent* actionList = nullptr, std::string name = {}, std::string caption = {});
    ~TAction() override;
    const char* Kind() const override { return "Action"; }

    TActionList* ActionList() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint);
    std::string Category;
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut) { shortCut_ = shortCut; }
    void SetShortCut(std::string_view text) { shortCut_ = TextToShortCut(text); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool AutoCheck = false;

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // The list's OnUpdate, then OnUpdate unless the list handled it.
    void Update();
    // Update, then (when enabled) toggles Checked for AutoCheck and runs the
    // list's OnExecute, then OnExecute unless the list handled it. Answers
    // whether a handler ran.
    bool Execute();

    // Controls linked to the action.
    const std::vector<TControl*>& Clients() const { return clients_; }

private:
    friend class TButton;
    void Changed();
    std::string caption_;
    std::string hint_;
    TShortCut shortCut_ = 0;
    int imageIndex_ = -1;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    std::vector<TControl*> clients_;
};

// A list of actions (its components), with list-wide handlers.
class TActionList : public TComponent {
public:
    ~TActionList() override;
    using TComponent::TComponent;
    const char* Kind() const override { return "ActionList"; }
    std::function<void(TAction& action, bool& handled)> OnUpdate;
    std::function<void(TAction& action, bool& handled)> OnExecute;

    std::vector<TAction*> Actions() const;
    TAction& AddAction(std::string name, std::string caption);
    // By name, caption (CaptionMatches) or shortcut text; nullptr when none.
    TAction* Find(std::string_view nameOrCaption) const;
    // Update of every action.
    void UpdateActions();
};

// Brackets a tree's or grid's updates by scope: BeginUpdate now, EndUpdate
// when the scope ends, also when it ends by an exception.
//
//     platform::TUpdateScope update(tree);
template <class Control>
class TUpdateScope {
public:
    explicit TUpdateScope(Control& control) : control_(control) { control_.BeginUpdate(); }
    ~TUpdateScope() { control_.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    Control& control_;
};

namespace screens {
// Name of a control for messages: "tv1" or "btnOk（确定）".
std::string ControlTitle(const TControl& control);
}  // namespace screens

}  // namespace platform
