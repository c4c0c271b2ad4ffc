// The menu's rights on every road to a window: a window a person reaches
// by its class identifier, a table's maintenance list or a bill asks the
// same rights as the menu entries that open it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/screens/navatoms.h"

namespace platform::rightskit {

// Refuses (EQELException naming the right, in the menu's words) when the
// logged-in person lacks the right; nothing before a login.
void CheckMenuRight(int64_t right, const std::string& caption);

// The menu entries that open what another road reaches: refused with the
// first entry's right when every such entry is guarded by a right the
// person lacks; nothing when no entry opens it or one needs no right.
void CheckMenuRightOf(const std::function<bool(const TQELUINvgtInfoRec&)>& opens);

}  // namespace platform::rightskit
