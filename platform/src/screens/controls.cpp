// Components, controls and the simple controls.
#include "platform/screens/controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/rightskit/rightnames.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "screens/screens_internal.h"

namespace platform {

// ---- captions --------------------------------------------------------------------------

namespace {

// The caption without "&" accelerators ("&&" stays one "&").
std::string StripAccelerators(std::string_view s) {
    // A single "&" is dropped, also at the very end, and a doubled one gives one "&": "A&&B(&C)"
    // becomes "A&B(C)".
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace

// text without its blanks (ASCII and full-width).
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\t') continue;
        // U+3000 is three bytes in UTF-8: two are skipped here and the third by the loop's own
        // step. Near the end compare sees fewer bytes and simply does not match.
        if (text.compare(i, 3, "\xE3\x80\x80") == 0) {  // U+3000
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {

// The length of the blank (ASCII or full-width) that text starts with at
// at (atEnd: that ends just before at), else 0.
size_t CaptionBlankAt(std::string_view text, size_t at, bool atEnd) {
    static constexpr std::string_view kWide = "\xE3\x80\x80";  // U+3000
    // The position is checked first, because the next line reads the byte before or at it. Callers
    // stop trimming when 0 comes back.
    if (atEnd ? at == 0 : at >= text.size()) return 0;
    const char c = atEnd ? text[at - 1] : text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
    if (atEnd) return at >= kWide.size() && text.substr(at - kWide.size(), kWide.size()) == kWide ? kWide.size() : 0;
    return text.substr(at, kWide.size()) == kWide ? kWide.size() : 0;
}

// text without the blanks (ASCII and full-width) at either end: a caption
// drawn with a blank after it ("供应商 ") is read as its words.
std::string TrimCaptionBlanks(std::string_view text) {
    // The front is trimmed first. For a text of blanks only, from reaches the end, the second loop
    // does not run and the result is empty.
    size_t from = 0, to = text.size();
    while (const size_t n = CaptionBlankAt(text, from, false)) from += n;
    while (to > from)
        if (const size_t n = CaptionBlankAt(text, to, true)) to -= n;
        else break;
    return std::string(text.substr(from, to - from));
}

}  // namespace

// Tries the looser readings in turn: equal text, equal without blanks, without accelerators,
// without a trailing "(&O)", and last without a trailing colon. Screens are searched by these
// rules, so loosening one can make an earlier control answer to a name meant for a later one.
bool CaptionMatches(std::string_view shownCaption, std::string_view typed) {
    // Blanks around a caption or the words typed for it name nothing.
    const std::string trimmedCaption = TrimCaptionBlanks(shownCaption), trimmedText = TrimCaptionBlanks(typed);
    // These views point into the two trimmed strings above, which must stay alive as long as they
    // are used.
    const std::string_view caption = trimmedCaption, text = trimmedText;
    if (text.empty()) return false;
    if (caption == text) return true;
    // Applies only when the caption has blanks inside it: "按  月" is found by "按月".
    if (const std::string bare = WithoutBlanks(caption); bare.size() != caption.size() && bare == WithoutBlanks(text))
        return true;
    if (StripAccelerators(caption) == text) return true;
    // "确定(&O)" -> "确定"
    if (caption.size() >= 4 && caption.back() == ')') {
        // At most five bytes count as an accelerator tail, so up to two bytes may stand between
        // "(&" and ")". In "确定(&O)" the tail is four bytes and "确定" is compared; a longer bracket
        // such as "(&Open)" stays part of the caption.
        size_t open = caption.rfind("(&");
        if (open != std::string_view::npos && open > 0 && caption.size() - open <= 5)
            return TrimRight(caption.substr(0, open)) == text;
    }
    // A label's colon is not part of the field's name: "姓名：" is named 姓名.
    for (std::string_view colon : {std::string_view(":"), std::string_view("：")}) {
        // The shortened caption goes through all the rules again, so "确定(&O)：" still matches "确定".
        // Each call removes a colon, which ends the recursion.
        const std::string bare(caption);
        if (bare.size() > colon.size() && std::string_view(bare).ends_with(colon))
            return CaptionMatches(std::string_view(bare).substr(0, bare.size() - colon.size()), text);
    }
    return false;
}

// ---- TComponent --------------------------------------------------------------------

TComponent::TComponent(TComponent* owner, std::string name) : Name(std::move(name)) {
    // Only the raw pointer is registered with the owner here. Being in components_ makes this a
    // child; lifetime passes to the owner only through Own, which fills owned_.
    if (owner) {
        owner_ = owner;
        owner->components_.push_back(this);
    }
}

// Owned components go first, the last one added before the others, and each is told by
// BeforeDestruction while it is still a whole object. Children that were registered but not owned
// live on, so their owner_ is cleared to keep it from dangling. At the end this component leaves
// its own owner's list.
TComponent::~TComponent() {
    while (!owned_.empty()) {
        std::unique_ptr<TComponent> c = std::move(owned_.back());
        // The entry is removed before any code of the component runs, so owned_ holds no
        // moved-from pointer while handlers look at it and the loop is sure to advance.
        owned_.pop_back();
        try {
            c->BeforeDestruction();
        } catch (...) {  // nothing may leave a destructor; the component goes all the same
        }
        c.reset();
    }
    for (TComponent* c : components_) c->owner_ = nullptr;
    components_.clear();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::BeforeDestruction() {
    // A copy: a component may leave while its children finish.
    std::vector<TComponent*> children = components_;
    for (TComponent* c : children) c->BeforeDestruction();
}

// Looks at direct children only and returns the first match in the order they were added.
TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : components_)
        if (SameText(c->Name, name)) return c;
    return nullptr;
}

// Takes over the lifetime of a component. ChangeOwner enters it in components_ when this is not
// yet its owner; the unique_ptr is then added to owned_, so it is destroyed with this component at
// the latest.
TComponent& TComponent::Own(std::unique_ptr<TComponent> component) {
    CheckObjNotNil(component.get(), "组件");
    TComponent* raw = component.get();
    if (raw->owner_ != this) raw->ChangeOwner(this);
    owned_.push_back(std::move(component));
    return *raw;
}

bool TComponent::OwnsComponent(const TComponent& component) const {
    for (const auto& c : owned_)
        if (c.get() == &component) return true;
    return false;
}

void TComponent::FreeComponent(TComponent& component) {
    if (!OwnsComponent(component))
        throw EQELException("组件“" + component.Name + "”不属于“" + Name + "”，不能由它释放。");
    // Runs while the component is still attached. It may remove the component, or change owned_,
    // so the entry is searched for again afterwards, by address only, as the object may be gone.
    component.BeforeDestruction();
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == &component; });
    if (it == owned_.end()) return;  // it left meanwhile
    std::unique_ptr<TComponent> c = std::move(*it);
    // The list entry is erased before the object is destroyed, so its destructor and anything it
    // calls see a list without it.
    owned_.erase(it);
    c.reset();
}

// Moves a component between owners together with the unique_ptr that holds it, if the old owner
// has one. An unowned child moves as a bare registration.
void TComponent::ChangeOwner(TComponent* owner) {
    if (owner == owner_) return;
    // An owned component cannot be detached to no owner: its unique_ptr would have nowhere to go
    // and would destroy it.
    if (!owner && owner_ && owner_->OwnsComponent(*this))
        throw EQELException("组件“" + Name + "”由“" + owner_->Name + "”拥有，不能脱离它。");
    // Holds this object between the two lists; without it, erasing the old owner's entry would
    // destroy the object whose method is running.
    std::unique_ptr<TComponent> held;
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        auto& owned = owner_->owned_;
        auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == this; });
        if (it != owned.end()) {
            held = std::move(*it);
            owned.erase(it);
        }
    }
    TComponent* old = owner_;
    owner_ = owner;
    if (owner) {
        owner->components_.push_back(this);
        if (held) owner->owned_.push_back(std::move(held));
    }
    // Called last, when both owners' lists and owner_ already agree, with the former owner as
    // argument.
    OwnerChanged(old);
}

