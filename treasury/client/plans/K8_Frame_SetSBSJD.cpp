/*
 * Asks for a rounding place and stores it in the opener's TSetSBSJDFilter, which FilterEditData
 * keeps by pointer until FinalFrame drops it.
 */
#include "K8_Frame_SetSBSJD.h"

namespace treasury_client {

using namespace platform;

TK8FrmSetSBSJD::TK8FrmSetSBSJD() {
    SetBounds(0, 0, 260, 120);
    cbJEJD.Style = csDropDownList;
    btnOK.OnClick = [this](TComponent&) { btnOKClick(); };
}

void TK8FrmSetSBSJD::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8FrmSetSBSJD::FilterEditData, 1);
}

void TK8FrmSetSBSJD::FilterEditData(TQELFilterEvent& e, TSetSBSJDFilter& atom) {
    if (e.Mode != 6) return;
    filter_ = &atom;
    e.Handled = true;
}

void TK8FrmSetSBSJD::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("设置上报数精确度");
}

void TK8FrmSetSBSJD::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    cbJEJD.Clear();
    // The order is tied to TSBSJDType, because btnOKClick casts the list index straight to it:
    // "百位" is index 2. Reordering or adding entries means changing the enum and the range test as
    // well.
    for (const char* item : {"个位", "十位", "百位", "千位", "万位", "十万位"}) cbJEJD.AddItem(item);
    cbJEJD.SetItemIndex(0);
}

void TK8FrmSetSBSJD::FinalFrame() {
    filter_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

void TK8FrmSetSBSJD::btnOKClick() {
    const int i = cbJEJD.ItemIndex();
    if (filter_ && i >= 0 && i <= 5) filter_->SBSJD = TSBSJDType(i);
    SetModalResult(mrOk);
}

K8_REGISTER_FRAMES(TK8FrmSetSBSJD);

}  // namespace treasury_client
