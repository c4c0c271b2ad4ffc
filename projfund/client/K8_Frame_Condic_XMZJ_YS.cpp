/*
 * Reduces the shared member screen to the project box alone.
 */
#include "K8_Frame_Condic_XMZJ_YS.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_YS);

std::vector<platform::TControl*> TK8_Frame_Condic_YS::Boxes() { return {&K8LBEXMID}; }

}  // namespace projfund_client
