/*
 * Registers a screen that takes all its behaviour from the coded-item base.
 */
#include "K8_Frame_Details_ZCJJFL.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

K8_REGISTER_FRAMES(TFrmZCJJFLSet);

}  // namespace treasury_client