// ---- TControl ----------------------------------------------------------------------

TControl::TControl(TComponent* parent, std::string name) : TComponent(parent, std::move(name)) {}

TControl::~TControl() = default;

// Null when the owner is a component but not a control, as well as when there is no owner.
TControl* TControl::Parent() const { return dynamic_cast<TControl*>(Owner()); }

void TControl::SetParent(TControl* parent) {
    TControl* old = Parent();
    if (old == parent) return;
    // Climbs from the new parent to the top. Meeting this control means the move would close a
    // loop, on which every climb through Parent() would run forever. The test starts at parent
    // itself, so a control cannot hold itself either.
    for (TControl* p = parent; p; p = p->Parent())
        if (p == this) throw EQELException("控件“" + Name + "”不能放在它自己里面。");
    ChangeOwner(parent);
    // The old parent closes the gap the control leaves and the new one finds room for it.
    if (old) old->Realign();
    if (parent) parent->Realign();
}

// Returns a fresh vector, so a caller can go on walking it while children are added or moved.
std::vector<TControl*> TControl::Controls() const {
    std::vector<TControl*> out;
    for (TComponent* c : Components())
        if (auto* ctl = dynamic_cast<TControl*>(c)) out.push_back(ctl);
    return out;
}

void TControl::SetCaption(std::string caption) { caption_ = std::move(caption); }

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Only an aligned control takes room from its siblings, so hiding an unaligned one needs no
    // new layout.
    if (align_ != alNone)
        if (TControl* p = Parent()) p->Realign();
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled) { enabled_ = enabled; }

// An open window shows by itself, whatever owns it (a dialog a frame opens
// while it is made, before its own window shows).
static bool OpenWindow(const TControl& c) {
    const auto* form = dynamic_cast<const TForm*>(&c);
    return form && form->IsOpen();
}

// Climbs through the parents and fails at the first one that does not show itself. An open window
// ends the climb with success, after its own SelfShowing has been asked.
bool TControl::IsShowing() const {
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->SelfShowing()) return false;
        if (OpenWindow(*c)) return true;
    }
    return true;
}

// Needs a visible control with no disabled one above it. As in IsShowing the climb stops at an
// open window, so a disabled owner behind a dialog does not block the dialog's controls.
bool TControl::IsUsable() const {
    if (!IsShowing()) return false;
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->enabled_) return false;
        if (OpenWindow(*c)) return true;
    }
    return true;
}

void TControl::CheckUsable() const {
    if (!IsShowing()) throw EQELException("“" + screens::ControlTitle(*this) + "”不可见，不能操作。");
    if (!IsUsable()) throw EQELException("“" + screens::ControlTitle(*this) + "”不可用。");
}

// Negative sizes become 0 and a call that changes nothing returns at once, which also spares the
// handlers. A new size lays out the children first, then the parent if this control is aligned,
// and OnResize runs last, so that it finds the layout done.
void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    bool sized = width != width_ || height != height_;
    bool moved = left != left_ || top != top_;
    if (!sized && !moved) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (sized) Realign();
    // While the parent is in its own Realign, the new bounds come from there; asking it again is
    // pointless, and aligning_ tells the two cases apart.
    if (align_ != alNone)
        if (TControl* p = Parent(); p && !p->aligning_) p->Realign();
    if (sized && OnResize) OnResize(*this);
}

void TControl::UserResize(int width, int height) {
    // Typed sizes of 0 or less are refused here, whereas SetBounds would quietly turn a negative
    // one into 0.
    if (width <= 0 || height <= 0) RaiseControlInput(*this, "的大小必须大于 0");
    SetBounds(left_, top_, width, height);
}

void TControl::SetAlign(TAlign align) {
    if (align_ == align) return;
    align_ = align;
    if (TControl* p = Parent()) p->Realign();
}

// Gives each visible aligned child a strip of the remaining rectangle l, t, r, b: tops, bottoms,
// lefts, rights, then the client children in what is left. In a 200 x 100 parent a top child 20
// high gets (0, 0, 200, 20), a left child 50 wide gets (0, 20, 50, 80), and the client child gets
// (50, 20, 150, 80). Children with the same alignment are stacked in the order they were added.
void TControl::Realign() {
    // SetBounds on a child can lead back here; the flag stops that from starting a second layout
    // within the first.
    if (aligning_) return;
    aligning_ = true;
    int l = 0, t = 0, r = width_, b = height_;
    std::vector<TControl*> kids = Controls();
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : kids) {
            if (c->align_ != a || !c->visible_) continue;
            // Children that together need more than the parent has would make these negative; the
            // rest get size 0 in that direction.
            int w = std::max(0, r - l), h = std::max(0, b - t);
            switch (a) {
                case alTop: c->SetBounds(l, t, w, c->height_); t += c->height_; break;
                case alBottom: c->SetBounds(l, b - c->height_, w, c->height_); b -= c->height_; break;
                case alLeft: c->SetBounds(l, t, c->width_, h); l += c->width_; break;
                case alRight: c->SetBounds(r - c->width_, t, c->width_, h); r -= c->width_; break;
                default: c->SetBounds(l, t, w, h); break;
            }
        }
    }
    aligning_ = false;
}

void TControl::Click() {
    if (OnClick) OnClick(*this);
}

void TControl::SetValueText(const std::string&) { RaiseControlInput(*this, "没有可设置的值"); }

void TControl::UserClick() { Click(); }

void TControl::UserDblClick() {
    if (OnDblClick) {
        OnDblClick(*this);
        return;
    }
    // A double click on a read-only lookup opens its picker, as its button does.
    if (auto* edit = dynamic_cast<TButtonEdit*>(this); edit && edit->ReadOnly && edit->ButtonVisible()) edit->ButtonClick();
}

void TControl::UserSetValue(const std::string&) { RaiseControlInput(*this, "不能输入"); }

// A panel that holds one list (a tree, a list box or a list view) picks the
// item in it: the panel's caption names the list ("科目树").
void TControl::UserSelect(const std::string& item) {
    // Only direct children of a panel are looked at, and there must be exactly one list among
    // them: with two, the item's text would not say which list is meant.
    TControl* list = nullptr;
    int lists = 0;
    if (dynamic_cast<TPanel*>(this))
        for (TComponent* c : Components())
            if (auto* control = dynamic_cast<TControl*>(c)) {
                const std::string kind = control->Kind();
                if (kind == "TreeView" || kind == "ListBox" || kind == "CheckListBox" || kind == "ListView") {
                    list = control;
                    ++lists;
                }
            }
    if (lists != 1) {
        RaiseControlInput(*this, "没有可选择的项");
        return;
    }
    list->UserSelect(item);
}

