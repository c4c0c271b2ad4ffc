// The condition screen of 预算完成情况: the project and a range of years.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_YSFinished : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_YSFinished, 0x12590055);

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
