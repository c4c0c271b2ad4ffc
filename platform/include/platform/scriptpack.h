// Script publishing: object wrappers, their declarations and registry, and
// the host that calls published methods by name.
#pragma once

#include "platform/scriptpack/objectwrapper.h"
