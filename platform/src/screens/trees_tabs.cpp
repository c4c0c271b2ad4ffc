// Tree views, tab sets and page controls.
#include <algorithm>
#include <fmt/format.h>

#include "platform/screens/controls.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "screens/screens_internal.h"

namespace platform {

// ---- tree nodes --------------------------------------------------------------------

namespace {

using NodeList = std::vector<std::unique_ptr<TTreeNode>>;

}  // namespace

// Children are numbered from 0; an index outside the range raises an error naming this node.
TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EQELException("节点“" + Text + "”没有第 " + std::to_string(index) + " 个子节点。");
    return children_[index].get();
}

// Root nodes have no parent and are looked up in the tree's own list. The position is searched for
// on each call, so it stays right after inserts and deletions.
int TTreeNode::Index() const {
    const NodeList& list = parent_ ? parent_->children_ : tree_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

// A root is at level 0, its children at level 1.
int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

// Position in the order of GetNext, collapsed nodes included. It walks from the first node, so
// calling it for each node of a large tree is costly. FindNode accepts the same number as "#n".
int TTreeNode::AbsoluteIndex() const {
    int i = 0;
    for (TTreeNode* n = tree_->GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this) return i;
    return -1;
}

bool TTreeNode::IsSelected() const { return tree_->Selected() == this; }

TTreeNode* TTreeNode::GetNextSibling() const {
    const NodeList& list = parent_ ? parent_->children_ : tree_->roots_;
    int i = Index();
    return i >= 0 && i + 1 < int(list.size()) ? list[i + 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const NodeList& list = parent_ ? parent_->children_ : tree_->roots_;
    int i = Index();
    return i > 0 ? list[i - 1].get() : nullptr;
}

// Steps through the tree depth first: the first child, else the next sibling of the node or of its
// nearest ancestor that has one. With roots A (children A1, A2) and B, A2 has no sibling after it,
// so the climb to A finds B.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

// True for an ancestor at any depth, but not for the node itself.
bool TTreeNode::HasAsParent(const TTreeNode* node) const {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        if (p == node) return true;
    return false;
}

// The result tells whether this node itself opened; what happens to its descendants does not
// count. An open node, or one without children, changes nothing.
bool TTreeNode::Expand(bool recurse) {
    bool changed = false;
    // HasChildren lets a node open before its children exist, so that an OnExpanding handler can
    // add them at that moment.
    if (!expanded_ && (Count() > 0 || HasChildren)) {
        bool allow = true;
        if (tree_->OnExpanding) tree_->OnExpanding(*tree_, *this, allow);
        if (allow) {
            expanded_ = true;
            changed = true;
            if (tree_->OnExpanded) tree_->OnExpanded(*tree_, *this);
        }
    }
    // Count is read again on each pass, so children added by the handlers above are expanded too.
    // The recursion runs even if this node was already open.
    if (recurse)
        for (int i = 0; i < Count(); ++i) children_[i]->Expand(true);
    return changed;
}

// Mirrors Expand: OnCollapsing may refuse, and the recursion still visits the children. Unlike
// Expand it needs no children to act, so a node that has lost them can still be closed.
bool TTreeNode::Collapse(bool recurse) {
    bool changed = false;
    if (expanded_) {
        bool allow = true;
        if (tree_->OnCollapsing) tree_->OnCollapsing(*tree_, *this, allow);
        if (allow) {
            expanded_ = false;
            changed = true;
            if (tree_->OnCollapsed) tree_->OnCollapsed(*tree_, *this);
        }
    }
    if (recurse)
        for (int i = 0; i < Count(); ++i) children_[i]->Collapse(true);
    return changed;
}

// Gives "A/B/C" from the root down, the form that FindNode splits again.
std::string TTreeNode::Path() const {
    std::string path = Text;
    for (TTreeNode* p = parent_; p; p = p->parent_) path = p->Text + "/" + path;
    return path;
}

// Goes through the tree's Delete instead of clearing the list, so OnDeletion runs for each node
// and a lost selection is reported.
void TTreeNode::DeleteChildren() {
    while (!children_.empty()) tree_->Delete(*children_.back());
}

// ---- tree view ---------------------------------------------------------------------

TTreeView::TTreeView(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {}

TTreeView::~TTreeView() {
    // No events while the control goes.
    OnDeletion = nullptr;
    OnChange = nullptr;
    roots_.clear();
}

// A null parent adds a root. The returned reference survives later additions, because the lists
// hold pointers and growing them does not move the nodes.
TTreeNode& TTreeView::AddChild(TTreeNode* parent, std::string text, std::any data) {
    if (parent && &parent->TreeView() != this) throw EQELException("节点不属于树“" + Name + "”。");
    auto node = std::make_unique<TTreeNode>();
    node->Text = std::move(text);
    node->Data = std::move(data);
    node->tree_ = this;
    node->parent_ = parent;
    TTreeNode& ref = *node;
    (parent ? parent->children_ : roots_).push_back(std::move(node));
    return ref;
}

TTreeNode& TTreeView::Insert(TTreeNode& sibling, std::string text, std::any data) {
    if (&sibling.TreeView() != this) throw EQELException("节点不属于树“" + Name + "”。");
    auto node = std::make_unique<TTreeNode>();
    node->Text = std::move(text);
    node->Data = std::move(data);
    node->tree_ = this;
    node->parent_ = sibling.parent_;
    TTreeNode& ref = *node;
    NodeList& list = sibling.parent_ ? sibling.parent_->children_ : roots_;
    // The new node takes the sibling's place: with the sibling at index 2, the node goes to 2 and
    // the sibling moves to 3.
    list.insert(list.begin() + sibling.Index(), std::move(node));
    return ref;
}

// Children are reported before their parent, while the whole branch still exists, so a handler can
// still read the nodes and release what Data refers to.
void TTreeView::NotifyDeletion(TTreeNode& node) {
    for (auto& c : node.children_) NotifyDeletion(*c);
    if (OnDeletion) OnDeletion(*this, node);
}

// Shared by Delete and Clear. The order matters: handlers see the intact branch first, then the
// selection is dropped so that it cannot point into freed nodes, then the branch is erased, and
// OnChange comes last, with the tree already in its new state.
void TTreeView::DeleteNode(TTreeNode& node, bool notifySelection) {
    if (&node.TreeView() != this) throw EQELException("节点不属于树“" + Name + "”。");
    // Deleting an ancestor of the selected node loses the selection as well. This has to be worked
    // out before the erase, as it follows parent pointers.
    bool lostSelection = selected_ && (selected_ == &node || selected_->HasAsParent(&node));
    NotifyDeletion(node);
    if (lostSelection) selected_ = nullptr;
    NodeList& list = node.parent_ ? node.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &node; });
    if (it != list.end()) list.erase(it);
    if (lostSelection && notifySelection && OnChange) OnChange(*this, nullptr);
}

void TTreeView::Delete(TTreeNode& node) { DeleteNode(node, true); }

// OnDeletion still runs for each node, but OnChange does not report the lost selection. Roots go
// from the back, which shifts no others.
void TTreeView::Clear() {
    while (!roots_.empty()) DeleteNode(*roots_.back(), false);
    selected_ = nullptr;
}

TTreeNode* TTreeView::Root(int index) const {
    if (index < 0 || index >= RootCount())
        throw EQELException("树“" + Name + "”没有第 " + std::to_string(index) + " 个根节点。");
    return roots_[index].get();
}

int TTreeView::Count() const {
    int n = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
    return n;
}

std::vector<TTreeNode*> TTreeView::AllNodes() const {
    std::vector<TTreeNode*> out;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) out.push_back(node);
    return out;
}

