// The condition screen of UVGLJFundStatus: year, project and unit, money source and batch.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Condic_UVGLJFundStatus : public TK8_Frame_Condic_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Condic_UVGLJFundStatus, 0x1259006e);
};

}  // namespace projfund_client
