// The condition screen of 预算查询: the project.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_YS : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_YS, 0x12590051);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
