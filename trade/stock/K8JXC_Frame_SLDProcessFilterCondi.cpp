/*
 * Registers the requisition condition frame, whose behaviour lies in headers.
 */
#include "K8JXC_Frame_SLDProcessFilterCondi.h"

namespace stock_client {

K8_REGISTER_FRAMES(TSLDProcessFilterCondiFrame);

}  // namespace stock_client
