// The atoms between the note bill model and the note operation frames: the
// model hands a frame the note's bill data; the frame answers whether the
// note is to be saved.
#pragma once

#include "platform/core/filter.h"

namespace platform {
class TBizData;
class TQELClientBaseFrame;
}

namespace receivables_client {

// The note's bill data, handed to a note frame as it opens (mode 6); the
// frame edits the head row of that bill data.
class TNoteHandleFilterAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TNoteHandleFilterAtom, 0x11820203);
    platform::TBizData* BillData = nullptr;
    // The frame of the window showing the note's bill (nullptr when the bill
    // shows nowhere): the note frame disables its controls and actions while
    // it is open, so the bill cannot be edited meanwhile. Not owned: the
    // model closes the note frame before its bill's window goes.
    platform::TQELClientBaseFrame* BillFrame = nullptr;
};

// A note frame's answer (mode 1): true after OK and undo (save the note),
// false after close.
class TNoteFilterAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TNoteFilterAtom, 0x11820204);
    bool Save = false;
};

}  // namespace receivables_client
