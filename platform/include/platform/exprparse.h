// The expression parser: arithmetic texts with function listeners, the
// value record and the parser's rounding.
#pragma once

#include "platform/exprparse/syntaxparser.h"
