// The screen layer of the platform in one include: controls, grids,
// windows and frames, the frame and UI managers, data modules, the
// console's navigation atoms and the user interaction.
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/msgframe.h"
#include "platform/screens/navatoms.h"
