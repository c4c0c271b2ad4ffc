// 预算查询: the annual budget lines grouped by project; edition A shows
// whether a line was carried over and hides the project content.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_YS : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_YS, 0x12590052);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590051; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
