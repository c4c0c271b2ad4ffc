// Focus, Tab order and drag and drop of the controls.
#include <algorithm>

#include "platform/core/errors.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"
#include "screens/screens_internal.h"

namespace platform {

namespace {

constexpr char kFocusHolderName[] = "ActiveControlHolder";

// Kept by a top control (and by each frame, for its own current control) as one of its components.
class TFocusHolder : public TComponent {
public:
    using TComponent::TComponent;
    // Not owned, and not cleared when the control is freed. Check it with HoldsControl before
    // following it, as FocusedControl does.
    TControl* Control = nullptr;
};

// Null until a focus has been stored on this control, since EnsureFocusHolder creates the holder
// on first use.
TFocusHolder* FocusHolderOf(const TControl& c) {
    return dynamic_cast<TFocusHolder*>(c.FindComponent(kFocusHolderName));
}

TFocusHolder& EnsureFocusHolder(TControl& c) {
    if (TFocusHolder* h = FocusHolderOf(c)) return *h;
    return c.Create<TFocusHolder>(kFocusHolderName);
}

TControl& TopControlOf(const TControl& c) {
    const TControl* t = &c;
    while (t->Parent()) t = t->Parent();
    return const_cast<TControl&>(*t);
}

// Whether c (perhaps freed since) is root or below it: compares addresses only.
bool HoldsControl(const TControl& root, const TControl* c) {
    bool found = false;
    const_cast<TControl&>(root).ForEachControl([&](TControl& x) { found = found || &x == c; });
    return found;
}

bool TakesFocusByKind(const TControl& c) {
    const std::string_view kind = c.Kind();
    if (kind == "ProgressBar" || kind == "Splitter" || kind == "ToolButton") return false;
    return c.HasValue() || kind == "Button";
}

// Walks depth first in TabOrder; the stable sort keeps controls with equal TabOrder in their
// Controls() order. An unusable control is skipped with everything inside it, and a control that
// is itself a stop is not searched for stops below it.
void CollectTabStops(const TControl& parent, const TControl& root, std::vector<TControl*>& out) {
    std::vector<TControl*> kids = parent.Controls();
    std::stable_sort(kids.begin(), kids.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
    for (TControl* c : kids) {
        if (!c->IsUsable()) continue;
        if (c->TabStop()) out.push_back(c);
        else CollectTabStops(*c, root, out);
    }
}

// Order matters here: commit the grid editor, run OnExit, store the new focus, then run OnEnter.
// OnExit therefore still sees the old control as focused, and OnEnter sees the new one. A null
// control just clears the focus.
void MoveFocusTo(TControl& top, TControl* control) {
    TControl* old = FocusedControl(top);
    if (old == control) return;
    // A grid left ends its cell editor with what the person typed, as the run time's grid hides
    // its editor on exit; a text the grid refuses by raising keeps the focus where it was, as does
    // an exit handler that raises.
    if (auto* grid = dynamic_cast<TK8GridView*>(old))
        if (TGridInplaceEditor* editor = grid->ActiveEditor()) editor->Commit();
    if (old && old->OnExit) old->OnExit(*old);
    EnsureFocusHolder(top).Control = control;
    // Each client base frame between the control and the top also records it, nested ones
    // included, so a frame can still name its last control after the focus has gone elsewhere.
    if (control)
        for (TControl* p = control->Parent(); p && p != &top; p = p->Parent())
            if (dynamic_cast<TQELClientBaseFrame*>(p)) EnsureFocusHolder(*p).Control = control;
    if (control && control->OnEnter) control->OnEnter(*control);
}

void MoveNext(TControl& top, TControl* from, bool forward) {
    TControl* next = FindNextTabStop(top, from, forward);
    // With a single stop the search comes back to the same control, and no focus change is made.
    if (next && next != from) next->SetFocus();
}

}  // namespace

// ---- focus ---------------------------------------------------------------------------------

bool TControl::TabStop() const { return tabStop_ >= 0 ? tabStop_ == 1 : TakesFocusByKind(*this); }

void TControl::SetFocus() {
    CheckUsable();
    MoveFocusTo(TopControlOf(*this), this);
}

bool TControl::Focused() const { return FocusedControl(TopControlOf(*this)) == this; }

// For the top control this is the real focus. For a control lower down it is the real focus if
// that lies inside, else the one its own holder remembers. Both stored pointers are compared with
// the live controls first, so a freed control gives null.
TControl* FocusedControl(const TControl& root) {
    const TControl& top = TopControlOf(root);
    const TFocusHolder* h = FocusHolderOf(top);
    TControl* c = h && HoldsControl(top, h->Control) ? h->Control : nullptr;
    if (&root == &top || (c && HoldsControl(root, c))) return c;
    // A frame remembers the control last focused in it.
    const TFocusHolder* own = FocusHolderOf(root);
    return own && HoldsControl(root, own->Control) ? own->Control : nullptr;
}

// Wraps around at the ends. With stops A, B, C, going forward from C gives A; going backward the
// list becomes C, B, A, so A gives C. A null from, or one that is not a stop, gives the first
// entry of the list in that direction.
TControl* FindNextTabStop(TControl& root, TControl* from, bool forward) {
    std::vector<TControl*> stops;
    CollectTabStops(root, root, stops);
    if (stops.empty()) return nullptr;
    if (!forward) std::reverse(stops.begin(), stops.end());
    auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end() || ++it == stops.end()) return stops.front();
    return *it;
}

void SelectNext(TControl& root, bool forward) { MoveNext(root, FocusedControl(root), forward); }

TControl* ActiveControlOf(const TForm& form) { return FocusedControl(form); }

void SetActiveControl(TForm& form, TControl* control) { MoveFocusTo(form, control); }

namespace screens {

// Tab moves the focus from any control. Enter moves it only if the control or one of its parents
// sets EnterMovesFocus, and not from a Button. Shift reverses the direction for both keys; with
// Ctrl or Alt held nothing moves.
void MoveFocusByKey(TControl& control, uint16_t key, uint8_t shift) {
    if (shift & (ssCtrl | ssAlt)) return;
    bool move = key == VK_TAB;
    if (key == VK_RETURN && std::string_view(control.Kind()) != "Button")
        for (const TControl* c = &control; c && !move; c = c->Parent()) move = c->EnterMovesFocus;
    if (move) MoveNext(TopControlOf(control), &control, !(shift & ssShift));
}

// Asks the kind and not TabStop(), so a control taken out of the Tab order can still get the focus
// this way. An unusable control is passed over before SetFocus would check it.
void FocusByPerson(TControl& control) {
    if (!TakesFocusByKind(control) || !control.IsUsable() || control.Focused()) return;
    control.SetFocus();
}

}  // namespace screens

// ---- drag and drop ---------------------------------------------------------------------------

namespace {

[[noreturn]] void NoDragItem(const TControl& c, const std::string& item) {
    throw EQELException("“" + screens::ControlTitle(c) + "”上没有“" + item + "”。");
}

bool IsWholeControl(const std::string& item) { return item.empty() || item == "-"; }

}  // namespace

// A plain control has no items to find, so naming one raises. The list, tree and grid versions
// below turn the name into an index, node or cell, stored on the source or target side of the drag
// according to the flag.
void TControl::LocateDragItem(const std::string& item, bool, TDragDrop&) const {
    if (!IsWholeControl(item)) NoDragItem(*this, item);
}

void TListBox::LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const {
    if (IsWholeControl(item)) return;
    const int i = FindItemIndex(Items, item);
    if (i < 0) NoDragItem(*this, item);
    (source ? drag.SourceIndex : drag.TargetIndex) = i;
}

void TListView::LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const {
    if (IsWholeControl(item)) return;
    const int i = FindItem(item);
    if (i < 0) NoDragItem(*this, item);
    (source ? drag.SourceIndex : drag.TargetIndex) = i;
}

void TTreeView::LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const {
    if (IsWholeControl(item)) return;
    TTreeNode* node = FindNode(item);
    if (!node) NoDragItem(*this, item);
    (source ? drag.SourceNode : drag.TargetNode) = node;
}

void TK8GridView::LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const {
    if (IsWholeControl(item)) return;
    const TGridCoord c = ParseCellRef(item);
    // Both coordinates must lie inside the grid: with 3 columns, X may be 0 to 2. The drag fields
    // are written only after this check.
    if (c.X < 0 || c.X >= ColCount() || c.Y < 0 || c.Y >= RowCount()) NoDragItem(*this, item);
    (source ? drag.SourceCol : drag.TargetCol) = c.X;
    (source ? drag.SourceRow : drag.TargetRow) = c.Y;
}

// Both items are located before the user step starts, so a missing item raises before any drag
// handler has run.
bool UserDragDrop(TControl& source, const std::string& sourceItem, TControl& target, const std::string& targetItem) {
    source.CheckUsable();
    target.CheckUsable();
    if (source.DragMode != TControl::dmAutomatic)
        throw EQELException("“" + screens::ControlTitle(source) + "”不能拖动。");
    TDragDrop drag;
    drag.Source = &source;
    drag.Target = &target;
    drag.SourceItem = sourceItem;
    drag.TargetItem = targetItem;
    source.LocateDragItem(sourceItem, true, drag);
    target.LocateDragItem(targetItem, false, drag);
    bool dropped = false;
    RunUserStep([&] {
        bool allow = true;
        if (source.OnStartDrag) source.OnStartDrag(source, drag, allow);
        // A drag refused at the start ends here, without OnEndDrag, and the result stays false.
        if (!allow) return;
        // A target without OnDragOver refuses the drop. With one, accept starts as true and the
        // handler has to clear it to refuse.
        bool accept = bool(target.OnDragOver);
        if (accept) target.OnDragOver(target, drag, accept);
        if (accept && target.OnDragDrop) target.OnDragDrop(target, drag);
        // The result tells whether the target accepted, even if it has no OnDragDrop handler.
        // OnEndDrag hears of a refusal too.
        dropped = accept;
        if (source.OnEndDrag) source.OnEndDrag(source, drag, dropped);
    });
    return dropped;
}

// Destroyed here, once, rather than in every unit that destroys one.
TListView::~TListView() = default;
TListBox::~TListBox() = default;

}  // namespace platform
