// The fund-nature dialog: the plan screens ask with it which fund nature
// ("11" or "12") they work on when they open.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8ZJXZCondiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ZJXZCondiFrame, 0x1322009a);

    TK8ZJXZCondiFrame();

    // The opener must pass a TZJXZCondiFilter.
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    // The fund natures "11" and "12" of JC_ZJXZ: "code name", row id as object.
    void AddBaseDataValuesToCbb();
    void BtnOKClick();

private:
    TZJXZCondiFilter* filter_ = nullptr;
    platform::TLabel Label1{this, "Label1", "资金性质："};
    platform::TComboBox CBZJXZ{this, "CBZJXZ"};
    platform::TButton BtnOK{this, "BtnOK", "确定"};
    platform::TButton BtnCancel{this, "BtnCancel", "取消"};
};

}  // namespace treasury_client
