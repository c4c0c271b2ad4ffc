// The condition screen of 预算执行情况: the budget year.
#pragma once

#include "platform/analysis/fixqalys.h"
#include "platform/screens/controls.h"

namespace projfund_client {

// Derives straight from the platform's condition frame and not from TK8_Frame_Condic_Member, so it
// has no Boxes list and loads, stores and wires its single box itself.
class TK8_Frame_Condic_CYSXM : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_CYSXM, 0x12590016);
    TK8_Frame_Condic_CYSXM();
    void InitFrame() override;
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;

    platform::TSpinEdit K8SEYear{&K8Panel_Client, "K8SEYear"};
};

}  // namespace projfund_client
