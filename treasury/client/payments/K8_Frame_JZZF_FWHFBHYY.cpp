/*
 * Serves one dialog in two modes, chosen by the ShowType of the filter handed to CreateNotify:
 * typing a rejection reason or reading one. The frame keeps a plain pointer to that filter and
 * writes the typed text into it on OK, so the filter must live until the dialog has closed.
 */
#include "K8_Frame_JZZF_FWHFBHYY.h"

#include "platform/core/errors.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;

TK8FrmFWHFBHYY::TK8FrmFWHFBHYY() {
    SetBounds(0, 0, 414, 306);
    K8Panel_Bottom.SetBounds(0, 265, 414, 41);
    K8Panel_Bottom.SetAlign(alBottom);
    K8Memo1.SetAlign(alClient);
    K8Button_Ok.SetBounds(230, 8, 75, 25);
    K8Button_Cancel.SetBounds(320, 8, 75, 25);
    K8Button_Cancel.ModalResult = mrCancel;
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
}

void TK8FrmFWHFBHYY::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    SetCaption("范围划分驳回原因");
    filter_ = dynamic_cast<TFWHFBHYYFilter*>(object);
    if (!filter_) RaiseMsgToUI("TK8FrmFWHFBHYY.CreateNotify 参数错误!");
    if (filter_->ShowType == TFWHFBHYYShowType::fbstBrowse) {
        K8Button_Cancel.SetCaption("关闭");
        K8Button_Cancel.SetLeft((K8Panel_Bottom.Width() - K8Button_Cancel.Width()) / 2);
        K8Button_Ok.SetVisible(false);
        K8Memo1.ReadOnly = true;
        K8Memo1.SetText("驳回原因：" + filter_->BHYY);
    } else {
        K8Memo1.SetText("");
    }
}

void TK8FrmFWHFBHYY::K8Button_OkClick() {
    // Browse mode is excluded because its memo holds the label "驳回原因：" before the reason, and
    // writing that back would change BHYY.
    if (filter_ && filter_->ShowType == TFWHFBHYYShowType::fbstEdit) filter_->BHYY = K8Memo1.Text();
    SetModalResult(mrOk);
}

K8_REGISTER_FRAMES(TK8FrmFWHFBHYY);

}  // namespace treasury_client
