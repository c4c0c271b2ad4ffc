/*
 * Keeps a process-wide table of panel factories by name, and provides hit testing and editing for
 * the pages of a report. The registry functions share one map and take its mutex on each access,
 * so several threads may call them. TReportPageEditor works directly on one page of the printer's
 * Layout and notes what was touched in modified_ and changed_.
 */
#include "platform/analysis/reportpanel.h"

#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/sheet/reportprinter.h"

namespace platform {

namespace {

struct TPanelRegistry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<IPanelFactory>> factories;
};

TPanelRegistry& Panels() {
    static TPanelRegistry registry;
    return registry;
}

// The right and bottom edges lie outside: Left 10 with Width 5 covers x 10 to 14, so two elements
// that merely touch never both claim a point.
bool Holds(const TPrintElement& e, int x, int y) {
    return x >= e.Left && x < e.Left + e.Width && y >= e.Top && y < e.Top + e.Height;
}

}  // namespace

void RegisterComponentPanel(const std::string& name, std::shared_ptr<IPanelFactory> factory) {
    auto& r = Panels();
    std::lock_guard<std::mutex> guard(r.lock);
    r.factories[name] = std::move(factory);
}

void UnregisterComponentPanel(const std::string& name) {
    auto& r = Panels();
    std::lock_guard<std::mutex> guard(r.lock);
    r.factories.erase(name);
}

std::shared_ptr<IPanelFactory> FindComponentPanel(const std::string& name) {
    auto& r = Panels();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.factories.find(name);
    // The caller gets its own share of the factory, which stays usable after
    // UnregisterComponentPanel drops the entry.
    return it == r.factories.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentPanelNames() {
    auto& r = Panels();
    std::lock_guard<std::mutex> guard(r.lock);
    std::vector<std::string> names;
    for (const auto& [name, factory] : r.factories) names.push_back(name);
    return names;
}

int GridColumnAt(const TPrintElement& grid, int x) {
    const int cols = grid.Cells.ColCount();
    if (cols <= 0 || grid.Width <= 0 || x < grid.Left || x >= grid.Left + grid.Width) return -1;
    std::vector<double> widths(size_t(cols), 1.0);
    if (int(grid.Cells.ColWidths.size()) >= cols) {
        // A single zero or negative width makes the grid fall back to equal columns.
        bool all = true;
        for (int c = 0; c < cols; ++c) all = all && grid.Cells.ColWidths[size_t(c)] > 0;
        if (all) widths.assign(grid.Cells.ColWidths.begin(), grid.Cells.ColWidths.begin() + cols);
    }
    double total = 0;
    for (double w : widths) total += w;
    // Maps the pixel onto the sum of the widths: with widths 1 and 3, Width 100 and x 30 past
    // Left, this gives 1.2, which lies in column 1.
    const double at = double(x - grid.Left) / grid.Width * total;
    double edge = 0;
    for (int c = 0; c < cols; ++c) {
        edge += widths[size_t(c)];
        if (at < edge) return c;
    }
    return cols - 1;
}

TReportPageEditor::TReportPageEditor(TKWReportPrinter& printer, int page) : printer_(printer), page_(page) {
    if (page < 0 || page >= printer.PageCount()) throw EQELException("报表模板没有第" + std::to_string(page + 1) + "页");
}

std::vector<TPrintElement>& TReportPageEditor::page() { return printer_.Layout[size_t(page_)]; }

TPrintElement* TReportPageEditor::ElementAt(int x, int y) {
    auto& elements = page();
    // Searched from the back, so the element added last wins where several overlap.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (Holds(*it, x, y)) return &*it;
    return nullptr;
}

TPrintElement& TReportPageEditor::CreateElement(TPrintElementKind kind, const TDropRect& rect) {
    auto& elements = page();
    const char* stem = kind == TPrintElementKind::Grid ? "ExprGrid" : kind == TPrintElementKind::Image ? "Image" : "ExprLabel";
    std::string name;
    // Takes the lowest free number: with ExprLabel1 and ExprLabel3 on the page, the new one is
    // ExprLabel2.
    for (int n = 1;; ++n) {
        name = stem + std::to_string(n);
        bool used = false;
        for (const auto& e : elements) used = used || e.Name == name;
        if (!used) break;
    }
    TPrintElement element;
    element.Kind = kind;
    element.Name = name;
    element.Left = rect.Left;
    element.Top = rect.Top;
    element.Width = rect.Width;
    element.Height = rect.Height;
    elements.push_back(std::move(element));
    modified_ = true;
    // The reference is valid only until the page's vector grows or shrinks again.
    return elements.back();
}

void TReportPageEditor::ElementChanged(TPrintElement& element) {
    changed_.push_back(element.Name);
    modified_ = true;
}

}  // namespace platform
