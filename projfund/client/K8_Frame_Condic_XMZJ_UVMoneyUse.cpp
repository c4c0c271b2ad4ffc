/*
 * Registers the screen and refuses a year of 0 before the inherited OK handling runs.
 */
#include "K8_Frame_Condic_XMZJ_UVMoneyUse.h"

#include "platform/screens/msgbox.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_UVMoneyUse);

void TK8_Frame_Condic_UVMoneyUse::K8Button_OkClick() {
    if (K8SEstrYear.Value() == 0) return platform::K8MsgHint("年度不能为空!");
    TK8_Frame_Condic_UVFundBase::K8Button_OkClick();
}

}  // namespace projfund_client
