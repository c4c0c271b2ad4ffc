/*
 * Lets the user type a rejection reason, or shows a given one, depending on the ShowType of the
 * filter passed to CreateNotify. The typed text goes back through that same filter, which belongs
 * to the caller and must outlive the dialog.
 */
#include "K8_Frame_JZZF_CZDZBHYY.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using treasury_models::TCZDZBHYYShowType;

TK8FrmCZDZBHYY::TK8FrmCZDZBHYY() {
    SetBounds(0, 0, 414, 306);
    K8Panel_Bottom.SetBounds(0, 265, 414, 41);
    K8Panel_Bottom.SetAlign(alBottom);
    K8Memo1.SetAlign(alClient);
    K8Button_Ok.SetBounds(230, 8, 75, 25);
    K8Button_Cancel.SetBounds(320, 8, 75, 25);
    K8Button_Cancel.ModalResult = mrCancel;
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
}

void TK8FrmCZDZBHYY::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    SetCaption("财政对账驳回原因");
    filter_ = dynamic_cast<treasury_models::TCZDZBHYYFilter*>(object);
    if (!filter_) RaiseMsgToUI("TK8FrmCZDZBHYY.CreateNotify 参数错误!");
    if (filter_->ShowType == TCZDZBHYYShowType::fbBrowse) {
        K8Button_Cancel.SetCaption("关闭");
        // Centres the only button left: a panel 414 wide and a button 75 wide give (414 - 75) / 2
        // = 169.
        K8Button_Cancel.SetLeft((K8Panel_Bottom.Width() - K8Button_Cancel.Width()) / 2);
        K8Button_Ok.SetVisible(false);
        K8Memo1.ReadOnly = true;
        K8Memo1.SetText("驳回原因：" + filter_->Reason);
    }
}

void TK8FrmCZDZBHYY::K8Button_OkClick() {
    if (!filter_ || filter_->ShowType != TCZDZBHYYShowType::fbEdit) return;
    // The stored reason holds 400 bytes of the ANSI code page.
    if (gbkLength(K8Memo1.Text()) > 400) {
        K8MsgHint("原因过长，应重新输入。");
        return;
    }
    filter_->Reason = K8Memo1.Text();
    SetModalResult(mrOk);
}

K8_REGISTER_FRAMES(TK8FrmCZDZBHYY);

}  // namespace treasury_client
