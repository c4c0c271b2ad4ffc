// 项目评审查询: the project reviews with their money sources and findings.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_ProjAudit : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_ProjAudit, 0x12590040);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259003f; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
