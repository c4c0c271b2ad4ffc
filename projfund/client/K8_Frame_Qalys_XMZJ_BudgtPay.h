// 资金拨付明细: the appropriation lines, the latest date first.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_BudgtPay : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_BudgtPay, 0x12590031);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590030; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
