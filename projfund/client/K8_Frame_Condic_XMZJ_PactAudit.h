// The condition screen of 合同评审查询: project, contractor and contract number.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_PactAudit : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_PactAudit, 0x12590046);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
