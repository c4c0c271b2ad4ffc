/*
 * Runs a modal OK/Cancel dialog over a filter it borrows by pointer, so that filter must outlive
 * the dialog's use of it. The event handler stores the pointer in mode 6, the customizing step
 * lets a descendant show its values, and OK hands the same pointer back for writing.
 */
#include "K8_Frame_YKJHSubFrameBase.h"

namespace treasury_client {

using namespace platform;

TK8YKJHSubFrameBase::TK8YKJHSubFrameBase() {
    SetBounds(0, 0, 420, 266);
    K8Panel_Bottom.SetAlign(alBottom);
    K8Panel_Bottom.SetHeight(39);
    K8Panel_Client.SetAlign(alClient);
    K8Button_Ok.SetBounds(250, 8, 75, 23);
    K8Button_Cancel.SetBounds(334, 8, 75, 23);
    K8Button_Cancel.ModalResult = mrCancel;
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
    K8Button_Cancel.OnClick = [this](TComponent&) { K8Button_CancelClick(); };
}

void TK8YKJHSubFrameBase::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8YKJHSubFrameBase::FilterEditData, 1);
}

void TK8YKJHSubFrameBase::FilterEditData(TQELFilterEvent& e, TJZZFBaseFilter& atom) {
    if (e.Mode == 6) {
        filter_ = &atom;
        e.Handled = true;
    } else if (e.Mode == 0) {
        // Writes into the atom of this event, which need not be the one stored in mode 6.
        FeedBackFilter(&atom);
        e.Handled = true;
    }
}

void TK8YKJHSubFrameBase::InitFrame() { TK8ClientBaseFrame::InitFrame(); }

void TK8YKJHSubFrameBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    FillCtrlsValue();
}

void TK8YKJHSubFrameBase::K8Button_OkClick() {
    // A refusal returns before the modal result or the filter is touched.
    if (!CheckCanOk()) return;
    SetModalResult(mrOk);
    FeedBackFilter(filter_);
}

void TK8YKJHSubFrameBase::K8Button_CancelClick() { SetModalResult(mrCancel); }

K8_REGISTER_FRAMES(TK8YKJHSubFrameBase);

}  // namespace treasury_client
