// The maintenance package: backup and restore of a unit's tables.
#pragma once

#include "platform/maintenance/bakrstr.h"
