// The condition screen of 项目合同完成情况: the project.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_PactFinished : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_PactFinished, 0x12590057);

protected:
    std::vector<platform::TControl*> Boxes() override;
};

}  // namespace projfund_client
