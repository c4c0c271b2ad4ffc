// The bill designer in one include: bill models and their registry, bill
// data and column sets (with the reference labels their lookup edits bind
// to), select expressions, actions, formulas and the bill store jobs, bill
// views, view sets and the bill view frame, the headless bill service and
// the bill storage, the bill configuration and its extension scripts.
#pragma once

#include "platform/core/format.h"  // the amount texts of the grids
#include "platform/billdesign/autoinput.h"
#include "platform/billdesign/billactions.h"
#include "platform/billdesign/billattach.h"
#include "platform/billdesign/billcfg.h"
#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billstore.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/billviewset.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/billdesign/exsqls.h"
#include "platform/billdesign/selectexpr.h"
#include "platform/data/reflabel.h"
