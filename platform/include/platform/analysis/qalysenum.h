// The enumeration list the query screens read (K8_Enum_List): every entry's
// caption, enumeration ID and enumeration type, in list order (by ID).
//
// It is the platform's enumeration list of the current login context
// (enumlist.h): the defaults the modules registered and the rows of the
// installation's dictionary table JC_EnumDict, which adds entries and may
// rename a default. The texts are the installation's; the list holds no
// texts of its own.
//
//     for (const auto& e : platform::K8_Enum_List(38)) combo.AddItem(e.Caption, e.ID);
#pragma once

#include <cstdint>
#include <vector>

#include "platform/data/enumlist.h"

namespace platform {

// The whole list. Raises EQELException without a login context.
std::vector<TK8EnumItem> K8_Enum_List();
// The entries of one enumeration type, in list order.
std::vector<TK8EnumItem> K8_Enum_List(int32_t enumType);

}  // namespace platform
