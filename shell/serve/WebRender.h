// The browser console's renderer: a window's control tree as an HTML
// fragment, every control kind of the screen kit drawn from its state
// (caption, value, visible, enabled, read-only), grids with only the rows
// in view. The fragment carries the numbers by which the page names a
// control or action in the events it sends back (data-id, data-act); the
// page's script (assets/console.js) turns a person's clicks and typing
// into those events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TComponent;
class TControl;
class TForm;
class TK8GridView;
}

namespace k8shell::serve {

// Numbers the renderer gives controls and actions, and where each grid's or
// list's window of rows starts (among its visible scrolling rows; -1 while
// the page has not scrolled it: a list then shows its current item).
class TRenderIds {
public:
    virtual ~TRenderIds() = default;
    virtual int Id(const platform::TComponent& component) = 0;
    virtual int GridTop(const platform::TComponent& gridOrList) { (void)gridOrList; return -1; }
};

// Rows of a grid or list sent at a time.
inline constexpr int kGridPageRows = 60;
// Pixels of a grid or list row in the page (the scroll height is rows times this).
inline constexpr int kGridRowPixels = 24;

struct TRendered {
    std::string Html;
    // "Kind name" of each control drawn as a placeholder.
    std::vector<std::string> Placeholders;
};

// The window: its action bar (actions no showing button carries), then
// its controls.
TRendered RenderForm(const platform::TForm& form, TRenderIds& ids);
// One control and what it holds.
TRendered RenderControl(const platform::TControl& control, TRenderIds& ids);
// Rows [first, first + count) of the grid's visible scrolling rows as
// table rows (<tr>...</tr>).
std::string RenderGridRows(const platform::TK8GridView& grid, int first, int count);
// The grid's visible scrolling rows (not fixed, not hidden), in order.
std::vector<int> GridScrollRows(const platform::TK8GridView& grid);
// The items of a list (list view, list box, check list box), which the page
// is sent a window of at a time as grids are; -1 for another control.
int ListRowCount(const platform::TControl& control);
// Items [first, first + count) of the list as the rows the page shows
// (<tr>...</tr> of a list view, <li>...</li> of a list box).
std::string RenderListRows(const platform::TControl& list, int first, int count);

// Text made safe for HTML element content and attribute values.
std::string HtmlEscape(std::string_view text);
// "#rrggbb" for a colour of 0x00BBGGRR; "" for the default, none and
// system colours.
std::string CssColor(int color);

}  // namespace k8shell::serve