// Plays one key stroke in order: key down, key press, key up, then moving the focus. A handler
// that sets the key or character to 0 swallows it and the later steps do not happen.
void TControl::UserKey(uint16_t key, TShiftState shift) {
    uint16_t k = key;
    if (OnKeyDown) OnKeyDown(*this, k, shift);
    if (k == 0) return;  // the handler took the key
    // Key press comes only for keys that are also characters: ASCII 32 to 126 and Return. Function
    // and arrow keys go straight to key up.
    if (OnKeyPress && ((k >= 32 && k < 127) || k == VK_RETURN)) {
        char ch = char(k);
        OnKeyPress(*this, ch);
        if (ch == 0) return;
    }
    if (OnKeyUp) OnKeyUp(*this, k, shift);
    screens::MoveFocusByKey(*this, k, shift);
}

// Visits a control before its children and the children in the order they were added. The searches
// below take the first match, so this order decides between controls with equal names or captions.
void TControl::ForEachControl(const std::function<void(TControl&)>& fn) {
    fn(*this);
    for (TControl* c : Controls()) c->ForEachControl(fn);
}

namespace {

// A label's caption as a field's name: without the colon after it and the
// mark of a required field ("*客户名称：" names 客户名称).
std::string LabelText(const TControl&, const std::string& caption) {
    // Marks are peeled off until a pass finds none, since they can be stacked and have blanks
    // between them. "*客户名称：" loses the colon, then the star. A text that is nothing but one mark
    // is kept, because something must remain.
    std::string text = TrimCaptionBlanks(caption);
    for (bool again = true; again;) {
        again = false;
        for (std::string_view mark : {":", "：", "*", "＊"})
            if (text.size() > mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0) {
                text = TrimCaptionBlanks(text.substr(0, text.size() - mark.size()));
                again = true;
            }
        for (std::string_view mark : {"*", "＊"})
            if (text.size() > mark.size() && text.compare(0, mark.size(), mark) == 0) {
                text = TrimCaptionBlanks(text.substr(mark.size()));
                again = true;
            }
    }
    return text;
}

std::string LabelText(const TControl& label) { return LabelText(label, label.Caption()); }

// The field a label names, as a person reads the form: the control holding
// a value nearest to its right on the same line, else the one just below
// it; without positions, the next control after it (none when that has a
// caption of its own).
TControl* LabelledField(TControl& label, const std::vector<TControl*>& all) {
    TControl* best = nullptr;
    long bestDistance = 0;
    // A label without a size has not been laid out, so its position says nothing and only names,
    // order and hints are used.
    const bool placed = label.Width() > 0 && label.Height() > 0;
    if (placed)
        for (TControl* c : all) {
            if (c == &label || c->Parent() != label.Parent() || dynamic_cast<TLabel*>(c) || !c->HasValue()) continue;
            const int labelMid = label.Top() + label.Height() / 2;
            long distance = -1;
            if (c->Top() <= labelMid && labelMid <= c->Top() + std::max(c->Height(), 1) &&
                c->Left() >= label.Left() + label.Width() / 2)
                distance = c->Left() - (label.Left() + label.Width());  // beside it
            else if (c->Top() >= label.Top() + label.Height() / 2 && c->Top() - (label.Top() + label.Height()) <= 2 * label.Height() &&
                     c->Left() <= label.Left() + label.Width() && c->Left() + c->Width() >= label.Left())
                distance = 100000 + (c->Top() - label.Top());  // under it
            if (distance < -8) continue;
            if (distance >= -8 && (!best || std::labs(distance) < bestDistance)) {
                best = c;
                bestDistance = std::labs(distance);
            }
        }
    if (best) return best;
    // A label paired with its field by name comes first (a hidden field may
    // stand between them); else a label added after the fields it names is
    // paired with its field by name ("LblEdtCode" for EdtCode) or by the
    // field's hint repeating the label's caption.
    const std::string labelText = LabelText(label);
    // A name without its kind's lowercase prefix: "BillType" of lbBillType and cbBillType.
    auto stem = [](const std::string& name) {
        // One to three lowercase letters count as the prefix and at least three characters must
        // follow. "lbBillType" gives "BillType"; "panelTop" (five letters) and "edtNo" (two left)
        // give an empty stem, which pairs nothing.
        size_t at = 0;
        while (at < name.size() && std::islower(static_cast<unsigned char>(name[at]))) ++at;
        return at > 0 && at <= 3 && name.size() - at >= 3 ? name.substr(at) : std::string();
    };
    const std::string labelStem = stem(label.Name);
    for (TControl* c : all) {
        if (c == &label || c->Parent() != label.Parent() || dynamic_cast<TLabel*>(c) || !c->HasValue() || c->Name.empty()) continue;
        // The whole rest of the label's name must equal the field's name: "LblEdtCode" pairs with
        // "EdtCode" but not with "EdtCodeName".
        for (std::string_view prefix : {"Lbl", "lbl", "Lb", "lb"})
            if (label.Name.size() > prefix.size() && label.Name.compare(0, prefix.size(), prefix) == 0 &&
                label.Name.compare(prefix.size(), std::string::npos, c->Name) == 0)
                return c;
    }
    if (!labelStem.empty() && (label.Name.rfind("lb", 0) == 0 || label.Name.rfind("Lb", 0) == 0))
        for (TControl* c : all)
            if (c != &label && c->Parent() == label.Parent() && !dynamic_cast<TLabel*>(c) && c->HasValue() &&
                c->Caption().empty() && stem(c->Name) == labelStem)
                return c;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != &label) continue;
        // Only the control right after the label under the same parent is tried; another label or
        // a control with its own caption means the label does not name it.
        for (size_t j = i + 1; j < all.size() && all[j]->Parent() == label.Parent(); ++j) {
            if (dynamic_cast<TLabel*>(all[j])) break;
            if (all[j]->Caption().empty()) return all[j];
            break;
        }
    }
    // Weakest evidence, tried last: the hint is cleaned like a label's text, so a hint "客户：" still
    // fits the label "客户".
    if (!labelText.empty())
        for (TControl* c : all)
            if (c != &label && c->Parent() == label.Parent() && !dynamic_cast<TLabel*>(c) && c->HasValue() &&
                c->Caption().empty() && !c->Hint.empty() && CaptionMatches(LabelText(*c, c->Hint), labelText))
                return c;
    return nullptr;
}

}  // namespace

// A control as a person reads it in a message: its caption, else the
// caption of the label beside it, else (a control a person cannot name) its
// name.
namespace {
bool ShowsItemsOf(const TControl& c);
std::string ItemsControlWords(const TControl& control);
}  // namespace

// Works backwards from the control to the words a person would type for it. The label step asks
// LabelledField for each label next to the control, the same function FindControl uses, so a title
// shown in a message can be typed back.
std::string screens::ControlTitle(const TControl& control) {
    const std::string caption = TrimCaptionBlanks(control.Caption());
    if (!caption.empty()) return caption;
    // A grid, tree or list by the words that name it on its screen.
    if (ShowsItemsOf(control))
        if (std::string words = ItemsControlWords(control); !words.empty()) return words;
    if (TControl* parent = control.Parent()) {
        std::vector<TControl*> all;
        parent->ForEachControl([&](TControl& c) {
            if (&c != parent) all.push_back(&c);
        });
        for (TControl* c : all)
            if (dynamic_cast<TLabel*>(c) && c->Parent() == parent && LabelledField(*c, all) == &control) {
                const std::string label = LabelText(*c);
                if (!label.empty()) return label;
            }
    }
    // The last resort is the control's name, or its kind if it has no name, so the title is not
    // left blank for want of a caption.
    return control.Name.empty() ? std::string(control.Kind()) : control.Name;
}

