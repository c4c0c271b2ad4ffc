// The scope-division rejection reason: typed when a superior rejects a
// subordinate's report, or shown read-only.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FrmFWHFBHYY : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmFWHFBHYY, 0x13220036);
    TK8FrmFWHFBHYY();
    void CreateNotify(platform::TQELBase* object, int code) override;
    void K8Button_OkClick();

    platform::TMemo K8Memo1{this, "K8Memo1"};
    platform::TK8Panel K8Panel_Bottom{this, "K8Panel_Bottom"};
    platform::TK8Button K8Button_Ok{&K8Panel_Bottom, "K8Button_Ok", "确定(&O)"};
    platform::TK8Button K8Button_Cancel{&K8Panel_Bottom, "K8Button_Cancel", "取消(&C)"};

private:
    TFWHFBHYYFilter* filter_ = nullptr;
};

}  // namespace treasury_client