// Returns false only when OnChanging refuses. Null clears the selection, and selecting the current
// node again succeeds without events.
bool TTreeView::SetSelected(TTreeNode* node) {
    if (node && &node->TreeView() != this) throw EQELException("节点不属于树“" + Name + "”。");
    if (node == selected_) return true;
    bool allow = true;
    if (OnChanging) OnChanging(*this, node, allow);
    if (!allow) return false;
    selected_ = node;
    // The flag is set directly, so the parents open without OnExpanding or OnExpanded and no
    // handler can refuse.
    if (node)  // a selected node is in view: its parents open
        for (TTreeNode* p = node->Parent(); p; p = p->Parent()) p->expanded_ = true;
    if (OnChange) OnChange(*this, node);
    return true;
}

namespace {

// A node's text with each run of blanks as one blank, without blanks at the ends.
std::string TreeTextSpacedOnce(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // A blank is dropped at the start or after another blank, so at most one can remain at the
        // end, and it is removed below. Only the plain space counts as a blank here.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

// Tries exact text, then loosely spaced text, and last "#n" as an absolute index from 0. In each
// text pass a path such as "A/B" is followed from the roots before single nodes are compared. An
// empty item finds nothing.
TTreeNode* TTreeView::FindNode(std::string_view item) const {
    if (item.empty()) return nullptr;
    // Exactly first; then with runs of blanks taken as one ("01  总公司" is
    // found as "01 总公司"), as a person types what the screen shows.
    for (const bool loose : {false, true}) {
        const auto same = [loose](const std::string& text, std::string_view wanted) {
            return loose ? TreeTextSpacedOnce(text) == TreeTextSpacedOnce(wanted) : text == wanted;
        };
        if (item.find('/') != std::string_view::npos) {
            std::vector<std::string> parts = SplitString(item, '/');
            const NodeList* level = &roots_;
            TTreeNode* found = nullptr;
            for (const std::string& part : parts) {
                found = nullptr;
                // The first match on a level is taken and the search does not come back to a later
                // sibling of the same text.
                for (const auto& n : *level)
                    if (same(n->Text, part)) {
                        found = n.get();
                        break;
                    }
                if (!found) break;
                level = &found->children_;
            }
            if (found) return found;
        }
        // Also reached when a path led nowhere, so a node whose own text contains "/" can still be
        // found. Among equal texts the first in tree order wins.
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
            if (same(n->Text, item)) return n;
    }
    if (item.size() > 1 && item[0] == '#') {
        int index = 0;
        if (TryStrToInt(std::string(item.substr(1)), index)) {
            int i = 0;
            for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext(), ++i)
                if (i == index) return n;
        }
    }
    return nullptr;
}

std::string TTreeView::ValueText() const { return selected_ ? selected_->Path() : std::string(); }

void TTreeView::SetValueText(const std::string& text) {
    TTreeNode* node = FindNode(text);
    // The code after this call uses node without another check, so RaiseControlInput must not
    // return.
    if (!node) RaiseControlInput(*this, "中找不到节点“" + text + "”");
    SetSelected(node);
}

// Does what a person's click does: the selection changes first, so a click handler already sees
// the new node. The click also follows when the node was selected before.
void TTreeView::UserSelect(const std::string& item) {
    TTreeNode* node = FindNode(item);
    if (!node) RaiseControlInput(*this, "中找不到节点“" + item + "”");
    SetSelected(node);
    Click();
}

void TTreeView::UserExpand(const std::string& item, bool expand) {
    TTreeNode* node = FindNode(item);
    if (!node) RaiseControlInput(*this, "中找不到节点“" + item + "”");
    if (expand)
        node->Expand(false);
    else
        node->Collapse(false);
}

// Lists collapsed branches too. A selected, open node at level 1 reads "  * [-] Text": two blanks
// per level, the selection mark, then the expand mark.
void TTreeView::DumpDetails(std::vector<std::string>& lines) const {
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) {
        std::string line(size_t(n->Level()) * 2, ' ');
        line += n == selected_ ? "* " : "  ";
        // A node that only announces children through HasChildren shows an expand mark too, since
        // Expand would accept it.
        if (n->Count() > 0 || n->HasChildren)
            line += n->Expanded() ? "[-] " : "[+] ";
        else
            line += "    ";
        if (CheckBoxes) line += n->StateIndex > 0 ? "[x] " : "[ ] ";
        lines.push_back(line + n->Text);
    }
}

