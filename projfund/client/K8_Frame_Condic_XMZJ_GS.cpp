/*
 * Hands the base frame a list with one box.
 */
#include "K8_Frame_Condic_XMZJ_GS.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_GS);

std::vector<platform::TControl*> TK8_Frame_Condic_GS::Boxes() { return {&K8LBEXMID}; }

}  // namespace projfund_client
