// The condition screen of 合同查询: project, contract type, contract number, contractor and amount range.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_Pact : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_Pact, 0x12590037);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
