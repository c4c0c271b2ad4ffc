// 概算查询 (总投资查询 in edition A): the estimate lines grouped by project,
// with the project content, or the compilation mode in edition A.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_GS : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_GS, 0x12590050);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259004f; }
    void DefineQuery(platform::TQELQueryDef& query) override;
};

}  // namespace projfund_client
