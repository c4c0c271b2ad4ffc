/*
 * Shows the order line fields in a tool window and turns a dragged row into "{field}" text in the
 * open template. The factory makes, fills and owns the window; the designer receives only a plain
 * pointer. The designer sets the editor before a drop can have effect, and CreateComponent ends
 * the drag on each of its paths.
 */
#include "K8JXC_FieldListComp.h"

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"

namespace purchase_client {

using namespace platform;

TFieldListForm::TFieldListForm() : TForm(nullptr, "FieldListForm", "进销存-采购订单字段列表") {
    BorderStyle = bsToolWindow;
    K8ListView.Columns = {{"序号", 40}, {"字段名称", 100}, {"字段描述", 0}};
    K8ListView.ReadOnly = true;
    K8ListView.RowSelect = true;
    // Closing the window only hides it, unless the factory lets it go.
    OnClose = [this](TComponent&) { dragging_ = false; };
}

TFieldListForm::~TFieldListForm() = default;

void TFieldListForm::InitFieldList(TK8UIContext& context) {
    K8ListView.Clear();
    const TQELDBTableLabel* label = context.TableLabelOfID(purchase_tables::tbl_JXC_CGJHDB, true);
    int number = 0;
    for (const auto& column : label->GetColumns())
        K8ListView.AddItem(std::to_string(++number), {column.Name(), column.Caption()});
}

void TFieldListForm::CreateComponent(const TDropRect& rect, TPrintElementKind kind) {
    const int row = K8ListView.ItemIndex();
    // Without a selected row or an open editor the drop changes nothing, but the drag still ends,
    // or HasDragObj would go on reporting one.
    if (row < 0 || !editor_) {
        dragging_ = false;
        return;
    }
    const std::string text = "{" + K8ListView.CellText(row, 1) + "}";
    TPrintElement* under = editor_->ElementAt(rect.Left, rect.Top);
    if (under && under->Kind == TPrintElementKind::Grid) {
        const int col = GridColumnAt(*under, rect.Left);
        // A drop on a grid but outside its columns is ignored; it does not fall through to a new
        // label.
        if (col >= 0) {
            under->Cells.SetText(col, 1, text);
            editor_->ElementChanged(*under);
        }
    } else {
        editor_->CreateElement(kind, rect).Text = text;
    }
    dragging_ = false;
}

bool TFieldListForm::GetVisible() const { return IsOpen(); }

void TFieldListForm::SetVisible(bool visible) {
    if (visible) {
        if (!IsOpen()) Show();
    } else if (IsOpen()) {
        Close(true);
    }
}

TTestPanelFactory::TTestPanelFactory(TK8UIContext& context) : context_(context) {}

TTestPanelFactory::~TTestPanelFactory() { DestroyPanel(); }

IComponentPanel* TTestPanelFactory::CreatePanel() {
    auto form = std::make_unique<TFieldListForm>();
    form->InitFieldList(context_);
    // A second call replaces the form, so a pointer returned earlier is no longer valid.
    form_ = std::move(form);
    return form_.get();
}

void TTestPanelFactory::DestroyPanel() {
    // A repeated call finds no form and returns, so the destructor may follow the designer's own
    // call.
    if (!form_) return;
    form_->FreeOnClose = true;
    if (form_->IsOpen()) form_->Close(true);
    form_.reset();
}

}  // namespace purchase_client