// ---- tab set -----------------------------------------------------------------------

TTabSet::TTabSet(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {}

void TTabSet::SetTabFont(int index, TColor color, bool bold) {
    Tabs(index);  // raises outside the tabs
    tabs_[size_t(index)].FontColor = color;
    tabs_[size_t(index)].Bold = bold;
}

const TTabItem& TTabSet::Tabs(int index) const {
    if (index < 0 || index >= TabCount())
        throw EQELException("标签“" + Name + "”没有第 " + std::to_string(index) + " 页。");
    return tabs_[index];
}

int TTabSet::AddTab(std::string caption, std::any object) {
    tabs_.push_back(TTabItem{std::move(caption), std::move(object)});
    return TabCount() - 1;
}

// An index equal to TabCount appends. If the new tab lands at or before the active one, tabIndex_
// moves up so that the same tab stays active, without an event.
void TTabSet::InsertTab(int index, std::string caption, std::any object) {
    if (index < 0 || index > TabCount())
        throw EQELException("标签“" + Name + "”的插入位置越界：" + std::to_string(index) + "。");
    tabs_.insert(tabs_.begin() + index, TTabItem{std::move(caption), std::move(object)});
    if (tabIndex_ >= index) ++tabIndex_;
}

void TTabSet::DeleteTab(int index) {
    Tabs(index);
    tabs_.erase(tabs_.begin() + index);
    // With the third of three tabs active (index 2), deleting any of them gives 1. Deleting the
    // active tab in the middle leaves the index alone, so the tab after it becomes active. No
    // event is raised.
    if (tabIndex_ > index || tabIndex_ >= TabCount()) --tabIndex_;
    if (tabs_.empty()) tabIndex_ = -1;
}

void TTabSet::ClearTabs() {
    tabs_.clear();
    tabIndex_ = -1;
}

int TTabSet::IndexOfTab(std::string_view caption) const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].Caption == caption) return int(i);
    return -1;
}

