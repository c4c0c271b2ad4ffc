// 合同评审查询: the reviewed contracts with reported, audited and reduced amounts.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_PactAudit : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_PactAudit, 0x12590047);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590046; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
