/*
 * Shows the current row of a column set as one labelled edit per column and lets the user step
 * through the rows. The prior, next and OK buttons first call TakeRow, which writes the edits into
 * the bill; only when it succeeds does MoveTo select another row and ShowRow reload the edits. The
 * sets arrive through CreateNotify, which has to run before CustomizeFrame builds the edits.
 */
#include "platform/billdesign/autoinput.h"
#include "platform/billdesign/billshown.h"

#include "billdesign/headlink.h"

#include <fmt/format.h>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace platform {

K8_REGISTER_CLASSES(TAutoInputAtom);
K8_REGISTER_FRAMES(TAutoInput);

TAutoInput::TAutoInput() {
    SetCaption("表格录入");
    btnPrior.OnClick = [this](TComponent&) {
        if (TakeRow()) MoveTo(sets_->CurrentIndex() - 1);
    };
    btnNext.OnClick = [this](TComponent&) {
        if (TakeRow()) MoveTo(sets_->CurrentIndex() + 1);
    };
    btnOk.OnClick = [this](TComponent&) {
        if (TakeRow()) SetModalResult(1);
    };
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
}

int TAutoInput::Execute(TQELFilterParticipant* owner) {
    if (!input_.Sets) throw EQELException("表格录入没有连接明细。");
    return GetFrameMgr().ShowModalFrame(owner, K8ClassID, &input_);
}

void TAutoInput::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TAutoInputAtom*>(object)) sets_ = atom->Sets;
}

void TAutoInput::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!sets_) RaiseMsgToUI("表格录入没有连接明细。");
    const TQELDBColumnLabel* link =
        HeadLinkOf(sets_->TableLabel(), sets_->Model() ? sets_->Model()->BillDataObj().MasterLabel() : nullptr);
    for (int i = 0; i < sets_->Count(); ++i) {
        TK8CtrlColumnSet& cs = sets_->Items(i);
        // Hidden columns, the row ID and the link to the head are not for typing.
        if (!BillFieldShown(cs) || cs.ColumnID() == bcRwID || &cs.ColumnLabel() == link) continue;
        Create<TLabel>(std::string("lbl") + cs.FieldName(), cs.ColumnLabel().Caption());
        TEdit& edit = Create<TEdit>(std::string("edt") + cs.FieldName());
        edit.ReadOnly = cs.ReadOnly();
        edit.MaxLength = cs.MaxLength;
        fields_.emplace_back(&cs, &edit);
    }
    // With no rows, MoveTo(0) is already past the end and may add the first one.
    if (sets_->RowCount() == 0) MoveTo(0);
    else MoveTo(std::max(0, sets_->CurrentIndex()));
}

TEdit* TAutoInput::FieldEdit(const std::string& column) const {
    for (const auto& [cs, edit] : fields_)
        if (SameText(cs->FieldName(), column)) return edit;
    return nullptr;
}

void TAutoInput::ShowRow() {
    lblRow.SetCaption(fmt::format("第 {} 行，共 {} 行", sets_->CurrentIndex() + 1, sets_->RowCount()));
    for (auto& [cs, edit] : fields_) edit->SetText(sets_->CurrentItem() ? cs->DisplayText() : std::string());
}

bool TAutoInput::TakeRow() {
    // No current row means nothing to store, so moving on is allowed.
    if (!sets_->CurrentItem()) return true;
    for (auto& [cs, edit] : fields_) {
        // Untouched edits are skipped: writing the display text back could round the stored value
        // and would run the change events.
        if (edit->ReadOnly || edit->Text() == cs->DisplayText()) continue;
        bool taken = false;
        try {
            taken = cs->SetValueText(edit->Text());
        } catch (const EConvertError&) {
            taken = false;  // not a value of the column (a number, a date ...)
        }
        if (!taken) {
            K8MsgWarnEx(fmt::format("第 {} 行“{}”没有接受值“{}”。", sets_->CurrentIndex() + 1,
                                    cs->ColumnLabel().Caption(), edit->Text()));
            // Reloading drops the refused text and whatever was typed in later fields; earlier
            // fields are already stored.
            ShowRow();
            return false;
        }
    }
    return true;
}

void TAutoInput::MoveTo(int index) {
    if (index < 0) index = 0;
    if (index >= sets_->RowCount()) {
        TBizModel* m = sets_->Model();
        // Stepping past the end adds a row only in table 1 of a bill being edited; otherwise the
        // last row stays selected.
        if (m && m->IsEditing() && sets_->TableIndex() == 1) m->InsertItem(0, -1, 1);  // a new row at the end
        index = sets_->RowCount() - 1;
    }
    // An empty set leaves index at -1, and no row is located.
    if (index >= 0 && index != sets_->CurrentIndex()) sets_->LocateIndex(index);
    ShowRow();
}

}  // namespace platform
