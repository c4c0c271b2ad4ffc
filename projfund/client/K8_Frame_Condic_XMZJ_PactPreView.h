// The condition screen of 合同分析一览表: project, "包括已付清合同",
// contractor, contract type, contract number and "条款横向展示".
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_PactPreView : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_PactPreView, 0x12590039);
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;

    platform::TCheckBox K8CB_IcldFinished{&K8Panel_Client, "K8CB_IcldFinished", "包括已付清合同"};
    platform::TCheckBox K8CB_Item{&K8Panel_Client, "K8CB_Item", "条款横向展示"};

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
