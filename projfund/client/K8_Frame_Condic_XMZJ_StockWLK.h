// The condition screen of 采购往来款: contractor, bill dates and amount range.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_StockWLK : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_StockWLK, 0x12590032);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
