// 投资计划上报查询: the plan report per unit, project and money source for
// one year and batch; year, money source and batch are required (the
// boxes' texts are checked: a typed text passes).
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_TZJHSB : public TK8_Frame_Qalys_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Qalys_TZJHSB, 0x12590071);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590070; }

protected:
    std::span<const TXMZJColumn> Columns() const override;
};

}  // namespace projfund_client
