// The maintenance package: backup and restore of a unit's tables, and the
// data-diagnosis list.
#pragma once

#include "platform/maintenance/bakrstr.h"
#include "platform/maintenance/diagnose.h"
