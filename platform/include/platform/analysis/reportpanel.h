// The report designer's component panels: a module registers a panel
// factory under a name; the designer asks each factory for its panel when
// it opens on a template and gives it back when it closes. A panel offers
// things the user drags onto the page under edit; the drop is an
// operation on the layout model (the elements of one template page),
// reached through the page editor the designer hands the panel.
//
//     platform::RegisterComponentPanel("进销存-采购订单", factory);
//     platform::TReportPageEditor editor(printer, 0);
//     auto* panel = factory->CreatePanel();
//     panel->EditorInitialized(&editor);
//     panel->CreateComponent({100, 40, 80, 20}, panel->GetDragedObj());
//     factory->DestroyPanel();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sheet/printdoc.h"

namespace platform {

class TKWReportPrinter;

// A rectangle on the page, in the layout's units.
struct TDropRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// What a panel sees of the page under edit.
class IReportPageEditor {
public:
    virtual ~IReportPageEditor() = default;
    // The topmost element whose box holds the point; nullptr when none.
    virtual TPrintElement* ElementAt(int x, int y) = 0;
    // A new element of that kind at the rectangle, with a name of its own.
    virtual TPrintElement& CreateElement(TPrintElementKind kind, const TDropRect& rect) = 0;
    // A panel changed an element in place (the designer redraws it and
    // marks the template modified).
    virtual void ElementChanged(TPrintElement& element) = 0;
};

// A component panel of the designer.
class IComponentPanel {
public:
    virtual ~IComponentPanel() = default;
    // A drag from the panel is under way.
    virtual bool HasDragObj() const = 0;
    // The kind of element a drag from the panel creates.
    virtual TPrintElementKind GetDragedObj() const = 0;
    // The user dropped at rect on the page under edit.
    virtual void CreateComponent(const TDropRect& rect, TPrintElementKind kind) = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void CancelCreateAct() = 0;
    // The page editor the drops go to, from its opening to its closing.
    virtual void EditorInitialized(IReportPageEditor* editor) = 0;
    virtual void EditorClosed() = 0;
};

class IPanelFactory {
public:
    virtual ~IPanelFactory() = default;
    // The panel, owned by the factory until DestroyPanel.
    virtual IComponentPanel* CreatePanel() = 0;
    virtual void DestroyPanel() = 0;
};

// The registry of panel factories by name; registering a name again
// replaces its factory.
void RegisterComponentPanel(const std::string& name, std::shared_ptr<IPanelFactory> factory);
void UnregisterComponentPanel(const std::string& name);
// nullptr when no factory has that name.
std::shared_ptr<IPanelFactory> FindComponentPanel(const std::string& name);
std::vector<std::string> ComponentPanelNames();

// The column of a grid element under x: the element's width shared out by
// its column widths (equal shares when they are not all given); -1 when x
// lies outside the element or the grid has no column.
int GridColumnAt(const TPrintElement& grid, int x);

// The page editor over one page of a report printer's template.
class TReportPageEditor : public IReportPageEditor {
public:
    TReportPageEditor(TKWReportPrinter& printer, int page);

    TPrintElement* ElementAt(int x, int y) override;
    TPrintElement& CreateElement(TPrintElementKind kind, const TDropRect& rect) override;
    void ElementChanged(TPrintElement& element) override;

    // Names of the elements changed in place, in order.
    const std::vector<std::string>& Changed() const { return changed_; }
    bool Modified() const { return modified_; }

private:
    std::vector<TPrintElement>& page();

    TKWReportPrinter& printer_;
    int page_;
    std::vector<std::string> changed_;
    bool modified_ = false;
};

}  // namespace platform
