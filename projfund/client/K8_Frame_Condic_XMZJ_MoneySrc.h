// The condition screen of 资金来源结余: the receiving project ("拨款项目"),
// the paying project ("付款项目"), contractor and money source.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_MoneySrc : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_MoneySrc, 0x12590034);

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
