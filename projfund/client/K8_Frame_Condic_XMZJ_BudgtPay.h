// The condition screen of 资金拨付明细: a project range, the using unit, the
// money source, the plan's document number and the dates; the target's
// document number is kept hidden. The finance edition adds the budget
// subject.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_BudgtPay : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_BudgtPay, 0x12590030);
    TK8_Frame_Condic_BudgtPay();
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;

    platform::TEdit K8LE_PlanFileCode{&K8Panel_Client, "K8LE_PlanFileCode"};
    platform::TEdit K8LE_TgtFileCode{&K8Panel_Client, "K8LE_TgtFileCode"};

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
