// The choice of how asset cards are first loaded ("资产卡片数据初始"): from
// workbooks or from the census database, each on the card import screen.
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

class TK8SelImportModeFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SelImportModeFrame, 0x12630069);
    TK8SelImportModeFrame();

    void InitFrame() override;
    // "确定(&O)": the chosen import is opened.
    void SelImportMode();

    platform::TRadioGroup ModeGroup{this, "RadioGroup_Mode", "资产卡片数据初始"};
    platform::TButton ButtonOK{this, "Button_OK", "确定(&O)"};
    platform::TButton ButtonCancel{this, "Button_Cancel", "取消(&C)"};
};

}  // namespace assets_client
