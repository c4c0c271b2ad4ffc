/*
 * Registers the screen class, whose behaviour comes from TK8_Frame_Condic_UVFundBase.
 */
#include "K8_Frame_Condic_XMZJ_UVZJFundStatus.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_UVZJFundStatus);

}  // namespace projfund_client