// Here -1 means no active tab. OnChange runs before the switch and receives the new index; by
// clearing allow it keeps the old tab and makes the result false.
bool TTabSet::SetTabIndex(int index) {
    if (index < -1 || index >= TabCount())
        throw EQELException("标签“" + Name + "”没有第 " + std::to_string(index) + " 页。");
    if (index == tabIndex_) return true;
    bool allow = true;
    if (OnChange) OnChange(*this, index, allow);
    if (!allow) return false;
    tabIndex_ = index;
    return true;
}

// Wraps the captions as list items so that tabs are matched by the same rules as other lists,
// through FindItemIndex.
int TTabSet::Resolve(const std::string& item) const {
    std::vector<TListItemData> items;
    for (const auto& t : tabs_) items.push_back(TListItemData{t.Caption, {}, false});
    return FindItemIndex(items, item);
}

std::string TTabSet::ValueText() const { return tabIndex_ >= 0 ? tabs_[tabIndex_].Caption : std::string(); }

void TTabSet::SetValueText(const std::string& text) {
    int i = Resolve(text);
    if (i < 0) RaiseControlInput(*this, "中没有标签“" + text + "”");
    SetTabIndex(i);
}

void TTabSet::UserSelect(const std::string& item) {
    SetValueText(item);
    Click();
}

void TTabSet::DumpDetails(std::vector<std::string>& lines) const {
    std::string line;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (i) line += " ";
        // A tab with a font of its own shows it: "收入{bold,color=0x0000FF}".
        std::string font;
        if (tabs_[i].Bold) font += "bold";
        if (tabs_[i].FontColor != clDefault) font += (font.empty() ? "" : ",") + fmt::format("color=0x{:06X}", tabs_[i].FontColor);
        const std::string caption = tabs_[i].Caption + (font.empty() ? "" : "{" + font + "}");
        // Inactive tabs get blanks where the active one has brackets, so columns keep their width:
        // A active and B not gives "[A]  B ".
        line += int(i) == tabIndex_ ? "[" + caption + "]" : " " + caption + " ";
    }
    if (!line.empty()) lines.push_back(line);
}

// ---- tab sheets and page controls --------------------------------------------------

TTabSheet::TTabSheet(TComponent* parent, std::string name, std::string caption) : TControl(parent, std::move(name)) {
    SetCaption(std::move(caption));
    SetAlign(alClient);
    // A sheet reports itself to its page control, which makes the first one active. A sheet with
    // another kind of owner skips this.
    if (TPageControl* pc = PageControl()) pc->PageAdded(*this);
}

// The page control must drop its pointer to this sheet before the sheet is gone.
TTabSheet::~TTabSheet() {
    if (TPageControl* pc = PageControl()) pc->PageLeaving(*this);
}

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Owner()); }

int TTabSheet::PageIndex() const {
    TPageControl* pc = PageControl();
    if (!pc) return -1;
    for (int i = 0; i < pc->PageCount(); ++i)
        if (pc->Pages(i) == this) return i;
    return -1;
}

// A sheet in a page control shows only while it is the active page; elsewhere its own visibility
// decides.
bool TTabSheet::SelfShowing() const {
    if (!Visible()) return false;
    TPageControl* pc = PageControl();
    return !pc || pc->ActivePage() == this;
}

// The old page control picks another active page before the new one learns of the sheet.
void TTabSheet::OwnerChanged(TComponent* oldOwner) {
    if (auto* old = dynamic_cast<TPageControl*>(oldOwner)) old->PageLeaving(*this);
    if (TPageControl* pc = PageControl()) pc->PageAdded(*this);
}

