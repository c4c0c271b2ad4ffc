/*
 * Consists of the box list alone; values and events stay with the member frame.
 */
#include "K8_Frame_Condic_XMZJ_PactAudit.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_PactAudit);

std::vector<platform::TControl*> TK8_Frame_Condic_PactAudit::Boxes() {
    return {&K8LBEXMID, &K8LabeledButtonEdit_WLDW, &K8LE_PactMark};
}

}  // namespace projfund_client
