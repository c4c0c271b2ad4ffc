// The grid report printer (TCWPrinter) as the query screens and print
// schemes know it; it lives with the printed documents in the sheet area.
#pragma once

#include "platform/sheet/cwprinter.h"
