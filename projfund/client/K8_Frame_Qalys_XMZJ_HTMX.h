// 合同明细查询: main and supplementary contracts with their totals and audited amounts.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_HTMX : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_HTMX, 0x1259003e);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259003d; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
