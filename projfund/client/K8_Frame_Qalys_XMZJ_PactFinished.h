// 项目合同完成情况: per project the estimate beside the contracts and what they paid.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_PactFinished : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_PactFinished, 0x12590058);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590057; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
