// The condition screen of UVZJFundStatus: year, project and unit, money source and batch.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Condic_UVZJFundStatus : public TK8_Frame_Condic_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Condic_UVZJFundStatus, 0x1259006a);
};

}  // namespace projfund_client
