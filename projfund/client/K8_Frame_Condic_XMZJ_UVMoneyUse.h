// The condition screen of UVMoneyUse: year, project and unit.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Condic_UVMoneyUse : public TK8_Frame_Condic_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Condic_UVMoneyUse, 0x1259006c);
    void K8Button_OkClick() override;


protected:
    bool WithSourceAndBatch() const override { return false; }
};

}  // namespace projfund_client