// Runs one pass over all controls for each kind of evidence, strongest first: name, own caption,
// label beside the field, hint. A name match deep in the tree therefore beats a caption match near
// the top. Returns null when nothing fits.
TControl* TControl::FindControl(std::string_view nameOrCaption) const {
    std::vector<TControl*> all;
    // ForEachControl is not const, but this visitor only collects pointers. The control searched
    // is left out, so it does not find itself.
    const_cast<TControl*>(this)->ForEachControl([&](TControl& c) {
        if (&c != this) all.push_back(&c);
    });
    for (TControl* c : all)
        if (SameText(c->Name, nameOrCaption)) return c;
    for (TControl* c : all)
        if (!dynamic_cast<TLabel*>(c) && CaptionMatches(c->Caption(), nameOrCaption)) return c;
    // A field without a caption of its own is named by the label beside it
    // ("客户:" before the customer's edit), as a person reads the form; a
    // label naming no field is itself what was meant.
    TControl* bareLabel = nullptr;
    for (TControl* c : all) {
        if (!dynamic_cast<TLabel*>(c)) continue;
        // The label is tried both cleaned of its colon and star and as it is drawn, so "*客户：" is
        // found by "客户" and by its full text.
        if (!CaptionMatches(LabelText(*c), nameOrCaption) && !CaptionMatches(c->Caption(), nameOrCaption)) continue;
        if (TControl* field = LabelledField(*c, all)) return field;
        // Kept for the end: a later label with the same text may still lead to a field. Once such
        // a label is known, hints are no longer searched.
        if (!bareLabel) bareLabel = c;
    }
    // A control whose caption is a sign (">", "∧") is named by the hint it
    // shows under the pointer ("上移").
    if (!bareLabel)
        for (TControl* c : all)
            if (!dynamic_cast<TLabel*>(c) && CaptionMatches(c->Hint, nameOrCaption)) return c;
    return bareLabel;
}

namespace {

// A control showing a collection a person picks in: a grid, tree or list.
bool ShowsItems(const TControl& c) {
    // These kinds matter to the searches because they often have no caption and are then named by
    // what stands around them.
    return dynamic_cast<const TK8GridView*>(&c) || dynamic_cast<const TTreeView*>(&c) ||
           dynamic_cast<const TListView*>(&c) || dynamic_cast<const TListBox*>(&c);
}

// Which collections a word names: any, a grid (表格), a tree (树) or a list (列表).
enum TItemsKind { ikAny, ikGrid, ikTree, ikList };

bool OfItemsKind(const TControl& c, TItemsKind kind) {
    switch (kind) {
        case ikGrid: return dynamic_cast<const TK8GridView*>(&c) != nullptr;
        case ikTree: return dynamic_cast<const TTreeView*>(&c) != nullptr;
        case ikList: return dynamic_cast<const TListView*>(&c) || dynamic_cast<const TListBox*>(&c);
        default: return true;
    }
}

// The one grid, tree or list (of the kind) below a control (shown ones first), else nullptr.
TControl* OnlyItemsControl(TControl& around, TItemsKind kind) {
    // Returns a control only when the choice is clear. One shown grid wins over any number of
    // hidden ones; a hidden one is taken only if it is the single one and none is shown; two shown
    // ones give null.
    std::vector<TControl*> shown, all;
    around.ForEachControl([&](TControl& c) {
        if (&c == &around || !ShowsItems(c) || !OfItemsKind(c, kind)) return;
        // A grid inside a grid's own editor is the editor's, not the window's.
        for (TControl* p = c.Parent(); p && p != &around; p = p->Parent())
            if (ShowsItems(*p)) return;
        all.push_back(&c);
        if (c.IsShowing()) shown.push_back(&c);
    });
    if (shown.size() == 1) return shown[0];
    if (shown.empty() && all.size() == 1) return all[0];
    return nullptr;
}

TControl* OnlyItemsControl(TControl& around, bool gridsOnly) { return OnlyItemsControl(around, gridsOnly ? ikGrid : ikAny); }

bool ShowsItemsOf(const TControl& c) { return ShowsItems(c); }

// The words on its screen that name a grid, tree or list for a person, as
// FindValueControl takes them: the label beside it, the caption of what
// holds it or of the title before it, else 表格, 树 or 列表 (the window's
// only one), else the window's caption (its only grid); "" when none does.
std::string ItemsControlWords(const TControl& control) {
    // Collects the words around the control in order of preference, then returns the first one
    // that FindValueControl resolves to this very control. A title shared with another grid is
    // thus passed over for a word that is unambiguous. The topmost control itself gets no words.
    const TControl* root = &control;
    while (root->Parent()) root = root->Parent();
    if (root == &control) return {};
    std::vector<std::string> words;
    // Blank words and repeats are left out, so each candidate is searched for once and the first
    // place a word turns up fixes its rank.
    auto add = [&](const std::string& w) {
        std::string t = TrimCaptionBlanks(w);
        if (!t.empty() && std::find(words.begin(), words.end(), t) == words.end()) words.push_back(std::move(t));
    };
    if (TControl* parent = control.Parent())
        for (TControl* c : parent->Controls())
            if (dynamic_cast<TLabel*>(c)) add(LabelText(*c));
    for (const TControl* p = &control; p && p != root; p = p->Parent()) {
        // (A window's frame by its caption comes last, after 表格.)
        if (p != &control && !dynamic_cast<const TQELClientBaseFrame*>(p)) add(p->Caption());
        if (TControl* holder = p->Parent()) {
            const auto siblings = holder->Controls();
            auto at = std::find(siblings.begin(), siblings.end(), p);
            // The sibling just before the control, or before one of its holders, is often the
            // title drawn above it.
            if (at != siblings.end() && at != siblings.begin()) add((*(at - 1))->Caption());
        }
    }
    const bool grid = dynamic_cast<const TK8GridView*>(&control) != nullptr;
    const bool tree = dynamic_cast<const TTreeView*>(&control) != nullptr;
    add(grid ? "表格" : tree ? "树" : "列表");
    for (const TControl* p = control.Parent(); p && p != root; p = p->Parent())
        if (dynamic_cast<const TQELClientBaseFrame*>(p)) add(p->Caption());
    add(root->Caption());
    // Searches from the root, where a person would start, and so proves that the word really leads
    // back here.
    for (const std::string& word : words)
        if (root->FindValueControl(word) == &control) return word;
    return {};
}

}  // namespace

