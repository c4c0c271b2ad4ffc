// Data packages, the part of the platform's data-collection engine the
// packages build on: one header per part.
//   package.h           the package base (stages, mode, units, structure version)
//   labelcopy.h         table-label copies a package carries
//   orglist.h           organisation lists
//   taskpackages.h      task and data-collection packages
//   basedatapackages.h  base-data, organisation and group packages, base-data lists
//   billpackages.h      bill design and bill data packages
#pragma once

#include "platform/datapack/basedatapackages.h"
#include "platform/datapack/billpackages.h"
#include "platform/datapack/labelcopy.h"
#include "platform/datapack/orglist.h"
#include "platform/datapack/package.h"
#include "platform/datapack/taskpackages.h"
