// 地区管理局资金情况查询: the regional fund status per unit, project, money
// source, year and batch. Its conditions need nothing filled.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_UVGLJFundStatus : public TK8_Frame_Qalys_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Qalys_UVGLJFundStatus, 0x1259006f);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259006e; }

protected:
    std::span<const TXMZJColumn> Columns() const override;
};

}  // namespace projfund_client