// Finds the control a value is read from or typed into. FindControl may return a mere title or
// container; then the grid, tree or list inside it is taken, or else the one that follows it. When
// nothing was found, the words 树, 列表, 表格 and the window's or a frame's caption stand for the only
// control of that kind.
TControl* TControl::FindValueControl(std::string_view nameOrCaption) const {
    TControl* c = FindControl(nameOrCaption);
    if (c && !c->HasValue() && !dynamic_cast<TButton*>(c)) {
        // A window (or its frame) by its caption: its only grid.
        const bool window = dynamic_cast<TQELClientBaseFrame*>(c) || dynamic_cast<TForm*>(c);
        // For a window or frame only a grid counts, for other containers any grid, tree or list
        // does. Null means none or several.
        if (TControl* inside = OnlyItemsControl(*c, window)) return inside;
        // A title (a label or a captioned panel) over a grid, tree or list
        // without a caption: the one that follows it in its container.
        if (TControl* parent = c->Parent()) {
            // Controls() returns a new vector; binding it to the reference keeps that one vector
            // alive, so the iterators below stay valid.
            const auto& siblings = parent->Controls();
            auto at = std::find(siblings.begin(), siblings.end(), c);
            for (auto it = at == siblings.end() ? at : at + 1; it != siblings.end(); ++it) {
                if (ShowsItems(**it)) return *it;
                // A sibling with its own caption or value starts something new, and the title does
                // not reach past it.
                if (!(*it)->Caption().empty() || (*it)->HasValue()) break;
                if (TControl* inside = OnlyItemsControl(**it, false)) return inside;
            }
        }
    }
    // Nothing better was found near it, so the control itself is returned, even if it holds no
    // value.
    if (c) return c;
    // The window's only tree or list, by what it is ("树", "列表").
    auto* self = const_cast<TControl*>(this);
    if (SameText(std::string(nameOrCaption), "树")) return OnlyItemsControl(*self, ikTree);
    if (SameText(std::string(nameOrCaption), "列表")) return OnlyItemsControl(*self, ikList);
    // The window's only grid, by the window's caption (or its frame's).
    bool window = SameText(std::string(nameOrCaption), "表格") || CaptionMatches(Caption(), nameOrCaption);
    self->ForEachControl([&](TControl& f) {
        if (!window && dynamic_cast<TQELClientBaseFrame*>(&f) && CaptionMatches(f.Caption(), nameOrCaption)) window = true;
    });
    // Reached only when no control matched by name, caption, label or hint; with several shown
    // grids the word stays ambiguous and the result is null.
    return window ? OnlyItemsControl(*self, true) : nullptr;
}

std::vector<TActionList*> TControl::ActionLists() const {
    std::vector<TActionList*> out;
    const_cast<TControl*>(this)->ForEachControl([&](TControl& c) {
        // Goes through the components, not the controls, as Controls() passes on only those
        // children that are controls. Lists in nested controls are found too.
        for (TComponent* comp : c.Components())
            if (auto* list = dynamic_cast<TActionList*>(comp)) out.push_back(list);
    });
    return out;
}

TAction* TControl::FindAction(std::string_view nameOrCaption) const {
    std::vector<TAction*> all;
    for (TActionList* list : ActionLists())
        for (TAction* a : list->Actions()) all.push_back(a);
    return screens::FindActionByText(all, nameOrCaption);
}

// Always throws, and callers rely on that: several index an item list right after the check that
// calls this. The text in what continues the sentence begun with the control's title, so it has no
// subject and no full stop.
void RaiseControlInput(const TControl& control, const std::string& what) {
    throw EQELException("控件“" + screens::ControlTitle(control) + "”" + what + "。");
}

// ---- containers, static controls ---------------------------------------------------

