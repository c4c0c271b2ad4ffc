/*
 * Drives popup menus and docking. PopupItem plays a whole right click: it selects or locates the
 * item under the mouse, opens the menu, then finds and clicks the wanted entry, raising when that
 * entry cannot be chosen. Menu items may hand their caption, state and click to an action. Docking
 * moves a control into a panel, which can separately remember a control's bounds and put them
 * back.
 */
#include "platform/screens/menus.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/frames.h"

namespace platform {

TMenuItem::TMenuItem(TComponent* owner, std::string name, std::string caption)
    : TComponent(owner, std::move(name)), caption_(std::move(caption)) {}

std::string TMenuItem::Caption() const { return action_ ? action_->Caption() : caption_; }
// Both the item and its action must agree: either one can disable the item, and Visible works the
// same way.
bool TMenuItem::Enabled() const { return enabled_ && (!action_ || action_->Enabled()); }
bool TMenuItem::Visible() const { return visible_ && (!action_ || action_->Visible()); }

// With an action attached, the item's own OnClick is not called from here.
void TMenuItem::Click() {
    if (action_) {
        action_->Execute();
        return;
    }
    if (OnClick) OnClick(*this);
}

TMenuItem& TPopupMenu::AddItem(std::string name, std::string caption) {
    return Create<TMenuItem>(std::move(name), std::move(caption));
}

std::vector<TMenuItem*> TPopupMenu::Items() const {
    std::vector<TMenuItem*> out;
    for (auto* c : Components())
        if (auto* item = dynamic_cast<TMenuItem*>(c)) out.push_back(item);
    return out;
}

// Names are tried on all items before any caption, so an item whose name matches wins over an
// earlier one whose caption does.
TMenuItem* TPopupMenu::FindItem(std::string_view text) const {
    for (auto* item : Items())
        if (SameText(item->Name, text)) return item;
    for (auto* item : Items())
        if (CaptionMatches(item->Caption(), text)) return item;
    return nullptr;
}

void TPopupMenu::Popup(TControl& control, int x, int y) {
    component_ = &control;
    x_ = x;
    y_ = y;
    // Actions are updated before OnPopup, so the handler works on fresh states and has the last
    // word on them.
    for (auto* item : Items())
        if (auto* a = item->Action()) a->Update();
    if (OnPopup) OnPopup(*this);
}

std::string TPopupMenu::Describe() const {
    std::string s;
    for (auto* item : Items()) {
        if (!item->Visible()) continue;
        if (!s.empty()) s += "  ";
        s += item->Caption() + (item->Enabled() ? "" : "(禁用)");
    }
    return s;
}

void PopupItem(TControl& control, std::string_view itemText, const std::string& cell) {
    control.CheckUsable();
    TPopupMenu* menu = control.PopupMenu;
    if (!menu) throw EQELException("“" + control.Name + "”没有右键菜单。");
    // Without a cell the click falls in the middle of the control: 200 by 100 gives 100, 50.
    int x = control.Width() / 2, y = control.Height() / 2;
    // On a list or a tree the right click selects the item under it first.
    auto* listView = dynamic_cast<TListView*>(&control);
    auto* listBox = dynamic_cast<TListBox*>(&control);
    auto* tree = dynamic_cast<TTreeView*>(&control);
    if (!cell.empty() && (listView || listBox || tree)) {
        TDragDrop at;
        // Located as a drag source, which is why the selection below reads SourceIndex and
        // SourceNode. An unknown item raises before anything is selected.
        control.LocateDragItem(cell, true, at);
        RunUserStep([&] {
            if (listView) listView->SetItemIndex(at.SourceIndex);
            if (listBox) listBox->SetItemIndex(at.SourceIndex);
            if (tree) tree->SetSelected(at.SourceNode);
        });
    } else if (!cell.empty()) {
        auto* grid = dynamic_cast<TK8GridView*>(&control);
        if (!grid) throw EQELException("“" + control.Name + "”不是表格或列表，不能按单元格或项打开菜单。");
        const TGridCoord c = TK8GridView::ParseCellRef(cell);
        const TGridRect r = grid->CellRect(c.X, c.Y);
        // The middle of the cell: Left 100 and Right 180 give 140.
        x = (r.Left + r.Right) / 2;
        y = (r.Top + r.Bottom) / 2;
    }
    // The right click and the menu opening, then the choice: an item that
    // is absent, hidden or disabled cannot be chosen (the caller hears why).
    RunUserStep([&] {
        if (auto* grid = dynamic_cast<TK8GridView*>(&control)) {
            grid->MouseDown(TK8GridView::mbRight, 0, x, y);
            grid->MouseUp(TK8GridView::mbRight, 0, x, y);
        }
        menu->Popup(control, x, y);
    });
    // Looked up only after the menu has opened, because OnPopup may have added, hidden or disabled
    // items.
    TMenuItem* item = menu->FindItem(itemText);
    if (!item || !item->Visible())
        throw EQELException("菜单中没有“" + std::string(itemText) + "”。菜单：" + menu->Describe());
    if (!item->Enabled()) throw EQELException("菜单项“" + item->Caption() + "”不可用。");
    RunUserStep([&] { item->Click(); });
}

// ---------------------------------------------------------------- docking

std::vector<TControl*> TDockPanel::DockClients() const { return Controls(); }

// When it returns false, bounds is left as it was, so the caller must not read it.
bool TDockPanel::RememberedBounds(const TControl& client, int (&bounds)[4]) const {
    for (const auto& k : kept_)
        if (k.Client == &client) {
            std::copy(std::begin(k.Bounds), std::end(k.Bounds), bounds);
            return true;
        }
    return false;
}

void TDockPanel::RememberBounds(const TControl& client) {
    // Drops the older record first, so each client has at most one.
    std::erase_if(kept_, [&](const Kept& k) { return k.Client == &client; });
    kept_.push_back({&client, {client.Left(), client.Top(), client.Width(), client.Height()}});
}

void TDockPanel::RestoreBounds(TControl& client) {
    int b[4];
    if (!RememberedBounds(client, b)) return;
    // The host grows to hold the client, which takes its remembered place.
    SetBounds(Left(), Top(), std::max(Width(), b[2]), std::max(Height(), b[3]));
    // Alignment goes first, as an aligned control takes its bounds from its parent's layout.
    client.SetAlign(alNone);
    client.SetBounds(b[0], b[1], b[2], b[3]);
}

void ManualDock(TControl& control, TDockPanel& host) {
    control.DoStartDock();
    // Read before the control moves, since afterwards ParentForm would lead to the host's form.
    TForm* oldForm = control.ParentForm();
    control.SetParent(&host);
    control.SetAlign(alClient);
    host.Realign();
    // A form left empty by the move is closed, unless the host sits on that same form.
    if (oldForm && oldForm != host.ParentForm() && oldForm->Controls().empty()) oldForm->Close(true);
    control.DoEndDock(&host);
}

TDockPanel* HostDockSite(const TControl& control) { return dynamic_cast<TDockPanel*>(control.Parent()); }

}  // namespace platform
