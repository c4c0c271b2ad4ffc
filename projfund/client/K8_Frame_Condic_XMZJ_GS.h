// The condition screen of 概算查询: the project.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_GS : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_GS, 0x1259004f);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
