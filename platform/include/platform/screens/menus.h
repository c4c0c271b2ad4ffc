// Popup (context) menus and docking.
//
//     platform::TPopupMenu pmList{this, "pmList"};
//     auto& item = pmList.AddItem("miExport", "导出");
//     item.SetAction(&actExport);                 // or item.OnClick = ...
//     gvList.PopupMenu = &pmList;
//     ... pmList.PopupPoint() is where the menu was opened (grid pixels)
//
// A person opens the menu on a control at a position and picks an item
// (PopupItem, one user step): OnPopup runs first (the screen may enable or
// hide items there), then the item's action executes, or its OnClick runs.
// A hidden or disabled item cannot be picked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screens/controls.h"

namespace platform {

class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner = nullptr, std::string name = {}, std::string caption = {});
    const char* Kind() const override { return "MenuItem"; }
    // Follows the action's caption and states when linked.
    std::string Caption() const;
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool Enabled() const;
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const;
    void SetVisible(bool visible) { visible_ = visible; }
    bool Checked = false;
    TAction* Action() const { return action_; }
    void SetAction(TAction* action) { action_ = action; }
    TNotifyEvent OnClick;
    // The action (update, then execute), else OnClick.
    void Click();

private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    TAction* action_ = nullptr;
};

class TPopupMenu : public TComponent {
public:
    using TComponent::TComponent;
    const char* Kind() const override { return "PopupMenu"; }
    TMenuItem& AddItem(std::string name, std::string caption);
    std::vector<TMenuItem*> Items() const;
    // By name or caption (CaptionMatches); nullptr when none.
    TMenuItem* FindItem(std::string_view nameOrCaption) const;
    // The control the menu was opened on, and where (its pixels).
    TControl* PopupComponent() const { return component_; }
    int PopupX() const { return x_; }
    int PopupY() const { return y_; }
    TNotifyEvent OnPopup;
    // Opens the menu on control at (x, y): OnPopup runs.
    void Popup(TControl& control, int x, int y);
    // "导出  删除(禁用)  ..." for the shell.
    std::string Describe() const;

private:
    TControl* component_ = nullptr;
    int x_ = 0, y_ = 0;
};

// A person's right click on control at (x, y) (a grid cell's middle when
// cell is given, e.g. "B3"; on a list view, list box or tree the item named
// by cell, which the click selects first) and the choice of item, as one user step.
// Raises EQELException when the control has no menu or the item is absent,
// hidden or disabled.
void PopupItem(TControl& control, std::string_view item, const std::string& cell = {});

// ---- docking ---------------------------------------------------------------------------

// A panel that takes frames docked into it. A control hidden while docked
// keeps its bounds, which are given back when it shows again.
class TDockPanel : public TPanel {
public:
    using TPanel::TPanel;
    const char* Kind() const override { return "DockPanel"; }
    std::vector<TControl*> DockClients() const;
    // Remembered bounds of a hidden client: {left, top, width, height}; false when none.
    bool RememberedBounds(const TControl& client, int (&bounds)[4]) const;
    void RememberBounds(const TControl& client);
    void RestoreBounds(TControl& client);

private:
    struct Kept {
        const TControl* Client;
        int Bounds[4];
    };
    std::vector<Kept> kept_;
};

// Docks control into host: DoStartDock, the control moves into the host
// (filling it; a window left empty by the move closes), DoEndDock(host).
void ManualDock(TControl& control, TDockPanel& host);
// The dock host of a control; nullptr when it is not docked.
TDockPanel* HostDockSite(const TControl& control);

}  // namespace platform
