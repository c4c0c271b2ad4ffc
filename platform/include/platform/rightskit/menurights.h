// The menu's rights on every road to a window: a window a person reaches
// by its class identifier, a table's maintenance list or a bill asks the
// same rights as the menu entries that open it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screens/navatoms.h"

namespace platform::rightskit {

// The right that guards opening a menu entry: the one it registered; else
// the one another entry of the same caption registered (a screen a person
// knows by one name asks one right); else the rights catalogue's right of
// its caption (CatalogueMenuRight).
int64_t MenuEntryRight(const TQELUINvgtInfoRec& entry, const std::vector<TQELUINvgtRegFilterAtom::Entry>& all);

// The catalogue's right of a menu entry that registers none: one right per
// caption, named by it, the same number in every run (what was granted
// stays granted), in a range of its own no module's right falls in. An
// administrator holds it as every right; another person once granted.
int64_t CatalogueMenuRight(std::string_view caption);
bool IsCatalogueMenuRight(int64_t right);

// Refuses (EQELException naming the right, in the menu's words) when the
// logged-in person lacks the right; nothing before a login.
void CheckMenuRight(int64_t right, const std::string& caption);

// The menu entries that open what another road reaches: refused with the
// first entry's right when every such entry is guarded by a right the
// person lacks; nothing when no entry opens it or the person holds the
// right of one.
void CheckMenuRightOf(const std::function<bool(const TQELUINvgtInfoRec&)>& opens);

}  // namespace platform::rightskit
