/*
 * Registers the area detail page; its boxes and bindings are inherited.
 */
#include "K8_Frame_Details_Area.h"

#include "platform/screens/framemgr.h"

namespace hr_client {

K8_REGISTER_FRAMES(TFrmAreaSet);

}  // namespace hr_client
