/*
 * Offers two inherited boxes and words the contractor as the construction unit, which changes the
 * caption only.
 */
#include "K8_Frame_Condic_XMZJ_PayAudit.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_PayAudit);

std::vector<platform::TControl*> TK8_Frame_Condic_PayAudit::Boxes() {
    return {&K8LBEXMID, &K8LabeledButtonEdit_WLDW};
}

void TK8_Frame_Condic_PayAudit::Relabel() {
    K8LabeledButtonEdit_WLDW.SetCaption("施工单位");
}

}  // namespace projfund_client
