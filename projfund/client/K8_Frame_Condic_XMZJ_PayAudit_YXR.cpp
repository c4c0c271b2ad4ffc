/*
 * Differs from the TK8_Frame_Condic_PayAudit screen by the contract number, placed between the
 * project and the construction unit.
 */
#include "K8_Frame_Condic_XMZJ_PayAudit_YXR.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_PayAudit_YXR);

std::vector<platform::TControl*> TK8_Frame_Condic_PayAudit_YXR::Boxes() {
    return {&K8LBEXMID, &K8LE_PactMark, &K8LabeledButtonEdit_WLDW};
}

void TK8_Frame_Condic_PayAudit_YXR::Relabel() {
    K8LabeledButtonEdit_WLDW.SetCaption("施工单位");
}

}  // namespace projfund_client
