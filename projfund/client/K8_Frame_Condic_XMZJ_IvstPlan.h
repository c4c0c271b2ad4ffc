// The condition screen of the investment plans: project range, document
// number, years, money source, amounts and the project attributes; the
// finance edition shows the budget subject where the construction city was.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

class TK8_Frame_Condic_IvstPlan : public TK8_Frame_Condic_Base {
public:
    K8_CLASS(TK8_Frame_Condic_IvstPlan, 0x1259002e);
    TK8_Frame_Condic_IvstPlan();
    void InitFrame() override;
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;

    platform::TEdit K8LE_FileCode{&K8Panel_Client, "K8LE_FileCode"};
};

}  // namespace projfund_client
