#include "K8_Frame_Condic_XMZJ_TZJHSB.h"

#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_TZJHSB);

void TK8_Frame_Condic_TZJHSB::K8Button_OkClick() {
    // In this order; the first failure keeps the screen open.
    if (K8SEstrYear.Value() == 0) return platform::K8MsgHint("年度不能为空!");
    if (platform::Trim(K8LBE_MoneySrc.Text()).empty()) return platform::K8MsgHint("资金来源不能为空!");
    if (platform::Trim(K8LBE_PlanNum.Text()).empty()) return platform::K8MsgHint("批次不能为空!");
    TK8_Frame_Condic_UVFundBase::K8Button_OkClick();
}

}  // namespace projfund_client
