// 资金到位及使用情况查询: the money paid in and used per unit and project;
// the year is required.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_UVMoneyUse : public TK8_Frame_Qalys_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Qalys_UVMoneyUse, 0x1259006d);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259006c; }

protected:
    std::span<const TXMZJColumn> Columns() const override;
};

}  // namespace projfund_client
