/*
 * Gives the two ends of the project range separate roles, so Relabel has to caption both boxes.
 */
#include "K8_Frame_Condic_XMZJ_MoneySrc.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_MoneySrc);

std::vector<platform::TControl*> TK8_Frame_Condic_MoneySrc::Boxes() {
    return {&K8LBEXMID, &K8BEEndXMID, &K8LabeledButtonEdit_WLDW, &K8LBE_MoneySrc};
}

void TK8_Frame_Condic_MoneySrc::Relabel() {
    K8LBEXMID.SetCaption("拨款项目");
    K8BEEndXMID.SetCaption("付款项目");
}

}  // namespace projfund_client
