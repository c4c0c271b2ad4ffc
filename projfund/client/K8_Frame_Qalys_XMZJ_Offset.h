// 付款抵扣查询: the prepayments of the contracts and what was offset.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_Offset : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_Offset, 0x12590043);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590042; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
