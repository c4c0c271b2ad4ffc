// The condition screen of 工程进度款查询: project, contractor and payment dates.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_ProjPlanFund : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_ProjPlanFund, 0x12590066);
    void CustomizeFrame() override;

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