TPanel::TPanel(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

TGroupBox::TGroupBox(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

TLabel::TLabel(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

// ---- buttons -----------------------------------------------------------------------

TButton::TButton(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

// Takes the button off its action's client list, which holds plain pointers; a button left there
// would be reached after its destruction.
TButton::~TButton() { SetAction(nullptr); }

// Keeps both sides in step: the button leaves the old action's clients, joins the new one's, and
// takes over the new action's state at once. Passing null only detaches it and leaves caption and
// state as they were.
void TButton::SetAction(TAction* action) {
    if (action_ == action) return;
    if (action_) {
        auto& c = action_->clients_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    action_ = action;
    if (action_) {
        action_->clients_.push_back(this);
        ActionChanged(*action_);
    }
}

// The action's values overwrite what was set on the button itself, including its caption and
// whether it is enabled or visible.
void TButton::ActionChanged(const TAction& action) {
    SetCaption(action.Caption());
    Hint = action.Hint();
    ImageIndex = action.ImageIndex();
    SetEnabled(action.Enabled());
    SetVisible(action.Visible());
}

void TButton::Click() {
    // The form's result is set before any handler runs, so the handler finds it already in place.
    if (ModalResult != 0)
        if (TForm* form = ParentForm()) screens::SetFormModalResult(*form, ModalResult);
    // A handler on the button replaces the action: Execute runs only if OnClick is empty.
    if (OnClick)
        OnClick(*this);
    else if (action_)
        action_->Execute();
}

void TButton::UserClick() {
    // The step is this button of this window, for a right it may lack.
    const TForm* form = ParentForm();
    rightskit::NameRightsStep(form ? form->Caption() : std::string(), Caption());
    Click();
}

std::string TButton::DumpFacts() const {
    std::string s;
    if (action_) s += "action=" + action_->Name;
    if (ModalResult) s += std::string(s.empty() ? "" : " ") + "result=" + std::to_string(ModalResult);
    return s;
}

// ---- splitter, progress bar ----------------------------------------------------------

TControl* TSplitter::ResizeControl() const {
    // Finds what the splitter resizes: the last visible sibling before it with the same alignment.
    // With two left panels and then a left splitter, that is the second panel. Siblings added
    // after the splitter are not considered.
    TControl* p = Parent();
    if (!p || Align() == alNone || Align() == alClient) return nullptr;
    TControl* found = nullptr;
    for (TControl* c : p->Controls()) {
        if (c == this) break;
        if (c->Align() == Align() && c->Visible()) found = c;
    }
    return found;
}

std::string TSplitter::ValueText() const {
    TControl* c = ResizeControl();
    if (!c) return {};
    // A splitter between left or right strips changes a width; one between top or bottom strips
    // changes a height.
    bool horizontal = Align() == alLeft || Align() == alRight;
    return std::to_string(horizontal ? c->Width() : c->Height());
}

void TSplitter::UserSetValue(const std::string& text) {
    TControl* c = ResizeControl();
    if (!c) RaiseControlInput(*this, "没有可调整的控件");
    int size = StrToInt(Trim(text));
    // Too small a size is raised, not refused: with MinSize 30, typing 10 gives 30.
    if (size < MinSize) size = MinSize;
    if (Align() == alLeft || Align() == alRight)
        c->SetWidth(size);
    else
        c->SetHeight(size);
    if (OnMoved) OnMoved(*this);
}

// The upper bound is at least Min because std::clamp requires ordered bounds. With Min 10 and Max
// 5 the position becomes 10.
void TProgressBar::SetPosition(int position) { position_ = std::clamp(position, Min, std::max(Min, Max)); }

std::string TProgressBar::ValueText() const { return std::to_string(position_); }

// ---- edits -------------------------------------------------------------------------

TEdit::TEdit(TComponent* parent, std::string name, std::string text)
    : TControl(parent, std::move(name)), text_(std::move(text)) {}

// Setting the same text again does not fire OnChange, so a handler that writes back an unchanged
// text does not call itself endlessly.
void TEdit::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (OnChange) OnChange(*this);
}

// A password field shows one PasswordChar per character, not per byte. UTF-8 continuation bytes
// (10xxxxxx) are not counted, so "密码1" with seven bytes gives three signs.
std::string TEdit::ValueText() const {
    if (PasswordChar == 0) return text_;
    size_t chars = 0;
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80) ++chars;
    return std::string(chars, PasswordChar);
}

std::string TEdit::AcceptTyped(const std::string& text) const {
    // A limit of 0 or less means no limit. The length is counted in characters, so a Chinese
    // character uses up one place, not three.
    if (MaxLength <= 0) return text;
    // Text past the limit is refused, never cut behind the person's back.
    size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars > size_t(MaxLength))
        RaiseControlInput(*this, fmt::format("最多能输入 {} 个字符，输入的内容有 {} 个字符", MaxLength, chars));
    return text;
}

void TEdit::UserSetValue(const std::string& text) {
    if (ReadOnly) RaiseControlInput(*this, "是只读的");
    SetText(AcceptTyped(text));
    // Typing ends with a key up carrying key 0, even if the text did not change, for handlers that
    // wait for it instead of OnChange.
    uint16_t key = 0;
    if (OnKeyUp) OnKeyUp(*this, key, 0);
}

void TButtonEdit::ButtonClick() {
    if (OnButtonClick) OnButtonClick(*this);
}

// Without ButtonOnlyWhenEditable the button shows even on a read-only field, which is what lets a
// double click open the picker there.
bool TButtonEdit::ButtonVisible() const { return !ButtonOnlyWhenEditable || (Enabled() && !ReadOnly); }

void TButtonEdit::DropDown() {
    if (OnDropDown) OnDropDown(*this);
}

void TButtonEdit::UserClick() {
    if (!ButtonVisible()) RaiseControlInput(*this, "的按钮没有显示");
    ButtonClick();
}

void TButtonEdit::UserDropDown() {
    if (ReadOnly) RaiseControlInput(*this, "是只读的");
    DropDown();
}

void TButtonEdit::UserPick(const std::string& item) {
    // The list is opened first, because the drop-down handler may fill Items; only then is the
    // item looked up. The text found goes through UserSetValue, so picking obeys the same rules as
    // typing.
    UserDropDown();
    const int i = FindItemIndex(Items, item);
    if (i < 0) RaiseControlInput(*this, "的列表中没有“" + item + "”");
    if (!Items[size_t(i)].Enabled) RaiseControlInput(*this, "的“" + Items[size_t(i)].Text + "”不可选");
    UserSetValue(Items[size_t(i)].Text);
}

std::string TButtonEdit::DumpFacts() const {
    return ButtonVisible() ? std::string() : std::string("按钮隐藏");
}

void TButtonEdit::DumpDetails(std::vector<std::string>& lines) const {
    for (const auto& item : Items) lines.push_back("  " + item.Text + (item.Enabled ? "" : " (禁用)"));
}

// With an OnTextEntered handler the typed text is handed to it and not stored here; what the field
// shows afterwards is up to the handler. Without one it behaves like a plain edit.
void TButtonEdit::UserSetValue(const std::string& text) {
    if (!OnTextEntered) {
        TEdit::UserSetValue(text);
        return;
    }
    if (ReadOnly) RaiseControlInput(*this, "是只读的");
    OnTextEntered(*this, AcceptTyped(text));
    uint16_t key = 0;
    if (OnKeyUp) OnKeyUp(*this, key, 0);
}

std::vector<std::string> TMemo::Lines() const {
    // An empty memo has no lines; splitting would be the place where one empty line could appear.
    if (Text().empty()) return {};
    return SplitString(Text(), '\n');
}

// Puts a line feed between lines and none after the last. A list with one empty line therefore
// gives an empty text, which Lines() reads back as no lines.
void TMemo::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    SetText(std::move(text));
}

TSpinEdit::TSpinEdit(TComponent* parent, std::string name, int value) : TEdit(parent, std::move(name)) {
    SetValue(value);
}

// Text that is not a whole number counts as 0.
int TSpinEdit::Value() const { return StrToIntDef(Trim(Text()), 0); }

// A range of 0 to 0 means there is none. With 1 to 12, code that sets 13 gets 12, while
// AcceptTyped refuses a typed 13.
void TSpinEdit::SetValue(int value) {
    if (MinValue != 0 || MaxValue != 0) value = std::clamp(value, MinValue, std::max(MinValue, MaxValue));
    SetText(std::to_string(value));
}

std::string TSpinEdit::AcceptTyped(const std::string& text) const {
    int v = 0;
    if (!TryStrToInt(Trim(text), v)) RaiseControlInput(*this, "只能输入整数，“" + Trim(text) + "”不是整数");
    // A value outside the range is refused naming it, never moved to the
    // nearest end behind the person's back (month 13 is no December).
    if ((MinValue != 0 || MaxValue != 0) && (v < MinValue || v > std::max(MinValue, MaxValue)))
        RaiseControlInput(*this, fmt::format("只能是 {} 到 {} 之间的数，输入的是 {}", MinValue, std::max(MinValue, MaxValue), v));
    // The number is written anew, so " 7 " is stored as "7".
    return std::to_string(v);
}

TDateEdit::TDateEdit(TComponent* parent, std::string name, TDateTime date)
    : TControl(parent, std::move(name)), date_(date) {}

std::string TDateEdit::ValueText() const { return DateToStr(date_); }

// Sets the date from code without OnChange; UserSetValue below fires it, and only if the date
// really differs.
void TDateEdit::SetValueText(const std::string& text) { date_ = StrToDate(Trim(text)); }

void TDateEdit::UserSetValue(const std::string& text) {
    TDateTime d = StrToDate(Trim(text));
    if (d == date_) return;
    date_ = d;
    if (OnChange) OnChange(*this);
}

TAmountEdit::TAmountEdit(TComponent* parent, std::string name, int decimals)
    : TControl(parent, std::move(name)), Decimals(decimals) {}

void TAmountEdit::SetValue(double value) {
    if (value == value_) return;
    value_ = value;
    if (OnChange) OnChange(*this);
}

// A negative Decimals is treated as none.
std::string TAmountEdit::ValueText() const { return FloatToStrF(value_, ffFixed, 18, std::max(0, Decimals)); }

namespace {
double ParseAmount(const std::string& text) {
    // Thousands separators are removed wherever they stand, so "1,234.50" reads as 1234.5, and an
    // empty field counts as 0.
    std::string t = StringReplace(Trim(text), ",", "", rfReplaceAll);
    if (t.empty()) return 0;
    return StrToFloat(t);
}
}  // namespace

void TAmountEdit::SetValueText(const std::string& text) { SetValue(ParseAmount(text)); }

void TAmountEdit::UserSetValue(const std::string& text) {
    // Only a person is held back by ReadOnly; code may still set the amount through SetValueText.
    if (ReadOnly) RaiseControlInput(*this, "是只读的");
    SetValue(ParseAmount(text));
}

// ---- check boxes, radio buttons, radio groups --------------------------------------

bool TextToBool(const std::string& text) {
    std::string t = LowerCase(Trim(text));
    if (t == "1" || t == "true" || t == "yes" || t == "y" || t == "是" || t == "on") return true;
    // Empty text means no. Anything outside the two word lists throws, so a typing error is not
    // taken for an answer.
    if (t.empty() || t == "0" || t == "false" || t == "no" || t == "n" || t == "否" || t == "off") return false;
    throw EQELException("“" + text + "”不是有效的是/否值。");
}

TCheckBox::TCheckBox(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

// A real change fires Click even when code makes it. Setting the state it already has does
// nothing.
void TCheckBox::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Click();
}

void TCheckBox::SetValueText(const std::string& text) { SetChecked(TextToBool(text)); }

void TCheckBox::UserSetValue(const std::string& text) { SetChecked(TextToBool(text)); }

TRadioButton::TRadioButton(TComponent* parent, std::string name, std::string caption)
    : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

// The radio buttons under one parent form a group. Checking one clears the others by writing their
// field directly, so they fire no click, and only then clicks itself, so its handler sees a group
// with one choice. Clearing a button fires nothing.
void TRadioButton::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    if (!checked) return;
    if (TControl* p = Parent())
        for (TControl* c : p->Controls())
            if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this) r->checked_ = false;
    Click();
}

