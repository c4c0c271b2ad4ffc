/*
 * Lists the enums, or the items of one enum type, for the current UI context.
 */
#include "platform/analysis/qalysenum.h"

#include "platform/data/uicontext.h"

namespace platform {

std::vector<TK8EnumItem> K8_Enum_List() { return K8EnumList(CurrentUIContext()); }

std::vector<TK8EnumItem> K8_Enum_List(int32_t enumType) { return K8EnumItems(CurrentUIContext(), enumType); }

}  // namespace platform
