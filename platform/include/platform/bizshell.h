// The business shell's script publishing: the same object wrappers, their
// registry and host as scriptpack.h, under the name the business packages
// include.
#pragma once

#include "platform/scriptpack.h"
