// The two functions the program exports to modules loaded into it. A copy of
// them linked into another module forwards to the program's export.
#pragma once

#include <cstdint>

extern "C" {
int32_t _chfs_(void);
int32_t _vri_(void);
}
