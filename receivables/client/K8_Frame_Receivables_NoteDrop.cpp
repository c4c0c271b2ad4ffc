/*
 * Adds only its own caption, set after the base note frame's setup.
 */
#include "K8_Frame_Receivables_NoteDrop.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TNoteDropFrame);

void TNoteDropFrame::CustomizeFrame() {
    TNoteHandleBaseClassFrame::CustomizeFrame();
    SetCaption("退票");
}

}  // namespace receivables_client
