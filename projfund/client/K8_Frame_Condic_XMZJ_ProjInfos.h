// The condition screen of 项目资金概况: the project and the period (year and month).
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_ProjInfos : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_ProjInfos, 0x12590048);

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
