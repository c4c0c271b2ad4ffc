// 工程进度款审批查询: the progress-payment approvals.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

// Changes the common query frame in three points only: the filter object, the condition screen's
// class id and the columns.
class TK8_Frame_Qalys_PayAudit : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_PayAudit, 0x12590054);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590053; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
