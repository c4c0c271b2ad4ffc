// The condition screen of 预算资金拨付进度: one project and a range of
// years. The receipt progress (预算资金收款进度) asks the same.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

class TK8_Frame_Condic_YSBFJD : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_YSBFJD, 0x12590022);
    TK8_Frame_Condic_YSBFJD();
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);

    TK8XMZJButtonEdit K8LBEXMID{&K8Panel_Client, "K8LBEXMID", "基建项目", 70414};
    platform::TSpinEdit K8SpinEdit_StrYear{&K8Panel_Client, "K8SpinEdit_StrYear"};
    platform::TSpinEdit K8SpinEdit_EndYear{&K8Panel_Client, "K8SpinEdit_EndYear"};

protected:
    // The project box's caption.
    virtual const char* ProjectCaption();
};

}  // namespace projfund_client
