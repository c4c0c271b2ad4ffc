// Who hosts a participant of the object-filter dispatch: a frame's opener,
// for a dialog that asks its opener (and the opener's hosts in turn) for
// what it shows.
#pragma once

#include "platform/core/filter.h"

namespace platform {

// The participant that hosts participant in the dispatch; nullptr at the
// top level or when it is not registered.
TQELFilterParticipant* FilterHostOf(const TQELFilterParticipant& participant);

}  // namespace platform
