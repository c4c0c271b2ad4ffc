// 在建工程详情: each project with its attributes and its totals (estimate,
// budget, plan, contracts, receipts, payments); the finance edition hides
// what it does not keep.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TTK8_Frame_DetailZJGCTarget : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TTK8_Frame_DetailZJGCTarget, 0x12590015);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590014; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
