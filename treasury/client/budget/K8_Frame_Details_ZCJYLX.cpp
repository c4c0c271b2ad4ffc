/*
 * Registers a screen whose controls, binding and saving come from the coded-item base.
 */
#include "K8_Frame_Details_ZCJYLX.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

K8_REGISTER_FRAMES(TFrmZCJYLXSet);

}  // namespace treasury_client
