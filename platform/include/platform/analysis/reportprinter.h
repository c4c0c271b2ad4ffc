// The report engine (TKWReportPrinter) as the query screens and print
// schemes know it; it lives with the printed documents in the sheet area.
#pragma once

#include "platform/sheet/reportprinter.h"
