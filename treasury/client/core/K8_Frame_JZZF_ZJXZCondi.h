// The fund-nature dialog (0x1322009a): the user chooses the fund nature
// ('11' or '12') that a spending-plan screen works with. Opened modally with
// a TZJXZCondiFilter, which OK fills (row id, code, name).
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8ZJXZCondiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ZJXZCondiFrame, 0x1322009a);
    TK8ZJXZCondiFrame();

    // Raises "TK8ZJXZCondiFrame.CreateNotify，参数错误" for anything but a TZJXZCondiFilter.
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    // The fund natures the global ZJXZFilter keeps: "code name" per row with
    // the row id as object; no empty item; the first item selected.
    void AddBaseDataValuesToCbb();
    void BtnOKClick();

    TZJXZCondiFilter* Filter() const { return filter_; }

    platform::TLabel Label1{this, "Label1", "资金性质："};
    platform::TK8ComboBox CBZJXZ{this, "CBZJXZ"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    TZJXZCondiFilter* filter_ = nullptr;
};

}  // namespace treasury_client