TPageControl::TPageControl(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {}

void TPageControl::PageAdded(TTabSheet& page) {
    if (!active_) active_ = &page;
}

void TPageControl::PageLeaving(TTabSheet& page) {
    if (active_ != &page) return;
    // The next page (else the one before) becomes active, without events.
    TTabSheet* before = nullptr;
    TTabSheet* after = nullptr;
    bool passed = false;
    // Finds the neighbours in component order, skipping anything that is not a sheet. With A, B, C
    // and B leaving, before is A and after is C, so C becomes active; if C leaves, B does. Without
    // neighbours active_ becomes null.
    for (TComponent* c : Components()) {
        auto* sheet = dynamic_cast<TTabSheet*>(c);
        if (!sheet) continue;
        if (sheet == &page)
            passed = true;
        else if (!passed)
            before = sheet;
        else if (!after)
            after = sheet;
    }
    active_ = after ? after : before;
}

int TPageControl::PageCount() const {
    int n = 0;
    for (TComponent* c : Components())
        if (dynamic_cast<TTabSheet*>(c)) ++n;
    return n;
}

// The index counts sheets only, so it may differ from the position among Components. Each call
// walks the list again.
TTabSheet* TPageControl::Pages(int index) const {
    int n = 0;
    for (TComponent* c : Components())
        if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
            if (n == index) return sheet;
            ++n;
        }
    throw EQELException("页面控件“" + Name + "”没有第 " + std::to_string(index) + " 页。");
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

// Null is allowed and leaves no page active. OnChanging may refuse before the switch; OnChange
// runs after it and sees the new page. Setting the current page again succeeds without events.
bool TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) throw EQELException("页面不属于“" + Name + "”。");
    if (page == active_) return true;
    bool allow = true;
    if (OnChanging) OnChanging(*this, allow);
    if (!allow) return false;
    active_ = page;
    if (OnChange) OnChange(*this);
    return true;
}

// A negative index clears the active page, while one past the end raises in Pages.
bool TPageControl::SetActivePageIndex(int index) { return SetActivePage(index < 0 ? nullptr : Pages(index)); }

TTabSheet& TPageControl::AddPage(std::string caption, std::string name) {
    return Create<TTabSheet>(std::move(name), std::move(caption));
}

// Only pages the control owns, such as those made by AddPage, can be freed. A page declared as a
// member of a form belongs to that form.
void TPageControl::DeletePage(TTabSheet& page) {
    if (page.PageControl() != this) throw EQELException("页面不属于“" + Name + "”。");
    if (!OwnsComponent(page)) throw EQELException("页面“" + page.Name + "”是窗体声明的页面，不能删除。");
    FreeComponent(page);
}

void TPageControl::ClearPages() {
    // Goes backwards, so freeing a page does not shift the indexes still to be visited. Pages the
    // control does not own stay.
    for (int i = PageCount() - 1; i >= 0; --i) {
        TTabSheet* page = Pages(i);
        if (OwnsComponent(*page)) FreeComponent(*page);
    }
}

// All names are tried before any caption, so a page named "X" wins over an earlier page with the
// caption "X".
TTabSheet* TPageControl::FindPage(std::string_view nameOrCaption) const {
    for (int i = 0; i < PageCount(); ++i)
        if (SameText(Pages(i)->Name, nameOrCaption)) return Pages(i);
    for (int i = 0; i < PageCount(); ++i)
        if (CaptionMatches(Pages(i)->Caption(), nameOrCaption)) return Pages(i);
    return nullptr;
}

// Names and captions come first; FindItemIndex is then tried on the captions for the other ways to
// refer to a list item.
TTabSheet* TPageControl::Resolve(const std::string& item) const {
    if (TTabSheet* p = FindPage(item)) return p;
    std::vector<TListItemData> items;
    for (int i = 0; i < PageCount(); ++i) items.push_back(TListItemData{Pages(i)->Caption(), {}, false});
    int i = FindItemIndex(items, item);
    return i >= 0 ? Pages(i) : nullptr;
}

std::string TPageControl::ValueText() const { return active_ ? active_->Caption() : std::string(); }

void TPageControl::SetValueText(const std::string& text) {
    TTabSheet* page = Resolve(text);
    if (!page) RaiseControlInput(*this, "中没有页面“" + text + "”");
    SetActivePage(page);
}

// Stricter than SetValueText: a person cannot pick a page whose tab is hidden or that is not
// visible, while code can still activate it.
void TPageControl::UserSelect(const std::string& item) {
    TTabSheet* page = Resolve(item);
    if (!page || !page->TabVisible || !page->Visible()) RaiseControlInput(*this, "中没有可选的页面“" + item + "”");
    SetActivePage(page);
    Click();
}

// Leaves out pages with a hidden tab, even the active one. With A active and B beside it the line
// is "pages: [A] B".
std::string TPageControl::DumpFacts() const {
    std::string s = "pages:";
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet* p = Pages(i);
        if (!p->TabVisible) continue;
        s += p == active_ ? " [" + p->Caption() + "]" : " " + p->Caption();
    }
    return s;
}

}  // namespace platform
