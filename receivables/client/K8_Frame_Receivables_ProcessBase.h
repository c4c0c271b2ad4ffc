// The layout the module's one-step processing frames share (month end,
// start of use): an explanation page, the progress line and bar, and the
// OK and close buttons.
#pragma once

#include <string>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace receivables_client {

class TFrmRcvProcessBase : public platform::TK8ClientBaseFrame {
public:
    explicit TFrmRcvProcessBase(std::string pageCaption) : tsInfo{&pcInfo, "tsInfo", std::move(pageCaption)} {
        btnClose.ModalResult = 2;
    }

    platform::TPageControl pcInfo{this, "pcInfo"};
    platform::TTabSheet tsInfo;
    platform::TMemo mmInfo{&tsInfo, "mmInfo"};
    platform::TLabel lbProgress{this, "lbProgress"};
    platform::TProgressBar pbProgress{this, "pbProgress"};
    platform::TButton btnOK{this, "btnOK", "确定(&N)"};
    platform::TButton btnClose{this, "btnClose", "关闭(&C)"};
};

}  // namespace receivables_client
