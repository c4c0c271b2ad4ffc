/*
 * Registers the screen, which differs from its base in the caption.
 */
#include "K8_Frame_Condic_XMZJ_YSZCSKJD.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_YSZCSKJD);

}  // namespace projfund_client
