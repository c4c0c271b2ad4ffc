// The frame manager and the UI manager: frames opened by class identifier.
//
//     int r = platform::GetFrameMgr().ShowModalFrame(this, 0x13220004, &filter);   // 1 OK, 2 cancel, 0 closed
//     auto* sub = platform::GetFrameMgr().EmbedFrame(this, 0x12630044, PageTabsK8Panel);
//     platform::GetUIMgr().OpenFrame(this, 4, 0x1322002a, &filter);                  // non-modal
//
// The opener (owner) is the participant that hosts the new frame in the
// object-filter dispatch (nullptr or an unregistered owner: top level; for
// an embedded frame without owner, the frame holding the parent control).
// The input object stays the caller's; the frame only keeps a pointer.
// Opening runs the frame's life cycle (frames.h); when it is aborted the
// text has been shown, ShowModalFrame answers 0 and the other calls nullptr.
// A class identifier that is not registered, or not a frame, raises
// EQELException naming it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screens/frames.h"

namespace platform {

class IQELFrameMgr {
public:
    // Shows the frame in a modal window and lets the user act on it;
    // answers the modal result.
    virtual int ShowModalFrame(TQELFilterParticipant* owner, ClassID classID, TQELBase* atom = nullptr,
                               int code = 0) = 0;
    // Creates the frame inside parent (filling it); the parent owns it.
    virtual TQELClientBaseFrame* EmbedFrame(TQELFilterParticipant* owner, ClassID classID, TControl& parent,
                                            TQELBase* atom = nullptr, int code = 0) = 0;
    // Without parent: the frame in a non-modal window of its own, which the
    // manager keeps until it closes. With parent: EmbedFrame.
    virtual TQELClientBaseFrame* ShowFrame(TQELFilterParticipant* owner, TControl* parent, ClassID classID,
                                           TQELBase* atom = nullptr, int code = 0) = 0;
    // The non-modal frame windows the manager keeps, in the order shown.
    virtual std::vector<TForm*> FrameWindows() const = 0;
    // Closes every non-modal frame window without asking (frames finish)
    // and frees it: the end of a session.
    virtual void CloseAll() = 0;

protected:
    ~IQELFrameMgr() = default;
};

IQELFrameMgr& GetFrameMgr();

// Open modes of the UI manager.
enum : int {
    omModal = 1,     // modal; OpenFrame answers the modal result
    omNonModal = 4,  // a window of its own; OpenFrame answers 1 when it opened
};

class IQELUIMgr {
public:
    // Opens the frame of classID in the open mode with the input object
    // and code. Raises EQELException for another open mode.
    virtual int OpenFrame(TQELFilterParticipant* owner, int openMode, ClassID classID, TQELBase* atom = nullptr,
                          int code = 0) = 0;

protected:
    ~IQELUIMgr() = default;
};

IQELUIMgr& GetUIMgr();

}  // namespace platform
