// The business shell: the script publishing (the same object wrappers,
// their registry and host as scriptpack.h) and the atoms two business
// modules exchange without linking each other (jobs/bizatoms.h), under the
// name the business packages include.
#pragma once

#include "platform/jobs/bizatoms.h"
#include "platform/scriptpack.h"
