// The condition screen of 付款抵扣查询: project, contractor and contract number.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_Offset : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_Offset, 0x12590042);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
