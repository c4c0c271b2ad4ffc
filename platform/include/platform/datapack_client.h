// The data-collection packages: the package layer and its engine (stages,
// files, the package procedure and message, the package jobs).
#pragma once

#include "platform/datapack/datapack.h"
#include "platform/datapack/dpkengine.h"
