// The condition screen of 投资完成情况: the project and the year.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_GXIvstFinished : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_GXIvstFinished, 0x1259004c);

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
