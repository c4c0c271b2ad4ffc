/*
 * Asks for a plan name in a small dialog. FilterEditData keeps a pointer to the opener's atom,
 * CustomizeFrame fills the caption, label and edit field from it, and OK writes the name back into
 * the same object, which must therefore stay alive until the dialog has closed.
 */
#include "K8_Frame_HZJHName.h"

#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;

TK8FrmHZJHName::TK8FrmHZJHName() {
    SetBounds(0, 0, 443, 266);
    lbHZJHName.SetBounds(24, 40, 380, 16);
    lbeHZJHName.SetBounds(24, 60, 380, 21);
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
    K8Button_Cancel.OnClick = [this](TComponent&) { K8Button_CancelClick(); };
}

void TK8FrmHZJHName::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8YKJHSubFrameBase::DefineObjFilter(definer);
    definer.Define(this, &TK8FrmHZJHName::FilterEditData, 1);
}

void TK8FrmHZJHName::FilterEditData(TQELFilterEvent& e, THZJHNameFilter& atom) {
    if (e.Mode != 6) return;
    name_ = &atom;
    e.Handled = true;
}

void TK8FrmHZJHName::CustomizeFrame() {
    TK8YKJHSubFrameBase::CustomizeFrame();
    if (!name_) return;
    SetCaption(name_->Title);
    lbHZJHName.SetCaption(name_->Prompt);
    lbeHZJHName.SetText(name_->JHMC);
}

void TK8FrmHZJHName::K8Button_OkClick() {
    // Trimming comes before the test, so a name made of blanks counts as empty and keeps the
    // dialog open.
    const std::string name = Trim(lbeHZJHName.Text());
    if (name.empty()) {
        K8MsgHint("请输入计划名称");
        return;
    }
    if (name_) name_->JHMC = name;
    SetModalResult(mrOk);
}

void TK8FrmHZJHName::K8Button_CancelClick() { SetModalResult(mrCancel); }

K8_REGISTER_FRAMES(TK8FrmHZJHName);

}  // namespace treasury_client
