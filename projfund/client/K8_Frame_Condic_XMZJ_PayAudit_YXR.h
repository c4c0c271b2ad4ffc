// The condition screen of 工程进度款审批查询 of the edition variant: project, contract number and construction unit.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_PayAudit_YXR : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_PayAudit_YXR, 0x12590059);

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
