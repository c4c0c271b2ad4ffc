/*
 * Registers the post title detail page; its boxes and bindings are inherited.
 */
#include "K8_Frame_Details_PostTitle.h"

#include "platform/screens/framemgr.h"

namespace hr_client {

K8_REGISTER_FRAMES(TFrmPostTitleSet);

}  // namespace hr_client
