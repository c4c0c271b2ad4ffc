#include "K8_Util_SelectRowBase_Filter.h"

// The select-rows filter is declared entirely in its header; it is not
// registered (the dialog and its openers share it by type).
