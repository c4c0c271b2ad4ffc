#include "K8_Util_FWHF_Filter.h"

// The scope-division atoms are declared entirely in their header; they are
// not registered (the screens and the bill model share them by type).
