// 工程进度款查询: the progress payments per project and contractor with
// the prepayments and advances offset.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_ProjPlanFund : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_ProjPlanFund, 0x12590067);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590066; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
