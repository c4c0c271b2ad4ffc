// 工程进度款审批查询 of the edition variant: the approvals with their contract.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_PayAudit_YXR : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_PayAudit_YXR, 0x1259005a);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590059; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
