// Query analysis in one include: condition objects, query definitions and
// the grid filler, the fixed-query result and condition screens, the SQL
// query service, grid helpers, client datasets of queries, the report
// printers of queries, print schemes and print information.
#pragma once

#include "platform/analysis/fixfilter.h"
#include "platform/analysis/fixqalys.h"
#include "platform/analysis/gridtools.h"
#include "platform/analysis/printinfo.h"
#include "platform/analysis/printscheme.h"
#include "platform/analysis/querydef.h"
#include "platform/analysis/queryfiller.h"
#include "platform/sheet/reportprinter.h"
#include "platform/analysis/uidataset.h"
