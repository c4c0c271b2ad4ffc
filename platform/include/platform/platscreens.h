// The screen layer of the platform in one include: controls, grids,
// windows and frames, the frame and UI managers, data modules, the
// console's navigation atoms and the user interaction.
#pragma once

#include "platform/controls.h"
#include "platform/datamodule.h"
#include "platform/framemgr.h"
#include "platform/frames.h"
#include "platform/gridview.h"
#include "platform/msgbox.h"
#include "platform/navatoms.h"
