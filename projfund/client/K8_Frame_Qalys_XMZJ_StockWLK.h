// 采购往来款: purchase lines with what is paid and unpaid, grouped by
// contractor (collapsed).
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_StockWLK : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_StockWLK, 0x12590033);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590032; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
