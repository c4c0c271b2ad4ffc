#include "K8_Util_PayableContactBusinessModel.h"

// The contract stub registers nothing: no bill format names it.
