// The order field list of the report designer: beside a purchase order
// template the designer shows the fields of the purchase plan lines
// (jxc_cgjhdb), and the user drags them into the template. A field dropped
// on a cell of an expression grid becomes "{field}" in row 1 of that
// column; dropped anywhere else it becomes a new expression label with
// that text.
//
// The order screens register the factory while they are open:
//
//     platform::RegisterComponentPanel("进销存-采购订单",
//         std::make_shared<TTestPanelFactory>(context));
//     ...
//     platform::UnregisterComponentPanel("进销存-采购订单");
#pragma once

#include <memory>
#include <string>

#include "platform/analysis/reportpanel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8UIContext;
}

namespace purchase_client {

// The tool window of the field list; it is the designer's component panel.
class TFieldListForm : public platform::TForm, public platform::IComponentPanel {
public:
    TFieldListForm();
    ~TFieldListForm() override;

    // "序号", "字段名称", "字段描述": one row per field of the order line table.
    platform::TListView K8ListView{this, "K8ListView"};

    // Fills the list from the context's table label of the order lines.
    void InitFieldList(platform::TK8UIContext& context);

    // The list's drag: started by the user on a row, ended on the drop or
    // when the user lets go elsewhere.
    void BeginDrag() { dragging_ = true; }
    void EndDrag() { dragging_ = false; }

    // The factory sets it before freeing the form.
    bool FreeOnClose = false;

    // ---- the designer's component panel
    bool HasDragObj() const override { return dragging_; }
    platform::TPrintElementKind GetDragedObj() const override { return platform::TPrintElementKind::Text; }
    void CreateComponent(const platform::TDropRect& rect, platform::TPrintElementKind kind) override;
    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    void CancelCreateAct() override {}
    void EditorInitialized(platform::IReportPageEditor* editor) override { editor_ = editor; }
    void EditorClosed() override { editor_ = nullptr; }

    platform::IReportPageEditor* PageEditor() const { return editor_; }

private:
    platform::IReportPageEditor* editor_ = nullptr;
    bool dragging_ = false;
};

// Makes the field list for the designer and takes it back.
class TTestPanelFactory : public platform::IPanelFactory {
public:
    explicit TTestPanelFactory(platform::TK8UIContext& context);
    ~TTestPanelFactory() override;

    platform::IComponentPanel* CreatePanel() override;
    void DestroyPanel() override;

    // The form made by CreatePanel; nullptr before it or after DestroyPanel.
    TFieldListForm* Form() const { return form_.get(); }

private:
    platform::TK8UIContext& context_;
    std::unique_ptr<TFieldListForm> form_;
};

}  // namespace purchase_client
