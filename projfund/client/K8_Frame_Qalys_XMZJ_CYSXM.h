// 预算执行情况: the year's budget of each project beside what it received
// and paid; "明细" opens the ledger of the row's project and year.
#pragma once

#include "platform/analysis/fixqalys.h"

namespace projfund_client {

class TK8_Frame_Qalys_CYSXM : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_CYSXM, 0x12590017);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590016; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void QueryRefBill() override;
};

}  // namespace projfund_client
