// "  投资完成情况  ": the plans of each project and year against what was
// paid, in total and in the year, with their completion ratios.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_GXIvstFinished : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_GXIvstFinished, 0x1259004d);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259004c; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterFill() override;
};

}  // namespace projfund_client
