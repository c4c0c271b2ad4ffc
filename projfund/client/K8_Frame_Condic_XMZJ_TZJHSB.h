// The condition screen of TZJHSB: year, project and unit, money source and batch.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Condic_TZJHSB : public TK8_Frame_Condic_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Condic_TZJHSB, 0x12590070);
    void K8Button_OkClick() override;
};

}  // namespace projfund_client