namespace {

// By exact text, else "#n" (from 0), else the first text starting with it.
int FindText(const std::vector<std::string>& texts, std::string_view text) {
    // Each rule is tried on all texts before the next one, so an exact match further down beats a
    // prefix match higher up. With the texts "10" and "100", "10" finds the first, "#1" the
    // second, and "1" the first by prefix. No match, or an empty text equal to no item, gives -1.
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return int(i);
    // Blanks a screen puts between the characters of an item ("按  月") are
    // not typed: compared without blanks.
    if (const std::string bare = WithoutBlanks(text); !bare.empty())
        for (size_t i = 0; i < texts.size(); ++i)
            if (WithoutBlanks(texts[i]) == bare) return int(i);
    if (text.size() > 1 && text[0] == '#') {
        // A number that is out of range does not fail here; the text is still tried as a prefix,
        // since an item may itself begin with "#".
        int n = 0;
        if (TryStrToInt(std::string(text.substr(1)), n) && n >= 0 && n < int(texts.size())) return n;
    }
    if (!text.empty())
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].compare(0, text.size(), text) == 0) return int(i);
    return -1;
}

std::vector<std::string> TextsOf(const std::vector<TListItemData>& items) {
    std::vector<std::string> t;
    t.reserve(items.size());
    for (const auto& i : items) t.push_back(i.Text);
    return t;
}

// index within -1 .. count-1 (within 0 .. count-1 unless allowNone).
void CheckIndex(const TControl& c, int index, int count, bool allowNone = true) {
    // With three items -1 to 2 is accepted, or 0 to 2 when an item must exist. -1 stands for no
    // selection.
    if (index < (allowNone ? -1 : 0) || index >= count)
        throw EQELException("控件“" + c.Name + "”的项索引越界：" + std::to_string(index) + "。");
}

}  // namespace

int FindItemIndex(const std::vector<TListItemData>& items, std::string_view text) {
    return FindText(TextsOf(items), text);
}

TRadioGroup::TRadioGroup(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
}

// A new choice fires Click also when code sets it; choosing the same item again does not.
void TRadioGroup::SetItemIndex(int index) {
    CheckIndex(*this, index, int(Items.size()));
    if (index == itemIndex_) return;
    itemIndex_ = index;
    Click();
}

std::string TRadioGroup::ValueText() const {
    // Items can shrink without the index being adjusted, so the upper bound is checked as well.
    return itemIndex_ >= 0 && itemIndex_ < int(Items.size()) ? Items[itemIndex_] : std::string();
}

void TRadioGroup::SetValueText(const std::string& text) {
    int i = FindText(Items, text);
    if (i < 0) RaiseControlInput(*this, "中没有“" + text + "”");
    SetItemIndex(i);
}

void TRadioGroup::DumpDetails(std::vector<std::string>& lines) const {
    for (size_t i = 0; i < Items.size(); ++i) lines.push_back((int(i) == itemIndex_ ? "(*) " : "( ) ") + Items[i]);
}

// ---- combo box -------------------------------------------------------------------

TComboBox::TComboBox(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {}

void TComboBox::AddItem(std::string text, std::any object) {
    items_.push_back(TListItemData{std::move(text), std::move(object), false});
}

// Forgets the items, the choice and the text together and fires no event.
void TComboBox::Clear() {
    items_.clear();
    itemIndex_ = -1;
    text_.clear();
}

const TListItemData& TComboBox::Items(int index) const {
    CheckIndex(*this, index, Count(), false);
    return items_[index];
}

int TComboBox::IndexOf(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Text == text) return int(i);
    return -1;
}

// Keeps text_ equal to the chosen item's text, and empty for -1. Unlike the radio group it fires
// no event; Pick does that for a person's choice.
void TComboBox::SetItemIndex(int index) {
    CheckIndex(*this, index, Count());
    itemIndex_ = index;
    text_ = index >= 0 ? items_[index].Text : std::string();
}

void TComboBox::SetText(std::string text) {
    text_ = std::move(text);
    // The index follows the text: if it equals an item, that item becomes the chosen one,
    // otherwise the index is -1 and the text stands alone.
    itemIndex_ = IndexOf(text_);
}

const std::any& TComboBox::SelectedObject() const {
    // A static empty value lets the function return a reference even when nothing is chosen.
    static const std::any none;
    return itemIndex_ >= 0 ? items_[itemIndex_].Object : none;
}

void TComboBox::SetValueText(const std::string& text) {
    int i = FindItemIndex(items_, text);
    if (i >= 0)
        SetItemIndex(i);
    else if (Style == csDropDown)
        SetText(text);
    else
        RaiseControlInput(*this, "中没有“" + text + "”");
}

void TComboBox::DropDown() {
    if (OnDropDown) OnDropDown(*this);
}

void TComboBox::UserSelect(const std::string& item) {
    DropDown();
    Pick(item);
}

void TComboBox::UserSetValue(const std::string& text) {
    // A box without free text is opened before the choice, because its handler may fill the list
    // then; an editable one is typed into without opening.
    if (Style == csDropDownList) DropDown();
    Pick(text);
}

// Picking an item fires OnChange and then Click, even if it was already chosen. A free text fires
// OnChange alone, and only if it differs from the present text.
void TComboBox::Pick(const std::string& text) {
    int i = FindItemIndex(items_, text);
    if (i >= 0) {
        if (!items_[size_t(i)].Enabled) RaiseControlInput(*this, "的“" + items_[size_t(i)].Text + "”不可选");
        SetItemIndex(i);
        if (OnChange) OnChange(*this);
        Click();
        return;
    }
    if (Style != csDropDown) RaiseControlInput(*this, "中没有“" + text + "”");
    if (text == text_) return;
    SetText(text);
    if (OnChange) OnChange(*this);
}

void TComboBox::DumpDetails(std::vector<std::string>& lines) const {
    for (size_t i = 0; i < items_.size(); ++i)
        lines.push_back((int(i) == itemIndex_ ? "> " : "  ") + items_[i].Text + (items_[i].Enabled ? "" : " (禁用)"));
}

// ---- list boxes --------------------------------------------------------------------

