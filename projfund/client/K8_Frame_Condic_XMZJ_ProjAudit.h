// The condition screen of 项目评审查询: the project ("项    目" in the finance edition).
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_ProjAudit : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_ProjAudit, 0x1259003f);
    void CustomizeFrame() override;

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
