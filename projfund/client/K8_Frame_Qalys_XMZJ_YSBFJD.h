// 预算资金拨付进度: each project's yearly budget against what was
// appropriated.
#pragma once

#include "platform/analysis/fixqalys.h"

namespace projfund_client {

class TK8_Frame_Qalys_YSBFJD : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_YSBFJD, 0x12590023);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590022; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
};

}  // namespace projfund_client
