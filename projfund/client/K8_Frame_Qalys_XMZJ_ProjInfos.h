// 项目资金概况: each project with the estimate, budget, receipts and payments
// of its subtree. A parent's row already holds its children's amounts, so
// the total row sums the detail projects (level below 0) only.
#pragma once

#include <array>

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_ProjInfos : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_ProjInfos, 0x12590049);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590048; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeFill() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;

    // The summed fields, TotalGS to TotalYE.
    static const std::array<const char*, 9> SummedFields;

private:
    std::array<double, 9> totals_{};
};

}  // namespace projfund_client
