// 预算完成情况: each project's estimate, the year's budget, what was paid
// and what is left.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_YSFinished : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_YSFinished, 0x12590056);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590055; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
