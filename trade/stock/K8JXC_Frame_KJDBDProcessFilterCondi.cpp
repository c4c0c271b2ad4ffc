/*
 * Registers the store transfer condition frame, whose behaviour lies in headers.
 */
#include "K8JXC_Frame_KJDBDProcessFilterCondi.h"

namespace stock_client {

K8_REGISTER_FRAMES(TKJDBDProcessFilterCondiFrame);

}  // namespace stock_client
