// The return of a note (退票): the base note frame's behaviour only.
#pragma once

#include "K8_Frame_Receivables_NoteHandleBaseClass.h"

namespace receivables_client {

class TNoteDropFrame : public TNoteHandleBaseClassFrame {
public:
    K8_CLASS(TNoteDropFrame, 0x11820165);
    void CustomizeFrame() override;
};

}  // namespace receivables_client
