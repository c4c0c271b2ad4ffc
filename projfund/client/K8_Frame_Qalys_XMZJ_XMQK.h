// 项目请款: the payment applications with what prepayments and advances
// they deduct, and what is payable.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_XMZJ_XMQK : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_XMZJ_XMQK, 0x1259003c);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259003b; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
