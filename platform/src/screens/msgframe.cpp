/*
 * Shows a progress message in a frame: when CreateNotify receives a TQELProgressMsg, it copies the
 * summary into a label and the details into a read-only memo, ignoring other objects.
 */
#include "platform/screens/msgframe.h"

namespace platform {

K8_REGISTER_FRAMES(TK8ProgressMsgFrame);

TK8ProgressMsgFrame::TK8ProgressMsgFrame() {
    DetailMemo.ReadOnly = true;
    OkButton.ModalResult = mrOk;
}

void TK8ProgressMsgFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("信息");
}

void TK8ProgressMsgFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* msg = dynamic_cast<TQELProgressMsg*>(object)) {
        SummaryLabel.SetCaption(msg->Summary);
        DetailMemo.SetLines(msg->Details);
    }
}

}  // namespace platform
