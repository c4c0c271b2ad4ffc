// 预算资金收款进度: each project's yearly budget against what it received,
// grouped by project with sums.
#pragma once

#include "platform/analysis/fixqalys.h"

namespace projfund_client {

class TK8_Frame_Qalys_YSZCSKJD : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_YSZCSKJD, 0x1259002a);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590029; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
};

}  // namespace projfund_client