TListBox::TListBox(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {}

TCheckListBox::TCheckListBox(TComponent* parent, std::string name) : TListBox(parent, std::move(name)) {
    checkBoxes_ = true;
}

// Moves the selection without an event; UserSelect adds the click.
void TListBox::SetItemIndex(int index) {
    CheckIndex(*this, index, int(Items.size()));
    itemIndex_ = index;
}

int TListBox::AddItem(std::string text, std::any object) {
    Items.push_back(TListItemData{std::move(text), std::move(object), false});
    return int(Items.size()) - 1;
}

void TListBox::Clear() {
    Items.clear();
    itemIndex_ = -1;
}

bool TListBox::Checked(int index) const {
    CheckIndex(*this, index, int(Items.size()), false);
    return Items[index].Checked;
}

void TListBox::SetChecked(int index, bool checked) {
    CheckIndex(*this, index, int(Items.size()), false);
    Items[index].Checked = checked;
}

bool TListBox::ItemEnabled(int index) const {
    CheckIndex(*this, index, int(Items.size()), false);
    return Items[index].Enabled;
}

void TListBox::SetItemEnabled(int index, bool enabled) {
    CheckIndex(*this, index, int(Items.size()), false);
    Items[index].Enabled = enabled;
}

std::string TListBox::ValueText() const {
    return itemIndex_ >= 0 && itemIndex_ < int(Items.size()) ? Items[itemIndex_].Text : std::string();
}

void TListBox::SetValueText(const std::string& text) {
    int i = FindItemIndex(Items, text);
    if (i < 0) RaiseControlInput(*this, "中没有“" + text + "”");
    SetItemIndex(i);
}

void TListBox::UserSelect(const std::string& item) {
    // A disabled item is refused before the selection moves. An unknown one passes this check and
    // is reported by SetValueText.
    const int i = FindItemIndex(Items, item);
    if (i >= 0 && !Items[size_t(i)].Enabled) RaiseControlInput(*this, "的“" + Items[size_t(i)].Text + "”不可用");
    SetValueText(item);
    Click();
}

void TListBox::UserSetValue(const std::string& text) {
    // Accepts the form DumpDetails prints. "[x] 甲" means that 甲 shall be ticked, not toggled: if
    // it already is, nothing happens and the selection stays. Any other text selects an item.
    if (checkBoxes_ && text.size() > 4 && (text.compare(0, 4, "[x] ") == 0 || text.compare(0, 4, "[ ] ") == 0)) {
        const bool tick = text[1] == 'x';
        const std::string item = text.substr(4);
        const int i = FindItemIndex(Items, item);
        if (i < 0) RaiseControlInput(*this, "中没有“" + item + "”");
        if (Items[size_t(i)].Checked != tick) UserCheck(item);
        return;
    }
    UserSelect(text);
}

void TListBox::UserCheck(const std::string& item) {
    if (!checkBoxes_) RaiseControlInput(*this, "没有复选框");
    // Selecting comes first, since itemIndex_ then names the item whose tick is turned over. An
    // unknown or disabled item throws there and no tick changes.
    UserSelect(item);
    Items[itemIndex_].Checked = !Items[itemIndex_].Checked;
    if (OnClickCheck) OnClickCheck(*this);
}

void TListBox::DumpDetails(std::vector<std::string>& lines) const {
    for (size_t i = 0; i < Items.size(); ++i) {
        std::string line = int(i) == itemIndex_ ? "> " : "  ";
        if (checkBoxes_) line += Items[i].Checked ? "[x] " : "[ ] ";
        lines.push_back(line + Items[i].Text + (Items[i].Enabled ? "" : " (禁用)"));
    }
}

// ---- list view ---------------------------------------------------------------------

TListView::TListView(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {}

TListViewItem& TListView::AddItem(std::string caption, std::vector<std::string> subItems, std::any data) {
    TListViewItem item;
    item.Caption = std::move(caption);
    item.SubItems = std::move(subItems);
    item.Data = std::move(data);
    Items.push_back(std::move(item));
    return Items.back();
}

void TListView::Clear() {
    Items.clear();
    itemIndex_ = -1;
}

// Returns false only if OnChanging refuses the move; index and selection are then untouched. After
// a move from 2 to 5 OnSelectItem is called for 2 with false, then for 5 with true; -1 on either
// side skips its call. Both calls see the new index.
bool TListView::SetItemIndex(int index) {
    CheckIndex(*this, index, int(Items.size()));
    if (index == itemIndex_) return true;
    if (OnChanging) {
        bool allow = true;
        OnChanging(*this, index, allow);
        if (!allow) return false;
    }
    int old = itemIndex_;
    itemIndex_ = index;
    if (OnSelectItem) {
        if (old >= 0) OnSelectItem(*this, old, false);
        if (index >= 0) OnSelectItem(*this, index, true);
    }
    return true;
}

// Column 0 is the caption and column n is sub-item n - 1. Rows out of range and missing sub-items
// give an empty text, so ValueText needs no check of its own when nothing is selected.
std::string TListView::CellText(int item, int column) const {
    if (item < 0 || item >= int(Items.size())) return {};
    const auto& it = Items[item];
    if (column == 0) return it.Caption;
    return column - 1 < int(it.SubItems.size()) ? it.SubItems[column - 1] : std::string();
}

// Looks at the captions with all of FindText's rules, then for an exact text in the other visible
// columns, and last takes a bare number as a row counted from 0. A caption "10" therefore wins
// over row 1 when "1" is typed.
int TListView::FindItem(std::string_view text) const {
    std::vector<std::string> captions;
    for (const auto& i : Items) captions.push_back(i.Caption);
    int i = FindText(captions, text);
    // A person names an item by what the list shows of it: the text of a
    // visible column other than the first ("基本支出预算" beside its code 01).
    for (size_t c = 1; i < 0 && c < Columns.size(); ++c) {
        // Hidden columns are skipped, so a person cannot hit a row by a value that is not on the
        // screen.
        if (Columns[c].Width <= 0) continue;
        for (size_t k = 0; k < Items.size() && i < 0; ++k)
            if (CellText(int(k), int(c)) == text && !text.empty()) i = int(k);
    }
    if (i < 0) {
        int n = 0;
        if (TryStrToInt(std::string(text), n) && n >= 0 && n < int(Items.size())) i = n;
    }
    return i;
}

std::string TListView::ValueText() const { return CellText(itemIndex_, 0); }

void TListView::SetValueText(const std::string& text) {
    int i = FindItem(text);
    if (i < 0) RaiseControlInput(*this, "中没有“" + text + "”");
    SetItemIndex(i);
}

void TListView::UserSelect(const std::string& item) {
    const int i = FindItem(item);
    if (i < 0) RaiseControlInput(*this, "中没有“" + item + "”");
    if (!SetItemIndex(i)) return;  // refused: the person's click leaves the list as it was
    Click();
}

void TListView::UserCheck(const std::string& item) {
    if (!CheckBoxes) RaiseControlInput(*this, "没有复选框");
    // Remembered before selecting: if itemIndex_ differs afterwards, the move was refused and no
    // tick may change. An unknown item throws in UserSelect.
    const int i = FindItem(item);
    UserSelect(item);
    if (itemIndex_ != i) return;  // the change was refused
    Items[itemIndex_].Checked = !Items[itemIndex_].Checked;
    if (OnItemChecked) OnItemChecked(*this, itemIndex_);
}

void TListView::DumpDetails(std::vector<std::string>& lines) const {
    std::vector<std::vector<std::string>> rows;
    // The first, empty heading stands over the marks for the selection and the tick.
    std::vector<std::string> head{""};
    // A column of width 0 holds what the screen keeps for itself (a row
    // identifier, a table name): a person does not see it, nor does the print.
    std::vector<int> shown;
    // The first column is printed even with width 0, because it holds the item's caption.
    for (size_t c = 0; c < Columns.size(); ++c)
        if (Columns[c].Width > 0 || c == 0) {
            shown.push_back(int(c));
            head.push_back(Columns[c].Caption);
        }
    // A list without any columns still prints each item's caption.
    if (shown.empty()) shown.push_back(0);
    rows.push_back(head);
    for (size_t i = 0; i < Items.size(); ++i) {
        std::string mark = int(i) == itemIndex_ ? ">" : "";
        if (CheckBoxes) mark += Items[i].Checked ? "[x]" : "[ ]";
        std::vector<std::string> row{mark};
        for (int c : shown) row.push_back(CellText(int(i), c));
        rows.push_back(std::move(row));
    }
    for (auto& l : screens::FormatTable(rows, "")) lines.push_back(std::move(l));
}

// Destroyed here, once, rather than in every unit that destroys one.
TComboBox::~TComboBox() = default;
TButtonEdit::~TButtonEdit() = default;
TEdit::~TEdit() = default;
TMemo::~TMemo() = default;

}  // namespace platform
