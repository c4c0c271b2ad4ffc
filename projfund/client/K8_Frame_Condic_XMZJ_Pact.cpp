/*
 * Picks six inherited boxes, the amount range taking two of them, and overrides nothing else.
 */
#include "K8_Frame_Condic_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_Pact);

std::vector<platform::TControl*> TK8_Frame_Condic_Pact::Boxes() {
    return {&K8LBEXMID, &K8LBE_HTLX, &K8LE_PactMark, &K8LabeledButtonEdit_WLDW, &K8LCE_MoneyFrom, &K8LCE_MoneyTo};
}

}  // namespace projfund_client
