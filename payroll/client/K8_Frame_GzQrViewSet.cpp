/*
 * Lets the user edit the display settings held in an atom that the caller passes in. CreateNotify
 * copies the atom into the controls and Apply copies them back, which happens only on OK, so a
 * cancelled dialog leaves the caller's values as they were.
 */
#include "K8_Frame_GzQrViewSet.h"

#include <algorithm>

namespace payroll_client {

using platform::TComponent;

TK8FrmQrViewSet::TK8FrmQrViewSet() {
    SetCaption("查询显示属性设置");
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnOK.OnClick = [this](TComponent&) {
        Apply();
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

int TK8FrmQrViewSet::MaxGroupLevel() const {
    // Seven group fields give 5, three give 3, and none, or no atom, gives 1.
    return std::max(1, std::min(5, atom_ ? int(atom_->Data.GroupFieldCount) : 1));
}

void TK8FrmQrViewSet::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    // An object of another type leaves atom_ null, and Apply then does nothing.
    atom_ = dynamic_cast<TGzQrViewSetAtom*>(object);
    if (!atom_) return;
    SpnDepth.MinValue = 1;
    SpnDepth.MaxValue = MaxGroupLevel();
    // A stored depth may exceed the present number of group fields, so it is brought into the
    // range first.
    SpnDepth.SetValue(std::clamp(int(atom_->Data.GroupDepth), 1, SpnDepth.MaxValue));
    ChkSubTotal.SetChecked(atom_->Data.SubTotalRows);
    ChkAvg.SetChecked(atom_->Data.AvgRows);
    ChkMerge.SetChecked(atom_->Data.MergeTexts);
}

void TK8FrmQrViewSet::Apply() {
    if (!atom_) return;
    atom_->Data.GroupDepth = std::clamp(SpnDepth.Value(), 1, MaxGroupLevel());
    atom_->Data.SubTotalRows = ChkSubTotal.Checked();
    atom_->Data.AvgRows = ChkAvg.Checked();
    atom_->Data.MergeTexts = ChkMerge.Checked();
}

K8_REGISTER_FRAMES(TK8FrmQrViewSet);

}  // namespace payroll_client
