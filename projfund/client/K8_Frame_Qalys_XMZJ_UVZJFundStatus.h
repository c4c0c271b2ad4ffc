// 总局项目资金情况查询: the headquarters fund status per unit, project, money
// source and batch; the names before the batch stay in place while the
// amounts scroll. Its conditions need nothing filled.
#pragma once

#include "K8_Frame_XMZJ_UVFundBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_UVZJFundStatus : public TK8_Frame_Qalys_UVFundBase {
public:
    K8_CLASS(TK8_Frame_Qalys_UVZJFundStatus, 0x1259006b);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259006a; }
    void AfterFill() override;

protected:
    std::span<const TXMZJColumn> Columns() const override;
};

}  // namespace projfund_client
