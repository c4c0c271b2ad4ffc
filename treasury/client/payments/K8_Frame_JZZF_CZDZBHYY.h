// The reconciliation rejection reason: typed when a superior rejects a
// reported bill (at most 400 bytes in the ANSI code page, the width of the
// stored reason), or shown read-only.
#pragma once

#include "K8_Util_JZZFCtrl.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FrmCZDZBHYY : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmCZDZBHYY, 0x1322003c);
    TK8FrmCZDZBHYY();
    void CreateNotify(platform::TQELBase* object, int code) override;
    void K8Button_OkClick();

    platform::TMemo K8Memo1{this, "K8Memo1"};
    platform::TK8Panel K8Panel_Bottom{this, "K8Panel_Bottom"};
    platform::TK8Button K8Button_Ok{&K8Panel_Bottom, "K8Button_Ok", "确定(&O)"};
    platform::TK8Button K8Button_Cancel{&K8Panel_Bottom, "K8Button_Cancel", "取消(&C)"};

private:
    treasury_models::TCZDZBHYYFilter* filter_ = nullptr;
};

}  // namespace treasury_client
