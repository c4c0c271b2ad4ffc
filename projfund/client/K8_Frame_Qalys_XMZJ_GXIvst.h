// " 投资计划查询 ": each project's plans, one column pair (initial and
// adjusted plan) per leaf money source and the pair of totals; with
// "无金额不显示" a project whose totals are both 0 is not shown.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_GXIvst : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_GXIvst, 0x1259004b);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259004a; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
};

// The project columns stay while the amounts scroll: fixed up to the
// project name, or the code when the name is missing; nothing without both.
void XMZJFixProjectColumns(platform::TK8AbsFixQAlysBaseFrame& screen);

}  // namespace projfund_client
